// The waiting area of a gathering citizen: the nearest free spot beside its resource, preferring
// spots the citizen can walk to within the resource's own part of the path graph.
#include <vector>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHCPASGFlags.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlacementSearch.h"
#include "VHTile.h"
#include "VHUGGather.h"
#include "VHUUGathering.h"
#include "VHUUPlacement.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// The place is written only on success, so a failed try leaves the caller's waiting area
// untouched. Its height comes from the tile, not from the place found.
bool FindPlaceOnSpot(VHComplexUnit* unit, const U2DPoint<long>& spot, GE3DPoint& place)
{
    VHMap* const map = WorldMap();
    if (map == nullptr || map->GetTileAtLocation(spot) == nullptr)
        return false;
    GE3DPoint found;
    if (!VHFindPlaceOnTile(unit, unit->mUnitClass, spot.mX, spot.mY, 1, spot.mX, spot.mY, 0,
                           &found))
        return false;
    place = GE3DPoint(found.x, found.y, VHGetTileLocation(spot.mX, spot.mY).z);
    return true;
}

} // namespace

// Works in two passes: first the spots in the resource's own sub-sector or an enterable neighbour,
// then those set aside. Success stores the spot in mWaitingArea; failure leaves it as it was.
bool VHUGGather::FindGatherSpot(VHComplexUnit* unit)
{
    if (mResource == nullptr)
        return false;
    VHTileList spots;
    VHGetResourceSpots(mResource, spots);
    GE3DPoint position;
    unit->GetPosition(position);
    // Farthest first, so the loop below, which runs from the end, meets the nearest spot first.
    USort(spots.begin(), spots.end(), VHGatherTileFarther(position.x, position.y));

    VHAIContinentManager* const manager = gContinentManager;
    const VHAIPathSubSector* const home =
        manager != nullptr ? manager->GetPathSubSectorAt(static_cast<long>(mResource->mTileX),
                                                         static_cast<long>(mResource->mTileY))
                           : nullptr;
    VHCPASGFlags flags;
    bool flagsRead = false;
    VHMap* const map = WorldMap();
    VHTileList setAside;
    for (size_t i = spots.size(); i > 0; --i) {
        const U2DPoint<long>& spot = spots[i - 1];
        // The tile the citizen already stands on needs no walk, so it skips the sector test.
        const bool ownTile = spot.mX == unit->mTileX && spot.mY == unit->mTileY;
        const VHAIPathSubSector* const sub =
            manager != nullptr ? manager->GetPathSubSectorAt(spot) : nullptr;
        if (sub != home && !ownTile) {
            // The terrain flags are the same for every spot, so they are read once, when the first
            // foreign sub-sector turns up.
            if (!flagsRead && unit->mUnitClass != nullptr) {
                unit->mUnitClass->GetTerrainFlags(unit, flags);
                flagsRead = true;
            }
            const bool neighbour = home != nullptr && sub != nullptr && home->HasNeighbor(sub);
            if (home == nullptr || home->mNeighbors.empty() || !neighbour ||
                !flags.MayEnter(sub->mKind)) {
                setAside.push_back(spot);
                continue;
            }
        }
        if (map == nullptr || map->GetTileAtLocation(spot) == nullptr)
            continue;
        if (FindPlaceOnSpot(unit, spot, mWaitingArea))
            return true;
    }
    // The spots were set aside nearest first, and this pass keeps that order. A near spot here is
    // taken only after every preferred one has failed.
    for (const U2DPoint<long>& spot : setAside) {
        if (FindPlaceOnSpot(unit, spot, mWaitingArea))
            return true;
    }
    return false;
}
