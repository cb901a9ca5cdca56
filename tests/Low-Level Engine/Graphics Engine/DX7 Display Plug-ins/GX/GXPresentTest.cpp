/*
 * Checks the calculations behind showing a frame: pointer pixels and position, the choice of
 * present mode, the frame statistics text and the blit's uniform block and mode. These need no
 * graphics device, since they work on plain values. The last test copies pixels between two
 * surfaces held in memory.
 */
#include "GXBlit.h"
#include "GXPresent.h"

#include <gtest/gtest.h>

namespace {

TEST(GXPresent, PointerPixelsArePremultipliedAndHardEdgesDropPartialAlpha)
{
    // Colour is scaled by alpha: red 0xFF at alpha 0x80 becomes 0x80. With a hard edge the same
    // pixel vanishes entirely, because only full alpha is kept.
    const struct
    {
        unsigned pixel;
        bool hardEdge;
        unsigned result;
    } cases[] = {
        {0x80FF0000, false, 0x80800000},
        {0x80FF0000, true, 0x00000000},
        {0xFF123456, true, 0xFF123456},
        {0x00FFFFFF, false, 0x00000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GXPremultiplyPointerPixel(c.pixel, c.hardEdge), c.result) << std::hex << c.pixel;
}

TEST(GXPresent, ThePointerIsPlacedByItsFractionOfThePictureArea)
{
    // The picture starts at 240 and is 1440 wide. Fraction 1 gives its last pixel, 240 + 1440 - 1
    // = 1679, rather than the one past it, and 0.5 gives 240 + 720 = 960.
    const struct
    {
        float x, y;
        int left, top;
    } cases[] = {{1, 1, 1679, 1079}, {0, 0, 240, 0}, {0.5f, 0.5f, 960, 540}};
    for (const auto& c : cases) {
        int left = 0;
        int top = 0;
        GXPointerPosition(c.x, c.y, 240, 0, 1440, 1080, left, top);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
    }
}

TEST(GXPresent, WithoutVsyncTheLastImmediateOrMailboxModeIsTaken)
{
    const WGPUPresentMode offered[] = {WGPUPresentMode_Fifo, WGPUPresentMode_Mailbox,
                                       WGPUPresentMode_Immediate};
    // The count limits how much of the list is seen. Three modes end with Immediate, two with
    // Mailbox, and with Fifo alone there is nothing to choose, so Fifo is the fallback.
    EXPECT_EQ(GXChooseNoVsyncMode(offered, 3), WGPUPresentMode_Immediate);
    EXPECT_EQ(GXChooseNoVsyncMode(offered, 2), WGPUPresentMode_Mailbox);
    EXPECT_EQ(GXChooseNoVsyncMode(offered, 1), WGPUPresentMode_Fifo);
}

TEST(GXPresent, TheStatisticsLineGivesMediansPercentilesAndLongFrames)
{
    std::vector<double> intervals(10, 16.0);
    // One long frame among ten leaves the median at 16 but already sets the 90th percentile. It is
    // also the only one over 1.5 * 16 = 24, and its work time is 40 - 10 = 30.
    intervals[3] = 40.0;
    const std::vector<double> waits(10, 10.0);
    std::vector<double> works;
    for (const double interval : intervals)
        works.push_back(interval - 10.0);
    EXPECT_EQ(GXFrameStatisticsLine(intervals, waits, works, 1004.4),
              "GX frames: 10 in 1004 ms; interval median 16.00 p90 40.00 p99 40.00 max 40.00; "
              "work median 6.00 p99 30.00 max 30.00; wait median 10.00; over 1.5x median 1");
}

TEST(GXBlitUniform, MapsTheRectanglesIntoDeviceAndTextureCoordinates)
{
    const RECT dest = {240, 0, 1680, 1080};
    const GXBlitUniform block =
        GXMakeBlitUniform(1920, 1080, dest, nullptr, nullptr, kGXBlitCopy, nullptr, 0, true);
    // Pixels map to -1 to 1: 240 / 1920 * 2 - 1 = -0.75 and 1680 gives 0.75. The vertical axis is
    // turned over, so the top edge is 1 and the bottom -1.
    EXPECT_FLOAT_EQ(block.destination[0], -0.75f);
    EXPECT_FLOAT_EQ(block.destination[1], 1.0f);
    EXPECT_FLOAT_EQ(block.destination[2], 0.75f);
    EXPECT_FLOAT_EQ(block.destination[3], -1.0f);
    EXPECT_FLOAT_EQ(block.source[2], 1.0f);
    EXPECT_EQ(block.mode[0], 0u);
    EXPECT_EQ(block.mode[1], 1u);
    const float colour[4] = {0.5f, 0.25f, 1, 1};
    const GXBlitUniform fill =
        GXMakeBlitUniform(10, 10, dest, nullptr, nullptr, kGXBlitFill, colour, 0, false);
    EXPECT_EQ(fill.mode[0], 2u);
    EXPECT_FLOAT_EQ(fill.colour[1], 0.25f);
}

TEST(GXBlitUniform, AKeyedSourceStretchedUsesTheSmoothModeOnlyWithTextureFiltering)
{
    // The smooth mode needs a key, a change of size and filtering together; each of the later
    // checks takes one of them away.
    const RECT hundred = {0, 0, 100, 100};
    const RECT twoHundred = {0, 0, 200, 200};
    EXPECT_EQ(GXCopyMode(true, twoHundred, hundred, true), kGXBlitKeyedSmooth);
    EXPECT_EQ(GXCopyMode(true, twoHundred, hundred, false), kGXBlitKeyed);
    EXPECT_EQ(GXCopyMode(true, hundred, hundred, true), kGXBlitKeyed);
    EXPECT_EQ(GXCopyMode(false, twoHundred, hundred, true), kGXBlitCopy);
}

TEST(GXBlit, ACPUBlitStretchesByRepeatingPixels)
{
    GXSurfaceData source;
    source.width = source.height = 2;
    source.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    source.format.Set(source.pixelFormat);
    ASSERT_TRUE(source.AllocateMemory());
    source.WritePixel(0, 0, 1);
    source.WritePixel(1, 0, 2);
    source.WritePixel(0, 1, 3);
    source.WritePixel(1, 1, 4);
    GXSurfaceData dest;
    dest.width = dest.height = 4;
    dest.pixelFormat = source.pixelFormat;
    dest.format = source.format;
    ASSERT_TRUE(dest.AllocateMemory());
    // Each destination pixel reads the source at half its coordinates, rounded down: (3, 2) reads
    // (1, 1), which holds 4.
    CPUBlt(&dest, RECT{0, 0, 4, 4}, &source, RECT{0, 0, 2, 2}, false);
    const unsigned long expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (unsigned long y = 0; y < 4; ++y) {
        for (unsigned long x = 0; x < 4; ++x)
            EXPECT_EQ(dest.ReadPixel(x, y), expected[y][x]) << x << "," << y;
    }
    // These two records belong to no GXSurface that could be released, so the test frees their
    // pixels itself.
    std::free(source.memory);
    std::free(dest.memory);
}

} // namespace
