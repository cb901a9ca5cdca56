// What the projectile and missile kinds share (VHUCProjectile.cpp): the strike triggers, the hit
// dealt when a shot starts dying, the launch along a pitch and the steps of their ticks.
#pragma once

#include "GEGeometry.h"

class VHComplexUnit;
class VHUnitClass;
class VHUnitClassUpgrade;
class VHUnitGoal;

// The answer of VHEvaluateProjectileTrigger for a trigger the class leaves to the base.
constexpr long kVHProjectileBaseAnswer = -1;

bool VHIsAttackUnitGoal(const VHUnitGoal* goal);
// The shot's goal becomes an attack on the ground at the point.
void VHSetAttackGroundGoal(VHComplexUnit* unit, const GE3DPoint& point);
// The launch along the stored yaw and pitch: the horizontal part of the launching upgrade's
// launch speed, an acceleration not below it, the orientation and the tile.
void VHLaunchAlong(VHComplexUnit* unit, const VHUnitClassUpgrade* launching, float pitch);
// The first steps of a shot's tick: the previous hit points, the movement model (on the map
// only), the effects, the sound and the rotting timer.
void VHStepProjectile(VHUnitClass& unitClass, VHComplexUnit* unit);
void VHUpdateProjectileTrail(VHUnitClass& unitClass, VHComplexUnit* unit);
void VHUpdateProjectileRipples(VHUnitClass& unitClass, VHComplexUnit* unit);
// "Dying" up to the hit: the splash or death effect, the death sound, the dying state and the
// class's shot fired from the projectile.
void VHStrikeWithProjectile(VHUnitClass& unitClass, VHComplexUnit* unit);
// An attack on a unit ends at once in "Dead".
void VHEndAttackOnUnit(VHUnitClass& unitClass, VHComplexUnit* unit);
// With an attack on a live target the shot follows the holder the target was loaded into (when it
// has one) and the answer is true; false for a dead target or another goal.
bool VHFollowTargetHolder(VHComplexUnit* unit);
// A shot at or below the surface over terrain it cannot cross strikes the water.
bool VHCheckProjectileWater(VHUnitClass& unitClass, VHComplexUnit* unit);
// The dying, strike-unit, target and new-target triggers; `anyStruckUnit` makes every struck unit
// the new target, else only targetable ones. kVHProjectileBaseAnswer for any other trigger.
long VHEvaluateProjectileTrigger(VHUnitClass& unitClass, VHComplexUnit* unit,
                                 unsigned long condition, bool anyStruckUnit);
