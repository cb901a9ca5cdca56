// Buildings on land: they produce, research, hold units and level the ground they stand on. The
// kind adds no data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCBuilding : public VHUnitClass
{
public:
    VHUCBuilding(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool IsBuilding() override { return true; }
    bool IsLandBuilding() override { return true; }
    long Virtual70() override { return 1; }
};
