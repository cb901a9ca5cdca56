/*
 * Converts pixels of formats given by colour masks to four bytes in the order blue, green, red,
 * alpha, and checks them against known values. Make builds a format from its masks, and the tests
 * then run it one pixel at a time, back again, and by the row. The single-pixel conversion is the
 * yardstick: it is checked against numbers first, and the row conversion is then held to it.
 */
#include "GXFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Leaving out the alpha mask gives a format without alpha, whose pixels come out opaque (255).
GXFormat Make(const uint64_t bits, const uint64_t r, const uint64_t g, const uint64_t b,
              const uint64_t a = 0)
{
    GXFormat format;
    format.Set(GXMakePixelFormat(bits, r, g, b, a));
    return format;
}

TEST(GXFormat, ConvertsSixteenBitPixelsToBGRAAndBack)
{
    const struct
    {
        GXFormat format;
        unsigned long pixel;
        unsigned char bgra[4];
    } cases[] = {
        {Make(16, 0xF800, 0x07E0, 0x001F), 0xF800, {0, 0, 255, 255}},
        {Make(16, 0xF800, 0x07E0, 0x001F), 0x07E0, {0, 255, 0, 255}},
        {Make(16, 0xF800, 0x07E0, 0x001F), 0x0010, {132, 0, 0, 255}},
        {Make(16, 0x0F00, 0x00F0, 0x000F, 0xF000), 0x8F00, {0, 0, 255, 136}},
        {Make(16, 0x7C00, 0x03E0, 0x001F, 0x8000), 0x83E0, {0, 255, 0, 255}},
        {Make(16, 0x7C00, 0x03E0, 0x001F), 0x0001, {8, 0, 0, 255}},
        {Make(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 0x80402010, {0x10, 0x20, 0x40, 0x80}},
    };
    // Narrow channels are spread over 0 to 255: a five-bit 16 becomes 132 (16 x 255 / 31 is
    // 131.6), a five-bit 1 becomes 8, and a four-bit alpha of 8 becomes 136 (8 x 17). The way back
    // must give the exact pixel again.
    for (const auto& c : cases) {
        unsigned char out[4];
        c.format.ToBGRA(c.pixel, out);
        EXPECT_EQ(out[0], c.bgra[0]) << std::hex << c.pixel;
        EXPECT_EQ(out[1], c.bgra[1]) << std::hex << c.pixel;
        EXPECT_EQ(out[2], c.bgra[2]) << std::hex << c.pixel;
        EXPECT_EQ(out[3], c.bgra[3]) << std::hex << c.pixel;
        EXPECT_EQ(c.format.FromBGRA(out), c.pixel) << std::hex << c.pixel;
    }
}

TEST(GXFormat, DerivesShiftsAndWidthsAndIgnoresTheAlphaMaskWithoutTheAlphaFlag)
{
    GXPIXELFORMAT pixel = GXMakePixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    // The alpha mask stays in the description and just its flag is removed. Set must then drop the
    // mask, or pixel 0 would read as alpha 0 instead of 255.
    pixel.flags &= ~kGXPixelAlpha;
    GXFormat format;
    format.Set(pixel);
    EXPECT_EQ(format.masks[3], 0u);
    EXPECT_EQ(format.shifts[0], 8u);
    EXPECT_EQ(format.widths[0], 4u);
    unsigned char out[4];
    format.ToBGRA(0x0000, out);
    EXPECT_EQ(out[3], 255);
}

TEST(GXFormat, ARowConvertsEveryPixelAsToBGRADoes)
{
    const GXFormat formats[] = {Make(16, 0x0F00, 0x00F0, 0x000F, 0xF000),
                                Make(16, 0x0F00, 0x00F0, 0x000F), Make(16, 0xF800, 0x07E0, 0x001F),
                                Make(16, 0x7C00, 0x03E0, 0x001F, 0x8000)};
    // The buffer holds each of the 65536 values a 16-bit pixel can take, so no combination of
    // channels is left out.
    std::vector<uint16_t> pixels(65536);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint16_t>(i);
    for (const GXFormat& format : formats) {
        std::vector<uint8_t> row(pixels.size() * 4);
        format.ToBGRARow(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size(),
                         row.data());
        // Differences are counted and checked once per format, so a broken conversion gives one
        // failure instead of thousands.
        size_t differing = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            unsigned char one[4];
            format.ToBGRA(pixels[i], one);
            differing += std::memcmp(one, &row[i * 4], 4) != 0 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << std::hex << format.masks[0];
    }
}

} // namespace
