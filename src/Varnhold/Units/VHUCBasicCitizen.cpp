// The citizen kind's entry work, conditions and update; the searches are in
// VHUCBasicCitizenSearch.cpp.
#include "VHUCBasicCitizen.h"

#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUnitGoal.h"

namespace {

// Both types have to match the static bodies registered below, which take the class object as
// their first parameter.
typedef void (*ActionChangedFunction)(VHUCBasicCitizen&, VHComplexUnit*);
typedef void (*UpdateCitizenFunction)(VHUCBasicCitizen&, VHComplexUnit*);

// ActionChanged calls the function held by this entry, so the behaviour can be replaced under this
// name. Calling the body directly would pass over a replacement.
VHModOverridable* const sActionChanged =
    gVHModOverridables.Add("VHUCBasicCitizen::ActionChanged", kVHOverridableSimulation,
                           &VHUCBasicCitizen::ActionChangedBody);
VHModOverridable* const sUpdateCitizen =
    gVHModOverridables.Add("VHUCBasicCitizen::UpdateCitizen", kVHOverridableSimulation,
                           &VHUCBasicCitizen::UpdateCitizenBody);

constexpr int64_t kActionRepairBuilding = 4002;
constexpr int64_t kActionWaitForBuildSiteToClear = 4012;
constexpr int64_t kActionConvertToLocationGoal = 4019;
constexpr int64_t kActionCheckForOpenPosition = 4025;
constexpr int64_t kActionTaskSmartCitizen = 4028;
constexpr int64_t kActionMoveToRepairSite = 8017;
constexpr int64_t kActionIdle = 5000;
constexpr int64_t kActionDying = 6000;
constexpr int64_t kActionResourcesRotting = 6001;

// The actions whose whole entry work is the current goal's step.
bool StepsCurrentGoal(int64_t id)
{
    // ActionChangedBody returns for these actions before HandleActionChanged, so an id added here
    // loses the general entry work.
    switch (id) {
    case kActionRepairBuilding:
    case kVHActionGatherResource:
    case kVHActionAddResourceToStorage:
    case kVHActionFindNewResource:
    case kActionWaitForBuildSiteToClear:
    case kActionConvertToLocationGoal:
    case kVHActionMoveToWaitingArea:
    case kVHActionNotifyWaitingCitizen:
    case kActionCheckForOpenPosition:
    case kVHActionWaitForOpenPosition:
    case kVHActionFindFarm:
    case kVHActionMoveToResource:
    case kVHActionMoveToStorage:
    case kActionMoveToRepairSite: return true;
    default: return false;
    }
}

// The citizen conditions that the active goal alone answers.
bool IsGoalCondition(unsigned long condition)
{
    // An id missing from this list goes to the second switch in EvaluateCondition and, without a
    // case there, to the base class.
    switch (condition) {
    case 2001: // BuildingDestroyed
    case 4001: // BuildingRepaired
    case 4003: // ResourceCapacityFilled
    case 4005: // ResourceCapacityEmpty
    case 4006: // NewResourceFound
    case 4008: // ResourceDepleted
    case 4009: // ResourceInRange
    case 4010: // StorageInRange
    case 4011: // StorageFound
    case 4014: // RepairSiteInRange
    case 4020: // StorageDestroyed
    case 4021: // BuildSiteClear
    case 4022: // BuildSiteVisible
    case 4023: // BuildSiteValid
    case 4026: // ResourceAccessible
    case 4027: // WaitingAreaInRange
    case 4028: // ResourceTargetIsTree
    case 4029: // OpenPositionAvailable
    case 4031: // GoalIsBuild
    case 5007: // GoalIsResource
    case 5008: // GoalIsStorage
    case 5019: // GoalIsWaitingArea
        return true;
    default: return false;
    }
}

long Answer(bool met)
{
    return met ? 1 : 0;
}

void StepCurrentGoal(VHComplexUnit* unit)
{
    if (unit->mCurrentGoal != nullptr)
        unit->mCurrentGoal->Step(unit);
}

// Without a goal, a citizen that carries a load looks for a storage and, finding one, takes a
// gather goal that delivers there.
void SearchStorageWithoutGoal(VHUCBasicCitizen& citizenClass, VHComplexUnit* unit,
                              bool ignorePrevious)
{
    // Where there is a goal, it takes the step itself and no search is made here. A citizen
    // carrying less than 1 has nothing to deliver and gets no goal.
    if (unit->mCurrentGoal != nullptr) {
        unit->mCurrentGoal->Step(unit);
        return;
    }
    if (unit->mResourceAmount < 1)
        return;
    VHComplexUnit* const storage = citizenClass.FindStorage(unit, ignorePrevious);
    if (storage != nullptr)
        unit->SetGoal(new VHUGGather(nullptr, storage, false), true, 0);
}

} // namespace

void VHUCBasicCitizen::ActionChanged(VHComplexUnit* unit)
{
    sActionChanged->Get<ActionChangedFunction>()(*this, unit);
}

void VHUCBasicCitizen::ActionChangedBody(VHUCBasicCitizen& citizenClass, VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    const int64_t id = unit->GetActionID();
    if (StepsCurrentGoal(id)) {
        StepCurrentGoal(unit);
        return;
    }
    switch (id) {
    case kVHActionFindNewStorage: SearchStorageWithoutGoal(citizenClass, unit, true); return;
    case kVHActionFindStorage: SearchStorageWithoutGoal(citizenClass, unit, false); return;
    case kActionTaskSmartCitizen:
        // Without a human player this action does nothing, and in no case does it reach
        // HandleActionChanged.
        if (unit->mPlayer != nullptr && unit->mPlayer->IsHuman())
            StepCurrentGoal(unit);
        return;
    // Idle, dying and rotting only clear a value first and then go on to the general entry work.
    case kActionIdle: unit->mTimeLeft = 0; break;
    case kActionDying:
    case kActionResourcesRotting: unit->mResourceAmount = 0; break;
    default: break;
    }
    citizenClass.HandleActionChanged(unit);
}

long VHUCBasicCitizen::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    VHUnitGoal* const active = unit->mActiveGoal;
    if (IsGoalCondition(condition)) {
        if (active == nullptr || !active->EvaluateCondition(unit, condition))
            return 0;
        // Tells the caller which goal said yes: 1 when the active goal is the current goal, 2 when
        // it is another one.
        return active == unit->mCurrentGoal ? 1 : 2;
    }
    switch (condition) {
    case 4024: { // BuildingInBuildQueue
        // This condition acts as well as answers: it takes a target off the build queue, sets a
        // repair goal and starts the move to the site. Evaluating it twice can use up two targets,
        // so it mustn't be asked as a mere test.
        VHUnit* const target = unit->mBuildTargets.empty() ? nullptr : unit->PopBuildTarget();
        if (target == nullptr)
            return 0;
        unit->SetGoal(new VHUGBuildRepair(unit->mPlayer, target, true), true, 0);
        unit->StartAction(static_cast<long>(kActionMoveToRepairSite));
        return 1;
    }
    case 4032: return Answer(unit->mBuildTargets.empty());   // BuildQueueEmpty
    case 4033: return Answer(unit->mCurrentGoal != nullptr); // SmartTaskNotAssigned
    case 5011:                                               // GoalIsRepairSite
        return Answer(active != nullptr && active->GetKind() == kVHGoalBuildRepair);
    default: return VHUnitClass::EvaluateCondition(unit, condition);
    }
}

void VHUCBasicCitizen::Update(VHComplexUnit* unit)
{
    UpdateCitizen(unit);
}

void VHUCBasicCitizen::UpdateEffects(VHComplexUnit* unit)
{
    // A presentation gate: the ripples draw nothing from the simulation's generator.
    if (mRippleEffect != nullptr && unit->mHitPoints != 0 &&
        mRippleEffect->mDetailLevel <= VHPresentation().GetEffectDetail())
        UpdateRipples(unit);
}

void VHUCBasicCitizen::UpdateCitizen(VHComplexUnit* citizen)
{
    sUpdateCitizen->Get<UpdateCitizenFunction>()(*this, citizen);
}

// Counts the work timer down and, when it runs out, lets the current goal do one piece of work,
// which may set a new timer. A negative timer stops the update altogether.
void VHUCBasicCitizen::UpdateCitizenBody(VHUCBasicCitizen&, VHComplexUnit* citizen)
{
    if (citizen == nullptr || citizen->mWorkTimer < 0)
        return;
    // What the tick took beyond the timer's end (0 or less), carried into the next work period.
    int64_t remainder = 0;
    if (citizen->mWorkTimer >= 1) {
        const unsigned long length = VHSimulation().GetTickLength();
        // A tick length of 0 counts as 1, so the timer still runs down.
        const int64_t tick = length > 0 ? static_cast<int64_t>(length) : 1;
        // With 30 left and a tick of 100 the remainder is -70. If the work then sets the timer to
        // 1000, the next period starts at 930, so long ticks don't slow the work rate.
        remainder = citizen->mWorkTimer - tick;
        if (remainder > 0) {
            citizen->mWorkTimer = remainder;
            return;
        }
        citizen->mWorkTimer = 0;
    }
    const int64_t action = citizen->GetActionID();
    // Work is done only while gathering or repairing; in other actions the finished timer stays at
    // 0 and the remainder is lost.
    if ((action != kVHActionGatherResource && action != kActionRepairBuilding) ||
        citizen->mCurrentGoal == nullptr)
        return;
    citizen->mCurrentGoal->Work(citizen);
    if (citizen->mWorkTimer > 0) {
        // At least 1 is kept, so a very long tick can't make the new timer negative, which would
        // stop later updates.
        const int64_t carried = citizen->mWorkTimer + remainder;
        citizen->mWorkTimer = carried > 1 ? carried : 1;
    }
}

VHUCBasicCitizen* VHAsCitizenClass(VHUnitClass* unitClass)
{
    // Gives null for a null class and for a class of another kind, so the result also serves as a
    // test.
    return unitClass != nullptr ? dynamic_cast<VHUCBasicCitizen*>(unitClass) : nullptr;
}
