// The explore goal: the ring search and its schedule, remembered tiles, random trips of computer
// players and of players who see the whole world, and the record.
#include "VHUGExplore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "FSMemoryFile.h"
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
