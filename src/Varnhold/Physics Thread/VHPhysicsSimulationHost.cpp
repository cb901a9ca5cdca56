#include "VHPhysicsSimulationHost.h"

#include <memory>

#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHPPatrolGroup.h"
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
    VHPPatrolGroup::ResetIDs();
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

VHPPatrolGroup* VHPhysicsSimulationHost::CreatePatrolGroup(bool town)
{
    VHPPatrolGroup* const group = new VHPPatrolGroup();
    group->mTown = town;
    return group;
}

void VHPhysicsSimulationHost::AddPatrolGroupReference(VHPPatrolGroup* group)
{
    if (group != nullptr)
        group->Reference();
}

void VHPhysicsSimulationHost::ReleasePatrolGroup(VHPPatrolGroup* group)
{
    if (group != nullptr)
        group->Dereference();
}

void VHPhysicsSimulationHost::SetPatrolPoints(VHPPatrolGroup* group,
                                              const std::vector<U2DPoint<long>>& points,
                                              long playerNumber)
{
    if (group != nullptr && playerNumber >= 0)
        group->SetPatrolPoints(points, static_cast<unsigned long>(playerNumber));
}

bool VHPhysicsSimulationHost::PatrolGroupHasTown(VHPPatrolGroup* group)
{
    return group != nullptr && group->mTown;
}

ESResult VHPhysicsSimulationHost::SavePatrolGroup(VHPPatrolGroup* group, unsigned long major,
                                                  unsigned long minor, FSFile& file)
{
    return group != nullptr ? group->Save(major, minor, file) : keseBadData;
}

ESResult VHPhysicsSimulationHost::LoadPatrolGroup(unsigned long major, unsigned long minor,
                                                  FSFile& file, VHPPatrolGroup*& group)
{
    group = new VHPPatrolGroup();
    const ESResult result = group->Load(major, minor, file);
    if (result != keseOK) {
        group->Dereference();
        group = nullptr;
    }
    return result;
}

ESResult VHPhysicsSimulationHost::RepairPatrolGroup(VHPPatrolGroup* group, unsigned long major,
                                                    unsigned long minor)
{
    return group != nullptr ? group->RepairPointers(major, minor) : keseOK;
}

VHFormation* VHPhysicsSimulationHost::CreateFormation(long type)
{
    return VHFormation::Create(type);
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

bool VHPhysicsSimulationHost::GetLastPatrolPoint(VHPPatrolGroup* group, GE3DPoint& point)
{
    VHComplexUnit* const last = group != nullptr ? group->GetLast() : nullptr;
    if (last == nullptr)
        return false;
    last->GetPosition(point);
    return true;
}
