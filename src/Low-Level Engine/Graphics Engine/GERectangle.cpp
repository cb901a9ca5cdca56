/*
 * Does the arithmetic of rectangles held as four float edges: growing, rounding, intersecting,
 * cutting one out of another, and reading and writing them. The methods compare edges directly and
 * never reorder them, so they expect left <= right and top <= bottom. Both forms of And share one
 * computation.
 */
#include "GERectangle.h"

#include <algorithm>
#include <cmath>

#include "GEValueFile.h"

bool GERectangle::Contains(const GE2DPoint& point) const
{
    return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
}

void GERectangle::Extend(const GE2DPoint& point)
{
    left = std::min(left, point.x);
    right = std::max(right, point.x);
    top = std::min(top, point.y);
    bottom = std::max(bottom, point.y);
}

void GERectangle::GetCenter(GE2DPoint& out) const
{
    out = GE2DPoint(left + (right - left) * 0.5f, top + (bottom - top) * 0.5f);
}

void GERectangle::RoundToNearest()
{
    // Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2. Edges round independently,
    // so the size can change: 0.4 to 1.5 becomes 0 to 2.
    top = std::floor(top + 0.5f);
    left = std::floor(left + 0.5f);
    right = std::floor(right + 0.5f);
    bottom = std::floor(bottom + 0.5f);
}

bool GERectangle::And(const GERectangle& other)
{
    // Here the callee's other and out are both this rectangle; that works because FromEdges takes
    // the edges by value and builds a whole result before the assignment.
    return And(other, *this);
}

bool GERectangle::And(const GERectangle& other, GERectangle& out) const
{
    if (left > other.right || right < other.left || top > other.bottom || bottom < other.top)
        return false;
    out = FromEdges(std::max(left, other.left), std::max(top, other.top),
                    std::min(right, other.right), std::min(bottom, other.bottom));
    return true;
}

void GERectangle::RemoveIntersectingRectangle(const GERectangle& other,
                                              std::vector<GERectangle>& pieces) const
{
    const auto within = [](float v, float low, float high) { return low <= v && v <= high; };
    // The side strips narrow this span so that the top and bottom strips do not overlap them.
    // Cutting (2, 3, 6, 7) out of (0, 0, 10, 10) leaves x 0 to 2 and 6 to 10 at full height, then
    // x 2 to 6 for y 0 to 3 and 7 to 10.
    float pieceLeft = left;
    float pieceRight = right;
    bool appended = false;
    if (within(other.left, left, right)) {
        pieces.push_back(FromEdges(left, top, other.left, bottom));
        pieceLeft = other.left;
        appended = true;
    }
    if (within(other.right, left, right)) {
        pieces.push_back(FromEdges(other.right, top, right, bottom));
        pieceRight = other.right;
        appended = true;
    }
    if (within(other.top, top, bottom)) {
        pieces.push_back(FromEdges(pieceLeft, top, pieceRight, other.top));
        appended = true;
    }
    if (within(other.bottom, top, bottom)) {
        pieces.push_back(FromEdges(pieceLeft, other.bottom, pieceRight, bottom));
        appended = true;
    }
    if (appended)
        return;
    // With no edge of other within this rectangle's ranges, other either spans both axes and
    // covers it, or misses it on at least one.
    const bool inside =
        other.left <= left && right <= other.right && other.top <= top && bottom <= other.bottom;
    if (!inside)
        pieces.push_back(*this);
}

ESResult GERectangle::Load(FSFile& file)
{
    return GELoadFloats(file, {&left, &top, &right, &bottom});
}

ESResult GERectangle::Save(FSFile& file) const
{
    return GESaveFloats(file, {left, top, right, bottom});
}
