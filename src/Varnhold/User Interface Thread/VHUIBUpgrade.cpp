#include "VHUIBUpgrade.h"

#include <cmath>

namespace {

// Whole-pixel width and height kept from `rectangle`'s top-left corner, edges inclusive.
GERectangle WholePixels(const float left, const float top, const float width, const float height)
{
    const float w = std::trunc(width);
    const float h = std::trunc(height);
    return GERectangle::FromEdges(left, top, left + w - 1.0f, top + h - 1.0f);
}

} // namespace

VHUIBUpgrade::VHUIBUpgrade(const unsigned long id, const GE2DPoint& topLeft,
                           const unsigned long width, const unsigned long height,
                           UIForm* const form, const unsigned long formIndex, const bool editorMode,
                           const unsigned long borderThickness)
    : UIButton(
          id, nullptr, nullptr, nullptr,
          WholePixels(topLeft.x, topLeft.y, static_cast<float>(width), static_cast<float>(height)),
          form, formIndex, borderThickness),
      mEditorMode(editorMode ? 1 : 0)
{
    SetBgOpacity(0.15f);
    SetDirty(true);
}

void VHUIBUpgrade::SetRectangle(const GERectangle& rectangle)
{
    UIButton::SetRectangle(WholePixels(rectangle.left, rectangle.top,
                                       rectangle.right - rectangle.left + 1.0f,
                                       rectangle.bottom - rectangle.top + 1.0f));
}

GE2DPoint VHUIBUpgrade::PlaceCount() const
{
    const GERectangle& rectangle = GetRectangle();
    return GE2DPoint(rectangle.left + 2.0f, rectangle.top + 2.0f);
}
