/*
 * Exercises tree regrowth and the choice of a forest's resource kind. The regrowth tests build a
 * ForestWorld, which seeds the simulation's random state, lets the analysis create the path areas
 * and takes the forest at tile (1, 1). RegrowTrees then places trees, which are read back from
 * player 0's pending units. As the spots come from the simulation's random state, the tests
 * compare the number of draws as well as the trees. The last test needs no world and fills the
 * tree counts by hand.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHDbDataRoot.h"
#include "VHPlayer.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// A forest of seven trees (an L of four and a block) on open land, and a lone tree.
const Rows kLand = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", "..........",
};
const Rows kTrees = {
    "", ".TTT", ".TTT", ".T", "", "", "", "........T.",
};

// The pine stands in the regrowing tree's row of the class table while the fixture lives.
class RegrowingClass
{
public:
    RegrowingClass()
    {
        // The reference taken here pairs with the release of slot 327 in the destructor, since the
        // same class object now stands in two slots of the table.
        VHUnitClass* const pine = gUnitClassTable[VHDbDataRoot::kFixturePine];
        pine->Reference();
        gUnitClassTable[327] = pine;
    }
    ~RegrowingClass() { VHUnitClass::ReleaseUnitClass(327); }
};

// Members are built in the order of their declaration, so the world stands before the class slot
// is filled and before the analysis that takes it, and it outlives both.
struct ForestWorld
{
    explicit ForestWorld(uint32_t seed = 12345) : world(kLand, kTrees), analysis(world)
    {
        // Set once the world stands, so draws made while building it cannot shift the sequence.
        world.mSimulation.mRandom.mState = seed;
        analysis.Clear(&world.Map());
        analysis.CreatePathAreas(&world.Map());
        forest = analysis.GetForestAt(world.Tile(1, 1));
    }
    // The tiles of the trees that regrowth made, in creation order.
    std::vector<U2DPoint<long>> Grown() const
    {
        std::vector<U2DPoint<long>> tiles;
        for (const RTSUnit* unit : world.mPlayers[0]->mPendingUnits) {
            const VHUnit* const tree = dynamic_cast<const VHUnit*>(unit);
            if (tree == nullptr || (tree->mUnitFlags & kVHUnitRegrown) == 0)
                continue;
            EXPECT_EQ(tree->GetUnitClass(), gUnitClassTable[327]);
            // Ascii turns the map tile back into column and row of the drawing, so the result
            // compares with plain numbers.
            tiles.push_back(world.Ascii(VHAIUnitTile(tree)));
        }
        return tiles;
    }

    PathWorld world;
    RegrowingClass regrowing;
    Analysis analysis;
    VHAIForest* forest = nullptr;
};

} // namespace

TEST(VHAIForestTest, RegrowthOutsideTheForestOrWithoutCountGrowsNothing)
{
    ForestWorld f;
    ASSERT_NE(f.forest, nullptr);
    ASSERT_EQ(f.forest->mTiles.GetCount(), 7);
    const long draws = f.world.mSimulation.mDraws;
    EXPECT_FALSE(f.forest->RegrowTrees(f.world.Tile(6, 6), 3, 3));
    EXPECT_FALSE(f.forest->RegrowTrees(f.world.Tile(8, 7), 3, 3)); // the lone tree's own forest
    // The result tells whether the centre lies in the forest, not whether trees grew: a count of 0
    // or -2 still gives true.
    EXPECT_TRUE(f.forest->RegrowTrees(f.world.Tile(2, 2), 3, 0));
    EXPECT_TRUE(f.forest->RegrowTrees(f.world.Tile(2, 2), 3, -2));
    EXPECT_TRUE(f.Grown().empty());
    EXPECT_EQ(f.world.mSimulation.mDraws, draws);
}

TEST(VHAIForestTest, RadiusZeroGrowsEveryTreeOnTheTileItself)
{
    ForestWorld f;
    const long draws = f.world.mSimulation.mDraws;
    EXPECT_TRUE(f.forest->RegrowTrees(f.world.Tile(3, 2), 0, 3));
    const U2DPoint<long> tile(3, 2);
    // An occupied tile is not refused: all three trees land on (3, 2), where the map already has
    // one.
    EXPECT_EQ(f.Grown(), (std::vector<U2DPoint<long>>{tile, tile, tile}));
    // One good spot per tree: a y draw and an x draw each.
    EXPECT_EQ(f.world.mSimulation.mDraws, draws + 6);
    // Regrown trees add no tiles to the forest.
    EXPECT_EQ(f.forest->mTiles.GetCount(), 7);
}

TEST(VHAIForestTest, RegrowthFromTheSameSeedGrowsTheSameTreesInsideTheForest)
{
    std::vector<U2DPoint<long>> runs[3];
    const uint32_t seeds[3] = {777, 777, 778};
    for (int run = 0; run < 3; ++run) {
        ForestWorld f(seeds[run]);
        // A radius of 3 around (1, 3) also takes in open land, such as (3, 4), so the Contains
        // check below is a real one.
        EXPECT_TRUE(f.forest->RegrowTrees(f.world.Tile(1, 3), 3, 12));
        runs[run] = f.Grown();
        ASSERT_EQ(runs[run].size(), 12u);
        for (const U2DPoint<long>& spot : runs[run]) {
            EXPECT_TRUE(f.forest->Contains(f.world.Tile(spot.mX, spot.mY)))
                << spot.mX << "," << spot.mY;
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

TEST(VHAIForestTest, TheResourceKindIsTheHighestKindWithTrees)
{
    struct Case
    {
        int64_t mCounts[3];
        long mBefore;
        long mKind;
    };
    // Index i of the counts stands for kind i + 1. In the first case five trees of kind 1 lose to
    // two of kind 3, and with no trees at all the kind from before, 2, stays.
    const Case cases[] = {
        {{5, 0, 2}, 0, 3},
        {{5, 1, 0}, 0, 2},
        {{1, 0, 0}, 3, 1},
        {{0, 0, 0}, 2, 2},
    };
    for (const Case& c : cases) {
        VHAIForest forest;
        forest.mKind = c.mBefore;
        for (int i = 0; i < 3; ++i)
            forest.mTreeCounts[i] = c.mCounts[i];
        forest.UpdateResourceKind();
        EXPECT_EQ(forest.mKind, c.mKind);
    }
}
