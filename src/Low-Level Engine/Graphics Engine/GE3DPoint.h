// A point in world space: x and y on the map, z the height.
#pragma once

#include <vector>

#include "ESResult.h"
#include "GEVector.h"

class ESChecksum;
class FSFile;
class GE2DPoint;
class GETransformation;

class GE3DPoint
{
public:
    constexpr GE3DPoint() = default;
    constexpr GE3DPoint(float px, float py, float pz) : x(px), y(py), z(pz) {}
    // The position of the transformation.
    explicit GE3DPoint(const GETransformation& transformation);

    bool operator==(const GE3DPoint& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const GE3DPoint& p) const { return !(*this == p); }
    // Equal to the transformation's position.
    bool operator==(const GETransformation& transformation) const;
    // x and y only.
    bool operator==(const GE2DPoint& p) const;

    GE3DPoint& operator+=(const GE3DPoint& p);
    GE3DPoint& operator-=(const GE3DPoint& p);
    GE3DPoint& operator+=(const GEVector& v);
    GE3DPoint& operator-=(const GEVector& v);
    void Add(const GEVector& v, GE3DPoint& out) const;
    void Subtract(const GEVector& v, GE3DPoint& out) const;
    // out = p − this.
    void ComputeVectorTo(const GE3DPoint& p, GEVector& out) const;

    void Clear() { x = y = z = 0.0f; }
    void SetXYZ(float px, float py, float pz)
    {
        x = px;
        y = py;
        z = pz;
    }

    double DistanceTo(const GE3DPoint& p) const;
    double DistanceToSquared(const GE3DPoint& p) const;

    // Empties points and fills it with points from here towards end, end last (see GE2DPoint).
    void InterpolateTo(const GE3DPoint& end, float step, std::vector<GE3DPoint>& points) const;

    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;
    // The persistence framework's form; the versions are not used.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    // A point adds nothing to a checksum.
    void GetChecksum(ESChecksum& checksum) const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
