/*
 * Moves an animal in three dimensions toward its next waypoint or, without one, toward a point
 * ahead at its cruise altitude. Step0 runs the tick: it turns, pitches, sets the speed and steps
 * along the real angles, then stores a pose whose pitch and roll come from ComputePitch and
 * ComputeRoll. The real angles stay in mYawPitchRoll, where the next tick picks them up.
 * Accelerate and SpeedMode raise their limits through LeapFactor.
 */
#include "VHPMSeaAnimal.h"

#include <algorithm>
#include <cmath>

#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHPresentationHost.h"
#include "VHUnitClass.h"

namespace {

constexpr double kReachedDistance = 0.05;
constexpr long kSteadyTurnToward = 5;
constexpr int64_t kActionDiveA = 1012;
constexpr int64_t kActionDiveB = 1013;
constexpr float kGentleDive = 0.43633232f;
constexpr float kRollDeadBand = 0.1f;
constexpr float kRollScale = 1.1111112f;
// The leap: toward a waypoint above the surface from below 0.3, the limits grow with the height
// to climb; an animal above the surface is boosted by its height above 1.15.
constexpr double kLeapStart = static_cast<double>(0.3f);
constexpr double kLeapGain = static_cast<double>(1.15f);
constexpr double kFallBase = static_cast<double>(1.15f);
constexpr double kFallGain = static_cast<double>(1.05f);
constexpr double kAirborne = static_cast<double>(0.015f);
constexpr unsigned long kSplashEffect = 13;

} // namespace

// The result is 1 or at least 2, so SpeedMode can divide by it. The two callers can get different
// answers: at height 0.5 with a waypoint at 2, Accelerate gets 1 and SpeedMode 2 * 1.5 * 1.15 =
// 3.45.
double VHPMSeaAnimal::LeapFactor(VHComplexUnit* unit, bool inAccelerate)
{
    GE3DPoint next;
    if (unit->mWaypoints.size() <= 1 || unit->GetNextWaypointPoint(next) != keseOK)
        return 1.0;
    const double h = next.z;
    const double z = unit->mPhysicalModel.mTransformation.GetPosition().z;
    if (h > 0.0) {
        if (inAccelerate && z >= kLeapStart)
            return 1.0;
        // From -1 toward a waypoint at 2 the factor is 2 * 3 * 1.15 = 6.9; a short climb still
        // gives 2.
        return 2.0 * std::max((h - z) * kLeapGain, 1.0);
    }
    if (inAccelerate || z <= kAirborne)
        return 1.0;
    return static_cast<float>(2.0 * std::max((z - kFallBase) * kFallGain, 1.0));
}

double VHPMSeaAnimal::Accelerate(VHComplexUnit* unit, float distanceLeft, float angleLeft)
{
    const double f = LeapFactor(unit, true);
    return SpeedAfter(unit, SpeedMode(unit, distanceLeft, angleLeft), distanceLeft,
                      unit->GetMaxVelocity() * f, unit->GetAcceleration() * f);
}

long VHPMSeaAnimal::SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft)
{
    const double f = LeapFactor(unit, false);
    // The inverse is divided by f so that it still matches the raised acceleration.
    return LimitedSpeedMode(unit, distanceLeft, angleLeft, unit->GetAcceleration() * f,
                            static_cast<float>(unit->GetMaxVelocity() * f),
                            static_cast<float>(unit->GetInverseAcceleration() / f));
}

void VHPMSeaAnimal::TurnToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                               float* outRemaining, float* outYawRate, float* outYaw, bool aim)
{
    if (unit->mPhysicsOrder == kSteadyTurnToward) {
        VHPMModel::TurnToward(unit, from, to, outRemaining, outYawRate, outYaw, aim);
        return;
    }
    // Under other orders the two points are ignored: order 0 drives the yaw rate toward -m and the
    // rest toward m. A rate of 0.1 with a = 2 and a 0.05 s tick becomes 0.2, or 0 under order 0.
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const double a = unit->GetAngularAcceleration();
    const double m = unit->GetMaxAngularVelocity();
    const double w = unit->mAngularVelocity.mYaw;
    const double rate =
        unit->mPhysicsOrder != 0 ? std::min(dt * a + w, m) : std::max(w - dt * a, -m);
    *outRemaining = 0.0f;
    *outYawRate = static_cast<float>(rate);
    *outYaw = static_cast<float>(unit->GetHeading() + rate * dt);
}

float VHPMSeaAnimal::ComputePitch(VHComplexUnit* unit, float pitch)
{
    const int64_t action = unit->GetActionID();
    if (pitch < 0.0f && (action == kActionDiveA || action == kActionDiveB))
        return pitch < -kGentleDive ? kGentleDive : -pitch;
    return pitch;
}

float VHPMSeaAnimal::ComputeRoll(VHComplexUnit* unit, float yawRate)
{
    const float m = unit->GetMaxAngularVelocity();
    // b is the share of the full turn rate. The dead band takes off 0.1 and the scale, 1 / 0.9,
    // restores the range: a share of 0.55 gives 0.45 * 1.111 = 0.5 of mMaxRoll, and a full share
    // all of it.
    float b = m != 0.0f ? yawRate / m : 0.0f;
    if (yawRate < 0.0f) {
        b += kRollDeadBand;
        if (b > 0.0f)
            b = 0.0f;
    } else {
        b -= kRollDeadBand;
        if (b < 0.0f)
            b = 0.0f;
    }
    const float maxRoll = unit->mUnitClass != nullptr ? unit->mUnitClass->mMaxRoll : 0.0f;
    return b * kRollScale * maxRoll;
}

void VHPMSeaAnimal::Step0(VHComplexUnit* unit)
{
    GEOrientation& angles = unit->mYawPitchRoll;
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    // The stored transformation still has the altered pitch and roll of the last tick. The real
    // angles go back first, into the unit as well, because the helpers called below work from the
    // unit.
    transformation.SetOrientationYPR(angles);
    unit->SetTransformation(transformation, false);
    GE3DPoint position = transformation.GetPosition();
    const bool startedAbove = position.z > 0.0f;

    GE3DPoint target;
    double distance = 0.0;
    if (unit->GetNextWaypointPoint(target) == keseOK) {
        const double dx = static_cast<double>(target.x) - position.x;
        const double dy = static_cast<double>(target.y) - position.y;
        const double dz = static_cast<double>(target.z) - position.z;
        distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (distance < kReachedDistance) {
            position = target;
            transformation.SetPosition(position);
            distance = 0.0;
        }
    } else {
        // Unlike a surface ship, the animal swims on without a waypoint: its target is one forward
        // vector away, at the cruise altitude, which draws it back to that height.
        target = GE3DPoint(position.x + transformation.m[0][1], position.y + transformation.m[1][1],
                           unit->mCruiseAltitude);
        const double dx = static_cast<double>(target.x) - position.x;
        const double dy = static_cast<double>(target.y) - position.y;
        const double dz = static_cast<double>(target.z) - position.z;
        distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    float remaining = 0.0f;
    float yawRate = 0.0f;
    float yaw = 0.0f;
    TurnToward(unit, position, target, &remaining, &yawRate, &yaw, false);
    float pitchRate = 0.0f;
    float pitch = 0.0f;
    PitchTowardSlope(unit, position, target, static_cast<float>(distance), &pitchRate, &pitch);
    unit->mAngularVelocity = GEOrientation(yawRate, pitchRate, 0.0f);
    angles = GEOrientation(yaw, pitch, 0.0f);

    StoreSpeed(unit, Accelerate(unit, static_cast<float>(distance), remaining));
    transformation.SetOrientationYPR(yaw, pitch, 0.0f);
    const double length = static_cast<double>(VHPMGetTiming().mSecondsPerTick) * unit->mVelocity;
    position = transformation.GetPosition();
    position.x = static_cast<float>(position.x + transformation.m[0][1] * length);
    position.y = static_cast<float>(position.y + transformation.m[1][1] * length);
    position.z = static_cast<float>(position.z + transformation.m[2][1] * length);
    transformation.SetPosition(position);
    // The altered angles replace the real ones only after the position is set; used earlier, a
    // mirrored dive would carry the animal upward.
    transformation.SetOrientationYPR(yaw, ComputePitch(unit, pitch), ComputeRoll(unit, yawRate));
    unit->SetTransformation(transformation, true);
    if (unit->mUnitClass != nullptr)
        unit->mArrivedAtWaypoint = unit->mUnitClass->HasArrived(unit, static_cast<float>(distance));
    // Only a downward crossing within this tick makes a splash, and the effect is placed on the
    // surface rather than at the animal's depth.
    if (startedAbove && position.z <= 0.0f) {
        VHGraphicEffect* const splash = VHGraphicEffect::Get(kSplashEffect);
        if (splash != nullptr)
            VHPresentation().CreatePlacedEffect(GE3DPoint(position.x, position.y, 0.0f), splash);
    }
}
