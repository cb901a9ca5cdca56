// A position on a texture, u and v in 0..1.
#pragma once

#include "ESResult.h"

class FSFileSpec;

class GETextureCoordinate
{
public:
    constexpr GETextureCoordinate() = default;
    constexpr GETextureCoordinate(float pu, float pv) : u(pu), v(pv) {}

    // u then v; a failure moves the file back to where the coordinate began.
    ESResult Load(FSFileSpec& file);
    ESResult Save(FSFileSpec& file) const;

    float u = 0.0f;
    float v = 0.0f;
};
