// Resource objects: mines, bushes and other simple units that hold a resource. The kind adds no
// data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCResource : public VHUnitClass
{
public:
    VHUCResource(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}
};
