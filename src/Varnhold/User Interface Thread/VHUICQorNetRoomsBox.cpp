/*
 * Draws a list of chat rooms as rows of four text columns. The base class holds the lines and
 * copies them for drawing, and DrawTextA reads that copy, so changes to the list show after the
 * next copy step. All rows are drawn with mLineText, which CopyData resets from mLineStyle.
 */
#include "VHUICQorNetRoomsBox.h"

#include <cmath>
#include <cstdio>

#include "VHUIListCell.h"
#include "VHUIRhombusHelpers.h"

namespace {

UWideString Number(const int64_t value)
{
    // Enough for any 64-bit number, which takes at most 20 characters with its sign, plus the
    // terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return UWideString(text);
}

} // namespace

VHUICQorNetRoomsBox::VHUICQorNetRoomsBox(const unsigned long id, const unsigned long lineHeight,
                                         const GE2DPoint& topLeft, const unsigned long width,
                                         const unsigned long height, UIForm* form,
                                         const unsigned long formSlot, const unsigned long border,
                                         GEFont* const font)
    : UIListBox<VHUICQNRBLine>(id, {}, lineHeight, false, VHCornerRectangle(topLeft, width, height),
                               form, formSlot, border),
      mLineText(0, font), mLineStyle(0, font)
{
    mLineStyle.mColor = GEColor{1.0f, 1.0f, 1.0f};
    mLineStyle.mTransparentBackground = 1;
    // Gives the row text its colour and transparent background before the first copy step.
    mLineText = mLineStyle;
}

void VHUICQorNetRoomsBox::CopyData()
{
    UIListBox<VHUICQNRBLine>::CopyData();
    mLineText = mLineStyle;
}

ESResult VHUICQorNetRoomsBox::DrawTextA()
{
    DrawScrollBarText();
    UIControl::DrawTextA();
    const GERectangle& area = GetCopyTextRectangle();
    const float left = area.left;
    const float height = static_cast<float>(GetLineHeight());
    // The description, games and players columns start and end on whole pixels.
    const float description = std::trunc(left + 200.0f);
    // Cutting both edges keeps neighbouring columns joined. With left at 10.5 the description runs
    // from 210 to 655, and the games column starts at 655 as well.
    const float games = std::trunc(left + 645.0f);
    const float players = std::trunc(left + 830.0f);
    for (uint64_t row = 0; row < GetDrawCount(); ++row) {
        const VHUICQNRBLine& line = GetCopyLineArray()[static_cast<size_t>(row)];
        const float top = area.top + static_cast<float>(row) * height;
        const float bottom = top + height;
        // The name cell alone keeps fractional edges and is inset by 2 pixels from the left of the
        // text area.
        VHDrawListCell(mForm, this, mLineText, line.mName, left + 2.0f, left + 200.0f, top, bottom);
        VHDrawListCell(mForm, this, mLineText, line.mDescription, description,
                       std::trunc(description + 445.0f), top, bottom);
        VHDrawListCell(mForm, this, mLineText, Number(line.mGames), games,
                       std::trunc(games + 185.0f), top, bottom);
        VHDrawListCell(mForm, this, mLineText, Number(line.mPlayers), players,
                       std::trunc(players + 100.0f), top, bottom);
    }
    return keseOK;
}
