#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHMap.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// Water around a 6 x 6 island with a shallow rim; a plateau of level 4 with one tile of level 3.
const Rows kIsland = {
    "~~~~~~~~~~", "~~~~~~~~~~", "~~,,,,,,~~", "~~,....,~~", "~~,....,~~",
    "~~,....,~~", "~~,....,~~", "~~,,,,,,~~", "~~~~~~~~~~", "~~~~~~~~~~",
};
const Rows kIslandElevation = {
    "", "", "", "...44...", "...43...", "...4....", "", "", "", "",
};

std::string AreasText(const VHAIContinentManager& manager)
{
    char* text = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&text, &size);
    manager.DumpAreas(file);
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
    EXPECT_EQ(analysis.mClearing, 1);
    const U2DPoint<long> land = world.Tile(4, 4);
    const U2DPoint<long> sea = world.Tile(0, 0);
    VHAIContinent* const island =
        analysis.GetContinentByID(analysis.GetContinentID(land.mX, land.mY));
    VHAIContinent* const water = analysis.GetContinentByID(analysis.GetContinentID(sea.mX, sea.mY));
    ASSERT_NE(island, nullptr);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(island->mContinentKind, kVHContinentLand);
    EXPECT_EQ(island->mTiles.GetCount(), 36);
    EXPECT_EQ(water->mContinentKind, kVHContinentWater);
    EXPECT_EQ(water->mTiles.GetCount(), 64);
    EXPECT_EQ(analysis.mNumWaterTiles, 64);
    EXPECT_EQ(analysis.mNumSpaceTiles, 0);
    // Edge tiles lie on border continents alone, which are nobody's neighbours.
    const long n = static_cast<long>(world.Map().mGridSize);
    long realTiles = 0;
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            if (world.Map().GetTileAtLocation(x, y) == nullptr)
                continue;
            ++realTiles;
            const VHAIContinent* const c = analysis.GetContinentByID(analysis.GetContinentID(x, y));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(world.Map().IsEdgeTile(U2DPoint<long>(x, y)),
                      c->mContinentKind == kVHContinentBorder);
        }
    }
    EXPECT_EQ(analysis.mNumWaterTiles + analysis.mNumOtherTiles + analysis.mNumSpaceTiles,
              realTiles);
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
    const Rows units = {
        "", "", "", "...TT.", "....T.", "", "", "", "", "",
    };
    PathWorld world(kIsland, units, kIslandElevation);
    Analysis analysis(world);
    VHMap* const map = &world.Map();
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
    int64_t total = 0;
    for (size_t id = 1; id < analysis.mPathAreas.size(); ++id) {
        const VHAIPathArea* const area = analysis.mPathAreas[id];
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->mPathAreaID, id);
        total += area->mTiles.GetCount();
        const VHAIContinent* const continent = analysis.GetContinentByID(area->mContinentID);
        ASSERT_NE(continent, nullptr);
        EXPECT_TRUE(std::binary_search(continent->mPathAreaIDs.begin(),
                                       continent->mPathAreaIDs.end(), area->mPathAreaID));
    }
    EXPECT_EQ(total, real);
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
