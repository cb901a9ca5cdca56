/*
 * Carries gatherers through their work on the world's map: finding a place to stand at a resource,
 * crediting a load at a drop site, picking the next waiting gatherer, and finding or staffing a
 * farm. The searches for a place build an ordered tile list, narrow it where needed, and leave the
 * final pick to VHPickTileNear. The searches for units walk the unit lists of chosen tiles, so a
 * unit is found only through a tile that lists it. World, map and continent manager are globals
 * that may be null, and the helpers turn that into an empty or neutral result. The order of tiles,
 * units and random draws decides the outcome, so changing it changes the choice.
 */
#include "VHUUGathering.h"

#include <algorithm>
#include <cmath>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlacementSearch.h"
#include "VHPlayer.h"
#include "VHPlayerStatistics.h"
#include "VHPlayerWorld.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTile.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUUPlacement.h"
#include "VHUURanges.h"
#include "VHUUTargetSearch.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

// Get casts the registered pointer to this type, so it must keep the exact signature of
// VHFindResourceSpotBody.
typedef bool (*FindResourceSpotFunction)(VHComplexUnit*, VHUnit*, GE3DPoint&);

VHModOverridable* const sFindResourceSpot =
    gVHModOverridables.Add("VHFindResourceSpot", kVHOverridableSimulation, &VHFindResourceSpotBody);

// The drop sites of farm food, and the class whose footprint sets the farm search's slots.
constexpr long kFarmDropSiteA = 698;
constexpr long kFarmDropSiteB = 52;
// The buildings whose garrison raises the mined loads delivered near them, in the order their
// capacities fill.
constexpr long kMineShelterA = 43;
constexpr long kMineShelterB = 35;
constexpr long kMineShelterC = 41;
// How near (squared) the last resource must lie for a garrison bonus.
constexpr double kDropSiteReachSquared = 20.0;
// The effect started on a gatherer whose delivery a garrison raised.
constexpr long kGarrisonBonusEffect = 188;

// An unknown class counts as capacity 0, so its step in the garrison split takes nobody.
int64_t GarrisonCapacity(long unitType)
{
    const VHUnitClass* const unitClass = VHGetUnitClass(unitType);
    return unitClass != nullptr ? unitClass->mGarrisonCapacity : 0;
}

float GarrisonBonus(long unitType)
{
    const VHUnitClass* const unitClass = VHGetUnitClass(unitType);
    return unitClass != nullptr ? unitClass->mGarrisonBonus : 0.0f;
}

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Never below 1, even without a class. VHGetFarmDropSites steps its loops by this size and would
// not end with 0.
long TileSize(const VHUnit* unit)
{
    const long size =
        unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mTileSize) : 1;
    return size > 0 ? size : 1;
}

// A unit without a class gets -1, so it matches none of the drop site types compared here.
long UnitType(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mUnitType) : -1;
}

bool IsCitizenCategory(int64_t category)
{
    return category == kVHCategoryLandCitizen || category == kVHCategoryNavalCitizen;
}

bool IsFarm(const VHUnit* unit)
{
    return UnitType(unit) == kVHUnitTypeFarm;
}

// The statistic that records the amounts of a kind delivered (kinds 2 to 6), else 0.
long DeliveryStatistic(long kind)
{
    // Indexed by kind - 2. The order is not plain counting: kind 4 gives 10 and kind 5 gives 9.
    // The 0 for other kinds tells VHDepositLoad to record nothing.
    static const long kStatistics[] = {7, 8, 10, 9, 11};
    return kind >= 2 && kind <= 6 ? kStatistics[kind - 2] : 0;
}

// The continent layers of path-area groups: water (deep and shallow) and land.
constexpr long kWaterLayer = 1;
constexpr long kLandLayer = 2;

bool IsNavalCitizen(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kVHCategoryNavalCitizen;
}

// The group id of the layer a gatherer moves in at a tile: the water layer for a class that moves
// on water, else the land layer.
uint16_t GathererContinentAt(const VHComplexUnit* gatherer, const U2DPoint<long>& tile)
{
    // With no manager each tile gets group 0, so the comparison in VHFindResourceSpotBody finds
    // them equal and removes none.
    if (gContinentManager == nullptr)
        return 0;
    // The layer follows the path flags of the class, not its category, so it is decided separately
    // from IsNavalCitizen.
    const bool water =
        gatherer->mUnitClass != nullptr && (gatherer->mUnitClass->mPathFlags & kVHPathWater) != 0;
    return gContinentManager->GetContinent(tile, water ? kWaterLayer : kLandLayer);
}

} // namespace

long VHGetResourceIndex(VHUnit* unit)
{
    if (unit == nullptr)
        return -1;
    switch (unit->mResourceType) {
    case 3: return 0;
    case 4: return 1;
    case 5: return 2;
    case 6: return 3;
    case 2:
        // The off-map test comes before the class test, so a land building that is off the map
        // gives 5, not 6.
        if (unit->mTileX == kRTSOffMap)
            return 5;
        return unit->mUnitClass != nullptr && unit->mUnitClass->IsLandBuilding() ? 6 : 4;
    default: return -1;
    }
}

float VHGetGarrisonBonus(VHComplexUnit* gatherer, VHComplexUnit* dropSite)
{
    if (gatherer == nullptr || dropSite == nullptr || gatherer->mLastResource == nullptr)
        return 0.0f;
    VHUnit* const last = static_cast<VHUnit*>(gatherer->mLastResource);
    // The distance is squared, so 20 means a reach of about 4.47. It is measured to the gatherer's
    // last resource, not to the gatherer.
    if (dropSite->DistanceSquaredToUnit(last) > kDropSiteReachSquared)
        return 0.0f;
    const int64_t garrison = dropSite->mGarrisonCount;
    const int64_t kind = gatherer->mResourceType;
    if (kind >= 4 && kind <= 6) {
        // The garrison is split into steps, each paid at its own class's rate. The second capacity
        // is a running total that includes the first step, so the capacities should not shrink
        // along the chain. With capacities 5 and 8 and a garrison of 10, d is 5, e is min(5, 3) =
        // 3, and the remaining 2 get the third rate.
        const int64_t d = std::max<int64_t>(0, std::min(garrison, GarrisonCapacity(kMineShelterA)));
        const int64_t e = std::min(garrison - d, GarrisonCapacity(kMineShelterB) - d);
        return static_cast<float>(d) * GarrisonBonus(kMineShelterA) +
               static_cast<float>(e) * GarrisonBonus(kMineShelterB) +
               static_cast<float>(garrison - d - e) * GarrisonBonus(kMineShelterC);
    }
    // Food earns the bonus only if the last resource was a farm and the drop site is one of the
    // two farm types; other food is delivered without one.
    if (kind == 2 && UnitType(last) == kVHUnitTypeFarm &&
        (UnitType(dropSite) == kFarmDropSiteA || UnitType(dropSite) == kFarmDropSiteB)) {
        const int64_t d =
            std::max<int64_t>(0, std::min(garrison, GarrisonCapacity(kFarmDropSiteB)));
        // The same split with two steps: whatever exceeds the second capacity adds nothing, as
        // there is no third rate.
        const int64_t e = std::min(garrison - d, GarrisonCapacity(kFarmDropSiteA) - d);
        return static_cast<float>(d) * GarrisonBonus(kFarmDropSiteB) +
               static_cast<float>(e) * GarrisonBonus(kFarmDropSiteA);
    }
    return 0.0f;
}

void VHDepositLoad(VHComplexUnit* gatherer, VHComplexUnit* dropSite)
{
    if (gatherer == nullptr || dropSite == nullptr)
        return;
    const long kind = static_cast<long>(gatherer->mResourceType);
    // The storage's answer does not stop the delivery: the citizen chose the storage by it.
    (void)dropSite->CanTake(gatherer, static_cast<unsigned long>(kind));
    const VHGameVariant* const variant = VHPlayerWorldGameVariant();
    const float factor = variant != nullptr ? variant->mDepositFactor : 1.0f;
    // The amount is rounded here and again after the bonus, so the bonus works on a whole number.
    // A load of 11 with factor 1.2 gives 13.2, so 13; a bonus of 0.25 then makes 16.25, so 16.
    // Merging the two steps could change the credited amount.
    int64_t amount =
        VHRoundToInt32(static_cast<double>(static_cast<float>(gatherer->mResourceAmount) * factor));
    const float bonus = VHGetGarrisonBonus(gatherer, dropSite);
    if (bonus > 0.0f) {
        amount = VHRoundToInt32(static_cast<double>((bonus + 1.0f) * static_cast<float>(amount)));
        VHGraphicEffect* const effect = VHGraphicEffect::Get(kGarrisonBonusEffect);
        if (effect != nullptr)
            VHPresentation().CreateUnitEffect(gatherer, effect);
    }
    VHPlayer* const owner = dropSite->mPlayer;
    if (owner != nullptr) {
        owner->AddResource(kind, static_cast<long>(amount));
        const long statistic = DeliveryStatistic(kind);
        if (statistic != 0)
            owner->ResetStatistic(statistic, static_cast<long>(amount));
    }
    // The load is emptied last, since the amount above is computed from it, and it is emptied even
    // when the drop site has no owner to credit.
    gatherer->mResourceAmount = 0;
}

void VHGetResourceSpots(VHUnit* resource, VHTileList& spots)
{
    if (resource == nullptr)
        return;
    // The block reaches one tile beyond the footprint size on each side: for a one-tile resource
    // at (10, 10) it starts at (9, 9) and is 3 tiles wide.
    const long s = TileSize(resource) + 2;
    const long x0 = static_cast<long>(resource->mTileX) - 1;
    const long y0 = static_cast<long>(resource->mTileY) - 1;
    VHTileList candidates;
    VHTileList sides;
    VHGetRingCorners(false, x0, y0, s, s, candidates);
    VHGetSquareRing(x0, y0, s, s, sides);
    candidates.insert(candidates.end(), sides.begin(), sides.end());
    VHMap* const map = WorldMap();
    VHComplexUnit* const mover = resource->mComplexUnit;
    for (const U2DPoint<long>& tile : candidates) {
        const VHTile* const record = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
        if (record == nullptr)
            continue;
        bool free = true;
        for (const RTSTUnitList* node = record->mUnitList; node != nullptr && free;
             node = node->mNext) {
            // Citizens do not block a spot. VHGetWaitingGatherer depends on this, because it looks
            // for waiting gatherers on the very tiles returned here.
            VHUnit* const other = node->mUnit;
            if (other == nullptr || other->mUnitClass == nullptr ||
                IsCitizenCategory(other->mUnitClass->mCategory))
                continue;
            // A foundation blocks the spot even if it would be passable. The loop stops at the
            // first blocking unit.
            free = other->IsPassableBy(mover) && !other->IsFoundation();
        }
        if (free)
            spots.push_back(tile);
    }
}

VHComplexUnit* VHGetWaitingGatherer(VHUnit* resource)
{
    if (resource == nullptr || VHGameLayer().IsShuttingDown())
        return nullptr;
    VHTileList spots;
    VHGetResourceSpots(resource, spots);
    VHMap* const map = WorldMap();
    std::vector<VHUnit*> waiting;
    for (const U2DPoint<long>& spot : spots) {
        const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(spot) : nullptr;
        for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
             node != nullptr; node = node->mNext) {
            // Units of all sorts are collected and filtered only after the shuffle. Filtering
            // first would shorten the list and could let the same seed pick another gatherer.
            if (node->mUnit != nullptr)
                waiting.push_back(node->mUnit);
        }
    }
    // The draw advances the simulation's sequence even when nobody waits.
    const long seed = static_cast<long>(std::nearbyint(VHSimulation().GetRandom()));
    VHUUSwapWalk(waiting, seed);
    for (VHUnit* const unit : waiting) {
        VHComplexUnit* const gatherer = unit->mComplexUnit;
        if (gatherer == nullptr || gatherer->GetActionID() != kVHActionWaitForOpenPosition)
            continue;
        const VHUGGather* const goal = VHAsGatherGoal(gatherer->mCurrentGoal);
        // Spots of neighbouring resources can overlap, so a gatherer waiting here may want another
        // resource; its goal must name this one.
        if (goal != nullptr && goal->GetResource() == resource)
            return gatherer;
    }
    return nullptr;
}

bool VHFindResourceSpot(VHComplexUnit* gatherer, VHUnit* resource, GE3DPoint& point)
{
    return sFindResourceSpot->Get<FindResourceSpotFunction>()(gatherer, resource, point);
}

bool VHFindResourceSpotBody(VHComplexUnit* gatherer, VHUnit* resource, GE3DPoint& point)
{
    if (gatherer == nullptr || resource == nullptr)
        return false;
    const VHComplexUnit* const moving = resource->mComplexUnit;
    const VHUnitClassUpgrade* const upgrade = resource->GetUpgrade();
    // A resource able to move gets its current position as the answer, with no search for a free
    // tile, as tiles chosen around it would soon be out of date.
    if (moving != nullptr && upgrade != nullptr && upgrade->mMaxVelocity > 0.0f) {
        resource->GetPosition(point);
        return true;
    }
    // The tiles around the footprint, nearest to the gatherer first; those of the gatherer's own
    // path area before the others.
    VHTileList tiles;
    VHGetTilesAround(gatherer, resource, static_cast<long>(resource->mTileX),
                     static_cast<long>(resource->mTileY), TileSize(resource), 1, true, true, tiles);
    const U2DPoint<long> own(static_cast<long>(gatherer->mTileX),
                             static_cast<long>(gatherer->mTileY));
    if (gContinentManager != nullptr) {
        // A stable partition: the order of VHUUTileInPathArea, ties kept as they are.
        const uint16_t area = gContinentManager->GetPathAreaIDAt(own);
        // Path area outranks distance. If tiles 1 to 4 are sorted by distance and 2 and 4 lie in
        // the gatherer's area, the order becomes 2, 4, 1, 3.
        std::stable_partition(tiles.begin(), tiles.end(), [area](const U2DPoint<long>& tile) {
            return gContinentManager->GetPathAreaIDAt(tile) == area;
        });
    }
    if (!IsNavalCitizen(gatherer)) {
        // Unlike the path area, which only reorders, the continent is a hard filter: tiles on
        // another one are dropped, and the search fails if none remain.
        const uint16_t continent = GathererContinentAt(gatherer, own);
        std::erase_if(tiles, [gatherer, continent](const U2DPoint<long>& tile) {
            return GathererContinentAt(gatherer, tile) != continent;
        });
    }
    if (tiles.empty())
        return false;
    return VHPickTileNear(tiles, gatherer, resource, false, point);
}

bool VHFindNextFreeTile(VHComplexUnit* worker, VHComplexUnit* target, GE3DPoint& point)
{
    if (worker == nullptr || target == nullptr)
        return false;
    // A chain of linked parts is worked at the part the worker would attack; the corners of its
    // footprint count only at the head of the chain.
    VHComplexUnit* part = target;
    bool corners = true;
    if (target->mNextPart != nullptr) {
        // When no attack part is chosen the target itself stays the part, and the corner test
        // below then asks whether the target is the head.
        VHComplexUnit* const chosen = VHGetAttackPart(worker, target);
        if (chosen != nullptr)
            part = chosen;
        corners = part == VHGetMainPart(target);
    }
    VHTileList tiles;
    VHGetTilesAround(worker, part, static_cast<long>(part->mTileX), static_cast<long>(part->mTileY),
                     TileSize(part), 1, corners, true, tiles);
    return VHPickTileNear(tiles, worker, part, false, point);
}

bool VHGetFarmDropSites(VHComplexUnit* farm, std::vector<VHUnit*>& dropSites)
{
    if (farm == nullptr)
        return false;
    const long s = TileSize(farm);
    const bool farmIsDropSite =
        UnitType(farm) == kFarmDropSiteA || UnitType(farm) == kFarmDropSiteB;
    VHMap* const map = WorldMap();
    // Samples a 3 by 3 grid of tiles spaced one farm size apart: a size of 3 gives offsets -3, 0
    // and 3. A drop site is noticed only if its footprint is listed on a sampled tile.
    for (long dx = -s; dx <= s; dx += s) {
        for (long dy = -s; dy <= s; dy += s) {
            // The centre tile is the farm's own, so it is looked at only when the farm's type is
            // itself a drop site type.
            if (dx == 0 && dy == 0 && !farmIsDropSite)
                continue;
            const VHTile* const tile =
                map != nullptr ? map->GetTileAtLocation(static_cast<long>(farm->mTileX) + dx,
                                                        static_cast<long>(farm->mTileY) + dy)
                               : nullptr;
            for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
                 node != nullptr; node = node->mNext) {
                VHUnit* const unit = node->mUnit;
                if (unit != nullptr && unit->mPlayer == farm->mPlayer &&
                    (UnitType(unit) == kFarmDropSiteA || UnitType(unit) == kFarmDropSiteB))
                    dropSites.push_back(unit);
            }
        }
    }
    return !dropSites.empty();
}

VHComplexUnit* VHFindFreeFarm(VHComplexUnit* unit, bool needFree, long* slot)
{
    if (unit == nullptr || slot == nullptr)
        return nullptr;
    const VHUnitClass* const siteClass = VHGetUnitClass(kFarmDropSiteB);
    long s = siteClass != nullptr ? static_cast<long>(siteClass->mTileSize) : 0;
    // Sizes below 4 give 3, hence nine slots: slot 0 is the unit's own tile and slots 1 to 8 are
    // the offsets in the tables below.
    if (s < 4)
        s = 3;
    static const long kSlotX[] = {-2, 0, 2, -2, 2, -2, 0, 2};
    static const long kSlotY[] = {2, 2, 2, 0, 0, -2, -2, -2};
    VHMap* const map = WorldMap();
    std::vector<VHUnit*> collected;
    // Start with *slot at 0 and pass it back unchanged to continue. A find in slot 3 leaves 4; a
    // failed search leaves s * s, so another call ends at once with null.
    for (long i = *slot; i < s * s; ++i) {
        long x = static_cast<long>(unit->mTileX);
        long y = static_cast<long>(unit->mTileY);
        if (i >= 1 && i <= 8) {
            x += kSlotX[i - 1];
            y += kSlotY[i - 1];
        }
        const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
        for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
             node != nullptr; node = node->mNext) {
            if (node->mUnit != nullptr)
                collected.push_back(node->mUnit);
        }
        for (VHUnit* const candidate : collected) {
            VHComplexUnit* const farm = candidate->mComplexUnit;
            // Rejecting units that are not farms also protects the class access below, because a
            // unit without a class has type -1.
            if (farm == nullptr || farm->mTileX == kRTSOffMap || !IsFarm(farm) ||
                farm->mHitPoints <= 0 || farm->mPlayer != unit->mPlayer)
                continue;
            const bool worked = gWorld != nullptr && gWorld->GetResourceUsers(farm) != 0;
            // A finished farm is free when its class yields a resource and nobody uses it; an
            // unfinished one is free when it has no builders.
            const bool free = farm->mIsComplete ? farm->mUnitClass->mResourceAmount > 0 && !worked
                                                : farm->mBuilderCount == 0;
            if (!needFree || free) {
                *slot = i + 1;
                return farm;
            }
        }
    }
    *slot = s * s;
    return nullptr;
}

void VHWorkFarm(VHComplexUnit* farm, VHComplexUnit* worker)
{
    if (farm == nullptr || worker == nullptr)
        return;
    VHUnitGoal* goal = nullptr;
    long action = kVHActionMoveToResource;
    // Being complete is not enough: a finished farm with 90 of 100 hit points gets the repair goal
    // first. Goal and action are chosen together and must match.
    if (farm->mIsComplete && farm->mHitPoints == farm->GetMaxHitPoints()) {
        goal = new VHUGGather(farm, nullptr, false);
    } else {
        goal = new VHUGBuildRepair(worker->mPlayer, farm, false);
        action = kVHActionMoveToRepairSite;
    }
    // The goal is set before the action starts, and the class is told last, when the worker
    // already holds both.
    worker->SetGoal(goal, false, 0);
    worker->StartAction(action);
    if (worker->mUnitClass != nullptr)
        worker->mUnitClass->ActionChanged(worker);
}
