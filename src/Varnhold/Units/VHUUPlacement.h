// Placement tests: whether a tile can take a unit type in play and in the scenario editor, how each
// unit already on a tile stands toward a placement (0 ignored, 1 will step aside, 2 blocks), the
// editor's spacing test, and whether a unit can be pushed aside.
#pragma once

#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"

class VHComplexUnit;
class VHPlayer;
class VHTile;
class VHUnit;
class VHUnitClass;

constexpr long kVHStandingIgnored = 0;
constexpr long kVHStandingMovable = 1;
constexpr long kVHStandingBlocking = 2;

// How a unit on a tile stands toward placing a unit type for a player (null: nobody).
long VHGetTileUnitStanding(VHUnit* unit, VHPlayer* player, long unitType, bool letUnitsMove);
// Clear the list and fill it with the tile's units of standing 2 (or 1); true when any.
bool VHGetBlockingUnits(VHPlayer* player, long unitType, VHTile* tile, bool letUnitsMove,
                        std::vector<VHUnit*>& units);
bool VHGetMovableTileUnits(VHPlayer* player, long unitType, VHTile* tile, bool letUnitsMove,
                           std::vector<VHUnit*>& units);
// Clears the list and appends every unit on the tile; their number (0 off the map).
long VHGetUnitsOnTile(long x, long y, std::vector<VHUnit*>& units);

// Overridable (simulation). `mustStepAside`, when given, tells whether units on the tile have to
// step aside for the placement.
bool VHCanPlaceUnitOnTile(VHPlayer* player, VHComplexUnit* unit, long unitType, long x, long y,
                          bool ignoreContinentAndSight, long letUnitsMove, bool* mustStepAside);
bool VHCanPlaceUnitOnTileBody(VHPlayer* player, VHComplexUnit* unit, long unitType, long x, long y,
                              bool ignoreContinentAndSight, long letUnitsMove, bool* mustStepAside);
// The editor's test while the free camera is on, else the test of play without a unit.
bool VHCanPlace(VHPlayer* player, long unitType, const GE3DPoint& point, long x, long y,
                bool ignoreContinentAndSight, long letUnitsMove);
bool VHCanPlaceOnTile(VHPlayer* player, long unitType, long x, long y, bool ignoreContinentAndSight,
                      long letUnitsMove);
// The scenario editor's placement test.
bool VHEditorCanPlace(VHPlayer* player, long unitType, const GE3DPoint& point, long x, long y);
// True when no other unit is closer to the point than the two inner collision spheres allow.
bool VHIsEditorSpacingClear(const VHUnitClass* unitClass, const GE3DPoint& point, long x, long y);
// True when no unit on the tile blocks (farm resources aside); never on terrain type 12.
bool VHIsTileUnblocked(VHPlayer* player, long unitType, VHTile* tile);
// True when the other unit can be pushed aside.
bool VHIsUnitMovable(VHUnit* unit, VHUnit* other);

// The units standing on the footprint of a building site (the site at `tile`, a unit of
// `siteClass` for `player`) that can step aside are asked to (VHComplexUnit::StepAside), in the
// order of the footprint tiles and of each tile's units; the site itself is left alone.
void VHStepAsideFromSite(VHUnit* site, VHUnitClass* siteClass, VHPlayer* player,
                         U2DPoint<long>& tile, bool force);
