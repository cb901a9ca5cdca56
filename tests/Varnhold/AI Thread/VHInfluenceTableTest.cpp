/*
 * Checks a grid that adds up the influence of units for square regions of 9 by 9 tiles. AddUnit
 * and RemoveUnit take a tile and change two entries of its region: the one of the unit's player
 * and the total that follows the players' entries. Queries then read one place or sum a rectangle,
 * for one player, for the others or for enemies, the last depending on the diplomatic stance.
 */
#include "VHInfluenceTable.h"

#include <gtest/gtest.h>

#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"

using VHAIPathTest::PathWorld;

TEST(VHInfluenceTableTest, RegionCountsRoundUp)
{
    struct Case
    {
        unsigned long side;
        unsigned long regions;
    };
    // A part region counts as a whole one: 100 tiles give (100 + 8) / 9 = 12, while 99 divide
    // evenly into 11.
    for (const Case& c : {Case{100, 12}, Case{99, 11}, Case{9, 1}, Case{10, 2}}) {
        VHInfluenceTable table(c.side, 3);
        EXPECT_EQ(table.mColumns, c.regions) << c.side;
        EXPECT_EQ(table.mRows, c.regions) << c.side;
        EXPECT_EQ(table.GetRegionSize(), 9);
        // Three players and the total make four entries, so the total has index 3.
        ASSERT_EQ(table.CellAt(0, 0)->size(), 4u);
        EXPECT_EQ((*table.CellAt(0, 0))[3].first, 3u) << "the total entry";
    }
}

TEST(VHInfluenceTableTest, UnitsAddAndRemoveTheirInfluence)
{
    PathWorld world({"...."}, {"I..i"});
    VHInfluenceTable table(&world.Map(), 3);
    VHUnit* const mine = world.UnitAt(0, 0);
    VHUnit* const theirs = world.UnitAt(3, 0);
    // Influence belongs to the unit class, which both units share, so the other player's unit also
    // counts 5.
    mine->GetUnitClass()->mInfluence = 5;
    const U2DPoint<long> tile = world.Tile(0, 0);
    table.AddUnit(mine, tile.mX, tile.mY);
    // The unit stands at column 3 but is entered at the tile passed in; the table does not look at
    // the unit's own position.
    table.AddUnit(theirs, tile.mX, tile.mY);
    EXPECT_EQ(table.GetTileValue(1, tile), 5);
    EXPECT_EQ(table.GetTileValue(2, tile), 5);
    EXPECT_EQ(table.GetTileValue(3, tile), 10) << "the total";
    EXPECT_EQ(table.GetTileValue(4, tile), 0) << "an index beyond the cell";
    EXPECT_EQ(table.GetTileValue(1, U2DPoint<long>(-1, 0)), 0);
    // GetOthersValue takes region indexes, unlike GetTileValue, which takes a tile.
    const U2DPoint<long> region(tile.mX / 9, tile.mY / 9);
    EXPECT_EQ(
        table.GetOthersValue(1, static_cast<uint64_t>(region.mX), static_cast<uint64_t>(region.mY)),
        5);
    // Removing more than the entry holds leaves 0.
    table.RemoveUnit(mine, tile.mX, tile.mY);
    // The player's entry stops at 0 instead of going to -5.
    table.RemoveUnit(mine, tile.mX, tile.mY);
    EXPECT_EQ(table.GetTileValue(1, tile), 0);
    EXPECT_EQ(table.GetTileValue(3, tile), 0);
    // Units outside the table change nothing.
    table.AddUnit(mine, -5, 3);
    table.AddUnit(mine, 100000, 3);
    // The rectangle covers the whole table and is cut to its edges, so 0 means that neither call
    // reached a region.
    EXPECT_EQ(table.SumValue(1, U2DRectangle<long>(1000, 0, 1000, 0)), 0);
}

TEST(VHInfluenceTableTest, SumsOverRegionRectangles)
{
    PathWorld world({"...."}, {"I..i"});
    VHInfluenceTable table(90ul, 3);
    VHUnit* const mine = world.UnitAt(0, 0);
    VHUnit* const theirs = world.UnitAt(3, 0);
    mine->GetUnitClass()->mInfluence = 4;
    table.AddUnit(mine, 1, 1);     // region (0, 0)
    table.AddUnit(mine, 10, 1);    // region (1, 0)
    table.AddUnit(theirs, 1, 1);   // region (0, 0)
    table.AddUnit(theirs, 20, 20); // region (2, 2)
    // Rectangles count regions and give the maximum before the minimum, both included; parts
    // outside the table are cut off.
    const U2DRectangle<long> corner(0, -1, 0, -1);
    EXPECT_EQ(table.SumValue(1, corner), 4) << "only region (0, 0) counts";
    EXPECT_EQ(table.SumOthersValue(1, corner), 4);
    EXPECT_EQ(table.SumValue(1, U2DRectangle<long>(2, 0, 2, 0)), 8);
    EXPECT_EQ(table.SumOthersValue(1, U2DRectangle<long>(2, 0, 2, 0)), 8);
    // Here the bounds are tiles: 26 / 9 = 2, so the same regions 0 to 2 are summed as above.
    EXPECT_EQ(table.SumOthersValueOnTiles(1, U2DRectangle<long>(26, 0, 26, 0)), 8);
    EXPECT_EQ(table.SumValue(1, U2DRectangle<long>(0, 1, 0, 0)), 0) << "an empty rectangle";

    // Enemies: player 1 is at war with 2; player 0 (nature) is counted only with withFirst.
    world.mPlayers[1]->mDiplomaticStance[2] = 1;
    world.mPlayers[1]->mDiplomaticStance[0] = 1;
    // Adds to player 1's own influence, which must not show up in its enemy values.
    table.AddUnit(world.UnitAt(0, 0), 2, 2);
    EXPECT_EQ(table.GetEnemyValue(1, U2DPoint<long>(0, 0), false), 4);
    EXPECT_EQ(table.SumEnemyValue(1, U2DRectangle<long>(2, -3, 2, -3), false), 8);
    world.mPlayers[1]->mDiplomaticStance[2] = 0;
    EXPECT_EQ(table.GetEnemyValue(1, U2DPoint<long>(0, 0), true), 0) << "allied";
    EXPECT_EQ(table.GetEnemyValue(9, U2DPoint<long>(0, 0), true), 0) << "no such player";
    EXPECT_EQ(table.SumEnemyValue(9, U2DRectangle<long>(2, 0, 2, 0), true), 0);
}

TEST(VHInfluenceTableTest, GetEnemyValueWithoutTheFirstNeverCountsPlayerZero)
{
    PathWorld world({"...."}, {"I..."});
    VHUnit* const nature = world.PlaceSimple(VHDbDataRoot::kFixturePine, 0, 2, 0);
    nature->GetUnitClass()->mInfluence = 6;
    VHInfluenceTable table(90ul, 3);
    table.AddUnit(nature, 1, 1);
    world.mPlayers[1]->mDiplomaticStance[0] = 1;
    // Player 1 is at war with player 0, yet without the flag that influence is left out.
    EXPECT_EQ(table.GetEnemyValue(1, U2DPoint<long>(0, 0), false), 0);
    EXPECT_EQ(table.GetEnemyValue(1, U2DPoint<long>(0, 0), true), 6);
}

TEST(VHInfluenceTableTest, TheWorldKeepsOneTablePerMap)
{
    PathWorld world({"...."});
    VHCreateInfluenceTable(&world.Map());
    ASSERT_NE(gInfluenceTable, nullptr);
    EXPECT_EQ(gInfluenceTable->mPlayerCount, 3u);
    EXPECT_EQ(gInfluenceTable->mColumns, (world.Map().mGridSize + 8) / 9);
    // Passing no map clears the global table, so later tests do not find this one.
    VHCreateInfluenceTable(nullptr);
    EXPECT_EQ(gInfluenceTable, nullptr);
}
