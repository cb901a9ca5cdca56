// Flying priests and prophets: they convert, heal and cast calamities as priests do, and fly as
// helicopters. The kind adds no data to the unit class.
#pragma once

#include "VHUCBasicPriest.h"

class VHUCHelicopterPriest : public VHUCBasicPriest
{
public:
    VHUCHelicopterPriest(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBasicPriest(isComplex, record, model)
    {}

    // The height along the way, without the cruise-altitude floor.
    float GetHeightAt(VHComplexUnit* unit, const GE3DPoint& point) override;
    // The Doppler pitch; silent while the local player does not see the priest.
    void GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume, float* pan,
                            float* pitch) override;
    bool FliesOver() override { return true; }
    // A flying priest takes the room of its transport size.
    int64_t GetPopulationCost() override { return mTransportSize; }
    // Overridable (simulation).
    void ActionChanged(VHComplexUnit* unit) override;
    void UnitCreated(VHComplexUnit* unit) override;
    void AddToTile(VHUnit* unit) override;
    void RemoveFromTile(VHUnit* unit) override;
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void UpdateEffects(VHComplexUnit*) override {}

    static void ActionChangedBody(VHUCHelicopterPriest& unitClass, VHComplexUnit* unit);
};
