/*
 * Keeps a balance of what is still needed of each resource, picks resources to gather, decides
 * when a gathering citizen raises a drop site beside its resource, and paces the periodic work.
 * Prices flow from GetCosts through Reserve and Release into mNeeded. The two overridable members
 * only forward through a slot to their Base bodies, which run a chain of refusals and act only
 * when none applies. Update drives the recurring passes by clocks kept in game time.
 */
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

// Costs are priced as paid by a citizen.
constexpr long kCostProducer = 32;
// The settlement: the drop site a citizen far from every other raises at its resource.
constexpr long kSettlementClass = 43;
// Only a citizen of this category can be cut off from a drop site by water in the settlement test.
constexpr int64_t kLandCitizenCategory = 6;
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
// The intervals of the assignment and of the requeue of idle gatherers.
constexpr uint64_t kAssignInterval = 10000;
constexpr uint64_t kRequeueInterval = 15000;
// A resource this near an allied player's area (squared tiles) is left to that player.
constexpr int64_t kAlliedAreaDistanceSquared = 100;

} // namespace

VHCPResourceManager::VHCPResourceManager(VHComputerPlayer* player) : mPlayer(player) {}

// The lists own a counted reference on each gatherer, so every entry is given back here, after the
// animals and fish.
VHCPResourceManager::~VHCPResourceManager()
{
    ReleaseNature();
    for (std::deque<VHComplexUnit*>& gatherers : mGatherers) {
        for (VHComplexUnit* const unit : gatherers)
            unit->Release();
    }
}

// Nothing stops the need at 0: spending 300 against a need of 200 leaves -100, a surplus that
// later needs use up first.
void VHCPResourceManager::Spend(long resource, long amount)
{
    if (resource < kFirstResource || resource > kLastResource || amount == 0)
        return;
    mNeeded[resource] -= amount;
}

// The player's scaling is applied to the price of one unit and the result multiplied by the count.
// Entries 0 and 1 stay 0, so the array can be indexed by the resource itself.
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

// Reserving goes through Earn because a reservation raises what is still needed; Release lowers it
// by the same route.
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

// Prices the node at the time of this call. If the price moved since AddCosts, the two do not
// cancel out; a caller that needs an exact undo keeps the Costs it reserved and passes them to
// Release.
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
        // In reverse with four centres, k = 0, 1, 2, 3 visits 3, 2, 1, 0.
        const VHCPResourceCenter* const center = centers[reverse ? centers.size() - 1 - k : k];
        if (center == nullptr || !center->IsActive())
            continue;
        // Each centre offers one candidate. When a test below refuses it, the search moves to the
        // next centre and does not ask this one for another resource.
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
        // Without a unit or a continent manager the continents are not compared, so the result may
        // lie across the water.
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
    // A negative limit is raised to 0 before the cast, since -1 as an unsigned number would be
    // huge and let everyone in. With a limit of 0 no resource has room.
    return users < static_cast<uint64_t>(std::max<int64_t>(mPlayer->mMaxGatherersPerResource, 0));
}

bool VHCPResourceManager::IsNearAlliedArea(const U2DPoint<long>& tile) const
{
    // The number indexes the other players' stance arrays, so one out of range ends the test
    // before any access.
    const int64_t own = mPlayer->mPlayerNumber;
    if (own < 0 || own >= kVHPlayerNumbers)
        return false;
    const long slots = static_cast<long>(gWorld->mNumPlayers);
    for (long slot = 0; slot < slots; ++slot) {
        const VHPlayer* const other = gWorld->GetPlayer(slot);
        // What counts is the other player's stance toward this one, not this one's toward them.
        if (other == nullptr || other == mPlayer ||
            other->mDiplomaticStance[own] != kVHStanceAllied)
            continue;
        VHTown* const area = other->GetNearestArea(tile, true);
        if (area == nullptr)
            continue;
        const U2DPoint<long> hull = area->GetClosestHullPoint(tile);
        const int64_t dx = hull.mX - tile.mX;
        const int64_t dy = hull.mY - tile.mY;
        // Squared distances avoid a root, and the limit itself counts as near: a hull point 6 and
        // 8 tiles off gives 36 + 64 = 100 and is refused, while 7 and 8 give 113 and pass.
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
    // The selection is emptied before any of the tests, so it is gone even when no settlement is
    // raised.
    if (mPlayer->mSelectedGroup != nullptr && !mPlayer->mSelectedGroup->mUnits.empty())
        mPlayer->mSelectedGroup->Clear();
    if (!mPlayer->mCanBuildRepair || !mSettlementEnabled ||
        !mPlayer->CanProduceUnitType(kSettlementClass, kCostProducer, nullptr))
        return false;
    // Only a citizen whose current goal is gathering goes on; any other goal, or none, leaves the
    // resource null and ends the attempt below.
    VHUGGather* const gather = dynamic_cast<VHUGGather*>(citizen->mCurrentGoal);
    VHUnit* const resource = gather != nullptr ? gather->GetResource() : nullptr;
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    VHCPBuildManager* const builder =
        civilization != nullptr ? civilization->GetBuildManager() : nullptr;
    if (resource == nullptr || builder == nullptr)
        return false;
    // The centre radius of the player's resource centres, in tiles.
    const double radius = static_cast<double>(mPlayer->mTuning.mDropOffDistance);
    // Squared once, to compare with the squared distances below: a radius of 20 gives 400.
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
    // A near drop site refuses the settlement unless a land citizen stands on another continent
    // than it. Without a continent manager that cannot be told, and the answer is no.
    if (nearest != nullptr && nearest->DistanceSquaredToUnit(resource) <= reach) {
        if (citizen->mUnitClass->mCategory != kLandCitizenCategory)
            return false;
        if (gContinentManager == nullptr || gContinentManager->GetContinentID(nearest) ==
                                                gContinentManager->GetContinentID(citizen))
            return false;
    }
    // One settlement at a time: while one is queued, no other citizen starts its own.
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
        // Floor and not a plain cast, which would round a negative coordinate toward 0: -0.5
        // belongs to tile -1.
        site = U2DPoint<long>(static_cast<long>(std::floor(point.x)),
                              static_cast<long>(std::floor(point.y)));
    } else {
        VHCPResourceCenter* const center = mPlayer->GetResourceCenterOf(resource);
        if (center == nullptr || !center->FindBuildSite(kSettlementClass, site))
            return false;
    }
    // The search may return a site anywhere, so it is measured against the resource again; one
    // beyond the radius would not serve it.
    const double dx = static_cast<double>(site.mX - resource->mTileX);
    const double dy = static_cast<double>(site.mY - resource->mTileY);
    if (dx * dx + dy * dy > reach)
        return false;
    // For a radius of 20 this keeps 15 tiles clear of town centres.
    if (builder->HasTownCenterNear(site.mX, site.mY, static_cast<float>(radius * 0.75)))
        return false;
    // Placing comes after every other refusal, so a refused attempt leaves no building behind.
    VHComplexUnit* const settlement = VHMakeBuilding(mPlayer, kSettlementClass, site.mX, site.mY);
    if (settlement == nullptr)
        return false;
    // The build goal replaces the gathering first, then the action starts and the unit class is
    // told of the change.
    citizen->SetGoal(new VHUGBuildRepair(mPlayer, settlement, false), true, 0);
    citizen->StartAction(kBuildAction);
    if (citizen->mUnitClass != nullptr)
        citizen->mUnitClass->ActionChanged(citizen);
    return true;
}

// Clears only the wanted counts and the flags; the needs, the gatherer lists and the clocks stay
// as they are.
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
    // While the player does not gather, the clocks stand still in the past, so every overdue pass
    // runs in the first update after gathering is allowed again.
    if (mPlayer == nullptr || !mPlayer->mCanGather)
        return;
    if (now >= mNextWantedTime) {
        // A clock still at 0 has never been set: the pass is skipped and only the time is. The
        // next time counts from now, not from the time due, so a pass due at 17000 but run at
        // 17300 comes again at 22300, and missed ones are not made up.
        if (mNextWantedTime != 0)
            UpdateWantedGatherers();
        mNextWantedTime = now + kWantedInterval;
    }
    if (now >= mNextAssignTime) {
        if (mNextAssignTime != 0)
            AssignGatherers();
        mNextAssignTime = now + kAssignInterval;
    }
    // A player that sees the whole map has no explorers to take back.
    const bool seesAll = gWorld != nullptr && gWorld->mGameOptions.mRevealMap;
    // This clock has no exception for 0, so the requeue runs whenever its time has come.
    if (!seesAll && mPlayer->mCanExplore && now >= mNextRequeueTime) {
        for (long k = kFirstResource; k <= kLastResource; ++k)
            mResourceFlags[k] = false;
        // Spent animals and fish go before the idle citizens are unsorted. As the assignment above
        // has already had its turn, citizens requeued here wait for a later update to be sent out.
        DropSpentNature();
        RequeueIdleGatherers();
        mNextRequeueTime = now + kRequeueInterval;
    }
}
