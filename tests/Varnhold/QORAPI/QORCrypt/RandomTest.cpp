#include <gtest/gtest.h>

#include <string>

#include "MD5Digest.h"
#include "QORCryptTestSupport.h"
#include "Random.h"

using QORAPI::ByteString;
using QORAPI::MD5Digest;
using QORAPI::Random;
using QORCryptTest::ToHex;

namespace {

ByteString Abc()
{
    return ByteString{'a', 'b', 'c'};
}

ByteString Draw(Random& random, size_t count)
{
    ByteString out(count);
    random.nextBytes(out);
    return out;
}

// Block i of a stream is MD5(state, i as 8 bytes least significant first).
ByteString Block(const ByteString& state, uint64_t counter)
{
    MD5Digest digest;
    digest.update(state);
    digest.update(Random::longToByteArray(static_cast<long long>(counter)));
    return digest.digest();
}

TEST(RandomTest, SeededStreamIsTheDigestOfStateAndCounter)
{
    Random random(Abc());
    EXPECT_EQ(ToHex(Draw(random, 16)), "69c9b214f62727d817a4b737feca00a0");
    MD5Digest digest;
    EXPECT_EQ(Draw(random, 16), Block(digest.digest(Abc()), 1));
}

TEST(RandomTest, DrawingInStepsGivesTheSameBytes)
{
    Random stepwise(Abc());
    ByteString joined = Draw(stepwise, 5);
    const ByteString rest = Draw(stepwise, 20);
    joined.insert(joined.end(), rest.begin(), rest.end());
    Random whole(Abc());
    EXPECT_EQ(joined, Draw(whole, 25));

    // A copy delivers what the original would.
    Random copy(stepwise);
    EXPECT_EQ(Draw(copy, 9), Draw(stepwise, 9));
}

TEST(RandomTest, DefaultGeneratorsDiffer)
{
    Random first;
    Random second;
    EXPECT_NE(Draw(first, 32), Draw(second, 32));
}

TEST(RandomTest, NumericSeedChangesTheStreamAfterTheCurrentBlock)
{
    Random plain(Abc());
    Random zero(Abc());
    zero.setSeed(0LL);
    EXPECT_EQ(Draw(zero, 40), Draw(plain, 40));

    Random reference(Abc());
    Random seeded(Abc());
    const ByteString head = Draw(seeded, 4);
    seeded.setSeed(1LL);
    // The 12 bytes left in the first block still come first.
    ByteString expected = Draw(reference, 16);
    EXPECT_EQ(head, ByteString(expected.begin(), expected.begin() + 4));
    EXPECT_EQ(Draw(seeded, 12), ByteString(expected.begin() + 4, expected.end()));
    EXPECT_NE(Draw(seeded, 16), Draw(reference, 16));
}

TEST(RandomTest, NextKeepsToItsBitCount)
{
    Random random(Abc());
    bool sawOne = false;
    for (int i = 0; i < 200; ++i) {
        const int bit = random.next(1);
        EXPECT_TRUE(bit == 0 || bit == 1);
        sawOne = sawOne || bit == 1;
        const int byte = random.next(8);
        EXPECT_GE(byte, 0);
        EXPECT_LT(byte, 256);
        EXPECT_LT(random.next(12), 4096);
    }
    EXPECT_TRUE(sawOne);
}

} // namespace
