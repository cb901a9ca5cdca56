// Ambient objects: trees, rocks and decorations that stand on the map as simple units. The kind
// adds no data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCAmbient : public VHUnitClass
{
public:
    VHUCAmbient(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}
};
