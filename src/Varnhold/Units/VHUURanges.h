// Ranges and aiming: whether a unit can hit a target from where it stands, the ballistic pitch,
// contact and hit distances, where to shoot at a moving target, the aim point, which part of a
// linked target to attack and whether an attack can reach its target. Distances between units are
// taken in the ground plane. The target point of a unit against a target is the target's position
// for a melee class, else the drop location (VHFindDropLocation).
#pragma once

#include "GEGeometry.h"
#include "U2DPoint.h"

class VHComplexUnit;
class VHUnit;
class VHUnitClassUpgrade;

// Keeps the unit's own position in VHGetHitDistanceSquared.
constexpr float kVHKeepPosition = -10000.0f;

// The point the unit aims at against the target.
void VHGetTargetPoint(VHComplexUnit* unit, VHUnit* target, GE3DPoint& point);

// Overridable (simulation): in range (a land building's half inner sphere counts off the
// distance) and, unless the unit shoots high or fires over walls, a free line of fire.
bool VHIsInRangeToHit(VHComplexUnit* unit, VHUnit* target);
bool VHIsInRangeToHitBody(VHComplexUnit* unit, VHUnit* target);
// Overridable (simulation): a ballistic pitch from the launch point exists and the line of fire
// is free as above.
bool VHCanBallisticHit(VHComplexUnit* unit, VHUnit* target);
bool VHCanBallisticHitBody(VHComplexUnit* unit, VHUnit* target);

// The launch pitch of a projectile at the upgrade's launch speed pulled down by the acceleration
// of the firing class's projectile class; true when the point can be reached. The pitch is written
// in every case and is never NaN: pi/4 when the point is out of reach or the speed is not above 0,
// +-pi/2 for a point straight above or below, the straight line without acceleration.
bool VHGetBallisticPitch(VHComplexUnit* unit, VHUnitClassUpgrade* upgrade, const GE3DPoint* from,
                         const GE3DPoint* to, float* pitch);

// Whether the unit touches the target; a negative distanceSquared is measured from the unit's
// position to its target point.
bool VHIsInContactRange(VHComplexUnit* unit, VHUnit* target, float distanceSquared);
// The squared ground distance from the unit (or from (x, y) when x is not -10000) to its target
// point.
float VHGetHitDistanceSquared(VHComplexUnit* unit, VHUnit* target, float x, float y);

// Where to shoot at a travelling target: its position moved along its forward axis by the time a
// shot needs to meet it; its position otherwise (and for a target without complex-unit view).
void VHGetLeadPosition(VHComplexUnit* unit, VHUnit* target, GE3DPoint& point);
// The point on the line from the target toward the unit at 0.9 times the unit's range.
void VHGetAimPoint(VHComplexUnit* unit, const GE3DPoint* target, GE3DPoint* aim);
// The part of a linked target nearest to the attacker that the class does not leave out; null
// when all are left out.
VHComplexUnit* VHGetAttackPart(VHComplexUnit* attacker, VHComplexUnit* target);
// Overridable (simulation): whether the attacker can get within range of the target; tile is set
// to (0, 0) and, when a path was searched, to the path's first tile.
bool VHIsAttackReachable(VHComplexUnit* attacker, VHComplexUnit* target, U2DPoint<long>* tile);
bool VHIsAttackReachableBody(VHComplexUnit* attacker, VHComplexUnit* target, U2DPoint<long>* tile);
// The world position of the unit's launch tag point; false (and the point half a tile above the
// unit) when its model has no tag points for the current animation.
bool VHApproachAttachPoint(VHComplexUnit* unit, GE3DPoint& point);
