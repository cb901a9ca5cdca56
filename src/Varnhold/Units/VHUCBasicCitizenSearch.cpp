// The citizen kind's searches: the next resource, the gather point, the storage and the site of a
// wood storage. Every choice walks the map and the owner's units in a fixed order and draws only
// from the simulation's generator, so that every machine chooses the same.
#include <cmath>

#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUCBasicCitizen.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUUFootprints.h"
#include "VHUUGathering.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitValues.h"
#include "VHUnitClassTable.h"
#include "VHUnitMath.h"
#include "VHUnitRoles.h"
#include "VHWorld.h"

namespace {

// Has to match FindStorageBody exactly, the class object coming first as a plain argument, because
// Get is told the function type only at the call in FindStorage.
typedef VHComplexUnit* (*FindStorageFunction)(VHUCBasicCitizen&, VHComplexUnit*, bool);

VHModOverridable* const sFindStorage = gVHModOverridables.Add(
    "VHUCBasicCitizen::FindStorage", kVHOverridableSimulation, &VHUCBasicCitizen::FindStorageBody);

// Units of this type match a reference of the same type whatever kind is asked for.
constexpr int64_t kUnitTypeHerdAnimal = 55;
// The two dock types are the only storages FindStorageBody offers to a citizen that is not a land
// citizen.
constexpr int64_t kUnitTypeDockA = 36;
constexpr int64_t kUnitTypeDockB = 65;
// A resource's own kind never matches this one in VHIsResourceOfKind; only a fitting reference
// unit lets a resource through.
constexpr long kFoodKind = 2;
// A candidate reached only through another path area scores this much farther.
constexpr int64_t kOtherPathAreaPenalty = 400;
// How near a farm (squared tiles) its drop sites must lie.
constexpr double kFarmDropSiteReachSquared = 20.0;
// The rings of the wood-site search.
constexpr long kWoodSiteFirstRing = 2;
// Inclusive, so the search walks eight rings, 2 to 9.
constexpr long kWoodSiteLastRing = 9;
// The citizen's continent and the candidate's are both asked for at this level; with different
// levels the two numbers could not be compared.
constexpr long kContinentLevel = 2;

// Null while there is no world; the helpers below then treat each tile as off the map or empty.
VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// At least 1, so a missing class or a size of 0 still gives a footprint of one tile and the
// outline arithmetic holds.
long SizeOf(const VHUnitClass* unitClass)
{
    const long size = unitClass != nullptr ? static_cast<long>(unitClass->mTileSize) : 1;
    return size > 0 ? size : 1;
}

// The -1 for a null unit or a unit without a class equals none of the unit types compared here, so
// callers need no null test of their own. FindStorageBody relies on this before it dereferences
// the goal's resource.
int64_t TypeOf(const VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mUnitType : -1;
}

int64_t FamilyOf(const VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mFamily : -1;
}

bool IsHuntedFamily(int64_t family)
{
    return family == kVHFamilyHunted || family == kVHFamilyHuntedLarge;
}

// Looked up at the first call and kept, which also puts the lookup after static initialisation
// unless a static initialiser calls it.
long FarmRole()
{
    static const long sRole = VHUnitRoleFind("farm");
    return sRole;
}

bool Contains(const std::vector<VHUnit*>& units, const VHUnit* unit)
{
    for (const VHUnit* const entry : units) {
        if (entry == unit)
            return true;
    }
    return false;
}

bool IsWater(long terrain)
{
    return terrain == kRTSTerrainDeepWater || terrain == kRTSTerrainShallowWater;
}

// The terrain kind of a tile; -1 off the map.
long TerrainAt(long x, long y)
{
    VHMap* const map = WorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    return tile != nullptr ? static_cast<long>(tile->mTerrainType) : -1;
}

bool IsOnMap(const U2DPoint<long>& tile)
{
    VHMap* const map = WorldMap();
    return map != nullptr && map->GetTileAtLocation(tile) != nullptr;
}

// Whether the continent grid covers the tile (always without a map analysis).
bool InsideContinentGrid(const U2DPoint<long>& tile)
{
    const VHAIContinentManager* const manager = gContinentManager;
    // The sign is tested before the casts, since a negative coordinate turned into uint64_t would
    // become a huge number.
    return manager == nullptr ||
           (tile.mX >= 0 && tile.mY >= 0 && static_cast<uint64_t>(tile.mX) < manager->mWidth &&
            static_cast<uint64_t>(tile.mY) < manager->mHeight);
}

// Without a map analysis each target counts as reachable.
bool CanGetTo(VHComplexUnit* citizen, VHUnit* target)
{
    return gContinentManager == nullptr || gContinentManager->CanGetToUnit(citizen, target);
}

U2DPoint<long> TileOf(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

U2DPoint<long> TileUnder(const GE3DPoint& point)
{
    // Floor and not a plain cast: -0.5 belongs to tile -1, while a cast would cut it to 0.
    return U2DPoint<long>(static_cast<long>(std::floor(point.x)),
                          static_cast<long>(std::floor(point.y)));
}

bool HoldsUnitOfType(const U2DPoint<long>& tile, int64_t unitType)
{
    VHMap* const map = WorldMap();
    const VHTile* const record = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
    for (const RTSTUnitList* node = record != nullptr ? record->mUnitList : nullptr;
         node != nullptr; node = node->mNext) {
        if (TypeOf(node->mUnit) == unitType)
            return true;
    }
    return false;
}

// Whether a living unit counts as alive for the storage search.
bool IsAlive(const VHUnit* unit)
{
    // Stricter than hit points alone: a unit queued for deletion is out although it may still
    // stand in the owner's list.
    return unit != nullptr && unit->mIsValid && !unit->mQueuedForDelete && unit->mHitPoints > 0;
}

// Tiles a gather point may lie on: on the map, no cliffs, not held.
void DropUnusable(VHTileList& tiles, bool dropWater)
{
    // The surviving tiles keep their order, which FindGatherPoint needs because it settles equal
    // distances by the first tile in the list.
    VHTileList kept;
    for (const U2DPoint<long>& tile : tiles) {
        // TerrainAt gives -1 off the map, so the test below zero removes those tiles before any
        // other property is asked for.
        const long terrain = TerrainAt(tile.mX, tile.mY);
        if (terrain < 0 || terrain == kRTSTerrainCliff || VHUCBasicCitizen::IsTileHeld(tile) ||
            (dropWater && IsWater(terrain)))
            continue;
        kept.push_back(tile);
    }
    tiles.swap(kept);
}

// The outline `ring` steps out from a footprint: its sides then its four corners, shuffled by the
// simulation's generator (each position from the second on swapped with a drawn earlier one).
void ShuffledOutline(long x, long y, long size, long ring, VHTileList& tiles)
{
    // The footprint grows by `ring` on both sides: size 2 at x = 10 with ring 3 gives a square
    // that starts at 7 and is 8 tiles wide.
    const long side = size + 2 * ring;
    VHGetSideTiles(x - ring, y - ring, side, tiles);
    VHTileList corners;
    VHGetRingCorners(true, x - ring, y - ring, side, side, corners);
    tiles.insert(tiles.end(), corners.begin(), corners.end());
    // Takes one draw fewer than there are tiles, whatever stands on them. Changing the number or
    // order of the draws shifts the generator for everything that draws after it.
    for (size_t j = 1; j < tiles.size(); ++j) {
        const long k = VHSimulation().GetRandom(0L, static_cast<long>(j));
        std::swap(tiles[j], tiles[static_cast<size_t>(k)]);
    }
}

} // namespace

bool VHIsResourceOfKind(VHUnit* resource, VHUnit* reference, long kind, bool hunting)
{
    if (resource == nullptr)
        return false;
    const int64_t family = FamilyOf(resource);
    // Stands before the any-kind test, so without hunting even kind 1 refuses this family. The
    // large hunted family is not held back here.
    if (!hunting && family == kVHFamilyHunted)
        return false;
    if (kind == kVHAnyResourceKind)
        return true;
    // The reference can only widen the match: when none of these pairs fits, the resource's own
    // kind still decides below.
    if (reference != nullptr) {
        if (TypeOf(reference) == kVHUnitTypeFarm && kind == kFoodKind &&
            TypeOf(resource) == kVHUnitTypeFarm)
            return true;
        if (IsHuntedFamily(FamilyOf(reference)) && IsHuntedFamily(family))
            return true;
        if (TypeOf(reference) == kUnitTypeHerdAnimal && TypeOf(resource) == kUnitTypeHerdAnimal)
            return true;
    }
    // For food this is false, so kind 2 with a null reference matches nothing at all.
    return kind != kFoodKind && resource->mResourceType == kind;
}

// Walks outlines outward from the centre and keeps the candidate with the lowest score, roughly
// its squared distance. Equal scores go to the unit met first, so the shuffle of each outline
// decides between them.
VHUnit* VHUCBasicCitizen::FindResourceOfKind(VHComplexUnit* citizen, VHUnit* centre,
                                             VHUnit* reference, long kind, unsigned long rings,
                                             const std::vector<VHUnit*>& excluded, bool hunting)
{
    if (citizen == nullptr || centre == nullptr || rings < 1)
        return nullptr;
    // The two kinds of citizen use different candidate tests, and only the land citizen's scores
    // are adjusted for path areas and dead animals.
    const bool landCitizen = mCategory == kVHCategoryLandCitizen;
    const long size = SizeOf(centre->mUnitClass);
    const long x = static_cast<long>(centre->mTileX);
    const long y = static_cast<long>(centre->mTileY);
    const double centreX = static_cast<double>(x) + 0.5 * static_cast<double>(size);
    const double centreY = static_cast<double>(y) + 0.5 * static_cast<double>(size);
    // The 0 used without a map analysis is never compared, as the penalty below tests the manager
    // again.
    const uint16_t citizenArea =
        gContinentManager != nullptr ? gContinentManager->GetPathAreaIDAt(TileOf(citizen)) : 0;
    // The score to beat at the start is the squared diagonal of the searched range: 10 rings give
    // 200, so a candidate at 200 or more is not taken.
    int64_t bestScore = 2 * static_cast<int64_t>(rings) * static_cast<int64_t>(rings);
    VHUnit* best = nullptr;
    VHMap* const map = WorldMap();
    VHTileList outline;
    // A score of 0 cannot be beaten, so no further outline is shuffled once one is found; the
    // outline in progress is still finished. The number of draws therefore depends on the result,
    // which has to be the same on every machine.
    for (unsigned long ring = 0; ring < rings && !(ring > 0 && bestScore == 0); ++ring) {
        outline.clear();
        ShuffledOutline(x, y, size, static_cast<long>(ring), outline);
        for (const U2DPoint<long>& tile : outline) {
            const VHTile* const record = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
            for (const RTSTUnitList* node = record != nullptr ? record->mUnitList : nullptr;
                 node != nullptr; node = node->mNext) {
                VHUnit* const unit = node->mUnit;
                // The centre is skipped because it is either the resource just worked or the
                // citizen itself.
                if (unit == nullptr || unit == centre || unit->mUnitClass == nullptr)
                    continue;
                bool candidate = false;
                if (landCitizen) {
                    // The reference counts only on this branch. The grid test stands before
                    // CanGetTo, so a tile the continent grid does not cover is refused without
                    // asking the manager.
                    candidate = VHIsResourceOfKind(unit, reference, kind, hunting) &&
                                citizen->CanGather(unit, tile.mX, tile.mY, false, false) &&
                                !Contains(excluded, unit) && InsideContinentGrid(tile) &&
                                CanGetTo(citizen, unit);
                } else {
                    // A naval citizen compares the resource kind directly and needs the unit's
                    // class to be naval; the reference plays no part.
                    candidate = (kind == kVHAnyResourceKind || unit->mResourceType == kind) &&
                                unit->mUnitClass->mCategory == kVHCategoryNaval &&
                                (hunting || FamilyOf(unit) != kVHFamilyHunted) &&
                                citizen->CanGather(unit, tile.mX, tile.mY, false, false) &&
                                CanGetTo(citizen, unit);
                }
                if (!candidate)
                    continue;
                GE3DPoint point;
                // Footprints are square here, so one size serves as width and height.
                const long unitSize = SizeOf(unit->mUnitClass);
                FindGatherPoint(citizen, static_cast<long>(unit->mTileX),
                                static_cast<long>(unit->mTileY), unitSize, unitSize, point);
                // When no tile around it is free, FindGatherPoint falls back to the resource's own
                // tile. That answer means the resource cannot be worked now, so it is passed over.
                if (TileUnder(point) == TileOf(unit))
                    continue;
                int64_t score = 0;
                // A complex unit is measured from its exact position to the middle of the centre's
                // footprint. With the middle at (10.5, 10.5) and the unit at (13.2, 10.5) the
                // square is 7.29 and the score 7.
                if (unit->mComplexUnit != nullptr) {
                    GE3DPoint position;
                    unit->GetPosition(position);
                    const double dx = static_cast<double>(position.x) - centreX;
                    const double dy = static_cast<double>(position.y) - centreY;
                    score = static_cast<int64_t>(std::floor(dx * dx + dy * dy));
                } else {
                    // A simple unit is measured between the tiles of the two footprints: 3 tiles
                    // across and 4 down score 25.
                    const int64_t dx = unit->mTileX - centre->mTileX;
                    const int64_t dy = unit->mTileY - centre->mTileY;
                    score = dx * dx + dy * dy;
                }
                if (landCitizen) {
                    // It is the gather point's area that counts, not the resource's. The penalty
                    // also meets the starting limit: 14 rings allow scores below 392, so a
                    // penalised candidate cannot win, while 15 rings allow up to 449.
                    if (gContinentManager != nullptr &&
                        gContinentManager->GetPathAreaIDAt(TileUnder(point)) != citizenArea)
                        score += kOtherPathAreaPenalty;
                    // A hunted animal without hit points beats any distance. It is set after the
                    // penalty and so cancels that too.
                    if (FamilyOf(unit) == kVHFamilyHunted && unit->mHitPoints == 0)
                        score = 0;
                }
                // Strictly less, so a later unit with an equal score does not replace the earlier
                // one.
                if (score < bestScore) {
                    bestScore = score;
                    best = unit;
                }
            }
        }
    }
    return best;
}

VHUnit* VHUCBasicCitizen::FindNextResource(VHComplexUnit* citizen, VHUnit* previous, long kind,
                                           const std::vector<VHUnit*>& excluded)
{
    if (citizen == nullptr)
        return nullptr;
    // A line of sight of 6 gives 30 rings.
    const int64_t rings = VHRoundToInt32(5.0 * static_cast<double>(VHUUGetLineOfSight(citizen)));
    // A result of zero or less becomes 0 rings, for which the search returns null; a negative
    // number cast to unsigned would become a huge count.
    const unsigned long count = rings > 0 ? static_cast<unsigned long>(rings) : 0;
    const VHUGGather* const goal = VHAsGatherGoal(citizen->mCurrentGoal);
    VHUnit* const worked = goal != nullptr ? goal->mResource : nullptr;
    // Searching around the worked resource first keeps the citizen near its old place of work even
    // when it stands elsewhere, for instance at a storage.
    if (worked != nullptr && CanGetTo(citizen, worked)) {
        VHUnit* const found =
            FindResourceOfKind(citizen, worked, previous, kind, count, excluded, true);
        if (found != nullptr)
            return found;
    }
    // Starts afresh around the citizen. The draws of a failed first search stay spent, so both
    // searches have to run in this order on every machine.
    return FindResourceOfKind(citizen, citizen, previous, kind, count, excluded, true);
}

// Collects candidate tiles, strikes out those that cannot be stood on, and takes the one nearest
// to the citizen's tile. The current goal decides which tiles are candidates, so the same
// footprint can give different points under different goals.
void VHUCBasicCitizen::FindGatherPoint(VHComplexUnit* citizen, long x, long y, long width,
                                       long height, GE3DPoint& point)
{
    VHUnitGoal* const goal = citizen != nullptr ? citizen->mCurrentGoal : nullptr;
    const VHUGGather* const gather = VHAsGatherGoal(goal);
    // The farming state 1: the goal gathers and does not wait.
    const bool farming = gather != nullptr && gather->mGathering && !gather->mWaiting &&
                         TypeOf(gather->mResource) == kVHUnitTypeFarm;
    VHTileList tiles;
    // A citizen already farming works from inside the footprint, so the farm's own tiles are the
    // candidates. IsTileHeld lets farms pass, otherwise the farm would hold all of them.
    if (farming) {
        for (long i = x; i < x + width; ++i) {
            for (long j = y; j < y + height; ++j)
                tiles.emplace_back(i, j);
        }
    } else {
        VHGetSquareRing(x, y, width, height, tiles);
    }
    // Water tiles stay in at first, which a naval citizen needs.
    DropUnusable(tiles, false);
    // Judged by the footprint's first tile alone.
    const bool footprintOnWater = IsWater(TerrainAt(x, y));
    // Corners come in only for a goal that is not a gather goal, and then only on water or when no
    // tile was left. A citizen that gathers, or has no goal, does without them.
    if (goal != nullptr && gather == nullptr && (footprintOnWater || tiles.empty())) {
        VHGetRingCorners(false, x, y, width, height, tiles);
        // For a footprint on water this second pass also strikes out the water tiles, so what
        // remains is land.
        DropUnusable(tiles, footprintOnWater);
    }
    // The kind is tested before the static_cast, which does no check of its own.
    const VHUGBuildRepair* const build = goal != nullptr && goal->GetKind() == kVHGoalBuildRepair
                                             ? static_cast<const VHUGBuildRepair*>(goal)
                                             : nullptr;
    // For target classes in this set, tiles that already hold a unit of the target type are struck
    // out too, even where IsTileHeld would let them pass, as it does with a foundation.
    if (build != nullptr && build->mTargetClass != nullptr && build->mTargetClass->mInSet9) {
        VHTileList kept;
        for (const U2DPoint<long>& tile : tiles) {
            if (!HoldsUnitOfType(tile, build->mTargetType))
                kept.push_back(tile);
        }
        tiles.swap(kept);
    }
    if (tiles.empty() || citizen == nullptr) {
        // Only the height of this location survives; x and y become the tile's corner. Rounded
        // down they give back the footprint's own tile, which HasGatherPoint and
        // FindResourceOfKind read as no gather point.
        point = VHGetTileLocation(x, y);
        point.x = static_cast<float>(x);
        point.y = static_cast<float>(y);
        return;
    }
    const U2DPoint<long> from = TileOf(citizen);
    // Points into `tiles`, so the list must not change until the point has been taken.
    const U2DPoint<long>* nearest = nullptr;
    int64_t nearestDistance = 0;
    for (const U2DPoint<long>& tile : tiles) {
        const int64_t dx = tile.mX - from.mX;
        const int64_t dy = tile.mY - from.mY;
        const int64_t distance = dx * dx + dy * dy;
        // Among equally near tiles the first in the list wins, which keeps the choice the same on
        // every machine.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &tile;
            nearestDistance = distance;
        }
    }
    point = VHGetTileLocation(nearest->mX, nearest->mY);
}

bool VHUCBasicCitizen::HasGatherPoint(VHComplexUnit* citizen, VHUnit* resource)
{
    if (citizen == nullptr || resource == nullptr)
        return false;
    const long size = SizeOf(resource->mUnitClass);
    GE3DPoint point;
    FindGatherPoint(citizen, static_cast<long>(resource->mTileX),
                    static_cast<long>(resource->mTileY), size, size, point);
    // Relies on the fallback of FindGatherPoint, which answers with the resource's own tile when
    // no candidate is free.
    return TileUnder(point) != TileOf(resource);
}

bool VHUCBasicCitizen::IsTileHeld(const U2DPoint<long>& tile)
{
    VHMap* const map = WorldMap();
    const VHTile* const record = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
    for (const RTSTUnitList* node = record != nullptr ? record->mUnitList : nullptr;
         node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        const VHUnitClass* const unitClass = unit != nullptr ? unit->mUnitClass : nullptr;
        // These units never block a tile; the walk goes on, as another unit on the same tile may.
        if (unitClass == nullptr || unitClass->HasRole(FarmRole()) ||
            unitClass->mUnitType == kVHUnitTypePathMarker ||
            unitClass->mCategory == kVHCategoryAmbient)
            continue;
        // A simple unit blocks at once, since only a complex unit can be a foundation.
        if (unit->mComplexUnit == nullptr || !unit->IsFoundation())
            return true;
    }
    return false;
}

VHComplexUnit* VHUCBasicCitizen::FindStorage(VHComplexUnit* citizen, bool ignorePrevious)
{
    return sFindStorage->Get<FindStorageFunction>()(*this, citizen, ignorePrevious);
}

// Prefers a farm's own drop sites when the citizen works a farm, and otherwise takes the nearest
// fitting storage of the owner. The gather goal's last storage, if still alive, starts as the one
// to beat, so another is chosen only when strictly nearer.
VHComplexUnit* VHUCBasicCitizen::FindStorageBody(VHUCBasicCitizen& citizenClass,
                                                 VHComplexUnit* citizen, bool ignorePrevious)
{
    VHPlayer* const owner = citizen != nullptr ? citizen->mPlayer : nullptr;
    if (owner == nullptr)
        return nullptr;
    VHComplexUnit* best = nullptr;
    const VHComplexUnit* previous = nullptr;
    const VHUGGather* const goal = VHAsGatherGoal(citizen->mCurrentGoal);
    if (goal != nullptr) {
        // With the last storage at a squared distance of 25, another at 25 does not replace it,
        // but one at 24 does.
        if (!ignorePrevious && goal->mStorage != nullptr) {
            previous = goal->mStorage->mComplexUnit;
            if (IsAlive(previous))
                best = goal->mStorage->mComplexUnit;
        }
        // TypeOf gives -1 for null, so the resource is dereferenced only when it exists.
        VHComplexUnit* const farm =
            TypeOf(goal->mResource) == kVHUnitTypeFarm ? goal->mResource->mComplexUnit : nullptr;
        std::vector<VHUnit*> dropSites;
        bool farmSiteChosen = false;
        if (farm != nullptr && VHGetFarmDropSites(farm, dropSites)) {
            for (VHUnit* const entry : dropSites) {
                VHComplexUnit* const site = entry->mComplexUnit;
                if (site == nullptr)
                    continue;
                // The search changes the citizen here: a load the site does not take is lost, and
                // the citizen turns to the site's resource type with an amount of 0.
                if (!site->CanTake(citizen, static_cast<unsigned long>(citizen->mResourceType))) {
                    citizen->mResourceAmount = 0;
                    citizen->mResourceType = site->mResourceType;
                }
                // The reach is a squared distance and its limit is included: 4 by 2 tiles give 20
                // and pass, 4 by 3 give 25 and fail.
                if (IsAlive(site) && site->mIsComplete &&
                    site->DistanceSquaredToUnit(farm) <= kFarmDropSiteReachSquared &&
                    (best == nullptr ||
                     citizen->DistanceSquaredToUnit(site) < citizen->DistanceSquaredToUnit(best))) {
                    best = site;
                    farmSiteChosen = true;
                }
            }
        }
        // A chosen farm site ends the search, even if some other storage is nearer to the citizen.
        // Without one, the last storage stays the one to beat in the walk below.
        if (farmSiteChosen)
            return best;
    }
    const bool landCitizen = citizenClass.mCategory == kVHCategoryLandCitizen;
    for (RTSUnit* entry = owner->GetFirstUnit(); entry != nullptr; entry = entry->mNextInPlayer) {
        VHComplexUnit* const storage = static_cast<VHUnit*>(entry)->mComplexUnit;
        // The last storage has already been considered above, and it is left out here also when it
        // was found dead.
        if (storage == nullptr || storage == previous || storage->mUnitClass == nullptr ||
            !IsAlive(storage) || !storage->mIsComplete)
            continue;
        const int64_t type = storage->mUnitClass->mUnitType;
        // Land citizens go by the class's drop-site property, the others by the two dock types.
        const bool kindFits = landCitizen ? storage->mUnitClass->IsDropSite()
                                          : type == kUnitTypeDockA || type == kUnitTypeDockB;
        if (!kindFits ||
            !storage->CanTake(citizen, static_cast<unsigned long>(citizen->mResourceType)))
            continue;
        if (best == nullptr ||
            citizen->DistanceSquaredToUnit(storage) < citizen->DistanceSquaredToUnit(best))
            best = storage;
    }
    // May still be the last storage, or null when nothing fits.
    return best;
}

// Takes the first fitting tile, going outward ring by ring, without drawing from the generator.
bool VHUCBasicCitizen::FindWoodSite(VHComplexUnit* citizen, long unitType, GE2DPoint& tile)
{
    if (citizen == nullptr)
        return false;
    const long size = SizeOf(VHGetUnitClass(unitType));
    const uint16_t continent = gContinentManager != nullptr
                                   ? gContinentManager->GetContinent(citizen, kContinentLevel)
                                   : 0;
    VHTileList ring;
    // The tiles right around the citizen are left out, as the first ring is 2.
    for (long radius = kWoodSiteFirstRing; radius <= kWoodSiteLastRing; ++radius) {
        VHGetSquareRingTiles(static_cast<long>(citizen->mTileX), static_cast<long>(citizen->mTileY),
                             radius, ring);
        for (const U2DPoint<long>& candidate : ring) {
            // The grid test has to come before the continent of the candidate is read below.
            if (!InsideContinentGrid(candidate) || !IsOnMap(candidate))
                continue;
            if (gContinentManager != nullptr &&
                gContinentManager->GetContinent(candidate, kContinentLevel) != continent)
                continue;
            if (!VHBlockTakes(citizen, unitType, candidate.mX, candidate.mY, size, size, 0))
                continue;
            // Written only on success; when the result is false the caller's tile is unchanged.
            tile.x = static_cast<float>(candidate.mX);
            tile.y = static_cast<float>(candidate.mY);
            return true;
        }
    }
    return false;
}
