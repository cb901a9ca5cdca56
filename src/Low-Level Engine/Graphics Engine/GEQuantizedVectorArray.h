// The shared table of quantised unit vectors: the grid points of the six faces of the cube
// [-1, 1]³, 41 × 41 per face, each normalised, then one plane per face. Entry i × 246 + face × 41 + j
// for face 0 = -X, 1 = -Y, 2 = -Z, 3 = +X, 4 = +Y, 5 = +Z; on the X faces i runs along y and j along
// z, on the Y faces i along x and j along z, on the Z faces i along x and j along y.
#pragma once

#include "GE3DPlane.h"
#include "GEVector.h"

class GEVector::QuantizedVectorArray
{
public:
    QuantizedVectorArray();

    static constexpr int kGridSize = 41;
    static constexpr int kFaceCount = 6;

    static int Index(int i, int face, int j)
    {
        return i * kGridSize * kFaceCount + face * kGridSize + j;
    }

    GEVector mVectors[kGEQuantizedVectorCount];
    GE3DPlane mFacePlanes[kFaceCount];
};
