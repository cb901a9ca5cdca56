#pragma once

// A point of two coordinates of one type: tile positions use U2DPoint<long>, screen and map
// positions U2DPoint<float>.
template <class T>
struct U2DPoint
{
    T mX;
    T mY;

    constexpr U2DPoint() : mX(0), mY(0) {}
    constexpr U2DPoint(T x, T y) : mX(x), mY(y) {}

    constexpr bool operator==(const U2DPoint& other) const
    {
        return mX == other.mX && mY == other.mY;
    }
    constexpr bool operator!=(const U2DPoint& other) const { return !(*this == other); }
};
