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
