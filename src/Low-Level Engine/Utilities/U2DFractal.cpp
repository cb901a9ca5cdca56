/*
 * Fills a square grid by halving a step that starts as the whole side. At each step the first pass
 * sets the centres of the squares from their corners, and the second sets the edge midpoints from
 * corners and centres; both go through Average and the virtual GenerateFractalValue. Indices wrap,
 * so opposite edges are neighbours. ComputeFractal seeds its own generator on each call and hands
 * it to GenerateFractalValue, which here takes one draw per value.
 */
#include "U2DFractal.h"

U2DFractal::U2DFractal(unsigned long size) : mRows(nullptr), mSize(size)
{
    Allocate();
}

U2DFractal::U2DFractal(unsigned long size, float initialValue, float amplitude, unsigned long seed)
    : mRows(nullptr), mSize(size)
{
    Allocate();
    U2DFractal::ComputeFractal(initialValue, amplitude, seed);
}

U2DFractal::~U2DFractal()
{
    for (unsigned long long i = 0; i < mSize; ++i) {
        delete[] mRows[i];
    }
    delete[] mRows;
}

void U2DFractal::Allocate()
{
    mRows = new float*[mSize];
    for (unsigned long long i = 0; i < mSize; ++i) {
        mRows[i] = new float[mSize]();
    }
}

float U2DFractal::Average(unsigned long long r0, unsigned long long c0, unsigned long long r1,
                          unsigned long long c1, unsigned long long r2, unsigned long long c2,
                          unsigned long long r3, unsigned long long c3) const
{
    double sum = static_cast<double>(mRows[r0][c0]);
    sum = sum + static_cast<double>(mRows[r1][c1]);
    sum = sum + static_cast<double>(mRows[r2][c2]);
    sum = sum + static_cast<double>(mRows[r3][c3]);
    return static_cast<float>(sum * 0.25);
}

float U2DFractal::GenerateFractalValue(URandom& random, float amplitude, float scale, float average,
                                       unsigned long /*row*/, unsigned long /*column*/)
{
    const double r = random.Generate();
    const double a = static_cast<double>(amplitude);
    // The displacement runs from +a at r = 0 down towards -a as r nears 1. With a 0.5, r 0.25,
    // scale 0.5 and average 0.5 the value is (0.5 - 0.25) * 0.5 + 0.5 = 0.625.
    double value = (a - (a + a) * r) * static_cast<double>(scale) + static_cast<double>(average);
    if (!(value > 0.0)) { // also turns a not-a-number into 0
        value = 0.0;
    }
    if (value > 1.0) {
        value = 1.0;
    }
    return static_cast<float>(value);
}

void U2DFractal::ComputeFractal(float initialValue, float amplitude, unsigned long seed)
{
    if (mSize == 0) {
        return;
    }
    URandom random = {static_cast<std::uint32_t>(seed), 214013, 0x80000000u, 2531011};
    // The cell that the rest grows from: at the first step all four corners wrap to it.
    mRows[0][0] = initialValue;
    if (mSize < 2) {
        return;
    }
    const unsigned long long size = mSize;
    // Every index is taken modulo the side, so sides that are not powers of two stay inside the grid.
    auto at = [size](unsigned long long index) { return index % size; };
    unsigned long long step = size;
    for (;;) {
        // Displacements shrink with the step: side 8 uses steps 8, 4 and 2 with scales 1, 0.5 and
        // 0.25.
        const float scale = static_cast<float>(step) / static_cast<float>(size);
        const unsigned long long half = step / 2;

        for (unsigned long long j = 0; j < size; j += step) {
            for (unsigned long long i = 0; i < size; i += step) {
                const unsigned long long i1 = at(i + step);
                const unsigned long long j1 = at(j + step);
                const float average = Average(i, j, i1, j, i, j1, i1, j1);
                const unsigned long long row = at(i + half);
                const unsigned long long column = at(j + half);
                mRows[row][column] = GenerateFractalValue(random, amplitude, scale, average,
                                                          static_cast<unsigned long>(row),
                                                          static_cast<unsigned long>(column));
            }
        }

        // This needs the finished first pass, because it reads the centres of neighbouring squares
        // through iBack and jBack.
        for (unsigned long long j = 0; j < size; j += step) {
            for (unsigned long long i = 0; i < size; i += step) {
                const unsigned long long iHalf = at(i + half);
                const unsigned long long jHalf = at(j + half);
                // a - b in unsigned 64-bit arithmetic, then modulo the side.
                const unsigned long long iBack = at(i - half);
                // For side 8, j 0 and half 4 the difference wraps to 2^64 - 4, which is 4 modulo
                // 8, so the neighbour is found across the edge.
                const unsigned long long jBack = at(j - half);

                const float first = Average(iBack, jHalf, i, at(j + step), iHalf, jHalf, i, j);
                mRows[i][jHalf] = GenerateFractalValue(random, amplitude, scale, first,
                                                       static_cast<unsigned long>(i),
                                                       static_cast<unsigned long>(jHalf));

                const float second = Average(iHalf, jBack, at(i + step), j, i, j, iHalf, jHalf);
                mRows[iHalf][j] = GenerateFractalValue(random, amplitude, scale, second,
                                                       static_cast<unsigned long>(iHalf),
                                                       static_cast<unsigned long>(j));
            }
        }

        // Half is 1 here. Going on would reach step 1 and then step 0, with which the loops above
        // would not advance.
        if (step <= 3) {
            break;
        }
        step = half;
    }
}
