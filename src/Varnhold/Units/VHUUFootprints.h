// Footprints and building regions: the tiles a unit covers (a square of its class's tile size, a
// gate's chain of parts, an airport's block with its runway), the footprint tile nearest to a
// point, the entries of a unit in its footprint tiles' unit lists and in the map's building-region
// grid, the test whether a block of tiles can take a unit type, and the keeping of a unit's tile in
// step with its transformation.
#pragma once

#include "GEGeometry.h"
#include "VHUUTileGeometry.h"

class VHComplexUnit;
class VHPlayer;
class VHUnit;

// The unit's footprint tiles, column by column; for a gate the tiles of its chain of parts from
// the head of the chain, appended to the list, for any other unit the list is cleared first.
void VHGetFootprintTiles(VHUnit* unit, VHTileList& tiles);
// The squared distance from the point to the nearest footprint tile centre (the centres of a large
// footprint at the terrain's height), and that tile; the first tile wins ties.
float VHGetNearestFootprintTile(VHComplexUnit* unit, const GE3DPoint& point, long* x, long* y);
// The same for the centre of the tile (x, y) at height 0.
float VHGetFootprintDistance(VHComplexUnit* unit, long x, long y, long* outX, long* outY);

// Enters the unit in the unit list of every tile of its square (its own tile first), or takes it
// out of them; tiles off the map are skipped.
void VHAddToFootprintTiles(VHUnit* unit);
void VHRemoveFromFootprintTiles(VHUnit* unit);
// Enters a complex unit in every building-region cell its square overlaps, or takes its first
// entry out of each of them; cells outside the grid are skipped.
void VHAddBuildingRegion(VHUnit* unit);
void VHRemoveBuildingRegion(VHUnit* unit);

// True when every tile of the block can take the unit type for the unit's owner (none without a
// unit), stopping at the first that cannot. An empty block passes.
bool VHBlockTakes(VHUnit* unit, long unitType, long x0, long y0, long width, long height,
                  long letUnitsMove);
bool VHPlayerBlockTakes(VHPlayer* player, long unitType, long x0, long y0, long width, long height,
                        long letUnitsMove);

// Overridable (simulation): sets the unit's transformation and keeps its tile on the map; a
// position off the map's tiles takes the closest tile, the transformation kept. The out tile is the
// tile the unit stands on afterwards.
void VHUpdateUnitTile(const GETransformation& transformation, VHComplexUnit* unit, long* x,
                      long* y);
void VHUpdateUnitTileBody(const GETransformation& transformation, VHComplexUnit* unit, long* x,
                          long* y);
