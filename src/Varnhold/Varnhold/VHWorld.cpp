#include "VHWorld.h"

#include "VHMap.h"
#include "VHPresentationHost.h"

VHWorld* gWorld = nullptr;

void VHWorld::ResortUnit(RTSUnit*) {}

void VHWorld::CameraChanged(const GETransformation& transformation)
{
    VHPresentation().CameraChanged(transformation);
}

void VHWorld::PlaceQueuedUnits() {}

void VHWorld::GameSpeedChanged() {}

void VHWorld::SetMap(VHMap* map)
{
    if (map == mMap)
        return;
    delete mMap;
    mMap = map;
}
