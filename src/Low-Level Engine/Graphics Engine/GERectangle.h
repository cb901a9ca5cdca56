// A float rectangle of the screen, of layouts and of map areas. Screen rectangles have y growing
// downwards, so a proper one has left <= right and top <= bottom; every test is inclusive on all
// edges. The fields are declared bottom, left, right, top; the saved form is left, top, right,
// bottom.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GE2DPoint.h"

class FSFile;

// The platform's integer rectangle: left, top, right, bottom; right and bottom exclusive.
struct tagRECT
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

class GERectangle
{
public:
    constexpr GERectangle() = default;
    // A rectangle of zero size at the point.
    constexpr explicit GERectangle(const GE2DPoint& point)
        : bottom(point.y), left(point.x), right(point.x), top(point.y)
    {}
    constexpr explicit GERectangle(const tagRECT& r)
        : bottom(static_cast<float>(r.bottom)), left(static_cast<float>(r.left)),
          right(static_cast<float>(r.right)), top(static_cast<float>(r.top))
    {}
    // The edges in screen order.
    static constexpr GERectangle FromEdges(float left, float top, float right, float bottom)
    {
        GERectangle r;
        r.left = left;
        r.top = top;
        r.right = right;
        r.bottom = bottom;
        return r;
    }

    bool operator==(const GERectangle& r) const
    {
        return bottom == r.bottom && left == r.left && right == r.right && top == r.top;
    }
    bool operator!=(const GERectangle& r) const { return !(*this == r); }

    bool Contains(const GE2DPoint& point) const;
    // Grows the rectangle to include the point.
    void Extend(const GE2DPoint& point);
    void GetCenter(GE2DPoint& out) const;
    // Each edge to floor(edge + 0.5).
    void RoundToNearest();
    // The intersection, in place or into out; false, nothing changed, when they do not overlap
    // (touching edges overlap).
    bool And(const GERectangle& other);
    bool And(const GERectangle& other, GERectangle& out) const;
    // Appends the parts of this rectangle outside other: left and right strips at full height,
    // top and bottom strips between them; this whole rectangle when they do not meet, nothing
    // when other covers it.
    void RemoveIntersectingRectangle(const GERectangle& other,
                                     std::vector<GERectangle>& pieces) const;

    float GetWidth() const { return right - left; }
    float GetHeight() const { return bottom - top; }

    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;

    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};
