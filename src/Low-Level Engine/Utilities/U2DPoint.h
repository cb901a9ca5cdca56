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

// The tile order of the map analysis's sorted lists: ascending y, and within one y descending x.
struct U2DPointLess
{
    template <class T>
    constexpr bool operator()(const U2DPoint<T>& a, const U2DPoint<T>& b) const
    {
        return a.mY < b.mY || (a.mY == b.mY && a.mX > b.mX);
    }
};

// A rectangle of points, every bound inclusive, stored as largest y, smallest x, largest x,
// smallest y.
template <class T>
struct U2DRectangle
{
    T mTop;
    T mLeft;
    T mRight;
    T mBottom;

    constexpr U2DRectangle() : mTop(0), mLeft(0), mRight(0), mBottom(0) {}
    constexpr U2DRectangle(T top, T left, T right, T bottom)
        : mTop(top), mLeft(left), mRight(right), mBottom(bottom)
    {}

    constexpr bool Contains(const U2DPoint<T>& point) const
    {
        return point.mX >= mLeft && point.mX <= mRight && point.mY >= mBottom && point.mY <= mTop;
    }
    constexpr bool operator==(const U2DRectangle& other) const
    {
        return mTop == other.mTop && mLeft == other.mLeft && mRight == other.mRight &&
               mBottom == other.mBottom;
    }
};
