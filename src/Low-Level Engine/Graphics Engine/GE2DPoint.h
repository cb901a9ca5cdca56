// A screen or map point: x then y, in pixels (y growing downwards) or in map units.
#pragma once

#include <vector>

#include "ESResult.h"

class FSFile;

class GE2DPoint
{
public:
    constexpr GE2DPoint() = default;
    constexpr GE2DPoint(float px, float py) : x(px), y(py) {}
    constexpr GE2DPoint(int px, int py) : x(static_cast<float>(px)), y(static_cast<float>(py)) {}

    bool operator==(const GE2DPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const GE2DPoint& other) const { return !(*this == other); }

    // The signed area of this point against the segment a → b; its sign tells the side of the line
    // through a and b, 0 collinear.
    double GetDirection(const GE2DPoint& a, const GE2DPoint& b) const;
    double DistanceTo(const GE2DPoint& p) const;
    double DistanceToSquared(const GE2DPoint& p) const;

    // Turns this point by angle (radians) about the centre.
    void RotatePoint(float angle, const GE2DPoint& centre);
    void RotatePoint(float angle, const GE2DPoint& centre, GE2DPoint& out) const;

    // Empties points and fills it with points from here towards end, step apart along the way, end
    // last.
    void InterpolateTo(const GE2DPoint& end, float step, std::vector<GE2DPoint>& points) const;

    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;

    float x = 0.0f;
    float y = 0.0f;
};
