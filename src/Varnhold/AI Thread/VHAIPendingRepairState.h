// The path sectors whose repair waits in a saved game. A finished wall or building is repaired
// into the map analysis some seconds after it changed (the path service's region update), and
// a game loaded in between builds its analysis afresh from the map. So the saved game keeps the
// waiting sectors with their changed tiles; the loaded game builds its analysis with the units
// on those tiles left out of the blocking, as the saved game's analysis still had them, and then
// queues the sectors again, so that their repair comes at the same time as in the saved game.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"

class FSFile;

using VHAIPendingRepairs = std::map<uint16_t, std::vector<U2DPoint<long>>>;

// The sectors of gContinentManager waiting for their repair, with their changed tiles.
VHAIPendingRepairs VHAIPendingRepairsNow();
// Sector count, then per sector its id, its tile count and the tiles' x and y. Counts the bytes
// left cannot hold are refused (keseBadData), a cut block gives the read's error, and the result
// is left empty on either.
ESResult VHAISavePendingRepairs(const VHAIPendingRepairs& repairs, FSFile& file);
ESResult VHAILoadPendingRepairs(FSFile& file, VHAIPendingRepairs& repairs);
// The tiles whose blocking units the analysis has not taken in, the waiting tiles among them: a
// building whose builders have started is no foundation any more, yet the analysis takes it in
// only when it is finished (or when its sector is rebuilt for another change), so an analysis
// built afresh would see it early. A finished building whose sector was rebuilt for another
// change before it was finished waits for its repair although the analysis has it already, and
// is not listed. In x-then-y order.
std::vector<U2DPoint<long>> VHAIUnseenBlockerTilesNow();
// Tile count, then each tile's x and y; the same refusals as the waiting sectors' block.
ESResult VHAISaveUnseenBlockerTiles(const std::vector<U2DPoint<long>>& tiles, FSFile& file);
ESResult VHAILoadUnseenBlockerTiles(FSFile& file, std::vector<U2DPoint<long>>& tiles);
// Before the loaded game's analysis is built: the blocking units on the unseen tiles leave those
// tiles' unit lists (on those tiles only), so that the analysis passes over them there, until
// VHAIRequeuePendingRepairs puts them back in their places. When the unseen tiles leave the
// waiting tiles out (a file of the earlier layout), every unit on a waiting tile stands as a
// foundation too.
void VHAIHoldPendingRepairs(const VHAIPendingRepairs& repairs,
                            const std::vector<U2DPoint<long>>& unseen = {},
                            bool unseenListsWaiting = false);
// Once it is built: the taken units are back on their tiles, the held units are finished again,
// and the sectors that exist wait again.
void VHAIRequeuePendingRepairs(const VHAIPendingRepairs& repairs);

// The waiting sectors and the unseen tiles a loaded game's world chunk read, waiting for its map
// analysis.
inline VHAIPendingRepairs gVHAILoadedPendingRepairs;
inline std::vector<U2DPoint<long>> gVHAILoadedUnseenBlockers;
// Whether the loaded unseen tiles list the waiting tiles the saved analysis had not taken in.
inline bool gVHAILoadedUnseenListsWaiting = false;
