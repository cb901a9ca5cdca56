// Warships and fishing boats. The kind adds no data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCNaval : public VHUnitClass
{
public:
    VHUCNaval(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}
};
