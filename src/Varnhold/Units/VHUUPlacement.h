// Placement tests: whether a tile can take a unit type. Only the least test that the footprint
// and creation utilities need is here so far: the tile lies on the map, is no tile on which
// nothing may be placed, and holds no unit that blocks it.
#pragma once

class VHComplexUnit;
class VHPlayer;

// Overridable (simulation). `mustStepAside`, when given, tells whether units on the tile would
// have to step aside (never, in this form).
bool VHCanPlaceUnitOnTile(VHPlayer* player, VHComplexUnit* unit, long unitType, long x, long y,
                          bool ignoreContinentAndSight, long letUnitsMove, bool* mustStepAside);
bool VHCanPlaceUnitOnTileBody(VHPlayer* player, VHComplexUnit* unit, long unitType, long x, long y,
                              bool ignoreContinentAndSight, long letUnitsMove, bool* mustStepAside);
