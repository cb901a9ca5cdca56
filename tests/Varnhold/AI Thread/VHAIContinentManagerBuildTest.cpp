/*
 * These tests run the continent manager's build on small drawn maps and check the tables it
 * leaves: continents with neighbours, shore and hills, then path areas with their groups, forests,
 * and rectangles taken from the scenario. Clear comes first, since the later steps work on its
 * continents; path areas and forests follow, and groups are made from the path areas. Objects sit
 * in tables indexed by id, with slot 0 unused, while continents list the ids and one registry maps
 * area ids to areas. The last tests cut trees from a finished build and check that these tables
 * stay in step, up to being equal to a fresh build.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHMap.h"
#include "VHSMArea.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHScenarioHost.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// Water around a 6 x 6 island with a shallow rim; a plateau of level 4 with one tile of level 3.
const Rows kIsland = {
    "~~~~~~~~~~", "~~~~~~~~~~", "~~,,,,,,~~", "~~,....,~~", "~~,....,~~",
    "~~,....,~~", "~~,....,~~", "~~,,,,,,~~", "~~~~~~~~~~", "~~~~~~~~~~",
};
// Columns line up with the terrain rows, and rows may be short or empty. Level 4 stands at (3,3),
// (4,3), (3,4) and (3,5), four tiles in all, around the level 3 at (4,4).
const Rows kIslandElevation = {
    "", "", "", "...44...", "...43...", "...4....", "", "", "", "",
};

// Captures the area dump as text so that two builds can be compared as a whole.
std::string AreasText(const VHAIContinentManager& manager)
{
    char* text = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&text, &size);
    manager.DumpAreas(file);
    // The stream must be closed before text and size are read, as open_memstream brings them up to
    // date only on a flush or close. The buffer then belongs to the caller and is released with
    // free.
    std::fclose(file);
    std::string result(text, size);
    std::free(text);
    return result;
}

} // namespace

TEST(VHAIContinentManagerBuildTest, ClearMakesTheContinentsHillsAndShoreOfAnIsland)
{
    PathWorld world(kIsland, {}, kIslandElevation);
    Analysis analysis(world);
    ASSERT_TRUE(analysis.Clear(&world.Map()));
    // The flag is still set when Clear returns.
    EXPECT_EQ(analysis.mClearing, 1);
    const U2DPoint<long> land = world.Tile(4, 4);
    const U2DPoint<long> sea = world.Tile(0, 0);
    VHAIContinent* const island =
        analysis.GetContinentByID(analysis.GetContinentID(land.mX, land.mY));
    VHAIContinent* const water = analysis.GetContinentByID(analysis.GetContinentID(sea.mX, sea.mY));
    ASSERT_NE(island, nullptr);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(island->mContinentKind, kVHContinentLand);
    // The island counts its shallow rim as land: 16 inner tiles and 20 of the rim make 36, which
    // leaves 64 of the 100 drawn tiles to the water.
    EXPECT_EQ(island->mTiles.GetCount(), 36);
    EXPECT_EQ(water->mContinentKind, kVHContinentWater);
    EXPECT_EQ(water->mTiles.GetCount(), 64);
    EXPECT_EQ(analysis.mNumWaterTiles, 64);
    EXPECT_EQ(analysis.mNumSpaceTiles, 0);
    // Edge tiles lie on border continents alone, which are nobody's neighbours.
    const long n = static_cast<long>(world.Map().mGridSize);
    // The grid is larger than the map, so slots without a tile are skipped. The count of the
    // others is compared with the three tile counters below.
    long realTiles = 0;
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            if (world.Map().GetTileAtLocation(x, y) == nullptr)
                continue;
            ++realTiles;
            const VHAIContinent* const c = analysis.GetContinentByID(analysis.GetContinentID(x, y));
            ASSERT_NE(c, nullptr);
            // Comparing the two conditions checks both directions: an edge tile on another kind of
            // continent fails, and so does an inner tile on a border continent.
            EXPECT_EQ(world.Map().IsEdgeTile(U2DPoint<long>(x, y)),
                      c->mContinentKind == kVHContinentBorder);
        }
    }
    EXPECT_EQ(analysis.mNumWaterTiles + analysis.mNumOtherTiles + analysis.mNumSpaceTiles,
              realTiles);
    // The inner checks run once per neighbour, so a border continent passes only with an empty
    // list, and it may not appear in the list of another.
    for (const VHAIContinent* c : analysis.mContinents) {
        if (c == nullptr)
            continue;
        for (const VHAIContinent* neighbour : c->mNeighbours) {
            EXPECT_NE(neighbour->mContinentKind, kVHContinentBorder);
            EXPECT_NE(c->mContinentKind, kVHContinentBorder);
        }
    }
    EXPECT_NE(std::find(island->mNeighbours.begin(), island->mNeighbours.end(), water),
              island->mNeighbours.end());
    std::vector<uint16_t> adjacent;
    // The same adjacency asked by id must agree with the neighbour pointers checked above.
    analysis.GetAdjacentIDs(adjacent, island->mContinentID);
    EXPECT_NE(std::find(adjacent.begin(), adjacent.end(), water->mContinentID), adjacent.end());
    // The shore is the island's shallow rim, sorted without duplicates.
    EXPECT_FALSE(island->mShoreTiles.empty());
    EXPECT_FALSE(analysis.mShoreTiles.empty());
    EXPECT_TRUE(
        std::is_sorted(analysis.mShoreTiles.begin(), analysis.mShoreTiles.end(), U2DPointLess()));
    // One hill of the level-4 tiles; the level-3 tile stays out.
    ASSERT_EQ(analysis.mHills.size(), 2u);
    VHAIHill* const hill = analysis.mHills[1];
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(hill->mTiles.GetCount(), 4);
    EXPECT_EQ(hill->mContinentID, island->mContinentID);
    EXPECT_EQ(island->mHillIDs, (std::vector<uint16_t>{1}));
    EXPECT_FALSE(hill->mTiles.Contains(world.Tile(4, 4)));
    // Area ids run from 1 without gaps.
    uint64_t expected = 1;
    for (const auto& [id, area] : analysis.mAreas)
        EXPECT_EQ(id, expected++);
}

// Clearing the same analysis twice must replace the first result, not add to it. The dump is taken
// before the second call, which rebuilds what it describes.
TEST(VHAIContinentManagerBuildTest, AreaIdsRestartAfterClearAndTheBuildRepeatsItself)
{
    PathWorld world(kIsland, {}, kIslandElevation);
    Analysis analysis(world);
    ASSERT_TRUE(analysis.Clear(&world.Map()));
    const std::string first = AreasText(analysis);
    const size_t areas = analysis.mAreas.size();
    ASSERT_TRUE(analysis.Clear(&world.Map()));
    EXPECT_EQ(analysis.mAreas.begin()->first, 1u);
    EXPECT_EQ(analysis.mAreas.size(), areas);
    EXPECT_EQ(AreasText(analysis), first);
}

TEST(VHAIContinentManagerBuildTest, ContinentsTouchingOnlyDiagonallyAreNotNeighbours)
{
    // The two blocks of '.' touch only at the corner between (1,1) and (2,2). They must become
    // separate continents, and neither the id query nor the neighbour pointers may join them.
    const Rows terrain = {"..##", "..##", "##..", "##.."};
    PathWorld world(terrain);
    Analysis analysis(world);
    ASSERT_TRUE(analysis.Clear(&world.Map()));
    const U2DPoint<long> a = world.Tile(1, 1);
    const U2DPoint<long> b = world.Tile(2, 2);
    const uint16_t idA = analysis.GetContinentID(a.mX, a.mY);
    const uint16_t idB = analysis.GetContinentID(b.mX, b.mY);
    ASSERT_NE(idA, 0);
    ASSERT_NE(idB, 0);
    EXPECT_NE(idA, idB);
    std::vector<uint16_t> adjacent;
    analysis.GetAdjacentIDs(adjacent, idA);
    EXPECT_EQ(std::find(adjacent.begin(), adjacent.end(), idB), adjacent.end());
    const VHAIContinent* const continentA = analysis.GetContinentByID(idA);
    for (const VHAIContinent* neighbour : continentA->mNeighbours)
        EXPECT_NE(neighbour->mContinentID, idB);
}

TEST(VHAIContinentManagerBuildTest, PathAreasForestsAndGroupsOfAnIsland)
{
    // Three trees, at (3,3), (4,3) and (4,4), all on the inner land.
    const Rows units = {
        "", "", "", "...TT.", "....T.", "", "", "", "", "",
    };
    PathWorld world(kIsland, units, kIslandElevation);
    Analysis analysis(world);
    VHMap* const map = &world.Map();
    // The order matters: tile values are allocated before their first update and updated again
    // after the path areas exist, groups are made from those areas, and the values are freed last.
    ASSERT_TRUE(analysis.Clear(map));
    analysis.AllocateTileValues();
    analysis.UpdateTileValues(true);
    ASSERT_TRUE(analysis.CreatePathAreas(map));
    analysis.UpdateTileValues(false);
    analysis.CreatePathAreaKind(map, 1);
    analysis.CreatePathAreaKind(map, 2);
    analysis.FreeTileValues();
    // Every real tile lies in exactly one path area of its continent.
    const long n = static_cast<long>(map->mGridSize);
    int64_t real = 0;
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y)
            real += map->GetTileAtLocation(x, y) != nullptr ? 1 : 0;
    }
    // Adds up the tiles of all path areas to compare with the real tiles. The loop starts at 1
    // because slot 0 is empty, and each area's id must equal its index.
    int64_t total = 0;
    for (size_t id = 1; id < analysis.mPathAreas.size(); ++id) {
        const VHAIPathArea* const area = analysis.mPathAreas[id];
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->mPathAreaID, id);
        total += area->mTiles.GetCount();
        const VHAIContinent* const continent = analysis.GetContinentByID(area->mContinentID);
        ASSERT_NE(continent, nullptr);
        // The continent's id list has to be sorted for this search, so a list out of order can
        // fail here too.
        EXPECT_TRUE(std::binary_search(continent->mPathAreaIDs.begin(),
                                       continent->mPathAreaIDs.end(), area->mPathAreaID));
    }
    EXPECT_EQ(total, real);
    // Ids are handed out without gaps, so the next free one is the size of the table.
    EXPECT_EQ(analysis.mNextPathAreaID, analysis.mPathAreas.size());
    // The three trees are one forest on the island.
    ASSERT_EQ(analysis.mForests.size(), 2u);
    const VHAIForest* const forest = analysis.mForests[1];
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->mTiles.GetCount(), 3);
    const U2DPoint<long> tree = world.Tile(3, 3);
    const VHAIContinent* const island =
        analysis.GetContinentByID(analysis.GetContinentID(tree.mX, tree.mY));
    EXPECT_EQ(island->mForestIDs, (std::vector<uint16_t>{1}));
    // Water and shallow rim make one water group; the land (not the forest) one land group.
    const auto areaAt = [&](long column, long row) {
        const U2DPoint<long> p = world.Tile(column, row);
        return analysis.GetContinentByID(analysis.GetContinentID(p.mX, p.mY))->GetPathAreaAt(p);
    };
    // An area has one group id per kind, 0 meaning none. The rim at (2,2) shares kind 1 with the
    // sea and kind 2 with the land, the open land at (4,5) belongs to kind 2, and the forest at
    // (3,3) has no kind 2 group.
    const uint16_t sea = areaAt(0, 0)->GetGroupID(1);
    EXPECT_NE(sea, 0);
    EXPECT_EQ(areaAt(2, 2)->GetGroupID(1), sea);
    EXPECT_EQ(areaAt(4, 4)->GetGroupID(1), 0);
    const uint16_t ground = areaAt(4, 5)->GetGroupID(2);
    EXPECT_NE(ground, 0);
    EXPECT_EQ(areaAt(2, 2)->GetGroupID(2), ground);
    EXPECT_EQ(areaAt(3, 3)->GetGroupID(2), 0);
    EXPECT_GE(analysis.mGroupCounters[1], 1u);
    EXPECT_GE(analysis.mGroupCounters[0], 1u);
}

namespace {

// Stands in for the scenario. It hands out pointers into its own vector, so that vector must not
// change while they are in use.
class AreaHost : public VHScenarioHost
{
public:
    void GetScenarioAreas(std::vector<VHSMArea*>& areas) override
    {
        for (VHSMArea& area : mAreas)
            areas.push_back(&area);
        // A null entry at the end makes the analysis prove that it skips areas that are not there.
        areas.push_back(nullptr);
    }
    std::vector<VHSMArea> mAreas;
};

// The parameters go left, right, bottom, top, while FromEdges takes left, bottom, right, top. The
// anchor is set to a real point because an unset one rules the area out, as area 15 shows.
VHSMArea MakeArea(long number, float left, float right, float bottom, float top)
{
    // The map analysis's bottom edge is the rectangle's low tile y, its top edge the high one.
    VHSMArea area;
    area.mID = number;
    area.mRectangle = GERectangle::FromEdges(left, bottom, right, top);
    area.mAnchor = U2DPoint<long>(0, 0);
    return area;
}

} // namespace

TEST(VHAIContinentManagerBuildTest, ScenarioRectanglesAreClippedToTheGrid)
{
    PathWorld world(kIsland);
    Analysis analysis(world);
    VHMap* const map = &world.Map();
    ASSERT_TRUE(analysis.Clear(map));
    const long n = static_cast<long>(map->mGridSize);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AreaHost host;
    // Edges are cut down to tiles, both ends included: 2.0 to 4.5 covers x 2 to 4 and 3.0 to 5.0
    // covers y 3 to 5, so area 10 has 9 tiles. Edges of 1e30 are far beyond the grid and must be
    // clamped to it.
    host.mAreas = {
        MakeArea(10, 2.0f, 4.5f, 3.0f, 5.0f),     // 3 x 3 tiles
        MakeArea(11, 6.0f, 6.0f, 1.0f, 4.0f),     // right edge equals left edge: none
        MakeArea(12, 1.0f, nan, 1.0f, 4.0f),      // NaN edge: none
        MakeArea(13, -1e30f, 1e30f, 0.0f, 1e30f), // clamped to the whole grid
        MakeArea(14, -50.0f, -20.0f, 1.0f, 4.0f), // wholly off the grid: none
    };
    VHSMArea unset = MakeArea(15, 1.0f, 3.0f, 1.0f, 3.0f);
    unset.mAnchor.mX = kVHSMAreaUnset;
    host.mAreas.push_back(unset);
    // The host is global and this one is a local object, so it is taken out again right after the
    // call, before it goes out of scope.
    VHSetScenarioHost(&host);
    analysis.CreateScenarioAreas(map);
    VHSetScenarioHost(nullptr);
    // Three areas pass the first test; the one wholly off the grid is dropped after clipping.
    ASSERT_EQ(analysis.mRectangleAreas.size(), 4u);
    // Walked from the last area: the clamped one is index 1, the small one index 2.
    const VHAIRectangleArea* const whole = analysis.mRectangleAreas[1];
    const VHAIRectangleArea* const small = analysis.mRectangleAreas[2];
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(small, nullptr);
    // The table was sized for areas 10, 13 and 14 plus slot 0. Area 14 is met first but uses up no
    // index when dropped, so the spare slot is the last one.
    EXPECT_EQ(analysis.mRectangleAreas[3], nullptr);
    EXPECT_EQ(whole->mScenarioAreaID, 13);
    EXPECT_EQ(whole->mTiles.GetCount(), n * n);
    EXPECT_EQ(small->mScenarioAreaID, 10);
    EXPECT_EQ(small->mTiles.GetCount(), 9);
    // The values stand in the order top 5, left 2, right 4, bottom 3.
    EXPECT_EQ(small->mRectangle, U2DRectangle<long>(5, 2, 4, 3));
    EXPECT_EQ(analysis.mAreas.count(small->mAreaID), 1u);
}

TEST(VHAIContinentManagerBuildTest, CuttingTreesShrinksAndDeletesTheForest)
{
    const Rows units = {
        "", "", "", "...TT.", "....T.", "", "", "", "", "",
    };
    PathWorld world(kIsland, units);
    Analysis analysis(world);
    VHMap* const map = &world.Map();
    ASSERT_TRUE(analysis.Clear(map));
    ASSERT_TRUE(analysis.CreatePathAreas(map));
    ASSERT_EQ(analysis.mForests.size(), 2u);
    VHAIForest* const forest = analysis.mForests[1];
    ASSERT_NE(forest, nullptr);
    // Saved now because the forest no longer exists when the registry is checked at the end.
    const uint64_t areaID = forest->mAreaID;
    // Only the sum matters here, whichever of the three counts a tree falls under.
    const int64_t trees = forest->mTreeCounts[0] + forest->mTreeCounts[1] + forest->mTreeCounts[2];
    // A tree still stocked keeps its tile.
    VHUnit* const first = world.UnitAt(3, 3);
    ASSERT_NE(first, nullptr);
    // With anything left in the tree the call must change nothing, so all 3 tiles remain.
    first->mResourceAmount = 5;
    analysis.RemoveForestTile(first);
    EXPECT_EQ(forest->mTiles.GetCount(), 3);
    // A cut tree leaves, and the values around it drop by 10 (not below 0).
    const U2DPoint<long> at = world.Tile(3, 3);
    // Set by hand to cover three outcomes: 15 drops to 5, 4 would fall to -6 and stops at 0, and
    // -3 is already below 0 and is left alone.
    map->GetTileAtLocation(at)->mTileValue = 15;
    map->GetTileAtLocation(at.mX + 1, at.mY)->mTileValue = 4;
    map->GetTileAtLocation(at.mX - 1, at.mY)->mTileValue = -3;
    first->mResourceAmount = 0;
    analysis.RemoveForestTile(first);
    EXPECT_EQ(forest->mTiles.GetCount(), 2);
    EXPECT_EQ(forest->mTreeCounts[0] + forest->mTreeCounts[1] + forest->mTreeCounts[2], trees - 1);
    EXPECT_EQ(map->GetTileAtLocation(at)->mTileValue, 5);
    EXPECT_EQ(map->GetTileAtLocation(at.mX + 1, at.mY)->mTileValue, 0);
    EXPECT_EQ(map->GetTileAtLocation(at.mX - 1, at.mY)->mTileValue, -3);
    // The last trees delete the forest from its table, its continent and the registry.
    for (const U2DPoint<long>& ascii : {U2DPoint<long>(4, 3), U2DPoint<long>(4, 4)}) {
        VHUnit* const tree = world.UnitAt(ascii.mX, ascii.mY);
        ASSERT_NE(tree, nullptr);
        tree->mResourceAmount = 0;
        analysis.RemoveForestTile(tree);
    }
    EXPECT_EQ(analysis.mForests[1], nullptr);
    EXPECT_EQ(analysis.mAreas.count(areaID), 0u);
    const VHAIContinent* const island =
        analysis.GetContinentByID(analysis.GetContinentID(at.mX, at.mY));
    EXPECT_TRUE(island->mForestIDs.empty());
}

// Trees cut one after another leave the same forests (their order, tiles, counts, kinds, the
// continent's lists, the registry) as a build made afresh afterwards, as a loaded game builds
// it: a cut that parts a forest splits it, and the ids follow the build's order. An emptied
// forest leaves its slot empty, so the forests are compared by their places in the id order.
TEST(VHAIContinentManagerBuildTest, CutForestsAreTheForestsOfANewBuild)
{
    // Land from column and row 3 to 8.
    const Rows wide = {
        "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~,,,,,,,,~~", "~~,......,~~",
        "~~,......,~~", "~~,......,~~", "~~,......,~~", "~~,......,~~",
        "~~,......,~~", "~~,,,,,,,,~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~",
    };
    // Units and cuts use drawn positions, column first. Cuts are made in the order given, and
    // forests is the number left after the last one.
    struct Case
    {
        const char* name;
        Rows units;
        std::vector<U2DPoint<long>> cuts;
        size_t forests;
    };
    // Trees that touch at a corner belong together: in the second case (4,3) still joins (3,4) and
    // (5,4) once (4,4) is gone. In the three-way case the first cut leaves (3,3), (5,3) and the
    // pair (4,5), (4,6); the second shrinks the pair to (4,6), and the third removes (5,3), so 2
    // remain. In the case after it, cutting (6,3) leaves columns 3 to 5, column 7 and the lone
    // tree at (3,6), hence 3.
    const Case cases[] = {
        {"a cut in the middle of a row parts it", {"", "", "", "", "...TTT"}, {{4, 4}}, 2},
        {"a diagonal still joins the tiles around the cut",
         {"", "", "", "....T", "...TTT"},
         {{4, 4}},
         1},
        {"a ring stays whole when one tile goes",
         {"", "", "", "...TTT", "...T.T", "...TTT"},
         {{3, 4}},
         1},
        {"a ring cut twice parts in two",
         {"", "", "", "...TTT", "...T.T", "...TTT"},
         {{3, 4}, {5, 4}},
         2},
        {"a cross cut in its middle stays whole",
         {"", "", "", "....T", "...TTT", "....T"},
         {{4, 4}, {5, 4}},
         1},
        {"a cut that parts three ways, then pieces shrink and go",
         {"", "", "", "...T.T", "....T", "....T", "....T"},
         {{4, 4}, {4, 5}, {5, 3}},
         2},
        {"a piece met after another forest is numbered after it",
         {"", "", "", "...TTTTT", "", "", "...T"},
         {{6, 3}},
         3},
        {"a forest that loses its first tile in the scan moves behind another",
         {"", "", "", "...TTT", "", "", "", "", "....T"},
         {{5, 3}},
         2},
    };
    using Forest =
        std::tuple<size_t, uint16_t, std::vector<U2DPoint<long>>, std::vector<int64_t>, long, long>;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathWorld world(wide, c.units);
        Analysis analysis(world);
        VHMap* const map = &world.Map();
        ASSERT_TRUE(analysis.Clear(map));
        ASSERT_TRUE(analysis.CreatePathAreas(map));
        for (const U2DPoint<long>& at : c.cuts) {
            VHUnit* const tree = world.UnitAt(at.mX, at.mY);
            ASSERT_NE(tree, nullptr);
            // The amount must be 0 before the call, since a stocked tree keeps its tile. The tree
            // is also lifted from the world so that the rebuild on the same map has the same trees
            // to work from.
            tree->mResourceAmount = 0;
            world.Lift(tree);
            analysis.RemoveForestTile(tree);
        }
        // Takes a comparable picture of the forests and the continents' lists, and checks on the
        // way that tile lookup and registry agree with each forest.
        const auto read = [&analysis]() {
            std::vector<Forest> forests;
            std::vector<size_t> places(analysis.mForests.size(), 0);
            for (const VHAIForest* const forest : analysis.mForests) {
                if (forest == nullptr)
                    continue;
                // The place is the forest's rank among those still present, counted from 1. With
                // ids 1 and 3 left and slot 2 empty the places are 1 and 2, just as in a new build
                // without the gap.
                places[forest->mForestID] = forests.size() + 1;
                std::vector<U2DPoint<long>> tiles;
                forest->mTiles.BuildPointList(tiles, 1);
                for (const U2DPoint<long>& tile : tiles)
                    EXPECT_EQ(analysis.GetForestAt(tile), forest);
                EXPECT_EQ(analysis.mAreas.count(forest->mAreaID), 1u);
                forests.emplace_back(places[forest->mForestID], forest->mContinentID, tiles,
                                     std::vector<int64_t>(std::begin(forest->mTreeCounts),
                                                          std::end(forest->mTreeCounts)),
                                     forest->mKind, forest->mTreeCount);
            }
            std::vector<std::vector<size_t>> lists;
            for (const VHAIContinent* const continent : analysis.mContinents) {
                if (continent == nullptr)
                    continue;
                // Each continent present adds a list, even an empty one, so the lists of both
                // builds line up by position.
                lists.emplace_back();
                // Ids become places here too. An id beyond the table or of a deleted forest turns
                // into 0, which no present forest has, so a stale entry shows up as a difference.
                for (const uint16_t id : continent->mForestIDs)
                    lists.back().push_back(id < places.size() ? places[id] : 0);
            }
            return std::make_pair(forests, lists);
        };
        // Read before the next Clear, which discards the state left by the cuts.
        const auto running = read();
        EXPECT_EQ(running.first.size(), c.forests);
        ASSERT_TRUE(analysis.Clear(map));
        ASSERT_TRUE(analysis.CreatePathAreas(map));
        // The new build must match in forest order, continent, tiles, tree counts and kind, and in
        // each continent's list.
        EXPECT_EQ(read(), running);
    }
}
