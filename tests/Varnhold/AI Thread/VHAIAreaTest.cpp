/*
 * Checks tile areas against small hand-made blocks: membership by tile and by hull, closest
 * points, influence bounds, units on the tiles, random points and rectangle areas. Several tests
 * lean on shared state, namely gInfluenceTable, the simulation's generator and the analysis lists,
 * and those that put a local object there take it out again before it is destroyed.
 */
#include "VHAIArea.h"

#include <gtest/gtest.h>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"

using VHAIPathTest::PathWorld;

namespace {

// Both corners are included, so Block(2, 2, 6, 5) is 5 columns by 4 rows, 20 tiles.
std::vector<U2DPoint<long>> Block(long x0, long y0, long x1, long y1)
{
    std::vector<U2DPoint<long>> tiles;
    for (long x = x0; x <= x1; ++x) {
        for (long y = y0; y <= y1; ++y)
            tiles.push_back(U2DPoint<long>(x, y));
    }
    return tiles;
}

} // namespace

TEST(VHAIAreaTest, ANewAreaIsEmptyAndAOneTileAreaHoldsOnlyItsTile)
{
    VHAIArea area;
    EXPECT_EQ(area.mAreaID, 0u);
    EXPECT_EQ(area.mAreaKind, 0);
    EXPECT_EQ(area.GetRandomPoint(), U2DPoint<long>());
    // Both points start away from the default, so the check below can tell that a failed search
    // resets here and does not merely leave it alone.
    U2DPoint<long> here(1, 1);
    U2DPoint<long> there(1, 1);
    VHAIArea other;
    EXPECT_FALSE(area.GetClosestPoints(&other, here, there));
    EXPECT_EQ(here, U2DPoint<long>());

    area.Create({U2DPoint<long>(4, 4)});
    // The hull of a single point accepts a far-off location, so Contains cannot rely on the hull
    // alone and has to look at the tiles too.
    EXPECT_TRUE(area.mHull.Contains(U2DPoint<long>(40, 9))) << "a one-point hull";
    EXPECT_FALSE(area.Contains(U2DPoint<long>(40, 9)));
    EXPECT_TRUE(area.Contains(U2DPoint<long>(4, 4)));
}

TEST(VHAIAreaTest, TilesHullAndClosestPoints)
{
    VHAIArea area;
    area.Create(Block(2, 2, 6, 5));
    EXPECT_EQ(area.mTiles.GetCount(), 20);
    EXPECT_EQ(area.mHull.mPoints.size(), 4u);
    EXPECT_TRUE(area.Contains(U2DPoint<long>(4, 4)));
    EXPECT_EQ(area.GetClosestHullPoint(U2DPoint<long>(4, 4)), U2DPoint<long>(4, 4));
    // (4, 9) lies below the block and is pulled up to its last row, y = 5, while the inner point
    // above comes back unchanged.
    EXPECT_EQ(area.GetClosestHullPoint(U2DPoint<long>(4, 9)), U2DPoint<long>(4, 5));
    EXPECT_EQ(area.GetClosestPoint(U2DPoint<long>(9, 3)), U2DPoint<long>(6, 3));
    // Adding tiles without the hull leaves the outline until UpdateHull.
    area.AddTiles({U2DPoint<long>(10, 3)}, false);
    // The tile is already in the set here, yet Contains says no because the old hull still ends at
    // x = 6.
    EXPECT_FALSE(area.Contains(U2DPoint<long>(10, 3)));
    area.UpdateHull();
    EXPECT_TRUE(area.Contains(U2DPoint<long>(10, 3)));
    EXPECT_TRUE(area.RemoveTile(U2DPoint<long>(10, 3)));
    EXPECT_FALSE(area.RemoveTile(U2DPoint<long>(10, 3)));
    // No UpdateHull call came after the removal, so RemoveTile itself must have brought the right
    // edge back from 10 to 6.
    EXPECT_EQ(area.mHull.mBounds.mRight, 6);

    VHAIArea other;
    other.Create(Block(10, 2, 12, 4));
    U2DPoint<long> here;
    U2DPoint<long> there;
    ASSERT_TRUE(area.GetClosestPoints(&other, here, there));
    EXPECT_EQ(here.mX, 6);
    EXPECT_EQ(there.mX, 10);
    // The facing sides are at x = 6 and x = 10 with rows in common, so the gap is 4 and its square
    // 16.
    EXPECT_DOUBLE_EQ(area.GetHullDistanceSquared(&other), 16.0);
    std::vector<U2DPoint<long>> tiles;
    area.GetTiles(tiles);
    EXPECT_EQ(tiles.size(), 20u);
}

TEST(VHAIAreaTest, InfluenceBoundsInRegions)
{
    VHInfluenceTable table(100ul, 2);
    VHAIArea area;
    area.Create(Block(8, 17, 30, 19));
    area.UpdateBounds(&table);
    // With regions 9 tiles wide, x 8 to 30 falls in regions 0 to 3 and y 17 to 19 in regions 1 to
    // 2. The rectangle's arguments thus read as largest y, smallest x, largest x, smallest y.
    EXPECT_EQ(area.mInfluenceBounds, U2DRectangle<long>(2, 0, 3, 1));
    // A null table leaves the earlier bounds in place.
    area.UpdateBounds(nullptr);
    EXPECT_EQ(area.mInfluenceBounds, U2DRectangle<long>(2, 0, 3, 1));
    gInfluenceTable = nullptr;
}

// An area that loses tiles (a forest whose trees are cut) has the hull and the influence bounds
// of an area built afresh from the tiles it keeps, as a loaded game's analysis builds it.
TEST(VHAIAreaTest, AShrunkAreaHasTheHullAndBoundsOfAFreshAreaOfItsTiles)
{
    // Regions of 9 tiles a side: the block of 16 to 19 spans two of them each way.
    VHInfluenceTable table(100ul, 2);
    // Create and RemoveTile take no table argument, so the global must be set before the first
    // area is built for the bounds to be compared.
    gInfluenceTable = &table;
    // Tiles 16 and 17 lie in region 1, tiles 18 and 19 in region 2. Losing the first two columns
    // therefore drops a region in x, and keeping just the first row drops one in y, while the
    // inner tile and the corner leave the bounds unchanged.
    struct Case
    {
        const char* name;
        std::vector<U2DPoint<long>> removed;
    } cases[] = {
        {"an inner tile", {{18, 17}}},
        {"the first two columns, a region's last",
         {{16, 16}, {16, 17}, {16, 18}, {16, 19}, {17, 16}, {17, 17}, {17, 18}, {17, 19}}},
        {"all but the first row",
         {{16, 17},
          {17, 17},
          {18, 17},
          {19, 17},
          {16, 18},
          {17, 18},
          {18, 18},
          {19, 18},
          {16, 19},
          {17, 19},
          {18, 19},
          {19, 19}}},
        {"a corner", {{16, 16}}},
    };
    for (const Case& test : cases) {
        VHAIArea shrunk;
        shrunk.Create(Block(16, 16, 19, 19));
        std::vector<U2DPoint<long>> kept;
        for (const U2DPoint<long>& p : Block(16, 16, 19, 19)) {
            bool gone = false;
            for (const U2DPoint<long>& r : test.removed)
                gone = gone || (r.mX == p.mX && r.mY == p.mY);
            if (!gone)
                kept.push_back(p);
        }
        for (const U2DPoint<long>& r : test.removed)
            EXPECT_TRUE(shrunk.RemoveTile(r)) << test.name;
        VHAIArea fresh;
        fresh.Create(kept);
        EXPECT_EQ(shrunk.mInfluenceBounds, fresh.mInfluenceBounds) << test.name;
        EXPECT_EQ(shrunk.mHull.mBounds, fresh.mHull.mBounds) << test.name;
        EXPECT_EQ(shrunk.mTiles.GetCount(), fresh.mTiles.GetCount()) << test.name;
    }
    // The table is a local of this test, so the global must not keep pointing at it.
    gInfluenceTable = nullptr;
}

TEST(VHAIAreaTest, UnitsOnTilesListATwoCellUnitOnce)
{
    PathWorld world({"........", "........", "........", "........"},
                    {"I.......", "........", "...H....", "........"});
    VHAIArea area;
    std::vector<U2DPoint<long>> tiles;
    for (long c = 0; c < 8; ++c) {
        for (long r = 0; r < 4; ++r)
            tiles.push_back(world.Tile(c, r));
    }
    area.Create(tiles);
    VHUnit* const house = world.UnitAt(3, 2);
    ASSERT_NE(house, nullptr);
    // The test needs a unit larger than one tile, or a listing in two cells would mean nothing.
    ASSERT_GT(house->GetUnitClass()->mTileSize, 1);
    // The house is listed in a second cell of the unit table as well.
    RTSRegionTable<VHComplexUnit*>* const cells = world.Map().mUnitRegionTable;
    // Three tiles further along x is meant to reach another cell than the house's own. The extra
    // entry is put in by hand and popped again below, before the world is torn down.
    std::vector<VHComplexUnit*>* const second =
        cells->GetCell(static_cast<long>(house->mTileX) + 3, static_cast<long>(house->mTileY));
    ASSERT_NE(second, nullptr);
    second->push_back(house->GetComplexUnit());
    std::vector<VHUnit*> units;
    area.GetUnitsOnTiles(units);
    EXPECT_EQ(std::count(units.begin(), units.end(), house), 1);
    EXPECT_EQ(std::count(units.begin(), units.end(), world.UnitAt(0, 0)), 1);
    EXPECT_EQ(units.size(), 2u);
    units.clear();
    area.GetUnitsInHull(units);
    EXPECT_EQ(units.size(), 2u);
    second->pop_back();
    VHAIArea empty;
    // The list still holds the two units from the hull query, so an empty area neither adds to it
    // nor clears it.
    empty.GetUnitsOnTiles(units);
    EXPECT_EQ(units.size(), 2u);
}

TEST(VHAIAreaTest, RandomPointsComeFromTheSimulationsGenerator)
{
    PathWorld world({"......"});
    VHAIArea area;
    area.Create(Block(0, 0, 9, 9));
    world.mSimulation.mRandom.mState = 5;
    std::vector<U2DPoint<long>> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(area.GetRandomPoint());
    // Setting the same state again must replay the same twenty points, which fails if the area
    // draws from any other source.
    world.mSimulation.mRandom.mState = 5;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(area.GetRandomPoint(), first[static_cast<size_t>(i)]);
    for (const U2DPoint<long>& p : first)
        EXPECT_TRUE(area.Contains(p));
}

TEST(VHAIAreaTest, RectangleRandomPointsFindAMapTile)
{
    PathWorld world({"......", "......"});
    VHAIAnalysisTest::Analysis analysis(world);
    VHAIRectangleArea rectangle;
    // A rectangle over the grid's corner: most of it lies off the diamond.
    rectangle.Create(Block(0, 0, world.mOrigin + 1, world.mOrigin + 1));
    // Set directly, replacing whatever Create worked out. Thirty draws follow, since a single one
    // could land on a tile by chance.
    rectangle.mRectangle = U2DRectangle<long>(world.mOrigin + 1, 0, world.mOrigin + 1, 0);
    for (int i = 0; i < 30; ++i)
        EXPECT_NE(world.Map().GetTileAtLocation(rectangle.GetRandomPoint()), nullptr);
    // Its continents: the land of the map has the most tiles.
    rectangle.mRectangle =
        U2DRectangle<long>(world.mOrigin, world.mOrigin, world.mOrigin + 5, world.mOrigin);
    const uint16_t land = analysis.GetContinentID(world.Tile(0, 0).mX, world.Tile(0, 0).mY);
    EXPECT_EQ(rectangle.UpdateContinents(), land);
    // The rectangle is one row high and runs from mOrigin to mOrigin + 5, which makes 6 tiles.
    EXPECT_EQ(rectangle.mLandTileCount, 6u);
    EXPECT_EQ(rectangle.mWaterTileCount, 0u);
    rectangle.mIndex = 2;
    rectangle.mAreaID = analysis.NewAreaID();
    analysis.AddRectangleArea(&rectangle);
    EXPECT_EQ(analysis.GetRectangleAreaAt(world.Tile(0, 0)), &rectangle);
    // The rectangle is a local declared after the analysis and so is destroyed first. It must
    // leave both lists here, or the analysis would shut down holding a dangling pointer.
    analysis.mRectangleAreas[2] = nullptr;
    analysis.mAreas.erase(rectangle.mAreaID);
}
