#include "VHUUPlacement.h"

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

typedef bool (*CanPlaceFunction)(VHPlayer*, VHComplexUnit*, long, long, long, bool, long, bool*);
VHModOverridable* const sCanPlaceUnitOnTile = gVHModOverridables.Add(
    "VHCanPlaceUnitOnTile", kVHOverridableSimulation, &VHCanPlaceUnitOnTileBody);

// A unit that keeps others off its tile: a class that blocks its tile, alive or a resource.
bool Blocks(const VHUnit* unit)
{
    const VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr || !unitClass->mBlocksTile)
        return false;
    return unit->mHitPoints != 0 || unitClass->mCategory == kVHCategoryResource;
}

} // namespace

bool VHCanPlaceUnitOnTile(VHPlayer* player, VHComplexUnit* unit, long unitType, long x, long y,
                          bool ignoreContinentAndSight, long letUnitsMove, bool* mustStepAside)
{
    return sCanPlaceUnitOnTile->Get<CanPlaceFunction>()(
        player, unit, unitType, x, y, ignoreContinentAndSight, letUnitsMove, mustStepAside);
}

bool VHCanPlaceUnitOnTileBody(VHPlayer*, VHComplexUnit* unit, long, long x, long y, bool, long,
                              bool* mustStepAside)
{
    if (mustStepAside != nullptr)
        *mustStepAside = false;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr || tile->mTerrainType == kRTSTerrainSpace)
        return false;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit != nullptr && node->mUnit != unit && Blocks(node->mUnit))
            return false;
    }
    return true;
}
