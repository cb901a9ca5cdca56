// The search machine on fixture maps: paused and resumed searches, rev limits and maximum revs,
// the corner rule, blocked and unreachable goals, the read-back, the one question per tile, a
// start off the grid and the region flood.
#include <gtest/gtest.h>

#include <map>

#include "VHAIAStarPathfindingGoal.h"
#include "VHAIPathGoalModifier.h"
#include "VHAIPathTestSearch.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"

using namespace VHAIPathTest;

namespace {

// Ten columns by nine rows. world.Tile turns a column and row of this text into a grid position,
// and world.Ascii turns one back, so expected positions can be read off the drawing.
const Rows kMaze = {
    "..........", ".####.###.", ".#......#.", ".#.####.#.", ".#.#..#...",
    ".#.#.##.#.", "...#....#.", "####.####.", "..........",
};

// Counts the questions per tile; accepts land only; default step costs.
class CountingModifier : public VHAIPathGoalModifierBase
{
public:
    uint64_t GetCost(long fromX, long fromY, long toX, long toY) override
    {
        return fromX == toX || fromY == toY ? 10 : 14;
    }
    bool CanEnter(VHTile* tile, long x, long y, bool final) override
    {
        // Questions with final set are left out of the count, so the once-per-tile check covers
        // the ordinary questions alone.
        if (!final)
            ++mAsked[{x, y}];
        // The null test comes first because the terrain type is read through the pointer.
        return tile != nullptr && tile->mTerrainType == 0;
    }
    std::map<std::pair<long, long>, long> mAsked;
};

} // namespace

// Runs the search once without a pause and then with three rev limits. The path and the total revs
// must both match, so a resumed search carries on where it stopped and repeats no work.
TEST(VHAIAStarMachineTest, PausedAndResumedSearchGivesTheUnpausedPath)
{
    PathWorld world(kMaze);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    const U2DPoint<long> start = world.Tile(0, 0);
    const U2DPoint<long> goal = world.Tile(5, 4);
    UnitSearch whole(world.Map());
    const std::vector<U2DPoint<long>> expected = whole.Find(unit, start, goal);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.front(), goal);
    EXPECT_EQ(expected.back(), start);
    for (const long limit : {0L, 1L, 15L}) {
        UnitSearch sliced(world.Map());
        long runs = 0;
        const std::vector<U2DPoint<long>> path = sliced.Find(unit, start, goal, limit, -1, &runs);
        EXPECT_EQ(path, expected) << "rev limit " << limit;
        EXPECT_EQ(sliced.mMachine.mRevs, whole.mMachine.mRevs);
        // Without this check a limit that was ignored would pass, since the path would match
        // anyway.
        EXPECT_GT(runs, 1);
    }
}

TEST(VHAIAStarMachineTest, RevLimitsBoundEveryPass)
{
    PathWorld world(kMaze);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    struct Case
    {
        long limit;
        uint64_t perPass;
    };
    // A pass does one rev more than its limit: limit 0 gives 1 and limit 15 gives 16. After the
    // second pass the totals are 2 and 32, as mRevs keeps counting across passes.
    for (const Case c : {Case{0, 1}, Case{15, 16}}) {
        UnitSearch search(world.Map());
        // Prepare sets up the search without running it, so the state can be examined after each
        // single Run.
        search.Prepare(unit, world.Tile(0, 0), world.Tile(0, 8), c.limit, -1);
        search.mMachine.Run();
        ASSERT_EQ(search.mMachine.mSearching, 1) << c.limit << " " << search.mMachine.mRevs;
        EXPECT_EQ(search.mMachine.mRevs, c.perPass);
        search.mMachine.Run();
        EXPECT_EQ(search.mMachine.mRevs, 2 * c.perPass);
        EXPECT_EQ(search.mMachine.mRuns, 2u);
    }
}

// With a maximum of 5 the search gives up after exactly 5 revs and reports that there is no path.
// It still returns a route, to the tile it settled on, and that tile replaces the requested goal
// in mTarget.
TEST(VHAIAStarMachineTest, MaximumRevsStopAtTheNearestTile)
{
    PathWorld world(kMaze);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    UnitSearch search(world.Map());
    const std::vector<U2DPoint<long>> path =
        search.Find(unit, world.Tile(0, 0), world.Tile(9, 8), -1, 5);
    EXPECT_EQ(search.mMachine.mRevs, 5u);
    EXPECT_EQ(search.mMachine.mGoal.mNoPath, 1);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), search.mMachine.mTarget);
    EXPECT_NE(search.mMachine.mTarget, world.Tile(9, 8));
    EXPECT_EQ(path.back(), world.Tile(0, 0));
}

TEST(VHAIAStarMachineTest, PauseComesBeforeTheMaximumOnTheSameRev)
{
    PathWorld world(kMaze);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    UnitSearch search(world.Map());
    // Limit 1 allows 2 revs in a pass, which is also the maximum, so both conditions are met on
    // the same rev. The pause wins and the search stays open.
    search.Prepare(unit, world.Tile(0, 0), world.Tile(9, 8), 1, 2);
    search.mMachine.Run();
    EXPECT_EQ(search.mMachine.mSearching, 1);
    EXPECT_EQ(search.mMachine.mRevs, 2u);
    // The resumed search does one more rev before the maximum ends it, so the total is 3. With a
    // rev limit, mRevs can therefore end above the maximum.
    search.mMachine.Run();
    EXPECT_EQ(search.mMachine.mSearching, 0);
    EXPECT_EQ(search.mMachine.mRevs, 3u);
    EXPECT_EQ(search.mMachine.mGoal.mNoPath, 1);
}

// A start that is already the goal is recognized in the first rev, and the path is that one tile
// rather than an empty list.
TEST(VHAIAStarMachineTest, StartOnTheGoalEndsInTheFirstRev)
{
    PathWorld world(kMaze);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    UnitSearch search(world.Map());
    const std::vector<U2DPoint<long>> path = search.Find(unit, world.Tile(0, 0), world.Tile(0, 0));
    EXPECT_EQ(search.mMachine.mRevs, 1u);
    EXPECT_EQ(path, std::vector<U2DPoint<long>>{world.Tile(0, 0)});
}

TEST(VHAIAStarMachineTest, CornerRuleDecidesTheSqueezeBetweenTwoBlockedSides)
{
    const Rows terrain = {"...", "...", "..."};
    // The units stand at (1,0) and (0,1), the two sides of the diagonal step from (0,0) to (1,1).
    // With rule 1 two blocked sides forbid that step; with rule 0 it is allowed.
    const Rows units = {" T ", "T  ", "   "};
    PathWorld world(terrain, units);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    for (const uint8_t rule : {uint8_t{1}, uint8_t{0}}) {
        UnitSearch search(world.Map(), rule);
        const std::vector<U2DPoint<long>> path =
            search.Find(unit, world.Tile(0, 0), world.Tile(1, 1));
        if (rule == 1) {
            // The only way out of the corner is the squeeze: the search ends on the start.
            EXPECT_EQ(path, std::vector<U2DPoint<long>>{world.Tile(0, 0)});
            EXPECT_EQ(search.mMachine.mGoal.mNoPath, 1);
        } else {
            EXPECT_EQ(path, (std::vector<U2DPoint<long>>{world.Tile(1, 1), world.Tile(0, 0)}));
        }
    }
}

TEST(VHAIAStarMachineTest, BlockedGoalIsReachedFromAnOrthogonalNeighbour)
{
    const Rows terrain = {".....", ".....", ".....", ".....", "....."};
    const Rows units = {"     ", "     ", "  T  ", "     ", "     "};
    PathWorld world(terrain, units);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    UnitSearch search(world.Map());
    const std::vector<U2DPoint<long>> path = search.Find(unit, world.Tile(0, 0), world.Tile(2, 2));
    ASSERT_FALSE(path.empty());
    const U2DPoint<long> end = world.Ascii(path.front());
    const long dx = end.mX - 2;
    const long dy = end.mY - 2;
    // The sum is 1 for the four side neighbours and 2 for a diagonal one. The diagonal tile (1,1)
    // lies straight on the way from (0,0), so the search must go on past it to a side of the goal.
    EXPECT_EQ(std::abs(dx) + std::abs(dy), 1) << end.mX << "," << end.mY;
}

TEST(VHAIAStarMachineTest, UnreachableGoalEndsOnTheNearestExploredTile)
{
    // The cliffs in row 2 and column 3 close off the corner that holds the goal (5,4), so the
    // search runs out of tiles without reaching it.
    const Rows terrain = {
        "......", "......", "...###", "...#..", "...#..",
    };
    PathWorld world(terrain);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    UnitSearch search(world.Map());
    const std::vector<U2DPoint<long>> path = search.Find(unit, world.Tile(0, 0), world.Tile(5, 4));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(search.mMachine.mGoal.mNoPath, 1);
    // The explored tiles nearest to the goal, (2, 4) and (5, 1), are 3 steps from it.
    const U2DPoint<long> end = world.Ascii(path.front());
    // Two tiles tie for nearest, so the test checks the distance and accepts either of them.
    EXPECT_EQ(std::abs(end.mX - 5) + std::abs(end.mY - 4), 3);
    EXPECT_EQ(search.mMachine.mTarget, path.front());
}

TEST(VHAIAStarMachineTest, PointsAreTileCentresAtHeightZeroFromTheEnd)
{
    PathWorld world(kMaze);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    UnitSearch search(world.Map());
    const std::vector<U2DPoint<long>> tiles = search.Find(unit, world.Tile(0, 0), world.Tile(4, 8));
    std::vector<GE3DPoint> points;
    search.mMachine.GetPoints(points);
    ASSERT_EQ(points.size(), tiles.size());
    // The points run in the same order as the tiles, from the end back to the start. A tile
    // coordinate of 7 becomes 7.5, the middle of the tile.
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(points[i].x, static_cast<float>(tiles[i].mX) + 0.5f);
        EXPECT_EQ(points[i].y, static_cast<float>(tiles[i].mY) + 0.5f);
        EXPECT_EQ(points[i].z, 0.0f);
    }
}

TEST(VHAIAStarMachineTest, EachTileIsAskedOncePerSearch)
{
    PathWorld world(kMaze);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    UnitSearch search(world.Map());
    // The modifier is set before the search starts, so no question goes uncounted. The test keeps
    // its own reference until the counts have been read.
    CountingModifier* const modifier = new CountingModifier();
    search.mMachine.mGoal.SetModifier(modifier);
    // Rev limit 3 splits the search into passes, so the single question per tile has to hold
    // across pauses as well.
    search.Find(unit, world.Tile(0, 0), world.Tile(9, 8), 3);
    // An empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(modifier->mAsked.empty());
    for (const auto& [tile, count] : modifier->mAsked)
        EXPECT_EQ(count, 1) << tile.first << "," << tile.second;
    modifier->Dereference();
}

TEST(VHAIAStarMachineTest, StartOffTheGridEndsOnTheStartAloneWithoutTouchingTheGrid)
{
    PathWorld world(kMaze);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    // Valid coordinates end at the grid size minus one, so n is the first position past the edge.
    // The other starts lie one step below zero and far outside.
    const long n = static_cast<long>(world.Map().mGridSize);
    for (const U2DPoint<long> start :
         {U2DPoint<long>(-1, 3), U2DPoint<long>(3, n), U2DPoint<long>(-10000, -10000)}) {
        UnitSearch search(world.Map());
        const std::vector<U2DPoint<long>> path = search.Find(unit, start, world.Tile(4, 4));
        EXPECT_EQ(path, std::vector<U2DPoint<long>>{start});
        EXPECT_EQ(search.mMachine.mTarget, start);
        EXPECT_EQ(search.mMachine.mGoal.mNoPath, 1);
        // No tile was marked as touched, which shows that the search ended before using the start
        // as a grid index.
        EXPECT_EQ(search.mMachine.mTouchedValid, 0);
        EXPECT_EQ(search.mMachine.mSearching, 0);
    }
}

namespace {

// A flood of the land tiles: every accepted tile is recorded.
class FloodGoal : public VHAIAStarGoalBase<VHAIAStarTerrainStorage, VHMap>
{
public:
    // Recording happens when the question is asked, so a tile asked twice would be listed twice.
    // The exact counts in the test below rely on one question per tile.
    bool AcceptTile(long x, long y, bool)
    {
        const VHTile* const tile = mMap->GetTileAtLocation(x, y);
        const bool land = tile != nullptr && tile->mTerrainType == 0;
        if (land)
            mFlooded.push_back(U2DPoint<long>(x, y));
        return land;
    }
    // With no goal node the search ends when it runs out of accepted tiles, which makes it a
    // flood. The equal step costs favour no direction.
    bool IsGoalNode(const VHAIAStarNode*) { return false; }
    uint64_t GetCost(long, long, long, long) { return 1; }
    // A flood has no route to report, so these calls leave the caller's lists as they are.
    void GetPath(std::vector<U2DPoint<long>>&) {}
    void GetPath(std::vector<U2DPoint<long>>&, std::vector<U2DPoint<long>>&) {}
    void GetPoints(std::vector<GE3DPoint>&) {}
    void GetPoints(std::vector<GE3DPoint>&, std::vector<U2DPoint<long>>&) {}
    // Clears the search parameters but not mFlooded, so the list has to be emptied by hand between
    // two floods.
    void Reset() { ResetParameters(); }
    std::vector<U2DPoint<long>> mFlooded;
};

} // namespace

TEST(VHAIAStarMachineTest, RegionFloodStartsFromARejectedTile)
{
    const Rows terrain = {
        "...#~~",
        "..#~..",
        "~~~~..",
    };
    PathWorld world(terrain);
    VHAIAStarMachine<VHAIAStarTerrainStorage, FloodGoal, VHMap> machine(&world.Map());
    // The start need not be an accepted tile: the flood spreads from its neighbours, and the cliff
    // itself is not among the five.
    machine.SetStart(world.Tile(2, 1)); // a cliff
    machine.Run();
    EXPECT_EQ(machine.mSearching, 0);
    // The cliff's land neighbours (1, 1) and (2, 0) and everything joined to them: five tiles.
    std::vector<U2DPoint<long>> flooded = machine.mGoal.mFlooded;
    EXPECT_EQ(flooded.size(), 5u);
    for (const U2DPoint<long>& tile : flooded) {
        const U2DPoint<long> ascii = world.Ascii(tile);
        // Columns 0 to 2 and rows 0 to 1 enclose the left region, so a tile from the right-hand
        // land would fail here.
        EXPECT_LT(ascii.mX, 3);
        EXPECT_LT(ascii.mY, 2);
    }
    // The land on the right is another region.
    machine.Reset();
    machine.mGoal.mFlooded.clear();
    machine.SetStart(world.Tile(5, 2));
    machine.Run();
    // The four tiles are (4,1), (5,1), (4,2) and (5,2). The last is the start itself, so a start
    // on land is recorded along with the rest.
    EXPECT_EQ(machine.mGoal.mFlooded.size(), 4u);
}
