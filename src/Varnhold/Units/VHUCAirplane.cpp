// The airplane's per-tick update, its heights, triggers, arrival test and tile entries.
#include "VHUCAirplane.h"

#include <cmath>

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUCFlight.h"
#include "VHUGAttackUnit.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClassServices.h"
#include "VHUnitGoal.h"
#include "VHUnitSoundParameters.h"
#include "VHWorld.h"

namespace {

// The target the flight state steers at: the next waypoint, else the current goal's point; false
// when there is neither.
bool GetFlightTarget(VHComplexUnit* unit, GE3DPoint& target)
{
    // A waypoint wins over the goal, so the unit follows its path before it heads for the target
    // itself.
    if (unit->GetNextWaypointPoint(target) == keseOK)
        return true;
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr)
        return false;
    switch (goal->GetKind()) {
    case kVHGoalLocation:
    case kVHGoalAttackGround:
    case kVHGoalPatrol:
    case kVHGoalExplore: goal->GetGoalLocation(target); return true;
    case kVHGoalAttackUnit: {
        VHUnit* const victim = goal->GetTargetUnit();
        if (victim == nullptr)
            return false;
        if (victim->mComplexUnit != nullptr) {
            victim->mComplexUnit->GetPosition(target);
        } else {
            // A victim without a complex unit has only tile coordinates, so the centre of its tile
            // is used: tile (10, 7) gives (10.5, 7.5).
            target = GE3DPoint(static_cast<float>(victim->mTileX) + 0.5f,
                               static_cast<float>(victim->mTileY) + 0.5f,
                               victim->mTile != nullptr ? victim->mTile->mElevation : 0.0f);
        }
        return true;
    }
    default: return false;
    }
}

} // namespace

// Keeps the point's clearance over its own ground along the tiles the unit is to cross, so high
// ground on the way raises the result. For a point at 5 over ground at 2 the clearance is 3, and a
// tile top of 4 on the way raises the height to 7. Without a unit there is no path to scan and
// only the cap applies.
float VHUCAirplane::GetHeightAt(VHComplexUnit* unit, const GE3DPoint& point)
{
    float height = point.z;
    if (unit == nullptr)
        return height < kVHMaxFlightHeight ? height : kVHMaxFlightHeight;
    const VHTile* const under = VHFlightTileAt(point.x, point.y);
    // Off the map or over ground below 0 the height itself is the clearance, so a sunken tile does
    // not add its depth.
    const float clearance =
        under != nullptr && under->mElevation >= 0.0f ? height - under->mElevation : height;
    VHTileList tiles;
    // Straight flight scans the line to the point. A left or right turn scans the area around the
    // turning circle instead, since the unit sweeps over tiles that are not on that line.
    if (unit->mPhysicsOrder > kVHFlightTurnRight) {
        VHFlightTileLine(unit, point, tiles);
    } else {
        // The centre of the turn lies the turn radius to the side along the unit's own x axis.
        const float radius = VHFlightTurnRadius(unit);
        const float side = unit->mPhysicsOrder == kVHFlightTurnLeft ? radius : -radius;
        const float(&m)[4][4] = unit->mPhysicalModel.mTransformation.m;
        const GE3DPoint at = VHFlightPosition(unit);
        const GE3DPoint centre(at.x + m[0][0] * side, at.y + m[1][0] * side, at.z);
        const float search = radius + 2.0f;
        VHGetTilesNearPoint(
            centre, search < kVHFlightTurnSearchLimit ? search : kVHFlightTurnSearchLimit, tiles);
    }
    for (const U2DPoint<long>& tile : tiles) {
        float top = 0.0f;
        if (VHFlightTileTop(tile.mX, tile.mY, top) && clearance + top > height)
            height = clearance + top;
    }
    return height < kVHMaxFlightHeight ? height : kVHMaxFlightHeight;
}

float VHUCAirplane::GetGroundHeight(const GE3DPoint& point)
{
    const VHTile* tile = VHFlightTileAt(point.x, point.y);
    // A point off the map takes the elevation of the closest tile; without a world or a map the
    // ground is at 0.
    if (tile == nullptr && gWorld != nullptr && gWorld->GetMap() != nullptr) {
        long x = 0;
        long y = 0;
        tile = static_cast<const VHTile*>(gWorld->GetMap()->GetClosestTile(&point, &x, &y));
    }
    const float height = tile != nullptr ? tile->mElevation : 0.0f;
    return height > 0.0f ? height : 0.0f;
}

ESResult VHUCAirplane::GetNextFlightPoint(VHComplexUnit* unit, GE3DPoint& point,
                                          float& heightDifference)
{
    // The height difference is written only on success, so callers must test the result before
    // they read it. It is positive when the waypoint lies above the unit.
    const ESResult result = unit->GetNextWaypointPoint(point);
    if (result == keseOK)
        heightDifference = point.z - VHFlightPosition(unit).z;
    return result;
}

void VHUCAirplane::GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume, float* pan,
                                      float* pitch)
{
    // The base call comes first because the Doppler step receives the same volume, pan and pitch.
    VHUnitClass::GetSoundParameters(unit, sound, volume, pan, pitch);
    VHGetDopplerPitch(unit, sound, volume, pan, pitch);
}

void VHUCAirplane::UnitCreated(VHComplexUnit* unit)
{
    VHUnitClass::UnitCreated(unit);
    if (unit == nullptr)
        return;
    VHSimulation().AddCargoWeight(unit, static_cast<long>(mAirTrafficType));
    unit->mCruiseAltitude = 0.0f;
}

void VHUCAirplane::AddToTile(VHUnit* unit)
{
    VHFlightAddToTile(unit);
}

void VHUCAirplane::RemoveFromTile(VHUnit* unit)
{
    VHFlightRemoveFromTile(unit);
}

bool VHUCAirplane::HasArrived(VHComplexUnit* unit, float distance)
{
    if (unit == nullptr)
        return false;
    // Braking to the last waypoint needs a distance within 0.05, unless the class is
    // carrier-based; the other cases use the general waypoint test.
    if (unit->GetActionID() == kVHActionBrake && unit->mWaypoints.size() < 2 && !IsCarrierBased())
        return distance <= 0.05f;
    return VHIsNearNextWaypoint(unit);
}

// Moves the target into the unit's own frame and tests it against three circles of the turn
// radius: one on each side and one on the negative y side. A target inside a circle is too close
// to steer at directly, so the sign of its local x picks the turn. With radius 2, a target at (1,
// 0.5) has a squared distance of 1.25 from the right centre, within 4, and gives a right turn; one
// at (3, 3) is outside all three and gives straight flight.
int64_t VHUCAirplane::GetNextFlightState(VHComplexUnit* unit)
{
    GE3DPoint target;
    if (!GetFlightTarget(unit, target))
        return kVHFlightStraight;
    GETransformation inverse;
    unit->mPhysicalModel.mTransformation.MakeInverse(inverse);
    GE3DPoint local;
    inverse.Apply(target, local);
    const float radius = VHFlightTurnRadius(unit);
    const float limit = radius * radius;
    const float centres[3][2] = {{-radius, 0.0f}, {radius, 0.0f}, {0.0f, -radius}};
    for (const auto& centre : centres) {
        const float dx = local.x - centre[0];
        const float dy = local.y - centre[1];
        // A local x of exactly 0 turns right: with radius 2, a target at (0, -1) is caught only by
        // the third circle and gives 1.
        if (dx * dx + dy * dy <= limit)
            return local.x < 0.0f ? kVHFlightTurnLeft : kVHFlightTurnRight;
    }
    return kVHFlightStraight;
}

void VHUCAirplane::UpdateFlightState(VHComplexUnit* unit, bool faceEnemyKeepsTurn)
{
    const int64_t action = unit->GetActionID();
    if (action == kVHActionIdle)
        return;
    const int64_t before = unit->mFlightTime;
    // The flight clock stands still during cinematics. Otherwise it counts down and stops at 0,
    // the value the flight time alarm tests for.
    if (!VHWorldInCinematic()) {
        const int64_t tick = VHUnitTickLength();
        unit->mFlightTime = before > tick ? before - tick : 0;
    }
    // These actions still use up flight time, but they keep their physics order, since steering at
    // the target here would override the circling turn.
    if (action == kVHActionCircle || action == kVHActionWaitForLandingClearance ||
        action == kVHActionCircleAirtrafficController)
        return;
    const int64_t state = GetNextFlightState(unit);
    const int64_t order = unit->mPhysicsOrder;
    if (order == kVHFlightStraight) {
        if (state != kVHFlightStraight)
            unit->mPhysicsOrder = state;
    } else if (order == kVHFlightTurnLeft || order == kVHFlightTurnRight) {
        // With a 50 ms tick, going from 5010 to 4960 enters a new second and permits a change of
        // side, while 4960 to 4910 does not. This keeps the unit from flipping between left and
        // right on successive ticks.
        const int64_t after = unit->mFlightTime;
        // A turn is changed at most once per second of flight time, or freely in the last second;
        // the switch back to straight flight is at once.
        const bool secondPassed = before / 1000 != after / 1000 || after < 1000;
        if (state == kVHFlightStraight)
            unit->mPhysicsOrder = kVHFlightStraight;
        else if (state != order && secondPassed &&
                 !(faceEnemyKeepsTurn && action == kVHActionFaceEnemyUnit))
            unit->mPhysicsOrder = state;
    }
}

void VHUCAirplane::Update(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // Steering comes before the goal refresh, so it works from the goal as it stood before this
    // tick's refresh.
    UpdateFlightState(unit, true);
    for (VHUnitVectorItem& queue : unit->mGoalQueues) {
        if (queue.mTimerRunning && !queue.IsEmpty())
            queue.Update();
    }
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
    VHFlightTick(*this, unit, static_cast<long>(unit->mPhysicalModel.mFrame));
    Fn157269(unit);
}

bool VHUCAirplane::IsBomber() const
{
    return mProjectileClass != nullptr && mProjectileClass->mCategory == 11;
}

long VHUCAirplane::EvaluateWaypointCondition(VHComplexUnit* unit, unsigned long condition,
                                             bool airAnimal)
{
    GE3DPoint next;
    // Without a next waypoint all five height triggers answer no, even under the carrier rules.
    if (unit->GetNextWaypointPoint(next) != keseOK)
        return 0;
    const bool carrier = airAnimal ? mAirTrafficType == 2 : IsCarrierBased();
    const bool following = unit->mMotionFlag && !unit->mWaypoints.empty();
    const float height = VHFlightPosition(unit).z;
    switch (condition) {
    // The heights are compared exactly, and ground below 0 counts as 0, so a waypoint at height 0
    // over a sunken tile is on the ground.
    case kVHConditionWaypointOnGround: return following && next.z == GetGroundHeight(next);
    case kVHConditionWaypointInAir: return following && next.z > GetGroundHeight(next);
    case kVHConditionWaypointIsHigherElevation: return following && next.z > height;
    case kVHConditionWaypointIsSameElevation:
        // The carrier rules go by the number of waypoints left and ignore height and motion: with
        // one left both this trigger and the lower one hold, with three only the lower one does.
        return carrier ? unit->mWaypoints.size() < 2 : following && next.z == height;
    case kVHConditionWaypointIsLowerElevation:
        return carrier ? !unit->mWaypoints.empty() : following && next.z < height;
    default: return 0;
    }
}

long VHUCAirplane::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit == nullptr)
        return 0;
    VHComplexUnit* const home = unit->mHomeBase;
    VHUnitGoal* const goal = unit->mCurrentGoal;
    switch (condition) {
    case kVHConditionFlightTimeAlarm: {
        const VHTile* const tile =
            VHFlightTileAtTile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        // A unit exactly at its tile's elevation is standing on it, so a parked plane with no
        // flight time left raises no alarm. Off the map there is no tile, and the clock alone
        // decides.
        if (tile != nullptr && VHFlightPosition(unit).z == tile->mElevation)
            return 0; // on the ground
        return unit->mFlightTime == 0;
    }
    case kVHConditionLandingClearanceGranted: return unit->mClearanceGranted;
    case kVHConditionHoldingPatternComputed: return 1;
    // Having no home base counts the same as having a destroyed one.
    case kVHConditionAirportDestroyed: return home == nullptr || home->mHitPoints <= 0;
    case kVHConditionSecondaryTargetFound: {
        VHUnit* const target = goal != nullptr && goal->GetKind() == kVHGoalAttackUnit
                                   ? goal->GetTargetUnit()
                                   : nullptr;
        return target != nullptr && target->mHitPoints > 0;
    }
    case kVHConditionAirtrafficControllerMoved:
        return home != nullptr && home->mUnitClass != nullptr &&
               home->mUnitClass->mAirTrafficType == 2 && goal != nullptr &&
               goal->GetKind() == kVHGoalLocation && IsAwayFromGoal(unit);
    case kVHConditionRequestStillValid:
        return VHSimulation().GetQueuePosition(unit, true) >= 0 ||
               VHSimulation().GetQueuePosition(unit, false) >= 0;
    case kVHConditionUnitInWeaponRange:
        // For other aircraft the shared flight triggers do not know this condition either, so the
        // base class answers it.
        if (!IsBomber())
            break;
        // Once the first bomb of a stick has fallen the rest follow until the plane is rearmed.
        return unit->mAmmunition < mAmmunition || IsBombOnTarget(unit);
    default: break;
    }
    const long answer = EvaluateFlightCondition(unit, condition, false);
    // A negative answer means the trigger was not handled; 0 is a real no and must not fall
    // through to the base class.
    return answer >= 0 ? answer : VHUnitClass::EvaluateCondition(unit, condition);
}

long VHUCAirplane::EvaluateFlightCondition(VHComplexUnit* unit, unsigned long condition,
                                           bool airAnimal)
{
    switch (condition) {
    // Dying ends when the unit has come to a full stop, whatever frame its animation shows.
    case kVHConditionDyingAnimationFinished: return unit->mVelocity == 0.0f;
    case kVHConditionMovePreparationComplete: return !unit->mWaypoints.empty();
    case kVHConditionWaypointOnGround:
    case kVHConditionWaypointInAir:
    case kVHConditionWaypointIsHigherElevation:
    case kVHConditionWaypointIsSameElevation:
    case kVHConditionWaypointIsLowerElevation:
        return EvaluateWaypointCondition(unit, condition, airAnimal);
    default: return -1;
    }
}
