/*
 * Works out which tiles and region cells a unit covers and enters it in, or removes it from, the
 * lists kept there. Adding and removing both start from the unit's current tile and class size, so
 * a removal has to come before either of them changes. The distance functions return squared
 * distances, and the block tests ask the placement rules tile by tile. VHUpdateUnitTile is called
 * through gVHModOverridables and moves a unit to the closest tile when its position lies off the
 * map.
 */
#include "VHUUFootprints.h"

#include <algorithm>
#include <cmath>

#include "GETransformation.h"
#include "GEVector.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUUPlacement.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

typedef void (*UpdateUnitTileFunction)(const GETransformation&, VHComplexUnit*, long*, long*);
VHModOverridable* const sUpdateUnitTile =
    gVHModOverridables.Add("VHUpdateUnitTile", kVHOverridableSimulation, &VHUpdateUnitTileBody);

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// The side of a unit's square footprint: its class's tile size, at least one tile.
long SquareSize(const VHUnit* unit)
{
    const VHUnitClass* const unitClass = unit->mUnitClass;
    const long size = unitClass != nullptr ? static_cast<long>(unitClass->mTileSize) : 1;
    return size > 1 ? size : 1;
}

void AppendBlock(long x0, long y0, long width, long height, VHTileList& tiles)
{
    for (long x = x0; x < x0 + width; ++x) {
        for (long y = y0; y < y0 + height; ++y)
            tiles.emplace_back(x, y);
    }
}

// The cells of the building-region grid that a unit's square overlaps, visited column by column.
template <typename Visit>
void ForEachRegionCell(const VHUnit* unit, Visit visit)
{
    VHMap* const map = WorldMap();
    RTSRegionTable<VHComplexUnit*>* const table = map != nullptr ? map->mUnitRegionTable : nullptr;
    // A cell size of 0 would divide by zero below, and a unit at a negative position has no cell
    // in the grid.
    if (table == nullptr || table->mCellSize == 0 || unit->mTileX < 0 || unit->mTileY < 0)
        return;
    const long cell = static_cast<long>(table->mCellSize);
    const long size = SquareSize(unit);
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    // With cells of 4 tiles, a unit of size 4 at x 6 covers 6 to 9 and so columns 1 and 2; it is
    // visited in both. Cells past the edge of the table are skipped.
    for (long column = x / cell; column <= (x + size - 1) / cell; ++column) {
        for (long row = y / cell; row <= (y + size - 1) / cell; ++row) {
            if (column >= static_cast<long>(table->mColumns) ||
                row >= static_cast<long>(table->mRows))
                continue;
            visit(table->mCells[static_cast<unsigned long>(row) * table->mColumns +
                                static_cast<unsigned long>(column)]);
        }
    }
}

// Adds the unit at the head of a tile's unit list.
void AddToTileList(VHTile* tile, VHUnit* unit)
{
    // AddUnit hands back the head of the list, which has to be stored in the tile again.
    if (tile != nullptr)
        tile->mUnitList = tile->AddUnit(unit, tile->mUnitList);
}

// The tiles of the unit's square that the map holds: its own tile first, then the others column
// by column.
template <typename Visit>
void ForEachSquareTile(VHUnit* unit, Visit visit)
{
    VHMap* const map = WorldMap();
    if (unit == nullptr || map == nullptr)
        return;
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    const long size = SquareSize(unit);
    if (VHTile* const own = map->GetTileAtLocation(x, y))
        visit(own);
    for (long i = x; i < x + size; ++i) {
        for (long j = y; j < y + size; ++j) {
            // The unit's own tile was visited above; visiting it again would enter the unit in its
            // list twice. Positions for which the map has no tile are passed over.
            VHTile* const tile = (i != x || j != y) ? map->GetTileAtLocation(i, j) : nullptr;
            if (tile != nullptr)
                visit(tile);
        }
    }
}

} // namespace

void VHGetFootprintTiles(VHUnit* unit, VHTileList& tiles)
{
    if (unit == nullptr || unit->mUnitClass == nullptr) {
        tiles.clear();
        return;
    }
    const VHUnitClass* const unitClass = unit->mUnitClass;
    VHComplexUnit* const complex = unit->mComplexUnit;
    if (unitClass->mCategory == kVHCategoryGate && complex != nullptr) {
        // Starting from the main part, not from the unit given, makes each part of a gate yield
        // the tiles of the whole chain.
        for (VHComplexUnit* part = VHGetMainPart(complex); part != nullptr; part = part->mNextPart)
            tiles.emplace_back(static_cast<long>(part->mTileX), static_cast<long>(part->mTileY));
        return;
    }
    tiles.clear();
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    const long s = SquareSize(unit);
    if (unitClass->mUnitType == kVHUnitTypeAirport && complex != nullptr) {
        // The strip is s wide and 4 * s long and contains the unit's own square in each case. For
        // s 2 at 10, 10, quarter 1 covers x 10 to 11 and y 4 to 11, and quarter 2 covers x 10 to
        // 17 and y 10 to 11.
        switch (complex->mFacingQuarter) {
        case 0: AppendBlock(x, y, s, 4 * s, tiles); break;
        case 1: AppendBlock(x, y - 3 * s, s, 4 * s, tiles); break;
        case 2: AppendBlock(x, y, 4 * s, s, tiles); break;
        default: AppendBlock(x - 3 * s, y, 4 * s, s, tiles); break;
        }
        return;
    }
    AppendBlock(x, y, s, s, tiles);
}

float VHGetNearestFootprintTile(VHComplexUnit* unit, const GE3DPoint& point, long* x, long* y)
{
    const long tileX = static_cast<long>(unit->mTileX);
    const long tileY = static_cast<long>(unit->mTileY);
    if (x != nullptr)
        *x = tileX;
    if (y != nullptr)
        *y = tileY;
    // No root is taken: a point 3 and 4 tiles away gives 25, not 5. Callers must compare the
    // result with squared limits.
    const auto distance = [&point](float cx, float cy, float cz) {
        const float dx = cx - point.x;
        const float dy = cy - point.y;
        const float dz = cz - point.z;
        return dx * dx + dy * dy + dz * dz;
    };
    const long size =
        unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mTileSize) : 1;
    if (size < 2)
        return distance(static_cast<float>(tileX) + 0.5f, static_cast<float>(tileY) + 0.5f, 0.0f);
    const VHMap* const map = WorldMap();
    float best = 0.0f;
    bool first = true;
    for (long i = tileX; i < tileX + size; ++i) {
        for (long j = tileY; j < tileY + size; ++j) {
            const float cx = static_cast<float>(i) + 0.5f;
            const float cy = static_cast<float>(j) + 0.5f;
            const float cz = map != nullptr ? map->mTerrainMesh.GetMeshZ(cx, cy) : 0.0f;
            const float d = distance(cx, cy, cz);
            // The strict comparison keeps the first of equally near tiles, the one with the lowest
            // x and then the lowest y. The first flag keeps the initial 0 from winning.
            if (first || d < best) {
                best = d;
                first = false;
                if (x != nullptr)
                    *x = i;
                if (y != nullptr)
                    *y = j;
            }
        }
    }
    return best;
}

float VHGetFootprintDistance(VHComplexUnit* unit, long x, long y, long* outX, long* outY)
{
    // Measures from the centre of the tile at height 0, so tile 4, 9 becomes 4.5, 9.5. The result
    // is squared here too.
    const GE3DPoint point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
    return VHGetNearestFootprintTile(unit, point, outX, outY);
}

void VHAddToFootprintTiles(VHUnit* unit)
{
    ForEachSquareTile(unit, [unit](VHTile* tile) { AddToTileList(tile, unit); });
}

void VHRemoveFromFootprintTiles(VHUnit* unit)
{
    ForEachSquareTile(unit, [unit](VHTile* tile) { tile->RemoveUnit(unit); });
}

void VHAddBuildingRegion(VHUnit* unit)
{
    VHComplexUnit* const complex = unit != nullptr ? unit->mComplexUnit : nullptr;
    if (complex == nullptr)
        return;
    ForEachRegionCell(complex,
                      [complex](std::vector<VHComplexUnit*>& cell) { cell.push_back(complex); });
    // The decorations under a new building are cleared with the building sites.
}

void VHRemoveBuildingRegion(VHUnit* unit)
{
    VHComplexUnit* const complex = unit != nullptr ? unit->mComplexUnit : nullptr;
    if (complex == nullptr)
        return;
    ForEachRegionCell(complex, [complex](std::vector<VHComplexUnit*>& cell) {
        // Takes out one entry, the counterpart of the single push_back per cell; a cell that does
        // not hold the unit is left alone.
        const auto entry = std::find(cell.begin(), cell.end(), complex);
        if (entry != cell.end())
            cell.erase(entry);
    });
}

bool VHPlayerBlockTakes(VHPlayer* player, long unitType, long x0, long y0, long width, long height,
                        long letUnitsMove)
{
    for (long x = x0; x < x0 + width; ++x) {
        for (long y = y0; y < y0 + height; ++y) {
            // The first tile that refuses settles the answer. A block without width or height asks
            // no tile and is accepted.
            if (!VHCanPlaceUnitOnTile(player, nullptr, unitType, x, y, false, letUnitsMove,
                                      nullptr))
                return false;
        }
    }
    return true;
}

bool VHBlockTakes(VHUnit* unit, long unitType, long x0, long y0, long width, long height,
                  long letUnitsMove)
{
    VHPlayer* const player = unit != nullptr ? unit->mPlayer : nullptr;
    return VHPlayerBlockTakes(player, unitType, x0, y0, width, height, letUnitsMove);
}

void VHGetUnitTiles(VHUnit* unit, VHTileList& tiles, float scale)
{
    if (unit == nullptr || unit->mTile == nullptr || unit->mUnitClass == nullptr)
        return;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass->mTileSize > 1) {
        // A separate list is needed because VHGetFootprintTiles clears the one it is given for
        // square and airport footprints, which would wipe what the caller has gathered so far.
        VHTileList footprint;
        VHGetFootprintTiles(unit, footprint);
        tiles.insert(tiles.end(), footprint.begin(), footprint.end());
        return;
    }
    GE3DPoint position;
    unit->GetPosition(position);
    // Despite its name, scale is added and does not multiply: 0.5 with a collision sphere of 0.25
    // gives a reach of 0.75. Units larger than one tile have returned above and ignore it.
    const float reach = scale + unitClass->mInnerCollisionSphere;
    VHComplexUnit* const complex = unit->mComplexUnit;
    if (complex == nullptr || (unitClass->mPathFlags & kVHPathWater) == 0) {
        VHGetTilesNearPoint(position, reach, tiles);
        return;
    }
    GEVector heading;
    // A unit that travels on water takes a line of tiles along its heading, not a circle. The
    // heading is the local y axis turned by the unit's transformation.
    complex->mPhysicalModel.mTransformation.Apply(GEVector(0.0f, 1.0f, 0.0f), heading);
    const float length =
        std::sqrt(heading.x * heading.x + heading.y * heading.y + heading.z * heading.z);
    // The line is reach long in all, half ahead and half behind: a reach of 3 ends 1.5 from the
    // position on both sides when the heading is level. A heading of almost no length gives 0, and
    // both ends fall on the unit's own tile.
    const float factor = length < 0.0001f ? 0.0f : reach / length;
    const float hx = heading.x * factor * 0.5f;
    const float hy = heading.y * factor * 0.5f;
    VHTileList line;
    VHGetTileLine(VHFloorToTile(position.x + hx), VHFloorToTile(position.y + hy),
                  VHFloorToTile(position.x - hx), VHFloorToTile(position.y - hy), line, true,
                  false);
    tiles.insert(tiles.end(), line.begin(), line.end());
}

void VHUpdateUnitTile(const GETransformation& transformation, VHComplexUnit* unit, long* x, long* y)
{
    sUpdateUnitTile->Get<UpdateUnitTileFunction>()(transformation, unit, x, y);
}

void VHUpdateUnitTileBody(const GETransformation& transformation, VHComplexUnit* unit, long* x,
                          long* y)
{
    const GE3DPoint position = transformation.GetPosition();
    long tileX = VHFloorToTile(position.x);
    long tileY = VHFloorToTile(position.y);
    const VHMap* const map = WorldMap();
    // Without a map there is no tile to correct to, so the transformation is applied as it is;
    // this test also keeps the other branch from a null map.
    if (map == nullptr || map->GetTileAtLocation(tileX, tileY) != nullptr) {
        unit->SetTransformation(transformation, true);
    } else {
        map->GetClosestTile(&position, &tileX, &tileY);
        // The transformation is stored directly and MoveTo then sets the tile. The caller gets the
        // corrected tile back, not the one under the position.
        unit->mPhysicalModel.mTransformation = transformation;
        unit->MoveTo(tileX, tileY, true);
    }
    if (x != nullptr)
        *x = tileX;
    if (y != nullptr)
        *y = tileY;
}
