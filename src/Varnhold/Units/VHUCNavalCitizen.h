// Boats that work like citizens. The kind adds no data to the unit class.
#pragma once

#include "VHUCBasicCitizen.h"

class VHUCNavalCitizen : public VHUCBasicCitizen
{
public:
    VHUCNavalCitizen(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBasicCitizen(isComplex, record, model)
    {}
};
