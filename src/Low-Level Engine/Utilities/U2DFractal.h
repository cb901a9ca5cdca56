#pragma once

#include "URandom.h"

// A square grid of single-precision values between 0 and 1 filled with a seeded random fractal by
// the diamond-square method on a grid that wraps around at its edges. Every machine of a lock-step
// game builds the same grid from the same seed: the order of the random draws and of the
// floating-point steps below is fixed, so do not reorder them.
class U2DFractal
{
public:
    // The grid starts as zeros.
    explicit U2DFractal(unsigned long size);
    // Makes the grid and runs this class's ComputeFractal.
    U2DFractal(unsigned long size, float initialValue, float amplitude, unsigned long seed);
    U2DFractal(const U2DFractal&) = delete;
    U2DFractal& operator=(const U2DFractal&) = delete;
    virtual ~U2DFractal();

    virtual void ComputeFractal(float initialValue, float amplitude, unsigned long seed);
    // The value stored in cell (row, column): a random displacement of the average, scaled by the
    // step and clamped to [0, 1]. Subclasses may write their own field from the same inputs.
    virtual float GenerateFractalValue(URandom& random, float amplitude, float scale, float average,
                                       unsigned long row, unsigned long column);

    unsigned long GetSize() const { return static_cast<unsigned long>(mSize); }
    float GetValue(unsigned long row, unsigned long column) const { return mRows[row][column]; }
    float* const* GetRows() const { return mRows; }

protected:
    float** mRows;
    unsigned long long mSize;

private:
    void Allocate();
    float Average(unsigned long long r0, unsigned long long c0, unsigned long long r1,
                  unsigned long long c1, unsigned long long r2, unsigned long long c2,
                  unsigned long long r3, unsigned long long c3) const;
};
