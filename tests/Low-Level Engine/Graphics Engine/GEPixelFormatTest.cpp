#include <gtest/gtest.h>

#include "GEPixelFormat.h"

namespace {

struct PackCase
{
    unsigned long format;
    GEColor colour;
    float alpha;
    unsigned long pixel;
};

TEST(GEPixelFormatTest, ColoursPackToEachFormatsLayout)
{
    const PackCase cases[] = {
        {0, {1.0f, 0.5f, 0.0f}, 1.0f, 0xFFFF8000u}, // 127.5 rounds to the even 128
        {1, {1.0f, 0.5f, 0.0f}, 1.0f, 0x00FF8000u}, // no alpha
        {2, {1.0f, 1.0f, 1.0f}, 1.0f, 0xFFFFu},
        {2, {0.0f, 0.0f, 0.0f}, 0.44f, 0x7000u},
        {2, {0.0f, 0.0f, 0.0f}, 0.5f, 0x8000u}, // 127.5 again: 128
        {3, {1.0f, 0.0f, 0.0f}, 1.0f, 0xFC00u},
        {4, {0.0f, 0.0f, 1.0f}, 1.0f, 0x003Fu}, // alpha in bit 0
        {5, {1.0f, 1.0f, 1.0f}, 1.0f, 0x7FFFu},
        {6, {1.0f, 1.0f, 1.0f}, 0.0f, 0xFFFEu},
        {7, {1.0f, 1.0f, 1.0f}, 1.0f, 0xFFFFu},
        {7, {0.0f, 1.0f, 0.0f}, 0.0f, 0x07E0u},
        // Out-of-range channels are held to 0..255 and never spill into their neighbours.
        {7, {2.0f, -1.0f, 0.0f}, 1.0f, 0xF800u},
        {8, {1.0f, 1.0f, 1.0f}, 1.0f, 0u}, // a format outside the table
    };
    for (const PackCase& c : cases) {
        EXPECT_EQ(GEPackColor(c.format, c.colour, c.alpha), c.pixel)
            << "format " << c.format << " colour " << c.colour.red << "," << c.colour.green << ","
            << c.colour.blue;
    }
}

TEST(GEPixelFormatTest, ChannelsUnpackWithTheirLowBitsZero)
{
    EXPECT_EQ(GEUnpackGreen(7, 0x07E0), 252u);
    EXPECT_EQ(GEUnpackRed(7, 0xF800), 248u);
    EXPECT_EQ(GEUnpackBlue(3, 0x001F), 248u);
    EXPECT_EQ(GEUnpackAlpha(2, 0xF000), 240u);
    EXPECT_EQ(GEUnpackAlpha(3, 0x8000), 128u);
    EXPECT_EQ(GEUnpackAlpha(4, 0x0001), 128u);
    EXPECT_EQ(GEUnpackRed(0, 0x12345678), 0x34u);
    for (const unsigned long format : {1ul, 5ul, 6ul, 7ul})
        EXPECT_EQ(GEUnpackAlpha(format, 0xFFFFFFFFu), 0u) << format;
    EXPECT_EQ(GEUnpackRed(9, 0xFFFFFFFFu), 0u);
}

TEST(GEPixelFormatTest, EveryByteSurvivesPackingAsFarAsItsChannelKeepsBits)
{
    const unsigned long loss[8][4] = {{0, 0, 0, 0}, {0, 0, 0, 8}, {4, 4, 4, 4}, {3, 3, 3, 7},
                                      {3, 3, 3, 7}, {3, 3, 3, 8}, {3, 3, 3, 8}, {3, 2, 3, 8}};
    for (unsigned long format = 0; format < kgePixelFormatCount; ++format) {
        for (unsigned long value = 0; value < 256; ++value) {
            const unsigned long pixel = GEPackColor(format, value, value, value, value);
            const auto kept = [value](unsigned long bits) {
                return bits >= 8 ? 0ul : (value >> bits) << bits;
            };
            ASSERT_EQ(GEUnpackRed(format, pixel), kept(loss[format][0])) << format << " " << value;
            ASSERT_EQ(GEUnpackGreen(format, pixel), kept(loss[format][1])) << format;
            ASSERT_EQ(GEUnpackBlue(format, pixel), kept(loss[format][2])) << format;
            ASSERT_EQ(GEUnpackAlpha(format, pixel), kept(loss[format][3])) << format;
        }
    }
}

} // namespace
