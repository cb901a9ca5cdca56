// Farms and their drop sites: the drop sites that serve a farm, the next farm without a worker
// near a drop site, and sending a citizen to work a farm. The farm economy comes with gathering;
// until then these find nothing and send nobody, and a test or the economy installs its own
// through the hooks.
#pragma once

#include <vector>

class VHComplexUnit;
class VHUnit;

// The drop sites serving the farms around a unit (appended); true when any.
extern bool (*gVHGetFarmDropSites)(VHComplexUnit* unit, std::vector<VHUnit*>& sites);
// A farm without a worker near the drop site, from the cursor on (which it advances); null when
// none is left.
extern VHUnit* (*gVHFindFreeFarm)(VHComplexUnit* dropSite, bool free, long* cursor);
// Sends the citizen to work the farm.
extern void (*gVHWorkFarm)(VHComplexUnit* farm, VHComplexUnit* citizen);

bool VHGetFarmDropSites(VHComplexUnit* unit, std::vector<VHUnit*>& sites);
VHUnit* VHFindFreeFarm(VHComplexUnit* dropSite, bool free, long* cursor);
void VHWorkFarm(VHComplexUnit* farm, VHComplexUnit* citizen);
