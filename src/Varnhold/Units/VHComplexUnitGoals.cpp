// Goal dispatch of the complex unit: orders entering and leaving the goal queues, the cached
// current and active goals, the only way the script action changes (StartAction) and the unit's
// per-tick decision step.
#include "VHComplexUnit.h"

#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHUnitReach.h"

namespace {

typedef void (*StartActionFunction)(VHComplexUnit*, long);
VHModOverridable* const sStartAction = gVHModOverridables.Add(
    "VHComplexUnit::StartAction", kVHOverridableSimulation, &VHComplexUnit::StartActionBody);

// Both ends belong to the range, so 6005 still counts as dying and 6006 does not.
constexpr int64_t kVHActionDyingFirst = 6000;
constexpr int64_t kVHActionDyingLast = 6005;
// How long an idle unit keeps re-evaluating its script without being stepped (game ms).
constexpr uint64_t kVHIdleEvaluationWindow = 350;

bool IsDyingAction(int64_t id)
{
    return id >= kVHActionDyingFirst && id <= kVHActionDyingLast;
}

bool IsAutoWaypointGoal(VHUnitGoal* goal)
{
    // The kind is tested first, so that only a location goal is asked whether it is an automatic
    // waypoint.
    return goal->mKind == kVHGoalLocation && goal->IsAutoWaypoint();
}

// StartActionBody does not tell the class about a change, so AIStep calls this after each change
// it makes.
void TellActionChanged(VHComplexUnit* unit)
{
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

} // namespace

// The new goal always goes to the front. With automatic waypoints W1 and W2 before goals A and B,
// keeping the current goal gives new, W1, W2, A, B. Without keeping it, the waypoints and the one
// goal they lead to are dropped, which leaves new, B.
void VHComplexUnit::SetGoal(VHUnitGoal* goal, bool keepCurrent, long queue)
{
    if (queue < 0 || static_cast<unsigned long>(queue) >= mGoalQueues.size())
        return;
    VHUnitVectorItem& goals = mGoalQueues[static_cast<unsigned long>(queue)];
    if (!goals.IsEmpty()) {
        if (keepCurrent) {
            VHUnitGoal* const front = goals.GetFront();
            // The running action is stored in the goal that has to wait, and its path attempts
            // start again from zero.
            front->mResumeAction = GetActionID();
            front->SetPathAttempts(0);
        } else {
            // Cleared before the goals are popped, so that the cache does not point to a goal that
            // has left the queue.
            if (queue == 0)
                mActiveGoal = nullptr;
            while (!goals.IsEmpty()) {
                VHUGLocation* const location = VHAsLocationGoal(goals.GetFront());
                if (location == nullptr || !location->mIsAutoWaypoint)
                    break;
                goals.PopFront();
            }
            if (!goals.IsEmpty())
                goals.PopFront();
        }
    }
    goals.Insert(0, goal);
    mAttackFlag = false;
    if (queue == 0) {
        // An automatic waypoint becomes the current goal but not the active one, so the active
        // goal can still name the order behind the waypoint.
        if (!IsAutoWaypointGoal(goal))
            mActiveGoal = goal;
        mCurrentGoal = goal;
    }
}

void VHComplexUnit::QueueGoal(VHUnitGoal* goal, long queue)
{
    // The queue number is used as an index directly, so the caller has to pass an existing queue.
    // The refresh matters most for an empty queue, where the added goal is also the front one.
    mGoalQueues[static_cast<unsigned long>(queue)].Add(goal);
    RefreshGoals();
    RefreshActiveGoal();
}

// Despite the name, goals can remain: the loop ends at the first following goal that suits the
// unit and starts it. With A, B and C, where B does not suit and C does, A and B are abandoned and
// C runs. The gathered resource is cleared even when the queue number is invalid.
void VHComplexUnit::ClearGoals(long queue)
{
    SetGatheredResource(nullptr);
    if (queue < 0 || static_cast<unsigned long>(queue) >= mGoalQueues.size())
        return;
    VHUnitVectorItem& goals = mGoalQueues[static_cast<unsigned long>(queue)];
    while (!goals.IsEmpty()) {
        goals.GetFront()->Abandon(this);
        goals.PopFront();
        if (queue == 0)
            mActiveGoal = nullptr;
        // The caches are brought up to date before the next goal starts, so that its Start does
        // not find the abandoned goal in them.
        RefreshGoals();
        RefreshActiveGoal();
        if (!goals.IsEmpty() && goals.GetFront()->Suits(this)) {
            goals.GetFront()->Start(this);
            break;
        }
    }
    RefreshGoals();
    RefreshActiveGoal();
}

// Goals are popped only if the current one is an automatic waypoint; otherwise just the caches are
// refreshed. With W1, W2, A and no force, W1 and W2 are popped without W2 being started, and A is
// started if it suits.
void VHComplexUnit::DropFinishedGoals(bool force)
{
    if (mCurrentGoal != nullptr && IsAutoWaypointGoal(mCurrentGoal)) {
        VHUnitVectorItem& goals = mGoalQueues[0];
        for (;;) {
            goals.PopFront();
            mCurrentGoal = GetQueuedGoal(0);
            if (mCurrentGoal == nullptr)
                break;
            // Remembered before Start, since the goal may no longer be in the queue afterwards.
            const bool autoWaypoint = IsAutoWaypointGoal(mCurrentGoal);
            if ((force || !autoWaypoint) && mCurrentGoal->Suits(this))
                mCurrentGoal->Start(this);
            // The goal's Start may have changed the queue.
            mCurrentGoal = GetQueuedGoal(0);
            if (!autoWaypoint || mCurrentGoal == nullptr || !IsAutoWaypointGoal(mCurrentGoal))
                break;
        }
    }
    RefreshGoals();
    RefreshActiveGoal();
}

// The goal that comes to the front is not started here. Popping stops at the first goal that
// suits, so unsuited goals behind it stay.
void VHComplexUnit::DropUnsuitedGoals(unsigned long queue)
{
    if (queue >= mGoalQueues.size())
        return;
    VHUnitVectorItem& goals = mGoalQueues[queue];
    if (goals.IsEmpty() || goals.GetFront()->Suits(this)) {
        mCurrentGoal = GetQueuedGoal(0);
        return;
    }
    while (!goals.IsEmpty() && !goals.GetFront()->Suits(this))
        goals.PopFront();
    RefreshGoals();
    RefreshActiveGoal();
}

void VHComplexUnit::StartAction(long id)
{
    sStartAction->Get<StartActionFunction>()(this, id);
}

void VHComplexUnit::StartActionBody(VHComplexUnit* unit, long id)
{
    VHUnitClass* const unitClass = unit->mUnitClass;
    // A dying unit can move between dying actions, such as 6002 to 6003, but cannot return to
    // another one. Land buildings are exempt.
    if (unit->mAction != nullptr && unitClass != nullptr && !unitClass->IsLandBuilding() &&
        IsDyingAction(unit->mAction->mID) && !IsDyingAction(id))
        return;
    // This announcement comes while the unit still has its old action, and the second one after
    // the new action is set. That order lets a mod see both states.
    if (VHModHandles(kVHModEventUnitActionChanging))
        VHMod().AnnounceUnitActionChanging(unit, id);
    unit->mAction = unitClass != nullptr ? unitClass->FindAction(id) : nullptr;
    if (VHModHandles(kVHModEventUnitActionChanged))
        VHMod().AnnounceUnitActionChanged(unit, id);
}

void VHComplexUnit::AIStep()
{
    if (mIsCitizen && mCurrentGoal != nullptr && mCurrentGoal->mKind == kVHGoalGather) {
        unsigned long action = 0;
        // An inactive gather goal names the action to start through the argument. The step ends
        // there, so the script of that action is first evaluated in a later step.
        if (!mCurrentGoal->IsActive(&action)) {
            StartAction(static_cast<long>(action));
            TellActionChanged(this);
            return;
        }
    }
    if (mAction == nullptr)
        return;
    const uint64_t now = VHSimulation().GetGameTime();
    // An idle evaluation at 1000 sets the limit to 1350. A step at 1350 still evaluates and moves
    // the limit to 1700, while one at 1351 returns, and so do later steps until something else
    // changes the action or the limit.
    if (mAction->mID == kVHActionIdle && static_cast<uint64_t>(mAIStepValue) < now)
        return;
    VHUnitAction* next = nullptr;
    long result = mAction->Evaluate(this, next);
    bool evaluated = true;
    // A result of 2 moves the unit on to its next goal. Without one it goes idle; with one the
    // script is evaluated once more in the same step, and a second 2 has to wait for the next
    // step.
    if (result == 2) {
        DropFinishedGoals(false);
        if (mCurrentGoal == nullptr) {
            StartAction(kVHActionIdle);
            TellActionChanged(this);
            evaluated = false;
        } else {
            // Reset so that an action named by the first evaluation is not taken for an answer of
            // the second. The action itself is tested again because starting a goal may have
            // changed it.
            next = nullptr;
            result = mAction != nullptr ? mAction->Evaluate(this, next) : 0;
        }
    }
    if (evaluated && result == 1 && next != nullptr) {
        if (VHModHandles(kVHModEventUnitActionChanging))
            VHMod().AnnounceUnitActionChanging(this, static_cast<long>(next->mID));
        // The action is assigned directly, so the dying check in StartActionBody does not apply to
        // a change that the script itself asks for.
        mAction = next;
        TellActionChanged(this);
    }
    if (mAction != nullptr && mAction->mID == kVHActionIdle)
        mAIStepValue = static_cast<int64_t>(now + kVHIdleEvaluationWindow);
}

// Asking has a side effect: an attacker that no longer threatens this unit is forgotten, and later
// calls return null until a new one is set.
VHComplexUnit* VHComplexUnit::GetConditionTarget()
{
    VHComplexUnit* const attacker = mLastAttacker;
    if (attacker == nullptr)
        return nullptr;
    VHUnitGoal* const goal = attacker->mCurrentGoal;
    if (goal != nullptr && goal->mKind == kVHGoalAttackUnit && goal->GetTargetUnit() == this &&
        attacker->IsInReach(this)) {
        const bool shootsHigh = mUnitClass != nullptr && mUnitClass->mShootsHigh;
        const bool alternate = mPlayerUnitClass != nullptr && mPlayerUnitClass->mCanFireOverWalls;
        // The line test is needed only if this unit can neither shoot high nor fire over walls. A
        // blocked line falls through to the end, where the attacker is forgotten.
        if (shootsHigh || alternate ||
            !VHIsLineToUnitBlocked(attacker, this, nullptr, nullptr, nullptr))
            return attacker;
    } else if (goal != nullptr && goal->mKind == kVHGoalAttackGround) {
        GE3DPoint point;
        goal->GetGoalLocation(point);
        GE3DPoint position;
        GetPosition(position);
        const double dx = static_cast<double>(position.x) - static_cast<double>(point.x);
        const double dy = static_cast<double>(position.y) - static_cast<double>(point.y);
        const double radius =
            attacker->mPlayerUnitClass != nullptr ? attacker->mPlayerUnitClass->mAreaEffect : 0.0f;
        // Comparing squares avoids a square root. With the target point at 10, 10, this unit at
        // 13, 14 and a radius of 5, 9 + 16 equals 25 and the attacker still counts. An attacker
        // without a player class has radius 0.
        if (dx * dx + dy * dy <= radius * radius)
            return attacker;
    }
    SetLastAttacker(nullptr);
    return nullptr;
}
