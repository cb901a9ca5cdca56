// The placement helpers of building sites: asking the units on a site to step aside, and the free
// tile next to a unit where another unit can stand.
#include "RTSTile.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUUFootprints.h"
#include "VHUUPlacement.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

VHTile* TileOf(const U2DPoint<long>& point)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr ? map->GetTileAtLocation(point) : nullptr;
}

} // namespace

void VHStepAsideFromSite(VHUnit* site, VHUnitClass* siteClass, VHPlayer* player,
                         U2DPoint<long>& tile, bool force)
{
    if (site == nullptr)
        return;
    const long unitType = siteClass != nullptr ? static_cast<long>(siteClass->mUnitType) : -1;
    VHTileList tiles;
    VHGetFootprintTiles(site, tiles);
    std::vector<VHUnit*> movable;
    for (const U2DPoint<long>& point : tiles) {
        if (!VHGetMovableTileUnits(player, unitType, TileOf(point), false, movable))
            continue;
        for (VHUnit* const unit : movable) {
            VHComplexUnit* const complex = unit->mComplexUnit;
            if (unit != site && complex != nullptr)
                complex->StepAside(player, siteClass, tile.mX, tile.mY, force);
        }
    }
}

bool VHFindNextFreeTile(VHComplexUnit* unit, VHComplexUnit* other, GE3DPoint& point)
{
    if (unit == nullptr || other == nullptr || other->mUnitClass == nullptr)
        return false;
    VHTileList ring;
    other->mUnitClass->GetSurroundingTiles(other, ring, 1, false);
    VHPlayer* const player = static_cast<VHPlayer*>(unit->mPlayer);
    const long unitType =
        unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mUnitType) : -1;
    std::vector<VHUnit*> blocking;
    bool found = false;
    int64_t best = 0;
    U2DPoint<long> chosen;
    for (const U2DPoint<long>& candidate : ring) {
        VHTile* const tile = TileOf(candidate);
        if (tile == nullptr || VHGetBlockingUnits(player, unitType, tile, false, blocking))
            continue;
        const int64_t dx = candidate.mX - static_cast<int64_t>(unit->mTileX);
        const int64_t dy = candidate.mY - static_cast<int64_t>(unit->mTileY);
        const int64_t distance = dx * dx + dy * dy;
        if (!found || distance < best) {
            found = true;
            best = distance;
            chosen = candidate;
        }
    }
    if (found)
        point.SetXYZ(static_cast<float>(chosen.mX) + 0.5f, static_cast<float>(chosen.mY) + 0.5f,
                     0.0f);
    return found;
}
