/*
 * Computes square grids of fractal values and checks them cell by cell, by range and by checksum.
 * A grid is determined by its size, initial value, amplitude and seed, so the order of the random
 * draws and the precision of each step are part of the result. Displaced repeats the arithmetic of
 * one cell, and CoordinateFractal replaces it to show which cells are visited. Changing either the
 * order or the rounding in the generator breaks the fixed checksums.
 */
#include "U2DFractal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// FNV-1a over the bit patterns of every cell, row by row.
std::uint32_t GridChecksum(const U2DFractal& fractal)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned long i = 0; i < fractal.GetSize(); ++i) {
        for (unsigned long j = 0; j < fractal.GetSize(); ++j) {
            const float value = fractal.GetValue(i, j);
            // Hashing the bits shows differences that comparing floats would hide, such as 0.0
            // against -0.0. The shifts below take the low byte first on any machine, so the hash
            // does not depend on byte order.
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            for (int b = 0; b < 4; ++b) {
                hash = (hash ^ ((bits >> (8 * b)) & 0xFF)) * 16777619u;
            }
        }
    }
    return hash;
}

float Displaced(double r, float amplitude, float scale, float average)
{
    // A draw r from 0 up to 1 maps to an offset from +amplitude down to -amplitude: with amplitude
    // 0.3, r = 0.25 gives 0.15. The product and the clamping are done in double and narrowed once
    // at the end; narrowing earlier could change the last bit.
    double value = (amplitude - (amplitude + amplitude) * r) * scale + average;
    value = value > 0.0 ? value : 0.0;
    value = value < 1.0 ? value : 1.0;
    return static_cast<float>(value);
}

// Writes the row and column into the field instead of a random value, and counts the calls.
class CoordinateFractal : public U2DFractal
{
public:
    explicit CoordinateFractal(unsigned long size) : U2DFractal(size) {}
    float GenerateFractalValue(URandom& random, float, float, float, unsigned long row,
                               unsigned long column) override
    {
        // The draw is taken and thrown away, so the generator still advances once per cell.
        random.Generate();
        ++mCalls;
        return static_cast<float>(row * 1000 + column);
    }
    int mCalls = 0;
};

} // namespace

TEST(U2DFractalTest, SizeOneSetsOnlyTheFirstCell)
{
    const U2DFractal fractal(1, 0.25f, 3.0f, 7);
    EXPECT_EQ(fractal.GetValue(0, 0), 0.25f);
}

TEST(U2DFractalTest, SizeTwoDrawsThreeTimesInTheLoopOrder)
{
    const float initial = 0.4f;
    const float amplitude = 0.3f;
    const U2DFractal fractal(2, initial, amplitude, 99);

    // A second generator with the grid's seed replays its draws, so these three calls must stay in
    // the order centre, right, below.
    URandom random = {99, 214013, 0x80000000u, 2531011};
    const float centre = Displaced(random.Generate(), amplitude, 1.0f, initial);
    // Neighbours wrap round the edges: in a grid of side 2, cell (0, 1) meets (0, 0) on both sides
    // and (1, 1) above and below. Cell (1, 0) has the same four values, so one average serves
    // both.
    const float sideAverage =
        static_cast<float>((static_cast<double>(centre) + initial + centre + initial) * 0.25);
    const float right = Displaced(random.Generate(), amplitude, 1.0f, sideAverage);
    const float below = Displaced(random.Generate(), amplitude, 1.0f, sideAverage);
    EXPECT_EQ(fractal.GetValue(0, 0), initial);
    EXPECT_EQ(fractal.GetValue(1, 1), centre);
    EXPECT_EQ(fractal.GetValue(0, 1), right);
    EXPECT_EQ(fractal.GetValue(1, 0), below);
}

TEST(U2DFractalTest, ZeroAmplitudeKeepsTheInitialValue)
{
    // 0.5 and its averages are exact in binary, so equality can be tested without a tolerance.
    const U2DFractal fractal(32, 0.5f, 0.0f, 1234);
    for (unsigned long i = 0; i < 32; ++i) {
        for (unsigned long j = 0; j < 32; ++j) {
            ASSERT_EQ(fractal.GetValue(i, j), 0.5f) << i << "," << j;
        }
    }
}

TEST(U2DFractalTest, ValuesStayBetweenZeroAndOne)
{
    // An amplitude of 10.5 is far wider than the range 0 to 1, so many cells hit a limit and both
    // ends of the clamping are exercised.
    const U2DFractal fractal(64, 0.0f, 10.5f, 42);
    int zeros = 0;
    int ones = 0;
    for (unsigned long i = 0; i < 64; ++i) {
        for (unsigned long j = 0; j < 64; ++j) {
            const float v = fractal.GetValue(i, j);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            zeros += v == 0.0f;
            ones += v == 1.0f;
        }
    }
    EXPECT_GT(zeros, 0);
    EXPECT_GT(ones, 0);
}

TEST(U2DFractalTest, TheSameSeedGivesTheSameGridBitForBit)
{
    // These checksums are part of the lock-step contract: every machine must produce them.
    const U2DFractal terrain(64, 0.0f, 10.5f, 0x1234);
    EXPECT_EQ(GridChecksum(terrain), 596004615u);
    const U2DFractal painting(256, 0.5f, 0.75f, 987654321);
    EXPECT_EQ(GridChecksum(painting), 3797632226u);

    U2DFractal again(64);
    again.ComputeFractal(0.0f, 10.5f, 0x1234);
    EXPECT_EQ(GridChecksum(again), GridChecksum(terrain));
    again.ComputeFractal(0.0f, 10.5f, 0x1235);
    EXPECT_NE(GridChecksum(again), GridChecksum(terrain));
}

TEST(U2DFractalTest, EveryCellButTheFirstIsWrittenOncePerComputation)
{
    CoordinateFractal fractal(16);
    // Computing is a separate call because a virtual call made inside the base constructor would
    // not reach the override.
    fractal.ComputeFractal(-1.0f, 1.0f, 5);
    // 255 calls and 255 cells that each hold their own coordinates leave no room for a cell
    // written twice. The initial -1 cannot be a coordinate value, so it shows that (0, 0) was left
    // alone.
    EXPECT_EQ(fractal.mCalls, 16 * 16 - 1);
    EXPECT_EQ(fractal.GetValue(0, 0), -1.0f);
    for (unsigned long i = 0; i < 16; ++i) {
        for (unsigned long j = 0; j < 16; ++j) {
            if (i != 0 || j != 0) {
                ASSERT_EQ(fractal.GetValue(i, j), static_cast<float>(i * 1000 + j));
            }
        }
    }
}

TEST(U2DFractalTest, SidesThatAreNotPowersOfTwoStayInsideTheGrid)
{
    for (unsigned long size : {3ul, 5ul, 6ul, 7ul, 12ul, 100ul}) {
        const U2DFractal fractal(size, 0.5f, 1.0f, size);
        for (unsigned long i = 0; i < size; ++i) {
            for (unsigned long j = 0; j < size; ++j) {
                ASSERT_GE(fractal.GetValue(i, j), 0.0f);
                ASSERT_LE(fractal.GetValue(i, j), 1.0f);
            }
        }
    }
    // With side 0 there is not even a first cell to hold the initial value.
    const U2DFractal none(0, 0.5f, 1.0f, 1);
    EXPECT_EQ(none.GetSize(), 0u);
}
