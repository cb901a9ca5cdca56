#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Blowfish.h"
#include "QORCryptTestSupport.h"
#include "Random.h"

using QORAPI::Blowfish;
using QORAPI::ByteBuffer;
using QORAPI::ByteString;
using QORAPI::ConstSmartPtr;
using QORCryptTest::FromHex;
using QORCryptTest::ToBytes;
using QORCryptTest::ToHex;

namespace {

struct BlockVector
{
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's published test vectors: 8-byte keys, big-endian halves.
const BlockVector kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
    {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
    {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
    {"1111111111111111", "1111111111111111", "2466dd878b963c9d"},
    {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
    {"1111111111111111", "0123456789abcdef", "7d0cc630afda1ec7"},
    {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
    {"7ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b"},
    {"0131d9619dc1376e", "5cd54ca83def57da", "b1b8cc0b250f09a0"},
    {"07a1133e4a0b2686", "0248d43806f67172", "1730e5778bea1da4"},
    {"3849674c2602319e", "51454b582ddf440a", "a25e7856cf2651eb"},
    {"04b915ba43feb5b6", "42fd443059577fa2", "353882b109ce8f1a"},
    {"0113b970fd34f2ce", "059b5e0851cf143a", "48f4d0884c379918"},
    {"0170f175468fb5e6", "0756d8e0774761d2", "432193b78951fc98"},
    {"43297fad38e373fe", "762514b829bf486a", "13f04154d69d1ae5"},
    {"07a7137045da2a16", "3bdd119049372802", "2eedda93ffd39c79"},
    {"04689104c2fd3b2f", "26955f6835af609a", "d887e0393c2da6e3"},
    {"37d06bb516cb7546", "164d5e404f275232", "5f99d04f5b163969"},
    {"1f08260d1ac2465e", "6b056e18759f5cca", "4a057a3b24d3977b"},
    {"584023641aba6176", "004bd6ef09176062", "452031c1e4fada8e"},
    {"025816164629b007", "480d39006ee762f2", "7555ae39f59b87bd"},
    {"49793ebc79b3258f", "437540c8698f3cfa", "53c55f9cb49fc019"},
    {"4fb05e1515ab73a7", "072d43a077075292", "7a8e7bfa937e89a3"},
    {"49e95d6d4ca229bf", "02fe55778117f12a", "cf9c5d7a4986adb5"},
    {"018310dc409b26d6", "1d9d5c5018f728c2", "d1abb290658bc778"},
    {"1c587f1c13924fef", "305532286d6f295a", "55cb3774d13ef201"},
    {"0101010101010101", "0123456789abcdef", "fa34ec4847b268b2"},
    {"1f1f1f1f0e0e0e0e", "0123456789abcdef", "a790795108ea3cae"},
    {"e0fee0fef1fef1fe", "0123456789abcdef", "c39e072d9fac631d"},
    {"0000000000000000", "ffffffffffffffff", "014933e0cdaff6e4"},
    {"ffffffffffffffff", "0000000000000000", "f21e9a77b71c49bc"},
    {"0123456789abcdef", "0000000000000000", "245946885754369a"},
    {"fedcba9876543210", "ffffffffffffffff", "6b5c5a9c5d9e0a5a"},
};

// The variable-key vectors: the first n bytes of one key enciphering fedcba9876543210 (the
// lengths from 5 up; the class refuses shorter keys).
const char kVariableKey[] = "f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677";
const char* const kVariableKeyCiphers[] = {
    "b39e44481bdb1e6e", "9457aa83b1928c0d", "8bb77032f960629d", "e87a244e2cc85e82",
    "15750e7a4f4ec577", "122ba70b3ab64ae0", "3a833c9affc537f6", "9409da87a90f6bf2",
    "884f80625060b8b4", "1f85031c19e11968", "79d9373a714ca34f", "93142887ee3be15c",
    "03429e838ce2d14b", "a4299e27469ff67b", "afd5aed1c1bc96a8", "10851c0e3858da9f",
    "e6f51ed79b9db21f", "64a6e14afd36b46f", "80c7d7d45a5479ad", "05044b62fa52d080",
};

Blowfish WithKey(const std::string& hexKey)
{
    const ByteString key = FromHex(hexKey);
    Blowfish cipher;
    EXPECT_TRUE(cipher.SetKey(key.data(), static_cast<int>(key.size())));
    return cipher;
}

Blowfish MessageKey()
{
    return WithKey("0123456789abcdef");
}

std::string Encrypted(const Blowfish& cipher, const std::string& text)
{
    const ConstSmartPtr<ByteBuffer> out =
        cipher.Encrypt(text.data(), static_cast<int>(text.size()));
    return out ? ToHex(out) : "null";
}

TEST(BlowfishTest, PublishedEcbVectors)
{
    for (const BlockVector& v : kEcbVectors) {
        SCOPED_TRACE(v.key + std::string(" ") + v.plain);
        const Blowfish cipher = WithKey(v.key);
        uint8_t out[8];
        cipher.encryptBlock(FromHex(v.plain).data(), out);
        EXPECT_EQ(ToHex(out, 8), v.cipher);
        uint8_t back[8];
        cipher.decryptBlock(out, back);
        EXPECT_EQ(ToHex(back, 8), v.plain);
    }
}

TEST(BlowfishTest, PublishedVariableKeyVectors)
{
    const ByteString key = FromHex(kVariableKey);
    const ByteString plain = FromHex("fedcba9876543210");
    for (int length = 5; length <= 24; ++length) {
        SCOPED_TRACE(length);
        Blowfish cipher;
        ASSERT_TRUE(cipher.SetKey(key.data(), length));
        uint8_t out[8];
        cipher.encryptBlock(plain.data(), out);
        EXPECT_EQ(ToHex(out, 8), kVariableKeyCiphers[length - 5]);
    }
}

TEST(BlowfishTest, TwoIntegersAreTheBlockWithoutByteReordering)
{
    const Blowfish cipher = WithKey("0123456789abcdef");
    const int32_t in[3] = {0, 0x11111111, 0x11111111};
    int32_t out[3] = {};
    cipher.encryptTwoIntegers(in, 1, out, 0);
    EXPECT_EQ(static_cast<uint32_t>(out[0]), 0x61f9c380u);
    EXPECT_EQ(static_cast<uint32_t>(out[1]), 0x2281b096u);
}

TEST(BlowfishTest, MessageModeKnownCipherTexts)
{
    const Blowfish cipher = MessageKey();
    EXPECT_EQ(Encrypted(cipher, ""), "1c6cd49835c7b012");
    EXPECT_EQ(Encrypted(cipher, "abc"), "6b21e0acec0f19ca");
    // No chaining from one message to the next.
    EXPECT_EQ(Encrypted(cipher, "abc"), "6b21e0acec0f19ca");

    const ByteString empty = FromHex("1c6cd49835c7b012");
    const ConstSmartPtr<ByteBuffer> plain = cipher.Decrypt(empty.data(), 8);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->length(), 0u);
}

TEST(BlowfishTest, MessageLengthsAndRoundTrips)
{
    const struct
    {
        int plain, cipher;
    } lengths[] = {{0, 8}, {3, 8}, {4, 16}, {11, 16}, {12, 24}, {13, 24}, {100, 112}};
    const Blowfish cipher = MessageKey();
    for (const auto& l : lengths) {
        const std::string text(l.plain, 'x');
        EXPECT_EQ(Encrypted(cipher, text).size(), 2u * l.cipher) << l.plain;
    }
    QORAPI::Random random(ByteString{'b', 'f'});
    for (int length = 0; length <= 100; ++length) {
        SCOPED_TRACE(length);
        ByteString data(length);
        random.nextBytes(data);
        const ConstSmartPtr<ByteBuffer> sealed = cipher.Encrypt(data.data(), length);
        ASSERT_TRUE(sealed);
        const ConstSmartPtr<ByteBuffer> opened =
            cipher.Decrypt(sealed->data(), static_cast<int>(sealed->length()));
        ASSERT_TRUE(opened);
        EXPECT_EQ(ToBytes(opened), data);
    }
}

TEST(BlowfishTest, KeyLengthsOutsideFiveToFiftySixAreRefused)
{
    const ByteString key(57, 0x5a);
    for (const int length : {0, 4, 57}) {
        Blowfish cipher(key.data(), 8);
        EXPECT_FALSE(cipher.SetKey(key.data(), length)) << length;
        EXPECT_FALSE(cipher.Encrypt("abc", 3)) << length;
        EXPECT_FALSE(cipher.Decrypt(key.data(), 8)) << length;
    }
    for (const int length : {5, 56}) {
        Blowfish cipher;
        EXPECT_TRUE(cipher.SetKey(key.data(), length)) << length;
        EXPECT_EQ(cipher.GetKey(), ByteString(key.begin(), key.begin() + length));
    }
    Blowfish none;
    EXPECT_FALSE(none.Encrypt("abc", 3));
}

TEST(BlowfishTest, CreateMakesFreshKeys)
{
    Blowfish first;
    Blowfish second;
    ASSERT_TRUE(first.Create(8));
    ASSERT_TRUE(second.Create(8));
    EXPECT_EQ(first.GetKey().size(), 8u);
    EXPECT_NE(first.GetKey(), second.GetKey());
    EXPECT_FALSE(first.Create(4));
    EXPECT_FALSE(first.Create(57));
    EXPECT_EQ(first.GetKey().size(), 8u);
    EXPECT_TRUE(first.Encrypt("abc", 3));
}

// A 16-byte cipher text whose first block holds the given count (and zeros).
ByteString WithCount(const Blowfish& cipher, uint32_t count)
{
    uint8_t block[16] = {};
    std::memcpy(block, &count, 4);
    uint8_t out[16];
    for (int i = 0; i < 8; ++i)
        block[i] ^= 0xFF;
    cipher.encryptBlock(block, out);
    for (int i = 0; i < 8; ++i)
        block[8 + i] ^= out[i];
    cipher.encryptBlock(block + 8, out + 8);
    return ByteString(out, out + 16);
}

TEST(BlowfishTest, DamagedCipherTextGivesNull)
{
    const Blowfish cipher = MessageKey();
    const ByteString sealed = ToBytes(cipher.Encrypt("hello, world", 12));
    EXPECT_FALSE(cipher.Decrypt(sealed.data(), 0));
    EXPECT_FALSE(cipher.Decrypt(sealed.data(), 7));
    EXPECT_FALSE(cipher.Decrypt(sealed.data(), 23));
    EXPECT_FALSE(cipher.Decrypt(nullptr, 8));

    const struct
    {
        uint32_t count;
        bool accepted;
    } counts[] = {{4, true},   {8, true},    {12, true},         {3, false},
                  {13, false}, {100, false}, {0xFFFFFFFF, false}};
    for (const auto& c : counts) {
        const ByteString text = WithCount(cipher, c.count);
        const ConstSmartPtr<ByteBuffer> plain = cipher.Decrypt(text.data(), 16);
        EXPECT_EQ(static_cast<bool>(plain), c.accepted) << c.count;
        if (plain) {
            EXPECT_EQ(plain->length(), c.count);
        }
    }
}

} // namespace
