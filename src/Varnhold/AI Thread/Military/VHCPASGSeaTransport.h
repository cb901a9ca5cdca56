// The sea transport subgroup (kind 3): a fleet of transport ships bound to a land subgroup. The
// ships sail to the land units, load them by the land subgroup's load plan, put them ashore
// where the land subgroup asks (scattering around a shore they cannot use) and go back to a dock
// of the owner, then ask to be removed. Transports never attack. Simulation thread; draws from
// the simulation's generator.
#pragma once

#include <cstdint>
#include <vector>

#include "VHCPASGSea.h"
#include "VHCPASGTransport.h"

// The transport's states besides the fleet's.
constexpr int64_t kVHCPASGTransportLoad = 8000;
constexpr int64_t kVHCPASGTransportLoaded = 8001;
constexpr int64_t kVHCPASGTransportDone = 8002;
constexpr int64_t kVHCPASGTransportUnloading = 8003;
constexpr int64_t kVHCPASGTransportScatter = 9003;
// The unit type of docks.
constexpr long kVHCPDockUnitType = 36;

class VHCPASGSeaTransport : public VHCPASGSea, public VHCPASGTransport
{
public:
    VHCPASGSeaTransport(VHCPAttackGroup* group, int64_t kind);
    ~VHCPASGSeaTransport() override;

    // ---- The transport's own.
    // Hands the members' units to the land subgroup's boarding; the phase becomes loading.
    virtual void LoadCargo();
    long CountCargo() const override;
    long GetCargoCapacity() const override;
    // With a land subgroup and members: loading begins when some land unit is not aboard.
    void StartLoading() override;
    void SetLand(VHCPASGLand* land) override;
    // Each ship with cargo that may unload at the point is told to; the others (and a tile the
    // ships cannot unload at, which the land subgroup is told to avoid) sail to a random tile
    // within 7 of it. The phase becomes unloaded.
    void UnloadAt(const VHCPILocation& location) override;
    // A waiting loader has no free tile on either side of its direction to the ship.
    bool IsLoadingBlocked();
    // Each ship that still acts sails to a random tile within 5 of the destination.
    void ScatterShips();
    // The gather point moves to the berth of a random dock of the owner, when it has one.
    void ChooseRallyDock();

    // ---- Slots of the base.
    void SetTask(const VHCPAGTask& task) override;
    void AttackWith(VHCPAttackSubGroupUnit*, VHComplexUnit*, const U2DPoint<long>&) override {}
    void Shutdown() override;
    // The endangered ships' share, at least 0.75 when they carry anyone; 0 while unloading.
    double GetDangerRatio(unsigned long now) const override;
    void SetState(int64_t state, unsigned long now) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    long Restore(unsigned long major, unsigned long minor) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override;
    bool TestCondition(int64_t code, unsigned long now) override;
    // A ship lost while loading makes the others load again.
    bool RemoveUnit(VHComplexUnit* unit) override;
    // As the fleet's, without the sea mark.
    void PlaceFormation(const VHCPILocation& location) override;
    void RequestRemoval() override;
    void Update(unsigned long now) override;
    bool DecideSplit() override { return false; }
};
