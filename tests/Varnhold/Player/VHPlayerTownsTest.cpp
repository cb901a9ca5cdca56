#include <gtest/gtest.h>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHTown.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;

namespace {

class VHPlayerTownsTest : public ::testing::Test
{
protected:
    VHPlayerTownsTest() : mWorld(VHAIPathTest::Land(40, 40)), mAnalysis(mWorld) {}
    ~VHPlayerTownsTest() override { mPlayer->ClearTowns(); }

    VHComplexUnit* House(long column, long row)
    {
        return mWorld.Place(VHDbDataRoot::kFixtureHouse, 1, column, row);
    }

    PathWorld mWorld;
    Analysis mAnalysis;
    VHPlayer* mPlayer = mWorld.mPlayers[1];
};

TEST_F(VHPlayerTownsTest, ABuildingBetweenTwoTownsMergesThem)
{
    ASSERT_TRUE(mPlayer->AddUnitToTown(House(2, 2)));
    ASSERT_TRUE(mPlayer->AddUnitToTown(House(30, 2)));
    ASSERT_EQ(mPlayer->mTowns.size(), 2u);
    const int64_t first = mPlayer->mTowns[0]->mTownNumber;
    const int64_t second = mPlayer->mTowns[1]->mTownNumber;
    EXPECT_NE(first, second);
    EXPECT_NE(mPlayer->mTowns[0]->mAreaID, mPlayer->mTowns[1]->mAreaID);

    // A house of the first town makes it the larger one.
    ASSERT_TRUE(mPlayer->AddUnitToTown(House(4, 2)));
    ASSERT_TRUE(mPlayer->AddUnitToTown(House(16, 2)));
    ASSERT_EQ(mPlayer->mTowns.size(), 1u);
    VHTown* const town = mPlayer->mTowns.front();
    EXPECT_EQ(town->mTownNumber, first);
    EXPECT_EQ(town->mUnitCount, 4);
    EXPECT_EQ(mPlayer->GetTownByID(static_cast<long>(first)), town);
    EXPECT_EQ(mPlayer->GetTownByID(static_cast<long>(second)), nullptr);
    EXPECT_EQ(mPlayer->mTownsByID.size(), 1u);
    EXPECT_TRUE(town->Contains(mWorld.UnitAt(30, 2)->FindAreaTile(true, 1)));
    bool found = false;
    EXPECT_EQ(mPlayer->GetLargestTown(&found), town);
    EXPECT_TRUE(found);
}

TEST_F(VHPlayerTownsTest, TheNearestTownAndItsNearestTile)
{
    VHComplexUnit* const west = House(2, 2);
    VHComplexUnit* const east = House(30, 30);
    ASSERT_TRUE(mPlayer->AddUnitToTown(west));
    ASSERT_TRUE(mPlayer->AddUnitToTown(east));
    const U2DPoint<long> westTile = west->FindAreaTile(true, 1);
    const U2DPoint<long> eastTile = east->FindAreaTile(true, 1);

    U2DPoint<long> closest;
    const U2DPoint<long> outside(westTile.mX + 6, westTile.mY + 3);
    EXPECT_EQ(mPlayer->GetNearestTown(outside, closest), mPlayer->mTowns[0]);
    EXPECT_EQ(closest, westTile);
    EXPECT_EQ(mPlayer->GetNearestTown(eastTile, closest), mPlayer->mTowns[1]);
    EXPECT_EQ(closest, eastTile);
    EXPECT_EQ(mPlayer->GetNearestArea(U2DPoint<long>(eastTile.mX - 3, eastTile.mY), true),
              mPlayer->mTowns[1]);

    // The last building leaving deletes its town.
    mPlayer->RemoveUnitFromTown(east);
    ASSERT_EQ(mPlayer->mTowns.size(), 1u);
    EXPECT_EQ(mPlayer->GetNearestTown(eastTile, closest), mPlayer->mTowns[0]);
    EXPECT_EQ(closest, westTile);
    mPlayer->ClearTowns();
    EXPECT_EQ(mPlayer->GetNearestTown(eastTile, closest), nullptr);
    EXPECT_TRUE(mPlayer->mTownsByID.empty());
}

TEST_F(VHPlayerTownsTest, AssigningTownsTakesBuildingsOutsideEveryTown)
{
    House(2, 2);
    House(5, 2);
    House(30, 30);
    mWorld.Place(VHDbDataRoot::kFixtureSpearman, 1, 10, 10);
    mPlayer->AssignTowns();
    ASSERT_EQ(mPlayer->mTowns.size(), 2u);
    EXPECT_EQ(mPlayer->mTowns[0]->mUnitCount + mPlayer->mTowns[1]->mUnitCount, 3);
    mPlayer->AssignTowns();
    EXPECT_EQ(mPlayer->mTowns[0]->mUnitCount + mPlayer->mTowns[1]->mUnitCount, 3)
        << "buildings already in a town stay where they are";
}

// Towns are not saved: the rebuild after a saved game was read makes them from the buildings,
// except for the world's own player.
TEST_F(VHPlayerTownsTest, TheRebuildAfterLoadingMakesTheTownsAgain)
{
    House(2, 2);
    House(5, 2);
    House(30, 30);
    VHPlayer* const world = mWorld.mPlayers[0];
    mWorld.Place(VHDbDataRoot::kFixtureHouse, 0, 20, 10);
    mPlayer->ClearTowns();
    world->ClearTowns();
    ASSERT_EQ(mPlayer->RepairPointers(0, 231), keseOK);
    ASSERT_EQ(world->RepairPointers(0, 231), keseOK);
    ASSERT_EQ(mPlayer->mTowns.size(), 2u);
    EXPECT_EQ(mPlayer->mTowns[0]->mUnitCount + mPlayer->mTowns[1]->mUnitCount, 3);
    EXPECT_EQ(mPlayer->mTownsByID.size(), 2u);
    EXPECT_TRUE(world->mTowns.empty());
}

// In play a building joins its town when it is completed; a loaded game makes the same towns, so
// a building still under construction stays out of them (else the town's route would differ):
// a site not yet started (a foundation) and one whose builders have begun (no longer a
// foundation, not complete).
TEST_F(VHPlayerTownsTest, TheRebuildAfterLoadingLeavesBuildingsUnderConstructionOut)
{
    House(2, 2);
    VHComplexUnit* const site = House(30, 30);
    site->SetFoundation(true);
    VHComplexUnit* const started = House(30, 2);
    started->mIsComplete = false;
    started->mHitPoints = 50;
    mPlayer->ClearTowns();
    ASSERT_EQ(mPlayer->RepairPointers(0, 231), keseOK);
    ASSERT_EQ(mPlayer->mTowns.size(), 1u);
    EXPECT_EQ(mPlayer->mTowns[0]->mUnitCount, 1);
}

} // namespace
