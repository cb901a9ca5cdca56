/*
 * Cycles a button through the player colours, each release moving the index by one and repainting
 * the background. The right button borrows the base class's left-button handling for its press and
 * release.
 */
#include "VHUIBColor.h"

#include "VHGameState.h"

VHUIBColor::VHUIBColor(const int64_t colorIndex, const unsigned long id, const GE2DPoint& topLeft,
                       UIForm* const form, const unsigned long formIndex)
    : UIButton(id, nullptr, nullptr, nullptr,
               GERectangle::FromEdges(topLeft.x, topLeft.y, topLeft.x + 24.0f, topLeft.y + 24.0f),
               form, formIndex, 3)
{
    SetBgOpacity(1.0f);
    SetColor(colorIndex);
}

void VHUIBColor::SetColor(int64_t colorIndex)
{
    if (colorIndex < 0)
        colorIndex = kColorCount - 1;
    else if (colorIndex >= kColorCount)
        colorIndex = 0;
    mColorIndex = colorIndex;
    SetBgColor(VHGetPlayerColor(static_cast<unsigned long>(mColorIndex)));
}

void VHUIBColor::MouseLButtonUp()
{
    // The colour changes before the base handler runs, so whatever that triggers already finds the
    // new index.
    SetColor(mColorIndex + 1);
    UIButton::MouseLButtonUp();
}

void VHUIBColor::MouseRButtonDown()
{
    UIButton::MouseLButtonDown();
}

void VHUIBColor::MouseRButtonUp()
{
    SetColor(mColorIndex - 1);
    UIButton::MouseLButtonUp();
}
