/*
 * Decides where a transport ship may meet, carry and put down units by comparing continent ids
 * from the map analysis, and hands movement and creation to shared ship helpers. Both tile
 * searches across continents pick a shore tile first and look for a landing from it, so the order
 * of the two steps matters. The tests for boarding and unloading add continent rules to those of
 * the base transport. The lookups read the global world and continent manager and give an empty
 * answer when these do not exist.
 */
#include "VHUCNavalTransport.h"

#include <algorithm>
#include <cmath>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUCNaval.h"
#include "VHUUPlacement.h"
#include "VHUUShips.h"
#include "VHUUTileGeometry.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kConditionDyingAnimationFinished = 6000;
// Terrain a ship never puts cargo down on.
constexpr long kNoUnloadTerrain[] = {1, 9, 12};

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

U2DPoint<long> UnitTile(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

bool OffMap(const VHUnit* unit)
{
    // The x coordinate alone marks a unit as off the map, and a null unit counts as off it.
    return unit == nullptr || unit->mTileX == kRTSOffMap;
}

uint16_t ContinentOf(const U2DPoint<long>& tile)
{
    // The answer is 0 without a continent manager, and CanUnloadAt refuses a tile with that id.
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(tile.mX, tile.mY) : 0;
}

// The adjacency of two continents in the map analysis.
bool Adjacent(uint16_t a, uint16_t b)
{
    // The id indexes the adjacency table directly, so an id past its end has no neighbours. The
    // binary search below needs each row sorted in ascending order.
    if (gContinentManager == nullptr || a >= gContinentManager->mContinentAdjacency.size())
        return false;
    const std::vector<uint16_t>& ids = gContinentManager->mContinentAdjacency[a];
    return std::binary_search(ids.begin(), ids.end(), b);
}

double TileDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const double dx = static_cast<double>(a.mX - b.mX);
    const double dy = static_cast<double>(a.mY - b.mY);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

bool VHUCNavalTransport::ContinentsConnect(uint16_t a, uint16_t b)
{
    if (a == b)
        return true;
    if (a == 0 || b == 0 || gContinentManager == nullptr)
        return false;
    std::vector<uint16_t> neighbours;
    gContinentManager->GetAdjacentIDs(neighbours, a);
    // Looks one continent beyond the neighbours of a, no further. If 3 touches 5 and 5 touches 8,
    // then 3 reaches 8 through 5 unless 5 is of the cliffs kind; 5 itself is reached whatever its
    // kind.
    for (size_t i = neighbours.size(); i-- > 0;) {
        const uint16_t id = neighbours[i];
        if (id == b)
            return true;
        const VHAIContinent* const continent = gContinentManager->GetContinentByID(id);
        if (continent != nullptr && continent->mContinentKind != kVHContinentCliffs &&
            Adjacent(id, b))
            return true;
    }
    return false;
}

void VHUCNavalTransport::GroundLocation(GE3DPoint& point)
{
    VHRaiseToWater(point);
}

void VHUCNavalTransport::LocationToTile(const GE3DPoint& point, long& x, long& y)
{
    VHTileOnPlane(point, 0.0f, x, y);
}

void VHUCNavalTransport::AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool flag)
{
    VHAdjustNavalPath(unit, points, flag);
}

VHUnit* VHUCNavalTransport::CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                                       VHUnit* after)
{
    return VHCreateShipAtCorner(*this, x, y, player, mediaLoaded, after);
}

VHUnit* VHUCNavalTransport::CreateUnitAt(GETransformation& placement, unsigned long player,
                                         bool mediaLoaded, VHUnit* after)
{
    VHPlaceAtWaterLevel(placement);
    return VHUCTransport::CreateUnitAt(placement, player, mediaLoaded, after);
}

bool VHUCNavalTransport::HasArrived(VHComplexUnit* unit, float distance)
{
    return unit != nullptr && VHShipHasArrived(unit, distance);
}

long VHUCNavalTransport::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit != nullptr && condition == kConditionDyingAnimationFinished)
        return VHShipHasSunk(unit) ? 1 : 0;
    return VHUCTransport::EvaluateCondition(unit, condition);
}

void VHUCNavalTransport::FindRendezvousTiles(const std::vector<VHComplexUnit*>& units,
                                             VHComplexUnit* transport,
                                             U2DPoint<long>& transportTile,
                                             U2DPoint<long>& passengerTile)
{
    if (transport == nullptr)
        return;
    VHComplexUnit* const first = units.empty() ? nullptr : units.front();
    const U2DPoint<long> own = UnitTile(transport);
    // The first unit stands for the whole group: its continent alone decides between the base's
    // meeting and one at the shore.
    if (first == nullptr || ContinentOf(UnitTile(first)) == ContinentOf(own)) {
        VHUCTransport::FindRendezvousTiles(units, transport, transportTile, passengerTile);
    } else {
        const U2DPoint<long> passenger = UnitTile(first);
        FindShoreTile(transport, own, passenger, own, true, transportTile);
        // Preset to the shore tile, so that the passenger tile holds a usable value even if the
        // landing search writes nothing.
        passengerTile = transportTile;
        FindLandingTile(transport, transportTile, passenger, passengerTile);
    }
    if (first != nullptr)
        FindMeetingTiles(transport, first, transportTile, passengerTile);
}

void VHUCNavalTransport::FindUnloadTiles(VHComplexUnit* transport, const U2DPoint<long>& tile,
                                         U2DPoint<long>& shore, U2DPoint<long>& landing,
                                         U2DPoint<long>& unload)
{
    if (transport == nullptr)
        return;
    const U2DPoint<long> own = UnitTile(transport);
    // The coast nearest the wanted tile among those of the water the transport sails: the
    // coast nearest the transport itself can lie across the whole island from it.
    FindShoreTile(transport, own, tile, tile, true, shore);
    landing = shore;
    FindLandingTile(transport, shore, tile, landing);
    VHComplexUnit* const first = transport->mCargo.empty() ? nullptr : transport->mCargo.front();
    const double range = mUnloadRange;
    // Without cargo this test passes everywhere, and only range and blocking limit the search.
    const auto unloadsAt = [&](const U2DPoint<long>& at) {
        return first == nullptr || CanUnloadNear(transport, first, own, at, tile);
    };
    if (TileDistance(tile, shore) <= range && unloadsAt(tile)) {
        unload = tile;
        return;
    }
    VHTileList line;
    VHGetTileLine(landing.mX, landing.mY, tile.mX, tile.mY, line, true, true);
    // Stands as the answer when the line comes back empty.
    unload = landing;
    const VHMap* const map = WorldMap();
    // Walks from the landing toward the wanted tile and keeps the last tile that passes. Range is
    // measured from the shore, not from the landing: with the shore at (10, 10), a range of 4 and
    // a line from (11, 10) to (16, 10), tile (14, 10) still passes, (15, 10) stops the walk and
    // (14, 10) is the result.
    for (size_t i = 0; i < line.size(); ++i) {
        const U2DPoint<long>& at = line[i];
        VHTile* const record = map != nullptr ? map->GetTileAtLocation(at) : nullptr;
        std::vector<VHUnit*> blockers;
        const bool blocked = record == nullptr ||
                             VHGetBlockingUnits(transport->mPlayer, static_cast<long>(mUnitType),
                                                record, false, blockers);
        if (TileDistance(at, shore) > range || blocked || !unloadsAt(at)) {
            unload = i > 0 ? line[i - 1] : line.front();
            return;
        }
        unload = at;
    }
}

bool VHUCNavalTransport::CanCarry(VHComplexUnit* transport, VHComplexUnit* passenger)
{
    // Checked first, since a unit off the map has no tile whose continent could be looked up.
    if (OffMap(transport) || OffMap(passenger))
        return false;
    return VHUCTransport::CanCarry(transport, passenger) &&
           ContinentsConnect(ContinentOf(UnitTile(transport)), ContinentOf(UnitTile(passenger)));
}

bool VHUCNavalTransport::CanUnloadAt(VHComplexUnit* transport, long x, long y)
{
    if (OffMap(transport))
        return false;
    const VHMap* const map = WorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr)
        return false;
    for (const long terrain : kNoUnloadTerrain) {
        if (tile->mTerrainType == terrain)
            return false;
    }
    const uint16_t own = ContinentOf(UnitTile(transport));
    const uint16_t there = ContinentOf(U2DPoint<long>(x, y));
    // A nonzero id also proves that the continent manager exists, because ContinentOf answers 0
    // without one; the pointer is used below without a test for that reason.
    if (own == 0 || there == 0 || !VHUCTransport::CanUnloadAt(transport, x, y))
        return false;
    const VHAIContinent* const continent = gContinentManager->GetContinentByID(own);
    const uint8_t kind = continent != nullptr ? continent->mContinentKind : 0;
    // From water the target must border the ship's continent directly, while from land it may also
    // lie one continent further on.
    if (kind == kVHContinentWater)
        return Adjacent(own, there);
    if (kind == kVHContinentLand)
        return ContinentsConnect(own, there);
    return true;
}
