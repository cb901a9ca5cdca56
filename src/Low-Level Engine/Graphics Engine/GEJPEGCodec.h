// JPEG coding from memory to memory through libjpeg. A damaged stream never ends the program: the
// codec's error manager returns to the caller, which destroys the codec and answers keseBadData.
// A build without libjpeg refuses every JPEG stream with keseBadData.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"

// The largest side of a JPEG image taken; larger images are refused before any pixel is decoded.
constexpr unsigned long kGEJPEGMaximumSide = 4096;

// The size and component count of the stream's first image.
ESResult GEReadJPEGHeader(const uint8_t* bytes, size_t size, unsigned long& width,
                          unsigned long& height, unsigned long& components);

// Decodes the stream's first image into RGB triples, rows top first (a one-component image gives
// its grey value in all three). consumed is the count of bytes the decoder read, which ends at or
// shortly after the image's end marker. A stream the library completed despite damage (cut short,
// say: it ends the image there) answers keseBadData with every row and the sizes kept; any other
// failure leaves rgb empty and the sizes 0.
ESResult GEDecodeJPEG(const uint8_t* bytes, size_t size, std::vector<uint8_t>& rgb,
                      unsigned long& width, unsigned long& height, unsigned long& components,
                      size_t& consumed);

// Appends one baseline JPEG stream of the RGB triples (rows top first) at that quality; with
// components 1 the samples are grey values, one a pixel, and the stream has one component.
ESResult GEEncodeJPEG(const uint8_t* rgb, unsigned long width, unsigned long height, int quality,
                      std::vector<uint8_t>& out, unsigned long components = 3);
