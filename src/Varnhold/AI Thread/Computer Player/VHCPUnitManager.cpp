#include "VHCPUnitManager.h"

#include <algorithm>

#include "FSFile.h"
#include "VHCPBlockIO.h"
#include "USort.h"
#include "VHCPCivilizationManager.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitCounters.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUGBuildRepair.h"
#include "VHUnitGoal.h"

namespace {

constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kNavalCitizenCategory = 22;
constexpr long kCitizenClass = 32;
constexpr long kSeaCitizenClass = 480;

bool IsIdleOrGathering(const VHComplexUnit* unit)
{
    const VHUnitGoal* const goal = unit->mCurrentGoal;
    return goal == nullptr || goal->GetKind() == kVHGoalGather;
}

} // namespace

VHTechTreeNode* VHCPOrderNode(const VHPlayer* player, long unitType, long& tech)
{
    tech = kVHNoTechnology;
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr || unitType <= 0 ||
        static_cast<unsigned long>(unitType) >= gUnitClassTableSize ||
        gUnitClassTable[unitType] == nullptr)
        return nullptr;
    const long technology = static_cast<long>(gUnitClassTable[unitType]->mTechnology);
    if (technology == kVHNoTechnology)
        return nullptr;
    tech = technology;
    return tree->Get(technology);
}

VHCPResourceManager* VHCPResourcesOf(const VHComputerPlayer* player)
{
    const VHCPCivilizationManager* const civilization =
        player != nullptr ? player->mCivilizationManager : nullptr;
    return civilization != nullptr ? civilization->GetResourceManager() : nullptr;
}

VHTechTreeNode* VHCPTechnologyOf(const VHPlayer* player, const VHUnitClass* unitClass)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr || unitClass == nullptr)
        return nullptr;
    const long technology = static_cast<long>(unitClass->mTechnology);
    return technology >= gEpochCount ? tree->Get(technology) : nullptr;
}

bool VHCPIsCitizenClass(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && (unitClass->mCategory == kLandCitizenCategory ||
                                    unitClass->mCategory == kNavalCitizenCategory);
}

bool VHCPIsLiveUnit(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr && unit->mHitPoints > 0 &&
           unit->mIsValid && !unit->mQueuedForDelete && unit->mTransport == nullptr;
}

void VHCPGetUnitsInIdOrder(const VHPlayer* player, std::vector<VHComplexUnit*>& units)
{
    units.clear();
    if (player == nullptr)
        return;
    for (VHComplexUnit* unit = player->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = player->GetNextComplexUnit(unit)) {
        if (VHCPIsLiveUnit(unit))
            units.push_back(unit);
    }
    USort(units.begin(), units.end(),
          [](const VHComplexUnit* a, const VHComplexUnit* b) { return a->mUnitID < b->mUnitID; });
}

long VHCPFirstTrainedClass(const VHPlayer* player, bool (*accepts)(const VHUnitClass*))
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr)
        return 0;
    std::vector<long> ids;
    tree->GetNodeIDs(ids);
    long chosen = 0;
    for (const long id : ids) {
        const VHTechTreeNode* const node = tree->Get(id);
        const RTSTechTreeNodeData* const data = node != nullptr ? node->mData : nullptr;
        if (data == nullptr || !data->mMakesUnit || node->GetIsObsolete() ||
            !node->GetIsAvailable() || data->mUnitClass <= 0 ||
            static_cast<unsigned long>(data->mUnitClass) >= gUnitClassTableSize)
            continue;
        if (accepts(gUnitClassTable[data->mUnitClass]) &&
            (chosen == 0 || data->mUnitClass < chosen))
            chosen = static_cast<long>(data->mUnitClass);
    }
    return chosen;
}

VHCPUnitManager::VHCPUnitManager(VHComputerPlayer* player)
    : mPlayer(player), mRequests(static_cast<size_t>(std::max<long>(gEpochCount, 0)))
{}

VHCPUnitManager::~VHCPUnitManager()
{
    ReleaseUnits();
}

void VHCPUnitManager::GetCitizens(std::vector<VHComplexUnit*>& list) const
{
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(mPlayer, units);
    list.clear();
    for (VHComplexUnit* const unit : units) {
        if (VHCPIsCitizenClass(unit->mUnitClass))
            list.push_back(unit);
    }
}

void VHCPUnitManager::GetIdleCitizens(std::vector<VHComplexUnit*>& list) const
{
    std::vector<VHComplexUnit*> citizens;
    GetCitizens(citizens);
    list.clear();
    for (VHComplexUnit* const citizen : citizens) {
        if (IsCitizenAvailable(citizen))
            list.push_back(citizen);
    }
}

bool VHCPUnitManager::IsCitizenAvailable(const VHComplexUnit* citizen) const
{
    return citizen != nullptr && citizen->mIsComplete && IsIdleOrGathering(citizen);
}

long VHCPUnitManager::GetNumWorkers() const
{
    const VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->mCivilizationManager : nullptr;
    const long boat = civilization != nullptr ? civilization->GetFishingBoatClass() : 0;
    return (boat != 0 ? GetCount(boat) : 0) + GetCount(kSeaCitizenClass) + GetCount(kCitizenClass);
}

VHComplexUnit* VHCPUnitManager::FindBuilderForTile(const U2DPoint<long>& tile, long) const
{
    std::vector<VHComplexUnit*> idle;
    GetIdleCitizens(idle);
    VHComplexUnit* best = nullptr;
    int64_t bestDistance = 0;
    for (VHComplexUnit* const citizen : idle) {
        const int64_t dx = citizen->mTileX - tile.mX;
        const int64_t dy = citizen->mTileY - tile.mY;
        const int64_t distance = dx * dx + dy * dy;
        if (best == nullptr || distance < bestDistance) {
            best = citizen;
            bestDistance = distance;
        }
    }
    return best;
}

VHComplexUnit* VHCPUnitManager::FindBuilderForTarget(VHUnit* target, long unitType) const
{
    if (target == nullptr)
        return nullptr;
    return FindBuilderForTile(
        U2DPoint<long>(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY)),
        unitType);
}

VHComplexUnit* VHCPUnitManager::FindStalledBuilder() const
{
    std::vector<VHComplexUnit*> citizens;
    GetCitizens(citizens);
    for (VHComplexUnit* const citizen : citizens) {
        VHUnitGoal* const goal = citizen->mCurrentGoal;
        if (goal == nullptr || goal->GetKind() != kVHGoalBuildRepair)
            continue;
        VHUGBuildRepair* const build = static_cast<VHUGBuildRepair*>(goal);
        const VHComplexUnit* const site = build->GetSite();
        if (site != nullptr && !site->mIsComplete && build->IsBuildSiteTaken())
            return citizen;
    }
    return nullptr;
}

void VHCPUnitManager::RetireObsoleteUnits() {}
