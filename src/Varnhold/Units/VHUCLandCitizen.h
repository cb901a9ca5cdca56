// Citizens on land. The kind adds no data to the unit class.
#pragma once

#include "VHUCBasicCitizen.h"

class VHUCLandCitizen : public VHUCBasicCitizen
{
public:
    VHUCLandCitizen(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBasicCitizen(isComplex, record, model)
    {}
};
