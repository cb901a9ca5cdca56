#include "VHCPResourceManager.h"

#include <algorithm>
#include <cmath>

#include "FSFile.h"
#include "VHCPBlockIO.h"
#include "GE2DPoint.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHSelectedGroup.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHTown.h"
#include "VHUCBasicCitizen.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUUBuildSite.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// The resource manager's target search and its settlements are overridable: the members forward
// through their slots.
VHModOverridable* const sFindResourceTargetSlot =
    VHModMemberSlot<&VHCPResourceManager::FindResourceTargetBase>::Add(
        "VHCPResourceManager::FindResourceTarget", kVHOverridableComputerPlayer);
VHModOverridable* const sBuildSettlementForSlot =
    VHModMemberSlot<&VHCPResourceManager::BuildSettlementForBase>::Add(
        "VHCPResourceManager::BuildSettlementFor", kVHOverridableComputerPlayer);

// Resources stand as nature's units of this category.
constexpr int64_t kResourceCategory = 1;
// Costs are priced as paid by a citizen.
constexpr long kCostProducer = 32;
// The settlement: the drop site a citizen far from every other raises at its resource.
constexpr long kSettlementClass = 43;
constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kFood = 2;
constexpr int64_t kWood = 3;
constexpr int64_t kAnimalFamily = 17;
// A forest of fewer tiles is not worth a settlement.
constexpr long kSmallestSettledForest = 5;
// The builder's action as it goes to raise a building.
constexpr long kBuildAction = 8017;
// The terrain type of deep water, where no citizen gathers.
constexpr long kDeepWaterTerrain = 1;
// The kind of path area of a land continent.
constexpr long kLandContinent = 2;
// The interval of the wanted counts.
constexpr uint64_t kWantedInterval = 5000;
// A resource this near an allied player's area (squared tiles) is left to that player.
constexpr int64_t kAlliedAreaDistanceSquared = 100;

bool IsResourceOf(const VHUnit* unit, long resource)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kResourceCategory &&
           unit->mUnitClass->mResourceType == resource && unit->mResourceAmount >= 1 &&
           unit->mIsValid && !unit->mQueuedForDelete;
}

int64_t SquaredDistance(const VHUnit* a, const VHUnit* b)
{
    const int64_t dx = a->mTileX - b->mTileX;
    const int64_t dy = a->mTileY - b->mTileY;
    return dx * dx + dy * dy;
}

// Nature's resources (simple units), in the order of nature's unit list (the order in which the
// world made them, alike on every machine; a resource's own id is not relied on).
void GetResources(std::vector<VHUnit*>& resources)
{
    resources.clear();
    const VHPlayer* const nature = gWorld != nullptr ? gWorld->GetPlayer(0) : nullptr;
    for (RTSUnit* unit = nature != nullptr ? nature->GetFirstUnit() : nullptr; unit != nullptr;
         unit = unit->mNextInPlayer) {
        VHUnit* const resource = dynamic_cast<VHUnit*>(unit);
        if (resource != nullptr && resource->mUnitClass != nullptr &&
            resource->mUnitClass->mCategory == kResourceCategory)
            resources.push_back(resource);
    }
}

} // namespace

VHCPResourceManager::VHCPResourceManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPResourceManager::~VHCPResourceManager()
{
    ReleaseNature();
    for (std::deque<VHComplexUnit*>& gatherers : mGatherers) {
        for (VHComplexUnit* const unit : gatherers)
            unit->Release();
    }
}

void VHCPResourceManager::Spend(long resource, long amount)
{
    if (resource < kFirstResource || resource > kLastResource || amount == 0)
        return;
    mNeeded[resource] -= amount;
}

VHCPResourceManager::Costs VHCPResourceManager::GetCosts(VHTechTreeNode* node, long count) const
{
    Costs costs{};
    if (node == nullptr || mPlayer == nullptr)
        return costs;
    for (long resource = kFirstResource; resource <= kLastResource; ++resource)
        costs[static_cast<size_t>(resource)] =
            count * mPlayer->ScaleCost(node->GetCost(resource, kCostProducer, 1.0f));
    return costs;
}

void VHCPResourceManager::Reserve(const Costs& costs)
{
    for (long resource = kFirstResource; resource <= kLastResource; ++resource)
        Earn(resource, static_cast<long>(costs[static_cast<size_t>(resource)]));
}

void VHCPResourceManager::Release(const Costs& costs)
{
    for (long resource = kFirstResource; resource <= kLastResource; ++resource)
        Spend(resource, static_cast<long>(costs[static_cast<size_t>(resource)]));
}

void VHCPResourceManager::AddCosts(VHTechTreeNode* node, long count)
{
    Reserve(GetCosts(node, count));
}

void VHCPResourceManager::RemoveCosts(VHTechTreeNode* node, long count)
{
    Release(GetCosts(node, count));
}

void VHCPResourceManager::Earn(long resource, long amount)
{
    if (resource < kFirstResource || resource > kLastResource || amount == 0)
        return;
    mNeeded[resource] += amount;
}

int64_t VHCPResourceManager::GetNeeded(long resource) const
{
    return resource >= kFirstResource && resource <= kLastResource ? mNeeded[resource] : 0;
}

long VHCPResourceManager::ChooseResource() const
{
    bool standing[kLastResource + 1] = {};
    std::vector<VHUnit*> resources;
    GetResources(resources);
    for (const VHUnit* const unit : resources) {
        for (long r = kFirstResource; r <= kLastResource; ++r) {
            if (IsResourceOf(unit, r))
                standing[r] = true;
        }
    }
    long chosen = 0;
    for (long r = kFirstResource; r <= kLastResource; ++r) {
        if (!standing[r])
            continue;
        if (chosen == 0 || mNeeded[r] > mNeeded[chosen] ||
            (mNeeded[r] == mNeeded[chosen] && mPlayer->mResources[r] < mPlayer->mResources[chosen]))
            chosen = r;
    }
    return chosen;
}

VHUnit* VHCPResourceManager::FindNearestResource(const VHComplexUnit* citizen, long resource)
{
    if (citizen == nullptr)
        return nullptr;
    std::vector<VHUnit*> resources;
    GetResources(resources);
    VHUnit* nearest = nullptr;
    int64_t best = 0;
    for (VHUnit* const unit : resources) {
        if (!IsResourceOf(unit, resource))
            continue;
        const int64_t distance = SquaredDistance(citizen, unit);
        // A tie goes to the lower row, then the lower column, then the earlier in the list.
        const bool closer = nearest == nullptr || distance < best ||
                            (distance == best &&
                             (unit->mTileY < nearest->mTileY ||
                              (unit->mTileY == nearest->mTileY && unit->mTileX < nearest->mTileX)));
        if (closer) {
            nearest = unit;
            best = distance;
        }
    }
    return nearest;
}

VHUnit* VHCPResourceManager::FindResourceTarget(long kind, VHComplexUnit* unit, bool reverse) const
{
    return VHModMemberSlot<&VHCPResourceManager::FindResourceTargetBase>::Call(
        sFindResourceTargetSlot, this, kind, unit, reverse);
}

VHUnit* VHCPResourceManager::FindResourceTargetBase(long kind, VHComplexUnit* unit,
                                                    bool reverse) const
{
    if (mPlayer == nullptr || gWorld == nullptr)
        return nullptr;
    const VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    const VHCPBuildManager* const builder =
        civilization != nullptr ? civilization->GetBuildManager() : nullptr;
    const VHMap* const map = gWorld->GetMap();
    const std::vector<VHCPResourceCenter*>& centers = mPlayer->mResourceCenters;
    for (size_t k = 0; k < centers.size(); ++k) {
        const VHCPResourceCenter* const center = centers[reverse ? centers.size() - 1 - k : k];
        if (center == nullptr || !center->IsActive())
            continue;
        VHUnit* const candidate = center->FindResourceUnit(kind);
        if (candidate == nullptr)
            continue;
        const U2DPoint<long> tile(static_cast<long>(candidate->mTileX),
                                  static_cast<long>(candidate->mTileY));
        const VHTile* const place = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
        if (place == nullptr || !place->IsVisibleTo(mPlayer))
            continue;
        if (!HasRoom(candidate))
            continue;
        if (candidate->mResourceAmount < 1 || place->mTerrainType == kDeepWaterTerrain)
            continue;
        if (builder != nullptr && builder->HasEnemyNear(tile.mX, tile.mY))
            continue;
        if (IsNearAlliedArea(tile))
            continue;
        if (unit != nullptr && gContinentManager != nullptr &&
            gContinentManager->GetContinent(tile, kLandContinent) !=
                gContinentManager->GetContinent(unit, kLandContinent))
            continue;
        return candidate;
    }
    return nullptr;
}

bool VHCPResourceManager::HasRoom(VHUnit* resource) const
{
    // Read without the world's own look-up, which would add an entry for a resource no one works.
    const auto found = gWorld->mResourceUsers.find(resource);
    const uint64_t users = found != gWorld->mResourceUsers.end() ? found->second : 0;
    return users < static_cast<uint64_t>(std::max<int64_t>(mPlayer->mMaxGatherersPerResource, 0));
}

bool VHCPResourceManager::IsNearAlliedArea(const U2DPoint<long>& tile) const
{
    const int64_t own = mPlayer->mPlayerNumber;
    if (own < 0 || own >= kVHPlayerNumbers)
        return false;
    const long slots = static_cast<long>(gWorld->mNumPlayers);
    for (long slot = 0; slot < slots; ++slot) {
        const VHPlayer* const other = gWorld->GetPlayer(slot);
        if (other == nullptr || other == mPlayer ||
            other->mDiplomaticStance[own] != kVHStanceAllied)
            continue;
        VHTown* const area = other->GetNearestArea(tile, true);
        if (area == nullptr)
            continue;
        const U2DPoint<long> hull = area->GetClosestHullPoint(tile);
        const int64_t dx = hull.mX - tile.mX;
        const int64_t dy = hull.mY - tile.mY;
        if (dx * dx + dy * dy <= kAlliedAreaDistanceSquared)
            return true;
    }
    return false;
}

bool VHCPResourceManager::BuildSettlementFor(VHComplexUnit* citizen)
{
    return VHModMemberSlot<&VHCPResourceManager::BuildSettlementForBase>::Call(
        sBuildSettlementForSlot, this, citizen);
}

bool VHCPResourceManager::BuildSettlementForBase(VHComplexUnit* citizen)
{
    if (mPlayer == nullptr || citizen == nullptr)
        return false;
    if (mPlayer->mSelectedGroup != nullptr && !mPlayer->mSelectedGroup->mUnits.empty())
        mPlayer->mSelectedGroup->Clear();
    if (!mPlayer->mCanBuildRepair || !mSettlementEnabled ||
        !mPlayer->CanProduceUnitType(kSettlementClass, kCostProducer, nullptr))
        return false;
    VHUGGather* const gather = dynamic_cast<VHUGGather*>(citizen->mCurrentGoal);
    VHUnit* const resource = gather != nullptr ? gather->GetResource() : nullptr;
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    VHCPBuildManager* const builder =
        civilization != nullptr ? civilization->GetBuildManager() : nullptr;
    if (resource == nullptr || builder == nullptr)
        return false;
    // The centre radius of the player's resource centres, in tiles.
    const double radius = static_cast<double>(mPlayer->mTuning.mDropOffDistance);
    const double reach = radius * radius;
    // A drop site near enough to the resource serves it already.
    VHUnit* const current = gather->GetStorage();
    VHComplexUnit* const currentSite = current != nullptr ? current->GetComplexUnit() : nullptr;
    if (currentSite != nullptr && currentSite->DistanceSquaredToUnit(resource) <= reach)
        return false;
    if (gather->FindUnfinishedFarm(citizen) != nullptr)
        return false;
    VHUCBasicCitizen* const citizenClass = VHAsCitizenClass(citizen->mUnitClass);
    if (citizenClass == nullptr)
        return false;
    // The nearest drop site near the resource serves it too, unless it stands across the water
    // from a land citizen.
    VHComplexUnit* const nearest = citizenClass->FindStorage(citizen, true);
    if (nearest != nullptr && nearest->DistanceSquaredToUnit(resource) <= reach) {
        if (citizen->mUnitClass->mCategory != kLandCitizenCategory)
            return false;
        if (gContinentManager == nullptr || gContinentManager->GetContinentID(nearest) ==
                                                gContinentManager->GetContinentID(citizen))
            return false;
    }
    if (builder->IsQueued(kSettlementClass))
        return false;
    const int64_t kind = resource->mResourceType;
    if (kind == kWood) {
        VHAIForest* const forest =
            gContinentManager != nullptr ? gContinentManager->GetForestAt(resource) : nullptr;
        if (forest == nullptr || forest->mTiles.GetCount() < kSmallestSettledForest)
            return false;
    }
    if (resource->mUnitClass != nullptr && resource->mUnitClass->mFamily == kAnimalFamily)
        return false;
    U2DPoint<long> site(0, 0);
    if (kind == kWood) {
        GE2DPoint point(0.0f, 0.0f);
        if (!citizenClass->FindWoodSite(citizen, kSettlementClass, point))
            return false;
        site = U2DPoint<long>(static_cast<long>(std::floor(point.x)),
                              static_cast<long>(std::floor(point.y)));
    } else {
        VHCPResourceCenter* const center = mPlayer->GetResourceCenterOf(resource);
        if (center == nullptr || !center->FindBuildSite(kSettlementClass, site))
            return false;
    }
    const double dx = static_cast<double>(site.mX - resource->mTileX);
    const double dy = static_cast<double>(site.mY - resource->mTileY);
    if (dx * dx + dy * dy > reach)
        return false;
    if (builder->HasTownCenterNear(site.mX, site.mY, static_cast<float>(radius * 0.75)))
        return false;
    VHComplexUnit* const settlement = VHMakeBuilding(mPlayer, kSettlementClass, site.mX, site.mY);
    if (settlement == nullptr)
        return false;
    citizen->SetGoal(new VHUGBuildRepair(mPlayer, settlement, false), true, 0);
    citizen->StartAction(kBuildAction);
    if (citizen->mUnitClass != nullptr)
        citizen->mUnitClass->ActionChanged(citizen);
    return true;
}

void VHCPResourceManager::Reset()
{
    for (size_t k = 0; k < kKinds; ++k) {
        mWantedGatherers[k] = 0;
        mResourceFlags[k] = false;
    }
}

void VHCPResourceManager::Update(unsigned long now)
{
    if (!mStarted)
        Start(now);
    if (mPlayer != nullptr && mPlayer->mCanGather && now >= mNextWantedTime) {
        if (mNextWantedTime != 0)
            UpdateWantedGatherers();
        mNextWantedTime = now + kWantedInterval;
    }
    if (mPlayer == nullptr || !mPlayer->mCanGather || mPlayer->GetCivilizationManager() == nullptr)
        return;
    std::vector<VHComplexUnit*> idle;
    mPlayer->GetCivilizationManager()->GetUnitManager()->GetIdleCitizens(idle);
    const long resource = ChooseResource();
    if (resource == 0)
        return;
    for (VHComplexUnit* const citizen : idle) {
        if (citizen->mCurrentGoal != nullptr)
            continue;
        VHUnit* target = FindNearestResource(citizen, resource);
        if (target == nullptr)
            return;
        // Stone, gold or iron whose nearest resource has no room for another gatherer is fetched
        // from the resource centres, the last (the farthest, to which the player spreads) first:
        // the far ones ask for settlements.
        if (resource != kWood && resource != kFood && !HasRoom(target)) {
            VHUnit* const centre = FindResourceTarget(resource, citizen, true);
            target = centre != nullptr ? centre : target;
        }
        // The goal starts its cycle at once, as an order's does: a goal that is only queued
        // leaves the citizen idle with a path to nowhere.
        VHUnitGoal* const goal = new VHUGGather(target, nullptr, false);
        citizen->SetGoal(goal, false, 0);
        goal->Start(citizen);
    }
}
