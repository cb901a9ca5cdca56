// The golden pictures of the GPU tests: a frame's pixels (0xRRGGBB, rows top first) compared by
// their largest channel difference, read from a committed PNG (stb_image, whose implementation
// this header holds: one test file of a program includes it) and written to one on request.
#pragma once

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VHOpenFormatFiles.h"

namespace DX7Golden {

inline int Channel(const uint32_t pixel, const int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

inline int Difference(const uint32_t a, const uint32_t b)
{
    int most = 0;
    for (const int shift : {0, 8, 16})
        most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
    return most;
}

// The picture's pixels; empty when it cannot be read.
inline std::vector<uint32_t> Read(const std::string& path, int& width, int& height)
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

// How many pixels differ from the picture at the path by more than `tolerance` in a channel;
// -1 when the picture cannot be read or has another size.
inline long CountDiffering(const std::string& path, const std::vector<uint32_t>& pixels,
                           const int width, const int height, const int tolerance)
{
    int goldenWidth = 0;
    int goldenHeight = 0;
    const std::vector<uint32_t> golden = Read(path, goldenWidth, goldenHeight);
    if (goldenWidth != width || goldenHeight != height || golden.size() != pixels.size())
        return -1;
    long off = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        off += Difference(pixels[i], golden[i]) > tolerance ? 1 : 0;
    return off;
}

inline void Write(const std::string& path, const std::vector<uint32_t>& pixels, const int width,
                  const int height)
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

} // namespace DX7Golden
