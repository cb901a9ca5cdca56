/*
 * These tests check choke point detection on small maps: the number of passes for a map height,
 * the grids of tile kinds and forest serials it reads, the choke points it builds, and the pruning
 * of those at the map's edge. The map tests lay out a PathWorld, attach an Analysis and run the
 * analysis before looking at results. Detection works on global grids, so a test that calls a
 * single step must allocate and release them itself, while the full build has to leave them null.
 * Expected places are written as fixture columns and rows and turned into map tiles through the
 * world.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

#include "VHAIAStarRegionGoals.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIChokePoints.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHMap.h"

using VHAIAnalysisTest::Analysis;
using VHAIAnalysisTest::FixtureMap;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// Searches the fixtures in order. An unknown name gives the first one instead of a failure, so a
// test's expected numbers hold only if the name matches; the list must not be empty.
const FixtureMap& Fixture(const char* name)
{
    for (const FixtureMap& map : VHAIAnalysisTest::FixtureMaps()) {
        if (map.mName == name)
            return map;
    }
    return VHAIAnalysisTest::FixtureMaps().front();
}

// The analysis up to the path areas and forests, which the detection reads.
void BuildPathAreas(Analysis& analysis, VHMap* map)
{
    // The function returns void because gtest's ASSERT macros leave the function they stand in
    // with a plain return. Values are allocated before they are updated, and both come before the
    // path areas.
    ASSERT_TRUE(analysis.Clear(map));
    analysis.AllocateTileValues();
    analysis.UpdateTileValues(true);
    ASSERT_TRUE(analysis.CreatePathAreas(map));
}

// Null slots are skipped: slot 0 belongs to no choke point, and pruning empties a slot without
// closing the gap. The cast keeps comparisons with plain integers signed.
long ChokePointCount(const VHAIContinentManager& manager)
{
    return static_cast<long>(std::count_if(manager.mChokePoints.begin(), manager.mChokePoints.end(),
                                           [](const VHAIChokePoint* c) { return c != nullptr; }));
}

} // namespace

TEST(VHAIChokePointsTest, PassCountsFollowTheMapHeight)
{
    // Each pair is a height and its passes. The inner pairs sit on both sides of a step: 42 still
    // gives 4 and 43 gives 5, 58 and 59 part 5 from 6, 105 and 106 part 6 from 7.
    const long cases[][2] = {{20, 4}, {42, 4},  {43, 5},  {58, 5},
                             {59, 6}, {105, 6}, {106, 7}, {440, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(VHAIChokePassCount(c[0]), c[1]) << c[0];
}

TEST(VHAIChokePointsTest, OnlyForestsOfSevenTreesSeparateAreas)
{
    const FixtureMap& fixture = Fixture("forest20");
    PathWorld world(fixture.mTerrain, fixture.mUnits, fixture.mElevation, fixture.mBorderTerrain);
    Analysis analysis(world, Analysis::Empty());
    VHMap* const map = &world.Map();
    BuildPathAreas(analysis, map);
    const long n = static_cast<long>(map->mGridSize);
    // Filled with 7 so that a slot the call leaves unwritten can't pass for the 0 expected of open
    // land.
    std::vector<int64_t> kinds(static_cast<size_t>(n * n), 7);
    // The serials go to a global grid that must exist before the call. It starts zeroed, so the -1
    // expected in slot 0 below proves that the call wrote it.
    gVHAIChokeTileSerials = new int64_t[static_cast<size_t>(n * n)]();
    VHAIChokeGetKinds(map, kinds.data());
    // Grids are flat with x as the major index: tile (x, y) is at x * n + y. The column and row
    // are fixture positions and must go through the world first.
    const auto at = [&](const std::vector<int64_t>& grid, long column, long row) {
        const U2DPoint<long> p = world.Tile(column, row);
        return grid[static_cast<size_t>(p.mX * n + p.mY)];
    };
    std::vector<int64_t> serials(gVHAIChokeTileSerials, gVHAIChokeTileSerials + n * n);
    const VHAIForest* const seven = analysis.GetForestAt(world.Tile(2, 2));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->mTiles.GetCount(), 7);
    // Every tree blocks; the seven trees carry their forest's serial, the six and the lone tree 0.
    for (const auto& tree : {std::pair(2L, 2L), std::pair(4L, 3L), std::pair(2L, 4L)}) {
        EXPECT_EQ(at(kinds, tree.first, tree.second), kVHAIChokeBlockedKind);
        EXPECT_EQ(at(serials, tree.first, tree.second), static_cast<int64_t>(seven->mAreaID));
    }
    for (const auto& tree : {std::pair(12L, 3L), std::pair(13L, 5L), std::pair(8L, 14L)}) {
        EXPECT_EQ(at(kinds, tree.first, tree.second), kVHAIChokeBlockedKind);
        EXPECT_EQ(at(serials, tree.first, tree.second), 0);
    }
    // Open land, and a slot of the grid without a tile.
    EXPECT_EQ(at(kinds, 7, 7), 0);
    EXPECT_EQ(at(serials, 7, 7), 0);
    ASSERT_EQ(map->GetTileAtLocation(0, 0), nullptr);
    EXPECT_EQ(kinds[0], kVHAIChokeBlockedKind);
    EXPECT_EQ(serials[0], -1);
    // Deleting a null pointer does nothing, so this holds whether or not the call set the kinds
    // grid. Both globals are then nulled so that nothing later reads or frees the old memory.
    delete[] gVHAIChokeTileKinds;
    delete[] gVHAIChokeTileSerials;
    gVHAIChokeTileKinds = nullptr;
    gVHAIChokeTileSerials = nullptr;
}

TEST(VHAIChokePointsTest, TheLandBetweenTwoLakesBecomesAChokePointFromTheSecondWideningPass)
{
    const FixtureMap& fixture = Fixture("twolakes24");
    // A fresh world and analysis for each pass count keep one round's choke points out of the
    // next. Counts 1 and 2 must end with none, 4 with one at the passage.
    for (const long passes : {1L, 2L, 4L}) {
        SCOPED_TRACE(passes);
        PathWorld world(fixture.mTerrain, fixture.mUnits, fixture.mElevation,
                        fixture.mBorderTerrain);
        Analysis analysis(world, Analysis::Empty());
        VHMap* const map = &world.Map();
        BuildPathAreas(analysis, map);
        VHAIBuildChokePoints(map, passes);
        // The build frees its work grids and nulls the pointers; only the grid width stays behind.
        EXPECT_EQ(gVHAIChokeTileFlags, nullptr);
        EXPECT_EQ(gVHAIChokeTileKinds, nullptr);
        EXPECT_EQ(gVHAIChokeTileSerials, nullptr);
        EXPECT_EQ(gVHAIChokeWidth, static_cast<int64_t>(map->mGridSize));
        if (passes < 3) {
            // One widening pass spreads the serials but marks no candidate yet.
            EXPECT_EQ(ChokePointCount(analysis), 0);
            continue;
        }
        // Column 11 is midway between the probes in columns 2 and 20 of the same row, which must
        // lie on two different continents.
        const U2DPoint<long> passage = world.Tile(11, 11);
        VHAIChokePoint* const choke = analysis.GetChokePointAt(passage);
        ASSERT_NE(choke, nullptr);
        const VHAIContinent* const west = analysis.GetContinentByID(
            analysis.GetContinentID(world.Tile(2, 11).mX, world.Tile(2, 11).mY));
        const VHAIContinent* const east = analysis.GetContinentByID(
            analysis.GetContinentID(world.Tile(20, 11).mX, world.Tile(20, 11).mY));
        ASSERT_NE(west, nullptr);
        ASSERT_NE(east, nullptr);
        ASSERT_NE(west, east);
        const std::vector<uint64_t>& serials = choke->mAreaSerials;
        // The serials must be sorted and free of duplicates; the binary searches below rely on the
        // order.
        EXPECT_TRUE(std::is_sorted(serials.begin(), serials.end()));
        EXPECT_EQ(std::adjacent_find(serials.begin(), serials.end()), serials.end());
        EXPECT_TRUE(std::binary_search(serials.begin(), serials.end(), west->mAreaID));
        EXPECT_TRUE(std::binary_search(serials.begin(), serials.end(), east->mAreaID));
        EXPECT_EQ(choke->mContinentID, analysis.GetContinentID(passage.mX, passage.mY));
        // A choke point is reachable three ways, which must agree: by tile, through the id list of
        // its continent, and by area id in the registry.
        const VHAIContinent* const land = analysis.GetContinentByID(choke->mContinentID);
        EXPECT_NE(std::find(land->mChokePointIDs.begin(), land->mChokePointIDs.end(),
                            choke->mChokePointID),
                  land->mChokePointIDs.end());
        EXPECT_EQ(analysis.GetArea(choke->mAreaID), choke);
    }
}

TEST(VHAIChokePointsTest, TheVoidBeyondTheMapsEdgeSeparatesNothing)
{
    // Open land to the map's edge: the slots without tiles behind the border continent make no
    // choke point along it.
    PathWorld world(Rows(16, std::string(16, '.')), {}, {}, 0);
    Analysis analysis(world, Analysis::Empty());
    ASSERT_TRUE(analysis.Build());
    EXPECT_EQ(ChokePointCount(analysis), 0);
}

namespace {

// One choke point of a single tile, the areas it is said to separate, and whether pruning must
// spare it.
struct PruneCase
{
    const char* mName;
    U2DPoint<long> mTile;
    std::vector<int> mAreas; // indexes into the areas of the test
    bool mKept;
};

} // namespace

TEST(VHAIChokePointsTest, PruningDeletesEdgeChokePointsWhoseAreasReachTheEdgeThemselves)
{
    // A land map of height 20 (grid 40): the edge line x + y = 19 holds border tiles, so the tiles
    // with x + y = 20 touch it.
    PathWorld world(Rows(16, std::string(16, '.')), {}, {}, 0);
    Analysis analysis(world, Analysis::Empty());
    ASSERT_TRUE(analysis.Build());
    ASSERT_EQ(world.Map().mMapHeight, 20);
    ASSERT_TRUE(world.Map().IsEdgeTile(U2DPoint<long>(5, 14)));
    // The registry entries go first, while the choke points still exist to give their area ids.
    for (const VHAIChokePoint* c : analysis.mChokePoints) {
        if (c != nullptr)
            analysis.mAreas.erase(c->mAreaID);
    }
    analysis.DeleteChokePoints();
    // Two areas by the edge and two far from it.
    const U2DPoint<long> places[4] = {U2DPoint<long>(5, 15), U2DPoint<long>(15, 5),
                                      U2DPoint<long>(18, 20), U2DPoint<long>(20, 22)};
    // The test owns these areas; the registry gets raw pointers only.
    std::vector<std::unique_ptr<VHAIArea>> areas;
    for (const U2DPoint<long>& p : places) {
        areas.push_back(std::make_unique<VHAIArea>(kVHAIAreaForest));
        areas.back()->Create({p});
        areas.back()->mAreaID = analysis.NewAreaID();
        analysis.AddArea(areas.back().get());
    }
    // The first five tiles have x + y = 20 and touch the edge. With 2 of 2, 1 of 2 or 1 of 1 areas
    // by the edge the choke point goes; with 1 of 3 or 0 of 2 it stays. The last tile sums to 40,
    // so it stays although both its areas are by the edge.
    const PruneCase cases[] = {
        {"two areas by the edge", U2DPoint<long>(10, 10), {0, 1}, false},
        {"one area by the edge of two", U2DPoint<long>(9, 11), {0, 2}, false},
        {"a single area by the edge", U2DPoint<long>(8, 12), {1}, false},
        {"one area by the edge of three", U2DPoint<long>(11, 9), {0, 2, 3}, true},
        {"areas away from the edge", U2DPoint<long>(12, 8), {2, 3}, true},
        {"not touching the edge", U2DPoint<long>(20, 20), {0, 1}, true},
    };
    // Slot 0 stays null so that ids count from 1 and an id is also the index used in the check
    // below.
    analysis.mChokePoints.assign(1, nullptr);
    int64_t id = 0;
    for (const PruneCase& c : cases) {
        VHAIChokePoint* const choke = new VHAIChokePoint();
        choke->mChokePointID = ++id;
        choke->Create({c.mTile});
        std::vector<uint64_t> serials;
        for (const int area : c.mAreas)
            serials.push_back(areas[static_cast<size_t>(area)]->mAreaID);
        choke->AddAreaSerials(serials);
        choke->mAreaID = analysis.NewAreaID();
        analysis.AddChokePoint(choke);
    }
    // Taken after all six are registered, so the three cases marked false account for the whole
    // difference.
    const size_t registered = analysis.mAreas.size();
    analysis.PruneChokePoints();
    id = 0;
    for (const PruneCase& c : cases) {
        SCOPED_TRACE(c.mName);
        // Deletion leaves a null in the slot, so the ids of later choke points still match their
        // index.
        const VHAIChokePoint* const choke = analysis.mChokePoints[static_cast<size_t>(++id)];
        EXPECT_EQ(choke != nullptr, c.mKept);
    }
    // A deleted choke point leaves the registry; its id stays on its continent.
    EXPECT_EQ(analysis.mAreas.size(), registered - 3);
    // The areas are declared after the analysis and so destroyed before it. Erasing their entries
    // keeps the analysis from holding pointers to freed areas.
    for (auto& area : areas)
        analysis.mAreas.erase(area->mAreaID);
}
