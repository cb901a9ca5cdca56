// The point at which a unit works on, delivers to or fires at a unit (the drop location).
#pragma once

#include "GEGeometry.h"

class VHComplexUnit;
class VHUnit;

// With a given unit: the centre of its tile at the tile's height, and the unit written to target
// (null, and the point untouched, for a unit on no tile). Without one, the unit's active goal's
// location and a null target, or for an attack-unit goal its target as a given unit. The remains-model target points of the graphic objects are not
// loaded yet, so every target is aimed at its tile.
void VHFindDropLocation(VHComplexUnit* unit, VHUnit** target, GE3DPoint* point, VHUnit* given);
