// The world's requests of units that never joined it.
#pragma once

#include <vector>

class VHComplexUnit;
class VHWorld;

// Drops the world's activation and deactivation requests of those of `units` that are not in
// its active list (units of a game state deleted without joining the world), giving back the
// references the queues hold; the other requests keep their order.
void VHDropUnitRequests(VHWorld& world, const std::vector<VHComplexUnit*>& units);
