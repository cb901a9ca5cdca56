#include "UGraph.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "USort.h"

// ---- series ----

UGraphSeries::UGraphSeries() : mRed(1.0f), mGreen(1.0f), mBlue(1.0f), mEnabled(true)
{
    ResetRanges();
}

void UGraphSeries::ResetRanges()
{
    mMinX = kUGraphNoSmallest;
    mMaxX = kUGraphNoLargest;
    mMinY = kUGraphNoSmallest;
    mMaxY = kUGraphNoLargest;
}

namespace {

// Kept out of AddDataPoint, so that the common in-order add stays a small call.
[[gnu::noinline]] void SortPoints(std::vector<U2DPoint<long>>& points)
{
    USort(points.begin(), points.end(), UUGraphSeriesDataPointSorter());
}

} // namespace

void UGraphSeries::AddDataPoint(const U2DPoint<long>& point)
{
    const UUGraphSeriesDataPointSorter before;
    bool replaced = false;
    U2DPoint<long> old;
    if (!mPoints.empty() && mPoints.back().mX == point.mX) {
        old = mPoints.back();
        mPoints.pop_back();
        replaced = true;
    }
    // A point at or after the last one (the usual case: histories grow in time) keeps the order
    // without a sort, and the ranges grow by it alone unless the replaced point held one of them.
    const bool inOrder = mPoints.empty() || !before(point, mPoints.back());
    mPoints.push_back(point);
    if (!inOrder) {
        SortPoints(mPoints);
        RecomputeMinMaxValues();
        return;
    }
    const bool heldRange = replaced && ((old.mY <= mMinY && point.mY > old.mY) ||
                                        (old.mY >= mMaxY && point.mY < old.mY));
    if (heldRange || mPoints.size() == 1) {
        RecomputeMinMaxValues();
        return;
    }
    mMinX = std::min(mMinX, point.mX);
    mMaxX = std::max(mMaxX, point.mX);
    mMinY = std::min(mMinY, point.mY);
    mMaxY = std::max(mMaxY, point.mY);
}

void UGraphSeries::AddDataPoints(const std::vector<U2DPoint<long>>& points)
{
    mPoints.reserve(mPoints.size() + points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const U2DPoint<long>& point = points[i];
        U2DPoint<long> old;
        const bool replaced = !mPoints.empty() && mPoints.back().mX == point.mX;
        if (replaced) {
            old = mPoints.back();
            mPoints.pop_back();
        }
        const bool inOrder = mPoints.empty() || mPoints.back().mX < point.mX ||
                             (mPoints.back().mX == point.mX && !(point.mY < mPoints.back().mY));
        if (!inOrder) {
            // Out of order: the rest go one by one, each sorted in.
            if (replaced)
                mPoints.push_back(old);
            RecomputeMinMaxValues();
            for (std::size_t j = i; j < points.size(); ++j)
                AddDataPoint(points[j]);
            return;
        }
        mPoints.push_back(point);
    }
    // Every add ends with exact ranges, so one recomputation at the end is the same.
    RecomputeMinMaxValues();
}

void UGraphSeries::AddDataPoints(std::vector<U2DPoint<long>>&& points)
{
    const bool xOrder = std::is_sorted(
        points.begin(), points.end(),
        [](const U2DPoint<long>& a, const U2DPoint<long>& b) { return a.mX < b.mX; });
    if (!mPoints.empty() || !xOrder) {
        AddDataPoints(static_cast<const std::vector<U2DPoint<long>>&>(points));
        return;
    }
    // In x order each add replaces the last point of the same x and keeps the order: the last
    // point of each run of one x stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (kept > 0 && points[kept - 1].mX == points[i].mX) {
            --kept;
        }
        points[kept++] = points[i];
    }
    points.resize(kept);
    mPoints = std::move(points);
    RecomputeMinMaxValues();
}

void UGraphSeries::KeepLargestOfEachX()
{
    // The points are kept sorted, so the sort is only for a series filled out of order.
    if (!std::is_sorted(mPoints.begin(), mPoints.end(), UUGraphSeriesDataPointSorter())) {
        SortPoints(mPoints);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mPoints.size(); ++i) {
        if (i + 1 < mPoints.size() && mPoints[i + 1].mX == mPoints[i].mX) {
            continue;
        }
        mPoints[kept++] = mPoints[i];
    }
    mPoints.resize(kept);
    RecomputeMinMaxValues();
}

void UGraphSeries::RemoveDataPoint(unsigned long index)
{
    if (index < mPoints.size()) {
        mPoints.erase(mPoints.begin() + static_cast<long>(index));
    }
}

void UGraphSeries::ClearAllDataPoints()
{
    mPoints.clear();
    ResetRanges();
}

void UGraphSeries::RecomputeMinMaxValues()
{
    ResetRanges();
    for (const U2DPoint<long>& point : mPoints) {
        if (point.mX < mMinX) {
            mMinX = point.mX;
        }
        if (point.mX > mMaxX) {
            mMaxX = point.mX;
        }
        if (point.mY < mMinY) {
            mMinY = point.mY;
        }
        if (point.mY > mMaxY) {
            mMaxY = point.mY;
        }
    }
}

long UGraphSeries::GetValueAt(long x) const
{
    if (mPoints.empty() || x < mPoints.front().mX) {
        return 0;
    }
    // The points are kept in x order: the last point at or left of x.
    const auto after =
        std::upper_bound(mPoints.begin(), mPoints.end(), x,
                         [](long value, const U2DPoint<long>& point) { return value < point.mX; });
    return (after - 1)->mY;
}

void UGraphSeries::SetColor(float red, float green, float blue)
{
    mRed = red;
    mGreen = green;
    mBlue = blue;
}

// ---- graph ----

UGraph::UGraph()
{
    ResetRanges();
}

void UGraph::ResetRanges()
{
    mMinX = kUGraphNoSmallest;
    mMaxX = kUGraphNoLargest;
    mMinY = kUGraphNoSmallest;
    mMaxY = kUGraphNoLargest;
}

void UGraph::WidenRanges(const UGraphSeries& series)
{
    if (series.GetMinX() < mMinX) {
        mMinX = series.GetMinX();
    }
    if (series.GetMaxX() > mMaxX) {
        mMaxX = series.GetMaxX();
    }
    if (series.GetMinY() < mMinY) {
        mMinY = series.GetMinY();
    }
    if (series.GetMaxY() > mMaxY) {
        mMaxY = series.GetMaxY();
    }
}

void UGraph::AddSeries(const UGraphSeries& series)
{
    mSeries.push_back(series);
    WidenRanges(series);
}

void UGraph::AddSeries(UGraphSeries&& series)
{
    mSeries.push_back(std::move(series));
    WidenRanges(mSeries.back());
}

void UGraph::SetIsSeriesEnabled(unsigned long index, bool enabled)
{
    if (index < mSeries.size()) {
        mSeries[index].SetIsEnabled(enabled);
    }
}

void UGraph::RemoveSeries(unsigned long index)
{
    if (index < mSeries.size()) {
        mSeries.erase(mSeries.begin() + static_cast<long>(index));
    }
}

void UGraph::ClearAllSeries()
{
    mSeries.clear();
    ResetRanges();
}

void UGraph::RecomputeMinMaxValues()
{
    ResetRanges();
    for (const UGraphSeries& series : mSeries) {
        WidenRanges(series);
    }
}

namespace {

// The distinct xs of two series, ascending (each series keeps its points in x order).
std::vector<long> DistinctXs(const UGraphSeries& a, const UGraphSeries& b)
{
    std::vector<long> xs;
    xs.reserve(a.GetDataPointCount() + b.GetDataPointCount());
    const std::vector<U2DPoint<long>>& first = a.GetDataPoints();
    const std::vector<U2DPoint<long>>& second = b.GetDataPoints();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < first.size() || j < second.size()) {
        const bool fromFirst =
            j == second.size() || (i < first.size() && first[i].mX <= second[j].mX);
        const long x = fromFirst ? first[i++].mX : second[j++].mX;
        if (xs.empty() || xs.back() != x) {
            xs.push_back(x);
        }
    }
    return xs;
}

} // namespace

void UGraph::CombineGraph(const UGraph& other, UGraph& result) const
{
    // The sums are made first, so that result may be one of the two graphs.
    const std::size_t count = std::min(mSeries.size(), other.mSeries.size());
    std::vector<UGraphSeries> sums;
    for (std::size_t i = 0; i < count; ++i) {
        const UGraphSeries& mine = mSeries[i];
        const UGraphSeries& theirs = other.mSeries[i];
        const std::vector<long> xs = DistinctXs(mine, theirs);
        std::vector<U2DPoint<long>> summed;
        summed.reserve(xs.size());
        for (const long x : xs) {
            summed.emplace_back(x, mine.GetValueAt(x) + theirs.GetValueAt(x));
        }
        UGraphSeries sum;
        sum.AddDataPoints(std::move(summed));
        sums.push_back(sum);
    }
    for (const UGraphSeries& sum : sums) {
        result.AddSeries(sum);
    }
    result.RecomputeMinMaxValues();
}

void UGraph::PruneGraph()
{
    for (UGraphSeries& series : mSeries) {
        series.KeepLargestOfEachX();
    }
    RecomputeMinMaxValues();
}
