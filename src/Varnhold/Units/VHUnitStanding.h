// Whether a unit may stand on a tile: flyers always; otherwise the tile is on the map and no edge
// tile, the class may move on its terrain, a naval class suits the tile's water, and every unit on
// it lets the unit pass.
#pragma once

#include "U2DPoint.h"

class VHTile;
class VHUnit;

bool VHCanStandOn(const U2DPoint<long>& tile, VHUnit* unit);
// The same for a caller that holds only the tile record: the edge and water tests need the
// coordinates and are left out.
bool VHCanStandOn(VHTile* tile, VHUnit* unit);
