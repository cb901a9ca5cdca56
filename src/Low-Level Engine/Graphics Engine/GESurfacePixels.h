// Raw pixel access of a locked surface's memory: pixels of 2, 3 or 4 little-endian bytes by the
// surface's bit depth.
#pragma once

#include <cstdint>

inline unsigned long GESurfaceBytesPerPixel(const unsigned long depth)
{
    return depth == 16 ? 2 : (depth == 24 ? 3 : 4);
}

inline uint32_t GEReadSurfacePixel(const uint8_t* const at, const unsigned long bytes)
{
    uint32_t pixel = 0;
    for (unsigned long i = 0; i < bytes; ++i)
        pixel |= static_cast<uint32_t>(at[i]) << (8 * i);
    return pixel;
}

inline void GEWriteSurfacePixel(uint8_t* const at, const unsigned long bytes, const uint32_t pixel)
{
    for (unsigned long i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(pixel >> (8 * i));
}
