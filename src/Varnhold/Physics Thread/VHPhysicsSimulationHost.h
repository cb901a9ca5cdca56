// The game model's simulation seam answered by the one simulation object: game time, the tick's
// length, the seeded draws, the tick's random bit, unit swaps, timing and the start of a game.
#pragma once

#include "VHSimulationHost.h"

class VHPhysics;

class VHPhysicsSimulationHost : public VHSimulationHost
{
public:
    explicit VHPhysicsSimulationHost(VHPhysics& physics) : mPhysics(physics) {}

    unsigned long GetGameTime() override;
    unsigned long GetTickLength() override;
    long GetRandom(long low, long high) override;
    float GetRandom(float low, float high) override;
    double GetRandom() override;
    URandom& GetGenerator() override;
    long GetTickRandomBit() override;
    long GetUnitSwapKind(VHComplexUnit* unit) override;
    void QueueUnitSwap(VHComplexUnit* oldUnit, VHComplexUnit* newUnit) override;
    void UpdateTiming() override;
    void ResetGameCounters() override;
    void GameStarted() override;
    unsigned long GetTickCount() override;

    // Patrol groups and formations of the simulation.
    VHPPatrolGroup* CreatePatrolGroup(bool town) override;
    void AddPatrolGroupReference(VHPPatrolGroup* group) override;
    void ReleasePatrolGroup(VHPPatrolGroup* group) override;
    void SetPatrolPoints(VHPPatrolGroup* group, const std::vector<U2DPoint<long>>& points,
                         long playerNumber) override;
    bool PatrolGroupHasTown(VHPPatrolGroup* group) override;
    ESResult SavePatrolGroup(VHPPatrolGroup* group, unsigned long major, unsigned long minor,
                             FSFile& file) override;
    ESResult LoadPatrolGroup(unsigned long major, unsigned long minor, FSFile& file,
                             VHPPatrolGroup*& group) override;
    ESResult RepairPatrolGroup(VHPPatrolGroup* group, unsigned long major,
                               unsigned long minor) override;
    VHFormation* CreateFormation(long type) override;
    bool GetLastPatrolPoint(VHPPatrolGroup* group, GE3DPoint& point) override;

private:
    VHPhysics& mPhysics;
};

// Makes `physics` gPhysics, the queue the communications object hands its turns to, and installs
// its seam (null: back to no simulation, no queue and the null seam).
void VHInstallPhysics(VHPhysics* physics);
