/*
 * Shows a connection value as a row of bars: SetPing turns it into a level and DrawPolygons draws
 * the bars up to that level. The bars have positions of their own, so SetRectangle has to move
 * them along with the control.
 */
#include "VHUICPing.h"

#include "GERasterizer.h"
#include "VHUIRhombusHelpers.h"

VHUICPing::VHUICPing(const unsigned long id, const GE2DPoint& topLeft, UIForm* form,
                     const unsigned long formSlot)
    : UIControl(0, id,
                GERectangle::FromEdges(topLeft.x, topLeft.y, topLeft.x + 59.0f, topLeft.y + 9.0f),
                form, formSlot, 0)
{
    PlaceBars(topLeft);
    for (GERhombus& bar : mBars)
        VHColourRhombus(bar, GEColor{0.0f, 1.0f, 0.0f}, 1.0f);
}

void VHUICPing::SetPing(const float value)
{
    // A value of 0.5 gives 2.5, so level 2 and three bars. Values of 0 or below become 0 before
    // the unsigned conversion, which cannot hold negatives.
    const uint64_t level = value > 0.0f ? static_cast<uint64_t>(value * 5.0f) : 0;
    if (level == mPingLevel)
        return;
    SetDirty(true);
    mPingLevel = level;
}

void VHUICPing::PlaceBars(const GE2DPoint& point)
{
    for (unsigned long i = 0; i < kBars; ++i) {
        const float left = point.x + 12.0f * static_cast<float>(i);
        VHPlaceRhombus(mBars[i], left, point.y, left + 10.0f, point.y + 10.0f);
    }
}

void VHUICPing::SetRectangle(const GERectangle& rectangle)
{
    SetLocation(GE2DPoint(rectangle.left, rectangle.top));
    PlaceBars(GE2DPoint(rectangle.left, rectangle.top));
}

void VHUICPing::DrawPolygons()
{
    UIControl::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer == nullptr)
        return;
    // Level 0 still draws the first bar; a value of 1 gives level 5, and the bound on kBars stops
    // the loop at the fifth bar.
    for (unsigned long i = 0; i < kBars && i <= mPingLevel; ++i)
        rasterizer->Draw(&mBars[i], GetScreenIndex());
}
