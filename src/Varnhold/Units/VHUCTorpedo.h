// Torpedoes, missiles that run under water. The kind adds no data to the unit class.
#pragma once

#include "VHUCMissile.h"

class VHUCTorpedo : public VHUCMissile
{
public:
    VHUCTorpedo(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCMissile(isComplex, record, model)
    {}
};
