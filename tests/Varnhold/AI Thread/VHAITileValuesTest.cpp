#include <gtest/gtest.h>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHMap.h"
#include "VHTile.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

int8_t ValueAt(PathWorld& world, long column, long row)
{
    return world.Map().GetTileAtLocation(world.Tile(column, row))->mTileValue;
}

} // namespace

TEST(VHAITileValuesTest, WaterValuesFromTheShore)
{
    // A sea with an inner tile that sees only shore neighbours, and a lake of shallow water.
    const Rows terrain = {
        ".......", ".~~~~~.", ".~~~~~.", ".~~~~~.", ".......", ".,.....",
    };
    PathWorld world(terrain);
    Analysis analysis(world);
    // A corner shore tile: shore neighbours (1,2)... itself -10 - 10 per shore neighbour.
    EXPECT_EQ(ValueAt(world, 1, 1), -10 - 10 * 2) << "two shore neighbours";
    EXPECT_EQ(ValueAt(world, 3, 1), -10 - 10 * 2);
    EXPECT_EQ(ValueAt(world, 3, 2), 10 * 6) << "the inner tile: six shore neighbours";
    EXPECT_EQ(ValueAt(world, 0, 0), 0) << "land without resources";
    EXPECT_LT(ValueAt(world, 1, 5), 0) << "a lake of shallow water next to land is shore";
}

TEST(VHAITileValuesTest, AShoreTileWithoutShoreNeighboursIsMinusTen)
{
    PathWorld world({"...", ".~.", "..."});
    Analysis analysis(world);
    EXPECT_EQ(ValueAt(world, 1, 1), -10);
}

TEST(VHAITileValuesTest, WaterNextToCliffsOnlyCountsCliffNeighbours)
{
    // Deep water surrounded by cliffs on every side (the border is cliffs too).
    PathWorld world({"#####", "#~~~#", "#####"});
    Analysis analysis(world);
    EXPECT_FALSE(analysis.IsShoreTile(world.Tile(1, 1).mX, world.Tile(1, 1).mY));
    // The type-9 list is emptied by the pass; the values came from it: each water tile sees the
    // other water tiles next to it, which are all in the list.
    EXPECT_TRUE(analysis.mType9Tiles.empty());
    EXPECT_EQ(ValueAt(world, 1, 1), 10);
    EXPECT_EQ(ValueAt(world, 2, 1), 20);
}

TEST(VHAITileValuesTest, ResourceValuesCountTheThreeByThreeBlockAndClamp)
{
    Rows units = {"TTTT", "TTTT", "TTTT", "T..."};
    PathWorld world({"....", "....", "....", "...."}, units);
    // 13 pines around (1, 1): its own tile, its eight neighbours and four more on the tile.
    for (int i = 0; i < 4; ++i)
        world.PlaceSimple(VHDbDataRoot::kFixturePine, 0, 1, 1);
    Analysis analysis(world);
    EXPECT_EQ(ValueAt(world, 1, 1), 120) << "130 clamped";
    EXPECT_EQ(ValueAt(world, 3, 3), 10 * 2) << "the pines of (2, 2) and (3, 2)";
    EXPECT_EQ(analysis.GetResourceWeight(world.Tile(1, 1).mX, world.Tile(1, 1).mY), 50);
    EXPECT_EQ(analysis.GetResourceWeight(-1, 0), 0);
}

TEST(VHAITileValuesTest, TheWorkingValuesHoldTheUnclampedValue)
{
    Rows units = {"TTT", "TTT", "TTT"};
    PathWorld world({"...", "...", "..."}, units);
    for (int i = 0; i < 4; ++i)
        world.PlaceSimple(VHDbDataRoot::kFixturePine, 0, 1, 1);
    VHAIContinentManager manager;
    gContinentManager = &manager;
    const long n = static_cast<long>(world.Map().mGridSize);
    manager.SetContinentGrid(static_cast<uint64_t>(n), static_cast<uint64_t>(n));
    manager.AllocateTileValues();
    manager.UpdateTileValues(false);
    const U2DPoint<long> centre = world.Tile(1, 1);
    EXPECT_EQ(manager.mTileValues[manager.GridIndex(centre.mX, centre.mY)], 130);
    EXPECT_EQ(ValueAt(world, 1, 1), 120);
    manager.FreeTileValues();
    EXPECT_EQ(manager.mTileValues, nullptr);
    gContinentManager = nullptr;
}
