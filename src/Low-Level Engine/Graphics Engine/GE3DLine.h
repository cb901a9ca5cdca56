// A parametric line in world space: start + t · direction; the direction is not normalised, so a
// segment from start to start + direction runs over t in [0, 1].
#pragma once

#include "ESResult.h"
#include "GE3DPoint.h"
#include "GEVector.h"

class FSFile;
class GE3DPlane;

class GE3DLine
{
public:
    GE3DLine() = default;
    // From the first point towards the second.
    GE3DLine(const GE3DPoint& from, const GE3DPoint& to);
    GE3DLine(const GE3DPoint& start, const GEVector& direction)
        : mStart(start), mDirection(direction)
    {}

    // direction = p − start.
    void ComputeDirection(const GE3DPoint& p);

    // When the direction has a component on the axis: t where the line reaches value, and true;
    // otherwise false with t unchanged. The forms with a point also write the point at t, its solved
    // coordinate set exactly to value.
    bool SolveForX(float value, float& t) const;
    bool SolveForY(float value, float& t) const;
    bool SolveForZ(float value, float& t) const;
    bool SolveForX(float value, float& t, GE3DPoint& point) const;
    bool SolveForY(float value, float& t, GE3DPoint& point) const;
    bool SolveForZ(float value, float& t, GE3DPoint& point) const;

    // The point at parameter t.
    GE3DPoint GetPoint(float t) const;

    // With a plane: false when parallel.
    bool Intersects(const GE3DPlane& plane, float& t) const;
    // With a sphere: the root nearest to the start, which may be negative.
    bool Intersects(const GE3DPoint& centre, float radius, float& t) const;
    // With another line in space: t on this line, s on the other; true when they pass within 0.05.
    bool Intersects(const GE3DLine& line, float& t, float& s) const;
    // With another line, both projected on the x/y plane; false when parallel.
    bool IntersectsIn2D(const GE3DLine& line, float& t, float& s) const;

    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;

    GE3DPoint mStart;
    GEVector mDirection;
};
