/*
 * Ties a platform font's lifetime to the GEFont object and releases the glyph cache with it.
 */
#include "GEFont.h"

#include "PlatFont.h"

GEFont::GEFont(const UString& faceName, const unsigned long size, const unsigned long style,
               const unsigned long quality)
    : mFaceName(faceName), mQuality(quality), mStyle(style), mSize(size)
{
    // The size is passed negated, 12 as -12, to ask for a character height.
    mPlatformFont = PlatFontCreate(faceName.GetText(), -static_cast<int>(size),
                                   (style & kGEFontBold) != 0, (style & kGEFontItalic) != 0,
                                   (style & kGEFontUnderline) != 0, quality == kGEFontAntialiased);
    if (mPlatformFont != nullptr) {
        PlatFontMetrics metrics{};
        PlatFontGetMetrics(mPlatformFont, &metrics);
        mHeight = metrics.height;
    }
}

GEFont::~GEFont()
{
    if (mPlatformFont != nullptr)
        PlatFontDestroy(mPlatformFont);
    // Only this font's reference goes; a cache held elsewhere lives on.
    if (mFontBitmap != nullptr)
        mFontBitmap->Dereference();
}
