/*
 * Implements polygons and convex hulls on a point grid: nearest points, containment, centre, area,
 * file storage and the tiles a hull covers. A hull is built by SetPoints, which copies the points,
 * takes their bounds, sorts out duplicates unless told not to, runs the Graham scan and then
 * derives centre and area from the remaining vertices. The queries read the shared vertex list in
 * its stored order, and the hull's containment test and tile filling rely on the convex,
 * counter-clockwise order that the scan leaves.
 */
#include "U2DPolygon.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "GE3DLine.h"
#include "GEVector.h"
#include "U2DGrahamsAlgorithm.h"
#include "USort.h"

namespace {

// The difference is taken in T and only then converted, so large coordinates lying close together
// don't lose their offset to float rounding.
template <class T>
float DistanceSquared(const U2DPoint<T>& a, const U2DPoint<T>& b)
{
    const float dx = static_cast<float>(a.mX - b.mX);
    const float dy = static_cast<float>(a.mY - b.mY);
    return dx * dx + dy * dy;
}

template <class T>
GEVector UnitVector(const U2DPoint<T>& from, const U2DPoint<T>& to)
{
    GEVector v(static_cast<float>(to.mX - from.mX), static_cast<float>(to.mY - from.mY), 0.0f);
    v.Normalize();
    return v;
}

// The cell of a scan coordinate: 0 and below go one further down.
long ScanCell(float v)
{
    // The cast truncates toward zero, so 2.7 gives 2, while 0 gives -1 and -2.0 gives -3.
    return v <= 0.0f ? static_cast<long>(v) - 1 : static_cast<long>(v);
}

long Abs(long v)
{
    return v < 0 ? -v : v;
}

// Sorts many integer points of a small range (map tiles) into U2DPointLess order by two stable
// counting passes, x descending and then y ascending; false, leaving them as they are, for few
// points or a range much wider than their number.
template <class T>
bool CountingSortPoints(std::vector<U2DPoint<T>>& points)
{
    // The compile-time branch also keeps make_unsigned_t from being formed for a floating-point
    // type, which wouldn't compile.
    if constexpr (!std::is_integral_v<T>) {
        return false;
    } else {
        constexpr size_t kFewest = 64;
        const size_t n = points.size();
        if (n < kFewest)
            return false;
        T lowX = points[0].mX;
        T highX = lowX;
        T lowY = points[0].mY;
        T highY = lowY;
        for (const U2DPoint<T>& p : points) {
            lowX = std::min(lowX, p.mX);
            highX = std::max(highX, p.mX);
            lowY = std::min(lowY, p.mY);
            highY = std::max(highY, p.mY);
        }
        // Distances in the unsigned type: defined for any two values.
        using Wide = std::make_unsigned_t<T>;
        const auto from = [](T value, T low) {
            return static_cast<size_t>(static_cast<Wide>(value) - static_cast<Wide>(low));
        };
        // Limits the counter table to a size in proportion to the input: 100 points allow ranges
        // below 656. Beyond that, clearing and summing the counters could cost more than
        // comparing.
        const size_t widest = 4 * n + 256;
        if (from(highX, lowX) >= widest || from(highY, lowY) >= widest)
            return false;
        std::vector<U2DPoint<T>> spare(n);
        std::vector<size_t> starts;
        const auto pass = [&](const std::vector<U2DPoint<T>>& source,
                              std::vector<U2DPoint<T>>& target, size_t span, auto keyOf) {
            // Counts are stored one place up, so after the running sum starts[k] is the first slot
            // of key k. Keys 0, 0 and 2 give counts 0, 2, 0, 1 and then starts 0, 2, 2, 3: key 2
            // goes to slot 2.
            starts.assign(span + 2, 0);
            for (const U2DPoint<T>& p : source)
                ++starts[keyOf(p) + 1];
            for (size_t b = 1; b < starts.size(); ++b)
                starts[b] += starts[b - 1];
            // Reading forward and advancing the slot keeps equal keys in their order. The second
            // pass needs this to preserve the x order within a row.
            for (const U2DPoint<T>& p : source)
                target[starts[keyOf(p)]++] = p;
        };
        // The less significant key goes first. Measuring from highX turns the ascending pass into
        // descending x.
        pass(points, spare, from(highX, lowX),
             [&](const U2DPoint<T>& p) { return from(highX, p.mX); });
        // The y pass comes last because y decides first, and it writes back into points, so no
        // further copy is needed.
        pass(spare, points, from(highY, lowY),
             [&](const U2DPoint<T>& p) { return from(p.mY, lowY); });
        return true;
    }
}

} // namespace

template <class T>
void U2DSortUniquePoints(std::vector<U2DPoint<T>>& points)
{
    // Equal points are alike, so any sort gives the same list.
    if (!CountingSortPoints(points))
        USort(points.begin(), points.end(), U2DPointLess());
    // Equal points are neighbours after the sort, so comparing with the last kept one finds every
    // duplicate. The list is compacted in place.
    size_t kept = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (kept == 0 || points[i] != points[kept - 1])
            points[kept++] = points[i];
    }
    points.resize(kept);
}

template <class T>
U2DRectangle<T> U2DBoundsOf(const std::vector<U2DPoint<T>>& points)
{
    if (points.empty())
        return U2DRectangle<T>();
    // Starting from the first point instead of a zero rectangle keeps the origin out of the
    // bounds. Top is the greatest y, bottom the least.
    U2DRectangle<T> r(points[0].mY, points[0].mX, points[0].mX, points[0].mY);
    for (const U2DPoint<T>& p : points) {
        r.mTop = p.mY > r.mTop ? p.mY : r.mTop;
        r.mBottom = p.mY < r.mBottom ? p.mY : r.mBottom;
        r.mLeft = p.mX < r.mLeft ? p.mX : r.mLeft;
        r.mRight = p.mX > r.mRight ? p.mX : r.mRight;
    }
    return r;
}

// Drops p onto the line through from and to. cosine must belong to the angle at from between p and
// to; times the distance to p it gives the length along the line. For from (0,0), to (10,0), p
// (3,4) and cosine 0.6, the length is 5 * 0.6 = 3 and the result (3,0). Integer types truncate
// toward zero, and the length isn't limited to the edge.
template <class T>
U2DPoint<T> U2DPolygon<T>::ProjectPoint(const U2DPoint<T>& p, float cosine, const U2DPoint<T>& from,
                                        const U2DPoint<T>& to)
{
    if (from == to || p == from || p == to)
        return p;
    const GEVector d = UnitVector(from, to);
    const GEVector toP(static_cast<float>(p.mX - from.mX), static_cast<float>(p.mY - from.mY),
                       0.0f);
    const float length = static_cast<float>(toP.GetMagnitude()) * cosine;
    return U2DPoint<T>(static_cast<T>(static_cast<float>(from.mX) + length * d.x),
                       static_cast<T>(static_cast<float>(from.mY) + length * d.y));
}

// Starts at the vertex nearest to p and projects p onto the two edges that meet there; other edges
// aren't examined. An empty polygon, or a p that is itself that vertex, gives p back.
template <class T>
U2DPoint<T> U2DPolygon<T>::GetClosestOutlinePoint(const U2DPoint<T>& p)
{
    const long i = GetClosestPointIndex(p);
    if (i < 0 || mPoints[static_cast<size_t>(i)] == p)
        return p;
    const long count = static_cast<long>(mPoints.size());
    const U2DPoint<T>& vertex = mPoints[static_cast<size_t>(i)];
    if (count == 1)
        return vertex;
    // The neighbours wrap around, since the last vertex is joined to the first.
    const U2DPoint<T>& prev = mPoints[static_cast<size_t>(i == 0 ? count - 1 : i - 1)];
    const U2DPoint<T>& next = mPoints[static_cast<size_t>(i == count - 1 ? 0 : i + 1)];
    const GEVector u = UnitVector(vertex, p);
    // With two vertices both neighbours are the same point, so one projection is enough. A
    // negative cosine means p lies behind the vertex, which is then the closest point.
    if (count == 2) {
        const float c = static_cast<float>(u.DotProduct(UnitVector(vertex, prev)));
        return c >= 0.0f ? ProjectPoint(p, c, vertex, prev) : vertex;
    }
    const float c1 = static_cast<float>(u.DotProduct(UnitVector(vertex, prev)));
    const float c2 = static_cast<float>(u.DotProduct(UnitVector(vertex, next)));
    U2DPoint<T> a;
    float length = 0.0f;
    if (c1 >= 0.0f) {
        a = ProjectPoint(p, c1, vertex, prev);
        length = DistanceSquared(a, p);
    }
    if (c2 >= 0.0f) {
        const U2DPoint<T> b = ProjectPoint(p, c2, vertex, next);
        if (length == 0.0f || DistanceSquared(b, p) < length)
            return b;
    }
    return c1 >= 0.0f ? a : vertex;
}

// Finds the closest pair of vertices first, then lets each of the two look for a nearer point on
// the other polygon's outline, and keeps the shorter connection. If either polygon is empty, both
// results are default points.
template <class T>
void U2DPolygon<T>::GetClosestPoints(U2DPolygon<T>& other, U2DPoint<T>& here, U2DPoint<T>& there)
{
    here = U2DPoint<T>();
    there = U2DPoint<T>();
    if (mPoints.empty() || other.mPoints.empty())
        return;
    std::multimap<float, std::pair<size_t, size_t>> pairs;
    // The map orders the pairs by distance and keeps equal keys in insertion order, so on a tie
    // the vertex with the higher index wins.
    for (size_t k = mPoints.size(); k-- > 0;) {
        const long j = other.GetClosestPointIndex(mPoints[k]);
        pairs.emplace(DistanceSquared(mPoints[k], other.mPoints[static_cast<size_t>(j)]),
                      std::make_pair(k, static_cast<size_t>(j)));
    }
    const auto [k, j] = pairs.begin()->second;
    const U2DPoint<T> vertex = mPoints[k];
    const U2DPoint<T> otherVertex = other.mPoints[j];
    const U2DPoint<T> a = other.GetClosestOutlinePoint(vertex);
    const U2DPoint<T> b = GetClosestOutlinePoint(otherVertex);
    // On equal distances this polygon's vertex and the other's outline point are kept.
    if (DistanceSquared(otherVertex, b) < DistanceSquared(vertex, a)) {
        here = b;
        there = otherVertex;
    } else {
        here = vertex;
        there = a;
    }
}

template <class T>
U2DPoint<T> U2DPolygon<T>::GetClosestPoint(const U2DPoint<T>& p)
{
    const long i = GetClosestPointIndex(p);
    return i < 0 ? U2DPoint<T>() : mPoints[static_cast<size_t>(i)];
}

// Compares squared distances in T, so no root is needed. The walk goes from the end with a strict
// comparison: if vertices 0 and 3 are equally near, 3 is returned. An empty polygon gives -1,
// which callers test before indexing.
template <class T>
long U2DPolygon<T>::GetClosestPointIndex(const U2DPoint<T>& p)
{
    long best = -1;
    T bestDistance = 0;
    for (size_t i = mPoints.size(); i-- > 0;) {
        const T dx = mPoints[i].mX - p.mX;
        const T dy = mPoints[i].mY - p.mY;
        const T distance = dx * dx + dy * dy;
        if (best < 0 || distance < bestDistance) {
            best = static_cast<long>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Reads into local storage and assigns the members only after the last value has arrived, so a
// failed load leaves the polygon as it was.
template <class T>
ESResult U2DPolygon<T>::Load(FSFile& file)
{
    if (!file.GetIsOpen())
        return keseNotOpen;
    int count = 0;
    ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    if (count < 0)
        return keseBadData;
    // Two coordinates per vertex and four bounds follow, four bytes each.
    const unsigned long needed = (static_cast<unsigned long>(count) * 2 + 4) * 4;
    // Where the file can tell its length, a count that the rest can't hold is refused before the
    // loop: 3 vertices need (3 * 2 + 4) * 4 = 40 bytes. Position is compared with length first,
    // because the unsigned subtraction would wrap. Other kinds of file rely on the read errors
    // alone.
    if (FSFileSpec* const spec = dynamic_cast<FSFileSpec*>(&file)) {
        unsigned long length = 0;
        unsigned long position = 0;
        if (spec->GetLength(length) == keseOK && spec->GetPosition(position) == keseOK &&
            (position > length || needed > length - position))
            return keseBadData;
    }
    std::vector<U2DPoint<T>> points;
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        if ((result = file.Read(x)) != keseOK || (result = file.Read(y)) != keseOK)
            return result;
        points.push_back(U2DPoint<T>(static_cast<T>(x), static_cast<T>(y)));
    }
    int bounds[4] = {};
    for (int& value : bounds) {
        if ((result = file.Read(value)) != keseOK)
            return result;
    }
    mPoints = std::move(points);
    // The order left, bottom, right, top is the one Save writes; both must change together.
    mBounds.mLeft = bounds[0];
    mBounds.mBottom = bounds[1];
    mBounds.mRight = bounds[2];
    mBounds.mTop = bounds[3];
    return keseOK;
}

// Writes the vertex count, the coordinates and the bounds as ints, the layout Load expects. The
// centre isn't stored. The first failed write ends it, with the earlier values already written.
template <class T>
ESResult U2DPolygon<T>::Save(FSFile& file)
{
    if (!file.GetIsOpen())
        return keseNotOpen;
    std::vector<int> values;
    values.push_back(static_cast<int>(mPoints.size()));
    for (const U2DPoint<T>& p : mPoints) {
        values.push_back(static_cast<int>(p.mX));
        values.push_back(static_cast<int>(p.mY));
    }
    values.push_back(static_cast<int>(mBounds.mLeft));
    values.push_back(static_cast<int>(mBounds.mBottom));
    values.push_back(static_cast<int>(mBounds.mRight));
    values.push_back(static_cast<int>(mBounds.mTop));
    for (const int value : values) {
        const ESResult result = file.Write(value);
        if (result != keseOK)
            return result;
    }
    return keseOK;
}

// Counts edge crossings on both sides of p, with coordinates taken relative to p. An odd count on
// the right means inside; counts of different parity mean that p is on an edge, which also counts
// as inside. In the square from (0,0) to (4,4), (2,2) has one crossing on each side, while (4,2)
// has none right and one left.
template <class T>
bool U2DPolygon<T>::Contains(const U2DPoint<T>& p)
{
    const size_t n = mPoints.size();
    if (n == 0)
        return false;
    long right = 0;
    long left = 0;
    for (size_t i = 0; i < n; ++i) {
        const T xi = mPoints[i].mX - p.mX;
        const T yi = mPoints[i].mY - p.mY;
        if (xi == 0 && yi == 0)
            return true;
        const size_t prev = i == 0 ? n - 1 : i - 1;
        const T xp = mPoints[prev].mX - p.mX;
        const T yp = mPoints[prev].mY - p.mY;
        // An end level with p counts as not above in the first test and not below in the second,
        // so a vertex on the ray isn't counted twice where the outline passes through it.
        const bool fromAbove = (yi > 0) != (yp > 0);
        const bool fromBelow = (yi < 0) != (yp < 0);
        // Also rules out level edges, so yp - yi can't be zero in the division below.
        if (!fromAbove && !fromBelow)
            continue;
        const float numerator = static_cast<float>(xi * yp - xp * yi);
        const float x =
            static_cast<float>(static_cast<double>(numerator) / static_cast<double>(yp - yi));
        if (fromAbove && x > 0.0f)
            ++right;
        if (fromBelow && x < 0.0f)
            ++left;
    }
    return (right % 2) != (left % 2) || (right % 2) == 1;
}

template <class T>
void U2DPolygon<T>::ComputeCenter()
{
    if (mPoints.empty()) {
        mCenter = U2DPoint<T>();
        return;
    }
    const double n = static_cast<double>(mPoints.size());
    double sumX = 0.0;
    // sumY is rounded to float after each term while sumX stays double. Since the means are
    // truncated for integer types, changing either precision could move the centre by one.
    float sumY = 0.0f;
    for (const U2DPoint<T>& p : mPoints) {
        // Averages the vertices, not the area, so closely spaced vertices pull the centre toward
        // them. Dividing each term keeps the sums within the coordinates' range.
        sumX += static_cast<double>(p.mX) / n;
        sumY += static_cast<float>(static_cast<double>(p.mY) / n);
    }
    mCenter = U2DPoint<T>(static_cast<T>(sumX), static_cast<T>(sumY));
}

// Leaves the vertices in hull order around the pivot, not in the point order of the first step.
// Bounds and centre aren't updated here.
template <class T>
void U2DPolygon<T>::Sort()
{
    USort(mPoints.begin(), mPoints.end(), U2DPointLess());
    std::vector<U2DPoint<T>> hull;
    U2DGrahamsAlgorithm<T> algorithm;
    algorithm.Compute(mPoints, hull);
    // Compute writes no hull for fewer than three points, so without this test the polygon would
    // lose its vertices.
    if (mPoints.size() >= 3)
        mPoints = std::move(hull);
}

template <class T>
float U2DConvexHull<T>::ComputeArea()
{
    const size_t n = mPoints.size();
    // Without a triangle, the number of points stands in for the area: 0, 1 or 2.
    if (n < 3) {
        mArea = static_cast<float>(n);
        return mArea;
    }
    float sum = 0.0f;
    const double x0 = static_cast<double>(mPoints[0].mX);
    const double y0 = static_cast<double>(mPoints[0].mY);
    // Sums the cross products of the triangles fanned out from vertex 0, halved at the end. The
    // sum is rounded to float at each step, so the order of the walk is part of the result.
    for (size_t i = n - 1; i >= 2; --i) {
        const double term = (static_cast<double>(mPoints[i].mX) - x0) *
                                (static_cast<double>(mPoints[i - 1].mY) - y0) -
                            (static_cast<double>(mPoints[i - 1].mX) - x0) *
                                (static_cast<double>(mPoints[i].mY) - y0);
        sum = static_cast<float>(static_cast<double>(sum) + term);
    }
    mArea = 0.5f * sum;
    return mArea;
}

// Rebuilds the hull and returns its area. Pass sorted as true only for a list already in
// U2DPointLess order and free of duplicates, as that step is then skipped. points must not be this
// object's own mPoints, which Clear empties first.
template <class T>
float U2DConvexHull<T>::SetPoints(const std::vector<U2DPoint<T>>& points, bool sorted)
{
    Clear();
    mPoints = points;
    // Taking the bounds before the scan gives the same rectangle, since the outermost points stay
    // on the hull.
    if (!mPoints.empty())
        mBounds = U2DBoundsOf(mPoints);
    Compute(sorted);
    return ComputeArea();
}

template <class T>
void U2DConvexHull<T>::Compute(bool sorted)
{
    if (!sorted)
        U2DSortUniquePoints(mPoints);
    // One or two points are kept as they are, because the scan would return an empty list for
    // them.
    if (mPoints.size() > 2) {
        U2DGrahamsAlgorithm<T> algorithm;
        std::vector<U2DPoint<T>> hull;
        algorithm.Compute(mPoints, hull);
        mPoints = std::move(hull);
    }
    // Comes after the scan, so that only hull vertices enter the mean.
    this->ComputeCenter();
}

// Tests p against each edge from prev to v and rejects it as soon as it lies strictly to the
// right. For the edge (0,0) to (4,0), the point (2,-1) gives 4 and is outside, (2,1) gives -4.
// Zero means on the edge's line and doesn't reject. This needs counter-clockwise vertices.
template <class T>
bool U2DConvexHull<T>::Contains(const U2DPoint<T>& p)
{
    const size_t n = mPoints.size();
    if (n == 0)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const U2DPoint<T>& v = mPoints[i];
        const U2DPoint<T>& prev = mPoints[i == 0 ? n - 1 : i - 1];
        const double value =
            static_cast<double>(prev.mX - v.mX) * static_cast<double>(p.mY - v.mY) -
            static_cast<double>(p.mX - v.mX) * static_cast<double>(prev.mY - v.mY);
        if (value > 0.0)
            return false;
    }
    return true;
}

// Traces the outline edge by edge, each one widening the leftmost and rightmost cell of the rows
// it touches. Rows already in the map are kept and widened too.
template <class T>
void U2DConvexHull<T>::GetScanLines(std::map<long, std::pair<long, long>>& rows)
{
    const size_t n = mPoints.size();
    for (size_t i = 0; i < n; ++i) {
        const U2DPoint<T>& a = mPoints[i];
        const U2DPoint<T>& b = mPoints[i + 1 == n ? 0 : i + 1];
        const GE3DLine edge(
            GE3DPoint(static_cast<float>(a.mX), static_cast<float>(a.mY), 0.0f),
            GEVector(static_cast<float>(b.mX - a.mX), static_cast<float>(b.mY - a.mY), 0.0f));
        AddScanLine(edge, rows);
    }
}

// Walks the cells along the edge, one step in x or y at a time. The edge's direction must be the
// full offset to its end, since the last cell is computed from it.
template <class T>
void U2DConvexHull<T>::AddScanLine(const GE3DLine& edge,
                                   std::map<long, std::pair<long, long>>& rows)
{
    const long startX = ScanCell(edge.mStart.x);
    const long startY = ScanCell(edge.mStart.y);
    const long endX = ScanCell(edge.mStart.x + edge.mDirection.x);
    const long endY = ScanCell(edge.mStart.y + edge.mDirection.y);
    const long stepX = edge.mDirection.x < 0.0f ? -1 : 1;
    const long stepY = edge.mDirection.y < 0.0f ? -1 : 1;
    long cx = startX;
    long cy = startY;
    // Each turn moves one cell away from the start on one axis, so the walk ends once it passes
    // the end cell on either.
    while (Abs(cx - startX) <= Abs(endX - startX) && Abs(cy - startY) <= Abs(endY - startY)) {
        const auto found = rows.find(cy);
        if (found == rows.end()) {
            rows.emplace(cy, std::make_pair(cx, cx));
        } else {
            found->second.first = cx < found->second.first ? cx : found->second.first;
            found->second.second = cx > found->second.second ? cx : found->second.second;
        }
        // The vertical line stands on the side of the cell toward which the edge runs. If the edge
        // crosses it within the cell's height, the walk goes sideways, otherwise to the next row.
        // From (1,1) to (3,2) the line x = 2 is met at height 0.5, so the next cell is x = 2. The
        // small margins let a crossing at a corner count as sideways.
        const float lineX = static_cast<float>(edge.mDirection.x < 0.0f ? cx : cx + 1);
        const GE3DLine vertical(GE3DPoint(lineX, static_cast<float>(cy), 0.0f),
                                GEVector(0.0f, 1.0f, 0.0f));
        float t = 0.0f;
        float s = 0.0f;
        if (edge.IntersectsIn2D(vertical, t, s) && s >= -0.00001f && s <= 1.0001f)
            cx += stepX;
        else
            cy += stepY;
    }
}

// Fills each row between its outermost cells, which is right only because a convex shape has no
// gaps in a row. Tiles are appended by ascending y and then x; out isn't cleared.
template <class T>
void U2DConvexHull<T>::GetTiles(std::vector<U2DPoint<T>>& out)
{
    std::map<long, std::pair<long, long>> rows;
    GetScanLines(rows);
    for (const auto& [y, range] : rows) {
        for (long x = range.first; x <= range.second; ++x)
            out.push_back(U2DPoint<T>(static_cast<T>(x), static_cast<T>(y)));
    }
}

// Also resets bounds, centre and area, so SetPoints with an empty list doesn't keep the old
// bounds.
template <class T>
void U2DConvexHull<T>::Clear()
{
    mPoints.clear();
    mBounds = U2DRectangle<T>();
    mCenter = U2DPoint<T>();
    mArea = 0.0f;
}

// The template bodies are in this source file, so only long coordinates are available to other
// sources.
template void U2DSortUniquePoints(std::vector<U2DPoint<long>>& points);
template U2DRectangle<long> U2DBoundsOf(const std::vector<U2DPoint<long>>& points);
template class U2DPolygon<long>;
template class U2DConvexHull<long>;
