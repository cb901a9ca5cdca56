/*
 * Decides whether a unit of a given type may be put on a tile, and sorts the units already there.
 * VHGetTileUnitStanding rates one unit as ignored, movable or blocking, and the list collectors
 * and placement tests build on that rating. Normal placement goes through a registered function
 * that can be replaced, while the free camera follows separate editor rules with a spacing test in
 * place of the continent and sight tests. The map, its tiles and its units are only read here.
 */
#include "VHUUPlacement.h"

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHTile.h"
#include "VHUUUnitValues.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitRoles.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

namespace {

// Must match the signature of VHCanPlaceUnitOnTileBody: the call through Get names this type by
// hand.
typedef bool (*CanPlaceFunction)(VHPlayer*, VHComplexUnit*, long, long, long, bool, long, bool*);
VHModOverridable* const sCanPlaceUnitOnTile = gVHModOverridables.Add(
    "VHCanPlaceUnitOnTile", kVHOverridableSimulation, &VHCanPlaceUnitOnTileBody);

constexpr long kFamilyHarmless = 17;
constexpr long kUnitTypeEditorFree = 359;
constexpr long kDeepWater = 1;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// The test runs one way: the set belongs to the class being placed, and the other unit's type is
// looked up in it. A negative set number means the class overlaps nothing.
bool InOverlapSet(const VHUnitClass* placed, int64_t unitType)
{
    return placed != nullptr && placed->mOverlapUnitSet >= 0 &&
           gUnitSetManager.Contains(static_cast<long>(unitType),
                                    static_cast<unsigned long>(placed->mOverlapUnitSet));
}

// All four orthogonal neighbours of the tile are on the map.
bool HasAllNeighbours(const VHMap* map, long x, long y)
{
    // This keeps placements off the rim of the map: at x = 0 the tile (-1, y) is missing and the
    // test fails.
    return map->GetTileAtLocation(x - 1, y) != nullptr &&
           map->GetTileAtLocation(x + 1, y) != nullptr &&
           map->GetTileAtLocation(x, y - 1) != nullptr &&
           map->GetTileAtLocation(x, y + 1) != nullptr;
}

bool AllowsTerrain(const VHUnitClass* unitClass, const VHTile* tile)
{
    // The terrain type indexes the class's table, so a type outside the table is refused before
    // the lookup.
    const long terrain = static_cast<long>(tile->mTerrainType);
    return terrain >= 0 && terrain < static_cast<long>(kVHUnitClassMoveBytes) &&
           unitClass->mCanMoveOn[terrain];
}

// The continent of the given unit's tile must be that of the placement, unless the class may
// move on deep water.
bool OnUnitContinent(const VHUnitClass* unitClass, VHComplexUnit* unit, long x, long y)
{
    // A null unit passes as well. VHCanPlace and VHCanPlaceOnTile hand in null, so no continent is
    // compared for them.
    if (unitClass->mCanMoveOn[kDeepWater] || unit == nullptr || gContinentManager == nullptr)
        return true;
    return gContinentManager->GetContinentID(x, y) ==
           gContinentManager->GetContinentID(static_cast<long>(unit->mTileX),
                                             static_cast<long>(unit->mTileY));
}

void CollectByStanding(VHPlayer* player, long unitType, VHTile* tile, bool letUnitsMove,
                       long standing, std::vector<VHUnit*>& units)
{
    // Cleared before the tile is checked, so a null tile gives an empty list and never leftovers
    // of an earlier call.
    units.clear();
    if (tile == nullptr)
        return;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit != nullptr &&
            VHGetTileUnitStanding(node->mUnit, player, unitType, letUnitsMove) == standing)
            units.push_back(node->mUnit);
    }
}

// Stops at the first blocking unit. The tile must not be null; the callers test it first.
bool BlocksTile(VHPlayer* player, long unitType, VHTile* tile, bool letUnitsMove,
                bool skipFarmResources)
{
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        if (unit == nullptr || (skipFarmResources && unit->mUnitClass->mIsFarmResource))
            continue;
        if (VHGetTileUnitStanding(unit, player, unitType, letUnitsMove) == kVHStandingBlocking)
            return true;
    }
    return false;
}

long NotPushedAsideRole()
{
    // The role is looked up on the first call only and the number is kept, so the roles have to be
    // in place before that call.
    static const long sRole = VHUnitRoleFind("not_pushed_aside");
    return sRole;
}

} // namespace

// The order of the tests matters. Reasons to ignore a unit come first and hold for any owner, then
// a missing player settles the matter, and only after that do ownership, stance and speed count.
long VHGetTileUnitStanding(VHUnit* unit, VHPlayer* player, long unitType, bool letUnitsMove)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return kVHStandingIgnored;
    VHUnitClass* const c = unit->mUnitClass;
    VHComplexUnit* const x = unit->mComplexUnit;
    if (c->mIsDecoration || c->mUnitType == kVHUnitTypePathMarker ||
        c->mUnitType == kVHUnitTypeWaypointMarker)
        return kVHStandingIgnored;
    // Units without hit points no longer stand in the way, but resources do even at zero.
    if (unit->mHitPoints <= 0 && c->mCategory != kVHCategoryResource)
        return kVHStandingIgnored;
    // Flyers are ignored only while above the ground. Without a map, ground keeps the unit's own
    // position, so the unit counts as landed and goes through the remaining tests.
    if (c->mCanFly && x != nullptr) {
        const GE3DPoint position = x->mPhysicalModel.mTransformation.GetPosition();
        GE3DPoint ground = position;
        if (VHMap* const map = WorldMap())
            map->GetGroundPoint(position, ground);
        if (position.z > ground.z)
            return kVHStandingIgnored;
    }
    // A human player's placement passes over the unbuilt land buildings of every other player,
    // whatever the stance between them.
    if (c->IsLandBuilding() && unit->IsFoundation() && player != nullptr && player->IsHuman() &&
        unit->mPlayer != player)
        return kVHStandingIgnored;
    if (InOverlapSet(VHGetUnitClass(unitType), c->mUnitType))
        return kVHStandingIgnored;
    // With no player there is no owner to compare, so whatever was not ignored above blocks.
    if (player == nullptr)
        return kVHStandingBlocking;
    // A unit without an owner is judged by the stance toward player number 0. The range check on
    // owner protects the stance array.
    const unsigned long owner =
        unit->mPlayer != nullptr ? static_cast<unsigned long>(unit->mPlayer->mPlayerNumber) : 0;
    const bool enemy = unit->mPlayer != player && owner < kVHPlayerNumbers &&
                       player->mDiplomaticStance[owner] != 0;
    // This comes before the speed test, so such a complex unit is movable even when its maximum
    // speed is 0.
    if (x != nullptr && (enemy || letUnitsMove) && x->mPhysicsAction == 0)
        return kVHStandingMovable;
    // The player's own units block only if they cannot move: with letUnitsMove off, one with a
    // speed above 0 is movable and one with speed 0 blocks. An enemy that gets this far blocks at
    // any speed unless letUnitsMove is set.
    const bool blocks = (enemy && !letUnitsMove) || x == nullptr || !(VHUUGetMaxVelocity(x) > 0.0f);
    // A complex unit of this family with no attack is let off and stays movable, even where its
    // speed or owner would make it block.
    if (blocks && !(c->mFamily == kFamilyHarmless && x != nullptr && VHUUGetAttack(x) == 0.0f))
        return kVHStandingBlocking;
    return kVHStandingMovable;
}

bool VHGetBlockingUnits(VHPlayer* player, long unitType, VHTile* tile, bool letUnitsMove,
                        std::vector<VHUnit*>& units)
{
    CollectByStanding(player, unitType, tile, letUnitsMove, kVHStandingBlocking, units);
    return !units.empty();
}

bool VHGetMovableTileUnits(VHPlayer* player, long unitType, VHTile* tile, bool letUnitsMove,
                           std::vector<VHUnit*>& units)
{
    CollectByStanding(player, unitType, tile, letUnitsMove, kVHStandingMovable, units);
    return !units.empty();
}

// Lists the units with no rating applied, so dead units and decorations are included.
long VHGetUnitsOnTile(long x, long y, std::vector<VHUnit*>& units)
{
    units.clear();
    VHMap* const map = WorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr)
        return 0;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit != nullptr)
            units.push_back(node->mUnit);
    }
    return static_cast<long>(units.size());
}

// Callers should use this and not the body, or a replacement of the registered function would be
// bypassed.
bool VHCanPlaceUnitOnTile(VHPlayer* player, VHComplexUnit* unit, long unitType, long x, long y,
                          bool ignoreContinentAndSight, long letUnitsMove, bool* mustStepAside)
{
    return sCanPlaceUnitOnTile->Get<CanPlaceFunction>()(
        player, unit, unitType, x, y, ignoreContinentAndSight, letUnitsMove, mustStepAside);
}

bool VHCanPlaceUnitOnTileBody(VHPlayer* player, VHComplexUnit* unit, long unitType, long x, long y,
                              bool ignoreContinentAndSight, long letUnitsMove, bool* mustStepAside)
{
    // Set first so that each refusal below leaves it false.
    if (mustStepAside != nullptr)
        *mustStepAside = false;
    VHMap* const map = WorldMap();
    VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    const VHUnitClass* const unitClass = VHGetUnitClass(unitType);
    if (tile == nullptr || unitClass == nullptr)
        return false;
    if (!OnUnitContinent(unitClass, unit, x, y))
        return false;
    // The flag lifts only this sight test; the continent test above does not look at it.
    if (player != nullptr && !ignoreContinentAndSight && player->mSaveVisMap &&
        !tile->IsVisibleTo(player))
        return false;
    if (!HasAllNeighbours(map, x, y) || !AllowsTerrain(unitClass, tile))
        return false;
    if (!unitClass->mBuildsOnElevation &&
        !map->IsTileFlat(static_cast<unsigned long>(x), static_cast<unsigned long>(y)))
        return false;
    const bool letMove = letUnitsMove != 0;
    if (BlocksTile(player, unitType, tile, letMove, false))
        return false;
    // Nothing blocks by now, but the tile may still hold units that have to move. A tile with one
    // of the player's own walking units passes and sets mustStepAside to true.
    if (mustStepAside != nullptr) {
        std::vector<VHUnit*> movable;
        *mustStepAside = VHGetMovableTileUnits(player, unitType, tile, letMove, movable);
    }
    return true;
}

bool VHCanPlace(VHPlayer* player, long unitType, const GE3DPoint& point, long x, long y,
                bool ignoreContinentAndSight, long letUnitsMove)
{
    // Under the free camera the point matters and the last two flags are dropped; otherwise it is
    // the other way round.
    if (VHPresentation().IsFreeCamera())
        return VHEditorCanPlace(player, unitType, point, x, y);
    return VHCanPlaceUnitOnTile(player, nullptr, unitType, x, y, ignoreContinentAndSight,
                                letUnitsMove, nullptr);
}

bool VHCanPlaceOnTile(VHPlayer* player, long unitType, long x, long y, bool ignoreContinentAndSight,
                      long letUnitsMove)
{
    return VHCanPlaceUnitOnTile(player, nullptr, unitType, x, y, ignoreContinentAndSight,
                                letUnitsMove, nullptr);
}

bool VHEditorCanPlace(VHPlayer* player, long unitType, const GE3DPoint& point, long x, long y)
{
    VHMap* const map = WorldMap();
    if (map == nullptr)
        return false;
    VHTile* const tile = map->GetTileAtLocation(x, y);
    VHUnitClass* const unitClass = VHGetUnitClass(unitType);
    // This one type skips the terrain, slope, unit and spacing tests and needs only a map and the
    // four neighbouring tiles.
    if (unitType != kUnitTypeEditorFree) {
        if (tile == nullptr || unitClass == nullptr)
            return false;
        const bool clear =
            AllowsTerrain(unitClass, tile) &&
            (unitClass->mBuildsOnElevation ||
             map->IsTileFlat(static_cast<unsigned long>(x), static_cast<unsigned long>(y))) &&
            !BlocksTile(player, unitType, tile, false, false);
        if (!clear)
            return false;
        // These classes need no spacing test. It is left for classes of tile size 1 or less that
        // are not land buildings and are either complex or the path marker.
        const bool spaced = unitClass->mTileSize > 1 || unitClass->IsLandBuilding() ||
                            (unitType != kVHUnitTypePathMarker && unitClass->mIsComplex != 1);
        if (!spaced && !VHIsEditorSpacingClear(unitClass, point, x, y))
            return false;
    }
    return HasAllNeighbours(map, x, y);
}

bool VHIsEditorSpacingClear(const VHUnitClass* unitClass, const GE3DPoint& point, long x, long y)
{
    VHMap* const map = WorldMap();
    const RTSRegionTable<VHComplexUnit*>* const table =
        map != nullptr ? map->mUnitRegionTable : nullptr;
    // With nothing to compare against the spot counts as clear. A cell size of 0 has to be caught
    // here because the loops divide by it.
    if (unitClass == nullptr || table == nullptr || table->mCellSize == 0 || x < 0 || y < 0)
        return true;
    const long cell = static_cast<long>(table->mCellSize);
    // Searches the cell of the tile and the eight around it: with cells of 10 tiles, x = 25 covers
    // columns 1 to 3. Units beyond these cells are not looked at. The signed cell size lets a
    // column reach -1, which is then skipped.
    for (long column = x / cell - 1; column <= x / cell + 1; ++column) {
        for (long row = y / cell - 1; row <= y / cell + 1; ++row) {
            const std::vector<VHComplexUnit*>* const units =
                table->GetCell(column * cell, row * cell);
            if (units == nullptr || column < 0 || row < 0)
                continue;
            for (const VHComplexUnit* const unit : *units) {
                GE3DPoint at;
                unit->GetPosition(at);
                const float dx = at.x - point.x;
                const float dy = at.y - point.y;
                const float dz = at.z - point.z;
                // Spheres of 1.0 and 2.0 give a reach of 1.5, so a squared distance of up to 2.25
                // is too close, the limit included.
                const float reach =
                    (unitClass->mInnerCollisionSphere + unit->mUnitClass->mInnerCollisionSphere) *
                    0.5f;
                // Height counts in the distance too, and types in the placed class's overlap set
                // may stand as near as they like.
                if (dx * dx + dy * dy + dz * dz <= reach * reach &&
                    !InOverlapSet(unitClass, unit->mUnitClass->mUnitType))
                    return false;
            }
        }
    }
    return true;
}

bool VHIsTileUnblocked(VHPlayer* player, long unitType, VHTile* tile)
{
    if (tile == nullptr || tile->mTerrainType == kRTSTerrainSpace)
        return false;
    // Asks with letUnitsMove on and farm resources passed over, so it is more lenient than
    // placement. Whether the class can move on the terrain is not tested.
    return !BlocksTile(player, unitType, tile, true, true);
}

// The first unit plays no part in the answer.
bool VHIsUnitMovable(VHUnit*, VHUnit* other)
{
    if (other == nullptr || other->mUnitClass == nullptr || other->mHitPoints <= 0)
        return false;
    const VHUnitClass* const c = other->mUnitClass;
    // Resources that cannot move stay put, while those with a speed can be pushed. The speed is
    // the class's own value, not the unit's current maximum as in VHGetTileUnitStanding.
    if (c->mCategory == kVHCategoryResource && c->mMaxVelocity == 0.0f)
        return false;
    return !c->HasRole(NotPushedAsideRole());
}
