// Guided missiles. The kind adds no data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCMissile : public VHUnitClass
{
public:
    VHUCMissile(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}
};
