// The unit manager's production: orders started at the idle built producers in turn within the
// player's population room, and queued production spread again over a class's buildings when
// one more of them is completed.
#include <algorithm>
#include <map>
#include <vector>

#include "VHAIContinentManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTown.h"
#include "VHUnitClass.h"
#include "USort.h"

namespace {

// The unit manager's start of a production is overridable: the member forwards through its slot.
VHModOverridable* const sStartProductionSlot =
    VHModMemberSlot<&VHCPUnitManager::StartProductionBase>::Add("VHCPUnitManager::StartProduction",
                                                                kVHOverridableComputerPlayer);


uint16_t ContinentOf(VHComplexUnit* unit)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(unit) : 0;
}

int64_t TownOf(const VHPlayer* player, const VHComplexUnit* unit)
{
    U2DPoint<long> closest;
    const U2DPoint<long> tile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    const VHTown* const town = player->GetNearestTown(tile, closest);
    return town != nullptr ? static_cast<int64_t>(town->mTownNumber) : -1;
}

// Unit a before unit b when a's production queue holds strictly fewer entries.
struct VHCPUMQueueLess {
    bool operator()(const VHComplexUnit* a, const VHComplexUnit* b) const
    {
        return a->mProductionQueue.size() < b->mProductionQueue.size();
    }
};

bool IsCitizen(int64_t unitType)
{
    return unitType == kVHCPFirstCitizenClass || unitType == kVHCPSecondCitizenClass;
}

} // namespace

bool VHCPUnitManager::StartProduction(VHCPUMRequest& request, int64_t& started)
{
    return VHModMemberSlot<&VHCPUnitManager::StartProductionBase>::Call(sStartProductionSlot, this,
                                                                        request, started);
}

bool VHCPUnitManager::StartProductionBase(VHCPUMRequest& request, int64_t& started)
{
    started = 0;
    long tech = 0;
    VHTechTreeNode* const node = VHCPOrderNode(mPlayer, static_cast<long>(request.mUnitType), tech);
    if (node == nullptr || node->mData == nullptr || request.mCount <= 0)
        return false;
    std::vector<VHComplexUnit*> candidates;
    for (const long producer : node->mData->mProducers) {
        const std::deque<VHComplexUnit*>* const buildings = GetUnits(producer);
        if (buildings == nullptr || gUnitClassTable[producer] == nullptr ||
            !gUnitClassTable[producer]->IsBuilding())
            continue;
        for (VHComplexUnit* const building : *buildings) {
            if (building->mIsComplete)
                candidates.push_back(building);
        }
    }
    std::vector<VHComplexUnit*> kept;
    if (request.mTownID != 0) {
        for (VHComplexUnit* const building : candidates) {
            if (TownOf(mPlayer, building) == request.mTownID)
                kept.push_back(building);
        }
    } else if (request.mContinent != 0) {
        for (VHComplexUnit* const building : candidates) {
            if (ContinentOf(building) == request.mContinent)
                kept.push_back(building);
        }
    }
    // Without a match the producers of the continent holding most of them serve, the lower id
    // on a tie; producers on no continent are not counted.
    if (kept.empty()) {
        std::map<uint16_t, long> perContinent;
        for (VHComplexUnit* const building : candidates) {
            if (const uint16_t continent = ContinentOf(building); continent != 0)
                ++perContinent[continent];
        }
        uint16_t chosen = 0;
        long most = 0;
        for (const auto& [continent, count] : perContinent) {
            if (count > most) {
                chosen = continent;
                most = count;
            }
        }
        for (VHComplexUnit* const building : candidates) {
            if (chosen != 0 && ContinentOf(building) == chosen)
                kept.push_back(building);
        }
    }
    if (kept.empty())
        return false;
    // The whole order is queued round the producers, the least busy first: unit k goes to the
    // kept building k modulo their number. A building that refuses the entry (it cannot afford
    // it) still counts it as started: the order does not wait for it.
    USort(kept.begin(), kept.end(), VHCPUMQueueLess());
    const int64_t count = request.mCount;
    for (int64_t k = 0; k < count; ++k) {
        VHComplexUnit* const building = kept[static_cast<size_t>(k) % kept.size()];
        building->QueueResearch(tech, false);
        building->ContinueProduction();
    }
    uint64_t& ordered = mRequestedCounts[static_cast<uint64_t>(request.mUnitType)];
    if (ordered >= static_cast<uint64_t>(count))
        ordered -= static_cast<uint64_t>(count);
    if (mTotalRequested >= count)
        mTotalRequested -= count;
    mInProduction += count;
    started = count;
    return true;
}

bool VHCPUnitManager::StartOne(VHCPUMRequest& request)
{
    const int64_t count = request.mCount;
    request.mCount = 1;
    int64_t started = 0;
    const bool result = StartProduction(request, started);
    request.mCount = count - started;
    return result;
}

void VHCPUnitManager::Update(unsigned long)
{
    if (mPlayer == nullptr || mPlayer->GetTechTree() == nullptr)
        return;
    VHCPCivilizationManager* const civilization = mPlayer->mCivilizationManager;
    const long transport = civilization != nullptr ? civilization->ChooseTransportClass() : 0;
    const long current = mPlayer->GetTechTree()->GetCurrentEpoch();
    int64_t room = static_cast<int64_t>(mPlayer->GetPopulationLimit(0)) -
                   (mInProduction + static_cast<int64_t>(mPlayer->GetTotalPopulation(true, false)));
    const bool citizensOrdered = IsRequested(kVHCPFirstCitizenClass) || IsRequested(kVHCPSecondCitizenClass);
    const bool citizensInProduction =
        IsInProduction(kVHCPFirstCitizenClass) || IsInProduction(kVHCPSecondCitizenClass);
    // Citizen top-up, the only step the production switch stops: with room and no citizens
    // ordered or in training, the workers missing from the wanted share are ordered, at most a
    // batch (smaller on island maps) at a time. The orders already filed are served either way.
    if (mProductionEnabled && room >= 1 && !citizensOrdered && !citizensInProduction) {
        const int64_t batch = VHCPIsIslandMap() ? 5 : 10;
        const int64_t missing = GetWantedCitizens() - static_cast<int64_t>(GetNumWorkers());
        if (missing >= 1)
            RequestUnits(kVHCPFirstCitizenClass, static_cast<long>(std::min(batch, missing)), 0, 0);
    }
    const auto nodeOf = [this](const VHCPUMRequest& request) {
        long tech = 0;
        return VHCPOrderNode(mPlayer, static_cast<long>(request.mUnitType), tech);
    };
    // One transport of any epoch, where the player can afford one.
    bool transportStarted = false;
    for (std::deque<VHCPUMRequest>& orders : mRequests) {
        for (auto request = orders.begin(); request != orders.end() && !transportStarted;) {
            VHTechTreeNode* const node = nodeOf(*request);
            if (transport == 0 || request->mUnitType != transport || node == nullptr ||
                !mPlayer->CanAfford(node, transport, 1)) {
                ++request;
                continue;
            }
            const int64_t count = request->mCount;
            if (StartOne(*request)) {
                transportStarted = true;
                if (request->mCount <= 0)
                    request = orders.erase(request);
                continue;
            }
            request->mCount = count;
            ++request;
        }
        if (transportStarted)
            break;
    }
    // The orders of the epochs reached, within the population room.
    const size_t last =
        std::min(mRequests.size(), static_cast<size_t>(std::max<long>(current + 1, 0)));
    for (size_t e = 0; e < last && room >= 1; ++e) {
        std::deque<VHCPUMRequest>& orders = mRequests[e];
        for (auto request = orders.begin(); request != orders.end() && room >= 1;) {
            VHTechTreeNode* const node = nodeOf(*request);
            if (node == nullptr) {
                ++request;
                continue;
            }
            if (node->GetIsObsolete() || request->mCount == 0) {
                request = orders.erase(request);
                continue;
            }
            VHUnitClass* const unitClass = gUnitClassTable[request->mUnitType];
            const int64_t pop = unitClass->GetPopulationCost();
            const long type = static_cast<long>(request->mUnitType);
            const auto startOne = [&]() {
                const int64_t count = request->mCount;
                if (StartOne(*request))
                    room -= (count - request->mCount) * pop;
            };
            if (static_cast<uint64_t>(room) >= static_cast<uint64_t>(request->mCount * pop)) {
                if (mPlayer->CanAfford(node, type, static_cast<long>(request->mCount))) {
                    int64_t started = 0;
                    if (!StartProduction(*request, started)) {
                        ++request;
                        continue;
                    }
                    room -= started * pop;
                    request->mCount -= started;
                    if (request->mCount <= 0)
                        request = orders.erase(request);
                    continue;
                }
                // Citizens are started one by one only while the workers are fewer than the
                // rest of the population.
                const long workers = GetNumWorkers();
                if (mPlayer->CanAfford(node, type, 1) &&
                    (!IsCitizen(request->mUnitType) ||
                     (citizensOrdered &&
                      workers < mPlayer->GetTotalPopulation(false, false) - workers)))
                    startOne();
            } else if (pop < room && mPlayer->CanAfford(node, type, 1)) {
                startOne();
            }
            ++request;
        }
    }
}

void VHCPUnitManager::BalanceProduction(VHComplexUnit* building)
{
    if (building == nullptr || building->mUnitClass == nullptr || mPlayer == nullptr)
        return;
    const long type = static_cast<long>(building->mUnitClass->mUnitType);
    const std::deque<VHComplexUnit*>* const all = GetUnits(type);
    VHTechTree* const tree = mPlayer->GetTechTree();
    if (all == nullptr || all->size() < 2 || tree == nullptr)
        return;
    // The class must train some unit of the player's tree.
    std::vector<long> ids;
    tree->GetNodeIDs(ids);
    const bool trains = std::any_of(ids.begin(), ids.end(), [&](long id) {
        const VHTechTreeNode* const node = tree->Get(id);
        const RTSTechTreeNodeData* const data = node != nullptr ? node->mData : nullptr;
        return data != nullptr && data->mMakesUnit &&
               std::find(data->mProducers.begin(), data->mProducers.end(), type) !=
                   data->mProducers.end();
    });
    if (!trains)
        return;
    const uint16_t continent = ContinentOf(building);
    std::vector<VHComplexUnit*> gathered;
    for (VHComplexUnit* const unit : *all) {
        if (ContinentOf(unit) == continent)
            gathered.push_back(unit);
    }
    // The entries are moved, not queued again: each was paid for when it was first queued, and
    // keeps its flag.
    std::vector<VHProductionEntry> entries;
    for (VHComplexUnit* const unit : gathered) {
        entries.insert(entries.end(), unit->mProductionQueue.begin(), unit->mProductionQueue.end());
        unit->mProductionQueue.clear();
    }
    const size_t share = entries.size() / all->size();
    for (VHComplexUnit* const unit : gathered) {
        if (share > entries.size())
            break;
        for (size_t k = 0; k < share; ++k) {
            unit->mProductionQueue.push_back(entries.back());
            entries.pop_back();
        }
    }
    while (!entries.empty()) {
        building->mProductionQueue.push_back(entries.back());
        entries.pop_back();
    }
    for (VHComplexUnit* const unit : gathered)
        unit->ContinueProduction();
    building->ContinueProduction();
}
