// A plane in world space: a point on it and a normal. The side the normal points to is above.
#pragma once

#include "ESResult.h"
#include "GE3DPoint.h"
#include "GEVector.h"

class FSFile;
class GE3DLine;

class GE3DPlane
{
public:
    // Through the origin, facing +Z.
    constexpr GE3DPlane() = default;
    GE3DPlane(const GE3DPoint& p1, const GE3DPoint& p2, const GE3DPoint& p3) { Define(p1, p2, p3); }
    // The normal is used as it is, not normalised.
    constexpr GE3DPlane(const GE3DPoint& point, const GEVector& normal)
        : mPoint(point), mNormal(normal)
    {}

    // Through p1 with the unit normal (p2 − p3) × (p1 − p2); zero for a degenerate triangle.
    void Define(const GE3DPoint& p1, const GE3DPoint& p2, const GE3DPoint& p3);

    // The sign of (p − point) · normal, without tolerance.
    bool IsPointAbovePlane(const GE3DPoint& p) const { return SignedDistance(p) > 0.0; }
    bool IsPointBelowPlane(const GE3DPoint& p) const { return SignedDistance(p) < 0.0; }
    bool IsPointOnOrAbovePlane(const GE3DPoint& p) const { return SignedDistance(p) >= 0.0; }
    bool IsPointOnOrBelowPlane(const GE3DPoint& p) const { return SignedDistance(p) <= 0.0; }
    // True when the direction from the plane's point to p lies within the plane (to 1e-6), and for
    // the plane's point itself.
    bool IsPointOnPlane(const GE3DPoint& p) const;
    // (p − point) · normal: the offset in floats, the products and sum in doubles. In the header,
    // because the view tests ask it for every plane of every unit drawn.
    double SignedDistance(const GE3DPoint& p) const
    {
        const float dx = p.x - mPoint.x;
        const float dy = p.y - mPoint.y;
        const float dz = p.z - mPoint.z;
        return static_cast<double>(dx) * mNormal.x + static_cast<double>(dy) * mNormal.y +
               static_cast<double>(dz) * mNormal.z;
    }

    // The line where the two planes meet; false, line unchanged, when they are parallel.
    bool Intersects(const GE3DPlane& plane, GE3DLine& line) const;

    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;

    GE3DPoint mPoint;
    GEVector mNormal = GEVector(0.0f, 0.0f, 1.0f);
};
