/*
 * Checks a linear congruential generator whose whole state is one plain struct: each step
 * multiplies the state, adds the increment and reduces by the modulus, and Generate divides the
 * new state by the modulus.
 */
#include "URandom.h"

#include <gtest/gtest.h>

TEST(URandomTest, StandardSettingSequence)
{
    URandom random = {1, 214013, 0x80000000u, 2531011};
    // 1 · 214013 + 2531011 = 2745024, still below the modulus of 2^31, so nothing is reduced yet.
    EXPECT_EQ(random.NextInSeries(), 2745024u);
    EXPECT_EQ(random.NextInSeries(), 1210316419u);
    EXPECT_EQ(random.NextInSeries(), 415139642u);
    EXPECT_EQ(random.mState, 415139642u);
}

TEST(URandomTest, GenerateIsStateOverModulus)
{
    URandom random = kURandomStandard;
    EXPECT_EQ(random.Generate(), 2745024.0 / 2147483648.0);
    for (int i = 0; i < 1000; ++i) {
        const double value = random.Generate();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(URandomTest, CopiedStateContinuesTheSameSeries)
{
    URandom random = kURandomStandard;
    random.mState = 123456789;
    random.NextInSeries();
    URandom saved = random;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(random.NextInSeries(), saved.NextInSeries());
    }
}

TEST(URandomTest, ZeroModulusWrapsModulo2To32)
{
    URandom random = {0xFFFFFFFFu, 2, 0, 3};
    EXPECT_EQ(random.NextInSeries(), 1u); // 2^33 - 2 + 3 modulo 2^32
    random.mState = 0x80000000u;
    // 0x80000000 doubled is 2^32, which wraps to 0, and the increment leaves 3.
    const double value = random.Generate(); // state 3 over 2^32
    EXPECT_EQ(value, 3.0 / 4294967296.0);
}
