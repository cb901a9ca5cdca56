#pragma once

#include <cstdint>

// The engine's trigonometry. The simulation runs in lock step on every machine, so these give the
// same bits everywhere: fixed tables (UMFastMathTables.cpp, made by scripts/gen/gen_trig_tables.py),
// fixed formulas in fixed precisions, never the platform's mathematics library, and the processor
// rounding mode set to nearest on every engine thread.

constexpr int kUMCosTableSize = 16385;    // cos(i·π/16384), i = 0 .. 16384
constexpr int kUMArcCosTableSize = 32769; // arccos(i/32768), i = 0 .. 32768

constexpr float kUMPi = 3.1415927410125732f;
constexpr double kUMTwoPi = 6.2831854820251465; // twice kUMPi, used in double precision
constexpr float kUMHalfPi = 1.5707963705062866f;
constexpr float kUMLargestFloat = 3.4028234663852886e38f;

// Cosine from the table; a non-finite argument counts as 0.
float UMCos(float x);
// Tangent as the quotient of two table cosines; ±3.4028234663852886e38 where the cosine is 0.
double UMTan(float x);
// Arccosine in [0, π]; arguments beyond ±1 are taken as ±1, a not-a-number gives π/2.
double UMArcCos(float x);
// Arctangent by a short series with reflections.
double UMArcTan(float x);
// Angle of the point (x, y) from the positive x axis, in [−π, π].
double UMArcTan2(float y, float x);
// Solves a·t² + b·t + c = 0. False when there is no real root (a = b = 0, or a negative
// discriminant); the roots are then untouched.
bool UMQuadraticEquation(float a, float b, float c, float& root1, float& root2);

// Rounding-mode codes of the engine.
constexpr unsigned long kUMRoundToNearest = 0;
constexpr unsigned long kUMRoundDown = 256;
constexpr unsigned long kUMRoundUp = 512;
constexpr unsigned long kUMRoundTowardZero = 768;
constexpr unsigned long kUMFloatingPointPrecision = 0x10000;

// The code of the calling thread's rounding mode (0 when it is none of the four).
unsigned long UMGetFloatingPointRoundingMode();
// Sets the calling thread's rounding mode from bits 8 and 9 of the code.
void UMSetFloatingPointRoundingMode(unsigned long code);
unsigned long UMGetFloatingPointPrecision();               // always 0x10000
void UMSetFloatingPointPrecision(unsigned long precision); // no effect on this processor
// What every engine thread does at its start (and the user-interface loop on each pass): round to
// nearest, with the one precision this processor has.
void UMEnsureSimulationFloatingPoint();

class UMFastMath
{
public:
    static const float sCosTable[kUMCosTableSize];
    static const float sArcCosTable[kUMArcCosTableSize];

    // Nothing needs building: the square root is the processor's. Called once at start-up.
    static void BuildSqrtTable();
};
