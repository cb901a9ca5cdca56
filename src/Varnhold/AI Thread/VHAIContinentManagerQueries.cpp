// The read-only questions of the map analysis.
#include <algorithm>
#include <functional>

#include "VHAIContinentManager.h"
#include "USort.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUUTileGeometry.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

using CanGetToFunction = bool (*)(VHAIContinentManager*, VHUnit*, long, long);
// CanGetTo always goes through this entry, and CanGetToUnit through CanGetTo, so a replacement
// changes both answers.
VHModOverridable* const sCanGetTo =
    gVHModOverridables.Add("VHAIContinentManager::CanGetTo", kVHOverridableSimulation,
                           &VHAIContinentManager::CanGetToBody);

// The eight neighbours in the analysis's order.
void Neighbours(const U2DPoint<long>& p, U2DPoint<long> out[8])
{
    // The points aren't checked against the map, so at an edge some lie outside; the caller has to
    // test each tile.
    for (int i = 0; i < 8; ++i)
        out[i] =
            U2DPoint<long>(p.mX + kVHAINeighbourOffsets[i][0], p.mY + kVHAINeighbourOffsets[i][1]);
}

// An integer from low to high inclusive drawn from the generator.
long RandomInt(long low, long high, URandom& random)
{
    // For 0 to 3, a draw of 0.1 gives 0.4, which rounds to 0; a draw of 0.9 gives 3.6, which
    // rounds to 4 and is cut to 3. Without the cap, a caller that uses the result as an index
    // would read past its list. The range must not be empty, so callers return on an empty list
    // first.
    const double value =
        static_cast<double>(low) + random.Generate() * static_cast<double>(high - low + 1);
    const long drawn = static_cast<long>(value + 0.5);
    return drawn > high ? high : drawn;
}

} // namespace

// Looks at each tile under the unit and returns the first group id of this type that isn't 0. A
// unit whose footprint lies only partly on grouped tiles thus still gets a group. 0 means no tile
// has one, or that there is no unit or manager.
uint16_t VHAIGetFootprintContinent(VHComplexUnit* unit, long type)
{
    if (unit == nullptr || gContinentManager == nullptr)
        return 0;
    std::vector<U2DPoint<long>> tiles;
    VHGetUnitTiles(unit, tiles, 0.0f);
    for (const U2DPoint<long>& tile : tiles) {
        const uint16_t group = gContinentManager->GetContinent(tile, type);
        if (group != 0)
            return group;
    }
    return 0;
}

// The slow way from tile to continent, used when there is no grid: it asks the continents listed
// for the tile's sector whether they contain the tile. CreatePathAreas fills those lists, so
// before the sectors are built this finds nothing.
VHAIContinent* VHAIContinentManager::FindContinent(long x, long y) const
{
    const U2DPoint<long> tile(x, y);
    const VHAIPathSector* const sector = GetPathSector(tile);
    if (sector == nullptr)
        return nullptr;
    for (size_t i = sector->mNeighbors.size(); i-- > 0;) {
        VHAIContinent* const continent = sector->mNeighbors[i];
        if (continent != nullptr && continent->Contains(tile))
            return continent;
    }
    return nullptr;
}

uint16_t VHAIContinentManager::FindContinentID(long x, long y) const
{
    const VHAIContinent* const continent = FindContinent(x, y);
    return continent != nullptr ? continent->mContinentID : 0;
}

// Reads the grid while it exists and otherwise searches the sectors, so callers needn't know
// whether the build dropped the grid for a small game. 0 means off the grid or on no continent.
uint16_t VHAIContinentManager::GetContinentID(long x, long y) const
{
    if (!IsInside(x, y))
        return 0;
    if (mContinentGrid != nullptr)
        return mContinentGrid[GridIndex(x, y)];
    return FindContinentID(x, y);
}

uint16_t VHAIContinentManager::GetContinentID(VHUnit* unit) const
{
    return unit != nullptr
               ? GetContinentID(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY))
               : 0;
}

// Stricter than GetContinentID: the unit must also stand on a real tile of the world map.
uint16_t VHAIContinentManager::GetUnitContinentID(VHUnit* unit) const
{
    VHMap* const map = VHAIWorldMap();
    if (unit == nullptr || map == nullptr || map->GetTileAtLocation(VHAIUnitTile(unit)) == nullptr)
        return 0;
    return GetContinentID(unit);
}

VHAIContinent* VHAIContinentManager::GetContinentAt(VHUnit* unit) const
{
    return GetContinentByID(GetContinentID(unit));
}

bool VHAIContinentManager::InSameContinent(VHUnit* a, VHUnit* b) const
{
    // A missing or off-grid b counts as having no continent, so the answer is true only if a has
    // none either. Two null units therefore give true.
    if (b == nullptr || !IsInside(static_cast<long>(b->mTileX), static_cast<long>(b->mTileY)))
        return GetContinentID(a) == 0;
    return GetContinentID(a) == GetContinentID(b);
}

VHAIContinent* VHAIContinentManager::GetContinentByID(uint16_t id) const
{
    // Slot 0 is null and larger ids are checked against the table, so callers may pass the 0 that
    // GetContinentID returns for "none" and test the pointer.
    return id < mContinents.size() ? mContinents[id] : nullptr;
}

void VHAIContinentManager::GetContinentCenter(uint16_t id, U2DPoint<long>& out) const
{
    // Reset first, so that an unknown id gives a default point and not the caller's old value.
    out = U2DPoint<long>();
    if (const VHAIContinent* const continent = GetContinentByID(id))
        out = continent->mHull.mCenter;
}

void VHAIContinentManager::GetContinentTiles(uint16_t id, std::vector<U2DPoint<long>>& out) const
{
    // An unknown id leaves the list as the caller passed it.
    if (const VHAIContinent* const continent = GetContinentByID(id))
        continent->mTiles.BuildPointList(out, 1);
}

// Id 0 asks for the choke points of the whole map, while any other id without a continent adds
// nothing. Pass clear as false to collect those of several continents in one list.
void VHAIContinentManager::GetChokePoints(std::vector<VHAIChokePoint*>& out, uint16_t id,
                                          bool clear) const
{
    if (clear)
        out.clear();
    const VHAIContinent* const continent = GetContinentByID(id);
    if (continent != nullptr) {
        for (size_t i = continent->mChokePointIDs.size(); i-- > 0;) {
            // The stored ids are signed; negative ones, ids past the table and empty slots are
            // passed over.
            const int64_t cp = continent->mChokePointIDs[i];
            if (cp >= 0 && static_cast<uint64_t>(cp) < mChokePoints.size() &&
                mChokePoints[static_cast<size_t>(cp)] != nullptr)
                out.push_back(mChokePoints[static_cast<size_t>(cp)]);
        }
    } else if (id == 0) {
        for (size_t i = mChokePoints.size(); i-- > 0;) {
            if (mChokePoints[i] != nullptr)
                out.push_back(mChokePoints[i]);
        }
    }
}

uint16_t VHAIContinentManager::GetLargestContinent(long kind) const
{
    // Only the low byte counts, and 0 there accepts every kind, border continents included.
    const uint8_t wanted = static_cast<uint8_t>(kind & 0xFF);
    const VHAIContinent* best = nullptr;
    for (size_t i = mContinents.size(); i-- > 0;) {
        const VHAIContinent* const continent = mContinents[i];
        if (continent == nullptr || (wanted != 0 && continent->mContinentKind != wanted))
            continue;
        // The scan runs from the highest id down and only a strictly larger continent replaces the
        // best, so of two equal ones the higher id wins. With sizes 40, 90 and 90 for ids 1 to 3,
        // the result is 3.
        if (best == nullptr || continent->mTiles.GetCount() > best->mTiles.GetCount())
            best = continent;
    }
    return best != nullptr ? best->mContinentID : 0;
}

// Collects the areas of the kind first and then draws once, so no random number is used up when
// nothing fits. Continent 0 means anywhere on the map.
VHAIArea* VHAIContinentManager::GetRandomArea(long kind, URandom& random, uint16_t continent) const
{
    std::vector<VHAIArea*> candidates;
    for (const auto& [id, area] : mAreas) {
        if (area == nullptr || area->mAreaKind != kind)
            continue;
        if (continent != 0) {
            // An area belongs to a continent here if its hull's centre does; its other tiles
            // aren't looked at.
            const U2DPoint<long>& centre = area->mHull.mCenter;
            if (!IsInside(centre.mX, centre.mY) ||
                GetContinentID(centre.mX, centre.mY) != continent)
                continue;
        }
        candidates.push_back(area);
    }
    if (candidates.empty())
        return nullptr;
    return candidates[static_cast<size_t>(
        RandomInt(0, static_cast<long>(candidates.size()) - 1, random))];
}

// Like GetRandomArea, it draws only if there is a candidate. They are listed from the highest id
// down, so changing that order would give another continent for the same draw.
VHAIContinent* VHAIContinentManager::GetRandomContinent(uint8_t kind, URandom& random) const
{
    std::vector<VHAIContinent*> candidates;
    for (size_t i = mContinents.size(); i-- > 1;) {
        VHAIContinent* const continent = mContinents[i];
        if (continent == nullptr)
            continue;
        // Kind 0 means any continent except the border ones, unlike GetLargestContinent, where 0
        // lets them in too. Border continents are returned only when asked for by their own kind.
        if (kind == 0 ? continent->mContinentKind != kVHContinentBorder
                      : continent->mContinentKind == kind)
            candidates.push_back(continent);
    }
    if (candidates.empty())
        return nullptr;
    return candidates[static_cast<size_t>(
        RandomInt(0, static_cast<long>(candidates.size()) - 1, random))];
}

// Returns the continents that touch this one, and the continent itself, because
// CreateContinentGrid enters each as its own neighbour. An id outside the table gives an empty
// list.
void VHAIContinentManager::GetConnectedIDs(std::vector<uint16_t>& out, uint16_t id) const
{
    out.clear();
    if (id >= mContinentCount || id >= mContinentAdjacency.size())
        return;
    // Highest id first, as the ids come from the continents' own order.
    const std::vector<uint16_t>& ids = mContinentAdjacency[id];
    for (size_t i = ids.size(); i-- > 0;) {
        if (ids[i] != 0)
            out.push_back(ids[i]);
    }
}

void VHAIContinentManager::GetAdjacentIDs(std::vector<uint16_t>& out, uint16_t id) const
{
    GetConnectedIDs(out, id);
    out.erase(std::remove(out.begin(), out.end(), id), out.end());
}

// Continents without neighbours give true. CreateContinentGrid links no border continent to
// another, so touching the border doesn't make the answer false.
bool VHAIContinentManager::AllNeighborsOfKind(uint16_t id, uint8_t kind) const
{
    std::vector<uint16_t> ids;
    GetAdjacentIDs(ids, id);
    for (const uint16_t other : ids) {
        const VHAIContinent* const continent = GetContinentByID(other);
        if (continent != nullptr && continent->mContinentKind != kind)
            return false;
    }
    return true;
}

// Merges the connections of a and b into one ascending list without repeats; a and b themselves
// can be in it. The optional screen decides on each id before it is added.
void VHAIContinentManager::GetAdjacentContinents(
    uint16_t a, uint16_t b, std::vector<uint16_t>& out,
    VHAIFOContinentScreenContinentsShareAdjacentID* screen) const
{
    out.clear();
    std::vector<uint16_t> ids;
    for (const uint16_t from : {a, b}) {
        // The scratch list is cleared inside GetConnectedIDs, so the ids of a aren't added again
        // in the round for b.
        GetConnectedIDs(ids, from);
        for (size_t i = ids.size(); i-- > 0;) {
            if (screen == nullptr || screen->Test(ids[i]))
                out.push_back(ids[i]);
        }
    }
    // The sort is needed for unique, which removes only equal entries that stand side by side: 5,
    // 3 from a and 7, 5 from b become 3, 5, 5, 7 and then 3, 5, 7.
    USort(out.begin(), out.end(), std::less<uint16_t>());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Collects the tiles of continent `id` among the eight around (x, y). True doesn't promise any
// tiles: when the tile already lies on that continent the answer is true with an empty list.
bool VHAIContinentManager::GetTilesNextTo(long x, long y, std::vector<U2DPoint<long>>& out,
                                          uint16_t id) const
{
    const uint16_t c = GetContinentID(x, y);
    out.clear();
    if (c == id)
        return true;
    // Skips the ring if the two continents aren't linked. Links come from shared sides only, so
    // continents that meet just at a corner end here.
    if (AdjacencyOf(c, id) != 1)
        return false;
    // The square ring of radius 1: the row y + 1, the two sides of row y, the row y - 1.
    std::vector<U2DPoint<long>> ring;
    for (long i = x - 1; i <= x + 1; ++i)
        ring.push_back(U2DPoint<long>(i, y + 1));
    ring.push_back(U2DPoint<long>(x - 1, y));
    ring.push_back(U2DPoint<long>(x + 1, y));
    for (long i = x - 1; i <= x + 1; ++i)
        ring.push_back(U2DPoint<long>(i, y - 1));
    // Read back to front, so the first tile returned is the one at (x + 1, y - 1) and the last
    // possible one is at (x - 1, y + 1). A caller that takes the first entry depends on this
    // order.
    for (size_t i = ring.size(); i-- > 0;) {
        const U2DPoint<long>& t = ring[i];
        if (t.mX < 0 || t.mY < 0 || !IsInside(t.mX, t.mY))
            continue;
        if (GetContinentID(t.mX, t.mY) == id)
            out.push_back(t);
    }
    return !out.empty();
}

bool VHAIContinentManager::IsNextToArea(long x, long y, uint16_t id) const
{
    std::vector<U2DPoint<long>> scratch;
    return GetTilesNextTo(x, y, scratch, id);
}

VHAIPathArea* VHAIContinentManager::GetPathAreaByID(uint16_t id) const
{
    return id < mPathAreas.size() ? mPathAreas[id] : nullptr;
}

// Tries the cheapest source first: the tile's sub-sector names its area directly, then the
// sector's areas are searched and, only in rebuild state 2, those of the whole continent. Null if
// there is no world map or no tile at the point.
VHAIPathArea* VHAIContinentManager::GetPathAreaAt(const U2DPoint<long>& point) const
{
    VHMap* const map = VHAIWorldMap();
    if (map == nullptr || map->GetTileAtLocation(point) == nullptr)
        return nullptr;
    const VHAIPathSubSector* const subSector = GetPathSubSectorAt(point);
    // The area id of a sub-sector with a repair mark isn't used; the search below tests the areas
    // themselves.
    if (subSector != nullptr && subSector->mRepairMark == 0) {
        if (VHAIPathArea* const area = GetPathAreaByID(subSector->mPathAreaID))
            return area;
    }
    // Outside rebuild state 2 the sector's answer is final, even when it is null.
    if (mRebuildState != 2) {
        if (!IsInside(point.mX, point.mY))
            return nullptr;
        const VHAIPathSector* const sector = GetPathSector(point);
        return sector != nullptr ? sector->GetPathAreaAt(point) : nullptr;
    }
    // Every tile lies in exactly one path area, so the sector's list, when it holds the tile's
    // area, answers as the continent's whole list would, without walking every area of a large
    // continent for each repaired tile.
    if (const VHAIPathSector* const sector = GetPathSector(point)) {
        if (VHAIPathArea* const area = sector->GetPathAreaAt(point))
            return area;
    }
    const VHAIContinent* const continent = GetContinentByID(GetContinentID(point.mX, point.mY));
    return continent != nullptr ? continent->GetPathAreaAt(point) : nullptr;
}

VHAIPathArea* VHAIContinentManager::GetPathAreaAt(VHUnit* unit) const
{
    return unit != nullptr ? GetPathAreaAt(VHAIUnitTile(unit)) : nullptr;
}

uint16_t VHAIContinentManager::GetPathAreaIDAt(const U2DPoint<long>& point) const
{
    const VHAIPathArea* const area = GetPathAreaAt(point);
    return area != nullptr ? area->mPathAreaID : 0;
}

VHAIPathSector* VHAIContinentManager::GetPathSector(const U2DPoint<long>& point) const
{
    // The size is tested before the divisions below, since a sector size of 0 would divide by
    // zero.
    if (!IsInside(point.mX, point.mY) || mRegionInformation.mSectorSize <= 0)
        return nullptr;
    const int64_t s = mRegionInformation.mSectorSize;
    // Sectors are numbered column by column from 1. With a sector size of 10 and 8 across, point
    // (23, 47) lies in column 2 and row 4, which gives 2 * 8 + 4 + 1 = 21.
    const int64_t index = (point.mX / s) * mRegionInformation.mSectorsAcross + point.mY / s + 1;
    return index >= 0 && static_cast<uint64_t>(index) < mPathSectors.size()
               ? mPathSectors[static_cast<size_t>(index)]
               : nullptr;
}

VHAIPathSector* VHAIContinentManager::GetPathSector(VHUnit* unit) const
{
    return unit != nullptr ? GetPathSector(VHAIUnitTile(unit)) : nullptr;
}

uint16_t VHAIContinentManager::GetPathSubSectorID(long x, long y) const
{
    if (!IsInside(x, y))
        return 0;
    // The grid lasts only while the regions are being built; BuildRegionsBody frees it at the end,
    // and later calls take the search.
    if (mSubSectorGrid != nullptr)
        return mSubSectorGrid[GridIndex(x, y)];
    return FindPathSubSectorID(x, y);
}

uint16_t VHAIContinentManager::GetPathSubSectorID(VHUnit* unit) const
{
    return unit != nullptr ? GetPathSubSectorID(static_cast<long>(unit->mTileX),
                                                static_cast<long>(unit->mTileY))
                           : 0;
}

VHAIPathSubSector* VHAIContinentManager::GetPathSubSectorAt(long x, long y) const
{
    const uint16_t id = GetPathSubSectorID(x, y);
    // Id 0 is the "no sub-sector" answer and is turned away before the table is read.
    return id != 0 && id < mPathSubSectors.size() ? mPathSubSectors[id] : nullptr;
}

VHAIPathSubSector* VHAIContinentManager::GetPathSubSectorAt(const U2DPoint<long>& point) const
{
    return GetPathSubSectorAt(point.mX, point.mY);
}

VHAIPathSubSector* VHAIContinentManager::GetPathSubSectorAt(VHUnit* unit) const
{
    return unit != nullptr ? GetPathSubSectorAt(VHAIUnitTile(unit)) : nullptr;
}

VHAIPathSubSector* VHAIContinentManager::FindPathSubSector(long x, long y) const
{
    const VHAIPathSector* const sector = GetPathSector(U2DPoint<long>(x, y));
    return sector != nullptr ? sector->FindSubSector(U2DPoint<long>(x, y)) : nullptr;
}

uint16_t VHAIContinentManager::FindPathSubSectorID(long x, long y) const
{
    const VHAIPathSubSector* const subSector = FindPathSubSector(x, y);
    return subSector != nullptr ? subSector->mID : 0;
}

// Looks only at choke points listed on the tile's own continent, and only on land; for any other
// kind the answer is null at once. Where two overlap, the one later in the list is returned.
VHAIChokePoint* VHAIContinentManager::GetChokePointAt(const U2DPoint<long>& point) const
{
    const VHAIContinent* const continent = GetContinentByID(GetContinentID(point.mX, point.mY));
    if (continent == nullptr || continent->mContinentKind != kVHContinentLand)
        return nullptr;
    for (size_t i = continent->mChokePointIDs.size(); i-- > 0;) {
        const int64_t id = continent->mChokePointIDs[i];
        VHAIChokePoint* const cp = id >= 0 && static_cast<uint64_t>(id) < mChokePoints.size()
                                       ? mChokePoints[static_cast<size_t>(id)]
                                       : nullptr;
        if (cp != nullptr && cp->Contains(point))
            return cp;
    }
    return nullptr;
}

VHAIChokePoint* VHAIContinentManager::GetChokePointAt(VHUnit* unit) const
{
    return unit != nullptr ? GetChokePointAt(VHAIUnitTile(unit)) : nullptr;
}

// Asks only the forests that CreatePathAreas listed on this tile's continent, which spares a walk
// over every forest of the map.
VHAIForest* VHAIContinentManager::GetForestAt(const U2DPoint<long>& point) const
{
    const VHAIContinent* const continent = GetContinentByID(GetContinentID(point.mX, point.mY));
    if (continent == nullptr)
        return nullptr;
    for (size_t i = continent->mForestIDs.size(); i-- > 0;) {
        const uint16_t id = continent->mForestIDs[i];
        VHAIForest* const forest = id < mForests.size() ? mForests[id] : nullptr;
        if (forest != nullptr && forest->Contains(point))
            return forest;
    }
    return nullptr;
}

VHAIForest* VHAIContinentManager::GetForestAt(VHUnit* unit)
{
    return unit != nullptr ? GetForestAt(VHAIUnitTile(unit)) : nullptr;
}

VHAIHill* VHAIContinentManager::GetHillAt(const U2DPoint<long>& point) const
{
    const VHAIContinent* const continent = GetContinentByID(GetContinentID(point.mX, point.mY));
    if (continent == nullptr)
        return nullptr;
    // The list holds ids, not pointers, so each is checked against mHills and an empty slot is
    // passed over.
    for (size_t i = continent->mHillIDs.size(); i-- > 0;) {
        const uint16_t id = continent->mHillIDs[i];
        VHAIHill* const hill = id < mHills.size() ? mHills[id] : nullptr;
        if (hill != nullptr && hill->Contains(point))
            return hill;
    }
    return nullptr;
}

VHAIRectangleArea* VHAIContinentManager::GetRectangleAreaAt(const U2DPoint<long>& point) const
{
    // Scenario rectangles may overlap; the filled slot with the highest index that contains the
    // point wins.
    for (size_t i = mRectangleAreas.size(); i-- > 0;) {
        if (mRectangleAreas[i] != nullptr && mRectangleAreas[i]->Contains(point))
            return mRectangleAreas[i];
    }
    return nullptr;
}

VHAIArea* VHAIContinentManager::GetArea(unsigned long id) const
{
    const auto found = mAreas.find(id);
    return found != mAreas.end() ? found->second : nullptr;
}

// Returns a path-area group id, not a continent id: it must not be compared with the result of
// GetContinentID, nor with a group of another type. 0 means no path area or no group of this type.
uint16_t VHAIContinentManager::GetContinent(const U2DPoint<long>& point, long type) const
{
    const VHAIPathArea* const area = GetPathAreaAt(point);
    return area != nullptr ? area->GetGroupID(type) : 0;
}

uint16_t VHAIContinentManager::GetContinent(VHUnit* unit, long type) const
{
    return unit != nullptr ? GetContinent(VHAIUnitTile(unit), type) : 0;
}

bool VHAIContinentManager::InSameArea(const std::vector<U2DPoint<long>>& tiles, long type) const
{
    uint16_t reference = 0;
    for (const U2DPoint<long>& tile : tiles) {
        const uint16_t group = GetContinent(tile, type);
        // Tiles without a group are ignored until the first one with a group sets the reference;
        // after that each must match it. Groups 0, 0, 4, 4 give true and 4, 0 gives false. An
        // empty list, or one without any group, gives true.
        if (reference == 0)
            reference = group;
        else if (group != reference)
            return false;
    }
    return true;
}

// Finds the group of an area next to the point. Type 2 chooses neighbours by the tile kind of
// their path area, the other types by terrain. In both cases the first neighbour that fits
// decides, from the last offset to the first, even if its group id is 0.
uint16_t VHAIContinentManager::GetAdjacentAreaID(long type, const U2DPoint<long>& point,
                                                 long tileKind) const
{
    VHMap* const map = VHAIWorldMap();
    if (map == nullptr)
        return 0;
    U2DPoint<long> neighbours[8];
    Neighbours(point, neighbours);
    if (type == 2) {
        for (int i = 8; i-- > 0;) {
            if (map->GetTileAtLocation(neighbours[i]) == nullptr)
                continue;
            const VHAIPathArea* const area = GetPathAreaAt(neighbours[i]);
            if (area == nullptr)
                continue;
            const int64_t kind = area->mTileKind;
            // Kind 2 never fits. Kinds 3, 4 and 6 fit only if they equal tileKind; every other
            // kind fits regardless. With tileKind 4, a neighbour of kind 4 is taken and one of
            // kind 3 is passed over.
            if (kind != 2 && (kind < 3 || (kind > 4 && kind != 6) || kind == tileKind))
                return area->GetGroupID(2);
        }
        return 0;
    }
    if (type != 1 && type != 3 && type != 4)
        return 0;
    const auto matches = [type](const VHTile* tile) {
        if (tile == nullptr)
            return false;
        const long terrain = static_cast<long>(tile->mTerrainType);
        if (type == 1)
            return terrain == kVHAITerrainDeepWater || terrain == kVHAITerrainShallowWater;
        if (type == 3)
            return terrain == kVHAITerrainSpace;
        // Only type 4 gets this far, since types other than 1, 3 and 4 have already returned.
        return terrain != kVHAITerrainSpace;
    };
    // The point's own tile has to match as well, so a shore tile on land gets no type 1 group from
    // the water beside it. A point off the map has no tile and gives 0.
    if (!matches(map->GetTileAtLocation(point)))
        return 0;
    for (int i = 8; i-- > 0;) {
        const VHTile* const tile = map->GetTileAtLocation(neighbours[i]);
        if (tile == nullptr || !matches(tile))
            continue;
        if (const VHAIPathArea* const area = GetPathAreaAt(neighbours[i]))
            return area->GetGroupID(type);
    }
    return 0;
}

bool VHAIContinentManager::CanGetTo(VHUnit* unit, long x, long y)
{
    return sCanGetTo->Get<CanGetToFunction>()(this, unit, x, y);
}

// Reaching a tile on the same continent is taken as possible for any unit. Crossing to another
// needs a complex unit whose class may fly or use water, and for water both ends must lie in the
// same type 1 group.
bool VHAIContinentManager::CanGetToBody(VHAIContinentManager* manager, VHUnit* unit, long x, long y)
{
    if (unit == nullptr ||
        !manager->IsInside(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)) ||
        !manager->IsInside(x, y))
        return false;
    if (manager->GetContinentAt(unit) == manager->GetContinentByID(manager->GetContinentID(x, y)))
        return true;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex == nullptr || unit->GetUnitClass() == nullptr)
        return false;
    const uint8_t flags = unit->GetUnitClass()->mPathFlags;
    // The air flag is read only when the water flag is missing; a class with both is judged by its
    // water route.
    if ((flags & kVHPathWater) == 0)
        return (flags & kVHPathAir) != 0;
    // Uses the whole footprint, not just the unit's own tile, so one grouped tile under the unit
    // is enough.
    const uint16_t group = VHAIGetFootprintContinent(complex, 1);
    // Without this return, a unit without a group would match a target area without one, as 0
    // equals 0.
    if (group == 0)
        return false;
    const VHAIPathArea* const area = manager->GetPathAreaAt(U2DPoint<long>(x, y));
    return area != nullptr && area->GetGroupID(1) == group;
}

bool VHAIContinentManager::CanGetToUnit(VHUnit* unit, VHUnit* target)
{
    return target != nullptr &&
           CanGetTo(unit, static_cast<long>(target->mTileX), static_cast<long>(target->mTileY));
}

// Gives the closest point on a land continent that touches the point's own continent. The point
// comes back unchanged if it is off the grid, on no continent or already on land, or if no land
// touches, so the result isn't certain to be land.
U2DPoint<long> VHAIContinentManager::GetNearestLandTile(const U2DPoint<long>& point) const
{
    if (!IsInside(point.mX, point.mY))
        return point;
    const uint16_t id = GetContinentID(point.mX, point.mY);
    const VHAIContinent* const continent = GetContinentByID(id);
    if (id == 0 || continent == nullptr || continent->mContinentKind == kVHContinentLand)
        return point;
    std::vector<uint16_t> ids;
    // Only direct neighbours are searched; land beyond another stretch of water isn't considered,
    // however near.
    GetAdjacentIDs(ids, id);
    bool found = false;
    U2DPoint<long> best = point;
    long bestDistance = 0;
    for (size_t i = ids.size(); i-- > 0;) {
        VHAIContinent* const land = GetContinentByID(ids[i]);
        if (land == nullptr || land->mContinentKind != kVHContinentLand)
            continue;
        const U2DPoint<long> candidate = land->GetClosestPoint(point);
        // Squared distances order the candidates as true distances would, without a square root.
        const long distance = VHAIDistanceSquared(candidate, point);
        // The found flag lets the first candidate in whatever its distance, as bestDistance starts
        // at 0 and nothing could be below that. On a tie the earlier candidate stays.
        if (!found || distance < bestDistance) {
            found = true;
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}
