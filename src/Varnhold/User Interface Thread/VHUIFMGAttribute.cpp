/*
 * Keeps a queued count drawn over an improvement button. CopyData takes the queued number from the
 * base button and turns it into a text and a shown flag; DrawTextA later reads only those two, so
 * a new count appears after the next copy. Changes of font, place or size go to the base first and
 * then to the count, so that both stay in step.
 */
#include "VHUIFMGAttribute.h"

#include <cmath>
#include <string>

#include "UIForm.h"
#include "VHRenderObjects.h"

// The edges are inclusive, so each size is one more than their difference: left 10 and right 41
// give a width of 32.
VHUIFMGAttribute::VHUIFMGAttribute(const unsigned long id, const GERectangle& rectangle,
                                   UIForm* const form, const unsigned long formIndex,
                                   const unsigned long borderThickness, GEFont* const font,
                                   const GEColor& textColour)
    : VHUIBUpgrade(id, GE2DPoint(rectangle.left, rectangle.top),
                   static_cast<unsigned long>(rectangle.right - rectangle.left + 1.0f),
                   static_cast<unsigned long>(rectangle.bottom - rectangle.top + 1.0f), form,
                   formIndex, false, borderThickness)
{
    mCountText.mAlignment = kGETextLeft;
    mCountText.mTransparentBackground = 1;
    mCountText.mColor = textColour;
    mCountText.SetFont(font);
    mCountText.mLocation = PlaceCount();
}

void VHUIFMGAttribute::CopyData()
{
    VHUIBUpgrade::CopyData();
    if (GetQueuedCount() > 0) {
        mCountText.mText = std::to_string(GetQueuedCount()).c_str();
        // The extent belongs to the old text until it is measured again.
        mCountText.ComputeTextExtent();
        mShowCount = 1;
    } else {
        mShowCount = 0;
    }
}

ESResult VHUIFMGAttribute::DrawTextA()
{
    const ESResult result = VHUIBUpgrade::DrawTextA();
    // With no count or no form the base's result stands; otherwise the result of drawing the count
    // is returned in its place.
    if (mShowCount == 0 || mForm == nullptr)
        return result;
    const GERectangle& rectangle = GetRectangle();
    const GE2DPoint& at = mCountText.mLocation;
    const GERectangle clip = GERectangle::FromEdges(
        at.x, at.y, at.x + std::floor(rectangle.right - rectangle.left + 1.0f),
        at.y + std::floor(rectangle.bottom - rectangle.top + 1.0f));
    return mForm->DrawClippedText(clip, &mCountText, this);
}

void VHUIFMGAttribute::ChangeFont(GEFont* const font)
{
    VHUIBUpgrade::ChangeFont(font);
    mCountText.SetFont(font);
    mCountText.ComputeTextExtent();
}

void VHUIFMGAttribute::SetLocation(const GE2DPoint& point)
{
    VHUIBUpgrade::SetLocation(point);
    mCountText.mLocation = PlaceCount();
}

void VHUIFMGAttribute::SetRectangle(const GERectangle& rectangle)
{
    VHUIBUpgrade::SetRectangle(rectangle);
    mCountText.mLocation = PlaceCount();
}

GERectangle VHUIFMGAttribute::GetIconRectangle() const
{
    const GERectangle& rectangle = GetRectangle();
    if (!gFreeCamera)
        return rectangle;
    return GERectangle::FromEdges(rectangle.left, rectangle.top, rectangle.left + 16.0f,
                                  rectangle.bottom - 1.0f);
}
