// The base class's unit AI: the entry work of a new script action and the conditions that the
// class answers itself. Kinds extend both and fall back here for every id they do not answer.
#include "VHUnitClass.h"

#include "VHComplexUnit.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// Physics actions the movement models read.
constexpr int64_t kVHPhysicsActionAdvance = 0;
constexpr int64_t kVHPhysicsActionIdle = 3;
constexpr int64_t kVHPhysicsActionStop = 4;
constexpr int64_t kVHPhysicsActionTurn = 5;

// Actions whose entry work steps the current goal.
bool StepsGoal(int64_t id)
{
    switch (id) {
    case 2001:
    case 2002:
    case 2012:
    case 2017:
    case 2027:
    case 2028:
    case 2030:
    case 2031:
    case 4030:
    case 4031:
    case 5002:
    case 11002:
    case 16002: return true;
    default: return id >= 12000 && id <= 12012 && id != 12009;
    }
}

int64_t ActiveGoalKind(VHComplexUnit* unit)
{
    return unit->mActiveGoal != nullptr ? unit->mActiveGoal->mKind : -1;
}

// The time conditions: more than `limit` ms since the active goal's start, compared unsigned.
long Elapsed(VHComplexUnit* unit, uint64_t limit)
{
    if (unit->mActiveGoal == nullptr)
        return 0;
    const uint64_t elapsed = static_cast<uint64_t>(VHSimulation().GetGameTime()) -
                             static_cast<uint64_t>(unit->mActiveGoal->GetStartTime());
    return elapsed > limit ? 1 : 0;
}

} // namespace

void VHUnitClass::ActionChangedBody(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    unit->ReleaseHealEffect();
    const int64_t id = unit->mAction != nullptr ? unit->mAction->mID : 0;
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (StepsGoal(id)) {
        if (goal != nullptr)
            goal->Step(unit);
    } else if (id == 5001 || id == 8020) {
        const uint8_t kind = id == 5001 ? kVHGoalLoadTransport : kVHGoalPatrol;
        if (goal != nullptr && goal->mKind == kind)
            goal->Step(unit);
    } else if (id == kVHActionPrepareToMove) {
        if (goal != nullptr && goal->mPathAttempts > goal->GetMaxPathAttempts()) {
            unit->StartAction(static_cast<long>(kVHActionIdle));
            unitClass.ActionChanged(unit);
            return;
        }
        unitClass.PathToGoal(unit);
    } else if (id == 8021) {
        unit->ClearGoals(0);
    } else if (id == kVHActionIdle) {
        unit->mPhysicsAction = kVHPhysicsActionIdle;
        // The largest value as unsigned: the next AI step evaluates the idle action.
        unit->mAIStepValue = -1;
        unit->DropPath();
        if ((unitClass.mPathFlags & kVHPathWater) != 0)
            unit->UpdateWaterState(false);
        if (unit->mPlayer != nullptr)
            unit->mPlayer->UnitGoalDone(unit);
        const bool carriedCitizen = (unitClass.mCategory == kVHCategoryLandCitizen ||
                                     unitClass.mCategory == kVHCategoryNavalCitizen) &&
                                    unit->mHolder != nullptr && unit->GetQueueGoals(0).size() >= 2;
        if (!carriedCitizen)
            unit->ClearGoals(0);
        if (unit->mCurrentGoal == nullptr && gPathManager != nullptr)
            gPathManager->CancelPaths(unit, true);
    } else if (id == kVHActionTurnToUnitFacing) {
        VHUGLocation* const location = VHAsLocationGoal(goal);
        if (location == nullptr || !location->FaceYaw(unit))
            unit->mPhysicsAction = kVHPhysicsActionTurn;
    } else if (id == 10003) {
        unit->mPhysicsAction = kVHPhysicsActionAdvance;
    } else if (id == 10006) {
        unit->mPhysicsAction = kVHPhysicsActionStop;
    } else {
        return;
    }
    if (unit->mCurrentGoal != nullptr && !gWorldClearing)
        unit->mCurrentGoal->SetStartTime(static_cast<long>(VHSimulation().GetGameTime()));
}

long VHUnitClass::EvaluateConditionBody(VHUnitClass&, VHComplexUnit* unit, unsigned long condition)
{
    VHUnitGoal* const goal = unit->mActiveGoal;
    if (goal != nullptr && goal->EvaluateCondition(unit, condition))
        return goal == unit->mCurrentGoal ? 1 : 2;
    switch (condition) {
    case 2044: // Reloaded
        return unit->mReloadTimer == 0 ? 1 : 0;
    case 5009: // GoalIsLocation
    case 11001: return ActiveGoalKind(unit) == kVHGoalLocation ? 1 : 0;
    case 5010: // GoalIsUnit
        return ActiveGoalKind(unit) == kVHGoalAttackUnit ? 1 : 0;
    case 5016: // GoalIsPlayerInitiated
        return goal != nullptr && goal->mPlayerInitiated ? 1 : 0;
    case 5017: return ActiveGoalKind(unit) == kVHGoalExplore ? 1 : 0;
    case 5018: // AlwaysTrue
        return 1;
    case 5020: return ActiveGoalKind(unit) == kVHGoalCastCalamity ? 1 : 0;
    case 5021: // GoalIsNotPlayerInitiated
        return goal == nullptr || !goal->mPlayerInitiated ? 1 : 0;
    case 5022: // UnitHasGoal
        return goal != nullptr ? 1 : 0;
    case 5023: return ActiveGoalKind(unit) == kVHGoalAttackGround ? 1 : 0;
    case 5024: return Elapsed(unit, 999);
    case 5025: return Elapsed(unit, 1999);
    case 5026: return Elapsed(unit, 2999);
    case 5029: return Elapsed(unit, 1499);
    case 8000: // MovePreparationComplete
        return unit->mWaypoints.empty() ? 0 : 1;
    case 9005: // NextWaypointRetrieved
        if (unit->mWaypoints.size() >= 2)
            return 1;
        unit->RefreshPath();
        return unit->mWaypoints.empty() ? 0 : 1;
    case 9006: // NoMoreWaypoints
        if (!unit->mWaypoints.empty())
            return 0;
        if (gPathManager != nullptr && !gPathManager->IsPathDone(unit)) {
            // A search still runs for the unit: take what is ready, else keep waiting.
            unit->RefreshPath();
            if (!unit->mWaypoints.empty() || !gPathManager->IsPathDone(unit))
                return 0;
        }
        unit->mCollisionState = 0;
        return 1;
    case 9013: return ActiveGoalKind(unit) == kVHGoalPatrol ? 1 : 0;
    case 9016: // ShouldMoveToNextAutoWaypoint
        return goal != nullptr && unit->ShouldMoveToNextAutoWaypoint() ? 1 : 0;
    case 9017: // OneWaypointRemaining
        return unit->mWaypoints.size() == 1 &&
                       (gPathManager == nullptr || gPathManager->IsPathDone(unit))
                   ? 1
                   : 0;
    case 12014: // GoalIsNotAttack
        return goal == nullptr ||
                       (goal->mKind != kVHGoalAttackUnit && goal->mKind != kVHGoalAttackGround)
                   ? 1
                   : 0;
    default: return 0;
    }
}
