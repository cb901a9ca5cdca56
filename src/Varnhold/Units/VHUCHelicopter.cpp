// The helicopter kinds' shared flight rules and the plain helicopter.
#include "VHUCHelicopter.h"

#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUCAirplane.h"
#include "VHUCFlight.h"
#include "VHUGLocation.h"
#include "VHUUDropLocation.h"
#include "VHUURanges.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitSoundParameters.h"

namespace {

typedef void (*ActionBody)(VHUCHelicopter&, VHComplexUnit*);
// ActionChanged calls through this entry, and ActionBody must match the signature of
// ActionChangedBody.
VHModOverridable* const sActionChanged = gVHModOverridables.Add(
    "VHUCHelicopter::ActionChanged", kVHOverridableSimulation, &VHUCHelicopter::ActionChangedBody);

constexpr long kActionGetNextMoveWaypoint = 9000;

// The aim point at the drop location of an attack on a unit.
void AimAtTarget(VHComplexUnit* unit, GE3DPoint& destination)
{
    VHUnit* found = nullptr;
    GE3DPoint drop;
    VHFindDropLocation(unit, &found, &drop, nullptr);
    VHGetAimPoint(unit, &drop, &destination);
}

// Where "PrepareToMove" flies to; false without a goal.
bool GetDestination(const VHUnitClass& unitClass, VHComplexUnit* unit, long kind,
                    GE3DPoint& destination)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr)
        return false;
    const uint8_t goalKind = goal->GetKind();
    // Kind 2 takes the goal's own destination for every goal, even an attack. Kind 1 differs from
    // 0 in two ways: healing flies to the goal's location, and exploring keeps the goal's height.
    // The plain helicopter uses 0.
    if (kind == 2) {
        goal->GetDestination(unit, destination);
    } else if (kind == 1 && goalKind == kVHGoalHealUnit) {
        goal->GetGoalLocation(destination);
    } else if (goalKind == kVHGoalAttackUnit) {
        AimAtTarget(unit, destination);
    } else {
        // A calamity's destination is taken as the goal gives it: the caster's offset from its
        // target comes with the calamity casting.
        goal->GetDestination(unit, destination);
        if (kind == 0 && goalKind == kVHGoalExplore)
            destination.z = unitClass.mCruiseAltitude;
    }
    return true;
}

} // namespace

// Finds the height that clears every tile on the line from the unit to the point. With a cruise
// altitude of 10, tops of 3 and 7 and a point at 5, the result is 17, unless the maximum flight
// height is lower. Without a unit only the point's own height counts.
float VHGetHelicopterHeight(const VHUnitClass& unitClass, VHComplexUnit* unit,
                            const GE3DPoint& point)
{
    float height = point.z;
    if (unit != nullptr) {
        VHTileList tiles;
        VHFlightTileLine(unit, point, tiles);
        for (const U2DPoint<long>& tile : tiles) {
            float top = 0.0f;
            // Tiles whose top cannot be found do not raise the height.
            if (VHFlightTileTop(tile.mX, tile.mY, top) && unitClass.mCruiseAltitude + top > height)
                height = unitClass.mCruiseAltitude + top;
        }
    }
    return height < kVHMaxFlightHeight ? height : kVHMaxFlightHeight;
}

// Raises the unit on the spot, keeping its x and y, and records the height as the unit's own
// cruise altitude. The height comes from the class's GetHeightAt, so each class can apply its own
// rule.
void VHLiftHelicopter(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    GETransformation placement = unit->mPhysicalModel.mTransformation;
    GE3DPoint at = placement.GetPosition();
    const float height = unitClass.GetHeightAt(unit, at);
    at.z = height;
    placement.SetPosition(at);
    unit->SetTransformation(placement, true);
    unit->mCruiseAltitude = height;
}

bool VHHelicopterHasFallen(VHComplexUnit* unit)
{
    const VHTile* const tile =
        VHFlightTileAtTile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    // Without a tile the ground is taken as 0. The unit must be below the ground, not just level
    // with it, to count as fallen.
    const float ground = tile != nullptr ? tile->mElevation : 0.0f;
    return VHFlightPosition(unit).z < ground;
}

// True means the action is fully dealt with; on false the caller must still run
// HandleActionChanged. The destination is the kind that GetDestination expects.
bool VHHelicopterActionChanged(VHUnitClass& unitClass, VHComplexUnit* unit, long destination)
{
    switch (unit->GetActionID()) {
    case kVHActionIdle:
        // The general handling comes first, so that the flight animation set after it is the one
        // that stays.
        unitClass.HandleActionChanged(unit);
        unit->SetAnimation(kVHFlightAnimation, -1, false);
        return true;
    case kVHActionDying:
        VHPlayUnitDeathSound(unitClass, unit);
        unit->mPhysicsAction = kVHFlightCrashing;
        unit->SetAnimation(kVHFlightAnimation, -1, false);
        // A crashing helicopter must not go on following its waypoints.
        unit->DropPath();
        return true;
    case kVHActionPrepareToMove: {
        unit->mPhysicsAction = kVHFlightSearching;
        // The old way is dropped before the new one is sought. Without a goal the way stays empty,
        // and the move preparation does not count as complete.
        unit->DropPath();
        // The new way's first waypoint lies ahead: it is not reached yet.
        unit->mArrivedAtWaypoint = false;
        GE3DPoint target;
        if (GetDestination(unitClass, unit, destination, target))
            unitClass.PathToward(unit, VHFlightPosition(unit), target, false);
        unit->SetAnimation(kVHFlightAnimation, -1, false);
        return true;
    }
    case kActionGetNextMoveWaypoint:
        // A flight's way begins with the waypoint ahead of the unit (none for the place it starts
        // from), so that waypoint is dropped only once it is reached: a helicopter sent less than
        // one step away keeps its one waypoint and flies on to it instead of halting there with
        // an empty way.
        if (!unit->mArrivedAtWaypoint)
            return true;
        // The flag is used up here, so one arrival drops one waypoint; false then lets the general
        // handling move on to the next.
        unit->mArrivedAtWaypoint = false;
        return false;
    case kVHActionStop:
        unit->mPhysicsAction = kVHFlightStopping;
        unit->SetAnimation(kVHFlightAnimation, -1, false);
        return true;
    default: return false;
    }
}

// Returns -1 for conditions it does not know, because 0 is already a real answer, "not yet". The
// end of dying is judged by the unit's height, not by its animation.
long VHHelicopterCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (condition == kVHConditionMovePreparationComplete)
        return !unit->mWaypoints.empty();
    if (condition == kVHConditionDyingAnimationFinished)
        return VHHelicopterHasFallen(unit);
    return -1;
}

float VHUCHelicopter::GetHeightAt(VHComplexUnit* unit, const GE3DPoint& point)
{
    const float height = VHGetHelicopterHeight(*this, unit, point);
    // The class's cruise altitude is a floor applied after the maximum height, so it wins even if
    // it lies above that maximum.
    return height > mCruiseAltitude ? height : mCruiseAltitude;
}

void VHUCHelicopter::GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume,
                                        float* pan, float* pitch)
{
    VHUnitClass::GetSoundParameters(unit, sound, volume, pan, pitch);
    VHGetDopplerPitch(unit, sound, volume, pan, pitch);
}

void VHUCHelicopter::ActionChanged(VHComplexUnit* unit)
{
    sActionChanged->Get<ActionBody>()(*this, unit);
}

void VHUCHelicopter::ActionChangedBody(VHUCHelicopter& unitClass, VHComplexUnit* unit)
{
    if (unit != nullptr && !VHHelicopterActionChanged(unitClass, unit, 0))
        unitClass.HandleActionChanged(unit);
}

void VHUCHelicopter::UnitCreated(VHComplexUnit* unit)
{
    VHUnitClass::UnitCreated(unit);
    // Lifting follows the general creation, so a new helicopter starts at flying height and not on
    // the ground.
    VHLiftHelicopter(*this, unit);
}

void VHUCHelicopter::AddToTile(VHUnit* unit)
{
    VHFlightAddToTile(unit);
}

void VHUCHelicopter::RemoveFromTile(VHUnit* unit)
{
    VHFlightRemoveFromTile(unit);
}

long VHUCHelicopter::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit == nullptr)
        return 0;
    const long answer = VHHelicopterCondition(unit, condition);
    // Only a negative answer goes on to the general conditions; a 0 is final.
    return answer >= 0 ? answer : VHUnitClass::EvaluateCondition(unit, condition);
}

void VHUCHelicopter::Update(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // Taken before the flight step and the regeneration, so it keeps the hit points the unit had
    // when this update began.
    unit->mLastHitPoints = unit->mHitPoints;
    VHFlightTick(*this, unit, static_cast<long>(unit->mPhysicalModel.mFrame));
    // The player's version of the class takes precedence, even with a value of 0: a base rate of 2
    // and a player rate of 0 give no regeneration.
    const int64_t regeneration =
        unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mRegeneration : mRegeneration;
    if (regeneration > 0)
        Regenerate(unit);
    Fn157269(unit);
}
