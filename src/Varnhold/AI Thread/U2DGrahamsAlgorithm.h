// The Graham scan of the map analysis's hulls: the pivot is the lowest point (the rightmost of the
// lowest on a tie), the others go by angle around it, a point collinear with the pivot and nearer
// to it is dropped, and the scan keeps strict left turns only. The hull therefore runs
// counter-clockwise (y up) from the pivot without collinear vertices. Every step is part of the
// lock-step contract: the angle order is sorted with USort and ties follow the rules below.
#pragma once

#include <cstdint>
#include <vector>

#include "U2DPoint.h"

template <class T>
class U2DGrahamsAlgorithm
{
public:
    struct GAPoint
    {
        int64_t mX;
        int64_t mY;
        // The point's position in the input.
        int64_t mIndex;
        uint8_t mDeleted;
    };

    virtual ~U2DGrahamsAlgorithm() = default;

    // out becomes the hull of in; with fewer than 3 points out is left as it was.
    void Compute(const std::vector<U2DPoint<T>>& in, std::vector<U2DPoint<T>>& out);

    std::vector<GAPoint> mPoints;
    // The deleted marks by input index: the sort moves and copies points, the marks stay here.
    std::vector<uint8_t> mDeleted;
};

extern template class U2DGrahamsAlgorithm<long>;
