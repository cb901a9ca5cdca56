#include <gtest/gtest.h>

#include <string>

#include "BigInteger.h"
#include "IntegerPacking.h"
#include "QORCryptTestSupport.h"

using QORAPI::BigInteger;
using QORAPI::ByteString;
using QORAPI::IntegerExtractor;
using QORAPI::IntegerInserter;
using QORCryptTest::FromHex;
using QORCryptTest::ToBytes;
using QORCryptTest::ToHex;

namespace {

TEST(IntegerPackingTest, LengthFields)
{
    const struct
    {
        int length;
        const char* bytes;
    } cases[] = {{0, "00"},       {127, "7f"},     {128, "8180"},    {255, "81ff"},
                 {256, "820100"}, {300, "82012c"}, {65535, "82ffff"}};
    for (const auto& c : cases) {
        ByteString out;
        IntegerInserter::AddLength(out, c.length);
        EXPECT_EQ(ToHex(out), c.bytes) << c.length;
    }
}

TEST(IntegerPackingTest, SequenceOfIntegersRoundTrips)
{
    const BigInteger big = BigInteger(1).shiftLeft(2047).add(12345);
    IntegerInserter inserter;
    inserter.Insert(BigInteger(0));
    inserter.Insert(BigInteger(0x80));
    inserter.Insert(big);
    const ByteString bytes = ToBytes(inserter.Get());
    // 0, then 0x80 with its leading zero, then 257 bytes of 2^2047 + 12345.
    EXPECT_EQ(ToHex(ByteString(bytes.begin(), bytes.begin() + 13)), "3082010c020100020200800282");

    IntegerExtractor extractor(bytes.data(), bytes.size(), true);
    BigInteger value;
    ASSERT_TRUE(extractor.Extract(value));
    EXPECT_TRUE(value.isZero());
    ASSERT_TRUE(extractor.Extract(value));
    EXPECT_EQ(value, BigInteger(0x80));
    ASSERT_TRUE(extractor.Extract(value));
    EXPECT_EQ(value, big);
    EXPECT_FALSE(extractor.Extract(value));
}

TEST(IntegerPackingTest, MalformedIntegersFail)
{
    const struct
    {
        const char* name;
        const char* bytes;
        bool sequence;
    } cases[] = {
        {"three-byte length form", "30060283000001ff", true},
        {"tag not INTEGER", "3003030105", true},
        {"value cut short", "300402030102", true},
        {"length cut short", "30030282", true},
        {"empty sequence input", "", true},
        {"no sequence, empty", "", false},
    };
    for (const auto& c : cases) {
        const ByteString bytes = FromHex(c.bytes);
        IntegerExtractor extractor(bytes.data(), bytes.size(), c.sequence);
        BigInteger value;
        EXPECT_FALSE(extractor.Extract(value)) << c.name;
    }
    // A value cut short reads its missing bytes as zeros and fails for good.
    const ByteString cut = FromHex("0203010200020105");
    IntegerExtractor extractor(cut.data(), 4, false);
    BigInteger value;
    EXPECT_FALSE(extractor.Extract(value));
    EXPECT_EQ(value, BigInteger(0x010200));
    EXPECT_FALSE(extractor.IsOk());
    EXPECT_FALSE(extractor.Extract(value));
}

TEST(IntegerPackingTest, LongSequenceLengthsAreSkipped)
{
    // A sequence length of three bytes with leading zeros reduced to two is skipped; a length
    // field of three significant bytes is not, so the integer after it is not found.
    const ByteString padded = FromHex("30830000030201"
                                      "07");
    IntegerExtractor skipped(padded.data(), padded.size(), true);
    BigInteger value;
    ASSERT_TRUE(skipped.Extract(value));
    EXPECT_EQ(value, BigInteger(7));

    const ByteString wide = FromHex("3083010000020107");
    IntegerExtractor stuck(wide.data(), wide.size(), true);
    EXPECT_FALSE(stuck.Extract(value));
}

TEST(IntegerPackingTest, BytesPeekedAndTakenPastTheEnd)
{
    const ByteString bytes = FromHex("0a0b");
    IntegerExtractor extractor(bytes.data(), bytes.size(), false);
    EXPECT_EQ(extractor.PeekByte(), 0x0a);
    EXPECT_EQ(extractor.GetByte(), 0x0a);
    EXPECT_EQ(extractor.GetByte(), 0x0b);
    EXPECT_TRUE(extractor.IsOk());
    EXPECT_EQ(extractor.GetByte(), 0);
    EXPECT_FALSE(extractor.IsOk());
}

} // namespace
