// The check of a TrueType font's bytes before stb_truetype reads them. The reader trusts every
// offset, count and length of the file, so a font from outside the program is walked first: the
// table directory, the character map the reader will use, the horizontal metrics, every glyph's
// location and outline, and the composite glyphs' components.
#pragma once

#include <cstddef>
#include <cstdint>

// The big-endian fields of font tables.
inline uint32_t PlatFontU16(const uint8_t* p)
{
    return (uint32_t(p[0]) << 8) | p[1];
}
inline int32_t PlatFontS16(const uint8_t* p)
{
    return int16_t(PlatFontU16(p));
}
inline uint32_t PlatFontU32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Null when every structure the reader follows lies inside the data and within the limits below;
// otherwise a short phrase saying what is wrong ("its loca table ...").
const char* PlatFontCheck(const void* data, size_t length);

// The deepest nesting of composite glyphs accepted (fonts use two or three levels).
constexpr int kPlatFontMaxCompositeDepth = 8;
// The most outline points one glyph may have once its components are put together.
constexpr size_t kPlatFontMaxGlyphVertices = 32768;
