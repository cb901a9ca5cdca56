// The placement helper of building sites: asking the units on a site to step aside.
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
