// The unit class's keeping of units in the map's tile lists and unit region table, and its
// levelling of the ground under buildings and runways.
#include "VHUnitClass.h"

#include <algorithm>

#include "GETerrainMesh.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPresentationHost.h"
#include "VHTile.h"
#include "VHWorld.h"

namespace {

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Unit types whose ground height is the average of their footprint's corners.
constexpr long kVHUnitTypeTownCenter = 52;
constexpr long kVHUnitTypeCapitol = 698;

// Sets a mesh vertex to a height, widening the mesh's height range and noting the change; a
// vertex the mesh does not hold is left alone.
void SetVertex(GETerrainMesh& mesh, long x, long y, float height)
{
    GETMPoint* const point = mesh.GetPoint(x, y);
    if (point == nullptr)
        return;
    point->mZ = height;
    mesh.mMinHeight = std::min(mesh.mMinHeight, height);
    mesh.mMaxHeight = std::max(mesh.mMaxHeight, height);
    mesh.NoteChanged(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
}

// Flattens a strip to the height of the airport's own tile: the vertices of the columns
// [x0, x1] by rows [y0, y1] and the tiles of [tx0, tx1] by [ty0, ty1]. Vertices off the mesh and
// tiles off the map are skipped.
void LevelStrip(VHComplexUnit* airport, long x0, long x1, long y0, long y1, long tx0, long tx1,
                long ty0, long ty1)
{
    VHMap* const map = WorldMap();
    if (map == nullptr || airport == nullptr)
        return;
    const VHTile* const own = map->GetTileAtLocation(static_cast<long>(airport->mTileX),
                                                     static_cast<long>(airport->mTileY));
    if (own == nullptr)
        return;
    const float height = own->mElevation;
    for (long y = y0; y <= y1; ++y) {
        for (long x = x0; x <= x1; ++x)
            SetVertex(map->mTerrainMesh, x, y, height);
    }
    for (long y = ty0; y <= ty1; ++y) {
        for (long x = tx0; x <= tx1; ++x) {
            if (VHTile* const tile = map->GetTileAtLocation(x, y))
                tile->mElevation = height;
        }
    }
}

// The cell of the unit region table that holds a complex unit's tile; null for a simple unit and
// for a tile outside the table.
std::vector<VHComplexUnit*>* RegionCellOf(const VHUnit* unit)
{
    VHMap* const map = WorldMap();
    if (unit->mComplexUnit == nullptr || map == nullptr || map->mUnitRegionTable == nullptr)
        return nullptr;
    return map->mUnitRegionTable->GetCell(static_cast<long>(unit->mTileX),
                                          static_cast<long>(unit->mTileY));
}

struct Strip
{
    long x, y, s;
};

Strip StripOf(const VHUnitClass& unitClass, const VHComplexUnit* airport)
{
    return {static_cast<long>(airport->mTileX), static_cast<long>(airport->mTileY),
            static_cast<long>(unitClass.mTileSize)};
}

} // namespace

void VHUnitClass::AddToTile(VHUnit* unit)
{
    VHTile* const tile = unit != nullptr ? unit->mTile : nullptr;
    if (tile != nullptr)
        tile->mUnitList = tile->AddUnit(unit, tile->mUnitList);
}

void VHUnitClass::RemoveFromTile(VHUnit* unit)
{
    VHTile* const tile = unit != nullptr ? unit->mTile : nullptr;
    if (tile != nullptr)
        tile->RemoveUnit(unit);
}

void VHUnitClass::AddToRegion(VHUnit* unit)
{
    if (unit == nullptr || unit->mSortLink == nullptr || unit->IsPathMarker())
        return;
    if (std::vector<VHComplexUnit*>* const cell = RegionCellOf(unit))
        cell->push_back(unit->mComplexUnit);
}

void VHUnitClass::RemoveFromRegion(VHUnit* unit)
{
    std::vector<VHComplexUnit*>* const cell = unit != nullptr ? RegionCellOf(unit) : nullptr;
    if (cell == nullptr)
        return;
    const auto entry = std::find(cell->begin(), cell->end(), unit->mComplexUnit);
    if (entry != cell->end())
        cell->erase(entry);
}

void VHUnitClass::LevelGround(GETerrainMesh* mesh, long x, long y, float* height)
{
    VHMap* const map = WorldMap();
    if (map == nullptr || mesh == nullptr || height == nullptr ||
        map->GetTileAtLocation(x, y) == nullptr)
        return;
    const long s = static_cast<long>(mTileSize);
    const long type = static_cast<long>(mUnitType);
    if (type == kVHUnitTypeCapitol || type == kVHUnitTypeTownCenter) {
        // The average of the footprint's corners; vertices off the mesh are not counted.
        float sum = 0.0f;
        long count = 0;
        for (long i = x; i <= x + s; ++i) {
            for (long j = y; j <= y + s; ++j) {
                if (const GETMPoint* const point = mesh->GetPoint(i, j)) {
                    sum += point->mZ;
                    ++count;
                }
            }
        }
        if (count > 0)
            *height = sum / static_cast<float>(count) + 0.01f;
    } else if (!IsLandBuilding() || s <= 1 || type == kVHUnitTypeFarm || type == 366) {
        if (IsLandBuilding() && s == 1 && type != kVHUnitTypeFarm && type != 359 && type != 366) {
            if (const GETMPoint* const point = mesh->GetPoint(x, y))
                *height = point->mZ;
        }
    } else {
        // The lowest corner that is not under water; corners under water keep their height.
        float lowest = 0.0f;
        bool found = false;
        for (long i = x; i <= x + s; ++i) {
            for (long j = y; j <= y + s; ++j) {
                const GETMPoint* const point = mesh->GetPoint(i, j);
                if (point != nullptr && point->mZ >= 0.0f && (!found || point->mZ < lowest)) {
                    lowest = point->mZ;
                    found = true;
                }
            }
        }
        for (long i = x; i <= x + s; ++i) {
            for (long j = y; j <= y + s; ++j) {
                const GETMPoint* const point = mesh->GetPoint(i, j);
                if (point != nullptr && point->mZ >= 0.0f)
                    SetVertex(*mesh, i, j, lowest);
            }
        }
        mesh->mMinHeight = std::min(mesh->mMinHeight, lowest);
        mesh->mMaxHeight = std::max(mesh->mMaxHeight, lowest);
        for (long i = x; i < x + s; ++i) {
            for (long j = y; j < y + s; ++j) {
                VHTile* const tile = map->GetTileAtLocation(i, j);
                if (tile != nullptr && tile->mElevation >= 0.0f)
                    tile->mElevation = lowest;
            }
        }
        *height = lowest + 0.01f;
        VHPresentation().StopCameraFollowing();
    }
    if (type == 770)
        *height += 0.7f;
    else if (type == 799)
        *height += 1.5f;
}

void VHUnitClass::LevelRunwayPosY(VHComplexUnit* airport)
{
    const Strip r = StripOf(*this, airport);
    LevelStrip(airport, r.x, r.x + r.s, r.y, r.y + 4 * r.s, r.x, r.x + r.s - 1, r.y,
               r.y + 4 * r.s - 1);
}

void VHUnitClass::LevelRunwayNegY(VHComplexUnit* airport)
{
    const Strip r = StripOf(*this, airport);
    LevelStrip(airport, r.x, r.x + r.s, r.y - 3 * r.s, r.y + 1, r.x, r.x + r.s - 1, r.y - 3 * r.s,
               r.y);
}

void VHUnitClass::LevelRunwayPosX(VHComplexUnit* airport)
{
    const Strip r = StripOf(*this, airport);
    LevelStrip(airport, r.x, r.x + 4 * r.s, r.y, r.y + r.s, r.x, r.x + 4 * r.s - 1, r.y,
               r.y + r.s - 1);
}

void VHUnitClass::LevelRunwayNegX(VHComplexUnit* airport)
{
    const Strip r = StripOf(*this, airport);
    LevelStrip(airport, r.x - 3 * r.s, r.x + 1, r.y, r.y + r.s, r.x - 3 * r.s, r.x, r.y,
               r.y + r.s - 1);
}
