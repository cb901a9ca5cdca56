/*
 * Each phase works on a copy of the unit's transformation and writes it back, with yaw and speed
 * coming from the helpers of the base models. Step0, Step1 and Step4 settle the turn rate and
 * speed, let Sail take the step and finish in EndPhase, which stores the pose and then lays the
 * bob over it. Step5 turns without sailing, and Step2 goes through Sink, which bypasses the bob.
 * What carries over between ticks lives in the unit: its transformation, velocity, angular
 * velocity and bob phase.
 */
#include "VHPMNaval.h"

#include <algorithm>
#include <cmath>

#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHPhysics.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

constexpr double kPi = static_cast<double>(kUMPi);
constexpr double kTwoPi = kUMTwoPi;
// The bob phase turns a quarter turn per second.
constexpr double kBobRate = static_cast<double>(0.0015707965f);
// Sinking: the bow goes down when the ship heads outside this band or pitches down already.
constexpr float kBowLow = -0.7853982f;
constexpr float kBowHigh = 2.3561945f;
constexpr float kRollLow = -2.3561945f;
constexpr float kRollHigh = 0.7853982f;
constexpr float kSinkPitch = 1.2566371f;
// Negative, so it lowers the height: at the full kSinkPitch a ship goes down by 1.2566 * 0.3183 =
// 0.4 of its class's maximum velocity per second, and a level one not at all.
constexpr double kSinkRate = static_cast<double>(-0.31830987f);
constexpr float kRollingScale = 3.0f;

// A unit without a class reads as 0 here. It then bobs with no amplitude, PitchMode brakes it, and
// Sink does not lower it.
float ClassValue(const VHComplexUnit* unit, float VHUnitClass::*member)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->*member : 0.0f;
}

} // namespace

float VHPMPitchOf(const GETransformation& transformation)
{
    return static_cast<float>(UMArcCos(-transformation.m[2][1]) - static_cast<double>(kUMHalfPi));
}

void VHPMNaval::Sail(VHComplexUnit* unit, GETransformation& transformation, float yaw)
{
    transformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    const float length = VHPMGetTiming().mSecondsPerTick * unit->mVelocity;
    const GE3DPoint step(static_cast<float>(static_cast<double>(transformation.m[0][1]) * length),
                         static_cast<float>(static_cast<double>(transformation.m[1][1]) * length),
                         0.0f);
    const GE3DPoint at = transformation.GetPosition();
    GE3DPoint position(at.x + step.x, at.y + step.y, at.z);
    ClipStep(unit, step, position, yaw);
    // ClipStep works on the whole point, so the old height is put back to keep the step
    // horizontal.
    position.z = at.z;
    transformation.SetPosition(position);
}

void VHPMNaval::EndPhase(VHComplexUnit* unit, const GETransformation& transformation)
{
    unit->SetTransformation(transformation, true);
    // ApplyBob starts from the transformation held by the unit, so the new pose must be stored
    // first.
    ApplyBob(unit);
}

void VHPMNaval::Step0(VHComplexUnit* unit)
{
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    GE3DPoint position = transformation.GetPosition();
    GE3DPoint waypoint;
    if (unit->GetNextWaypointPoint(waypoint) != keseOK)
        return;
    const double dx = static_cast<double>(waypoint.x) - position.x;
    const double dy = static_cast<double>(waypoint.y) - position.y;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (distance < 0.05)
        distance = 0.0;
    position.z = 0.0f;
    waypoint.z = 0.0f;
    float remaining = 0.0f;
    float rate = 0.0f;
    float yaw = 0.0f;
    TurnToward(unit, position, waypoint, &remaining, &rate, &yaw, false);
    unit->mAngularVelocity = GEOrientation(rate, 0.0f, 0.0f);
    // The turn comes first because the angle still to turn feeds into the new speed, and Sail then
    // takes its step length from that speed.
    StoreSpeed(unit, Accelerate(unit, static_cast<float>(distance), remaining));
    Sail(unit, transformation, yaw);
    if (unit->mUnitClass != nullptr)
        unit->mArrivedAtWaypoint = unit->mUnitClass->HasArrived(unit, static_cast<float>(distance));
    EndPhase(unit, transformation);
}

void VHPMNaval::Step1(VHComplexUnit* unit)
{
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    float yaw = unit->GetHeading();
    float rate = 0.0f;
    GE3DPoint target;
    VHUnitGoal* const goal = unit->mCurrentGoal;
    // Only a ship without turret angles turns its hull to the target; one with turrets, or without
    // a goal, lets its turn run down. A goal without a target unit supplies a location instead.
    if (unit->mNumTurretAngles == 0 && goal != nullptr) {
        VHUnit* const targetUnit = goal->GetTargetUnit();
        if (targetUnit != nullptr)
            targetUnit->GetPosition(target);
        else
            goal->GetGoalLocation(target);
        float remaining = 0.0f;
        TurnToward(unit, transformation.GetPosition(), target, &remaining, &rate, &yaw, true);
    } else {
        SpinDown(unit, &rate, &yaw);
    }
    unit->mAngularVelocity = GEOrientation(rate, 0.0f, 0.0f);
    const double dt = VHPMGetTiming().mSecondsPerTick;
    // The speed falls by the acceleration and ends at 0 rather than reversing: 3.0 with an
    // acceleration of 2 and a 0.05 s tick becomes 2.9.
    StoreSpeed(unit, std::max(unit->mVelocity - unit->GetAcceleration() * dt, 0.0));
    Sail(unit, transformation, yaw);
    EndPhase(unit, transformation);
}

void VHPMNaval::Step4(VHComplexUnit* unit)
{
    float rate = 0.0f;
    float yaw = 0.0f;
    SlowDown(unit, &rate, &yaw);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    if (unit->mVelocity == 0.0f && rate == 0.0f) {
        RemoveBob(unit);
        // RemoveBob changed the unit's own transformation, so the copy is read again; EndPhase
        // would otherwise store the pose from before.
        transformation = unit->mPhysicalModel.mTransformation;
    } else {
        Sail(unit, transformation, yaw);
    }
    EndPhase(unit, transformation);
}

void VHPMNaval::Step5(VHComplexUnit* unit)
{
    float yaw = 0.0f;
    if (!TurnInPlaceToGoalYaw(unit, &yaw))
        return;
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    transformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    if (Floats()) {
        GE3DPoint position = transformation.GetPosition();
        position.z = 0.0f;
        transformation.SetPosition(position);
    }
    EndPhase(unit, transformation);
}

void VHPMNaval::ApplyBob(VHComplexUnit* unit)
{
    double phase = static_cast<double>(unit->mBobPhase) +
                   static_cast<double>(VHPMGetTiming().mMsPerTick) * kBobRate;
    while (phase > kPi)
        phase -= kTwoPi;
    unit->mBobPhase = static_cast<float>(phase);
    // The cosine of π/2 minus the phase is its sine, so e runs from 0 to 1. At phase 0, e is 0.5:
    // the ship is level and half of mBobHeight down. At phase π/2, e is 1: the pitch is half of
    // mBobPitch and the ship is down by all of mBobHeight.
    const float e =
        static_cast<float>((static_cast<double>(UMCos(kUMHalfPi - unit->mBobPhase)) + 1.0) * 0.5);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const float heading = unit->GetHeading();
    transformation.SetOrientationYPR(heading,
                                     (e - 0.5f) * ClassValue(unit, &VHUnitClass::mBobPitch), 0.0f);
    GE3DPoint position = transformation.GetPosition();
    position.z = -e * ClassValue(unit, &VHUnitClass::mBobHeight);
    transformation.SetPosition(position);
    unit->SetTransformation(transformation, false);
}

// mBobPhase is left alone, so a later ApplyBob goes on from the same point of the swing.
void VHPMNaval::RemoveBob(VHComplexUnit* unit)
{
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const float heading = unit->GetHeading();
    transformation.SetOrientationYPR(heading, 0.0f, 0.0f);
    GE3DPoint position = transformation.GetPosition();
    position.z = 0.0f;
    transformation.SetPosition(position);
    unit->SetTransformation(transformation, false);
}

long VHPMNaval::PitchMode(VHComplexUnit* unit, float pitchRate, float angleLeft)
{
    const VHPMTiming timing = VHPMGetTiming();
    const double dt = timing.mSecondsPerTick;
    const double a = ClassValue(unit, &VHUnitClass::mAngularAcceleration);
    if (a <= 0.0)
        return kVHRateBrake;
    // n is the number of ticks needed to brake to zero, and the angle covered meanwhile is dt² * a
    // * n(n + 1) / 2. With 20 ticks a second, a = 1 and a rate of 0.2, n is 4 and the angle 0.025,
    // so braking starts once 0.025 or less is left.
    const double n = std::fabs(static_cast<double>(pitchRate)) * timing.mTicksPerSecond / a;
    return dt * dt * n * (n + 1.0) / 2.0 * a >= std::fabs(static_cast<double>(angleLeft))
               ? kVHRateBrake
               : kVHRateAccelerate;
}

long VHPMNaval::ApproachPitch(VHComplexUnit* unit, float currentPitch, float targetPitch,
                              float* outPitchRate, float* outPitch)
{
    const float difference = targetPitch - currentPitch;
    const long mode = PitchMode(unit, unit->mAngularVelocity.mPitch, difference);
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const double w = unit->mAngularVelocity.mPitch;
    const double a = ClassValue(unit, &VHUnitClass::mAngularAcceleration);
    const double m = ClassValue(unit, &VHUnitClass::mMaxVelocity);
    // Braking ends at 0 without crossing it, and accelerating stays within ±m. The unit's own rate
    // is not written here; Sink stores the one it gets back.
    double rate = 0.0;
    if (mode == kVHRateHold)
        rate = w;
    else if (mode == kVHRateBrake)
        rate = w < 0.0 ? std::min(w + dt * a, 0.0) : std::max(w - dt * a, 0.0);
    else if (mode == kVHRateAccelerate)
        rate = difference < 0.0f ? std::max(w - dt * a, -m) : std::min(w + dt * a, m);
    *outPitchRate = static_cast<float>(rate);
    *outPitch = static_cast<float>(rate * dt + currentPitch);
    return mode;
}

void VHPMNaval::Sink(VHComplexUnit* unit, float pitchLimit, float rollFactor, bool rollsAll)
{
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const float heading = unit->GetHeading();
    const float pitch = VHPMPitchOf(transformation);
    float rate = unit->mAngularVelocity.mPitch;
    float newPitch = pitch;
    const bool outside = heading < kBowLow || heading > kBowHigh;
    if ((outside || unit->mAngularVelocity.mPitch < 0.0f) && pitch > -pitchLimit)
        ApproachPitch(unit, pitch, -pitchLimit, &rate, &newPitch);
    else if (pitch < pitchLimit)
        ApproachPitch(unit, pitch, pitchLimit, &rate, &newPitch);
    float roll = 0.0f;
    // Ships above the size limit stay upright unless rollsAll is set. The roll grows with the
    // pitch: a pitch of 0.4 and a factor of 0.5 give 0.2.
    if (rollsAll || ClassValue(unit, &VHUnitClass::mScale) <= kRollingScale) {
        const float size = std::fabs(newPitch) * rollFactor;
        roll = heading >= kRollLow && heading <= kRollHigh ? -size : size;
    }
    transformation.SetOrientationYPR(heading, newPitch, roll);
    unit->mAngularVelocity.mPitch = rate;
    const double dt = VHPMGetTiming().mSecondsPerTick;
    GE3DPoint position = transformation.GetPosition();
    position.z =
        static_cast<float>(position.z + std::fabs(newPitch) * kSinkRate *
                                            ClassValue(unit, &VHUnitClass::mMaxVelocity) * dt);
    transformation.SetPosition(position);
    // Stored directly instead of through EndPhase, since ApplyBob would replace the pitch, roll
    // and height set here.
    unit->SetTransformation(transformation, true);
}

void VHPMNaval::Step2(VHComplexUnit* unit)
{
    Sink(unit, kSinkPitch, 0.5f, false);
}
