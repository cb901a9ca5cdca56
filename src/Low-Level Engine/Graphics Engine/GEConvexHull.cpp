/*
 * Reduces a set of points to its convex outline and finds the outline's area, centre, containment
 * of a point and the tiles under its edges. SetPoints drives the work: it copies the points, takes
 * the bounds, has Compute replace mPoints by the scan's result and then measures the area.
 * ComputeArea, Contains and GetScanLines walk mPoints in order, so they depend on the outline left
 * there.
 */
#include "GEConvexHull.h"

#include <algorithm>
#include <cmath>

#include "GE3DLine.h"
#include "USort.h"

namespace {

// A point of the scan: its input position keeps the removal marks while the sort moves points.
struct GAPoint
{
    U2DPoint<float> mPoint;
    long mIndex;
};

// Positive when the way from o over a to b turns left: (0, 0), (1, 0), (0, 1) gives 1. Zero means
// collinear.
double Cross(const U2DPoint<float>& o, const U2DPoint<float>& a, const U2DPoint<float>& b)
{
    return (static_cast<double>(a.mX) - o.mX) * (static_cast<double>(b.mY) - o.mY) -
           (static_cast<double>(b.mX) - o.mX) * (static_cast<double>(a.mY) - o.mY);
}

// The angle order around the pivot. Of two points collinear with the pivot the nearer one is
// marked removed; of two equally far the one with the lower input index.
class GAAngleCompare
{
public:
    GAAngleCompare(const U2DPoint<float>& pivot, std::vector<unsigned char>& removed)
        : mPivot(pivot), mRemoved(removed)
    {}

    // Sorting also fills the marks, which sit behind a reference so that copies of the comparer
    // write to the same list.
    bool operator()(const GAPoint& a, const GAPoint& b) const
    {
        const double c = Cross(mPivot, a.mPoint, b.mPoint);
        if (c > 0.0)
            return true;
        if (c < 0.0)
            return false;
        // The pivot is the lowest point, so collinear points lie on one ray from it and the
        // offsets per axis rank their distance without a root. From (0, 0), the point (1, 1) is
        // marked and sorts before (2, 2).
        const float dx = std::fabs(a.mPoint.mX - mPivot.mX) - std::fabs(b.mPoint.mX - mPivot.mX);
        const float dy = std::fabs(a.mPoint.mY - mPivot.mY) - std::fabs(b.mPoint.mY - mPivot.mY);
        if (dx < 0.0f || dy < 0.0f) {
            mRemoved[static_cast<size_t>(a.mIndex)] = 1;
            return true;
        }
        if (dx > 0.0f || dy > 0.0f) {
            mRemoved[static_cast<size_t>(b.mIndex)] = 1;
            return false;
        }
        // A sort may compare an element with itself; without this check that would remove a point
        // that has no duplicate.
        if (a.mIndex != b.mIndex)
            mRemoved[static_cast<size_t>(std::min(a.mIndex, b.mIndex))] = 1;
        return false;
    }

private:
    U2DPoint<float> mPivot;
    std::vector<unsigned char>& mRemoved;
};

} // namespace

void GEGrahamScan(const std::vector<U2DPoint<float>>& in, std::vector<U2DPoint<float>>& out)
{
    if (in.size() < 3)
        return;
    std::vector<GAPoint> points;
    points.reserve(in.size());
    size_t pivot = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        points.push_back({in[i], static_cast<long>(i)});
        const U2DPoint<float>& best = in[pivot];
        if (in[i].mY < best.mY || (in[i].mY == best.mY && in[i].mX > best.mX))
            pivot = i;
    }
    // mIndex moves along, so the marks still refer to input positions. The pivot stays out of the
    // sort and is therefore never marked.
    std::swap(points[0], points[pivot]);
    std::vector<unsigned char> removed(in.size(), 0);
    USort(points.begin() + 1, points.end(), GAAngleCompare(points[0].mPoint, removed));
    std::vector<U2DPoint<float>> kept;
    kept.reserve(points.size());
    for (const GAPoint& p : points) {
        if (removed[static_cast<size_t>(p.mIndex)] == 0)
            kept.push_back(p.mPoint);
    }
    out.clear();
    // For (0, 0), (2, 0), (2, 2), (0, 2) and (1, 0.5) the pivot is (2, 0). The point (1, 0.5) is
    // pushed after (0, 2) and popped when (0, 0) arrives, because the cross product there is -2.
    for (const U2DPoint<float>& q : kept) {
        // Pops the top while it makes no strict left turn towards the new point.
        while (out.size() >= 2 && Cross(out[out.size() - 2], out.back(), q) <= 0.0)
            out.pop_back();
        out.push_back(q);
    }
}

float GEConvexHull::SetPoints(const std::vector<U2DPoint<float>>& points, const bool presorted)
{
    mPoints = points;
    mBounds = U2DRectangle<float>();
    if (!mPoints.empty()) {
        mBounds = U2DRectangle<float>(mPoints[0].mY, mPoints[0].mX, mPoints[0].mX, mPoints[0].mY);
        for (const U2DPoint<float>& p : mPoints) {
            mBounds.mTop = std::max(mBounds.mTop, p.mY);
            mBounds.mLeft = std::min(mBounds.mLeft, p.mX);
            mBounds.mRight = std::max(mBounds.mRight, p.mX);
            mBounds.mBottom = std::min(mBounds.mBottom, p.mY);
        }
    }
    Compute(presorted);
    return ComputeArea();
}

void GEConvexHull::Compute(const bool presorted)
{
    if (!presorted) {
        // std::unique drops only neighbouring duplicates, so the sort has to come first.
        USort(mPoints.begin(), mPoints.end(), U2DPointLess());
        mPoints.erase(std::unique(mPoints.begin(), mPoints.end()), mPoints.end());
    }
    // GEGrahamScan leaves its output alone below three points, so without this check one or two
    // points would be replaced by an empty hull.
    if (mPoints.size() > 2) {
        std::vector<U2DPoint<float>> hull;
        GEGrahamScan(mPoints, hull);
        mPoints = std::move(hull);
    }
    ComputeCenter();
}

float GEConvexHull::ComputeArea()
{
    const size_t n = mPoints.size();
    if (n < 3) {
        mArea = static_cast<float>(n);
        return mArea;
    }
    double sum = 0.0;
    // Adds a fan of triangles around point 0, taken against the outline's direction: the unit
    // square sums to -2 and has area -1. The return above also keeps n - 1 from wrapping for an
    // empty outline.
    for (size_t i = n - 1; i >= 2; --i)
        sum += Cross(mPoints[0], mPoints[i], mPoints[i - 1]);
    mArea = static_cast<float>(0.5 * sum);
    return mArea;
}

void GEConvexHull::ComputeCenter()
{
    mCenter = U2DPoint<float>();
    if (mPoints.empty())
        return;
    double x = 0.0;
    double y = 0.0;
    for (const U2DPoint<float>& p : mPoints) {
        x += p.mX;
        y += p.mY;
    }
    const double n = static_cast<double>(mPoints.size());
    mCenter = U2DPoint<float>(static_cast<float>(x / n), static_cast<float>(y / n));
}

bool GEConvexHull::Contains(const U2DPoint<float>& point) const
{
    const size_t n = mPoints.size();
    if (n == 0)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const U2DPoint<float>& previous = mPoints[i == 0 ? n - 1 : i - 1];
        // Looking from a corner back to the previous one, the inside of a counter-clockwise
        // outline is on the right, so a left turn means outside.
        if (Cross(mPoints[i], previous, point) > 0.0)
            return false;
    }
    return true;
}

long GEConvexHull::ScanTile(const float v)
{
    // The cast cuts towards zero, so 2.7 is in tile 2 and -0.5 in -1; whole numbers from 0 down go
    // one lower, -2 into -3.
    const long whole = static_cast<long>(v);
    return v <= 0.0f ? whole - 1 : whole;
}

void GEConvexHull::AddScanLine(const GE3DLine& edge, std::map<long, std::pair<long, long>>& rows)
{
    const long startX = ScanTile(edge.mStart.x);
    const long startY = ScanTile(edge.mStart.y);
    // The walk ends once the column or row passes the end tile, and each pass moves one of them by
    // one. An edge from (0.5, 0.5) by (2, 1) visits (0, 0), (1, 0), (1, 1) and (2, 1), giving row
    // 0 columns 0 to 1 and row 1 columns 1 to 2.
    const long budgetX = std::labs(ScanTile(edge.mStart.x + edge.mDirection.x) - startX);
    const long budgetY = std::labs(ScanTile(edge.mStart.y + edge.mDirection.y) - startY);
    const long stepX = edge.mDirection.x < 0.0f ? -1 : 1;
    const long stepY = edge.mDirection.y < 0.0f ? -1 : 1;
    long c = startX;
    long r = startY;
    while (std::labs(c - startX) <= budgetX && std::labs(r - startY) <= budgetY) {
        const auto found = rows.find(r);
        if (found == rows.end()) {
            rows.emplace(r, std::make_pair(c, c));
        } else {
            // rows may already hold other edges, so a range is widened and never reset.
            found->second.first = std::min(found->second.first, c);
            found->second.second = std::max(found->second.second, c);
        }
        // Steps across the tile's vertical side when the edge crosses it, else to the next row.
        const float sideX = static_cast<float>(stepX < 0 ? c : c + 1);
        const GE3DLine side(GE3DPoint(sideX, static_cast<float>(r), 0.0f),
                            GEVector(0.0f, 1.0f, 0.0f));
        float t = 0.0f;
        float s = 0.0f;
        if (edge.IntersectsIn2D(side, t, s) && s >= -0.00001f && s <= 1.0001f)
            c += stepX;
        else
            r += stepY;
    }
}

void GEConvexHull::GetScanLines(std::map<long, std::pair<long, long>>& rows) const
{
    const size_t n = mPoints.size();
    for (size_t i = 0; i < n; ++i) {
        const U2DPoint<float>& a = mPoints[i];
        const U2DPoint<float>& b = mPoints[i + 1 == n ? 0 : i + 1];
        // The direction is the full vector to the next point, not a unit one, because AddScanLine
        // takes start + direction as the end.
        AddScanLine(GE3DLine(GE3DPoint(a.mX, a.mY, 0.0f), GEVector(b.mX - a.mX, b.mY - a.mY, 0.0f)),
                    rows);
    }
}
