// Decoding of Targa images into 32-bit pixels (0xAARRGGBB): true-colour images of 24 or 32 bits,
// uncompressed (type 2) or run-length encoded (type 10), in any row and column order. Every count read
// from the file is checked against the bytes present before anything is sized.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"

// The largest side taken; larger images are refused before any pixel memory is reserved.
constexpr unsigned long kGETargaMaximumSide = 4096;

// keseOK with the size and the pixels top row first, each row from the left, and (when asked) the
// count of bytes the image took; keseBadData for anything else (short or damaged data,
// colour-mapped or grey images, other depths, a side of 0 or past the maximum).
ESResult GEDecodeTarga(const uint8_t* bytes, size_t size, unsigned long& width,
                       unsigned long& height, std::vector<uint32_t>& pixels,
                       size_t* consumed = nullptr);
