#include "VHUIFMGAttribute.h"

#include <string>

#include "VHRenderObjects.h"

VHUIFMGAttribute::VHUIFMGAttribute(const unsigned long id, const GERectangle& rectangle,
                                   UIForm* const form, const unsigned long formIndex,
                                   const unsigned long borderThickness)
    : VHUIBUpgrade(id, GE2DPoint(rectangle.left, rectangle.top),
                   static_cast<unsigned long>(rectangle.right - rectangle.left + 1.0f),
                   static_cast<unsigned long>(rectangle.bottom - rectangle.top + 1.0f), form,
                   formIndex, false, borderThickness)
{}

void VHUIFMGAttribute::CopyData()
{
    VHUIBUpgrade::CopyData();
    if (GetQueuedCount() > 0) {
        mCountText = std::to_string(GetQueuedCount()).c_str();
        mShowCount = 1;
    } else {
        mShowCount = 0;
    }
}

GERectangle VHUIFMGAttribute::GetIconRectangle() const
{
    const GERectangle& rectangle = GetRectangle();
    if (!gFreeCamera)
        return rectangle;
    return GERectangle::FromEdges(rectangle.left, rectangle.top, rectangle.left + 16.0f,
                                  rectangle.bottom - 1.0f);
}
