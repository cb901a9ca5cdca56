// What is particular to ships: berths side by side around a dock, naval paths thinned so that a
// ship sails straight across open water, and the dive depth that submerged units keep above the
// sea bed. Simulation only: everything reads game state and the engine's math tables.
#pragma once

#include <vector>

#include "GEGeometry.h"

class GETransformation;
class VHComplexUnit;
class VHUnit;
class VHUnitClass;

// The height a submerged unit seeks where the sea bed leaves it no room.
constexpr float kVHShallowDiveDepth = -0.4f;
// The change of a submerged unit's height per adjustment.
constexpr float kVHDiveStep = 0.005f;

// A berth for a ship of the class at the dock: the transformation's position and yaw hold it.
// The search starts facing the point, or where the dock's last search ended, and sweeps around
// the dock at the berth radius; the dock's berth angle moves on past the angle it ends at, so
// that successive ships lie side by side. False when no berth was found.
bool VHGetDockShipFacing(const GE3DPoint& point, VHUnitClass* shipClass, VHComplexUnit* dock,
                         bool facePoint, GETransformation& out);
// Replaces the path with one that keeps only the points the ship needs to steer around what lies
// near its way; nothing unless `thin` is set and the path has points.
void VHAdjustNavalPath(VHComplexUnit* ship, std::vector<GE3DPoint>& path, bool thin);
// The highest sea-bed height under the unit at the point (0 beside the terrain's corner rows).
float VHGetSeabedUnder(VHComplexUnit* unit, const GE3DPoint& point);
// Sets the point's height to the unit's dive depth, or to kVHShallowDiveDepth where the sea bed
// lies at or above the point.
void VHGetSeabedDepth(VHComplexUnit* unit, GE3DPoint& point);
// Moves the point's height one step toward the dive depth, or up toward kVHShallowDiveDepth
// where the sea bed lies at or above the point.
void VHAdjustDiveDepth(VHComplexUnit* unit, GE3DPoint& point);
// Whether the unit keeps a ship from taking a berth at the dock: a living naval unit that is no
// decoration and no aircraft-carrier deck (family 18), or a dock or an airport other than the
// dock itself.
bool VHBlocksBerth(VHUnit* unit, const VHComplexUnit* dock);
