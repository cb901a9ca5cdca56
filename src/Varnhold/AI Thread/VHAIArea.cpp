#include "VHAIArea.h"

#include <algorithm>
#include <map>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHInfluenceTable.h"
#include "VHSimulationHost.h"
#include "VHTile.h"

// The list must already ascend, since the place is found by binary search. Inserting 4 into 3, 5,
// 9 puts it before 5; inserting 5 changes nothing.
void VHAIInsertSortedID(std::vector<uint16_t>& ids, uint16_t id)
{
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id)
        ids.insert(at, id);
}

void VHAIRemoveSortedID(std::vector<uint16_t>& ids, uint16_t id)
{
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at != ids.end() && *at == id)
        ids.erase(at);
}

// Sorts by unit ID and then compacts in place, so IDs 3, 1, 3 become 1, 3. Entries must not be
// null, as their IDs are read.
void VHSortUnique(std::vector<VHUnit*>& units)
{
    USort(units.begin(), units.end(), VHUUUnitIDLess());
    size_t kept = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        if (kept == 0 || units[i]->mUnitID != units[kept - 1]->mUnitID)
            units[kept++] = units[i];
    }
    units.resize(kept);
}

// With updateHull false the hull stays as it was, and Contains can reject the new tiles until
// UpdateHull runs; this suits adding several batches before one rebuild.
void VHAIArea::AddTiles(const std::vector<U2DPoint<long>>& tiles, bool updateHull)
{
    mTiles.Insert(tiles);
    if (updateHull)
        UpdateHull();
}

void VHAIArea::Create(const std::vector<U2DPoint<long>>& tiles)
{
    mTiles.Create(tiles);
    VHAIArea::UpdateHull();
}

void VHAIArea::RebuildHull()
{
    std::vector<U2DPoint<long>> edges;
    mTiles.GetOnlyExtremeEdgePoints(edges);
    mHull.SetPoints(edges, false);
}

// Without an influence table the old influence bounds stay in place.
void VHAIArea::UpdateHull()
{
    RebuildHull();
    if (gInfluenceTable != nullptr)
        UpdateBounds(gInfluenceTable);
}

void VHAIArea::UpdateBounds(const VHInfluenceTable* table)
{
    if (table == nullptr)
        return;
    const long side = table->GetRegionSize();
    // Whole-number division turns tile edges into cell edges: with a region size of 8, edges 5 and
    // 17 become cells 0 and 2.
    mInfluenceBounds =
        U2DRectangle<long>(mHull.mBounds.mTop / side, mHull.mBounds.mLeft / side,
                           mHull.mBounds.mRight / side, mHull.mBounds.mBottom / side);
}

bool VHAIArea::RemoveTile(const U2DPoint<long>& p)
{
    if (!mTiles.Remove(p))
        return false;
    // The hull and the influence bounds both follow, so that a shrunk area (a forest losing a
    // tree) is the area a fresh analysis of its tiles builds, as a loaded game's is.
    UpdateHull();
    return true;
}

bool VHAIArea::Contains(const U2DPoint<long>& p)
{
    // The tile set decides; the bounds and hull tests before it only reject outside points early.
    return mHull.mBounds.Contains(p) && mHull.Contains(p) && mTiles.Contains(p);
}

U2DPoint<long> VHAIArea::GetClosestPoint(const U2DPoint<long>& p)
{
    return mTiles.GetClosestPoint(p);
}

U2DPoint<long> VHAIArea::GetClosestHullPoint(const U2DPoint<long>& p)
{
    if (mHull.BoundedContains(p))
        return p;
    return mHull.GetClosestOutlinePoint(p);
}

// The result is not symmetric: here is one of this area's tiles, while there is a point on the
// other hull's outline and need not be a tile of that area. On false both are default points.
bool VHAIArea::GetClosestPoints(VHAIArea* other, U2DPoint<long>& here, U2DPoint<long>& there)
{
    here = U2DPoint<long>();
    there = U2DPoint<long>();
    if (other == nullptr || mTiles.GetCount() == 0 || other->mTiles.GetCount() == 0)
        return false;
    std::vector<U2DPoint<long>> tiles;
    mTiles.BuildPointList(tiles, 1);
    here = tiles.back();
    there = other->mHull.GetClosestOutlinePoint(here);
    long best = VHAIDistanceSquared(here, there);
    for (size_t i = tiles.size() - 1; i-- > 0;) {
        const U2DPoint<long> point = other->mHull.GetClosestOutlinePoint(tiles[i]);
        const long distance = VHAIDistanceSquared(tiles[i], point);
        // The walk runs from the last tile to the first, so on equal distances the tile later in
        // the list wins.
        if (distance < best) {
            best = distance;
            here = tiles[i];
            there = point;
        }
    }
    return true;
}

double VHAIArea::GetHullDistanceSquared(VHAIArea* other)
{
    U2DPoint<long> a;
    U2DPoint<long> b;
    mHull.GetClosestPoints(other->mHull, a, b);
    // The squares are taken in double, so large distances cannot overflow a long.
    const double dx = static_cast<double>(a.mX - b.mX);
    const double dy = static_cast<double>(a.mY - b.mY);
    return dx * dx + dy * dy;
}

U2DPoint<long> VHAIArea::GetRandomPoint()
{
    if (mTiles.GetCount() == 0)
        return U2DPoint<long>();
    return mTiles.GetRandomPoint(VHSimulation().GetGenerator());
}

void VHAIArea::GetUnitsOnTiles(std::vector<VHUnit*>& out)
{
    if (mTiles.GetCount() == 0)
        return;
    VHGetUnitsInRectangle(
        mHull.mBounds, out, [this](VHUnit* unit) { return Contains(VHAIUnitTile(unit)); }, true);
}

// Unlike GetUnitsOnTiles, this also reports units on tiles that the hull covers but the area does
// not own.
void VHAIArea::GetUnitsInHull(std::vector<VHUnit*>& out)
{
    if (mTiles.GetCount() == 0)
        return;
    VHGetUnitsInRectangle(
        mHull.mBounds, out,
        [this](VHUnit* unit) { return mHull.BoundedContains(VHAIUnitTile(unit)); }, true);
}

void VHAIArea::GetTiles(std::vector<U2DPoint<long>>& out)
{
    mHull.GetTiles(out);
}

U2DPoint<long> VHAIRectangleArea::GetRandomPoint()
{
    const U2DPoint<long> first = VHAIArea::GetRandomPoint();
    VHMap* const map = VHAIWorldMap();
    if (map == nullptr || map->GetTileAtLocation(first) != nullptr)
        return first;
    std::vector<U2DPoint<long>> tiles;
    mTiles.BuildPointList(tiles, 1);
    std::vector<U2DPoint<long>> onMap;
    for (size_t i = tiles.size(); i-- > 0;) {
        if (map->GetTileAtLocation(tiles[i]) != nullptr)
            onMap.push_back(tiles[i]);
    }
    // The caller can still get a point off the map when no tile of the area is on it.
    if (onMap.empty())
        return first;
    // The whole list is shuffled though one tile is used: four tiles take three GetRandom calls. A
    // single pick would change the number of calls made on the simulation.
    for (size_t i = 1; i < onMap.size(); ++i)
        std::swap(onMap[i],
                  onMap[static_cast<size_t>(VHSimulation().GetRandom(0L, static_cast<long>(i)))]);
    return onMap[0];
}

uint16_t VHAIRectangleArea::UpdateContinents()
{
    // Cleared before the early return, so a missing map or manager leaves zeros and not old
    // counts.
    mLandTileCount = mWaterTileCount = mSpaceTileCount = 0;
    mContinentID = 0;
    VHMap* const map = VHAIWorldMap();
    VHAIContinentManager* const manager = gContinentManager;
    if (map == nullptr || manager == nullptr)
        return 0;
    std::map<uint16_t, uint64_t> counts;
    for (long x = mRectangle.mLeft; x <= mRectangle.mRight; ++x) {
        for (long y = mRectangle.mBottom; y <= mRectangle.mTop; ++y) {
            if (map->GetTileAtLocation(x, y) == nullptr)
                continue;
            const uint16_t id = manager->GetContinentID(x, y);
            const VHAIContinent* const continent = manager->GetContinentByID(id);
            if (id == 0 || continent == nullptr)
                continue;
            if (continent->mContinentKind == kVHContinentLand)
                ++mLandTileCount;
            else if (continent->mContinentKind == kVHContinentWater)
                ++mWaterTileCount;
            else if (continent->mContinentKind == kVHContinentSpace)
                ++mSpaceTileCount;
            // Counted for a continent of any kind, even one that none of the three totals above
            // includes.
            ++counts[id];
        }
    }
    uint64_t best = 0;
    for (const auto& [id, count] : counts) {
        // IDs come in ascending order and only a larger count replaces the best, so if continents
        // 3 and 7 both have 5 tiles, 3 wins. With no counted tile the ID stays 0.
        if (count > best) {
            best = count;
            mContinentID = id;
        }
    }
    return mContinentID;
}
