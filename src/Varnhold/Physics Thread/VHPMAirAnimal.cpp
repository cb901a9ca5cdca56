/*
 * Flies animals through the airplane's waypoint flight while replacing its scaling, circling and
 * speed choice. Step0 hands the tick to FlyToWaypoint, which calls back into the ScaleByHeight and
 * TurnToward defined here. The attack run, crash and leveling out stay the airplane's.
 */
#include "VHPMAirAnimal.h"

#include <algorithm>

#include "VHPMStep.h"
#include "VHUCAirplane.h"

namespace {

constexpr int64_t kActionTaxi = 1002;
constexpr int64_t kActionFinalFirst = 1012;
constexpr int64_t kActionApproachLast = 1015;

} // namespace

void VHPMAirAnimal::Step0(VHComplexUnit* unit)
{
    FlyToWaypoint(unit, true);
}

void VHPMAirAnimal::ScaleByHeight(VHComplexUnit* unit)
{
    if (unit->mUnitClass == nullptr || unit->mUnitClass->mAirTrafficType != 2)
        return;
    const float full = VHPMGetOwnValues(unit).mScale;
    const float cruise = unit->mUnitClass->mCruiseAltitude;
    const float z = unit->mPhysicalModel.mTransformation.m[2][3];
    unit->mPhysicalModel.mScale = z >= 0.0f ? VHPMClimbScale(full, z, cruise) : full;
}

void VHPMAirAnimal::TurnToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                               float* outRemaining, float* outYawRate, float* outYaw, bool aim)
{
    // Order kVHFlightStraight steers at the target. Any other order ignores both points, and
    // nothing is left to turn: a nonzero order raises the yaw rate towards m, order 0 lowers it
    // towards -m. With w 0.3, a 1, dt 0.1 and m 0.35, a nonzero order gives 0.35, order 0 gives
    // 0.2.
    if (unit->mPhysicsOrder == kVHFlightStraight) {
        VHPMModel::TurnToward(unit, from, to, outRemaining, outYawRate, outYaw, aim);
        return;
    }
    // Circling at the animal's own turn rate, however fast.
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const VHPMOwnValues own = VHPMGetOwnValues(unit);
    const double a = own.mAngularAcceleration;
    const double m = own.mMaxAngularVelocity;
    const double w = unit->mAngularVelocity.mYaw;
    const double rate =
        unit->mPhysicsOrder != 0 ? std::min(dt * a + w, m) : std::max(w - dt * a, -m);
    *outRemaining = 0.0f;
    *outYawRate = static_cast<float>(rate);
    *outYaw = static_cast<float>(unit->GetHeading() + rate * dt);
}

long VHPMAirAnimal::SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft)
{
    const int64_t action = unit->GetActionID();
    if (action < 0)
        return kVHRateAccelerate;
    // Unlike the airplane, the number of waypoints left plays no part here.
    if (action >= kActionFinalFirst && action <= kActionApproachLast)
        return ApproachSpeedMode(unit);
    if (action == kActionTaxi && unit->mUnitClass != nullptr &&
        unit->mUnitClass->mAirTrafficType != 2)
        return VHPMModel::SpeedMode(unit, distanceLeft, angleLeft);
    return kVHRateAccelerate;
}
