#include "VHUnitStanding.h"

#include "VHComplexUnit.h"
#include "VHTile.h"
#include "VHUnitClass.h"

bool VHCanStandOn(VHTile* tile, VHUnit* unit)
{
    if (tile == nullptr || unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    const RTSTile* const ground = tile;
    if (!unit->mUnitClass->CanMoveOnTerrain(unit, ground->mTerrainType))
        return false;
    for (const RTSTUnitList* node = ground->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const other = node->mUnit;
        if (other == nullptr || other == unit || other->mUnitClass == nullptr)
            continue;
        if (other->mUnitClass->mBlocksTile && other->mHitPoints > 0 && !other->IsFoundation())
            return false;
    }
    return true;
}
