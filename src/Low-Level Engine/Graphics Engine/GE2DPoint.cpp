/*
 * Does 2D point geometry in doubles where products are summed, and hands interpolation to
 * GE3DPoint by lifting both ends to z = 0. Load and Save share the order x, y, which must stay the
 * same in both.
 */
#include "GE2DPoint.h"

#include <cmath>

#include "FSFile.h"
#include "GE3DPoint.h"
#include "GEConstants.h"
#include "GEValueFile.h"

// Twice the signed triangle area. For a (0,0), b (1,0) and this point (0,1) it is (−1)(−1) − 0·1 =
// 1, so the +y side of a line running along +x is positive.
double GE2DPoint::GetDirection(const GE2DPoint& a, const GE2DPoint& b) const
{
    return (static_cast<double>(b.y) - y) * (static_cast<double>(a.x) - b.x) -
           (static_cast<double>(a.y) - b.y) * (static_cast<double>(b.x) - x);
}

double GE2DPoint::DistanceTo(const GE2DPoint& p) const
{
    return std::sqrt(DistanceToSquared(p));
}

double GE2DPoint::DistanceToSquared(const GE2DPoint& p) const
{
    const double dx = static_cast<double>(p.x) - x;
    const double dy = static_cast<double>(p.y) - y;
    return dx * dx + dy * dy;
}

void GE2DPoint::RotatePoint(float angle, const GE2DPoint& centre)
{
    RotatePoint(angle, centre, *this);
}

void GE2DPoint::RotatePoint(float angle, const GE2DPoint& centre, GE2DPoint& out) const
{
    const float dx = x - centre.x;
    const float dy = y - centre.y;
    const float r =
        static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    const float a = static_cast<float>(UMArcTan2(dy, dx) + angle);
    // The centre is copied before out is written, since out may be the same object as centre.
    const float cx = centre.x;
    const float cy = centre.y;
    out.x = UMCos(a) * r + cx;
    out.y = GESin(a) * r + cy;
}

void GE2DPoint::InterpolateTo(const GE2DPoint& end, float step,
                              std::vector<GE2DPoint>& points) const
{
    std::vector<GE3DPoint> path;
    GE3DPoint(x, y, 0.0f).InterpolateTo(GE3DPoint(end.x, end.y, 0.0f), step, path);
    // Emptied only after the path is built, so end may refer to an element of points.
    points.clear();
    for (const GE3DPoint& p : path)
        points.emplace_back(p.x, p.y);
}

ESResult GE2DPoint::Load(FSFile& file)
{
    return GELoadFloats(file, {&x, &y});
}

ESResult GE2DPoint::Save(FSFile& file) const
{
    return GESaveFloats(file, {x, y});
}
