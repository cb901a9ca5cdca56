/*
 * Orders and compares font descriptors, and gives Font neutral defaults: drawing does nothing and
 * every measure is 0 until a derived font overrides it.
 */
#include "Font.h"

#include "StringUtil.h"

namespace QORAPI {

bool FontDescriptor::operator<(const FontDescriptor& other) const
{
    if (mSize != other.mSize)
        return mSize < other.mSize;
    if (mStyle != other.mStyle)
        return mStyle < other.mStyle;
    // The same case-blind comparison as operator==, so two descriptors that differ only in the
    // case of their face are equal and neither sorts before the other.
    return StringCompareNoCase(mFace, other.mFace) < 0;
}

bool FontDescriptor::operator==(const FontDescriptor& other) const
{
    return mSize == other.mSize && mStyle == other.mStyle &&
           StringCompareNoCase(mFace, other.mFace) == 0;
}

Font::Font(DisplayContext*, const FontDescriptor& descriptor) : mDescriptor(descriptor) {}

Font::~Font() = default;

void Font::PrepareContext(DisplayContext*) {}

void Font::DrawString(DisplayContext*, const GUIString&, unsigned short, unsigned short, int, int)
{}

int Font::GetStringWidth(const GUIString&, unsigned short, unsigned short)
{
    return 0;
}

int Font::GetCharacterWidth(int)
{
    return 0;
}

int Font::GetHeight()
{
    return 0;
}

int Font::GetAscent()
{
    return 0;
}

int Font::GetDescent()
{
    return 0;
}

} // namespace QORAPI
