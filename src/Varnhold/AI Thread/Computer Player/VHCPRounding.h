// The computer player's conversions of computed values to integers, alike on every machine.
#pragma once

#include <cmath>
#include <cstdint>

// The single-precision value of 0.01, by which integer percentages become fractions.
constexpr double kVHCPPercent = 0.009999999776482582;

// The value as a float rounded to the nearest integer, ties to even; a value outside the signed
// 32-bit range (or not a number) becomes -2147483648.
inline int64_t VHCPRoundToInteger(double value)
{
    const float rounded = std::nearbyint(static_cast<float>(value));
    if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f))
        return INT32_MIN;
    return static_cast<int64_t>(rounded);
}

// A float cut toward zero to a signed 64-bit integer; a value outside that range (or not a
// number) becomes the smallest 64-bit integer.
inline int64_t VHCPTruncate(float value)
{
    if (!(value >= -9223372036854775808.0f && value < 9223372036854775808.0f))
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

// An integer percentage as a fraction: formed in double precision, stored as a float.
inline float VHCPPercentFraction(int64_t percent)
{
    return static_cast<float>(static_cast<double>(percent) * kVHCPPercent);
}

// The fraction of an integer percentage kept in double precision (the difficulty modifiers).
inline double VHCPPercentModifier(int64_t percent)
{
    return static_cast<double>(percent) * kVHCPPercent;
}

// Minutes (or a truncated count) times 60000 ms; a product beyond the 64-bit range becomes the
// smallest 64-bit integer.
inline int64_t VHCPMinutesToMs(int64_t minutes)
{
    int64_t ms = 0;
    if (__builtin_mul_overflow(minutes, static_cast<int64_t>(60000), &ms))
        return INT64_MIN;
    return ms;
}
