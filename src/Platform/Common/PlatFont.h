// TrueType fonts drawn by the program itself: a registry of faces chosen by Windows family name,
// fonts made for one pixel size with Windows-style metrics, and text measuring and drawing into
// 32-bit pixel buffers. Text is game text in the current code page.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatFont;

// Metrics of a font in pixels, as a Windows text-metric record gives them.
struct PlatFontMetrics
{
    int32_t height;
    int32_t ascent;
    int32_t descent;
    int32_t internalLeading;
    int32_t externalLeading;
    int32_t averageCharWidth;
    int32_t maxCharWidth;
    uint8_t firstChar;
    uint8_t lastChar;
};

// Target flag: keep and accumulate the target's alpha instead of writing 255.
constexpr uint32_t kPlatFontTargetBlendAlpha = 1;

// The caller's pixel buffer: four bytes a pixel; byte 0 takes bits 0-7 of a colour value,
// byte 1 bits 8-15, byte 2 bits 16-23, byte 3 is alpha.
struct PlatFontTarget
{
    uint8_t* pixels;
    int32_t pitch;
    int32_t width;
    int32_t height;
    uint32_t flags;
};

// A clip rectangle; right and bottom are exclusive.
struct PlatFontClip
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Adds a face. The data must stay alive for the life of the process. 1 when added.
int PlatFontRegister(const char* family, int bold, int italic, const void* data, size_t length);
// Adds a face that supplies glyphs the chosen face lacks. 1 when added.
int PlatFontRegisterFallback(int bold, const void* data, size_t length);
// Makes requests for `from` use the family `to`. 1 when added.
int PlatFontAlias(const char* from, const char* to);
// Registers the twelve faces the program carries ("Arial", "Times New Roman", "Courier New" in four
// styles each) and the aliases "Tahoma" and "MS Sans Serif". 1 when all twelve were accepted.
int PlatFontRegisterBuiltIn();

// Height: positive is the cell height, negative the em height, 0 an em height of 12 pixels.
// Null when no face is registered, the height is beyond kPlatFontMaxHeight either way, or the
// chosen face's metrics make an em of more than twice that many pixels (a damaged face).
constexpr int kPlatFontMaxHeight = 1024;
PlatFont* PlatFontCreate(const char* family, int height, int bold, int italic, int underline,
                         int antialiased);
void PlatFontDestroy(PlatFont* font);
void PlatFontGetMetrics(const PlatFont* font, PlatFontMetrics* metrics);
int PlatFontMeasure(const PlatFont* font, const char* text, int length);
// Draws text with the top of its line at y.
void PlatFontDraw(const PlatFont* font, const char* text, int length, int x, int y, uint32_t color,
                  int opaque, uint32_t background, const PlatFontClip* clip,
                  const PlatFontTarget* target);
