// The 4 × 4 single-precision matrix that places things in the world. Stored row by row, it turns
// column vectors: a point p becomes M · (p, 1). The upper-left 3 × 3 block is the rotation (and
// scale), whose columns are the local right (x), forward (y) and up (z) axes in world space; the
// position is the fourth column; the last row is (0, 0, 0, 1) in every matrix built here.
#pragma once

#include "ESResult.h"

class FSFile;
class GE3DLine;
class GE3DPlane;
class GE3DPoint;
class GEOrientation;
class GEVector;

class GETransformation
{
public:
    // The identity.
    GETransformation() = default;
    explicit GETransformation(const float matrix[4][4]);

    bool operator==(const GETransformation& other) const;
    // The position equals the point exactly.
    bool operator==(const GE3DPoint& point) const;

    static constexpr unsigned long SizeOf() { return 64; }

    GE3DPoint GetPosition() const;
    void GetPosition(GE3DPoint& out) const;
    void SetPosition(const GE3DPoint& point);
    void Translate(const GEVector& vector);
    double DistanceTo(const GE3DPoint& point) const;
    double DistanceTo(const GETransformation& other) const;
    double DistanceSquaredTo(const GE3DPoint& point) const;
    double DistanceSquaredTo(const GETransformation& other) const;

    double GetYaw() const;
    double GetPitch() const;
    double GetRoll() const;
    void ConvertToOrientation(GEOrientation& orientation) const;

    // The rotation block becomes the product of the elementary rotations in the order of the
    // letters (Y yaw about z, P pitch about x, R roll about y); the angles are always given as yaw,
    // pitch, roll. The position and the last row stay.
    void SetOrientationYPR(float yaw, float pitch, float roll);
    void SetOrientationYRP(float yaw, float pitch, float roll);
    void SetOrientationPYR(float yaw, float pitch, float roll);
    void SetOrientationPRY(float yaw, float pitch, float roll);
    void SetOrientationRYP(float yaw, float pitch, float roll);
    void SetOrientationRPY(float yaw, float pitch, float roll);
    void SetOrientationYPR(const GEOrientation& orientation);
    void SetOrientationYRP(const GEOrientation& orientation);
    void SetOrientationPYR(const GEOrientation& orientation);
    void SetOrientationPRY(const GEOrientation& orientation);
    void SetOrientationRYP(const GEOrientation& orientation);
    void SetOrientationRPY(const GEOrientation& orientation);

    // The rotation block becomes the identity and the last row (0, 0, 0, 1); the position stays.
    void ZeroOrientation();
    void ZeroOrientation(GETransformation& out) const;
    // The rotation block becomes diag(sx, sy, sz); the position stays.
    void SetScale(float sx, float sy, float sz);
    void SetScale(float s) { SetScale(s, s, s); }
    void MakeIdentity();
    // The orientation that looks from eye to target, x to the side and z up; position 0.
    void MakeLookAtTransform(const GE3DPoint& eye, const GE3DPoint& target);
    // Each rotation column to unit length.
    void Normalize();

    // out = this × other: other applies first. out may be this or other.
    void Apply(const GETransformation& other, GETransformation& out) const;
    // this = R × this with R the yaw-pitch-roll rotation: about the world axes through the origin,
    // so the position turns too.
    void Rotate(float yaw, float pitch, float roll);
    void Rotate(const GEOrientation& orientation);
    // this = this × R: in the local frame; the position stays.
    void Revolve(float yaw, float pitch, float roll);
    void Revolve(const GEOrientation& orientation);
    // this = diag(sx, sy, sz, 1) × this: the world axes, the position included.
    void Scale(float sx, float sy, float sz);

    void Apply(const GE3DPoint& point, GE3DPoint& out) const;
    void Apply(const GEVector& vector, GEVector& out) const; // the rotation block only
    void Apply(const GE3DLine& line, GE3DLine& out) const;
    void Apply(const GE3DPlane& plane, GE3DPlane& out) const; // the normal is not renormalised

    // The inverse of a rotation with a position: the transposed block and the position moved back.
    // A scaled matrix is transposed all the same.
    void MakeInverse(GETransformation& out) const;

    bool Verify() const { return true; }
    void Dump() const {}
    unsigned long GetChecksum() const { return 0; }

    // The sixteen floats in row order; the first failing read or write ends it.
    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;

    float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f},
                     {0.0f, 1.0f, 0.0f, 0.0f},
                     {0.0f, 0.0f, 1.0f, 0.0f},
                     {0.0f, 0.0f, 0.0f, 1.0f}};
};
