/*
 * Tests what happens when a building site is put on the map: the state a new site starts in, which
 * units on its square are told to leave, and which decorations are removed under it. The test
 * fixture gives each test its own scene and tech tree, and opens the house and farm classes to
 * every kind of ground before any unit is made. The tests then call the placement functions
 * directly and read the outcome from the units, the tile lists and the records the fake players
 * keep. Unit classes are shared by their units, so a test that changes a class flag affects the
 * units made before it too.
 */
#include "VHUUBuildSite.h"

#include <gtest/gtest.h>

#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUUPlacement.h"
#include "VHUnitAction.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

typedef U2DPoint<long> Tile;

constexpr long kSiteTechnology = 1001;

class VHUUBuildSiteTest : public ::testing::Test
{
protected:
    VHUUBuildSiteTest() : mTree(*mScene.mWorld.mPlayers[1])
    {
        for (const long type : {kFixtureHouse, kFixtureFarm}) {
            VHUnitClass* const unitClass = FixtureClasses::Get(type);
            unitClass->mTechnology = kSiteTechnology;
            for (unsigned long t = 0; t < kVHUnitClassMoveBytes; ++t)
                unitClass->mCanMoveOn[t] = true;
        }
        // The spearman runs the idle script, so that it can be asked to step aside.
        FixtureClasses::Get(kFixtureSpearman)->mScript = VHUnitAction::GetScript(UString("Idle"));
    }

    FakePlayer* Player(long index) { return mScene.mWorld.mPlayers[index]; }
    // Walks the unit list of one tile and returns the first unit of the given type, or null if
    // there is none. The location must be on the map, as the tile is used without a check.
    VHComplexUnit* OnTheTile(long x, long y, long unitType)
    {
        const VHTile* const tile = mScene.Map()->GetTileAtLocation(x, y);
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext)
            if (node->mUnit->mUnitClass->mUnitType == unitType)
                return node->mUnit->mComplexUnit;
        return nullptr;
    }

    // The scene has to stay declared before the tree: members are built in this order, and the
    // tree's constructor takes player 1 of the scene.
    WallScene mScene;
    InstalledFixtureTree mTree;
};

TEST_F(VHUUBuildSiteTest, ASiteStandsAtOneHitPointAndIsPaidUnlessItIsAFarm)
{
    VHComplexUnit* const house = VHMakeBuilding(Player(1), kFixtureHouse, 70, 70);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->mHitPoints, 1);
    EXPECT_TRUE(house->mPaidFor);
    EXPECT_EQ(OnTheTile(70, 70, kFixtureHouse), house);
    // The fake player logs each payment, so this checks the amount and that it was taken once. The
    // farm below must leave the log at one entry.
    EXPECT_EQ(Player(1)->mPaid, std::vector<float>({1.0f}));
    VHComplexUnit* const farm = VHMakeBuilding(Player(1), kFixtureFarm, 60, 70);
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->mHitPoints, 1);
    EXPECT_FALSE(farm->mPaidFor);
    EXPECT_EQ(Player(1)->mPaid.size(), 1u);
    // An unknown unit type and a missing player are both answered with null.
    EXPECT_EQ(VHMakeBuilding(Player(1), 9999, 60, 60), nullptr);
    EXPECT_EQ(VHMakeBuilding(nullptr, kFixtureHouse, 60, 60), nullptr);
}

TEST_F(VHUUBuildSiteTest, UnitsOnASiteStepAsideByOwnerActionAndPermission)
{
    SetStance(Player(1), Player(2), 2);
    struct Case
    {
        long owner;
        bool idle;
        bool letMove;
        bool flying;
        bool moves;
    } cases[] = {
        {2, true, false, false, false},  // an enemy stays
        {2, true, true, false, true},    // unless units may move
        {1, true, false, false, true},   // the player's idle unit moves
        {1, false, false, false, false}, // but not while it does something else
        {1, true, true, true, false},    // a unit in the air is never asked
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mScene.mWorld.Make(kFixtureSpearman, c.owner, 70.5f, 70.5f);
        // Only the idle rows start action 5000. The others keep the action the unit was made with,
        // which does not count as idle: rows three and four differ in nothing else.
        if (c.idle)
            unit->StartAction(5000);
        FixtureClasses::Get(kFixtureSpearman)->mCanFly = c.flying;
        if (c.flying) {
            // The flying row also lifts the unit by 5 above its place, so it really hangs over the
            // site and does not merely belong to a class that can fly.
            GETransformation high = unit->mPhysicalModel.mTransformation;
            GE3DPoint position = high.GetPosition();
            position.z += 5.0f;
            high.SetPosition(position);
            unit->SetTransformation(high, false);
        }
        U2DPoint<long> site(70, 70);
        VHStepAsideFromSite(nullptr, FixtureClasses::Get(kFixtureHouse), Player(1), site,
                            c.letMove);
        // A unit that was asked to step aside has an entry in goal queue 0; one that was left
        // alone has none.
        EXPECT_EQ(!unit->mGoalQueues[0].IsEmpty(), c.moves)
            << c.owner << " " << c.idle << " " << c.letMove << " " << c.flying;
        // The flag belongs to the class and not to the unit, so it is put back before the next
        // row. The unit is removed as well, so that each row finds only its own spearman on the
        // site.
        FixtureClasses::Get(kFixtureSpearman)->mCanFly = false;
        unit->ClearAllGoalQueues();
        unit->Kill(false, false, false);
        Player(c.owner)->KillUnit(unit, false);
        mScene.mWorld.EndTick();
    }
}

TEST_F(VHUUBuildSiteTest, ClearingRemovesOnlyDeletableDecorationsOfTheSquare)
{
    VHUnitClass* const decoration = FixtureClasses::Get(kFixtureWaypointMarker);
    FixtureClasses::Get(kFixturePathMarker)->mIsDeletable = true; // type 223 always stays
    decoration->mIsDeletable = true;
    VHUnit* const inside = mScene.mWorld.MakeSimple(kFixtureWaypointMarker, 0, 71, 71);
    inside->mResourceAmount = 5;
    VHUnit* const outside = mScene.mWorld.MakeSimple(kFixtureWaypointMarker, 0, 73, 71);
    VHUnit* const kept = mScene.mWorld.MakeSimple(kFixturePathMarker, 0, 70, 70);
    VHComplexUnit* const soldier = mScene.mWorld.Make(kFixtureSpearman, 1, 70.5f, 71.5f);
    // A side of 3 from corner (70, 70) covers 70 to 72 on both axes. The marker at x = 71 is
    // inside, and the one at x = 73 is the first tile past the edge.
    VHClearUnderBuilding(70, 70, 3);
    EXPECT_EQ(Player(0)->mKilled, std::vector<RTSUnit*>({inside}));
    EXPECT_EQ(inside->mResourceAmount, 0);
    EXPECT_GT(outside->mHitPoints, 0);
    EXPECT_GT(kept->mHitPoints, 0);
    EXPECT_GT(soldier->mHitPoints, 0);
    EXPECT_TRUE(Player(1)->mKilled.empty());
    // Ending the tick empties the players' kill records, which the second half relies on when it
    // expects no kill at all.
    mScene.mWorld.EndTick();
    // A decoration that may not be deleted stays.
    decoration->mIsDeletable = false;
    // Tile (72, 72) is the far corner of the square, so only the class flag can keep this marker
    // alive.
    VHUnit* const fixed = mScene.mWorld.MakeSimple(kFixtureWaypointMarker, 0, 72, 72);
    VHClearUnderBuilding(70, 70, 3);
    EXPECT_TRUE(Player(0)->mKilled.empty());
    EXPECT_GT(fixed->mHitPoints, 0);
}

} // namespace
