#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ElGamal.h"
#include "IntegerPacking.h"
#include "MD5Digest.h"
#include "QORCryptTestSupport.h"

using QORAPI::BigInteger;
using QORAPI::ByteBuffer;
using QORAPI::ByteString;
using QORAPI::ConstSmartPtr;
using QORAPI::ElGamal;
using QORAPI::Random;
using QORCryptTest::FromHex;
using QORCryptTest::ToBytes;
using QORCryptTest::ToHex;

namespace {

class ElGamalTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPublicBytes = QORCryptTest::PublicKeyBytes();
        mPrivateBytes = QORCryptTest::PrivateKeyBytes();
        ASSERT_FALSE(mPublicBytes.empty()) << QORCryptTest::KeyPath("test_public.der");
        ASSERT_TRUE(
            mPublic.SetPublicKey(mPublicBytes.data(), static_cast<int>(mPublicBytes.size())));
        ASSERT_TRUE(
            mPrivate.SetPrivateKey(mPrivateBytes.data(), static_cast<int>(mPrivateBytes.size())));
    }

    ByteString RoundTrip(const ByteString& data) const
    {
        const ConstSmartPtr<ByteBuffer> sealed =
            mPublic.Encrypt(data.data(), static_cast<int>(data.size()));
        if (!sealed)
            return ByteString{'n', 'u', 'l', 'l'};
        const ConstSmartPtr<ByteBuffer> opened =
            mPrivate.Decrypt(sealed->data(), static_cast<int>(sealed->length()));
        return opened ? ToBytes(opened) : ByteString{'n', 'u', 'l', 'l'};
    }

    ByteString Sign(const ByteString& data) const
    {
        const ConstSmartPtr<ByteBuffer> signature =
            mPrivate.Sign(data.data(), static_cast<int>(data.size()));
        return signature ? ToBytes(signature) : ByteString();
    }

    bool Verify(const ElGamal& key, const ByteString& data, const ByteString& signature) const
    {
        return key.Verify(data.data(), static_cast<int>(data.size()), signature.data(),
                          static_cast<int>(signature.size()));
    }

    ByteString mPublicBytes;
    ByteString mPrivateBytes;
    ElGamal mPublic;
    ElGamal mPrivate;
};

TEST_F(ElGamalTest, CommittedPairLoadsWithBlockLength256)
{
    EXPECT_TRUE(mPublic.IsPublic());
    EXPECT_FALSE(mPublic.IsPrivate());
    EXPECT_EQ(mPublic.GetBlockLength(), 256);
    EXPECT_EQ(mPublic.GetSignatureLength(), 58);
    EXPECT_EQ(ToBytes(mPublic.GetRawPublicKey()), mPublicBytes);
    EXPECT_FALSE(mPublic.GetRawPrivateKey());
    EXPECT_TRUE(mPrivate.IsPrivate());
    EXPECT_EQ(ToBytes(mPrivate.GetRawPrivateKey()), mPrivateBytes);
    EXPECT_EQ(ToBytes(mPrivate.GetRawPublicKey()), mPublicBytes);
    // Trailing bytes after the last integer are ignored.
    ByteString padded = mPublicBytes;
    padded.push_back(0);
    ElGamal key;
    EXPECT_TRUE(key.SetPublicKey(padded.data(), static_cast<int>(padded.size())));
}

TEST_F(ElGamalTest, DamagedKeysAreRefused)
{
    // Offsets of the public key's fields: sequence header 4 bytes, p's INTEGER header 4 bytes.
    struct Damage
    {
        std::string name;
        ByteString bytes;
        bool isPrivate;
    };
    std::vector<Damage> cases;
    const auto cut = [&](size_t length) {
        return ByteString(mPublicBytes.begin(), mPublicBytes.begin() + length);
    };
    const auto altered = [&](size_t offset, uint8_t value) {
        ByteString bytes = mPublicBytes;
        bytes[offset] = value;
        return bytes;
    };
    cases.push_back({"empty", ByteString(), false});
    cases.push_back({"sequence header only", cut(4), false});
    cases.push_back({"cut inside p", cut(100), false});
    cases.push_back({"cut before y", cut(mPublicBytes.size() - 260), false});
    cases.push_back({"cut in y's last byte", cut(mPublicBytes.size() - 1), false});
    cases.push_back({"not a sequence", altered(0, 0x31), false});
    cases.push_back({"p not an INTEGER", altered(4, 0x04), false});
    cases.push_back({"p with a three-byte length", altered(5, 0x83), false});
    cases.push_back({"p claiming far too many bytes", altered(6, 0x7f), false});
    cases.push_back({"p running into q", altered(7, 0xff), false});
    // Keys that parse but whose p the cipher cannot use: a bit length that is not a multiple of 8
    // (values below p would not fit in L bytes), or too short a p for a block to carry data.
    const auto withP = [&](const BigInteger& p) {
        QORAPI::IntegerInserter inserter;
        inserter.Insert(p);
        for (int skip = 0; skip < 3; ++skip)
            inserter.Insert(BigInteger(5));
        return ToBytes(inserter.Get());
    };
    cases.push_back({"p of 2044 bits", withP(BigInteger(1).shiftLeft(2043).add(1)), false});
    cases.push_back({"p of 24 bits", withP(BigInteger(0xC00001)), false});
    cases.push_back({"p of 0", withP(BigInteger(0)), false});
    cases.push_back({"public key as private", mPublicBytes, true});
    cases.push_back(
        {"cut private key", ByteString(mPrivateBytes.begin(), mPrivateBytes.end() - 1), true});
    for (const Damage& d : cases) {
        ElGamal key(mPrivateBytes.data(), static_cast<int>(mPrivateBytes.size()), true);
        const int length = static_cast<int>(d.bytes.size());
        const bool accepted = d.isPrivate ? key.SetPrivateKey(d.bytes.data(), length)
                                          : key.SetPublicKey(d.bytes.data(), length);
        EXPECT_FALSE(accepted) << d.name;
        EXPECT_FALSE(key.IsPublic()) << d.name;
        EXPECT_FALSE(key.IsPrivate()) << d.name;
        EXPECT_FALSE(key.Encrypt("x", 1)) << d.name;
    }
}

TEST_F(ElGamalTest, CipherTextSizes)
{
    const ByteString none;
    const ConstSmartPtr<ByteBuffer> empty = mPublic.Encrypt(none.data(), 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(ToHex(empty), "00000000");
    const ConstSmartPtr<ByteBuffer> opened = mPrivate.Decrypt(empty->data(), 4);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->length(), 0u);

    const ByteString one(253, 0x41);
    const ConstSmartPtr<ByteBuffer> oneBlock = mPublic.Encrypt(one.data(), 253);
    ASSERT_TRUE(oneBlock);
    EXPECT_EQ(oneBlock->length(), 516u);
    EXPECT_EQ(ToHex(oneBlock->data(), 4), "01000000");
    const ByteString two(254, 0x41);
    EXPECT_EQ(mPublic.Encrypt(two.data(), 254)->length(), 1028u);
}

TEST_F(ElGamalTest, EveryBlockRoundTripsLeadingZerosIncluded)
{
    Random random(ByteString{'e', 'l', 'g'});
    for (const int length : {1, 2, 8, 252, 253, 254, 1000}) {
        SCOPED_TRACE(length);
        ByteString data(length);
        random.nextBytes(data);
        EXPECT_EQ(RoundTrip(data), data);
        // The same data with every block's first bytes zero.
        for (int start = 0; start < length; start += 253) {
            data[start] = 0;
            if (start + 1 < length)
                data[start + 1] = 0;
        }
        EXPECT_EQ(RoundTrip(data), data);
    }
    EXPECT_EQ(RoundTrip(ByteString(253, 0)), ByteString(253, 0));
    EXPECT_EQ(RoundTrip(ByteString(300, 0)), ByteString(300, 0));
}

TEST_F(ElGamalTest, EncryptionsOfTheSameDataDiffer)
{
    const ConstSmartPtr<ByteBuffer> first = mPublic.Encrypt("session", 7);
    const ConstSmartPtr<ByteBuffer> second = mPublic.Encrypt("session", 7);
    ASSERT_TRUE(first && second);
    EXPECT_NE(ToHex(first), ToHex(second));
}

TEST_F(ElGamalTest, DamagedCipherTextGivesNull)
{
    const ByteString sealed = ToBytes(mPublic.Encrypt("key bytes", 9));
    EXPECT_FALSE(mPrivate.Decrypt(sealed.data(), static_cast<int>(sealed.size()) - 1));
    EXPECT_FALSE(mPrivate.Decrypt(sealed.data(), 3));
    EXPECT_FALSE(mPublic.Decrypt(sealed.data(), static_cast<int>(sealed.size())));

    // A count so large that 4 + 2 L n overflows 32 bits.
    ByteString huge = sealed;
    huge[0] = 0xff;
    huge[1] = 0xff;
    huge[2] = 0xff;
    huge[3] = 0x7f;
    EXPECT_FALSE(mPrivate.Decrypt(huge.data(), static_cast<int>(huge.size())));
    huge[0] = 0x00;
    huge[1] = 0x00;
    huge[2] = 0x80;
    huge[3] = 0x00;
    EXPECT_FALSE(mPrivate.Decrypt(huge.data(), static_cast<int>(huge.size())));

    // A block whose count byte is above L - 3.
    BigInteger pair[2];
    ASSERT_TRUE(mPublic.encrypt(BigInteger(FromHex("41fe")), pair));
    ByteString forged = FromHex("01000000");
    for (const BigInteger& value : pair) {
        ByteString bytes;
        value.toBinary(bytes);
        ByteString fixed(256, 0);
        std::copy(bytes.end() - std::min<size_t>(256, bytes.size()), bytes.end(),
                  fixed.end() - std::min<size_t>(256, bytes.size()));
        forged.insert(forged.end(), fixed.begin(), fixed.end());
    }
    EXPECT_FALSE(mPrivate.Decrypt(forged.data(), static_cast<int>(forged.size())));
    // b of all 0xFF bytes is not below p.
    std::fill(forged.begin() + 4 + 256, forged.end(), 0xff);
    EXPECT_FALSE(mPrivate.Decrypt(forged.data(), static_cast<int>(forged.size())));
}

TEST_F(ElGamalTest, SignaturesVerifyAndFailWhenChanged)
{
    const ByteString data = {'c', 'e', 'r', 't', 'i', 'f', 'i', 'c', 'a', 't', 'e'};
    const ByteString signature = Sign(data);
    ASSERT_EQ(signature.size(), 58u);
    EXPECT_TRUE(Verify(mPublic, data, signature));
    EXPECT_TRUE(Verify(mPrivate, data, signature));

    ByteString changedData = data;
    changedData[3] ^= 1;
    EXPECT_FALSE(Verify(mPublic, changedData, signature));
    for (const size_t offset : {0u, 28u, 29u, 57u}) {
        ByteString changed = signature;
        changed[offset] ^= 0x10;
        EXPECT_FALSE(Verify(mPublic, data, changed)) << offset;
    }
    EXPECT_FALSE(Verify(mPublic, data, ByteString(signature.begin(), signature.end() - 1)));
    ByteString longer = signature;
    longer.push_back(0);
    EXPECT_FALSE(Verify(mPublic, data, longer));
    ByteString zeroR = signature;
    std::fill(zeroR.begin(), zeroR.begin() + 29, 0);
    EXPECT_FALSE(Verify(mPublic, data, zeroR));
    EXPECT_FALSE(mPublic.Sign(data.data(), static_cast<int>(data.size())));
    EXPECT_FALSE(ElGamal().Verify(data.data(), 11, signature.data(), 58));
}

// The signature is the library's own, so python3 checks its formula over the committed key.
TEST_F(ElGamalTest, PythonAgreesWithTheSignatures)
{
    Random random(ByteString{'s', 'i', 'g'});
    std::ostringstream cases;
    std::string expected;
    for (int i = 0; i < 6; ++i) {
        ByteString data(1 + 37 * i);
        random.nextBytes(data);
        ByteString signature = Sign(data);
        ASSERT_EQ(signature.size(), 58u);
        cases << ToHex(data) << ' ' << ToHex(signature) << '\n';
        signature[40] ^= 1;
        cases << ToHex(data) << ' ' << ToHex(signature) << '\n';
        expected += "1\n0\n";
    }
    EXPECT_EQ(QORCryptTest::RunPythonCheck("ElGamalSignatureCheck.py",
                                           "'" + QORCryptTest::KeyPath("test_public.der") + "'",
                                           cases.str()),
              expected);
}

TEST_F(ElGamalTest, KeysMadeInTheGroupSignForThemselves)
{
    const ConstSmartPtr<ByteBuffer> made = mPrivate.MakeKeyInGroup();
    ASSERT_TRUE(made);
    ElGamal server;
    ASSERT_TRUE(server.SetPrivateKey(made->data(), static_cast<int>(made->length())));
    const ConstSmartPtr<ByteBuffer> serverPublic = server.GetRawPublicKey();
    ElGamal client;
    ASSERT_TRUE(
        client.SetPublicKey(serverPublic->data(), static_cast<int>(serverPublic->length())));
    EXPECT_NE(ToBytes(serverPublic), mPublicBytes);

    // The pair's private half signs the new public key; the new key signs and decrypts its own.
    const ByteString keyBytes = ToBytes(serverPublic);
    EXPECT_TRUE(Verify(mPublic, keyBytes, Sign(keyBytes)));
    const ByteString data = {'h', 'e', 'l', 'l', 'o'};
    const ConstSmartPtr<ByteBuffer> signature = server.Sign(data.data(), 5);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(Verify(client, data, ToBytes(signature)));
    EXPECT_FALSE(Verify(mPublic, data, ToBytes(signature)));
    const ConstSmartPtr<ByteBuffer> sealed = client.Encrypt(data.data(), 5);
    EXPECT_EQ(ToBytes(server.Decrypt(sealed->data(), static_cast<int>(sealed->length()))), data);
    EXPECT_FALSE(ElGamal().MakeKeyInGroup());
}

TEST(ElGamalRangeTest, RandomBetweenStaysInRange)
{
    Random random(ByteString{'r'});
    EXPECT_EQ(ElGamal::GetRandBetween(random, 2, 2), BigInteger(2));
    for (int i = 0; i < 200; ++i) {
        const BigInteger v = ElGamal::GetRandBetween(random, 2, 9);
        EXPECT_FALSE(v < BigInteger(2));
        EXPECT_FALSE(BigInteger(9) < v);
    }
}

TEST(ElGamalNoKeyTest, EverythingFailsWithoutAKey)
{
    const ElGamal none;
    EXPECT_FALSE(none.Encrypt("x", 1));
    EXPECT_FALSE(none.Decrypt("\0\0\0\0", 4));
    EXPECT_FALSE(none.Sign("x", 1));
    EXPECT_FALSE(none.GetRawPublicKey());
}

} // namespace
