// The rebuild of the path sectors that walls and gates changed. A changed building queues the
// sectors its footprint lies in; the path manager's region update then rebuilds the queued
// sectors one per call, lowest sector id first: the sector's sub-sectors are flooded afresh, linked
// with their neighbours, and every tile whose tile kind no longer matches its path area is moved
// to a fitting area. The rest of the analysis is left as it is. A felled tree's sector is rebuilt
// the same way at once.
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

} // namespace

// Queues nothing for a null unit, a foundation, a class that neither blocks its tile nor is a
// gate, or while there are no areas or mClearing is set. No sector is rebuilt here; soon is handed
// on to the path manager with the request for region updates.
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

// Returns true once the queue is empty. RebuildSector erases the entry of the id it is given even
// when it cannot rebuild it, so repeated calls work the queue down: with sectors 4 and 9 queued,
// the first call takes 4 and returns false, the second takes 9 and returns true.
bool VHAIContinentManager::Rebuild()
{
    mChecksum = 0;
    if (mSectorTiles.empty())
        return true;
    RebuildSector(mSectorTiles.begin()->first);
    return mSectorTiles.empty();
}

void VHAIContinentManager::TreeLeft(const U2DPoint<long>& tile)
{
    if (mAreas.empty() || mClearing != 0 || !IsInside(tile.mX, tile.mY))
        return;
    const VHAIPathSector* const sector = GetPathSector(tile);
    if (sector == nullptr)
        return;
    std::vector<U2DPoint<long>> tiles = {tile};
    AddSectorTiles(tiles);
    // The sector is noted here as well as in mSectorTiles, so when RepairFelledTrees has to put
    // the work off, the ordinary queue still holds it.
    VHAIInsertSortedID(mFelledSectors, sector->mSectorID);
}

void VHAIContinentManager::RepairFelledTrees()
{
    if (mFelledSectors.empty())
        return;
    std::vector<uint16_t> sectors;
    sectors.swap(mFelledSectors);
    // While there are route searches no sector is rebuilt here. The list of felled sectors is
    // already emptied, but their entries in mSectorTiles stay for Rebuild to take.
    if (gPathManager != nullptr && gPathManager->HasRouteSearches()) {
        gPathManager->SetRegionUpdates(true, true);
        return;
    }
    for (const uint16_t sectorID : sectors) {
        // Rebuild may have taken the sector since the tree was felled; its entry is then gone and
        // nothing is left to do.
        if (mSectorTiles.count(sectorID) != 0)
            RebuildSector(sectorID);
    }
}

void VHAIContinentManager::RebuildSector(uint16_t sectorID)
{
    VHMap* const map = VHAIWorldMap();
    mChecksum = 0;
    const auto queued = mSectorTiles.find(sectorID);
    if (queued == mSectorTiles.end())
        return;
    // The entry is copied because RemoveSectorTiles erases it long before RelinkSubSectors needs
    // to know which sector to scan.
    std::map<uint16_t, std::vector<U2DPoint<long>>> pending;
    pending.insert(*queued);
    VHAIPathSector* const sector =
        sectorID < mPathSectors.size() ? mPathSectors[sectorID] : nullptr;
    if (sector == nullptr || map == nullptr) {
        mSectorTiles.erase(sectorID);
        return;
    }
    // The teardown comes before the flood so that the old ids are back in mFreeSubSectorIDs when
    // the loop below checks for a free one.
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
                // The break leaves only the y loop. Setting x to the first column ends the x loop
                // as well: with mFirstX 14, the next step makes x 13 and the condition fails. The
                // sub-sectors made so far are still entered and linked below.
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
    // Ids index this table directly, so it has to reach mLastSubSectorID, which the flood may have
    // raised.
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
    // Linking looks ids up in mPathSubSectors, so it must follow the loop that fills the table.
    RelinkSubSectors(pending, made);
    mRebuildState = 2;
    const std::vector<U2DPoint<long>> repairs = goal.mRepairList;
    for (size_t i = repairs.size(); i-- > 0;)
        RepairPathArea(repairs[i]);
    // This follows the repairs because they can merge, delete or create path areas. The area under
    // each centre is looked up only now, and area and sector are entered in each other's lists.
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
}
