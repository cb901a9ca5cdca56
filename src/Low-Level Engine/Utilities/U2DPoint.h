#pragma once

#include <cmath>
#include <vector>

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

    // The point of the segment from a to b nearest to this point.
    U2DPoint GetClosestPointOnSegment(const U2DPoint& a, const U2DPoint& b) const;
    // The point reached from a towards b by the cosine times this point's distance from a (not
    // clamped at b).
    U2DPoint ProjectOnSegment(float cosine, const U2DPoint& a, const U2DPoint& b) const;
    // The grid points along the segment from this point to `to`, `step` apart along it (each
    // truncated towards zero, a repeat of the point before left out), and `to` itself last.
    void GetLineTiles(const U2DPoint& to, float step, std::vector<U2DPoint>& out) const;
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

    // The point of the rectangle's border nearest to a point (also for a point inside).
    U2DPoint<T> GetClosestPoint(const U2DPoint<T>& point) const;
};

namespace U2DPointDetail {

// The unit vector from a to b; a vector shorter than 0.0001 counts as zero.
template <class T>
void UnitVector(const U2DPoint<T>& a, const U2DPoint<T>& b, float& x, float& y)
{
    x = static_cast<float>(b.mX - a.mX);
    y = static_cast<float>(b.mY - a.mY);
    const float length = std::sqrt(x * x + y * y);
    if (length < 0.0001f) {
        x = 0.0f;
        y = 0.0f;
        return;
    }
    x /= length;
    y /= length;
}

// The squared distance, summed in double precision and rounded to single.
template <class T>
float DistanceSquared(const U2DPoint<T>& a, const U2DPoint<T>& b)
{
    const double dx = static_cast<double>(a.mX) - static_cast<double>(b.mX);
    const double dy = static_cast<double>(a.mY) - static_cast<double>(b.mY);
    return static_cast<float>(dx * dx + dy * dy);
}

} // namespace U2DPointDetail

template <class T>
U2DPoint<T> U2DPoint<T>::ProjectOnSegment(float cosine, const U2DPoint& a, const U2DPoint& b) const
{
    if (a == b)
        return *this;
    const float px = static_cast<float>(mX - a.mX);
    const float py = static_cast<float>(mY - a.mY);
    const float reach = std::sqrt(px * px + py * py) * cosine;
    float vx = 0.0f;
    float vy = 0.0f;
    U2DPointDetail::UnitVector(a, b, vx, vy);
    return U2DPoint(static_cast<T>(a.mX + reach * vx), static_cast<T>(a.mY + reach * vy));
}

template <class T>
void U2DPoint<T>::GetLineTiles(const U2DPoint& to, const float step,
                               std::vector<U2DPoint>& out) const
{
    out.clear();
    // A step that is not positive would never leave the start.
    if (*this != to && step > 0.0f) {
        float ux = 0.0f;
        float uy = 0.0f;
        U2DPointDetail::UnitVector(*this, to, ux, uy);
        const float dx = step * ux;
        const float dy = step * uy;
        // The parameter at which the line reaches the end: along x, else along y.
        float reach = 0.0f;
        if (dx != 0.0f)
            reach = static_cast<float>(to.mX - mX) / dx;
        else if (dy != 0.0f)
            reach = static_cast<float>(to.mY - mY) / dy;
        for (float s = 0.0f; s < reach; s += step) {
            const U2DPoint p(static_cast<T>(static_cast<float>(mX) + s * dx),
                             static_cast<T>(static_cast<float>(mY) + s * dy));
            if (out.empty() || out.back() != p)
                out.push_back(p);
        }
    }
    out.push_back(to);
}

template <class T>
U2DPoint<T> U2DPoint<T>::GetClosestPointOnSegment(const U2DPoint& a, const U2DPoint& b) const
{
    if (*this == a || *this == b)
        return *this;
    if (a == b)
        return a;
    float ux = 0.0f;
    float uy = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    U2DPointDetail::UnitVector(a, *this, ux, uy);
    U2DPointDetail::UnitVector(a, b, vx, vy);
    const float cosine = ux * vx + uy * vy;
    if (cosine >= 0.0f)
        return ProjectOnSegment(cosine, a, b);
    return U2DPointDetail::DistanceSquared(*this, b) < U2DPointDetail::DistanceSquared(*this, a)
               ? b
               : a;
}

template <class T>
U2DPoint<T> U2DRectangle<T>::GetClosestPoint(const U2DPoint<T>& point) const
{
    // The corners in their order of trial; each has its two sides: first the one along x (same
    // y), then the one along y (same x).
    const U2DPoint<T> corners[4] = {U2DPoint<T>(mLeft, mBottom), U2DPoint<T>(mLeft, mTop),
                                    U2DPoint<T>(mRight, mBottom), U2DPoint<T>(mRight, mTop)};
    long nearest = 0;
    float best = U2DPointDetail::DistanceSquared(point, corners[0]);
    for (long i = 1; i < 4; ++i) {
        const float distance = U2DPointDetail::DistanceSquared(point, corners[i]);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    const U2DPoint<T> corner = corners[nearest];
    const U2DPoint<T> alongX(corner.mX == mLeft ? mRight : mLeft, corner.mY);
    const U2DPoint<T> alongY(corner.mX, corner.mY == mBottom ? mTop : mBottom);
    const U2DPoint<T> first = point.GetClosestPointOnSegment(corner, alongX);
    const U2DPoint<T> second = point.GetClosestPointOnSegment(corner, alongY);
    return U2DPointDetail::DistanceSquared(point, first) <
                   U2DPointDetail::DistanceSquared(point, second)
               ? first
               : second;
}
