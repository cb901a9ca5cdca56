// Tile-coordinate helpers of the unit utilities: the tile line between two tiles, the eight tile
// directions and turns between them, rings around footprints, rings of the placement searches,
// radius squares and fans, the removal of map-edge tiles, and the comparators that order tile lists
// by distance. Everything works on integer tile coordinates; only the edge and blocked-corner
// tests read the world's map. Tiles off the map come out of the pure geometry for the caller to
// test.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "URandom.h"

class VHUnit;

typedef std::vector<U2DPoint<long>> VHTileList;

// The tile coordinate of a float coordinate: rounded down; values at or beyond plus or minus 2^31
// and values that are no number give -2^31, which names no tile.
long VHFloorToTile(float value);

// The tile line from (x0, y0) to (x1, y1), made from both ends towards the middle two tiles at a
// time. The output is cleared first. With `withEnds` the two end tiles are included. With
// `diagonal` consecutive tiles may be diagonal neighbours (N + 1 tiles with ends for a line whose
// longer axis spans N); without it every diagonal move gets a corner tile, so that consecutive
// tiles share an edge.
void VHGetTileLine(long x0, long y0, long x1, long y1, VHTileList& tiles, bool withEnds,
                   bool diagonal);

// Tile directions 0 to 7 and their offsets: 0 (-1, +1), 1 (-1, 0), 2 (-1, -1), 3 (0, -1),
// 4 (0, +1), 5 (+1, +1), 6 (+1, 0), 7 (+1, -1); any other value is no direction, offset (0, 0).
constexpr long kVHNoTileDirection = 8;
// The direction from the first tile towards the second.
long VHGetTileDirection(long x0, long y0, long x1, long y1);
// The tile `distance` steps from a tile in a direction. No bounds check.
void VHGetNextTile(const U2DPoint<long>& tile, U2DPoint<long>& out, long direction, long distance);
void VHGetTileInDirection(long x, long y, long* outX, long* outY, long direction, long distance);
// The direction turned `steps` times along the clockwise cycle 0, 4, 5, 6, 7, 3, 2, 1 (or the
// reverse); a value outside 0 to 7 comes back unchanged.
long VHTurnDirection(long direction, long steps, bool clockwise);
// A random direction roughly opposite to the given one: two draws from the simulation's generator
// (the turn, then its sense), always both and in that order. Simulation only.
long VHTurnAway(long direction, long spread);

// Rings around the footprint [x0, x0 + width) x [y0, y0 + height).
// The four sides without corners: the left and right tiles of every row, then the tiles below and
// above every column. Cleared first.
void VHGetSquareRing(long x0, long y0, long width, long height, VHTileList& tiles);
void VHGetSideTiles(long x0, long y0, long size, VHTileList& tiles);
// The four corners (-1, -1), (-1, +height), (+width, -1), (+width, +height); unless
// `keepAllCorners`, a corner whose two flanking side tiles both hold a blocking unit is left out.
// Cleared first.
void VHGetRingCorners(bool keepAllCorners, long x0, long y0, long width, long height,
                      VHTileList& tiles);
void VHGetCornerTiles(bool keepAllCorners, long x0, long y0, long size, VHTileList& tiles);
// Sides, then corners; cleared first unless `append`.
void VHGetBlockRing(bool keepAllCorners, long x0, long y0, long width, long height,
                    VHTileList& tiles, bool append);
void VHGetSquareBlockRing(bool keepAllCorners, long x0, long y0, long size, VHTileList& tiles,
                          bool append);
// True when both tiles exist on the world's map and both hold a unit of a class in the wall set.
bool VHIsCornerBlocked(long x1, long y1, long x2, long y2);
// Whether a tile holds a unit of a class in the wall set; false off the map.
bool VHTileHoldsBlockingUnit(long x, long y);

// One ring of a placement search around a footprint of `size` at (x, y): the centre alone for a
// radius below 1; otherwise the ring of the footprint grown by radius - 1, in the walking orders
// of the 8- and 12-tile rings (the 8-tile ring led by the centre), without map-edge tiles. Cleared
// first.
void VHGetRingTiles(long x, long y, long size, long radius, bool keepAllCorners, VHTileList& tiles);
// The same ring sorted by distance to the point (its x and y truncated); edge tiles are kept.
void VHGetSortedRingTiles(const GE3DPoint& point, long x, long y, long size, long radius,
                          bool keepAllCorners, VHTileList& tiles);
// The tiles at Chebyshev distance `radius` from (x, y): the top row, the left and right tiles of
// the rows between from the top down, then the bottom row. Radius 0 gives (x, y) twice. Cleared
// first.
void VHGetSquareRingTiles(long x, long y, long radius, VHTileList& tiles);

// Appends the square of tiles around (x, y), column by column; without `inclusive` the last
// column and row are left out. Nothing when the radius taken as signed is negative.
void VHGetTilesInRadius(long x, long y, unsigned long radius, bool inclusive, VHTileList& tiles);
// Appends the tiles whose nearest edge lies within the radius of the point (x and y); with a radius
// of 1 or less only the tile under the point.
void VHGetTilesNearPoint(const GE3DPoint& centre, float radius, VHTileList& tiles);
// Appends the tiles of `count` + 1 rays of a fan from the centre's tile between two angles
// (radians from the +x axis), each ray a 4-connected tile line; a ray whose end tile shares a row
// or a column with the last ray drawn is skipped. The whole list is then sorted in the tile order
// of U2DPointLess and made unique. Nothing for a negative count.
void VHGetFanTiles(const GE2DPoint& centre, float radius, float startAngle, float endAngle,
                   long count, VHTileList& tiles);
// Removes, keeping the order of the rest, the tiles the world's map lacks or has on its edge.
void VHRemoveEdgeTiles(VHTileList& tiles);

// A random integer in low..high from a generator: the inner values come up more often than the
// two ends, as in the simulation's own draws.
long VHGetRandomInt(long low, long high, URandom& generator);

// Comparators for USort.
// Nearer (squared, computed in double, compared as float) to the unit's map position.
class VHUUTileNearerToUnit
{
public:
    explicit VHUUTileNearerToUnit(const VHUnit* unit);
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const;

private:
    double mX;
    double mY;
};

class VHUUPointNearerToUnit
{
public:
    explicit VHUUPointNearerToUnit(const VHUnit* unit);
    bool operator()(const GE2DPoint& a, const GE2DPoint& b) const;

private:
    double mX;
    double mY;
};

// Nearer, in integer squared tile distance, to a tile.
class VHUUTileNearerToPoint
{
public:
    VHUUTileNearerToPoint(long x, long y) : mX(x), mY(y) {}
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const;

private:
    long mX;
    long mY;
};

// Tiles of the path area with that identifier come before the others.
class VHUUTileInPathArea
{
public:
    explicit VHUUTileInPathArea(uint16_t area) : mArea(area) {}
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const;

private:
    uint16_t mArea;
};

// Appends the tiles a unit covers, widened by `scale` tiles: nothing for a unit off the map; the
// footprint of a class with a footprint above 1; for a naval complex unit the 4-connected tile
// line along its heading over scale plus its inner collision sphere; else the tiles near its
// position within scale plus its inner collision sphere.
void VHGetUnitTiles(VHUnit* unit, VHTileList& tiles, float scale);
