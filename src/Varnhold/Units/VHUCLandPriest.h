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

    // A priest takes the room of its transport size.
    int64_t GetPopulationCost() override;
    // The base's, silent for a complex unit the local player does not see.
    void GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume, float* pan,
                            float* pitch) override;
};
