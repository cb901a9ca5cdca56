#pragma once

#include <vector>

#include "U2DPoint.h"
#include "UWideString.h"

// The data of line graphs: series of integer (x, y) points with a colour and an on/off flag, and
// graphs that hold series, titles and the combined value ranges a graph control scales its axes
// by. The post-game statistics fill them (x the game time, y a statistic).

constexpr long kUGraphNoSmallest = 2147483647;
constexpr long kUGraphNoLargest = -2147483647L - 1;

// Orders points by x, then by y.
class UUGraphSeriesDataPointSorter
{
public:
    virtual ~UUGraphSeriesDataPointSorter() = default;
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
    {
        return a.mX < b.mX || (a.mX == b.mX && a.mY < b.mY);
    }
};

class UGraphSeries
{
public:
    UGraphSeries();

    // Replaces the last point when it has the same x, appends, sorts and recomputes the ranges.
    void AddDataPoint(const U2DPoint<long>& point);
    // The same as adding each point in turn, in one pass when they come in order.
    void AddDataPoints(const std::vector<U2DPoint<long>>& points);
    // The same, taking the points over (no copy when the series is empty and the points come in
    // x order).
    void AddDataPoints(std::vector<U2DPoint<long>>&& points);
    // One point per x, the largest y of that x, in x order; the ranges recomputed.
    void KeepLargestOfEachX();
    // Removes the point at index, keeping the order; the ranges stay as they were.
    void RemoveDataPoint(unsigned long index);
    U2DPoint<long> GetDataPoint(unsigned long index) const { return mPoints[index]; }
    unsigned long GetDataPointCount() const { return static_cast<unsigned long>(mPoints.size()); }
    const std::vector<U2DPoint<long>>& GetDataPoints() const { return mPoints; }
    // No points and ranges at the extremes; colour and flag stay.
    void ClearAllDataPoints();
    // Room for that many points, so that a series filled point by point grows once.
    void Reserve(unsigned long count) { mPoints.reserve(count); }
    void RecomputeMinMaxValues();

    // The step value at x: 0 before the first point, else the y of the last point at or left of x.
    long GetValueAt(long x) const;

    void SetColor(float red, float green, float blue);
    float GetRed() const { return mRed; }
    float GetGreen() const { return mGreen; }
    float GetBlue() const { return mBlue; }
    bool GetIsEnabled() const { return mEnabled; }
    void SetIsEnabled(bool enabled) { mEnabled = enabled; }

    long GetMinX() const { return mMinX; }
    long GetMaxX() const { return mMaxX; }
    long GetMinY() const { return mMinY; }
    long GetMaxY() const { return mMaxY; }

private:
    void ResetRanges();

    std::vector<U2DPoint<long>> mPoints;
    float mRed;
    float mGreen;
    float mBlue;
    long mMinX;
    long mMaxX;
    long mMinY;
    long mMaxY;
    bool mEnabled;
};

class UGraph
{
public:
    UGraph();

    // Appends a copy and widens the graph's ranges by the series' ranges.
    void AddSeries(const UGraphSeries& series);
    void AddSeries(UGraphSeries&& series);
    const UGraphSeries& GetSeries(unsigned long index) const { return mSeries[index]; }
    unsigned long GetSeriesCount() const { return static_cast<unsigned long>(mSeries.size()); }
    void SetIsSeriesEnabled(unsigned long index, bool enabled);
    // Removes the series at index, keeping the order; the ranges stay as they were.
    void RemoveSeries(unsigned long index);
    // No series and ranges at the extremes; the texts stay.
    void ClearAllSeries();
    void RecomputeMinMaxValues();

    // Appends to result one summed series per index both graphs have, then recomputes result's ranges.
    void CombineGraph(const UGraph& other, UGraph& result) const;
    // Thins every series to one point per x (the largest y of that x); recomputes the ranges.
    void PruneGraph();

    const UWideString& GetTitle() const { return mTitle; }
    const UWideString& GetXAxisText() const { return mXAxisText; }
    const UWideString& GetYAxisText() const { return mYAxisText; }
    void SetTitle(const UWideString& text) { mTitle = text; }
    void SetXAxisText(const UWideString& text) { mXAxisText = text; }
    void SetYAxisText(const UWideString& text) { mYAxisText = text; }

    long GetMinX() const { return mMinX; }
    long GetMaxX() const { return mMaxX; }
    long GetMinY() const { return mMinY; }
    long GetMaxY() const { return mMaxY; }

private:
    void ResetRanges();
    void WidenRanges(const UGraphSeries& series);

    std::vector<UGraphSeries> mSeries;
    UWideString mTitle;
    UWideString mXAxisText;
    UWideString mYAxisText;
    long mMinX;
    long mMaxX;
    long mMinY;
    long mMaxY;
};
