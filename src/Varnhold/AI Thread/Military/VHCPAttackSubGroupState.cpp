// The attack subgroup's state codes and conditions, its unit updates and its task checks, least
// form: the state entry actions and conditions that every kind shares; the tests of territory,
// location and unit tasks and the follow and hold timers come with their full forms.
#include "VHCPAttackSubGroup.h"

#include "VHAIPathSector.h"
#include "VHCPAGOrder.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kUpdateInterval = 2000;
constexpr unsigned long kGatherTime = 30000;
constexpr float kNeighborDistance = 1.8f;

// Null as soon as any link from group to commander to combat manager is missing, so callers must
// be ready to do without it.
VHCPPersonnel* PersonnelOf(const VHCPAttackSubGroup* subGroup)
{
    const VHCPAttackGroup* const group = subGroup->mAttackGroup;
    if (group == nullptr || group->mCommander == nullptr ||
        group->mCommander->mCombatManager == nullptr)
        return nullptr;
    return group->mCommander->mCombatManager->GetPersonnel();
}

} // namespace

// Stores the state, runs its entry action and then passes the code to the members. The stored
// state is already the new one while the action runs.
void VHCPAttackSubGroup::SetState(int64_t state, unsigned long now)
{
    mState = state;
    bool known = true;
    switch (state) {
    case kVHCPASGChoose:
        // A new task is asked for only if there are units to carry it out and the present task is
        // no longer valid.
        if (!mUnits.empty() && !mTask.mIsValid)
            PostOrder(kVHCPOrderAssignTask, 0, 0);
        break;
    case kVHCPASGGather:
        TakeRequestedUnits();
        mGatherDeadline = now + kGatherTime;
        break;
    // A subgroup that gives up is removed from its group.
    case kVHCPASGGiveUp: RequestRemoval(); break;
    case kVHCPASGSplit: RequestSplit(true); break;
    case kVHCPASGMoveToTask:
    case kVHCPASGTerritory: MoveToTask(false); break;
    case kVHCPASGMoveToDestination: MoveToDestination(); break;
    case kVHCPASGFallBack:
        MoveToNearestTown();
        ClearTargets();
        break;
    case 6002: HoldAtTask(now); break;
    case 6006: FollowTaskUnit(now); break;
    case 6007: ReturnToRallyPoint(); break;
    case 6008:
        // The location has to be changed first, because the destination is read from it.
        RandomizeTaskLocation();
        SetDestination(mTask.mLocation);
        break;
    // These codes have no entry action, but they must be listed: otherwise they would count as
    // unknown and the members would be told kVHCPASGUnitRemoved.
    case kVHCPASGWaitForUnits:
    case kVHCPASGFight:
    case 4000:
    case 4001:
    case 5000:
    case 6001:
    case 10001:
    case 10002:
    case 10003: break;
    default: known = false; break;
    }
    // For an unknown code mState keeps that code, while the units get the removed state in its
    // place.
    SetUnitsState(known ? state : kVHCPASGUnitRemoved);
}

// Answers a condition by its code; unknown codes give false. Not every test is a mere question:
// 1002 rewrites the task's valid flag through CheckTask, and 1020 may post split orders through
// DecideSplit.
bool VHCPAttackSubGroup::TestCondition(int64_t code, unsigned long now)
{
    const bool hasUnits = !mUnits.empty();
    switch (code) {
    case 0: return true;
    case 1000: return IsRequestFilled();
    case 1001: return HasGathered();
    case 1002: return CheckTask(now);
    // True only for a request that exists and is empty; having no request at all gives false.
    case 1003: return !hasUnits || IsAt(mGatherPoint);
    case 1008: return GetNumTargets() > 0;
    case 1013:
    case 1015: return hasUnits;
    case 1018: return Virtual120();
    case 1020: return hasUnits && DecideSplit();
    case 1021: return mRequest != nullptr && mRequest->IsEmpty();
    case 1023: return IsAwayFromTowns();
    case 3003:
        return mTask.mIsValid && mTask.mKind == kVHCPTaskAttackUnit && mTask.mUnit != nullptr;
    case 3007:
        return mTask.mIsValid &&
               (mTask.mKind == kVHCPTaskGoTo || mTask.mKind == kVHCPTaskAttackAtPoint ||
                mTask.mKind == kVHCPTaskDefendUnit);
    // An empty subgroup passes here, as it does for 1003, so it is not held up waiting for units
    // it does not have.
    case 3009: return !hasUnits || (mTask.mIsValid && mTask.mKind == kVHCPTaskHome);
    case 3010: return ShouldRefreshTask();
    case 3011: return !IsTerritoryTaskValid();
    case 10000: return gWorld != nullptr && gWorld->mTimeOfDay >= 0.5f;
    case 10001: return IsUnseenByTaskPlayer();
    case 10004: return IsAt(mTask.mLocation);
    default: return false;
    }
}

void VHCPAttackSubGroup::Update(unsigned long now)
{
    mNextUpdateTime = now + kUpdateInterval;
}

void VHCPAttackSubGroup::UpdateUnits(unsigned long now)
{
    // The size is read again on each pass, so the loop stays within bounds if a member's update
    // shortens the list. Dead units, members out of the fight and those not yet due are passed
    // over.
    for (size_t i = 0; i < mUnits.size(); ++i) {
        VHCPAttackSubGroupUnit* const member = mUnits[i];
        if (member->mUnit != nullptr && member->mUnit->GetHitPoints() > 0 && !member->mOutOfFight &&
            now >= member->mNextUpdateTime)
            member->Update(now);
    }
}

// Only ever confirms a task or ends it: one that is already invalid returns at once and is not
// revived here.
bool VHCPAttackSubGroup::CheckTask(unsigned long)
{
    if (!mTask.mIsValid)
        return false;
    // The check of the task's kind; its answer becomes the task's active flag, so that a task
    // found spent stays so for every later test.
    bool valid = true;
    switch (mTask.mKind) {
    case kVHCPTaskGoTo:
    case kVHCPTaskAttackAtPoint:
    case kVHCPTaskDefendUnit: valid = IsLocationTaskValid(); break;
    case kVHCPTaskAttackPlace: valid = IsTerritoryTaskValid(); break;
    case 4: valid = Virtual1D0(); break;
    case 5: valid = Virtual1C8(); break;
    case kVHCPTaskAttackUnit:
    case kVHCPTaskAttackOneUnit: valid = IsUnitTaskValid(); break;
    // A kind without a check of its own stays valid.
    default: break;
    }
    mTask.mIsValid = valid;
    return valid;
}

bool VHCPAttackSubGroup::CheckTaskArrival(unsigned long now)
{
    if (!mTask.mIsValid || !IsAt(mTask.mLocation))
        return false;
    // Entering 6002 runs HoldAtTask, which sets the time of the next task check.
    SetState(6002, now);
    return true;
}

bool VHCPAttackSubGroup::IsTaskActive(const VHCPAGTask& task) const
{
    return task.mIsValid;
}

// Looks only at the target unit, not at the valid flag, which CheckTask has tested before it calls
// this.
bool VHCPAttackSubGroup::IsUnitTaskValid() const
{
    return mTask.mUnit != nullptr && mTask.mUnit->GetHitPoints() > 0;
}

void VHCPAttackSubGroup::HoldAtTask(unsigned long now)
{
    VHCPILocation here;
    GetLocation(here);
    // Units already next to the task's place are left alone, so entering the hold does not set
    // them moving again.
    if (!here.IsAdjacent(mTask.mLocation))
        SetDestination(mTask.mLocation);
    mTaskCheckTime = now + static_cast<unsigned long>(VHSimulation().GetRandom(10000L, 120000L));
}

void VHCPAttackSubGroup::FollowTaskUnit(unsigned long now)
{
    // Drawn anew at each entry, between 15000 and 70000 after now, so subgroups that start
    // following together do not all check together.
    mFollowCheckTime = now + static_cast<unsigned long>(VHSimulation().GetRandom(15000L, 70000L));
    // Moves the task's location to where its unit is now; without a unit the last location stays.
    if (mTask.mUnit != nullptr)
        mTask.mLocation.SetUnit(mTask.mUnit);
}

void VHCPAttackSubGroup::ReturnToRallyPoint()
{
    // A gather point at 0, 0 counts as not set, and then nobody is sent anywhere.
    const bool home = mGatherPoint.mPoint.mX != 0 || mGatherPoint.mPoint.mY != 0;
    for (VHCPAttackSubGroupUnit* const member : mUnits) {
        if (!member->IsDone() && home)
            SendUnitTo(member, mGatherPoint, false);
    }
}

// Empties the subgroup from the back, handing each unit to the personnel if that can be reached.
// Without personnel the members still let go of their units.
void VHCPAttackSubGroup::ReleaseUnits()
{
    VHCPPersonnel* const personnel = PersonnelOf(this);
    while (!mUnits.empty()) {
        VHCPAttackSubGroupUnit* const member = mUnits.back();
        // The member leaves the list first, so the list never holds one that is being taken apart.
        // The unit must be returned before ReleaseUnit drops the member's hold on it, and
        // Dereference comes last because the member may not outlive it.
        mUnits.pop_back();
        member->ReleaseTarget();
        if (member->mUnit != nullptr && personnel != nullptr)
            personnel->ReturnUnit(member->mUnit);
        member->ReleaseUnit();
        member->Dereference();
    }
}

bool VHCPAttackSubGroup::RemoveUnit(VHComplexUnit* unit)
{
    // The members are refreshed only when one was really removed; an unknown or null unit changes
    // nothing.
    if (unit == nullptr || !RemoveUnitByID(unit->mUnitID))
        return false;
    RefreshUnits();
    return true;
}

// Swaps the unit inside the existing member, which keeps its place in the list and its target. The
// ranking and totals are not redone here.
bool VHCPAttackSubGroup::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    VHCPAttackSubGroupUnit* const member = FindUnit(oldUnit);
    if (member == nullptr || newUnit == nullptr)
        return false;
    // Taken before the old unit is released, so that replacing a unit with itself cannot drop its
    // last reference.
    newUnit->Reference();
    member->ReleaseUnit();
    member->mUnit = newUnit;
    return true;
}

void VHCPAttackSubGroup::CountTargetNeighbors()
{
    for (VHCPASTargetUnit* const record : mTargets) {
        // Starts from zero on each call. Every record counts its own neighbors, so a close pair is
        // seen twice, once from each side.
        record->mNeighbors = 0;
        if (record->mUnit == nullptr)
            continue;
        for (const VHCPASTargetUnit* const other : mTargets) {
            if (other == record || other->mUnit == nullptr)
                continue;
            const float dx = static_cast<float>(other->mUnit->mTileX - record->mUnit->mTileX);
            const float dy = static_cast<float>(other->mUnit->mTileY - record->mUnit->mTileY);
            if (dx * dx + dy * dy <= kNeighborDistance)
                ++record->mNeighbors;
        }
    }
}

void VHCPAttackSubGroup::DropLostTargets(unsigned long)
{
    // Runs backward so that erasing an entry does not shift those still to be visited.
    for (size_t i = mTargets.size(); i-- > 0;) {
        VHCPASTargetUnit* const record = mTargets[i];
        const VHComplexUnit* const unit = record->mUnit;
        // A target is lost when it is gone, dead, off the map or no longer an enemy, for example
        // after changing owner. Without a player of its own the subgroup drops every target.
        const bool lost = unit == nullptr || unit->GetHitPoints() <= 0 || unit->mTile == nullptr ||
                          mPlayer == nullptr || !mPlayer->IsEnemyOf(unit->mPlayer);
        if (!lost)
            continue;
        // Members point straight at the record, so these pointers must be cleared before it is
        // released, or they would be left dangling.
        for (VHCPAttackSubGroupUnit* const member : mUnits) {
            if (member->mTarget == record)
                member->mTarget = nullptr;
        }
        mTargets.erase(mTargets.begin() + static_cast<long>(i));
        ReleaseTarget(record);
    }
}

void VHCPAttackSubGroup::SetPath(const std::vector<VHCPASGPathPoint>& points)
{
    mPath.assign(points.begin(), points.end());
}

void VHCPAttackSubGroup::Virtual1D8(unsigned long now)
{
    mTimer4 = now + static_cast<unsigned long>(VHSimulation().GetRandom(3000L, 22000L));
}

bool VHCPAttackSubGroup::Virtual9C()
{
    return false;
}
float VHCPAttackSubGroup::GetGuardChokepointPercentage() const
{
    return 0.0f;
}
float VHCPAttackSubGroup::GetGuardHighGroundPercentage() const
{
    return 0.0f;
}
float VHCPAttackSubGroup::GetGuardContinentPercentage() const
{
    return 0.0f;
}
float VHCPAttackSubGroup::GetGuardTownPercentage() const
{
    return 0.0f;
}
bool VHCPAttackSubGroup::VirtualBC()
{
    return false;
}
void VHCPAttackSubGroup::Virtual118() {}
// Whether the subgroup must ask for a route to its task: always for an active task, unless the
// task lies in the subgroup's own path sub-sector without being connected to where it stands.
bool VHCPAttackSubGroup::Virtual120()
{
    if (!IsTaskActive(mTask))
        return false;
    VHCPILocation here;
    GetLocation(here);
    const VHAIPathSubSector* const own = here.GetPathSubSector();
    // The null test comes first because two places without a sub-sector would otherwise compare as
    // equal and leave the answer to the connection test. Only the same sub-sector without a
    // connection gives false.
    return own == nullptr || own != mTask.mLocation.GetPathSubSector() ||
           here.IsConnected(mTask.mLocation);
}
bool VHCPAttackSubGroup::IsAwayFromTowns()
{
    return false;
}
void VHCPAttackSubGroup::Virtual138() {}
void VHCPAttackSubGroup::RequestPathToTask() {}
void VHCPAttackSubGroup::PrunePath() {}
void VHCPAttackSubGroup::Virtual18C() {}
void VHCPAttackSubGroup::AssignPrejudices() {}
void VHCPAttackSubGroup::UpdateCommonMoveFlags() {}
bool VHCPAttackSubGroup::Virtual1A0()
{
    return false;
}
bool VHCPAttackSubGroup::HasReachedTerritory()
{
    return IsAt(mTask.mLocation);
}
bool VHCPAttackSubGroup::HasReachedLocation()
{
    return IsAt(mTask.mLocation);
}
bool VHCPAttackSubGroup::Virtual1AC()
{
    return false;
}
bool VHCPAttackSubGroup::HasTaskUnitMoved()
{
    return ShouldRefreshTask();
}
bool VHCPAttackSubGroup::Virtual1B4()
{
    return false;
}
// CheckTask calls this only while the flag is set, so with this form a territory task stays valid
// until something else clears it. Condition 3011 is the reverse of this answer.
bool VHCPAttackSubGroup::IsTerritoryTaskValid()
{
    return mTask.mIsValid;
}
bool VHCPAttackSubGroup::Virtual1C8()
{
    return true;
}
bool VHCPAttackSubGroup::IsLocationTaskValid()
{
    return mTask.mIsValid;
}
// With this answer CheckTask ends a task of kind 4 the first time it looks at it, whereas
// Virtual1C8 keeps one of kind 5 going.
bool VHCPAttackSubGroup::Virtual1D0()
{
    return false;
}
