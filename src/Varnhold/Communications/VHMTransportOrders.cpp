/*
 * Carries out the orders that put units into carriers and buildings and set them down again. The
 * two loading orders sort the sender's units into those that can go in, which get clones of the
 * goal held by the carrier or building, and those that cannot, which walk there in formation
 * groups. The unload order works domain by domain on groups, while the immediate unload acts on a
 * single passenger. Three of the orders run their body through an overridable slot; the tile
 * unload runs directly. A goal is handed to a unit or group or else deleted here, so each path has
 * to settle who holds it.
 */
#include "VHMTransportOrders.h"

#include <vector>

#include "U2DPoint.h"
#include "VHActiveGroup.h"
#include "VHClient.h"
#include "VHComplexUnit.h"
#include "VHMMovementOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHModOverridables.h"
#include "VHPPlayerEvent.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHUCTransport.h"
#include "VHUGLoadGarrison.h"
#include "VHUGLoadTransport.h"
#include "VHUGLocation.h"
#include "VHUGUnloadTransport.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// A carrier that cannot move waits for its passengers.
constexpr long kWaitForPassengersAction = 12003;
// The formation kinds of the walking groups and the domains of the unloading groups.
constexpr long kFirstWalkKind = 1;
// The range is inclusive at both ends, so kinds 1, 2, 3 and 4 each get a pass.
constexpr long kLastWalkKind = 4;

using LoadTransportFunction = void (*)(VHMLoadTransport*);
using LoadGarrisonFunction = void (*)(VHMLoadGarrison*);
using ImmediateUnloadFunction = void (*)(VHMImmediateCargoUnload*);
// The slots are filled during static initialisation, with the static body as the registered
// function. The bodies take the message as a parameter because a slot holds a plain function
// pointer, and the pointer type read back in Execute has to match the one registered here.
VHModOverridable* const sLoadTransportSlot = gVHModOverridables.Add(
    "VHMLoadTransport::Execute", kVHOverridableSimulation, &VHMLoadTransport::ExecuteBody);
VHModOverridable* const sLoadGarrisonSlot = gVHModOverridables.Add(
    "VHMLoadGarrison::Execute", kVHOverridableSimulation, &VHMLoadGarrison::ExecuteBody);
VHModOverridable* const sImmediateUnloadSlot =
    gVHModOverridables.Add("VHMImmediateCargoUnload::Execute", kVHOverridableSimulation,
                           &VHMImmediateCargoUnload::ExecuteBody);

void TellActionChanged(VHComplexUnit* unit)
{
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

// A live acting unit of the id, or null.
VHComplexUnit* LiveActingUnit(uint32_t id)
{
    VHComplexUnit* const unit = VHOrderActingUnit(id);
    // Only the carrier or building of an order has to pass this test; passengers are looked up
    // without the hit point check.
    return unit != nullptr && unit->mHitPoints > 0 ? unit : nullptr;
}

// The carrier takes its loading goal: a carrier that moves goes to meet its passengers, one that
// cannot waits for them.
void GiveCarrierGoal(VHComplexUnit* carrier, VHUnitGoal* goal)
{
    // The carrier takes this very goal object, not a clone, so the caller must not delete it
    // afterwards. The class is told last, once goal and action are both in place.
    carrier->SetGoal(goal, false, 0);
    const float speed =
        carrier->mPlayerUnitClass != nullptr ? carrier->mPlayerUnitClass->mMaxVelocity : 0.0f;
    // The speed is the one of the player's version of the class. A speed of 1.5 starts the move,
    // while 0, or a carrier without a player class, starts the waiting action.
    carrier->StartAction(speed > 0.0f ? kVHActionPrepareToMove : kWaitForPassengersAction);
    TellActionChanged(carrier);
}

// Every unit of the list gets its own copy of the loading goal and sets off.
void GiveCopies(VHUnitGoal* goal, const std::vector<VHComplexUnit*>& units)
{
    for (VHComplexUnit* const unit : units) {
        // Cloning keeps the units from sharing one goal object. The goal passed in stays with its
        // present holder, so it must still exist when this runs.
        unit->SetGoal(goal->Clone(), false, 0);
        unit->StartAction(kVHActionPrepareToMove);
        TellActionChanged(unit);
    }
}

void Alert(VHPlayer* player, long x, long y, long text)
{
    // Without a player there is nobody to tell, and the alert is dropped.
    if (player != nullptr)
        player->mEvents.AddEvent(U2DPoint<long>(x, y), kVHAlertAtTile, player, text, false);
}

bool IsCarrierClass(const VHUnitClass* unitClass)
{
    // A class can count as a carrier through mInSet150 without being a transport. Code that casts
    // to VHUCTransport must therefore test IsTransport itself.
    return unitClass != nullptr && (unitClass->IsTransport() || unitClass->mInSet150);
}

} // namespace

void VHMoveToTileInGroups(VHPlayer* sender, const std::vector<VHComplexUnit*>& units, long x,
                          long y)
{
    for (long kind = kFirstWalkKind; kind <= kLastWalkKind; ++kind) {
        // Each kind gets a group of its own, and sender must not be null because the group is
        // stored in its list below.
        VHActiveGroup* const group = new VHActiveGroup(sender);
        for (VHComplexUnit* const unit : units) {
            if (VHActiveGroup::IsInFormationSlot(unit, kind))
                group->AddMember(unit, true);
        }
        // Immobile members are dropped before the count, so a group made up only of them is given
        // up like one that never had a member.
        group->KeepMobileUnits();
        if (group->GetNumUnits() == 0) {
            group->Dereference();
            continue;
        }
        // The goal is built anew in each pass because each group takes its own. Action and list
        // entry are set before Plan runs.
        group->SetGoal(new VHUGLocation(static_cast<float>(x), static_cast<float>(y), 0.0f, true,
                                        true, false, 0.0f, false, 0),
                       false);
        group->mAction = kVHActionPrepareToMove;
        sender->mActiveGroups.push_back(group);
        group->Plan();
    }
}

void VHMLoadTransport::Execute()
{
    sLoadTransportSlot->Get<LoadTransportFunction>()(this);
}

void VHMLoadTransport::ExecuteBody(VHMLoadTransport* message)
{
    VHPlayer* const sender = message->GetSender();
    VHComplexUnit* const transport = LiveActingUnit(message->mTargetID);
    // The IsTransport test here is what permits the cast that follows. An order without a first
    // selected unit is dropped too, even when it names a passenger.
    if (transport == nullptr || VHOrderFirstUnit(sender) == nullptr ||
        transport->mUnitClass == nullptr || !transport->mUnitClass->IsTransport())
        return;
    VHUCTransport* const transportClass = static_cast<VHUCTransport*>(transport->mUnitClass);

    // The transport is never a passenger of itself.
    std::vector<VHComplexUnit*> boarders;
    if (message->mPassengerID == kVHMAllBits) {
        for (VHComplexUnit* const unit : VHOrderOwnSelection(sender)) {
            if (unit != transport)
                boarders.push_back(unit);
        }
    } else {
        // A passenger named by its id need not be selected, but it must belong to the sender.
        VHComplexUnit* const passenger = VHOrderActingUnit(message->mPassengerID);
        if (passenger != nullptr && passenger != transport && passenger->mPlayer == sender)
            boarders.push_back(passenger);
    }
    std::vector<VHComplexUnit*> rejected;
    // After this call boarders holds the units that go aboard and rejected those that are sent
    // walking.
    transportClass->FilterLoadable(boarders, transport, rejected);

    // Until a goal supplies a rendezvous, the meeting place is the transport's own tile, cut to
    // whole numbers: 12.7 becomes 12. It stays so when nobody can board.
    U2DPoint<long> meeting(static_cast<long>(transport->mTileX),
                           static_cast<long>(transport->mTileY));
    if (!boarders.empty()) {
        VHUGLoadContainer* goal = nullptr;
        if (transport->mActiveGoal != nullptr &&
            transport->mActiveGoal->GetKind() == kVHGoalLoadTransport) {
            // A transport that is already loading keeps its goal and action, and the newcomers are
            // added to the goal. The clones are taken afterwards, from the extended goal.
            goal = static_cast<VHUGLoadContainer*>(transport->mActiveGoal);
            goal->AddUnits(boarders);
        } else {
            // The goal sorts the list it is given; the boarders keep their selection order.
            std::vector<VHComplexUnit*> listed = boarders;
            goal = new VHUGLoadTransport(transport, listed, true);
            GiveCarrierGoal(transport, goal);
        }
        meeting = goal->mLoadableUnitRendezvous;
        GiveCopies(goal, boarders);
    }
    // This comes after the boarding part so that the rejected units walk to the rendezvous chosen
    // there. Had it run first, they would head for the transport's old tile.
    if (!rejected.empty())
        VHMoveToTileInGroups(sender, rejected, meeting.mX, meeting.mY);
    sender->PlayAcknowledgement(transport);
}

void VHMLoadGarrison::Execute()
{
    sLoadGarrisonSlot->Get<LoadGarrisonFunction>()(this);
}

void VHMLoadGarrison::ExecuteBody(VHMLoadGarrison* message)
{
    VHPlayer* const sender = message->GetSender();
    VHComplexUnit* const building = LiveActingUnit(message->mTargetID);
    if (building == nullptr || VHOrderFirstUnit(sender) == nullptr ||
        building->mUnitClass == nullptr || building->mUnitClass->mGarrisonCapacity <= 0)
        return;
    std::vector<VHComplexUnit*> entrants;
    std::vector<VHComplexUnit*> walkers;
    // The passenger id of the message is not read here; the selection alone decides who enters.
    for (VHComplexUnit* const unit : VHOrderOwnSelection(sender)) {
        if (unit == building || unit->mHitPoints <= 0)
            continue;
        if (unit->mUnitClass != nullptr && unit->mUnitClass->mCanGarrison)
            entrants.push_back(unit);
        else
            walkers.push_back(unit);
    }
    if (!entrants.empty()) {
        VHUGLoadGarrison* goal = nullptr;
        bool isNew = false;
        // A building that is already taking units in keeps its goal, and the entrants join it.
        if (building->mCurrentGoal != nullptr &&
            building->mCurrentGoal->GetKind() == kVHGoalLoadGarrison) {
            goal = static_cast<VHUGLoadGarrison*>(building->mCurrentGoal);
            goal->AddUnits(entrants);
        } else {
            std::vector<VHComplexUnit*> listed = entrants;
            goal = new VHUGLoadGarrison(building, listed, false);
            isNew = true;
            // The building takes a new goal only when the goal is valid. An invalid one thus has
            // no holder and is deleted below.
            if (goal->mUpgradeValid)
                GiveCarrierGoal(building, goal);
        }
        if (goal->mUpgradeValid) {
            GiveCopies(goal, entrants);
        } else {
            // With an invalid goal the entrants get no order at all, while the walkers still set
            // off.
            Alert(sender, static_cast<long>(building->mTileX), static_cast<long>(building->mTileY),
                  kVHTextCannotGarrison);
            // A goal found on the building belongs to it and must survive, so only one created in
            // this call is deleted.
            if (isNew)
                delete goal;
        }
    }
    if (!walkers.empty())
        VHMoveToTileInGroups(sender, walkers, static_cast<long>(building->mTileX),
                             static_cast<long>(building->mTileY));
}

void VHMUnloadTransport::Execute()
{
    VHPlayer* const sender = GetSender();
    if (VHOrderFirstUnit(sender) == nullptr)
        return;
    const long x = mTileX;
    const long y = mTileY;
    for (long domain = kVHDomainAir; domain <= kVHDomainSpecial; ++domain) {
        VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortBySpeed, domain);
        if (group == nullptr)
            continue;
        // The count is taken after the spreading, so a group left empty is skipped before its
        // first member is asked for.
        group->SpreadForUnload(x, y);
        if (group->GetNumUnits() == 0)
            continue;
        // The first member is only a placeholder, replaced by SetTransport once a loaded carrier
        // is found.
        VHUGUnloadTransport* const unload = new VHUGUnloadTransport(group->GetUnit(0), x, y, false);
        VHComplexUnit* carrier = nullptr;
        VHComplexUnit* examined = nullptr;
        // The search stops at the first loaded carrier. With members A empty, B loaded and C
        // loaded, B is chosen; if none is loaded, examined ends on the last member, C.
        for (VHComplexUnit* const member : group->mUnits) {
            examined = member;
            if (IsCarrierClass(member->mUnitClass) && !member->mCargo.empty()) {
                carrier = member;
                break;
            }
        }
        if (carrier != nullptr) {
            unload->SetTransport(carrier);
            if (unload->CanUnloadAtDestination()) {
                // From here the group holds the unload goal, and the continue keeps it from being
                // deleted below.
                group->SetGoal(unload, false);
                group->mAction = kVHActionUnloadTransport;
                group->Plan();
                sender->PlayAcknowledgement(carrier);
                continue;
            }
        }
        delete unload;
        // The group has members, so examined is set and there is a unit to answer even without a
        // carrier.
        VHComplexUnit* const answering = carrier != nullptr ? carrier : examined;
        // This is true only for a transport that was refused at the tile, since a loaded transport
        // would have been picked by the search. A refused carrier that is not a transport moves
        // without an alert.
        if (answering->mUnitClass != nullptr && answering->mUnitClass->IsTransport() &&
            !answering->mCargo.empty())
            Alert(sender, x, y, kVHTextTransportCannotUnloadHere);
        group->SetGoal(new VHUGLocation(static_cast<float>(x), static_cast<float>(y), 0.0f, false,
                                        true, false, 0.0f, false, 0),
                       false);
        group->mAction = kVHActionPrepareToMove;
        group->Plan();
        VHSendGroupCommand(group, nullptr, VHOrderSenderIndex(sender), kVHFeedbackMove, 0);
        sender->PlayAcknowledgement(answering);
    }
}

void VHMImmediateCargoUnload::Execute()
{
    sImmediateUnloadSlot->Get<ImmediateUnloadFunction>()(this);
}

void VHMImmediateCargoUnload::ExecuteBody(VHMImmediateCargoUnload* message)
{
    VHPlayer* const sender = message->GetSender();
    VHComplexUnit* const carrier = LiveActingUnit(message->mTargetID);
    VHComplexUnit* const passenger = VHOrderActingUnit(message->mPassengerID);
    if (sender == nullptr || carrier == nullptr || passenger == nullptr ||
        carrier->mPlayer != sender)
        return;
    // A nonzero result means the passenger was put down, and nothing more is said. Only a carried
    // passenger whose unloading returned 0 leads to the alert.
    if (carrier->mCargo.empty() || !carrier->HasCargo(passenger) ||
        carrier->UnloadCargoNow(passenger) != 0)
        return;
    VHUnitClass* const carrierClass = carrier->mUnitClass;
    // Only transports can supply their own failure text; other carriers send text 0.
    const long text = carrierClass != nullptr && carrierClass->IsTransport()
                          ? static_cast<VHUCTransport*>(carrierClass)->GetUnloadFailedTextID()
                          : 0;
    Alert(carrier->mPlayer, static_cast<long>(carrier->mTileX), static_cast<long>(carrier->mTileY),
          text);
}
