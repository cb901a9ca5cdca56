/*
 * Forwards each call to a hook pointer that starts null; while it is unset, the searches return
 * false or null and leave their outputs untouched, and the work order does nothing.
 */
#include "VHUUFarms.h"

bool (*gVHGetFarmDropSites)(VHComplexUnit*, std::vector<VHUnit*>&) = nullptr;
VHUnit* (*gVHFindFreeFarm)(VHComplexUnit*, bool, long*) = nullptr;
void (*gVHWorkFarm)(VHComplexUnit*, VHComplexUnit*) = nullptr;

bool VHGetFarmDropSites(VHComplexUnit* unit, std::vector<VHUnit*>& sites)
{
    return gVHGetFarmDropSites != nullptr && gVHGetFarmDropSites(unit, sites);
}

VHUnit* VHFindFreeFarm(VHComplexUnit* dropSite, bool free, long* cursor)
{
    return gVHFindFreeFarm != nullptr ? gVHFindFreeFarm(dropSite, free, cursor) : nullptr;
}

void VHWorkFarm(VHComplexUnit* farm, VHComplexUnit* citizen)
{
    if (gVHWorkFarm != nullptr)
        gVHWorkFarm(farm, citizen);
}
