/*
 * Creation runs the base class first and then copies the class's resource values onto the unit;
 * tile entry and removal go to the shared footprint functions.
 */
#include "VHUCResource.h"

#include "VHUUFootprints.h"
#include "VHUnit.h"

void VHUCResource::SimpleUnitCreated(VHUnit* unit)
{
    VHUnitClass::SimpleUnitCreated(unit);
    if (unit == nullptr)
        return;
    unit->mResourceType = mResourceType;
    if (mResourceType != 0)
        unit->mResourceAmount = mResourceAmount;
}

void VHUCResource::AddToTile(VHUnit* unit)
{
    if (unit != nullptr && !unit->mQueuedForDelete)
        VHAddToFootprintTiles(unit);
}

void VHUCResource::RemoveFromTile(VHUnit* unit)
{
    VHRemoveFromFootprintTiles(unit);
}
