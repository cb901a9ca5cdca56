// Tile-coordinate helpers of the unit utilities: tiles near a point.
#pragma once

#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"

// The tile coordinate of a float coordinate: rounded down; values at or beyond plus or minus 2^31
// give -2^31, which names no tile.
long VHFloorToTile(float value);

// Appends the tiles whose nearest edge lies within the radius of the point (x and y); with a radius
// of 1 or less only the tile under the point.
void VHGetTilesNearPoint(const GE3DPoint& centre, float radius, std::vector<U2DPoint<long>>& tiles);

class VHUnit;

// The tile at distance d from (x, y) in one of eight directions: 0 (x - d, y + d), 1 (x - d, y),
// 2 (x - d, y - d), 3 (x, y - d), 4 (x, y + d), 5 (x + d, y + d), 6 (x + d, y), 7 (x + d, y - d);
// any other direction gives (x, y). No bounds check.
void VHGetTileInDirection(long x, long y, long* outX, long* outY, long direction, long distance);

// Appends the tiles a unit covers, widened by `scale` tiles: nothing for a unit off the map; the
// footprint square of a class with a footprint above 1; for a naval complex unit the tile line
// along its heading over scale plus its inner collision sphere; else the tiles near its position
// within scale plus its inner collision sphere.
void VHGetUnitTiles(VHUnit* unit, std::vector<U2DPoint<long>>& tiles, float scale);
