// A sight pass's changes of the local visible map over many tiles: the tile and its visibility
// words asked for together, the display counts of each tile, and the renderer's change counter
// raised once for all of them.
#pragma once

class VHMap;

// Asks for the tile at (x, y) and for its visibility words, found from the tile's place in the
// map's pools without reading the tile (see UPrefetch; nothing is read or changed).
void VHPrefetchTileAndVisibility(const VHMap& map, long x, long y);
// The display counts of one tile on the local visible map and the minimap (false: no tile there,
// nothing changed); the change counter is left to VHCountSightChanges.
bool VHChangeFogLocally(VHMap& map, long x, long y, bool add);
// Raises the renderer's change counter by the number of tiles changed; the increment is a full
// barrier, so a reader that sees the new count sees the fog written before it.
void VHCountSightChanges(VHMap& map, unsigned long changes);
