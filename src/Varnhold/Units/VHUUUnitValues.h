// Positions and the per-player values a unit reads from its owner's upgrade of its class, with the class's own
// values for a unit without an upgrade (a unit made outside a player's bookkeeping).
#pragma once

#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

inline GE3DPoint VHUUPositionOf(const VHUnit* unit)
{
    GE3DPoint point;
    unit->GetPosition(point);
    return point;
}

// The squared distance of two points in the ground plane.
inline float VHUUGroundDistanceSquared(const GE3DPoint& a, const GE3DPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

inline float VHUUGetRange(const VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    return upgrade != nullptr ? upgrade->mRange : unit->mUnitClass->mRange;
}

// The upgraded line of sight of the class, without the unit's own bonus.
inline float VHUUGetClassLineOfSight(const VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    return upgrade != nullptr ? upgrade->mLineOfSight : unit->mUnitClass->mLineOfSight;
}

// The unit's line of sight: the upgraded one plus the unit's own bonus.
inline float VHUUGetLineOfSight(const VHComplexUnit* unit)
{
    return VHUUGetClassLineOfSight(unit) + unit->mLineOfSightBonus;
}

inline float VHUUGetMaxVelocity(const VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    return upgrade != nullptr ? upgrade->mMaxVelocity : unit->mUnitClass->mMaxVelocity;
}

inline float VHUUGetAttack(const VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    return upgrade != nullptr ? upgrade->mAttack : static_cast<float>(unit->mUnitClass->mAttack);
}

inline bool VHUUCanFireOverWalls(const VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    return upgrade != nullptr ? upgrade->mCanFireOverWalls : unit->mUnitClass->mCanFireOverWalls;
}

inline float VHUUGetScale(const VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    return upgrade != nullptr ? upgrade->mScale : unit->mUnitClass->mScale;
}
