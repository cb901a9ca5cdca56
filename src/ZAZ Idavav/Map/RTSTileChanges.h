// A count of the changes to any tile that a drawn frame depends on: a unit list gaining or losing
// a node, a memory added to or taken from a tile, and a player's sight of a tile passing between
// unexplored, explored and seen. Whoever keeps what it made from the tiles compares the count to
// tell whether it may still hold. Presentation data only: nothing simulated reads it, and
// checksums and saved games leave it out. The count is process-wide and only ever grows.
#pragma once

#include <cstdint>

void RTSNoteTileChange();
uint64_t RTSTileChangeCount();
