// The resource manager's ferries: gatherers of the home continent carried by a transport of the
// player's to a resource centre's resource across the water, and the transport's goals when it
// has done with them.
#include "VHCPResourceManager.h"

#include <algorithm>

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDebugLog.h"
#include "VHCPPersonnel.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUGGather.h"
#include "VHUGLoadTransport.h"
#include "VHUGUnloadTransport.h"
#include "VHUnitAction.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"

namespace {

// What the computer player last did with a transport it took for a ferry.
constexpr int64_t kFerryState = 290007;
// The actions a loading unit and an idle citizen start with.
constexpr long kMoveAction = 8000;
constexpr long kIdleAction = 5000;
// A ferry is ordered only while the player has at most this many transports of the class.
constexpr size_t kMostTransportsToOrderFor = 3;

// Starts the action first and tells the unit's class afterwards, so the class hears of a change
// already made. A unit without a class still starts the action; only the notice is left out.
void StartAndTell(VHComplexUnit* unit, long action)
{
    unit->StartAction(action);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

} // namespace

// Asks the personnel office for one unit of the chosen transport class. If the request comes back
// full, its unit is detached from the AI and handed to FerryGatherers; if not, the request is
// cancelled and a new transport may be ordered for a later call. Nothing here waits: a call that
// finds no transport leaves the gatherers as they are.
void VHCPResourceManager::RequestFerry(const std::vector<VHComplexUnit*>& gatherers,
                                       VHUnit* resource)
{
    VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->GetCivilizationManager() : nullptr;
    if (civilization == nullptr || resource == nullptr)
        return;
    // Class 0 means that there is no transport to choose, so nothing is requested or ordered.
    const long transportClass = civilization->ChooseTransportClass();
    if (transportClass == 0)
        return;
    VHCPUnitManager* const units = civilization->GetUnitManager();
    const std::deque<VHComplexUnit*>* const existing = units->GetUnits(transportClass);
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    VHCPPersonnel* const office = combat != nullptr ? combat->GetPersonnel() : nullptr;
    // Stays false when there is no combat manager, office, request or full slot, and each of these
    // cases leads to the order at the end.
    bool filled = false;
    if (office != nullptr) {
        VHCPPersonnelRequest* const request =
            office->NewContinentRequest({static_cast<int64_t>(transportClass)}, {}, 0);
        if (request != nullptr) {
            // A request that is not full counts as unanswered even if it holds units, and back()
            // is read only once the list is known not to be empty.
            VHComplexUnit* const transport =
                request->IsFull() && !request->mUnits.empty() ? request->mUnits.back().mUnit
                                                              : nullptr;
            if (transport != nullptr) {
                filled = true;
                // The slot's reference goes with the slot: hold the transport meanwhile.
                transport->Reference();
                VHCPSetUnitState(transport, kFerryState);
                request->PopSlot();
                mPlayer->DetachUnitFromAI(transport);
                VHCPDebugOut("VHCPResourceManager::RequestFerry  transport %08x of class %ld "
                             "ferries %zu gatherers to (%ld, %ld) at %llu\n",
                             static_cast<unsigned>(transport->mUnitID), transportClass,
                             gatherers.size(), static_cast<long>(resource->mTileX),
                             static_cast<long>(resource->mTileY),
                             static_cast<unsigned long long>(VHSimulation().GetGameTime()));
                FerryGatherers(gatherers, transport, resource);
                mPlayer->SetNextIslandExpansionTime();
                transport->Release();
            } else {
                request->Cancel();
            }
            // The id is read while the request is still held, and the request's own reference is
            // dropped last, after the office has let go of it.
            const int64_t id = request->mID;
            office->ReleaseRequest(id);
            request->Dereference();
        }
    }
    // A missing list counts as no transports. With 3 of the class one more may be ordered, with 4
    // none is. The requested and in-production tests keep repeated calls from ordering another
    // while one is already on its way.
    if (!filled && (existing == nullptr || existing->size() <= kMostTransportsToOrderFor) &&
        !units->IsRequested(transportClass) && !units->IsInProduction(transportClass)) {
        VHCPDebugOut("VHCPResourceManager::RequestFerry  no free transport for %zu gatherers: "
                     "one of class %ld ordered at %llu\n",
                     gatherers.size(), transportClass,
                     static_cast<unsigned long long>(VHSimulation().GetGameTime()));
        units->RequestUnits(transportClass, 1, 0, 0);
    }
}

// Gives the transport a load goal and an unload goal, and each loadable gatherer a matching load
// goal and a gather goal. Returns false, with all goals untouched, when an argument is missing or
// the transport cannot unload at the resource's tile. The gatherers must not be null, as the first
// is read without a test.
bool VHCPResourceManager::FerryGatherers(const std::vector<VHComplexUnit*>& gatherers,
                                         VHComplexUnit* transport, VHUnit* resource)
{
    if (transport == nullptr || resource == nullptr || gatherers.empty())
        return false;
    VHUGUnloadTransport* const unload =
        new VHUGUnloadTransport(transport, static_cast<long>(resource->mTileX),
                                static_cast<long>(resource->mTileY), true);
    // Tested before the queue is cleared, so a refusal costs the transport none of its present
    // goals. The goal has not been handed over yet and must be deleted here.
    if (!unload->CanUnloadAtDestination()) {
        delete unload;
        return false;
    }
    transport->ClearGoalQueue(0);
    // The goals are set in reverse: the later step, unloading, goes in first with false, then
    // loading with true. The gatherers below get gathering and loading in the same way.
    transport->SetGoal(unload, false, 0);
    const int64_t capacity =
        transport->mUnitClass != nullptr ? transport->mUnitClass->mTransportCapacity : 0;
    const VHUnitClass* const firstClass = gatherers.front()->mUnitClass;
    const int64_t size = firstClass != nullptr ? firstClass->mTransportSize : 0;
    // The first gatherer's size stands for all of them. With capacity 10 and size 3, 10 / 3 gives
    // 3, so of 5 gatherers the first 3 are chosen. A size of 0 or less gives 0, which also avoids
    // dividing by zero.
    const size_t fit = size > 0 ? static_cast<size_t>(std::max<int64_t>(capacity / size, 0)) : 0;
    std::vector<VHComplexUnit*> chosen(gatherers.begin(),
                                       gatherers.begin() +
                                           static_cast<long>(std::min(fit, gatherers.size())));
    VHUGLoadTransport* const load = new VHUGLoadTransport(transport, chosen, true);
    transport->SetGoal(load, true, 0);
    StartAndTell(transport, kMoveAction);
    VHCPDebugOut("VHCPResourceManager::FerryGatherers  transport %08x loads %zu of %zu "
                 "gatherers to unload at (%ld, %ld)\n",
                 static_cast<unsigned>(transport->mUnitID), load->GetLoadableUnits().size(),
                 gatherers.size(), static_cast<long>(resource->mTileX),
                 static_cast<long>(resource->mTileY));
    // A local pattern: each gatherer gets its own clone, so no goal object is shared between units
    // or outlives its owner through this one.
    VHUGGather gather(resource, nullptr, true);
    // Goes by the load goal's own list, not by all the gatherers passed in, so those left out keep
    // the goals they had.
    for (VHComplexUnit* const gatherer : load->GetLoadableUnits()) {
        gatherer->ClearGoalQueue(0);
        gatherer->SetGoal(gather.Clone(), false, 0);
        gatherer->SetGoal(load->Clone(), true, 0);
        StartAndTell(gatherer, kMoveAction);
    }
    return true;
}

// Handles a transport that has gone idle in one of two states. With units still to load, the
// loading is called off for the citizens concerned; with cargo aboard and an unload goal, the
// unloading is tried again. Other idle transports are left alone.
void VHCPResourceManager::TransportIdle(VHComplexUnit* transport)
{
    if (transport == nullptr || mPlayer == nullptr || mPlayer->GetCivilizationManager() == nullptr)
        return;
    VHUGLoadTransport* const load = dynamic_cast<VHUGLoadTransport*>(transport->mCurrentGoal);
    if (load != nullptr && !load->GetLoadableUnits().empty()) {
        std::vector<VHComplexUnit*> citizens;
        mPlayer->GetCivilizationManager()->GetUnitManager()->GetCitizens(citizens);
        bool dropped = false;
        // Only citizens on the unit manager's list who belong to this load are stopped. Clearing
        // their queue also removes the gather goal behind the load, so they do not set out for the
        // resource without the ferry.
        for (VHComplexUnit* const citizen : citizens) {
            if (!load->HasUnit(citizen))
                continue;
            citizen->ClearGoalQueue(0);
            StartAndTell(citizen, kIdleAction);
            dropped = true;
        }
        if (dropped) {
            // Must come before the transport's queue is cleared, because the load goal in that
            // queue supplies the rendezvous tile. Cargo is put off only once that point has been
            // reached.
            if (!transport->mCargo.empty() &&
                load->EvaluateCondition(transport, kVHConditionHaveReachedRendezvousPoint)) {
                transport->UnloadCargoAtTile(load->mContainerRendezvous.mX,
                                             load->mContainerRendezvous.mY, true);
            }
            transport->ClearGoalQueue(0);
        }
        return;
    }
    const VHUGUnloadTransport* const unload =
        dynamic_cast<const VHUGUnloadTransport*>(transport->mCurrentGoal);
    // Limited to transports detached from the AI, as RequestFerry's are.
    if (unload != nullptr && !transport->mCargo.empty() && transport->mAIDetached) {
        VHUGUnloadTransport* const again =
            new VHUGUnloadTransport(transport, unload->mUnloadTile.mX, unload->mUnloadTile.mY, true);
        // The new goal repeats the old goal's tile. It is queued only if unloading there is
        // possible now, and otherwise deleted, since no unit has taken it.
        if (again->CanUnloadAtDestination()) {
            VHCPDebugOut("VHCPResourceManager::TransportIdle  transport %08x with %zu aboard "
                         "unloads again at (%ld, %ld)\n",
                         static_cast<unsigned>(transport->mUnitID), transport->mCargo.size(),
                         unload->mUnloadTile.mX, unload->mUnloadTile.mY);
            transport->QueueGoal(again, 0);
        } else
            delete again;
    }
}
