// Reach and range tests of the targeting geometry: squared hit distances, melee contact, range
// with the line of fire, and the ballistic arc. Units ask them through IsInReach.
#pragma once

class VHComplexUnit;
class VHUnit;

// Keeps the unit's own position in VHGetHitDistanceSquared.
constexpr float kVHKeepPosition = -10000.0f;

// The squared ground distance from the unit (or from (x, y) when x is not -10000) to its target
// point against the target.
float VHGetHitDistanceSquared(VHComplexUnit* unit, VHUnit* target, float x, float y);
// Melee contact: 4 d2 < (1.42 (r_target + r_unit + margin))^2; a negative d2 is measured.
bool VHIsInContactRange(VHComplexUnit* unit, VHUnit* target, float distanceSquared);
// Within the upgraded range (buildings measured to their outline) and the line of fire free.
bool VHIsInRangeToHit(VHComplexUnit* unit, VHUnit* target);
// A ballistic arc from the unit's launch point reaches the target and the line of fire is free.
bool VHCanBallisticHit(VHComplexUnit* unit, VHUnit* target);
// Whether walls block the line of fire; the blocker and its tile when asked.
bool VHIsLineToUnitBlocked(VHComplexUnit* shooter, VHUnit* target, VHUnit** blocker, long* x,
                           long* y);

// A heading turned by a random share (low to high percent, drawn from the simulation) of a full
// turn, wrapped into [-pi, pi].
float VHJitterHeading(float heading, float low, float high);
