/*
 * Checks how a player gathers animals into herds and what an update does with them. The fixture
 * makes the citizen class an animal class and fills the global animal table with two entries, then
 * undoes both, since they are reached from outside the fixture too. Tests place units for player
 * 0, pass them to AddUnitToHerd and read the result through VHHerd::Of and the player's herd list.
 * All animals share one class, so its mAnimalValue must be set before a unit joins: it decides the
 * kind of herd, and a herd already made keeps its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHAnimal.h"
#include "VHComplexUnit.h"
#include "VHHerd.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;

namespace {

// A grazer (id 4) at position 0 and a predator (id 12) at position 1 of the animal table, both of
// the citizen's class, which the tests switch between them.
constexpr long kGrazer = 0;
constexpr long kPredator = 1;

// Most ranges have equal ends, so a value picked between them is known beforehand; the follow
// interval, for one, is 10000 in every case.
VHAnimal* MakeAnimal(int64_t id, bool predator)
{
    auto* const a = new VHAnimal();
    a->mAnimalID = id;
    a->mUnitType = VHDbDataRoot::kFixtureCitizen;
    a->mMinHerdSize = a->mMaxHerdSize = 4;
    a->mMinGrazeTime = 5000;
    a->mMaxGrazeTime = 9000;
    a->mMinRoamMargin = a->mMaxRoamMargin = 2;
    a->mIsPredator = predator ? 1 : 0;
    a->mHerdRadius = 5;
    a->mMinFollowInterval = a->mMaxFollowInterval = 10000;
    a->mMinRestInterval = a->mMaxRestInterval = 10000;
    return a;
}

class VHPlayerHerdsTest : public ::testing::Test
{
protected:
    VHPlayerHerdsTest() : mWorld(VHAIPathTest::Land(32, 32)), mAnalysis(mWorld)
    {
        // Empties the table first, so the two entries land at positions 0 and 1, which kGrazer and
        // kPredator rely on.
        VHAnimal::Unload();
        VHAnimal::sTable.push_back(MakeAnimal(4, false));
        VHAnimal::sTable.push_back(MakeAnimal(12, true));
        mClass = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureCitizen);
        mFamily = mClass->mFamily;
        mClass->mFamily = 17;
        mClass->mAnimalValue = kGrazer;
    }
    ~VHPlayerHerdsTest() override
    {
        // The members' counted holder links are dropped while the herds still list them; after
        // DeleteHerds there is no list left to find them by.
        for (VHHerd* const herd : mNature->mHerds) {
            for (VHComplexUnit* const member : herd->mHerdMembers)
                VHSetCounted(member->mHolder, static_cast<VHComplexUnit*>(nullptr));
        }
        // Herds point at entries of the animal table, so they go before the table is unloaded.
        mNature->DeleteHerds();
        mClass->mFamily = mFamily;
        mClass->mAnimalValue = 0;
        VHAnimal::Unload();
    }
    VHComplexUnit* Animal(long column, long row)
    {
        VHComplexUnit* const unit = mWorld.Place(VHDbDataRoot::kFixtureCitizen, 0, column, row);
        // Fully grown unless a test lowers it afterwards, as the one for young animals does.
        unit->mGrowth = 1.0f;
        return unit;
    }

    // Members are built in this order: mAnalysis and mNature both read mWorld, so it has to stay
    // first.
    PathWorld mWorld;
    Analysis mAnalysis;
    VHPlayer* mNature = mWorld.mPlayers[0];
    VHUnitClass* mClass = nullptr;
    int64_t mFamily = 0;
};

TEST_F(VHPlayerHerdsTest, AnimalsJoinNearbyHerdsAndEmptyHerdsGo)
{
    VHComplexUnit* const a = Animal(2, 2);
    VHComplexUnit* const b = Animal(4, 2);
    VHComplexUnit* const far = Animal(25, 25);
    // The first two stand two columns apart, within the herd radius of 5, and share a herd. The
    // third is more than 20 tiles off in both directions and starts its own.
    ASSERT_TRUE(mNature->AddUnitToHerd(a));
    ASSERT_TRUE(mNature->AddUnitToHerd(b));
    ASSERT_TRUE(mNature->AddUnitToHerd(far));
    ASSERT_EQ(mNature->mHerds.size(), 2u);
    VHHerd* const herd = mNature->mHerds[0];
    EXPECT_EQ(herd->mHerdMembers, (std::vector<VHComplexUnit*>{a, b}));
    EXPECT_EQ(VHHerd::Of(far), mNature->mHerds[1]);
    EXPECT_NE(herd->mHerdID, mNature->mHerds[1]->mHerdID);
    EXPECT_NE(herd->mAreaID, mNature->mHerds[1]->mAreaID);
    EXPECT_TRUE(mNature->AddUnitToHerd(a)) << "a member stays where it is";
    EXPECT_EQ(herd->mHerdMembers.size(), 2u);

    std::vector<VHHerd*> grazers;
    // The argument is the animal's id, 4 or 12, not its position in the table.
    mNature->GetHerdsOfType(grazers, 4);
    // The herds come back in reverse order, the newest first.
    EXPECT_EQ(grazers, (std::vector<VHHerd*>{mNature->mHerds[1], herd}));
    grazers.clear();
    mNature->GetHerdsOfType(grazers, 12);
    EXPECT_TRUE(grazers.empty());

    // This was its herd's sole member, so the herd leaves the list as well.
    mNature->RemoveUnitFromHerd(far);
    EXPECT_EQ(mNature->mHerds, std::vector<VHHerd*>{herd});
    EXPECT_EQ(VHHerd::Of(far), nullptr);
    // Only animals on the map are taken.
    far->mTileX = -10000;
    EXPECT_FALSE(mNature->AddUnitToHerd(far));
}

TEST_F(VHPlayerHerdsTest, AYoungAnimalBetweenHerdsJoinsItsMothersHerd)
{
    VHComplexUnit* const west = Animal(2, 8);
    VHComplexUnit* const east = Animal(10, 8);
    ASSERT_TRUE(mNature->AddUnitToHerd(west));
    ASSERT_TRUE(mNature->AddUnitToHerd(east));
    ASSERT_EQ(mNature->mHerds.size(), 2u);
    // The young animal stands four columns from each mother, so distance can't decide. Trying both
    // mothers rules out a fixed preference for one herd. In the second round the first young one
    // already stands on the same tile as a member of the west herd, and the mother in the east
    // must still win.
    for (VHComplexUnit* const mother : {west, east}) {
        VHComplexUnit* const young = Animal(6, 8);
        young->mGrowth = 0.5f;
        // The holder link names the mother and must be set before the unit is added, when the herd
        // is chosen.
        VHSetCounted(young->mHolder, mother);
        ASSERT_TRUE(mNature->AddUnitToHerd(young));
        EXPECT_EQ(VHHerd::Of(young), VHHerd::Of(mother));
        VHSetCounted(young->mHolder, static_cast<VHComplexUnit*>(nullptr));
    }
}

TEST_F(VHPlayerHerdsTest, PredatorsFollowTheNearestGrazingHerdAndGoneHerdsAreKilled)
{
    VHComplexUnit* const grazer = Animal(20, 20);
    VHComplexUnit* const nearGrazer = Animal(12, 4);
    ASSERT_TRUE(mNature->AddUnitToHerd(grazer));
    ASSERT_TRUE(mNature->AddUnitToHerd(nearGrazer));
    // Switched after both grazers have joined: their herds stay grazing herds, while the next unit
    // starts a herd of predators.
    mClass->mAnimalValue = kPredator;
    VHComplexUnit* const hunter = Animal(2, 4);
    ASSERT_TRUE(mNature->AddUnitToHerd(hunter));
    ASSERT_EQ(mNature->mHerds.size(), 3u);
    VHHerd* const predators = VHHerd::Of(hunter);
    ASSERT_NE(predators, nullptr);
    EXPECT_EQ(predators->mHerdAnimal, VHAnimal::sTable[kPredator]);

    mWorld.mSimulation.mTime = 1000;
    mNature->UpdatePlayer();
    EXPECT_EQ(predators->mHerdState, kVHHerdSurrounding);
    // The hunter at (2, 4) is 10 columns from this grazer, while the other is 18 columns and 16
    // rows away.
    EXPECT_EQ(predators->mTargetUnit, nearGrazer);
    // The time of the update plus the follow interval: 1000 + 10000.
    EXPECT_EQ(predators->mNextFollowTime, 11000u);

    // A herd that has left the map has its units killed by the next update.
    VHHerd* const gone = VHHerd::Of(grazer);
    // The departure is set by hand rather than walked, and the clock stands still, so the herd's
    // state alone causes the kill.
    gone->mHerdActive = 0;
    gone->mHerdState = kVHHerdGone;
    mNature->UpdatePlayer();
    EXPECT_LE(grazer->GetHitPoints(), 0);
    EXPECT_GT(nearGrazer->GetHitPoints(), 0);
}

} // namespace
