#include "VHUUTileGeometry.h"

#include <algorithm>
#include <cmath>

#include "ESVerify.h"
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

// The longest span of a tile line when no map bounds it.
constexpr long kMaxTileLineSpan = 1L << 16;

// The direction offsets in direction order.
constexpr long kOffsets[8][2] = {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1},
                                 {0, 1},  {1, 1},  {1, 0},   {1, -1}};
// The clockwise cycle of the directions and each direction's place in it.
constexpr long kClockwise[8] = {0, 4, 5, 6, 7, 3, 2, 1};
constexpr long kCyclePlace[8] = {0, 7, 6, 5, 1, 2, 3, 4};

// The decision cases of the double step.
enum class Step
{
    kFlat,   // shallow, d < 0: both tiles on the cursor's minor
    kRise,   // shallow, 0 <= d < 2n, and steep, d < 1 and d < t: the second tile rises
    kBoth,   // shallow, d >= 2n, and steep, d < 1 and d >= t: both tiles risen once
    kDouble, // steep, d >= 1: the tiles rise once and twice
};

// Writes the two halves of a line straight into their final places, as (major, minor) pairs: the
// half that starts at the line's first tile from the front, the other from the back (so that it
// ends up reversed). In a line that keeps to shared edges, the remainder and the junction close
// any diagonal step that the corner rules leave open (a remainder of two or three tiles can leave
// one) with the corner on the previous tile's minor coordinate. A write past the line's places is
// refused and remembered.
template <bool kMajorIsX, bool kDiagonal, bool kNearFirst>
class LineWriter
{
public:
    LineWriter(U2DPoint<long>* first, long count)
        : mNearStart(kNearFirst ? first : first + (count - 1)),
          mFarStart(kNearFirst ? first + (count - 1) : first), mNear(mNearStart), mFar(mFarStart)
    {}

    void Near(long major, long minor) { Put(mNear, kNearStep, major, minor); }
    void Far(long major, long minor) { Put(mFar, -kNearStep, major, minor); }
    // With room for a step's tiles the step writes them without the per-tile test; without it the
    // line is refused.
    bool Reserve(long tiles)
    {
        const long room = (mFar - mNear) * kNearStep + 1;
        if (room >= tiles)
            return true;
        mOverrun = true;
        return false;
    }
    void NearFast(long major, long minor) { Store(mNear, kNearStep, major, minor); }
    void FarFast(long major, long minor) { Store(mFar, -kNearStep, major, minor); }
    // The same, closing a diagonal step from the half's previous tile.
    void NearClosed(long major, long minor)
    {
        if (!kDiagonal && mNear != mNearStart)
            CloseGap(mNear[-kNearStep], major, minor, mNear, kNearStep);
        Near(major, minor);
    }
    void FarClosed(long major, long minor)
    {
        if (!kDiagonal && mFar != mFarStart)
            CloseGap(mFar[kNearStep], major, minor, mFar, -kNearStep);
        Far(major, minor);
    }
    // Where the halves meet: a diagonal step between their last tiles gets the corner on the near
    // half's minor coordinate.
    void Join()
    {
        if (kDiagonal || mNear == mNearStart || mFar == mFarStart)
            return;
        const U2DPoint<long>& nearLast = mNear[-kNearStep];
        const U2DPoint<long>& farLast = mFar[kNearStep];
        if (Diagonal(nearLast, Major(farLast), Minor(farLast)))
            Near(Major(farLast), Minor(nearLast));
    }
    // Both halves filled the line's places exactly.
    bool Complete() const { return !mOverrun && mNear == mFar + kNearStep; }

private:
    static constexpr long kNearStep = kNearFirst ? 1 : -1;

    static long Major(const U2DPoint<long>& tile) { return kMajorIsX ? tile.mX : tile.mY; }
    static long Minor(const U2DPoint<long>& tile) { return kMajorIsX ? tile.mY : tile.mX; }
    static bool Diagonal(const U2DPoint<long>& tile, long major, long minor)
    {
        const long stepMajor = major - Major(tile);
        const long stepMinor = minor - Minor(tile);
        return (stepMajor == 1 || stepMajor == -1) && (stepMinor == 1 || stepMinor == -1);
    }
    void CloseGap(const U2DPoint<long>& previous, long major, long minor, U2DPoint<long>*& cursor,
                  long step)
    {
        if (Diagonal(previous, major, minor))
            Put(cursor, step, major, Minor(previous));
    }
    // The halves' cursors may not cross: a place is written once.
    void Put(U2DPoint<long>*& cursor, long step, long major, long minor)
    {
        if (kNearFirst ? mNear > mFar : mNear < mFar) {
            mOverrun = true;
            return;
        }
        Store(cursor, step, major, minor);
    }
    static void Store(U2DPoint<long>*& cursor, long step, long major, long minor)
    {
        *cursor = kMajorIsX ? U2DPoint<long>(major, minor) : U2DPoint<long>(minor, major);
        cursor += step;
    }

    U2DPoint<long>* const mNearStart;
    U2DPoint<long>* const mFarStart;
    U2DPoint<long>* mNear;
    U2DPoint<long>* mFar;
    bool mOverrun = false;
};

// The line from the near end (m, a) to the far end (m2, c) in (major, minor) terms, N the major
// and n the minor extent, s the minor's direction.
template <bool kMajorIsX, bool kDiagonal, bool kNearFirst>
bool DrawLine(long m, long a, long m2, long c, long bigN, long n, long s, bool withEnds,
              U2DPoint<long>* first, long count)
{
    LineWriter<kMajorIsX, kDiagonal, kNearFirst> line(first, count);
    if (withEnds) {
        line.Near(m, a);
        line.Far(m2, c);
    }
    if (bigN == 1 && n == 1 && !kDiagonal)
        line.Near(m + 1, a);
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
    if (kDiagonal) {
        // With diagonal steps the four cases reduce to the minor offsets of the step's two tiles,
        // taken from the decision without branching: shallow lines rise at d >= 2n (first tile)
        // and d >= 0 (second); steep lines at d >= t (first) and once more at d >= 1 (second).
        if (!line.Reserve(4 * fullSteps))
            return false;
        for (long step = 0; step < fullSteps; ++step) {
            const long first = shallow ? s * (d >= 2 * n) : s * (d >= t);
            const long second = shallow ? s * (d >= 0) : s + s * (d >= 1);
            const long grow = shallow ? 4 * n - 2 * bigN * (d >= 0)
                                      : (d >= 1 ? 4 * (n - bigN) : 4 * n - 2 * bigN);
            line.NearFast(m + 1, a + first);
            line.NearFast(m + 2, a + second);
            line.FarFast(m2 - 1, c - first);
            line.FarFast(m2 - 2, c - second);
            a += second;
            c -= second;
            d += grow;
            m += 2;
            m2 -= 2;
        }
    }
    for (long step = 0; !kDiagonal && step < fullSteps; ++step) {
        const Step kind = classify();
        // Four tiles a step, and the corners of a line that keeps to shared edges.
        const long corners = kind == Step::kFlat ? 0 : (kind == Step::kDouble ? 4 : 2);
        if (!line.Reserve(kDiagonal ? 4 : 4 + corners))
            return false;
        switch (kind) {
        case Step::kFlat:
            line.NearFast(m + 1, a);
            line.NearFast(m + 2, a);
            line.FarFast(m2 - 1, c);
            line.FarFast(m2 - 2, c);
            d += 4 * n;
            break;
        case Step::kRise:
            line.NearFast(m + 1, a);
            if (!kDiagonal)
                line.NearFast(shallow ? m + 1 : m + 2, shallow ? a + s : a);
            line.NearFast(m + 2, a + s);
            line.FarFast(m2 - 1, c);
            if (!kDiagonal)
                line.FarFast(shallow ? m2 - 1 : m2 - 2, shallow ? c - s : c);
            line.FarFast(m2 - 2, c - s);
            a += s;
            c -= s;
            d += 4 * n - 2 * bigN;
            break;
        case Step::kBoth:
            if (!kDiagonal)
                line.NearFast(m + 1, a);
            line.NearFast(m + 1, a + s);
            line.NearFast(m + 2, a + s);
            if (!kDiagonal)
                line.FarFast(m2 - 1, c);
            line.FarFast(m2 - 1, c - s);
            line.FarFast(m2 - 2, c - s);
            a += s;
            c -= s;
            d += 4 * n - 2 * bigN;
            break;
        case Step::kDouble:
            if (!kDiagonal)
                line.NearFast(m + 1, a);
            line.NearFast(m + 1, a + s);
            if (!kDiagonal)
                line.NearFast(m + 1, a + 2 * s);
            line.NearFast(m + 2, a + 2 * s);
            if (!kDiagonal)
                line.FarFast(m2 - 1, c);
            line.FarFast(m2 - 1, c - s);
            if (!kDiagonal)
                line.FarFast(m2 - 1, c - 2 * s);
            line.FarFast(m2 - 2, c - 2 * s);
            a += 2 * s;
            c -= 2 * s;
            d += 4 * (n - bigN);
            break;
        }
        m += 2;
        m2 -= 2;
    }
    if (rest == 0) {
        // The halves meet between major m and m + 1; a step of the minor there needs a corner
        // when the line keeps to shared edges.
        if (fullSteps >= 1 && !kDiagonal && a != c)
            line.Near(m + 1, a);
    } else {
        const Step kind = classify();
        long firstMinor = a;
        long secondMinor = a;
        long farMinor = c;
        switch (kind) {
        case Step::kFlat: break;
        case Step::kRise: secondMinor = a + s; break;
        case Step::kBoth:
            firstMinor = a + s;
            secondMinor = a + s;
            farMinor = (shallow || d > t) ? c - s : c;
            break;
        case Step::kDouble:
            firstMinor = a + s;
            secondMinor = a + 2 * s;
            farMinor = c - s;
            break;
        }
        if (!kDiagonal && (kind == Step::kBoth || kind == Step::kDouble))
            line.NearClosed(m + 1, a);
        line.NearClosed(m + 1, firstMinor);
        if (!kDiagonal && kind == Step::kDouble)
            line.NearClosed(m + 2, a + s);
        if (rest >= 2) {
            if (!kDiagonal && kind == Step::kRise)
                line.NearClosed(m + 1, a + s);
            line.NearClosed(m + 2, secondMinor);
            if (!kDiagonal && kind == Step::kBoth && !shallow)
                line.NearClosed(m + 2, a + 2 * s);
            if (!kDiagonal && kind == Step::kDouble)
                line.NearClosed(m + 2, a + 3 * s);
        }
        if (rest == 3) {
            if (!kDiagonal && (kind == Step::kDouble || (kind == Step::kBoth && !shallow && d > t)))
                line.FarClosed(m2 - 1, c);
            line.FarClosed(m2 - 1, farMinor);
        }
    }
    line.Join();
    return line.Complete();
}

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
    // No line is longer than the map's diagonal: a far end beyond it (a point far off the map, or
    // -2^31 for no tile) is pulled back along the line until the longer axis spans the map's
    // width plus height. The division truncates alike on every machine.
    const VHMap* const map = WorldMap();
    const long span = map != nullptr ? map->mMapWidth + map->mMapHeight : kMaxTileLineSpan;
    const long farX = x1 - x0;
    const long farY = y1 - y0;
    const long farMajor = std::max(farX < 0 ? -farX : farX, farY < 0 ? -farY : farY);
    if (farMajor > span) {
        x1 = x0 + static_cast<long>(static_cast<__int128>(farX) * span / farMajor);
        y1 = y0 + static_cast<long>(static_cast<__int128>(farY) * span / farMajor);
    }
    const long dx = x1 - x0;
    const long dy = y1 - y0;
    const long adx = dx < 0 ? -dx : dx;
    const long ady = dy < 0 ? -dy : dy;
    const bool majorIsX = adx >= ady;
    const long bigN = majorIsX ? adx : ady;
    if (bigN == 0) {
        // A tile to itself: once for each end.
        tiles.assign(withEnds ? 2 : 0, U2DPoint<long>(x0, y0));
        return;
    }
    const long n = majorIsX ? ady : adx;
    const long major0 = majorIsX ? x0 : y0;
    const long minor0 = majorIsX ? y0 : x0;
    const long major1 = majorIsX ? x1 : y1;
    const long minor1 = majorIsX ? y1 : x1;
    // The first tile is the near end unless the second has the smaller major coordinate.
    const bool firstIsNear = major0 <= major1;
    const long s = ((dx >= 0) == (dy >= 0)) ? 1 : -1;
    const long m = firstIsNear ? major0 : major1;
    const long a = firstIsNear ? minor0 : minor1;
    const long m2 = firstIsNear ? major1 : major0;
    const long c = firstIsNear ? minor1 : minor0;
    // Every tile has its place: N + 1 tiles with diagonal steps, one per unit of either axis plus
    // one without them, less the two ends when they are left out.
    const long count = (diagonal ? bigN + 1 : adx + ady + 1) - (withEnds ? 0 : 2);
    // Every place is written below, so the list's old tiles may stand in them until then: only
    // places past its old length are made new.
    tiles.resize(static_cast<size_t>(count));
    if (count == 0)
        return;
    U2DPoint<long>* const first = tiles.data();
    typedef bool (*Draw)(long, long, long, long, long, long, long, bool, U2DPoint<long>*, long);
    static const Draw kDraws[8] = {
        &DrawLine<false, false, false>, &DrawLine<false, false, true>,
        &DrawLine<false, true, false>,  &DrawLine<false, true, true>,
        &DrawLine<true, false, false>,  &DrawLine<true, false, true>,
        &DrawLine<true, true, false>,   &DrawLine<true, true, true>,
    };
    const Draw draw = kDraws[(majorIsX ? 4 : 0) + (diagonal ? 2 : 0) + (firstIsNear ? 1 : 0)];
    const bool complete = draw(m, a, m2, c, bigN, n, s, withEnds, first, count);
    ES_VERIFY(complete);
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
