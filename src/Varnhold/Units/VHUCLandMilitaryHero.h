// Military heroes on land. The kind adds no data to the unit class.
#pragma once

#include "VHUCLand.h"

class VHUCLandMilitaryHero : public VHUCLand
{
public:
    VHUCLandMilitaryHero(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCLand(isComplex, record, model)
    {}

    void Update(VHComplexUnit* unit) override { VHUCLand::Update(unit); }
};
