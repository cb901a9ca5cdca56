// The unit utilities of gathering: delivering a load at a drop site, the spots around a resource
// where gatherers stand, a free place next to a resource or beside a unit, the drop sites that
// serve a farm, a farm that needs a worker, and sending a worker to a farm. Each works on the
// world's map and units in a fixed order, so that every machine makes the same choice.
#pragma once

#include <vector>

#include "GEGeometry.h"
#include "VHUUTileGeometry.h"

class VHComplexUnit;
class VHUnit;
class VHUnitGoal;

// The gather-time index of the unit's load (0 wood, 1 stone, 2 gold, 3 iron, 4 hunt, 5 forage,
// 6 farm), or -1 for another kind.
long VHGetResourceIndex(VHUnit* unit);
// The share a drop site's garrison adds to a delivery (0 when none): mined loads (kinds 4 to 6)
// and farm food delivered at a farm drop site, when the last resource lies near the drop site.
float VHGetGarrisonBonus(VHComplexUnit* gatherer, VHComplexUnit* dropSite);
// Credits the gatherer's load, times the game variant's gather factor and raised by the garrison
// bonus, to the drop site's owner (stock and the gathering statistic of the kind) and empties the
// load.
void VHDepositLoad(VHComplexUnit* gatherer, VHComplexUnit* dropSite);
// Appends the free tiles around a resource at which gatherers stand: the ring two tiles out from
// its footprint, the corners first.
void VHGetResourceSpots(VHUnit* resource, VHTileList& spots);
// The gatherer waiting at one of the resource's spots (action "WaitForOpenPosition", a gather goal
// on this resource) that gets the next free place, chosen in an order drawn from the simulation's
// generator; null when none waits or while the program shuts down.
VHComplexUnit* VHGetWaitingGatherer(VHUnit* resource);
// Overridable (simulation): a free spot for the gatherer next to the resource (written to the
// point); true when found. A resource that moves is approached at its position; otherwise the
// tiles around its footprint, nearest first and those of the gatherer's path area before the
// others, on the gatherer's continent (any for a naval citizen), go to VHPickTileNear, which
// places the gatherer on the side of a tile that faces the resource.
bool VHFindResourceSpot(VHComplexUnit* gatherer, VHUnit* resource, GE3DPoint& point);
bool VHFindResourceSpotBody(VHComplexUnit* gatherer, VHUnit* resource, GE3DPoint& point);
// A free spot for the worker on a tile next to the target's footprint (the part it would attack
// of a chain of linked parts), the nearest tile to the worker first, as VHPickTileNear places it;
// true when found.
bool VHFindNextFreeTile(VHComplexUnit* worker, VHComplexUnit* target, GE3DPoint& point);
// Appends the drop sites for food of the farm's owner around the farm; true when the vector is
// not empty.
bool VHGetFarmDropSites(VHComplexUnit* farm, std::vector<VHUnit*>& dropSites);
// The next farm of the unit's owner around the unit from slot *slot on (with needFree one that no
// one works or builds); *slot is advanced past it. Null when none.
VHComplexUnit* VHFindFreeFarm(VHComplexUnit* unit, bool needFree, long* slot);
// Sends the worker to the farm: a gather goal on a finished farm, else a goal to finish it.
void VHWorkFarm(VHComplexUnit* farm, VHComplexUnit* worker);
