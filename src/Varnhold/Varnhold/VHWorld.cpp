/*
 * Builds and tears down the world and swaps the objects it owns, while camera and speed changes
 * are passed on to the presentation and simulation hosts. Replacing an owned object deletes the
 * old one, so pointers fetched earlier from the getters do not outlive a swap.
 */
#include "VHWorld.h"

#include "ESVerify.h"
#include "RTSUnitColumns.h"
#include "VHContagionManager.h"
#include "TSScheduler.h"
#include "VHEnvironmentManager.h"
#include "VHGhostUnit.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPresentationHost.h"
#include "VHSightRings.h"
#include "VHSimulationHost.h"

VHWorld* gWorld = nullptr;
bool gWorldClearing = false;
uint64_t gWorldClearCount = 0;

// The id map allocates from mActiveNodePool, which must stay declared before it: members are built
// in declaration order and destroyed in reverse.
VHWorld::VHWorld()
    : mActiveUnitsById(std::less<int64_t>(), ActiveUnitMap::allocator_type(&mActiveNodePool)),
      mGhostLock(nullptr), mInCinematic(false), mClearing(false)
{
    ES_VERIFY(TSScheduler::CreateCriticalSection(mGhostLock) == keseOK);
    SetTimeOfDay(0.35f);
    VHBuildSightRings();
    mContagionManager = new VHContagionManager();
}

VHWorld::~VHWorld()
{
    // The helpers cure their units while the units' classes and players still stand.
    delete mContagionManager;
    mContagionManager = nullptr;
    ReleaseActiveLists();
    TSScheduler::DestroyCriticalSection(mGhostLock);
    mGhostLock = nullptr;
    // The global is cleared only if it names this world's own table, so another one stays in
    // place.
    if (gInfluenceTable == mInfluenceTable)
        gInfluenceTable = nullptr;
    delete mInfluenceTable;
    delete mEffectManager;
    // Nobody else holds the world any more: the ghosts go without the lock.
    for (VHGhostUnit* const ghost : mGhostUnits)
        delete ghost;
    mGhostUnits.clear();
    delete mScenarioManager;
    delete mEnvironmentManager;
    delete mCalamityHelper;
    if (gMiniMap == mMiniMap)
        gMiniMap = nullptr;
    delete mMiniMap;
    RTSUnitColumns::Forget(&mDummyUnit);
}

void VHWorld::CameraChanged(const GETransformation& transformation)
{
    VHPresentation().CameraChanged(transformation);
}

void VHWorld::GameSpeedChanged()
{
    VHSimulation().UpdateTiming();
}

void VHWorld::SetMap(VHMap* map)
{
    // Without this test, setting the same map again would delete it and keep a dangling pointer.
    if (map == mMap)
        return;
    delete mMap;
    mMap = map;
}

void VHWorld::ResetContagionManager()
{
    delete mContagionManager;
    mContagionManager = new VHContagionManager();
}

void VHWorld::AdoptContagionManager(VHContagionManager* manager)
{
    // A null is ignored, so the current manager stays.
    if (manager == nullptr || manager == mContagionManager)
        return;
    delete mContagionManager;
    mContagionManager = manager;
}
