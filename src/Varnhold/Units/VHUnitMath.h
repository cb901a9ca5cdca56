// Float-to-integer conversions of the simulation. A plain cast of a value outside the integer's
// range is undefined and differs between processors, so every conversion tests the range first:
// NaN and values outside the signed 32-bit range give -2147483648 on every machine.
#pragma once

#include <cmath>
#include <cstdint>

constexpr int64_t kVHOutOfRangeInteger = -2147483648LL;

// Rounded to the nearest integer, halves to even (the processors' default rounding).
inline int64_t VHRoundToInt32(double value)
{
    if (!(value >= -2147483648.5 && value < 2147483647.5))
        return kVHOutOfRangeInteger;
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return kVHOutOfRangeInteger;
    return static_cast<int64_t>(rounded);
}

// Rounded, then lowered by one when the rounded value lies above the value: the floor.
inline int64_t VHFloorToInt32(double value)
{
    const int64_t rounded = VHRoundToInt32(value);
    if (rounded == kVHOutOfRangeInteger)
        return rounded;
    return static_cast<double>(rounded) > value ? rounded - 1 : rounded;
}
