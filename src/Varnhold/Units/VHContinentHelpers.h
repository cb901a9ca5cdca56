// Two map helpers of unit creation and the computer player: the land continent of a unit on a map
// with space, and a random point ahead of a unit on its own continent.
#pragma once

#include "GEGeometry.h"

class VHComplexUnit;

// The continent (layer 4) of the unit's tile, or of the nearest counting tile within six tiles
// along the eight directions (a real tile of the grid that is no space and no edge tile): 1 on a
// map without space tiles, 0 when no tile counts.
long VHGetLandContinentOf(VHComplexUnit* unit);
// A point 4 to 12 map units from the unit, away from its current goal's location (the heading
// jittered by up to a fifth of a turn), on the unit's own continent (layer 2): up to 13 draws of
// the simulation's generator. False without a current goal (the point is (0, 0)) or when no draw
// succeeded (the point is the unit's position).
bool VHGetRandomPointAhead(VHComplexUnit* unit, GE2DPoint* point);
