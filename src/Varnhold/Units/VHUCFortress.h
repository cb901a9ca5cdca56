// Fortresses (category 29): land buildings that hold units like a transport. The units inside
// leave the owner's population count while they are held, and the fortress unloads them around
// itself, or anywhere it can see with the role "unloads_anywhere".
#pragma once

#include "VHUCLandTransport.h"
#include "VHUUFootprints.h"

// "You cannot unload this fortress.  You are either at your pop cap or there is no place for
// units to exit."
constexpr long kVHFortressUnloadFailedText = 31801;

class VHUCFortress : public VHUCLandTransport
{
public:
    VHUCFortress(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCLandTransport(isComplex, record, model)
    {}

    void CargoRemoved(VHComplexUnit* transport, VHComplexUnit* cargo) override;
    void CargoAdded(VHComplexUnit* transport, VHComplexUnit* cargo) override;
    void CargoAdded(VHComplexUnit* transport, VHComplexUnit* cargo, bool loading) override;
    void CargoUnloaded(VHComplexUnit* transport, VHComplexUnit* cargo) override;
    bool IsLandBuilding() override { return true; }
    bool FliesOver() override { return (mPathFlags & kVHPathAir) != 0; }
    void UnitCreated(VHComplexUnit* unit) override;
    // Like every building, a fortress stands in all its footprint tiles and region cells.
    void AddToRegion(VHUnit* unit) override { VHAddBuildingRegion(unit); }
    void AddToTile(VHUnit* unit) override { VHAddToFootprintTiles(unit); }
    void RemoveFromRegion(VHUnit* unit) override { VHRemoveBuildingRegion(unit); }
    void RemoveFromTile(VHUnit* unit) override { VHRemoveFromFootprintTiles(unit); }
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // Power regeneration, then the transport's update.
    void Update(VHComplexUnit* unit) override;
    void UpdateEffects(VHComplexUnit* unit) override;

    void FindRendezvousTiles(const std::vector<VHComplexUnit*>& units, VHComplexUnit* transport,
                             U2DPoint<long>& transportTile, U2DPoint<long>& passengerTile) override;
    void FindUnloadTiles(VHComplexUnit* transport, const U2DPoint<long>& tile,
                         U2DPoint<long>& first, U2DPoint<long>& second,
                         U2DPoint<long>& third) override;
    long GetUnloadFailedTextID() override { return kVHFortressUnloadFailedText; }
    // Room while the owner's population with the candidate stays within the limit.
    bool HasRoom(VHComplexUnit* transport, VHComplexUnit* passenger) override;
    bool CanUnloadAt(VHComplexUnit* transport, long x, long y) override;
};
