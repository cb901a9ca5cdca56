// Visibility and reach. Visibility: whether a player sees a unit, given fog of war, cloaking and the
// unit's footprint; the renderer and the interface ask these under the world's read lock, so they
// change nothing. Reach: whether a unit is close enough to another to work on it, gather from it,
// touch it, heal it or convert it, comparing squared ground distances with radii built from the
// classes' inner collision spheres, a small margin and a factor, so that units of any size meet at
// their outlines.
#pragma once

#include "GEGeometry.h"

class VHComplexUnit;
class VHPlayer;
class VHUnit;

// The margin between two unit outlines, and the margin of a farm (one tile more).
constexpr double kVHReachMargin = 0.0709999989122152;
constexpr double kVHFarmReachMargin = 1.0709999989122152;
// The factor of the gathering and touching reach.
constexpr float kVHGatherReachFactor = 1.42f;

// Whether the player sees the unit: everything without a map or for a player that keeps no
// visibility map; never a cloaked unit of an owner at war with the player; otherwise by the unit's
// tile (or, for larger units and gates, any footprint tile) being seen now, with `tileTest` by the
// tile's own test (which counts the player's reveal flag).
bool VHIsSeenBy(VHUnit* unit, VHPlayer* player, bool tileTest);
bool VHIsSeenByOwnerOf(VHComplexUnit* unit, VHUnit* other);
// A unit on the map that is cloaked, owned by another player who is at war with the player.
bool VHIsCloakedEnemyOf(VHUnit* unit, VHPlayer* player);
// Whether the unit's tile (or any footprint tile of a larger unit) is explored or seen by the
// player.
bool VHIsFootprintVisibleTo(VHUnit* unit, VHPlayer* player);

// 4 d2 < ((a + margin + b) k)^2.
bool VHCanReach(float distanceSquared, float radiusA, float radiusB, float factor);
// Overridable (simulation): the worker is close enough to work on the target.
bool VHIsInWorkReach(VHComplexUnit* worker, VHComplexUnit* target);
bool VHIsInWorkReachBody(VHComplexUnit* worker, VHComplexUnit* target);
bool VHIsInGatherReach(float distanceSquared, VHComplexUnit* gatherer, VHUnit* resource);
// The unit (or the point) is within gathering reach of the target's reach point.
bool VHIsWithinReach(VHComplexUnit* unit, VHUnit* target);
bool VHIsWithinReachOf(const GE3DPoint& point, VHComplexUnit* unit, VHUnit* target);
// The unit's radius in the direction of the other unit: its full inner collision sphere along its
// forward axis, down to a tenth of it abeam.
float VHGetUnitRadius(VHComplexUnit* unit, VHComplexUnit* other);
// Whether the healer may heal the target now.
bool VHCanHeal(VHUnit* healer, VHComplexUnit* target);
// Overridable (simulation): whether the priest may convert the target.
bool VHCanPriestConvert(VHComplexUnit* priest, VHComplexUnit* target);
bool VHCanPriestConvertBody(VHComplexUnit* priest, VHComplexUnit* target);
