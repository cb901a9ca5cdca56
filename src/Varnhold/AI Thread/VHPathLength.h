// Three small questions about movement between units: whether a unit's path towards a target ends
// where it can reach the target, how far a unit is from a tile that a short bounded path search
// reaches, and whether units of some kinds may enter a unit of another kind. The two path
// questions bound their work: the route request to at most 25 revolutions (10 for close
// targets), the bounded search to at most 50 inside a rectangle a little larger than the box
// around the two tiles.
#pragma once

#include "U2DPoint.h"

class VHComplexUnit;

// The length of an unreachable goal.
constexpr long kVHNoPathLength = 10000;
constexpr unsigned long kVHMaxPathLengthRevs = 50;
constexpr long kVHMaxTargetPathRevs = 25;
constexpr long kVHNearTargetPathRevs = 10;

// When a bounded path from the unit's tile reaches the goal, the straight distance from the unit's
// tile to it, truncated to a whole number (not the path's length); the goal stays. Otherwise
// kVHNoPathLength and the goal becomes (-1, -1), as for a goal off the map. With `wallsDoNotBlock`
// walls count as passable. Without a path service every goal on the map counts as reached.
float VHGetPathLengthTo(VHComplexUnit* unit, U2DPoint<long>& goal, unsigned long revolutionLimit,
                        bool wallsDoNotBlock);

// The search rectangle of VHGetPathLengthTo: the box around both tiles grown by half the longer
// axis distance (1 when that is below 4), clamped to the map's side.
void VHGetPathLengthRectangle(const U2DPoint<long>& start, const U2DPoint<long>& goal, long side,
                              U2DPoint<long>& low, U2DPoint<long>& high);

// True when the unit's route towards the target ends where it can reach it; also true without a
// search for units that take no ground or sea paths and when either unit has no path sub-sector
// or both share one; false for carried units. The out tile is always written: (0, 0) unless a
// search ran.
bool VHHasPathToTarget(VHComplexUnit* unit, VHComplexUnit* target, U2DPoint<long>* out,
                       bool aimAtClosestTile, long revolutionLimit);

// Whether units of the kind bits `entering` (ORed group flags) may enter a unit of the kind bits
// `container`: air, land and naval transports, the 0x20000/0x10000 pair and fortresses.
bool VHCanEnterUnit(unsigned long entering, unsigned long container);
