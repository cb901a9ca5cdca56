// Buildings on water (docks, platforms): buildings, but not land buildings. The kind adds no data
// to the unit class.
#pragma once

#include "VHUCBuilding.h"

class VHUCNavalBuilding : public VHUCBuilding
{
public:
    VHUCNavalBuilding(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBuilding(isComplex, record, model)
    {}

    bool IsLandBuilding() override { return false; }
};
