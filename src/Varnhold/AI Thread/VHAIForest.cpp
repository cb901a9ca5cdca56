// Forests shrinking as their trees are cut.
#include <algorithm>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"

namespace {

constexpr int64_t kVHAIResourceUnitType = 3;

// The first unit on the tile whose class is a resource unit, or null.
const VHUnit* FirstResourceUnit(const VHTile* tile)
{
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        if (unit != nullptr && unit->GetUnitClass() != nullptr &&
            unit->GetUnitClass()->mResourceType == kVHAIResourceUnitType)
            return unit;
    }
    return nullptr;
}

} // namespace

bool VHAIForest::RemoveTile(const U2DPoint<long>& p)
{
    if (!VHAIArea::RemoveTile(p))
        return false;
    VHMap* const map = VHAIWorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(p) : nullptr;
    if (tile == nullptr || tile->mTerrainType == kVHAITerrainDeepWater)
        return true;
    const VHUnit* const tree = FirstResourceUnit(tile);
    if (tree != nullptr) {
        const long kind = VHAIGetResourceKind(tree->GetUnitClass());
        if (kind >= 1 && kind <= 3)
            --mTreeCounts[kind - 1];
    }
    return true;
}

void VHAIContinentManager::RemoveForestTile(VHUnit* tree)
{
    VHMap* const map = VHAIWorldMap();
    if (tree == nullptr || map == nullptr)
        return;
    const U2DPoint<long> p = VHAIUnitTile(tree);
    VHAIForest* const forest = GetForestAt(p);
    const VHTile* const tile = map->GetTileAtLocation(p);
    if (tile != nullptr && tile->mTerrainType != kVHAITerrainDeepWater) {
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
            const VHUnit* const unit = node->mUnit;
            if (unit != nullptr && unit->GetUnitClass() != nullptr &&
                unit->GetUnitClass()->mResourceType == kVHAIResourceUnitType &&
                unit->mResourceAmount >= 1)
                return;
        }
    }
    if (forest == nullptr)
        return;
    forest->RemoveTile(p);
    for (long dx = -1; dx <= 1; ++dx) {
        for (long dy = -1; dy <= 1; ++dy) {
            VHTile* const around = map->GetTileAtLocation(p.mX + dx, p.mY + dy);
            if (around != nullptr && around->mTileValue >= 1)
                around->mTileValue =
                    static_cast<int8_t>(std::max<int>(around->mTileValue, 10) - 10);
        }
    }
    if (forest->mTiles.GetCount() != 0)
        return;
    if (VHAIContinent* const continent = GetContinentByID(forest->mContinentID))
        VHAIRemoveSortedID(continent->mForestIDs, forest->mForestID);
    if (forest->mForestID < mForests.size())
        mForests[forest->mForestID] = nullptr;
    mAreas.erase(forest->mAreaID);
    delete forest;
}
