// Golden pictures of the Dawn checks: committed PNGs read with stb_image (the including file
// includes <stb_image.h> first, with its implementation in one file of the test program) and
// written with the data root's PNG writer when VH_WRITE_GOLDEN is set. Pixels are 0xRRGGBB, rows
// top first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VHOpenFormatFiles.h"

// The largest difference of the red, green and blue channels of two pixels.
inline int DX7PixelDifference(const uint32_t a, const uint32_t b)
{
    int most = 0;
    for (const int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// The golden picture's pixels; empty when it cannot be read.
inline std::vector<uint32_t> DX7ReadGolden(const std::string& path, int& width, int& height)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int channels = 0;
    stbi_uc* const decoded =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 3);
    std::vector<uint32_t> pixels;
    if (decoded == nullptr)
        return pixels;
    pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(decoded[3 * i]) << 16 |
                    static_cast<uint32_t>(decoded[3 * i + 1]) << 8 | decoded[3 * i + 2];
    stbi_image_free(decoded);
    return pixels;
}

inline void DX7WriteGolden(const std::string& path, const std::vector<uint32_t>& pixels,
                           const int width, const int height)
{
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    const std::string png = VHDemoRoot::Png(width, height, 3, rgb);
    std::ofstream(path, std::ios::binary)
        .write(png.data(), static_cast<std::streamsize>(png.size()));
}
