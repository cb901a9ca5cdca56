// The memory surface's copy between 32-bit surfaces: whole rows, stretched rows by a whole and by
// a broken factor, with and without the colour key, each against the nearest-pixel rule worked
// out here; and a copy into another format, which converts each pixel.
#include <gtest/gtest.h>

#include <cstdint>

#include "GEMemoryRasterizer.h"
#include "GEPixelFormat.h"

namespace {

constexpr uint32_t kKey = 0xFF0000FFu; // pure blue in ARGB 8888

// The caller owns the returned reference and gives it up with Dereference().
GEMemorySurface* Surface(unsigned long width, unsigned long height, unsigned long format,
                         unsigned long depth)
{
    GESurfaceDescription description;
    description.mWidth = width;
    description.mHeight = height;
    description.mPixelFormat = format;
    description.mBitDepth = depth;
    return new GEMemorySurface(description);
}

struct CopyCase
{
    const char* what;
    long sourceWidth, sourceHeight, targetWidth, targetHeight;
    bool key;
};

// Each case copies the whole source to a rectangle at (2, 3) of a 20 x 20 target, then compares
// all 400 target pixels, so a write outside the rectangle fails as well. The largest rectangle, 16
// x 12, ends at (18, 15) and leaves a border on every side.
TEST(GEMemorySurfaceTest, A32BitCopyTakesTheNearestSourcePixelAndLeavesKeyedPixelsOut)
{
    const CopyCase cases[] = {
        {"whole rows", 8, 6, 8, 6, false},
        {"whole rows keyed", 8, 6, 8, 6, true},
        {"twice the size keyed", 8, 6, 16, 12, true},
        {"twice the size", 8, 6, 16, 12, false},
        {"twice the size keyed, a width of no whole fours", 7, 5, 14, 10, true},
        {"a broken factor keyed", 6, 5, 10, 7, true},
        {"smaller", 8, 6, 3, 4, false},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        GEMemorySurface* const source = Surface(c.sourceWidth, c.sourceHeight, 0, 32);
        GEMemorySurface* const target = Surface(20, 20, 0, 32);
        // This is kKey as a float colour. It is set in the unkeyed cases too, where the key pixels
        // must still be copied like the others.
        source->SetTransparencyColor(GEColor{0.0f, 0.0f, 1.0f});
        // Every third pixel is the key. The others stay below 0x10000 in their colour bits (at
        // most 47 * 977 = 45919), and none of them equals the key.
        for (size_t i = 0; i < source->mPixels.size(); ++i)
            source->mPixels[i] = i % 3 == 0 ? kKey : 0xFF000000u | static_cast<uint32_t>(i * 977);
        // Bit 16 is set in every target pixel and in no source pixel, so a pixel left alone can't
        // be mistaken for a copied one.
        for (size_t i = 0; i < target->mPixels.size(); ++i)
            target->mPixels[i] = 0xFF000000u | static_cast<uint32_t>(0x10000 + i);
        const std::vector<uint32_t> before = target->mPixels;
        const float w = static_cast<float>(c.targetWidth);
        const float h = static_cast<float>(c.targetHeight);
        ASSERT_EQ(
            source->CopyTo(target,
                           GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(c.sourceWidth),
                                                  static_cast<float>(c.sourceHeight)),
                           GERectangle::FromEdges(2.0f, 3.0f, 2.0f + w, 3.0f + h), c.key),
            keseOK);
        for (long y = 0; y < 20; ++y)
            for (long x = 0; x < 20; ++x) {
                const size_t at = static_cast<size_t>(y * 20 + x);
                uint32_t expected = before[at];
                if (x >= 2 && x < 2 + c.targetWidth && y >= 3 && y < 3 + c.targetHeight) {
                    // Integer division rounds down to the source pixel. From 6 to 10 columns,
                    // target column 4 takes 4 * 6 / 10 = 2; from 8 to 3, the columns taken are 0,
                    // 2 and 5.
                    const long sx = (x - 2) * c.sourceWidth / c.targetWidth;
                    const long sy = (y - 3) * c.sourceHeight / c.targetHeight;
                    // Indexing by sourceWidth relies on rows that follow each other without
                    // padding, as the target index does with 20.
                    const uint32_t pixel =
                        source->mPixels[static_cast<size_t>(sy * c.sourceWidth + sx)];
                    if (!(c.key && pixel == kKey))
                        expected = pixel;
                }
                ASSERT_EQ(target->mPixels[at], expected) << "at " << x << ", " << y;
            }
        source->Dereference();
        target->Dereference();
    }
}

TEST(GEMemorySurfaceTest, ACopyIntoAnotherFormatConvertsEachPixel)
{
    GEMemorySurface* const source = Surface(2, 1, 0, 32);
    GEMemorySurface* const target = Surface(2, 1, kgePixelFormatRGB565, 16);
    // The channels 0xF8, 0x84 and 0x18 have zeros in the bits that 5, 6 and 5 bits can't hold, so
    // they fit RGB565 without loss. The second pixel has only blue, which would show red and blue
    // being swapped.
    source->mPixels = {0xFFF88418u, 0xFF0000F8u};
    ASSERT_EQ(source->CopyTo(target, GERectangle::FromEdges(0.0f, 0.0f, 2.0f, 1.0f),
                             GERectangle::FromEdges(0.0f, 0.0f, 2.0f, 1.0f), false),
              keseOK);
    const uint16_t* const pixels = static_cast<const uint16_t*>(target->GetMemoryAddress());
    EXPECT_EQ(pixels[0], GEPackColor(kgePixelFormatRGB565, 0xF8, 0x84, 0x18, 0xFF));
    EXPECT_EQ(pixels[1], GEPackColor(kgePixelFormatRGB565, 0x00, 0x00, 0xF8, 0xFF));
    source->Dereference();
    target->Dereference();
}

} // namespace
