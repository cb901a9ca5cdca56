// How the path service puts a unit's path together and hands it over: the coarse route over path
// sub-sectors and the route waypoint goals it leaves, the short bounded path that lets the unit
// start at once, the tile search that continues it over later ticks, their rev budgets, and the
// re-joining of a finished long path to where the unit has got to meanwhile. Also the synchronous
// bounded searches of other game code and the waypoint merge of the classes' re-routing.
#include <cmath>
#include <cstring>

#include "VHAIAStarBoundedPathGoal.h"
#include "VHAIAStarPathfindingGoal.h"
#include "VHAIArea.h"
#include "VHAIContinentManager.h"
#include "VHAIPathGoalModifier.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

using RequestUnitPathFunction = void (*)(VHPathManager*, VHComplexUnit*, const U2DPoint<long>&,
                                         const U2DPoint<long>&, bool, long, bool,
                                         VHAIGraphPathGoalModifierBase*, bool);
using FindPathFunction = bool (*)(VHPathManager*, VHComplexUnit*, VHMap*, const U2DPoint<long>&,
                                  const U2DPoint<long>&, const U2DRectangle<long>&,
                                  std::vector<U2DPoint<long>>&, long, long,
                                  VHAIBoundedPathGoalModifierBase*, std::vector<U2DPoint<long>>*);
using FindBoundedPathFunction = bool (*)(VHPathManager*, VHComplexUnit*, VHMap*, long,
                                         const U2DPoint<long>&, const U2DPoint<long>&,
                                         std::vector<GE3DPoint>&, long, bool, bool*);
using TryShortPathFunction = bool (*)(VHPathManager*, VHComplexUnit*, VHMap*, long,
                                      const U2DPoint<long>&, U2DPoint<long>&);
using FinishFailedPathFunction = void (*)(VHPathManager*, VHPathManagerNode*);

// These entries are registered during static initialization. The public method of the same name
// calls whatever function its entry currently returns, so code that needs replaceable behaviour
// must call that method and not the Body. The Body functions take the manager as an explicit first
// argument, and their signatures must match the function types above, because Get casts to those
// types.
VHModOverridable* const sRequestUnitPath =
    gVHModOverridables.Add("VHPathManager::RequestUnitPath", kVHOverridableSimulation,
                           &VHPathManager::RequestUnitPathBody);
VHModOverridable* const sFindPath = gVHModOverridables.Add(
    "VHPathManager::FindPath", kVHOverridableSimulation, &VHPathManager::FindPathBody);
VHModOverridable* const sFindBoundedPath =
    gVHModOverridables.Add("VHPathManager::FindBoundedPath", kVHOverridableSimulation,
                           &VHPathManager::FindBoundedPathBody);
VHModOverridable* const sTryShortPath = gVHModOverridables.Add(
    "VHPathManager::TryShortPath", kVHOverridableSimulation, &VHPathManager::TryShortPathBody);
VHModOverridable* const sFinishFailedPath =
    gVHModOverridables.Add("VHPathManager::FinishFailedPath", kVHOverridableSimulation,
                           &VHPathManager::FinishFailedPathBody);

// Distances up to this limit count in full in ShortPathRevs; longer ones are divided by 20.
constexpr long kShortPathFirstTermLimit = 20;
// The three re-join values belong together: a window of 26 tiles to each side of the unit, a
// budget of 50 revs, and a meeting point at most 10 points into the long path.
constexpr long kRejoinWindow = 26;
constexpr long kRejoinRevs = 50;
constexpr uint64_t kRejoinPoints = 10;
// Upper bound for FindPath, which blocks its caller until the search ends.
constexpr long kSynchronousRevCap = 200;
constexpr uint64_t kGathererRepeatWindow = 4000;

// Brings a coordinate into 0 to side - 1. On a grid of side 100, -3 becomes 0 and 105 becomes 99;
// a side of 0 gives 0.
long ClampToGrid(const VHMap* map, long value)
{
    const long side = VHAIAStarGridSide(map);
    if (value < 0)
        return 0;
    return value >= side ? (side > 0 ? side - 1 : 0) : value;
}

// The bounded machine's window: the point plus and minus a margin on both axes, clamped.
void SetWindow(VHAIAStarBoundedMachine* machine, const VHMap* map, const U2DPoint<long>& centre,
               long margin)
{
    // SetSearchBounds takes top, left, right, bottom, with top the larger y. Near an edge the
    // window shrinks instead of shifting: centre x 10 with margin 26 spans 0 to 36.
    machine->mGoal.SetSearchBounds(
        ClampToGrid(map, centre.mY + margin), ClampToGrid(map, centre.mX - margin),
        ClampToGrid(map, centre.mX + margin), ClampToGrid(map, centre.mY - margin));
}

void AttachSeaModifier(VHAIAStarBoundedMachine* machine)
{
    VHAIBPGModifierSea* const sea = new VHAIBPGModifierSea();
    machine->mGoal.SetModifier(sea);
    // The creating reference is given up once the goal has the modifier, so the caller has nothing
    // to release.
    sea->Dereference();
}

// Handing a path to a unit empties its avoided-tile list.
void MarkPathTaken(VHComplexUnit* unit)
{
    if (unit != nullptr)
        unit->mAvoidTiles.clear();
}

// Euclidean distance cut to a whole number: an offset of (3, 4) gives 5, and (1, 1) gives 1. The
// rev budgets multiply this value, so equal tiles yield a budget of 0.
long StraightDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const double dx = static_cast<double>(a.mX - b.mX);
    const double dy = static_cast<double>(a.mY - b.mY);
    return static_cast<long>(std::sqrt(dx * dx + dy * dy));
}

VHAIPathSubSector* SubSectorAt(const U2DPoint<long>& tile)
{
    return gContinentManager != nullptr ? gContinentManager->GetPathSubSectorAt(tile) : nullptr;
}

// Ids index mPathSubSectors directly. Id 0 is refused like a negative one, and callers have to
// handle null.
VHAIPathSubSector* SubSectorByID(long id)
{
    if (gContinentManager == nullptr || id <= 0 ||
        static_cast<size_t>(id) >= gContinentManager->mPathSubSectors.size())
        return nullptr;
    return gContinentManager->mPathSubSectors[static_cast<size_t>(id)];
}

// The flag separates waypoints laid by route planning from other location goals, such as the final
// destination.
bool IsRouteWaypoint(VHUnitGoal* goal)
{
    const VHUGLocation* const location = VHAsLocationGoal(goal);
    return location != nullptr && location->mIsAutoWaypoint;
}

} // namespace

// ---- Unit paths ------------------------------------------------------------------------------

void VHPathManager::RequestUnitPath(VHComplexUnit* unit, const U2DPoint<long>& start,
                                    const U2DPoint<long>& goal, bool runNow, long maxRevs,
                                    bool planRoute, VHAIGraphPathGoalModifierBase* modifier,
                                    bool spare)
{
    sRequestUnitPath->Get<RequestUnitPathFunction>()(this, unit, start, goal, runNow, maxRevs,
                                                     planRoute, modifier, spare);
}

// Works in stages: an optional coarse route, then a short bounded path so that the unit can move
// at once, then a tile search from where the short path ended. With runNow the short path is
// skipped and the tile search gets no pass limit. A search that isn't done after its first run
// waits in mPaths; otherwise it is handed over and released here.
void VHPathManager::RequestUnitPathBody(VHPathManager* manager, VHComplexUnit* unit,
                                        const U2DPoint<long>& start, const U2DPoint<long>& goal,
                                        bool runNow, long maxRevs, bool planRoute,
                                        VHAIGraphPathGoalModifierBase* modifier, bool)
{
    // An unplaced unit has no tile to search from, so nothing is changed, not even its pending
    // paths.
    if (unit == nullptr || start.mX == kVHUnplacedTile || start.mY == kVHUnplacedTile)
        return;
    VHMap* const map = VHAIWorldMap();
    U2DPoint<long> s = VHMoveOntoMap(map, start);
    U2DPoint<long> g = VHMoveOntoMap(map, goal);
    bool routeBusy = false;
    if (planRoute) {
        const uint64_t player =
            unit->mPlayer != nullptr ? static_cast<uint64_t>(unit->mPlayer->mPlayerNumber) : 0;
        // This comes before AddHistory below. SetGraphRevs looks up the unit's latest history
        // entry, and with the order reversed it would find the present request and take it for a
        // repeat.
        manager->StartGraphPath(unit, start, g, &routeBusy, player, nullptr, kVHPathKindLand, -1,
                                modifier, runNow);
        // A route that finished at once may have made a route waypoint the current goal. The tile
        // search then aims at that waypoint instead of the distant destination.
        if (!routeBusy && IsRouteWaypoint(unit->mCurrentGoal)) {
            const VHUGLocation* const location = VHAsLocationGoal(unit->mCurrentGoal);
            g = U2DPoint<long>(static_cast<long>(location->mLocation.x),
                               static_cast<long>(location->mLocation.y));
        }
        // If the unit holds waypoints after route planning, they stay and no tile search is
        // started.
        if (!unit->mWaypoints.empty())
            return;
    }
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    // Being able to cross deep water is what selects the water kind; a unit without a class is
    // treated as land.
    const long kind =
        unitClass != nullptr && unitClass->CanMoveOnTerrain(nullptr, kVHAITerrainDeepWater)
            ? kVHPathKindWater
            : kVHPathKindLand;
    ++unit->mPathRequestCount;
    const VHPlayer* const owner = unit->mPlayer;
    // History is kept for units without an owner, of non-human players and of player 0, except for
    // detached units and those with a linked part. SetGraphRevs uses it to cut the budget of
    // repeated requests.
    if ((owner == nullptr || !owner->IsHuman() || owner->mPlayerNumber == 0) &&
        !unit->mAIDetached && unit->mLinkedPart == nullptr)
        manager->AddHistory(unit, goal);
    // Cancelling comes before the new node is queued, as it would otherwise hit the new search as
    // well.
    manager->CancelPaths(unit, false);
    if (runNow) {
        // While the route is still being searched there is no first waypoint to aim at.
        // FinishGraphPath requests the tile path once the route is there.
        if (planRoute && routeBusy)
            return;
    } else {
        U2DPoint<long> reached = g;
        // TryShortPath overwrites reached with the tile its path ended on. The long search starts
        // from that tile, so its points continue the short path instead of repeating it. When the
        // short search settled for a nearest tile, no long search follows.
        const bool settled = manager->TryShortPath(unit, map, kind, s, reached);
        s = reached;
        if ((planRoute && routeBusy) || settled)
            return;
    }
    VHPathManagerNode* const node = manager->NewNode();
    VHAIAStarMachineBase* const machine = manager->NewPathMachine(kind, map);
    machine->CancelSearch();
    machine->SetRevLimit(runNow ? -1 : static_cast<long>(kVHPathPassLimit));
    // A positive maxRevs from the caller replaces the budget worked out from the distance.
    if (maxRevs > 0)
        machine->SetMaxRevs(maxRevs);
    else
        manager->SetPathRevs(machine, unit, s, g);
    node->SetUnit(unit);
    node->mGoalTile = g;
    node->mPathMachine = machine;
    machine->SetStart(s);
    machine->SetGoal(static_cast<long>(g.mX), static_cast<long>(g.mY));
    // The requested goal and the unit exist only on the unit machine's goal, so another machine
    // type goes without them.
    VHAIAStarUnitMachine* const unitMachine = dynamic_cast<VHAIAStarUnitMachine*>(machine);
    if (unitMachine != nullptr) {
        unitMachine->mGoal.mRequestedGoal = g;
        unitMachine->mGoal.SetUnit(unit);
    }
    machine->mTarget = g;
    machine->mCornerRule = 1;
    machine->Run();
    // Still searching means the pass limit ended the run, not the search. The queued node now
    // holds the machine, so neither may be released here.
    if (machine->mSearching == 1) {
        node->mPasses = 1;
        manager->mPaths.push_back(node);
        return;
    }
    // FinishPath reads the points out of the machine, so the reset and both releases have to
    // follow it.
    manager->FinishPath(node);
    machine->Reset();
    manager->ReleasePathMachine(machine);
    manager->ReleaseNode(node);
}

// Searches the route over sub-sectors for a unit or for a request without one. The machine has one
// of two fates: it moves into a node in mAutoPaths while the search goes on, or it is released
// here after the result is delivered. busy, if given, tells the caller which happened.
void VHPathManager::StartGraphPath(VHComplexUnit* unit, const U2DPoint<long>& start,
                                   const U2DPoint<long>& goal, bool* busy, uint64_t player,
                                   VHAutoPathRequest* request, long kind, long maxRevs,
                                   VHAIGraphPathGoalModifierBase* modifier, bool runNow)
{
    bool searching = false;
    VHAIAStarGraphMachine* const machine = NewGraphMachine(kind);
    // A unit's earlier route searches are dropped, so that an outdated route can't arrive after
    // the new one.
    if (unit != nullptr)
        CancelAutoPaths(unit);
    machine->Reset();
    // With runNow no pass limit is set, as the caller wants the route within this call.
    if (!runNow)
        machine->SetRevLimit(static_cast<long>(kVHPathPassLimit));
    if (modifier != nullptr)
        machine->mGoal.SetModifier(modifier);
    VHMap* const map = VHAIWorldMap();
    const U2DPoint<long> s = VHMoveOntoMap(map, start);
    const U2DPoint<long> g = VHMoveOntoMap(map, goal);
    VHAIPathSubSector* const startSubSector = SubSectorAt(s);
    VHAIPathSubSector* const goalSubSector = SubSectorAt(g);
    if (startSubSector == nullptr || goalSubSector == nullptr) {
        // No analysis yet, or a tile outside every sub-sector: no route is searched. A unit goes
        // on with its tile search, a request completes with an empty route.
        if (request != nullptr) {
            request->mRoute.clear();
            request->mDone = true;
        }
        ReleaseGraphMachine(machine);
        if (busy != nullptr)
            *busy = false;
        return;
    }
    // The unit and the request's flags must be in the goal before SetGraphRevs runs, since it
    // reads both to choose the budget.
    machine->mGoal.SetUnit(unit);
    if (request != nullptr)
        std::memcpy(machine->mGoal.mFlags.mKinds, request->mFlags, kVHAutoPathFlagCount);
    machine->SetEnds(startSubSector, goalSubSector);
    machine->mGoal.mPlayerIndex = static_cast<int64_t>(player);
    if (maxRevs > 0)
        machine->SetMaxRevs(maxRevs);
    else
        SetGraphRevs(machine, s, g);
    machine->Run();
    searching = machine->mSearching == 1;
    if (busy != nullptr)
        *busy = searching;
    if (searching) {
        VHPathManagerNode* const node = NewNode();
        node->SetRequest(request);
        node->SetUnit(unit);
        node->mGraphMachine = machine;
        node->mGoalTile = g;
        node->mPasses = 1;
        mAutoPaths.push_back(node);
        return;
    }
    // The search is over, with or without a route; an empty or very short result is sorted out in
    // RequestUnitPaths.
    RequestUnitPaths(unit, request, machine);
    ReleaseGraphMachine(machine);
}

// Sets the route budget to the straight distance times a factor.
void VHPathManager::SetGraphRevs(VHAIAStarGraphMachine* machine, const U2DPoint<long>& start,
                                 const U2DPoint<long>& goal)
{
    const VHAIPathSubSector* const goalSubSector = SubSectorAt(goal);
    const long d = StraightDistance(start, goal);
    // The low factor applies when the goal has no sub-sector or one that may not be entered, where
    // a long search would be wasted.
    long factor = 40;
    if (goalSubSector != nullptr && machine->mGoal.mFlags.MayEnter(goalSubSector->mKind))
        factor = d < 16 ? 250 : (d < 81 ? 75 : (d < 161 ? 90 : 110));
    VHComplexUnit* const unit = machine->mGoal.mUnit;
    if (unit != nullptr && unit->mPlayer != nullptr &&
        VHComputerPlayers().HasComputerPlayer(unit->mPlayer) && unit->mIsCitizen) {
        const uint64_t now = static_cast<uint64_t>(VHSimulation().GetGameTime());
        // The subtraction is done only when it can't wrap around in unsigned arithmetic. A time of
        // 10000 gives a cutoff of 6000; up to 4000 the cutoff is the present time itself.
        const uint64_t cutoff = now > kGathererRepeatWindow ? now - kGathererRepeatWindow : now;
        for (const VHPathHistoryEntry& entry : mHistory) {
            // Stopping at the first old entry relies on mHistory being ordered newest first.
            if (entry.mTime < cutoff)
                break;
            if (entry.mUnitID != static_cast<int64_t>(unit->mUnitID))
                continue;
            // Only the unit's latest entry counts, because the loop ends after it. If it names the
            // same goal, the budget shrinks sharply: distance 100 gets 300 revs instead of 9000.
            if (entry.mGoalTile == goal)
                factor = 3;
            break;
        }
    }
    machine->SetMaxRevs(d * factor);
}

// Sets the tile search budget to the straight distance times a factor, which is high when start
// and goal share a continent or the unit can cross both land and water.
void VHPathManager::SetPathRevs(VHAIAStarMachineBase* machine, VHComplexUnit* unit,
                                const U2DPoint<long>& start, const U2DPoint<long>& goal)
{
    // Without a continent manager both ids stay 0 and compare equal, so the search gets the
    // generous factor.
    uint16_t startContinent = 0;
    uint16_t goalContinent = 0;
    if (gContinentManager != nullptr) {
        startContinent = gContinentManager->GetContinentID(static_cast<long>(start.mX),
                                                           static_cast<long>(start.mY));
        goalContinent = gContinentManager->GetContinentID(static_cast<long>(goal.mX),
                                                          static_cast<long>(goal.mY));
    }
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    const bool amphibious = unitClass != nullptr && unitClass->CanMoveOnTerrain(unit, 0) &&
                            unitClass->CanMoveOnTerrain(unit, kVHAITerrainDeepWater);
    const long h = StraightDistance(start, goal);
    long factor = 40;
    // Distance 10 gives 3750 revs, 50 gives 7000 and 100 gives 14500. Between different
    // continents, 50 gives just 2000 for a unit that isn't amphibious.
    if (amphibious || startContinent == goalContinent)
        factor = h < 16 ? 375 : (h <= 80 ? 140 : 145);
    machine->SetMaxRevs(h * factor);
}

// Delivers a finished route, either as a list of locations to a request or as waypoint goals in
// the unit's queue 0. The ids are treated as running from the goal back to the start, so both
// branches reverse them.
void VHPathManager::RequestUnitPaths(VHComplexUnit* unit, VHAutoPathRequest* request,
                                     VHAIAStarGraphMachine* machine)
{
    std::vector<long> ids;
    machine->GetPath(ids);
    const size_t n = ids.size();
    if (unit == nullptr) {
        if (request == nullptr)
            return;
        request->mRoute.clear();
        // Walking from the back puts the route in travel order. Ids without a sub-sector are left
        // out, and mDone is set last, once the list is complete.
        for (size_t i = n; i-- > 0;) {
            const VHAIPathSubSector* const subSector = SubSectorByID(ids[i]);
            if (subSector != nullptr)
                request->mRoute.push_back(subSector->mLocation);
        }
        request->mDone = true;
        return;
    }
    VHUnitGoal* const current = unit->mCurrentGoal;
    if (current != nullptr)
        current->mPathPlanned = true;
    bool push = true;
    bool firstFlag = true;
    const VHUGLocation* const location = VHAsLocationGoal(current);
    if (location != nullptr) {
        firstFlag = location->mForcedMove;
    } else if (current != nullptr && current->mKind == kVHGoalAttackUnit &&
               !current->mPlayerInitiated) {
        // An attack goal that the player didn't start keeps its place at index 0 and the waypoints
        // go in behind it, which is done only if the queue already has a second goal.
        if (unit->GetQueueGoals(0).size() < 2)
            return;
        push = false;
    }
    if (push) {
        if (unit->GetNumGoalQueues() == 0)
            return;
        const VHGoalSequence& goals = unit->GetQueueGoals(0);
        // A route waypoint at the back means that a route is already in the queue, and a second
        // one isn't stacked on it.
        if (goals.empty() || IsRouteWaypoint(goals.back()))
            return;
    }
    if (n < 2 || unit->mTile == nullptr)
        return;
    const bool baseFlag = current != nullptr && current->mPlayerInitiated;
    bool pushed = false;
    // The last two ids, at the start end of the route, get no waypoint. Five ids yield waypoints
    // for indices 0 to 2; two ids yield none.
    for (size_t i = 0; i + 2 < n; ++i) {
        const VHAIPathSubSector* const subSector = SubSectorByID(ids[i]);
        if (subSector == nullptr)
            continue;
        // Half a tile is added to aim at the tile's centre. The new goal inherits from the current
        // one whether the player initiated it and, for a location goal, whether the move is
        // forced.
        VHUGLocation* const waypoint =
            new VHUGLocation(static_cast<float>(subSector->mLocation.mX) + 0.5f,
                             static_cast<float>(subSector->mLocation.mY) + 0.5f, 0.0f, baseFlag,
                             firstFlag, false, 0.0f, true, 0);
        if (push) {
            unit->SetGoal(waypoint, true, 0);
            pushed = true;
        } else {
            // Inserting at a fixed index reverses the order: A, B and C inserted in turn stand as
            // C, B, A from index 1 on, so the waypoint nearest the start comes first of them.
            unit->mGoalQueues[0].Insert(1, waypoint);
            unit->RefreshGoals();
            unit->RefreshActiveGoal();
        }
    }
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
    // Only waypoints set through SetGoal start the move action; those inserted behind an attack
    // leave the unit's action alone.
    if (pushed) {
        unit->StartAction(kVHActionPrepareToMove);
        if (unit->GetUnitClass() != nullptr)
            unit->GetUnitClass()->ActionChanged(unit);
    }
}

// Completes a route search that ran over several ticks. Once the waypoints are laid, the unit
// gives up its provisional path and requests a tile path to the current one. If no route waypoint
// is current, it keeps what it has.
void VHPathManager::FinishGraphPath(VHPathManagerNode* node)
{
    VHComplexUnit* const unit = node->mUnit;
    RequestUnitPaths(unit, node->mRequest, node->mGraphMachine);
    if (unit == nullptr || unit->mTile == nullptr || !IsRouteWaypoint(unit->mCurrentGoal))
        return;
    const VHUGLocation* const location = VHAsLocationGoal(unit->mCurrentGoal);
    const U2DPoint<long> target = VHPathTileOf(location->mLocation);
    unit->DropPath();
    // planRoute is false, since the route has just been laid and planning it again would lead
    // straight back here.
    RequestUnitPath(unit, VHAIUnitTile(unit), target, false, -1, false, nullptr, false);
}

// ---- The short path and the hand-overs ---------------------------------------------------------

bool VHPathManager::TryShortPath(VHComplexUnit* unit, VHMap* map, long kind,
                                 const U2DPoint<long>& start, U2DPoint<long>& goal)
{
    return sTryShortPath->Get<TryShortPathFunction>()(this, unit, map, kind, start, goal);
}

// Runs a small bounded search to its end and gives the unit the result. On return goal holds the
// tile the search reached, and the result is true if the search settled for a nearest tile.
bool VHPathManager::TryShortPathBody(VHPathManager* manager, VHComplexUnit* unit, VHMap* map,
                                     long kind, const U2DPoint<long>& start, U2DPoint<long>& goal)
{
    VHPathManagerNode* const node = manager->NewNode();
    VHAIAStarBoundedMachine* const machine = manager->PrepareBoundedMachine(map);
    if (kind == kVHPathKindWater)
        AttachSeaModifier(machine);
    machine->mGoal.SetUnit(unit);
    node->SetUnit(unit);
    node->mPathMachine = machine;
    node->mGoalTile = goal;
    machine->SetStart(start);
    machine->SetGoal(goal);
    machine->mTarget = goal;
    const long dx = static_cast<long>(start.mX - goal.mX);
    const long dy = static_cast<long>(start.mY - goal.mY);
    const long d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
    // The number of waiting searches goes into the budget. For distance 30 with 2 waiting, that is
    // 30 / 20 + 2 + 4 = 7 revs.
    const long revs = ShortPathRevs(d, static_cast<long>(manager->mPaths.size()));
    machine->SetMaxRevs(revs);
    // The window follows the budget, with one tile to spare: 7 revs give 8 tiles on each side of
    // the start.
    SetWindow(machine, map, start, revs + 1);
    machine->Run();
    // Read before the hand-over: a re-join inside it may reuse the bounded machine.
    const bool settled = machine->mGoal.mNearestTaken != 0;
    const U2DPoint<long> reached = machine->mTarget;
    manager->FinishPath(node);
    goal = reached;
    // FinishFailedPath can be replaced through its overridable; clearing here empties the avoided
    // tiles whichever function ran.
    MarkPathTaken(unit);
    // The machine is reset but not released, because it is the manager's shared bounded machine.
    machine->Reset();
    manager->ReleaseNode(node);
    return settled;
}

// Adds a distance term and a queue term. With nothing waiting, distance 20 gives 24 and 21 gives
// 5. The queue term rises to 14 at 10 waiting searches, then stays at 11.
long VHPathManager::ShortPathRevs(long distance, long waiting)
{
    // The first term drops from 20 to 1 between the distances 20 and 21.
    return (distance <= kShortPathFirstTermLimit ? distance : distance / 20) +
           (waiting < 11 ? waiting + 4 : 11);
}

// Chooses the hand-over from two flags of the machine's goal. A search that accepts a nearest tile
// but didn't need one goes to FinishFoundPath. All others go to FinishFailedPath, including those
// that arrived without the accept flag and machines of neither type, so that branch doesn't mean
// there are no points.
void VHPathManager::FinishPath(VHPathManagerNode* node)
{
    VHAIAStarMachineBase* const machine = node->mPathMachine;
    uint8_t acceptNearest = 0;
    uint8_t nearestTaken = 0;
    if (VHAIAStarBoundedMachine* const bounded = dynamic_cast<VHAIAStarBoundedMachine*>(machine)) {
        acceptNearest = bounded->mGoal.mAcceptNearest;
        nearestTaken = bounded->mGoal.mNearestTaken;
    } else if (VHAIAStarUnitMachine* const tile = dynamic_cast<VHAIAStarUnitMachine*>(machine)) {
        acceptNearest = tile->mGoal.mAcceptNearest;
        nearestTaken = tile->mGoal.mNearestTaken;
    }
    if (acceptNearest == 1 && nearestTaken == 0)
        FinishFoundPath(node);
    else
        FinishFailedPath(node);
}

void VHPathManager::FinishFoundPath(VHPathManagerNode* node)
{
    VHComplexUnit* const unit = node->mUnit;
    if (unit == nullptr)
        return;
    std::vector<GE3DPoint> points;
    node->mPathMachine->GetPoints(points);
    unit->TakePath(points, false);
    MarkPathTaken(unit);
    unit->SnapLastWaypoint();
}

void VHPathManager::FinishFailedPath(VHPathManagerNode* node)
{
    sFinishFailedPath->Get<FinishFailedPathFunction>()(this, node);
}

// Hands a finished path to a unit that may have moved since the request. The list a runs from the
// goal back to the start, so its last points are the ones closest to the unit. The steps are to
// trim what the unit has already passed, then take the path directly, or bridge to it with a small
// search, or else put the unit's remaining waypoints in front of it.
void VHPathManager::FinishFailedPathBody(VHPathManager* manager, VHPathManagerNode* node)
{
    VHComplexUnit* const unit = node->mUnit;
    if (unit == nullptr)
        return;
    std::vector<GE3DPoint> a;
    // Points and kind are copied out first, because the re-join below prepares the shared bounded
    // machine, which may be the one this node holds.
    node->mPathMachine->GetPoints(a);
    const int64_t finishedKind = node->mPathMachine->mKind;
    const U2DPoint<long> own = VHAIUnitTile(unit);
    const size_t w = unit->mWaypoints.size();
    MarkPathTaken(unit);
    if (w >= 1 && a.size() > w) {
        // Looks as many points into the path as the unit has waypoints left: 30 points and 6
        // waypoints give a[24]. A squared distance up to 2 means the same tile or one of its eight
        // neighbours, and only then is trimming tried.
        const U2DPoint<long> p = VHPathTileOf(a[a.size() - w]);
        const long dx = static_cast<long>(own.mX - p.mX);
        const long dy = static_cast<long>(own.mY - p.mY);
        if (dx * dx + dy * dy <= 2)
            manager->TrimPath(unit, a);
    }
    VHAIAStarBoundedMachine* machine = nullptr;
    bool joined = false;
    // This must be read after the trim, since a successful TrimPath drops the unit's path.
    bool takeLong = unit->mWaypoints.empty();
    // A path of at most 4 points isn't worth a bridge if the unit's next waypoint is within one
    // tile, diagonals included.
    if (!takeLong && a.size() <= 4) {
        if (a.empty()) {
            takeLong = true;
        } else {
            const U2DPoint<long> next = VHPathTileOf(unit->mWaypoints.front().mPoint);
            const long dx = static_cast<long>(next.mX - own.mX);
            const long dy = static_cast<long>(next.mY - own.mY);
            takeLong = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
        }
    }
    if (!takeLong) {
        VHMap* const map = VHAIWorldMap();
        machine = manager->PrepareBoundedMachine(map);
        // The list can't be empty here, as an empty one set takeLong above, so m is 1 to 10 and
        // the index is valid. With 30 points the bridge aims at a[20].
        const uint64_t m = a.size() < kRejoinPoints ? a.size() : kRejoinPoints;
        const U2DPoint<long> target = VHPathTileOf(a[a.size() - m]);
        SetWindow(machine, map, own, kRejoinWindow);
        machine->SetMaxRevs(kRejoinRevs);
        if (finishedKind == kVHPathKindWater)
            AttachSeaModifier(machine);
        machine->mGoal.SetUnit(unit);
        // Accepting the nearest tile lets the search end somewhere useful even if the meeting
        // point can't be reached.
        machine->mGoal.mAcceptNearest = 1;
        machine->SetStart(own);
        machine->SetGoal(target);
        machine->Run();
        std::vector<GE3DPoint> b;
        machine->GetPoints(b);
        std::vector<GE3DPoint> c;
        // Needs both a path and an end on exactly the meeting tile. With 30 points and m = 10, c
        // holds a[0] to a[19] followed by the bridge.
        if (machine->mGoal.mNoPath == 0 && JoinPaths(a, b, &c, m)) {
            unit->DropPath();
            unit->TakePath(c, true);
            joined = true;
        } else if (a.empty()) {
            joined = true; // the unit gets nothing
        } else if (!b.empty()) {
            const U2DPoint<long> end = VHPathTileOf(b[0]);
            const size_t first = a.size() < kRejoinPoints ? a.size() : kRejoinPoints;
            for (size_t i = first; i-- > 0;) {
                if (VHPathTileOf(a[i]) != end)
                    continue;
                // A match at index i keeps the points before it: with 30 points and i = 4, k is 26
                // and a[0] to a[3] stay. The loop ends at the first match, whether or not the join
                // works.
                if (JoinPaths(a, b, &c, a.size() - i)) {
                    unit->DropPath();
                    unit->TakePath(c, true);
                    joined = true;
                }
                break;
            }
        }
    }
    // No bridge was made or needed, so the long path is taken whole, with the unit's own remaining
    // waypoints added at its start end.
    if (!joined) {
        manager->AppendWaypoints(unit, a);
        unit->TakePath(a, true);
    }
    if (machine != nullptr)
        machine->Reset();
    unit->SnapLastWaypoint();
    // The goal is told last, when the unit's waypoints are final.
    if (unit->mCurrentGoal != nullptr)
        unit->mCurrentGoal->PathTaken(unit);
}

// ---- Point lists -----------------------------------------------------------------------------

bool VHPathManager::TrimPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points)
{
    const size_t k =
        unit->mWaypoints.size() < points.size() ? unit->mWaypoints.size() : points.size();
    GE3DPoint position;
    unit->GetPosition(position);
    const U2DPoint<long> own = VHPathTileOf(position);
    // Searches from the start end down to index k + 1 for the tile the unit stands on. With 30
    // points and 6 waypoints, that covers indices 29 to 7.
    for (size_t i = points.size(); i-- > k + 1;) {
        if (VHPathTileOf(points[i]) != own)
            continue;
        // The matching point goes too, as the unit is already there: a match at 25 leaves points 0
        // to 24. The unit's old path is dropped because the trimmed list continues from its
        // position.
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i), points.end());
        unit->DropPath();
        return true;
    }
    return false;
}

void VHPathManager::AppendWaypoints(VHComplexUnit* unit, std::vector<GE3DPoint>& points)
{
    // If the trim succeeds, the list already starts at the unit and its old waypoints must not be
    // added.
    if (unit == nullptr || TrimPath(unit, points))
        return;
    const std::deque<VHComplexUnitWaypoint>& waypoints = unit->mWaypoints;
    if (!points.empty() && !waypoints.empty()) {
        const GE3DPoint& last = waypoints.back().mPoint;
        // The unit's last waypoint is often the tile where the long search began, so it is added
        // only if it lies on a different tile than the final point.
        if (VHPathTileOf(last) != VHPathTileOf(points.back()))
            points.push_back(last);
    }
    // Waypoints run from the unit onwards and points the opposite way, so they are copied
    // backwards: w0, w1, w2 add w1 and then w0 after the last one. The size test keeps the
    // subtraction from wrapping on an empty list.
    for (size_t i = waypoints.size() >= 2 ? waypoints.size() - 1 : 0; i-- > 0;)
        points.push_back(waypoints[i].mPoint);
    // Dropping comes last because waypoints refers to the unit's own list, which had to be copied
    // first.
    if (!points.empty())
        unit->DropPath();
}

// Replaces the last k points of a with b, provided that b ends on the tile of a[a.size() - k].
// With 30 points, k = 10 and 6 points in b, the result has 20 + 6 = 26, and the shared tile comes
// from b. The result is appended to out; on failure out is left untouched, so the caller can try
// again with the same list.
bool VHPathManager::JoinPaths(const std::vector<GE3DPoint>& a, const std::vector<GE3DPoint>& b,
                              std::vector<GE3DPoint>* out, uint64_t k)
{
    if (out == nullptr || b.empty() || k == 0 || k > a.size())
        return false;
    if (VHPathTileOf(a[a.size() - k]) != VHPathTileOf(b[0]))
        return false;
    out->reserve(out->size() + a.size() + b.size());
    out->insert(out->end(), a.begin(), a.end() - static_cast<std::ptrdiff_t>(k));
    out->insert(out->end(), b.begin(), b.end());
    return true;
}

void VHPathManager::MergeWaypoints(std::vector<GE3DPoint>& points,
                                   std::deque<VHComplexUnitWaypoint>& waypoints, bool)
{
    // Looks for the last waypoint whose tile occurs in points and appends the waypoints after it,
    // in their own order. If w2 of w0 to w4 matches, w3 and w4 are added. Without a match points
    // stays as it is, and waypoints is never changed.
    for (size_t j = waypoints.size(); j-- > 0;) {
        const U2DPoint<long> tile = VHPathTileOf(waypoints[j].mPoint);
        bool found = false;
        for (size_t i = points.size(); i-- > 0 && !found;)
            found = VHPathTileOf(points[i]) == tile;
        if (!found)
            continue;
        for (size_t i = j + 1; i < waypoints.size(); ++i)
            points.push_back(waypoints[i].mPoint);
        return;
    }
}

// ---- Synchronous searches --------------------------------------------------------------------

bool VHPathManager::FindPath(VHComplexUnit* unit, VHMap* map, const U2DPoint<long>& start,
                             const U2DPoint<long>& goal, const U2DRectangle<long>& rectangle,
                             std::vector<U2DPoint<long>>& path, long kind, long maxRevs,
                             VHAIBoundedPathGoalModifierBase* modifier,
                             std::vector<U2DPoint<long>>* explored)
{
    return sFindPath->Get<FindPathFunction>()(this, unit, map, start, goal, rectangle, path, kind,
                                              maxRevs, modifier, explored);
}

bool VHPathManager::FindPathBody(VHPathManager* manager, VHComplexUnit* unit, VHMap* map,
                                 const U2DPoint<long>& start, const U2DPoint<long>& goal,
                                 const U2DRectangle<long>& rectangle,
                                 std::vector<U2DPoint<long>>& path, long kind, long maxRevs,
                                 VHAIBoundedPathGoalModifierBase* modifier,
                                 std::vector<U2DPoint<long>>* explored)
{
    path.clear();
    const U2DPoint<long> s = VHMoveOntoMap(map, start);
    const U2DPoint<long> g = VHMoveOntoMap(map, goal);
    VHAIAStarBoundedMachine* const machine = manager->PrepareBoundedMachine(map);
    // A caller's modifier takes the place of the sea modifier, so a water search that passes its
    // own must handle water in it.
    if (modifier != nullptr)
        machine->mGoal.SetModifier(modifier);
    else if (kind == kVHPathKindWater)
        AttachSeaModifier(machine);
    machine->mGoal.SetUnit(unit);
    machine->SetStart(s);
    machine->SetGoal(g);
    machine->mGoal.mRequestedGoal = g;
    machine->mTarget = g;
    // The budget never exceeds 200. A maxRevs of 50 is kept and 500 becomes 200. Otherwise
    // SetPathRevs writes its value into the machine, from where it is read back and capped: a
    // distance of 3 at factor 40 keeps 120.
    long revs = kSynchronousRevCap;
    if (maxRevs > 0) {
        revs = maxRevs < kSynchronousRevCap ? maxRevs : kSynchronousRevCap;
    } else {
        if (unit != nullptr)
            manager->SetPathRevs(machine, unit, s, g);
        else
            machine->SetMaxRevs(kSynchronousRevCap);
        revs = machine->GetMaxRevs();
        if (revs > kSynchronousRevCap)
            revs = kSynchronousRevCap;
    }
    machine->SetMaxRevs(revs);
    // A rectangle without width or height stands for no limit from the caller, and a window around
    // the start is used instead: 201 tiles to each side for 200 revs.
    if (rectangle.mLeft == rectangle.mRight || rectangle.mTop == rectangle.mBottom)
        SetWindow(machine, map, s, revs + 1);
    else
        machine->mGoal.SetSearchBounds(rectangle.mTop, rectangle.mLeft, rectangle.mRight,
                                       rectangle.mBottom);
    machine->Run();
    // The path is filled in even if the search fell short, so the return value must decide whether
    // it leads to the goal.
    if (explored != nullptr)
        machine->GetPath(path, *explored);
    else
        machine->GetPath(path);
    // Has to be read before Reset, as it is part of the machine's search state.
    const bool arrived = machine->mGoal.mNoPath == 0;
    machine->Reset();
    return arrived;
}

bool VHPathManager::FindBoundedPath(VHComplexUnit* unit, VHMap* map, long kind,
                                    const U2DPoint<long>& start, const U2DPoint<long>& goal,
                                    std::vector<GE3DPoint>& points, long range, bool flag,
                                    bool* reached)
{
    return sFindBoundedPath->Get<FindBoundedPathFunction>()(this, unit, map, kind, start, goal,
                                                            points, range, flag, reached);
}

// Searches within range of the start and appends the path to points only on arrival. range serves
// both as the window's margin and as the rev budget, so raising it widens the area and the effort
// together.
bool VHPathManager::FindBoundedPathBody(VHPathManager* manager, VHComplexUnit* unit, VHMap* map,
                                        long kind, const U2DPoint<long>& start,
                                        const U2DPoint<long>& goal, std::vector<GE3DPoint>& points,
                                        long range, bool, bool* reached)
{
    bool arrived = false;
    const U2DPoint<long> s = VHMoveOntoMap(map, start);
    const U2DPoint<long> g = VHMoveOntoMap(map, goal);
    VHAIAStarBoundedMachine* const machine = manager->PrepareBoundedMachine(map);
    SetWindow(machine, map, s, range);
    if (kind == kVHPathKindWater)
        AttachSeaModifier(machine);
    machine->CancelSearch();
    machine->SetMaxRevs(range);
    machine->SetStart(s);
    machine->SetGoal(g);
    machine->mGoal.mRequestedGoal = g;
    // As with runNow in RequestUnitPathBody, -1 takes away the pass limit, so the search isn't
    // split over ticks.
    machine->SetRevLimit(-1);
    machine->mGoal.SetUnit(unit);
    machine->mGoal.mWideBlockers = 1;
    machine->Run();
    std::vector<GE3DPoint> found;
    machine->GetPoints(found);
    // Arrival is judged by the target tile the machine ended with, compared with the goal after it
    // was moved onto the map.
    if (machine->mTarget == g) {
        arrived = true;
        // The machine's points run from the goal back, so copying them in reverse gives the caller
        // travel order. What points already held stays in front.
        for (size_t i = found.size(); i-- > 0;)
            points.push_back(found[i]);
    }
    machine->mGoal.ReleaseModifier();
    machine->Reset();
    if (reached != nullptr)
        *reached = arrived;
    return arrived;
}

// Expects a machine that is already prepared, with its window and any modifier set. It doesn't
// reset the machine, so the caller can still read the points and has to do the reset. Since a
// nearest tile is accepted, the path may end short of the goal.
bool VHPathManager::RunBoundedPath(VHAIAStarBoundedMachine* machine, VHComplexUnit* unit,
                                   const U2DPoint<long>& start, const U2DPoint<long>& goal,
                                   long maxRevs)
{
    machine->SetMaxRevs(maxRevs);
    machine->mGoal.SetUnit(unit);
    machine->mGoal.mAcceptNearest = 1;
    machine->SetStart(start);
    machine->SetGoal(goal);
    machine->Run();
    return machine->mGoal.mNoPath == 0;
}
