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

void UICompareWithGolden(const std::vector<uint32_t>& pixels, const char* name)
{
    constexpr unsigned long kWidth = 640;
    constexpr unsigned long kHeight = 480;
    ASSERT_EQ(pixels.size(), kWidth * kHeight);
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (const uint32_t pixel : pixels) {
        rgb.push_back(static_cast<uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<uint8_t>(pixel));
    }
    const char* const write = std::getenv("VH_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        const std::string png =
            VHDemoRoot::Png(static_cast<int>(kWidth), static_cast<int>(kHeight), 3, rgb);
        std::ofstream(UIGoldenPath(name), std::ios::binary)
            .write(png.data(), static_cast<std::streamsize>(png.size()));
        GTEST_SKIP() << "wrote " << UIGoldenPath(name);
    }
    std::ifstream file(UIGoldenPath(name), std::ios::binary);
    ASSERT_TRUE(file.good()) << UIGoldenPath(name);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int width = 0, height = 0, channels = 0;
    stbi_uc* const golden =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &width, &height, &channels, 3);
    ASSERT_NE(golden, nullptr);
    ASSERT_EQ(width, static_cast<int>(kWidth));
    ASSERT_EQ(height, static_cast<int>(kHeight));
    size_t far = 0;
    int worst = 0;
    for (size_t index = 0; index < rgb.size(); index += 3) {
        int difference = 0;
        for (size_t channel = 0; channel < 3; ++channel)
            difference = std::max(difference, std::abs(static_cast<int>(rgb[index + channel]) -
                                                       static_cast<int>(golden[index + channel])));
        worst = std::max(worst, difference);
        if (difference > 8)
            ++far;
    }
    stbi_image_free(golden);
    EXPECT_LE(far, pixels.size() / 1000) << name << ": worst difference " << worst;
}
