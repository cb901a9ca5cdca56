// Constants and small helpers shared by the geometry value types.
#pragma once

#include "UMFastMath.h"

// A vector whose length is at most this normalises to the zero vector instead of being divided.
constexpr float kGEEpsilon = 0.0001f;
// π/2 in single precision, the offset through which every sine is taken from the cosine table.
constexpr float kGEHalfPi = 1.5707964f;

// The sine from the engine's cosine table: cos(π/2 − x).
inline float GESin(float x)
{
    return UMCos(kGEHalfPi - x);
}
