// The move phases and the steering kinematics shared by the movement models.
#include "VHPMModel.h"

#include <cmath>

#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPhysics.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// π and 2π as single-precision values widened to double.
constexpr double kPi = static_cast<double>(kUMPi);
constexpr double kTwoPi = kUMTwoPi;
constexpr float kHalfPi = kUMHalfPi;
// A turn of more than 45 degrees makes the speed wait for the heading.
constexpr float kWideTurn = 0.7853982f;
// A braking unit stops dead below this speed (0.005 in single precision).
constexpr double kStopSpeed = 0.004999999888241291;
// Terrain pitch to slope factor: 30 degrees and more give 1.
constexpr double kSlopeFactor = 1.909859299659729;
// Circling turns at most 20 degrees per second unless the unit's action is this one.
constexpr float kCirclingRate = 0.34906587f;
constexpr int64_t kVHActionFreeCircling = 2012;

// These types have to match the static bodies registered below, with the model as the first
// argument.
typedef void (*MoveFunction)(VHPMModel*, VHComplexUnit*);
typedef long (*YawModeFunction)(VHPMModel*, VHComplexUnit*, float, float);
typedef void (*TurnTowardAngleFunction)(VHPMModel*, VHComplexUnit*, float, float, float*, float*,
                                        float*, bool);
VHModOverridable* const sMove =
    gVHModOverridables.Add("VHPhysicsModel::Move", kVHOverridableSimulation, &VHPMModel::MoveBody);
VHModOverridable* const sYawMode = gVHModOverridables.Add(
    "VHPhysicsModel::YawMode", kVHOverridableSimulation, &VHPMModel::YawModeBody);
VHModOverridable* const sTurnTowardAngle = gVHModOverridables.Add(
    "VHPhysicsModel::TurnTowardAngle", kVHOverridableSimulation, &VHPMModel::TurnTowardAngleBody);

float InverseAngularAcceleration(const VHComplexUnit* unit)
{
    return unit->GetInverseAngularAcceleration();
}

float Heading(const VHComplexUnit* unit)
{
    return unit->GetHeading();
}

float Pitch(const VHComplexUnit* unit)
{
    const GETransformation& t = unit->mPhysicalModel.mTransformation;
    // Reads the pitch from the height part of the forward axis, positive with the nose up: 0 gives
    // 0, and 0.5 gives 120 - 90 = 30 degrees.
    return static_cast<float>(UMArcCos(-t.m[2][1]) - static_cast<double>(kHalfPi));
}

// The number of ticks needed to stop from rate w and the angle covered meanwhile, compared
// with the angle left.
long RateMode(const VHComplexUnit* unit, float rate, float angleLeft)
{
    const VHPMTiming timing = VHPMGetTiming();
    const double dt = timing.mSecondsPerTick;
    // The number of ticks is kept as a fraction, not rounded to whole ticks.
    const float n = static_cast<float>(std::fabs(static_cast<double>(rate)) *
                                       timing.mTicksPerSecond * InverseAngularAcceleration(unit));
    // Sums the shrinking steps of a tick-by-tick stop, 1 + 2 + ... + n, each worth a * dt * dt. At
    // 1 rad/s with acceleration 2 and 20 ticks per second, n is 10 and the angle is 55 * 0.0025 *
    // 2 = 0.275 rad.
    const double braking = static_cast<double>(n) * (static_cast<double>(n) + 1.0) / 2.0 * dt * dt *
                           unit->GetAngularAcceleration();
    // Equality counts as braking, so with no angle left the answer is to brake even at rate 0,
    // which keeps a finished turn from starting again.
    return braking >= std::fabs(static_cast<double>(angleLeft)) ? kVHRateBrake : kVHRateAccelerate;
}

} // namespace

VHPMTiming VHPMGetTiming()
{
    // The running physics supplies the timing when it exists. Otherwise it comes from the
    // simulation's tick length: 50 ms gives 0.05 s and 20 ticks per second, and a length of 0
    // gives 0 ticks per second instead of a division by zero.
    if (gPhysics != nullptr)
        return VHPMTiming{gPhysics->mGameSecondsPerTick, gPhysics->mGameTicksPerSecond,
                          gPhysics->mGameMsPerTick};
    const float ms = static_cast<float>(VHSimulation().GetTickLength());
    const float seconds = ms * 0.001f;
    return VHPMTiming{seconds, seconds > 0.0f ? 1.0f / seconds : 0.0f, ms};
}

// Corrects by one full turn at most, so the input must lie within 3π of zero. The difference of
// two angles that are themselves within ±π meets this: 350 degrees becomes -10.
double VHPMWrap(double angle)
{
    if (angle < -kPi)
        return angle + kTwoPi;
    if (angle > kPi)
        return angle - kTwoPi;
    return angle;
}

void VHPhysicsTrace(const char*, unsigned long, double) {}

// The phases.

void VHPMModel::Step(VHComplexUnit* unit)
{
    // AfterStep follows the phase's own step, so it sees the new position and speed. Death is left
    // out of it, and an action without a phase here gets it only while the unit has hit points.
    switch (unit->mPhysicsAction) {
    case kVHMovePhasePath:
        Step0(unit);
        AfterStep(unit);
        break;
    case kVHMovePhaseFace:
        Step1(unit);
        AfterStep(unit);
        break;
    case kVHMovePhaseDeath: Step2(unit); break;
    case kVHMovePhaseIdle:
        Step3(unit);
        AfterStep(unit);
        break;
    case kVHMovePhaseHalt:
        Step4(unit);
        AfterStep(unit);
        break;
    case kVHMovePhaseTurn:
        Step5(unit);
        AfterStep(unit);
        break;
    default:
        if (unit->mHitPoints >= 1)
            AfterStep(unit);
        break;
    }
}

void VHPMModel::Move(VHComplexUnit* unit)
{
    sMove->Get<MoveFunction>()(this, unit);
}

void VHPMModel::Step0(VHComplexUnit*) {}
void VHPMModel::ApplyBob(VHComplexUnit*) {}
void VHPMModel::Step1(VHComplexUnit*) {}
void VHPMModel::Step2(VHComplexUnit*) {}
void VHPMModel::RemoveBob(VHComplexUnit*) {}
// Step3 and TurnInPlaceToGoalYaw rely on Step4 to stop a moving unit, so in a model that leaves it
// empty they do not slow the unit down.
void VHPMModel::Step4(VHComplexUnit*) {}
void VHPMModel::Step5(VHComplexUnit*) {}

// Turns a standing unit toward its location goal's yaw by one tick and stores the yaw rate, but
// leaves the transformation to the caller. outYaw is written only when the result is true.
bool VHPMModel::TurnInPlaceToGoalYaw(VHComplexUnit* unit, float* outYaw)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr || goal->mKind != kVHGoalLocation)
        return false;
    // The turn waits until the speed is exactly 0; until then the tick is spent on the model's own
    // halt.
    if (unit->mVelocity != 0.0f) {
        Step4(unit);
        return false;
    }
    float remaining = 0.0f;
    float rate = 0.0f;
    // The cast to a location goal holds because the goal's kind was tested above.
    TurnTowardAngle(unit, unit->GetHeading(), static_cast<VHUGLocation*>(goal)->mYaw, &remaining,
                    &rate, outYaw, false);
    unit->mAngularVelocity = GEOrientation(rate, 0.0f, 0.0f);
    return true;
}

void VHPMModel::Step3(VHComplexUnit* unit)
{
    // The helicopter's model always halts first: it hovers down to rest.
    if (unit->mVelocity != 0.0f || unit->mAngularVelocity.mYaw != 0.0f ||
        this == gPhysicsModels[kVHPhysicsHelicopter]) {
        Step4(unit);
        return;
    }
    // The old offset has to come off before the new one goes on, or the bobs would add up from
    // tick to tick.
    RemoveBob(unit);
    ApplyBob(unit);
}

// Heading.

void VHPMModel::TurnToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                           float* outRemaining, float* outYawRate, float* outYaw, bool aim)
{
    // Yaw 0 faces +y and grows toward -x: a point straight along -x gives atan2(1, 0), which is 90
    // degrees. Height plays no part.
    const float target = static_cast<float>(UMArcTan2(-(to.x - from.x), to.y - from.y));
    TurnTowardAngle(unit, Heading(unit), target, outRemaining, outYawRate, outYaw, aim);
}

void VHPMModel::TurnTowardAngle(VHComplexUnit* unit, float current, float target,
                                float* outRemaining, float* outYawRate, float* outYaw, bool aim)
{
    sTurnTowardAngle->Get<TurnTowardAngleFunction>()(this, unit, current, target, outRemaining,
                                                     outYawRate, outYaw, aim);
}

// Works out one tick of turning and returns it through the three outputs. The unit itself is not
// changed, so the caller has to store the rate, or the next tick starts from the old one.
void VHPMModel::TurnTowardAngleBody(VHPMModel* model, VHComplexUnit* unit, float current,
                                    float target, float* outRemaining, float* outYawRate,
                                    float* outYaw, bool aim)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const double a = unit->GetAngularAcceleration();
    const double m = unit->GetMaxAngularVelocity();
    const double w = unit->mAngularVelocity.mYaw;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    float remaining = 0.0f;
    if (!aim || unitClass == nullptr) {
        remaining = static_cast<float>(VHPMWrap(static_cast<double>(target) - current));
    } else {
        // When aiming, the angle is measured from the weapon's facing, not from the nose. With an
        // offset of 90 degrees and a target at 90 degrees, a unit heading 0 has nothing left to
        // turn.
        float facing = static_cast<float>(static_cast<double>(current) + unitClass->mFacingOffset);
        if (facing < -kPi)
            facing = static_cast<float>(facing + kTwoPi);
        else if (static_cast<double>(facing) > kPi)
            facing = static_cast<float>(facing - kTwoPi);
        remaining = static_cast<float>(VHPMWrap(static_cast<double>(target) - facing));
        // A broadside unit may use either side, so the smaller turn wins. Facing 0 with the target
        // at 170 degrees, the other side at 180 needs only -10 degrees.
        if (unitClass->mFiresBroadside) {
            double other = static_cast<double>(facing) + kPi;
            if (other > kPi)
                other -= kTwoPi;
            const float otherRemaining =
                static_cast<float>(VHPMWrap(static_cast<double>(target) - other));
            if (std::fabs(otherRemaining) < std::fabs(remaining))
                remaining = otherRemaining;
        }
    }
    // Asked through the virtual method, so a derived model or a registered replacement can change
    // when the turn brakes.
    const long mode = model->YawMode(unit, static_cast<float>(w), remaining);
    double rate = 0.0;
    if (mode == kVHRateBrake) {
        // Braking works toward zero from either sign and stops there, so it cannot start a turn
        // the other way.
        if (w < 0.0) {
            rate = w + dt * a;
            if (rate > 0.0)
                rate = 0.0;
        } else {
            rate = w - dt * a;
            if (rate < 0.0)
                rate = 0.0;
        }
    } else if (mode == kVHRateAccelerate) {
        // The sign of the angle left picks the direction, and the maximum rate bounds both.
        rate = remaining < 0.0f ? std::max(w - dt * a, -m) : std::min(w + dt * a, m);
    } else if (mode == kVHRateHold) {
        rate = w;
    }
    float step = static_cast<float>(rate * dt);
    // Keeps the heading from passing the target: at 0.5 rad/s and 0.05 s the step is 0.025, and
    // with 0.01 left it becomes 0.01. The rate handed back stays 0.5, and the new yaw is not
    // wrapped, so it can lie slightly beyond ±π.
    if ((remaining < 0.0f && remaining > step) || (remaining > 0.0f && remaining < step))
        step = remaining;
    *outRemaining = remaining;
    *outYawRate = static_cast<float>(rate);
    *outYaw = current + step;
}

long VHPMModel::YawMode(VHComplexUnit* unit, float yawRate, float angleLeft)
{
    return sYawMode->Get<YawModeFunction>()(this, unit, yawRate, angleLeft);
}

long VHPMModel::YawModeBody(VHPMModel*, VHComplexUnit* unit, float yawRate, float angleLeft)
{
    return RateMode(unit, yawRate, angleLeft);
}

// Pitch follows the same stopping rule as yaw, but is not registered as an overridable; only a
// derived model can change it.
long VHPMModel::PitchMode(VHComplexUnit* unit, float pitchRate, float angleLeft)
{
    return RateMode(unit, pitchRate, angleLeft);
}

// Circling has no heading to reach, so the remaining angle is reported as 0. Passed on to the
// speed choice, that keeps the wide-turn rule from slowing the unit.
void VHPMModel::SteadyTurn(VHComplexUnit* unit, float* outRemaining, float* outYawRate,
                           float* outYaw)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const VHUnitClassUpgrade* const own = unit->GetUpgrade();
    float limit = own != nullptr ? own->mMaxAngularVelocity : 0.0f;
    // At the cap a tick of 0.05 s turns the unit by one degree. A unit whose own limit is lower
    // keeps that limit.
    if (limit > kCirclingRate && unit->GetActionID() != kVHActionFreeCircling)
        limit = kCirclingRate;
    const double a = own != nullptr ? own->mAngularAcceleration : 0.0f;
    const double w = unit->mAngularVelocity.mYaw;
    // The physics order is the side of the circle: the aircraft classes set it (0 toward negative
    // yaw, 1 toward positive yaw, 5 straight at the waypoints).
    const double rate = unit->mPhysicsOrder != 0
                            ? std::min(dt * a + w, static_cast<double>(limit))
                            : std::max(w - dt * a, -static_cast<double>(limit));
    *outRemaining = 0.0f;
    *outYawRate = static_cast<float>(rate);
    *outYaw = static_cast<float>(Heading(unit) + rate * dt);
}

// Lets the rotation run out without a target. It only reports rate and yaw; SlowDown stores the
// rate, while other callers must do so themselves.
void VHPMModel::SpinDown(VHComplexUnit* unit, float* outYawRate, float* outYaw)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const double a = unit->GetAngularAcceleration();
    const double m = unit->GetMaxAngularVelocity();
    const double w = unit->mAngularVelocity.mYaw;
    double rate = 0.0;
    // The inner bound stops the rate at zero and the outer one holds it within the maximum. With
    // acceleration 2 and a tick of 0.05 s, 0.12 becomes 0.02 and then 0.
    if (w < 0.0)
        rate = std::max(std::min(dt * a + w, 0.0), -m);
    else if (w > 0.0)
        rate = std::min(std::max(w - dt * a, 0.0), m);
    *outYawRate = static_cast<float>(rate);
    *outYaw = static_cast<float>(Heading(unit) + dt * rate);
}

// Pitch.

void VHPMModel::PitchTowardSlope(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                                 float distance, float* outPitchRate, float* outPitch)
{
    const float pitch = Pitch(unit);
    // Without a distance there is no slope to compute, so the pitch is kept and its rate is 0.
    // Otherwise the distance must be at least the height difference, or the ratio leaves the range
    // of the arc cosine. Climbing 1 over a distance of 2 gives a target of 30 degrees.
    if (distance > 0.0f) {
        const float ratio = static_cast<float>(-(static_cast<double>(to.z) - from.z) / distance);
        const float target = static_cast<float>(UMArcCos(ratio) - static_cast<double>(kHalfPi));
        ApproachPitch(unit, pitch, target, outPitchRate, outPitch);
        return;
    }
    *outPitchRate = 0.0f;
    *outPitch = pitch;
}

// Follows the same brake, hold and accelerate pattern as the yaw, but the step is not cut to the
// difference left. Only the outputs are written; the unit keeps its old rate until the caller
// stores the new one.
long VHPMModel::ApproachPitch(VHComplexUnit* unit, float currentPitch, float targetPitch,
                              float* outPitchRate, float* outPitch)
{
    const float difference = targetPitch - currentPitch;
    const long mode = PitchMode(unit, unit->mAngularVelocity.mPitch, difference);
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const double w = unit->mAngularVelocity.mPitch;
    const double a = unit->GetAngularAcceleration();
    const double m = unit->GetMaxAngularVelocity();
    double rate = 0.0;
    if (mode == kVHRateHold) {
        rate = w;
    } else if (mode == kVHRateBrake) {
        rate = w < 0.0 ? std::min(w + dt * a, 0.0) : std::max(w - dt * a, 0.0);
    } else if (mode == kVHRateAccelerate) {
        rate = difference < 0.0f ? std::max(w - dt * a, -m) : std::min(w + dt * a, m);
    }
    *outPitchRate = static_cast<float>(rate);
    *outPitch = static_cast<float>(rate * dt + currentPitch);
    // The mode goes back too, so a caller can tell whether the pitch was braking or still building
    // up.
    return mode;
}

// Speed.

long VHPMModel::SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft)
{
    // Uses the unit's own limits. LimitedSpeedMode takes them as arguments so that other limits
    // can go through the same rules.
    return LimitedSpeedMode(unit, distanceLeft, angleLeft, unit->GetAcceleration(),
                            unit->GetMaxVelocity(), unit->GetInverseAcceleration());
}

// Starts from accelerating and applies three rules in order: wide turn, braking distance, slope. A
// later rule can turn the result into braking but never lifts an earlier brake.
long VHPMModel::LimitedSpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft,
                                 double acceleration, float maxVelocity, float inverseAcceleration)
{
    const VHPMTiming timing = VHPMGetTiming();
    const double dt = timing.mSecondsPerTick;
    const float v = unit->mVelocity;
    const float penalty = unit->mUnitClass != nullptr ? unit->mUnitClass->mSlopeSpeedPenalty : 1.0f;
    const float n =
        static_cast<float>(static_cast<double>(timing.mTicksPerSecond) * inverseAcceleration * v);
    // The same sum as in RateMode, for distance: speed 2 with acceleration 4 and 20 ticks per
    // second takes n = 10 ticks and covers 0.55.
    const double brakingDistance =
        dt * dt * (static_cast<double>(n) + 1.0) * n * 0.5 * acceleration;
    const float braking = brakingDistance < 0.0001 ? 0.0f : static_cast<float>(brakingDistance);
    long mode = kVHRateAccelerate;
    if (std::fabs(angleLeft) > kWideTurn) {
        // In a wide turn the speed is held to what the yaw rate allows on a radius of at most
        // 0.25. At 2 rad/s that is 0.5: with acceleration 2 and a tick of 0.05 s, a unit at 0.5 or
        // more brakes, one at 0.45 holds, and one at 0.3 still speeds up.
        const double turn = std::fabs(static_cast<double>(std::min(distanceLeft, 0.5f)) * 0.5 *
                                      unit->mAngularVelocity.mYaw * dt);
        if (turn <= dt * v)
            mode = kVHRateBrake;
        else if (turn <= (dt * acceleration + v) * dt)
            mode = kVHRateHold;
    }
    float left = distanceLeft;
    // With further waypoints ahead, the braking distance is compared with the path's length and
    // not with this leg, so the unit does not slow down for every corner.
    if (unit->mWaypoints.size() >= 2)
        unit->GetPathLength(left);
    // Equality brakes, so a distance of 0 always does, even when the braking distance was rounded
    // to 0.
    if (braking >= left)
        mode = kVHRateBrake;
    // The penalty is the share of the maximum speed lost on a full slope, and 1 or more switches
    // the rule off.
    if (penalty < 1.0f) {
        const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
        const float pitch =
            map != nullptr ? map->GetTerrainPitch(unit->mPhysicalModel.mTransformation) : 0.0f;
        float slope = static_cast<float>(pitch * kSlopeFactor);
        // A negative pitch counts as level ground. With a penalty of 0.5, a pitch of 15 degrees
        // gives a slope of 0.5 and a limit of 0.75 of the maximum.
        slope = std::min(std::max(slope, 0.0f), 1.0f);
        if ((1.0 - static_cast<double>(penalty) * slope) * maxVelocity < v)
            mode = kVHRateBrake;
    }
    return mode;
}

// Picks the mode and returns the speed for this tick without storing it; the caller passes it to
// StoreSpeed.
double VHPMModel::Accelerate(VHComplexUnit* unit, float distanceLeft, float angleLeft)
{
    const double maxVelocity = unit->GetMaxVelocity();
    const double acceleration = unit->GetAcceleration();
    return SpeedAfter(unit, SpeedMode(unit, distanceLeft, angleLeft), distanceLeft, maxVelocity,
                      acceleration);
}

double VHPMModel::SpeedAfter(const VHComplexUnit* unit, long mode, float distanceLeft,
                             double maxVelocity, double acceleration)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const double v = unit->mVelocity;
    if (mode == kVHRateHold)
        return v;
    if (mode == kVHRateBrake) {
        const double slower = v - acceleration * dt;
        // Ends the braking cleanly: 0.104 less 0.1 leaves 0.004, which becomes 0. The result
        // cannot turn negative, and code that compares the speed with exactly 0 gets its chance to
        // go on.
        return slower >= kStopSpeed ? slower : 0.0;
    }
    // A mode outside hold, brake and accelerate stops the unit at once.
    if (mode != kVHRateAccelerate)
        return 0.0;
    // The bound also brings a unit that is faster than its current maximum down to it in one tick.
    const double faster = std::min(acceleration * dt + v, maxVelocity);
    // On the last leg the speed never exceeds the distance left, at full speed too: a unit
    // capped at its maximum alone would run past its waypoint.
    if (unit->mWaypoints.size() == 1)
        return std::min(faster, static_cast<double>(distanceLeft));
    return faster;
}

// Helpers.

float VHPMModel::MinimumAnimationSpeed(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const float minimum = upgrade != nullptr ? upgrade->mMinAccelerationOrVelocity : 0.0f;
    // Also gives 0 for a unit without an upgrade record or with a negative minimum.
    return minimum > 0.0f ? minimum : 0.0f;
}

// Keeps two values in step: mVelocity is the real speed and may be 0, while mStepValue does not
// fall below the upgrade's minimum. With a minimum of 0.3, a speed of 0.02 is stored as 0.02 and
// 0.3. Movement must read mVelocity, or a standing unit would drift.
void VHPMModel::StoreSpeed(VHComplexUnit* unit, double speed)
{
    const float value = static_cast<float>(speed);
    if (value != unit->mVelocity)
        unit->mVelocity = value;
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const float minimum = upgrade != nullptr ? upgrade->mMinAccelerationOrVelocity : 0.0f;
    unit->mStepValue = std::max(value, minimum);
}

// Stores one tick of braking for both rotation and speed, but leaves the transformation alone: the
// caller applies the returned yaw and moves the unit.
void VHPMModel::SlowDown(VHComplexUnit* unit, float* outYawRate, float* outYaw)
{
    SpinDown(unit, outYawRate, outYaw);
    unit->mAngularVelocity = GEOrientation(*outYawRate, 0.0f, 0.0f);
    const double dt = VHPMGetTiming().mSecondsPerTick;
    double speed = 0.0;
    // A speed of 0 or below is stored as 0; a positive one is also held to the current maximum
    // after braking.
    if (unit->mVelocity > 0.0f) {
        speed = std::max(unit->mVelocity - dt * unit->GetAcceleration(), 0.0);
        speed = std::min(speed, static_cast<double>(unit->GetMaxVelocity()));
    }
    StoreSpeed(unit, speed);
}

// Stops the unit at once, without braking over several ticks. The yaw rate is not touched, so a
// caller that wants the rotation gone has to clear it, as the land model does in Step2.
void VHPMModel::StopUnit(VHComplexUnit* unit)
{
    unit->mVelocity = 0.0f;
    unit->mStepValue = MinimumAnimationSpeed(unit);
}
