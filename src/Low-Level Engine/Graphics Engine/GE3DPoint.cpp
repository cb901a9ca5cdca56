/*
 * Does the arithmetic of a point with three float coordinates: adding, subtracting, comparing,
 * measuring, stepping towards another point, loading and saving. The in-place operators store
 * through SetXYZ, and the forms of Load and Save that take versions end in the plain ones, which
 * share the order x, y, z.
 */
#include "GE3DPoint.h"

#include <cmath>

#include "GE2DPoint.h"
#include "GE3DLine.h"
#include "GETransformation.h"
#include "GEValueFile.h"

GE3DPoint::GE3DPoint(const GETransformation& transformation)
    : x(transformation.m[0][3]), y(transformation.m[1][3]), z(transformation.m[2][3])
{}

bool GE3DPoint::operator==(const GETransformation& transformation) const
{
    return *this == GE3DPoint(transformation);
}

bool GE3DPoint::operator==(const GE2DPoint& p) const
{
    return x == p.x && y == p.y;
}

GE3DPoint& GE3DPoint::operator+=(const GE3DPoint& p)
{
    // All three sums are made before the first is stored, so p may be this point itself.
    SetXYZ(x + p.x, y + p.y, z + p.z);
    return *this;
}

GE3DPoint& GE3DPoint::operator-=(const GE3DPoint& p)
{
    SetXYZ(x - p.x, y - p.y, z - p.z);
    return *this;
}

GE3DPoint& GE3DPoint::operator+=(const GEVector& v)
{
    SetXYZ(x + v.x, y + v.y, z + v.z);
    return *this;
}

GE3DPoint& GE3DPoint::operator-=(const GEVector& v)
{
    SetXYZ(x - v.x, y - v.y, z - v.z);
    return *this;
}

void GE3DPoint::Add(const GEVector& v, GE3DPoint& out) const
{
    out = GE3DPoint(x + v.x, y + v.y, z + v.z);
}

void GE3DPoint::Subtract(const GEVector& v, GE3DPoint& out) const
{
    out = GE3DPoint(x - v.x, y - v.y, z - v.z);
}

void GE3DPoint::ComputeVectorTo(const GE3DPoint& p, GEVector& out) const
{
    out = GEVector(p.x - x, p.y - y, p.z - z);
}

double GE3DPoint::DistanceTo(const GE3DPoint& p) const
{
    return std::sqrt(DistanceToSquared(p));
}

double GE3DPoint::DistanceToSquared(const GE3DPoint& p) const
{
    // Widening before the subtraction keeps the difference and its square from being rounded to
    // float.
    const double dx = static_cast<double>(p.x) - x;
    const double dy = static_cast<double>(p.y) - y;
    const double dz = static_cast<double>(p.z) - z;
    return dx * dx + dy * dy + dz * dz;
}

void GE3DPoint::InterpolateTo(const GE3DPoint& end, float step,
                              std::vector<GE3DPoint>& points) const
{
    // end must not be an element of points, because the list is emptied before end is read.
    points.clear();
    if (!(*this == end)) {
        GE3DLine line(*this, end);
        line.mDirection.Normalize();
        line.mDirection =
            GEVector(line.mDirection.x * step, line.mDirection.y * step, line.mDirection.z * step);
        float t = 0.0f;
        // The axes are tried in turn, since a line with constant x has no single solution for x.
        if (!line.SolveForX(end.x, t) && !line.SolveForY(end.y, t))
            line.SolveForZ(end.z, t);
        if (t > 0.0f) {
            // The direction is already step long, so consecutive points lie step × step apart.
            double m = 0.0;
            do {
                // With end 10 away and step 2, t is 5, so m takes 0, 2 and 4 and the points lie 0,
                // 4 and 8 from the start.
                points.emplace_back(static_cast<float>(x + m * line.mDirection.x),
                                    static_cast<float>(y + m * line.mDirection.y),
                                    static_cast<float>(z + m * line.mDirection.z));
                m += step;
            } while (m < t);
        }
    }
    points.push_back(end);
}

ESResult GE3DPoint::Load(FSFile& file)
{
    return GELoadFloats(file, {&x, &y, &z});
}

ESResult GE3DPoint::Save(FSFile& file) const
{
    return GESaveFloats(file, {x, y, z});
}

ESResult GE3DPoint::Load(unsigned long, unsigned long, FSFile& file)
{
    return Load(file);
}

ESResult GE3DPoint::Save(unsigned long, unsigned long, FSFile& file) const
{
    return Save(file);
}

void GE3DPoint::GetChecksum(ESChecksum&) const {}
