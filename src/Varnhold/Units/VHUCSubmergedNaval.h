// Submarines, which travel between the sea floor and a depth below the surface. The kind adds no
// data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCSubmergedNaval : public VHUnitClass
{
public:
    VHUCSubmergedNaval(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}
};
