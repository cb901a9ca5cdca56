#include "UGraph.h"

#include <algorithm>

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

void UGraphSeries::AddDataPoint(const U2DPoint<long>& point)
{
    if (!mPoints.empty() && mPoints.back().mX == point.mX) {
        mPoints.pop_back();
    }
    mPoints.push_back(point);
    USort(mPoints.begin(), mPoints.end(), UUGraphSeriesDataPointSorter());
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
    for (std::size_t i = 0; i + 1 < mPoints.size(); ++i) {
        if (mPoints[i].mX <= x && mPoints[i + 1].mX > x) {
            return mPoints[i].mY;
        }
    }
    return mPoints.back().mY;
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

bool HasX(const UGraphSeries& series, long x)
{
    for (const U2DPoint<long>& point : series.GetDataPoints()) {
        if (point.mX == x) {
            return true;
        }
    }
    return false;
}

void CollectXs(const UGraphSeries& from, UGraphSeries& xs)
{
    for (const U2DPoint<long>& point : from.GetDataPoints()) {
        if (!HasX(xs, point.mX)) {
            xs.AddDataPoint(point);
        }
    }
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
        UGraphSeries xs;
        CollectXs(mine, xs);
        CollectXs(theirs, xs);
        UGraphSeries sum;
        for (const U2DPoint<long>& point : xs.GetDataPoints()) {
            sum.AddDataPoint(
                U2DPoint<long>(point.mX, mine.GetValueAt(point.mX) + theirs.GetValueAt(point.mX)));
        }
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
        UGraphSeries pruned = series;
        pruned.ClearAllDataPoints();
        const std::vector<U2DPoint<long>>& points = series.GetDataPoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (HasX(pruned, points[i].mX)) {
                continue;
            }
            long largest = points[i].mY;
            for (const U2DPoint<long>& point : points) {
                if (point.mX == points[i].mX && point.mY > largest) {
                    largest = point.mY;
                }
            }
            pruned.AddDataPoint(U2DPoint<long>(points[i].mX, largest));
        }
        series = pruned;
    }
    RecomputeMinMaxValues();
}
