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

    // The transport's own operations.
    // The passengers gather at the one of them nearest to the transport's tile; the transport
    // flies to that tile too. Both stay at the transport's tile when no passenger is listed.
    void FindRendezvousTiles(const std::vector<VHComplexUnit*>& units, VHComplexUnit* transport,
                             U2DPoint<long>& transportTile, U2DPoint<long>& passengerTile) override;
    // A flying transport always has room.
    bool HasRoom(VHComplexUnit* transport, VHComplexUnit* passenger) override;
    // Only over unload terrain (IsUnloadTerrain), then as every transport.
    bool CanUnloadAt(VHComplexUnit* transport, long x, long y) override;
    // The transport's boarding place.
    bool FindBoardingLocation(VHComplexUnit* passenger, VHComplexUnit* transport,
                              const GE3DPoint& point, GE3DPoint& out) override;

    // Whether the transport may set units down over the tile: a tile of the map whose terrain
    // type is neither 1 nor 9.
    static bool IsUnloadTerrain(long x, long y);

    static void ActionChangedBody(VHUCHelicopterTransport& unitClass, VHComplexUnit* unit);
};
