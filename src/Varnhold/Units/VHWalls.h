// Walls: rows of one-tile wall pieces of one unit type. A dragged line is laid out tile by tile,
// extended over the player's pieces at both ends, given a piece kind per tile from the line's
// direction and the terrain's slope, built (new pieces) or reshaped (existing ones), crowded
// pieces become junction posts, and the new pieces are handed out to the builders.
#pragma once

#include <vector>

#include "GEGeometry.h"
#include "GETransformation.h"
#include "U2DPoint.h"
#include "VHUUTileGeometry.h"

class VHComplexUnit;
class VHGroup;
class VHMap;
class VHPlayer;
class VHUnit;
class VHUnitClass;

// Piece kinds: 0 post, 1 and 2 straight along x and y, 3 and 4 diagonals (opposite and same
// sense), 5 to 8 slopes along y and x, 9 to 12 sloped diagonals.
constexpr long kVHWallPost = 0;
constexpr long kVHWallPostAnimation = 11;

// The wall line between two tiles: the tile alone when both are equal, else the tile line with
// both ends and diagonal steps. The output is cleared first.
void VHGetWallLine(const U2DPoint<long>& start, const U2DPoint<long>& end, VHTileList& line);
void VHGetWallLineXY(const GE2DPoint& start, const GE2DPoint& end, VHTileList& line);
// Inserts at the front of the output the tiles of the player's live pieces of the type that
// continue the step from-to beyond "to", farthest first. Nothing for a zero step.
void VHExtendWall(const U2DPoint<long>& from, const U2DPoint<long>& to, VHPlayer* player,
                  long unitType, VHTileList& out);
// Appends the line extended over the player's pieces at both ends; the number of tiles put ahead
// of the line.
long VHExtendWallLine(const VHTileList& line, VHPlayer* player, const VHUnitClass* wallClass,
                      VHTileList& out);
// Resizes the kinds to the line's length and fills them from the steps and the terrain.
void VHPickWallPieces(const VHTileList& line, std::vector<long>& kinds, const VHMap* map);
// Sets the transformation's yaw for the kind (pitch and roll 0); the kind's animation.
long VHOrientWallPiece(GETransformation& transformation, long kind);
// The same on a placed unit: animation, then transformation.
void VHShapeWall(VHComplexUnit* unit, long kind);
// Every existing piece with more than two wall-set neighbours (live units of the player, plus
// the newly placed tiles around it) becomes a post.
void VHMakeWallJunctions(const std::vector<VHComplexUnit*>& pieces, const VHTileList& placed,
                         VHPlayer* player, const VHMap* map);
// The first live piece (hit points, or a farm-resource class) of the type owned by the player on
// the tile, or null.
VHComplexUnit* VHGetWallAt(const U2DPoint<long>& tile, VHPlayer* player, long unitType);
// Appends every unit of the type on the tiles (any owner, dead or alive); their number.
long VHGetWallUnitsOfTypeOnTiles(const VHTileList& tiles, long unitType,
                                 std::vector<VHUnit*>& units);
// Overridable (simulation): lays a wall from start to end and appends the new pieces.
void VHPlanWall(const GE2DPoint& start, const GE2DPoint& end, VHUnitClass* wallClass,
                VHPlayer* player, bool construction, bool ignoreContinentAndSight,
                std::vector<VHComplexUnit*>& out);
void VHPlanWallBody(const GE2DPoint& start, const GE2DPoint& end, VHUnitClass* wallClass,
                    VHPlayer* player, bool construction, bool ignoreContinentAndSight,
                    std::vector<VHComplexUnit*>& out);
// Hands the pieces out to the builders of the group so that every piece gets one; nothing when
// either the group or the pieces are empty.
void VHBuildWall(VHGroup* builders, const std::vector<VHComplexUnit*>& pieces);
// Cleans the line (repeats, rising-diagonal corners), picks its kinds and shows it as ghosts.
void VHPreviewWall(VHTileList& line, long technology, long playerNumber);
// Removes the tiles on the far side of the wall from the viewer.
void VHGetWallSideTiles(VHComplexUnit* viewer, VHComplexUnit* piece, VHTileList& tiles);
void VHDropRepeatedTiles(VHTileList& line);
void VHDropDiagonalCorners(VHTileList& line);
bool VHHasZeroCount(const std::vector<long>& counts);
