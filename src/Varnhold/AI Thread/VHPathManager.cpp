// The path service's queues, pools, per-tick work, cancel, complete and query operations, the
// request history with the stuck-unit watch, the continent rebuild schedule and the out-of-sync
// dump. How a unit's path is put together and handed over is in VHPathAssembly.cpp.
#include "VHPathManager.h"

#include <cmath>
#include <cstring>

#include "VHAIAStarBoundedPathGoal.h"
#include "VHAIAStarPathfindingGoal.h"
#include "VHAIContinentManager.h"
#include "VHAIPathGoalModifier.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

using RequestPendingPathsFunction = void (*)(VHPathManager*, VHMap*);
using NewPathMachineFunction = VHAIAStarMachineBase* (*)(VHPathManager*, long, VHMap*);

// RequestPendingPaths fetches its function through this entry on each call, so the body must keep
// the signature named by RequestPendingPathsFunction.
VHModOverridable* const sRequestPendingPaths =
    gVHModOverridables.Add("VHPathManager::RequestPendingPaths", kVHOverridableSimulation,
                           &VHPathManager::RequestPendingPathsBody);
VHModOverridable* const sNewPathMachine = gVHModOverridables.Add(
    "VHPathManager::NewPathMachine", kVHOverridableSimulation, &VHPathManager::NewPathMachineBody);

// History and stuck-unit watch timings (game ms) and the counter that reports a unit.
constexpr uint64_t kHistoryPruneInterval = 10000;
constexpr uint64_t kRegionPruneInterval = 30000;
// Shorter than the prune interval, so requests from the earlier part of an interval are dropped
// without being counted.
constexpr uint64_t kHistoryWindow = 5500;
constexpr uint64_t kStrandedCount = 8;
constexpr uint64_t kRebuildRetry = 100;

uint64_t Now()
{
    return static_cast<uint64_t>(VHSimulation().GetGameTime());
}

int64_t UnitID(const VHComplexUnit* unit)
{
    return unit != nullptr ? static_cast<int64_t>(unit->mUnitID) : 0;
}

// The machine's per-pass limit grows by one while it is at most 31 (the unlimited -1 stays).
template <class Machine>
void GrowRevLimit(Machine* machine)
{
    // The unsigned cast turns -1 into the largest value, so one comparison rules out both the
    // unlimited case and limits already at the budget.
    const long limit = machine->GetRevLimit();
    if (static_cast<unsigned long>(limit) <= static_cast<unsigned long>(kVHPathTickBudget - 1))
        machine->SetRevLimit(limit + 1);
}

} // namespace

VHAutoPathRequest::VHAutoPathRequest(int64_t id, uint64_t player, const U2DPoint<long>& start,
                                     const U2DPoint<long>& goal, const uint8_t* flags)
    : mStartTile(start), mGoalTile(goal), mPlayer(player), mID(id), mDone(false)
{
    // The flags are copied, so the caller's array need not outlive the request.
    if (flags != nullptr)
        std::memcpy(mFlags, flags, kVHAutoPathFlagCount);
}

// The node holds one counted reference to its unit until ReleaseUnit, so the unit stays referenced
// while its search waits in a queue.
void VHPathManagerNode::SetUnit(VHComplexUnit* unit)
{
    ReleaseUnit();
    mUnit = unit;
    if (unit != nullptr)
        unit->Reference();
}

void VHPathManagerNode::ReleaseUnit()
{
    if (mUnit != nullptr)
        mUnit->Release();
    mUnit = nullptr;
}

void VHPathManagerNode::SetRequest(VHAutoPathRequest* request)
{
    ReleaseRequest();
    mRequest = request;
    if (request != nullptr)
        request->Reference();
}

void VHPathManagerNode::ReleaseRequest()
{
    if (mRequest != nullptr)
        mRequest->Dereference();
    mRequest = nullptr;
}

// The machine pointers are only forgotten here, not released. Whoever retires a node must hand its
// machine back first, or the machine is lost.
void VHPathManagerNode::Clear()
{
    ReleaseUnit();
    ReleaseRequest();
    mGoalTile = U2DPoint<long>();
    mPathMachine = nullptr;
    mGraphMachine = nullptr;
    mPasses = 0;
}

U2DPoint<long> VHPathTileOf(const GE3DPoint& point)
{
    // Floor and not a plain cast, because a cast rounds towards zero: -0.5 belongs to tile -1, not
    // to tile 0.
    return U2DPoint<long>(static_cast<long>(std::floor(point.x)),
                          static_cast<long>(std::floor(point.y)));
}

// Returns the tile unchanged when it is on the map, when there is no map, or when no closest tile
// is found, so the result is not guaranteed to lie on the map.
U2DPoint<long> VHMoveOntoMap(const VHMap* map, const U2DPoint<long>& tile)
{
    if (map == nullptr || map->GetTileAtLocation(tile) != nullptr)
        return tile;
    // The half steps aim at the tile's centre, so the closest-tile lookup does not start from a
    // corner shared with its neighbours.
    const GE3DPoint point(static_cast<float>(tile.mX) + 0.5f, static_cast<float>(tile.mY) + 0.5f,
                          0.0f);
    long x = tile.mX;
    long y = tile.mY;
    if (map->GetClosestTile(&point, &x, &y) == nullptr)
        return tile;
    return U2DPoint<long>(x, y);
}

VHPathManager::VHPathManager()
{
    mNodePool.SetSize(250, 1, 0);
}

VHPathManager::~VHPathManager()
{
    Clear();
}

// ---- Nodes and machines ------------------------------------------------------------------------

VHPathManagerNode* VHPathManager::NewNode()
{
    VHPathManagerNode* const node = mNodePool.New();
    // A pooled node can still hold the request of its last use; clearing it gives that reference
    // up before the node is filled again.
    node->Clear();
    return node;
}

void VHPathManager::ReleaseNode(VHPathManagerNode* node)
{
    if (node == nullptr)
        return;
    // The request reference stays in the pooled node until the node is taken again.
    node->ReleaseUnit();
    mNodePool.Delete(node);
}

VHAIAStarMachineBase* VHPathManager::NewPathMachine(long kind, VHMap* map)
{
    return sNewPathMachine->Get<NewPathMachineFunction>()(this, kind, map);
}

VHAIAStarMachineBase* VHPathManager::NewPathMachineBody(VHPathManager* manager, long kind,
                                                        VHMap* map)
{
    VHAIAStarUnitMachine* machine = nullptr;
    if (!manager->mFreePathMachines.empty()) {
        // Only the last idle machine is looked at.
        machine = manager->mFreePathMachines.back();
        manager->mFreePathMachines.pop_back();
        // A machine is built for one map. An idle one from another map is deleted, and a new one
        // is made below.
        if (machine->mMap != map) {
            machine->Reset();
            delete machine;
            machine = nullptr;
        }
    }
    if (machine == nullptr) {
        machine = new VHAIAStarUnitMachine(map);
        machine->mKind = kVHPathKindLand;
    }
    // Idle machines lose their modifier on release, so only the water kind has to set one and a
    // reused machine does not keep an earlier sea rule.
    if (kind == kVHPathKindWater) {
        VHAIPathGoalModifierSea* const sea = new VHAIPathGoalModifierSea();
        machine->mGoal.SetModifier(sea);
        // Gives up the reference from creation, leaving the modifier to the machine's goal.
        sea->Dereference();
    }
    machine->mKind = kind;
    return machine;
}

void VHPathManager::ReleasePathMachine(VHAIAStarMachineBase* machine)
{
    // The cast also gives null for a null machine, so callers need no check of their own.
    VHAIAStarUnitMachine* const unitMachine = dynamic_cast<VHAIAStarUnitMachine*>(machine);
    if (unitMachine == nullptr)
        return; // the bounded machine stays with the manager
    // The search state is cleared before the machine is either pooled or deleted, so both ways out
    // start from an idle machine.
    unitMachine->Reset();
    unitMachine->mSearching = 0;
    if (mFreePathMachines.size() >= kVHMaxFreePathMachines) {
        delete unitMachine;
        return;
    }
    // An idle machine must not keep a modifier or a unit referenced while it waits in the free
    // list.
    unitMachine->mGoal.ReleaseModifier();
    unitMachine->mGoal.SetUnit(nullptr);
    mFreePathMachines.push_back(unitMachine);
}

VHAIAStarGraphMachine* VHPathManager::NewGraphMachine(long kind)
{
    // The machine's arrays are sized by the number of sub-sector slots plus one: 40 slots give 41,
    // and no continent manager gives 1.
    const int64_t size = gContinentManager != nullptr
                             ? static_cast<int64_t>(gContinentManager->mPathSubSectors.size()) + 1
                             : 1;
    VHAIAStarGraphMachine* machine = nullptr;
    // A rebuild can change the number of slots and leave idle machines with the wrong size. They
    // are deleted one by one until a fitting one turns up or the list is empty.
    while (!mFreeGraphMachines.empty()) {
        VHAIAStarGraphMachine* const candidate = mFreeGraphMachines.back();
        mFreeGraphMachines.pop_back();
        if (candidate->VHAIAStarGraphMachineBase::mArraySize == size) {
            machine = candidate;
            break;
        }
        delete candidate;
    }
    if (machine == nullptr)
        machine = new VHAIAStarGraphMachine(static_cast<long>(size));
    machine->mKind = kind;
    return machine;
}

void VHPathManager::ReleaseGraphMachine(VHAIAStarGraphMachine* machine)
{
    if (machine == nullptr)
        return;
    machine->Reset();
    machine->mSearching = 0;
    if (mFreeGraphMachines.size() >= kVHMaxFreeGraphMachines) {
        delete machine;
        return;
    }
    machine->mGoal.ReleaseModifier();
    machine->mGoal.SetUnit(nullptr);
    mFreeGraphMachines.push_back(machine);
}

VHAIAStarBoundedMachine* VHPathManager::PrepareBoundedMachine(VHMap* map)
{
    // One bounded machine is kept and reused for as long as the map stays the same. It remains the
    // manager's property, so callers must not delete it.
    if (mBoundedMachine != nullptr && mBoundedMachine->mMap == map)
        return mBoundedMachine;
    if (mBoundedMachine != nullptr) {
        mBoundedMachine->Reset();
        delete mBoundedMachine;
    }
    mBoundedMachine = new VHAIAStarBoundedMachine(map);
    mBoundedMachine->mKind = kVHPathKindBounded;
    mBoundedMachine->mCornerRule = 1;
    return mBoundedMachine;
}

void VHPathManager::RunToEnd(VHAIAStarMachineBase* machine)
{
    // With the limit at -1 a single run goes on until the search ends, instead of stopping after a
    // per-tick share.
    machine->SetRevLimit(-1);
    machine->Run();
}

void VHPathManager::RunToEnd(VHAIAStarGraphMachine* machine)
{
    machine->SetRevLimit(-1);
    machine->Run();
}

// ---- Queries, cancels and completions ------------------------------------------------------------

VHPathManagerNode* VHPathManager::FindPath(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return nullptr;
    for (VHPathManagerNode* const node : mPaths)
        if (node->mUnit == unit)
            return node;
    return nullptr;
}

bool VHPathManager::IsPathDone(VHComplexUnit* unit)
{
    // Also true for a null unit and for one that never asked for a path, since only the queue is
    // looked at.
    return FindPath(unit) == nullptr;
}

bool VHPathManager::HasAutoPath(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return false;
    for (const VHPathManagerNode* const node : mAutoPaths)
        if (node->mUnit == unit)
            return true;
    return false;
}

bool VHPathManager::GetPathGoal(VHComplexUnit* unit, U2DPoint<long>& goal)
{
    // The return value is true when the unit has no queued path, and the goal is then a default
    // point; false means the goal was filled in.
    goal = U2DPoint<long>();
    const VHPathManagerNode* const node = FindPath(unit);
    if (node == nullptr)
        return true;
    goal = node->mGoalTile;
    return false;
}

void VHPathManager::CancelPaths(VHComplexUnit* unit, bool alsoRoute)
{
    // This runs before the null check, but a null unit matches no route search there.
    if (alsoRoute)
        CancelAutoPaths(unit);
    if (unit == nullptr)
        return;
    for (auto it = mPaths.begin(); it != mPaths.end(); ++it) {
        VHPathManagerNode* const node = *it;
        if (node->mUnit != unit)
            continue;
        // Erasing invalidates the iterator, so the loop must end with this entry; only the first
        // match is removed.
        mPaths.erase(it);
        ReleasePathMachine(node->mPathMachine);
        ReleaseNode(node);
        return;
    }
}

void VHPathManager::CompletePath(VHComplexUnit* unit)
{
    // The route search is finished and handed over first, since that hand-over may queue the very
    // path that the loop below completes.
    if (!mAutoPaths.empty())
        CancelAutoPath(unit);
    if (unit == nullptr)
        return;
    for (auto it = mPaths.begin(); it != mPaths.end(); ++it) {
        VHPathManagerNode* const node = *it;
        if (node->mUnit != unit)
            continue;
        // Out of the queue before the hand-over, which calls into the unit.
        mPaths.erase(it);
        // The path is run to its end here, however much of the tick budget that takes, because the
        // hand-over needs a finished search.
        RunToEnd(node->mPathMachine);
        FinishPath(node);
        ReleasePathMachine(node->mPathMachine);
        ReleaseNode(node);
        // A route search still queued for the unit, or queued by the hand-over, is dropped without
        // being handed over.
        CancelAutoPaths(unit);
        return;
    }
}

void VHPathManager::CompleteAutoPath(VHAutoPathRequest* request)
{
    // A request that has already left the queue is not found, and the call does nothing.
    if (VHPathManagerNode* const node = TakeAutoPath(request, nullptr))
        FinishAutoPath(node);
}

void VHPathManager::CancelAutoPathRequest(UReferenceCounter* request)
{
    if (VHPathManagerNode* const node = TakeAutoPath(request, nullptr))
        DropAutoPath(node);
}

void VHPathManager::CancelAutoPath(VHComplexUnit* unit)
{
    // Unlike CancelAutoPaths, this runs the route search to its end and hands the result over
    // before the node is dropped.
    if (VHPathManagerNode* const node = TakeAutoPath(nullptr, unit))
        FinishAutoPath(node);
}

void VHPathManager::CancelAutoPaths(VHComplexUnit* unit)
{
    if (VHPathManagerNode* const node = TakeAutoPath(nullptr, unit))
        DropAutoPath(node);
}

// Removes the first matching node and passes it to the caller, who must give it to FinishAutoPath
// or DropAutoPath. A request, when given, decides the match alone and the unit is ignored.
VHPathManagerNode* VHPathManager::TakeAutoPath(const UReferenceCounter* request,
                                               const VHComplexUnit* unit)
{
    // Without this check a null unit would match a node queued without a unit, as RequestPath
    // queues them, and take a stranger's search.
    if (request == nullptr && unit == nullptr)
        return nullptr;
    for (auto it = mAutoPaths.begin(); it != mAutoPaths.end(); ++it) {
        VHPathManagerNode* const node = *it;
        const bool match = request != nullptr
                               ? static_cast<const UReferenceCounter*>(node->mRequest) == request
                               : node->mUnit == unit;
        if (match) {
            mAutoPaths.erase(it);
            return node;
        }
    }
    return nullptr;
}

void VHPathManager::CompleteAutoPaths()
{
    // A hand-over may queue another route search (a unit's next leg): it is completed in turn.
    while (!mAutoPaths.empty()) {
        VHPathManagerNode* const node = mAutoPaths.front();
        mAutoPaths.pop_front();
        FinishAutoPath(node);
    }
}

void VHPathManager::FinishAutoPath(VHPathManagerNode* node)
{
    // The order matters: the search must end before the hand-over reads it, and the machine goes
    // back to the pool only after that.
    RunToEnd(node->mGraphMachine);
    FinishGraphPath(node);
    DropAutoPath(node);
}

void VHPathManager::DropAutoPath(VHPathManagerNode* node)
{
    ReleaseGraphMachine(node->mGraphMachine);
    ReleaseNode(node);
}

bool VHPathManager::RequestGroupPath(VHComplexUnit* unit, const U2DPoint<long>& start,
                                     const U2DPoint<long>& goal, uint64_t player, long kind,
                                     long maxRevs, VHAIGraphPathGoalModifierBase* modifier,
                                     bool runNow)
{
    bool busy = false;
    StartGraphPath(unit, start, goal, &busy, player, nullptr, kind, maxRevs, modifier, runNow);
    return busy;
}

VHAutoPathRequest* VHPathManager::RequestPath(uint64_t player, const U2DPoint<long>& start,
                                              const U2DPoint<long>& goal, const VHCPASGFlags& flags,
                                              long kind, long maxRevs,
                                              VHAIGraphPathGoalModifierBase* modifier, bool runNow)
{
    // The caller receives the request and must dereference it when done, as VHHasPathToTarget
    // does. The busy flag is not passed on, so the outcome is read from the request itself.
    VHAutoPathRequest* const request =
        new VHAutoPathRequest(mNextRequestID, player, start, goal, flags.mKinds);
    ++mNextRequestID;
    bool busy = false;
    StartGraphPath(nullptr, start, goal, &busy, player, request, kind, maxRevs, modifier, runNow);
    return request;
}

void VHPathManager::RequestPendingPaths(VHMap* map)
{
    sRequestPendingPaths->Get<RequestPendingPathsFunction>()(this, map);
}

void VHPathManager::RequestPendingPathsBody(VHPathManager* manager, VHMap* map)
{
    // A saved state takes the place of the pending list, which is then thrown away unread.
    if (manager->mSavedState != nullptr) {
        manager->RestoreSavedState(map);
        manager->mPendingPaths.clear();
        return;
    }
    for (size_t i = manager->mPendingPaths.size(); i-- > 0;) {
        // Taken as a copy, so changes to the list during the request below cannot alter the entry
        // in use.
        const VHPathManagerPending entry = manager->mPendingPaths[i];
        RTSUnit* const found = gWorld != nullptr
                                   ? gWorld->GetUnit(static_cast<unsigned long>(entry.mUnitID))
                                   : nullptr;
        VHComplexUnit* const unit = dynamic_cast<VHComplexUnit*>(found);
        // Pending entries name units by ID, so a unit that no longer exists, or is of another
        // type, is skipped.
        if (unit == nullptr)
            continue;
        unit->DropPath();
        const VHUGLocation* const location = VHAsLocationGoal(unit->mCurrentGoal);
        // A route is planned only for a unit that has a goal, and not when that goal is an
        // automatic waypoint, which is already a step of a route.
        const bool planRoute =
            unit->mCurrentGoal != nullptr && !(location != nullptr && location->mIsAutoWaypoint);
        manager->RequestUnitPath(
            unit, U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)),
            entry.mGoalTile, false, -1, planRoute, nullptr, false);
    }
    manager->mPendingPaths.clear();
}

// ---- The per-tick work ---------------------------------------------------------------------------

void VHPathManager::UpdateQueue(std::deque<VHPathManagerNode*>& queue, bool graph)
{
    // The queue must not be empty on entry, since its front is taken before any test; Update
    // checks this.
    int64_t spent = 0;
    do {
        // The node leaves the queue before it is finished: the hand-over calls into the unit,
        // which may request or cancel searches and so change the queue.
        VHPathManagerNode* const node = queue.front();
        queue.pop_front();
        int64_t revs = 0;
        bool searching = false;
        if (graph) {
            VHAIAStarGraphMachine* const machine = node->mGraphMachine;
            machine->Run();
            // Read now, because the machine may be reset and pooled before the count is added to
            // the total.
            revs = machine->mPassRevs;
            searching = machine->mSearching == 1;
            if (searching)
                GrowRevLimit(machine);
        } else {
            VHAIAStarMachineBase* const machine = node->mPathMachine;
            machine->Run();
            revs = machine->mPassRevs;
            searching = machine->mSearching == 1;
            if (searching)
                GrowRevLimit(machine);
        }
        ++node->mPasses;
        if (searching) {
            // An unfinished search goes to the back with a slightly larger limit, so the others
            // get their turn and long searches speed up with each pass.
            queue.push_back(node);
        } else if (graph) {
            FinishGraphPath(node);
            ReleaseGraphMachine(node->mGraphMachine);
            ReleaseNode(node);
        } else {
            FinishPath(node);
            ReleasePathMachine(node->mPathMachine);
            ReleaseNode(node);
        }
        // The budget is tested after a node has run, so a tick can overshoot it. With a budget of
        // 32, two nodes that spend 20 each both run, and the loop stops at 40.
        spent += revs;
    } while (!queue.empty() && spent < kVHPathTickBudget);
}

void VHPathManager::Update()
{
    // Route searches go first, so a path that their hand-over queues can already be worked on in
    // this tick. Each queue has a budget of its own.
    if (!mAutoPaths.empty())
        UpdateQueue(mAutoPaths, true);
    if (!mPaths.empty()) {
        const uint64_t now = Now();
        UpdateQueue(mPaths, false);
        // Pruning takes place only on ticks that began path work; with an empty path queue both
        // deadlines simply pass and are met on the next busy tick.
        if (now >= mNextHistoryPrune) {
            if (!mHistory.empty())
                PruneHistory(now);
            mNextHistoryPrune = now + kHistoryPruneInterval;
        }
        // Comes after the history prune, so counts added in this tick are already included.
        if (now >= mNextRegionPrune) {
            if (!mRegions.empty())
                PruneRegions();
            mNextRegionPrune = now + kRegionPruneInterval;
        }
    }
    UpdateRegions();
}

// ---- History and the stuck-unit watch ----------------------------------------------------------

void VHPathManager::AddHistory(VHComplexUnit* unit, const U2DPoint<long>& goal)
{
    VHPathHistoryEntry entry;
    entry.mGoalTile = goal;
    entry.mUnitID = UnitID(unit);
    entry.mTime = Now();
    // New entries go to the front, which keeps the history sorted from newest to oldest;
    // PruneHistory relies on that order.
    mHistory.push_front(entry);
}

void VHPathManager::PruneHistory(uint64_t now)
{
    // At 12000 the cutoff is 6500. Up to 5500 the cutoff is the current time itself, so entries
    // stamped up to then are not counted.
    const uint64_t cutoff = now > kHistoryWindow ? now - kHistoryWindow : now;
    if (!VHGameLayer().IsLoadingSavedGame()) {
        struct Record
        {
            U2DPoint<long> mGoalTile;
            int64_t mUnitID;
            uint64_t mTime;
            uint64_t mCount;
        };
        std::vector<Record> records;
        for (const VHPathHistoryEntry& entry : mHistory) {
            // Entries are sorted by time, so all those after the first old one are at least as
            // old.
            if (entry.mTime <= cutoff)
                break;
            bool found = false;
            for (size_t i = records.size(); i-- > 0;) {
                if (records[i].mUnitID == entry.mUnitID &&
                    records[i].mGoalTile == entry.mGoalTile) {
                    ++records[i].mCount;
                    found = true;
                    break;
                }
            }
            if (!found)
                records.push_back({entry.mGoalTile, entry.mUnitID, entry.mTime, 1});
        }
        for (size_t i = records.size(); i-- > 0;) {
            const Record& record = records[i];
            // A single request for a goal is normal; only a repeated request for the same goal
            // within the window is a sign of being stuck.
            if (record.mCount < 2)
                continue;
            // Indexing creates an empty pointer for a new unit, which is filled right below.
            // PruneRegions dereferences these pointers without a check, so none may stay null.
            std::unique_ptr<VHPathRegionCounts>& counts = mRegions[record.mUnitID];
            if (!counts)
                counts = std::make_unique<VHPathRegionCounts>();
            const auto found = counts->find(record.mGoalTile);
            // The first window stores its full count and each later one adds just one: 6 requests
            // followed by two more windows with repeats give 8, enough to report the unit.
            if (found == counts->end())
                (*counts)[record.mGoalTile] = record.mCount;
            else
                ++found->second;
        }
    }
    // Cleared even while a saved game loads, so no entry is counted twice.
    mHistory.clear();
}

void VHPathManager::PruneRegions()
{
    // The counts are kept in this case and judged at a later prune.
    if (VHGameLayer().IsLoadingSavedGame())
        return;
    std::vector<int64_t> stranded;
    for (const auto& entry : mRegions) {
        for (const auto& count : *entry.second) {
            if (count.second >= kStrandedCount) {
                // One goal over the limit is enough, and stopping here lists the unit only once.
                stranded.push_back(entry.first);
                break;
            }
        }
    }
    // The IDs are already copied out, so the counts can go before the calls below reach the units
    // and players. Units under the limit also start again from zero.
    FreeRegions();
    for (size_t i = stranded.size(); i-- > 0;) {
        RTSUnit* const found =
            gWorld != nullptr ? gWorld->GetUnit(static_cast<unsigned long>(stranded[i])) : nullptr;
        VHComplexUnit* const unit = dynamic_cast<VHComplexUnit*>(found);
        if (unit == nullptr)
            continue;
        // Cancelled before the player is told, so a new path requested in response is not removed
        // again.
        CancelPaths(unit, true);
        if (unit->mPlayer != nullptr)
            unit->mPlayer->UnitStranded(unit);
    }
}

// ---- Continent rebuilds --------------------------------------------------------------------------

void VHPathManager::SetRegionUpdates(bool pending, bool immediate)
{
    // Asking again while an update is pending changes nothing: the time is not pushed back, and an
    // immediate request does not bring it forward.
    if (pending == mRegionUpdatesPending)
        return;
    if (pending) {
        const double speed = gWorld != nullptr ? static_cast<double>(gWorld->mGameSpeed) : 1.0;
        // The delay scales with the game speed: 10000 ms at speed 1 and 20000 ms at speed 2. An
        // immediate update still waits until the game time has moved on by 1.
        mRegionUpdateTime =
            immediate ? Now() + 1 : Now() + static_cast<uint64_t>(std::llround(speed * 10000.0));
    }
    mRegionUpdatesPending = pending;
}

void VHPathManager::UpdateRegions()
{
    // A rebuild waits until no route search is queued, because their machines are sized by the
    // current sub-sectors and their results refer to them.
    if (!mRegionUpdatesPending || Now() < mRegionUpdateTime || !mAutoPaths.empty())
        return;
    // Without a continent manager there is nothing to rebuild, so the update counts as done.
    const bool done = gContinentManager == nullptr || gContinentManager->Rebuild();
    if (done)
        mRegionUpdatesPending = false;
    else
        mRegionUpdateTime = Now() + kRebuildRetry;
}

// ---- Life cycle ----------------------------------------------------------------------------------

void VHPathManager::Reset()
{
    if (mBoundedMachine != nullptr) {
        mBoundedMachine->Reset();
        delete mBoundedMachine;
        mBoundedMachine = nullptr;
    }
    // Queued nodes go first, since releasing them moves their machines into the free lists that
    // FreeMachines then empties. The node pool is released only after the nodes are back in it.
    FreePaths();
    FreeMachines();
    FreeRegions();
    mHistory.clear();
    mNodePool.Release();
    mNodePool.SetSize(50, 50, 2);
    mNextHistoryPrune = mNextRegionPrune = 0;
    // Request IDs start again from 0, so they are unique only between two resets.
    mNextRequestID = 0;
    mRegionUpdateTime = 0;
    mRegionUpdatesPending = false;
}

// The final teardown, also run by the destructor. Unlike Reset it does not size the node pool
// again or set the timers back, so the manager is not made ready for another game here.
void VHPathManager::Clear()
{
    if (mBoundedMachine != nullptr) {
        mBoundedMachine->Reset();
        delete mBoundedMachine;
        mBoundedMachine = nullptr;
    }
    FreePaths();
    FreeMachines();
    FreeRegions();
    mHistory.clear();
    mNodePool.DumpStats(true);
    mNodePool.Release();
    // These pools are shared by the storage classes and not owned by one machine, so they are
    // freed only after the machines that draw on them are gone.
    VHAIAStarGraphStorage::FreeNodePool();
    VHAIAStarStorage::FreeNodePool();
}

// Drops the queued searches without a hand-over, so units and requests get no result from them.
void VHPathManager::FreePaths()
{
    while (!mPaths.empty()) {
        VHPathManagerNode* const node = mPaths.front();
        mPaths.pop_front();
        ReleasePathMachine(node->mPathMachine);
        ReleaseNode(node);
    }
    while (!mAutoPaths.empty()) {
        VHPathManagerNode* const node = mAutoPaths.front();
        mAutoPaths.pop_front();
        ReleaseGraphMachine(node->mGraphMachine);
        ReleaseNode(node);
    }
}

void VHPathManager::FreeMachines()
{
    while (!mFreePathMachines.empty()) {
        VHAIAStarUnitMachine* const machine = mFreePathMachines.back();
        mFreePathMachines.pop_back();
        // Reset comes before deletion, as everywhere a machine is destroyed here.
        machine->Reset();
        delete machine;
    }
    while (!mFreeGraphMachines.empty()) {
        VHAIAStarGraphMachine* const machine = mFreeGraphMachines.back();
        mFreeGraphMachines.pop_back();
        machine->Reset();
        delete machine;
    }
}

void VHPathManager::FreeRegions()
{
    mRegions.clear();
}

// ---- The out-of-sync dump ------------------------------------------------------------------------

void VHPathManager::DumpOutOfSynch(std::FILE* file)
{
    if (file == nullptr)
        return;
    std::fprintf(file, "OUT OF SYNCH DUMP: Pathfinding Information\nOUT OF SYNCH "
                       "DUMP:----------------------------------\n");
    const size_t slots =
        gContinentManager != nullptr ? gContinentManager->mPathSubSectors.size() : 0;
    std::fprintf(file, "OUT OF SYNCH DUMP: Path SubSectors: %zu\n", slots);
    // Runs from the last slot down to slot 1 and leaves slot 0 out: 5 slots print 4, 3, 2 and 1.
    // With no slots the test fails at once, before the wrapped index is used.
    for (size_t i = slots; i-- > 1;) {
        const VHAIPathSubSector* const subSector = gContinentManager->mPathSubSectors[i];
        if (subSector == nullptr)
            continue;
        std::fprintf(file, "OUT OF SYNCH DUMP: PathSubSector[%d] with center point: %ld,%ld\n",
                     static_cast<int>(subSector->mID), static_cast<long>(subSector->mLocation.mX),
                     static_cast<long>(subSector->mLocation.mY));
    }
    std::fprintf(file, "OUT OF SYNCH DUMP: Paths In progress: %zu\n", mPaths.size());
    long index = 0;
    for (const VHPathManagerNode* const node : mPaths) {
        // The type and counters printed below are read from the unit machine, so a queued machine
        // of another type gets only a notice.
        VHAIAStarUnitMachine* const machine =
            dynamic_cast<VHAIAStarUnitMachine*>(node->mPathMachine);
        if (machine != nullptr) {
            std::fprintf(file, "OUT OF SYNCH DUMP:\n");
            std::fprintf(file, "OUT OF SYNCH DUMP: Paths Queue[%ld]: \n", index);
            std::fprintf(file,
                         "OUT OF SYNCH DUMP: Path for Unit: %ld to (%ld,%ld) has been queued %ld "
                         "time.\n",
                         static_cast<long>(UnitID(node->mUnit)),
                         static_cast<long>(node->mGoalTile.mX),
                         static_cast<long>(node->mGoalTile.mY), static_cast<long>(node->mPasses));
            std::fprintf(file,
                         "OUT OF SYNCH DUMP: Revs completed: %ld. Tile Cap is: %ld Pathfinder Type "
                         "is: %ld\n",
                         static_cast<long>(machine->mRevs), machine->GetMaxRevs(),
                         static_cast<long>(machine->mKind));
        } else {
            std::fprintf(file,
                         "OUT OF SYNCH DUMP: !!! UNKNOWN PATHFINDER! Can't Dynamic cast it!\n");
        }
        // Counted for unknown machines too, so the printed index matches the place in the queue.
        ++index;
    }
    std::fprintf(file, "OUT OF SYNCH DUMP: Graphs In progress: %zu\n", mAutoPaths.size());
    index = 0;
    for (const VHPathManagerNode* const node : mAutoPaths) {
        // Route nodes store the concrete machine type, so a null check takes the place of the cast
        // used for paths.
        VHAIAStarGraphMachine* const machine = node->mGraphMachine;
        if (machine != nullptr) {
            std::fprintf(file, "OUT OF SYNCH DUMP:\n");
            std::fprintf(file, "OUT OF SYNCH DUMP: AutoPaths Queue[%ld]: \n", index);
            std::fprintf(file,
                         "OUT OF SYNCH DUMP: AutoPath for Unit: %ld to (%ld,%ld) has been queued "
                         "%ld time.\n",
                         static_cast<long>(UnitID(node->mUnit)),
                         static_cast<long>(node->mGoalTile.mX),
                         static_cast<long>(node->mGoalTile.mY), static_cast<long>(node->mPasses));
            std::fprintf(file, "OUT OF SYNCH DUMP: Revs completed: %ld. Tile Cap is: %ld\n",
                         static_cast<long>(machine->mRevs), machine->GetMaxRevs());
        } else {
            std::fprintf(file,
                         "OUT OF SYNCH DUMP: !!! UNKNOWN GraphFinder! Can't Dynamic cast it!\n");
        }
        ++index;
    }
}
