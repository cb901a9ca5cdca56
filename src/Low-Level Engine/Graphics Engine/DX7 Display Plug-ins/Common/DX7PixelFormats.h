// The engine's pixel formats as the GX layer describes them: one entry per engine format index
// (0 to 7 the colour formats of GEPixelFormat.h, 8 DXT1, 9 to 11 the 32-, 24- and 16-bit depth
// formats, whose depth mask sits in the green-mask field).
#pragma once

#include "GXFormat.h"

#include <cstdint>

constexpr unsigned long kDX7PixelFormatCount = 12;
constexpr unsigned long kDX7Depth32 = 9;
constexpr unsigned long kDX7Depth24 = 10;
constexpr unsigned long kDX7Depth16 = 11;
// Depth requests that try the depth formats in turn: 16, 24, 32 bits, or 32, 24, 16 bits.
constexpr unsigned long kDX7DepthBestFromSmallest = 12;
constexpr unsigned long kDX7DepthBestFromLargest = 13;

extern const GXPIXELFORMAT gPixelFormats[kDX7PixelFormatCount];

// The first entry 0 to 11 whose bit count and four masks equal the format's, else 14.
unsigned long DX7FindPixelFormat(const GXPIXELFORMAT& format);
