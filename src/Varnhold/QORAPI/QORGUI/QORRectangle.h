// The toolkit's rectangle: x, y, width and height, signed 32-bit each.
#pragma once

#include <cstdint>

namespace QORAPI {

struct QORRectangle
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    QORRectangle() = default;
    QORRectangle(const int32_t left, const int32_t top, const int32_t w, const int32_t h)
        : x(left), y(top), width(w), height(h)
    {}

    // The common part; an empty result keeps its corner and has width or height 0.
    void DoIntersect(const QORRectangle& other);
    // The enclosing rectangle; an empty rectangle becomes a copy of the other.
    void DoUnion(const QORRectangle& other);
    // A rectangle that ends exactly where the other begins counts as intersecting it. Inline:
    // every invalidation tests it against the siblings above the changed component.
    bool Intersects(const QORRectangle& o) const
    {
        if (x + width < o.x || x >= o.x + o.width || y + height < o.y)
            return false;
        return y < o.y + o.height;
    }

    bool operator==(const QORRectangle& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

} // namespace QORAPI
