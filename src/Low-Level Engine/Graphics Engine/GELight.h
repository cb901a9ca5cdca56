// A light source: the renderer fills it in and the rasterizer turns it into a device light. A
// directional light shines along its direction (unit length); a point light sits at its position
// and fades with its three attenuations over its range.
#pragma once

#include <cstdint>

#include "GE3DPoint.h"
#include "GEColor.h"
#include "GEVector.h"

class GELight
{
public:
    float GetAttenuation0() const { return mAttenuation0; }
    void SetAttenuation0(const float value) { mAttenuation0 = value; }

    GEColor mColor{1.0f, 1.0f, 1.0f};
    // Colour x intensity: the diffuse colour the device receives.
    GEColor mLitColor{1.0f, 1.0f, 1.0f};
    GE3DPoint mPosition;
    GEVector mDirection;
    // Constant, linear and quadratic attenuation.
    float mAttenuation0 = 1.0f;
    float mAttenuation1 = 0.0f;
    float mAttenuation2 = 0.0f;
    float mIntensity = 1.0f;
    float mRange = 0.0f;
    // Nonzero for a directional light, 0 for a point light.
    uint64_t mDirectional = 0;
};
