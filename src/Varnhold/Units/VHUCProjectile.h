// Shots that fly a ballistic path and strike where they land. The kind adds no data to the unit
// class.
#pragma once

#include "VHUnitClass.h"

class VHUCProjectile : public VHUnitClass
{
public:
    VHUCProjectile(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}
};
