// Ballistic shots and what they share with missiles: the strike triggers, the hit dealt when the
// shot starts dying, and the following of a target that was loaded into another unit.
#include "VHUCProjectile.h"
#include "VHUCProjectileShared.h"

#include "SESoundManager.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPhysicsModel.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSoundObject.h"
#include "VHTile.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUUFootprints.h"
#include "VHUURanges.h"
#include "VHUUTargetSearch.h"
#include "VHUnitAction.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitSoundParameters.h"
#include "VHWorld.h"

namespace {

// The types with which the public methods fetch their registered bodies. They must match the
// static body functions of the class, which take the unit class as an explicit first argument.
typedef void (*UnitBody)(VHUCProjectile&, VHComplexUnit*);
typedef long (*ConditionBody)(VHUCProjectile&, VHComplexUnit*, unsigned long);
typedef bool (*ImpactBody)(VHUCProjectile&, VHComplexUnit*);

// The public method calls through this handle rather than naming the body, which is what makes the
// body overridable. The three registrations below work the same way.
VHModOverridable* const sActionChanged = gVHModOverridables.Add(
    "VHUCProjectile::ActionChanged", kVHOverridableSimulation, &VHUCProjectile::ActionChangedBody);
VHModOverridable* const sEvaluateCondition =
    gVHModOverridables.Add("VHUCProjectile::EvaluateCondition", kVHOverridableSimulation,
                           &VHUCProjectile::EvaluateConditionBody);
VHModOverridable* const sUpdate = gVHModOverridables.Add(
    "VHUCProjectile::Update", kVHOverridableSimulation, &VHUCProjectile::UpdateBody);
VHModOverridable* const sCheckGroundImpact =
    gVHModOverridables.Add("VHUCProjectile::CheckGroundImpact", kVHOverridableSimulation,
                           &VHUCProjectile::CheckGroundImpactBody);

constexpr int64_t kCategoryBomb = 11;
// Actions and triggers are separate sets of numbers that overlap: 14000 selects a new target as an
// action but reports a struck unit as a trigger.
constexpr int64_t kActionDying = 6000;
constexpr int64_t kActionUnitRotting = 6002;
constexpr int64_t kActionDead = 6003;
constexpr int64_t kActionAdvance = 10003;
constexpr int64_t kActionSelectNewTarget = 14000;
constexpr unsigned long kTriggerDyingAnimationFinished = 6000;
constexpr unsigned long kTriggerResourcesRottedAway = 6001;
constexpr unsigned long kTriggerUnitRottedAway = 6002;
constexpr unsigned long kTriggerHitUnit = 14000;
constexpr unsigned long kTriggerHitGround = 14001;
constexpr unsigned long kTriggerHitWater = 14002;
constexpr unsigned long kTriggerTargetNoLongerValid = 14003;
constexpr unsigned long kTriggerNewTargetSelected = 14004;
constexpr long kAnimationDying = 4;
constexpr long kAnimationRotting = 5;
constexpr long kAnimationFlying = 13;
constexpr int64_t kPhysicsActionDying = 2;
// A shot from a tower or wall ignores the ground while it is younger than this (ms), launched from
// at least this height.
constexpr int64_t kHighLaunchGrace = 1000;
constexpr float kHighLaunchHeight = 3.0f;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

GE3DPoint PositionOf(const VHComplexUnit* unit)
{
    return unit->mPhysicalModel.mTransformation.GetPosition();
}

float TileHeight(const VHTile* tile)
{
    return tile != nullptr ? tile->mElevation : 0.0f;
}

// Whether a class's effect is drawn at the current effects detail: a presentation gate, which
// changes no simulated state.
bool Shows(const VHGraphicEffect* effect)
{
    return effect != nullptr && effect->mDetailLevel <= VHPresentation().GetEffectDetail();
}

} // namespace

void VHLaunchAlong(VHComplexUnit* unit, const VHUnitClassUpgrade* launching, float pitch)
{
    const float speed = launching != nullptr ? launching->mLaunchSpeed : 0.0f;
    const VHUnitClassUpgrade* const own = unit->mPlayerUnitClass;
    const float capped = own != nullptr ? own->mMinAccelerationOrVelocity : 0.0f;
    // Only the horizontal share of the launch speed is kept: at speed 20 and a pitch whose cosine
    // is 0.5 the velocity is 10. Without a launching class the speed is 0.
    unit->mVelocity = UMCos(pitch) * speed;
    // The unit's own class sets a lower bound here, so a velocity of 10 against a bound of 12
    // steps with 12.
    unit->mStepValue = unit->mVelocity > capped ? unit->mVelocity : capped;
    // The orientation is set on a copy, and VHUpdateUnitTile receives that copy together with the
    // unit. The tile it reports is not needed here.
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    transformation.SetOrientationYPR(unit->mYawPitchRoll);
    long x = 0;
    long y = 0;
    VHUpdateUnitTile(transformation, unit, &x, &y);
}

namespace {

int64_t TickAtLeastOne()
{
    // A tick of 0 would leave the flight time standing still, and the launch grace measured by it
    // would not end.
    const int64_t tick = VHUnitTickLength();
    return tick > 1 ? tick : 1;
}

} // namespace

bool VHIsAttackUnitGoal(const VHUnitGoal* goal)
{
    return goal != nullptr && goal->GetKind() == kVHGoalAttackUnit;
}

void VHSetAttackGroundGoal(VHComplexUnit* unit, const GE3DPoint& point)
{
    unit->SetGoal(new VHUGAttackGround(point, false), false, 0);
}

void VHStepProjectile(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    // Taken before the model step, so it holds the hit points with which the tick began.
    unit->mLastHitPoints = unit->mHitPoints;
    if (unitClass.mPhysicsModel != nullptr && unit->mTileX != kRTSOffMap)
        unitClass.mPhysicsModel->Step(unit);
    unitClass.UpdateEffects(unit);
    unitClass.RefreshSound(unit);
    if (unit->GetActionID() == kActionUnitRotting) {
        const int64_t tick = VHUnitTickLength();
        // Stops at 0: with 30 left and a tick of 50 the timer becomes 0, not -20.
        unit->mRottingAwayTime = unit->mRottingAwayTime > tick ? unit->mRottingAwayTime - tick : 0;
    }
}

void VHUpdateProjectileTrail(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    if (unit->mVelocity != 0.0f && Shows(unitClass.mTrailEffect))
        unitClass.UpdateTrail(unit);
}

void VHUpdateProjectileRipples(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    if (Shows(unitClass.mRippleEffect))
        unitClass.UpdateRipples(unit);
}

void VHStrikeWithProjectile(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    // Where the shot ends: a splash on the water, or its death effect on the ground (a shot below
    // its tile's surface is first set on the ground, whatever is drawn).
    const GE3DPoint at = PositionOf(unit);
    const float tileHeight = TileHeight(unit->mTile);
    // A shot that still has a unit as its goal gets no splash even over water; it takes the death
    // effect below, as does a class without a splash effect.
    if (at.z < 0.0f && tileHeight < 0.0f && !VHIsAttackUnitGoal(unit->mCurrentGoal) &&
        unitClass.mSplashEffect != nullptr) {
        // The detail test stays inside the branch. In the outer condition it would let a display
        // setting choose the other branch, which can move the shot and so change the simulation.
        if (Shows(unitClass.mSplashEffect))
            VHPresentation().CreatePlacedEffect(GE3DPoint(at.x, at.y, 0.0f),
                                                unitClass.mSplashEffect);
    } else if (unitClass.mDeathEffect != nullptr) {
        const VHMap* const map = WorldMap();
        if (at.z < tileHeight && map != nullptr) {
            GE3DPoint ground;
            map->GetGroundPoint(at, ground);
            unit->mPhysicalModel.mTransformation.SetPosition(ground);
        }
        if (Shows(unitClass.mDeathEffect))
            VHPresentation().CreateUnitEffect(unit, unitClass.mDeathEffect);
    }
    VHPlayUnitDeathSound(unitClass, unit);
    unit->mPhysicsAction = kPhysicsActionDying;
    unit->SetAnimation(kAnimationDying, true);
    unit->DropPath();
    // The hit itself, and any area damage, come from the shot's own firing.
    unitClass.FireShot(unit);
}

void VHEndAttackOnUnit(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    if (!VHIsAttackUnitGoal(unit->mCurrentGoal))
        return;
    // ActionChanged follows the new action explicitly so that the class reacts to it at once. When
    // ActionChangedBody is the caller, this is a nested call that ends in HandleActionChanged, as
    // the dead action has no branch of its own there.
    unit->StartAction(static_cast<long>(kActionDead));
    unitClass.ActionChanged(unit);
}

bool VHFollowTargetHolder(VHComplexUnit* unit)
{
    // True means that the target lives and the shot keeps its attack on a unit, redirected or not.
    // False tells the caller that there is nothing to follow.
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (!VHIsAttackUnitGoal(goal))
        return false;
    VHUnit* const target = goal->GetTargetUnit();
    if (target == nullptr || target->mHitPoints <= 0)
        return false;
    VHComplexUnit* const holder =
        target->mComplexUnit != nullptr ? target->mComplexUnit->mHolder : nullptr;
    // The cast rests on the goal kind tested above. A target that is not loaded has no holder, and
    // the goal stays as it is.
    if (holder != nullptr)
        static_cast<VHUGAttackUnit*>(goal)->SetTarget(holder);
    return true;
}

bool VHCheckProjectileWater(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    const GE3DPoint at = PositionOf(unit);
    const VHTile* const tile = unit->mTile;
    // A height of exactly 0 already counts as reaching the water. Terrain the class can move on is
    // no obstacle, so there the shot flies on.
    if (at.z > 0.0f || tile == nullptr ||
        unitClass.CanMoveOnTerrain(unit, static_cast<long>(tile->mTerrainType)))
        return false;
    VHSetAttackGroundGoal(unit, GE3DPoint(at.x, at.y, 0.0f));
    return true;
}

long VHEvaluateProjectileTrigger(VHUnitClass& unitClass, VHComplexUnit* unit,
                                 unsigned long condition, bool anyStruckUnit)
{
    // The base answer is a marker, not a result: it tells the caller to ask its base class. With
    // anyStruckUnit set, a struck unit becomes the goal even if its class is not targetable.
    VHUnitGoal* const goal = unit->mCurrentGoal;
    switch (condition) {
    case kTriggerDyingAnimationFinished:
    case kTriggerResourcesRottedAway:
    // A shot that attacks a unit answers yes at once and waits for no animation or timer; with
    // another goal the base decides.
    case kTriggerUnitRottedAway: return VHIsAttackUnitGoal(goal) ? 1 : kVHProjectileBaseAnswer;
    case kTriggerHitUnit: {
        VHUnit* const struck = unitClass.FindImpactUnit(unit);
        if (struck == nullptr)
            return 0;
        // The goal changes only for an accepted unit, but the answer is yes either way, so
        // striking an untargetable unit still counts as a hit.
        if (anyStruckUnit || VHUUGetIsUnitClassTargetable(struck->mUnitClass))
            unit->SetGoal(new VHUGAttackUnit(unit, struck, false, false), false, 0);
        return 1;
    }
    case kTriggerTargetNoLongerValid: {
        if (!VHIsAttackUnitGoal(goal))
            return 0;
        const VHUnit* const target = goal->GetTargetUnit();
        if (target == nullptr)
            return 0;
        // A loaded target is reported as no longer valid although it lives; the action that
        // selects a new target then turns the shot to the holder.
        const bool loaded =
            target->mComplexUnit != nullptr && target->mComplexUnit->mHolder != nullptr;
        return target->mHitPoints <= 0 || loaded ? 1 : 0;
    }
    // The selection is completed within ActionChangedBody, so nothing is left to wait for.
    case kTriggerNewTargetSelected: return 1;
    default: return kVHProjectileBaseAnswer;
    }
}

void VHUCProjectile::ActionChanged(VHComplexUnit* unit)
{
    sActionChanged->Get<UnitBody>()(*this, unit);
}

void VHUCProjectile::ActionChangedBody(VHUCProjectile& unitClass, VHComplexUnit* unit)
{
    const int64_t action = unit->GetActionID();
    if (action == kActionDying) {
        // The strike comes first because it reads the current goal and fires the shot; only then
        // are the hit points cleared and an attack on a unit moved straight on to the dead action.
        VHStrikeWithProjectile(unitClass, unit);
        if (VHModHandles(kVHModEventProjectileHit))
            VHMod().AnnounceProjectileHit(unit);
        // Zero hit points also end the trail and ripples, since UpdateEffects returns early on
        // them.
        unit->mHitPoints = 0;
        VHEndAttackOnUnit(unitClass, unit);
    } else if (action == kActionSelectNewTarget) {
        if (!VHIsAttackUnitGoal(unit->mCurrentGoal) || VHFollowTargetHolder(unit))
            return;
        // The target died: the shot goes on to the corner of the target's tile.
        const VHUnit* const target = unit->mCurrentGoal->GetTargetUnit();
        if (target == nullptr)
            return;
        const VHMap* const map = WorldMap();
        const long x = static_cast<long>(target->mTileX);
        const long y = static_cast<long>(target->mTileY);
        const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
        // Tile numbers serve as coordinates: a target on tile (12, 7) gives the point (12.0, 7.0)
        // at that tile's elevation, or at height 0 if no tile is found.
        VHSetAttackGroundGoal(
            unit, GE3DPoint(static_cast<float>(x), static_cast<float>(y), TileHeight(tile)));
    } else if (action == kActionUnitRotting) {
        unit->SetAnimation(kAnimationRotting, true);
        // VHStepProjectile counts this down while the rotting action lasts.
        unit->mRottingAwayTime = unitClass.mRottingTime;
    } else {
        unitClass.HandleActionChanged(unit);
    }
}

void VHUCProjectile::UnitCreated(VHComplexUnit* unit)
{
    VHUnitClass::UnitCreated(unit);
    if (unit == nullptr)
        return;
    unit->mInitialContactLocation = PositionOf(unit);
    const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
    const float velocity = upgrade != nullptr ? upgrade->mMaxVelocity : 0.0f;
    const float capped = upgrade != nullptr ? upgrade->mMinAccelerationOrVelocity : 0.0f;
    // Starting values only; LaunchProjectile sets the velocity and the step value again from the
    // launch speed and pitch.
    unit->mVelocity = velocity;
    unit->mStepValue = velocity > capped ? velocity : capped;
    unit->SetAnimation(kAnimationFlying, true);
    unit->StartAction(static_cast<long>(kActionAdvance));
    ActionChanged(unit);
}

// Empty together with RemoveFromRegion, so the two stay in balance.
void VHUCProjectile::AddToRegion(VHUnit*) {}

void VHUCProjectile::RemoveFromRegion(VHUnit*) {}

long VHUCProjectile::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    return sEvaluateCondition->Get<ConditionBody>()(*this, unit, condition);
}

long VHUCProjectile::EvaluateConditionBody(VHUCProjectile& unitClass, VHComplexUnit* unit,
                                           unsigned long condition)
{
    // Asking about ground or water has an effect: a yes may already have replaced the shot's goal
    // with an attack on a point. Both go through virtual methods, so a derived class can change
    // the test.
    if (condition == kTriggerHitGround)
        return unitClass.CheckGroundImpact(unit) ? 1 : 0;
    if (condition == kTriggerHitWater)
        return unitClass.CheckWaterImpact(unit) ? 1 : 0;
    const long answer = VHEvaluateProjectileTrigger(unitClass, unit, condition, false);
    // The qualified name reaches the base version directly. An unqualified call would be virtual,
    // come back to this body and recurse without end.
    return answer != kVHProjectileBaseAnswer
               ? answer
               : unitClass.VHUnitClass::EvaluateCondition(unit, condition);
}

bool VHUCProjectile::LaunchProjectile(VHComplexUnit* unit, const GE3DPoint& target)
{
    if (unit == nullptr)
        return false;
    const GE3DPoint at = PositionOf(unit);
    VHUnitClassUpgrade* const launching =
        VHGetPlayerUnitClass(unit->mPlayer, unit->mProjectileClass);
    // The arc is the launcher's: its class's projectile pulls the shot down. A shot placed without
    // a launcher flies its own straight line.
    VHComplexUnit* const launcher =
        unit->mLauncher != nullptr && unit->mLauncher->mComplexUnit != nullptr
            ? unit->mLauncher->mComplexUnit
            : unit;
    float pitch = 0.0f;
    // An aim point out of reach does not stop the launch. The shot leaves with the pitch written
    // here, or level if none was written, and the caller learns of it from the return value.
    const bool reachable = VHGetBallisticPitch(launcher, launching, &at, &target, &pitch);
    const float yaw = unit->GetHeading();
    // The flight time and the start point are renewed at each launch because CheckGroundImpactBody
    // weighs them together for its grace period.
    unit->mFlightTime = 0;
    unit->mYawPitchRoll = GEOrientation(yaw, pitch, 0.0f);
    unit->mProjectileStart = at;
    VHLaunchAlong(unit, launching, pitch);
    return reachable;
}

void VHUCProjectile::Update(VHComplexUnit* unit)
{
    sUpdate->Get<UnitBody>()(*this, unit);
}

void VHUCProjectile::UpdateBody(VHUCProjectile& unitClass, VHComplexUnit* unit)
{
    VHStepProjectile(unitClass, unit);
    unit->mFlightTime += TickAtLeastOne();
}

void VHUCProjectile::UpdateEffects(VHComplexUnit* unit)
{
    if (unit->mHitPoints <= 0)
        return;
    VHUpdateProjectileTrail(*this, unit);
    VHUpdateProjectileRipples(*this, unit);
}

bool VHUCProjectile::CheckGroundImpact(VHComplexUnit* unit)
{
    return sCheckGroundImpact->Get<ImpactBody>()(*this, unit);
}

bool VHUCProjectile::CheckGroundImpactBody(VHUCProjectile& unitClass, VHComplexUnit* unit)
{
    // Both limits are inclusive: a shot launched from height 3.0 still ignores the ground at an
    // age of 1000 and is tested at 1001, while one launched from 2.9 is tested from the start.
    // Bombs get no grace.
    if (unitClass.mCategory != kCategoryBomb && unit->mProjectileStart.z >= kHighLaunchHeight &&
        unit->mFlightTime <= kHighLaunchGrace)
        return false;
    const GE3DPoint at = PositionOf(unit);
    const VHMap* const map = WorldMap();
    // The tile's flat elevation serves when the position lies on no map tile; otherwise the ground
    // point at the exact position replaces it.
    GE3DPoint ground(at.x, at.y, TileHeight(unit->mTile));
    if (map != nullptr &&
        map->GetTileAtLocation(VHFloorToTile(at.x), VHFloorToTile(at.y)) != nullptr)
        map->GetGroundPoint(at, ground);
    if (at.z > ground.z)
        return false;
    // A shot aimed at a building or wall that comes down on its footprint strikes it.
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (VHIsAttackUnitGoal(goal)) {
        VHUnit* const target = goal->GetTargetUnit();
        VHUnitClass* const targetClass = target != nullptr ? target->mUnitClass : nullptr;
        if (targetClass != nullptr && (targetClass->IsLandBuilding() || targetClass->mInSet9)) {
            // The footprint is a square that starts at the target's tile: size 3 at (10, 20)
            // covers 10 to 12 and 20 to 22, so a shot on (13, 21) misses it. A strike inside
            // returns with the goal untouched and remains an attack on that unit.
            const int64_t size = targetClass->mTileSize;
            if (unit->mTileX >= target->mTileX && unit->mTileX <= target->mTileX + size - 1 &&
                unit->mTileY >= target->mTileY && unit->mTileY <= target->mTileY + size - 1)
                return true;
        }
    }
    // Shots aimed at units without such a footprint also end here once they are down, so their
    // goal becomes the place where they landed.
    VHSetAttackGroundGoal(unit, ground);
    return true;
}

bool VHUCProjectile::CheckWaterImpact(VHComplexUnit* unit)
{
    // Launch height plays no part here, unlike the ground test: a shot that is not a bomb ignores
    // water until it is older than 1000 ms.
    if (mCategory != kCategoryBomb && unit->mFlightTime <= kHighLaunchGrace)
        return false;
    return VHCheckProjectileWater(*this, unit);
}
