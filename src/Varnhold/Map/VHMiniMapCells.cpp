// The minimap's overlay: per cell a count of the local player's sight, the dots of live units and
// of remembered units, and the colour the cell shows.
#include <cmath>

#include "GE3DPoint.h"
#include "GEPixelFormat.h"
#include "RTSTile.h"
#include "VHComplexUnit.h"
#include "VHDoppelganger.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSmallTables.h"
#include "VHTile.h"
#include "VHUUVisibility.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// Keeps the minimap overlay: per cell a count of seen tiles, a list of live units' dots and a list
// of remembered units' dots, from which GetCellColor derives the one colour shown. Sight changes
// arrive through CountCellOn and CountCellOff, unit moves through MoveUnit, memories through
// AddDoppelganger and RemoveDoppelganger, and GetCell turns their tile positions into cells.
// Redraw empties everything and tells the map over again, visibility first and units second. Dots
// are found again by player and colour, so Recolor has to follow a change of player colours before
// a dot is next moved or removed.
constexpr long kOffMap = -10000;
constexpr int64_t kNoDotColorIndex = 68;
constexpr int64_t kResourceCategory = 1;
constexpr int64_t kPriorityUnitType = 55;
constexpr int64_t kAirportUnitType = 66;

constexpr uint16_t kUnexploredColor = 0xF000; // opaque black
constexpr uint16_t kFogColor = 0x7000;        // half-transparent black
constexpr uint16_t kSeenColor = 0x0777;       // transparent

long CellIndex(long x, long y)
{
    // Lists and counts are stored column by column, the overlay's pixels row by row: with 64 cells
    // a side, cell (2, 3) is entry 131 here but pixel 3 * pitch + 2 in RedrawCell.
    return kRTSMiniMapCells * x + y;
}

// Inserts a dot behind the first one when that has priority, else in front.
template <class T>
void InsertDot(UList<T>& list, const T& dot)
{
    // The head alone is checked. GetCellColor takes the first dot it may show, so a priority dot
    // at the head stays on top, and even a later priority dot goes behind it.
    UListNode<T>* const head = list.GetHead();
    list.InsertAfter(head != nullptr && head->mValue.mPriority ? head : nullptr, dot);
}

} // namespace

VHPlayer* VHMiniMap::LocalPlayer() const
{
    return static_cast<VHPlayer*>(mPlayer);
}

bool VHMiniMap::GetCell(float tileX, float tileY, long& cellX, long& cellY) const
{
    GE3DPoint cell;
    mTileToCell.Apply(GE3DPoint(tileX, tileY, 0.0f), cell);
    // Rounds to the nearest cell: -0.4 becomes 0 and is kept, -0.6 becomes -1 and is refused.
    const float x = std::floor(cell.x + 0.5f);
    const float y = std::floor(cell.y + 0.5f);
    // Tile points can come from other machines (flares) or lie off the map: outside the grid
    // there is no cell.
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(mCellsAcross) &&
          y < static_cast<float>(mCellsDown)))
        return false;
    // The casts come after the range test because converting a float that long cannot hold is
    // undefined; the test's negated form refuses NaN as well. On false the outputs are untouched.
    cellX = static_cast<long>(x);
    cellY = static_cast<long>(y);
    return true;
}

long VHMiniMap::GetSeenCount(long cellX, long cellY) const
{
    // There is no range check: the cell must lie in the grid, as one from GetCell does.
    return mSeenCounts[CellIndex(cellX, cellY)];
}

const UList<VHMiniMap::MMMapUnit>& VHMiniMap::GetUnitDots(long cellX, long cellY) const
{
    return mUnitDots[CellIndex(cellX, cellY)];
}

const UList<VHMiniMap::MMPlayerUnit>& VHMiniMap::GetRememberedDots(long cellX, long cellY) const
{
    return mRememberedDots[CellIndex(cellX, cellY)];
}

bool VHMiniMap::FootprintCell(long x, long y, long tileSize, long& cellX, long& cellY) const
{
    if (x == kOffMap || y == kOffMap)
        return false;
    // The dot is placed by the middle of the footprint: a unit 3 tiles wide at x = 10 counts as
    // 11.5.
    const float half = static_cast<float>(tileSize) * 0.5f;
    return GetCell(static_cast<float>(x) + half, static_cast<float>(y) + half, cellX, cellY);
}

bool VHMiniMap::DotOf(VHUnit* unit, bool remembered, uint16_t& color, bool& priority,
                      uint16_t& playerIndex) const
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass == nullptr || unitClass->mMiniMapColor == kNoDotColorIndex)
        return false;
    const VHPlayer* const owner = unit->mPlayer;
    const int64_t index = owner != nullptr ? owner->mPlayerNumber : 0;
    GEColor shade;
    // Units of player 0, or without an owner, take their colour from the class's row of the colour
    // table, or VHColorTable::sColor where that row is missing.
    if (index != 0) {
        shade = remembered ? owner->mDarkColor : owner->mColor;
    } else {
        const int64_t row = unitClass->mMiniMapColor;
        const VHColorTable* const entry =
            row >= 0 && row < static_cast<int64_t>(VHColorTable::sTable.size())
                ? VHColorTable::sTable[static_cast<size_t>(row)]
                : nullptr;
        shade = entry == nullptr ? VHColorTable::sColor
                                 : (remembered ? entry->mColor3 : entry->mColor2);
    }
    color = static_cast<uint16_t>(GEPackColor(kgePixelFormatARGB4444, shade, 1.0f));
    // A memory goes by the class's resource type, so a change of the live unit's own value does
    // not alter the priority of its remembered dot.
    const int64_t resource = remembered ? unitClass->mResourceType : unit->mResourceType;
    priority = unitClass->mCategory == kResourceCategory &&
               (unitClass->mUnitType == kPriorityUnitType || (resource >= 4 && resource <= 6));
    playerIndex = static_cast<uint16_t>(index);
    return true;
}

uint16_t VHMiniMap::GetCellColor(long cellX, long cellY) const
{
    const long index = CellIndex(cellX, cellY);
    const VHPlayer* const local = LocalPlayer();
    const bool free = VHPresentation().IsFreeCamera();
    // The first dot that may be shown wins. One on a tile the local player does not see is passed
    // over, so a remembered dot or the fog can show instead; a free camera passes over none.
    for (const UListNode<MMMapUnit>* node = mUnitDots[index].GetHead(); node != nullptr;
         node = node->mNext) {
        const VHTile* const tile = mMap != nullptr ? static_cast<const VHTile*>(mMap->GetTile(
                                                         node->mValue.mTileX, node->mValue.mTileY))
                                                   : nullptr;
        if (free || tile == nullptr || tile->IsSeenBy(local))
            return node->mValue.mColor;
    }
    if (const UListNode<MMPlayerUnit>* const node = mRememberedDots[index].GetHead())
        return node->mValue.mColor;
    const uint16_t count = mSeenCounts[index];
    return count == 0 ? kUnexploredColor : (count == 1 ? kFogColor : kSeenColor);
}

void VHMiniMap::RedrawCell(long cellX, long cellY)
{
    // Without open overlay pixels the lists and counts still change; just the drawing is skipped.
    if (mOverlayPixels == nullptr)
        return;
    mOverlayPixels[cellY * mOverlayPitch + cellX] = GetCellColor(cellX, cellY);
}

void VHMiniMap::RaiseCell(long cellX, long cellY)
{
    uint16_t& count = mSeenCounts[CellIndex(cellX, cellY)];
    // Starts at 2 so that the matching LowerCell ends at 1, explored, and not at 0. The count
    // stops at 65535 rather than wrapping round to unexplored.
    if (count == 0)
        count = 2;
    else if (count < 0xFFFF)
        ++count;
    RedrawCell(cellX, cellY);
}

void VHMiniMap::LowerCell(long cellX, long cellY)
{
    uint16_t& count = mSeenCounts[CellIndex(cellX, cellY)];
    // Must undo an earlier raise: one lower too many takes an explored cell from 1 to 0, which
    // shows black.
    if (count > 0)
        --count;
    RedrawCell(cellX, cellY);
}

void VHMiniMap::CountCellOn(long tileX, long tileY)
{
    long x = 0;
    long y = 0;
    // The half tile gives the tile's centre. Several tiles can share a cell, whose count then sums
    // their steps.
    if (mMap != nullptr &&
        GetCell(static_cast<float>(tileX) + 0.5f, static_cast<float>(tileY) + 0.5f, x, y))
        RaiseCell(x, y);
}

void VHMiniMap::CountCellOff(long tileX, long tileY)
{
    long x = 0;
    long y = 0;
    if (mMap != nullptr &&
        GetCell(static_cast<float>(tileX) + 0.5f, static_cast<float>(tileY) + 0.5f, x, y))
        LowerCell(x, y);
}

void VHMiniMap::MoveUnit(VHUnit* unit, long oldX, long oldY, long newX, long newY)
{
    uint16_t color = 0;
    bool priority = false;
    uint16_t playerIndex = 0;
    if (mMap == nullptr || !DotOf(unit, false, color, priority, playerIndex))
        return;
    const bool moved = oldX != newX || oldY != newY;
    // Another player's unfinished building does not show where it goes.
    if (moved && unit->IsFoundation() && unit->mPlayer != LocalPlayer())
        return;
    const long size = static_cast<long>(unit->GetUnitClass()->mTileSize);
    long oldCellX = 0;
    long oldCellY = 0;
    long newCellX = 0;
    long newCellY = 0;
    const bool hadCell = FootprintCell(oldX, oldY, size, oldCellX, oldCellY);
    const bool hasCell = FootprintCell(newX, newY, size, newCellX, newCellY);
    // Equal dots are interchangeable, so the first match is enough. The old position must be the
    // one last reported, or the dot is not found and stays where it was.
    const auto matches = [&](const MMMapUnit& dot) {
        return dot.mPlayerIndex == playerIndex && dot.mColor == color && dot.mTileX == oldX &&
               dot.mTileY == oldY;
    };
    // Inside one cell the dot keeps its place in the list, but its tile must be updated:
    // GetCellColor tests that tile, and the next move looks the dot up by it.
    if (hadCell && hasCell && oldCellX == newCellX && oldCellY == newCellY) {
        for (UListNode<MMMapUnit>* node = mUnitDots[CellIndex(oldCellX, oldCellY)].GetHead();
             node != nullptr; node = node->mNext) {
            if (matches(node->mValue)) {
                node->mValue.mTileX = newX;
                node->mValue.mTileY = newY;
                break;
            }
        }
        return;
    }
    // With the old position off the map this step is skipped and a dot is just added; with the new
    // one off the map a dot is just removed.
    if (hadCell) {
        UList<MMMapUnit>& dots = mUnitDots[CellIndex(oldCellX, oldCellY)];
        for (UListNode<MMMapUnit>* node = dots.GetHead(); node != nullptr; node = node->mNext) {
            if (matches(node->mValue)) {
                dots.Remove(node);
                break;
            }
        }
        RedrawCell(oldCellX, oldCellY);
    }
    if (hasCell) {
        MMMapUnit dot;
        dot.mPlayerIndex = playerIndex;
        dot.mColor = color;
        dot.mPriority = priority;
        dot.mTileX = newX;
        dot.mTileY = newY;
        InsertDot(mUnitDots[CellIndex(newCellX, newCellY)], dot);
        RedrawCell(newCellX, newCellY);
    }
}

namespace {

// The anchors of a remembered unit's dots: its own square, and for an airport the three squares
// of its runway laid along its facing quarter.
int DoppelgangerSquares(VHDoppelganger* doppelganger, long x, long y, bool airport, long size,
                        long xs[4], long ys[4])
{
    xs[0] = x;
    ys[0] = y;
    if (!airport)
        return 1;
    const VHComplexUnit* const complex =
        doppelganger->mUnit != nullptr ? doppelganger->mUnit->GetComplexUnit() : nullptr;
    // With size 4 at (10, 20) and quarter 2 the squares start at x = 10, 14, 18 and 22, all at y =
    // 20. Without a complex unit quarter 0 applies and they run towards higher y.
    const int64_t quarter = complex != nullptr ? complex->mFacingQuarter : 0;
    for (long i = 1; i <= 3; ++i) {
        xs[i] = x;
        ys[i] = y;
        switch (quarter) {
        case 0: ys[i] = y + i * size; break;
        case 1: ys[i] = y - i * size; break;
        case 2: xs[i] = x + i * size; break;
        default: xs[i] = x - i * size; break;
        }
    }
    return 4;
}

} // namespace

void VHMiniMap::AddRememberedDot(long cellX, long cellY, const MMPlayerUnit& dot)
{
    InsertDot(mRememberedDots[CellIndex(cellX, cellY)], dot);
    RedrawCell(cellX, cellY);
}

void VHMiniMap::RemoveRememberedDot(long cellX, long cellY, uint16_t playerIndex, uint16_t color)
{
    UList<MMPlayerUnit>& dots = mRememberedDots[CellIndex(cellX, cellY)];
    for (UListNode<MMPlayerUnit>* node = dots.GetHead(); node != nullptr; node = node->mNext) {
        // These dots hold no position, so any one of the same player and colour in the cell will
        // do. One goes per call, since a cell can hold equal dots of several memories.
        if (node->mValue.mPlayerIndex == playerIndex && node->mValue.mColor == color) {
            dots.Remove(node);
            break;
        }
    }
    RedrawCell(cellX, cellY);
}

int VHMiniMap::DoppelgangerCells(VHDoppelganger* doppelganger, long x, long y, bool airport,
                                 MMPlayerUnit& dot, long cellsX[4], long cellsY[4]) const
{
    if (mMap == nullptr || doppelganger == nullptr ||
        !DotOf(doppelganger->mUnit, true, dot.mColor, dot.mPriority, dot.mPlayerIndex))
        return 0;
    const long size = static_cast<long>(doppelganger->mUnit->GetUnitClass()->mTileSize);
    long xs[4];
    long ys[4];
    const int squares = DoppelgangerSquares(doppelganger, x, y, airport, size, xs, ys);
    int cells = 0;
    for (int i = 0; i < squares; ++i) {
        // A square off the grid leaves its slot to the next one, so the filled entries have no
        // gaps. Two squares in one cell give two entries, and adding and removing then both handle
        // two dots.
        if (FootprintCell(xs[i], ys[i], size, cellsX[cells], cellsY[cells]))
            ++cells;
    }
    return cells;
}

void VHMiniMap::AddDoppelganger(VHDoppelganger* doppelganger, long x, long y, bool airport)
{
    MMPlayerUnit dot;
    long cellsX[4];
    long cellsY[4];
    const int cells = DoppelgangerCells(doppelganger, x, y, airport, dot, cellsX, cellsY);
    for (int i = 0; i < cells; ++i)
        AddRememberedDot(cellsX[i], cellsY[i], dot);
}

void VHMiniMap::RemoveDoppelganger(VHDoppelganger* doppelganger, long x, long y, bool airport)
{
    MMPlayerUnit dot;
    long cellsX[4];
    long cellsY[4];
    // Finds the cells that AddDoppelganger used, provided the position, the airport flag and the
    // unit's facing are as they were then.
    const int cells = DoppelgangerCells(doppelganger, x, y, airport, dot, cellsX, cellsY);
    for (int i = 0; i < cells; ++i)
        RemoveRememberedDot(cellsX[i], cellsY[i], dot.mPlayerIndex, dot.mColor);
}

void VHMiniMap::TellTileVisibility(VHTile* tile, long x, long y)
{
    long cellX = 0;
    long cellY = 0;
    if (tile == nullptr ||
        !GetCell(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, cellX, cellY))
        return;
    const VHPlayer* const local = LocalPlayer();
    const bool free = VHPresentation().IsFreeCamera();
    const long count = tile->GetSightCount(local);
    if (free || tile->IsSeenBy(local)) {
        // With a free camera or mWorldVisible the tile gets one raise of its own, so its cell
        // shows as seen even when the tile's count is 0 or 1.
        if (free || (local != nullptr && local->mWorldVisible))
            RaiseCell(cellX, cellY);
        // Starts at 1 because the first step of sight takes a count from 0 to 2: a tile count of 3
        // raises an empty cell twice, to 2 and then 3.
        for (long step = 1; step < count; ++step)
            RaiseCell(cellX, cellY);
    } else if (count != 0) {
        // Explored but not seen: a cell at 0 ends at 1 (fog), any other count is unchanged.
        RaiseCell(cellX, cellY);
        LowerCell(cellX, cellY);
    }
}

void VHMiniMap::TellTile(VHTile* tile, long x, long y)
{
    if (tile == nullptr)
        return;
    VHPlayer* const local = LocalPlayer();
    for (VHDoppelganger* const doppelganger : tile->mDoppelgangers) {
        if (doppelganger == nullptr || doppelganger->mPlayer != local)
            continue;
        // A memory of a multi-tile unit is listed on every tile it covers; its home tile draws it.
        if (doppelganger->IsComplex() && doppelganger->GetTile() != tile)
            continue;
        const VHUnit* const unit = doppelganger->mUnit;
        const bool airport = unit != nullptr && unit->GetUnitClass() != nullptr &&
                             unit->GetUnitClass()->mUnitType == kAirportUnitType;
        AddDoppelganger(doppelganger, x, y, airport);
    }
    for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        // A unit listed on several tiles is told from its own tile alone, and one with no hit
        // points left gets no dot.
        if (unit == nullptr || unit->mHitPoints < 1 || unit->mTileX != x || unit->mTileY != y)
            continue;
        if (VHIsCloakedEnemyOf(unit, local))
            continue;
        MoveUnit(unit, kOffMap, kOffMap, x, y);
    }
}

void VHMiniMap::Redraw()
{
    if (mMap == nullptr)
        return;
    OpenOverlay(false);
    if (mOverlayPixels != nullptr) {
        for (long y = 0; y < kRTSMiniMapCells; ++y) {
            for (long x = 0; x < kRTSMiniMapCells; ++x)
                mOverlayPixels[y * mOverlayPitch + x] = 0;
        }
    }
    // The lists must be empty before the passes, because TellTile adds dots without looking for
    // ones already there.
    for (long i = 0; i < kCellCount; ++i) {
        mRememberedDots[i].Clear();
        mUnitDots[i].Clear();
        mSeenCounts[i] = 0;
    }
    const long side = static_cast<long>(mMap->mGridSize);
    for (int pass = 0; pass < 2; ++pass) {
        for (long y = 0; y < side; ++y) {
            for (long x = mMap->GetRowFirst(y); x <= mMap->GetRowLast(y); ++x) {
                VHTile* const tile = static_cast<VHTile*>(mMap->GetTile(x, y));
                if (pass == 0)
                    TellTileVisibility(tile, x, y);
                else
                    TellTile(tile, x, y);
            }
        }
    }
}

namespace {

// Every dot of a list that belongs to a player other than 0 takes that player's current colour
// (its dark colour for remembered dots).
template <class T>
void RecolorDots(UList<T>& dots, bool remembered)
{
    for (UListNode<T>* node = dots.GetHead(); node != nullptr; node = node->mNext) {
        // Dots of player 0 are coloured by unit class, which a dot does not store, so they keep
        // their colour; without a world all dots do.
        const VHPlayer* const player = node->mValue.mPlayerIndex != 0 && gWorld != nullptr
                                           ? gWorld->GetPlayer(node->mValue.mPlayerIndex)
                                           : nullptr;
        if (player != nullptr)
            node->mValue.mColor = static_cast<uint16_t>(GEPackColor(
                kgePixelFormatARGB4444, remembered ? player->mDarkColor : player->mColor, 1.0f));
    }
}

} // namespace

void VHMiniMap::Recolor()
{
    for (long i = 0; i < kCellCount; ++i) {
        RecolorDots(mUnitDots[i], false);
        RecolorDots(mRememberedDots[i], true);
    }
    // Drawn once both lists hold the new colours, since GetCellColor reads the colour out of the
    // dot.
    for (long x = 0; x < kRTSMiniMapCells; ++x) {
        for (long y = 0; y < kRTSMiniMapCells; ++y)
            RedrawCell(x, y);
    }
}
