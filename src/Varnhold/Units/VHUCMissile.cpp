/*
 * Flies one missile from creation to its strike, with the flight state kept in the unit and not in
 * the class. UnitCreated and LaunchProjectile put it at rest; Update then steps it and runs down
 * mFlightTime, and until that reaches 0 CheckGroundImpact does nothing. EvaluateCondition answers
 * the ground and water triggers through the two impact checks, and ActionChanged does the entry
 * work of a new action, the strike included. Five methods only fetch a body through a registered
 * handle and call it; the static body functions hold the behaviour registered here.
 */
#include "VHUCMissile.h"
#include "VHUCProjectileShared.h"

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUUFootprints.h"
#include "VHUUTileGeometry.h"
#include "VHUnitAction.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// Each signature has to match the static body registered below, because the type is named again at
// the call through Get. The unit class is an explicit first argument, since a static body has no
// this.
typedef void (*UnitBody)(VHUCMissile&, VHComplexUnit*);
typedef long (*ConditionBody)(VHUCMissile&, VHComplexUnit*, unsigned long);
typedef bool (*ImpactBody)(VHUCMissile&, VHComplexUnit*);
typedef bool (*LaunchBody)(VHUCMissile&, VHComplexUnit*, const GE3DPoint&);

VHModOverridable* const sActionChanged = gVHModOverridables.Add(
    "VHUCMissile::ActionChanged", kVHOverridableSimulation, &VHUCMissile::ActionChangedBody);
VHModOverridable* const sEvaluateCondition =
    gVHModOverridables.Add("VHUCMissile::EvaluateCondition", kVHOverridableSimulation,
                           &VHUCMissile::EvaluateConditionBody);
VHModOverridable* const sLaunchProjectile = gVHModOverridables.Add(
    "VHUCMissile::LaunchProjectile", kVHOverridableSimulation, &VHUCMissile::LaunchProjectileBody);
VHModOverridable* const sUpdate = gVHModOverridables.Add(
    "VHUCMissile::Update", kVHOverridableSimulation, &VHUCMissile::UpdateBody);
VHModOverridable* const sCheckGroundImpact =
    gVHModOverridables.Add("VHUCMissile::CheckGroundImpact", kVHOverridableSimulation,
                           &VHUCMissile::CheckGroundImpactBody);

constexpr int64_t kActionDying = 6000;
constexpr int64_t kActionAdvance = 10003;
constexpr int64_t kActionSelectNewTarget = 14000;
constexpr unsigned long kTriggerHitGround = 14001;
constexpr unsigned long kTriggerHitWater = 14002;
constexpr long kAnimationFlying = 13;
// A missile this close to its goal (squared) no longer follows the terrain down.
constexpr double kNearGoalSquared = 2.25;
// The height above the ground at which a missile flies toward a unit.
constexpr float kUnitApproachLift = 0.3f;
// Missiles launched by this unit type never follow the terrain.
constexpr int64_t kUnitTypeNoTerrainFollowing = 67;
// More linked parts than a chain can hold: a damaged chain that loops ends here.
constexpr unsigned long kMaxChainParts = 4096;

long PlayerMissileRole()
{
    // Looked up on the first call and then kept, so the role must be known by that time.
    static const long sRole = VHUnitRoleFind("player_missile");
    return sRole;
}

bool IsOnPartTiles(const VHComplexUnit* part, int64_t x, int64_t y)
{
    // A part without a class counts as one tile. A class of size 3 at (10, 20) covers x 10 to 12
    // and y 20 to 22, so the part's tile is the low corner of its footprint.
    const int64_t size = part->mUnitClass != nullptr ? part->mUnitClass->mTileSize : 1;
    if (size <= 1)
        return part->mTile != nullptr && part->mTileX == x && part->mTileY == y;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    for (int64_t cx = part->mTileX; cx < part->mTileX + size; ++cx) {
        for (int64_t cy = part->mTileY; cy < part->mTileY + size; ++cy) {
            if (cx != x || cy != y)
                continue;
            // A cell matches at most once, so the answer is final here; without a world it is no.
            return map != nullptr &&
                   map->GetTileAtLocation(static_cast<long>(cx), static_cast<long>(cy)) != nullptr;
        }
    }
    return false;
}

} // namespace

bool VHIsOnTargetTiles(VHUnit* unit, VHUnit* target)
{
    if (unit == nullptr || target == nullptr || unit->mTile == nullptr)
        return false;
    const int64_t x = unit->mTileX;
    const int64_t y = unit->mTileY;
    VHComplexUnit* part = target->mComplexUnit;
    if (part == nullptr)
        return target->mTile != nullptr && target->mTileX == x && target->mTileY == y;
    unsigned long steps = 0;
    // Running to the end of mNextPart first lets the walk over mLinkedPart start at the tail,
    // whichever part the target happens to be.
    while (part->mNextPart != nullptr && ++steps < kMaxChainParts)
        part = part->mNextPart;
    steps = 0;
    for (; part != nullptr && steps < kMaxChainParts; part = part->mLinkedPart, ++steps) {
        if (IsOnPartTiles(part, x, y))
            return true;
    }
    return false;
}

void VHUCMissile::ActionChanged(VHComplexUnit* unit)
{
    sActionChanged->Get<UnitBody>()(*this, unit);
}

void VHUCMissile::ActionChangedBody(VHUCMissile& unitClass, VHComplexUnit* unit)
{
    const int64_t action = unit->GetActionID();
    if (action == kActionSelectNewTarget) {
        // VHFollowTargetHolder is tried for an attack on a unit and for nothing else; if it
        // succeeds, the missile flies on.
        if (!VHIsAttackUnitGoal(unit->mCurrentGoal) || VHFollowTargetHolder(unit))
            return;
        // A missile whose target died dies at once.
        unit->StartAction(static_cast<long>(kActionDying));
        // Comes back to this function with the action now dying and so reaches the strike branch.
        // The call goes through the method, not the body, so a replaced body sees the death too.
        unitClass.ActionChanged(unit);
    } else if (action == kActionDying) {
        VHStrikeWithProjectile(unitClass, unit);
        VHEndAttackOnUnit(unitClass, unit);
    } else {
        unitClass.HandleActionChanged(unit);
    }
}

void VHUCMissile::UnitCreated(VHComplexUnit* unit)
{
    VHUnitClass::UnitCreated(unit);
    if (unit == nullptr)
        return;
    unit->mInitialContactLocation = unit->mPhysicalModel.mTransformation.GetPosition();
    const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
    const float capped = upgrade != nullptr ? upgrade->mMinAccelerationOrVelocity : 0.0f;
    unit->mVelocity = 0.0f;
    // Without an upgrade record, or with a value of 0 or less, the step value is 0 and so not
    // negative.
    unit->mStepValue = capped > 0.0f ? capped : 0.0f;
    if (HasRole(PlayerMissileRole()))
        return;
    unit->SetAnimation(kAnimationFlying, true);
    unit->StartAction(static_cast<long>(kActionAdvance));
    ActionChanged(unit);
}

void VHUCMissile::AddToRegion(VHUnit*) {}

void VHUCMissile::RemoveFromRegion(VHUnit*) {}

long VHUCMissile::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    return sEvaluateCondition->Get<ConditionBody>()(*this, unit, condition);
}

long VHUCMissile::EvaluateConditionBody(VHUCMissile& unitClass, VHComplexUnit* unit,
                                        unsigned long condition)
{
    if (condition == kTriggerHitGround)
        return unitClass.CheckGroundImpact(unit) ? 1 : 0;
    if (condition == kTriggerHitWater)
        return unitClass.CheckWaterImpact(unit) ? 1 : 0;
    const long answer = VHEvaluateProjectileTrigger(unitClass, unit, condition, true);
    // The base answer means that the shared projectile triggers did not decide. The base is called
    // by its qualified name, because a plain virtual call would return to this override and
    // recurse without end.
    return answer != kVHProjectileBaseAnswer
               ? answer
               : unitClass.VHUnitClass::EvaluateCondition(unit, condition);
}

bool VHUCMissile::LaunchProjectile(VHComplexUnit* unit, const GE3DPoint& target)
{
    return sLaunchProjectile->Get<LaunchBody>()(*this, unit, target);
}

bool VHUCMissile::LaunchProjectileBody(VHUCMissile&, VHComplexUnit* unit, const GE3DPoint&)
{
    if (unit == nullptr)
        return false;
    const VHUnitClass* const launching = unit->mProjectileClass;
    GETransformation climb;
    climb.SetOrientationYPR(0.0f, launching != nullptr ? launching->mLaunchPitch : 0.0f, 0.0f);
    GETransformation transformation;
    // The pitch is applied to the transformation the unit already has, so its position and heading
    // must be set before the launch; the target point plays no part.
    unit->mPhysicalModel.mTransformation.Apply(climb, transformation);
    long x = 0;
    long y = 0;
    VHUpdateUnitTile(transformation, unit, &x, &y);
    unit->mFlightTime = launching != nullptr ? launching->mMissileDelayTime : 0;
    const VHUnitClassUpgrade* const own = unit->mPlayerUnitClass;
    const float capped = own != nullptr ? own->mMinAccelerationOrVelocity : 0.0f;
    unit->mVelocity = 0.0f;
    unit->mStepValue = capped > 0.0f ? capped : 0.0f;
    return true;
}

void VHUCMissile::Update(VHComplexUnit* unit)
{
    sUpdate->Get<UnitBody>()(*this, unit);
}

void VHUCMissile::UpdateBody(VHUCMissile& unitClass, VHComplexUnit* unit)
{
    VHStepProjectile(unitClass, unit);
    if (unit->mFlightTime != 0) {
        // At least 1 is taken off, so a tick length of 0 cannot freeze the delay. A delay of 120
        // with a tick of 50 runs 120, 70, 20, 0; the clamp matters because CheckGroundImpactBody
        // tests for exactly 0.
        const int64_t tick = VHUnitTickLength() > 1 ? VHUnitTickLength() : 1;
        unit->mFlightTime = unit->mFlightTime > tick ? unit->mFlightTime - tick : 0;
    }
}

void VHUCMissile::UpdateEffects(VHComplexUnit* unit)
{
    if (unit->mHitPoints > 0)
        VHUpdateProjectileTrail(*this, unit);
}

bool VHUCMissile::CheckGroundImpact(VHComplexUnit* unit)
{
    return sCheckGroundImpact->Get<ImpactBody>()(*this, unit);
}

// Moves the unit as well as answering, so evaluating the ground trigger can change the missile's
// height and tile.
bool VHUCMissile::CheckGroundImpactBody(VHUCMissile&, VHComplexUnit* unit)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr || unit->mFlightTime != 0)
        return false;
    const bool attackGround = goal->GetKind() == kVHGoalAttackGround;
    // Within 1.5 of its goal (2.25 squared) the missile may leave the terrain's height to reach
    // it. An attack on the ground skips this test, since touching the ground is its hit.
    if (!attackGround) {
        GE3DPoint location;
        goal->GetGoalLocation(location);
        if (unit->DistanceSquared3D(location) <= kNearGoalSquared)
            return false;
    }
    float lift = 0.0f;
    // The target may be null here: VHIsOnTargetTiles then answers no and the lift applies.
    if (VHIsAttackUnitGoal(goal) && !VHIsOnTargetTiles(unit, goal->GetTargetUnit()))
        lift = kUnitApproachLift;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return false;
    const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
    GE3DPoint ground;
    map->GetGroundPoint(at, ground);
    const VHUnitClass* const launching = unit->mProjectileClass;
    // Ground below 0 is not followed. Over ground at 1.0 with a lift of 0.3, a missile at 1.2 is
    // corrected and one at 1.4 is left alone.
    if (ground.z < 0.0f || at.z >= ground.z + lift ||
        (launching != nullptr && launching->mUnitType == kUnitTypeNoTerrainFollowing))
        return false;
    unit->PlaceOnGround(at);
    // Read back after the unit was put on the ground, so the lift is added to that height and not
    // to the old one.
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    GE3DPoint raised = transformation.GetPosition();
    raised.z += lift;
    transformation.SetPosition(raised);
    long x = 0;
    long y = 0;
    VHUpdateUnitTile(transformation, unit, &x, &y);
    return attackGround;
}

bool VHUCMissile::CheckWaterImpact(VHComplexUnit* unit)
{
    return VHCheckProjectileWater(*this, unit);
}
