// The axis-aligned box of models and unit footprints: the minimum and maximum corners, then the
// extents (max − min) in the order x, z, y. The saved form is the two corners (24 bytes); the
// extents are recomputed on load.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "GE3DPoint.h"

class FSFile;
class GE3DLine;
class GE3DPlane;
class GETransformation;

struct GEBoundingBox
{
    // Swaps the corners on any axis where the minimum is larger, then recomputes the extents.
    void ComputeDimensions();
    // Inside the box widened by 0.00001 on every side.
    bool Contains(const GE3DPoint& point) const;
    // Overlap, inclusive, without tolerance.
    bool Intersects(const GEBoundingBox& box) const;
    // The line parameter of the face hit nearest to the start (smallest |t|); false when no face
    // is hit.
    bool Intersects(const GE3DLine& line, float& t) const;
    // One face of Intersects(line, t): the hit of the line with the plane, kept when it lies in the
    // box and is nearer than current (or first is set).
    bool LineToPlaneIntersection(const GE3DLine& line, const GE3DPlane& plane, float current,
                                 float& out, bool first) const;
    // The box around the eight transformed corners.
    void Transform(const GETransformation& transformation, GEBoundingBox& out) const;
    // Transforms the point; first sets minimum and maximum to it, otherwise widens them.
    static void TransformPoint(const GETransformation& transformation, const GE3DPoint& point,
                               GE3DPoint& minimum, GE3DPoint& maximum, bool first);

    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;

    GE3DPoint mMinimum;
    GE3DPoint mMaximum;
    float mXExtent = 0.0f;
    float mZExtent = 0.0f;
    float mYExtent = 0.0f;
};
