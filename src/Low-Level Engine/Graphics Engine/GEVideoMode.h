// One video mode of a screen as the screen reports it.
#pragma once

#include <cstdint>

// Pixel-format index of a format outside the display back end's table of twelve.
constexpr uint64_t kGEPixelFormatUnlisted = 14;

struct GEVideoMode
{
    uint64_t mWidth = 0;
    uint64_t mHeight = 0;
    uint64_t mRefreshRate = 0; // Hz
    uint64_t mBitDepth = 0;
    uint64_t mPixelFormat = 0; // 0 to 11, or kGEPixelFormatUnlisted
};
