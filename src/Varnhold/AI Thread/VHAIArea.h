// The AI areas of the map analysis: a set of tiles with the convex hull around them. Continents,
// hills, path areas, forests, choke points, scenario rectangles, towns, herds and the computer
// player's armies all derive from VHAIArea and share its containment tests, closest-point
// queries, random point and unit collection. Everything runs on the caller's thread (the
// simulation thread during play); random draws come from the simulation's seeded generator.
#pragma once

#include <cstdint>
#include <vector>

#include "U2DPoint.h"
#include "U2DPolygon.h"
#include "U2DSparseArrayPointContainer.h"
#include "USort.h"
#include "VHMap.h"
#include "VHUnit.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHUUUnitSearch.h"
#include "VHWorld.h"

class VHInfluenceTable;

// The current world's map, or null.
inline VHMap* VHAIWorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}
// A unit's tile.
inline U2DPoint<long> VHAIUnitTile(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}
inline long VHAIDistanceSquared(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return (a.mX - b.mX) * (a.mX - b.mX) + (a.mY - b.mY) * (a.mY - b.mY);
}
// The eight neighbours of a tile in the analysis's order.
constexpr long kVHAINeighbourOffsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                              {0, 1},   {1, -1}, {1, 0},  {1, 1}};
// Inserts an id into an ascending list unless present; removes it when present.
void VHAIInsertSortedID(std::vector<uint16_t>& ids, uint16_t id);
void VHAIRemoveSortedID(std::vector<uint16_t>& ids, uint16_t id);

// Area kinds.
constexpr int64_t kVHAIAreaContinent = 1;
constexpr int64_t kVHAIAreaChokePoint = 2;
constexpr int64_t kVHAIAreaForest = 3;
constexpr int64_t kVHAIAreaTown = 5;
constexpr int64_t kVHAIAreaArmy = 6;
constexpr int64_t kVHAIAreaHill = 7;
constexpr int64_t kVHAIAreaRectangle = 8;
constexpr int64_t kVHAIAreaHerd = 9;
constexpr int64_t kVHAIAreaPathArea = 10;

class VHAIArea
{
public:
    VHAIArea() = default;
    explicit VHAIArea(int64_t kind) : mAreaKind(kind) {}
    virtual ~VHAIArea() = default;

    virtual void AddTiles(const std::vector<U2DPoint<long>>& tiles, bool updateHull);
    // Replaces the tiles, then rebuilds the hull and the influence bounds.
    virtual void Create(const std::vector<U2DPoint<long>>& tiles);
    // Units standing on the area's tiles, or anywhere inside its hull; appended to out.
    virtual void GetUnitsOnTiles(std::vector<VHUnit*>& out);
    virtual void GetUnitsInHull(std::vector<VHUnit*>& out);
    // The tile of the set nearest to p.
    virtual U2DPoint<long> GetClosestPoint(const U2DPoint<long>& p);
    // p inside the hull, else the nearest point of the outline.
    virtual U2DPoint<long> GetClosestHullPoint(const U2DPoint<long>& p);
    // A tile of this area and a point of the other's outline that are closest; false when either
    // area has no tiles.
    virtual bool GetClosestPoints(VHAIArea* other, U2DPoint<long>& here, U2DPoint<long>& there);
    // A random tile of the set drawn with the simulation's generator; (0, 0) without tiles.
    virtual U2DPoint<long> GetRandomPoint();
    virtual void UpdateHull();
    // Removes a tile and rebuilds the hull and the influence bounds; true when it was there.
    virtual bool RemoveTile(const U2DPoint<long>& p);

    // In the hull's bounds, inside the hull and in the tile set.
    bool Contains(const U2DPoint<long>& p);
    // Every grid point inside the hull outline, row by row; appended to out.
    void GetTiles(std::vector<U2DPoint<long>>& out);
    void UpdateBounds(const VHInfluenceTable* table);
    double GetHullDistanceSquared(VHAIArea* other);

    // The hull's extreme edge points of the tile set.
    void RebuildHull();

    U2DSparseArrayPointContainer mTiles;
    U2DConvexHull<long> mHull;
    // The hull's bounds in influence-table regions.
    U2DRectangle<long> mInfluenceBounds;
    uint64_t mAreaID = 0;
    int64_t mAreaKind = 0;
};

// The area that mirrors a rectangle of the scenario (area kind 8).
class VHAIRectangleArea : public VHAIArea
{
public:
    VHAIRectangleArea() : VHAIArea(kVHAIAreaRectangle) {}

    // A random tile of the set that holds a map tile, when the first draw has none.
    U2DPoint<long> GetRandomPoint() override;
    virtual U2DPoint<long> GetBaseRandomPoint(long, long) { return VHAIArea::GetRandomPoint(); }

    // Counts the rectangle's tiles by continent kind and records the continent with the most
    // tiles (the lowest id among equal counts); 0 when none.
    uint16_t UpdateContinents();

    U2DRectangle<long> mRectangle;
    int64_t mScenarioAreaID = 0;
    uint64_t mLandTileCount = 0;
    uint64_t mWaterTileCount = 0;
    uint64_t mSpaceTileCount = 0;
    uint16_t mContinentID = 0;
    uint16_t mIndex = 0;
};

// Sorts units by id and drops adjacent duplicates.
void VHSortUnique(std::vector<VHUnit*>& units);

// The units of the map's unit table (cells of 3 by 3 tiles) whose tile lies in r and that pred
// accepts; with unique, units listed in several cells (classes larger than one tile) are listed
// once. Answers the size of out.
template <class Predicate>
long VHGetUnitsInRectangle(const U2DRectangle<long>& r, std::vector<VHUnit*>& out, Predicate pred,
                           bool unique)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    RTSRegionTable<VHComplexUnit*>* const table = map != nullptr ? map->mUnitRegionTable : nullptr;
    if (table == nullptr)
        return static_cast<long>(out.size());
    bool large = false;
    const long side = static_cast<long>(table->mCellSize);
    for (long cx = r.mLeft / side; cx <= r.mRight / side; ++cx) {
        for (long cy = r.mBottom / side; cy <= r.mTop / side; ++cy) {
            std::vector<VHComplexUnit*>* const cell = table->GetCell(cx * side, cy * side);
            if (cell == nullptr)
                continue;
            for (size_t i = cell->size(); i-- > 0;) {
                VHUnit* const unit = (*cell)[i];
                if (unit == nullptr ||
                    !r.Contains(U2DPoint<long>(static_cast<long>(unit->mTileX),
                                               static_cast<long>(unit->mTileY))) ||
                    !pred(unit))
                    continue;
                out.push_back(unit);
                if (unit->GetUnitClass() != nullptr && unit->GetUnitClass()->mTileSize > 1)
                    large = true;
            }
        }
    }
    if (unique && large)
        VHSortUnique(out);
    return static_cast<long>(out.size());
}
