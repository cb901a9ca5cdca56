// Where a unit stands to fire at a target.
#pragma once

#include "GEGeometry.h"

class VHComplexUnit;
class VHUnit;

// A point from which the unit can fire at the target: where it stands when the target is in its
// reach already, else the target's position (the unit AI script stops the approach once the target
// comes into reach).
void VHGetFiringPosition(VHComplexUnit* unit, VHUnit* target, GE3DPoint& point);
