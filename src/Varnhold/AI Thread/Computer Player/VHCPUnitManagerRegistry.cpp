// The unit manager's registry: the player's units by class, held by counted references, filled as
// units come and emptied as they are lost; and the counting of units and orders through it.
#include <algorithm>

#include "UShutdown.h"
#include "VHAIContinentManager.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPPersonnel.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTown.h"
#include "VHUnitClass.h"

namespace {

constexpr int64_t kProjectileCategory = 9;
constexpr int64_t kBombCategory = 11;
constexpr int64_t kMissileCategory = 12;
constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kNavalCitizenCategory = 22;
constexpr long kPathMarkerClass = 223;

// Whether the registry keeps the unit: a complex unit of a class that is not a projectile, bomb,
// missile or path marker.
bool IsRegistered(const VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->mUnitClass : nullptr;
    return unitClass != nullptr && unitClass->mCategory != kProjectileCategory &&
           unitClass->mCategory != kBombCategory && unitClass->mCategory != kMissileCategory &&
           unitClass->mUnitType != kPathMarkerClass;
}

int64_t DistanceSquared(const VHComplexUnit* unit, const U2DPoint<long>& tile)
{
    const int64_t dx = unit->mTileX - tile.mX;
    const int64_t dy = unit->mTileY - tile.mY;
    return dx * dx + dy * dy;
}

VHUnitClass* TableClass(int64_t unitType)
{
    return unitType > 0 && static_cast<uint64_t>(unitType) < gUnitClassTableSize
               ? gUnitClassTable[unitType]
               : nullptr;
}

// The unit class that the node trains, 0 for a node that trains none or an epoch advance.
long TrainedClass(const VHTechTree* tree, int64_t tech)
{
    if (tree == nullptr || tech < gEpochCount)
        return 0;
    const VHTechTreeNode* const node = tree->Get(static_cast<long>(tech));
    const RTSTechTreeNodeData* const data = node != nullptr ? node->mData : nullptr;
    if (data == nullptr || !data->mMakesUnit || TableClass(data->mUnitClass) == nullptr)
        return 0;
    return static_cast<long>(data->mUnitClass);
}

} // namespace

void VHCPUnitManager::UnitAdded(VHComplexUnit* unit)
{
    if (!IsRegistered(unit))
        return;
    VHUnitClass* const unitClass = unit->mUnitClass;
    const bool landBuilding = unitClass->IsLandBuilding();
    VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->mCivilizationManager : nullptr;
    VHCPBuildManager* const build =
        civilization != nullptr ? civilization->GetBuildManager() : nullptr;
    auto found = mUnits.find(unitClass->mUnitType);
    if (found != mUnits.end()) {
        std::deque<VHComplexUnit*>& list = found->second;
        if (std::find(list.begin(), list.end(), unit) == list.end()) {
            unit->Reference();
            auto at = list.end();
            // Land buildings stand nearest the town centre first: a new one goes before the
            // first that stands farther, behind those as near as it.
            if (landBuilding && build != nullptr && build->HasTownCenter()) {
                const U2DPoint<long> centre = build->mTownCenter;
                const int64_t distance = DistanceSquared(unit, centre);
                at = std::find_if(list.begin(), list.end(), [&](const VHComplexUnit* other) {
                    return DistanceSquared(other, centre) > distance;
                });
            }
            list.insert(at, unit);
        }
    } else {
        unit->Reference();
        mUnits[unitClass->mUnitType].push_back(unit);
        if (build != nullptr && !build->HasTownCenter() && !landBuilding)
            build->SetTownCenter(unit);
    }
    if (mInProduction >= 1 && !landBuilding)
        --mInProduction;
}

void VHCPUnitManager::UnitLost(VHComplexUnit* unit)
{
    if (!IsRegistered(unit))
        return;
    auto found = mUnits.find(unit->mUnitClass->mUnitType);
    if (found != mUnits.end()) {
        std::deque<VHComplexUnit*>& list = found->second;
        const auto at = std::find(list.begin(), list.end(), unit);
        if (at != list.end()) {
            list.erase(at);
            // A lost land or naval citizen was a builder the build manager may wait for.
            const int64_t category = unit->mUnitClass->mCategory;
            VHCPCivilizationManager* const civilization =
                mPlayer != nullptr ? mPlayer->mCivilizationManager : nullptr;
            if ((category == kLandCitizenCategory || category == kNavalCitizenCategory) &&
                civilization != nullptr && civilization->GetBuildManager() != nullptr)
                civilization->GetBuildManager()->BuilderLost(unit);
            unit->Dereference();
        }
    }
    if (UShutdownInProgress() || !unit->mUnitClass->IsLandBuilding() || !unit->mIsComplete)
        return;
    // What the lost building had queued and was training is ordered again, at its town and on
    // its continent.
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    int64_t town = 0;
    if (mPlayer != nullptr) {
        U2DPoint<long> closest;
        const U2DPoint<long> tile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        if (const VHTown* const nearest = mPlayer->GetNearestTown(tile, closest))
            town = static_cast<int64_t>(nearest->mTownNumber);
    }
    const uint16_t continent =
        gContinentManager != nullptr ? gContinentManager->GetContinentID(unit) : 0;
    const auto reorder = [&](int64_t tech) {
        const long trained = TrainedClass(tree, tech);
        if (trained == 0)
            return;
        RequestUnits(trained, 1, town, continent);
        mInProduction = std::max<int64_t>(mInProduction - 1, 0);
    };
    const std::vector<VHProductionEntry> queue = unit->mProductionQueue;
    for (const VHProductionEntry& entry : queue)
        reorder(entry.mID);
    const int64_t item = unit->mProductionItem;
    if (item >= 0 && item < gEpochCount) {
        VHCPCivilizationManager* const civilization = mPlayer->mCivilizationManager;
        if (civilization != nullptr) {
            civilization->mAdvancing = false;
            civilization->mScheduleAdvance = true;
            civilization->SetNextEpochAdvanceTime(static_cast<int64_t>(VHComputerPlayer::GetNow()),
                                                  true);
        }
    } else if (item != kVHNoProductionItem) {
        reorder(item);
    }
}

const std::deque<VHComplexUnit*>* VHCPUnitManager::GetUnits(long unitType) const
{
    const auto found = mUnits.find(unitType);
    return found != mUnits.end() ? &found->second : nullptr;
}

long VHCPUnitManager::GetCount(long unitType) const
{
    const std::deque<VHComplexUnit*>* const units = GetUnits(unitType);
    return units != nullptr ? static_cast<long>(units->size()) : 0;
}

bool VHCPUnitManager::HasUnfinished(long unitType) const
{
    const std::deque<VHComplexUnit*>* const units = GetUnits(unitType);
    if (units == nullptr)
        return false;
    return std::any_of(units->begin(), units->end(),
                       [](const VHComplexUnit* unit) { return !unit->mIsComplete; });
}

void VHCPUnitManager::AddAllUnits()
{
    if (mPlayer == nullptr)
        return;
    VHCPCivilizationManager* const civilization = mPlayer->mCivilizationManager;
    VHCPResourceManager* const resources =
        civilization != nullptr ? civilization->GetResourceManager() : nullptr;
    for (VHComplexUnit* unit = mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = mPlayer->GetNextComplexUnit(unit)) {
        UnitAdded(unit);
        const int64_t category = unit->mUnitClass != nullptr ? unit->mUnitClass->mCategory : 0;
        if (resources != nullptr && unit->mHitPoints > 0 &&
            (category == kLandCitizenCategory || category == kNavalCitizenCategory))
            resources->AddIdleGatherer(unit);
    }
}

void VHCPUnitManager::ReleaseUnits()
{
    // Taken out before it is let go, so that nothing reached from a last release sees a list
    // half emptied.
    std::map<int64_t, std::deque<VHComplexUnit*>> units;
    units.swap(mUnits);
    for (auto& [type, list] : units) {
        while (!list.empty()) {
            VHComplexUnit* const unit = list.front();
            list.pop_front();
            unit->Dereference();
        }
    }
}

long VHCPUnitManager::Restore(unsigned long, unsigned long)
{
    // The saved registry comes back in its order, so that the loaded game takes the same turns
    // through it as the saved one would have; units it does not name join as new ones.
    std::vector<std::pair<int64_t, std::vector<uint32_t>>> saved;
    saved.swap(mSavedRegistry);
    if (mPlayer == nullptr || !mPlayer->mActive)
        return 0;
    for (const auto& [unitType, ids] : saved) {
        std::deque<VHComplexUnit*>& list = mUnits[unitType];
        for (const uint32_t id : ids) {
            VHComplexUnit* const unit = VHCPComplexUnitByID(id);
            if (unit == nullptr || unit->mPlayer != mPlayer || !IsRegistered(unit) ||
                unit->mUnitClass->mUnitType != unitType ||
                std::find(list.begin(), list.end(), unit) != list.end())
                continue;
            unit->Reference();
            list.push_back(unit);
        }
    }
    // Only units that come in count down the units in production.
    const int64_t inProduction = mInProduction;
    AddAllUnits();
    mInProduction = inProduction;
    return 0;
}

void VHCPUnitManager::GatherUnits(VHCPUMGatherUnitsScreenBase& screen) const
{
    if (screen.mCountExisting) {
        for (const auto& [type, list] : mUnits) {
            if (screen.mOneByOne) {
                for (auto unit = list.rbegin(); unit != list.rend(); ++unit)
                    screen.CountUnit(*unit);
            } else {
                // The screen reads a class's values from the player's own class object, which its
                // units carry; the table's entry stands in for a class without units.
                VHUnitClass* const unitClass =
                    list.empty() ? TableClass(type) : list.front()->mUnitClass;
                screen.CountUnits(unitClass, const_cast<std::deque<VHComplexUnit*>*>(&list));
            }
        }
    }
    if (!screen.mCountRequested)
        return;
    // The orders of the epochs of the player's tree, each epoch's from its last.
    const VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr)
        return;
    const long first = std::max<long>(tree->GetStartEpoch(), 0);
    const long last = std::min<long>(tree->GetEndEpoch(), static_cast<long>(mRequests.size()) - 1);
    for (long e = first; e <= last; ++e) {
        const std::deque<VHCPUMRequest>& orders = mRequests[static_cast<size_t>(e)];
        for (auto request = orders.rbegin(); request != orders.rend(); ++request) {
            VHCPUMRequest copy = *request;
            screen.CountRequest(TableClass(request->mUnitType), &copy);
        }
    }
    // Units already queued or in training at the player's land buildings count as ordered.
    for (VHComplexUnit* unit = mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = mPlayer->GetNextComplexUnit(unit)) {
        if (unit->mUnitClass == nullptr || !unit->mUnitClass->IsLandBuilding())
            continue;
        const auto count = [&](int64_t tech) {
            const long trained = TrainedClass(tree, tech);
            if (trained == 0)
                return;
            VHCPUMRequest one{trained, 1, 0, 0};
            screen.CountRequest(gUnitClassTable[trained], &one);
        };
        if (unit->mProductionItem != kVHNoProductionItem)
            count(unit->mProductionItem);
        for (auto entry = unit->mProductionQueue.rbegin(); entry != unit->mProductionQueue.rend();
             ++entry)
            count(entry->mID);
    }
}
