/*
 * Keeps the computer player's building requests in one queue per epoch and turns them into
 * building orders for its citizens. Each request holds a reservation of its cost from the moment
 * it is queued until it is started or dropped, so every push is preceded by Reserve and every
 * final removal is followed by Release. The periodic update first frees stalled builders, then
 * tries to start at most one request, and at longer intervals finds builders for unfinished
 * buildings. Builders lost and buildings abandoned in between put their work back into the same
 * queues.
 */
#include "VHCPBuildManager.h"

#include <algorithm>

#include "UShutdown.h"
#include "VHCPCivilizationManager.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUCGate.h"
#include "VHUGBuildRepair.h"
#include "VHUGLocation.h"
#include "VHUUBuildSite.h"
#include "VHUnitClass.h"

namespace {

// The build manager's update and its start of a building are overridable: the members forward
// through their slots.
VHModOverridable* const sUpdateSlot = VHModMemberSlot<&VHCPBuildManager::UpdateBase>::Add(
    "VHCPBuildManager::Update", kVHOverridableComputerPlayer);
VHModOverridable* const sStartBuildingSlot =
    VHModMemberSlot<&VHCPBuildManager::StartBuildingBase>::Add("VHCPBuildManager::StartBuilding",
                                                               kVHOverridableComputerPlayer);

constexpr long kPlotClass = 42;
constexpr long kDockClass = 36;
constexpr long kNavalYardClass = 65;
constexpr long kMoveToRepairSite = 8017;
constexpr long kIdleAction = 5000;
constexpr long kPrepareToMove = 8000;
// Both intervals are in game time. Builders are assigned about once in 40 updates (120000 / 3000).
constexpr uint64_t kUpdateInterval = 3000;
constexpr uint64_t kAssignInterval = 120000;

// Gives null for an id outside the class table, so callers can pass any id and test the result.
VHUnitClass* ClassOf(long classId)
{
    if (classId < 0 || static_cast<unsigned long>(classId) >= gUnitClassTableSize)
        return nullptr;
    return gUnitClassTable[classId];
}

// A class of the wall set (unit set 9) that is neither one of the towers set into walls (unit types
// 461 to 466 and 47, which are raised as buildings) nor a gate: the wall manager lays it.
bool IsWallClass(long classId)
{
    VHUnitClass* const unitClass = ClassOf(classId);
    return unitClass != nullptr && unitClass->mInSet9 && !unitClass->mIsWallPiece &&
           dynamic_cast<VHUCGate*>(unitClass) == nullptr;
}

bool PaysOnStart(long classId)
{
    const VHUnitClass* const unitClass = ClassOf(classId);
    return unitClass != nullptr && (unitClass->mBuildFlags & 1) != 0;
}

// The goal's kind is tested before the static cast; a null unit, a unit without a goal and a goal
// of another kind all give null.
VHUGBuildRepair* BuildGoalOf(const VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mCurrentGoal == nullptr ||
        unit->mCurrentGoal->GetKind() != kVHGoalBuildRepair)
        return nullptr;
    return static_cast<VHUGBuildRepair*>(unit->mCurrentGoal);
}

bool OwnsClass(VHComputerPlayer* player, long classId)
{
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(player, units);
    for (const VHComplexUnit* const unit : units) {
        if (unit->mUnitClass->mUnitType == classId)
            return true;
    }
    return false;
}

} // namespace

// There is one queue per epoch, and a negative epoch count makes none. The queueing methods
// therefore compare the epoch with the number of queues before they index.
VHCPBuildManager::VHCPBuildManager(VHCPCivilizationManager* civilization)
    : mRequests(static_cast<size_t>(gEpochCount > 0 ? gEpochCount : 0)),
      mCivilizationManager(civilization),
      mPlayer(civilization != nullptr ? civilization->mPlayer : nullptr)
{}

VHCPBuildManager::~VHCPBuildManager() = default;

// Swaps instead of copying, so the caller's vector holds the former queues afterwards. The total
// is counted anew: queues of 2, 0 and 3 requests give 5.
void VHCPBuildQueues::Replace(std::vector<Queue>& queues)
{
    mQueues.swap(queues);
    mCount = 0;
    for (const Queue& queue : mQueues)
        mCount += queue.size();
}

// Empties the queues but keeps their number, since they are indexed by epoch.
void VHCPBuildQueues::Clear()
{
    for (Queue& queue : mQueues)
        queue.clear();
    mCount = 0;
}

// A technology number below the epoch count is taken as the epoch itself; any other is looked up
// in the technology tree. With 5 epochs, technology 3 gives epoch 3 at once, while 40 is looked
// up. The result is a valid epoch or -1, and a request whose class gives -1 is not queued.
long VHCPBuildManager::EpochOfClass(long classId)
{
    const VHUnitClass* const unitClass = ClassOf(classId);
    const long technology =
        unitClass != nullptr ? static_cast<long>(unitClass->mTechnology) : kVHNoTechnology;
    const long epoch =
        technology >= 0 && technology < gEpochCount ? technology : gTechTree.GetEpochOf(technology);
    if (epoch < 0 || epoch >= gEpochCount)
        return -1;
    return epoch;
}

VHTechTreeNode* VHCPBuildManager::NodeOfClass(long classId) const
{
    return VHCPTechnologyOf(mPlayer, ClassOf(classId));
}

VHCPResourceManager* VHCPBuildManager::Resources() const
{
    return mCivilizationManager != nullptr ? mCivilizationManager->mResourceManager : nullptr;
}

// Writes the reserved costs into the request itself, so it must run before the request is copied
// into a queue. Without a resource manager the request is still counted, with default costs.
void VHCPBuildManager::Reserve(VHCPBuildRequest& request)
{
    ++mReservedCount;
    VHCPResourceManager* const resources = Resources();
    request.mReserved = resources != nullptr
                            ? resources->GetCosts(NodeOfClass(static_cast<long>(request.mClass)), 1)
                            : VHCPResourceManager::Costs{};
    request.mReservedKnown = true;
    if (resources != nullptr)
        resources->Reserve(request.mReserved);
}

// Gives back the amounts stored in the request, so that what is returned equals what was reserved
// even if the price has changed since. Only a request without known amounts is priced anew. The
// count drops even without a resource manager, as Reserve raises it then too, and it stops at 0.
void VHCPBuildManager::Release(const VHCPBuildRequest& request)
{
    if (mReservedCount > 0)
        --mReservedCount;
    VHCPResourceManager* const resources = Resources();
    if (resources == nullptr)
        return;
    resources->Release(
        request.mReservedKnown
            ? request.mReserved
            : resources->GetCosts(NodeOfClass(static_cast<long>(request.mClass)), 1));
}

bool VHCPBuildManager::IsQueued(long classId) const
{
    for (const std::deque<VHCPBuildRequest>& queue : mRequests) {
        for (const VHCPBuildRequest& request : queue) {
            if (request.mClass == static_cast<uint64_t>(classId))
                return true;
        }
    }
    return false;
}

bool VHCPBuildManager::HasLaterEpochRequests() const
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    const long current = tree != nullptr ? tree->GetCurrentEpoch() : 0;
    // Starts one past the current epoch, which is the part of the queues that UpdateBase does not
    // reach yet. Without a technology tree the current epoch counts as 0.
    for (size_t i = static_cast<size_t>(current + 1); i < mRequests.size(); ++i) {
        if (!mRequests[i].empty())
            return true;
    }
    return false;
}

void VHCPBuildManager::QueueBuilding(unsigned long classId, bool force, bool front)
{
    const long type = static_cast<long>(classId);
    const long epoch = EpochOfClass(type);
    if (epoch < 0 || static_cast<size_t>(epoch) >= mRequests.size())
        return;
    const size_t queue = static_cast<size_t>(epoch);
    VHCPBuildRequest request{classId, U2DPoint<long>(0, 0)};
    // A forced request skips the tests for duplicates and unfinished buildings and goes to the
    // back, whatever `front` says.
    if (force) {
        Reserve(request);
        mRequests.PushBack(queue, request);
    } else {
        // Looking through this one queue is enough to find a duplicate, because the queue follows
        // from the class.
        for (const VHCPBuildRequest& waiting : mRequests[queue]) {
            if (waiting.mClass == classId)
                return;
        }
        // Unless the class has the pay-on-start flag, one unfinished building of it is enough to
        // turn the request down. This is tested before Reserve, so a refused request leaves no
        // reservation behind.
        if (!PaysOnStart(type) && mCivilizationManager != nullptr &&
            mCivilizationManager->mUnitManager->HasUnfinished(type))
            return;
        Reserve(request);
        if (front)
            mRequests.PushFront(queue, request);
        else
            mRequests.PushBack(queue, request);
    }
}

void VHCPBuildManager::QueueBuildingAt(long classId, long x, long y)
{
    const long epoch = EpochOfClass(classId);
    if (epoch < 0 || static_cast<size_t>(epoch) >= mRequests.size())
        return;
    VHCPBuildRequest request{static_cast<uint64_t>(classId), U2DPoint<long>(x, y)};
    Reserve(request);
    mRequests.PushBack(static_cast<size_t>(epoch), request);
}

void VHCPBuildManager::PushFront(long classId, const U2DPoint<long>& site)
{
    const long epoch = EpochOfClass(classId);
    if (epoch < 0 || static_cast<size_t>(epoch) >= mRequests.size())
        return;
    VHCPBuildRequest request{static_cast<uint64_t>(classId), site};
    Reserve(request);
    mRequests.PushFront(static_cast<size_t>(epoch), request);
}

// Goes through the queues before the given epoch only. For epoch 5, a request in queues 0 to 4 is
// dropped when its technology became obsolete in epoch 4 or earlier, and kept when that is epoch
// 5. A class without a node is kept. The kept requests stay in their order.
void VHCPBuildManager::DropObsoleteRequests(long epoch)
{
    for (long i = 0; i < epoch && static_cast<size_t>(i) < mRequests.size(); ++i) {
        VHCPBuildQueues::Queue kept;
        for (const VHCPBuildRequest& request : mRequests[static_cast<size_t>(i)]) {
            const VHTechTreeNode* const node = NodeOfClass(static_cast<long>(request.mClass));
            if (node != nullptr && node->mObsoleteEpoch < epoch)
                Release(request);
            else
                kept.push_back(request);
        }
        mRequests.Replace(static_cast<size_t>(i), kept);
    }
}

void VHCPBuildManager::SetTownCenter(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    mTownCenter = U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

void VHCPBuildManager::Reset()
{
    // A site of (0, 0) means that none is chosen, so these requests search for a place again when
    // they are started. The requests and their reservations stay.
    mRequests.ForEachRequest(
        [](VHCPBuildRequest& request) { request.mSite = U2DPoint<long>(0, 0); });
    mTownCenter = U2DPoint<long>(kNoHome, kNoHome);
    mNextUpdateTime = 0;
}

long VHCPBuildManager::Restore(unsigned long, unsigned long)
{
    // The tile lists are not taken over from before the load: they are emptied and collected again
    // from the map.
    mShoreTiles.clear();
    mKind4ShoreTiles.clear();
    CollectSiteTiles(2);
    CollectSiteTiles(4);
    VHCPResourceManager* const resources = Resources();
    mRequests.ForEachRequest([this, resources](VHCPBuildRequest& request) {
        // Only fills in amounts for requests that lack them, so that a later Release returns a
        // fixed sum. It adds nothing to the resource manager's reservations.
        if (request.mReservedKnown || resources == nullptr)
            return;
        request.mReserved = resources->GetCosts(NodeOfClass(static_cast<long>(request.mClass)), 1);
        request.mReservedKnown = true;
    });
    // Loaded as the signed difference from the game time at saving; an overdue update is due now.
    const int64_t difference = static_cast<int64_t>(mNextUpdateTime);
    mNextUpdateTime =
        VHSimulation().GetGameTime() + static_cast<uint64_t>(difference > 0 ? difference : 0);
    return 0;
}

void VHCPBuildManager::Update(unsigned long time)
{
    VHModMemberSlot<&VHCPBuildManager::UpdateBase>::Call(sUpdateSlot, this, time);
}

void VHCPBuildManager::UpdateBase(unsigned long time)
{
    if (mPlayer == nullptr || !mPlayer->mCanBuildRepair || time <= mNextUpdateTime)
        return;
    if (!mSiteTilesCollected)
        CollectSiteTiles(2);
    // Runs before the queues are looked at, so a build cancelled here is back at the front of its
    // queue and can be tried again in this same update.
    CancelStalledBuilds();
    VHTechTree* const tree = mPlayer->GetTechTree();
    const long current = tree != nullptr ? tree->GetCurrentEpoch() : 0;
    // Earlier epochs come first. A request the player cannot produce yet goes to the back of its
    // queue and the next epoch's queue gets its turn, so one update looks at no more than one
    // request per queue.
    for (long i = 0; i <= current && static_cast<size_t>(i) < mRequests.size(); ++i) {
        const size_t queue = static_cast<size_t>(i);
        if (mRequests[queue].empty())
            continue;
        // The request is taken out as a copy before the attempt, since starting it can itself push
        // onto the same queue.
        VHCPBuildRequest request = mRequests.PopFront(queue);
        const long type = static_cast<long>(request.mClass);
        if (!mPlayer->CanProduceUnitType(type, kVHCPFirstCitizenClass, nullptr)) {
            mRequests.PushBack(queue, request);
            continue;
        }
        if (StartBuilding(request))
            Release(request);
        else
            mRequests.PushBack(queue, request);
        // One attempt ends the round, whether it succeeded or not. A request that failed waits at
        // the back, behind the others of its epoch.
        break;
    }
    if (time > mNextAssignTime) {
        // The first time round only sets the timer, so builders are first assigned after a full
        // interval.
        if (mNextAssignTime != 0)
            AssignBuilders();
        mNextAssignTime = time + kAssignInterval;
    }
    mNextUpdateTime = time + kUpdateInterval;
}

// The old goals are cleared before the new one is set, and the class is told last, when the goal
// and the action are both in place. `ownStartAction` takes the action from the goal itself instead
// of the fixed move to the site.
void VHCPBuildManager::OrderBuild(VHComplexUnit* builder, VHComplexUnit* building,
                                  bool ownStartAction)
{
    VHUGBuildRepair* const goal =
        new VHUGBuildRepair(static_cast<VHPlayer*>(builder->mPlayer), building, false);
    builder->ClearGoalQueue(0);
    builder->SetGoal(goal, false, 0);
    builder->StartAction(ownStartAction ? goal->GetStartAction() : kMoveToRepairSite);
    builder->mUnitClass->ActionChanged(builder);
}

bool VHCPBuildManager::StartBuilding(VHCPBuildRequest& request)
{
    return VHModMemberSlot<&VHCPBuildManager::StartBuildingBase>::Call(sStartBuildingSlot, this,
                                                                       request);
}

// True means that the request is finished with and UpdateBase releases its reservation; false
// means that it goes to the back of its queue. True therefore does not prove that a building was
// begun.
bool VHCPBuildManager::StartBuildingBase(VHCPBuildRequest& request)
{
    const long type = static_cast<long>(request.mClass);
    // Both coordinates must differ from 0 for the site to count as chosen.
    const bool hasSite = request.mSite.mX != 0 && request.mSite.mY != 0;
    // Walls go to the wall manager as a run that starts and ends on the same tile. The request is
    // done either way, and one without a site lays nothing.
    if (IsWallClass(type)) {
        if (hasSite && mCivilizationManager != nullptr)
            mCivilizationManager->mWallManager->BuildWall(request.mSite, request.mSite, type,
                                                          false);
        return true;
    }
    VHCPUnitManager* const units =
        mCivilizationManager != nullptr ? mCivilizationManager->mUnitManager : nullptr;
    if (units == nullptr)
        return false;
    std::vector<VHComplexUnit*> idle;
    // Without an idle citizen the method stops before the site search.
    units->GetIdleCitizens(idle);
    if (idle.empty())
        return false;
    // A site found here stays in this local copy. If the start fails, the request waits without it
    // and the next attempt searches again.
    U2DPoint<long> site = request.mSite;
    bool found = hasSite;
    if (!found)
        found = FindSite(type, site);
    VHComplexUnit* const builder = found ? units->FindBuilderForTile(site, type) : nullptr;
    if (builder != nullptr) {
        VHComplexUnit* building = nullptr;
        // A plot is not created here: the builder is sent to the one already standing on exactly
        // this tile. Other classes get a new building.
        if (type == kPlotClass) {
            std::vector<VHComplexUnit*> all;
            VHCPGetUnitsInIdOrder(mPlayer, all);
            for (VHComplexUnit* const unit : all) {
                if (unit->mUnitClass->mUnitType == kPlotClass && unit->mTileX == site.mX &&
                    unit->mTileY == site.mY) {
                    building = unit;
                    break;
                }
            }
            if (building == nullptr) {
                // No plot stands there any more: the request waits again without a site, and
                // the builder is left to its work.
                PushFront(type, U2DPoint<long>(0, 0));
                // PushFront has reserved for the new request, and true lets UpdateBase release the
                // old one, so the count goes up by 1 and down by 1. False would put the old
                // request back as well and leave two.
                return true;
            }
        } else {
            building = VHMakeBuilding(mPlayer, type, site.mX, site.mY);
        }
        if (building == nullptr)
            return false;
        OrderBuild(builder, building, false);
        return true;
    }
    // Reached when there is no site or no builder for it. The listed classes give up their request
    // at once, the dock and the naval yard only when the player already owns one, and all others
    // try again later.
    switch (type) {
    case 37:
    case 39:
    case 42:
    case 52:
    case 60:
    case 62: return true;
    case kDockClass:
    case kNavalYardClass: return OwnsClass(mPlayer, type);
    default: return false;
    }
}

void VHCPBuildManager::AssignBuilders()
{
    VHCPUnitManager* const units =
        mCivilizationManager != nullptr ? mCivilizationManager->mUnitManager : nullptr;
    if (units == nullptr || mPlayer == nullptr)
        return;
    std::vector<VHComplexUnit*> buildings;
    for (VHComplexUnit* unit = mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = mPlayer->GetNextComplexUnit(unit)) {
        if (unit->mUnitClass == nullptr || !unit->mUnitClass->IsLandBuilding())
            continue;
        // Takes foundations and repairable buildings that are not complete, so a finished building
        // that is merely damaged is left out.
        if (unit->IsFoundation() || (unit->IsRepairable() && !unit->mIsComplete))
            buildings.push_back(unit);
    }
    std::vector<VHComplexUnit*> citizens;
    units->GetCitizens(citizens);
    for (VHComplexUnit* const building : buildings) {
        // Three steps, each tried only if the one before found nobody: a citizen already building
        // here, a citizen with the building among its build targets, and last a newly chosen
        // builder.
        bool served = false;
        for (const VHComplexUnit* const citizen : citizens) {
            const VHUGBuildRepair* const goal = BuildGoalOf(citizen);
            if (goal != nullptr && goal->GetSite() == building) {
                served = true;
                break;
            }
        }
        if (served)
            continue;
        for (VHComplexUnit* const citizen : citizens) {
            bool holds = false;
            for (const VHUnit* const target : citizen->mBuildTargets)
                holds = holds || target == building;
            if (!holds)
                continue;
            // A citizen busy with another build goal is left at it, and the building still counts
            // as served. One without a build goal has its queue cleared and is set to the idle
            // action.
            if (BuildGoalOf(citizen) == nullptr) {
                citizen->ClearGoalQueue(0);
                citizen->StartAction(kIdleAction);
                citizen->mUnitClass->ActionChanged(citizen);
            }
            served = true;
            break;
        }
        if (served)
            continue;
        VHComplexUnit* const builder = units->FindBuilderForTarget(
            building, static_cast<long>(building->mUnitClass->mUnitType));
        if (builder != nullptr)
            OrderBuild(builder, building, true);
    }
}

// Pays back resources 2 to 6 at the node's price, scaled for this player. It does not touch
// reservations, which belong to waiting requests.
void VHCPBuildManager::RefundCost(long classId)
{
    VHTechTreeNode* const node = NodeOfClass(classId);
    if (node == nullptr || mPlayer == nullptr)
        return;
    for (long resource = 2; resource <= 6; ++resource) {
        const long cost = mPlayer->ScaleCost(node->GetCost(resource, kVHCPFirstCitizenClass, 1.0f));
        mPlayer->AddResource(resource, cost);
    }
}

void VHCPBuildManager::CancelStalledBuilds()
{
    VHCPUnitManager* const units =
        mCivilizationManager != nullptr ? mCivilizationManager->mUnitManager : nullptr;
    if (units == nullptr)
        return;
    // Each pass takes the stalled builder off its build goal, so the citizens bound the passes.
    std::vector<VHComplexUnit*> citizens;
    units->GetCitizens(citizens);
    for (size_t pass = 0; pass <= citizens.size(); ++pass) {
        VHComplexUnit* const builder = units->FindStalledBuilder();
        VHUGBuildRepair* const goal = BuildGoalOf(builder);
        if (goal == nullptr)
            return;
        VHComplexUnit* const building = goal->GetSite();
        // The type and, below, the tile are read before the building is killed and the goal queue
        // cleared, as both are needed for the new request. If the goal has no building left,
        // nothing is queued or refunded and the builder is only set free.
        const long type = static_cast<long>(goal->mTargetType);
        if (building != nullptr) {
            const long epoch = EpochOfClass(type);
            if (epoch >= 0 && static_cast<size_t>(epoch) < mRequests.size()) {
                // The request comes back at the front with its site, and its cost is kept again.
                VHCPBuildRequest request{static_cast<uint64_t>(type),
                                         U2DPoint<long>(static_cast<long>(building->mTileX),
                                                        static_cast<long>(building->mTileY))};
                Reserve(request);
                mRequests.PushFront(static_cast<size_t>(epoch), request);
            }
            building->Kill(false, false, false);
            RefundCost(type);
        }
        builder->ClearGoalQueue(0);
        // The freed builder is sent towards the town center when one is set, and otherwise becomes
        // idle.
        if (HasTownCenter()) {
            builder->SetGoal(new VHUGLocation(static_cast<float>(mTownCenter.mX),
                                              static_cast<float>(mTownCenter.mY), 0.0f, false, true,
                                              false, 0.0f, false, 0),
                             false, 0);
            builder->StartAction(kPrepareToMove);
        } else {
            builder->StartAction(kIdleAction);
        }
        builder->mUnitClass->ActionChanged(builder);
    }
}

// Hands the foundation that a lost builder was working on to another citizen. It does nothing
// during shutdown, or when the unit had no build goal on a foundation.
void VHCPBuildManager::BuilderLost(VHComplexUnit* unit)
{
    if (UShutdownInProgress())
        return;
    VHUGBuildRepair* const goal = BuildGoalOf(unit);
    VHComplexUnit* const foundation = goal != nullptr ? goal->GetSite() : nullptr;
    if (foundation == nullptr || !foundation->IsFoundation() || mCivilizationManager == nullptr)
        return;
    const long type = static_cast<long>(foundation->mUnitClass->mUnitType);
    const U2DPoint<long> tile(static_cast<long>(foundation->mTileX),
                              static_cast<long>(foundation->mTileY));
    VHComplexUnit* const builder =
        mCivilizationManager->mUnitManager->FindBuilderForTile(tile, type);
    // The search can return the lost unit itself, which counts as finding nobody. The work then
    // waits at the front of its queue with the foundation's tile as its site.
    if (builder == nullptr || builder == unit) {
        PushFront(static_cast<long>(goal->mTargetType), tile);
        return;
    }
    VHUGBuildRepair* const order =
        new VHUGBuildRepair(static_cast<VHPlayer*>(builder->mPlayer), foundation, false);
    const VHUnitGoal* const current = builder->mCurrentGoal;
    // A gatherer's goal queue is not cleared when it gets the order, except for a plot. Any other
    // builder drops its goals first.
    if (current != nullptr && current->GetKind() == kVHGoalGather && type != kPlotClass) {
        builder->SetGoal(order, true, 0);
    } else {
        builder->ClearGoalQueue(0);
        builder->SetGoal(order, false, 0);
    }
    builder->StartAction(kMoveToRepairSite);
    builder->mUnitClass->ActionChanged(builder);
}

// Looks for a new builder for a building that still has hit points but no builders. If none is
// found, the building is removed, its cost refunded and its class queued again, apart from the
// exceptions below.
void VHCPBuildManager::BuildingAbandoned(VHComplexUnit* building)
{
    if (building == nullptr || building->mUnitClass == nullptr || building->mHitPoints <= 0 ||
        building->mBuilderCount != 0 || mCivilizationManager == nullptr)
        return;
    const long type = static_cast<long>(building->mUnitClass->mUnitType);
    const U2DPoint<long> tile(static_cast<long>(building->mTileX),
                              static_cast<long>(building->mTileY));
    VHComplexUnit* const builder =
        mCivilizationManager->mUnitManager->FindBuilderForTile(tile, type);
    if (builder != nullptr) {
        builder->OrderRepair(building);
        return;
    }
    // Buildings of these three types stay standing without a builder, with no refund and no new
    // request.
    if (type == 35 || type == 41 || type == 43)
        return;
    // A foundation of the wall being raised is the wall manager's: it hands its pieces to its
    // builders and gives a wall up on its own, and a wall piece queued again here would be a
    // building request with no site.
    const VHCPWallManager* const walls = mCivilizationManager->GetWallManager();
    if (walls != nullptr && walls->HoldsFoundation(building))
        return;
    building->Kill(false, false, false);
    RefundCost(type);
    // Forced, so neither a waiting request of the same class nor an unfinished building can block
    // it. The old tile is not passed on, so a new site is searched for.
    QueueBuilding(static_cast<unsigned long>(type), true, false);
}
