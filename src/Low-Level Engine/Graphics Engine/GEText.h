// A text on the screen in a font: where it starts, its colours, the extent it measures, the text
// (multibyte, in the current code page), its alignment and whether its box is filled behind the
// glyphs. The text holds one reference of its font.
#pragma once

#include "GE2DPoint.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "UWideString.h"

class GEFont;

// Alignments: the location is the left edge, the centre or the right edge of the text.
constexpr unsigned long kGETextLeft = 0;
constexpr unsigned long kGETextCentred = 1;
constexpr unsigned long kGETextRight = 2;

class GEText
{
public:
    GEText() = default;
    // An empty text with room for that many characters, in the font (one reference taken).
    GEText(unsigned long capacity, GEFont* font);
    GEText(const GEText& other);
    // Releases the font.
    ~GEText();
    // Copies location, both colours, extent, text, alignment and the flag; releases the old font
    // and references the new one.
    GEText& operator=(const GEText& other);

    // Releases the old font and references the new one.
    void SetFont(GEFont* font);
    // The extent (0, 0)-(width, font height) of the text in its font, measured in pieces of 256
    // characters; nothing without a platform font.
    void ComputeTextExtent();
    // The x at which the text starts: the location less none, half (integer division) or all of
    // the width.
    float GetStartX() const;

    // With the alignment: the left edge, the centre or the right edge of the text, and the top of
    // its box.
    GE2DPoint mLocation;
    // Fills the box behind the glyphs when the background is not transparent.
    GEColor mBackgroundColor;
    GEColor mColor;
    GERectangle mExtent;
    UWideString mText;
    GEFont* mFont = nullptr;
    unsigned long mAlignment = kGETextLeft;
    // 1 draws only the glyphs; 0 also fills the box of the text's width and the font's height.
    unsigned long mTransparentBackground = 1;
};
