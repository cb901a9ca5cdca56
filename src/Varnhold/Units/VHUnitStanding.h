// Whether a unit may stand on a tile: the tile exists, the unit's class may move on its terrain
// and no unit that blocks tiles stands there.
#pragma once

class VHTile;
class VHUnit;

bool VHCanStandOn(VHTile* tile, VHUnit* unit);
