// Flying transports: they load, carry and unload units as transports do, and fly as helicopters.
// The kind adds no data to the unit class.
#pragma once

#include "VHUCTransport.h"

class VHUCHelicopterTransport : public VHUCTransport
{
public:
    VHUCHelicopterTransport(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCTransport(isComplex, record, model)
    {}

    bool CanAttackMove() override { return true; }
    // The height along the way, without the cruise-altitude floor.
    float GetHeightAt(VHComplexUnit* unit, const GE3DPoint& point) override;
    void GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume, float* pan,
                            float* pitch) override;
    // Overridable (simulation).
    void ActionChanged(VHComplexUnit* unit) override;
    void UnitCreated(VHComplexUnit* unit) override;
    void AddToTile(VHUnit* unit) override;
    void RemoveFromTile(VHUnit* unit) override;
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // The transport's update; the orbitals follow with the presentation's models.
    void Update(VHComplexUnit* unit) override;
    void UpdateEffects(VHComplexUnit*) override {}

    // Whether the transport may set units down over the tile: a tile of the map whose terrain
    // type is neither 1 nor 9.
    static bool IsUnloadTerrain(long x, long y);

    static void ActionChangedBody(VHUCHelicopterTransport& unitClass, VHComplexUnit* unit);
};
