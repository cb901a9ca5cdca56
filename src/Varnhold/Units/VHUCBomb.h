// Bombs dropped by aircraft. The kind adds no data to the unit class.
#pragma once

#include "VHUCProjectile.h"

class VHUCBomb : public VHUCProjectile
{
public:
    VHUCBomb(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCProjectile(isComplex, record, model)
    {}
};
