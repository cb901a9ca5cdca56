// The rebuild of the path sectors that walls and gates changed. A changed building queues the
// sectors its footprint lies in; the path manager's region update then rebuilds the queued
// sectors one per call, lowest sector id first: the sector's sub-sectors are flooded afresh, linked
// with their neighbours, and every tile whose tile kind no longer matches its path area is moved
// to a fitting area. The rest of the analysis is left as it is.
#include <algorithm>

#include "ESVerify.h"
#include "USort.h"
#include "VHAIAStarRegionGoals.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHUUFootprints.h"
#include "VHUnitClass.h"

namespace {

constexpr uint16_t kVHAILastSubSectorID = 0xFFFF;

using Link = VHAIPathSubSector::Link;

// Links two sub-sectors that touch: a diagonal contact records its corner pair unless the two are
// neighbours already; a side contact drops every corner link between them. Either way they become
// neighbours.
void LinkPair(VHAIPathSubSector* t, VHAIPathSubSector* u, bool diagonal, const Link& corners)
{
    if (t == nullptr || u == nullptr || t == u)
        return;
    if (diagonal) {
        if (!t->HasNeighbor(u))
            t->AddLink(u->mID, corners.first, corners.second);
        if (!u->HasNeighbor(t))
            u->AddLink(t->mID, corners.first, corners.second);
    } else if (t->mLinks.count(u->mID) != 0) {
        t->RemoveLinks(u->mID);
        u->RemoveLinks(t->mID);
    }
    t->AddNeighbor(u);
    u->AddNeighbor(t);
}

} // namespace

void VHAIContinentManager::UpdateWallUnit(VHComplexUnit* unit, bool soon)
{
    if (unit == nullptr || mAreas.empty() || mClearing != 0 || VHAIWorldMap() == nullptr ||
        unit->IsFoundation())
        return;
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    if (unitClass == nullptr ||
        (!unitClass->mBlocksTile && unitClass->mCategory != kVHCategoryGate))
        return;
    std::vector<U2DPoint<long>> tiles;
    VHGetFootprintTiles(unit, tiles);
    AddSectorTiles(tiles);
    if (gPathManager != nullptr)
        gPathManager->SetRegionUpdates(true, soon);
}

void VHAIContinentManager::AddSectorTiles(std::vector<U2DPoint<long>>& tiles)
{
    USort(tiles.begin(), tiles.end(), U2DPointLess());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    for (size_t i = tiles.size(); i-- > 0;) {
        const VHAIPathSector* const sector = GetPathSector(tiles[i]);
        if (sector == nullptr)
            continue;
        mSectorTiles[sector->mSectorID].push_back(tiles[i]);
    }
}

void VHAIContinentManager::RemoveSubSectors(VHAIPathSector* sector)
{
    if (sector == nullptr)
        return;
    std::vector<uint16_t> freed;
    std::vector<U2DPoint<long>> tiles;
    for (const auto& [id, subSector] : sector->mSubSectors) {
        for (size_t i = subSector->mNeighbors.size(); i-- > 0;) {
            if (subSector->mNeighbors[i] != nullptr)
                subSector->mNeighbors[i]->RemoveNeighbor(subSector);
        }
        if (id < mPathSubSectors.size() && mPathSubSectors[id] == subSector)
            mPathSubSectors[id] = nullptr;
        if (mSubSectorGrid != nullptr) {
            tiles.clear();
            subSector->mTiles.BuildPointList(tiles, 1);
            for (const U2DPoint<long>& tile : tiles)
                SetSubSectorID(tile.mX, tile.mY, 0);
        }
        freed.push_back(id);
    }
    sector->DeleteSubSectors();
    for (uint16_t id : freed)
        ReleaseSubSectorID(id);
}

void VHAIContinentManager::RemoveSectorTiles(VHAIPathSector* sector)
{
    if (sector != nullptr)
        mSectorTiles.erase(sector->mSectorID);
}

void VHAIContinentManager::RelinkSubSectors(
    const std::map<uint16_t, std::vector<U2DPoint<long>>>& pending,
    const std::vector<VHAIPathSubSector*>& subSectors)
{
    std::vector<U2DPoint<long>> tiles;
    for (size_t i = subSectors.size(); i-- > 0;) {
        if (subSectors[i] == nullptr || mSubSectorGrid == nullptr)
            continue;
        tiles.clear();
        subSectors[i]->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& tile : tiles)
            SetSubSectorID(tile.mX, tile.mY, subSectors[i]->mID);
    }
    const long n = static_cast<long>(mWidth);
    const auto at = [this](long x, long y) -> VHAIPathSubSector* {
        const uint16_t id = GetPathSubSectorID(x, y);
        return id != 0 && id < mPathSubSectors.size() ? mPathSubSectors[id] : nullptr;
    };
    for (const auto& entry : pending) {
        const VHAIPathSector* const sector =
            entry.first < mPathSectors.size() ? mPathSectors[entry.first] : nullptr;
        if (sector == nullptr)
            continue;
        const long x0 = std::max<long>(sector->mFirstX - 1, 0);
        const long x1 = std::min<long>(sector->mLastX + 1, n - 1);
        const long y0 = std::max<long>(sector->mFirstY - 1, 0);
        const long y1 = std::min<long>(sector->mLastY + 1, n - 1);
        for (long x = x0; x <= x1; ++x) {
            for (long y = y0; y <= y1; ++y) {
                VHAIPathSubSector* const t = at(x, y);
                if (t == nullptr)
                    continue;
                const auto side = [&](long sx, long sy) {
                    VHAIPathSubSector* const u = at(sx, sy);
                    if (u != nullptr && u != t)
                        LinkPair(t, u, false, Link());
                };
                // A corner contact links with the corner pair when both corner tiles belong to
                // two other sub-sectors, else as a plain contact.
                const auto corner = [&](long cx, long cy, long ax, long ay, long bx, long by) {
                    VHAIPathSubSector* const u = at(cx, cy);
                    if (u == nullptr || u == t)
                        return;
                    VHAIPathSubSector* const a = at(ax, ay);
                    VHAIPathSubSector* const b = at(bx, by);
                    if (a != nullptr && b != nullptr && a != t && a != u && b != t && b != u)
                        LinkPair(t, u, true, Link(a, b));
                    else
                        LinkPair(t, u, false, Link());
                };
                if (x > 0)
                    side(x - 1, y);
                if (y > 0)
                    side(x, y - 1);
                if (x > 0 && y > 0)
                    corner(x - 1, y - 1, x - 1, y, x, y - 1);
                if (x + 1 <= x1 && y > 0)
                    corner(x + 1, y - 1, x + 1, y, x, y - 1);
            }
        }
    }
}

bool VHAIContinentManager::Rebuild()
{
    VHMap* const map = VHAIWorldMap();
    mChecksum = 0;
    if (mSectorTiles.empty())
        return true;
    std::map<uint16_t, std::vector<U2DPoint<long>>> pending;
    pending.insert(*mSectorTiles.begin());
    const uint16_t sectorID = pending.begin()->first;
    VHAIPathSector* const sector =
        sectorID < mPathSectors.size() ? mPathSectors[sectorID] : nullptr;
    if (sector == nullptr || map == nullptr) {
        mSectorTiles.erase(sectorID);
        return mSectorTiles.empty();
    }
    RemoveSubSectors(sector);
    RemoveSectorTiles(sector);
    const long n = static_cast<long>(map->mGridSize);
    VHAIPathSectorMachine machine(map);
    machine.mCornerRule = 1;
    VHAIAStarPathSectorGoal& goal = machine.mGoal;
    goal.mRepairMode = 1;
    machine.PrepareGrid(n, n);
    const long lastX = std::min<long>(sector->mLastX, std::min<long>(n, mWidth) - 1);
    const long lastY = std::min<long>(sector->mLastY, std::min<long>(n, mHeight) - 1);
    const U2DRectangle<long> bounds(lastY, sector->mFirstX, lastX, sector->mFirstY);
    for (long x = lastX; x >= sector->mFirstX; --x) {
        for (long y = lastY; y >= sector->mFirstY; --y) {
            if (map->GetTileAtLocation(x, y) == nullptr || machine.LabelAt(x, y) != 0)
                continue;
            if (mFreeSubSectorIDs.empty() && mLastSubSectorID == kVHAILastSubSectorID) {
                ESReportMessage("Map analysis repair stopped: no sub-sector id is left.\n");
                x = sector->mFirstX;
                break;
            }
            goal.mSector = sector;
            goal.mSectorBounds = bounds;
            machine.SetStart(x, y);
            machine.SetGoal(n, n);
            machine.Run();
            goal.CollectTiles();
            goal.CreateSubSector();
        }
    }
    if (mPathSubSectors.size() < static_cast<size_t>(mLastSubSectorID) + 1)
        mPathSubSectors.resize(static_cast<size_t>(mLastSubSectorID) + 1, nullptr);
    std::vector<VHAIPathSubSector*> made;
    for (const auto& [id, subSector] : goal.mSubSectors) {
        subSector->mLocation = subSector->mTiles.ComputeCenterPoint(true);
        mPathSubSectors[id] = subSector;
        subSector->mRepairMark = 1;
        made.push_back(subSector);
    }
    goal.mSubSectors.clear();
    RelinkSubSectors(pending, made);
    mRebuildState = 2;
    const std::vector<U2DPoint<long>> repairs = goal.mRepairList;
    for (size_t i = repairs.size(); i-- > 0;)
        RepairPathArea(repairs[i]);
    for (size_t i = made.size(); i-- > 0;) {
        VHAIPathSubSector* const subSector = made[i];
        subSector->mRepairMark = 1;
        if (VHAIPathArea* const area = GetPathAreaAt(subSector->mLocation)) {
            if (VHAIPathSector* const centre = GetPathSector(subSector->mLocation)) {
                centre->AddPathAreaID(area->mPathAreaID);
                area->AddSectorID(centre->mSectorID);
            }
            subSector->mPathAreaID = area->mPathAreaID;
        }
        subSector->mRepairMark = 0;
    }
    mRebuildState = 0;
    mChecksum = 0;
    return mSectorTiles.empty();
}
