/*
 * Computes intersections and unions in place, using the right and bottom edges as x + width and y
 * + height.
 */
#include "QORRectangle.h"

#include <algorithm>

namespace QORAPI {

void QORRectangle::DoIntersect(const QORRectangle& o)
{
    const int32_t left = std::max(x, o.x);
    const int32_t top = std::max(y, o.y);
    const int32_t w = std::min(o.x + o.width, x + width) - left;
    const int32_t h = std::min(o.y + o.height, y + height) - top;
    x = left;
    y = top;
    // Ranges 0 to 10 and 15 to 20 give 10 - 15 = -5, which becomes width 0 at x 15.
    width = std::max(w, 0);
    height = std::max(h, 0);
}

void QORRectangle::DoUnion(const QORRectangle& o)
{
    if (width == 0 || height == 0) {
        *this = o;
        return;
    }
    const int32_t left = std::min(x, o.x);
    const int32_t top = std::min(y, o.y);
    // The old x is still needed here, so the corner is stored last. Ranges 0 to 10 and 20 to 25
    // give x 0 and width 25.
    width = std::max(x + width, o.x + o.width) - left;
    height = std::max(y + height, o.y + o.height) - top;
    x = left;
    y = top;
}

} // namespace QORAPI
