// The resource manager's lists of gatherers per resource kind, the gatherers wanted per kind
// from what is still needed, and its replies to lost and swapped units.
#include "VHCPResourceManager.h"

#include <algorithm>

#include "VHCPBlockIO.h"
#include "VHCPResourceCenter.h"
#include "VHCPRounding.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUGGather.h"
#include "VHUGLoadGarrison.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr long kFood = 2;
constexpr long kStone = 4;
// The last standard epoch whose players still gather food.
constexpr long kLastFoodEpoch = 13;
constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kFishingBoatCategory = 22;
// Drop sites by class besides those of the drop-site test.
constexpr long kExtraDropSiteClasses[] = {65, 36};
// The clocks of the first update: the wanted counts, the assignment, the requeue, the fishing
// boats and the spare one.
constexpr uint64_t kFirstWanted = 5000;
constexpr uint64_t kFirstAssign = 10000;
constexpr uint64_t kFirstRequeue = 15000;
constexpr uint64_t kFirstFishingBoat = 30000;
constexpr uint64_t kFirstSpare = 20000;

bool IsGathererCategory(const VHComplexUnit* unit)
{
    const int64_t category = unit->mUnitClass != nullptr ? unit->mUnitClass->mCategory : 0;
    return category == kLandCitizenCategory || category == kFishingBoatCategory;
}

// The kind of the resource the unit's current goal gathers, 0 when it gathers none.
long GatheredKind(const VHComplexUnit* unit)
{
    const VHUGGather* const gather = dynamic_cast<const VHUGGather*>(unit->mCurrentGoal);
    const VHUnit* const resource = gather != nullptr ? gather->GetResource() : nullptr;
    if (resource == nullptr)
        return 0;
    const int64_t kind = resource->mResourceType;
    return kind >= 0 && kind < static_cast<int64_t>(VHCPResourceManager::kKinds)
               ? static_cast<long>(kind)
               : 0;
}

} // namespace

void VHCPResourceManager::Start(unsigned long now)
{
    for (size_t type = 0; type < gUnitClassTableSize; ++type) {
        VHUnitClass* const unitClass = gUnitClassTable[type];
        if (unitClass == nullptr)
            continue;
        const bool extra =
            std::find(std::begin(kExtraDropSiteClasses), std::end(kExtraDropSiteClasses),
                      static_cast<long>(type)) != std::end(kExtraDropSiteClasses);
        const int64_t kind = unitClass->mResourceType;
        if ((extra || unitClass->IsDropSite()) && kind >= 0 && kind < static_cast<int64_t>(kKinds))
            mDropSiteClasses[kind].push_back(static_cast<uint64_t>(type));
    }
    RefreshResources();
    mNextFishingBoatTime = now + kFirstFishingBoat;
    mSpareTime = now + kFirstSpare;
    mNextWantedTime = now + kFirstWanted;
    mNextAssignTime = now + kFirstAssign;
    mNextRequeueTime = now + kFirstRequeue;
    mStarted = true;
}

void VHCPResourceManager::AddGatherer(VHComplexUnit* unit, long kind)
{
    if (unit == nullptr || kind < 0 || kind >= static_cast<long>(kKinds))
        return;
    std::deque<VHComplexUnit*>& gatherers = mGatherers[kind];
    if (std::find(gatherers.begin(), gatherers.end(), unit) != gatherers.end())
        return;
    unit->Reference();
    gatherers.push_back(unit);
}

void VHCPResourceManager::RemoveGatherer(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    for (std::deque<VHComplexUnit*>& gatherers : mGatherers) {
        const auto found = std::find(gatherers.begin(), gatherers.end(), unit);
        if (found == gatherers.end())
            continue;
        gatherers.erase(found);
        unit->Release();
    }
}

void VHCPResourceManager::AddIdleGatherer(VHComplexUnit* citizen)
{
    RemoveGatherer(citizen);
    if (citizen != nullptr &&
        (citizen->GetNumGoalQueues() == 0 || citizen->GetQueueGoals(0).empty()))
        AddGatherer(citizen, 0);
}

bool VHCPResourceManager::UpdateWantedGatherers()
{
    if (mPlayer == nullptr)
        return false;
    // The needs made none below 0 together: a debt raises every other need by as much.
    int64_t least = 100000;
    for (long k = kFirstResource; k <= kLastResource; ++k)
        least = std::min(least, mNeeded[k]);
    if (least < 0) {
        for (long k = kFirstResource; k <= kLastResource; ++k) {
            if (mNeeded[k] != 0)
                mNeeded[k] -= least;
        }
    }
    int64_t needSum = 0;
    for (long k = kFirstResource; k <= kLastResource; ++k)
        needSum += mNeeded[k];
    size_t total = mGatherers[0].size();
    for (long k = kFirstResource; k <= kLastResource; ++k)
        total += mGatherers[k].size();
    if (total < 1 || needSum < 1)
        return false;
    const VHTechTree* const tree = mPlayer->GetTechTree();
    const bool pastFood = tree != nullptr && tree->GetCurrentEpoch() > VHEpochFrom(kLastFoodEpoch);
    const uint64_t limit = static_cast<uint64_t>(mPlayer->mMaxGatherersPerResource);
    bool changed = false;
    for (long k = kFirstResource; k <= kLastResource; ++k) {
        int64_t need = mNeeded[k];
        // The share in float operands and a double product, rounded by the game's rule.
        const double fraction = static_cast<double>(static_cast<float>(need)) /
                                static_cast<double>(static_cast<float>(needSum));
        uint64_t share = static_cast<uint64_t>(VHCPRoundToInteger(
            fraction * static_cast<double>(static_cast<float>(static_cast<double>(total)))));
        if (k == kFood && pastFood) {
            need = 0;
            share = 0;
        }
        if (k >= kStone) {
            uint64_t count = 0;
            for (const VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
                if (center == nullptr)
                    continue;
                for (const VHUnit* const unit : center->GetUnits()) {
                    if (unit != nullptr && unit->mResourceType == k)
                        ++count;
                }
            }
            share = std::min(share, count * limit);
        }
        const uint64_t wanted = share <= 1 && need > 0 ? 1 : share;
        if (wanted != mWantedGatherers[k]) {
            mWantedGatherers[k] = wanted;
            changed = true;
        }
    }
    return changed;
}

void VHCPResourceManager::CitizenLost(VHComplexUnit* citizen)
{
    if (citizen == nullptr)
        return;
    RemoveGatherer(citizen);
    // One on its way into a garrison is not lost to the economy.
    if (dynamic_cast<const VHUGLoadGarrison*>(citizen->mCurrentGoal) != nullptr ||
        mPlayer == nullptr)
        return;
    const VHUnitClass* const citizenClass =
        kVHCPFirstCitizenClass < static_cast<long>(gUnitClassTableSize)
            ? gUnitClassTable[kVHCPFirstCitizenClass]
            : nullptr;
    VHTechTree* const tree = mPlayer->GetTechTree();
    VHTechTreeNode* const node = citizenClass != nullptr && tree != nullptr
                                     ? tree->Get(static_cast<long>(citizenClass->mTechnology))
                                     : nullptr;
    const Costs costs = GetCosts(node, 1);
    for (long k = kFirstResource; k <= kLastResource; ++k) {
        if (costs[static_cast<size_t>(k)] > 0)
            mNeeded[k] += costs[static_cast<size_t>(k)];
    }
}

void VHCPResourceManager::UnitsSwapped(const std::vector<VHPUnitSwap>& swaps)
{
    for (const VHPUnitSwap& swap : swaps) {
        if (swap.mOldUnit != nullptr && IsGathererCategory(swap.mOldUnit) &&
            swap.mOldUnit->mPlayer == mPlayer)
            RemoveGatherer(swap.mOldUnit);
        if (swap.mNewUnit != nullptr && IsGathererCategory(swap.mNewUnit) &&
            swap.mNewUnit->mPlayer == mPlayer && GatheredKind(swap.mNewUnit) != 0)
            AddGatherer(swap.mNewUnit, GatheredKind(swap.mNewUnit));
    }
}

namespace {

// A difference from the game time saved as signed 32 bits made a game time again; one overdue at
// saving is due at once.
uint64_t DueTime(uint64_t difference, bool keepOverdue = false)
{
    const int64_t signedDifference = static_cast<int32_t>(static_cast<uint32_t>(difference));
    const uint64_t now = VHSimulation().GetGameTime();
    // Kept overdue, the clock's low 32 bits (all a save writes of it) come back exactly.
    if (keepOverdue)
        return now + static_cast<uint64_t>(signedDifference);
    return now + static_cast<uint64_t>(std::max<int64_t>(signedDifference, 0));
}

} // namespace

long VHCPResourceManager::Restore(unsigned long, unsigned long)
{
    if (mGatherersLoaded) {
        // The saved lists are taken back once the unit manager has taken the units back
        // (RestoreGatherers).
        mNextFishingBoatTime = DueTime(mNextFishingBoatTime);
    } else if (mPlayer != nullptr) {
        // A block without the lists: the gathering citizens join their kinds' lists in unit
        // order.
        for (VHComplexUnit* unit = mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
             unit = mPlayer->GetNextComplexUnit(unit)) {
            const VHUnitClass* const type = unit->mUnitClass;
            const long id = type != nullptr ? static_cast<long>(type->mUnitType) : 0;
            if ((id == kVHCPFirstCitizenClass || id == kVHCPSecondCitizenClass) &&
                GatheredKind(unit) != 0)
                AddGatherer(unit, GatheredKind(unit));
        }
    }
    // The clocks saved as differences become game times again, so that the loaded game assigns
    // when the saving game went on to.
    TakeSavedClocks(*this);
    return 0;
}

void VHCPResourceManager::TakeSavedClocks(const VHCPResourceManager& loaded, bool keepOverdue)
{
    mSpareTime = DueTime(loaded.mSpareTime, keepOverdue);
    mNextWantedTime = DueTime(loaded.mNextWantedTime, keepOverdue);
    mNextAssignTime = DueTime(loaded.mNextAssignTime, keepOverdue);
    mNextRequeueTime = DueTime(loaded.mNextRequeueTime, keepOverdue);
}

void VHCPResourceManager::RestoreGatherers()
{
    if (!mGatherersLoaded)
        return;
    // The lists in the saved order, over what the unit manager's restore made of them, so that
    // the loaded game sends the gatherers the saving game went on to send; an id that names no
    // unit of the player now is passed over.
    for (std::deque<VHComplexUnit*>& gatherers : mGatherers) {
        for (VHComplexUnit* const unit : gatherers)
            unit->Release();
        gatherers.clear();
    }
    for (size_t k = 0; k < kKinds; ++k) {
        for (const uint32_t id : mSavedGatherers[k]) {
            VHComplexUnit* const unit = SavedGatherer(id);
            if (unit != nullptr && !IsGatherer(unit))
                AddGatherer(unit, static_cast<long>(k));
        }
        mSavedGatherers[k].clear();
    }
    mGatherersLoaded = false;
}

VHComplexUnit* VHCPResourceManager::SavedGatherer(uint32_t id) const
{
    if (id == VHCPBlockWriter::kNoUnit || gWorld == nullptr || mPlayer == nullptr)
        return nullptr;
    VHUnit* const unit = dynamic_cast<VHUnit*>(gWorld->GetUnit(id));
    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    return complex != nullptr && complex->mPlayer == mPlayer && complex->mIsValid &&
                   !complex->mQueuedForDelete
               ? complex
               : nullptr;
}

bool VHCPResourceManager::IsGatherer(const VHComplexUnit* unit) const
{
    for (const std::deque<VHComplexUnit*>& gatherers : mGatherers) {
        if (std::find(gatherers.begin(), gatherers.end(), unit) != gatherers.end())
            return true;
    }
    return false;
}
