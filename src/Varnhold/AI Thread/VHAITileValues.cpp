// The tile values of the map analysis: on water how close a tile lies to the shore, on land how
// many resource units stand on and around it.
#include <algorithm>
#include <cstring>

#include "U2DPolygon.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kVHResourceUnit = 3;
// Keeps a value inside the tile's int8_t, which ends at 127; mTileValues takes the unclamped
// value.
constexpr long kVHTileValueLimit = 120;

bool IsWater(const VHTile* tile)
{
    const long terrain = static_cast<long>(tile->mTerrainType);
    return terrain == kVHAITerrainDeepWater || terrain == kVHAITerrainShallowWater ||
           terrain == kVHAITerrainSpace;
}

// Cliffs count as neither land nor water. The tile must not be null.
bool IsLand(const VHTile* tile)
{
    return !IsWater(tile) && tile->mTerrainType != kVHAITerrainCliffs;
}

// A null tile counts as 0, so callers can pass neighbours beyond the map's edge.
long CountResourceUnits(const VHTile* tile)
{
    long count = 0;
    for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr; node != nullptr;
         node = node->mNext) {
        if (node->mUnit != nullptr && node->mUnit->GetUnitClass() != nullptr &&
            node->mUnit->GetUnitClass()->mResourceType == kVHResourceUnit)
            ++count;
    }
    return count;
}

// The binary search needs a list sorted by U2DPointLess, so SortTileLists has to run between the
// last AddTileValue and UpdateTileValues.
bool InSorted(const std::vector<U2DPoint<long>>& list, long x, long y)
{
    return std::binary_search(list.begin(), list.end(), U2DPoint<long>(x, y), U2DPointLess());
}

} // namespace

// Files a water tile in at most one list, and land wins: a tile with both a land and a cliff
// neighbour goes to mShoreTiles only.
void VHAIContinentManager::AddTileValue(VHMap* map, long x, long y)
{
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr || !IsWater(tile))
        return;
    bool land = false;
    bool cliffs = false;
    for (const auto& offset : kVHAINeighbourOffsets) {
        const VHTile* const n = map->GetTileAtLocation(x + offset[0], y + offset[1]);
        if (n == nullptr)
            continue;
        land = land || IsLand(n);
        cliffs = cliffs || n->mTerrainType == kVHAITerrainCliffs;
    }
    if (land)
        mShoreTiles.push_back(U2DPoint<long>(x, y));
    else if (cliffs)
        mType9Tiles.push_back(U2DPoint<long>(x, y));
}

// One call values either the water or the other tiles. It empties mType9Tiles at the end, so a
// later water pass needs that list filled again, while mShoreTiles stays.
void VHAIContinentManager::UpdateTileValues(bool waterPass)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map != nullptr) {
        for (long x = static_cast<long>(mWidth); x-- > 0;) {
            for (long y = static_cast<long>(mHeight); y-- > 0;) {
                VHTile* const tile = map->GetTileAtLocation(x, y);
                if (tile == nullptr)
                    continue;
                long v = 0;
                if (waterPass && IsWater(tile)) {
                    for (const auto& offset : kVHAINeighbourOffsets) {
                        if (InSorted(mShoreTiles, x + offset[0], y + offset[1]))
                            v += 10;
                        if (InSorted(mType9Tiles, x + offset[0], y + offset[1]))
                            v += 10;
                    }
                    // A shore tile turns negative: with two listed neighbours v is 20 and becomes
                    // -30, while a tile off the shore with the same neighbours keeps 20.
                    if (InSorted(mShoreTiles, x, y))
                        v = -10 - v;
                } else if (!waterPass && !IsWater(tile)) {
                    // Two resource units on the tile and one on a neighbour give 30.
                    v = 10 * CountResourceUnits(tile);
                    for (const auto& offset : kVHAINeighbourOffsets)
                        v += 10 * CountResourceUnits(
                                      map->GetTileAtLocation(x + offset[0], y + offset[1]));
                }
                // Zero is not written, so the water pass and the land pass can share one grid
                // without wiping each other's values.
                if (v == 0)
                    continue;
                if (mTileValues != nullptr)
                    mTileValues[GridIndex(x, y)] = v;
                // A sum of 150 is stored as 120 on the tile and as 150 in the grid.
                tile->mTileValue =
                    static_cast<int8_t>(std::clamp(v, -kVHTileValueLimit, kVHTileValueLimit));
            }
        }
    }
    mType9Tiles.clear();
}

// The trailing parentheses zero the array, which UpdateTileValues relies on because it skips
// zeros. An empty map still gets one element.
void VHAIContinentManager::AllocateTileValues()
{
    FreeTileValues();
    mTileValues = new int64_t[mWidth * mHeight > 0 ? mWidth * mHeight : 1]();
}

void VHAIContinentManager::FreeTileValues()
{
    delete[] mTileValues;
    mTileValues = nullptr;
}

// Counts the tile's own units only, unlike the land pass, which adds the neighbours. Without a
// world or a tile it gives 0.
long VHAIContinentManager::GetResourceWeight(long x, long y) const
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    return 10 * CountResourceUnits(tile);
}

void VHAIContinentManager::SortTileLists()
{
    U2DSortUniquePoints(mShoreTiles);
    U2DSortUniquePoints(mType9Tiles);
}
