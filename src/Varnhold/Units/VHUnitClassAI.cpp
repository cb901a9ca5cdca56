// The base class's unit AI: the entry work of a new script action, the conditions that the class
// answers itself, and the search for a target nearby. Kinds extend the first two and fall back
// here for every id they do not answer. Every random draw comes from the simulation's generator,
// in the order written here, so that every machine takes the same decisions.
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"

#include <cmath>

#include "RTSTile.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHHerd.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTile.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUUDropLocation.h"
#include "VHUURanges.h"
#include "VHUUTargetSearch.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitValues.h"
#include "VHUnitAction.h"
#include "VHUnitGoal.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

// Scales the random wait in ObstacleDetected. With draws from 0.75 to 1.25 the threshold runs from
// 3000 to 5000, before the goal-dependent changes made there.
float gUnitAIWaitScale = 4000.0f;

namespace {

typedef bool (*AttackNearbyFunction)(VHUnitClass&, VHComplexUnit*, VHUnitGoal*);

// AttackNearby calls through this entry and not the body directly, so the function type above has
// to match the signature of AttackNearbyBody exactly.
VHModOverridable* const sAttackNearby = gVHModOverridables.Add(
    "VHUnitClass::AttackNearby", kVHOverridableSimulation, &VHUnitClass::AttackNearbyBody);

// Physics actions the movement models read.
constexpr int64_t kVHPhysicsActionAdvance = 0;
constexpr int64_t kVHPhysicsActionIdle = 3;
constexpr int64_t kVHPhysicsActionStop = 4;
constexpr int64_t kVHPhysicsActionTurn = 5;
constexpr int64_t kVHPhysicsActionDead = 6;

// Animations the entry work sets.
constexpr long kVHAnimationStand = 0;
constexpr long kVHAnimationCarry = 2;
constexpr long kVHAnimationRot = 5;
constexpr long kVHAnimationIdle = 7;
constexpr long kVHAnimationIdleAlternate = 8;
constexpr long kVHAnimationWalk = 13;

// The retaliation distance row of the computer-player behaviour table, and the world table entry
// of the largest distance from the map.
constexpr unsigned long kVHRetaliationRow = 48;
constexpr unsigned long kVHWayOffMapEntry = 78;
constexpr int64_t kVHFamilyBuilding = 3;
constexpr float kVHMovingSpeed = 0.1f;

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
    // The range has one gap: 12008 and 12010 step the goal, while 12009 does not.
    default: return id >= 12000 && id <= 12012 && id != 12009;
    }
}

int64_t GoalKind(const VHUnitGoal* goal)
{
    // The -1 stands for no goal, so callers can compare the result with a goal kind without
    // testing the pointer first. This relies on no real kind being -1.
    return goal != nullptr ? goal->mKind : -1;
}

long Answer(bool met)
{
    return met ? 1 : 0;
}

// The time conditions: more than `limit` ms since the active goal's start, compared unsigned.
long Elapsed(VHComplexUnit* unit, uint64_t limit)
{
    if (unit->mActiveGoal == nullptr)
        return 0;
    // The limit itself does not count as passed: with a limit of 999, an age of 999 answers 0 and
    // 1000 answers 1. Because the subtraction is unsigned, a start time later than the current
    // time wraps to a huge age and answers 1.
    const uint64_t elapsed = static_cast<uint64_t>(VHSimulation().GetGameTime()) -
                             static_cast<uint64_t>(unit->mActiveGoal->GetStartTime());
    return Answer(elapsed > limit);
}

const VHUnitBehavior* BehaviorOf(const VHComplexUnit* unit)
{
    return unit->mBehavior;
}

bool CanFlee(const VHComplexUnit* unit)
{
    // A unit without a behaviour record has no permission at all; the two helpers below follow the
    // same rule.
    const VHUnitBehavior* const behavior = BehaviorOf(unit);
    return behavior != nullptr && behavior->mCanFlee != 0;
}

bool CanTargetEnemies(const VHComplexUnit* unit)
{
    const VHUnitBehavior* const behavior = BehaviorOf(unit);
    return behavior != nullptr && behavior->mCanTargetEnemies != 0;
}

bool ReturnsToInitialContact(const VHComplexUnit* unit)
{
    const VHUnitBehavior* const behavior = BehaviorOf(unit);
    return behavior != nullptr && behavior->mReturnsToInitialContactLocation != 0;
}

// The squared retaliation distance of the owner's computer player, or of the default table.
float RetaliationDistanceSquared(VHComplexUnit* unit)
{
    VHPlayer* const owner = unit->mPlayer;
    const VHDTRecords::VHCPBehavior* const behaviors =
        owner != nullptr ? VHComputerPlayers().GetBehaviors(owner) : nullptr;
    // The table value is already a square. Callers compare it directly with a squared distance, so
    // it must not be multiplied by itself again.
    return behaviors != nullptr ? behaviors[kVHRetaliationRow].mFloatValue
                                : gCPBehaviors[kVHRetaliationRow].mFloatValue;
}

bool CanDamage(VHUnitClass& unitClass, VHComplexUnit* target)
{
    // Both halves are needed: the target's class must accept attacks, and this class's ammunition
    // must have a damage factor other than zero against the target's family.
    return target->mUnitClass->CanBeAttacked() &&
           VHGetDamageFactor(target->mUnitClass->mFamily, unitClass.mAmmoType, 0.0f) != 0.0f;
}

// An attack-unit goal against a land building that does not fight back.
bool AttacksDefenselessBuilding(const VHUnitGoal* goal)
{
    // No goal answers false here, so callers that treat an idle unit like one hitting a harmless
    // building test for null themselves.
    if (goal == nullptr || goal->mKind != kVHGoalAttackUnit)
        return false;
    const VHUnit* const target = goal->GetTargetUnit();
    return target != nullptr && target->mUnitClass->IsLandBuilding() &&
           VHUUGetAttack(target) == 0.0f;
}

// The target unit and point of the unit's attack goal (of either kind), as the unit aims at them;
// false for any other goal.
bool GoalTarget(VHComplexUnit* unit, const VHUnitGoal* goal, VHUnit*& target, GE3DPoint& point)
{
    const int64_t kind = GoalKind(goal);
    // On this return the output arguments are left untouched, so callers must not read them after
    // a false answer.
    if (kind != kVHGoalAttackUnit && kind != kVHGoalAttackGround)
        return false;
    // Both outputs get defaults before the search. If it sets neither, the caller sees no target
    // and the unit's own position.
    target = nullptr;
    point = VHUUPositionOf(unit);
    VHFindDropLocation(unit, &target, &point, nullptr);
    return true;
}

long EnemyWithinMinimumRange(VHUnitClass& unitClass, VHComplexUnit* unit, VHUnitGoal* goal)
{
    VHUnit* target = nullptr;
    GE3DPoint point;
    if (!GoalTarget(unit, goal, target, point))
        return 0;
    double d2 = 0.0;
    if (goal->mKind == kVHGoalAttackUnit) {
        if (target == nullptr)
            return 0;
        d2 = VHGetHitDistanceSquared(unit, target, kVHKeepPosition, kVHKeepPosition);
    } else {
        d2 = unit->DistanceSquared3D(point);
    }
    // Squares are compared to avoid a root, and the limit is exclusive: with a minimum range of 3,
    // a squared distance of 8.9 is too close and 9 is not. A minimum range of 0 can never answer
    // 1.
    return Answer(d2 < static_cast<double>(unitClass.mMinRange) * unitClass.mMinRange);
}

long EnemyInsideInitialContactSight(VHComplexUnit* unit, VHUnitGoal* goal)
{
    VHUnit* target = nullptr;
    GE3DPoint point;
    if (!GoalTarget(unit, goal, target, point))
        return 0;
    // Height is removed from both points, so a target on a hill or in the air is judged by its
    // ground distance alone.
    point.z = 0.0f;
    GE3DPoint contact = unit->mInitialContactLocation;
    contact.z = 0.0f;
    const float sight = VHUUGetClassLineOfSight(unit);
    // The edge of sight counts as inside: with a sight of 6, a squared distance of 36 still
    // answers 1. The circle is centred on the noted contact location, not on where the unit stands
    // now.
    return Answer(contact.DistanceToSquared(point) <= static_cast<double>(sight) * sight);
}

// The unit's x and y floored to tiles lie on no tile of the map.
long LocationOffMap(VHComplexUnit* unit)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const GE3DPoint position = VHUUPositionOf(unit);
    // Flooring matters at the low edge: an x of -0.25 becomes tile -1, where truncation would give
    // 0, the first column. Without a map every location counts as off it.
    return Answer(map == nullptr || map->GetTileAtLocation(VHFloorToTile(position.x),
                                                           VHFloorToTile(position.y)) == nullptr);
}

long LocationWayOffMap(VHComplexUnit* unit)
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(kVHWayOffMapEntry);
    if (entry == nullptr)
        return 0;
    const GE3DPoint position = VHUUPositionOf(unit);
    // The reference point is the centre of the tile under the unit, at cruise altitude. A unit at
    // 10.2, 4.9 is measured from 10.5, 4.5, so the horizontal share never exceeds about 0.71 and
    // the rest of the distance is the height away from cruise altitude.
    const GE3DPoint centre(static_cast<float>(VHFloorToTile(position.x)) + 0.5f,
                           static_cast<float>(VHFloorToTile(position.y)) + 0.5f,
                           unit->mCruiseAltitude);
    return Answer(position.DistanceTo(centre) > entry->mFloatValue);
}

// A wait from the generator: the collision resolution count beyond it means the way is blocked.
long ObstacleDetected(VHUnitClass& unitClass, VHComplexUnit* unit, VHUnitGoal* goal)
{
    // A known blocking unit answers before the draw below, so this path takes no number from the
    // generator. Moving the draw above it would shift every later random decision.
    if (unit->mBlockingUnit != nullptr)
        return 1;
    // The wait is drawn anew at each evaluation. A count of 3500 passes when the draw is 0.8, a
    // wait of 3200, but fails when it is 1.0, a wait of 4000.
    int64_t wait = VHRoundToInt32(static_cast<double>(VHSimulation().GetRandom(0.75f, 1.25f)) *
                                  gUnitAIWaitScale);
    const bool moving = unit->mVelocity > 0.0f;
    // At most one of the two adjustments applies, since they ask for different goal kinds. A wait
    // of 4000 becomes 2000 for a moving melee attacker and 6000 for a moving citizen on its way to
    // build or repair.
    if (unitClass.mIsMelee && moving && GoalKind(goal) == kVHGoalAttackUnit)
        wait = VHRoundToInt32(static_cast<double>(wait) / 2.0);
    if ((unitClass.mCategory == kVHCategoryLandCitizen ||
         unitClass.mCategory == kVHCategoryNavalCitizen) &&
        moving && GoalKind(goal) == kVHGoalBuildRepair)
        wait = VHRoundToInt32(static_cast<double>(wait) * 1.5);
    if (unit->mCollisionResolutionCount > static_cast<float>(wait)) {
        // Starting again from zero makes the unit build up a whole new count before it reports
        // another obstacle.
        unit->mCollisionResolutionCount = 0.0f;
        return 1;
    }
    return 0;
}

long ShouldRetaliate(VHUnitClass& unitClass, VHComplexUnit* unit, VHUnitGoal* goal)
{
    if (unit->mLastAttacker == nullptr)
        return 0;
    // The last attacker only opens the question. Damage, distance and reach are all judged against
    // the condition target, which is a separate lookup.
    VHComplexUnit* const target = unit->GetConditionTarget();
    if (target == nullptr)
        return 0;
    if (!CanTargetEnemies(unit) && !VHIsLocationGoalQueued(unit))
        return 0;
    if (goal != nullptr && goal->mPlayerInitiated)
        return 0;
    if (!CanDamage(unitClass, target))
        return 0;
    // A busy unit lets go of its goal only when it is hitting a building that does not fight back;
    // any other goal, even one the player did not give, keeps it from retaliating.
    if (goal != nullptr && !AttacksDefenselessBuilding(goal))
        return 0;
    const float d2 = VHUUGroundDistanceSquared(VHUUPositionOf(unit), VHUUPositionOf(target));
    return Answer(d2 < RetaliationDistanceSquared(unit) && unit->CanReachUnit(target));
}

// A land citizen carrying resources walks with its load.
long WalkAnimation(const VHUnitClass& unitClass, const VHComplexUnit* unit)
{
    // The class's own resource amount must be zero, so a class that defines one keeps the plain
    // walk even when the unit holds resources.
    const bool carrying = unitClass.mCategory == kVHCategoryLandCitizen &&
                          unit->mResourceAmount > 0 && unitClass.mResourceAmount == 0;
    return carrying ? kVHAnimationCarry : kVHAnimationWalk;
}

void SetWalkAnimation(const VHUnitClass& unitClass, VHComplexUnit* unit)
{
    const long animation = WalkAnimation(unitClass, unit);
    if (unit->mAnimation != animation)
        unit->SetAnimation(animation, true);
}

// 7 when a draw is below 0.5 or the upgrade fires over walls, else 8.
long StandingAnimation(VHComplexUnit* unit)
{
    // The draw is made before the wall test, so every call takes one number whatever the unit can
    // do. Testing the walls first and skipping the draw would change the sequence.
    const bool low = VHSimulation().GetRandom() < 0.5;
    return low || VHUUCanFireOverWalls(unit) ? kVHAnimationIdle : kVHAnimationIdleAlternate;
}

// Empties goal queue 0 and forgets the current and active goals with it.
void ClearQueueZero(VHComplexUnit* unit)
{
    unit->ClearGoalQueue(0);
    // The refreshes must follow the clearing; done earlier, they would pick up the goals that are
    // about to go.
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
}

void EnterIdle(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    unit->mPhysicsAction = kVHPhysicsActionIdle;
    // The largest value as unsigned: the next AI step evaluates the idle action.
    unit->mAIStepValue = -1;
    const bool overWalls = VHUUCanFireOverWalls(unit);
    // Land buildings without an attack keep their animation. Other units keep 7, and keep 8 only
    // while they cannot fire over walls; with that ability, 8 is replaced by 7. A unit that keeps
    // its animation makes no draws here.
    if ((!unitClass.IsLandBuilding() || unitClass.mAttack > 0) &&
        unit->mAnimation != kVHAnimationIdle &&
        !(unit->mAnimation == kVHAnimationIdleAlternate && !overWalls)) {
        unit->SetAnimation(StandingAnimation(unit), true);
        // Condition 6000 answers with this flag, so it holds as soon as the standing animation has
        // been set.
        unit->mAnimationFlag = true;
        // The models' frame counts are not read yet: every animation has one frame.
        unit->SetAnimationFrame(static_cast<unsigned long>(VHSimulation().GetRandom(0L, 0L)));
    }
    unit->DropPath();
    if ((unitClass.mPathFlags & kVHPathWater) != 0)
        unit->UpdateWaterState(false);
    if (unit->mPlayer != nullptr)
        unit->mPlayer->UnitGoalDone(unit);
    // A citizen inside a holder with two or more goals in queue 0 keeps them all, including the
    // front one. With a single goal, or without a holder, the front goal is cleared as for other
    // units.
    const bool carriedCitizen = (unitClass.mCategory == kVHCategoryLandCitizen ||
                                 unitClass.mCategory == kVHCategoryNavalCitizen) &&
                                unit->mHolder != nullptr && unit->GetQueueGoals(0).size() >= 2;
    // Only the finished front goal goes: the next queued goal (an order queued behind, or the
    // formation slot behind an auto waypoint) starts.
    if (!carriedCitizen)
        unit->ClearGoals(0);
    // Forgetting the yaw also forgets the contact: the next fight notes a new location to return
    // to.
    unit->mInitialYaw = kVHNoInitialYaw;
    // This must come after the clearing above, which decides whether a goal is left. If a queued
    // goal has moved up, its paths are kept.
    if (unit->mCurrentGoal == nullptr && gPathManager != nullptr)
        gPathManager->CancelPaths(unit, true);
}

// The goal kinds that stay behind an inserted goal.
bool KeepsGoal(const VHUnitGoal* goal)
{
    const int64_t kind = GoalKind(goal);
    return kind == kVHGoalLocation || kind == kVHGoalPatrol || kind == kVHGoalExplore;
}

void ReturnToInitialContact(VHComplexUnit* unit)
{
    const GE3DPoint& contact = unit->mInitialContactLocation;
    // The goal takes the noted location and yaw, so the unit is sent back to where it stood and to
    // the way it faced. The new object is handed to SetGoal and not kept here.
    VHUGLocation* const goal = new VHUGLocation(contact.x, contact.y, contact.z, false, false, true,
                                                unit->mInitialYaw, false, 0);
    unit->SetGoal(goal, KeepsGoal(unit->mCurrentGoal), 0);
    // A zero timer lets AttackNearbyBody search again at once instead of waiting out the interval
    // of the last search.
    unit->mTargetSearchTimer = 0;
}

void NoteInitialContact(VHComplexUnit* unit)
{
    // Only the first contact counts. While a yaw is noted, later attack steps leave the location
    // alone, so a unit drawn along by its target still returns to where the fight began. Going
    // idle or entering action 8020 resets it.
    if (unit->mInitialYaw != kVHNoInitialYaw)
        return;
    const GE3DPoint position = VHUUPositionOf(unit);
    const float facing = unit->GetHeading();
    unit->SetInitialContactLocation(GE3DPoint(position.x, position.y, 0.0f));
    unit->mInitialYaw = facing;
}

void StartPartAction(VHComplexUnit* part, long id)
{
    if (part == nullptr)
        return;
    // StartAction alone does not do the entry work here, so ActionChanged follows it. When that
    // work runs for 6001 or 6002, it calls this function for the part's own next part, and so the
    // action travels down the chain one part at a time.
    part->StartAction(id);
    if (part->mUnitClass != nullptr)
        part->mUnitClass->ActionChanged(part);
}

} // namespace

// Runs once an action has been started and dispatches on its id. Every branch except the last
// falls through to the start time at the end, even when it had nothing to do for this unit.
void VHUnitClass::ActionChangedBody(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    // Any change of action ends the heal effect, including changes to ids that have no entry work
    // below.
    unit->ReleaseHealEffect();
    const int64_t id = unit->mAction != nullptr ? unit->mAction->mID : 0;
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (StepsGoal(id)) {
        if (goal != nullptr)
            goal->Step(unit);
    } else if (id == 5001) {
        // Other goal kinds are not stepped by this action, but their start time is still renewed
        // below.
        if (goal != nullptr && goal->mKind == kVHGoalLoadTransport)
            goal->Step(unit);
    } else if (id == 8020) {
        unit->mInitialYaw = kVHNoInitialYaw;
        if (goal != nullptr && goal->mKind == kVHGoalPatrol)
            goal->Step(unit);
    } else if (id == 2019) {
        unitClass.FleeAttacker(unit);
    } else if (id == 8019) {
        unitClass.Flee(unit);
    } else if (id == 8022) {
        unitClass.MoveToTileCentre(unit);
    } else if (id == 9000) {
        unitClass.NextWaypoint(unit);
    } else if (id == 9002) {
        unitClass.FindPath(unit);
    } else if (id == 11001) {
        unitClass.FindSafeLocation(unit);
    } else if (id == 2020) {
        unitClass.Attacked(unit);
    } else if (id == 6000) {
        unitClass.UnitDied(unit);
    } else if (id == 16001) {
        unitClass.Heal(unit);
    } else if (id == kVHActionPrepareToMove) {
        // The maximum itself is still allowed: with a maximum of 3, a count of 3 asks for another
        // path and 4 gives up and goes idle.
        if (goal != nullptr && goal->mPathAttempts > goal->GetMaxPathAttempts()) {
            unit->StartAction(static_cast<long>(kVHActionIdle));
            unitClass.ActionChanged(unit);
            // The nested call has already done the idle work and set the start time of whichever
            // goal came next, so nothing more may run for the old action.
            return;
        }
        unitClass.PathToGoal(unit);
    } else if (id == 2013 || id == 2024) {
        NoteInitialContact(unit);
        // The range check ends an approach to an attack's target: the path that group planning
        // or a route asked for that approach is spent, so the next move asks for its own (the
        // target may have moved). Without this the unit waits for a path nobody asks for.
        if (id == kVHActionCheckRange && goal != nullptr &&
            (goal->mKind == kVHGoalAttackUnit || goal->mKind == kVHGoalAttackGround))
            goal->mPathPlanned = false;
    } else if (id == 2021) {
        // Air units keep their animation, and so does a unit that can fire over walls while it
        // shows animation 8.
        if ((unitClass.mPathFlags & kVHPathAir) == 0 && unit->mAnimation != kVHAnimationStand &&
            !(unit->mAnimation == kVHAnimationIdleAlternate && VHUUCanFireOverWalls(unit))) {
            unit->mPhysicsAction = kVHPhysicsActionIdle;
            unit->SetAnimation(kVHAnimationStand, true);
        }
    } else if (id == 2022 || id == 2023) {
        // A herd animal that was hit flees or strikes back; a parent's vengeance sends the whole
        // herd against the attacker.
        if (VHHerd* const herd = VHHerd::Of(unit)) {
            if (id == 2022)
                herd->HandleUnitHit(unit);
            else
                herd->AttackBack(unit, true);
        }
    } else if (id == 2026) {
        ReturnToInitialContact(unit);
    } else if (id == 2029) {
        unit->FleeAfterCalamity(0);
    } else if (id == kVHActionIdle) {
        EnterIdle(unitClass, unit);
    } else if (id == 6001) {
        unit->mPhysicsAction = kVHPhysicsActionDead;
        if (!unitClass.mInSet9)
            unit->SetAnimation(kVHAnimationRot, true);
        // Condition 6002 asks for zero here, so it holds from this point until action 6002 loads
        // the class's rotting time.
        unit->mRottingAwayTime = 0;
        ClearQueueZero(unit);
        StartPartAction(unit->mNextPart, 6001);
    } else if (id == 6002) {
        if (unit->mPlayer != nullptr)
            unit->mPlayer->DeselectUnit(unit);
        // Condition 6002 stays unmet until this value is zero again; a class with a rotting time
        // of 0 meets it at once.
        unit->mRottingAwayTime = unitClass.mRottingTime;
        StartPartAction(unit->mNextPart, 6002);
    } else if (id == 6003) {
        unit->mPhysicsAction = kVHPhysicsActionDead;
        if (unit->mPlayer != nullptr) {
            unit->mPlayer->KillUnit(unit, false);
            // Unlike the two actions above, this one walks the whole chain itself. It reads the
            // next link after KillUnit, so it relies on a killed part staying readable during the
            // loop. All parts are reported to the front unit's player.
            for (VHComplexUnit* part = unit->mNextPart; part != nullptr; part = part->mNextPart)
                unit->mPlayer->KillUnit(part, false);
        }
    } else if (id == 6004) {
        unit->mPhysicsAction = kVHPhysicsActionIdle;
    } else if (id == 6005) {
        unit->Kill(true, false, false);
    } else if (id == 8021) {
        // The auto waypoint reached is dropped and the next goal starts.
        unit->ClearGoals(0);
    } else if (id == kVHActionTurnToUnitFacing) {
        VHUGLocation* const location = VHAsLocationGoal(goal);
        // The turn starts when FaceYaw returns false, and also when the current goal is not a
        // location goal and so has no yaw to offer.
        if (location == nullptr || !location->FaceYaw(unit)) {
            unit->mPhysicsAction = kVHPhysicsActionTurn;
            SetWalkAnimation(unitClass, unit);
        }
    } else if (id == 10003) {
        unit->mPhysicsAction = kVHPhysicsActionAdvance;
        // Condition 9004 reads this flag. Left set from the previous waypoint, it would report
        // arrival before the unit had moved.
        unit->mArrivedAtWaypoint = false;
        unit->SetAnimation(WalkAnimation(unitClass, unit), true);
    } else if (id == 10006) {
        unit->mPhysicsAction = kVHPhysicsActionStop;
        unit->SetAnimation(StandingAnimation(unit), true);
    } else if (id == 16000) {
        // Looking for a unit to heal comes with the healers' upkeep.
        unit->mHealSearchTimer = unitClass.mHealDelay;
    } else {
        // Ids without entry work leave the goal's start time as it was, so the time conditions
        // keep counting across them.
        return;
    }
    // The goal is read again because the work above may have replaced or removed the one fetched
    // at the start. After going idle, for example, the next queued goal gets the fresh time that
    // Elapsed measures from.
    if (unit->mCurrentGoal != nullptr && !gWorldClearing)
        unit->mCurrentGoal->SetStartTime(static_cast<long>(VHSimulation().GetGameTime()));
}

long VHUnitClass::EvaluateConditionBody(VHUnitClass& unitClass, VHComplexUnit* unit,
                                        unsigned long condition)
{
    VHUnitGoal* const goal = unit->mActiveGoal;
    // The active goal is asked first, but its refusal is not final: the class still gives its own
    // answer below. The result 2 can come only from here, for an active goal that is not the
    // current one; the class itself answers 0 or 1.
    if (goal != nullptr && goal->EvaluateCondition(unit, condition))
        return goal == unit->mCurrentGoal ? 1 : 2;
    const int64_t kind = GoalKind(goal);
    VHComplexUnit* const attacker = unit->mLastAttacker;
    switch (condition) {
    case 2029: { // AttackMoveEnabled
        const VHUGLocation* const location = VHAsLocationGoal(goal);
        return Answer(kind == kVHGoalLocation && location != nullptr && unitClass.CanAttackMove() &&
                      !location->mForcedMove);
    }
    case 2035: return EnemyWithinMinimumRange(unitClass, unit, goal);
    case 2037: return Answer(attacker != nullptr && unit->GetConditionTarget() != nullptr);
    case 2039: // IsAttackerInRetaliationRange
        // Measures to the last attacker itself, whereas ShouldRetaliate measures to the condition
        // target. The two can differ for the same unit.
        return Answer(attacker != nullptr &&
                      VHUUGroundDistanceSquared(VHUUPositionOf(unit), VHUUPositionOf(attacker)) <
                          RetaliationDistanceSquared(unit));
    case 2040: return Answer(attacker != nullptr && unit->CanReachUnit(attacker));
    case 2041: return Answer(attacker != nullptr && CanDamage(unitClass, attacker));
    case 2043:
        return Answer(attacker != nullptr && attacker->mUnitClass->mFamily != kVHFamilyBuilding);
    case 2044: return Answer(unit->mReloadTimer == 0);
    // A queued location goal that is not forced overrides the behaviour record in this group: it
    // forbids fleeing here and returning in 2049, and grants targeting in 2047, free movement in
    // 2050 and pursuit in 2051.
    case 2045: return Answer(CanFlee(unit) && !VHIsLocationGoalQueued(unit));
    case 2047: return Answer(CanTargetEnemies(unit) || VHIsLocationGoalQueued(unit));
    case 2048: return EnemyInsideInitialContactSight(unit, goal);
    case 2049: return Answer(ReturnsToInitialContact(unit) && !VHIsLocationGoalQueued(unit));
    case 2050: {
        const VHUnitBehavior* const behavior = BehaviorOf(unit);
        return Answer((behavior != nullptr && behavior->CanMoveFreely(unitClass.mIsMelee)) ||
                      VHIsLocationGoalQueued(unit));
    }
    case 2051: {
        const VHUnitBehavior* const behavior = BehaviorOf(unit);
        return Answer((behavior != nullptr && behavior->mCanPursuePastInitialContactLOS != 0) ||
                      VHIsLocationGoalQueued(unit));
    }
    case 2052: return Answer(unit->mInitialYaw != kVHNoInitialYaw);
    case 2057: return Answer(goal == nullptr || AttacksDefenselessBuilding(goal));
    case 4008: // ResourceDepleted
    case 6001: return Answer(unit->mResourceAmount == 0);
    case 5000: return Answer(unit->mHitPoints < unit->mLastHitPoints);
    // Asking this condition has effects: it may give the unit an attack goal and restart its
    // search timer. It must not be evaluated just to look. Unlike 20002, it does not ask whether
    // the unit may target enemies.
    case 5004: return Answer(unitClass.AttackNearby(unit, goal));
    case 5009: // GoalIsLocation
    case 11001: return Answer(kind == kVHGoalLocation);
    case 5010: return Answer(kind == kVHGoalAttackUnit);
    case 5013: return Answer(unit->mPlayer != nullptr && unit->mPlayer->IsHuman());
    case 5014:
        return Answer(unit->mPlayer != nullptr &&
                      VHComputerPlayers().HasComputerPlayer(unit->mPlayer));
    case 5015: return Answer(VHIsEnemyWithinRange(unit));
    case 5016: return Answer(goal != nullptr && goal->mPlayerInitiated);
    case 5017: return Answer(kind == kVHGoalExplore);
    case 5018: return 1; // AlwaysTrue
    case 5020: return Answer(kind == kVHGoalCastCalamity);
    case 5021: return Answer(goal == nullptr || !goal->mPlayerInitiated);
    case 5022: return Answer(goal != nullptr);
    case 5023: return Answer(kind == kVHGoalAttackGround);
    // Elapsed uses a strict comparison, so a limit of 999 means a full 1000 ms have gone by; the
    // other three follow the same pattern.
    case 5024: return Elapsed(unit, 999);
    case 5025: return Elapsed(unit, 1999);
    case 5026: return Elapsed(unit, 2999);
    case 5029: return Elapsed(unit, 1499);
    case 5027: return LocationOffMap(unit);
    case 5028: return LocationWayOffMap(unit);
    case 6000: return Answer(unit->mAnimationFlag);
    case 6002: return Answer(unit->mRottingAwayTime == 0);
    case 8000: // MovePreparationComplete: a path has been handed to the unit
    case 8010: return Answer(!unit->mWaypoints.empty());
    case 8012: return Answer(unit->GetMaxVelocity() > kVHMovingSpeed);
    case 9000: return ObstacleDetected(unitClass, unit, goal);
    case 9004:
        if (!unit->mArrivedAtWaypoint)
            return 0;
        // The flag stays set after a yes; action 10003 clears it when the unit advances again.
        unit->mCollisionState = 0;
        return 1;
    case 9005: // NextWaypointRetrieved
        // With two waypoints the following one is already at hand. With one or none the path is
        // refreshed first, and then a single waypoint is enough.
        if (unit->mWaypoints.size() >= 2)
            return 1;
        unit->RefreshPath();
        return Answer(!unit->mWaypoints.empty());
    case 9006: // NoMoreWaypoints
        if (!unit->mWaypoints.empty())
            return 0;
        // The refresh is skipped only when the manager has an auto path for the unit and reports
        // it done. In any other state more waypoints may still come, so they are fetched before
        // the path is declared finished. Without a manager the empty list is final.
        if (gPathManager != nullptr &&
            (!gPathManager->HasAutoPath(unit) || !gPathManager->IsPathDone(unit))) {
            unit->RefreshPath();
            if (!unit->mWaypoints.empty())
                return 0;
        }
        unit->mCollisionState = 0;
        return 1;
    case 9013: return Answer(kind == kVHGoalPatrol);
    case 9016: return Answer(goal != nullptr && unit->ShouldMoveToNextAutoWaypoint());
    case 9017:
        // One waypoint alone does not prove it is the last; the path must also be done, or more
        // could be added behind it.
        return Answer(unit->mWaypoints.size() == 1 &&
                      (gPathManager == nullptr || gPathManager->IsPathDone(unit)));
    case 12014:
        return Answer(goal == nullptr ||
                      (goal->mKind != kVHGoalAttackUnit && goal->mKind != kVHGoalAttackGround));
    case 18000: return Answer(unitClass.mHealDelay != 0.0f && unit->mHealSearchTimer == 0.0f);
    case 19004: return Answer(unit->mGrowth < 1.0f);
    case 19005: return Answer(unit->mGrowth >= 1.0f);
    case 20000: // ShouldIRun
        if (!CanFlee(unit) || VHIsLocationGoalQueued(unit) || attacker == nullptr ||
            unit->GetConditionTarget() == nullptr)
            return 0;
        // An order from the player keeps the unit from running; with no goal, or with one it took
        // up itself, it may run.
        return Answer(goal == nullptr || !goal->mPlayerInitiated);
    case 20001: return ShouldRetaliate(unitClass, unit, goal);
    case 20002: // CanISeeEnemy
        if (!CanTargetEnemies(unit) && !VHIsLocationGoalQueued(unit))
            return 0;
        // The permission test comes first because this call can change the unit's goal, as in
        // 5004.
        return Answer(unitClass.AttackNearby(unit, goal));
    // An id that neither the goal nor the class knows counts as not met.
    default: return 0;
    }
}

bool VHUnitClass::AttackNearby(VHComplexUnit* unit, VHUnitGoal* goal)
{
    return sAttackNearby->Get<AttackNearbyFunction>()(*this, unit, goal);
}

bool VHUnitClass::AttackNearbyBody(VHUnitClass& unitClass, VHComplexUnit* unit, VHUnitGoal* goal)
{
    // This reads the unit's active goal and not the argument. EvaluateConditionBody passes the
    // active goal, so the two agree on calls from there.
    const VHUGLocation* const location = VHAsLocationGoal(unit->mActiveGoal);
    const bool attackMove = location != nullptr && !location->mForcedMove;
    // A unit on an unforced location goal searches even while its timer runs, so it does not walk
    // past enemies between searches. The early return leaves the timer alone.
    if (unit->mTargetSearchTimer > 0 && !attackMove)
        return false;
    VHComplexUnit* target = nullptr;
    // The search is centred on the unit unless it has noted a contact location, its behaviour
    // sends it back there and the player did not give the goal. In that case it is centred on the
    // contact, so each new target does not draw the unit farther away.
    if (unit->mInitialYaw == kVHNoInitialYaw || !ReturnsToInitialContact(unit) ||
        (goal != nullptr && goal->mPlayerInitiated)) {
        target = VHFindNearbyTarget(unit);
    } else {
        const GE3DPoint& contact = unit->mInitialContactLocation;
        target = VHFindTargetNear(unit, VHFloorToTile(contact.x), VHFloorToTile(contact.y), 1.0f);
    }
    if (target != nullptr) {
        const int64_t kind = GoalKind(unit->mActiveGoal);
        // These are the same three kinds as in KeepsGoal, tested here on the active goal. They
        // stay queued behind the attack, so the unit resumes its journey afterwards; other kinds
        // are not kept.
        const bool keep =
            kind == kVHGoalExplore || kind == kVHGoalLocation || kind == kVHGoalPatrol;
        unit->SetGoal(new VHUGAttackUnit(unit, target, false, false), keep, 0);
        if (unit->mPlayer != nullptr)
            unit->mPlayer->NoticeForeignUnit(target);
    }
    // The timer restarts whether or not a target was found; otherwise a unit with no enemy near
    // would search again at every evaluation.
    unit->mTargetSearchTimer = unitClass.mTargetSearchInterval;
    return target != nullptr;
}

bool VHIsLocationGoalQueued(VHComplexUnit* unit)
{
    // A unit without goal queues is answered here, before queue 0 is read.
    if (unit->GetNumGoalQueues() == 0)
        return false;
    for (VHUnitGoal* const goal : unit->GetQueueGoals(0)) {
        const VHUGLocation* const location = VHAsLocationGoal(goal);
        // The whole queue counts and not just the front, so a move waiting behind an attack still
        // gives the unit its attack-move permissions. Forced moves are passed over.
        if (location != nullptr && goal->mKind == kVHGoalLocation && !location->mForcedMove)
            return true;
    }
    return false;
}
