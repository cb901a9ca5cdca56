/*
 * Checks which tiles and units a scenario area holds, for rectangles, continents, towns and the
 * two fixed areas at the start of the manager's list. The tests take areas from a fixture world or
 * make new ones, then ask for containment, the tile list and the centre. The centre and the tile
 * list are cached in the area, so changing its rectangle shows no effect until the caches are
 * cleared or, for the tile list, run out. The last test saves an area to bytes and loads it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "VHComplexUnit.h"
#include "VHSMArea.h"
#include "VHSMTestWorld.h"
#include "VHUnitTestSupport.h"
#include "VHTown.h"

namespace {

using VHSMTest::ScenarioWorld;

// Hands back a list of its own, so a result kept by a test does not change when the area does.
std::vector<U2DPoint<long>> Tiles(VHSMArea& area)
{
    std::vector<U2DPoint<long>> tiles;
    area.GetTiles(tiles);
    return tiles;
}

} // namespace

TEST(VHSMAreaTest, EachKindContainsItsTilesAndUnits)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMArea& rectangle = *m.mAreas[world.mRectangleArea];
    VHSMArea& continent = *m.mAreas[world.mContinentArea];
    VHSMArea& town = *m.mAreas[world.mTownArea];
    struct Case
    {
        const char* mName;
        const VHSMArea* mArea;
        long mColumn;
        long mRow;
        bool mContains;
    };
    // The rectangle covers columns 2 to 4 of row 2 with both ends included: (4, 2) is in, (5, 2)
    // is out. The town area follows the town its anchor stands in, so a tile of another town is
    // outside.
    const Case cases[] = {
        {"rectangle, first tile", &rectangle, 2, 2, true},
        {"rectangle, last tile", &rectangle, 4, 2, true},
        {"rectangle, past the right edge", &rectangle, 5, 2, false},
        {"rectangle, below", &rectangle, 3, 3, false},
        {"continent, land", &continent, 12, 8, true},
        {"continent, water", &continent, 0, 5, false},
        {"town, inside the anchor's town", &town, 5, 3, true},
        {"town, the other town", &town, 9, 6, false},
        {"town, outside every town", &town, 7, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mArea->ContainsTile(world.Tile(c.mColumn, c.mRow)), c.mContains) << c.mName;
    // These are raw map coordinates, not passed through world.Tile(); places off the map must give
    // false and not be looked up.
    EXPECT_FALSE(continent.ContainsTile(U2DPoint<long>(-3, 12)));
    EXPECT_FALSE(rectangle.ContainsTile(U2DPoint<long>(-10000, -10000)));
    // Units: the spearmen stand in the rectangle, the town and on the island; the galley on the sea.
    for (const VHComplexUnit* const spearman : world.mSpearmen) {
        EXPECT_TRUE(rectangle.ContainsUnit(spearman));
        EXPECT_TRUE(continent.ContainsUnit(spearman));
        EXPECT_TRUE(town.ContainsUnit(spearman));
    }
    EXPECT_FALSE(rectangle.ContainsUnit(world.mGiants[0]));
    EXPECT_FALSE(continent.ContainsUnit(world.mGalley));
    EXPECT_FALSE(town.ContainsUnit(world.mGiants[0]));
    // No unit at all is simply not contained.
    EXPECT_FALSE(rectangle.ContainsUnit(nullptr));
    // The rectangle's tiles column by column, the town's its town's.
    EXPECT_EQ(Tiles(rectangle),
              (std::vector<U2DPoint<long>>{world.Tile(2, 2), world.Tile(3, 2), world.Tile(4, 2)}));
    const std::vector<U2DPoint<long>> land = Tiles(continent);
    EXPECT_EQ(land.size(), 96u);
    // Checks the list against the containment test, so the two ways of finding the land must
    // agree.
    for (const U2DPoint<long>& tile : land)
        EXPECT_TRUE(continent.ContainsTile(tile));
    EXPECT_EQ(Tiles(town).size(), 15u);
}

TEST(VHSMAreaTest, TheFixedAreasHoldUnitsOffTheMapAndAtTheirPreviousLocation)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    // Areas 0 and 1 are the fixed ones: units off the map, and units at their previous location.
    const VHSMArea& offMap = *m.mAreas[0];
    const VHSMArea& previous = *m.mAreas[1];
    VHComplexUnit* const spearman = world.mSpearmen[0];
    EXPECT_FALSE(offMap.ContainsUnit(spearman));
    // No off-map record: the unit stands at its previous location.
    EXPECT_TRUE(previous.ContainsUnit(spearman));
    const int64_t x = spearman->mTileX;
    // A column of -10000 marks a unit as off the map; the row need not change.
    spearman->mTileX = -10000;
    EXPECT_TRUE(offMap.ContainsUnit(spearman));
    // Puts the unit back on its tile before the world is torn down.
    spearman->mTileX = x;
}

TEST(VHSMAreaTest, AnAreaOffTheDiamondHasNoTilesAndATownAreaOutsideTownsOnlyItsAnchor)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMArea* const outside = m.NewArea();
    // The kind is not set here, and a new area works as a rectangle.
    outside->mRectangle = GERectangle::FromEdges(-50.0f, -50.0f, -40.0f, -40.0f);
    EXPECT_TRUE(Tiles(*outside).empty());
    VHSMArea* const corner = m.NewArea();
    // These coordinates are not negative, yet the corner of the square around the diamond holds no
    // map tiles.
    corner->mRectangle = GERectangle::FromEdges(0.0f, 0.0f, 2.0f, 2.0f);
    EXPECT_TRUE(Tiles(*corner).empty());
    VHSMArea* const lonely = m.NewArea();
    lonely->mKind = kVHSMAreaTown;
    // Tile (7, 2) belongs to no town, so the area shrinks to this tile, which is also its centre.
    lonely->mAnchor = world.Tile(7, 2);
    EXPECT_EQ(Tiles(*lonely), std::vector<U2DPoint<long>>{world.Tile(7, 2)});
    EXPECT_EQ(lonely->GetCenterTile(), world.Tile(7, 2));
}

TEST(VHSMAreaTest, TheCentreIsCachedUntilTheCachesAreCleared)
{
    ScenarioWorld world;
    VHSMArea& rectangle = *world.Manager().mAreas[world.mRectangleArea];
    EXPECT_EQ(rectangle.GetCenterTile(), world.Tile(3, 2));
    rectangle.mRectangle.right += 4.0f;
    // The right edge has moved, but the old centre is still served: the area does not notice
    // changes to its rectangle.
    EXPECT_EQ(rectangle.GetCenterTile(), world.Tile(3, 2));
    rectangle.ClearCaches();
    // Columns 2 to 8 now have their middle at 5, where columns 2 to 4 had it at 3.
    EXPECT_EQ(rectangle.GetCenterTile(), world.Tile(5, 2));
    VHSMArea& continent = *world.Manager().mAreas[world.mContinentArea];
    const U2DPoint<long> centre = continent.GetCenterTile();
    // The exact tile is left open; the rule is that the centre is a tile of the area itself.
    EXPECT_TRUE(continent.ContainsTile(centre));
}

TEST(VHSMAreaTest, TheTileCacheServesWhileItIsReadWithin3000Milliseconds)
{
    ScenarioWorld world;
    // A reference to the simulation's clock, so setting it moves time for the area.
    unsigned long& now = world.mPath.mSimulation.mTime;
    VHSMArea& rectangle = *world.Manager().mAreas[world.mRectangleArea];
    const std::vector<U2DPoint<long>> first = Tiles(rectangle);
    ASSERT_EQ(first.size(), 3u);
    // A fresh list would now have four tiles, so three tiles prove that the cache answered.
    rectangle.mRectangle.right += 1.0f;
    // Each read renews the cache. The reads span 6000 ms in all, but no gap is longer than 1000.
    for (now = 1000; now <= 6000; now += 1000)
        EXPECT_EQ(Tiles(rectangle), first) << now;
    // 2999 ms after the last read at 6000 is still in time, and this read renews the cache again
    // at 8999.
    now = 6000 + 2999;
    EXPECT_EQ(Tiles(rectangle), first);
    // Now 11999, exactly 3000 after that read, which is already too late, so the list is built
    // anew.
    now += 3000;
    EXPECT_EQ(Tiles(rectangle).size(), 4u);
}

TEST(VHSMAreaTest, ASavedAreaLoadsBackAndSavesTheSameBytes)
{
    VHSMTest::Texts texts;
    VHSMArea area;
    area.mName = "Ford";
    area.mDescription = "Where the river is shallow";
    area.mAnchor = U2DPoint<long>(-1, -1);
    area.mRectangle = GERectangle::FromEdges(2.0f, 3.0f, 4.0f, 3.0f);
    area.mRectangleSet = true;
    area.mKind = kVHSMAreaTown;
    area.mID = 7;
    // A made-up cached tile, put in to show that the cache is not saved.
    area.mTiles.push_back(U2DPoint<long>(1, 1));
    const std::vector<uint8_t> bytes = VHSMTest::SavedBytes(area, 0, 231);
    VHSMArea loaded;
    ASSERT_EQ(VHSMTest::LoadBytes(loaded, bytes, 0, 231), keseOK);
    EXPECT_EQ(loaded.mAnchor, U2DPoint<long>(-1, -1));
    EXPECT_EQ(loaded.mRectangle, area.mRectangle);
    EXPECT_EQ(loaded.mKind, kVHSMAreaTown);
    EXPECT_EQ(loaded.mID, 7);
    EXPECT_TRUE(loaded.mRectangleSet);
    // The anchor has coordinates but its flag was never set, and the two are stored apart.
    EXPECT_FALSE(loaded.mAnchorSet);
    EXPECT_TRUE(loaded.mTiles.empty());
    // The centre comes back as -10000, the mark for one not yet worked out.
    EXPECT_EQ(loaded.mCenter.mX, -10000);
    EXPECT_EQ(VHSMTest::SavedBytes(loaded, 0, 231), bytes);
    // A record cut short fails with the read's error and never crashes.
    VHSMTest::ExpectEveryCutFails<VHSMArea>(bytes, 3, 231);
}
