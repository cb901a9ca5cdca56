/*
 * Checks the time manager's clock readings against a counter moved by hand, and its calendar
 * reading against the platform's local time. Tests that advance to an absolute reading start the
 * counter at 0.
 */
#include "TMTime.h"

#include <gtest/gtest.h>

#include "PlatTime.h"
#include "Time Manager/TMTestClock.h"

TEST(TMTimeTest, MillisecondClockWrapsAndDifferencesSurvive)
{
    TMTestClock clock;
    clock.SetMilliseconds(0xFFFFFFFFull);
    const uint32_t before = TMGetTime();
    EXPECT_EQ(before, 0xFFFFFFFFu);
    clock.AdvanceMilliseconds(1);
    const uint32_t after = TMGetTime();
    EXPECT_EQ(after, 0u);
    // The clock keeps 32 bits, so 2^32 ms reads as 0, and unsigned subtraction still gives 0 -
    // 0xFFFFFFFF = 1.
    EXPECT_EQ(static_cast<uint32_t>(after - before), 1u);
}

TEST(TMTimeTest, MicrosecondClock)
{
    TMTestClock clock(0);
    clock.AdvanceMicroseconds(123456789);
    EXPECT_EQ(TMGetMicroTime(), 123456789);
}

TEST(TMTimeTest, InitializeKeepsTheRates)
{
    EXPECT_EQ(TMInitialize(), keseOK);
    TMTestClock clock(0);
    clock.AdvanceMilliseconds(2500);
    EXPECT_EQ(TMGetTime(), 2500u);
    EXPECT_EQ(TMGetMicroTime(), 2500000);
}

TEST(TMTimeTest, MonthsCountFromZero)
{
    PlatLocalTime local{};
    PlatGetLocalTime(&local);
    TMTime time{};
    TMGetTimeOfDay(time);
    EXPECT_LE(time.mMonth, 11u);
    if (time.mDay == local.day) { // the same day, so the same month
        // The platform's month is one higher, as it counts from 1.
        EXPECT_EQ(time.mMonth + 1, local.month);
    }
    EXPECT_GE(time.mDay, 1u);
    EXPECT_LE(time.mHour, 23u);
}
