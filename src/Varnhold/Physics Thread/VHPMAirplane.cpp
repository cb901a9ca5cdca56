// The airplane's phases: flight to the next waypoint, the attack run, the crash and leveling out,
// with its steering, speed and display rules and the ride on a carrier's deck.
#include "VHPMAirplane.h"

#include <algorithm>
#include <cmath>

#include "UMFastMath.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPMStep.h"
#include "VHTile.h"
#include "VHUCAirplane.h"
#include "VHUCFlight.h"
#include "VHUUFootprints.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

typedef void (*StepFunction)(VHPMAirplane*, VHComplexUnit*);
// Step2 calls the crash through this entry, cast to StepFunction, so Step2Body and the typedef
// must keep the same signature.
VHModOverridable* const sStep2 = gVHModOverridables.Add(
    "VHPMAirplane::Step2", kVHOverridableSimulation, &VHPMAirplane::Step2Body);

constexpr int64_t kActionTaxi = 1002;
// The approach tests compare ranges, 1012 to 1013 for the final and 1012 to 1015 for the whole
// approach, so these values must stay consecutive and in this order.
constexpr int64_t kActionFinalFirst = 1012;
constexpr int64_t kActionFinalLast = 1013;
constexpr int64_t kActionBrake = 1014;
constexpr int64_t kActionApproachLast = 1015;
// Below this distance a waypoint counts as reached.
constexpr double kReachedDistance = 0.05;
// 15 degrees: the largest nose-up pitch shown on final approach.
constexpr float kFinalPitch = 0.2617994f;
// The steepest dive of a crash (72 degrees).
constexpr float kCrashDive = -1.2566371f;

bool IsFinalApproach(int64_t action)
{
    return action == kActionFinalFirst || action == kActionFinalLast;
}

// A unit without a class counts as type 0 and yields false, so a caller that got true may use
// mUnitClass without testing it again.
bool IsCarrierBased(const VHComplexUnit* unit)
{
    const int64_t type = unit->mUnitClass != nullptr ? unit->mUnitClass->mAirTrafficType : 0;
    return type == 2 || type == 4;
}

// The on-deck flag: set while the aircraft stands on its carrying unit's deck.
bool IsOnDeck(const VHComplexUnit* unit)
{
    return unit->mSpareFlag;
}

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Column 1 of the matrix is the forward axis, so m[2][1] is the sine of the pitch, and arccos(-s)
// minus a quarter turn is arcsin(s). For s = 0.5 that is 2.094 - 1.571 = 0.524, or 30 degrees nose
// up.
float CurrentPitch(const GETransformation& transformation)
{
    return static_cast<float>(UMArcCos(-transformation.m[2][1]) - static_cast<double>(kUMHalfPi));
}

void StoreTransformation(VHComplexUnit* unit, const GETransformation& transformation)
{
    // The tile coordinates handed back are not needed here.
    long x = 0;
    long y = 0;
    VHUpdateUnitTile(transformation, unit, &x, &y);
}

// The point an attack run heads for: the attack goal's target (its tile centre for a unit on no
// complex unit); false without an attack goal.
bool AttackPoint(const VHComplexUnit* unit, GE3DPoint& point)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr || goal->GetKind() != kVHGoalAttackUnit)
        return false;
    VHUnit* const target = goal->GetTargetUnit();
    if (target != nullptr && target->mComplexUnit != nullptr) {
        target->mComplexUnit->GetPosition(point);
    } else if (target != nullptr) {
        point = GE3DPoint(static_cast<float>(target->mTileX) + 0.5f,
                          static_cast<float>(target->mTileY) + 0.5f, 0.0f);
    } else {
        // Without a target unit the goal's location is moved to the middle of its tile: 12.8
        // becomes 12.5. The height set in any of these cases does not matter to Step1, which
        // replaces it with the cruise height.
        goal->GetGoalLocation(point);
        point.x = std::floor(point.x) + 0.5f;
        point.y = std::floor(point.y) + 0.5f;
    }
    return true;
}

} // namespace

// Display.

void VHPMAirplane::ScaleByHeight(VHComplexUnit* unit)
{
    // This test also guards the use of mUnitClass below, since it is false for a unit without a
    // class.
    if (!IsCarrierBased(unit))
        return;
    const float full = VHPMGetOwnValues(unit).mScale;
    const float cruise = unit->mUnitClass->mCruiseAltitude;
    const float z = unit->mPhysicalModel.mTransformation.m[2][3];
    // Below height 0 the aircraft is shown at half its own scale; from 0 upwards the scale follows
    // from the height relative to the cruise altitude.
    unit->mPhysicalModel.mScale = z < 0.0f ? full * 0.5f : VHPMClimbScale(full, z, cruise);
}

float VHPMAirplane::ComputePitch(VHComplexUnit* unit, float pitch)
{
    // Only the shown pitch is mirrored; the true one in mYawPitchRoll keeps descending. A true
    // pitch of -0.1 is shown as 0.1, and -0.4 is shown as the limit 0.2618. Climbs and other
    // actions pass through unchanged.
    if (pitch < 0.0f && IsFinalApproach(unit->GetActionID()))
        return pitch < -kFinalPitch ? kFinalPitch : -pitch;
    return pitch;
}

float VHPMAirplane::ComputeRoll(VHComplexUnit* unit, float yawRate)
{
    const float maxRoll = unit->mUnitClass != nullptr ? unit->mUnitClass->mMaxRoll : 0.0f;
    return VHAirplaneRoll(yawRate, VHPMGetOwnValues(unit).mMaxAngularVelocity, maxRoll);
}

// Steering and speed.

void VHPMAirplane::TurnToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                              float* outRemaining, float* outYawRate, float* outYaw, bool aim)
{
    // Only kVHFlightStraight steers at a point. Under any other order the plane keeps circling
    // through SteadyTurn, and both points and the aim flag are ignored.
    if (unit->mPhysicsOrder == kVHFlightStraight) {
        VHPMModel::TurnToward(unit, from, to, outRemaining, outYawRate, outYaw, aim);
        return;
    }
    SteadyTurn(unit, outRemaining, outYawRate, outYaw);
}

long VHPMAirplane::ApproachSpeedMode(const VHComplexUnit* unit)
{
    // Adding the carrier's speed keeps the closing speed the same when the deck is moving. With a
    // maximum of 2 and a carrier at 0.5 the limit is 1.5 + 0.5 = 2; without a carrier it is 1.5.
    // There is no holding mode, so around the limit the plane alternates between braking and
    // accelerating.
    const VHComplexUnit* const carrier = unit->mHomeBase;
    const double carrierSpeed = carrier != nullptr ? carrier->mVelocity : 0.0f;
    const float limit = static_cast<float>(
        0.75 * static_cast<double>(VHPMGetOwnValues(unit).mMaxVelocity) + carrierSpeed);
    return unit->mVelocity > limit ? kVHRateBrake : kVHRateAccelerate;
}

long VHPMAirplane::SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft)
{
    const int64_t action = unit->GetActionID();
    const bool carrierBased = IsCarrierBased(unit);
    if (action >= kActionFinalFirst && action <= kActionApproachLast) {
        // The approach limit applies only near the end of the route, at 3 waypoints or fewer for
        // carrier-based aircraft and 6 for others. With more left, the approach actions fall
        // through to full acceleration at the end.
        const size_t limit = carrierBased ? 3 : 6;
        if (unit->mWaypoints.size() <= limit)
            return ApproachSpeedMode(unit);
    }
    // Only here does the distance to the waypoint matter: a land-based plane taxis by the base
    // model's rule, while a carrier-based one accelerates.
    if (action == kActionTaxi && !carrierBased)
        return VHPMModel::SpeedMode(unit, distanceLeft, angleLeft);
    return kVHRateAccelerate;
}

// The deck.

bool VHPMAirplane::IsDocked(VHComplexUnit* unit)
{
    // All of these must hold: a carrier-based type, a home base and the deck flag. The action must
    // also be braking or taxiing, so an aircraft in any other action is never pulled back to the
    // deck.
    const VHComplexUnit* const carrier = unit->mHomeBase;
    if (!IsCarrierBased(unit) || carrier == nullptr || !IsOnDeck(unit))
        return false;
    const int64_t action = unit->GetActionID();
    if (action != kActionBrake && action != kActionTaxi)
        return false;
    GE3DPoint next;
    // Without a waypoint there is nothing to compare with the deck, so the plane is taken to need
    // placing again.
    if (unit->GetNextWaypointPoint(next) != keseOK)
        return true;
    const GE3DPoint deck = VHUCAirplane::GetCarrierPoint(carrier, 2);
    // The comparison is exact on purpose of use: the waypoint equals the deck point only while the
    // carrier has not moved since the waypoint was set, and the smallest move makes this true.
    return !(next.x == deck.x && next.y == deck.y && next.z == deck.z);
}

void VHPMAirplane::FollowCarrier(VHComplexUnit* unit)
{
    VHComplexUnit* const carrier = unit->mHomeBase;
    if (carrier == nullptr)
        return;
    // The carrier's touch-down point and the end of its deck.
    const GE3DPoint start = VHUCAirplane::GetCarrierPoint(carrier, 0);
    const GE3DPoint end = VHUCAirplane::GetCarrierPoint(carrier, 2);
    const double length = VHPMDistance(start, end);
    // Plane and waypoint still have their earlier positions here, so the distance between them is
    // what was left of the deck run, whatever the carrier has done since. Without a waypoint it
    // stays 0, which places the plane at the end of the deck.
    double left = 0.0;
    GE3DPoint next;
    if (unit->GetNextWaypointPoint(next) == keseOK)
        left = VHPMDistance(unit->mPhysicalModel.mTransformation.GetPosition(), next);
    // A plane never leaves its deck by riding it: the distance it has come stays on the deck.
    const double offset = std::min(std::max(length - left, 0.0), length);
    // On a deck 3 long with 1 left to go the offset is 2. With 5 left it is clamped to 0, the
    // touch-down point.
    OrientOnCarrier(carrier->mPhysicalModel.mTransformation, start, unit,
                    static_cast<float>(offset));
}

void VHPMAirplane::OrientOnCarrier(const GETransformation& carrier, const GE3DPoint& deckStart,
                                   VHComplexUnit* unit, float offset)
{
    const double o = offset;
    const GE3DPoint position(static_cast<float>(deckStart.x + o * carrier.m[0][1]),
                             static_cast<float>(deckStart.y + o * carrier.m[1][1]),
                             static_cast<float>(deckStart.z + o * carrier.m[2][1]));
    // Copying the whole matrix gives the plane the carrier's heading and tilt; only the position
    // is replaced.
    GETransformation placed = carrier;
    placed.SetPosition(position);
    StoreTransformation(unit, placed);
    // FlyToWaypoint rebuilds the matrix from mYawPitchRoll, so the new attitude must be written
    // there too, or the plane would turn back to its old heading in the same tick. This has to
    // follow the store, since it reads the unit's matrix.
    unit->mPhysicalModel.mTransformation.ConvertToOrientation(unit->mYawPitchRoll);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->RouteDockWaypoint(unit);
}

// Phases.

void VHPMAirplane::Step0(VHComplexUnit* unit)
{
    FlyToWaypoint(unit, false);
}

void VHPMAirplane::FlyToWaypoint(VHComplexUnit* unit, bool animal)
{
    // This comes before the matrix is copied, so that the rest of the tick starts from the plane's
    // new place on the deck.
    if (IsDocked(unit))
        FollowCarrier(unit);
    ScaleByHeight(unit);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    // The stored matrix shows the derived attitude with its mirrored pitch and added roll. Flight
    // has to go on from the true one, or each tick would steer from what was only meant for
    // display.
    const GEOrientation stored = unit->mYawPitchRoll;
    transformation.SetOrientationYPR(stored.mYaw, stored.mPitch, stored.mRoll);
    unit->mPhysicalModel.mTransformation = transformation;
    GE3DPoint position = transformation.GetPosition();
    const float cruise = unit->mCruiseAltitude;
    GE3DPoint target;
    double distance = 0.0;
    if (unit->GetNextWaypointPoint(target) == keseOK) {
        // The waypoint's own height is ignored, so the distance also contains the climb or descent
        // still needed to reach the cruise height.
        target.z = cruise;
        distance = VHPMDistance(position, target);
        if (distance < kReachedDistance) {
            // A waypoint closer than 0.05 is taken exactly, so small misses do not add up along
            // the route, and HasArrived below is given a distance of 0.
            transformation.SetPosition(target);
            unit->mPhysicalModel.mTransformation = transformation;
            position = target;
            distance = 0.0;
        }
    } else {
        // Without a waypoint the plane aims one unit ahead along its forward axis, which keeps it
        // flying towards its cruise height.
        target = GE3DPoint(position.x + transformation.m[0][1], position.y + transformation.m[1][1],
                           cruise);
        distance = VHPMDistance(position, target);
    }
    const float d = static_cast<float>(distance);
    float remaining = 0.0f;
    float yawRate = 0.0f;
    float yaw = 0.0f;
    float pitchRate = 0.0f;
    float pitch = 0.0f;
    TurnToward(unit, position, target, &remaining, &yawRate, &yaw, false);
    PitchTowardSlope(unit, position, target, d, &pitchRate, &pitch);
    unit->mAngularVelocity = GEOrientation(yawRate, pitchRate, 0.0f);
    const float bank = animal ? 0.0f : unit->mBank;
    unit->mYawPitchRoll = GEOrientation(yaw, pitch, bank);
    // The step is made along the true yaw and pitch. Roll is left out, as it does not change the
    // forward axis; it returns with the shown attitude after the move.
    transformation.SetOrientationYPR(yaw, pitch, 0.0f);
    StoreSpeed(unit, Accelerate(unit, d, remaining));
    GE3DPoint moved =
        VHPMStepForward(transformation, VHPMGetTiming().mSecondsPerTick * unit->mVelocity);
    if (!animal && IsFinalApproach(unit->GetActionID())) {
        // On final approach the plane never sinks into the terrain.
        const VHMap* const map = WorldMap();
        // The tile test keeps the mesh from being asked for a point off the map.
        if (map != nullptr && VHPMTileAt(moved.x, moved.y) != nullptr) {
            const float ground = map->mTerrainMesh.GetMeshZ(moved.x, moved.y);
            if (ground > moved.z)
                moved.z = ground;
        }
    }
    transformation.SetPosition(moved);
    // From here on the matrix is for display only, so this must stay behind the move.
    transformation.SetOrientationYPR(yaw, ComputePitch(unit, pitch),
                                     ComputeRoll(unit, yawRate) + bank);
    StoreTransformation(unit, transformation);
    if (unit->mUnitClass != nullptr)
        unit->mArrivedAtWaypoint = unit->mUnitClass->HasArrived(unit, d);
}

void VHPMAirplane::Step1(VHComplexUnit* unit)
{
    // Unlike FlyToWaypoint, the run neither follows a deck nor reports an arrival at a waypoint.
    ScaleByHeight(unit);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const GE3DPoint position = transformation.GetPosition();
    GE3DPoint target;
    // The run stays at cruise height over its target. Without an attack goal the point lies 5
    // units ahead at the present height, so the plane flies on level.
    if (AttackPoint(unit, target))
        target.z = unit->mCruiseAltitude;
    else
        target = GE3DPoint(position.x + 5.0f * transformation.m[0][1],
                           position.y + 5.0f * transformation.m[1][1], position.z);
    const float d = static_cast<float>(VHPMDistance(position, target));
    float remaining = 0.0f;
    float yawRate = 0.0f;
    float yaw = 0.0f;
    float pitchRate = 0.0f;
    float pitch = 0.0f;
    TurnToward(unit, position, target, &remaining, &yawRate, &yaw, true);
    PitchTowardSlope(unit, position, target, d, &pitchRate, &pitch);
    unit->mAngularVelocity = GEOrientation(yawRate, pitchRate, 0.0f);
    // The bank is kept out of the stored attitude here and added only to the shown one below.
    unit->mYawPitchRoll = GEOrientation(yaw, pitch, 0.0f);
    transformation.SetOrientationYPR(yaw, pitch, 0.0f);
    StoreSpeed(unit, Accelerate(unit, d, remaining));
    transformation.SetPosition(
        VHPMStepForward(transformation, VHPMGetTiming().mSecondsPerTick * unit->mVelocity));
    transformation.SetOrientationYPR(yaw, ComputePitch(unit, pitch),
                                     ComputeRoll(unit, yawRate) + unit->mBank);
    StoreTransformation(unit, transformation);
}

void VHPMAirplane::Step2(VHComplexUnit* unit)
{
    sStep2->Get<StepFunction>()(this, unit);
}

void VHPMAirplane::Step2Body(VHPMAirplane*, VHComplexUnit* unit)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const VHPMOwnValues own = VHPMGetOwnValues(unit);
    const double a = own.mAngularAcceleration;
    const double m = own.mMaxAngularVelocity;
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const GE3DPoint start = transformation.GetPosition();
    // The ground height is taken where the tick starts, before the wreck moves; off the map it
    // counts as 0.
    const VHTile* const tile = VHPMTileAt(start.x, start.y);
    const float tileHeight = tile != nullptr ? tile->mElevation : 0.0f;
    // Above height 0 the wreck dives and rolls; at or below it, it only sinks.
    if (start.z > 0.0f) {
        // The nose drops faster with each tick until the rate reaches -m. From 0 with a 0.5 and dt
        // 0.1 the rate becomes -0.05 and the pitch falls by 0.005 in that tick, never beyond
        // kCrashDive.
        const float pitchRate =
            static_cast<float>(std::max(unit->mAngularVelocity.mPitch - dt * a, -m));
        const float pitch = static_cast<float>(std::max(
            dt * pitchRate + CurrentPitch(transformation), static_cast<double>(kCrashDive)));
        const double roll = unit->mAngularVelocity.mRoll;
        // The roll goes on to the side the plane was turning to, at four times the turn
        // acceleration and up to four times the turn rate. A yaw rate of exactly 0 rolls to the
        // positive side.
        const float rollRate = static_cast<float>(unit->mAngularVelocity.mYaw < 0.0f
                                                      ? std::max(roll - dt * 4.0 * a, -4.0 * m)
                                                      : std::min(roll + dt * 4.0 * a, 4.0 * m));
        unit->mAngularVelocity.mPitch = pitchRate;
        unit->mAngularVelocity.mRoll = rollRate;
        // The crash roll angle, which the class starts at the roll shown when the plane died.
        float& rollAngle = unit->mAngularAcceleration.mRoll;
        rollAngle = static_cast<float>(rollAngle + static_cast<double>(rollRate) * dt);
        transformation.SetOrientationYPR(unit->GetHeading(), pitch, rollAngle);
        // The engine is not cut: the falling plane speeds up to its own maximum.
        StoreSpeed(unit, std::min(unit->mVelocity + dt * own.mAcceleration,
                                  static_cast<double>(own.mMaxVelocity)));
        GE3DPoint moved = VHPMStepForward(transformation, static_cast<float>(dt * unit->mVelocity));
        if (VHPMTileAt(moved.x, moved.y) == nullptr) {
            // Off the map the wreck falls in place.
            moved.x = start.x;
            moved.y = start.y;
        }
        transformation.SetPosition(moved);
        // The crossing of height 0 is reported in the tick in which it happens; the next tick
        // starts at or below 0 and takes the sinking branch.
        if (!(moved.z > 0.0f))
            VHPMSplashDown(unit, moved);
    } else {
        // The sunken wreck stands on its nose with its heading reset, going down half a unit per
        // second.
        transformation.SetOrientationYPR(0.0f, -kUMHalfPi, 0.0f);
        GE3DPoint sinking = start;
        sinking.z = static_cast<float>(sinking.z - 0.5 * dt);
        transformation.SetPosition(sinking);
    }
    // The heights before and after the step are both passed, so this has to come after the
    // branches have settled the new position.
    VHPMStrikeGround(unit, start.z, transformation.m[2][3], tileHeight);
    StoreTransformation(unit, transformation);
}

void VHPMAirplane::Step4(VHComplexUnit* unit)
{
    LevelOut(unit);
}

void VHPMAirplane::LevelOut(VHComplexUnit* unit)
{
    if (IsDocked(unit))
        FollowCarrier(unit);
    ScaleByHeight(unit);
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const VHPMOwnValues own = VHPMGetOwnValues(unit);
    const double w = unit->mAngularVelocity.mYaw;
    const double a = own.mAngularAcceleration;
    // The yaw rate runs to 0 without crossing it: with dt * a = 0.1, a rate of 0.25 becomes 0.15,
    // while 0.05 becomes 0 and not -0.05.
    const float yawRate =
        static_cast<float>(w < 0.0 ? std::min(w + dt * a, 0.0) : std::max(w - dt * a, 0.0));
    unit->mAngularVelocity = GEOrientation(yawRate, 0.0f, 0.0f);
    const float yaw = static_cast<float>(unit->GetHeading() + static_cast<double>(yawRate) * dt);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    transformation.SetOrientationYPR(yaw, 0.0f, unit->mBank);
    const double slower = std::max(unit->mVelocity - dt * own.mAcceleration, 0.0);
    StoreSpeed(unit, std::min(slower, static_cast<double>(own.mMaxVelocity)));
    // At rest the speed and the turn rate are already stored as 0, and the matrix is left as it
    // is, so a standing plane keeps its attitude and place.
    if (unit->mVelocity == 0.0f && yawRate == 0.0f)
        return;
    transformation.SetPosition(
        VHPMStepForward(transformation, static_cast<float>(dt * unit->mVelocity)));
    transformation.SetOrientationYPR(yaw, ComputePitch(unit, 0.0f),
                                     ComputeRoll(unit, yawRate) + unit->mBank);
    StoreTransformation(unit, transformation);
}
