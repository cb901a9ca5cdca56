// A rotation quaternion, w last.
#pragma once

class GETransformation;

class GEQuaternion
{
public:
    constexpr GEQuaternion() = default;
    constexpr GEQuaternion(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

    // The quaternion of the transformation's rotation block.
    void ConvertFrom(const GETransformation& transformation);
    // The rotation of this quaternion (normalised on the way) with position 0.
    void ConvertTo(GETransformation& transformation) const;
    void Normalize();
    // Spherical interpolation from this (t = 0) to other (t = 1), the shorter way round; not
    // renormalised.
    void Slerp(const GEQuaternion& other, float t, GEQuaternion& out) const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};
