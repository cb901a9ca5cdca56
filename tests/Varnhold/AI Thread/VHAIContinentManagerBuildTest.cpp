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
