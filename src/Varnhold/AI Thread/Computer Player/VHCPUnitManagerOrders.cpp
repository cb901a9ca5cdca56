// The unit manager's production orders: filed per epoch with their price reserved, grown,
// cancelled, dropped when their class becomes obsolete, and asked about.
#include <algorithm>
#include <utility>
#include <vector>

#include "USort.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDebugLog.h"
#include "VHCPPersonnel.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The unit manager's requests for units are overridable: the member forwards through its slot.
VHModOverridable* const sRequestUnitsSlot =
    VHModMemberSlot<&VHCPUnitManager::RequestUnitsBase>::Add("VHCPUnitManager::RequestUnits",
                                                             kVHOverridableComputerPlayer);

// Town centres are never asked for as producers: the build manager raises them for towns.
constexpr long kTownCentreClass = 35;
// Excluded as a producer along with kTownCentreClass in HasOrAsksForProducer.
constexpr long kCapitalClass = 41;
// The bounds are inclusive indices into mCosts, so entries 2, 3, 4, 5 and 6 are added up.
constexpr long kFirstCost = 2;
constexpr long kLastCost = 6;

// The sum of the five resource costs the node states.
int64_t StatedCost(const VHTechTreeNode* node)
{
    int64_t sum = 0;
    for (long r = kFirstCost; r <= kLastCost; ++r)
        sum += node->mData->mCosts[r];
    return sum;
}

} // namespace

// A technology id below gEpochCount is itself the epoch, so technology 3 gives epoch 3; other ids
// are looked up in the master tree. That tree is shared, so the answer doesn't depend on the
// player. The last test turns an epoch outside the range into -1, which OrdersOf answers with
// null.
long VHCPUnitManager::EpochOfClass(long unitType)
{
    if (unitType <= 0 || static_cast<unsigned long>(unitType) >= gUnitClassTableSize ||
        gUnitClassTable[unitType] == nullptr)
        return -1;
    const long technology = static_cast<long>(gUnitClassTable[unitType]->mTechnology);
    const long epoch =
        technology >= 0 && technology < gEpochCount ? technology : gTechTree.GetEpochOf(technology);
    return epoch >= 0 && epoch < gEpochCount ? epoch : -1;
}

// The pointer leads into mRequests, so a later resize of that vector would invalidate it. Growing
// here keeps the index valid when the game's epoch count has risen since construction.
std::deque<VHCPUMRequest>* VHCPUnitManager::OrdersOf(long epoch)
{
    if (epoch < 0 || epoch >= gEpochCount)
        return nullptr;
    if (mRequests.size() < static_cast<size_t>(gEpochCount))
        mRequests.resize(static_cast<size_t>(gEpochCount));
    return &mRequests[static_cast<size_t>(epoch)];
}

// Relies on RequestUnitsBase having found a node with data, which also proves that the player and
// its tree exist; neither is tested again here. A false result means that the order is not filed.
bool VHCPUnitManager::HasOrAsksForProducer(const VHTechTreeNode* node)
{
    const std::vector<long>& producers = node->mData->mProducers;
    for (const long producer : producers) {
        // One registered producer of any listed class is enough, and nothing is asked of the build
        // manager then.
        if (GetCount(producer) >= 1)
            return true;
    }
    VHTechTree* const tree = mPlayer->GetTechTree();
    std::vector<std::pair<long, VHTechTreeNode*>> candidates;
    for (const long producer : producers) {
        if (producer == kTownCentreClass || producer == kCapitalClass || producer <= 0 ||
            static_cast<unsigned long>(producer) >= gUnitClassTableSize ||
            gUnitClassTable[producer] == nullptr)
            continue;
        VHTechTreeNode* const own =
            tree->Get(static_cast<long>(gUnitClassTable[producer]->mTechnology));
        // The data must be present because StatedCost reads it without a test during the sort.
        if (own != nullptr && own->mData != nullptr)
            candidates.emplace_back(producer, own);
    }
    if (candidates.empty())
        return false;
    // The sort decides the order of the QueueBuilding calls below, so the cheapest producer is
    // asked for first.
    USort(candidates.begin(), candidates.end(),
          [](const auto& a, const auto& b) { return StatedCost(a.second) < StatedCost(b.second); });
    VHCPCivilizationManager* const civilization = mPlayer->mCivilizationManager;
    VHCPBuildManager* const build =
        civilization != nullptr ? civilization->GetBuildManager() : nullptr;
    if (build == nullptr)
        return false;
    const bool islands = VHCPIsIslandMap();
    bool asked = false;
    for (const auto& [producer, own] : candidates) {
        // Producers that the player can't build yet are left out. If that applies to all of them,
        // asked stays false and the order is refused.
        if (!own->GetIsAvailable())
            continue;
        // On islands a transport yard goes to the front of the build manager's queue.
        const bool front = islands && producer == civilization->ChooseTransportClass();
        build->QueueBuilding(static_cast<unsigned long>(producer), false, front);
        VHCPDebugOut("VHCPUnitManager::HasOrAsksForProducer  no producer of technology %ld: "
                     "class %ld asked for at %llu\n",
                     node->GetID(), producer,
                     static_cast<unsigned long long>(VHSimulation().GetGameTime()));
        asked = true;
    }
    return asked;
}

// Callers such as RequestFishingBoats come through here rather than calling RequestUnitsBase, so
// that an override in the slot sees their requests too.
void VHCPUnitManager::RequestUnits(long unitType, long count, int64_t townID, uint16_t continent)
{
    VHModMemberSlot<&VHCPUnitManager::RequestUnitsBase>::Call(sRequestUnitsSlot, this, unitType,
                                                              count, townID, continent);
}

// Keeps one order per class by growing an order that is already there. With 3 units waiting, a
// request for 2 more makes the order 5 and reserves the price of those 2 only. The town and
// continent passed with the second request are not stored, so a later CancelRequest must name
// those of the first.
void VHCPUnitManager::RequestUnitsBase(long unitType, long count, int64_t townID,
                                       uint16_t continent)
{
    long tech = 0;
    VHTechTreeNode* const node = VHCPOrderNode(mPlayer, unitType, tech);
    std::deque<VHCPUMRequest>* const orders = OrdersOf(EpochOfClass(unitType));
    // A count of zero or less has to stop here, because it would lower the reservation and wrap
    // when cast to unsigned below.
    if (node == nullptr || node->mData == nullptr || orders == nullptr || count <= 0)
        return;
    VHCPResourceManager* const resources = VHCPResourcesOf(mPlayer);
    // The price is reserved with the resource manager as the order is filed or grows, so that
    // the gatherers work towards it while it waits.
    const auto file = [&](VHCPUMRequest* into) {
        if (resources != nullptr)
            resources->AddCosts(node, count);
        // A null target stands for a new order, which is added at the back of its epoch's list.
        if (into != nullptr)
            into->mCount += count;
        else
            orders->push_back(VHCPUMRequest{unitType, count, townID, continent});
        mRequestedCounts[static_cast<uint64_t>(unitType)] += static_cast<uint64_t>(count);
        mTotalRequested += count;
    };
    // An existing order grows without another look for a producer; that test is made only when the
    // order is first filed.
    for (VHCPUMRequest& request : *orders) {
        if (request.mUnitType == unitType) {
            file(&request);
            return;
        }
    }
    // The price is reserved only once a producer exists or has been asked for, so a refused order
    // leaves no reservation behind.
    if (HasOrAsksForProducer(node))
        file(nullptr);
}

// Works in two steps, first the waiting orders, then the building queues. With 3 units on order
// and 2 queued, cancelling 4 removes the order, takes 1 from a queue and returns true. Cancelling
// 6 removes all 5 and returns false, and what was removed stays cancelled. Town and continent
// select among the orders only; the queues are searched at every registered producer.
bool VHCPUnitManager::CancelRequest(long unitType, unsigned long count, int64_t townID,
                                    uint16_t continent)
{
    long tech = 0;
    VHTechTreeNode* const node = VHCPOrderNode(mPlayer, unitType, tech);
    int64_t left = static_cast<int64_t>(count);
    int64_t fromOrders = 0;
    for (std::deque<VHCPUMRequest>& orders : mRequests) {
        // Erasing from a deque invalidates its iterators, so the loop must go on from the one that
        // erase returns and may advance by itself only when nothing was erased.
        for (auto request = orders.begin(); request != orders.end() && left > 0;) {
            if (request->mUnitType != unitType || request->mTownID != townID ||
                request->mContinent != continent) {
                ++request;
                continue;
            }
            const int64_t taken = std::min<int64_t>(request->mCount, left);
            request->mCount -= taken;
            left -= taken;
            fromOrders += taken;
            if (request->mCount <= 0)
                request = orders.erase(request);
            else
                ++request;
        }
    }
    // Units taken off an order were never started: what was reserved for them is released.
    // Units dropped from a building's queue were paid for by the building, which the drop
    // refunds, and hold no reservation; they alone were in production.
    if (fromOrders > 0 && node != nullptr) {
        // Released in one call for all the units taken off orders; the units taken from queues
        // below are not part of fromOrders.
        if (VHCPResourceManager* const resources = VHCPResourcesOf(mPlayer))
            resources->RemoveCosts(node, static_cast<long>(fromOrders));
    }
    if (left > 0 && node != nullptr && node->mData != nullptr) {
        for (const long producer : node->mData->mProducers) {
            const std::deque<VHComplexUnit*>* const buildings = GetUnits(producer);
            if (buildings == nullptr)
                continue;
            for (VHComplexUnit* const building : *buildings) {
                // Asked again after each removal, since one building may have several entries of
                // the same technology queued.
                while (left > 0 && building->IsResearchQueued(tech)) {
                    building->RemoveResearch(tech, 0);
                    --left;
                    // The count of units in production is kept from falling below zero.
                    mInProduction = std::max<int64_t>(mInProduction - 1, 0);
                }
            }
        }
    }
    return left == 0;
}

// For epoch 5 the lists 0 to 4 are searched; an order whose node has mObsoleteEpoch 4 is dropped
// and one with 5 stays. Lists from the given epoch onwards are not touched.
void VHCPUnitManager::DropObsoleteRequests(long epoch)
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr)
        return;
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    VHCPPersonnel* const personnel = combat != nullptr ? combat->GetPersonnel() : nullptr;
    VHCPResourceManager* const resources = VHCPResourcesOf(mPlayer);
    // An epoch of zero or less gives no lists to search, and the size of mRequests bounds the loop
    // when fewer lists exist.
    const size_t epochs = std::min(mRequests.size(), static_cast<size_t>(std::max<long>(epoch, 0)));
    for (size_t e = 0; e < epochs; ++e) {
        std::deque<VHCPUMRequest>& orders = mRequests[e];
        for (auto request = orders.begin(); request != orders.end();) {
            long tech = 0;
            VHTechTreeNode* const node =
                VHCPOrderNode(mPlayer, static_cast<long>(request->mUnitType), tech);
            // An order without a node is kept, as there is no obsolete epoch to test and no price
            // to release.
            if (node == nullptr || node->mObsoleteEpoch >= epoch) {
                ++request;
                continue;
            }
            // The order leaves with its reservation, and the office's slots that waited for it
            // are given up.
            if (resources != nullptr && request->mCount > 0)
                resources->RemoveCosts(node, static_cast<long>(request->mCount));
            if (personnel != nullptr)
                personnel->ReleaseOfType(request->mUnitType, static_cast<long>(request->mCount));
            // Must come last, because the release of the price and of the office's slots still
            // reads the class and count from the order.
            request = orders.erase(request);
        }
    }
}

// With current epoch 3 the search starts at list 4. Without a tree the current epoch is taken as
// 0, so it starts at list 1.
bool VHCPUnitManager::HasLaterEpochRequests() const
{
    const VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    const long current = tree != nullptr ? tree->GetCurrentEpoch() : 0;
    for (size_t e = static_cast<size_t>(std::max<long>(current + 1, 0)); e < mRequests.size();
         ++e) {
        if (!mRequests[e].empty())
            return true;
    }
    return false;
}

// Searches by class alone, whatever the town and continent. The pointer leads into the order list
// and must not be kept across a call that files or drops orders.
const VHCPUMRequest* VHCPUnitManager::FindRequest(long unitType) const
{
    for (const std::deque<VHCPUMRequest>& orders : mRequests) {
        for (const VHCPUMRequest& request : orders) {
            if (request.mUnitType == unitType)
                return &request;
        }
    }
    return nullptr;
}

VHCPUMRequest* VHCPUnitManager::FindRequest(long unitType)
{
    // Casting the const away is allowed because this overload runs on a manager that isn't const,
    // so both overloads can share one search.
    return const_cast<VHCPUMRequest*>(std::as_const(*this).FindRequest(unitType));
}

// Returns copies, so changing them doesn't change the waiting orders.
std::vector<VHCPUMRequest> VHCPUnitManager::GetRequests() const
{
    std::vector<VHCPUMRequest> all;
    for (const std::deque<VHCPUMRequest>& orders : mRequests)
        all.insert(all.end(), orders.begin(), orders.end());
    return all;
}

bool VHCPUnitManager::IsRequested(long unitType) const
{
    return FindRequest(unitType) != nullptr;
}

void VHCPUnitManager::RequestFishingBoats(long count)
{
    const VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->mCivilizationManager : nullptr;
    const long boat = civilization != nullptr ? civilization->GetFishingBoatClass() : 0;
    if (boat == 0)
        return;
    VHCPUGatherSpecialUnitsCount ordered(boat, 0, false, true);
    GatherUnits(ordered);
    // Both counters must be zero, so calling this again while boats are on order doesn't make that
    // order grow. The zeros passed for town and continent let any building train them.
    if (ordered.mExisting == 0 && ordered.mRequested == 0)
        RequestUnits(boat, count, 0, 0);
}

long VHCPUnitManager::GetRequested(long unitType) const
{
    const VHCPUMRequest* const request = FindRequest(unitType);
    return request != nullptr ? static_cast<long>(request->mCount) : 0;
}

// Looks at both places where a building can hold the class: mProductionItem for what it makes now
// and its queue for what follows. Orders still waiting in mRequests don't count; IsRequested
// answers for those.
bool VHCPUnitManager::IsInProduction(long unitType) const
{
    long tech = 0;
    const VHTechTreeNode* const node = VHCPOrderNode(mPlayer, unitType, tech);
    const RTSTechTreeNodeData* const data = node != nullptr ? node->mData : nullptr;
    if (data == nullptr)
        return false;
    for (const long producer : data->mProducers) {
        const std::deque<VHComplexUnit*>* const buildings = GetUnits(producer);
        if (buildings == nullptr)
            continue;
        for (const VHComplexUnit* const building : *buildings) {
            if (building->mProductionItem == tech || building->IsResearchQueued(tech))
                return true;
        }
    }
    return false;
}

void VHCPUnitManager::Reset()
{
    ReleaseUnits();
    // Only the contents of the lists are cleared; the list of each epoch stays, so indexing by
    // epoch goes on working after a reset.
    for (std::deque<VHCPUMRequest>& orders : mRequests)
        orders.clear();
    mRequestedCounts.clear();
}
