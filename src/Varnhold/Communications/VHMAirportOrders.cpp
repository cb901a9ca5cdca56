/*
 * Carries out the orders for airports and aircraft, each a message that finds its units through
 * the sender's selection or a unit id. The standing orders live in the units' goal queues, and the
 * helpers test that a queue exists before touching it, because units differ in how many they have.
 * A set order builds one prototype goal and gives each chosen queue its own clone. Setting and
 * clearing run through overridable slots registered with the ExecuteBody functions, while the
 * other orders run directly.
 */
#include "VHMAirportOrders.h"

#include <vector>

#include "VHComplexUnit.h"
#include "VHMMovementOrders.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitGoal.h"

namespace {

// The airport's open action, which its script starts when its orders are cleared.
constexpr long kActionAirportOpen = 13000;
// Milliseconds: the scrambled aircraft's queue 1 timer, and an airport queue's timed order.
constexpr long kScrambleTime = 1000;
constexpr long kQueueTime = 60000;
// The damage-table columns of the aircraft of queue 1 (commands 8 and 14) and of the others.
constexpr int64_t kQueueOneColumn = 12;
constexpr int64_t kOtherQueuesColumn = 0;

using SetAirportCommandFunction = void (*)(VHMSetAirportCommand*);
using ClearAirportCommandsFunction = void (*)(VHMClearAirportCommands*);

// Execute fetches the function from the slot with the pointer type declared above, so that alias
// and the signature of ExecuteBody must change together.
VHModOverridable* const sSetAirportCommandSlot = gVHModOverridables.Add(
    "VHMSetAirportCommand::Execute", kVHOverridableSimulation, &VHMSetAirportCommand::ExecuteBody);
VHModOverridable* const sClearAirportCommandsSlot =
    gVHModOverridables.Add("VHMClearAirportCommands::Execute", kVHOverridableSimulation,
                           &VHMClearAirportCommands::ExecuteBody);

// The sender's selected units, copied so that the orders may change the selection.
std::vector<VHComplexUnit*> SelectedUnits(VHPlayer* sender)
{
    std::vector<VHComplexUnit*> units;
    // Without a sender or a group the list stays empty, and the orders that loop over it do
    // nothing.
    if (sender != nullptr && sender->mSelectedGroup != nullptr)
        units = sender->mSelectedGroup->mUnits;
    return units;
}

bool IsTypeAirport(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           unit->mUnitClass->mUnitType == kVHUnitTypeAirport;
}

bool IsAircraft(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           unit->mUnitClass->HasRole(kVHRoleAirplane);
}

bool HasQueue(const VHComplexUnit* unit, long queue)
{
    return queue >= 0 && static_cast<size_t>(queue) < unit->mGoalQueues.size();
}

void ClearQueue(VHComplexUnit* unit, long queue)
{
    if (HasQueue(unit, queue))
        unit->ClearGoalQueue(static_cast<unsigned long>(queue));
}

// The goal joins the queue when the unit has it; else it is deleted.
void Queue(VHComplexUnit* unit, VHUnitGoal* goal, long queue)
{
    // The goal belongs to this function from the call on, so a caller must not use it afterwards:
    // it may already be deleted.
    if (HasQueue(unit, queue))
        unit->QueueGoal(goal, queue);
    else
        delete goal;
}

// The queues a command sets in their order (0 ends the list) and whether their timers restart.
struct CommandRow
{
    int32_t mCommand;
    // Since 0 ends the list, queue 0 cannot be named here. The row for all queues fills the three
    // places and needs no end mark.
    long mQueues[3];
    bool mTimed;
};

constexpr CommandRow kCommandRows[] = {
    {kVHAirportCommandQueue1, {1, 0, 0}, false},
    {kVHAirportCommandQueue2, {2, 0, 0}, false},
    {kVHAirportCommandQueue3, {3, 0, 0}, false},
    {kVHAirportCommandTimedQueue3, {3, 0, 0}, true},
    {kVHAirportCommandTimedQueue2, {2, 0, 0}, true},
    {kVHAirportCommandTimedQueue1, {1, 0, 0}, true},
    {kVHAirportCommandAllQueues, {3, 2, 1}, true},
};

const CommandRow* FindCommand(int32_t command)
{
    for (const CommandRow& row : kCommandRows) {
        if (row.mCommand == command)
            return &row;
    }
    return nullptr;
}

// Whether the sender may order an attack on the target: an enemy's unit that the sender sees
// and that the queue's aircraft can damage (command 15 attacks whatever it sees of an enemy).
bool IsAttackable(VHComplexUnit* target, VHPlayer* sender, int32_t command)
{
    VHPlayer* const owner = target->mPlayer;
    // The stance read is the target owner's towards the sender, not the reverse. The sender's
    // number indexes that array, so its range is tested first.
    if (owner == nullptr || owner == sender || sender->mPlayerNumber < 0 ||
        sender->mPlayerNumber >= kVHPlayerNumbers ||
        owner->mDiplomaticStance[sender->mPlayerNumber] == 0)
        return false;
    if (!VHIsSeenBy(target, sender, true))
        return false;
    if (command == kVHAirportCommandAllQueues)
        return true;
    VHUnitClass* const targetClass = target->mUnitClass;
    if (targetClass == nullptr || !targetClass->CanBeAttacked())
        return false;
    const bool queueOne =
        command == kVHAirportCommandQueue1 || command == kVHAirportCommandTimedQueue1;
    // Commands 8 and 14 look up column 12 and the remaining ones column 0. A factor of 0 makes the
    // target unattackable, and MakeGoal then gives a move instead.
    const int64_t column = queueOne ? kQueueOneColumn : kOtherQueuesColumn;
    return VHGetDamageFactor(targetClass->mFamily, column, 0.0f) > 0.0f;
}

} // namespace

void VHMScrambleAircraft::CodeFields(NEWireCoder& coder)
{
    // The signed fields pass through unsigned copies and are written back, so that values the
    // coder reads in reach the message. The order of the calls is the order on the wire.
    uint32_t x = static_cast<uint32_t>(mTileX);
    uint32_t y = static_cast<uint32_t>(mTileY);
    coder.U32(x);
    coder.U32(y);
    coder.U32(mTargetID);
    mTileX = static_cast<int32_t>(x);
    mTileY = static_cast<int32_t>(y);
}

void VHMScrambleAircraft::Execute()
{
    VHPlayer* const sender = GetSender();
    VHComplexUnit* const aircraft = VHOrderActingUnit(mTargetID);
    // The id comes with the message, so the unit must prove to be an aircraft of the sender before
    // its queues are touched.
    if (sender == nullptr || aircraft == nullptr || aircraft->mPlayer != sender ||
        !IsAircraft(aircraft))
        return;
    VHUnitGoal* const goal =
        new VHUGLocation(static_cast<float>(mTileX), static_cast<float>(mTileY), 0.0f, false, false,
                         false, 0.0f, false, 0);
    // The copy is made before the goal is queued, because Queue gives the goal away or deletes it.
    VHUnitGoal* const copy = goal->Clone();
    aircraft->ClearAllGoalQueues();
    Queue(aircraft, goal, 0);
    Queue(aircraft, copy, 1);
    // Queue drops a goal silently when the queue is absent, so the timer needs its own test.
    if (HasQueue(aircraft, 1))
        aircraft->mGoalQueues[1].AddTime(kScrambleTime);
}

void VHMSetAirportCommand::CodeFields(NEWireCoder& coder)
{
    VHCodeFloat(coder, mX);
    VHCodeFloat(coder, mY);
    uint32_t command = static_cast<uint32_t>(mCommand);
    uint32_t target = static_cast<uint32_t>(mTargetID);
    coder.U32(command);
    coder.U32(target);
    coder.U8(mAppend);
    mCommand = static_cast<int32_t>(command);
    mTargetID = static_cast<int32_t>(target);
}

VHUnitGoal* VHMSetAirportCommand::MakeGoal() const
{
    VHPlayer* const sender = GetSender();
    // The id -1 means a plain move to the point. An id that names no unit cancels the order, while
    // a unit that may not be attacked falls through to the move.
    if (mTargetID != -1) {
        VHComplexUnit* const target = VHOrderActingUnit(static_cast<uint32_t>(mTargetID));
        if (target == nullptr || sender == nullptr)
            return nullptr;
        if (IsAttackable(target, sender, mCommand)) {
            // The goal needs an acting unit; when the sender has no first unit, the target itself
            // fills that place in the prototype.
            VHComplexUnit* const first = VHOrderFirstUnit(sender);
            return new VHUGAttackUnit(first != nullptr ? first : target, target, true, false);
        }
    }
    return new VHUGLocation(mX, mY, 0.0f, true, true, false, 0.0f, false, 0);
}

void VHMSetAirportCommand::Execute()
{
    sSetAirportCommandSlot->Get<SetAirportCommandFunction>()(this);
}

void VHMSetAirportCommand::ExecuteBody(VHMSetAirportCommand* message)
{
    VHUnitGoal* const prototype = message->MakeGoal();
    if (prototype == nullptr)
        return;
    // An unknown command finds no row and changes no queue, but the prototype is still deleted at
    // the end.
    const CommandRow* const row = FindCommand(message->mCommand);
    if (row != nullptr) {
        for (VHComplexUnit* const airport : SelectedUnits(message->GetSender())) {
            if (!IsTypeAirport(airport))
                continue;
            for (const long queue : row->mQueues) {
                if (queue == 0)
                    break;
                // Only the value 1 adds behind the goals already queued; any other value replaces
                // them.
                if (message->mAppend != 1)
                    ClearQueue(airport, queue);
                Queue(airport, prototype->Clone(), queue);
                if (row->mTimed && HasQueue(airport, queue)) {
                    // The reset comes before the addition, so time left from an earlier order does
                    // not count towards the 60 seconds. This happens for appended goals too.
                    // Command 15, for example, handles queue 3, then 2, then 1, and restarts each
                    // timer.
                    airport->mGoalQueues[static_cast<size_t>(queue)].ResetTimer();
                    airport->mGoalQueues[static_cast<size_t>(queue)].AddTime(kQueueTime);
                }
            }
        }
    }
    delete prototype;
}

void VHMClearAirportCommands::Execute()
{
    sClearAirportCommandsSlot->Get<ClearAirportCommandsFunction>()(this);
}

void VHMClearAirportCommands::ExecuteBody(VHMClearAirportCommands* message)
{
    for (VHComplexUnit* const unit : SelectedUnits(message->GetSender())) {
        VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass == nullptr)
            continue;
        const bool airport = IsTypeAirport(unit);
        if (airport || (unitClass->IsAirBase() && !unitClass->IsLandBuilding())) {
            // An airport loses the goals of queues 0 to 3, another air base that is no land
            // building those of 0 and 1. Any other unit loses only queue 1 in the branch below and
            // keeps its order queue.
            for (long queue = 0; queue <= (airport ? 3 : 1); ++queue)
                ClearQueue(unit, queue);
            unit->StartAction(kActionAirportOpen);
            unitClass->ActionChanged(unit);
            VHSimulation().ClearAirportQueue(unit, 0);
        } else {
            ClearQueue(unit, 1);
        }
        // Both branches end here, so the goals are refreshed once the queues have been emptied.
        unit->RefreshGoals();
        unit->RefreshActiveGoal();
    }
}

void VHMReturnToBase::Execute()
{
    VHPlayer* const sender = GetSender();
    VHComplexUnit* const base = VHOrderActingUnit(mTargetID);
    if (sender == nullptr || base == nullptr)
        return;
    VHComplexUnit* last = nullptr;
    for (VHComplexUnit* const unit : SelectedUnits(sender)) {
        // Aircraft without flight time left are passed over and keep their home base.
        if (!IsAircraft(unit) || unit->mFlightTime <= 0)
            continue;
        unit->SetHomeBase(base);
        // With the time at 0 the aircraft fails the test above, so a repeated order skips it for
        // as long as the time stays there.
        if (mKeepFlying == 0)
            unit->mFlightTime = 0;
        // Only the last aircraft handled answers, so the order gives one acknowledgement however
        // many units obey it.
        last = unit;
    }
    if (last != nullptr)
        sender->PlayAcknowledgement(last);
}

void VHMIncrementRallyTimer::Execute()
{
    for (VHComplexUnit* const unit : SelectedUnits(GetSender())) {
        // The queue's existence is tested before it is indexed. The time is added to what is left,
        // so three such orders lengthen the timer by 180 seconds.
        if (IsTypeAirport(unit) && HasQueue(unit, mQueueIndex) &&
            !unit->mGoalQueues[mQueueIndex].IsEmpty())
            unit->mGoalQueues[mQueueIndex].AddTime(kQueueTime);
    }
}
