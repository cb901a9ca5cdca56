#include "VHUUGathering.h"

#include "USort.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayerStatistics.h"
#include "VHPlayerWorld.h"
#include "VHSmallTables.h"
#include "VHTile.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUUPlacement.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

typedef bool (*FindResourceSpotFunction)(VHComplexUnit*, VHUnit*, GE3DPoint&);

VHModOverridable* const sFindResourceSpot =
    gVHModOverridables.Add("VHFindResourceSpot", kVHOverridableSimulation, &VHFindResourceSpotBody);

// The drop sites of farm food, and the class whose footprint sets the farm search's slots.
constexpr long kFarmDropSiteA = 698;
constexpr long kFarmDropSiteB = 52;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

long TileSize(const VHUnit* unit)
{
    const long size =
        unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mTileSize) : 1;
    return size > 0 ? size : 1;
}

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
    static const long kStatistics[] = {7, 8, 10, 9, 11};
    return kind >= 2 && kind <= 6 ? kStatistics[kind - 2] : 0;
}

// The tile nearest to the worker on which it finds a place, its centre in the point; with a
// target, tiles from which the worker reaches it come first.
bool PickTileNear(VHTileList& tiles, VHComplexUnit* worker, VHUnit* target, GE3DPoint& point)
{
    VHRemoveEdgeTiles(tiles);
    USort(tiles.begin(), tiles.end(), VHUUTileNearerToUnit(worker));
    VHMap* const map = WorldMap();
    bool found = false;
    for (const U2DPoint<long>& tile : tiles) {
        GE3DPoint place;
        if (map == nullptr || map->GetTileAtLocation(tile) == nullptr ||
            !VHFindPlaceOnTile(worker, worker->mUnitClass, tile.mX, tile.mY, 0, 0, 0, 0, &place))
            continue;
        if (target == nullptr || VHIsWithinReachOf(place, worker, target)) {
            point = place;
            return true;
        }
        if (!found)
            point = place;
        found = true;
    }
    return found;
}

} // namespace

bool VHCanTakeResource(VHComplexUnit* dropSite, VHComplexUnit*, long)
{
    return dropSite != nullptr && dropSite->mUnitClass != nullptr && dropSite->mIsValid &&
           dropSite->mHitPoints > 0 && dropSite->mIsComplete && dropSite->mUnitClass->IsDropSite();
}

void VHDepositLoad(VHComplexUnit* gatherer, VHComplexUnit* dropSite)
{
    if (gatherer == nullptr || dropSite == nullptr)
        return;
    const long kind = static_cast<long>(gatherer->mResourceType);
    int64_t amount = gatherer->mResourceAmount;
    const VHGameVariant* const variant = VHPlayerWorldGameVariant();
    if (variant != nullptr)
        amount = VHRoundToInt32(
            static_cast<double>(static_cast<float>(amount) * variant->mWorkTimeFactor));
    VHPlayer* const owner = dropSite->mPlayer;
    if (owner != nullptr && amount != 0) {
        owner->AddResource(kind, static_cast<long>(amount));
        const long statistic = DeliveryStatistic(kind);
        if (statistic != 0)
            owner->ResetStatistic(statistic, static_cast<long>(amount));
    }
    gatherer->mResourceAmount = 0;
}

void VHGetResourceSpots(VHUnit* resource, VHTileList& spots)
{
    if (resource == nullptr)
        return;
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
            VHUnit* const other = node->mUnit;
            if (other == nullptr || other->mUnitClass == nullptr ||
                IsCitizenCategory(other->mUnitClass->mCategory))
                continue;
            free = other->IsPassableBy(mover) && !other->IsFoundation();
        }
        if (free)
            spots.push_back(tile);
    }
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
    if (moving != nullptr && upgrade != nullptr && upgrade->mMaxVelocity > 0.0f) {
        resource->GetPosition(point);
        return true;
    }
    VHTileList tiles;
    VHGetSquareBlockRing(true, static_cast<long>(resource->mTileX),
                         static_cast<long>(resource->mTileY), TileSize(resource), tiles, false);
    return PickTileNear(tiles, gatherer, resource, point);
}

bool VHFindNextFreeTile(VHComplexUnit* worker, VHComplexUnit* target, GE3DPoint& point)
{
    if (worker == nullptr || target == nullptr)
        return false;
    VHTileList tiles;
    VHGetSquareBlockRing(true, static_cast<long>(target->mTileX), static_cast<long>(target->mTileY),
                         TileSize(target), tiles, false);
    return PickTileNear(tiles, worker, nullptr, point);
}

bool VHGetFarmDropSites(VHComplexUnit* farm, std::vector<VHUnit*>& dropSites)
{
    if (farm == nullptr)
        return false;
    const long s = TileSize(farm);
    const bool farmIsDropSite =
        UnitType(farm) == kFarmDropSiteA || UnitType(farm) == kFarmDropSiteB;
    VHMap* const map = WorldMap();
    for (long dx = -s; dx <= s; dx += s) {
        for (long dy = -s; dy <= s; dy += s) {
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
    if (s < 4)
        s = 3;
    static const long kSlotX[] = {-2, 0, 2, -2, 2, -2, 0, 2};
    static const long kSlotY[] = {2, 2, 2, 0, 0, -2, -2, -2};
    VHMap* const map = WorldMap();
    std::vector<VHUnit*> collected;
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
            if (farm == nullptr || farm->mTileX == kRTSOffMap || !IsFarm(farm) ||
                farm->mHitPoints <= 0 || farm->mPlayer != unit->mPlayer)
                continue;
            const bool worked = gWorld != nullptr && gWorld->GetResourceUsers(farm) != 0;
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
    if (farm->mIsComplete && farm->mHitPoints == farm->GetMaxHitPoints()) {
        goal = new VHUGGather(farm, nullptr, false);
    } else {
        goal = new VHUGBuildRepair(worker->mPlayer, farm, false);
        action = kVHActionMoveToRepairSite;
    }
    worker->SetGoal(goal, false, 0);
    worker->StartAction(action);
    if (worker->mUnitClass != nullptr)
        worker->mUnitClass->ActionChanged(worker);
}
