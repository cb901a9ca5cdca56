// The engine's pixel formats: how the 8-bit red, green, blue and alpha channels of a colour sit in
// a 16- or 32-bit pixel value, with the functions that pack a colour into a pixel and read a
// pixel's channels back. The indices are the pixel-format field of a surface description.
#pragma once

#include "GEColor.h"

// 0 ARGB 8888, 1 XRGB 8888, 2 ARGB 4444, 3 ARGB 1555, 4 RGBA 5551, 5 XRGB 1555, 6 RGBX 5551,
// 7 RGB 565.
constexpr unsigned long kgePixelFormatCount = 8;
constexpr unsigned long kgePixelFormatARGB4444 = 2;
constexpr unsigned long kgePixelFormatRGB565 = 7;

// Each channel times 255, rounded to nearest (ties to even), then packed. Channels outside 0..1
// are held to 0..255 so that they never spill into a neighbouring channel. A format outside the
// table packs as 0.
unsigned long GEPackColor(unsigned long format, const GEColor& colour, float alpha);
// From 8-bit channel values: each loses its low bits and moves to its place.
unsigned long GEPackColor(unsigned long format, unsigned long red, unsigned long green,
                          unsigned long blue, unsigned long alpha);

// A channel of a pixel as 0..255; the dropped low bits come back as zeros, and the alpha of a
// format without alpha reads as 0. A format outside the table reads as 0.
unsigned long GEUnpackRed(unsigned long format, unsigned long pixel);
unsigned long GEUnpackGreen(unsigned long format, unsigned long pixel);
unsigned long GEUnpackBlue(unsigned long format, unsigned long pixel);
unsigned long GEUnpackAlpha(unsigned long format, unsigned long pixel);
