// Plain helicopters, which neither carry units nor convert. The kind adds no data to the unit
// class.
#pragma once

#include "VHUnitClass.h"

class VHUCHelicopter : public VHUnitClass
{
public:
    VHUCHelicopter(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}
};
