// Priests and prophets on land. The kind adds no data to the unit class.
#pragma once

#include "VHUCBasicPriest.h"
#include "VHPhysicsModel.h"
#include "VHUnitClassServices.h"

class VHUCLandPriest : public VHUCBasicPriest
{
public:
    VHUCLandPriest(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBasicPriest(isComplex, record, model)
    {}
    // The record alone: complex units with the land movement model.
    explicit VHUCLandPriest(const VHUnitClassRecord* record)
        : VHUCLandPriest(1, record, VHGetPhysicsModel(kVHPhysicsLand))
    {}
};
