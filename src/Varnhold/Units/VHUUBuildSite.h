// Building sites: a construction site of one hit point made and paid for at once, the decorations
// under a new building removed, and the units on a site asked to step aside
// (VHStepAsideFromSite, declared with the placement tests).
#pragma once

#include "U2DPoint.h"

class VHComplexUnit;
class VHPlayer;
class VHUnit;
class VHUnitClass;

// The player's construction site of the unit type at (x, y), on the map when the call returns;
// paid for and marked paid unless its class is a farm. Null without a class or a unit.
VHComplexUnit* VHMakeBuilding(VHPlayer* player, long unitType, long x, long y);
// Removes the deletable ambient units (other than type 223) on the size x size square at (x, y).
void VHClearUnderBuilding(long x, long y, long size);
// VHStepAsideFromSite for a unit about to be put on the tile.
void VHPlaceUnit(VHUnit* unit, VHUnitClass* unitClass, VHPlayer* player, const U2DPoint<long>& tile,
                 bool letUnitsMove);
