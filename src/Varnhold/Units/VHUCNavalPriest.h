// Priests afloat. The kind adds no data to the unit class.
#pragma once

#include "VHUCBasicPriest.h"
#include "VHPhysicsModel.h"
#include "VHUnitClassServices.h"

class VHUCNavalPriest : public VHUCBasicPriest
{
public:
    VHUCNavalPriest(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBasicPriest(isComplex, record, model)
    {}
    // The record alone: complex units with the naval movement model.
    explicit VHUCNavalPriest(const VHUnitClassRecord* record)
        : VHUCNavalPriest(1, record, VHGetPhysicsModel(kVHPhysicsNaval))
    {}
};
