// Walls and terrain between a shooter and its target. A wall blocker is a unit of a wall class
// (unit set 9) that does not let units pass; the top of a tile is its height plus the height of
// its first wall blocker.
#pragma once

class VHComplexUnit;
class VHUnit;

// Whether the height lies below the top of tile (x, y); the first wall blocker (or null) goes to
// blocker. With flat set a blocker counts 1.0 high and a tile without one is never above. A tile
// outside the map gives false and a null blocker.
bool VHIsTileTopAbove(unsigned long x, unsigned long y, float height, VHUnit** blocker, bool flat);

// Whether walls block the tile line between two tiles, ends excluded, for a shot from the start
// tile's height: a tile with a wall blocker whose height + 1 lies above it, or a diagonal step
// between two such tiles. The block tile (or the last tile visited) and the blocker are written
// out; null pointers are allowed.
bool VHIsLineBlocked(long x0, long y0, long x1, long y1, VHUnit** blocker, long* blockX,
                     long* blockY);

// The three-dimensional line of fire from the shooter to the target: never blocked for
// neighbouring tiles, a dead target or a shooter of unit set 134; a melee shooter tests flat at its
// own height, others along a line rising to the target's top.
bool VHIsLineToUnitBlocked(VHComplexUnit* shooter, VHUnit* target, VHUnit** blocker, long* blockX,
                           long* blockY);
