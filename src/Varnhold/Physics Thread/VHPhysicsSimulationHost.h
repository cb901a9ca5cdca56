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

private:
    VHPhysics& mPhysics;
};

// Makes `physics` gPhysics, the queue the communications object hands its turns to, and installs
// its seam (null: back to no simulation, no queue and the null seam).
void VHInstallPhysics(VHPhysics* physics);
