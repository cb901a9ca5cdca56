// Buildings that stand on a mine and work it. The kind adds no data to the unit class.
#pragma once

#include "VHUCBuilding.h"

class VHUCMiningBuilding : public VHUCBuilding
{
public:
    VHUCMiningBuilding(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBuilding(isComplex, record, model)
    {}
};
