/*
 * Checks which tiles a unit covers and how the map keeps track of them. One group of tests
 * compares the tile lists worked out for squares, runways, gate chains and ships. The other makes,
 * moves and kills units, then reads the map's tile lists and its region table, which have to agree
 * on where a unit stands. Distance and block tests build on the same footprints. The map is a
 * diamond inside its square of coordinates, so low coordinates such as (0, 0) and (2, 2) have no
 * tile.
 */
#include "VHUUFootprints.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GETransformation.h"
#include "UMFastMath.h"
#include "VHTile.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHDbDataRoot;
typedef std::vector<U2DPoint<long>> Tiles;

class VHUUFootprintsTest : public testing::Test
{
protected:
    // The order of these members matters: the world is built last and destroyed first, while the
    // unit classes its units point to still exist.
    VHUnitTest::FixtureClasses mClasses{true, true};
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::UnitWorld mWorld{64};

    const RTSRegionTable<VHComplexUnit*>& Regions() const
    {
        return *gWorld->GetMap()->mUnitRegionTable;
    }
    // The cells are stored row by row, so column 15 of row 16 is found at 16 * mColumns + 15.
    // Column and row are not checked and must lie within the table.
    const std::vector<VHComplexUnit*>& Cell(long column, long row) const
    {
        return Regions().mCells[static_cast<unsigned long>(row) * Regions().mColumns +
                                static_cast<unsigned long>(column)];
    }
    // Counts entries over the whole table, so a unit listed twice in one cell counts twice.
    long CountInCells(const VHComplexUnit* unit) const
    {
        long count = 0;
        for (unsigned long i = 0; i < Regions().mColumns * Regions().mRows; ++i)
            count += static_cast<long>(
                std::count(Regions().mCells[i].begin(), Regions().mCells[i].end(), unit));
        return count;
    }
};

TEST_F(VHUUFootprintsTest, ASquareIsListedColumnByColumn)
{
    VHComplexUnit* const barracks = mWorld.Make(kFixtureBarracks, 1, 10.5f, 20.5f, false);
    // This tile must be gone afterwards: for a square the list is replaced, whereas a gate chain
    // is added to what is already there.
    Tiles tiles = {U2DPoint<long>(1, 1)};
    VHGetFootprintTiles(barracks, tiles);
    Tiles expected;
    // The unit's own tile is the lowest corner of its square, so a barracks of 3 by 3 at (10, 20)
    // ends at (12, 22).
    for (long x = 10; x < 13; ++x) {
        for (long y = 20; y < 23; ++y)
            expected.emplace_back(x, y);
    }
    EXPECT_EQ(tiles, expected);
}

TEST_F(VHUUFootprintsTest, AnAirportCoversItsRunwayBlock)
{
    VHComplexUnit* const airport = mWorld.Make(kFixtureAirport, 1, 40.5f, 40.5f, false);
    struct Case
    {
        // All bounds are inclusive. The block is 4 wide and 16 long, 64 tiles in all, and always
        // contains the airport's own square 40 to 43. Towards the negative side it therefore runs
        // from 28 to 43 and not from 24 to 39.
        long quarter, left, right, bottom, top;
    };
    // Footprint 4: quarter 0 along +y, 1 along -y, 2 along +x, any other along -x.
    const Case cases[] = {
        {0, 40, 43, 40, 55}, {1, 40, 43, 28, 43}, {2, 40, 55, 40, 43}, {3, 28, 43, 40, 43}};
    for (const Case& c : cases) {
        airport->mFacingQuarter = c.quarter;
        Tiles tiles;
        VHGetFootprintTiles(airport, tiles);
        ASSERT_EQ(tiles.size(), 64u) << c.quarter;
        EXPECT_EQ(tiles.front(), U2DPoint<long>(c.left, c.bottom));
        // The second tile is one step up in y, so the block is listed column by column, like a
        // square.
        EXPECT_EQ(tiles[1], U2DPoint<long>(c.left, c.bottom + 1));
        EXPECT_EQ(tiles.back(), U2DPoint<long>(c.right, c.top));
    }
}

TEST_F(VHUUFootprintsTest, AGateChainIsAppendedFromItsHead)
{
    VHComplexUnit* parts[3] = {};
    for (long i = 0; i < 3; ++i)
        parts[i] = mWorld.Make(kFixtureGate, 1, 30.5f + static_cast<float>(i), 40.5f, false);
    for (long i = 1; i < 3; ++i) {
        // The parts are linked in both directions, and each link holds a reference to the unit it
        // points to, which is why both ends are counted up.
        parts[i - 1]->mNextPart = parts[i];
        parts[i]->Reference();
        parts[i]->mLinkedPart = parts[i - 1];
        parts[i - 1]->Reference();
    }
    Tiles tiles = {U2DPoint<long>(5, 5)};
    // The call is made on the last part, yet the tiles must start with the head at (30, 40).
    VHGetFootprintTiles(parts[2], tiles);
    EXPECT_EQ(tiles, (Tiles{U2DPoint<long>(5, 5), U2DPoint<long>(30, 40), U2DPoint<long>(31, 40),
                            U2DPoint<long>(32, 40)}));
}

TEST_F(VHUUFootprintsTest, AShipCoversTheLineAlongItsHeading)
{
    VHComplexUnit* const frigate = mWorld.Make(kFixtureFrigate, 1, 40.5f, 40.5f);
    GETransformation heading = frigate->mPhysicalModel.mTransformation;
    heading.SetOrientationYPR(kUMHalfPi, 0.0f, 0.0f);
    frigate->mPhysicalModel.mTransformation = heading;
    // The ship's forward direction is +y in its own space. The quarter turn lays it along the x
    // axis; the sign is left open, so only the size is checked.
    GEVector axis;
    heading.Apply(GEVector(0.0f, 1.0f, 0.0f), axis);
    ASSERT_NEAR(std::fabs(axis.x), 1.0f, 1e-4f); // the heading lies along the x axis
    Tiles tiles;
    VHGetUnitTiles(frigate, tiles, 0.0f);
    ASSERT_EQ(tiles.size(), 3u);
    for (const U2DPoint<long>& tile : tiles)
        EXPECT_EQ(tile.mY, 40);
    // The tiles may come from bow to stern or the other way round, so they are sorted before the
    // ends are compared. The three of them lie evenly around the ship's tile at x = 40.
    std::sort(tiles.begin(), tiles.end(),
              [](const U2DPoint<long>& a, const U2DPoint<long>& b) { return a.mX < b.mX; });
    EXPECT_EQ(tiles.front().mX, 39);
    EXPECT_EQ(tiles.back().mX, 41);
}

TEST_F(VHUUFootprintsTest, ABuildingStandsInAllItsTilesAndRegionCells)
{
    // Cells of 3 tiles: the square 47..49 lies in cells 15 and 16 of both axes.
    ASSERT_EQ(Regions().mCellSize, 3u);
    VHComplexUnit* const barracks = mWorld.Make(kFixtureBarracks, 1, 47.5f, 47.5f);
    const VHMap* const map = gWorld->GetMap();
    for (long x = 47; x < 50; ++x) {
        for (long y = 47; y < 50; ++y)
            EXPECT_TRUE(map->GetTileAtLocation(x, y)->HasUnit(barracks)) << x << ", " << y;
    }
    EXPECT_FALSE(map->GetTileAtLocation(50, 47)->HasUnit(barracks));
    for (long column = 15; column <= 16; ++column) {
        for (long row = 15; row <= 16; ++row)
            EXPECT_EQ(std::count(Cell(column, row).begin(), Cell(column, row).end(), barracks), 1);
    }
    // Each of the four cells holds the building once, so a total of 4 proves that no other cell
    // lists it.
    EXPECT_EQ(CountInCells(barracks), 4);
    // A soldier stands in its own tile and cell only.
    VHComplexUnit* const soldier = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 41.5f);
    EXPECT_EQ(CountInCells(soldier), 1);
    // The cell is the tile divided by 3 without the remainder: both 40 and 41 give 13.
    EXPECT_EQ(std::count(Cell(13, 13).begin(), Cell(13, 13).end(), soldier), 1);
    // Removal takes both out of everything.
    barracks->Kill(false, false, false);
    mWorld.mPlayers[1]->KillUnit(barracks, false);
    soldier->Kill(false, false, false);
    mWorld.mPlayers[1]->KillUnit(soldier, false);
    // The lists are read after the tick has ended, when the killed units have been taken off the
    // map.
    mWorld.EndTick();
    for (long x = 47; x < 50; ++x) {
        for (long y = 47; y < 50; ++y)
            EXPECT_EQ(map->GetTileAtLocation(x, y)->mUnitList, nullptr);
    }
    EXPECT_EQ(map->GetTileAtLocation(40, 41)->mUnitList, nullptr);
    for (unsigned long i = 0; i < Regions().mColumns * Regions().mRows; ++i)
        EXPECT_TRUE(Regions().mCells[i].empty());
}

// The distances are squared: from x = 44 to the first column at 47 it is 3 tiles, so 9 is
// expected. A point inside the footprint gives 0 and its own tile. The nearest tile is handed back
// through x and y.
TEST_F(VHUUFootprintsTest, TheNearestFootprintTileOfABuilding)
{
    VHComplexUnit* const barracks = mWorld.Make(kFixtureBarracks, 1, 47.5f, 47.5f);
    long x = 0;
    long y = 0;
    // From the west the middle tile of the first column; the first of equals wins.
    EXPECT_FLOAT_EQ(VHGetFootprintDistance(barracks, 44, 48, &x, &y), 9.0f);
    EXPECT_EQ(U2DPoint<long>(x, y), U2DPoint<long>(47, 48));
    EXPECT_FLOAT_EQ(VHGetFootprintDistance(barracks, 48, 48, &x, &y), 0.0f);
    EXPECT_EQ(U2DPoint<long>(x, y), U2DPoint<long>(48, 48));
    // A one-tile unit measures to its own tile's centre at height 0.
    VHComplexUnit* const soldier = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 41.5f);
    EXPECT_FLOAT_EQ(VHGetNearestFootprintTile(soldier, GE3DPoint(40.5f, 44.5f, 0.0f), &x, &y),
                    9.0f);
    EXPECT_EQ(U2DPoint<long>(x, y), U2DPoint<long>(40, 41));
}

TEST_F(VHUUFootprintsTest, BlocksTakeAUnitTypeTileByTile)
{
    VHComplexUnit* const barracks = mWorld.Make(kFixtureBarracks, 1, 47.5f, 47.5f);
    VHPlayer* const player = mWorld.mPlayers[1];
    EXPECT_TRUE(VHBlockTakes(barracks, kFixtureFarm, 40, 40, 0, 3, 0)); // an empty block
    EXPECT_TRUE(VHBlockTakes(nullptr, kFixtureFarm, 40, 40, 3, 3, 0));
    // A farm block from 44 to 46 ends right beside the barracks, which starts at 47, and is
    // accepted. One tile further it runs from 45 to 47 and shares the corner (47, 47).
    EXPECT_TRUE(VHPlayerBlockTakes(player, kFixtureFarm, 44, 44, 3, 3, 0));
    EXPECT_FALSE(VHPlayerBlockTakes(player, kFixtureFarm, 45, 45, 3, 3, 0)); // overlaps (47, 47)
    EXPECT_FALSE(VHPlayerBlockTakes(player, kFixtureFarm, 0, 0, 3, 3, 0));   // off the map
}

TEST_F(VHUUFootprintsTest, AUnitMovedOffTheTilesEndsOnTheClosestTile)
{
    VHComplexUnit* const soldier = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 41.5f);
    GETransformation moved = soldier->mPhysicalModel.mTransformation;
    // The tile is the whole part of the position, not the nearest number: 43.75 belongs to tile
    // 43.
    moved.SetPosition(GE3DPoint(42.25f, 43.75f, 0.0f));
    long x = 0;
    long y = 0;
    VHUpdateUnitTile(moved, soldier, &x, &y);
    EXPECT_EQ(U2DPoint<long>(x, y), U2DPoint<long>(42, 43));
    EXPECT_EQ(
        U2DPoint<long>(static_cast<long>(soldier->mTileX), static_cast<long>(soldier->mTileY)),
        U2DPoint<long>(42, 43));
    EXPECT_TRUE(gWorld->GetMap()->GetTileAtLocation(42, 43)->HasUnit(soldier));
    // (2, 2) is off the diamond: the unit goes to the closest tile, its transformation kept.
    moved.SetPosition(GE3DPoint(2.5f, 2.5f, 0.0f));
    VHUpdateUnitTile(moved, soldier, &x, &y);
    // Where there is no tile under the position, the tile handed back must still be a real one,
    // and the unit's own tile fields must match it.
    EXPECT_NE(gWorld->GetMap()->GetTileAtLocation(x, y), nullptr);
    EXPECT_EQ(soldier->mTileX, x);
    EXPECT_EQ(soldier->mTileY, y);
    // The position stays at (2.5, 2.5), so for such a unit the stored tile cannot be worked out
    // from its position.
    EXPECT_EQ(soldier->mPhysicalModel.mTransformation.GetPosition(), GE3DPoint(2.5f, 2.5f, 0.0f));
    // The old tile must give the unit up, or the unit would be listed in two places.
    EXPECT_FALSE(gWorld->GetMap()->GetTileAtLocation(42, 43)->HasUnit(soldier));
}

} // namespace
