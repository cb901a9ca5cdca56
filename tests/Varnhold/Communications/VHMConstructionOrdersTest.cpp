/*
 * Runs the orders for buildings, walls and gates and checks which units come into being and which
 * builders get them as targets. A placement check that accepts any site is hooked in for the
 * length of each test, so terrain plays no part in the results. Tests of accepted orders first add
 * the technology to the player's tree, then select citizens, run the order and read each builder's
 * list of build targets. Refused orders are recognised by an unchanged number of units.
 */
#include "VHMConstructionOrders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "USort.h"
#include "VHModOverridables.h"
#include "VHUGBuildRepair.h"
#include "VHOrderTestSupport.h"
#include "VHMap.h"
#include "VHUnitClassTable.h"

using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureDropFarm;
using VHDbDataRoot::kFixtureFarm;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureWall;
using VHOrderTest::NodeTree;
using VHOrderTest::OrderWorld;

namespace {

// The parameters must match those of the function it replaces: the cast at registration hides any
// difference from the compiler. The out parameter may be null; where it is given, false is written
// so that the caller never reads an unset value.
bool PlaceAnywhere(VHPlayer*, VHComplexUnit*, long, long, long, bool, long, bool* mustStepAside)
{
    if (mustStepAside != nullptr)
        *mustStepAside = false;
    return true;
}

// The test map's terrain is not what buildings stand on: every site may be built on.
class VHMConstructionOrdersTest : public ::testing::Test
{
protected:
    VHMConstructionOrdersTest()
    {
        gVHModOverridables.Replace("VHCanPlaceUnitOnTile",
                                   reinterpret_cast<VHModFunction>(&PlaceAnywhere));
    }
    // The table of overridable functions is global, so a hook left in place would reach later
    // tests. The destructor body runs before the members are destroyed, so the defaults are back
    // before the world goes.
    ~VHMConstructionOrdersTest() override { gVHModOverridables.RestoreDefaults(); }

    OrderWorld mWorld;
};

TEST_F(VHMConstructionOrdersTest, FarmsAreHandedOutBuiltFirstThenBegunThenNearest)
{
    struct Farm
    {
        long mX;
        long mY;
        bool mBuilt;
        long mHitPoints;
    };
    // From the reference tile (10, 10): a far built farm, a near begun one, a nearer unbegun one
    // and a near built one.
    const Farm farms[] = {
        {20, 20, true, 500}, {11, 12, false, 40}, {10, 11, false, 1},
        {12, 10, true, 500}, {14, 14, false, 40},
    };
    std::vector<VHComplexUnit*> units;
    for (const Farm& f : farms) {
        VHComplexUnit* const farm = mWorld.Unit(kFixtureFarm, 1, f.mX, f.mY);
        farm->mIsComplete = f.mBuilt;
        farm->mHitPoints = f.mHitPoints;
        units.push_back(farm);
    }
    USort(units.begin(), units.end(),
          VHTileDistanceLess{OrderWorld::Tile(10), OrderWorld::Tile(10)});
    // Indexes into the farms above. The squared distances are 4 and 200 for the built farms (3,
    // then 0), 5 and 32 for the begun ones (1, then 4) and 1 for the unbegun one, which comes last
    // although it is the nearest. No two farms share a column, so comparing the X tile is enough
    // to identify each.
    const long expected[] = {3, 0, 1, 4, 2};
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(units[i]->mTileX, OrderWorld::Tile(farms[expected[i]].mX)) << i;
}

TEST_F(VHMConstructionOrdersTest, ASelectionWithoutCitizensBuildsNothingButKeepsItsGroup)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 3, 3);
    mWorld.Select(1, {soldier});
    const size_t units = mWorld.mWorld.Sorted().size();
    VHMBuildUnit order(OrderWorld::At(8.0f), OrderWorld::At(8.0f), 1001, 0);
    mWorld.Run(order);
    EXPECT_EQ(mWorld.mWorld.Sorted().size(), units);
    ASSERT_EQ(mWorld.Player(1)->mActiveGroups.size(), 1u);
    // The order still leaves a group behind, but the soldier is not in it because it cannot build.
    EXPECT_EQ(mWorld.Player(1)->mActiveGroups[0]->GetNumUnits(), 0);
    EXPECT_EQ(mWorld.Draws(), 0);
}

TEST_F(VHMConstructionOrdersTest, GatesAndWallsOfAnotherPlayersIndexAreNotBuilt)
{
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 3, 3);
    std::vector<VHComplexUnit*> pieces;
    // A straight wall of player 2 with the gate's position, column 10, at its centre: pieces that
    // a gate order could replace if the player index were accepted.
    for (long x = 8; x <= 12; ++x)
        pieces.push_back(mWorld.Unit(kFixtureWall, 2, x, 8));
    mWorld.Select(1, {citizen});
    const size_t units = mWorld.mWorld.Sorted().size();
    // The last argument names player 2 while player 1 sends the order; this mismatch is what has
    // to be refused.
    VHMBuildGate gate(OrderWorld::At(10.0f), OrderWorld::At(8.0f), 1001, 1, 2);
    mWorld.Run(gate, 1);
    VHMBuildWall wall(OrderWorld::At(3.0f), OrderWorld::At(10.0f), OrderWorld::At(9.0f),
                      OrderWorld::At(10.0f), 1001, 2);
    mWorld.Run(wall, 1);
    EXPECT_EQ(mWorld.mWorld.Sorted().size(), units);
    for (VHComplexUnit* const piece : pieces)
        EXPECT_GT(piece->mHitPoints, 0);
    // Unlike a selection without builders, a foreign index is turned down before any group is
    // made.
    EXPECT_TRUE(mWorld.Player(1)->mActiveGroups.empty());
    EXPECT_EQ(mWorld.Draws(), 0);
}

// The planned pieces go to the builders so that every piece has one: the first builder starts at
// the wall's first end, the last at its other end.
TEST_F(VHMConstructionOrdersTest, AWallsPiecesAreHandedOutFromBothEnds)
{
    NodeTree tree(mWorld.Player(1));
    // The number is read from the wall's class, so the tree and the order are sure to name the
    // same technology.
    const long technology = static_cast<long>(VHGetUnitClass(kFixtureWall)->mTechnology);
    tree.Add(technology, 1, kFixtureWall, {kFixtureCitizen});
    mWorld.Player(1)->mWorldVisible = true;
    std::vector<VHComplexUnit*> builders;
    for (long i = 0; i < 3; ++i)
        builders.push_back(mWorld.Unit(kFixtureCitizen, 1, 3 + i, 3));
    mWorld.Select(1, builders);
    VHMBuildWall wall(OrderWorld::At(2.0f), OrderWorld::At(10.0f), OrderWorld::At(9.0f),
                      OrderWorld::At(10.0f), static_cast<int32_t>(technology), 1);
    mWorld.Run(wall, 1);
    // Pieces are gathered from all the builders, since no single list has to hold the whole wall.
    std::vector<const VHUnit*> targets;
    for (VHComplexUnit* const builder : builders) {
        ASSERT_FALSE(builder->mBuildTargets.empty());
        for (const VHUnit* const piece : builder->mBuildTargets) {
            EXPECT_EQ(piece->mUnitClass->mUnitType, kFixtureWall);
            EXPECT_EQ(piece->mPlayer, mWorld.Player(1));
            EXPECT_EQ(piece->mTileY, OrderWorld::Tile(10));
            targets.push_back(piece);
        }
    }
    // Eight tiles from column 2 to 9: each is some builder's target.
    std::vector<long> columns;
    for (const VHUnit* const piece : targets)
        columns.push_back(static_cast<long>(piece->mTileX - OrderWorld::kOrigin));
    // std::unique removes only neighbouring duplicates, so the columns are sorted first. A piece
    // that several builders share then counts once and is no failure.
    USort(columns.begin(), columns.end(), [](long a, long b) { return a < b; });
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    EXPECT_EQ(columns, (std::vector<long>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(builders.front()->mBuildTargets.front()->mTileX, OrderWorld::Tile(2));
    EXPECT_EQ(builders.back()->mBuildTargets.front()->mTileX, OrderWorld::Tile(9));
}

// A wall whose end lies far off the map (as a hostile peer may send) ends at the map's tile closest
// to that end: its pieces stand on the map, as many as a wall to that tile has.
TEST_F(VHMConstructionOrdersTest, AWallEndFarOffTheMapIsMovedOntoTheMap)
{
    NodeTree tree(mWorld.Player(1));
    const long technology = static_cast<long>(VHGetUnitClass(kFixtureWall)->mTechnology);
    tree.Add(technology, 1, kFixtureWall, {kFixtureCitizen});
    mWorld.Player(1)->mWorldVisible = true;
    VHComplexUnit* const builder = mWorld.Unit(kFixtureCitizen, 1, 3, 3);
    mWorld.Select(1, {builder});
    // The far end is given as a raw 3000 instead of through At, which puts it well outside the
    // map.
    VHMBuildWall wall(OrderWorld::At(2.0f), OrderWorld::At(10.0f), 3000.0f, OrderWorld::At(10.0f),
                      static_cast<int32_t>(technology), 1);
    mWorld.Run(wall, 1);
    ASSERT_FALSE(builder->mBuildTargets.empty());
    const VHMap* const map = gWorld->GetMap();
    // The limit is a loose one. A wall that moves one tile along one axis per piece, from corner
    // to corner, has width plus height minus 1 pieces: 63 on a 32 by 32 map, against a limit of
    // 65.
    EXPECT_LE(builder->mBuildTargets.size(),
              static_cast<size_t>(map->mMapWidth + map->mMapHeight + 1));
    // GetTile gives null for a position off the map, so each piece is checked on its own.
    for (const VHUnit* const piece : builder->mBuildTargets)
        EXPECT_NE(map->GetTile(piece->mTileX, piece->mTileY), nullptr);
}

TEST_F(VHMConstructionOrdersTest, ANewFoodDropSiteHandsItsFarmsToTheBuildersNearestFirst)
{
    NodeTree tree(mWorld.Player(1));
    tree.Add(2010, 1, kFixtureDropFarm, {kFixtureCitizen});
    mWorld.Player(1)->mWorldVisible = true;
    // Farm places around a site at (12, 12): (10, 14), (12, 14), (14, 14).
    VHComplexUnit* const farms[] = {mWorld.Unit(kFixtureFarm, 1, 10, 14),
                                    mWorld.Unit(kFixtureFarm, 1, 12, 14),
                                    mWorld.Unit(kFixtureFarm, 1, 14, 14)};
    std::vector<VHComplexUnit*> builders;
    // Five builders for three farms, so two are left once each farm has been handed out.
    for (long i = 0; i < 5; ++i)
        builders.push_back(mWorld.Unit(kFixtureCitizen, 1, 15 + i, 20));
    mWorld.Select(1, builders);
    VHMBuildUnit order(OrderWorld::At(12.0f), OrderWorld::At(12.0f), 2010, 0);
    mWorld.Run(order);
    // The first builder stands at (15, 20): the farms by distance from it are (14, 14), (12, 14)
    // and (10, 14); the last two builders get farms drawn at random.
    const VHComplexUnit* const nearest[] = {farms[2], farms[1], farms[0]};
    for (size_t i = 0; i < builders.size(); ++i) {
        // Each builder has two targets: the new site in front and its farm at the back.
        ASSERT_EQ(builders[i]->mBuildTargets.size(), 2u) << i;
        const VHUnit* const farm = builders[i]->mBuildTargets.back();
        if (i < 3) {
            EXPECT_EQ(farm, nearest[i]) << i;
        } else {
            // The draw is random, so the test asks only that the farm is one of the three.
            EXPECT_TRUE(farm == farms[0] || farm == farms[1] || farm == farms[2]) << i;
        }
    }
}

TEST_F(VHMConstructionOrdersTest, ASecondUnitOfAOneOnlyTypeIsRefusedWhereItCouldStand)
{
    NodeTree tree(mWorld.Player(1));
    tree.Add(2011, 1, kFixtureHouse, {kFixtureCitizen});
    // Technology 1074 lists the one-only types.
    tree.Add(1074, 1, -1, {kFixtureHouse});
    mWorld.Player(1)->mWorldVisible = true;
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 3, 3);
    mWorld.Select(1, {citizen});
    // The count alone differs between the two orders; technology, site and builder are the same.
    // The second order succeeds, so the first was refused for the count and not for its place.
    mWorld.Player(1)->mSpecialUnitCount = 1;
    const size_t units = mWorld.mWorld.Sorted().size();
    VHMBuildUnit second(OrderWorld::At(10.0f), OrderWorld::At(10.0f), 2011, 0);
    mWorld.Run(second);
    EXPECT_EQ(mWorld.mWorld.Sorted().size(), units);
    EXPECT_TRUE(citizen->mBuildTargets.empty());
    EXPECT_EQ(mWorld.Draws(), 0);
    mWorld.Player(1)->mSpecialUnitCount = 0;
    VHMBuildUnit first(OrderWorld::At(10.0f), OrderWorld::At(10.0f), 2011, 0);
    mWorld.Run(first);
    EXPECT_EQ(mWorld.mWorld.Sorted().size(), units + 1);
    ASSERT_FALSE(citizen->mBuildTargets.empty());
    EXPECT_EQ(citizen->mBuildTargets.front()->mTileX, OrderWorld::Tile(10));
}

TEST_F(VHMConstructionOrdersTest, AQueuedBuildingLeavesABuilderAtWorkOnItsGoal)
{
    NodeTree tree(mWorld.Player(1));
    tree.Add(2011, 1, kFixtureHouse, {kFixtureCitizen});
    VHComplexUnit* const site = mWorld.Unit(kFixtureHouse, 1, 16, 16);
    VHComplexUnit* const working = mWorld.Unit(kFixtureCitizen, 1, 3, 3);
    VHComplexUnit* const idle = mWorld.Unit(kFixtureCitizen, 1, 4, 3);
    // The test keeps this pointer for comparison only and never deletes the goal once it is handed
    // to SetGoal.
    VHUnitGoal* const work = new VHUGBuildRepair(mWorld.Player(1), site, true);
    working->SetGoal(work, false, 0);
    ASSERT_EQ(working->mCurrentGoal, work);
    mWorld.Select(1, {working, idle});
    // The final 1 marks the order as queued; the other building orders here pass 0.
    VHMBuildUnit order(OrderWorld::At(10.0f), OrderWorld::At(10.0f), 2011, 1);
    mWorld.Run(order);
    // The same object must still be current, not merely a goal of the same kind.
    EXPECT_EQ(working->mCurrentGoal, work);
    for (VHComplexUnit* const builder : {working, idle}) {
        ASSERT_FALSE(builder->mBuildTargets.empty());
        // The new site is looked for at the back, because a queued building goes behind any
        // targets the builder already has.
        EXPECT_EQ(builder->mBuildTargets.back()->mTileX, OrderWorld::Tile(10));
    }
}

} // namespace
