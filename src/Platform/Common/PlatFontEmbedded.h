// The twelve TrueType files the program carries, embedded at build time (see the font step in
// src/Platform/CMakeLists.txt). Index order: Sans, Serif, Mono; each regular, bold, italic,
// bold italic.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum
{
    kPlatFontEmbeddedCount = 12
};

// The data of one embedded file and its size; null with size 0 for an index out of range.
const unsigned char* PlatFontEmbeddedData(int index, size_t* size);
// The file's name as it was taken at build time ("LiberationSans-Regular.ttf").
const char* PlatFontEmbeddedName(int index);

#ifdef __cplusplus
}
#endif
