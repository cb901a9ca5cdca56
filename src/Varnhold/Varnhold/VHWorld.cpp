#include "VHWorld.h"

#include "ESVerify.h"
#include "TSScheduler.h"
#include "VHGhostUnit.h"
#include "VHMap.h"
#include "VHPresentationHost.h"

VHWorld* gWorld = nullptr;
bool gWorldClearing = false;

VHWorld::VHWorld()
    : mActiveUnitsById(std::less<int64_t>(), ActiveUnitMap::allocator_type(&mActiveNodePool)),
      mGhostLock(nullptr), mInCinematic(false), mClearing(false)
{
    ES_VERIFY(TSScheduler::CreateCriticalSection(mGhostLock) == keseOK);
}

VHWorld::~VHWorld()
{
    ReleaseActiveLists();
    ClearGhostUnits();
    TSScheduler::DestroyCriticalSection(mGhostLock);
}

void VHWorld::CameraChanged(const GETransformation& transformation)
{
    VHPresentation().CameraChanged(transformation);
}

void VHWorld::GameSpeedChanged() {}

void VHWorld::SetMap(VHMap* map)
{
    if (map == mMap)
        return;
    delete mMap;
    mMap = map;
}
