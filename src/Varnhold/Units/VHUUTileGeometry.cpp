#include "VHUUTileGeometry.h"

#include <algorithm>
#include <cmath>

#include "UMFastMath.h"
#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// The direction offsets in direction order.
constexpr long kOffsets[8][2] = {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1},
                                 {0, 1},  {1, 1},  {1, 0},   {1, -1}};
// The clockwise cycle of the directions and each direction's place in it.
constexpr long kClockwise[8] = {0, 4, 5, 6, 7, 3, 2, 1};
constexpr long kCyclePlace[8] = {0, 7, 6, 5, 1, 2, 3, 4};

// One half of a tile line, written as (major, minor) pairs and stored as tiles. A half that keeps
// to shared edges closes any diagonal step that the corner rules leave open (a remainder of two
// or three tiles can leave one) with the corner on the previous tile's minor coordinate.
class LineHalf
{
public:
    LineHalf(VHTileList& tiles, bool majorIsX, bool fillGaps)
        : mTiles(tiles), mMajorIsX(majorIsX), mFillGaps(fillGaps)
    {}
    void Add(long major, long minor)
    {
        if (mFillGaps && !mTiles.empty()) {
            const long lastMajor = mMajorIsX ? mTiles.back().mX : mTiles.back().mY;
            const long lastMinor = mMajorIsX ? mTiles.back().mY : mTiles.back().mX;
            const long stepMajor = major - lastMajor;
            const long stepMinor = minor - lastMinor;
            if ((stepMajor == 1 || stepMajor == -1) && (stepMinor == 1 || stepMinor == -1))
                Store(major, lastMinor);
        }
        Store(major, minor);
    }

private:
    void Store(long major, long minor)
    {
        if (mMajorIsX)
            mTiles.emplace_back(major, minor);
        else
            mTiles.emplace_back(minor, major);
    }

    VHTileList& mTiles;
    const bool mMajorIsX;
    const bool mFillGaps;
};

// The far half of a line is built here before it is reversed onto the output; one per thread so
// that the renderer and the simulation may draw lines at once.
thread_local VHTileList tFarHalf;

// The decision cases of the double step.
enum class Step
{
    kFlat,   // shallow, d < 0: both tiles on the cursor's minor
    kRise,   // shallow, 0 <= d < 2n, and steep, d < 1 and d < t: the second tile rises
    kBoth,   // shallow, d >= 2n, and steep, d < 1 and d >= t: both tiles risen once
    kDouble, // steep, d >= 1: the tiles rise once and twice
};

} // namespace

long VHFloorToTile(float value)
{
    constexpr float kLimit = 2147483648.0f;
    if (!(value > -kLimit && value < kLimit))
        return -2147483648L;
    return static_cast<long>(std::floor(value));
}

void VHGetTileLine(long x0, long y0, long x1, long y1, VHTileList& tiles, bool withEnds,
                   bool diagonal)
{
    tiles.clear();
    const long dx = x1 - x0;
    const long dy = y1 - y0;
    const long adx = dx < 0 ? -dx : dx;
    const long ady = dy < 0 ? -dy : dy;
    tiles.reserve(static_cast<size_t>(adx + ady + 2));
    const bool majorIsX = adx >= ady;
    const long bigN = majorIsX ? adx : ady;
    const long n = majorIsX ? ady : adx;
    const long major0 = majorIsX ? x0 : y0;
    const long minor0 = majorIsX ? y0 : x0;
    const long major1 = majorIsX ? x1 : y1;
    const long minor1 = majorIsX ? y1 : x1;
    // The first tile is the near end unless the second has the smaller major coordinate.
    const bool firstIsNear = major0 <= major1;
    const long s = ((dx >= 0) == (dy >= 0)) ? 1 : -1;
    long m = firstIsNear ? major0 : major1;
    long a = firstIsNear ? minor0 : minor1;
    long m2 = firstIsNear ? major1 : major0;
    long c = firstIsNear ? minor1 : minor0;

    VHTileList& farTiles = tFarHalf;
    farTiles.clear();
    LineHalf nearHalf(tiles, majorIsX, !diagonal);
    LineHalf farHalf(farTiles, majorIsX, !diagonal);
    if (withEnds) {
        nearHalf.Add(m, a);
        farHalf.Add(m2, c);
    }
    if (bigN == 1 && n == 1 && !diagonal)
        nearHalf.Add(m + 1, a);
    if (bigN >= 1) {
        const long fullSteps = (bigN - 1) / 4;
        const long rest = (bigN - 1) % 4;
        const bool shallow = 2 * n < bigN;
        long d = shallow ? 4 * n - bigN : 4 * n - 3 * bigN;
        const long t = 2 * (n - bigN);
        const auto classify = [&]() {
            if (shallow)
                return d < 0 ? Step::kFlat : (d < 2 * n ? Step::kRise : Step::kBoth);
            if (d < 1)
                return d < t ? Step::kRise : Step::kBoth;
            return Step::kDouble;
        };
        for (long step = 0; step < fullSteps; ++step) {
            switch (classify()) {
            case Step::kFlat:
                nearHalf.Add(m + 1, a);
                nearHalf.Add(m + 2, a);
                farHalf.Add(m2 - 1, c);
                farHalf.Add(m2 - 2, c);
                d += 4 * n;
                break;
            case Step::kRise:
                nearHalf.Add(m + 1, a);
                if (!diagonal)
                    nearHalf.Add(shallow ? m + 1 : m + 2, shallow ? a + s : a);
                nearHalf.Add(m + 2, a + s);
                farHalf.Add(m2 - 1, c);
                if (!diagonal)
                    farHalf.Add(shallow ? m2 - 1 : m2 - 2, shallow ? c - s : c);
                farHalf.Add(m2 - 2, c - s);
                a += s;
                c -= s;
                d += 4 * n - 2 * bigN;
                break;
            case Step::kBoth:
                if (!diagonal)
                    nearHalf.Add(m + 1, a);
                nearHalf.Add(m + 1, a + s);
                nearHalf.Add(m + 2, a + s);
                if (!diagonal)
                    farHalf.Add(m2 - 1, c);
                farHalf.Add(m2 - 1, c - s);
                farHalf.Add(m2 - 2, c - s);
                a += s;
                c -= s;
                d += 4 * n - 2 * bigN;
                break;
            case Step::kDouble:
                if (!diagonal)
                    nearHalf.Add(m + 1, a);
                nearHalf.Add(m + 1, a + s);
                if (!diagonal)
                    nearHalf.Add(m + 1, a + 2 * s);
                nearHalf.Add(m + 2, a + 2 * s);
                if (!diagonal)
                    farHalf.Add(m2 - 1, c);
                farHalf.Add(m2 - 1, c - s);
                if (!diagonal)
                    farHalf.Add(m2 - 1, c - 2 * s);
                farHalf.Add(m2 - 2, c - 2 * s);
                a += 2 * s;
                c -= 2 * s;
                d += 4 * (n - bigN);
                break;
            }
            m += 2;
            m2 -= 2;
        }
        if (rest == 0) {
            // The halves meet between major m and m + 1; a step of the minor there needs a
            // corner when the line keeps to shared edges.
            if (fullSteps >= 1 && !diagonal && a != c)
                nearHalf.Add(m + 1, a);
        } else {
            const Step kind = classify();
            long first = a;
            long second = a;
            long far = c;
            switch (kind) {
            case Step::kFlat: break;
            case Step::kRise: second = a + s; break;
            case Step::kBoth:
                first = a + s;
                second = a + s;
                far = (shallow || d > t) ? c - s : c;
                break;
            case Step::kDouble:
                first = a + s;
                second = a + 2 * s;
                far = c - s;
                break;
            }
            if (!diagonal && (kind == Step::kBoth || kind == Step::kDouble))
                nearHalf.Add(m + 1, a);
            nearHalf.Add(m + 1, first);
            if (!diagonal && kind == Step::kDouble)
                nearHalf.Add(m + 2, a + s);
            if (rest >= 2) {
                if (!diagonal && kind == Step::kRise)
                    nearHalf.Add(m + 1, a + s);
                nearHalf.Add(m + 2, second);
                if (!diagonal && kind == Step::kBoth && !shallow)
                    nearHalf.Add(m + 2, a + 2 * s);
                if (!diagonal && kind == Step::kDouble)
                    nearHalf.Add(m + 2, a + 3 * s);
            }
            if (rest == 3) {
                if (!diagonal &&
                    (kind == Step::kDouble || (kind == Step::kBoth && !shallow && d > t)))
                    farHalf.Add(m2 - 1, c);
                farHalf.Add(m2 - 1, far);
            }
        }
    }
    // With two or three tiles left over the halves can meet diagonally; a line that keeps to
    // shared edges gets the corner on the near half's row there.
    if (!diagonal && !tiles.empty() && !farTiles.empty()) {
        const U2DPoint<long> nearLast = tiles.back();
        const U2DPoint<long> farLast = farTiles.back();
        const long gapX = farLast.mX - nearLast.mX;
        const long gapY = farLast.mY - nearLast.mY;
        if ((gapX == 1 || gapX == -1) && (gapY == 1 || gapY == -1)) {
            if (majorIsX)
                tiles.emplace_back(farLast.mX, nearLast.mY);
            else
                tiles.emplace_back(nearLast.mX, farLast.mY);
        }
    }
    // Near half, then the far half from the middle back to its end.
    tiles.insert(tiles.end(), farTiles.rbegin(), farTiles.rend());
    if (!firstIsNear)
        std::reverse(tiles.begin(), tiles.end());
}

long VHGetTileDirection(long x0, long y0, long x1, long y1)
{
    const double angle = UMArcTan2(static_cast<float>(x0 - x1), static_cast<float>(y1 - y0));
    constexpr double kEighthPi = 0.39269909262657166;
    constexpr double kFourOverPi = 1.2732394933700562;
    if (angle > kEighthPi)
        return static_cast<long>((angle - kEighthPi) * kFourOverPi);
    if (angle < -kEighthPi) {
        const long v = static_cast<long>((angle + kEighthPi) * -kFourOverPi) + 5;
        return v >= 8 ? 3 : v;
    }
    return 4;
}

void VHGetNextTile(const U2DPoint<long>& tile, U2DPoint<long>& out, long direction, long distance)
{
    VHGetTileInDirection(tile.mX, tile.mY, &out.mX, &out.mY, direction, distance);
}

void VHGetTileInDirection(long x, long y, long* outX, long* outY, long direction, long distance)
{
    long dx = 0;
    long dy = 0;
    if (direction >= 0 && direction < 8) {
        dx = kOffsets[direction][0] * distance;
        dy = kOffsets[direction][1] * distance;
    }
    *outX = x + dx;
    *outY = y + dy;
}

long VHTurnDirection(long direction, long steps, bool clockwise)
{
    if (direction < 0 || direction >= 8)
        return direction;
    long turn = steps % 8;
    if (!clockwise)
        turn = -turn;
    const long place = ((kCyclePlace[direction] + turn) % 8 + 8) % 8;
    return kClockwise[place];
}

long VHTurnAway(long direction, long spread)
{
    VHSimulationHost& simulation = VHSimulation();
    const long r = simulation.GetRandom(0L, 2 * spread + 1);
    const long sense = simulation.GetRandom(0L, 1L);
    const long k = r - spread + 4;
    if (k <= 0 || direction < 0 || direction >= 8)
        return direction;
    return VHTurnDirection(direction, k % 8, sense != 0);
}

void VHGetSquareRing(long x0, long y0, long width, long height, VHTileList& tiles)
{
    tiles.clear();
    for (long y = y0; y < y0 + height; ++y) {
        tiles.emplace_back(x0 - 1, y);
        tiles.emplace_back(x0 + width, y);
    }
    for (long x = x0; x < x0 + width; ++x) {
        tiles.emplace_back(x, y0 - 1);
        tiles.emplace_back(x, y0 + height);
    }
}

void VHGetSideTiles(long x0, long y0, long size, VHTileList& tiles)
{
    VHGetSquareRing(x0, y0, size, size, tiles);
}

bool VHTileHoldsBlockingUnit(long x, long y)
{
    const VHMap* const map = WorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr)
        return false;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        if (unit != nullptr && unit->mUnitClass != nullptr && unit->mUnitClass->mInSet9)
            return true;
    }
    return false;
}

bool VHIsCornerBlocked(long x1, long y1, long x2, long y2)
{
    return VHTileHoldsBlockingUnit(x1, y1) && VHTileHoldsBlockingUnit(x2, y2);
}

void VHGetRingCorners(bool keepAllCorners, long x0, long y0, long width, long height,
                      VHTileList& tiles)
{
    tiles.clear();
    const long right = x0 + width;
    const long top = y0 + height;
    const long corners[4][6] = {
        {x0 - 1, y0 - 1, x0 - 1, y0, x0, y0 - 1},
        {x0 - 1, top, x0 - 1, top - 1, x0, top},
        {right, y0 - 1, right, y0, right - 1, y0 - 1},
        {right, top, right - 1, top, right, top - 1},
    };
    for (const auto& corner : corners) {
        if (keepAllCorners || !VHIsCornerBlocked(corner[2], corner[3], corner[4], corner[5]))
            tiles.emplace_back(corner[0], corner[1]);
    }
}

void VHGetCornerTiles(bool keepAllCorners, long x0, long y0, long size, VHTileList& tiles)
{
    VHGetRingCorners(keepAllCorners, x0, y0, size, size, tiles);
}

void VHGetBlockRing(bool keepAllCorners, long x0, long y0, long width, long height,
                    VHTileList& tiles, bool append)
{
    if (!append)
        tiles.clear();
    VHTileList part;
    VHGetSquareRing(x0, y0, width, height, part);
    tiles.insert(tiles.end(), part.begin(), part.end());
    VHGetRingCorners(keepAllCorners, x0, y0, width, height, part);
    tiles.insert(tiles.end(), part.begin(), part.end());
}

void VHGetSquareBlockRing(bool keepAllCorners, long x0, long y0, long size, VHTileList& tiles,
                          bool append)
{
    VHGetBlockRing(keepAllCorners, x0, y0, size, size, tiles, append);
}

void VHGetRingTiles(long x, long y, long size, long radius, bool keepAllCorners, VHTileList& tiles)
{
    tiles.clear();
    if (radius < 1) {
        tiles.emplace_back(x, y);
        return;
    }
    VHTileList ring;
    const long side = size + 2 * radius - 2;
    VHGetBlockRing(keepAllCorners, x - radius + 1, y - radius + 1, side, side, ring, false);
    // The small rings walk around their footprint (positions counted from 1).
    static const long kEight[8] = {3, 7, 2, 8, 4, 6, 1, 5};
    static const long kTwelve[12] = {5, 7, 11, 2, 4, 12, 8, 6, 10, 3, 1, 9};
    if (ring.size() == 8) {
        tiles.emplace_back(x, y);
        for (const long place : kEight)
            tiles.push_back(ring[static_cast<size_t>(place - 1)]);
    } else if (ring.size() == 12) {
        for (const long place : kTwelve)
            tiles.push_back(ring[static_cast<size_t>(place - 1)]);
    } else {
        tiles = ring;
    }
    VHRemoveEdgeTiles(tiles);
}

void VHGetSortedRingTiles(const GE3DPoint& point, long x, long y, long size, long radius,
                          bool keepAllCorners, VHTileList& tiles)
{
    tiles.clear();
    if (radius < 1) {
        tiles.emplace_back(x, y);
        return;
    }
    const long side = size + 2 * radius - 2;
    VHGetBlockRing(keepAllCorners, x - radius + 1, y - radius + 1, side, side, tiles, false);
    const float px = std::trunc(point.x);
    const float py = std::trunc(point.y);
    const long tx = std::fabs(px) < 2147483648.0f ? static_cast<long>(px) : 0;
    const long ty = std::fabs(py) < 2147483648.0f ? static_cast<long>(py) : 0;
    USort(tiles.begin(), tiles.end(), VHUUTileNearerToPoint(tx, ty));
}

void VHGetSquareRingTiles(long x, long y, long radius, VHTileList& tiles)
{
    tiles.clear();
    for (long i = x - radius; i <= x + radius; ++i)
        tiles.emplace_back(i, y + radius);
    for (long row = y + radius - 1; row >= y - radius + 1; --row) {
        tiles.emplace_back(x - radius, row);
        tiles.emplace_back(x + radius, row);
    }
    for (long i = x - radius; i <= x + radius; ++i)
        tiles.emplace_back(i, y - radius);
}

void VHGetTilesInRadius(long x, long y, unsigned long radius, bool inclusive, VHTileList& tiles)
{
    const long r = static_cast<long>(radius);
    if (r < 0)
        return;
    const long last = inclusive ? r : r - 1;
    for (long i = x - r; i <= x + last; ++i) {
        for (long j = y - r; j <= y + last; ++j)
            tiles.emplace_back(i, j);
    }
}

namespace {

// The distance along one axis from a coordinate to the nearer edge of the cell starting at `cell`.
float EdgeDistance(float value, long cell)
{
    const float start = static_cast<float>(cell);
    return value > start + 0.5f ? value - (start + 1.0f) : value - start;
}

} // namespace

void VHGetTilesNearPoint(const GE3DPoint& centre, float radius, VHTileList& tiles)
{
    const float x = centre.x;
    const float y = centre.y;
    if (radius <= 1.0f) {
        tiles.push_back(U2DPoint<long>(VHFloorToTile(x), VHFloorToTile(y)));
        return;
    }
    const long firstColumn = VHFloorToTile(x - radius);
    const long lastColumn = VHFloorToTile(x + radius);
    const long firstRow = VHFloorToTile(y - radius);
    const long lastRow = VHFloorToTile(y + radius);
    const float limit = radius * radius;
    for (long i = firstColumn; i <= lastColumn; ++i) {
        const float ex = EdgeDistance(x, i);
        for (long j = firstRow; j <= lastRow; ++j) {
            const float ey = EdgeDistance(y, j);
            if (limit >= ex * ex + ey * ey)
                tiles.push_back(U2DPoint<long>(i, j));
        }
    }
}

void VHGetFanTiles(const GE2DPoint& centre, float radius, float startAngle, float endAngle,
                   long count, VHTileList& tiles)
{
    if (count < 0)
        return;
    const long cx = VHFloorToTile(centre.x);
    const long cy = VHFloorToTile(centre.y);
    // A fan of one ray has no step between rays (and no division by zero).
    const float step = count > 0 ? (endAngle - startAngle) / static_cast<float>(count) : 0.0f;
    float angle = startAngle;
    long lastX = 0;
    long lastY = 0;
    VHTileList ray;
    for (long k = 0; k <= count; ++k, angle += step) {
        const long ex = VHFloorToTile(radius * UMCos(angle) + static_cast<float>(cx));
        const long ey = VHFloorToTile(radius * UMCos(kUMHalfPi - angle) + static_cast<float>(cy));
        if (ex == lastX || ey == lastY)
            continue;
        lastX = ex;
        lastY = ey;
        VHGetTileLine(cx, cy, ex, ey, ray, true, false);
        tiles.insert(tiles.end(), ray.begin(), ray.end());
    }
    USort(tiles.begin(), tiles.end(), U2DPointLess());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
}

void VHRemoveEdgeTiles(VHTileList& tiles)
{
    const VHMap* const map = WorldMap();
    const auto offMap = [map](const U2DPoint<long>& tile) {
        return map == nullptr || map->GetTileAtLocation(tile) == nullptr || map->IsEdgeTile(tile);
    };
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(), offMap), tiles.end());
}

long VHGetRandomInt(long low, long high, URandom& generator)
{
    const double value =
        generator.Generate() * static_cast<double>(high - low + 1) + static_cast<double>(low);
    const float rounded = std::nearbyint(static_cast<float>(value));
    const long drawn = std::fabs(rounded) < 9.0e18f ? static_cast<long>(rounded) : low;
    return drawn > high ? high : drawn;
}

namespace {

void MapPosition(const VHUnit* unit, double& x, double& y)
{
    GE3DPoint position;
    if (unit != nullptr)
        unit->GetPosition(position);
    x = position.x;
    y = position.y;
}

float SquaredDistance(double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    return static_cast<float>(dx * dx + dy * dy);
}

} // namespace

VHUUTileNearerToUnit::VHUUTileNearerToUnit(const VHUnit* unit)
{
    MapPosition(unit, mX, mY);
}

bool VHUUTileNearerToUnit::operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
{
    return SquaredDistance(mX, mY, static_cast<double>(a.mX), static_cast<double>(a.mY)) <
           SquaredDistance(mX, mY, static_cast<double>(b.mX), static_cast<double>(b.mY));
}

VHUUPointNearerToUnit::VHUUPointNearerToUnit(const VHUnit* unit)
{
    MapPosition(unit, mX, mY);
}

bool VHUUPointNearerToUnit::operator()(const GE2DPoint& a, const GE2DPoint& b) const
{
    return SquaredDistance(mX, mY, a.x, a.y) < SquaredDistance(mX, mY, b.x, b.y);
}

bool VHUUTileNearerToPoint::operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
{
    const long ax = a.mX - mX;
    const long ay = a.mY - mY;
    const long bx = b.mX - mX;
    const long by = b.mY - mY;
    return ax * ax + ay * ay < bx * bx + by * by;
}

bool VHUUTileInPathArea::operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
{
    if (gContinentManager == nullptr)
        return false;
    return gContinentManager->GetPathAreaIDAt(a) == mArea &&
           gContinentManager->GetPathAreaIDAt(b) != mArea;
}
