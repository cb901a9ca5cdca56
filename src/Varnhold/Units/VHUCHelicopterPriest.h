// Flying priests and prophets. The kind adds no data to the unit class.
#pragma once

#include "VHUCBasicPriest.h"

class VHUCHelicopterPriest : public VHUCBasicPriest
{
public:
    VHUCHelicopterPriest(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBasicPriest(isComplex, record, model)
    {}
};
