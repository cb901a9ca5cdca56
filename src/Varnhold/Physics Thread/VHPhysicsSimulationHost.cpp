#include "VHPhysicsSimulationHost.h"

#include <memory>

#include "VHPhysics.h"

namespace {

std::unique_ptr<VHPhysicsSimulationHost> gInstalledHost;

} // namespace

unsigned long VHPhysicsSimulationHost::GetGameTime()
{
    return mPhysics.mGameTime;
}

unsigned long VHPhysicsSimulationHost::GetTickLength()
{
    return mPhysics.mGameMsPerTickRounded < 0
               ? 0ul
               : static_cast<unsigned long>(mPhysics.mGameMsPerTickRounded);
}

long VHPhysicsSimulationHost::GetRandom(long low, long high)
{
    return mPhysics.GetRandom(low, high);
}

float VHPhysicsSimulationHost::GetRandom(float low, float high)
{
    return mPhysics.GetRandom(low, high);
}

double VHPhysicsSimulationHost::GetRandom()
{
    return mPhysics.GetRandom();
}

URandom& VHPhysicsSimulationHost::GetGenerator()
{
    return mPhysics.GetGenerator();
}

long VHPhysicsSimulationHost::GetTickRandomBit()
{
    return mPhysics.mTickRandom;
}

long VHPhysicsSimulationHost::GetUnitSwapKind(VHComplexUnit* unit)
{
    return mPhysics.GetUnitSwapKind(unit);
}

void VHPhysicsSimulationHost::QueueUnitSwap(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    mPhysics.QueueUnitSwap(oldUnit, newUnit);
}

void VHPhysicsSimulationHost::UpdateTiming()
{
    mPhysics.SetSpeed(mPhysics.GetSecondsPerTick());
}

void VHPhysicsSimulationHost::ResetGameCounters()
{
    gCollisionDetectionUnit = 2000;
}

void VHPhysicsSimulationHost::GameStarted()
{
    mPhysics.mCivBuilderCheck = true;
    mPhysics.mAutoSaveClock = 0;
}

unsigned long VHPhysicsSimulationHost::GetTickCount()
{
    return mPhysics.mTicksExecuted;
}

void VHInstallPhysics(VHPhysics* physics)
{
    VHSetSimulationHost(nullptr);
    gInstalledHost.reset();
    gPhysics = physics;
    // The communications object hands its turns to the installed simulation.
    gServerMessageQueue = physics;
    if (physics != nullptr) {
        gInstalledHost = std::make_unique<VHPhysicsSimulationHost>(*physics);
        VHSetSimulationHost(gInstalledHost.get());
    }
}
