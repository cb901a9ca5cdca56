// The air transport subgroup (kind 4): transport aircraft bound to a land subgroup. They pick
// the land units up where they stand, fly them to the unload point the land subgroup chose, put
// them down (scattering around a point they cannot use) and fly to a rally point in a town of
// the owner or of an ally, then ask to be removed. Air transports never attack. The record is
// the subgroup's, then the transport part's. Simulation thread; draws from the simulation's
// generator.
#pragma once

#include <cstdint>

#include "VHCPASGAir.h"
#include "VHCPASGTransport.h"

// The air transport's states besides the air subgroup's.
constexpr int64_t kVHCPASGAirTransportLoad = 8000;
constexpr int64_t kVHCPASGAirTransportLoaded = 8001;
constexpr int64_t kVHCPASGAirTransportDone = 8002;
constexpr int64_t kVHCPASGAirTransportUnloading = 8003;

class VHCPASGAirTransport : public VHCPASGAir, public VHCPASGTransport
{
public:
    VHCPASGAirTransport(VHCPAttackGroup* group, int64_t kind);
    ~VHCPASGAirTransport() override;

    // ---- The transport's own.
    // Hands the members' units to the land subgroup's boarding; the phase becomes loading.
    virtual void LoadCargo();
    long CountCargo() const override;
    long GetCargoCapacity() const override;
    void StartLoading() override;
    void SetLand(VHCPASGLand* land) override;
    // Carriers that may unload at the point are told to; the others go to a random tile within
    // 7 of it. The phase becomes unloaded.
    void UnloadAt(const VHCPILocation& location) override;
    // The gather point moves to a random point of a random town of the owner (or, with allies,
    // of a random one among the owner and its allies that still play and have towns).
    const VHCPILocation& ChooseRallyPoint(bool withAllies);

    // ---- Slots of the air subgroup.
    void SetTask(const VHCPAGTask& task) override;
    void AttackWith(VHCPAttackSubGroupUnit*, VHComplexUnit*, const U2DPoint<long>&) override {}
    void Shutdown() override;
    // The endangered aircraft's share, at least 0.75 when they carry anyone; 0 while unloading.
    double GetDangerRatio(unsigned long now) const override;
    void GetPathCosts(const U2DPoint<long>& from, const U2DPoint<long>& to,
                      VHCPASGWeights& weights) override;
    void SetState(int64_t state, unsigned long now) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    long Restore(unsigned long major, unsigned long minor) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override;
    bool TestCondition(int64_t code, unsigned long now) override;
    // An aircraft lost while loading makes the others load again.
    bool RemoveUnit(VHComplexUnit* unit) override;
    void RequestRemoval() override;
    void Update(unsigned long now) override;
    // Flies to the task only for the kinds that name a place or unit to reach.
    void Launch(unsigned long now) override;
    void GoIdle() override;
};
