/*
 * Computes trigonometric functions from two lookup tables and a short arctangent series, solves
 * quadratic equations and translates the floating-point rounding mode to and from the program's
 * codes. UMTan is built from two UMCos lookups, and UMArcTan2 takes its angle from UMArcCos and
 * its sign from y. Table indexes come from lrint, which obeys the current rounding mode, so
 * UMEnsureSimulationFloatingPoint matters for getting the same results each time.
 */
#include "UMFastMath.h"

#include <cfenv>
#include <cmath>

namespace {

constexpr double kCosIndexFactor = 5215.18896484375; // 16384/π in single precision
// Arccosine is steep near 1: one table step of 1/32768 below 1 is already about 0.0078 radians, so
// the series takes over here.
constexpr float kArcCosSeriesStart = 0.9995f;
// These three are the factors of x³, x⁵ and x⁷ in the arctangent series, shared by
// ArcCosOfNonNegative and UMArcTan.
constexpr float kThird = -0.3333333432674408f;
constexpr float kFifth = 0.20000000298023224f;
constexpr float kSeventh = -0.1428571492433548f;

// The cosine table's index for x. The argument is brought into [−π, π] by an exact remainder
// (the same value that repeated steps of 2π give, in one step for any size), and a non-finite
// argument counts as 0.
long CosIndex(float x)
{
    double d = std::isfinite(x) ? static_cast<double>(x) : 0.0;
    if (d < -kUMPi || d > kUMPi) {
        d = std::fmod(d, kUMTwoPi);
        // fmod keeps the sign and leaves less than one full turn, so a single correction is
        // enough: 4 becomes about -2.283.
        if (d > kUMPi) {
            d -= kUMTwoPi;
        } else if (d < -kUMPi) {
            d += kUMTwoPi;
        }
    }
    // Cosine is even, so the table needs only the half turn from 0 to π; π/2 lands on index 8192.
    const float scaled = static_cast<float>(std::fabs(d) * kCosIndexFactor);
    const long index = std::lrint(scaled);
    return index < kUMCosTableSize ? index : kUMCosTableSize - 1;
}

// Arccosine of 0 <= y: the table below 0.9995, a short series up to 1, 0 from 1 on.
double ArcCosOfNonNegative(float y)
{
    if (y < kArcCosSeriesStart) {
        // The index is y in steps of 1/32768: 0.5 reads entry 16384, and the largest y allowed
        // here reads entry 32752.
        const float scaled = y * 32768.0f;
        return UMFastMath::sArcCosTable[std::lrint(scaled)];
    }
    if (y < 1.0f) {
        const double yd = y;
        // Uses arccos y = arctan(√(1 − y²) / y). From 0.9995 on, t is at most about 0.032, so few
        // terms suffice.
        const double t = std::sqrt(1.0 - yd * yd) / yd;
        const float s = static_cast<float>(t * t);
        const float ts = static_cast<float>(t);
        const float first = ts + ts * s * kThird;
        return static_cast<double>(first) + t * s * s * kFifth + t * s * s * s * kSeventh;
    }
    return 0.0;
}

} // namespace

float UMCos(float x)
{
    return UMFastMath::sCosTable[CosIndex(x)];
}

double UMTan(float x)
{
    if (!std::isfinite(x)) {
        x = 0.0f;
    }
    const float c = UMCos(x);
    // A zero cosine would divide by zero; the largest float stands in, signed as the tangent is
    // just below π/2 or just below -π/2.
    if (c == 0.0f) {
        const bool positive = (x >= 0.0f && x < kUMHalfPi) || (x >= -kUMPi && x <= -kUMHalfPi);
        return positive ? static_cast<double>(kUMLargestFloat)
                        : -static_cast<double>(kUMLargestFloat);
    }
    // The sine is read from the cosine table as cos(π/2 − x).
    const float s = UMCos(kUMHalfPi - x);
    return static_cast<double>(s) / c;
}

double UMArcCos(float x)
{
    if (x > 0.0f) {
        return ArcCosOfNonNegative(x);
    }
    if (x < 0.0f) {
        const float y = -x < 1.0f ? -x : 1.0f;
        // Mirrors the positive half, arccos(-y) = π − arccos y, so -1 and anything below it give
        // π.
        return static_cast<double>(kUMPi) - ArcCosOfNonNegative(y);
    }
    return kUMHalfPi; // 0 and not-a-number
}

double UMArcTan(float x)
{
    if (x > 0.0f && x < 1.0f) {
        const float x2 = x * x;
        const float x3 = x2 * x;
        const double x5 = static_cast<double>(x2) * x3;
        const double x7 = x5 * x2;
        return static_cast<double>(x) + static_cast<double>(x3) * kThird + x5 * kFifth +
               x7 * kSeventh;
    }
    if (x > 1.0f) {
        const float reciprocal = 1.0f / x;
        if (!std::isfinite(reciprocal)) {
            return kUMHalfPi;
        }
        // Brings the argument into the range of the series: 2 becomes π/2 − arctan 0.5, about
        // 1.107.
        return static_cast<double>(kUMHalfPi) - UMArcTan(reciprocal);
    }
    if (x < -1.0f) {
        const float reciprocal = -1.0f / x;
        if (!std::isfinite(reciprocal)) {
            return -static_cast<double>(kUMHalfPi);
        }
        return UMArcTan(reciprocal) - static_cast<double>(kUMHalfPi);
    }
    // -1 also comes here and reaches the x == 1 case below, giving -π/4.
    if (x >= -1.0f && x < 0.0f) {
        return -UMArcTan(-x);
    }
    if (x == 1.0f) {
        return kUMPi / 4.0f;
    }
    return 0.0; // 0 and not-a-number
}

double UMArcTan2(float y, float x)
{
    // Handled apart so that 0/0 cannot arise below; the origin gives π/2.
    if (x == 0.0f) {
        return y < 0.0f ? -static_cast<double>(kUMHalfPi) : static_cast<double>(kUMHalfPi);
    }
    const double yd = y;
    const double xd = x;
    // Arccosine covers only 0 to π, so the sign of y picks the half plane: y = -1, x = -1 gives
    // about -3π/4.
    const double a = UMArcCos(static_cast<float>(xd / std::sqrt(yd * yd + xd * xd)));
    return y >= 0.0f ? a : -a;
}

bool UMQuadraticEquation(float a, float b, float c, float& root1, float& root2)
{
    if (a == 0.0f && b == 0.0f) {
        return false;
    }
    if (a == 0.0f) {
        root1 = root2 = -c / b;
        return true;
    }
    const double discriminant = static_cast<double>(b) * b - 4.0 * a * c;
    if (!(discriminant >= 0.0)) {
        return false; // no real root (or a not-a-number coefficient)
    }
    const double h = std::sqrt(discriminant);
    // For x² − 3x + 2 the discriminant is 1 and the roots are 2 and 1; root1 is the larger only
    // while a is positive.
    root1 = static_cast<float>((h - b) / (2.0 * a));
    root2 = static_cast<float>((-b - h) / (2.0 * a));
    return true;
}

unsigned long UMGetFloatingPointRoundingMode()
{
    switch (std::fegetround()) {
    case FE_TONEAREST: return kUMRoundToNearest;
    case FE_DOWNWARD: return kUMRoundDown;
    case FE_UPWARD: return kUMRoundUp;
    case FE_TOWARDZERO: return kUMRoundTowardZero;
    default: return 0;
    }
}

void UMSetFloatingPointRoundingMode(unsigned long code)
{
    // Other bits of the code are ignored.
    switch (code & 0x300) {
    case kUMRoundToNearest: std::fesetround(FE_TONEAREST); break;
    case kUMRoundDown: std::fesetround(FE_DOWNWARD); break;
    case kUMRoundUp: std::fesetround(FE_UPWARD); break;
    default: std::fesetround(FE_TOWARDZERO); break;
    }
}

unsigned long UMGetFloatingPointPrecision()
{
    return kUMFloatingPointPrecision;
}

void UMSetFloatingPointPrecision(unsigned long /*precision*/) {}

void UMEnsureSimulationFloatingPoint()
{
    if (UMGetFloatingPointPrecision() != kUMFloatingPointPrecision) {
        UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    }
    if (UMGetFloatingPointRoundingMode() != kUMRoundToNearest) {
        UMSetFloatingPointRoundingMode(kUMRoundToNearest);
    }
}

void UMFastMath::BuildSqrtTable() {}
