// Pixel formats: the DirectDraw-shaped description `GXPIXELFORMAT` and the derived form
// `GXFormat` that surfaces keep, with the conversions between raw pixels and 8-bit BGRA.
#pragma once

#include <cstdint>

constexpr uint64_t kGXPixelAlpha = 0x1;
constexpr uint64_t kGXPixelRGB = 0x40;
constexpr uint64_t kGXPixelDepth = 0x400;

struct GXPIXELFORMAT
{
    uint64_t size = sizeof(GXPIXELFORMAT);
    uint64_t flags = 0;
    uint64_t fourCC = 0;
    uint64_t bitsPerPixel = 0;
    uint64_t redMask = 0;
    uint64_t greenMask = 0;
    uint64_t blueMask = 0;
    uint64_t alphaMask = 0;
};

// A format of the given depth and masks; the alpha flag is set when there is an alpha mask.
GXPIXELFORMAT GXMakePixelFormat(uint64_t bits, uint64_t red, uint64_t green, uint64_t blue,
                                uint64_t alpha = 0);

struct GXFormat
{
    // Channel order of the arrays: red, green, blue, alpha.
    uint64_t bitsPerPixel = 0;
    uint64_t masks[4] = {};
    uint64_t shifts[4] = {};
    uint64_t widths[4] = {};
    bool depth = false;

    void Set(const GXPIXELFORMAT& format);
    // Blue, green, red, alpha of a raw pixel; a channel without bits is 0 (alpha 255).
    void ToBGRA(unsigned long pixel, unsigned char out[4]) const;
    // The raw pixel of blue, green, red, alpha bytes.
    unsigned long FromBGRA(const unsigned char in[4]) const;
    // Converts `count` packed pixels of this format into BGRA bytes, as ToBGRA does pixel by
    // pixel; the 4-bit-a-channel formats take a path the compiler vectorises.
    void ToBGRARow(const uint8_t* pixels, unsigned long count, uint8_t* out) const;
    // True for 32-bit red 0xFF0000, green 0xFF00, blue 0xFF: rows are copied, not converted.
    bool IsXRGB8888() const;
    uint64_t BytesPerPixel() const { return bitsPerPixel / 8; }
};
