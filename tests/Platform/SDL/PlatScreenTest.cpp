/*
 * Checks the screen table without any window system: how a mode list is reduced to a native width
 * and a notch-free height, how many records the table keeps, and how points and native pixels
 * convert. The mode tests go through Scan, which runs the scan on a prepared record and returns
 * it.
 */
#include "PlatScreen.h"

#include <gtest/gtest.h>

namespace {

PlatScreenRecord Scan(std::initializer_list<PlatScreenMode> modes)
{
    // Both results start at -1, so an expected 0 proves that the scan wrote it.
    PlatScreenRecord record{1512, 982, 32, -1, -1};
    PlatScreenScanModes(modes.begin(), int(modes.size()), record);
    return record;
}

constexpr uint32_t kNative = kPlatScreenModeNative;

TEST(PlatScreenScanModes, NotchedScreenFindsNativeWidthAndTallestShorterMode)
{
    const PlatScreenRecord record = Scan({
        {1512, 982, 0},
        {3024, 1964, kNative},
        {3024, 1890, 0},
        {3024, 1800, 0},
        {2048, 1330, 0},
    });
    EXPECT_EQ(record.mNativeWidth, 3024);
    EXPECT_EQ(record.mNotchFreeHeight, 1890);
}

TEST(PlatScreenScanModes, FirstNativeModeOfTheLargestWidthWins)
{
    const PlatScreenRecord record = Scan({
        {2560, 1600, kNative | 0x4},
        {2880, 1800, kNative},
        {2880, 1700, kNative},
        {2880, 1750, 0},
        {2880, 1600, 0},
    });
    EXPECT_EQ(record.mNativeWidth, 2880);
    // The native height is 1800 (first of the widest native modes), so 1750 is the tallest below it.
    EXPECT_EQ(record.mNotchFreeHeight, 1750);
}

TEST(PlatScreenScanModes, WithoutNativeFlagOrShorterModeGivesZero)
{
    const PlatScreenRecord noNative = Scan({{3024, 1964, 0}, {3024, 1890, 0}});
    EXPECT_EQ(noNative.mNativeWidth, 0);
    EXPECT_EQ(noNative.mNotchFreeHeight, 0);

    // The 1280 x 720 mode is shorter but not of the native width 1920, so it does not count as
    // notch-free.
    const PlatScreenRecord noShorter = Scan({{1920, 1080, kNative}, {1280, 720, 0}});
    EXPECT_EQ(noShorter.mNativeWidth, 1920);
    EXPECT_EQ(noShorter.mNotchFreeHeight, 0);

    const PlatScreenRecord empty = Scan({});
    EXPECT_EQ(empty.mNativeWidth, 0);
}

TEST(PlatScreenTable, KeepsAtMostEightScreens)
{
    PlatScreenRecord records[9] = {};
    for (int i = 0; i < 9; ++i)
        records[i] = PlatScreenRecord{1000 + i, 700, 0, 2000 + 2 * i, 0};
    PlatScreenSetTable(records, 9);
    EXPECT_EQ(PlatScreenCount(), kPlatScreenMax);
    // The table outlives a test, so it is emptied for the tests that follow.
    PlatScreenSetTable(nullptr, 0);
    EXPECT_EQ(PlatScreenCount(), 0);
}

TEST(PlatScale, ConversionsRoundToNearest)
{
    const PlatScreenRecord retina{1728, 1117, 0, 3456, 0};
    const PlatScale scale = PlatScaleOf(&retina);
    EXPECT_FLOAT_EQ(scale.Factor(), 2.0f);
    EXPECT_EQ(PlatToPoints(scale, 2048), 1024);
    // Exactly 1.5 points, which rounds up.
    EXPECT_EQ(PlatToPoints(scale, 3), 2); // (3 * 1728 + 1728) / 3456
    EXPECT_EQ(PlatToNative(scale, 1024), 2048);

    const PlatScreenRecord odd{1440, 900, 0, 2560, 0}; // 16 : 9
    const PlatScale oddScale = PlatScaleOf(&odd);
    EXPECT_EQ(PlatToNative(oddScale, 100), 178); // (100 * 2560 + 720) / 1440
    // (178 * 1440 + 1280) / 2560 is 100 after integer division, so the rounded value converts back
    // to where it began.
    EXPECT_EQ(PlatToPoints(oddScale, 178), 100);

    // A missing record and a native width of 0 both fall back to scale 1.
    EXPECT_FLOAT_EQ(PlatScaleOf(nullptr).Factor(), 1.0f);
    const PlatScreenRecord noNative{1440, 900, 0, 0, 0};
    EXPECT_EQ(PlatToNative(PlatScaleOf(&noNative), 777), 777);
}

} // namespace
