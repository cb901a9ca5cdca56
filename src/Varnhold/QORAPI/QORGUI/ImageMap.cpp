/*
 * Finds the link under a point by trying the rectangles in order, so where two overlap the one
 * added first wins.
 */
#include "ImageMap.h"

namespace QORAPI {

ImageMap::~ImageMap() = default;

void ImageMap::AddShape(const QORRectangle& rect, TextLinkParam* const link)
{
    ShapeLink shape;
    shape.mRect = rect;
    shape.mLink = link;
    mShapes.push_back(shape);
}

TextLinkParam* ImageMap::GetLink(const int x, const int y) const
{
    for (const ShapeLink& s : mShapes) {
        // In 64 bits, so left plus width cannot wrap.
        const int64_t left = s.mRect.x;
        const int64_t top = s.mRect.y;
        if (x >= left && x < left + s.mRect.width && y >= top && y < top + s.mRect.height)
            return s.mLink.get();
    }
    return nullptr;
}

} // namespace QORAPI
