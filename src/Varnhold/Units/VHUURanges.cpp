/*
 * Decides whether a unit can hit, touch or get to a target and where its shots should go. The two
 * hit tests and the reach test are called through override slots, so a public call fetches the
 * slot's current body and runs that. Distance tests mostly start from the target point, take a
 * squared ground distance and compare it with a squared range, which spares the square root. Line
 * of fire is asked last because the cheaper tests can already rule a shot out. Apart from the
 * slots nothing is kept between calls; results go back through return values and out parameters.
 */
#include "VHUURanges.h"

#include <cmath>
#include <vector>

#include "RTSTile.h"
#include "UMFastMath.h"
#include "VHAIPathGoalModifier.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPathManager.h"
#include "VHUUDropLocation.h"
#include "VHUULineOfFire.h"
#include "VHUUTileGeometry.h"
#include "VHUUModelPoints.h"
#include "VHUUUnitValues.h"
#include "VHUUVisibility.h"
#include "VHWorld.h"

namespace {

// Get is instantiated with these types, so they must match the signatures of the registered
// bodies; both hit tests share this one.
typedef bool (*HitBody)(VHComplexUnit*, VHUnit*);
typedef bool (*ReachBody)(VHComplexUnit*, VHComplexUnit*, U2DPoint<long>*);

VHModOverridable* const sIsInRangeToHit =
    gVHModOverridables.Add("VHIsInRangeToHit", kVHOverridableSimulation, &VHIsInRangeToHitBody);
VHModOverridable* const sCanBallisticHit =
    gVHModOverridables.Add("VHCanBallisticHit", kVHOverridableSimulation, &VHCanBallisticHitBody);
VHModOverridable* const sIsAttackReachable = gVHModOverridables.Add(
    "VHIsAttackReachable", kVHOverridableSimulation, &VHIsAttackReachableBody);

constexpr float kPitchOutOfReach = 0.7853982f; // pi/4
constexpr double kNoHorizontalDistance = 1.0e-4;
constexpr float kShortVector = 0.0001f;
constexpr long kReachPathKind = 11;
constexpr long kReachWorkLimit = 35;
constexpr unsigned long kAnimationFireOverWall = 8;

// The free line of fire that the range tests ask for, unless the unit shoots high or its
// upgrade fires over walls.
bool HasLineOfFire(VHComplexUnit* unit, VHUnit* target)
{
    // Either exemption skips the line trace altogether.
    if (unit->mUnitClass->mShootsHigh || VHUUCanFireOverWalls(unit))
        return true;
    return !VHIsLineToUnitBlocked(unit, target, nullptr, nullptr, nullptr);
}

// Where a travelling unit's path started; without one the point one tile behind it along its
// forward axis.
GE3DPoint PathStartOf(const VHComplexUnit* unit)
{
    GE3DPoint start;
    float remaining = 0.0f;
    if (unit->GetPathStart(start, remaining) == keseOK)
        return start;
    const GETransformation& t = unit->mPhysicalModel.mTransformation;
    const GE3DPoint position = t.GetPosition();
    // The second matrix column is the forward axis. Stepping back along it still gives
    // VHGetLeadPosition a direction to measure its angle from when there is no path start.
    return GE3DPoint(position.x - t.m[0][1], position.y - t.m[1][1], position.z - t.m[2][1]);
}

} // namespace

void VHGetTargetPoint(VHComplexUnit* unit, VHUnit* target, GE3DPoint& point)
{
    if (unit->mUnitClass->mIsMelee) {
        target->GetPosition(point);
        return;
    }
    // The position goes in first, so the point holds a defined value when the drop search receives
    // it.
    point = VHUUPositionOf(target);
    VHFindDropLocation(unit, nullptr, &point, target);
}

bool VHIsInRangeToHit(VHComplexUnit* unit, VHUnit* target)
{
    return sIsInRangeToHit->Get<HitBody>()(unit, target);
}

bool VHIsInRangeToHitBody(VHComplexUnit* unit, VHUnit* target)
{
    GE3DPoint aim;
    VHGetTargetPoint(unit, target, aim);
    const float d2 = VHUUGroundDistanceSquared(VHUUPositionOf(unit), aim);
    const float range = VHUUGetRange(unit);
    bool inRange = false;
    if (target->mUnitClass->IsLandBuilding()) {
        // The allowance comes off the squared distance and is not added to the range: with range 5
        // and sphere 4, d2 may reach 25 + 4 = 29, a distance of about 5.4 and not 7.
        const float half = 0.5f * target->mUnitClass->mInnerCollisionSphere;
        inRange = d2 - half * half <= range * range;
    } else {
        inRange = d2 <= range * range;
    }
    return inRange && HasLineOfFire(unit, target);
}

bool VHCanBallisticHit(VHComplexUnit* unit, VHUnit* target)
{
    return sCanBallisticHit->Get<HitBody>()(unit, target);
}

bool VHCanBallisticHitBody(VHComplexUnit* unit, VHUnit* target)
{
    GE3DPoint from;
    // The result can be ignored, since the point is filled in even when the model has no tag
    // point.
    VHApproachAttachPoint(unit, from);
    GE3DPoint to = VHUUPositionOf(target);
    VHFindDropLocation(unit, nullptr, &to, target);
    float pitch = 0.0f;
    if (!VHGetBallisticPitch(unit, unit->GetUpgrade(), &from, &to, &pitch))
        return false;
    return HasLineOfFire(unit, target);
}

bool VHGetBallisticPitch(VHComplexUnit* unit, VHUnitClassUpgrade* upgrade, const GE3DPoint* from,
                         const GE3DPoint* to, float* pitch)
{
    const VHUnitClass* const unitClass = unit->mUnitClass;
    // A missing upgrade counts as speed 0 and so ends as out of reach below.
    const double v = upgrade != nullptr ? upgrade->mLaunchSpeed : 0.0;
    const double a =
        unitClass->mProjectileClass != nullptr ? unitClass->mProjectileClass->mAcceleration : 0.0;
    const double dx = static_cast<double>(to->x) - from->x;
    const double dy = static_cast<double>(to->y) - from->y;
    const double height = static_cast<double>(to->z) - from->z;
    const double b = std::sqrt(dx * dx + dy * dy);
    // No speed: nothing flies (and the formula would divide by zero).
    if (!(v > 0.0) || !(b == b) || !(height == height)) {
        *pitch = kPitchOutOfReach;
        return false;
    }
    // Straight above or below: the formula would take atan(0/0).
    if (b < kNoHorizontalDistance) {
        *pitch = height < 0.0 ? -kUMHalfPi : kUMHalfPi;
        return true;
    }
    // With t as the tangent of the pitch, the flight equation becomes c*t*t + b*t + (c - height) =
    // 0. For v = 10, a = 10, b = 5 and height 0, c is -1.25 and the roots are about 0.27 and 3.73,
    // which are pitches of 15 and 75 degrees.
    const double c = -(b * b * a) / (2.0 * v * v);
    // Without acceleration the shot flies straight.
    if (c == 0.0) {
        *pitch = static_cast<float>(UMArcTan2(static_cast<float>(height), static_cast<float>(b)));
        return true;
    }
    // Below zero no pitch carries far enough. With the same speed and acceleration, b = 10 gives
    // exactly 0, the 45 degree limit, while b = 11 gives 121 - 146.41.
    const double disc = b * b - 4.0 * c * (c - height);
    if (disc < 0.0) {
        *pitch = kPitchOutOfReach;
        return false;
    }
    const double s = std::sqrt(disc);
    const double first = UMArcTan(static_cast<float>((s - b) / (2.0 * c)));
    const double second = UMArcTan(static_cast<float>((-b - s) / (2.0 * c)));
    // The wall upgrade alone does not raise the shot; the unit must also be attacking in the
    // matching animation.
    const bool overWall = VHUUCanFireOverWalls(unit) && unit->mAttackFlag &&
                          static_cast<unsigned long>(unit->mAnimation) == kAnimationFireOverWall;
    // Both roots hit the point. High shooters take the steeper arc, all others the flatter one.
    const bool high = unitClass->mShootsHigh || overWall;
    *pitch = static_cast<float>(high ? (first > second ? first : second)
                                     : (first < second ? first : second));
    return true;
}

bool VHIsInContactRange(VHComplexUnit* unit, VHUnit* target, float distanceSquared)
{
    double d2 = distanceSquared;
    if (distanceSquared < 0.0f) {
        GE3DPoint aim;
        VHGetTargetPoint(unit, target, aim);
        d2 = VHUUGroundDistanceSquared(VHUUPositionOf(unit), aim);
    }
    // Classes in this set count as one tile wide, whatever their collision sphere says.
    const VHUnitClass* const targetClass = target->mUnitClass;
    return VHCanReach(static_cast<float>(d2),
                      targetClass->mInSet9 ? 1.0f : targetClass->mInnerCollisionSphere,
                      unit->mUnitClass->mInnerCollisionSphere, kVHGatherReachFactor);
}

float VHGetHitDistanceSquared(VHComplexUnit* unit, VHUnit* target, float x, float y)
{
    GE3DPoint from = VHUUPositionOf(unit);
    // Only x is compared with the marker, so y is ignored when x keeps the unit's position.
    if (x != kVHKeepPosition) {
        from.x = x;
        from.y = y;
    }
    GE3DPoint aim;
    VHGetTargetPoint(unit, target, aim);
    return VHUUGroundDistanceSquared(from, aim);
}

void VHGetLeadPosition(VHComplexUnit* unit, VHUnit* target, GE3DPoint& point)
{
    point = VHUUPositionOf(target);
    VHComplexUnit* const travelling = target->mComplexUnit;
    // With one waypoint or none the target counts as standing still, and its own position is the
    // answer.
    if (travelling == nullptr || travelling->mWaypoints.size() <= 1)
        return;
    const GE3DPoint own = VHUUPositionOf(unit);
    const GE3DPoint at = point;
    const double distance = own.DistanceTo(at);
    const double speed = unit->GetMaxVelocity();
    const double targetSpeed = travelling->GetMaxVelocity();
    const GE3DPoint start = PathStartOf(travelling);
    const double sx = start.x - at.x, sy = start.y - at.y, sz = start.z - at.z;
    const double ux = own.x - at.x, uy = own.y - at.y, uz = own.z - at.z;
    const double lengths =
        std::sqrt(sx * sx + sy * sy + sz * sz) * std::sqrt(ux * ux + uy * uy + uz * uz);
    // A zero length, as when the unit stands exactly on the target, would divide by zero; the
    // cosine is then taken as 0.
    const double cosine = lengths > 0.0 ? (sx * ux + sy * uy + sz * uz) / lengths : 0.0;
    // Starting both below zero keeps a root that was not written from passing as a time.
    float first = -1.0f;
    float second = -1.0f;
    const double quadratic = speed == targetSpeed ? 0.0 : speed * speed - targetSpeed * targetSpeed;
    if (!UMQuadraticEquation(static_cast<float>(quadratic),
                             static_cast<float>(2.0 * targetSpeed * distance * cosine),
                             static_cast<float>(-distance * distance), first, second))
        return;
    const float t = first >= 0.0f ? first : second;
    // Written as a negation so that NaN is rejected too.
    if (!(t >= 0.0f))
        return;
    const GETransformation& transformation = travelling->mPhysicalModel.mTransformation;
    // The lead follows the present heading only; turns at later waypoints are not considered.
    const float step = static_cast<float>(targetSpeed) * t;
    const GE3DPoint lead(at.x + step * transformation.m[0][1], at.y + step * transformation.m[1][1],
                         at.z + step * transformation.m[2][1]);
    // A lead beyond the map edge is dropped, which leaves the target's position set at the start.
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map != nullptr &&
        map->GetTileAtLocation(VHFloorToTile(lead.x), VHFloorToTile(lead.y)) != nullptr)
        point = lead;
}

void VHGetAimPoint(VHComplexUnit* unit, const GE3DPoint* target, GE3DPoint* aim)
{
    const GE3DPoint own = VHUUPositionOf(unit);
    float dx = own.x - target->x;
    float dy = own.y - target->y;
    float dz = own.z - target->z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Too short to normalise: the direction becomes zero and the aim point falls on the target
    // itself.
    if (length < kShortVector) {
        dx = dy = dz = 0.0f;
    } else {
        dx /= length;
        dy /= length;
        dz /= length;
    }
    // The tenth held back keeps the point inside the range: range 10 gives 9. It is not limited by
    // the present distance, so for a unit already closer the point lies behind it.
    const float reach = 0.9f * VHUUGetRange(unit);
    aim->SetXYZ(target->x + dx * reach, target->y + dy * reach, target->z + dz * reach);
}

VHComplexUnit* VHGetAttackPart(VHComplexUnit* attacker, VHComplexUnit* target)
{
    const GE3DPoint own = VHUUPositionOf(attacker);
    VHComplexUnit* best = nullptr;
    float bestDistance = 0.0f;
    // Starts at the main part, so any part of the linked target may be passed in.
    for (VHComplexUnit* part = VHGetMainPart(target); part != nullptr; part = part->mNextPart) {
        if (part->mUnitClass->IsPartLeftOut(part))
            continue;
        const float d2 = VHUUGroundDistanceSquared(own, VHUUPositionOf(part));
        // Strictly less, so of equally near parts the first in the chain wins.
        if (best == nullptr || d2 < bestDistance) {
            best = part;
            bestDistance = d2;
        }
    }
    return best;
}

bool VHIsAttackReachable(VHComplexUnit* attacker, VHComplexUnit* target, U2DPoint<long>* tile)
{
    return sIsAttackReachable->Get<ReachBody>()(attacker, target, tile);
}

bool VHIsAttackReachableBody(VHComplexUnit* attacker, VHComplexUnit* target, U2DPoint<long>* tile)
{
    // Leaves before tile is written, so the caller's value stays.
    if (target->mTileX == kRTSOffMap)
        return false;
    U2DPoint<long> goal(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY));
    // A large target is approached at its footprint tile nearest the attacker, not at its anchor
    // tile.
    if (target->mUnitClass->mTileSize > 1) {
        long x = goal.mX;
        long y = goal.mY;
        attacker->GetNearestFootprintTile(target, &x, &y);
        goal = U2DPoint<long>(x, y);
    }
    *tile = U2DPoint<long>(0, 0);
    const float range = VHUUGetRange(attacker);
    // Squared, and at least 2, the squared distance to a diagonal neighbour (1 + 1), so that a
    // short range still covers all eight tiles around.
    const float reach = range * range > 2.0f ? range * range : 2.0f;
    const VHUnitClass* const attackerClass = attacker->mUnitClass;
    // True without a search, with tile left at (0, 0): the unit cannot move, its class paths over
    // neither land nor water, or it is near enough already. For the first two, true does not mean
    // the target is in range.
    if (attackerClass->mMaxVelocity == 0.0f ||
        (attackerClass->mPathFlags & (kVHPathLand | kVHPathWater)) == 0 ||
        VHUUGroundDistanceSquared(VHUUPositionOf(attacker), VHUUPositionOf(target)) <= reach)
        return true;
    if (attacker->mTransport != nullptr || target->mTransport != nullptr)
        return false;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (gPathManager == nullptr || map == nullptr)
        return false;
    const float sight = VHUUGetClassLineOfSight(attacker);
    const long grow = 2 * static_cast<long>(std::ceil(reach > sight ? reach : sight));
    const U2DPoint<long> from(static_cast<long>(attacker->mTileX),
                              static_cast<long>(attacker->mTileY));
    // The arguments run top, left, right, bottom, with top the larger y. The box spans both tiles
    // plus the margin and is then cut to the grid.
    U2DRectangle<long> area((from.mY > goal.mY ? from.mY : goal.mY) + grow,
                            (from.mX < goal.mX ? from.mX : goal.mX) - grow,
                            (from.mX > goal.mX ? from.mX : goal.mX) + grow,
                            (from.mY < goal.mY ? from.mY : goal.mY) - grow);
    area.mLeft = area.mLeft < 0 ? 0 : area.mLeft;
    area.mBottom = area.mBottom < 0 ? 0 : area.mBottom;
    const long last = static_cast<long>(map->mGridSize) - 1;
    area.mRight = area.mRight > last ? last : area.mRight;
    area.mTop = area.mTop > last ? last : area.mTop;
    const long dx = from.mX - goal.mX;
    const long dy = from.mY - goal.mY;
    const long tileDistance = dx * dx + dy * dy;
    const long work = 2 * (grow > tileDistance ? grow : tileDistance);
    // Reach is at least 2, so grow is at least 4 and work at least 8; the limit therefore lies
    // between 8 and 35.
    const long limit = work < kReachWorkLimit ? work : kReachWorkLimit;
    VHAIBPGModifierEnemyIsAttackableByUnit* const modifier =
        new VHAIBPGModifierEnemyIsAttackableByUnit(attacker, target);
    std::vector<U2DPoint<long>> path;
    gPathManager->FindPath(attacker, gWorld->GetMap(), from, goal, area, path, kReachPathKind,
                           limit, modifier, nullptr);
    // Gives up the reference held here before any of the returns below.
    modifier->Dereference();
    if (path.empty())
        return false;
    *tile = path.front();
    // A path may stop short of the goal, so its front tile must itself lie within reach: one tile
    // off in x and y gives 2, which always passes.
    const long px = path.front().mX - goal.mX;
    const long py = path.front().mY - goal.mY;
    return static_cast<float>(px * px + py * py) <= reach;
}

bool VHApproachAttachPoint(VHComplexUnit* unit, GE3DPoint& point)
{
    // The launch tag point of the current animation at the current frame; a model without one
    // launches half a tile above the unit's position. Scaled with the unit and turned with it.
    GE3DPoint offset(0.0f, 0.0f, 0.5f);
    const bool found = VHUULaunchOffset(unit, offset);
    // Scaling comes before the transformation, so the fallback height grows as well: at scale 2
    // the shot starts a full tile up.
    const float scale = VHUUGetScale(unit);
    const GE3DPoint scaled(offset.x * scale, offset.y * scale, offset.z * scale);
    unit->mPhysicalModel.mTransformation.Apply(scaled, point);
    return found;
}
