// The tests and marks on the record's grids that every step shares.
#include "KVRGenerator.h"
#include "VHModOverridables.h"
#include "VHRandomMap.h"

namespace {

// Bounds-aware tests and marking helpers that work on grids addressed as [x][y]. Inside and
// KVRIsCellSet are the base: every cell outside a grid reads as unset, so the wider tests can
// probe past the edges. Clamped gives the area tests their inclusive loops, and CanPlaceResource
// and IsShoreSite combine the smaller tests with elevation limits. MarkSquare and MarkLine write 1
// into byte grids. The placement tests read heights, land and occupancy from the map, so those
// grids must be filled first.
typedef bool (*ShoreFunction)(const VHRMGrid<uint64_t>&, int64_t, int64_t);
VHModOverridable* const sUnit11_1581c =
    gVHModOverridables.Add("Unit11_1581c", kVHOverridableSimulation, &Unit11_1581cBody);

// The clamped square around (x, y) reaching r for a grid of `rows` rows: empty when last < first.
struct Square
{
    int64_t mFirstX;
    int64_t mLastX;
    int64_t mFirstY;
    int64_t mLastY;
};

int64_t ClampFirst(int64_t value, int64_t rows)
{
    return value < 0 || value >= rows ? 0 : value;
}

// A negative value passes through, so a square wholly below index 0 comes out empty. With no rows
// the result is -1, which is empty too.
int64_t ClampLast(int64_t value, int64_t rows)
{
    return value >= rows ? rows - 1 : value;
}

Square Clamped(uint64_t rows, int64_t x, int64_t y, int64_t r)
{
    const int64_t n = static_cast<int64_t>(rows);
    return {ClampFirst(x - r, n), ClampLast(x + r, n), ClampFirst(y - r, n), ClampLast(y + r, n)};
}

// x is tested before grid[x] is touched. y must fit both the number of rows and the length of its
// own row: with 5 rows of 8 cells, y = 6 is refused.
template <typename T>
bool Inside(const VHRMGrid<T>& grid, int64_t x, int64_t y)
{
    return KVRInside(x, grid.size()) && KVRInside(y, grid.size()) &&
           KVRInside(y, grid[static_cast<size_t>(x)].size());
}

} // namespace

bool KVRIsCellSet(const VHRMGrid<uint8_t>& grid, int64_t x, int64_t y)
{
    return Inside(grid, x, y) && grid[static_cast<size_t>(x)][static_cast<size_t>(y)] != 0;
}

// Looks only at four corner cells and is true as soon as one is unset or outside the grid. The far
// corners lie one cell further out: x = 10 and r = 2 test columns 8 and 13.
bool IsSquareOpen(const VHRMGrid<uint8_t>& grid, int64_t x, int64_t y, int64_t r)
{
    return !(KVRIsCellSet(grid, x - r, y - r) && KVRIsCellSet(grid, x - r, y + r + 1) &&
             KVRIsCellSet(grid, x + r + 1, y - r) && KVRIsCellSet(grid, x + r + 1, y + r + 1));
}

// Cells that are unset in inMap are passed over, so ground beyond the map never counts as clear.
// Only the owner bits must be zero; other bits in the land value don't matter.
bool IsAnyMaskedTileClear(const VHRMGrid<uint8_t>& inMap, const VHRMGrid<uint64_t>& land, int64_t x,
                          int64_t y, int64_t r)
{
    const Square s = Clamped(inMap.size(), x, y, r);
    for (int64_t i = s.mFirstX; i <= s.mLastX; ++i) {
        for (int64_t j = s.mFirstY; j <= s.mLastY; ++j) {
            if (KVRIsCellSet(inMap, i, j) && Inside(land, i, j) &&
                (land[static_cast<size_t>(i)][static_cast<size_t>(j)] & kVHRMOwnerMask) == 0)
                return true;
        }
    }
    return false;
}

// An empty square gives true, since no cell can fail. Cells cut off by the clamping don't count
// against the result either.
bool AreAllMasked(const VHRMGrid<uint8_t>& inMap, const VHRMGrid<uint8_t>& occupied, int64_t x,
                  int64_t y, int64_t r)
{
    const Square s = Clamped(inMap.size(), x, y, r);
    for (int64_t i = s.mFirstX; i <= s.mLastX; ++i) {
        for (int64_t j = s.mFirstY; j <= s.mLastY; ++j) {
            if (!KVRIsCellSet(inMap, i, j) || KVRIsCellSet(occupied, i, j))
                return false;
        }
    }
    return true;
}

// Callers come through here so that a replacement registered for the body takes effect.
// ShoreFunction has to keep the signature of Unit11_1581cBody.
bool Unit11_1581c(const VHRMGrid<uint64_t>& land, int64_t x, int64_t y)
{
    return sUnit11_1581c->Get<ShoreFunction>()(land, x, y);
}

// The whole land value is compared with 0, not just its owner bits. The centre is visited again in
// the loop but is already known to be 0, so only the eight neighbours, diagonals included, can
// give true.
bool Unit11_1581cBody(const VHRMGrid<uint64_t>& land, int64_t x, int64_t y)
{
    if (!Inside(land, x, y) || land[static_cast<size_t>(x)][static_cast<size_t>(y)] != 0)
        return false;
    for (int64_t i = x - 1; i <= x + 1; ++i) {
        for (int64_t j = y - 1; j <= y + 1; ++j) {
            if (Inside(land, i, j) && land[static_cast<size_t>(i)][static_cast<size_t>(j)] != 0)
                return true;
        }
    }
    return false;
}

// There is no bounds test, so (x, y) must lie inside land. Owner 3 matches code 4, or 1027 when
// neutral; the offset of 1 keeps owner 0 apart from code 0.
bool IsTileOfType(const VHRMGrid<uint64_t>& land, int64_t x, int64_t y, int64_t owner, bool neutral)
{
    const uint64_t code = land[static_cast<size_t>(x)][static_cast<size_t>(y)] & kVHRMOwnerMask;
    return static_cast<int64_t>(code) == owner + (neutral ? 1024 : 1);
}

// Takes the spread between the lowest and highest of four adjoining heights. With a normalizer of
// 0.04, heights 0.50, 0.52, 0.55 and 0.51 spread 0.05 and are steep; a spread equal to the
// normalizer is not.
bool IsSteep(const VHRandomMap& map, int64_t x, int64_t y)
{
    const VHRMGrid<uint8_t>& inMap = map.mData.mInMapGrid;
    if (!KVRIsCellSet(inMap, x, y) || !KVRIsCellSet(inMap, x, y + 1) ||
        !KVRIsCellSet(inMap, x + 1, y) || !KVRIsCellSet(inMap, x + 1, y + 1))
        return false;
    const VHRMGrid<float>& h = map.mData.mHeights;
    const size_t i = static_cast<size_t>(x);
    const size_t j = static_cast<size_t>(y);
    const float corners[] = {h[i][j], h[i][j + 1], h[i + 1][j], h[i + 1][j + 1]};
    float low = corners[0];
    float high = corners[0];
    for (const float c : corners) {
        low = c < low ? c : low;
        high = c > high ? c : high;
    }
    return high - low > map.mElevationNormalizer;
}

// Each cell also reads its neighbours at +1, so r = 1 judges up to nine cells from a 4 by 4 block
// of heights.
int64_t CountSteepCells(const VHRandomMap& map, int64_t x, int64_t y, int64_t r)
{
    const Square s = Clamped(map.mData.mInMapGrid.size(), x, y, r);
    int64_t count = 0;
    for (int64_t i = s.mFirstX; i <= s.mLastX; ++i) {
        for (int64_t j = s.mFirstY; j <= s.mLastY; ++j)
            count += IsSteep(map, i, j) ? 1 : 0;
    }
    return count;
}

int64_t KVRTileForestIndex(const VHRandomMap& map, int64_t x, int64_t y)
{
    const int64_t code =
        Inside(map.mData.mLandGrid, x, y)
            ? static_cast<int64_t>(
                  map.mData.mLandGrid[static_cast<size_t>(x)][static_cast<size_t>(y)])
            : 0;
    // Offset 5 and code 9 with modulus 4 give 14 % 4 = 2. Modulus 0 leaves the sum as it is, and a
    // negative sum stays negative, so callers must range-check the index.
    int64_t index = map.mForestOffset + code;
    if (map.mForestModulus != 0)
        index %= map.mForestModulus;
    return index;
}

bool CanPlaceResource(const VHRandomMap& map, int64_t kind, int64_t x, int64_t y)
{
    const VHRandomMapData& data = map.mData;
    for (const VHRMPlayer& area : data.mPlayers) {
        if (KVRFloor(area.mStart.x) == x && KVRFloor(area.mStart.y) == y)
            return false;
    }
    if (!Inside(data.mHeights, x, y) || KVRIsCellSet(data.mOccupiedGrid, x, y))
        return false;
    const float h = data.mHeights[static_cast<size_t>(x)][static_cast<size_t>(y)];
    const float top = kind == kVHRMTree ? map.mMaxTreeElevation : map.mMaxResourceElevation;
    // Written as a negated range so that a height that is not a number is refused as well.
    if (!(h >= map.mLandElevationThreshold && h <= top))
        return false;
    if (IsSquareOpen(data.mInMapGrid, x, y, map.mResourceToEdgeDistance) ||
        IsAnyMaskedTileClear(data.mInMapGrid, data.mLandGrid, x, y, map.mResourceToWaterDistance) ||
        CountSteepCells(map, x, y, 1) != 0)
        return false;
    if (kind == kVHRMTree) {
        if (data.mLandGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] >= kVHRMSpecialTile)
            return false;
        // Without a modulus the index can run past the list of forests, so the tile is refused
        // when no forest answers to it.
        if (KVRHasCharacteristic(map, 4) &&
            !KVRInside(KVRTileForestIndex(map, x, y), data.mAvailableForests.size()))
            return false;
    }
    return true;
}

bool IsShoreSite(const VHRandomMap& map, int64_t x, int64_t y)
{
    const VHRandomMapData& data = map.mData;
    const int64_t n = static_cast<int64_t>(map.mGridSize);
    if (!Inside(data.mHeights, x, y) || KVRIsCellSet(data.mOccupiedGrid, x, y))
        return false;
    const float h = data.mHeights[static_cast<size_t>(x)][static_cast<size_t>(y)];
    // The site must lie more than two levels below the land threshold: with threshold 0.5 and
    // normalizer 0.05, h has to be under 0.4.
    if (!(h < map.mLandElevationThreshold - 2.0f * map.mElevationNormalizer))
        return false;
    if (!(x + 1 < n) || !KVRIsCellSet(data.mInMapGrid, x + 1, y))
        return false;
    if (!(y + 1 < n) || !KVRIsCellSet(data.mInMapGrid, x, y + 1) ||
        !KVRIsCellSet(data.mInMapGrid, x + 1, y + 1))
        return false;
    return !IsSquareOpen(data.mInMapGrid, x, y, 1);
}

// (x, y) is the low corner, not the centre: n = 2 at (4, 7) marks columns 4 and 5, rows 7 and 8.
// Parts outside the grid are skipped, and n of 0 or less marks nothing.
void MarkSquare(VHRMGrid<uint8_t>& grid, int64_t x, int64_t y, int64_t n)
{
    for (int64_t i = x; i < x + n; ++i) {
        for (int64_t j = y; j < y + n; ++j) {
            if (Inside(grid, i, j))
                grid[static_cast<size_t>(i)][static_cast<size_t>(j)] = 1;
        }
    }
}

void MarkLine(VHRMGrid<uint8_t>& grid, const GE2DPoint& from, const GE2DPoint& to, float width)
{
    // The direction turned by a right angle, scaled to half the width, spans the strip. From (0,
    // 0) to (10, 0) with width 4, p is (0, 2), so each cross line runs from y = 2 to y = -2.
    const GE2DPoint turned(-(to.y - from.y), to.x - from.x);
    const GE2DPoint unit = KVRNormalize(turned);
    const GE2DPoint p(unit.x * width * 0.5f, unit.y * width * 0.5f);
    std::vector<GE2DPoint> along;
    std::vector<GE2DPoint> across;
    from.InterpolateTo(to, 1.0f, along);
    for (const GE2DPoint& a : along) {
        const GE2DPoint first(a.x + p.x, a.y + p.y);
        first.InterpolateTo(GE2DPoint(a.x - p.x, a.y - p.y), 1.0f, across);
        for (const GE2DPoint& b : across) {
            const int64_t x = KVRFloor(b.x);
            const int64_t y = KVRFloor(b.y);
            if (Inside(grid, x, y))
                grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = 1;
        }
    }
}
