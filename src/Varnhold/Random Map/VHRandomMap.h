// The random maps as the game set-up sees them: the generators known by name (in the order they
// were registered) and the building of a random map for the listed players. The generators
// themselves (their scripts and terrain building) are not part of this program yet: the map maker
// is a hook, and without one the map stays as it was made. Until they are, the program installs
// the stand-in maker at start-up: a small map of land with a hill, a lake, a wood, a gold mine by
// every player and a herd of deer, and each player's starting units (VHRMStartingUnits.h).
#pragma once

#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "UWideString.h"

class FSFile;
class FSPath;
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

    // Makes the maps of a random-map table (the database's dbrandommap form: a count, then records
    // whose first bytes hold the map's name) known as generators, in row order; rows without a
    // name are left out. The table's failure to read, after the rows read before it were added.
    static ESResult RegisterTableMaps(FSFile* table);
    // The same for the random-map table found on the data path; keseNotFound without one.
    static ESResult RegisterTableMaps(FSPath* path);

    // Installs the map maker; null goes back to none.
    static void SetMapMaker(MapMaker maker);

    // The stand-in maker. From the seed it places, on a map of land of the options' size, a hill
    // (heights up to kStandInHillHeight), a lake (water terrain, heights -1; inside the ring for
    // two players) and a wood of trees; the players stand on a ring around the middle (in their order, the ring
    // turned by the seed), each with its starting units in the documented order and a gold mine
    // behind it; nature's trees, mines, deer and farm fields follow, and on maps larger than the
    // smallest an outlying mine of every player, away from the middle and a quarter of the side
    // beyond its first (a site for a settlement). Units of classes the data root lacks are left
    // out. `start` is the local player's start point.
    static void MakeStandInMap(const VHGameOptions& options, const std::vector<VHPlayer*>& players,
                               unsigned long localIndex, const UWideString& mapType,
                               unsigned long seed, VHMap* map, GE3DPoint& start);
    // The player that owns the map's nature units (trees, mines, animals) in the next map made;
    // without one the stand-in makes none of them. The caller keeps the player.
    static void SetNaturePlayer(VHPlayer* nature);
    // The start point (tile centre) of player `place` of `count` on a map of side `side` for a
    // seed: a ring around the middle of the map (the diamond's middle, at (side, side) of its
    // grid) at a seventh of the side.
    static GE3DPoint StandInStartPoint(unsigned long place, unsigned long count, long side,
                                       unsigned long seed);
    static constexpr float kStandInHillHeight = 3.0f;
    // The name under which the stand-in's map is offered among the generators.
    static constexpr const char* kStandInMapName = "Demo Lands";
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
