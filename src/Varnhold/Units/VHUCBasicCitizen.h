// What land and naval citizens share: gathering, storage and building work. The kind adds no data
// to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCBasicCitizen : public VHUnitClass
{
public:
    VHUCBasicCitizen(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}
};
