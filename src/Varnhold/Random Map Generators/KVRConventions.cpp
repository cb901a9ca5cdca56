// The generator's conventions: rounding down, random indexes and angles, rotation by the table
// cosine and normalising.
#include <cmath>

#include "KVRGenerator.h"
#include "UMFastMath.h"
#include "VHRMNumbers.h"
#include "VHRandomMap.h"

// The correction works for negative values too: 2.7 rounds to 3 and drops to 2, while -1.5 rounds
// to -2 and stays.
int64_t KVRFloor(float value)
{
    const int64_t rounded = VHRMRound(value);
    return static_cast<float>(rounded) > value ? rounded - 1 : rounded;
}

// Rounding makes the ends uneven: for n = 4, index 0 covers u × n only up to 0.5, while index 3
// covers everything above 2.5. One number is drawn even when n is 0, which keeps the generator's
// sequence in step.
int64_t KVRRandomIndex(URandom& random, uint64_t n)
{
    const double u = random.Generate();
    const int64_t i = VHRMRound(static_cast<float>(u * static_cast<double>(n)));
    return i == static_cast<int64_t>(n) ? static_cast<int64_t>(n) - 1 : i;
}

float KVRRandomAngle(URandom& random)
{
    const double u = random.Generate();
    return static_cast<float>(u * kUMTwoPi - static_cast<double>(kUMPi));
}

float KVRSin(float t)
{
    return UMCos(kUMHalfPi - t);
}

GE2DPoint KVRRotateLength(float d, float t)
{
    return GE2DPoint(d * UMCos(t), d * KVRSin(t));
}

GE2DPoint KVRRotate(const GE2DPoint& v, float t)
{
    const float c = UMCos(t);
    const float s = KVRSin(t);
    return GE2DPoint(v.x * c - v.y * s, v.x * s + v.y * c);
}

float KVRLength(const GE2DPoint& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

GE2DPoint KVRNormalize(const GE2DPoint& v)
{
    const float length = KVRLength(v);
    // The negated comparison also sends a NaN length to the zero vector.
    if (!(length > 0.0001f))
        return GE2DPoint();
    return GE2DPoint(v.x / length, v.y / length);
}

float KVRDistanceSquared(const GE2DPoint& a, const GE2DPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool KVRHasCharacteristic(const VHRandomMap& map, int64_t value)
{
    // Every bit of the value has to be set: 6 needs both 2 and 4, and 0 always passes.
    return (map.mMapCharacteristics & value) == value;
}
