/*
 * Answers where a parametric line meets axis values, planes, spheres and other lines, always as a
 * parameter t that GetPoint turns into a position. The direction keeps its length, so t counts
 * multiples of the direction and not distance. None of the tests limits t to [0, 1]; a caller
 * working with a segment checks that range itself. Products are formed in doubles and narrowed to
 * float when stored.
 */
#include "GE3DLine.h"

#include <cmath>

#include "GE3DPlane.h"
#include "GEConstants.h"
#include "GEValueFile.h"

GE3DLine::GE3DLine(const GE3DPoint& from, const GE3DPoint& to) : mStart(from)
{
    from.ComputeVectorTo(to, mDirection);
}

void GE3DLine::ComputeDirection(const GE3DPoint& p)
{
    mStart.ComputeVectorTo(p, mDirection);
}

namespace {

bool Solve(float value, float start, float direction, float& t)
{
    // Only an exact zero is refused; a tiny component passes and gives a very large t. With start
    // 2, direction 4 and value 10, t is (10 − 2) / 4 = 2.
    if (direction == 0.0f)
        return false;
    t = static_cast<float>((static_cast<double>(value) - start) / direction);
    return true;
}

} // namespace

bool GE3DLine::SolveForX(float value, float& t) const
{
    return Solve(value, mStart.x, mDirection.x, t);
}

bool GE3DLine::SolveForY(float value, float& t) const
{
    return Solve(value, mStart.y, mDirection.y, t);
}

bool GE3DLine::SolveForZ(float value, float& t) const
{
    return Solve(value, mStart.z, mDirection.z, t);
}

bool GE3DLine::SolveForX(float value, float& t, GE3DPoint& point) const
{
    if (!SolveForX(value, t))
        return false;
    point = GetPoint(t);
    // Rounding t to float can leave the computed coordinate slightly off value, so it is
    // overwritten; the other two coordinates keep that rounding.
    point.x = value;
    return true;
}

bool GE3DLine::SolveForY(float value, float& t, GE3DPoint& point) const
{
    if (!SolveForY(value, t))
        return false;
    point = GetPoint(t);
    point.y = value;
    return true;
}

bool GE3DLine::SolveForZ(float value, float& t, GE3DPoint& point) const
{
    if (!SolveForZ(value, t))
        return false;
    point = GetPoint(t);
    point.z = value;
    return true;
}

GE3DPoint GE3DLine::GetPoint(float t) const
{
    const double td = t;
    return GE3DPoint(static_cast<float>(mStart.x + td * mDirection.x),
                     static_cast<float>(mStart.y + td * mDirection.y),
                     static_cast<float>(mStart.z + td * mDirection.z));
}

bool GE3DLine::Intersects(const GE3DPlane& plane, float& t) const
{
    // The normal's length appears in both dot products and cancels, so it need not be a unit
    // vector. From z = 10 with direction (0, 0, −5) to the plane z = 0 facing +Z: d = −5, the
    // numerator is −10, t = 2.
    const double d = mDirection.DotProduct(plane.mNormal);
    if (d == 0.0)
        return false;
    GEVector toPlane;
    mStart.ComputeVectorTo(plane.mPoint, toPlane);
    t = static_cast<float>(toPlane.DotProduct(plane.mNormal) / d);
    return true;
}

bool GE3DLine::Intersects(const GE3DPoint& centre, float radius, float& t) const
{
    const GEVector s(mStart.x, mStart.y, mStart.z);
    const GEVector c(centre.x, centre.y, centre.z);
    GEVector fromCentre;
    centre.ComputeVectorTo(mStart, fromCentre);
    const double a = mDirection.GetMagnitudeSquared();
    const double b = 2.0 * mDirection.DotProduct(fromCentre);
    // The constant term of a·t² + b·t + cc = 0, which is |start − centre|² − radius² written out;
    // it is negative when the start lies inside the sphere.
    const double cc = s.GetMagnitudeSquared() + c.GetMagnitudeSquared() - 2.0 * s.DotProduct(c) -
                      static_cast<double>(radius) * radius;
    const float discriminant = static_cast<float>(b * b - 4.0 * a * cc);
    if (discriminant < 0.0f)
        return false;
    if (discriminant == 0.0f) {
        t = static_cast<float>(-b / (2.0 * a));
        return true;
    }
    const double root = std::sqrt(static_cast<double>(discriminant));
    const double first = (root - b) / (2.0 * a);
    const double second = (-b - root) / (2.0 * a);
    // Nearest means smallest |t|, on either side of the start. With start 0, direction (1, 0, 0),
    // centre (10, 0, 0) and radius 2, a = 1, b = −20, cc = 96, the roots are 12 and 8, and t is 8.
    // On a tie the second root wins, the one behind the start.
    t = static_cast<float>(std::fabs(first) < std::fabs(second) ? first : second);
    return true;
}

namespace {

constexpr double kLineEpsilon = kGEEpsilon;

// A projection is usable unless its determinant is tiny or the two starts coincide in it.
bool Usable(double determinant, double deltaA, double deltaB)
{
    return !(std::fabs(determinant) <= kLineEpsilon ||
             (std::fabs(deltaA) <= kLineEpsilon && std::fabs(deltaB) <= kLineEpsilon));
}

} // namespace

// Solves the crossing in one projection, trying x/y, then y/z, then x/z, and checks it on the axis
// left out. When no projection is usable t and s stay untouched; when the final check fails they
// have already been written.
bool GE3DLine::Intersects(const GE3DLine& line, float& t, float& s) const
{
    const double dx = mDirection.x, dy = mDirection.y, dz = mDirection.z;
    const double ox = line.mDirection.x, oy = line.mDirection.y, oz = line.mDirection.z;
    const double deltaX = static_cast<double>(mStart.x) - line.mStart.x;
    const double deltaY = static_cast<double>(mStart.y) - line.mStart.y;
    const double deltaZ = static_cast<double>(mStart.z) - line.mStart.z;
    double determinant = oy * dx - ox * dy;
    int compared = 0; // the axis whose coordinates are compared: 0 x, 1 y, 2 z
    // The determinant scales with the lengths of both directions, so the same angle between lines
    // can pass or fail the tolerance depending on those lengths.
    if (Usable(determinant, deltaX, deltaY)) {
        t = static_cast<float>((deltaY * ox - deltaX * oy) / determinant);
        s = static_cast<float>((deltaY * dx - deltaX * dy) / determinant);
        compared = 2;
    } else if (determinant = dy * oz - oy * dz; Usable(determinant, deltaY, deltaZ)) {
        t = static_cast<float>((oy * deltaZ - deltaY * oz) / determinant);
        s = static_cast<float>((deltaZ * dy - deltaY * dz) / determinant);
        compared = 0;
    } else if (determinant = dx * oz - ox * dz; Usable(determinant, deltaX, deltaZ)) {
        t = static_cast<float>((deltaZ * ox - deltaX * oz) / determinant);
        s = static_cast<float>((deltaZ * dx - deltaX * dz) / determinant);
        compared = 1;
    } else {
        return false;
    }
    const GE3DPoint here = GetPoint(t);
    const GE3DPoint there = line.GetPoint(s);
    const float a = compared == 0 ? here.x : compared == 1 ? here.y : here.z;
    const float b = compared == 0 ? there.x : compared == 1 ? there.y : there.z;
    // The gap is measured along the left-out axis only. A line from (0, 0, 0) along +x and one
    // from (2, −1, 0.03) along +y give t = 2, s = 1 and a z gap of 0.03, which counts as meeting.
    return std::fabs(static_cast<double>(a) - b) < 0.05;
}

// Uses the x/y formulas of the 3D test, but refuses only an exactly zero determinant and ignores z
// entirely. On false, t and s are unchanged.
bool GE3DLine::IntersectsIn2D(const GE3DLine& line, float& t, float& s) const
{
    const double c = static_cast<double>(line.mDirection.y) * mDirection.x -
                     static_cast<double>(line.mDirection.x) * mDirection.y;
    if (c == 0.0)
        return false;
    const double deltaX = static_cast<double>(mStart.x) - line.mStart.x;
    const double deltaY = static_cast<double>(mStart.y) - line.mStart.y;
    t = static_cast<float>((deltaY * line.mDirection.x - deltaX * line.mDirection.y) / c);
    s = static_cast<float>((deltaY * mDirection.x - deltaX * mDirection.y) / c);
    return true;
}

ESResult GE3DLine::Load(FSFile& file)
{
    // Start first, then direction; Save writes the same order.
    return GELoadFloats(
        file, {&mStart.x, &mStart.y, &mStart.z, &mDirection.x, &mDirection.y, &mDirection.z});
}

ESResult GE3DLine::Save(FSFile& file) const
{
    return GESaveFloats(file,
                        {mStart.x, mStart.y, mStart.z, mDirection.x, mDirection.y, mDirection.z});
}
