// The explore goal: the ring search and its schedule, remembered tiles, random trips of computer
// players and of players who see the whole world, and the record.
#include "VHUGExplore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

class VHUGExploreTest : public ::testing::Test
{
protected:
    VHUGExploreTest()
    {
        mWorld.mPlayers[1]->mHuman = true;
        mScout = mWorld.Make(kFixtureRider, 1, 44.5f, 64.5f);
        mScout->mLineOfSightBonus = 3.0f;
        mSight = static_cast<long>(std::lround(mScout->GetLineOfSight()));
    }
    long Distance(const VHUGExplore& goal) const
    {
        return std::max(std::labs(goal.mTileX - 44), std::labs(goal.mTileY - 64));
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    // The rider stands on the fixture map's land.
    FixtureClasses mClasses{false, false, false, false, false, true};
    UnitWorld mWorld{64};
    VHComplexUnit* mScout = nullptr;
    long mSight = 0;
};

TEST_F(VHUGExploreTest, AHumanScoutGoesToAnUnseenTileOfTheNextRingsAndRemembersTheOldTarget)
{
    VHUGExplore goal(true);
    EXPECT_EQ(goal.GetStartAction(), kVHActionExplore);
    ASSERT_TRUE(goal.FindNextTile(mScout));
    EXPECT_GE(Distance(goal), mSight);
    EXPECT_LT(Distance(goal), mSight + 5);
    EXPECT_EQ(goal.mSearchRadius, 0);
    EXPECT_FALSE(goal.EvaluateCondition(mScout, kVHConditionSearchingForAreaToExplore));
    EXPECT_FALSE(goal.GetNoUnexploredAreas());
    // The next attempt, still far from the target, remembers it and never picks it again.
    const U2DPoint<long> first(goal.mTileX, goal.mTileY);
    ASSERT_TRUE(goal.FindNextTile(mScout));
    EXPECT_TRUE(goal.mBadTiles.Contains(first));
    EXPECT_NE(U2DPoint<long>(goal.mTileX, goal.mTileY), first);
    EXPECT_FALSE(goal.EvaluateCondition(mScout, kVHConditionNoUnexploredAreasLeft));

    // A computer player's scout, and a player who sees the whole world, go on random trips.
    struct Case
    {
        const char* name;
        bool human;
        bool worldVisible;
        bool noUnexplored;
        bool noNonVisible;
    };
    const Case cases[] = {
        {"a computer player", false, false, true, false},
        {"a player who sees the whole world", true, true, true, true},
    };
    for (const Case& c : cases) {
        mWorld.mPlayers[1]->mHuman = c.human;
        mWorld.mPlayers[1]->mWorldVisible = c.worldVisible;
        VHUGExplore trip(false);
        EXPECT_TRUE(trip.FindNextTile(mScout)) << c.name;
        EXPECT_EQ(trip.GetNoUnexploredAreas(), c.noUnexplored) << c.name;
        EXPECT_EQ(trip.GetNoNonVisibleAreas(), c.noNonVisible) << c.name;
        EXPECT_TRUE(trip.mBadTiles.GetCount() == 0) << c.name;
    }
}

// A route's legs bring the explorer near its target and the goal starts again: it picks the next
// tile, and the move's preparation asks for a path to that tile, though the route planning asked
// for the old one. Otherwise the explorer stands in the preparation for good, waiting for a path
// nobody asks for (a computer player's sea explorer stood so after its first route).
TEST_F(VHUGExploreTest, TheNextTileAfterAPlannedRouteGetsAPathOfItsOwn)
{
    StraightPaths paths;
    VHUGExplore* const goal = new VHUGExplore(false);
    mScout->SetGoal(goal, false, 0);
    // The actions are entered as the unit's script enters them.
    VHUnitAction action(0);
    const auto enter = [&](long id) {
        action.mID = id;
        mScout->mAction = &action;
        mScout->mUnitClass->ActionChanged(mScout);
    };
    enter(kVHActionExplore);
    enter(kVHActionPrepareToMove);
    ASSERT_EQ(paths.mRequestCount, 1);
    // The route to the first target is planned: its legs are walked as goals of their own.
    paths.mRequests.clear();
    goal->mPathPlanned = true;
    const U2DPoint<long> first(goal->mTileX, goal->mTileY);
    enter(kVHActionExplore);
    const U2DPoint<long> next(goal->mTileX, goal->mTileY);
    EXPECT_NE(next, first);
    enter(kVHActionPrepareToMove);
    ASSERT_EQ(paths.mRequestCount, 2);
    ASSERT_EQ(paths.mRequests.size(), 1u);
    EXPECT_EQ(paths.mRequests.front().goal, next);
    paths.Deliver();
    EXPECT_FALSE(mScout->mWaypoints.empty());
    mScout->mAction = nullptr;
    mScout->ClearGoals(0);
}

TEST_F(VHUGExploreTest, TheRecordLeavesTheRememberedTilesOutAndReadsThemWhenGiven)
{
    VHUGExplore goal(true);
    ASSERT_TRUE(goal.FindNextTile(mScout));
    ASSERT_TRUE(goal.FindNextTile(mScout));
    goal.mSearchRadius = 10;
    // At least the first target is remembered (tiles that cannot be stood on are as well).
    const long remembered = goal.mBadTiles.GetCount();
    ASSERT_GE(remembered, 1);
    const std::vector<uint8_t> bytes = SavedGoalBytes(goal);
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalExplore));
    ASSERT_EQ(loaded->Load(2, 0, *BytesReader(bytes)), keseOK);
    VHUGExplore& copy = static_cast<VHUGExplore&>(*loaded);
    EXPECT_EQ(copy.mBadTiles.GetCount(), 0);
    EXPECT_EQ(copy.mTileX, goal.mTileX);
    EXPECT_EQ(copy.mTileY, goal.mTileY);
    EXPECT_EQ(copy.mSearchRadius, 10);
    EXPECT_TRUE(copy.EvaluateCondition(mScout, kVHConditionSearchingForAreaToExplore));
    EXPECT_EQ(SavedGoalBytes(*loaded), bytes);
    EXPECT_EQ(loaded->GetOutOfSynchChecksum(), goal.GetOutOfSynchChecksum() - remembered);
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::unique_ptr<VHUnitGoal> cut(VHUnitGoal::CreateGoal(kVHGoalExplore));
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_NE(cut->Load(2, 0, *BytesReader(part)), keseOK) << length;
    }

    // A record that lists remembered tiles: they are read; a count the bytes cannot hold fails.
    const size_t countAt = bytes.size() - 18;
    std::vector<uint8_t> listed(bytes.begin(), bytes.begin() + static_cast<long>(countAt));
    const int32_t words[] = {2, 3, 4, 5, 6};
    const uint8_t* const raw = reinterpret_cast<const uint8_t*>(words);
    listed.insert(listed.end(), raw, raw + sizeof words);
    listed.insert(listed.end(), bytes.begin() + static_cast<long>(countAt) + 4, bytes.end());
    std::unique_ptr<VHUnitGoal> withTiles(VHUnitGoal::CreateGoal(kVHGoalExplore));
    ASSERT_EQ(withTiles->Load(2, 0, *BytesReader(listed)), keseOK);
    const VHUGExplore& read = static_cast<const VHUGExplore&>(*withTiles);
    EXPECT_TRUE(read.mBadTiles.Contains(U2DPoint<long>(3, 4)));
    EXPECT_TRUE(read.mBadTiles.Contains(U2DPoint<long>(5, 6)));
    EXPECT_EQ(read.mTileX, goal.mTileX);
    std::vector<uint8_t> huge = bytes;
    const uint32_t tooMany = 0x10000000u;
    std::memcpy(huge.data() + countAt, &tooMany, sizeof tooMany);
    std::unique_ptr<VHUnitGoal> refused(VHUnitGoal::CreateGoal(kVHGoalExplore));
    EXPECT_EQ(refused->Load(2, 0, *BytesReader(huge)), keseBadData);

    const std::string dump = PrintedText([&](std::FILE* file) { goal.DumpOutOfSynch(file); });
    EXPECT_EQ(dump.find("OUT OF SYNCH DUMP:  VHUGExplore Bad Tile Array Size " +
                        std::to_string(remembered) + "\n"),
              0u);
}

} // namespace

// The explore goal over a real map analysis: every 4-connected piece of land is a continent and
// its path area, cut into sub-sectors that neighbour each other across corners too.
class VHUGExploreAnalysisTest : public ::testing::Test
{
protected:
    explicit VHUGExploreAnalysisTest(const VHAIPathTest::Rows& rows = VHAIPathTest::Land(13, 17))
        : mWorld(rows), mAnalysis(mWorld)
    {
        mWorld.mPlayers[1]->mHuman = true;
    }
    // A spearman of player 1 on an ASCII tile that sees `sight` tiles.
    VHComplexUnit* Scout(long column, long row, long sight)
    {
        VHComplexUnit* const scout = mWorld.Place(kFixtureSpearman, 1, column, row);
        scout->mLineOfSightBonus =
            static_cast<float>(static_cast<double>(sight) - scout->GetLineOfSight());
        return scout;
    }

    VHAIPathTest::PathWorld mWorld;
    VHAIAnalysisTest::Analysis mAnalysis;
    VHAIPathTest::InstalledPathManager mPaths;
};

TEST_F(VHUGExploreAnalysisTest, TheRingsReachAsFarAsTheDiagonalOfThePathArea)
{
    // The land is 13 x 17 tiles: extents 12 and 16, a diagonal of 20. With everything explored
    // no ring holds a target, so each attempt shows how far the search got.
    VHComplexUnit* const scout = Scout(6, 8, 6);
    const VHAIPathArea* const area = gContinentManager->GetPathAreaAt(scout);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->mHull.mBounds.mRight - area->mHull.mBounds.mLeft, 12);
    EXPECT_EQ(area->mHull.mBounds.mTop - area->mHull.mBounds.mBottom, 16);
    mWorld.Map().ExploreUnseen(mWorld.mPlayers[1]);
    VHUGExplore goal(true);
    struct Attempt
    {
        bool found;
        long radius;
    };
    // Rings 6 to 10, 11 to 15, then 15 to 19 (radius 20 - 6), after which the range is used up
    // and the goal takes a random destination at once.
    const Attempt attempts[] = {{false, 5}, {false, 10}, {true, 0}};
    for (size_t i = 0; i < std::size(attempts); ++i) {
        EXPECT_EQ(goal.FindNextTile(scout), attempts[i].found) << i;
        EXPECT_EQ(goal.mSearchRadius, attempts[i].radius) << i;
    }
    EXPECT_TRUE(goal.GetNoUnexploredAreas());
}

// Two pieces of land that touch only at a corner, (6, 6) and (7, 7): separate path areas, but
// neighbouring sub-sectors that a route crosses. The island of column 9 is out of reach.
class VHUGExploreCornerTest : public VHUGExploreAnalysisTest
{
protected:
    VHUGExploreCornerTest()
        : VHUGExploreAnalysisTest({
              ".......~~.~~~~~~~",
              ".......~~.~~~~~~~",
              ".......~~.~~~~~~~",
              ".......~~~~~~~~~~",
              ".......~~~~~~~~~~",
              ".......~~~~~~~~~~",
              ".......~~~~~~~~~~",
              "~~~~~~~.......~~~",
              "~~~~~~~.......~~~",
              "~~~~~~~.......~~~",
              "~~~~~~~~~~~~~~~~~",
          })
    {}
    // Every tile but those of the rectangle is explored for player 1.
    void ExploreAllBut(long firstColumn, long lastColumn, long firstRow, long lastRow)
    {
        const unsigned long index = static_cast<unsigned long>(mWorld.mPlayers[1]->mPlayerNumber);
        for (long row = 0; row < 11; ++row) {
            for (long column = 0; column < 17; ++column) {
                if (column >= firstColumn && column <= lastColumn && row >= firstRow &&
                    row <= lastRow)
                    continue;
                mWorld.Map()
                    .GetTileAtLocation(mWorld.Tile(column, row))
                    ->SetSightCount(index, kRTSSightExplored);
            }
        }
    }
    U2DPoint<long> Target(const VHUGExplore& goal) const
    {
        return mWorld.Ascii(U2DPoint<long>(goal.mTileX, goal.mTileY));
    }
};

TEST_F(VHUGExploreCornerTest, ATileAcrossACornerIsReachedByTheRoute)
{
    VHComplexUnit* const scout = Scout(3, 3, 1);
    ExploreAllBut(7, 13, 7, 9);
    ASSERT_NE(gContinentManager->GetPathAreaAt(scout),
              gContinentManager->GetPathAreaAt(mWorld.Tile(7, 7)));
    VHUGExplore goal(true);
    // The first attempt searches rings 1 to 5, which reach the eastern piece's corner.
    ASSERT_TRUE(goal.FindNextTile(scout));
    EXPECT_FALSE(goal.GetNoUnexploredAreas());
    const U2DPoint<long> target = Target(goal);
    EXPECT_TRUE(target.mX >= 7 && target.mX <= 13 && target.mY >= 7 && target.mY <= 9)
        << target.mX << "," << target.mY;
}

TEST_F(VHUGExploreCornerTest, AnIslandIsRememberedAsOutOfReach)
{
    VHComplexUnit* const scout = Scout(3, 3, 1);
    ExploreAllBut(9, 9, 0, 2);
    VHUGExplore goal(true);
    // The piece of land is 7 x 7 tiles (a diagonal of 8): rings 1 to 5, then 3 to 7, which hold
    // the island; nothing is found, and the range is used up.
    EXPECT_FALSE(goal.FindNextTile(scout));
    EXPECT_EQ(goal.mSearchRadius, 5);
    EXPECT_TRUE(goal.FindNextTile(scout));
    EXPECT_TRUE(goal.GetNoUnexploredAreas());
    for (long row = 0; row <= 2; ++row)
        EXPECT_TRUE(goal.mBadTiles.Contains(mWorld.Tile(9, row))) << row;
    const U2DPoint<long> target = Target(goal);
    EXPECT_LE(target.mX, 6) << target.mX << "," << target.mY;
}
