/*
 * Builds signed byte blocks by hand and checks how certificates of two generations, key blocks and
 * peer data read them. Block writes a header and fields, and its Signed method appends a signature
 * by one of the shared Keys; the tests then hand the bytes to the parsing classes. For
 * certificates two questions are kept apart: IsValid asks whether the bytes have the right form,
 * Verify whether a given key signed them. The fixture fixes the clock that expiry is measured
 * against, so results do not depend on the day.
 */
#include "AuthCertificate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORCrypt/QORCryptTestSupport.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORCryptTest;

namespace {

// In seconds. The header stores times in 32 unsigned bits, and this value plus an hour still fits.
constexpr int64_t kNow = 1800000000;

int64_t FixedNow()
{
    return kNow;
}

// The committed pair: the private half signs, the public half verifies.
struct Keys
{
    Keys()
    {
        const ByteString privateBytes = PrivateKeyBytes();
        const ByteString publicBytes = PublicKeyBytes();
        EXPECT_TRUE(
            mPrivate.SetPrivateKey(privateBytes.data(), static_cast<int>(privateBytes.size())));
        EXPECT_TRUE(mPublic.SetPublicKey(publicBytes.data(), static_cast<int>(publicBytes.size())));
        mPublicBytes = publicBytes;
        // A second key of the group, which verifies nothing the pair signed.
        const ConstSmartPtr<ByteBuffer> other = mPrivate.MakeKeyInGroup();
        // This key is made from the group of the first one, so the private key must be set before
        // it.
        EXPECT_TRUE(mOther.SetPrivateKey(other->data(), static_cast<int>(other->length())));
        mOtherPublic = mOther.GetRawPublicKey();
    }
    ElGamal mPrivate;
    ElGamal mPublic;
    ElGamal mOther;
    ByteString mPublicBytes;
    ConstSmartPtr<ByteBuffer> mOtherPublic;
};

Keys& TheKeys()
{
    // Built on first use and shared by the tests, which therefore must leave the keys unchanged.
    static Keys keys;
    return keys;
}

// A block: header, body, and (unless told otherwise) the signature of the given key.
struct Block
{
    explicit Block(int64_t expiry = kNow + 3600)
    {
        // The header takes ten bytes: type code 7 in two, then two times of four bytes each, the
        // second being the expiry.
        mOut.AppendShort(7);
        mOut.AppendLong(static_cast<uint32_t>(kNow - 60));
        mOut.AppendLong(static_cast<uint32_t>(expiry));
    }
    Block& U8(uint8_t v)
    {
        mOut.AppendByte(v);
        return *this;
    }
    Block& U16(uint16_t v)
    {
        mOut.AppendShort(v);
        return *this;
    }
    Block& U32(uint32_t v)
    {
        mOut.AppendLong(v);
        return *this;
    }
    Block& Raw(const uint8_t* bytes, size_t n)
    {
        mOut.AppendBytes(bytes, n);
        return *this;
    }
    Block& Key(const ByteString& key)
    {
        // The size goes in front as 16 bits, so a key must stay within 65535 bytes.
        return U16(static_cast<uint16_t>(key.size())).Raw(key.data(), key.size());
    }
    Block& W(const std::wstring& text)
    {
        mOut.AppendWString(text, 2);
        return *this;
    }
    // A second-generation section around what the function writes.
    template <class F>
    Block& Section(uint16_t kind, F body, int extraLength = 0)
    {
        // A new Block starts with the ten header bytes; Reset drops them so that the section holds
        // and counts just what the body writes.
        Block inner;
        inner.mOut.Reset();
        body(inner);
        // The declared length is the real one plus extraLength. With -1 all the bytes still
        // follow, but the last one lies outside the section as declared.
        U16(kind).U16(static_cast<uint16_t>(inner.mOut.length() + extraLength));
        return Raw(inner.mOut.data(), inner.mOut.length());
    }
    // The bytes with a signature by the key (or none).
    std::vector<uint8_t> Signed(const ElGamal* key) const
    {
        std::vector<uint8_t> bytes(mOut.data(), mOut.data() + mOut.length());
        if (key != nullptr) {
            // The signature covers the header and all fields written so far. It follows them with
            // no length of its own, so it is simply what is left after the body.
            const ConstSmartPtr<ByteBuffer> signature =
                key->Sign(mOut.data(), static_cast<int>(mOut.length()));
            bytes.insert(bytes.end(), signature->data(), signature->data() + signature->length());
        }
        return bytes;
    }
    WriteBuffer mOut;
};

ByteString Bytes(const ConstSmartPtr<ByteBuffer>& buffer)
{
    return ByteString(buffer->data(), buffer->data() + buffer->length());
}

// A first-generation certificate of user 42 in community 5 with trust 3, signed by the key (or
// not signed).
std::vector<uint8_t> FirstGeneration(const ByteString& key, const ElGamal* signer,
                                     int64_t expiry = kNow + 3600)
{
    // After the header the user id takes bytes 10 to 13, the community 14 to 17 and the trust 18
    // and 19; the key follows with its length in front.
    return Block(expiry).U32(42).U32(5).U16(3).Key(key).Signed(signer);
}

void Identity(Block& b, const ByteString& key)
{
    // Two communities follow the name: 9 with trust 1, then 4 with trust 6. The descending order
    // lets a test tell sorted from written order.
    b.U32(42).Key(key).W(L"alice").U8(2).U32(9).U16(1).U32(4).U16(6);
}

class AuthCertificateTest : public ::testing::Test
{
protected:
    // The time function is shared by the whole process, so it is taken out again after each test.
    void SetUp() override { AuthBase::SetTimeFunction(&FixedNow); }
    void TearDown() override { AuthBase::SetTimeFunction(nullptr); }
};

} // namespace

TEST_F(AuthCertificateTest, BlocksAreValidOnlyWhenWholeAndSigned)
{
    Keys& keys = TheKeys();
    const ByteString key = keys.mPublicBytes;
    ByteString badKey = key;
    // The changed key is signed just like the good one, so only the check of the key itself can
    // reject it.
    badKey[0] ^= 0xFF;
    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        bool mGeneration2;
        bool mValid;
    };
    // Section 9 is unknown and gets skipped by its declared length of 8, so the identity behind it
    // is still read. A signed block without sections is valid, while a certificate lacking its
    // signature is not. The four-byte input ends inside the ten-byte header.
    const std::vector<Case> cases = {
        {"first generation", FirstGeneration(key, &keys.mPrivate), false, true},
        {"no signature byte", FirstGeneration(key, nullptr), false, false},
        {"a key that is not a key", FirstGeneration(badKey, &keys.mPrivate), false, false},
        {"second generation with an unknown section",
         Block()
             .U16(2)
             .Section(9, [](Block& b) { b.U32(1).U32(2); })
             .Section(0, [&](Block& b) { Identity(b, key); })
             .Signed(&keys.mPrivate),
         true, true},
        {"no sections", Block().U16(0).Signed(&keys.mPrivate), true, true},
        {"a section past its length",
         Block()
             .U16(1)
             .Section(
                 0, [&](Block& b) { Identity(b, key); }, -1)
             .Signed(&keys.mPrivate),
         true, false},
        {"a malformed identity key",
         Block().U16(1).Section(0, [&](Block& b) { Identity(b, badKey); }).Signed(&keys.mPrivate),
         true, false},
        {"cut short", std::vector<uint8_t>{7, 0, 1, 2}, false, false},
        {"no bytes", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ConstSmartPtr<AuthCertificateBase> certificate;
        if (c.mGeneration2)
            certificate = new Auth2Certificate(c.mBytes.data(), c.mBytes.size());
        else
            certificate = new AuthCertificate(c.mBytes.data(), c.mBytes.size());
        EXPECT_EQ(certificate->IsValid(), c.mValid);
        if (c.mValid) {
            EXPECT_TRUE(certificate->Verify(keys.mPublic));
            EXPECT_LT(certificate->GetSignedLength(), c.mBytes.size());
            EXPECT_EQ(certificate->GetTypeCode(), 7);
            EXPECT_EQ(certificate->GetRawBuf()->length(), c.mBytes.size());
        }
    }
}

TEST_F(AuthCertificateTest, SecondGenerationSectionsFillTheMapsAndLaterOnesWin)
{
    Keys& keys = TheKeys();
    // Nickname key k comes twice, and the later text replaces the earlier. The first nickname goes
    // by key order, not by position: a is written last but sorts before k.
    const std::vector<uint8_t> bytes =
        Block()
            .U16(5)
            .Section(0, [&](Block& b) { Identity(b, keys.mPublicBytes); })
            .Section(1, [](Block& b) { b.U32(9).U16(2).U8('h').U8('i'); })
            .Section(2, [](Block& b) { b.W(L"k").W(L"first"); })
            .Section(2, [](Block& b) { b.W(L"k").W(L"second"); })
            .Section(2, [](Block& b) { b.W(L"a").W(L"earliest key"); })
            .Signed(&keys.mPrivate);
    SmartPtr<Auth2Certificate> certificate(new Auth2Certificate(bytes.data(), bytes.size()));
    ASSERT_TRUE(certificate->IsValid());
    EXPECT_EQ(certificate->GetUserId(), 42);
    EXPECT_EQ(certificate->GetUserName(), L"alice");
    // First means the lowest id here as well: community 4 was written after 9.
    EXPECT_EQ(certificate->GetFirstCommunity(), 4u);
    EXPECT_EQ(certificate->GetFirstCommunityTrust(), 6);
    EXPECT_EQ(certificate->GetNickname(L"k"), L"second");
    EXPECT_EQ(certificate->GetFirstNickname(), L"earliest key");
    EXPECT_EQ(certificate->GetNickname(L"none"), L"");
    ASSERT_TRUE(certificate->GetUserData(9));
    EXPECT_EQ(certificate->GetFirstUserData()->length(), 2u);
    // An absent user data id gives an empty pointer, whereas an absent nickname gives an empty
    // string.
    EXPECT_FALSE(certificate->GetUserData(4));
    EXPECT_TRUE(certificate->GetPubKey().IsPublic());
}

TEST_F(AuthCertificateTest, PermissionsOfBothGenerations)
{
    Keys& keys = TheKeys();
    const std::vector<uint8_t> first = FirstGeneration(keys.mPublicBytes, &keys.mPrivate);
    const std::vector<uint8_t> second =
        Block()
            .U16(1)
            .Section(0, [&](Block& b) { Identity(b, keys.mPublicBytes); })
            .Signed(&keys.mPrivate);
    const std::vector<uint8_t> empty = Block().U16(0).Signed(&keys.mPrivate);
    SmartPtr<AuthCertificate> one(new AuthCertificate(first.data(), first.size()));
    SmartPtr<Auth2Certificate> two(new Auth2Certificate(second.data(), second.size()));
    SmartPtr<Auth2Certificate> none(new Auth2Certificate(empty.data(), empty.size()));
    // A 0 for user or community matches any, and trust is a minimum. The request (0, 0, 6) passes
    // on the second certificate through community 4 with trust 6 and fails on the first, which has
    // trust 3. The request (0, 9, 2) fails because community 9 has trust 1 and the trust in
    // community 4 does not count for it.
    struct Case
    {
        unsigned int mUser;
        unsigned int mCommunity;
        unsigned short mTrust;
        bool mFirst;
        bool mSecond;
    };
    // First: user 42, community 5, trust 3. Second: user 42, communities 4 (6) and 9 (1).
    for (const Case& c :
         {Case{0, 0, 0, true, true}, Case{42, 5, 3, true, false}, Case{42, 5, 4, false, false},
          Case{7, 0, 0, false, false}, Case{0, 9, 1, false, true}, Case{0, 9, 2, false, false},
          Case{0, 0, 6, false, true}, Case{0, 0, 7, false, false}}) {
        EXPECT_EQ(one->VerifyPermissions(c.mUser, c.mCommunity, c.mTrust), c.mFirst)
            << c.mUser << " " << c.mCommunity << " " << c.mTrust;
        EXPECT_EQ(two->VerifyPermissions(c.mUser, c.mCommunity, c.mTrust), c.mSecond)
            << c.mUser << " " << c.mCommunity << " " << c.mTrust;
    }
    // Without an identity section there is nothing to match, so even the request that asks for
    // nothing is refused, though such a block is valid.
    EXPECT_FALSE(none->VerifyPermissions(0, 0, 0));
}

TEST_F(AuthCertificateTest, KeyBlocksVerifyWithAnyOfTheirKeysAndNeedOne)
{
    Keys& keys = TheKeys();
    const ByteString other = Bytes(keys.mOtherPublic);
    // Two keys, of which only the second (the pair's public half) verifies the certificate.
    const std::vector<uint8_t> blockBytes =
        Block().U16(11).U16(2).Key(other).Key(keys.mPublicBytes).Signed(&keys.mPrivate);
    SmartPtr<AuthPubKeyBlock> block(new AuthPubKeyBlock(blockBytes.data(), blockBytes.size()));
    ASSERT_TRUE(block->IsValid());
    EXPECT_EQ(block->GetBlockId(), 11);
    EXPECT_EQ(block->GetKeys().size(), 2u);
    EXPECT_TRUE(block->IsValidAndVerified(keys.mPublic));
    // This asks who signed the block itself, which is separate from the keys the block carries.
    EXPECT_FALSE(block->IsValidAndVerified(keys.mOther));

    const std::vector<uint8_t> good = FirstGeneration(keys.mPublicBytes, &keys.mPrivate);
    std::vector<uint8_t> forged = good;
    // Byte 12 lies within the user id, so the form stays right and IsValid still holds; the
    // signature check is what fails.
    forged[12] ^= 1; // another user id under the same signature
    const std::vector<uint8_t> byOther = FirstGeneration(keys.mPublicBytes, &keys.mOther);
    SmartPtr<AuthCertificate> certificate(new AuthCertificate(good.data(), good.size()));
    SmartPtr<AuthCertificate> forgedCertificate(new AuthCertificate(forged.data(), forged.size()));
    SmartPtr<AuthCertificate> otherCertificate(new AuthCertificate(byOther.data(), byOther.size()));
    EXPECT_TRUE(block->Verify(certificate.get()));
    EXPECT_TRUE(forgedCertificate->IsValid());
    EXPECT_FALSE(block->Verify(forgedCertificate.get()));
    // Signed by mOther, whose public half is the first key in the block, so this certificate
    // verifies too.
    EXPECT_TRUE(block->Verify(otherCertificate.get()));

    const std::vector<uint8_t> noKeys = Block().U16(11).U16(0).Signed(&keys.mPrivate);
    SmartPtr<AuthPubKeyBlock> empty(new AuthPubKeyBlock(noKeys.data(), noKeys.size()));
    EXPECT_FALSE(empty->IsValid());
    EXPECT_FALSE(empty->Verify(certificate.get()));
    SmartPtr<AuthPubKeyBlock> single(new AuthPubKeyBlock(nullptr, 0));
    const std::vector<uint8_t> onlyOther = Block().U16(3).U16(1).Key(other).Signed(&keys.mPrivate);
    SmartPtr<AuthPubKeyBlock> otherBlock(new AuthPubKeyBlock(onlyOther.data(), onlyOther.size()));
    EXPECT_FALSE(otherBlock->Verify(certificate.get()));
    EXPECT_FALSE(single->Verify(certificate.get()));
}

TEST_F(AuthCertificateTest, ExpiryGoesByTheServersClockAndPeerDataNeedsEveryPart)
{
    Keys& keys = TheKeys();
    // The limit is inclusive: a certificate that ends at kNow counts as expired at kNow, but not
    // one second before.
    const std::vector<uint8_t> now = FirstGeneration(keys.mPublicBytes, &keys.mPrivate, kNow);
    SmartPtr<AuthCertificate> atNow(new AuthCertificate(now.data(), now.size()));
    EXPECT_TRUE(atNow->IsValid());
    EXPECT_TRUE(atNow->IsExpired(0));
    EXPECT_FALSE(atNow->IsExpired(-1));

    const std::vector<uint8_t> hour = FirstGeneration(keys.mPublicBytes, &keys.mPrivate);
    const std::vector<uint8_t> blockBytes =
        Block().U16(1).U16(1).Key(keys.mPublicBytes).Signed(&keys.mPrivate);
    SmartPtr<AuthCertificate> certificate(new AuthCertificate(hour.data(), hour.size()));
    SmartPtr<AuthPubKeyBlock> block(new AuthPubKeyBlock(blockBytes.data(), blockBytes.size()));
    // The server's clock is 600 s ahead of this machine's.
    SmartPtr<AuthPeerData> peer(
        new AuthPeerData(certificate.get(), block.get(), keys.mPrivate, 600));
    EXPECT_TRUE(peer->IsValid());
    EXPECT_FALSE(peer->IsValid2());
    // The 3600 s of validity less the 600 s lead leave 3000 s. Looking 2999 s ahead leaves one
    // second; at 3000 s nothing is left, which already counts as expired.
    EXPECT_EQ(peer->GetExpireDelta(), 3600 - 600);
    EXPECT_FALSE(peer->CertificateExpired(2999));
    EXPECT_TRUE(peer->CertificateExpired(3000));
    // The peer was given no second-generation certificate, and a missing one counts as expired.
    EXPECT_TRUE(peer->Certificate2Expired(0));
    EXPECT_TRUE(peer->Verify(certificate.get()));

    SmartPtr<AuthPeerData> publicOnly(
        new AuthPeerData(certificate.get(), block.get(), keys.mPublic, 0));
    // Certificate and block are the same good ones as before; what is missing is the private half
    // of the key.
    EXPECT_FALSE(publicOnly->IsValid());
    SmartPtr<AuthPeerData> empty(new AuthPeerData);
    EXPECT_FALSE(empty->IsValid());
    // Even an empty peer returns a block object, one that is not valid, so it can be asked without
    // a null check.
    EXPECT_FALSE(empty->GetPubKeyBlock()->IsValid());
    EXPECT_EQ(empty->GetExpireDelta(), 0);
}
