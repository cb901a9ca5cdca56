/*
 * Moves a ground unit by one tick: along its path, turning to a target while it brakes, rolling to
 * a halt, or turning in place. The path, facing and halting steps settle yaw rate and speed first,
 * then share AdvanceAndOrient, which takes the step, lets ClipStep shorten it, finds the ground
 * height and tilts the unit to the terrain. They work on a copy of the unit's transformation and
 * hand it back through SetTransformation at the end. The yaw has to be in that copy before the
 * advance, because the direction of travel is read from its matrix.
 */
#include "VHPMLand.h"

#include <algorithm>
#include <cmath>

#include "RTSTile.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

// The bodies are static functions, so the model comes in as an explicit first argument; this type
// has to match the signature of the three bodies registered below.
typedef void (*StepFunction)(VHPMLand*, VHComplexUnit*);
VHModOverridable* const sStep0 =
    gVHModOverridables.Add("VHPMLand::Step0", kVHOverridableSimulation, &VHPMLand::Step0Body);
VHModOverridable* const sStep1 =
    gVHModOverridables.Add("VHPMLand::Step1", kVHOverridableSimulation, &VHPMLand::Step1Body);
VHModOverridable* const sStep4 =
    gVHModOverridables.Add("VHPMLand::Step4", kVHOverridableSimulation, &VHPMLand::Step4Body);

// Below this distance a waypoint counts as reached.
constexpr double kReachedDistance = 0.05;
constexpr uint16_t kBlockWaiting = 2;

// Gives null while there is no world, so callers have to test the result before using it.
VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Rounds down for negative values too: -0.2 gives tile -1, where a plain cast would give 0 and
// place a point just off the map on its first tile.
long Floor(float value)
{
    return static_cast<long>(std::floor(value));
}

// The point a unit in phase 1 faces: its attack target (or the target's tile centre), a cast's
// location, a healed unit, else the goal's location.
bool FacingPoint(VHComplexUnit* unit, GE3DPoint& point)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr)
        return false;
    if (goal->mKind == kVHGoalAttackUnit || goal->mKind == kVHGoalHealUnit) {
        VHUnit* const target = goal->GetTargetUnit();
        if (target != nullptr) {
            target->GetPosition(point);
            return true;
        }
        // An attack goal without a target unit aims at the middle of the goal's tile, so (12.3,
        // 7.9) becomes (12.5, 7.5). A heal goal without a target falls through to the unrounded
        // goal location.
        if (goal->mKind == kVHGoalAttackUnit) {
            goal->GetGoalLocation(point);
            point.x = std::floor(point.x) + 0.5f;
            point.y = std::floor(point.y) + 0.5f;
            return true;
        }
    }
    goal->GetGoalLocation(point);
    return true;
}

} // namespace

// Runs whatever sStep0 holds, with Step0Body as the registered default. Calling the body directly
// would bypass a replacement; the same goes for Step1 and Step4.
void VHPMLand::Step0(VHComplexUnit* unit)
{
    sStep0->Get<StepFunction>()(this, unit);
}

void VHPMLand::Step1(VHComplexUnit* unit)
{
    sStep1->Get<StepFunction>()(this, unit);
}

void VHPMLand::Step4(VHComplexUnit* unit)
{
    sStep4->Get<StepFunction>()(this, unit);
}

void VHPMLand::Step0Body(VHPMLand* model, VHComplexUnit* unit)
{
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    GE3DPoint position = transformation.GetPosition();
    position.z = 0.0f;
    GE3DPoint waypoint;
    // Without a next waypoint the tick ends here, with speed, yaw rate and transformation
    // unchanged.
    if (unit->GetNextWaypointPoint(waypoint) != keseOK)
        return;
    waypoint.z = 0.0f;
    const double dx = static_cast<double>(waypoint.x) - position.x;
    const double dy = static_cast<double>(waypoint.y) - position.y;
    double distance = std::sqrt(dx * dx + dy * dy);
    // A distance of 0 makes the braking test in LimitedSpeedMode true even for a unit at rest, so
    // a unit within 0.05 of its only waypoint brakes instead of creeping on.
    if (distance < kReachedDistance)
        distance = 0.0;
    float remaining = 0.0f;
    float rate = 0.0f;
    float yaw = 0.0f;
    model->TurnToward(unit, position, waypoint, &remaining, &rate, &yaw, false);
    unit->mAngularVelocity = GEOrientation(rate, 0.0f, 0.0f);
    // Pitch and roll are cleared along with setting the yaw, so the forward axis is level and the
    // full step length goes into ground distance. Orient puts the terrain's tilt back after the
    // move.
    transformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    StoreSpeed(unit, model->Accelerate(unit, static_cast<float>(distance), remaining));
    model->AdvanceAndOrient(unit, transformation, yaw);
    // Arrival is judged by the distance measured before this tick's step, not by the new position.
    if (unit->mUnitClass != nullptr)
        unit->mArrivedAtWaypoint = unit->mUnitClass->HasArrived(unit, static_cast<float>(distance));
    unit->SetTransformation(transformation, true);
}

void VHPMLand::Step1Body(VHPMLand* model, VHComplexUnit* unit)
{
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    float yaw = unit->GetHeading();
    float rate = 0.0f;
    GE3DPoint target;
    // Only a unit without turret angles turns its body to the target; one with turrets, or without
    // a goal, lets its rotation run out.
    if (unit->mNumTurretAngles == 0 && FacingPoint(unit, target)) {
        float remaining = 0.0f;
        model->TurnToward(unit, transformation.GetPosition(), target, &remaining, &rate, &yaw,
                          true);
    } else {
        model->SpinDown(unit, &rate, &yaw);
    }
    unit->mAngularVelocity = GEOrientation(rate, 0.0f, 0.0f);
    transformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    const double dt = VHPMGetTiming().mSecondsPerTick;
    // The unit brakes while it turns, down to 0 at the lowest: speed 1.0 with acceleration 2 and a
    // tick of 0.05 s gives 0.9.
    StoreSpeed(unit, std::max(unit->mVelocity - unit->GetAcceleration() * dt, 0.0));
    model->AdvanceAndOrient(unit, transformation, yaw);
    unit->SetTransformation(transformation, true);
}

void VHPMLand::Step2(VHComplexUnit* unit)
{
    StopUnit(unit);
    unit->mAngularVelocity = GEOrientation();
}

void VHPMLand::Step4Body(VHPMLand* model, VHComplexUnit* unit)
{
    float rate = 0.0f;
    float yaw = 0.0f;
    model->SlowDown(unit, &rate, &yaw);
    // SlowDown has already stored the new speed and yaw rate. With both at zero the position and
    // heading cannot change, so the transformation is not written again.
    if (unit->mVelocity == 0.0f && rate == 0.0f)
        return;
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    transformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    model->AdvanceAndOrient(unit, transformation, yaw);
    unit->SetTransformation(transformation, true);
}

void VHPMLand::Step5(VHComplexUnit* unit)
{
    float yaw = 0.0f;
    // False means there is no yaw to apply: either the goal is not a location, or the unit was
    // still moving and TurnInPlaceToGoalYaw has already run Step4 for this tick.
    if (!TurnInPlaceToGoalYaw(unit, &yaw))
        return;
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    Orient(unit, transformation, yaw);
    unit->SetTransformation(transformation, true);
}

void VHPMLand::AdvanceAndOrient(VHComplexUnit* unit, GETransformation& transformation, float yaw)
{
    const float length = VHPMGetTiming().mSecondsPerTick * unit->mVelocity;
    // Column 1 of the matrix is the forward axis, scaled by the distance covered in one tick.
    const GE3DPoint step(static_cast<float>(static_cast<double>(transformation.m[0][1]) * length),
                         static_cast<float>(static_cast<double>(transformation.m[1][1]) * length),
                         static_cast<float>(static_cast<double>(transformation.m[2][1]) * length));
    const GE3DPoint at = transformation.GetPosition();
    GE3DPoint position(at.x + step.x, at.y + step.y, at.z + step.z);
    // ClipStep corrects position in place, so its result is not needed here: the unit is put
    // wherever position ends up.
    ClipStep(unit, step, position, yaw);
    // Starts as the clipped position so that the height is kept when there is no map to ask.
    GE3DPoint ground = position;
    if (const VHMap* const map = WorldMap())
        map->GetGroundPoint(position, ground);
    transformation.SetPosition(ground);
    Orient(unit, transformation, yaw);
}

void VHPMLand::Orient(const VHComplexUnit* unit, GETransformation& transformation, float yaw)
{
    const VHUnitClass* const unitClass = unit->mUnitClass;
    const VHMap* const map = WorldMap();
    const bool pitches = unitClass != nullptr && unitClass->mPitchesWithTerrain && map != nullptr;
    const bool rolls = unitClass != nullptr && unitClass->mRollsWithTerrain && map != nullptr;
    // The yaw goes in first because the terrain queries below receive this transformation and must
    // see the new heading, not the old one.
    transformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    if (!pitches && !rolls)
        return;
    const float pitch = pitches ? map->GetTerrainPitch(transformation) : 0.0f;
    const float roll = rolls ? map->GetTerrainRoll(transformation) : 0.0f;
    transformation.SetOrientationYPR(yaw, pitch, roll);
}

// A false result with a null blocker means that the map, the terrain, the edge or a closed corner
// stops the step; a blocker is set only when a unit does. ClipStep relies on this to choose
// between waiting and sliding.
bool VHPMLand::IsPassable(VHComplexUnit* unit, long x, long y, VHUnit*& blocker)
{
    blocker = nullptr;
    const VHMap* const map = WorldMap();
    VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr || unit->mUnitClass == nullptr)
        return false;
    if (!unit->mUnitClass->CanMoveOnTerrain(unit, static_cast<const RTSTile*>(tile)->mTerrainType))
        return false;
    if (map->IsEdgeTile(U2DPoint<long>(x, y)))
        return false;
    bool passable = true;
    for (RTSTUnitList* node = static_cast<RTSTile*>(tile)->mUnitList; node != nullptr;
         node = node->mNext) {
        VHUnit* const other = node->mUnit;
        if (other == nullptr || other == unit)
            continue;
        // The loop runs on after a refusal, so with several units in the way the last one in the
        // tile's list is reported.
        if (!other->IsPassableBy(unit)) {
            passable = false;
            blocker = other;
        }
    }
    if (!passable)
        return false;
    const long oldX = static_cast<long>(unit->mTileX);
    const long oldY = static_cast<long>(unit->mTileY);
    // A diagonal step needs at least one of the two tiles beside it to be free, or the unit would
    // slip between two closed corners. Going from (4, 7) to (5, 8) requires (5, 7) or (4, 8).
    if (x != oldX && y != oldY)
        return VHCanStandOn(U2DPoint<long>(x, oldY), unit) ||
               VHCanStandOn(U2DPoint<long>(oldX, y), unit);
    return true;
}

bool VHPMLand::ClipStep(VHComplexUnit* unit, const GE3DPoint& step, GE3DPoint& position, float yaw)
{
    const VHMap* const map = WorldMap();
    if (map == nullptr || map->GetTile(Floor(position.x), Floor(position.y)) == nullptr) {
        position.x -= step.x;
        position.y -= step.y;
        return false;
    }
    GE3DPoint taken = step;
    long slides = 0;
    bool passable = false;
    for (;;) {
        const long x = Floor(position.x);
        const long y = Floor(position.y);
        if (map->GetTile(x, y) == nullptr)
            break;
        // Movement inside the unit's own tile is accepted without a check, so a unit can still
        // move there when IsPassable would refuse the tile.
        if (x == unit->mTileX && y == unit->mTileY) {
            passable = true;
            break;
        }
        VHUnit* blocker = nullptr;
        if (IsPassable(unit, x, y, blocker)) {
            passable = true;
            break;
        }
        GE3DPoint next;
        // Sliding cannot help when the blocker stands on the very tile the unit is heading for.
        // The unit notes the blocker and waits, and subtracting taken, the part of the step still
        // applied, brings it back to its start.
        if (blocker != nullptr && unit->GetNextWaypointPoint(next) == keseOK &&
            blocker->mTileX == Floor(next.x) && blocker->mTileY == Floor(next.y)) {
            unit->SetBlockingUnit(blocker);
            unit->mCollisionState = kBlockWaiting;
            position.x -= taken.x;
            position.y -= taken.y;
            position.z -= taken.z;
            return false;
        }
        // Tries the y part alone, then the x part alone, then gives up. From (5.8, 5.9) with a
        // step of (0.3, 0.2) the points are (6.1, 6.1), (5.8, 6.1), (6.1, 5.9) and finally the
        // start again. taken must follow these changes, since the undo above and the base call
        // below use it.
        ++slides;
        if (slides == 1) {
            position.x -= step.x;
            taken.x = 0.0f;
        } else if (slides == 2) {
            position.x += step.x;
            position.y -= step.y;
            taken.x = step.x;
            taken.y = 0.0f;
        } else {
            position.x -= step.x;
            taken.x = 0.0f;
            break;
        }
    }
    // A tick with at least one slide adds its length in milliseconds, whether or not a way was
    // found. Waiting behind a blocker returns earlier and adds nothing.
    if (slides > 0)
        unit->mCollisionResolutionCount += VHPMGetTiming().mMsPerTick;
    if (!passable)
        return false;
    // The base model gets the step as it was really applied to position, not the one first asked
    // for.
    return VHPMModel::ClipStep(unit, taken, position, yaw);
}
