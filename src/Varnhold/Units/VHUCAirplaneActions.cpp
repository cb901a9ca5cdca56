// The airplane's entry work of each flight action, its take-off and landing paths for runways and
// carrier decks, and the bomb release test.
#include <cmath>
#include <vector>

#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUCAirplane.h"
#include "VHUCFlight.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUUDropLocation.h"
#include "VHUUModelPoints.h"
#include "VHUURanges.h"
#include "VHUUTargetSearch.h"
#include "VHUUUnitValues.h"
#include "VHUnitGoal.h"
#include "VHUnitSoundParameters.h"

namespace {

// L / tan(pi/6) is L times the square root of 3.
constexpr float kInverseTanSixth = 1.7320508f;
// A target at or below this velocity counts as standing, so a tiny leftover velocity doesn't
// select the moving-target rules.
constexpr float kTargetMoving = 0.0001f;

// Rounds up to a whole number, so the landing legs built from the radius are never shorter than
// the exact value would give: 3.2 becomes 4.
float RoundedTurnRadius(const VHComplexUnit* unit)
{
    return std::ceil(VHFlightTurnRadius(unit));
}

float GroundDistanceSquared(const GE3DPoint& a, float x, float y)
{
    const float dx = a.x - x;
    const float dy = a.y - y;
    return dx * dx + dy * dy;
}

// The unit vector of a unit's heading in the ground plane (its local y axis); +y for a unit that
// points straight up or down.
void GroundHeading(const VHComplexUnit* unit, float& hx, float& hy)
{
    const float(&m)[4][4] = unit->mPhysicalModel.mTransformation.m;
    // Column 1 of the matrix is the local y axis. Its ground part is shorter than 1 on a pitched
    // plane and is scaled back: (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8).
    hx = m[0][1];
    hy = m[1][1];
    const float length = std::sqrt(hx * hx + hy * hy);
    if (length < 0.0001f) {
        hx = 0.0f;
        hy = 1.0f;
        return;
    }
    hx /= length;
    hy /= length;
}

// Only x carries the unset mark, which is why code that clears the contact writes x alone.
bool IsContactUnset(const VHComplexUnit* unit)
{
    return unit->mInitialContactLocation.x == kVHUnsetContact;
}

// Keeps the first contact: further calls change nothing until StartCircling or a landing request
// sets x back to the unset mark.
void RecordContactWhenUnset(VHComplexUnit* unit)
{
    if (IsContactUnset(unit))
        unit->SetInitialContactLocation(VHFlightPosition(unit));
}

void KillPlane(VHComplexUnit* unit)
{
    unit->Kill(true, false, false);
}

int64_t UpgradedFlightTime(const VHComplexUnit* unit)
{
    return unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mFlightTime
                                             : unit->mUnitClass->mFlightTime;
}

float UpgradedAreaEffect(const VHComplexUnit* unit)
{
    return unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mAreaEffect
                                             : unit->mUnitClass->mAreaEffect;
}

// There is no fall-back to the unit class here. Without a player class the speed is 0, and
// IsBombOnTarget then computes a bomb that falls straight down.
float UpgradedLaunchSpeed(const VHComplexUnit* unit)
{
    return unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mLaunchSpeed : 0.0f;
}

// The airports of the owner's air traffic control of the class's type, in list order.
std::vector<VHComplexUnit*> Airports(const VHUCAirplane& unitClass, VHComplexUnit* unit)
{
    std::vector<VHComplexUnit*> airports;
    VHSimulation().GetAirports(unit->mPlayer, static_cast<long>(unitClass.mAirTrafficType),
                               airports);
    return airports;
}

// The heading of the target unit's movement: its velocity.
bool TargetMoves(VHUnit* target)
{
    return target != nullptr && target->mComplexUnit != nullptr &&
           target->mComplexUnit->mVelocity > kTargetMoving;
}

} // namespace

void VHUCAirplane::LevelFlight(VHComplexUnit* unit)
{
    unit->mPhysicsAction = kVHFlightNormal;
    unit->mPhysicsOrder = kVHFlightStraight;
    unit->mMotionFlag = false;
    unit->mAngularAcceleration.mRoll = 0.0f;
}

// Must run after the take-off path is laid, because SetCruiseAltitude reads the next waypoint.
void VHUCAirplane::Refit(VHComplexUnit* unit)
{
    unit->mFlightTime = UpgradedFlightTime(unit);
    unit->mAmmunition = mAmmunition;
    unit->SetAnimation(kVHFlightAnimation, -1, false);
    SetCruiseAltitude(unit);
}

// Sets the unit's own altitude, which is separate from the class's mCruiseAltitude, from the
// height at its next waypoint. If no waypoint can be read, the unit keeps its previous altitude.
void VHUCAirplane::SetCruiseAltitude(VHComplexUnit* unit)
{
    GE3DPoint next;
    if (unit->GetNextWaypointPoint(next) == keseOK)
        unit->mCruiseAltitude = GetHeightAt(unit, next);
}

// Facing quarters 0 to 3 give +y, -y, +x and -x. A null airport or a value outside that range
// falls back to quarter 0, which keeps the table index in bounds.
void VHUCAirplane::GetRunwayDirection(const VHComplexUnit* airport, float& dx, float& dy)
{
    static const float kDirections[4][2] = {
        {0.0f, 1.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}};
    const int64_t quarter = airport != nullptr ? airport->mFacingQuarter : 0;
    const int64_t index = quarter >= 0 && quarter < 4 ? quarter : 0;
    dx = kDirections[index][0];
    dy = kDirections[index][1];
}

GE3DPoint VHUCAirplane::GetCarrierPoint(const VHComplexUnit* carrier, long tagPoint)
{
    // The tag point of the carrier's model at the carrier's frame; a carrier model without it
    // gives the carrier's position at height 1 for the touch-down point and the deck's end alike.
    GE3DPoint point;
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // index.
    if (tagPoint >= 0 && VHUUModelTagPoint(carrier, static_cast<unsigned long>(tagPoint),
                                           carrier->mPhysicalModel.mFrame, point))
        return point;
    point = VHFlightPosition(carrier);
    point.z = 1.0f;
    return point;
}

void VHUnitClass::RouteDockWaypoint(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mHomeBase == nullptr)
        return;
    unit->DropPath();
    unit->AddWaypoint(VHUCAirplane::GetCarrierPoint(unit->mHomeBase, 2), true);
}

// Appends the leg from the given point to the current goal and doesn't drop the path, because the
// callers have just laid the climb before it. Without a goal, or with a kind not listed here,
// nothing is added and the path ends at the climb point.
void VHUCAirplane::FlyToGoal(const GE3DPoint& from, VHComplexUnit* unit)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr)
        return;
    GE3DPoint target;
    switch (goal->GetKind()) {
    case kVHGoalLocation:
    case kVHGoalPatrol:
    case kVHGoalAttackGround: goal->GetGoalLocation(target); break;
    case kVHGoalExplore:
        goal->GetGoalLocation(target);
        if (target.x <= 0.5f && target.y <= 0.5f) {
            // No area chosen yet: one step of the search picks it, then the flight starts anew.
            unit->StartAction(kVHActionFindUnexploredArea);
            goal->Step(unit);
            goal->GetGoalLocation(target);
            // The goal's step ran under the search action, so the action is set back afterwards:
            // type 2 resumes at the continued taxi, other types at take-off.
            unit->StartAction(mAirTrafficType == 2 ? kVHActionContinueToTaxi : kVHActionTakeoff);
        }
        break;
    case kVHGoalAttackUnit: {
        VHUnit* const victim = goal->GetTargetUnit();
        if (victim == nullptr)
            return;
        if (mProjectileClass != nullptr) {
            VHUnit* found = nullptr;
            VHFindDropLocation(unit, &found, &target, nullptr);
        } else if (victim->mComplexUnit != nullptr) {
            victim->mComplexUnit->GetPosition(target);
        } else {
            // Half the footprint moves the point from the tile's corner to the middle: tile 10
            // with a size of 3 gives 11.5.
            const float half = victim->mUnitClass != nullptr
                                   ? static_cast<float>(victim->mUnitClass->mTileSize) * 0.5f
                                   : 0.5f;
            target = GE3DPoint(static_cast<float>(victim->mTileX) + half,
                               static_cast<float>(victim->mTileY) + half, 0.0f);
        }
        break;
    }
    default: return;
    }
    // The goal's own height is overwritten, so this leg ends at cruise altitude even for a goal on
    // the ground.
    target.z = mCruiseAltitude;
    PathToward(unit, from, target, true);
}

// Lays a short run along the runway, a climb, then the leg to the goal. From (20, 20) heading +y
// with a cruise altitude of 8, the points are (20, 23) at 0.1 and (20, 27) at 6.
void VHUCAirplane::TakeOffFromRunway(VHComplexUnit* unit, float dx, float dy)
{
    const GE3DPoint at = VHFlightPosition(unit);
    unit->DropPath();
    unit->AddWaypoint(GE3DPoint(at.x + 3.0f * dx, at.y + 3.0f * dy, 0.1f), false);
    const GE3DPoint climb(at.x + 7.0f * dx, at.y + 7.0f * dy, mCruiseAltitude * 0.75f);
    unit->AddWaypoint(climb, false);
    FlyToGoal(climb, unit);
}

// Lays a path away from where the plane is: three tiles ahead along its own heading, a climb four
// tiles further on, then the leg to the current goal. Without air traffic control of the class's
// type, the old path stays.
void VHUCAirplane::ReturnToAirport(VHComplexUnit* unit)
{
    if (!VHSimulation().HasAirTrafficControl(unit->mPlayer, static_cast<long>(mAirTrafficType)))
        return;
    unit->DropPath();
    const GE3DPoint at = VHFlightPosition(unit);
    const VHTile* const tile =
        VHFlightTileAtTile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    const float ground = tile != nullptr ? tile->mElevation : 0.0f;
    float hx = 0.0f;
    float hy = 0.0f;
    GroundHeading(unit, hx, hy);
    unit->AddWaypoint(GE3DPoint(at.x + 3.0f * hx, at.y + 3.0f * hy, ground), true);
    float climbHeight = mCruiseAltitude * 0.75f;
    // Keeps the climb point from lying under high ground. A cruise altitude of 8 gives a climb
    // height of 6; ground at 7 raises it to 13, while ground at 5 leaves it at 6.
    if (climbHeight < ground)
        climbHeight += ground;
    const GE3DPoint climb(at.x + 7.0f * hx, at.y + 7.0f * hy, climbHeight);
    unit->AddWaypoint(climb, true);
    const GETransformation& t = unit->mPhysicalModel.mTransformation;
    unit->mAngularAcceleration.mYaw = static_cast<float>(t.GetYaw());
    unit->mAngularAcceleration.mPitch = static_cast<float>(t.GetPitch());
    FlyToGoal(climb, unit);
}

// Lays the landing path along the runway line, from far to near. With a radius of 4, l is 6 and d
// about 16.39. For an airport at (20, 20), direction +y and cruise altitude 8, the plane goes to y
// 43.39 at height 8, y 33 at 4, y 27 at 1.2, then y 23, 21 and 20 at 0.1.
void VHUCAirplane::ApproachRunway(VHComplexUnit* unit, float dx, float dy)
{
    VHComplexUnit* const home = unit->mHomeBase;
    if (home == nullptr)
        return;
    unit->DropPath();
    const float radius = RoundedTurnRadius(unit);
    const float l = 1.5f * radius;
    const float d = l * kInverseTanSixth + l;
    const GE3DPoint airport = VHFlightPosition(home);
    const float tx = airport.x + 7.0f * dx;
    const float ty = airport.y + 7.0f * dy;
    const GE3DPoint approach(tx + d * dx, ty + d * dy, mCruiseAltitude);
    const GE3DPoint at = VHFlightPosition(unit);
    // From close behind the touch-down point the plane first swings out to the approach point;
    // either way the path reaches it once.
    PathToward(unit, at, approach, true);
    unit->AddWaypoint(GE3DPoint(tx + l * dx, ty + l * dy, mCruiseAltitude * 0.5f), false);
    unit->AddWaypoint(GE3DPoint(tx, ty, mCruiseAltitude * 0.15f), false);
    unit->AddWaypoint(GE3DPoint(airport.x + 3.0f * dx, airport.y + 3.0f * dy, 0.1f), false);
    unit->AddWaypoint(GE3DPoint(airport.x + dx, airport.y + dy, 0.1f), false);
    unit->AddWaypoint(GE3DPoint(airport.x, airport.y, 0.1f), false);

    const VHTile* const tile =
        VHFlightTileAtTile(static_cast<long>(home->mTileX), static_cast<long>(home->mTileY));
    const float ground = tile != nullptr && tile->mElevation > 0.0f ? tile->mElevation : 0.0f;
    VHUGLocation* const goal =
        new VHUGLocation(airport.x, airport.y, ground, false, false, false, 0.0f, false, 0);
    VHUnitGoal* const current = unit->mCurrentGoal;
    // For an explore goal the queue isn't cleared before the landing goal is set; for other goals,
    // or none, queue 0 is emptied first.
    if (current != nullptr && current->GetKind() == kVHGoalExplore) {
        unit->SetGoal(goal, true, 0);
    } else {
        unit->ClearGoalQueue(0);
        unit->SetGoal(goal, false, 0);
    }
}

// Works in two steps chosen by the action. During take-off the plane is put on the deck and routed
// to its end. A later call, under another action, appends the leg away from the carrier and the
// leg to the goal.
void VHUCAirplane::TakeOffFromCarrier(VHComplexUnit* unit)
{
    VHComplexUnit* const carrier = unit->mHomeBase;
    if (carrier == nullptr)
        return;
    if (unit->GetActionID() == kVHActionTakeoff) {
        const GE3DPoint deck = GetCarrierPoint(carrier, 0);
        GETransformation placement = carrier->mPhysicalModel.mTransformation;
        placement.SetPosition(deck);
        unit->SetTransformation(placement, true);
        float scale = VHUUGetScale(unit);
        // Shrinks the plane while it stands low: a deck at 2 under a cruise altitude of 8 gives 2
        // / 8 * 0.5 + 0.5 = 0.625 of the scale. The first test avoids a division by zero.
        if (mCruiseAltitude > 0.0f && deck.z < mCruiseAltitude)
            scale *= deck.z / mCruiseAltitude * 0.5f + 0.5f;
        unit->mPhysicalModel.mScale = scale;
        RouteDockWaypoint(unit);
        return;
    }
    const GE3DPoint end = GetCarrierPoint(carrier, 2);
    float hx = 0.0f;
    float hy = 0.0f;
    GroundHeading(carrier, hx, hy);
    const GE3DPoint away(end.x + 10.0f * hx, end.y + 10.0f * hy, mCruiseAltitude * 0.7f);
    unit->AddWaypoint(away, true);
    FlyToGoal(away, unit);
}

// Lays the approach from behind the carrier along its present heading. ActionChanged passes
// landing as true for a new approach, which takes the far points whatever the height, and as false
// for a recalculation, which skips points the plane has already sunk below.
void VHUCAirplane::ApproachCarrier(VHComplexUnit* unit, bool landing)
{
    VHComplexUnit* const carrier = unit->mHomeBase;
    if (carrier == nullptr)
        return;
    unit->DropPath();
    if (unit->GetActionID() == kVHActionBrake) {
        unit->AddWaypoint(GetCarrierPoint(carrier, 2), true);
        // A copy of the carrier's transformation, moved to the plane's own position, turns the
        // plane in line with the deck without shifting either of them.
        GETransformation turned = carrier->mPhysicalModel.mTransformation;
        turned.SetPosition(VHFlightPosition(unit));
        unit->mPhysicalModel.mTransformation = turned;
        return;
    }
    const GE3DPoint touch = GetCarrierPoint(carrier, 0);
    const float radius = RoundedTurnRadius(unit);
    const float f = 1.5f * radius;
    const float l = f * kInverseTanSixth + f;
    float hx = 0.0f;
    float hy = 0.0f;
    GroundHeading(carrier, hx, hy);
    const GE3DPoint at = VHFlightPosition(unit);
    GE3DPoint from = at;
    if (GroundDistanceSquared(at, touch.x - l, touch.y) <= 2.5f * radius) {
        const GE3DPoint over(touch.x, touch.y, mCruiseAltitude * 0.7f);
        PathToward(unit, from, over, true);
        from = over;
    }
    // On a recalculation a plane below cruise altitude skips this point, which would send it back
    // up and behind the carrier.
    if (landing || at.z >= mCruiseAltitude) {
        const GE3DPoint behind(touch.x - l * hx, touch.y - l * hy, mCruiseAltitude);
        PathToward(unit, from, behind, true);
    }
    // With the touch-down point at 1 and a cruise altitude of 11, the glide height is 4. A
    // recalculating plane at 6 still gets this point; one at 3 doesn't.
    const float glide = touch.z + (mCruiseAltitude - touch.z) * 0.3f;
    if (landing || at.z >= glide)
        unit->AddWaypoint(GE3DPoint(touch.x - f * hx, touch.y - f * hy, glide), true);
    unit->AddWaypoint(touch, true);
    unit->AddWaypoint(VHFlightPosition(carrier), true);
    VHUGLocation* const location = VHAsLocationGoal(unit->mCurrentGoal);
    // A plain location goal is moved to the deck's present position, so repeated recalculations
    // need no new goal. Otherwise all goal queues are cleared and a new goal is set.
    if (location != nullptr && location->GetKind() == kVHGoalLocation) {
        location->mLocation = touch;
    } else {
        unit->ClearAllGoalQueues();
        unit->SetGoal(
            new VHUGLocation(touch.x, touch.y, touch.z, false, false, false, 0.0f, false, 0), false,
            0);
    }
}

// Tells whether the goal's location is more than one tile from the carrier's touch-down point,
// height included. ApproachCarrier puts the goal on that point, so during a landing true means the
// carrier has moved on since the path was laid.
bool VHUCAirplane::IsAwayFromGoal(VHComplexUnit* unit)
{
    VHComplexUnit* const carrier = unit->mHomeBase;
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (carrier == nullptr || goal == nullptr)
        return false;
    GE3DPoint location;
    goal->GetGoalLocation(location);
    const GE3DPoint touch = GetCarrierPoint(carrier, 0);
    const float dx = touch.x - location.x;
    const float dy = touch.y - location.y;
    const float dz = touch.z - location.z;
    return dx * dx + dy * dy + dz * dz > 1.0f;
}

// Predicts where a bomb released now would come down and compares that with the drop location. It
// solves the fall for time, moves the release point along the heading for that time, and accepts a
// miss up to the tolerance.
bool VHUCAirplane::IsBombOnTarget(VHComplexUnit* unit)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr || goal->GetKind() != kVHGoalAttackUnit || mProjectileClass == nullptr)
        return false;
    // The release point: the current launch tag point (the bomb bay) scaled with the plane, or
    // half a tile above the plane without one.
    GE3DPoint offset(0.0f, 0.0f, 0.5f);
    if (VHUULaunchOffset(unit, offset)) {
        const float scale = VHUUGetScale(unit);
        offset = GE3DPoint(offset.x * scale, offset.y * scale, offset.z * scale);
    }
    GE3DPoint release;
    unit->mPhysicalModel.mTransformation.Apply(offset, release);
    VHUnit* target = nullptr;
    GE3DPoint drop;
    VHFindDropLocation(unit, &target, &drop, nullptr);
    if (target == nullptr)
        target = goal->GetTargetUnit();

    // The last bomb has to fall closer. With an area effect of 2 the tolerance is 2, but for the
    // last bomb it is 1 against a moving target and 0.25 against a standing one. Without an area
    // effect it is 0.25.
    const float e = UpgradedAreaEffect(unit);
    const bool last = unit->mAmmunition == 1;
    float tolerance = 0.0f;
    if (TargetMoves(target) && e > 0.5f)
        tolerance = last ? e * 0.5f : e;
    else
        tolerance = e == 0.0f || last ? 0.25f : e;

    const float(&m)[4][4] = unit->mPhysicalModel.mTransformation.m;
    const float g = mProjectileClass->mAcceleration;
    const float s = UpgradedLaunchSpeed(unit);
    // w is the vertical part of the heading. A climbing nose counts as level, so the bomb never
    // gets an upward start.
    const float w = m[2][1] < 0.0f ? m[2][1] : 0.0f;
    // g/2 t^2 - s w t + (drop height - release height) = 0, the later of the two times.
    const double a = 0.5 * static_cast<double>(g);
    const double b = -static_cast<double>(s) * w;
    const double c = static_cast<double>(drop.z) - release.z;
    double t = 0.0;
    // Without acceleration the bomb flies in a straight line. With no downward speed either, it
    // never changes height, so the answer is false instead of a division by zero.
    if (a == 0.0) {
        if (b == 0.0)
            return false;
        t = -c / b;
    } else {
        const double discriminant = b * b - 4.0 * a * c;
        if (discriminant < 0.0)
            return false;
        const double root = std::sqrt(discriminant);
        const double t1 = (-b + root) / (2.0 * a);
        const double t2 = (-b - root) / (2.0 * a);
        // For a release above the drop point the other root lies before the release. Level flight
        // 5 above the target with acceleration 10 gives a = 5, b = 0, c = -5 and times 1 and -1; 1
        // is taken, and a launch speed of 3 carries the bomb 3 tiles ahead.
        t = t1 > t2 ? t1 : t2;
    }
    float hx = 0.0f;
    float hy = 0.0f;
    GroundHeading(unit, hx, hy);
    // cos(acos(-w) - pi/2) is the horizontal share of the heading, sqrt(1 - w^2).
    const double horizontal = t * s * std::sqrt(1.0 - static_cast<double>(w) * w);
    const double ix = release.x + horizontal * hx;
    const double iy = release.y + horizontal * hy;
    // Since t solves the height equation, iz equals the drop height apart from rounding, and the
    // distance below is in effect a horizontal miss.
    const double iz = release.z + w * t * s - static_cast<double>(g) * t * t * 0.5;
    const double dx = ix - drop.x;
    const double dy = iy - drop.y;
    const double dz = iz - drop.z;
    return dx * dx + dy * dy + dz * dz <= static_cast<double>(tolerance) * tolerance;
}

// Clears the plane's goals unless it is exploring, and picks the turning side at random. The
// altitude comes from the plane's own position, so no waypoint is needed.
void VHUCAirplane::StartCircling(VHComplexUnit* unit, bool airplane)
{
    unit->mPhysicsAction = kVHFlightNormal;
    unit->mMotionFlag = false;
    unit->mAngularAcceleration.mRoll = 0.0f;
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr || goal->GetKind() != kVHGoalExplore)
        unit->ClearGoals(0);
    unit->mPhysicsOrder = VHSimulation().GetRandom() < 0.5 ? kVHFlightTurnLeft : kVHFlightTurnRight;
    unit->mCruiseAltitude = GetHeightAt(unit, VHFlightPosition(unit));
    if (airplane)
        unit->mInitialContactLocation.x = kVHUnsetContact;
}

// Carries the turn into the fall: the yaw velocity becomes the roll velocity and also feeds the
// roll acceleration, so a plane hit in a turn goes down rolling.
void VHUCAirplane::StartDying(VHComplexUnit* unit)
{
    VHPlayUnitDeathSound(*this, unit);
    unit->mPhysicsAction = kVHFlightCrashing;
    unit->SetAnimation(kVHAirplaneDeathAnimation, -1, false);
    unit->DropPath();
    const float yawVelocity = unit->mAngularVelocity.mYaw;
    unit->mAngularAcceleration.mRoll = VHComputeAirplaneRoll(unit, yawVelocity);
    unit->mAngularVelocity.mRoll = yawVelocity;
}

// Rebuilds the path from the present position to wherever the current goal leads. Without a goal
// the old path is dropped and no new one is laid.
void VHUCAirplane::PrepareToMove(VHComplexUnit* unit, bool airplane)
{
    unit->mPhysicsAction = kVHFlightNormal;
    unit->mPhysicsOrder = kVHFlightStraight;
    unit->DropPath();
    if (airplane)
        RecordContactWhenUnset(unit);
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal != nullptr) {
        GE3DPoint destination;
        if (goal->GetKind() == kVHGoalAttackUnit) {
            VHUnit* const target = goal->GetTargetUnit();
            const float range = VHUUGetRange(unit);
            // A moving target out of range is followed to the goal's destination; one in range or
            // standing still is approached at the drop location. Range is squared to match the
            // squared hit distance.
            if (TargetMoves(target) && VHGetHitDistanceSquared(unit, target, kVHKeepPosition,
                                                               kVHKeepPosition) > range * range) {
                goal->GetDestination(unit, destination);
            } else {
                VHUnit* found = nullptr;
                VHFindDropLocation(unit, &found, &destination, nullptr);
            }
        } else {
            goal->GetDestination(unit, destination);
            if (goal->GetKind() == kVHGoalExplore)
                destination.z = mCruiseAltitude;
        }
        PathToward(unit, VHFlightPosition(unit), destination, true);
    }
    unit->SetAnimation(kVHFlightAnimation, -1, false);
    SetCruiseAltitude(unit);
}

// Does the entry work of the plane's present action. Flight actions return from the first switch;
// ids from 1000 to 1022 that didn't return there go to the next waypoint; attack and general
// actions come last.
void VHUCAirplane::ActionChanged(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    const int64_t id = unit->GetActionID();
    // Read once at the start. A case that sets a new home base must read unit->mHomeBase again or
    // update this copy.
    VHComplexUnit* home = unit->mHomeBase;
    switch (id) {
    case kVHActionTakeoff: {
        unit->mPhysicsOrder = kVHFlightStraight;
        if (home != nullptr) {
            if (mAirTrafficType == 1) {
                float dx = 0.0f;
                float dy = 0.0f;
                GetRunwayDirection(home, dx, dy);
                TakeOffFromRunway(unit, dx, dy);
            } else if (IsCarrierBased()) {
                TakeOffFromCarrier(unit);
            }
        } else {
            const std::vector<VHComplexUnit*> airports = Airports(*this, unit);
            if (airports.empty()) {
                KillPlane(unit);
                return;
            }
            // A plane on the ground is its base's cargo: the carrier that holds it.
            if (unit->mTransport != nullptr) {
                for (VHComplexUnit* const airport : airports) {
                    if (airport == unit->mTransport)
                        unit->SetHomeBase(airport);
                }
            } else {
                unit->SetHomeBase(airports.front());
            }
            ReturnToAirport(unit);
        }
        // Reads the member again, as the branch above may just have set it. A plane whose
        // transport isn't one of the airports still has no home base and gets no refit.
        if (unit->mHomeBase != nullptr)
            Refit(unit);
        return;
    }
    case kVHActionTaxi:
    case kVHActionClimb:
    case kVHActionFly:
    case kVHActionDescend: LevelFlight(unit); return;
    case kVHActionContinueToTaxi:
        if (IsCarrierBased() && unit->mClearanceGranted) {
            TakeOffFromCarrier(unit);
            LevelFlight(unit);
            return;
        }
        break;
    case kVHActionCircle: StartCircling(unit, true); return;
    case kVHActionWaitForLandingClearance:
        unit->mPhysicsAction = kVHFlightNormal;
        unit->mMotionFlag = false;
        unit->mAngularAcceleration.mRoll = 0.0f;
        return;
    case kVHActionHoldingPattern: {
        unit->mPhysicsAction = kVHFlightNormal;
        if (home == nullptr) {
            const std::vector<VHComplexUnit*> airports = Airports(*this, unit);
            if (airports.empty()) {
                KillPlane(unit);
                return;
            }
            unit->SetHomeBase(airports.front());
            home = airports.front();
        }
        unit->DropPath();
        const GE3DPoint over(static_cast<float>(home->mTileX) + 1.5f,
                             static_cast<float>(home->mTileY) + 1.5f, mCruiseAltitude);
        PathToward(unit, VHFlightPosition(unit), over, true);
        unit->mPhysicsOrder =
            VHSimulation().GetRandom() < 0.5 ? kVHFlightTurnLeft : kVHFlightTurnRight;
        // The plane takes no orders while it holds; boarding its base makes it commandable again.
        unit->mIsCommandable = false;
        SetCruiseAltitude(unit);
        return;
    }
    case kVHActionLand:
    case kVHActionRecalculateLanding:
        if (home != nullptr && mAirTrafficType == 1) {
            float dx = 0.0f;
            float dy = 0.0f;
            GetRunwayDirection(home, dx, dy);
            ApproachRunway(unit, dx, dy);
        } else if (IsCarrierBased()) {
            ApproachCarrier(unit, id == kVHActionLand);
        }
        unit->mPhysicsAction = kVHFlightNormal;
        unit->mPhysicsOrder = kVHFlightStraight;
        unit->SetAnimation(kVHFlightAnimation, -1, false);
        SetCruiseAltitude(unit);
        return;
    case kVHActionBrake:
        if (IsCarrierBased())
            ApproachCarrier(unit, false);
        LevelFlight(unit);
        return;
    case kVHActionEmergencyTakeoff: {
        unit->mPhysicsAction = kVHFlightNormal;
        VHComplexUnit* const nearest = VHSimulation().FindNearestAirport(unit);
        // ApproachRunway ends its path with four points, from the touch-down point to the airport.
        // A plane with fewer left is killed even if an airport is found.
        if (nearest == nullptr || unit->mWaypoints.size() < 4) {
            KillPlane(unit);
            return;
        }
        unit->SetHomeBase(nearest);
        unit->StartAction(kVHActionRequestLanding);
        ActionChanged(unit);
        return;
    }
    case kVHActionSearchForSecondaryTarget: {
        unit->mPhysicsAction = kVHFlightSearching;
        VHUnitGoal* const goal = unit->mCurrentGoal;
        VHUnit* const old = goal != nullptr && goal->GetKind() == kVHGoalAttackUnit
                                ? goal->GetTargetUnit()
                                : nullptr;
        if (old == nullptr) {
            unit->ClearGoals(0);
            return;
        }
        const bool placed = old->mTileX != kRTSOffMap;
        const long x = static_cast<long>(placed ? old->mTileX : unit->mTileX);
        const long y = static_cast<long>(placed ? old->mTileY : unit->mTileY);
        VHComplexUnit* const found = VHFindTargetNear(unit, x, y, 3.0f);
        // A unit found nearby replaces the target inside the existing goal. The cast holds because
        // old is non-null only for an attack-unit goal.
        if (found != nullptr && unit->mBehavior != nullptr && unit->mBehavior->mCanTargetEnemies) {
            static_cast<VHUGAttackUnit*>(goal)->SetTarget(found);
            return;
        }
        // With no new target, the plane flies to the centre of the old target's tile; if the old
        // target was off the map, its goals are cleared.
        if (placed) {
            VHUGLocation* const location =
                new VHUGLocation(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                 mCruiseAltitude, false, false, false, 0.0f, false, 0);
            unit->SetGoal(location, false, 0);
            unit->RefreshGoals();
            unit->StartAction(location->GetStartAction());
            ActionChanged(unit);
        } else {
            unit->ClearGoals(0);
        }
        return;
    }
    case kVHActionBoardTransport:
        unit->mPhysicsAction = kVHFlightSearching;
        if (home != nullptr) {
            // Holds a reference to the base until the plane is out of its queues, loaded and
            // unlinked, so the base stays alive for the whole sequence.
            home->Reference();
            VHSimulation().RemoveFromAirportQueues(home, unit);
            home->LoadCargo(unit, true, false);
            unit->SetHomeBase(nullptr);
            unit->mIsCommandable = true;
            unit->mCruiseAltitude = 0.0f;
            home->Release();
        }
        return;
    case kVHActionRequestLanding: {
        // The nearest airport is asked once when the home base refuses; a second refusal leaves
        // the plane without a request, for the script's RequestStillValid to notice.
        if (home == nullptr || VHSimulation().QueueRequest(home, unit, 1) != keseOK) {
            VHComplexUnit* const nearest = VHSimulation().FindNearestAirport(unit);
            if (nearest == nullptr) {
                KillPlane(unit);
                return;
            }
            // When the nearest airport is the one that just refused, it isn't asked again.
            if (nearest != home) {
                unit->SetHomeBase(nearest);
                unit->StartAction(kVHActionRequestLanding);
                VHSimulation().QueueRequest(nearest, unit, 1);
            }
        }
        unit->mInitialContactLocation.x = kVHUnsetContact;
        return;
    }
    case kVHActionCircleAirtrafficController:
        unit->mPhysicsAction = kVHFlightNormal;
        unit->mPhysicsOrder = kVHFlightTurnLeft;
        unit->mMotionFlag = false;
        unit->mAngularAcceleration.mRoll = 0.0f;
        return;
    default: break;
    }
    if (id >= 1000 && id <= 1022) {
        unit->mPhysicsOrder = kVHFlightStraight;
        NextWaypoint(unit);
        return;
    }
    switch (id) {
    case kVHActionAttackEnemyUnit:
        if (IsBomber()) {
            unit->mIsCommandable = false;
            VHUnitGoal* const goal = unit->mCurrentGoal;
            // Turns the attack into one on the ground at the drop location. The kind test keeps a
            // repeated entry from replacing that ground goal again.
            if (goal == nullptr || goal->GetKind() != kVHGoalAttackGround) {
                VHUnit* found = nullptr;
                GE3DPoint drop;
                VHFindDropLocation(unit, &found, &drop, nullptr);
                unit->SetGoal(new VHUGAttackGround(drop, false), false, 0);
                unit->RefreshGoals();
            }
        }
        unit->mPhysicsOrder = kVHFlightStraight;
        HandleActionChanged(unit);
        return;
    case kVHActionFaceEnemyUnit:
        unit->mPhysicsOrder = kVHFlightStraight;
        HandleActionChanged(unit);
        return;
    case kVHActionCheckRange:
    case kVHActionShouldIFollowEnemyUnit: RecordContactWhenUnset(unit); return;
    case kVHActionInitialAttackState:
        // Raises a low plane for the attack but never lowers a higher one.
        if (unit->mCruiseAltitude < mCruiseAltitude)
            unit->mCruiseAltitude = mCruiseAltitude;
        HandleActionChanged(unit);
        return;
    case kVHActionRunFromAttacker:
        // A bomber is given back to the player's orders only while flight time remains.
        if (IsBomber() && unit->mFlightTime > 0)
            unit->mIsCommandable = true;
        HandleActionChanged(unit);
        return;
    case kVHActionDying: StartDying(unit); return;
    case kVHActionPrepareToMove: PrepareToMove(unit, true); return;
    default: HandleActionChanged(unit); return;
    }
}
