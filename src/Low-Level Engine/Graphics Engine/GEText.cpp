/*
 * Measures and places a text and manages the reference it holds on its font. Constructors,
 * assignment and destructor all pass the font through SetFont, so the count is kept in one place.
 * ComputeTextExtent stores the width that GetStartX later uses for alignment; neither SetFont nor
 * a new text refreshes it, so it has to run again after such a change.
 */
#include "GEText.h"

#include <cstring>

#include "GEFont.h"
#include "PlatFont.h"
#include "PlatText.h"

namespace {

// How many characters are measured in one piece.
constexpr unsigned long kPieceCharacters = 256;

} // namespace

GEText::GEText(const unsigned long capacity, GEFont* const font) : mText(capacity)
{
    SetFont(font);
}

// The font is left out of the list, so mFont starts null and SetFont takes a reference for the
// copy.
GEText::GEText(const GEText& other)
    : mLocation(other.mLocation), mBackgroundColor(other.mBackgroundColor), mColor(other.mColor),
      mExtent(other.mExtent), mText(other.mText), mAlignment(other.mAlignment),
      mTransparentBackground(other.mTransparentBackground)
{
    SetFont(other.mFont);
}

GEText::~GEText()
{
    SetFont(nullptr);
}

GEText& GEText::operator=(const GEText& other)
{
    if (this == &other)
        return *this;
    mLocation = other.mLocation;
    mBackgroundColor = other.mBackgroundColor;
    mColor = other.mColor;
    mExtent = other.mExtent;
    mText = other.mText;
    mAlignment = other.mAlignment;
    mTransparentBackground = other.mTransparentBackground;
    SetFont(other.mFont);
    return *this;
}

void GEText::SetFont(GEFont* const font)
{
    // Referencing first keeps the font alive when the same one is set again.
    if (font != nullptr)
        font->Reference();
    if (mFont != nullptr)
        mFont->Dereference();
    mFont = font;
}

void GEText::ComputeTextExtent()
{
    if (mFont == nullptr || mFont->mPlatformFont == nullptr)
        return;
    mExtent.left = 0.0f;
    mExtent.top = 0.0f;
    mExtent.bottom = static_cast<float>(mFont->mHeight);
    float width = 0.0f;
    const char* piece = mText.GetText() != nullptr ? mText.GetText() : "";
    // Full pieces only; 600 single-byte characters make two, and the last 88 are measured after
    // the loop.
    const unsigned long pieces = static_cast<unsigned long>(mText.GetLength()) / kPieceCharacters;
    for (unsigned long index = 0; index < pieces; ++index) {
        const char* const end = PlatMbsNInc(piece, kPieceCharacters);
        width += static_cast<float>(
            PlatFontMeasure(mFont->mPlatformFont, piece, static_cast<int>(end - piece)));
        piece = end;
    }
    width += static_cast<float>(
        PlatFontMeasure(mFont->mPlatformFont, piece, static_cast<int>(std::strlen(piece))));
    mExtent.right = width;
}

float GEText::GetStartX() const
{
    // The fraction is cut before halving: a width of 101.7 centres with 50.
    const long width = static_cast<long>(mExtent.right - mExtent.left);
    switch (mAlignment) {
    case kGETextCentred: return mLocation.x - static_cast<float>(width / 2);
    case kGETextRight: return mLocation.x - static_cast<float>(width);
    default: return mLocation.x;
    }
}
