#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "U2DPoint.h"
#include "UList.h"
#include "URandom.h"

// A set of integer grid points for regions of map tiles. One column per x between the smallest and
// the largest x seen; each column keeps its y values as sorted runs of consecutive values, so a
// compact region costs a few runs per column however many tiles it covers. Run nodes come from the
// shared pool UList<U2DSparseArrayPointContainerNode>::sNodePool. Used by one thread at a time.

// One run of consecutive y values, both ends included (mFirst <= mLast).
struct U2DSparseArrayPointContainerNode
{
    long mFirst;
    long mLast;
};

typedef UList<U2DSparseArrayPointContainerNode> U2DSparseArrayPointContainerRunList;

// One column: its runs in ascending order (never overlapping, never touching) and its point count.
class U2DSparseArrayPointContainerListHeader
{
public:
    // Adds y to the runs; the count goes up by one when y was not there yet.
    void Insert(const U2DPoint<long>& point);
    // Adds y, which no point of the column lies above, behind `last` (the column's last run, null
    // while it has none); answers the last run now.
    UListNode<U2DSparseArrayPointContainerNode>* Append(
        UListNode<U2DSparseArrayPointContainerNode>* last, long y);
    // Removes y from the runs; true (and the count goes down by one) when it was there.
    bool Remove(const U2DPoint<long>& point);
    bool Contains(const U2DPoint<long>& point) const;

    // (x, the index-th y in ascending order), or (0, 0) beyond the last.
    U2DPoint<long> GetArrayElement(long x, long index) const;
    // Appends (x, first), (x, first + step), ... for each run in ascending order.
    void BuildPointList(long x, std::vector<U2DPoint<long>>& list, long step) const;
    // Appends (x, smallest y) and (x, largest y).
    void GetOnlyExtremeEdgePoints(long x, std::vector<U2DPoint<long>>& list) const;
    // A random run (every run equally likely), then a random y in it. The column must hold points.
    U2DPoint<long> GetRandomPoint(long x, URandom& random) const;
    long GetRandomIntegerBetween(URandom& random, long low, long high) const;
    long GetRandomNumberBetween(URandom& random, long low, long high) const;

    const U2DSparseArrayPointContainerRunList& GetRuns() const { return mRuns; }
    long GetCount() const { return mCount; }
    bool IsEmpty() const { return mRuns.IsEmpty(); }

private:
    bool AddToRuns(long y);
    bool RemoveFromRuns(long y);

    U2DSparseArrayPointContainerRunList mRuns;
    long mCount = 0;
};

class U2DSparseArrayPointContainer
{
public:
    U2DSparseArrayPointContainer() = default;
    // Copies duplicate every column's runs: two containers never share a column.
    U2DSparseArrayPointContainer(const U2DSparseArrayPointContainer& other);
    U2DSparseArrayPointContainer& operator=(const U2DSparseArrayPointContainer& other);
    virtual ~U2DSparseArrayPointContainer();

    // Building. A point left of the first column whose x is not above 0 is ignored.
    void Insert(const U2DPoint<long>& point);
    // Inserts from the last point to the first.
    void Insert(const std::vector<U2DPoint<long>>& points);
    // Empties the set and fills it with the points; columns from the smallest to the largest x.
    void Create(const std::vector<U2DPoint<long>>& points);
    // The same for points whose y never falls within a column (U2DPointLess order, or any order by
    // rising y; repeats allowed), each column's runs built from its lowest y up without a search;
    // the set is the one Create makes.
    void CreateFromSorted(const std::vector<U2DPoint<long>>& points);
    // Sizes the run-node pool once per program; true when it made the request.
    static bool SetPoolSize(unsigned long objectsPerChunk, unsigned long maximumChunks,
                            unsigned long initialChunks);
    // Grows the columns so that the point's x has one.
    void ExpandArrayForPoint(const U2DPoint<long>& point);
    // Adds the point to the column of that index (which must exist); lowers the set's count by one
    // when the point was already there, which the caller's increment cancels.
    void InsertIntoBucket(long column, const U2DPoint<long>& point);

    // Removing. The columns never shrink and the origin never moves.
    bool Remove(const U2DPoint<long>& point);
    void Clear();

    // Queries.
    bool Contains(const U2DPoint<long>& point) const;
    // The index-th point counted by ascending x, then ascending y; (0, 0) when there is none.
    U2DPoint<long> operator[](long index) const;
    // Every step-th point of each run: descending x, ascending y within a column. A step below 1
    // counts as 1.
    void BuildPointList(std::vector<U2DPoint<long>>& list, long step) const;
    // For each column with points, from the last: (x, smallest y) and (x, largest y).
    void GetOnlyExtremeEdgePoints(std::vector<U2DPoint<long>>& list) const;
    // The point itself when the set is empty or holds it, else the nearest member (squared
    // distance; ties to the first in BuildPointList order).
    U2DPoint<long> GetClosestPoint(const U2DPoint<long>& point) const;
    U2DPoint<long> ComputeCenterPoint(bool snapToMember) const;
    U2DPoint<long> GetRandomPoint(URandom& random) const;
    long GetRandomIntegerBetween(URandom& random, long low, long high) const;
    // Lowest and highest x of the points, visited from the last; false (both (0, 0)) when empty.
    bool GetArrayBoundaryPoints(const std::vector<U2DPoint<long>>& points, U2DPoint<long>& lowest,
                                U2DPoint<long>& highest) const;
    long CountContainerNodes() const;
    std::string DumpPoolStats() const;

    long GetCount() const { return mCount; }
    long GetOrigin() const { return mOrigin; }
    long GetColumnCount() const { return static_cast<long>(mColumns.size()); }
    // The column of that index, or null when it holds no points.
    const U2DSparseArrayPointContainerListHeader* GetColumn(long column) const;

    static bool sPoolSizeSet;

private:
    void CopyFrom(const U2DSparseArrayPointContainer& other);

    std::vector<U2DSparseArrayPointContainerListHeader*> mColumns;
    long mOrigin = 0;
    long mCount = 0;
};

// The mean of the points: (0, 0) for none. Visited from the last to the first, each coordinate is
// divided by the count (as single precision) in double precision and added to a single-precision
// running sum; the sums are converted back (truncated toward zero for integers). With snapToMember a
// mean that is not one of the points becomes the nearest point (squared distance; ties to the first
// in the vector).
template <class T>
U2DPoint<T> U2DComputeCenterPoint(const std::vector<U2DPoint<T>>& points, bool snapToMember)
{
    if (points.empty()) {
        return U2DPoint<T>();
    }
    const float count = static_cast<float>(points.size());
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (std::size_t i = points.size(); i-- > 0;) {
        sumX = static_cast<float>(static_cast<double>(sumX) +
                                  static_cast<double>(points[i].mX) / static_cast<double>(count));
        sumY = static_cast<float>(static_cast<double>(sumY) +
                                  static_cast<double>(points[i].mY) / static_cast<double>(count));
    }
    const U2DPoint<T> mean(static_cast<T>(sumX), static_cast<T>(sumY));
    if (!snapToMember) {
        return mean;
    }
    std::size_t best = 0;
    T bestDistance = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i] == mean) {
            return mean;
        }
        const T dx = points[i].mX - mean.mX;
        const T dy = points[i].mY - mean.mY;
        const T distance = dx * dx + dy * dy;
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return points[best];
}
