// What the flying kinds share: the map tile under a point, a tile's four corner heights, the
// unit-list entry of the map tile at a unit's own tile coordinates, the turn radius, the roll of a
// banking airplane and the upgraded death sound.
#pragma once

#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"

class VHComplexUnit;
class VHTile;
class VHUnit;
class VHUnitClass;

// The highest point a flying unit climbs to.
constexpr float kVHMaxFlightHeight = 12.0f;
// The longest tile line and the widest turn circle the height rules search, in tiles: more than
// any map's side.
constexpr long kVHFlightLineLimit = 4096;
constexpr float kVHFlightTurnSearchLimit = 128.0f;

// The tile of the world's map under a point; null off the map or without a map.
VHTile* VHFlightTileAt(float x, float y);
VHTile* VHFlightTileAtTile(long x, long y);
// The highest of the four corner heights of the tile (x, y); false when the tile is not on the
// map.
bool VHFlightTileTop(long x, long y, float& top);
// The tiles along the straight line from the unit's tile to the point's tile, both ends included.
// A unit off the map starts at the point's tile; a point that names no tile (not a number, or
// beyond the tile range) gives no tiles, and so does a line longer than kVHFlightLineLimit.
void VHFlightTileLine(const VHComplexUnit* unit, const GE3DPoint& point,
                      std::vector<U2DPoint<long>>& tiles);
// Adds the unit to, or removes it from, the unit list of the map tile at its tile coordinates;
// nothing when they lie off the map. The unit's remembered tile is not used.
void VHFlightAddToTile(VHUnit* unit);
void VHFlightRemoveFromTile(VHUnit* unit);
// The unit's upgraded maximum velocity over its upgraded maximum angular velocity; 0 for a unit
// that cannot turn.
float VHFlightTurnRadius(const VHComplexUnit* unit);
// The bank of an airplane turning at a yaw velocity: the velocity over the upgraded maximum
// angular velocity, moved 0.1 toward 0 (0 when it would change sign), times 10/9 and the class's
// maximum roll. The airplane movement model shows the same roll.
float VHComputeAirplaneRoll(const VHComplexUnit* unit, float yawVelocity);
// The rule itself, in double precision: a dead band of a tenth of the turn rate, full roll at the
// full turn rate; 0 for a unit that cannot turn.
float VHAirplaneRoll(float yawVelocity, float maxAngularVelocity, float maxRoll);
// The unit's position.
GE3DPoint VHFlightPosition(const VHComplexUnit* unit);
// Whether the unit's next waypoint lies within half a tile of it in the ground plane; true when it
// has none.
bool VHIsNearNextWaypoint(const VHComplexUnit* unit);
// The middle of a flying kind's tick: the movement step (on the map only), the reload,
// target-search and camouflage timers, the animation and the sound, then the shot on the attack
// frame or the rotting; `previousFrame` is the frame at the tick's start.
void VHFlightTick(VHUnitClass& unitClass, VHComplexUnit* unit, long previousFrame);
