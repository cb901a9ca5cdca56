// A font of the 2D text requests: a face name, a size and a style over a platform font, with the
// glyph texture cache the rasterizer makes on first use. Reference counted: every text holds one
// reference of its font.
#pragma once

#include "UReferenceCounter.h"
#include "UString.h"

struct PlatFont;

// Style bits: bold, italic and underline go to the platform font; the drop shadow is drawn by the
// display back end's text drawing (the text offset by one pixel right and down in black, or in
// white for a dark text, under the text itself).
constexpr unsigned long kGEFontBold = 1;
constexpr unsigned long kGEFontItalic = 2;
constexpr unsigned long kGEFontUnderline = 4;
constexpr unsigned long kGEFontDropShadow = 16;
// The quality that asks for antialiased glyphs; any other draws glyphs fully on or off.
constexpr unsigned long kGEFontAntialiased = 2;

class GEFont : public UReferenceCounter
{
public:
    // Makes the platform font of the face at the character height size (none when the face
    // cannot be made) and reads its line height.
    GEFont(const UString& faceName, unsigned long size, unsigned long style, unsigned long quality);
    // Destroys the platform font and releases the glyph cache.
    ~GEFont() override;
    GEFont(const GEFont&) = delete;
    GEFont& operator=(const GEFont&) = delete;

    UString mFaceName;
    // Null when the face cannot be made; text drawing then skips the text.
    PlatFont* mPlatformFont = nullptr;
    unsigned long mQuality;
    unsigned long mStyle;
    // The glyph texture cache (one reference), made on first use by the rasterizer.
    UReferenceCounter* mFontBitmap = nullptr;
    unsigned long mSize;
    // The platform font's line height, 0 without a platform font.
    long mHeight = 0;
};
