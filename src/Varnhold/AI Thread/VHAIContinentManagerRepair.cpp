// The repair of one tile whose tile kind changed (a wall, gate or house built or taken): the tile
// leaves its old path area and joins a neighbouring area of its new kind, merges several such
// areas into the largest of them, or starts an area of its own. An area that loses a tile which
// alone joined two parts of it is split, and open ground rejoins the areas of its kind it steps
// to (VHAIContinentManagerSplit.cpp).
#include <algorithm>
#include <utility>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUUTileGeometry.h"

namespace {

using RepairPathAreaFunction = void (*)(VHAIContinentManager*, const U2DPoint<long>&);
VHModOverridable* const sRepairPathArea =
    gVHModOverridables.Add("VHAIContinentManager::RepairPathArea", kVHOverridableSimulation,
                           &VHAIContinentManager::RepairPathAreaBody);

using Entry = std::pair<U2DPoint<long>, VHAIPathArea*>;

// The slots of group types 1 and 2 in mGroupCounters (types 2, 1, 3 and 4).
constexpr size_t kGroupCounterType1 = 1;
constexpr size_t kGroupCounterType2 = 0;

// A tile kind between resources and the map border that the classification does not hand out.
constexpr long kVHTileKindReserved = 5;

// Tile kinds whose areas join diagonally without a shared side.
bool JoinsDiagonally(long kind)
{
    switch (kind) {
    case kVHTileKindCliffs:
    case kVHTileKindReserved:
    case kVHTileKindBorder:
    case kVHTileKindBlocked:
    case kVHTileKindWall:
    case kVHTileKindGate: return true;
    default: return false;
    }
}

} // namespace

void VHAIContinentManager::RepairPathArea(const U2DPoint<long>& tile)
{
    sRepairPathArea->Get<RepairPathAreaFunction>()(this, tile);
}

bool VHAIContinentManager::RemoveArea(VHAIArea* area)
{
    if (area == nullptr)
        return false;
    return mAreas.erase(area->mAreaID) != 0;
}

void VHAIContinentManager::RemovePathArea(VHAIPathArea* area, VHAIPathArea* into,
                                          std::vector<uint16_t>& sectorIDs)
{
    const uint16_t id = area->mPathAreaID;
    const uint16_t intoID = into != nullptr ? into->mPathAreaID : 0;
    if (VHAIContinent* const continent = GetContinentByID(area->mContinentID))
        continent->RemovePathAreaID(id);
    for (uint16_t sectorID : area->mSectorIDs) {
        sectorIDs.push_back(sectorID);
        VHAIPathSector* const sector =
            sectorID < mPathSectors.size() ? mPathSectors[sectorID] : nullptr;
        if (sector == nullptr)
            continue;
        sector->RemovePathAreaID(id);
        if (intoID != 0)
            sector->AddPathAreaID(intoID);
    }
    for (VHAIPathSubSector* subSector : mPathSubSectors) {
        if (subSector != nullptr && subSector->mPathAreaID == id)
            subSector->mPathAreaID = intoID;
    }
    mAreas.erase(area->mAreaID);
    if (id < mPathAreas.size() && mPathAreas[id] == area)
        mPathAreas[id] = nullptr;
    ReleasePathAreaID(id);
    delete area;
}

VHAIPathArea* VHAIContinentManager::NewRepairedPathArea(const U2DPoint<long>& tile, long tileKind,
                                                        uint16_t continentID)
{
    uint16_t id = 0;
    if (!NewPathAreaID(id))
        return nullptr;
    VHAIPathArea* const area = new VHAIPathArea();
    area->mPathAreaID = id;
    area->mContinentID = continentID;
    area->mTileKind = tileKind;
    area->mAreaID = NewAreaID();
    if (tileKind == kVHTileKindBlocked)
        area->mWallID = VHAIGetTileWallID(tile);
    // A group id from an adjacent area of the type, else a new one: the counter's value before
    // it grows.
    const auto group = [&](long type, size_t slot) {
        uint16_t groupID = GetAdjacentAreaID(type, tile, tileKind);
        if (groupID == 0)
            groupID = static_cast<uint16_t>(mGroupCounters[slot]++);
        area->SetGroupID(type, groupID);
    };
    VHMap* const map = VHAIWorldMap();
    const VHTile* const mapTile = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
    const long terrain = mapTile != nullptr ? static_cast<long>(mapTile->mTerrainType) : -1;
    if (terrain == kVHAITerrainDeepWater) {
        group(1, kGroupCounterType1);
    } else {
        if (tileKind != kVHTileKindResource)
            group(2, kGroupCounterType2);
        if (terrain == kVHAITerrainShallowWater &&
            (tileKind == kVHTileKindWater ||
             (tileKind >= kVHTileKindShallow && tileKind <= kVHTileKindBlocked)))
            group(1, kGroupCounterType1);
    }
    area->Create(std::vector<U2DPoint<long>>{tile});
    if (mPathAreas.size() <= id)
        mPathAreas.resize(static_cast<size_t>(id) + 1, nullptr);
    mPathAreas[id] = area;
    AddArea(area);
    if (VHAIContinent* const continent = GetContinentByID(continentID))
        continent->AddPathAreaID(id);
    return area;
}

void VHAIContinentManager::RepairPathAreaBody(VHAIContinentManager* manager,
                                              const U2DPoint<long>& tile)
{
    VHAIContinentManager& m = *manager;
    VHAIPathSubSector* const subSector = m.GetPathSubSectorAt(tile);
    VHAIPathArea* const old = m.GetPathAreaAt(tile);
    const long kind = VHAIGetTileKind(tile);
    const uint16_t continentID = m.GetContinentID(tile.mX, tile.mY);
    if (old == nullptr || kind == old->mTileKind)
        return;
    if (subSector != nullptr)
        subSector->mRepairMark = 1;
    std::vector<Entry> notes;
    for (const auto& step : kVHAINeighbourOffsets) {
        const U2DPoint<long> q(tile.mX + step[0], tile.mY + step[1]);
        if (VHAIPathArea* const area = m.GetPathAreaAt(q))
            notes.push_back(Entry(q, area));
    }
    // Merge candidates. Once a note fails the corner test, no later one qualifies.
    std::vector<Entry> candidates;
    VHAIPathArea* join = nullptr;
    if (notes.size() >= 2) {
        const int64_t wallID = kind == kVHTileKindBlocked ? VHAIGetTileWallID(tile) : -1;
        bool open = true;
        for (size_t i = notes.size(); i-- > 0;) {
            const U2DPoint<long>& q = notes[i].first;
            const VHAIPathArea* const area = notes[i].second;
            if (area->mTileKind != kind || area->mContinentID != old->mContinentID)
                continue;
            // A blocked tile joins only the areas of its own building (a fresh build floods a
            // blocked area over one blocking unit's tiles), not those of a building beside it.
            if (kind == kVHTileKindBlocked)
                open = area->mWallID == wallID;
            if (!open)
                continue;
            if (q.mX != tile.mX && q.mY != tile.mY && !JoinsDiagonally(kind)) {
                const long direction = VHGetTileDirection(tile.mX, tile.mY, q.mX, q.mY);
                bool sides = true;
                for (bool clockwise : {true, false}) {
                    U2DPoint<long> next;
                    VHGetNextTile(tile, next, VHTurnDirection(direction, 1, clockwise), 1);
                    const VHAIPathArea* const beside = m.GetPathAreaAt(next);
                    sides = sides && beside != nullptr && beside->mTileKind == kind;
                }
                if (!sides) {
                    open = false;
                    continue;
                }
            }
            candidates.push_back(notes[i]);
            open = true;
        }
    } else if (notes.size() == 1 && notes[0].second->mTileKind == kind &&
               notes[0].second->mContinentID == continentID) {
        join = notes[0].second;
    }
    USort(candidates.begin(), candidates.end(), VHAIPathAreaEntryLess());
    candidates.erase(
        std::unique(candidates.begin(), candidates.end(),
                    [](const Entry& a, const Entry& b) { return a.second == b.second; }),
        candidates.end());
    // The receiving area. Its tile set grows by the tile (and the merged areas' tiles) in place,
    // then its hull and bounds are made again: the same area as one created afresh from all
    // those tiles, without listing a large area's tiles once per repaired tile.
    VHAIPathArea* into = nullptr;
    std::vector<VHAIPathArea*> merged;
    if (candidates.empty() && join != nullptr) {
        into = join;
        into->mTiles.Insert(tile);
        into->UpdateHull();
    } else if (candidates.empty()) {
        into = m.NewRepairedPathArea(tile, kind, continentID);
    } else {
        for (size_t i = candidates.size(); i-- > 0;) {
            if (into == nullptr ||
                candidates[i].second->mTiles.GetCount() > into->mTiles.GetCount())
                into = candidates[i].second;
        }
        into->mTiles.Insert(tile);
        std::vector<U2DPoint<long>> tiles;
        for (size_t i = candidates.size(); i-- > 0;) {
            VHAIPathArea* const other = candidates[i].second;
            if (other == into)
                continue;
            tiles.clear();
            other->mTiles.BuildPointList(tiles, 1);
            into->mTiles.Insert(tiles);
            merged.push_back(other);
        }
        into->UpdateHull();
    }
    std::vector<uint16_t> sectorIDs;
    for (VHAIPathArea* other : merged)
        m.RemovePathArea(other, into, sectorIDs);
    old->RemoveTile(tile);
    if (old->mTiles.GetCount() == 0)
        m.RemovePathArea(old, into, sectorIDs);
    else
        m.SplitPathArea(old, tile);
    if (into == nullptr)
        return;
    if (m.IsInside(tile.mX, tile.mY)) {
        if (VHAIPathSector* const sector = m.GetPathSector(tile)) {
            sector->AddPathAreaID(into->mPathAreaID);
            into->AddSectorID(sector->mSectorID);
        }
    }
    USort(sectorIDs.begin(), sectorIDs.end(), [](uint16_t a, uint16_t b) { return a < b; });
    sectorIDs.erase(std::unique(sectorIDs.begin(), sectorIDs.end()), sectorIDs.end());
    for (uint16_t sectorID : sectorIDs) {
        VHAIPathSector* const sector =
            sectorID < m.mPathSectors.size() ? m.mPathSectors[sectorID] : nullptr;
        if (sector == nullptr)
            continue;
        sector->AddPathAreaID(into->mPathAreaID);
        into->AddSectorID(sectorID);
    }
    m.RejoinPathAreas(into, tile);
}
