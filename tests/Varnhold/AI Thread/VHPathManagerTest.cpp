/*
 * Drives the path manager through whole requests on small drawn maps and checks what it hands to
 * units, what it keeps waiting and how it spends its search budget. A tile search turns into
 * waypoints on the unit, while a route search over sub-sectors turns into waypoint goals in the
 * unit's queue or fills a counted request object. What a request cannot finish stays in mPaths or
 * mAutoPaths, and Update carries it on tick by tick. Time is the simulation's mTime, which the
 * tests set by hand to reach the prune and rebuild moments. World, analysis and manager are
 * declared in that order, so the manager is destroyed first.
 */
#include "VHPathManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "VHAIAStarBoundedPathGoal.h"
#include "VHAIAStarPathfindingGoal.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIGraphPathGoalModifier.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHCPASGFlags.h"
#include "VHDbDataRoot.h"
#include "VHGameLayerHost.h"
#include "VHUGLocation.h"
#include "VHUnitTestGoal.h"

namespace {

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::Dump;
using VHAIPathTest::Land;
using VHAIPathTest::OpenRoutes;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using Manager = VHAIPathTest::InstalledPathManager;

// Front to back is walking order here, so front() is the next step and back() the end of the path.
// The lists given to the path operations further down run the other way.
std::vector<U2DPoint<long>> WaypointTiles(const VHComplexUnit* unit)
{
    std::vector<U2DPoint<long>> tiles;
    for (const VHComplexUnitWaypoint& waypoint : unit->mWaypoints)
        tiles.push_back(VHPathTileOf(waypoint.mPoint));
    return tiles;
}

// Every waypoint a step of at most one tile on each axis from the one before, starting beside
// the unit's tile.
bool IsContinuous(const VHComplexUnit* unit)
{
    // Starting from the unit's own tile also catches a gap before the first waypoint. An empty
    // list passes, so tests that need a path assert separately that there is one.
    U2DPoint<long> previous(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    for (const U2DPoint<long>& tile : WaypointTiles(unit)) {
        const long dx = static_cast<long>(tile.mX - previous.mX);
        const long dy = static_cast<long>(tile.mY - previous.mY);
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1)
            return false;
        previous = tile;
    }
    return true;
}

// Puts a location goal in front of queue 0 without starting it.
VHUGLocation* GiveLocationGoal(VHComplexUnit* unit, const U2DPoint<long>& tile,
                               bool routeWaypoint = false)
{
    // The half tile puts the goal in the middle of its tile. The pointer is returned so that a
    // test can later tell this goal from the waypoint goals added around it.
    VHUGLocation* const goal =
        new VHUGLocation(static_cast<float>(tile.mX) + 0.5f, static_cast<float>(tile.mY) + 0.5f,
                         0.0f, true, false, false, 0.0f, routeWaypoint, 0);
    unit->mGoalQueues[0].Add(goal);
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
    return goal;
}

// Installs itself as the global host for its own lifetime and takes itself out again when it goes.
// Every player then counts as a computer player, whichever number a unit was placed with.
class ComputerPlayers : public VHComputerPlayerHost
{
public:
    ComputerPlayers() { VHSetComputerPlayerHost(this); }
    ~ComputerPlayers() override { VHSetComputerPlayerHost(nullptr); }
    bool HasComputerPlayer(VHPlayer*) override { return true; }
};

// Tells the manager that a saved game is loading for as long as the object lives, so the scope it
// is declared in bounds the state.
class LoadingGame : public VHGameLayerHost
{
public:
    LoadingGame() { VHSetGameLayerHost(this); }
    ~LoadingGame() override { VHSetGameLayerHost(nullptr); }
    bool IsLoadingSavedGame() override { return true; }
};

} // namespace

TEST(VHPathManagerTest, ARequestRunAtOnceOnOpenLandGivesTheWholePathInWalkingOrder)
{
    PathWorld world(Land(20, 5));
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 2);
    // The first flag runs the search to its end inside the call, and -1 is the tile cap left
    // unset. With the route flag off, only tiles are searched and no waypoint goals are made.
    manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(15, 2), true, -1, false, nullptr,
                            false);
    EXPECT_TRUE(manager.IsPathDone(unit));
    std::vector<U2DPoint<long>> expected;
    // The tile the unit stands on is not a waypoint: the list begins at column 2 and holds 14
    // tiles.
    for (long c = 2; c <= 15; ++c)
        expected.push_back(world.Tile(c, 2));
    EXPECT_EQ(WaypointTiles(unit), expected);
    ASSERT_FALSE(unit->mWaypoints.empty());
    // Waypoints lie at tile centres, hence the half.
    EXPECT_FLOAT_EQ(unit->mWaypoints.front().mPoint.x,
                    static_cast<float>(world.Tile(2, 2).mX) + 0.5f);
    EXPECT_EQ(unit->mPathRequestCount, 1);
}

TEST(VHPathManagerTest, ABuildingOnTheGoalEndsThePathBesideIt)
{
    PathWorld world(Land(20, 6), {"", "", "             H"});
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 2);
    manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(14, 2), true, -1, false, nullptr,
                            false);
    ASSERT_FALSE(unit->mWaypoints.empty());
    // The house covers columns 13 and 14 of rows 2 and 3; the path ends on a tile next to the goal.
    const U2DPoint<long> end = world.Ascii(VHPathTileOf(unit->mWaypoints.back().mPoint));
    EXPECT_TRUE(end.mX >= 13 && end.mX <= 15 && end.mY >= 1 && end.mY <= 3)
        << end.mX << "," << end.mY;
    // Of the nine tiles round the goal the house takes four, which leaves (13, 1), (14, 1), (15,
    // 1), (15, 2) and (15, 3) as ends.
    EXPECT_FALSE(end.mX >= 13 && end.mX <= 14 && end.mY >= 2 && end.mY <= 3);
    EXPECT_TRUE(IsContinuous(unit));
}

TEST(VHPathManagerTest, AQueuedSearchSpreadsOverTicksWithAGrowingPassLimit)
{
    // A cliff wall with a gap at the far end makes the search wander.
    Rows terrain = Land(60, 12);
    // Stops one row short, so rows 0 to 10 are closed at column 30 and row 11 is the only way
    // through. A unit on row 4 first runs straight at the wall, which costs many passes.
    for (size_t row = 0; row + 1 < terrain.size(); ++row)
        terrain[row][30] = '#';
    PathWorld world(terrain);
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 4);
    const U2DPoint<long> goal = world.Tile(58, 4);
    manager.RequestUnitPath(unit, world.Tile(1, 4), goal, false, -1, false, nullptr, false);
    // The short path is handed over at once; the long search waits.
    EXPECT_FALSE(unit->mWaypoints.empty());
    EXPECT_TRUE(IsContinuous(unit));
    VHPathManagerNode* const node = manager.FindPath(unit);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->mPasses, 1u);
    EXPECT_EQ(node->mPathMachine->GetRevLimit(), 15);
    U2DPoint<long> pathGoal;
    // False means that the search still waits, and the point then holds its goal. Once nothing
    // waits the answer is true and the point is cleared, as checked at the end of this test.
    EXPECT_FALSE(manager.GetPathGoal(unit, pathGoal));
    EXPECT_EQ(pathGoal, goal);

    // One waiting search: passes with the limits 15, 16 and 17 (15 + 16 < 32), then 18.
    manager.Update();
    ASSERT_EQ(manager.FindPath(unit), node);
    // One pass at the request and three in this tick. Each pass in the tick raises the limit by
    // one, which takes it from 15 to 18.
    EXPECT_EQ(node->mPasses, 4u);
    EXPECT_EQ(node->mPathMachine->GetRevLimit(), 18);
    const std::string dump = Dump(manager);
    EXPECT_NE(dump.find("has been queued 4 time.\n"), std::string::npos) << dump;

    // Starts at 1 because one Update has already run. The cap of 200 makes a search that never
    // ends fail the test and not hang it.
    long ticks = 1;
    while (!manager.IsPathDone(unit) && ticks < 200) {
        manager.Update();
        ++ticks;
    }
    EXPECT_TRUE(manager.IsPathDone(unit));
    EXPECT_GT(ticks, 2);
    EXPECT_TRUE(manager.GetPathGoal(unit, pathGoal));
    EXPECT_EQ(pathGoal, U2DPoint<long>());
    ASSERT_FALSE(unit->mWaypoints.empty());
    EXPECT_EQ(VHPathTileOf(unit->mWaypoints.back().mPoint), goal);
    EXPECT_TRUE(IsContinuous(unit));
}

TEST(VHPathManagerTest, RevBudgetsAtTheDistanceThresholds)
{
    struct Case
    {
        long distance;
        long tileFactor;
        long routeFactor;
    };
    // The factors change between 15 and 16, 80 and 81, and 160 and 161 tiles. The budget does not
    // simply grow with distance: 15 tiles get 15 * 375 = 5625 revs, 16 tiles only 16 * 140 = 2240.
    const Case cases[] = {{15, 375, 250}, {16, 140, 75},  {80, 140, 75},
                          {81, 145, 90},  {160, 145, 90}, {161, 145, 110}};
    VHAIContinentManager analysis;
    // The grid is 200 wide so that the farthest goal, at x = 161, still lies on it.
    analysis.SetContinentGrid(200, 200);
    analysis.CreatePathSectors(7);
    gContinentManager = &analysis;
    Manager manager;
    for (const Case& c : cases) {
        const U2DPoint<long> start(0, 0);
        const U2DPoint<long> goal(c.distance, 0);
        VHAIAStarUnitMachine tile(nullptr);
        manager.SetPathRevs(&tile, nullptr, start, goal);
        EXPECT_EQ(tile.GetMaxRevs(), c.distance * c.tileFactor) << c.distance;

        VHAIPathSubSector* const subSector = analysis.CreateSubSector(1, {goal});
        ASSERT_NE(subSector, nullptr);
        VHAIAStarGraphMachine route(1);
        manager.SetGraphRevs(&route, start, goal);
        // A unit's route: the permission bytes are still clear.
        EXPECT_EQ(route.GetMaxRevs(), c.distance * 40) << c.distance;
        // Setting the byte moves the same route from 40 per tile to the factor in the table: at 16
        // tiles from 640 revs to 1200.
        route.mGoal.mFlags.mKinds[1] = 1;
        manager.SetGraphRevs(&route, start, goal);
        EXPECT_EQ(route.GetMaxRevs(), c.distance * c.routeFactor) << c.distance;
    }
    // Another continent for a unit that cannot move on both land and water: 40 per tile.
    analysis.SetContinentID(0, 0, 1);
    analysis.SetContinentID(50, 0, 2);
    VHAIAStarUnitMachine tile(nullptr);
    manager.SetPathRevs(&tile, nullptr, U2DPoint<long>(0, 0), U2DPoint<long>(50, 0));
    EXPECT_EQ(tile.GetMaxRevs(), 50 * 40);
    // The analysis is a local object, so the global pointer is cleared before it shuts down and
    // goes out of scope.
    gContinentManager = nullptr;
    analysis.Shutdown();

    // The short path: the first term drops to 1 at 21; the second stops growing at 11 waiting.
    EXPECT_EQ(VHPathManager::ShortPathRevs(20, 0), 24);
    EXPECT_EQ(VHPathManager::ShortPathRevs(21, 0), 5);
    EXPECT_EQ(VHPathManager::ShortPathRevs(45, 10), 2 + 14);
    EXPECT_EQ(VHPathManager::ShortPathRevs(45, 11), 2 + 11);
}

TEST(VHPathManagerTest, AComputerPlayersGathererRepeatingARouteGetsThreePerTile)
{
    PathWorld world(Land(30, 5));
    Analysis analysis(world);
    ComputerPlayers computers;
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureCitizen, 2, 1, 2);
    ASSERT_TRUE(unit->mIsCitizen);
    const U2DPoint<long> start = world.Tile(1, 2);
    const U2DPoint<long> goal = world.Tile(26, 2);
    VHAIAStarGraphMachine route(1);
    route.mGoal.SetUnit(unit);
    // Without this permission byte the route would count as a unit's own and get 40 per tile,
    // which would hide the factor tested here.
    route.mGoal.mFlags.mKinds[analysis.GetPathSubSectorAt(goal)->mKind] = 1;
    manager.SetGraphRevs(&route, start, goal);
    // Columns 1 to 26 are 25 tiles, which falls in the band of 75 per tile: 1875 revs.
    EXPECT_EQ(route.GetMaxRevs(), 25 * 75);
    world.mSimulation.mTime = 10000;
    manager.AddHistory(unit, goal);
    // Exactly 4000 ms after the history entry still counts as a repeat, so the budget drops to 75
    // revs. One millisecond later the entry is too old. Both sides are tested because the limit
    // itself is included.
    world.mSimulation.mTime = 14000;
    manager.SetGraphRevs(&route, start, goal);
    EXPECT_EQ(route.GetMaxRevs(), 25 * 3);
    // Older than 4 s: the normal factor again.
    world.mSimulation.mTime = 14001;
    manager.SetGraphRevs(&route, start, goal);
    EXPECT_EQ(route.GetMaxRevs(), 25 * 75);
    route.Reset();
}

TEST(VHPathManagerTest, ARouteBecomesRouteWaypointGoalsNearestFirst)
{
    PathWorld world(Land(40, 5));
    OpenRoutes open(world.Tile(1, 1));
    Analysis analysis(world);
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 2);
    const U2DPoint<long> goal = world.Tile(38, 2);
    // The order has to be in the queue before the request, since the waypoint goals are placed in
    // front of it.
    VHUGLocation* const order = GiveLocationGoal(unit, goal);
    manager.RequestUnitPath(unit, world.Tile(1, 2), goal, true, -1, true, &open, false);
    EXPECT_TRUE(order->mPathPlanned);
    const VHGoalSequence& goals = unit->GetQueueGoals(0);
    // At least two waypoint goals and the order itself.
    ASSERT_GE(goals.size(), 3u);
    EXPECT_EQ(goals.back(), order);
    // Every goal but the order is a route waypoint at a sub-sector centre, nearest first.
    long previousX = static_cast<long>(unit->mTileX);
    // Leaves out the last goal, which is the order. Starting from the unit's own x and asking for
    // strictly more rules out a waypoint on or behind the unit, and two at the same place.
    for (size_t i = 0; i + 1 < goals.size(); ++i) {
        const VHUGLocation* const waypoint = VHAsLocationGoal(goals[i]);
        ASSERT_NE(waypoint, nullptr);
        EXPECT_TRUE(waypoint->mIsAutoWaypoint);
        const U2DPoint<long> tile = VHPathTileOf(waypoint->mLocation);
        const VHAIPathSubSector* const subSector = analysis.GetPathSubSectorAt(tile);
        ASSERT_NE(subSector, nullptr);
        EXPECT_EQ(subSector->mLocation, tile);
        EXPECT_GT(static_cast<long>(tile.mX), previousX);
        previousX = static_cast<long>(tile.mX);
    }
    // The new front goal has become the active one, so the tile path leads to it and not to the
    // far order.
    EXPECT_EQ(unit->mCurrentGoal, goals.front());
    // The unit walks to the first waypoint goal.
    ASSERT_FALSE(unit->mWaypoints.empty());
    EXPECT_EQ(VHPathTileOf(unit->mWaypoints.back().mPoint),
              VHPathTileOf(VHAsLocationGoal(goals.front())->mLocation));
}

TEST(VHPathManagerTest, RouteModesAndShortRoutes)
{
    std::string log; // outlives the goals that note their deletion in it
    PathWorld world(Land(40, 5));
    OpenRoutes open(world.Tile(1, 1));
    Analysis analysis(world);
    Manager manager;
    // Two sub-sectors: no waypoint goal, the goals are still refreshed.
    {
        VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 2);
        // Columns 1 to 8 cross too few sub-sectors for a stop in between, so the order stays alone
        // in the queue. It is still marked as planned and made the active goal.
        VHUGLocation* const order = GiveLocationGoal(unit, world.Tile(8, 2));
        manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(8, 2), true, -1, true, &open,
                                false);
        EXPECT_EQ(unit->GetQueueGoals(0).size(), 1u);
        EXPECT_EQ(unit->mCurrentGoal, order);
        EXPECT_TRUE(order->mPathPlanned);
    }
    // Push mode: a queue that ends with a route waypoint goal gets no more.
    {
        VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 3);
        // The goal is itself marked as a route waypoint, and that alone keeps the queue at one
        // goal, although the way is as long as in the test before.
        GiveLocationGoal(unit, world.Tile(38, 3), true);
        manager.RequestUnitPath(unit, world.Tile(1, 3), world.Tile(38, 3), true, -1, true, &open,
                                false);
        EXPECT_EQ(unit->GetQueueGoals(0).size(), 1u);
    }
    // Insert mode: behind an attack goal that the player did not give.
    {
        VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 1);
        VHUnitTest::TestGoal* const attack =
            new VHUnitTest::TestGoal(&log, false, kVHGoalAttackUnit);
        // Set by hand because the place of the waypoints depends on it: they go in behind an
        // attack goal only when the player did not give it.
        attack->mPlayerInitiated = false;
        unit->mGoalQueues[0].Add(attack);
        VHUnitTest::TestGoal* const next = new VHUnitTest::TestGoal(&log);
        unit->mGoalQueues[0].Add(next);
        unit->RefreshGoals();
        manager.RequestUnitPath(unit, world.Tile(1, 1), world.Tile(38, 1), true, -1, true, &open,
                                false);
        const VHGoalSequence& goals = unit->GetQueueGoals(0);
        // The attack goal, at least two waypoints and the goal that was next in the queue.
        ASSERT_GE(goals.size(), 4u);
        EXPECT_EQ(goals.front(), attack);
        EXPECT_EQ(goals.back(), next);
        float previous = -1.0f;
        // Skips the attack goal at the front and the old next goal at the back. The x values have
        // to rise, so the waypoints keep their walking order when they are inserted in the middle
        // as well.
        for (size_t i = 1; i + 1 < goals.size(); ++i) {
            const VHUGLocation* const waypoint = VHAsLocationGoal(goals[i]);
            ASSERT_NE(waypoint, nullptr);
            EXPECT_TRUE(waypoint->mIsAutoWaypoint);
            EXPECT_GT(waypoint->mLocation.x, previous);
            previous = waypoint->mLocation.x;
        }
        unit->ClearAllGoalQueues();
    }
}

TEST(VHPathManagerTest, AutomaticRequestsFillTheirRoute)
{
    PathWorld world(Land(60, 5));
    Analysis analysis(world, 3);
    Manager manager;
    VHCPASGFlags flags;
    // A request without a unit says by these bytes which kinds of sub-sector it may cross. Here it
    // is the kind the start lies on, which is enough on open land.
    flags.mKinds[analysis.GetPathSubSectorAt(world.Tile(1, 2))->mKind] = 1;
    const U2DPoint<long> start = world.Tile(1, 2);
    const U2DPoint<long> goal = world.Tile(58, 2);
    VHAutoPathRequest* const request =
        manager.RequestPath(1, start, goal, flags, 1, -1, nullptr, false);
    EXPECT_EQ(request->mID, 0);
    EXPECT_FALSE(request->mDone);
    // One reference belongs to the caller and one to the node that waits in the manager.
    EXPECT_EQ(request->GetReferenceCount(), 2);
    long ticks = 0;
    while (!request->mDone && ticks < 100) {
        manager.Update();
        ++ticks;
    }
    ASSERT_TRUE(request->mDone);
    EXPECT_EQ(request->GetReferenceCount(), 2); // the pooled node keeps its reference
    ASSERT_GE(request->mRoute.size(), 2u);
    // A route runs from start to goal and is made of sub-sector centres, so its ends are the
    // centres near the asked tiles and not those tiles themselves.
    EXPECT_EQ(request->mRoute.front(), analysis.GetPathSubSectorAt(start)->mLocation);
    EXPECT_EQ(request->mRoute.back(), analysis.GetPathSubSectorAt(goal)->mLocation);

    // Completed at once, and cancelled unfinished.
    VHAutoPathRequest* const second =
        manager.RequestPath(1, start, goal, flags, 1, -1, nullptr, false);
    EXPECT_EQ(second->mID, 1);
    manager.CompleteAutoPath(second);
    EXPECT_TRUE(second->mDone);
    // Finishing in one go gives the same route as spreading the search over ticks.
    EXPECT_EQ(second->mRoute, request->mRoute);
    EXPECT_TRUE(manager.mAutoPaths.empty());
    VHAutoPathRequest* const third =
        manager.RequestPath(1, start, goal, flags, 1, -1, nullptr, false);
    ASSERT_EQ(manager.mAutoPaths.size(), 1u);
    manager.CancelAutoPathRequest(third);
    EXPECT_TRUE(manager.mAutoPaths.empty());
    // A cancelled request leaves the queue without being marked done, so a caller that polls mDone
    // alone would wait forever.
    EXPECT_FALSE(third->mDone);
    // Makes the manager let go of its nodes and their references first. After that the test gives
    // up the one reference it holds on each request.
    manager.Reset();
    request->Dereference();
    second->Dereference();
    third->Dereference();
}

TEST(VHPathManagerTest, WithoutAnAnalysisARequestCompletesEmptyAndAUnitGetsATileSearch)
{
    PathWorld world(Land(20, 5));
    Manager manager;
    // No analysis is installed, so there are no sub-sectors to search. The request is done on
    // return with an empty route, which means that mDone alone does not promise a way. Nothing was
    // queued, so only the caller's reference has to be given up.
    VHAutoPathRequest* const request = manager.RequestPath(1, world.Tile(1, 2), world.Tile(15, 2),
                                                           VHCPASGFlags(), 1, -1, nullptr, false);
    EXPECT_TRUE(request->mDone);
    EXPECT_TRUE(request->mRoute.empty());
    EXPECT_TRUE(manager.mAutoPaths.empty());
    request->Dereference();

    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 2);
    GiveLocationGoal(unit, world.Tile(15, 2));
    // A route is asked for, but without an analysis the manager falls back to a tile search
    // straight to the goal.
    manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(15, 2), true, -1, true, nullptr,
                            false);
    ASSERT_FALSE(unit->mWaypoints.empty());
    EXPECT_EQ(VHPathTileOf(unit->mWaypoints.back().mPoint), world.Tile(15, 2));
    EXPECT_FALSE(manager.HasAutoPath(unit));
}

TEST(VHPathManagerTest, CancelCompleteAndQueryOperations)
{
    // Wide enough that neither search finishes within its request, so there is something left to
    // cancel.
    PathWorld world(Land(90, 5));
    Analysis analysis(world, 3);
    OpenRoutes open(world.Tile(1, 1));
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 2);
    EXPECT_TRUE(manager.IsPathDone(nullptr));
    EXPECT_EQ(manager.FindPath(nullptr), nullptr);
    EXPECT_FALSE(manager.HasAutoPath(unit));
    // A waiting route search and a waiting tile search.
    EXPECT_TRUE(manager.RequestGroupPath(unit, world.Tile(1, 2), world.Tile(88, 2), 1, 1, 500,
                                         &open, false));
    EXPECT_TRUE(manager.HasAutoPath(unit));
    manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(88, 2), false, -1, false, nullptr,
                            false);
    EXPECT_FALSE(manager.IsPathDone(unit));
    // With false only the tile search goes and the waiting route search stays. With true, further
    // down, both are dropped.
    manager.CancelPaths(unit, false);
    EXPECT_TRUE(manager.IsPathDone(unit));
    EXPECT_TRUE(manager.HasAutoPath(unit));
    manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(88, 2), false, -1, false, nullptr,
                            false);
    manager.CancelPaths(unit, true);
    EXPECT_TRUE(manager.IsPathDone(unit));
    EXPECT_FALSE(manager.HasAutoPath(unit));
    // CompletePath hands the whole path over now.
    unit->DropPath();
    manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(88, 2), false, -1, false, nullptr,
                            false);
    manager.CompletePath(unit);
    EXPECT_TRUE(manager.IsPathDone(unit));
    ASSERT_FALSE(unit->mWaypoints.empty());
    EXPECT_EQ(VHPathTileOf(unit->mWaypoints.back().mPoint), world.Tile(88, 2));
    EXPECT_TRUE(IsContinuous(unit));
    // Operations on a unit with nothing waiting do nothing.
    manager.CancelPaths(unit, true);
    manager.CompletePath(unit);
    manager.CancelAutoPath(unit);
    manager.CancelAutoPaths(unit);
    EXPECT_TRUE(manager.mPaths.empty());
    EXPECT_TRUE(manager.mAutoPaths.empty());
}

TEST(VHPathManagerTest, MachinesArePooledWithinTheirLimits)
{
    PathWorld world(Land(20, 5));
    Analysis analysis(world);
    Manager manager;
    std::vector<VHAIAStarMachineBase*> tiles;
    std::vector<VHAIAStarGraphMachine*> graphs;
    // All 40 of each kind are taken before the first goes back, otherwise the pool would hand out
    // the same few again. On return 35 tile machines and 25 graph machines are kept; the rest
    // exceed the limits.
    for (int i = 0; i < 40; ++i) {
        tiles.push_back(manager.NewPathMachine(1, &world.Map()));
        graphs.push_back(manager.NewGraphMachine(1));
    }
    for (int i = 0; i < 40; ++i) {
        manager.ReleasePathMachine(tiles[static_cast<size_t>(i)]);
        manager.ReleaseGraphMachine(graphs[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(manager.mFreePathMachines.size(), 35u);
    EXPECT_EQ(manager.mFreeGraphMachines.size(), 25u);
    // The last idle machine is reused for its map; a water machine gets the sea rule.
    VHAIAStarMachineBase* const last = manager.mFreePathMachines.back();
    // Idle machines are taken from the back of the list. This one was made for kind 1, so its kind
    // and its modifier have to be set anew when it is handed out.
    VHAIAStarMachineBase* const reused = manager.NewPathMachine(2, &world.Map());
    EXPECT_EQ(reused, last);
    EXPECT_EQ(reused->mKind, 2);
    EXPECT_NE(dynamic_cast<VHAIAStarUnitMachine*>(reused)->mGoal.mModifier, nullptr);
    manager.ReleasePathMachine(reused);
    // A graph machine sized for another sub-sector count is not reused.
    analysis.mPathSubSectors.push_back(nullptr);
    VHAIAStarGraphMachine* const fresh = manager.NewGraphMachine(1);
    EXPECT_EQ(fresh->VHAIAStarGraphMachineBase::mArraySize,
              static_cast<int64_t>(analysis.mPathSubSectors.size()) + 1);
    EXPECT_TRUE(manager.mFreeGraphMachines.empty());
    manager.ReleaseGraphMachine(fresh);
    // Takes the null entry out again, so that the analysis ends with the list it was built with.
    analysis.mPathSubSectors.pop_back();
    // The bounded machine lives as long as its map.
    VHAIAStarBoundedMachine* const bounded = manager.PrepareBoundedMachine(&world.Map());
    // The second call for the same map returns the same machine. It is shared by all bounded
    // searches, which is why each of them has to leave it reset.
    EXPECT_EQ(manager.PrepareBoundedMachine(&world.Map()), bounded);
    EXPECT_EQ(bounded->mKind, 4);
    EXPECT_EQ(bounded->mCornerRule, 1);
}

TEST(VHPathManagerTest, ResetClearAndPendingPaths)
{
    PathWorld world(Land(60, 5));
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 2);
    manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(58, 2), false, -1, false, nullptr,
                            false);
    ASSERT_FALSE(manager.IsPathDone(unit));
    // Noted before the reset to show that dropping a search leaves the steps already given to the
    // unit alone.
    const size_t waypoints = unit->mWaypoints.size();
    manager.mPendingPaths.push_back({static_cast<int64_t>(unit->mUnitID), world.Tile(30, 2)});
    // An id that belongs to no unit, to be skipped when the list is worked off.
    manager.mPendingPaths.push_back({12345, world.Tile(30, 2)});
    manager.mNextRequestID = 7;
    manager.Reset();
    // Every search dropped without telling the unit; the pending list stays.
    EXPECT_TRUE(manager.IsPathDone(unit));
    EXPECT_EQ(unit->mWaypoints.size(), waypoints);
    EXPECT_EQ(manager.mPendingPaths.size(), 2u);
    EXPECT_EQ(manager.mNextRequestID, 0);
    // A reset leaves the pool ready for use with two chunks of 50 nodes and room for 50 chunks.
    // Clear, at the end of the test, gives the chunks up altogether.
    EXPECT_EQ(manager.mNodePool.GetObjectsPerChunk(), 50u);
    EXPECT_EQ(manager.mNodePool.GetMaximumChunks(), 50u);
    EXPECT_EQ(manager.mNodePool.GetChunkCount(), 2u);
    // The pending paths are asked for again; a unit that is gone is skipped.
    manager.RequestPendingPaths(&world.Map());
    EXPECT_TRUE(manager.mPendingPaths.empty());
    // One from the first request and one from the pending entry. The entry with the unknown id
    // adds nothing, yet it leaves the list too.
    EXPECT_EQ(unit->mPathRequestCount, 2);
    U2DPoint<long> goal;
    // The repeated request may have finished or may still wait. Both are accepted, but a finished
    // one must have left waypoints.
    EXPECT_TRUE(!manager.GetPathGoal(unit, goal) || !unit->mWaypoints.empty());
    manager.Clear();
    EXPECT_TRUE(manager.mPaths.empty());
    EXPECT_EQ(manager.mNodePool.GetChunkCount(), 0u);
}

TEST(VHPathManagerTest, RepeatedRequestsToOneGoalReportTheUnitStranded)
{
    PathWorld world(Land(90, 5));
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 2, 1, 2);
    const U2DPoint<long> goal = world.Tile(88, 2);
    // A reference into the simulation, so an assignment to it moves the clock that the manager
    // reads.
    unsigned long& now = world.mSimulation.mTime;
    const auto request = [&](int times) {
        for (int i = 0; i < times; ++i)
            manager.RequestUnitPath(unit, world.Tile(1, 2), goal, false, -1, false, nullptr, false);
    };
    // The first tile pass sets the prunes at 10 s and 30 s.
    request(1);
    manager.Update();
    EXPECT_TRUE(manager.mHistory.empty());
    // Entries older than 5.5 s at the prune do not count.
    now = 4000;
    request(8);
    now = 10000;
    manager.Update();
    EXPECT_TRUE(manager.mHistory.empty());
    EXPECT_TRUE(manager.mRegions.empty());
    // Eight requests within the window make a counter of 8, which the 30 s prune reports once
    // and forgets.
    now = 25000;
    // At 30000 these are 5000 ms old and count. Both prunes are due in that one Update: the
    // history prune makes the counter, then the region prune reports the unit. The report also
    // ends the unit's waiting search.
    request(8);
    now = 30000;
    manager.Update();
    EXPECT_TRUE(manager.mHistory.empty());
    ASSERT_EQ(world.mPlayers[2]->mStranded.size(), 1u);
    EXPECT_EQ(world.mPlayers[2]->mStranded[0], unit);
    EXPECT_TRUE(manager.mRegions.empty());
    EXPECT_TRUE(manager.IsPathDone(unit));
    // Two requests per history prune count 2, then 3, then 4: not enough by the 60 s prune.
    for (unsigned long prune = 40000; prune <= 60000; prune += 10000) {
        // The requests are 3000 ms old at each prune, well inside the window.
        now = prune - 3000;
        request(2);
        now = prune;
        manager.Update();
        if (prune < 60000) {
            ASSERT_EQ(manager.mRegions.size(), 1u);
            // The first prune sets the counter to 2 and each later one adds 1, although two
            // requests were made each time: 2 at 40000, 3 at 50000. The Update at 60000 also runs
            // the region prune, which forgets the counter without a report.
            EXPECT_EQ(manager.mRegions.begin()->second->at(goal), (prune - 20000) / 10000);
        }
    }
    EXPECT_TRUE(manager.mRegions.empty());
    EXPECT_EQ(world.mPlayers[2]->mStranded.size(), 1u);

    // While a saved game loads the prunes change nothing but the history.
    {
        LoadingGame loading;
        // Eight requests 5000 ms before the prune, the same pattern that led to a report above.
        // Here not even a counter is made.
        now = 65000;
        request(8);
        now = 70000;
        manager.Update();
        EXPECT_TRUE(manager.mHistory.empty());
        EXPECT_TRUE(manager.mRegions.empty());
    }
    // A human player's units are not recorded.
    world.mPlayers[2]->mHuman = true;
    now = 75000;
    request(3);
    EXPECT_TRUE(manager.mHistory.empty());
}

TEST(VHPathManagerTest, ContinentRebuildsAreScheduledAndWaitForRoutes)
{
    // Stands in for an analysis whose rebuild takes two calls: the first returns false for
    // unfinished, the second true. The counter shows when the manager calls it.
    class Rebuilds : public VHAIContinentManager
    {
    public:
        bool Rebuild() override { return ++mCalls >= 2; }
        int mCalls = 0;
    };
    PathWorld world(Land(10, 5));
    Rebuilds rebuilds;
    gContinentManager = &rebuilds;
    Manager manager;
    unsigned long& now = world.mSimulation.mTime;
    now = 1000;
    manager.SetRegionUpdates(true, false);
    EXPECT_EQ(manager.mRegionUpdateTime, 1000u + 10000u);
    now = 2000;
    // Had this call counted, the short delay would have moved the time to 2001. A rebuild already
    // planned keeps its time.
    manager.SetRegionUpdates(true, true); // already pending: unchanged
    EXPECT_EQ(manager.mRegionUpdateTime, 11000u);
    now = 11000;
    // The null entry only makes the queue non-empty. It has to be gone before Update runs, since
    // Update works on the searches in that queue.
    manager.mAutoPaths.push_back(nullptr); // a waiting route search holds the rebuild back
    manager.UpdateRegions();
    EXPECT_EQ(rebuilds.mCalls, 0);
    manager.mAutoPaths.clear();
    manager.Update();
    EXPECT_EQ(rebuilds.mCalls, 1);
    EXPECT_TRUE(manager.mRegionUpdatesPending);
    // An unfinished rebuild stays pending and is tried again 100 ms later.
    EXPECT_EQ(manager.mRegionUpdateTime, 11100u);
    now = 11100;
    manager.Update();
    EXPECT_EQ(rebuilds.mCalls, 2);
    EXPECT_FALSE(manager.mRegionUpdatesPending);
    manager.SetRegionUpdates(true, true);
    // With the second flag set the rebuild is due 1 ms after now, in place of the 10000 ms used at
    // the start of the test.
    EXPECT_EQ(manager.mRegionUpdateTime, 11101u);
    gContinentManager = nullptr;
    rebuilds.Shutdown();
}

TEST(VHPathManagerTest, PointListOperations)
{
    // Makes points at tile centres from x values alone; the helper below cuts the half off again,
    // so the lists can be compared as whole numbers.
    const auto points = [](std::vector<long> xs) {
        std::vector<GE3DPoint> out;
        for (const long x : xs)
            out.push_back(GE3DPoint(static_cast<float>(x) + 0.5f, 0.5f, 0.0f));
        return out;
    };
    const auto xs = [](const std::vector<GE3DPoint>& list) {
        std::vector<long> out;
        for (const GE3DPoint& p : list)
            out.push_back(static_cast<long>(p.x));
        return out;
    };
    // JoinPaths: the long path down to the point before the join tile, then the short path.
    {
        const std::vector<GE3DPoint> a = points({9, 8, 7, 6, 5});
        std::vector<GE3DPoint> c;
        // The short path begins at 6, which stands at index 3 of the long one. The result takes 9,
        // 8, 7 from the long path and then all of the short one, so 6 appears once.
        EXPECT_TRUE(VHPathManager::JoinPaths(a, points({6, 4, 3}), &c, 2));
        EXPECT_EQ(xs(c), (std::vector<long>{9, 8, 7, 6, 4, 3}));
        std::vector<GE3DPoint> untouched = points({1});
        // With the same last argument of 2, a join at 7, index 2, is refused. A refusal leaves the
        // output list as it was. An empty short path, a null output and a last argument beyond the
        // five points are refused as well.
        EXPECT_FALSE(VHPathManager::JoinPaths(a, points({7, 4}), &untouched, 2));
        EXPECT_EQ(xs(untouched), std::vector<long>{1});
        EXPECT_FALSE(VHPathManager::JoinPaths(a, {}, &untouched, 2));
        EXPECT_FALSE(VHPathManager::JoinPaths(a, points({6}), nullptr, 2));
        EXPECT_FALSE(VHPathManager::JoinPaths(a, points({6}), &untouched, 6));
    }
    // MergeWaypoints: continued with the waypoints beyond the last one the points touch.
    {
        VHPathManager manager;
        std::deque<VHComplexUnitWaypoint> waypoints;
        for (const GE3DPoint& p : points({3, 4, 5, 6, 7}))
            waypoints.push_back({p, 0.0f, 0.0f});
        std::vector<GE3DPoint> fresh = points({1, 2, 4, 5});
        // The new points touch the old waypoints at 4 and 5. The last of these decides, so only 6
        // and 7 are added; 3 is left out and nothing is doubled.
        manager.MergeWaypoints(fresh, waypoints, false);
        EXPECT_EQ(xs(fresh), (std::vector<long>{1, 2, 4, 5, 6, 7}));
        std::vector<GE3DPoint> apart = points({10, 11});
        // No shared tile means no join: the list stays as it is, where adding the old waypoints
        // would have made a jump.
        manager.MergeWaypoints(apart, waypoints, false);
        EXPECT_EQ(xs(apart), (std::vector<long>{10, 11}));
    }
}

TEST(VHPathManagerTest, TrimAndAppendWaypoints)
{
    PathWorld world(Land(20, 5));
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 5, 2);
    const auto point = [&](long c) {
        const U2DPoint<long> t = world.Tile(c, 2);
        return GE3DPoint(static_cast<float>(t.mX) + 0.5f, static_cast<float>(t.mY) + 0.5f, 0.0f);
    };
    // A path (end first) that runs through the unit's tile is cut there and replaces the old
    // waypoints.
    unit->AddWaypoint(point(6), false);
    // Ends at column 3 and passes column 5, where the unit stands. Everything from the unit's tile
    // back to the start is cut, which leaves 9, 8, 7 and 6.
    std::vector<GE3DPoint> path = {point(9), point(8), point(7), point(6),
                                   point(5), point(4), point(3)};
    EXPECT_TRUE(manager.TrimPath(unit, path));
    EXPECT_EQ(path.size(), 4u);
    EXPECT_TRUE(unit->mWaypoints.empty());
    // A path elsewhere: the old waypoints are walked first, then the new path.
    unit->AddWaypoint(point(6), false);
    unit->AddWaypoint(point(7), false);
    std::vector<GE3DPoint> other = {point(12), point(11), point(10)};
    // The list runs from its end to its start, so the old steps 6 and 7 go on the back in reverse:
    // 12, 11, 10, 7, 6. They move over from the unit, whose own list is empty afterwards.
    manager.AppendWaypoints(unit, other);
    ASSERT_EQ(other.size(), 5u);
    EXPECT_EQ(VHPathTileOf(other[3]), world.Tile(7, 2));
    EXPECT_EQ(VHPathTileOf(other[4]), world.Tile(6, 2));
    EXPECT_TRUE(unit->mWaypoints.empty());
    // Turns the list round, so the unit gets it in walking order.
    unit->TakePath(other, true);
    const std::vector<U2DPoint<long>> expected = {world.Tile(6, 2), world.Tile(7, 2),
                                                  world.Tile(10, 2), world.Tile(11, 2),
                                                  world.Tile(12, 2)};
    EXPECT_EQ(WaypointTiles(unit), expected);
}

TEST(VHPathManagerTest, SynchronousSearches)
{
    PathWorld world(Land(30, 7));
    Manager manager;
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 3);
    // FindPath around the start with an empty rectangle: tiles from the end back to the start.
    std::vector<U2DPoint<long>> path;
    // Unlike the waypoints of a unit, this list includes the start tile, and it runs from the goal
    // back to it.
    EXPECT_TRUE(manager.FindPath(unit, &world.Map(), world.Tile(1, 3), world.Tile(8, 3),
                                 U2DRectangle<long>(), path, 1, 500, nullptr, nullptr));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), world.Tile(8, 3));
    EXPECT_EQ(path.back(), world.Tile(1, 3));
    // A cap of 3 revs stops short: the nearest tile reached.
    EXPECT_FALSE(manager.FindPath(unit, &world.Map(), world.Tile(1, 3), world.Tile(20, 3),
                                  U2DRectangle<long>(), path, 1, 3, nullptr, nullptr));
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.front(), world.Tile(20, 3));
    // FindBoundedPath appends the path in walking order when it reaches the goal.
    std::vector<GE3DPoint> points;
    bool reached = false;
    EXPECT_TRUE(manager.FindBoundedPath(unit, &world.Map(), 1, world.Tile(1, 3), world.Tile(6, 3),
                                        points, 50, false, &reached));
    EXPECT_TRUE(reached);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(VHPathTileOf(points.back()), world.Tile(6, 3));
    const size_t count = points.size();
    // Four revs are too few for 24 tiles. Here a failure adds nothing, so the points of the
    // earlier search stay as they were.
    EXPECT_FALSE(manager.FindBoundedPath(unit, &world.Map(), 1, world.Tile(1, 3), world.Tile(25, 3),
                                         points, 4, false, &reached));
    EXPECT_FALSE(reached);
    EXPECT_EQ(points.size(), count);
    // The bounded machine is left reset.
    EXPECT_EQ(manager.mBoundedMachine->mGoal.mUnit, nullptr);
}

TEST(VHPathManagerTest, TheOutOfSynchDumpEmptyAndBusy)
{
    PathWorld world(Land(30, 5));
    Analysis analysis(world);
    Manager manager;
    std::string expected = "OUT OF SYNCH DUMP: Pathfinding Information\n"
                           "OUT OF SYNCH DUMP:----------------------------------\n";
    expected +=
        "OUT OF SYNCH DUMP: Path SubSectors: " + std::to_string(analysis.mPathSubSectors.size()) +
        "\n";
    // Counts down from the last index to 1 and leaves out 0: with four entries it visits 3, 2 and
    // 1. Empty slots get no line, though the total printed above includes them.
    for (size_t i = analysis.mPathSubSectors.size(); i-- > 1;) {
        const VHAIPathSubSector* const s = analysis.mPathSubSectors[i];
        if (s != nullptr)
            expected += "OUT OF SYNCH DUMP: PathSubSector[" + std::to_string(s->mID) +
                        "] with center point: " + std::to_string(s->mLocation.mX) + "," +
                        std::to_string(s->mLocation.mY) + "\n";
    }
    const std::string header = expected;
    EXPECT_EQ(Dump(manager), header + "OUT OF SYNCH DUMP: Paths In progress: 0\n"
                                      "OUT OF SYNCH DUMP: Graphs In progress: 0\n");

    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 2);
    // The cap of 900 appears again in the dump as the tile cap. The search is not run at once, so
    // it is still waiting when the dump is made.
    manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(28, 2), false, 900, false, nullptr,
                            false);
    // An assertion that ends the test, because front() on an empty queue would be undefined.
    ASSERT_EQ(manager.mPaths.size(), 1u);
    const VHPathManagerNode* const node = manager.mPaths.front();
    const std::string id = std::to_string(unit->mUnitID);
    const std::string busy = header +
                             "OUT OF SYNCH DUMP: Paths In progress: 1\n"
                             "OUT OF SYNCH DUMP:\n"
                             "OUT OF SYNCH DUMP: Paths Queue[0]: \n"
                             "OUT OF SYNCH DUMP: Path for Unit: " +
                             id + " to (" + std::to_string(node->mGoalTile.mX) + "," +
                             std::to_string(node->mGoalTile.mY) +
                             ") has been queued 1 time.\n"
                             "OUT OF SYNCH DUMP: Revs completed: " +
                             std::to_string(node->mPathMachine->mRevs) +
                             ". Tile Cap is: 900 Pathfinder Type is: 1\n"
                             "OUT OF SYNCH DUMP: Graphs In progress: 0\n";
    EXPECT_EQ(Dump(manager), busy);
    EXPECT_EQ(node->mGoalTile, world.Tile(28, 2));
}

TEST(VHPathManagerTest, TwoRunsOfOneFixtureWriteTheSameDump)
{
    // Builds everything afresh on each call, so two equal texts show that the dump depends on
    // neither addresses nor anything left over from the earlier run. A dump is taken after each of
    // the six ticks, so a difference in the order of work shows as well.
    const auto run = []() {
        PathWorld world(Land(60, 9));
        Analysis analysis(world, 3);
        Manager manager;
        std::string text;
        for (long row = 1; row < 8; ++row) {
            VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, row);
            GiveLocationGoal(unit, world.Tile(57, row));
            // Tile searches only: a planned route would hand the units short legs that end
            // within one tick, and the dump is to show several searches under way.
            manager.RequestUnitPath(unit, world.Tile(1, row), world.Tile(57, row), false, -1, false,
                                    nullptr, false);
        }
        for (int tick = 0; tick < 6; ++tick) {
            manager.Update();
            text += Dump(manager);
        }
        return text;
    };
    const std::string first = run();
    // Makes sure that at least two searches waited together at some point; comparing idle dumps
    // would prove little.
    EXPECT_NE(first.find("Paths Queue[1]"), std::string::npos);
    EXPECT_EQ(run(), first);
}

namespace {

// A goal that asks for a path to another tile once its first path is handed over.
class Rerouting : public VHUnitTest::TestGoal
{
public:
    Rerouting(std::string* log, const U2DPoint<long>& start, const U2DPoint<long>& next)
        : VHUnitTest::TestGoal(log), mStart(start), mNext(next)
    {}
    void PathTaken(VHComplexUnit* unit) override
    {
        if (mDone)
            return;
        // Set before the request, since a request can itself hand a short path to the unit and
        // lead back into this method. Set afterwards, the flag would not stop that call from
        // asking again.
        mDone = true;
        gPathManager->RequestUnitPath(unit, mStart, mNext, false, -1, false, nullptr, false);
    }
    U2DPoint<long> mStart;
    U2DPoint<long> mNext;
    bool mDone = false;
};

} // namespace

TEST(VHPathManagerTest, AHandOverThatRequestsAgainKeepsTheNewSearch)
{
    std::string log;
    Rows terrain = Land(60, 12);
    // The same wall as in the queued search test, open only in the last row, so that searches to
    // column 58 have to wait.
    for (size_t row = 0; row + 1 < terrain.size(); ++row)
        terrain[row][30] = '#';
    PathWorld world(terrain);
    Manager manager;
    const U2DPoint<long> start = world.Tile(1, 4);
    const U2DPoint<long> back = world.Tile(58, 10);
    // Handed over in a tick of Update.
    {
        VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 4);
        VHComplexUnit* const other = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 6);
        // The first goal, at column 28, lies before the wall; the second, at (58, 0), behind it.
        // The new search is therefore still waiting when the test looks.
        unit->mGoalQueues[0].Add(new Rerouting(&log, start, world.Tile(58, 0)));
        unit->RefreshGoals();
        manager.RequestUnitPath(unit, start, world.Tile(28, 4), false, -1, false, nullptr, false);
        manager.RequestUnitPath(other, world.Tile(1, 6), world.Tile(58, 6), false, -1, false,
                                nullptr, false);
        // Looks the node up anew in every round, as the one found before may have gone back to the
        // pool when its path was handed over.
        for (int tick = 0; tick < 50 && manager.FindPath(unit) != nullptr &&
                           manager.FindPath(unit)->mGoalTile != world.Tile(58, 0);
             ++tick)
            manager.Update();
        ASSERT_NE(manager.FindPath(unit), nullptr);
        EXPECT_EQ(manager.FindPath(unit)->mGoalTile, world.Tile(58, 0));
        EXPECT_NE(manager.FindPath(other), nullptr);
        // The queue changes while Update works through it. Two entries mean that the new search
        // was neither removed with the finished one nor entered twice, and that the other unit's
        // search was not lost.
        EXPECT_EQ(manager.mPaths.size(), 2u);
        // Empties the queue, so that the count at the end of the next block covers only its own
        // search.
        manager.CancelPaths(unit, true);
        manager.CancelPaths(other, true);
        unit->ClearAllGoalQueues();
    }
    // Handed over by CompletePath.
    {
        VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 2, 4);
        unit->mGoalQueues[0].Add(new Rerouting(&log, world.Tile(2, 4), back));
        unit->RefreshGoals();
        manager.RequestUnitPath(unit, world.Tile(2, 4), world.Tile(58, 4), false, -1, false,
                                nullptr, false);
        ASSERT_NE(manager.FindPath(unit), nullptr);
        manager.CompletePath(unit);
        U2DPoint<long> goal;
        EXPECT_FALSE(manager.GetPathGoal(unit, goal));
        // What waits after CompletePath is the search to (58, 10). Clean-up after the hand-over
        // must not take the unit's new search for the one just finished.
        EXPECT_EQ(goal, back);
        EXPECT_EQ(manager.mPaths.size(), 1u);
        unit->ClearAllGoalQueues();
    }
}

TEST(VHPathManagerTest, TheOutOfSynchDumpOfAWaitingRoute)
{
    PathWorld world(Land(90, 5));
    Analysis analysis(world, 3);
    Manager manager;
    VHCPASGFlags flags;
    flags.mKinds[analysis.GetPathSubSectorAt(world.Tile(1, 2))->mKind] = 1;
    VHAutoPathRequest* const request =
        manager.RequestPath(1, world.Tile(1, 2), world.Tile(88, 2), flags, 1, 700, nullptr, false);
    ASSERT_EQ(manager.mAutoPaths.size(), 1u);
    const VHAIAStarGraphMachine* const machine = manager.mAutoPaths.front()->mGraphMachine;
    const std::string dump = Dump(manager);
    // The request was made without a unit, hence the id 0. Only the end of the dump is compared,
    // as the sub-sector lines before it are covered by the other dump test.
    const std::string tail = "OUT OF SYNCH DUMP: Paths In progress: 0\n"
                             "OUT OF SYNCH DUMP: Graphs In progress: 1\n"
                             "OUT OF SYNCH DUMP:\n"
                             "OUT OF SYNCH DUMP: AutoPaths Queue[0]: \n"
                             "OUT OF SYNCH DUMP: AutoPath for Unit: 0 to (" +
                             std::to_string(world.Tile(88, 2).mX) + "," +
                             std::to_string(world.Tile(88, 2).mY) +
                             ") has been queued 1 time.\n"
                             "OUT OF SYNCH DUMP: Revs completed: " +
                             std::to_string(machine->mRevs) + ". Tile Cap is: 700\n";
    // Has to hold before the next line: with a shorter dump the unsigned subtraction would wrap
    // round and substr would throw.
    ASSERT_GE(dump.size(), tail.size());
    EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail);
    manager.Reset();
    request->Dereference();
}
