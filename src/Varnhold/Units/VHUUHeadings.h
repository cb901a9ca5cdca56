// Headings and tile directions of the unit utilities. A heading is an angle in radians from the
// map's +y axis, positive toward -x: the heading from A to B is atan2(-(B.x - A.x), B.y - A.y) in
// [-pi, pi], pi/2 when B lies on A. The tile directions 0 to 7 step (-1, +1), (-1, 0), (-1, -1),
// (0, -1), (0, +1), (+1, +1), (+1, 0), (+1, -1).
#pragma once

#include "GEGeometry.h"
#include "U2DPoint.h"

class VHUnit;

// The heading from (ax, ay) to (bx, by), by the engine's arctangent.
float VHGetHeading(float ax, float ay, float bx, float by);

// The unsigned angle in [0, pi] between the ground vector a - b and the +y axis; pi/2 when the
// vector is shorter than 0.0001.
float VHGetAngleFromNorth(const GE3DPoint* a, const GE3DPoint* b);
// The heading from a to b, from tile a to tile b, and from a's tile to b's tile.
float VHGetHeadingBetween(const GE3DPoint* a, const GE3DPoint* b);
float VHGetSeaHeading(const U2DPoint<long>& a, const U2DPoint<long>& b);
float VHGetUnitAngle(const VHUnit* a, const VHUnit* b);
// The tile direction 0 to 7 from a's tile toward b's tile.
long VHGetDirectionTo(const VHUnit* a, const VHUnit* b);
// The tile direction of a heading.
long VHDirectionOfHeading(float heading);
// The heading turned by r percent of a full turn, r = low when low equals high, else a draw in
// [low, high) from the simulation's generator. A result above 2 pi is taken modulo 2 pi, then
// one full turn brings it into [-pi, pi] (a turn of more than one turn backwards stays below).
float VHJitterHeading(float heading, float low, float high);
// The point moved whole tiles in a tile direction, keeping its place inside the tile; a direction
// outside 0 to 7 leaves it where it is.
void VHMoveInDirection(const GE2DPoint& from, GE2DPoint& to, long direction, long distance);
