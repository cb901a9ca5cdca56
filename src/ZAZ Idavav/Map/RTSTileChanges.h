// A count of the changes to any tile that a drawn frame depends on: a unit list gaining or losing
// a node, a memory added to or taken from a tile, and a player's sight of a tile passing between
// unexplored, explored and seen. Whoever keeps what it made from the tiles compares the count to
// tell whether it may still hold. Presentation data only: nothing simulated reads it, and
// checksums and saved games leave it out. The count is process-wide and only ever grows.
//
// Of these changes, a unit list gaining or losing a node and a sight count passing between classes
// are counted apart and logged with their tile, so that what was made from the tiles can be made
// again for the tiles named only; everything else is counted with no tile. A logged tile is named
// by the address of its byte in its map's contents array (null for a tile without one), which
// tells its place on the map without the tile, which may be gone by then, being read.
#pragma once

#include <cstdint>
#include <vector>

class RTSTile;

// What a logged change did: a unit list gained or lost a node, or the sight of a player (by its
// number) passed between classes.
constexpr uint8_t kRTSTileUnitsChanged = 0xFF;
struct RTSTileChangeAt
{
    const uint8_t* mContents = nullptr;
    uint8_t mKind = kRTSTileUnitsChanged;
};

void RTSNoteTileChange();
uint64_t RTSTileChangeCount();
void RTSNoteTileChangeAt(const RTSTile* tile, uint8_t kind);
uint64_t RTSTileChangeAtCount();
// Appends the logged changes numbered from `from` (a count taken before them) to `to` (one taken
// after them), in the order they were made; false, appending nothing, when the log no longer
// holds all of them.
bool RTSTilesChangedBetween(uint64_t from, uint64_t to, std::vector<RTSTileChangeAt>& changes);
