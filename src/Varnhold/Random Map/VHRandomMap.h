// The random maps as the game set-up sees them: the generators known by name (in the order they
// were registered) and the building of a random map for the listed players. The generators
// themselves (their scripts and terrain building) are not part of this program yet: the map maker
// is a hook, and without one the map stays as it was made.
#pragma once

#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "UWideString.h"

class VHGameOptions;
class VHMap;
class VHPlayer;

class VHRandomMap
{
public:
    // Builds a random map into `map` for the players (in their order; `localIndex` is the local
    // player's place among them) and gives the local player's start point; without a maker the
    // map and `start` are left as they are.
    typedef void (*MapMaker)(const VHGameOptions& options, const std::vector<VHPlayer*>& players,
                             unsigned long localIndex, const UWideString& mapType,
                             unsigned long seed, VHMap* map, GE3DPoint& start);

    static void CreateRandomMap(const VHGameOptions& options, const std::vector<VHPlayer*>& players,
                                unsigned long localIndex, const UWideString& mapType,
                                unsigned long seed, VHMap* map, GE3DPoint& start);
    // Makes the generators of a folder known; without generator scripts it adds none.
    static ESResult Initialize(const UWideString& folder);

    // Installs the map maker; null goes back to none.
    static void SetMapMaker(MapMaker maker);
};

// Forgets every generator.
void VHClearRandomMapGenerators();
// Makes a generator known by name (a name already known is not added twice).
void VHRMAddGenerator(const UWideString& name);
unsigned long VHRMGetNumberOfGenerators();
// The name of a generator; empty outside the list.
UWideString VHRMGetGeneratorName(unsigned long index);
// 0 and the generator's index when the name is known (letter case not significant), else 3.
ESResult VHRMFindGenerator(const UWideString& name, unsigned long& index);
