/*
 * Builds planes from three points, tests points against them and intersects two planes, using
 * GE3DLine to find a point common to both.
 */
#include "GE3DPlane.h"

#include <cmath>

#include "GE3DLine.h"
#include "GEValueFile.h"

// Winding picks the side: (0,0,0), (1,0,0), (0,1,0) give (1,−1,0) × (−1,0,0), so the normal is
// (0,0,−1).
void GE3DPlane::Define(const GE3DPoint& p1, const GE3DPoint& p2, const GE3DPoint& p3)
{
    mPoint = p1;
    GEVector a;
    GEVector b;
    p3.ComputeVectorTo(p2, a);
    p2.ComputeVectorTo(p1, b);
    a.CrossProduct(b, mNormal);
    mNormal.Normalize();
}

bool GE3DPlane::IsPointOnPlane(const GE3DPoint& p) const
{
    GEVector unit;
    mPoint.ComputeVectorTo(p, unit);
    unit.Normalize();
    // Because the offset is normalised, the tolerance is angular: 1000 units away, a point may be
    // about 0.001 off a plane with a unit normal.
    return std::fabs(static_cast<float>(unit.DotProduct(mNormal))) < 1e-6f;
}

bool GE3DPlane::Intersects(const GE3DPlane& plane, GE3DLine& line) const
{
    GEVector u;
    mNormal.CrossProduct(plane.mNormal, u);
    if (u.GetMagnitudeSquared() <= 9.99999949475751e-11)
        return false;
    GEVector across;
    // Lies in this plane at right angles to the meeting line. Its dot product with the other
    // normal is −|u|², non-zero after the check above, so the line test below finds a t.
    mNormal.CrossProduct(u, across);
    const GE3DLine inThisPlane(mPoint, across);
    float t = 0.0f;
    inThisPlane.Intersects(plane, t);
    line = GE3DLine(inThisPlane.GetPoint(t), u);
    return true;
}

ESResult GE3DPlane::Load(FSFile& file)
{
    return GELoadFloats(file,
                        {&mPoint.x, &mPoint.y, &mPoint.z, &mNormal.x, &mNormal.y, &mNormal.z});
}

ESResult GE3DPlane::Save(FSFile& file) const
{
    return GESaveFloats(file, {mPoint.x, mPoint.y, mPoint.z, mNormal.x, mNormal.y, mNormal.z});
}
