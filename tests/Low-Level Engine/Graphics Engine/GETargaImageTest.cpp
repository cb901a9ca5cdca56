/*
 * Checks GEDecodeTarga on Targa files built byte by byte in memory. Header and Append put the
 * files together, and GoodImages supplies three valid ones that are first decoded and then cut at
 * every possible length. A refused file has to give keseBadData and leave no pixels behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GETargaImage.h"

namespace {

// A header of the given type, size, depth and descriptor, with an image id of `idLength` bytes.
std::vector<uint8_t> Header(uint8_t type, unsigned width, unsigned height, uint8_t depth,
                            uint8_t descriptor, uint8_t idLength = 0, uint8_t mapType = 0)
{
    std::vector<uint8_t> bytes(18, 0);
    bytes[0] = idLength;
    bytes[1] = mapType;
    bytes[2] = type;
    // Sizes are stored low byte first, so 0x0102 becomes 02 01. Only 16 bits are kept: 65536 would
    // be written as 0.
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = depth;
    bytes[17] = descriptor;
    // The image id lies between the header and the pixels. It is filled with non-zero bytes, so a
    // decoder that did not skip it would show them as colours.
    bytes.resize(18 + idLength, 0x5A);
    return bytes;
}

void Append(std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> more)
{
    bytes.insert(bytes.end(), more);
}

struct Image
{
    const char* mName;
    std::vector<uint8_t> mBytes;
    unsigned long mWidth;
    unsigned long mHeight;
    std::vector<uint32_t> mPixels; // top row first
};

std::vector<Image> GoodImages()
{
    std::vector<Image> images;
    // Bottom-up rows (descriptor 0): the file's first row is the image's last.
    std::vector<uint8_t> plain = Header(2, 2, 2, 24, 0, 3);
    Append(plain, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    images.push_back(
        {"24-bit bottom-up", plain, 2, 2, {0xFF090807u, 0xFF0C0B0Au, 0xFF030201u, 0xFF060504u}});
    std::vector<uint8_t> alpha = Header(2, 1, 2, 32, 0x20);
    // The fourth byte of each pixel is its alpha, so 1, 2, 3, 4 becomes 0x04030201.
    Append(alpha, {1, 2, 3, 4, 5, 6, 7, 8});
    images.push_back({"32-bit top-down", alpha, 1, 2, {0x04030201u, 0x08070605u}});
    // A run of three equal pixels, then a raw packet of one.
    std::vector<uint8_t> encoded = Header(10, 4, 1, 24, 0x20);
    // The high bit of 0x82 marks a run, and its low seven bits hold the count less one: 2 + 1 = 3
    // pixels. 0x00 has no high bit, so 0 + 1 = 1 pixel follows as it is.
    Append(encoded, {0x82, 1, 2, 3, 0x00, 9, 8, 7});
    images.push_back({"run-length encoded",
                      encoded,
                      4,
                      1,
                      {0xFF030201u, 0xFF030201u, 0xFF030201u, 0xFF070809u}});
    return images;
}

TEST(GETargaImageTest, DecodesTrueColourImagesInBothRowOrdersAndBothForms)
{
    for (const Image& image : GoodImages()) {
        unsigned long width = 0;
        unsigned long height = 0;
        std::vector<uint32_t> pixels;
        ASSERT_EQ(GEDecodeTarga(image.mBytes.data(), image.mBytes.size(), width, height, pixels),
                  keseOK)
            << image.mName;
        EXPECT_EQ(width, image.mWidth) << image.mName;
        EXPECT_EQ(height, image.mHeight) << image.mName;
        EXPECT_EQ(pixels, image.mPixels) << image.mName;
    }
}

TEST(GETargaImageTest, EveryTruncationIsRefusedWithNothingKept)
{
    for (const Image& image : GoodImages()) {
        // Starts at 0, where the data pointer may be null, so the decoder has to look at the
        // length before it reads.
        for (size_t length = 0; length < image.mBytes.size(); ++length) {
            // An exact-size copy, so that the sanitizer sees a read past the end.
            const std::vector<uint8_t> cut(image.mBytes.begin(),
                                           image.mBytes.begin() + static_cast<long>(length));
            // Non-zero values and three pixels to begin with show that a refusal clears the
            // outputs and does not just leave them alone.
            unsigned long width = 7;
            unsigned long height = 7;
            std::vector<uint32_t> pixels(3);
            EXPECT_EQ(GEDecodeTarga(cut.data(), cut.size(), width, height, pixels), keseBadData)
                << image.mName << " cut to " << length;
            EXPECT_EQ(width, 0u);
            EXPECT_TRUE(pixels.empty());
        }
    }
}

TEST(GETargaImageTest, RefusesKindsItDoesNotRead)
{
    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
    };
    std::vector<Case> cases = {
        {"colour-mapped", Header(1, 1, 1, 8, 0, 0, 1)},
        {"colour map with true colour", Header(2, 1, 1, 24, 0, 0, 1)},
        {"grey", Header(3, 1, 1, 8, 0)},
        {"16-bit", Header(2, 1, 1, 16, 0)},
        {"no width", Header(2, 0, 1, 24, 0)},
        {"too wide", Header(2, kGETargaMaximumSide + 1, 1, 24, 0)},
        {"a run past the image", Header(10, 2, 1, 24, 0)},
        {"a raw packet past the image", Header(10, 1, 1, 24, 0)},
    };
    // The indexes follow the order of the list above, so a case put in before them shifts these
    // lines. The added bytes supply pixel data, so that the refusal does not come from a file that
    // is merely too short.
    cases[0].mBytes.push_back(0);
    cases[1].mBytes.insert(cases[1].mBytes.end(), {1, 2, 3});
    // 0x82 asks for a run of three pixels where the image has only two.
    cases[6].mBytes.insert(cases[6].mBytes.end(), {0x82, 1, 2, 3});
    // 0x01 announces two raw pixels and all six bytes are there, but the image has room for one.
    cases[7].mBytes.insert(cases[7].mBytes.end(), {0x01, 1, 2, 3, 4, 5, 6});
    for (const Case& c : cases) {
        unsigned long width = 0;
        unsigned long height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_EQ(GEDecodeTarga(c.mBytes.data(), c.mBytes.size(), width, height, pixels),
                  keseBadData)
            << c.mName;
        EXPECT_TRUE(pixels.empty()) << c.mName;
    }
}

} // namespace
