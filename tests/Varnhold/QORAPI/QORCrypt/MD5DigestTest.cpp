#include <gtest/gtest.h>

#include <string>

#include "MD5Digest.h"
#include "QORCryptTestSupport.h"

using QORAPI::ByteString;
using QORAPI::MD5;
using QORAPI::MD5Digest;
using QORCryptTest::ToHex;

namespace {

const char kEmptyDigest[] = "d41d8cd98f00b204e9800998ecf8427e";

ByteString Text(const std::string& text)
{
    return ByteString(text.begin(), text.end());
}

std::string PlainMD5(const ByteString& bytes)
{
    MD5 context;
    context.Update(bytes.data(), bytes.size());
    uint8_t out[16];
    context.Digest(out);
    return ToHex(out, sizeof out);
}

struct RfcCase
{
    const char* message;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const RfcCase kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5DigestTest, RfcSuiteHoldsForBothClasses)
{
    MD5Digest digest;
    for (const RfcCase& c : kRfcSuite) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ToHex(digest.digest(Text(c.message))), c.digest);
        EXPECT_EQ(PlainMD5(Text(c.message)), c.digest);
    }
}

// 55 bytes finish in one block, 56 and more need a second one for the bit count.
TEST(MD5DigestTest, OneByteAtATimeEqualsAllAtOnceAroundTheBlockEnd)
{
    for (const size_t length : {55u, 56u, 63u, 64u, 65u}) {
        SCOPED_TRACE(length);
        ByteString message(length);
        for (size_t i = 0; i < length; ++i)
            message[i] = static_cast<uint8_t>(i * 7 + 1);
        MD5Digest whole;
        const ByteString expected = whole.digest(message);
        MD5Digest bytewise;
        for (const uint8_t byte : message)
            bytewise.update(&byte, 1);
        EXPECT_EQ(bytewise.digest(), expected);
        EXPECT_EQ(PlainMD5(message), ToHex(expected));
    }
}

TEST(MD5DigestTest, ResetsItselfAfterEachDigest)
{
    MD5Digest digest;
    digest.update(Text("abc"));
    EXPECT_EQ(ToHex(digest.digest()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(digest.digest()), kEmptyDigest);

    digest.update(Text("0123456789"));
    digest.reset();
    EXPECT_EQ(ToHex(digest.digest()), kEmptyDigest);
}

TEST(MD5DigestTest, CopyContinuesFromTheSameInput)
{
    MD5Digest digest;
    digest.update(Text("message "));
    MD5Digest copy(digest);
    copy.update(Text("digest"));
    EXPECT_EQ(ToHex(copy.digest()), "f96b697d7cb7938d525a2f31aaf161d0");
    digest.update(Text("digest"));
    EXPECT_EQ(ToHex(digest.digest()), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(MD5DigestTest, PlainContextStartsAgainAfterReset)
{
    MD5 context;
    context.Update("abc", 3);
    uint8_t out[16];
    context.Digest(out);
    EXPECT_EQ(ToHex(out, sizeof out), "900150983cd24fb0d6963f7d28e17f72");
    context.Reset();
    context.Update("a", 1);
    context.Digest(out);
    EXPECT_EQ(ToHex(out, sizeof out), "0cc175b9c0f1b6a831c399e269772661");
}

} // namespace
