/*
 * Decides whether a unit can occupy a tile through one ordered chain of tests that both public
 * overloads enter, one with coordinates and one without. A null unit or class is refused first,
 * and an air class that does not fly over is accepted before the world or the tile is looked at. A
 * class that does fly over must still pass the edge and terrain tests, but skips the water and
 * occupant tests.
 */
#include "VHUnitStanding.h"

#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr uint8_t kPathAnyGround = 8;
constexpr int64_t kWaterKindSurface = 0;
constexpr int64_t kWaterKindDeep = 3;

// The unit's water kind: 3 for a class of water kind 2, 2 for water kind 1, else 0.
int64_t WaterKindOf(const VHUnitClass* unitClass)
{
    return unitClass->mWaterKind == 2 ? kWaterKindDeep : unitClass->mWaterKind == 1 ? 2 : 0;
}

// The rules after the edge test; `at` is null when the caller holds only the tile.
bool CanStandOnTile(VHTile* tile, const U2DPoint<long>* at, VHUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    VHUnitClass* const unitClass = unit->mUnitClass;
    if ((unitClass->mPathFlags & kVHPathAir) != 0 && !unitClass->FliesOver())
        return true;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (tile == nullptr || map == nullptr)
        return false;
    const RTSTile* const ground = tile;
    if (at != nullptr && map->IsEdgeTile(*at))
        return false;
    if (!unitClass->CanMoveOnTerrain(unit, ground->mTerrainType))
        return false;
    if (unitClass->FliesOver() || (unitClass->mPathFlags & kPathAnyGround) != 0)
        return true;
    if ((unitClass->mPathFlags & kVHPathWater) != 0) {
        // Without coordinates the flag stays 0, which neither refusal below matches.
        const int8_t flag = at != nullptr ? VHAIContinentManager::GetTileFlag(at->mX, at->mY) : 0;
        const int64_t water = WaterKindOf(unitClass);
        // A negative flag refuses water kinds 2 and 3, a positive one only 3. A class with
        // mWaterKind 1 maps to 2, so flag -1 turns it away and flag 5 lets it through.
        if ((flag < 0 && water != kWaterKindSurface) || (flag > 0 && water == kWaterKindDeep))
            return false;
    }
    VHComplexUnit* const mover = unit->mComplexUnit;
    for (const RTSTUnitList* node = ground->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const other = node->mUnit;
        // The unit's own entry is skipped, so it cannot block the tile it already stands on.
        if (other == nullptr || other == unit)
            continue;
        if (!other->IsPassableBy(mover))
            return false;
    }
    return true;
}

} // namespace

bool VHCanStandOn(const U2DPoint<long>& tile, VHUnit* unit)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    VHTile* const ground = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
    return CanStandOnTile(ground, &tile, unit);
}

bool VHCanStandOn(VHTile* tile, VHUnit* unit)
{
    return CanStandOnTile(tile, nullptr, unit);
}
