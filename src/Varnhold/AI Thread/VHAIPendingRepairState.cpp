#include "VHAIPendingRepairState.h"

#include <utility>

#include "FSFile.h"
#include "VHAIArea.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHRecordStream.h"
#include "VHComplexUnit.h"
#include "VHTile.h"
#include "VHUnit.h"

namespace {

// A sector's id and tile count; a tile's two coordinates.
constexpr uint64_t kSectorBytes = 6;
constexpr uint64_t kTileBytes = 8;

} // namespace

VHAIPendingRepairs VHAIPendingRepairsNow()
{
    return gContinentManager != nullptr ? gContinentManager->mSectorTiles : VHAIPendingRepairs();
}

ESResult VHAISavePendingRepairs(const VHAIPendingRepairs& repairs, FSFile& file)
{
    VHRecordWriter out(file);
    out.U32(repairs.size());
    for (const auto& [sectorID, tiles] : repairs) {
        out.U16(sectorID);
        out.U32(tiles.size());
        for (const U2DPoint<long>& tile : tiles) {
            out.I32(tile.mX);
            out.I32(tile.mY);
        }
    }
    return out.Result();
}

ESResult VHAILoadPendingRepairs(FSFile& file, VHAIPendingRepairs& repairs)
{
    repairs.clear();
    VHRecordReader in(file);
    VHAIPendingRepairs read;
    const uint32_t sectors = in.Count(kSectorBytes);
    for (uint32_t i = 0; i < sectors && in.Ok(); ++i) {
        const uint16_t sectorID = static_cast<uint16_t>(in.U16());
        std::vector<U2DPoint<long>> tiles;
        const uint32_t count = in.Count(kTileBytes);
        for (uint32_t j = 0; j < count && in.Ok(); ++j) {
            const long x = static_cast<long>(in.I32());
            const long y = static_cast<long>(in.I32());
            tiles.emplace_back(x, y);
        }
        // A sector written twice is no block this program wrote.
        if (in.Ok() && !read.emplace(sectorID, std::move(tiles)).second)
            in.Fail();
    }
    if (in.Ok())
        repairs = std::move(read);
    return in.Result();
}

namespace {

// Stands the finished units on a waiting tile as foundations and keeps them in the held list.
void HoldUnitsOn(const VHMap& map, const U2DPoint<long>& point, std::vector<VHComplexUnit*>& held)
{
    const VHTile* const tile = map.GetTileAtLocation(point);
    for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr; node != nullptr;
         node = node->mNext) {
        VHComplexUnit* const unit = node->mUnit != nullptr ? node->mUnit->GetComplexUnit() : nullptr;
        if (unit == nullptr || unit->IsFoundation())
            continue;
        unit->SetFoundation(true);
        held.push_back(unit);
    }
}

// A blocking unit's entry taken out of one tile's unit list while the analysis is built, with
// the entry before it (null for the list's head).
struct VHAIUnlinkedEntry
{
    VHTile* mTile;
    RTSTUnitList* mPrevious;
    RTSTUnitList* mEntry;
};
std::vector<VHAIUnlinkedEntry> sUnlinkedEntries;

// Takes the blocking units out of the tile's unit list (the first blocking unit until none is
// left): the analysis passes over them on this tile only. A building the analysis took in on
// some of its tiles (its sector rebuilt for another change) and not on the others keeps the
// tiles it was taken in on.
void UnlinkBlockersOn(VHMap& map, const U2DPoint<long>& point)
{
    VHTile* const tile = map.GetTileAtLocation(point);
    if (tile == nullptr)
        return;
    for (int64_t id = VHAIGetTileWallID(point); id != -1; id = VHAIGetTileWallID(point)) {
        RTSTUnitList* previous = nullptr;
        RTSTUnitList* entry = tile->mUnitList;
        while (entry != nullptr &&
               (entry->mUnit == nullptr || static_cast<int64_t>(entry->mUnit->mUnitID) != id)) {
            previous = entry;
            entry = entry->mNext;
        }
        if (entry == nullptr)
            return;
        if (previous == nullptr)
            tile->mUnitList = entry->mNext;
        else
            previous->mNext = entry->mNext;
        sUnlinkedEntries.push_back({tile, previous, entry});
    }
}

// Puts the taken entries back where they stood, the last taken first.
void RelinkBlockers()
{
    for (size_t i = sUnlinkedEntries.size(); i-- > 0;) {
        const VHAIUnlinkedEntry& taken = sUnlinkedEntries[i];
        RTSTUnitList*& link =
            taken.mPrevious != nullptr ? taken.mPrevious->mNext : taken.mTile->mUnitList;
        taken.mEntry->mNext = link;
        link = taken.mEntry;
    }
    sUnlinkedEntries.clear();
}

bool IsBlockingKind(long kind)
{
    return kind == kVHTileKindBlocked || kind == kVHTileKindWall || kind == kVHTileKindGate;
}

} // namespace

std::vector<U2DPoint<long>> VHAIUnseenBlockerTilesNow()
{
    std::vector<U2DPoint<long>> tiles;
    VHMap* const map = VHAIWorldMap();
    if (gContinentManager == nullptr || map == nullptr || gContinentManager->mAreas.empty())
        return tiles;
    const long n = static_cast<long>(map->mGridSize);
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            const U2DPoint<long> point(x, y);
            const long kind = VHAIGetTileKind(point);
            if (!IsBlockingKind(kind))
                continue;
            const VHAIPathArea* const area = gContinentManager->GetPathAreaAt(point);
            if (area != nullptr && area->mTileKind != kind && !IsBlockingKind(area->mTileKind))
                tiles.push_back(point);
        }
    }
    return tiles;
}

ESResult VHAISaveUnseenBlockerTiles(const std::vector<U2DPoint<long>>& tiles, FSFile& file)
{
    VHRecordWriter out(file);
    out.U32(tiles.size());
    for (const U2DPoint<long>& tile : tiles) {
        out.I32(tile.mX);
        out.I32(tile.mY);
    }
    return out.Result();
}

ESResult VHAILoadUnseenBlockerTiles(FSFile& file, std::vector<U2DPoint<long>>& tiles)
{
    tiles.clear();
    VHRecordReader in(file);
    std::vector<U2DPoint<long>> read;
    const uint32_t count = in.Count(kTileBytes);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        const long x = static_cast<long>(in.I32());
        const long y = static_cast<long>(in.I32());
        read.emplace_back(x, y);
    }
    if (in.Ok())
        tiles = std::move(read);
    return in.Result();
}

void VHAIHoldPendingRepairs(const VHAIPendingRepairs& repairs,
                            const std::vector<U2DPoint<long>>& unseen, bool unseenListsWaiting)
{
    RelinkBlockers();
    if (gContinentManager == nullptr)
        return;
    std::vector<VHComplexUnit*>& held = gContinentManager->mUnitsAwaitingRepair;
    held.clear();
    VHMap* const map = VHAIWorldMap();
    if (map == nullptr)
        return;
    for (const auto& [sectorID, tiles] : repairs) {
        for (const U2DPoint<long>& point : tiles) {
            if (!unseenListsWaiting)
                HoldUnitsOn(*map, point, held);
        }
    }
    for (const U2DPoint<long>& point : unseen)
        UnlinkBlockersOn(*map, point);
}

void VHAIRequeuePendingRepairs(const VHAIPendingRepairs& repairs)
{
    RelinkBlockers();
    if (gContinentManager == nullptr)
        return;
    for (VHComplexUnit* const unit : gContinentManager->mUnitsAwaitingRepair)
        unit->SetFoundation(false);
    gContinentManager->mUnitsAwaitingRepair.clear();
    for (const auto& [sectorID, tiles] : repairs) {
        if (sectorID < gContinentManager->mPathSectors.size() &&
            gContinentManager->mPathSectors[sectorID] != nullptr)
            gContinentManager->mSectorTiles[sectorID] = tiles;
    }
}
