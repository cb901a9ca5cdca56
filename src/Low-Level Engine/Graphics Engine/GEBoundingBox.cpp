/*
 * Tests an axis-aligned box against points, boxes and lines, and builds the box around its
 * transformed corners. The line test sends each face through LineToPlaneIntersection, which uses
 * Contains to reject hits beside the face, while Transform gathers its corners through
 * TransformPoint. The extents derive from the corners, so code that changes a corner must have
 * them computed again.
 */
#include "GEBoundingBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "GE3DLine.h"
#include "GE3DPlane.h"
#include "GETransformation.h"
#include "GEValueFile.h"

namespace {

constexpr float kBoxTolerance = 0.00001f;

// Does not reorder the corners, so a minimum above its maximum gives a negative extent.
void ComputeExtents(GEBoundingBox& box)
{
    box.mXExtent = box.mMaximum.x - box.mMinimum.x;
    box.mZExtent = box.mMaximum.z - box.mMinimum.z;
    box.mYExtent = box.mMaximum.y - box.mMinimum.y;
}

} // namespace

void GEBoundingBox::ComputeDimensions()
{
    if (mMinimum.x > mMaximum.x)
        std::swap(mMinimum.x, mMaximum.x);
    if (mMinimum.y > mMaximum.y)
        std::swap(mMinimum.y, mMaximum.y);
    if (mMinimum.z > mMaximum.z)
        std::swap(mMinimum.z, mMaximum.z);
    ComputeExtents(*this);
}

bool GEBoundingBox::Contains(const GE3DPoint& p) const
{
    return mMinimum.x - kBoxTolerance <= p.x && p.x <= mMaximum.x + kBoxTolerance &&
           mMinimum.y - kBoxTolerance <= p.y && p.y <= mMaximum.y + kBoxTolerance &&
           mMinimum.z - kBoxTolerance <= p.z && p.z <= mMaximum.z + kBoxTolerance;
}

bool GEBoundingBox::Intersects(const GEBoundingBox& box) const
{
    // Boxes that merely touch count: 0 to 1 and 1 to 2 overlap on an axis.
    return mMinimum.x <= box.mMaximum.x && box.mMinimum.x <= mMaximum.x &&
           mMinimum.y <= box.mMaximum.y && box.mMinimum.y <= mMaximum.y &&
           mMinimum.z <= box.mMaximum.z && box.mMinimum.z <= mMaximum.z;
}

bool GEBoundingBox::Intersects(const GE3DLine& line, float& t) const
{
    const GE3DPlane faces[6] = {GE3DPlane(mMinimum, GEVector(0.0f, 1.0f, 0.0f)),
                                GE3DPlane(mMaximum, GEVector(0.0f, -1.0f, 0.0f)),
                                GE3DPlane(mMaximum, GEVector(0.0f, 0.0f, -1.0f)),
                                GE3DPlane(mMinimum, GEVector(0.0f, 0.0f, 1.0f)),
                                GE3DPlane(mMinimum, GEVector(1.0f, 0.0f, 0.0f)),
                                GE3DPlane(mMaximum, GEVector(-1.0f, 0.0f, 0.0f))};
    bool hit = false;
    for (const GE3DPlane& face : faces) {
        // t goes in by value as the best hit so far and comes out by reference. Until a face is
        // hit, !hit makes the helper ignore it, so the caller's starting value has no effect, and
        // a complete miss leaves it unchanged.
        if (LineToPlaneIntersection(line, face, t, t, !hit))
            hit = true;
    }
    return hit;
}

bool GEBoundingBox::LineToPlaneIntersection(const GE3DLine& line, const GE3DPlane& plane,
                                            float current, float& out, bool first) const
{
    float t = 0.0f;
    if (!line.Intersects(plane, t) || !Contains(line.GetPoint(t)))
        return false;
    // A farther hit still returns true but hands back current. The sign is ignored, so hits at 3
    // and -2 give -2; at equal distance the earlier face wins.
    if (!first && !(std::fabs(t) < std::fabs(current)))
        t = current;
    out = t;
    return true;
}

void GEBoundingBox::TransformPoint(const GETransformation& transformation, const GE3DPoint& point,
                                   GE3DPoint& minimum, GE3DPoint& maximum, bool first)
{
    GE3DPoint p;
    transformation.Apply(point, p);
    // The first point has to seed both corners, because their default (0, 0, 0) would pull the
    // origin into the box.
    if (first) {
        minimum = p;
        maximum = p;
        return;
    }
    minimum =
        GE3DPoint(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
    maximum =
        GE3DPoint(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
}

void GEBoundingBox::Transform(const GETransformation& transformation, GEBoundingBox& out) const
{
    const GE3DPoint& a = mMinimum;
    const GE3DPoint& b = mMaximum;
    // A rotation can make any corner the outermost, so the minimum and maximum alone would not do.
    const GE3DPoint corners[8] = {GE3DPoint(a.x, a.y, a.z), GE3DPoint(b.x, a.y, a.z),
                                  GE3DPoint(a.x, b.y, a.z), GE3DPoint(a.x, a.y, b.z),
                                  GE3DPoint(b.x, b.y, b.z), GE3DPoint(a.x, b.y, b.z),
                                  GE3DPoint(b.x, a.y, b.z), GE3DPoint(b.x, b.y, a.z)};
    GEBoundingBox result;
    for (int i = 0; i < 8; ++i)
        TransformPoint(transformation, corners[i], result.mMinimum, result.mMaximum, i == 0);
    result.ComputeDimensions();
    // a and b refer to this box, so the result is built apart and copied last; out may be this
    // box.
    out = result;
}

ESResult GEBoundingBox::Load(FSFile& file)
{
    const ESResult result = GELoadFloats(
        file, {&mMinimum.x, &mMinimum.y, &mMinimum.z, &mMaximum.x, &mMaximum.y, &mMaximum.z});
    // Runs even after a failed read, so the extents match whatever the corners then hold.
    ComputeExtents(*this);
    return result;
}

ESResult GEBoundingBox::Save(FSFile& file) const
{
    return GESaveFloats(file,
                        {mMinimum.x, mMinimum.y, mMinimum.z, mMaximum.x, mMaximum.y, mMaximum.z});
}
