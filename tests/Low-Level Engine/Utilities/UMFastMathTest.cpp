/*
 * Compares the table-driven trigonometry, the quadratic solver and the rounding-mode calls with
 * exact expected values, using tolerances only for approximations. The table tests establish the
 * entries: by checksum, by rebuilding each one with the host's library, and by landmarks. Many
 * function tests then take table entries as expected values, so they check which entry is chosen
 * rather than what it holds. The last two tests change the thread's rounding mode and must put it
 * back to nearest, because lrint in the reduction test depends on it.
 */
#include "UMFastMath.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Each byte is XORed in before the multiplication, which wraps modulo 2^32. Shifting takes the low
// byte first, so the checksum doesn't depend on the host's byte order.
std::uint32_t Fnv1a(const float* values, int count)
{
    std::uint32_t checksum = 0x811C9DC5u;
    for (int i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            checksum ^= (bits >> (8 * byte)) & 0xFF;
            checksum *= 0x01000193u;
        }
    }
    return checksum;
}

// Comparing bits is stricter than ==: 0.0f and -0.0f are equal as floats but give 0 and 0x80000000
// here.
std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The tables' recipe, step by step, with the host's mathematics library (here only: the engine
// itself never computes them).
float SixPlacesToSingle(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    const float entry = std::strtof(text, nullptr);
    // Cosine entry 8192 needs this: half of the single-precision π lies just above π/2, so its
    // cosine is about -4.4e-8, which prints as -0.000000 and parses as -0.0f.
    return entry == 0.0f ? 0.0f : entry; // a rounded zero carries no sign
}

// The largest finite float, written as a double.
constexpr double kLargest = 3.4028234663852886e38;

} // namespace

TEST(UMFastMathTablesTest, ChecksumsAreFixed)
{
    EXPECT_EQ(Fnv1a(UMFastMath::sCosTable, kUMCosTableSize), 0x39247221u);
    EXPECT_EQ(Fnv1a(UMFastMath::sArcCosTable, kUMArcCosTableSize), 0x3A650596u);
}

TEST(UMFastMathTablesTest, TablesFollowTheirRecipe)
{
    const float pi = static_cast<float>(M_PI);
    for (int i = 0; i < kUMCosTableSize; ++i) {
        const float argument = static_cast<float>(i * static_cast<double>(pi) / 16384.0);
        const float expected =
            SixPlacesToSingle(static_cast<float>(std::cos(static_cast<double>(argument))));
        ASSERT_EQ(Bits(UMFastMath::sCosTable[i]), Bits(expected)) << "cosine entry " << i;
    }
    for (int i = 0; i < kUMArcCosTableSize; ++i) {
        const float expected = SixPlacesToSingle(static_cast<float>(std::acos(i / 32768.0)));
        ASSERT_EQ(Bits(UMFastMath::sArcCosTable[i]), Bits(expected)) << "arccosine entry " << i;
    }
}

TEST(UMFastMathTablesTest, LandmarkEntries)
{
    EXPECT_EQ(UMFastMath::sCosTable[0], 1.0f);
    EXPECT_EQ(Bits(UMFastMath::sCosTable[8192]), 0u); // positive zero
    EXPECT_EQ(UMFastMath::sCosTable[16384], -1.0f);
    EXPECT_EQ(UMFastMath::sArcCosTable[0], 1.570796f);
    EXPECT_EQ(UMFastMath::sArcCosTable[16384], 1.047198f);
    EXPECT_EQ(UMFastMath::sArcCosTable[32768], 0.0f);
}

TEST(UMFastMathTest, CosineLandmarks)
{
    EXPECT_EQ(UMCos(0.0f), 1.0f);
    EXPECT_EQ(UMCos(kUMPi), -1.0f);
    EXPECT_EQ(UMCos(-kUMPi), -1.0f);
    EXPECT_EQ(UMCos(kUMHalfPi), 0.0f);
    EXPECT_EQ(UMCos(7.0f), UMCos(static_cast<float>(7.0 - kUMTwoPi)));
    EXPECT_EQ(UMCos(-7.0f), UMCos(static_cast<float>(-7.0 + kUMTwoPi)));
    // 1.0 · 16384/π = 5215.19, which rounds to entry 5215.
    EXPECT_EQ(UMCos(1.0f), UMFastMath::sCosTable[5215]);
}

TEST(UMFastMathTest, CosineReducesLikeRepeatedTurns)
{
    // The remainder gives the same index as stepping by whole turns of 2π, as the engine always did.
    for (float x = -200.0f; x <= 200.0f; x += 0.37f) {
        double d = x;
        while (d < -kUMPi) {
            d += kUMTwoPi;
        }
        while (d > kUMPi) {
            d -= kUMTwoPi;
        }
        // Cosine is even, so the sign is dropped before scaling by 16384/π. An x of 7 would reduce
        // to 0.716815, scale to 3738.3 and pick entry 3738. lrint follows the current rounding
        // mode, so this line needs round-to-nearest.
        const long k = std::lrint(static_cast<float>(std::fabs(d) * 5215.18896484375));
        ASSERT_EQ(Bits(UMCos(x)), Bits(UMFastMath::sCosTable[k])) << x;
    }
}

TEST(UMFastMathTest, CosineOfHugeAndNonFiniteArgumentsReturns)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Infinity and NaN have no remainder to look up, so their results are fixed: 1 for the cosine
    // and 0 for the tangent.
    EXPECT_EQ(UMCos(inf), 1.0f);
    EXPECT_EQ(UMCos(-inf), 1.0f);
    EXPECT_EQ(UMCos(nan), 1.0f);
    const float huge = 3.0e38f;
    const double reduced = std::fmod(static_cast<double>(huge), kUMTwoPi);
    const float value = UMCos(huge);
    EXPECT_GE(value, -1.0f);
    EXPECT_LE(value, 1.0f);
    // fmod of a positive number lies in [0, 2π); a remainder above π is moved down one turn to
    // reach the range from -π to π.
    EXPECT_EQ(value, UMCos(static_cast<float>(reduced > kUMPi ? reduced - kUMTwoPi : reduced)));
    EXPECT_EQ(UMTan(inf), 0.0);
    EXPECT_EQ(UMTan(nan), 0.0);
    const double tangent = UMTan(huge);
    EXPECT_TRUE(std::isfinite(tangent));
}

TEST(UMFastMathTest, TangentWhereTheCosineIsZero)
{
    // 0.00001 · 5215.19 is only 0.05 of a table step, so the cosine still falls on entry 8192,
    // which is zero. The result is then the largest float, with the sign the true tangent has on
    // that side.
    EXPECT_EQ(UMTan(kUMHalfPi - 0.00001f), kLargest);
    EXPECT_EQ(UMTan(kUMHalfPi + 0.00001f), -kLargest);
    EXPECT_EQ(UMTan(-kUMHalfPi - 0.00001f), kLargest);
    EXPECT_EQ(UMTan(0.0f), 0.0);
    EXPECT_EQ(UMTan(1.0f), static_cast<double>(UMCos(kUMHalfPi - 1.0f)) / UMCos(1.0f));
}

// Negative arguments are mirrored by arccos(-x) = π - arccos(x), so the table covers only 0 to 1.
// Arguments beyond ±1 give the value at the nearer end, and NaN gives π/2.
TEST(UMFastMathTest, ArcCosine)
{
    EXPECT_EQ(UMArcCos(1.0f), 0.0);
    EXPECT_EQ(UMArcCos(-1.0f), static_cast<double>(kUMPi));
    EXPECT_EQ(UMArcCos(2.0f), 0.0);
    EXPECT_EQ(UMArcCos(-2.0f), static_cast<double>(kUMPi));
    EXPECT_EQ(UMArcCos(0.5f), static_cast<double>(UMFastMath::sArcCosTable[16384]));
    EXPECT_EQ(UMArcCos(0.0f), static_cast<double>(kUMHalfPi));
    EXPECT_EQ(UMArcCos(std::numeric_limits<float>::quiet_NaN()), static_cast<double>(kUMHalfPi));
    EXPECT_EQ(UMArcCos(-0.5f), static_cast<double>(kUMPi) - UMFastMath::sArcCosTable[16384]);
    // The series near 1 joins the table smoothly.
    EXPECT_NEAR(UMArcCos(0.9995f), std::acos(static_cast<double>(0.9995f)), 1e-6);
    EXPECT_NEAR(UMArcCos(0.99999f), std::acos(static_cast<double>(0.99999f)), 1e-6);
    EXPECT_EQ(UMArcCos(0.9994f),
              static_cast<double>(UMFastMath::sArcCosTable[32748])); // 0.9994 · 32768 = 32748.3
    EXPECT_GT(UMArcCos(0.9995f), UMArcCos(0.99999f));
}

TEST(UMFastMathTest, ArcTangent)
{
    EXPECT_EQ(UMArcTan(0.0f), 0.0);
    EXPECT_EQ(UMArcTan(1.0f), 0.7853981852531433);
    EXPECT_EQ(UMArcTan(-1.0f), -0.7853981852531433);
    EXPECT_EQ(UMArcTan(-0.5f), -UMArcTan(0.5f));
    // Beyond 1 the reciprocal is used: arctan(4) = π/2 - arctan(1/4). Infinity fits the same rule
    // with a reciprocal of 0.
    EXPECT_EQ(UMArcTan(4.0f), static_cast<double>(kUMHalfPi) - UMArcTan(0.25f));
    EXPECT_EQ(UMArcTan(-4.0f), UMArcTan(0.25f) - static_cast<double>(kUMHalfPi));
    EXPECT_EQ(UMArcTan(std::numeric_limits<float>::infinity()), static_cast<double>(kUMHalfPi));
    EXPECT_NEAR(UMArcTan(0.3f), std::atan(0.3), 1e-4);
}

TEST(UMFastMathTest, AngleOfAPoint)
{
    EXPECT_EQ(UMArcTan2(0.0f, -1.0f), static_cast<double>(kUMPi));
    EXPECT_EQ(UMArcTan2(-1.0f, 0.0f), -static_cast<double>(kUMHalfPi));
    // The arguments are y, then x. The origin gives π/2 here, whereas std::atan2 gives 0.
    EXPECT_EQ(UMArcTan2(0.0f, 0.0f), static_cast<double>(kUMHalfPi));
    EXPECT_EQ(UMArcTan2(0.0f, 1.0f), 0.0);
    EXPECT_EQ(UMArcTan2(-1.0f, -1.0f), -UMArcTan2(1.0f, -1.0f));
    EXPECT_NEAR(UMArcTan2(1.0f, 1.0f), M_PI / 4, 1e-4);
}

TEST(UMFastMathTest, QuadraticEquation)
{
    struct Case
    {
        float a, b, c;
        bool solved;
        float root1, root2;
    };
    // The discriminant b² - 4ac picks the case: 9 - 8 = 1 gives (3 ± 1) / 2, larger root first; 4
    // - 4 = 0 gives one root twice; 1 - 40 = -39 gives none. With a = 0 the linear root 4 / 2 = 2
    // goes to both outputs.
    const Case cases[] = {
        {0, 0, 1, false, 7, 7},  // no equation: roots untouched
        {0, 2, -4, true, 2, 2},  // linear
        {1, -3, 2, true, 2, 1},  // two roots
        {1, 2, 1, true, -1, -1}, // one double root
        {1, 0, 1, false, 7, 7},  // negative discriminant: no real root, roots untouched
        {2, 1, 5, false, 7, 7},
    };
    for (const Case& c : cases) {
        // 7 marks an output that was not written; no solved case has it as a root.
        float root1 = 7;
        float root2 = 7;
        EXPECT_EQ(UMQuadraticEquation(c.a, c.b, c.c, root1, root2), c.solved)
            << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(root1, c.root1);
        EXPECT_EQ(root2, c.root2);
    }
}

TEST(UMFastMathTest, RoundingModeCodesMapToTheProcessor)
{
    struct Case
    {
        unsigned long code;
        int mode;
    };
    const Case cases[] = {{kUMRoundToNearest, FE_TONEAREST},
                          {kUMRoundDown, FE_DOWNWARD},
                          {kUMRoundUp, FE_UPWARD},
                          {kUMRoundTowardZero, FE_TOWARDZERO}};
    for (const Case& c : cases) {
        // The added bits leave bits 8 and 9 clear, so they can't turn one code into another.
        UMSetFloatingPointRoundingMode(c.code | 0x1234C00); // only bits 8 and 9 count
        EXPECT_EQ(std::fegetround(), c.mode);
        EXPECT_EQ(UMGetFloatingPointRoundingMode(), c.code);
    }
    UMEnsureSimulationFloatingPoint();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(UMGetFloatingPointPrecision(), 0x10000u);
}

TEST(UMFastMathTest, RoundingModeBelongsToEachThread)
{
    UMSetFloatingPointRoundingMode(kUMRoundUp);
    unsigned long other = 99;
    // A new std::thread inherits its creator's floating-point environment, here rounding up, so
    // the call inside has a mode to change. The join must come before other is read.
    std::thread thread([&other] {
        UMEnsureSimulationFloatingPoint();
        other = UMGetFloatingPointRoundingMode();
    });
    thread.join();
    EXPECT_EQ(other, kUMRoundToNearest);
    EXPECT_EQ(UMGetFloatingPointRoundingMode(), kUMRoundUp);
    // The mode outlives the test, so later tests on this thread would round up without this line.
    UMSetFloatingPointRoundingMode(kUMRoundToNearest);
}
