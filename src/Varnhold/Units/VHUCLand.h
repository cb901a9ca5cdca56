// Ordinary land units, the kind of every land category without a kind of its own. The kind adds no
// data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCLand : public VHUnitClass
{
public:
    VHUCLand(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool CanAttackMove() override { return true; }
};
