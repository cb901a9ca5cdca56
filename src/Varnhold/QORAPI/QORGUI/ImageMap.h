// The clickable areas of an image: rectangles in insertion order, each with the link it opens.
#pragma once

#include "QORRectangle.h"
#include "TextLineSegment.h"

#include <vector>

namespace QORAPI {

struct ShapeLink
{
    QORRectangle mRect;
    SmartPtr<TextLinkParam> mLink;
};

class ImageMap : public RefCount
{
public:
    ~ImageMap() override;

    void AddShape(const QORRectangle& rect, TextLinkParam* link);
    // The link of the first area holding the point (left and top edges inclusive, right and
    // bottom exclusive), not counted; null when none does.
    TextLinkParam* GetLink(int x, int y) const;

    std::vector<ShapeLink> mShapes;
};

} // namespace QORAPI
