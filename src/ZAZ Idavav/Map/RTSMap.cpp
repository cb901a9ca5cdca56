/*
 * Keeps a map whose tiles form a slanted band inside a square grid of width + height cells a side,
 * together with the terrain mesh that holds the heights and colours of their corners. Create sizes
 * grid and mesh; Load does so through Create and then fills them from a file in the order Save
 * writes. Height changes go through SetVertexHeight, which also brings tile elevations, units and
 * water up to date, and Raise builds on it to shape an area and smooth its surroundings. Lookups
 * give null outside the band or mesh, which lets the loops here run past the edges.
 */
#include "RTSMap.h"

#include <cmath>

#include "ESVerify.h"
#include "FSFile.h"
#include "FSRemainingBytes.h"
#include "RTSTile.h"
#include "TSCriticalSection.h"
#include "TSScheduler.h"
#include "UPrefetch.h"
#include "VHPlayer.h"

// The elevation step of the map constructed last; each constructor call overwrites it.
float gF52988C = 0.0f;

const char* const RTSMap::sMapWidth = "RTSMap-MapWidth";
const char* const RTSMap::sMapHeight = "RTSMap-MapHeight";
const char* const RTSMap::sVertexColorIndex = "RTSMap-VertexColorIndex";

RTSMap::RTSMap(float elevationStep)
    : mCriticalSectionForColoredRectangles(nullptr), mTiles(nullptr), mElevationStep(elevationStep),
      mLeftSpreadSteps(0), mRightSpreadSteps(0), mMinCoordinateSum(0), mMaxCoordinateSum(0),
      mMapHeight(0), mMapWidth(0), mGridSize(0), mNumPlayers(0), mOwnsTiles(false)
{
    gF52988C = elevationStep;
    if (TSScheduler::CreateCriticalSection(mCriticalSectionForColoredRectangles) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateCriticalSection(this->mCriticalSectionForColoredRectangles) "
                 "== keseOK");
}

// The vertex colour blocks own their index arrays, so those left unapplied are freed here.
RTSMap::~RTSMap()
{
    DeleteTiles();
    TSScheduler::DestroyCriticalSection(mCriticalSectionForColoredRectangles);
    for (RTSMapVertexColors& block : mVertexColors)
        delete[] block.mIndices;
}

void RTSMap::GetChecksum(ESChecksum&) const {}

// Frees the array of pointers, not the tiles they point to. With the array null, GetTile answers
// null for every position.
void RTSMap::DeleteTiles()
{
    delete[] mTiles;
    mTiles = nullptr;
}

// The first column of the band in row y. With width 3 and height 2, rows 0 to 4 begin at columns
// 1, 0, 0, 1, 2: the left edge runs out to column 0 and back.
long RTSMap::GetRowFirst(long y) const
{
    return y < mMapHeight ? mMapHeight - 1 - y : y - mMapHeight;
}

// The last column of the band in row y, itself included. With width 3 and height 2, rows 0 to 4
// end at columns 2, 3, 4, 4, 3.
long RTSMap::GetRowLast(long y) const
{
    const long n = static_cast<long>(mGridSize);
    return y < mMapWidth ? mMapHeight + y : n - 1 - (y - mMapWidth);
}

void RTSMap::Create(long width, long height, unsigned long numPlayers, bool createTiles)
{
    if (mOwnsTiles)
        DeleteTiles();
    mMapWidth = width;
    mMapHeight = height;
    mGridSize = static_cast<unsigned long>(width + height);
    // The band's four edges are lines of constant x + y or x - y. These two are the sums on two
    // opposite edges, 1 and 7 for width 3 and height 2; IsEdgeTile compares against them.
    mMinCoordinateSum = height - 1;
    mMaxCoordinateSum = 2 * width + height - 1;
    mNumPlayers = numPlayers;
    mOwnsTiles = true;
    const unsigned long cells = mGridSize * mGridSize;
    ReserveTiles(cells);
    delete[] mTiles;
    // The entries start as null, and those outside the band stay so. At least one entry is
    // allocated, even for an empty grid.
    mTiles = new RTSTile*[cells > 0 ? cells : 1]();
    // Tiles keep pointers into this vector, so it gets its full size before any tile is linked and
    // must not be resized while they are in use.
    mTileContents.assign(cells, 0);
    // Load passes false and fills the empty grid itself.
    if (createTiles) {
        for (long y = 0; y < static_cast<long>(mGridSize); ++y) {
            for (long x = GetRowFirst(y); x <= GetRowLast(y); ++x) {
                RTSTile* const tile = CreateTile(0.0f);
                const unsigned long index =
                    static_cast<unsigned long>(y) * mGridSize + static_cast<unsigned long>(x);
                mTiles[index] = tile;
                tile->mContents = &mTileContents[index];
            }
        }
    }
    mTerrainMesh.CreateFlatMesh(width, height);
}

RTSTile* RTSMap::GetTile(long x, long y) const
{
    // A negative coordinate becomes a huge unsigned value, so one comparison with mGridSize
    // rejects both -1 and a column that is too large.
    const unsigned long ux = static_cast<unsigned long>(x);
    const unsigned long uy = static_cast<unsigned long>(y);
    if (mTiles == nullptr || ux >= mGridSize || uy >= mGridSize)
        return nullptr;
    return mTiles[uy * mGridSize + ux];
}

void RTSMap::PrefetchNear(float x, float y) const
{
    const unsigned long ux = static_cast<unsigned long>(static_cast<long>(x));
    const unsigned long uy = static_cast<unsigned long>(static_cast<long>(y));
    // The tests for 1 or more keep uy - 1 from wrapping below zero, and uy + 1 keeps the last of
    // the three rows inside the grid.
    if (mTiles != nullptr && x >= 1.0f && y >= 1.0f && ux < mGridSize && uy + 1 < mGridSize) {
        for (unsigned long row = uy - 1; row <= uy + 1; ++row)
            UPrefetch(&mTiles[row * mGridSize + ux]);
    }
    mTerrainMesh.PrefetchMeshZ(x, y);
}

void RTSMap::PrefetchTileEntry(long x, long y) const
{
    const unsigned long ux = static_cast<unsigned long>(x);
    const unsigned long uy = static_cast<unsigned long>(y);
    if (mTiles != nullptr && ux < mGridSize && uy < mGridSize)
        UPrefetch(&mTiles[uy * mGridSize + ux]);
}

void RTSMap::PrefetchTile(long x, long y) const
{
    const RTSTile* const tile = GetTile(x, y);
    if (tile == nullptr)
        return;
    // A game's tile is larger than the engine part: its second line too.
    UPrefetch(tile);
    UPrefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(tile) + 64));
}

// Has to read the tile itself to find its visibility words, so it helps most once PrefetchTile has
// brought the tile in.
void RTSMap::PrefetchTileVisibility(long x, long y) const
{
    const RTSTile* const tile = GetTile(x, y);
    if (tile != nullptr && tile->mVisibility != nullptr)
        UPrefetch(tile->mVisibility);
}

// With width 3 and height 2, tile (1, 0) is on the edge by its sum of 1 and (4, 2) by its
// difference of 2, while (1, 1), with sum 2 and difference 0, is inside.
bool RTSMap::IsEdgeTile(const U2DPoint<long>& point) const
{
    const long sum = point.mX + point.mY;
    const long difference = point.mX - point.mY;
    return sum == mMinCoordinateSum || sum == mMaxCoordinateSum || difference == mMapHeight ||
           -difference == mMapHeight;
}

bool RTSMap::HasVertex(long x, long y) const
{
    return mTerrainMesh.GetPoint(x, y) != nullptr;
}

bool RTSMap::HasMeshTile(long x, long y) const
{
    return mTerrainMesh.GetTile(x, y) != nullptr;
}

// The pointer leads into the mesh. Writing through it would skip the height range, the change note
// and the tile and water updates of SetVertexHeight.
float* RTSMap::GetVertexHeight(long x, long y) const
{
    GETMPoint* const point = mTerrainMesh.GetPoint(x, y);
    return point != nullptr ? &point->mZ : nullptr;
}

GETMTile* RTSMap::GetMeshTile(long x, long y) const
{
    return mTerrainMesh.GetTile(x, y);
}

// The order is (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1). A corner without a vertex counts as
// height 0.
void RTSMap::GetCornerHeights(long x, long y, float corners[4]) const
{
    const long dx[4] = {0, 1, 0, 1};
    const long dy[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const float* const z = GetVertexHeight(x + dx[i], y + dy[i]);
        corners[i] = z != nullptr ? *z : 0.0f;
    }
}

void RTSMap::GetCornerRange(long x, long y, float& lowest, float& highest) const
{
    float corners[4];
    GetCornerHeights(x, y, corners);
    lowest = corners[0];
    highest = corners[0];
    for (const float z : corners) {
        lowest = z < lowest ? z : lowest;
        highest = z > highest ? z : highest;
    }
}

// Counts the corners at least 0.4 above the lowest one. The lowest never counts, so the result is
// 0 to 3: heights 0, 0, 0.5 and 0.3 give 1. A position without a tile or mesh tile gives 0.
long RTSMap::GetNumRaisedCorners(unsigned long x, unsigned long y) const
{
    const long tx = static_cast<long>(x);
    const long ty = static_cast<long>(y);
    if (GetTile(tx, ty) == nullptr || !HasMeshTile(tx, ty))
        return 0;
    float corners[4];
    GetCornerHeights(tx, ty, corners);
    float lowest = 0.0f;
    float highest = 0.0f;
    GetCornerRange(tx, ty, lowest, highest);
    long raised = 0;
    for (const float z : corners) {
        if (z - lowest >= 0.4f)
            ++raised;
    }
    return raised;
}

bool RTSMap::IsTileFlat(unsigned long x, unsigned long y) const
{
    const long tx = static_cast<long>(x);
    const long ty = static_cast<long>(y);
    if (GetTile(tx, ty) == nullptr || !HasMeshTile(tx, ty))
        return false;
    float lowest = 0.0f;
    float highest = 0.0f;
    GetCornerRange(tx, ty, lowest, highest);
    // This limit follows the elevation step, unlike the fixed 0.4 of GetNumRaisedCorners. With a
    // step of 1.0, a corner 0.5 above the rest counts as raised there while the tile is still flat
    // here.
    return highest - lowest <= 0.7f * mElevationStep;
}

// Refreshes the four tiles that share vertex (x, y): for vertex (5, 5) these are (4, 4), (5, 4),
// (4, 5) and (5, 5).
void RTSMap::UpdateTiles(long x, long y)
{
    for (long ty = y - 1; ty <= y; ++ty) {
        for (long tx = x - 1; tx <= x; ++tx) {
            GETMTile* const record = GetMeshTile(tx, ty);
            if (record == nullptr)
                continue;
            float lowest = 0.0f;
            float highest = 0.0f;
            GetCornerRange(tx, ty, lowest, highest);
            RTSTile* const tile = GetTile(tx, ty);
            if (tile != nullptr)
                tile->mElevation = lowest;
            // The water mark is derived from the height only while the mesh counts no space tiles;
            // otherwise the record stays as it is.
            if (mTerrainMesh.mSpaceTileCount == 0) {
                // Bit 0x80 is kept and the other bits are rewritten: 0x83 becomes 0x81 when the
                // lowest corner is below 0 and 0x80 when it is not.
                const uint8_t space = static_cast<uint8_t>(record->mWaterInfo & 0x80);
                record->mWaterInfo = static_cast<uint8_t>(space | (lowest < 0.0f ? 1 : 0));
                mTerrainMesh.NoteChanged(static_cast<unsigned long>(tx),
                                         static_cast<unsigned long>(ty));
            }
            if (tile == nullptr)
                continue;
            // Units standing on the tile are placed again, since the ground under them may have
            // moved.
            for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext)
                PlaceUnitOnGround(node->mUnit);
        }
    }
}

// The one way heights are changed here; a position without a vertex is ignored.
void RTSMap::SetVertexHeight(unsigned long x, unsigned long y, float height)
{
    float* const z = GetVertexHeight(static_cast<long>(x), static_cast<long>(y));
    if (z == nullptr)
        return;
    // Values within the epsilon of zero become exactly 0, so a rounding remainder such as a tiny
    // negative height doesn't count as below water level in the tests for < 0.
    if (height > -kRTSHeightEpsilon && height < kRTSHeightEpsilon)
        height = 0.0f;
    const float old = *z;
    *z = height;
    // The range only widens here: lowering the highest vertex leaves mMaxHeight as it was.
    if (height < mTerrainMesh.mMinHeight)
        mTerrainMesh.mMinHeight = height;
    if (height > mTerrainMesh.mMaxHeight)
        mTerrainMesh.mMaxHeight = height;
    mTerrainMesh.NoteChanged(x, y);
    UpdateTiles(static_cast<long>(x), static_cast<long>(y));
    // Water needs a new look only if the vertex was below 0 before or is now. This comes after
    // UpdateTiles, which has by then renewed the marks of the tiles around it.
    if (old < 0.0f || height < 0.0f)
        UpdateWater(static_cast<long>(x), static_cast<long>(y));
}

// Moves the vertex just far enough to lie within distance x slope of the reference height. Returns
// -1 if it was raised, 1 if it was lowered and 0 if it stayed or a vertex is missing. With
// reference 4, distance 1 and slope 0.5 the range is 3.5 to 4.5, so 3 becomes 3.5 and 5 becomes
// 4.5.
long RTSMap::SmoothVertex(unsigned long x, unsigned long y, unsigned long refX, unsigned long refY,
                          float slope)
{
    const float* const z = GetVertexHeight(static_cast<long>(x), static_cast<long>(y));
    const float* const reference =
        GetVertexHeight(static_cast<long>(refX), static_cast<long>(refY));
    if (z == nullptr || reference == nullptr)
        return 0;
    const float r = *reference;
    // A slope of 0 copies the reference height and reports 1 even when the heights were equal
    // already. A spreading loop with this slope therefore goes on until its ring has left the
    // mesh, where 0 is returned.
    if (slope == 0.0f) {
        SetVertexHeight(x, y, r);
        return 1;
    }
    // Converted before subtracting, because the coordinates are unsigned and 4 - 5 would wrap.
    const double dx = static_cast<double>(x) - static_cast<double>(refX);
    const double dy = static_cast<double>(y) - static_cast<double>(refY);
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy)) * slope;
    const float h = *z;
    if (h < r - d) {
        SetVertexHeight(x, y, r - d);
        return -1;
    }
    if (h > r + d) {
        SetVertexHeight(x, y, r + d);
        return 1;
    }
    return 0;
}

// The slope allowed at a ring, counted from 1. With step 1 and factor 0.25, rings 1, 2 and 3 get
// 0.25, 0.5 and 0.75, and ring 4 onwards gets the full 1.
float RTSMap::RingSlope(long ring, float spreadStep, float spreadFactor) const
{
    // Rings before floor(1 / factor) grow towards the full step; with a factor of 0 or less every
    // ring keeps growing (a guard instead of dividing by zero).
    constexpr double kMostRings = 1 << 20;
    const double inverse =
        spreadFactor > 0.0f ? 1.0 / static_cast<double>(spreadFactor) : kMostRings;
    // The cap also keeps the quotient of a very small factor within what a long can hold.
    const long k = static_cast<long>(std::floor(inverse < kMostRings ? inverse : kMostRings));
    if (ring < k)
        return spreadStep * static_cast<float>(ring) * spreadFactor;
    return spreadStep;
}

namespace {

// A negative coordinate wraps here and turns back into the same negative number where SmoothVertex
// and SetVertexHeight cast it to long, so it finds no vertex.
unsigned long U(long value)
{
    return static_cast<unsigned long>(value);
}

} // namespace

// Smooths row after row away from the area, each one vertex wider at both ends, until a whole row
// needs no change. With y = 10 going up, ring 1 is row 12 against row 11; if ring 3, row 14, is
// the first without a change, the result is 13.
long RTSMap::SpreadRows(long x0, long x1, long y, long direction, float spreadStep,
                        float spreadFactor)
{
    for (long n = 1;; ++n) {
        const float slope = RingSlope(n, spreadStep, spreadFactor);
        // Upward ring n is row y + n + 1 against row y + n; downward, row y - n against y - n + 1.
        const long row = direction > 0 ? y + n + 1 : y - n;
        const long reference = row - direction;
        const long first = x0 - n;
        const long last = x1 + 1 + n;
        bool changed = false;
        for (long x = first; x <= last; ++x) {
            // The row being compared against is one vertex shorter at each end, so the two end
            // vertices take their diagonal neighbour as reference.
            const long refX = x == first ? x + 1 : (x == last ? x - 1 : x);
            if (SmoothVertex(U(x), U(row), U(refX), U(reference), slope) == 0)
                continue;
            changed = true;
            // Remembers the farthest ring whose end vertex moved. SpreadColumns must go at least
            // that far out, since those vertices lie in the columns beside the area.
            if (x == first && mLeftSpreadSteps < n)
                mLeftSpreadSteps = n;
            if (x == last && mRightSpreadSteps < n)
                mRightSpreadSteps = n;
        }
        if (!changed)
            return y + direction * n;
    }
}

// The counterpart of SpreadRows for columns, with rings counted from 0, hence i + 1 for the slope.
// Each column reaches one vertex further up and down than the one before.
long RTSMap::SpreadColumns(long x, long yHigh, long yLow, long direction, long steps,
                           float spreadStep, float spreadFactor)
{
    for (long i = 0;; ++i) {
        const float slope = RingSlope(i + 1, spreadStep, spreadFactor);
        // Leftward ring i is column x - i - 1 against x - i; rightward, x + i + 2 against x + i + 1.
        const long column = direction < 0 ? x - i - 1 : x + i + 2;
        const long reference = column - direction;
        const long top = yHigh + i + 2;
        const long bottom = yLow - i - 1;
        bool changed = false;
        for (long row = top; row >= bottom; --row) {
            const long refY = row == top ? row - 1 : (row == bottom ? row + 1 : row);
            if (SmoothVertex(U(column), U(row), U(reference), U(refY), slope) != 0)
                changed = true;
        }
        // An unchanged column ends the spread only once `steps` rings are done, because the row
        // passes may have moved vertices further out. With x = 10 going left and 2 steps, columns
        // 9, 8 and 7 are visited at least; if 7 is unchanged the result is 8.
        if (!changed && i >= steps)
            return x + direction * i;
    }
}

long RTSMap::SpreadUp(long x0, long x1, long y, float spreadStep, float spreadFactor)
{
    return SpreadRows(x0, x1, y, 1, spreadStep, spreadFactor);
}

long RTSMap::SpreadDown(long x0, long x1, long y, float spreadStep, float spreadFactor)
{
    return SpreadRows(x0, x1, y, -1, spreadStep, spreadFactor);
}

// Relies on SpreadUp and SpreadDown having run before in the same Raise, as they set the number of
// steps.
long RTSMap::SpreadLeft(long x, long yHigh, long yLow, float spreadStep, float spreadFactor)
{
    return SpreadColumns(x, yHigh, yLow, -1, mLeftSpreadSteps, spreadStep, spreadFactor);
}

long RTSMap::SpreadRight(long x, long yHigh, long yLow, float spreadStep, float spreadFactor)
{
    return SpreadColumns(x, yHigh, yLow, 1, mRightSpreadSteps, spreadStep, spreadFactor);
}

// Shapes the tiles x0 to x1 by yLow to yHigh, then smooths the land around them, and returns the
// enlarged bounds through the same four pointers. Despite its name it lowers vertices too. The
// first vertex found is the anchor: it takes `height` if setHeight is true and otherwise keeps its
// own, and the others are fitted to neighbours already visited.
void RTSMap::Raise(long* x0, long* x1, long* yHigh, long* yLow, float height, float slope,
                   float spreadStep, float spreadFactor, bool setHeight)
{
    // The spread steps are maxima, so values from an earlier call would make the column passes run
    // too far.
    mLeftSpreadSteps = 0;
    mRightSpreadSteps = 0;
    // Tiles up to yHigh have their upper corners in vertex row yHigh + 1; in the same way the
    // columns run to x1 + 1.
    const long firstRow = *yHigh + 1;
    bool first = true;
    for (long y = firstRow; y >= *yLow; --y) {
        for (long x = *x0; x <= *x1 + 1; ++x) {
            if (!HasVertex(x, y))
                continue;
            if (first) {
                first = false;
                if (setHeight)
                    SetVertexHeight(U(x), U(y), height);
            }
            // The first column has no left neighbour in the area, so it is fitted to the vertices
            // above and above right, which the previous row has settled.
            if (x == *x0) {
                if (y != firstRow) {
                    SmoothVertex(U(x), U(y), U(x), U(y + 1), slope);
                    SmoothVertex(U(x), U(y), U(x + 1), U(y + 1), slope);
                }
            } else if (y == firstRow) {
                SmoothVertex(U(x), U(y), U(x - 1), U(y), slope);
            } else {
                // The three limits are applied in turn, so where they conflict the last one,
                // against the vertex directly above, decides.
                SmoothVertex(U(x), U(y), U(x - 1), U(y + 1), slope);
                SmoothVertex(U(x), U(y), U(x - 1), U(y), slope);
                SmoothVertex(U(x), U(y), U(x), U(y + 1), slope);
            }
        }
    }
    // Rows must come before columns: these two calls record how far out the left and right passes
    // have to go.
    const long up = SpreadUp(*x0, *x1, *yHigh, spreadStep, spreadFactor);
    const long down = SpreadDown(*x0, *x1, *yLow, spreadStep, spreadFactor);
    const long left = SpreadLeft(*x0, *yHigh, *yLow, spreadStep, spreadFactor);
    const long right = SpreadRight(*x1, *yHigh, *yLow, spreadStep, spreadFactor);
    // Goes beyond the returned bounds, because a vertex that didn't move can still border on
    // ground that did.
    for (long y = down - 1; y <= up + 1; ++y) {
        for (long x = left - 1; x <= right + 1; ++x) {
            if (HasVertex(x, y))
                mTerrainMesh.ComputeVertexNormal(U(x), U(y));
        }
    }
    for (long y = down - 1; y <= up + 1; ++y) {
        for (long x = left - 1; x <= right + 1; ++x) {
            if (HasMeshTile(x, y))
                mTerrainMesh.ComputeShorelines(U(x), U(y));
        }
    }
    *x0 = left;
    *yHigh = up;
    *x1 = right;
    *yLow = down;
}

void RTSMap::ApplyVertexColors()
{
    // Runs from the newest block to the oldest, so where blocks overlap the one added first is
    // written last and wins.
    for (auto block = mVertexColors.rbegin(); block != mVertexColors.rend(); ++block) {
        const long width = block->mEndColumn - block->mFirstColumn;
        for (long y = block->mFirstRow; y < block->mEndRow; ++y) {
            for (long x = block->mFirstColumn; x < block->mEndColumn; ++x) {
                if (!HasVertex(x, y) || block->mIndices == nullptr)
                    continue;
                // The end column and row are excluded. In a block of columns 4 to 6 that starts at
                // row 2, vertex (5, 3) has index 1 x 3 + 1 = 4.
                const long index = (y - block->mFirstRow) * width + (x - block->mFirstColumn);
                mTerrainMesh.SetColorFromColorTableIndex(U(x), U(y), block->mIndices[index]);
            }
        }
    }
    // Clearing the list after freeing the arrays keeps the destructor from freeing them again and
    // makes a second call do nothing.
    for (RTSMapVertexColors& block : mVertexColors)
        delete[] block.mIndices;
    mVertexColors.clear();
}

// Corners 0 and 1 are the pair at y + 1, and 2 and 3 the pair at y, which is not the order of
// GetCornerHeights. The result points into the mesh's colour table, or is null for a wrong corner
// or a missing vertex.
const GEColor* RTSMap::GetVertexColor(long x, long y, long corner) const
{
    const long dx[4] = {0, 1, 0, 1};
    const long dy[4] = {1, 1, 0, 0};
    if (corner < 0 || corner > 3)
        return nullptr;
    const long vx = x + dx[corner];
    const long vy = y + dy[corner];
    const GETMPoint* const point = mTerrainMesh.GetPoint(vx, vy);
    return point != nullptr ? &mTerrainMesh.mColorTable[point->mColorLookup] : nullptr;
}

namespace {

enum class Side
{
    kBottom,
    kTop,
    kLeft,
    kRight
};

// All four borders belong to the area.
bool Within(const RTSMapArea& area, const U2DPoint<long>& p)
{
    return p.mX >= area.left && p.mX <= area.right && p.mY >= area.bottom && p.mY <= area.top;
}

bool OnSameSide(const RTSMapArea& area, Side side, const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    switch (side) {
    case Side::kBottom: return a.mY == area.bottom && b.mY == area.bottom;
    case Side::kTop: return a.mY == area.top && b.mY == area.top;
    case Side::kLeft: return a.mX == area.left && b.mX == area.left;
    case Side::kRight: return a.mX == area.right && b.mX == area.right;
    }
    return false;
}

} // namespace

// Cuts the areas' borders into pieces one unit long and keeps those that no other area covers. Two
// areas that meet along x = 4 both lose that border: each piece lies within the other area, but on
// its opposite side.
void RTSMap::BuildAreaOutlines(const std::vector<RTSMapArea>& areas)
{
    mAreaOutlines.clear();
    const auto add = [&](size_t self, Side side, const U2DPoint<long>& a, const U2DPoint<long>& b) {
        for (size_t other = 0; other < areas.size(); ++other) {
            if (other == self)
                continue;
            const RTSMapArea& cover = areas[other];
            // A piece on the same side of both areas is kept for each. Otherwise two areas with a
            // common bottom line would cancel each other's piece and leave a gap.
            if (Within(cover, a) && Within(cover, b) && !OnSameSide(cover, side, a, b))
                return;
        }
        mAreaOutlines.push_back(RTSMapTileRun(a, b));
    };
    for (size_t i = 0; i < areas.size(); ++i) {
        const RTSMapArea& area = areas[i];
        // A piece runs from x to x + 1, so left 2 and right 5 give three pieces, starting at 2, 3
        // and 4.
        for (long x = area.left; x < area.right; ++x)
            add(i, Side::kBottom, U2DPoint<long>(x, area.bottom),
                U2DPoint<long>(x + 1, area.bottom));
        for (long x = area.left; x < area.right; ++x)
            add(i, Side::kTop, U2DPoint<long>(x, area.top), U2DPoint<long>(x + 1, area.top));
        for (long y = area.bottom; y < area.top; ++y)
            add(i, Side::kLeft, U2DPoint<long>(area.left, y), U2DPoint<long>(area.left, y + 1));
        for (long y = area.bottom; y < area.top; ++y)
            add(i, Side::kRight, U2DPoint<long>(area.right, y), U2DPoint<long>(area.right, y + 1));
    }
}

// Sets what the player has ever seen back to explored, including tiles in sight now; unexplored
// tiles stay unexplored.
void RTSMap::FogSeen(const VHPlayer* player)
{
    if (player == nullptr || player->mPlayerNumber < 0 || mTiles == nullptr)
        return;
    const unsigned long index = U(player->mPlayerNumber);
    for (unsigned long i = 0; i < mGridSize * mGridSize; ++i) {
        if (mTiles[i] != nullptr && mTiles[i]->GetRawSightCount(index) != kRTSSightUnexplored)
            mTiles[i]->SetSightCount(index, kRTSSightExplored);
    }
}

// The complement of FogSeen: only unexplored tiles become explored, and the sight counts of the
// others are kept.
void RTSMap::ExploreUnseen(const VHPlayer* player)
{
    if (player == nullptr || player->mPlayerNumber < 0 || mTiles == nullptr)
        return;
    const unsigned long index = U(player->mPlayerNumber);
    for (unsigned long i = 0; i < mGridSize * mGridSize; ++i) {
        if (mTiles[i] != nullptr && mTiles[i]->GetRawSightCount(index) == kRTSSightUnexplored)
            mTiles[i]->SetSightCount(index, kRTSSightExplored);
    }
}

// Writes width, height and number of players, then the tiles, then the mesh, and stops at the
// first failure. No tile count is written: Load works it out from the size, so both must agree on
// order and band.
ESResult RTSMap::Save(unsigned long, unsigned long, FSFile& file)
{
    const int width = static_cast<int>(mMapWidth);
    const int height = static_cast<int>(mMapHeight);
    const unsigned int players = static_cast<unsigned int>(mNumPlayers);
    ESResult result;
    if ((result = file.Write(width)) != keseOK)
        return result;
    if ((result = file.Write(height)) != keseOK)
        return result;
    if ((result = file.Write(players)) != keseOK)
        return result;
    for (unsigned long i = 0; mTiles != nullptr && i < mGridSize * mGridSize; ++i) {
        // Skipping the empty cells leaves the band's tiles row by row, the order in which Load
        // reads them.
        if (mTiles[i] == nullptr)
            continue;
        if ((result = mTiles[i]->Save(file, mNumPlayers)) != keseOK)
            return result;
    }
    return mTerrainMesh.Save(file);
}

namespace {

// The tiles of a width by height map's band, row by row as GetRowFirst and GetRowLast give them.
uint64_t CountBandTiles(const long width, const long height)
{
    // Works from the sizes alone, since the map doesn't have them yet when Load asks. Width 3 and
    // height 2 give 2 + 4 + 5 + 4 + 2 = 17 tiles.
    const long n = width + height;
    uint64_t count = 0;
    for (long y = 0; y < n; ++y) {
        const long first = y < height ? height - 1 - y : y - height;
        const long last = y < width ? height + y : n - 1 - (y - width);
        if (last >= first)
            count += static_cast<uint64_t>(last - first + 1);
    }
    return count;
}

// The fewest bytes a saved tile takes: its elevation and its visibility words.
uint64_t LeastTileBytes(const unsigned long numPlayers)
{
    return sizeof(float) + 4 * static_cast<uint64_t>(RTSTile::WordsFor(numPlayers));
}

} // namespace

// A bad header returns before Create and leaves the present map as it was. A failure after that
// leaves a map of the new size along with the error.
ESResult RTSMap::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    int width = 0;
    int height = 0;
    unsigned int players = 0;
    ESResult result;
    if ((result = file.Read(width)) != keseOK)
        return result;
    if ((result = file.Read(height)) != keseOK)
        return result;
    if ((result = file.Read(players)) != keseOK)
        return result;
    // A damaged size would make the grid, the tile pool and the mesh as large as it says.
    if (width < 1 || height < 1 || width > kRTSMapMaxSide || height > kRTSMapMaxSide ||
        players < 1 || players > kRTSMapMaxPlayers)
        return keseBadData;
    // The bytes present must hold every tile the header announces, each at least its elevation
    // and visibility words, before the grid, the tile pool and the mesh are made that large.
    uint64_t remaining = 0;
    // If the remaining bytes can't be determined, this test is passed over. With 17 tiles and one
    // visibility word each, at least 17 x 8 = 136 bytes must follow.
    if (FSRemainingBytes(&file, remaining) &&
        CountBandTiles(width, height) * LeastTileBytes(players) > remaining)
        return keseBadData;
    Create(width, height, players, false);
    // After the first failed read nothing more is read: the remaining tiles are made empty, so
    // that the grid stays whole.
    ESResult firstFailure = keseOK;
    for (long y = 0; y < static_cast<long>(mGridSize); ++y) {
        for (long x = GetRowFirst(y); x <= GetRowLast(y); ++x) {
            ESResult tileResult = keseOK;
            RTSTile* const tile = firstFailure == keseOK
                                      ? LoadTile(major, minor, file, x, y, tileResult)
                                      : CreateTile(0.0f);
            const unsigned long index = U(y) * mGridSize + U(x);
            mTiles[index] = tile;
            if (tile != nullptr)
                tile->mContents = &mTileContents[index];
            // Only the first error is kept, and it is the one returned after the grid has been
            // filled.
            if (tileResult != keseOK && firstFailure == keseOK)
                firstFailure = tileResult;
        }
    }
    // The mesh follows the tiles in the file, so it isn't read after a tile has failed; the flat
    // mesh from Create remains.
    if (firstFailure != keseOK)
        return firstFailure;
    return mTerrainMesh.Load(major, minor, file);
}
