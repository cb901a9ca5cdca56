// The forests' regrowth times in a saved game. The map analysis is built afresh when a game is
// loaded, and a fresh forest may regrow at once: the time from which each forest may regrow again
// is saved by one tile of the forest and given back to the forest on that tile once the loaded
// game's analysis stands.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"

class FSFile;

struct VHAIForestRegrowthEntry
{
    U2DPoint<long> mTile;
    int64_t mNextRegrowthTime = 0;
};

// Every forest of gContinentManager (in forest id order) that waits to regrow: its tile and time.
std::vector<VHAIForestRegrowthEntry> VHAIForestRegrowthTimes();
// Count, then per entry the tile's x and y and the time; a count the bytes left cannot hold is
// refused (keseBadData), and a cut block gives the read's error.
ESResult VHAISaveForestRegrowth(const std::vector<VHAIForestRegrowthEntry>& entries, FSFile& file);
ESResult VHAILoadForestRegrowth(FSFile& file, std::vector<VHAIForestRegrowthEntry>& entries);
// The times go to the forests of gContinentManager on their tiles; a tile no forest covers any
// more is passed over.
void VHAIRestoreForestRegrowth(const std::vector<VHAIForestRegrowthEntry>& entries);

// The times a loaded game's world chunk read, waiting for its map analysis.
inline std::vector<VHAIForestRegrowthEntry> gVHAILoadedForestRegrowth;
