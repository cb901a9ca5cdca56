/*
 * Checks drawn pixels against a stored PNG picture, or writes that picture anew when the
 * environment variable VH_WRITE_GOLDEN is 1. Both public comparisons go through Compare and differ
 * in the picture's size, the tolerance for each channel and the number of pixels that may exceed
 * it.
 */
#include "UIGoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "VHOpenFormatFiles.h"

std::string UIGoldenPath(const char* name)
{
    return std::string(VH_TEST_SOURCE_DIR) + "/golden/" + name;
}

namespace {

// Counts the pixels whose worst channel is off by more than the tolerance; at most `allowed` may.
void Compare(const std::vector<uint32_t>& pixels, const int width, const int height,
             const char* const name, const int tolerance, const size_t allowed)
{
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    // Red, green and blue are taken from the low three bytes and the top byte is dropped:
    // 0x00FF8040 gives 255, 128, 64.
    for (const uint32_t pixel : pixels) {
        rgb.push_back(static_cast<uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<uint8_t>(pixel));
    }
    const char* const write = std::getenv("VH_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        const std::string png = VHDemoRoot::Png(width, height, 3, rgb);
        std::ofstream(UIGoldenPath(name), std::ios::binary)
            .write(png.data(), static_cast<std::streamsize>(png.size()));
        // Skipping also returns, so a run that writes pictures is not reported as a passed
        // comparison.
        GTEST_SKIP() << "wrote " << UIGoldenPath(name);
    }
    std::ifstream file(UIGoldenPath(name), std::ios::binary);
    ASSERT_TRUE(file.good()) << UIGoldenPath(name);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int goldenWidth = 0, goldenHeight = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, to match the layout of
    // rgb.
    stbi_uc* const golden = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                                  static_cast<int>(png.size()), &goldenWidth,
                                                  &goldenHeight, &channels, 3);
    ASSERT_NE(golden, nullptr);
    // Copied so that the decoder's buffer is freed before the assertions below, which may return
    // early.
    const std::vector<uint8_t> expected(golden, golden + static_cast<size_t>(goldenWidth) *
                                                            static_cast<size_t>(goldenHeight) * 3);
    stbi_image_free(golden);
    ASSERT_EQ(goldenWidth, width);
    ASSERT_EQ(goldenHeight, height);
    size_t far = 0;
    size_t first = pixels.size();
    int worst = 0;
    // A pixel counts by its worst channel: differences of 3, 9 and 0 make 9, which is too far at
    // tolerance 8, while 8 itself still passes.
    for (size_t index = 0; index < rgb.size(); index += 3) {
        int difference = 0;
        for (size_t channel = 0; channel < 3; ++channel)
            difference = std::max(difference, std::abs(static_cast<int>(rgb[index + channel]) -
                                                       static_cast<int>(expected[index + channel])));
        worst = std::max(worst, difference);
        if (difference > tolerance) {
            ++far;
            first = std::min(first, index / 3);
        }
    }
    // The pixel number is turned back into a place: at width 640, pixel 1290 is (10, 2).
    EXPECT_LE(far, allowed) << name << ": worst difference " << worst << ", first at ("
                            << first % static_cast<size_t>(width) << ", "
                            << first / static_cast<size_t>(width) << ")";
}

} // namespace

void UICompareWithGolden(const std::vector<uint32_t>& pixels, const char* name)
{
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    // One pixel in a thousand may be off by more than 8, which is 307 of 307200.
    Compare(pixels, kWidth, kHeight, name, 8, pixels.size() / 1000);
}

void UICompareWithGoldenStrict(const std::vector<uint32_t>& pixels, const int width,
                               const int height, const char* const name)
{
    // Here a single channel off by 1 fails.
    Compare(pixels, width, height, name, 0, 0);
}
