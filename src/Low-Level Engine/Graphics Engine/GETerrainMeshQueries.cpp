// Height queries and picking on the terrain mesh. They only read the rows and the boundary planes.
#include <cmath>
#include <cstdlib>

#include "GETerrainMesh.h"
#include "UPrefetch.h"

namespace {

// floor(v) for values within the signed 32-bit range; anything else (not-a-number included) gives
// -2^31, which names no tile.
long Floor(float v)
{
    if (v >= -2147483648.0f && v < 2147483648.0f)
        return static_cast<long>(std::floor(v));
    return -2147483648L;
}

// Moves q along the plane's unit normal onto the plane.
void MoveOnto(const GE3DPlane& plane, GE3DPoint& q)
{
    const double d = plane.SignedDistance(q);
    q = GE3DPoint(static_cast<float>(q.x - d * plane.mNormal.x),
                  static_cast<float>(q.y - d * plane.mNormal.y),
                  static_cast<float>(q.z - d * plane.mNormal.z));
}

} // namespace

float GETerrainMesh::GetMeshZ(float x, float y) const
{
    const long c = Floor(x);
    const long r = Floor(y);
    const float fx = x - static_cast<float>(c);
    const float fy = y - static_cast<float>(r);
    // The two point rows of the tile, null where they do not exist.
    const GETMPointRow* const low =
        static_cast<unsigned long>(r) < mPointRowCount ? &mPointRows[r] : nullptr;
    const GETMPointRow* const high =
        static_cast<unsigned long>(r + 1) < mPointRowCount ? &mPointRows[r + 1] : nullptr;
    const auto z = [](const GETMPointRow* row, long col) {
        if (row == nullptr)
            return 0.0f;
        const unsigned long i = static_cast<unsigned long>(col) - row->mFirst;
        return i < row->mCount ? row->mPoints[i].mZ : 0.0f;
    };
    // The tile is split along the diagonal from (c, r) to (c+1, r+1); the height is the plane of the
    // triangle under the point.
    if (fy >= fx)
        return (1.0f - fy) * z(low, c) + (fy - fx) * z(high, c) + fx * z(high, c + 1);
    return (1.0f - fx) * z(low, c) + (fx - fy) * z(low, c + 1) + fy * z(high, c + 1);
}

void GETerrainMesh::PrefetchMeshZ(float x, float y) const
{
    const long c = Floor(x);
    const long r = Floor(y);
    for (long row = r; row <= r + 1; ++row) {
        if (static_cast<unsigned long>(row) >= mPointRowCount)
            continue;
        const GETMPointRow& points = mPointRows[row];
        const unsigned long i = static_cast<unsigned long>(c) - points.mFirst;
        if (i < points.mCount)
            UPrefetch(&points.mPoints[i]);
    }
}

void GETerrainMesh::GetMeshNormal(float x, float y, GEVector& normal) const
{
    const long c = Floor(x);
    const long r = Floor(y);
    const double fx = x - static_cast<float>(c);
    const double fy = y - static_cast<float>(r);
    const auto n = [this](long col, long row) -> const GEVector& {
        const GETMPoint* const point = GetPoint(col, row);
        return point != nullptr && point->mNormal != nullptr ? *point->mNormal
                                                             : GEVector::sZeroVector;
    };
    const GEVector& n00 = n(c, r);
    const GEVector& n10 = n(c + 1, r);
    const GEVector& n01 = n(c, r + 1);
    const GEVector& n11 = n(c + 1, r + 1);
    const auto blend = [&](float a00, float a10, float a01, float a11) {
        return static_cast<float>((1.0 - fy) * ((1.0 - fx) * a00 + fx * a10) +
                                  fy * ((1.0 - fx) * a01 + fx * a11));
    };
    normal = GEVector(blend(n00.x, n10.x, n01.x, n11.x), blend(n00.y, n10.y, n01.y, n11.y),
                      blend(n00.z, n10.z, n01.z, n11.z));
}

void GETerrainMesh::GetClosestTile(const GE3DPoint& point, long& col, long& row) const
{
    // A point outside the map is pulled just inside the nearest boundary: first across the left or
    // right edge, then across the front or back edge.
    GE3DPoint q = point;
    if (mLeftPlane.IsPointOnOrBelowPlane(q)) {
        MoveOnto(mLeftPlane, q);
        q.x += 0.001f;
        q.y += 0.001f;
    } else if (mRightPlane.IsPointOnOrBelowPlane(q)) {
        MoveOnto(mRightPlane, q);
        q.x -= 0.001f;
        q.y -= 0.001f;
    }
    if (mFrontPlane.IsPointOnOrBelowPlane(q)) {
        MoveOnto(mFrontPlane, q);
        q.x += 0.001f;
        q.y -= 0.001f;
    } else if (mBackPlane.IsPointOnOrBelowPlane(q)) {
        MoveOnto(mBackPlane, q);
        q.x -= 0.001f;
        q.y += 0.001f;
    }
    col = Floor(q.x);
    row = Floor(q.y);
}

void GETerrainMesh::GetClosestTile(const GE3DLine& line, long& col, long& row) const
{
    const auto crossing = [&line](const GE3DPlane& plane, float& t) {
        return line.Intersects(plane, t) && t >= 0.0f && t <= 1.0f;
    };
    const auto boundaryTile = [this](const GE3DPoint& p) {
        return GetTile(Floor(p.x), Floor(p.y)) != nullptr;
    };
    float t = 0.0f;
    GE3DPoint hit;
    bool boundary = false;
    if (crossing(mLeftPlane, t) || crossing(mRightPlane, t)) {
        hit = line.GetPoint(t);
        boundary = boundaryTile(hit);
    }
    if (!boundary && (crossing(mFrontPlane, t) || crossing(mBackPlane, t))) {
        hit = line.GetPoint(t);
        boundary = boundaryTile(hit);
    }
    if (boundary) {
        col = Floor(hit.x);
        row = Floor(hit.y);
        return;
    }
    GE3DPoint ground = line.mStart;
    float groundT = 0.0f;
    line.SolveForZ(0.0f, groundT, ground);
    GetClosestTile(ground, col, row);
}

bool GETerrainMesh::Intersects(const GE3DLine& line, float& t) const
{
    const GE3DPoint& start = line.mStart;
    const GEVector& dir = line.mDirection;
    const long startCol = Floor(start.x);
    const long startRow = Floor(start.y);
    const long endCol = Floor(start.x + dir.x);
    const long endRow = Floor(start.y + dir.y);
    const long sx = dir.x < 0.0f ? -1 : 1;
    const long sy = dir.y < 0.0f ? -1 : 1;
    const auto hits = [&](long c, long r) {
        return DoesLineIntersectTile(line, static_cast<unsigned long>(c),
                                     static_cast<unsigned long>(r), t);
    };
    if (hits(startCol, startRow))
        return t <= 1.0f;
    const long colSpan = std::labs(endCol - startCol);
    const long rowSpan = std::labs(endRow - startRow);
    const long lastColumn = mPlayableWidth + mPlayableHeight;
    const long rowCount = static_cast<long>(mTileRowCount);
    const float sideColumn = dir.x >= 0.0f ? 1.0f : 0.0f;
    long c = startCol;
    long r = startRow;
    for (;;) {
        if (std::labs(c - startCol) > colSpan || std::labs(r - startRow) > rowSpan)
            return false;
        // The walk never turns back, so once it has left the map's extent on a side it moves
        // away from, no tile lies ahead.
        if ((sx > 0 && c > lastColumn) || (sx < 0 && c < 0) || (sy > 0 && r >= rowCount) ||
            (sy < 0 && r < 0))
            return false;
        const GE3DLine side(
            GE3DPoint(static_cast<float>(c) + sideColumn, static_cast<float>(r), 0.0f),
            GEVector(0.0f, 1.0f, 0.0f));
        float lineT = 0.0f;
        float sideT = 0.0f;
        if (line.IntersectsIn2D(side, lineT, sideT) && sideT >= -0.00001f && sideT <= 1.0001f)
            c += sx;
        else
            r += sy;
        if (hits(c, r))
            return t <= 1.0f;
    }
}

bool GETerrainMesh::DoesLineIntersectTile(const GE3DLine& line, unsigned long col,
                                          unsigned long row, float& t) const
{
    const long c = static_cast<long>(col);
    const long r = static_cast<long>(row);
    if (GetTile(c, r) == nullptr)
        return false;
    const auto corner = [this](long x, long y) {
        return GE3DPoint(static_cast<float>(x), static_cast<float>(y), GetPoint(x, y)->mZ);
    };
    // Both triangles are split along the diagonal from (c, r+1) to (c+1, r).
    const GE3DPoint triangles[2][3] = {{corner(c, r), corner(c, r + 1), corner(c + 1, r)},
                                       {corner(c, r + 1), corner(c + 1, r + 1), corner(c + 1, r)}};
    for (int k = 0; k < 2; ++k) {
        const GE3DPoint* const tri = triangles[k];
        if (!line.Intersects(GE3DPlane(tri[0], tri[1], tri[2]), t))
            continue;
        const GE3DPoint hit = line.GetPoint(t);
        // Offsets from (c, r) for the first triangle, from (c+1, r+1) towards the tile for the
        // second.
        const double x = k == 0 ? static_cast<double>(hit.x) - c : c + 1.0 - hit.x;
        const double y = k == 0 ? static_cast<double>(hit.y) - r : r + 1.0 - hit.y;
        const double sum = x + y;
        if (sum == 0.0) {
            if (hit == tri[0])
                return true;
            continue;
        }
        const double ratio = x / sum;
        if (sum > 0.0 && sum <= 1.00001 && ratio >= -0.00001 && ratio <= 1.0001)
            return true;
    }
    return false;
}
