// Whales and fish, which wander in depth. The kind adds no data to the unit class.
#pragma once

#include "VHUCSubmergedNaval.h"

class VHUCSeaAnimal : public VHUCSubmergedNaval
{
public:
    VHUCSeaAnimal(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCSubmergedNaval(isComplex, record, model)
    {}
};
