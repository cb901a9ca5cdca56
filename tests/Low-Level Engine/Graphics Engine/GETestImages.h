// Small images for the tests of surfaces, textures and the texture manager: memory surfaces of a
// size and format, Targa files built byte by byte, and texture files around them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GEMemoryRasterizer.h"
#include "GESurface.h"

// A memory surface (one reference for the caller).
inline GEMemorySurface* GENewSurface(unsigned long width, unsigned long height,
                                     unsigned long depth = 32, unsigned long format = 0,
                                     bool opaque = false)
{
    GESurfaceDescription description;
    description.mType = kgeSurfaceTexture;
    description.mWidth = width;
    description.mHeight = height;
    description.mBitDepth = depth;
    description.mPixelFormat = format;
    description.mOpaque = opaque ? 1 : 0;
    return new GEMemorySurface(description);
}

// The 32-bit pixel at (x, y) of a 32-bit memory surface.
inline uint32_t GEPixelAt(const GEMemorySurface& surface, unsigned long x, unsigned long y,
                          unsigned long width)
{
    return surface.mPixels[y * width + x];
}

// A Targa file of the pixels (0xAARRGGBB, stored in the order given), 24 or 32 bits.
inline std::vector<uint8_t> GETarga(unsigned long width, unsigned long height, uint8_t depth,
                                    uint8_t descriptor, const std::vector<uint32_t>& stored)
{
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = depth;
    bytes[17] = descriptor;
    for (const uint32_t pixel : stored) {
        bytes.push_back(static_cast<uint8_t>(pixel));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<uint8_t>(pixel >> 16));
        if (depth == 32)
            bytes.push_back(static_cast<uint8_t>(pixel >> 24));
    }
    return bytes;
}

// Pixels of a recognisable pattern: each a different colour and alpha.
inline std::vector<uint32_t> GEPattern(unsigned long count, uint32_t seed = 1)
{
    std::vector<uint32_t> pixels(count);
    for (unsigned long i = 0; i < count; ++i)
        pixels[i] = (0x10u + 7 * i) << 24 | ((seed * 31 + 13 * i) & 0xFF) << 16 |
                    ((seed * 17 + 29 * i) & 0xFF) << 8 | ((seed * 5 + 71 * i) & 0xFF);
    return pixels;
}

// A texture file header: kind 0, m stored images per frame, frame count and frame size.
inline std::vector<uint8_t> GETextureHeader(uint8_t stored, uint32_t frames, uint32_t width,
                                            uint32_t height)
{
    std::vector<uint8_t> bytes = {0, stored};
    for (const uint32_t value : {frames, width, height})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}
