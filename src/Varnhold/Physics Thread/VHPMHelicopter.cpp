/*
 * Moves hovering aircraft through their phases: flight to a waypoint, facing a goal's target, the
 * fall when destroyed, slowing to a hover and turning on the spot. The true attitude is kept in
 * mYawPitchRoll, while the matrix shows a derived pitch and roll and a bob in height. Live phases
 * therefore first take the bob out, then steer, set the speed and move along the true attitude,
 * store the matrix and put the bob back in last. Between ticks, Collide looks for other flyers to
 * push, and Move turns the push gathered in mPush into a sideways shift.
 */
#include "VHPMHelicopter.h"

#include <algorithm>
#include <cmath>

#include "RTSTile.h"
#include "UMFastMath.h"
#include "VHMap.h"
#include "VHPMStep.h"
#include "VHPhysics.h"
#include "VHTile.h"
#include "VHUCFlight.h"
#include "VHUGLocation.h"
#include "VHUUFootprints.h"
#include "VHUnitGoal.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

// A quarter turn of the bob per second, per millisecond of the tick.
constexpr double kBobStep = 0.0015707965;
constexpr double kPi = static_cast<double>(kUMPi);
constexpr double kTwoPi = kUMTwoPi;
constexpr double kReachedDistance = 0.05;
// How much faster than its turn acceleration a falling helicopter tips and spins.
constexpr double kFallFactor = 7.5;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// The bob's depth at a phase: 0 at the rest height, 1 at the bob height below it.
double BobDepth(float phase)
{
    // This is 1 + sin(phase): 0 at minus a quarter turn, 1 at phase 0 and 2 at a quarter turn. The
    // callers multiply by half the bob height, so the shift runs from nothing to the full bob
    // height.
    return UMCos(kUMHalfPi - phase) + 1.0;
}

void ShiftHeight(VHComplexUnit* unit, double by)
{
    // Only the height changes, so the unit stays on its tile and the matrix can be edited in
    // place.
    float& z = unit->mPhysicalModel.mTransformation.m[2][3];
    z = static_cast<float>(z + by);
}

// The point a helicopter faces in phase 1: its attack target (or the target's tile centre), the
// healed unit, else the goal's location (a cast's target location among them).
bool FacingPoint(const VHComplexUnit* unit, GE3DPoint& point)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    // This is the only case that returns false, and it leaves the point untouched, so the caller
    // must have set it beforehand.
    if (goal == nullptr)
        return false;
    const uint8_t kind = goal->GetKind();
    if (kind == kVHGoalAttackUnit || kind == kVHGoalHealUnit) {
        VHUnit* const target = goal->GetTargetUnit();
        if (target != nullptr && target->mComplexUnit != nullptr) {
            target->mComplexUnit->GetPosition(point);
            return true;
        }
        // Only an attack falls back to the target's tile. A heal target without a complex unit
        // goes on to the goal's location.
        if (target != nullptr && kind == kVHGoalAttackUnit) {
            point = GE3DPoint(static_cast<float>(target->mTileX) + 0.5f,
                              static_cast<float>(target->mTileY) + 0.5f, 0.0f);
            return true;
        }
    }
    goal->GetGoalLocation(point);
    return true;
}

void Store(VHComplexUnit* unit, const GETransformation& transformation)
{
    long x = 0;
    long y = 0;
    VHUpdateUnitTile(transformation, unit, &x, &y);
}

} // namespace

// Bob and display.

void VHPMHelicopter::ApplyBob(VHComplexUnit* unit)
{
    // The phase grows by about 1.571 per second, so a full bob takes 4 seconds. It is kept at or
    // below pi: at 100 ms per tick, 3.1 becomes 3.257 and wraps to -3.026, which has the same
    // sine.
    double phase = unit->mBobPhase + static_cast<double>(VHPMGetTiming().mMsPerTick) * kBobStep;
    while (phase > kPi)
        phase -= kTwoPi;
    // The rounded phase is stored before it is used, so RemoveBob later works out the same shift
    // from the same value.
    unit->mBobPhase = static_cast<float>(phase);
    const double height = unit->mUnitClass != nullptr ? unit->mUnitClass->mBobHeight : 0.0f;
    ShiftHeight(unit, BobDepth(unit->mBobPhase) * -0.5 * height);
}

void VHPMHelicopter::RemoveBob(VHComplexUnit* unit)
{
    // Takes back the shift of the last ApplyBob. The two must alternate, with the phase unchanged
    // in between; a missed or doubled call would let the height drift by up to the bob height.
    const double height = unit->mUnitClass != nullptr ? unit->mUnitClass->mBobHeight : 0.0f;
    ShiftHeight(unit, BobDepth(unit->mBobPhase) * 0.5 * height);
}

float VHPMHelicopter::ComputePitch(VHComplexUnit* unit, float pitch)
{
    if (unit->mUnitClass == nullptr || !unit->mUnitClass->mPitchesWithTerrain)
        return 0.0f;
    // A maximum of 0 would otherwise be divided by below.
    const float maximum = unit->GetMaxVelocity();
    if (!(maximum > 0.0f))
        return 0.0f;
    // The shown tilt grows with speed: at half the maximum velocity half the true pitch is shown,
    // and a hovering helicopter is level.
    return unit->mVelocity / maximum * pitch;
}

float VHPMHelicopter::ComputeRoll(VHComplexUnit* unit, float yawRate)
{
    if (unit->mUnitClass == nullptr || !unit->mUnitClass->mRollsWithTerrain)
        return 0.0f;
    return VHAirplaneRoll(yawRate, unit->GetMaxAngularVelocity(), unit->mUnitClass->mMaxRoll);
}

void VHPMHelicopter::Advance(VHComplexUnit* unit, GETransformation& transformation, float yaw)
{
    // The step follows the forward axis of the matrix passed in, so callers must set the true yaw
    // and pitch first and the shown attitude only afterwards.
    const GE3DPoint at = transformation.GetPosition();
    GE3DPoint position =
        VHPMStepForward(transformation, VHPMGetTiming().mSecondsPerTick * unit->mVelocity);
    const GE3DPoint step(position.x - at.x, position.y - at.y, position.z - at.z);
    ClipStep(unit, step, position, yaw);
    transformation.SetPosition(position);
}

void VHPMHelicopter::Show(VHComplexUnit* unit, GETransformation& transformation, float yaw,
                          float pitch, float yawRate)
{
    transformation.SetOrientationYPR(yaw, ComputePitch(unit, pitch), ComputeRoll(unit, yawRate));
    // ApplyBob changes the matrix held by the unit, so it must follow the store; the other way
    // round the store would overwrite the bob.
    Store(unit, transformation);
    ApplyBob(unit);
}

// Speed.

long VHPMHelicopter::SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft)
{
    const VHPMTiming timing = VHPMGetTiming();
    const double dt = timing.mSecondsPerTick;
    const double acceleration = unit->GetAcceleration();
    const float v = unit->mVelocity;
    // The number of ticks needed to stop. Braking in steps covers dt * dt * a * n * (n + 1) / 2:
    // with 10 ticks per second, a = 1 and v = 1, n is 10 and the distance 0.55, slightly more than
    // the 0.5 of smooth braking.
    const double n =
        static_cast<double>(timing.mTicksPerSecond) * unit->GetInverseAcceleration() * v;
    const double brakingDistance = dt * dt * (n + 1.0) * n * 0.5 * acceleration;
    const float braking = brakingDistance < 0.0001 ? 0.0f : static_cast<float>(brakingDistance);
    long mode = kVHRateAccelerate;
    // With more than 45 degrees still to turn, the speed is matched to the turn.
    if (std::fabs(angleLeft) > 0.7853982f) {
        // The tick length is on both sides, so this compares half the distance times the yaw rate
        // with the speed. At distance 2 and rate 1 the value is 1: with a = 1 and dt = 0.1, a
        // speed of 1.2 brakes, 0.95 holds because another step would reach 1.05, and 0.5
        // accelerates. A yaw rate of 0 always brakes here.
        const double turn =
            std::fabs(static_cast<double>(distanceLeft) * 0.5 * unit->mAngularVelocity.mYaw * dt);
        if (turn <= dt * v)
            mode = kVHRateBrake;
        else if (turn <= (dt * acceleration + v) * dt)
            mode = kVHRateHold;
    }
    float left = distanceLeft;
    // With further waypoints to come, stopping is judged by the length of the path, so the
    // helicopter need not slow down for each waypoint.
    if (unit->mWaypoints.size() >= 2)
        unit->GetPathLength(left);
    // Having to stop in time outranks the choice made for the turn. Equality counts, so a distance
    // of 0 brakes even at rest.
    if (braking >= left)
        mode = kVHRateBrake;
    return mode;
}

// Phases.

void VHPMHelicopter::Step0(VHComplexUnit* unit)
{
    // The bob has to go before the matrix is copied, or it would enter the distance to the cruise
    // height and be stored as real height.
    RemoveBob(unit);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    // The matrix still shows last tick's derived attitude; steering continues from the true one.
    const GEOrientation stored = unit->mYawPitchRoll;
    transformation.SetOrientationYPR(stored.mYaw, stored.mPitch, stored.mRoll);
    GE3DPoint position = transformation.GetPosition();
    // Without a waypoint the target is the helicopter's own position, so the distance is 0, the
    // branch for a reached point is taken and it stays at its present height.
    GE3DPoint target = position;
    if (unit->GetNextWaypointPoint(target) == keseOK)
        target.z = unit->mCruiseAltitude;
    double distance = VHPMDistance(position, target);
    float targetPitch = 0.0f;
    if (distance < kReachedDistance) {
        transformation.SetPosition(target);
        position = target;
        distance = 0.0;
    } else {
        // Gives the arcsine of the climb over the distance. For a target 3 higher at distance 5
        // the ratio is -0.6 and the pitch 2.214 - 1.571 = 0.644, about 37 degrees up. The distance
        // is at least 0.05 here, so the division is sound.
        const float ratio =
            static_cast<float>(-(static_cast<double>(target.z) - position.z) / distance);
        targetPitch = static_cast<float>(UMArcCos(ratio) - static_cast<double>(kUMHalfPi));
    }
    const float d = static_cast<float>(distance);
    float remaining = 0.0f;
    float yawRate = 0.0f;
    float yaw = 0.0f;
    float pitchRate = 0.0f;
    float pitch = 0.0f;
    TurnToward(unit, position, target, &remaining, &yawRate, &yaw, false);
    ApproachPitch(unit, stored.mPitch, targetPitch, &pitchRate, &pitch);
    // SpeedMode reads the yaw rate from mAngularVelocity, so this tick's rate is stored before the
    // speed is worked out.
    unit->mAngularVelocity = GEOrientation(yawRate, pitchRate, 0.0f);
    unit->mYawPitchRoll = GEOrientation(yaw, pitch, 0.0f);
    StoreSpeed(unit, Accelerate(unit, d, remaining));
    transformation.SetOrientationYPR(yaw, pitch, 0.0f);
    Advance(unit, transformation, yaw);
    transformation.SetOrientationYPR(yaw, ComputePitch(unit, pitch), ComputeRoll(unit, yawRate));
    if (unit->mUnitClass != nullptr)
        unit->mArrivedAtWaypoint = unit->mUnitClass->HasArrived(unit, d);
    Store(unit, transformation);
    ApplyBob(unit);
}

void VHPMHelicopter::Step1(VHComplexUnit* unit)
{
    RemoveBob(unit);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const GE3DPoint position = transformation.GetPosition();
    // Without a goal the helicopter faces its own position and only slows down.
    GE3DPoint target = position;
    if (FacingPoint(unit, target))
        target.z = unit->mCruiseAltitude;
    const GEOrientation stored = unit->mYawPitchRoll;
    float remaining = 0.0f;
    float yawRate = 0.0f;
    float yaw = 0.0f;
    float pitchRate = 0.0f;
    float pitch = 0.0f;
    TurnToward(unit, position, target, &remaining, &yawRate, &yaw, false);
    ApproachPitch(unit, stored.mPitch, 0.0f, &pitchRate, &pitch);
    unit->mAngularVelocity = GEOrientation(yawRate, pitchRate, 0.0f);
    unit->mYawPitchRoll = GEOrientation(yaw, pitch, 0.0f);
    const double dt = VHPMGetTiming().mSecondsPerTick;
    // The speed only falls in this phase and ends at exactly 0, so the helicopter drifts to a
    // hover while it keeps turning to its target.
    StoreSpeed(unit, std::max(unit->mVelocity - unit->GetAcceleration() * dt, 0.0));
    transformation.SetOrientationYPR(yaw, pitch, 0.0f);
    Advance(unit, transformation, yaw);
    transformation.SetOrientationYPR(yaw, ComputePitch(unit, pitch), ComputeRoll(unit, yawRate));
    // Unlike in Step0, the distance is measured again after the move.
    if (unit->mUnitClass != nullptr)
        unit->mArrivedAtWaypoint = unit->mUnitClass->HasArrived(
            unit, static_cast<float>(VHPMDistance(transformation.GetPosition(), target)));
    Store(unit, transformation);
    ApplyBob(unit);
}

void VHPMHelicopter::Step2(VHComplexUnit* unit)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const VHPMOwnValues own = VHPMGetOwnValues(unit);
    VHUnitClass* const unitClass = unit->mUnitClass;
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const GE3DPoint start = transformation.GetPosition();
    // As with the airplane's crash, the ground is sampled where the tick starts and counts as 0
    // off the map.
    const VHTile* const tile = VHPMTileAt(start.x, start.y);
    const float tileHeight = tile != nullptr ? tile->mElevation : 0.0f;
    if (start.z > 0.0f) {
        // The change per tick used for both tipping and spinning: an acceleration of 0.4 at dt 0.1
        // gives 0.3.
        const double l = static_cast<double>(own.mAngularAcceleration) * kFallFactor * dt;
        // During the fall mAngularVelocity.mPitch holds an angle and not a rate: it is used as the
        // pitch of the falling direction below. It goes down by l each tick and stops at straight
        // down.
        const float fall = static_cast<float>(
            std::max(unit->mAngularVelocity.mPitch - l, -static_cast<double>(kUMHalfPi)));
        unit->mAngularVelocity.mPitch = fall;
        const double w = unit->mAngularVelocity.mYaw;
        const double spinLimit = kFallFactor * own.mMaxAngularVelocity;
        double spin = 0.0;
        // A class that both pitches and rolls spins ever faster to the side it was turning to. For
        // other classes the spin dies away to 0, and a negative one is set to 0 at once.
        if (unitClass != nullptr && unitClass->mRollsWithTerrain && unitClass->mPitchesWithTerrain)
            spin = w < 0.0 ? std::max(w - l, -spinLimit) : std::min(w + l, spinLimit);
        else
            spin = std::max(w - l, 0.0);
        unit->mAngularVelocity.mYaw = static_cast<float>(spin);
        unit->mAngularVelocity.mRoll = 0.0f;
        transformation.Revolve(static_cast<float>(dt * unit->mAngularVelocity.mYaw), 0.0f, 0.0f);
        // Only this copy is tipped, to find the direction of the fall. The shown body merely spins
        // about its vertical axis and keeps its tilt.
        GETransformation falling = transformation;
        falling.SetOrientationYPR(
            static_cast<float>(UMArcTan2(-transformation.m[0][1], transformation.m[1][1])), fall,
            0.0f);
        StoreSpeed(unit, std::min(dt * own.mAcceleration + unit->mVelocity,
                                  static_cast<double>(own.mMaxVelocity)));
        const double length = dt * unit->mVelocity;
        GE3DPoint moved = start;
        const float x = static_cast<float>(start.x + falling.m[0][1] * length);
        const float y = static_cast<float>(start.y + falling.m[1][1] * length);
        // At the edge of the map the wreck stops moving sideways but still loses height.
        if (VHPMTileAt(x, y) != nullptr) {
            moved.x = x;
            moved.y = y;
        }
        moved.z = static_cast<float>(start.z + falling.m[2][1] * length);
        transformation.SetPosition(moved);
        if (!(moved.z > 0.0f))
            VHPMSplashDown(unit, moved);
    } else {
        // Under the surface the wreck lies level with its heading reset and sinks half a unit per
        // second.
        transformation.SetOrientationYPR(0.0f, 0.0f, 0.0f);
        GE3DPoint sinking = start;
        sinking.z = static_cast<float>(sinking.z - 0.5 * dt);
        transformation.SetPosition(sinking);
    }
    VHPMStrikeGround(unit, start.z, transformation.m[2][3], tileHeight);
    unit->mPhysicalModel.mTransformation = transformation;
}

void VHPMHelicopter::Step4(VHComplexUnit* unit)
{
    RemoveBob(unit);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    // While any speed or turn is left, both are run down and the helicopter drifts along its
    // heading.
    if (unit->mVelocity != 0.0f || unit->mAngularVelocity.mYaw != 0.0f) {
        float yawRate = 0.0f;
        float yaw = 0.0f;
        float pitchRate = 0.0f;
        float pitch = 0.0f;
        SpinDown(unit, &yawRate, &yaw);
        ApproachPitch(unit, unit->mYawPitchRoll.mPitch, 0.0f, &pitchRate, &pitch);
        unit->mAngularVelocity = GEOrientation(yawRate, pitchRate, 0.0f);
        const double dt = VHPMGetTiming().mSecondsPerTick;
        const double slower = std::max(unit->mVelocity - unit->GetAcceleration() * dt, 0.0);
        StoreSpeed(unit, std::min(slower, static_cast<double>(unit->GetMaxVelocity())));
        transformation.SetOrientationYPR(yaw, pitch, 0.0f);
        Advance(unit, transformation, yaw);
        Show(unit, transformation, yaw, pitch, yawRate);
        return;
    }
    // At rest the body is set level. The bob still runs, so a hovering helicopter keeps moving up
    // and down.
    transformation.SetOrientationYPR(unit->GetHeading(), 0.0f, 0.0f);
    Store(unit, transformation);
    ApplyBob(unit);
}

void VHPMHelicopter::Step5(VHComplexUnit* unit)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    // This return comes before RemoveBob, so a unit with another goal keeps its bob in place.
    if (goal == nullptr || goal->GetKind() != kVHGoalLocation)
        return;
    // Step4 is a complete tick with its own removal and return of the bob, so nothing may follow
    // it here.
    if (unit->mVelocity != 0.0f) {
        Step4(unit);
        return;
    }
    RemoveBob(unit);
    float pitchRate = 0.0f;
    float pitch = 0.0f;
    ApproachPitch(unit, unit->mYawPitchRoll.mPitch, 0.0f, &pitchRate, &pitch);
    float remaining = 0.0f;
    float yawRate = 0.0f;
    float yaw = 0.0f;
    // The cast relies on the goal kind tested above. The helicopter turns on the spot to the yaw
    // asked for by the goal; its position is not touched.
    TurnTowardAngle(unit, unit->GetHeading(), static_cast<VHUGLocation*>(goal)->mYaw, &remaining,
                    &yawRate, &yaw, false);
    unit->mAngularVelocity = GEOrientation(yawRate, pitchRate, 0.0f);
    unit->mYawPitchRoll = GEOrientation(yaw, pitch, 0.0f);
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    Show(unit, transformation, yaw, pitch, yawRate);
}

// Contacts.

void VHPMHelicopter::Move(VHComplexUnit* unit)
{
    const VHPMTiming timing = VHPMGetTiming();
    const double dt = timing.mSecondsPerTick;
    const float period = static_cast<float>(gCollisionPeriod);
    // The shift is limited to the unit's speed, but at least 0.005 units per tick, so a hovering
    // helicopter can still be pushed aside.
    const double limit = std::max(static_cast<double>(unit->mVelocity), 0.005 / dt);
    double px = std::fabs(unit->mPush.x * period);
    double py = std::fabs(static_cast<double>(period) * unit->mPush.y);
    // Pushes that add up to less than 0.02 are dropped, which keeps units that barely touch from
    // trembling.
    if (px + py < 0.02) {
        px = 0.0;
        py = 0.0;
    }
    if (px != 0.0 || py != 0.0) {
        const double larger = std::max(px, py);
        if (larger > limit) {
            // Both axes shrink by the same factor, which keeps the direction: 3 and 1 under a
            // limit of 1.5 become 1.5 and 0.5.
            const double factor = limit / larger;
            px *= factor;
            py *= factor;
        }
        const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
        // px and py are magnitudes by now, so the sign comes from the push itself.
        const float x = static_cast<float>(at.x + (unit->mPush.x > 0.0f ? dt : -dt) * px);
        const float y = static_cast<float>(at.y + (unit->mPush.y > 0.0f ? dt : -dt) * py);
        const long tileX = static_cast<long>(std::floor(x));
        const long tileY = static_cast<long>(std::floor(y));
        // If the unit cannot stand on the new tile it stays where it is, and the push is lost.
        if (VHCanStandOn(U2DPoint<long>(tileX, tileY), unit)) {
            // On entering another tile with the count at 0, the count goes on from the previous
            // one where that was not 0, so one long contact is not counted afresh.
            if ((tileX != unit->mTileX || tileY != unit->mTileY) &&
                unit->mCollisionResolutionCount == 0.0f &&
                unit->mPrevCollisionResolutionCount != 0.0f)
                unit->mCollisionResolutionCount =
                    unit->mPrevCollisionResolutionCount + timing.mMsPerTick;
            unit->SetLocationXY(x, y, true);
            if (unit->mPhysicsAction == kVHMovePhaseTurn && unit->mUnitClass != nullptr &&
                unit->mUnitClass->mInnerCollisionSphere >= 1.0f) {
                unit->mAngularVelocity = GEOrientation();
                VHPhysicsTrace("Collision: Turning Unit %08x angular velocity set to %f\n",
                               static_cast<unsigned long>(unit->mUnitID), 0.0);
            }
            unit->mCollisionResolutionCount += timing.mMsPerTick;
        }
    }
    // Cleared on every path, so a push acts in one tick only and does not build up.
    unit->mPush = GE2DPoint(0.0f, 0.0f);
}

bool VHPMHelicopter::Collide(VHComplexUnit* unit)
{
    const VHMap* const map = WorldMap();
    if (map == nullptr || unit->mUnitClass == nullptr)
        return false;
    const float inner = unit->mUnitClass->mInnerCollisionSphere;
    // An inner sphere of 1 or more is searched at its full size; any smaller one gives 0.5. At x
    // 10.3 a reach of 0.5 covers 9.8 to 10.8, so columns 9 and 10 are searched.
    const float reach = inner >= 1.0f ? inner : std::max(inner * 0.5f, 0.5f);
    const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
    const long x0 = static_cast<long>(std::floor(at.x - reach));
    const long x1 = static_cast<long>(std::floor(at.x + reach));
    const long y0 = static_cast<long>(std::floor(at.y - reach));
    const long y1 = static_cast<long>(std::floor(at.y + reach));
    for (long x = x0; x <= x1; ++x) {
        for (long y = y0; y <= y1; ++y) {
            RTSTile* const tile = map->GetTile(x, y);
            if (tile == nullptr)
                continue;
            for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
                VHUnit* const other = node->mUnit;
                if (other == nullptr || other == unit || other->mComplexUnit == nullptr)
                    continue;
                VHComplexUnit* const flyer = other->mComplexUnit;
                // Only living, collidable units that fly over others count, so ground units
                // beneath are passed through.
                if (flyer->mUnitClass == nullptr || !flyer->mUnitClass->FliesOver() ||
                    flyer->mIsCollidable == 0 || flyer->mHitPoints <= 0)
                    continue;
                // The first successful push ends the search, so one call deals with at most one
                // neighbour.
                if (Push(unit, flyer))
                    return true;
            }
        }
    }
    return false;
}
