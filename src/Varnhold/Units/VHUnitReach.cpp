// The reach tests in their least form: distances to the target's position, the contact and range
// rules, and a ballistic arc from the unit's position at the upgrade's launch speed. Line-of-fire
// tests against walls come with the wall geometry; until then no line is blocked.
#include "VHUnitReach.h"

#include <cmath>

#include "VHComplexUnit.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHUUVisibility.h"
#include "VHUnitClassUpgrade.h"

namespace {

// The target point: a complex target's position, else the centre of its tile.
GE3DPoint TargetPoint(VHUnit* target)
{
    GE3DPoint point;
    if (target->mComplexUnit != nullptr) {
        target->mComplexUnit->GetPosition(point);
        return point;
    }
    // A simple unit has only its tile, so tile (12, 7) gives the point (12.5, 7.5) at height 0.
    point.x = static_cast<float>(target->mTileX) + 0.5f;
    point.y = static_cast<float>(target->mTileY) + 0.5f;
    point.z = 0.0f;
    return point;
}

float InnerSphere(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mInnerCollisionSphere : 0.0f;
}

bool WallsIgnored(VHComplexUnit* unit)
{
    return (unit->mUnitClass != nullptr && unit->mUnitClass->mShootsHigh) ||
           (unit->mPlayerUnitClass != nullptr && unit->mPlayerUnitClass->mCanFireOverWalls);
}

} // namespace

// Height plays no part, and the result stays squared, so callers compare it with squared ranges:
// offsets of 3 and 4 give 25.
float VHGetHitDistanceSquared(VHComplexUnit* unit, VHUnit* target, float x, float y)
{
    GE3DPoint from;
    unit->GetPosition(from);
    // Only x is tested, so y counts only when x is given as well.
    if (x != kVHKeepPosition) {
        from.x = x;
        from.y = y;
    }
    const GE3DPoint to = TargetPoint(target);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    return dx * dx + dy * dy;
}

bool VHIsInContactRange(VHComplexUnit* unit, VHUnit* target, float distanceSquared)
{
    if (distanceSquared < 0.0f)
        distanceSquared = VHGetHitDistanceSquared(unit, target, kVHKeepPosition, kVHKeepPosition);
    // A target whose class has mInSet9 set counts with a radius of 1 in place of its own inner
    // sphere.
    const bool wall = target->mUnitClass != nullptr && target->mUnitClass->mInSet9;
    return VHCanReach(distanceSquared, wall ? 1.0f : InnerSphere(target), InnerSphere(unit),
                      kVHGatherReachFactor);
}

bool VHIsInRangeToHit(VHComplexUnit* unit, VHUnit* target)
{
    const float range = unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mRange : 0.0f;
    float distanceSquared = VHGetHitDistanceSquared(unit, target, kVHKeepPosition, kVHKeepPosition);
    // The allowance comes off the squared distance. A building with an inner sphere of 4 takes off
    // 2 * 2 = 4, so a range of 5 accepts squared distances up to 29. The result may fall below
    // zero, which passes at any range.
    if (target->mUnitClass != nullptr && target->mUnitClass->IsLandBuilding()) {
        const float half = 0.5f * target->mUnitClass->mInnerCollisionSphere;
        distanceSquared -= half * half;
    }
    if (distanceSquared > range * range)
        return false;
    // The distance is tested first, so the line of fire is asked about only for targets within
    // range.
    return WallsIgnored(unit) || !VHIsLineToUnitBlocked(unit, target, nullptr, nullptr, nullptr);
}

bool VHCanBallisticHit(VHComplexUnit* unit, VHUnit* target)
{
    const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
    const VHUnitClass* const projectile =
        unit->mUnitClass != nullptr ? unit->mUnitClass->mProjectileClass : nullptr;
    if (upgrade == nullptr || projectile == nullptr)
        return false;
    GE3DPoint from;
    unit->GetPosition(from);
    from.z += 0.5f;
    const GE3DPoint to = TargetPoint(target);
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double b = std::sqrt(dx * dx + dy * dy);
    const double v = upgrade->mLaunchSpeed;
    const double a = projectile->mAcceleration;
    // The speed is a divisor below, so zero has to leave here.
    if (v <= 0.0)
        return false;
    // The launch slope t solves c t^2 + b t + (c - height difference) = 0, and a negative
    // discriminant means that no angle reaches the target. For a target level with the launch
    // point at b = 10 and a = 5, speed 10 gives c = -2.5 and disc = 75, a hit; speed 5 gives c =
    // -10 and disc = -300, a miss.
    const double c = -(b * b * a) / (2.0 * v * v);
    const double disc = b * b - 4.0 * c * (c - (static_cast<double>(to.z) - from.z));
    if (disc < 0.0)
        return false;
    return WallsIgnored(unit) || !VHIsLineToUnitBlocked(unit, target, nullptr, nullptr, nullptr);
}

// Each output is optional, and those asked for are cleared, so a caller never reads a stale
// blocker or tile.
bool VHIsLineToUnitBlocked(VHComplexUnit*, VHUnit*, VHUnit** blocker, long* x, long* y)
{
    if (blocker != nullptr)
        *blocker = nullptr;
    if (x != nullptr)
        *x = 0;
    if (y != nullptr)
        *y = 0;
    return false;
}

float VHJitterHeading(float heading, float low, float high)
{
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kPi = 3.1415927f;
    // Equal bounds draw no random number, so such a call leaves the simulation's random sequence
    // where it was.
    const float share = low == high ? low : VHSimulation().GetRandom(low, high);
    float value = heading + share * 0.01f * kTwoPi;
    if (value > kTwoPi)
        value = std::fmod(value, kTwoPi);
    // A heading of 3.0 with a share of 5 percent becomes about 3.314, which lies above pi and
    // wraps to about -2.969.
    if (value > kPi)
        value -= kTwoPi;
    else if (value < -kPi)
        value += kTwoPi;
    return value;
}
