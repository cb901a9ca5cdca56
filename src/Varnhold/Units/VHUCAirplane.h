// Fixed-wing aircraft, which live on airports and carriers and fly limited sorties. The kind adds
// no data to the unit class.
#pragma once

#include "VHUnitClass.h"

class VHUCAirplane : public VHUnitClass
{
public:
    VHUCAirplane(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool CanAttackMove() override { return true; }
};
