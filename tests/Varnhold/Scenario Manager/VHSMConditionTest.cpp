/*
 * Checks the scenario conditions one kind at a time. A test typically builds a ScenarioWorld,
 * takes a condition from its manager, fills only the fields that kind reads and compares the
 * result of Evaluate; the comparison and the player values are also called directly. Fields such
 * as mPlayer hold a selector and not a slot: 7, 8 and 9 mean slots 1, 2 and 3, so the selector
 * minus 6 is the slot, and the kVHSM selector constants name groups. Slots 1 and 2 are the humans,
 * slot 3 is the computer player.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHPlayer.h"
#include "VHSMCondition.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHSMTrigger.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

// The manager keeps the condition in its list, so the tests use the returned pointer and do not
// delete it.
VHSMCondition* NewCondition(VHScenarioManager& manager, uint64_t kind)
{
    VHSMCondition* const condition = manager.NewCondition();
    condition->mKind = kind;
    return condition;
}

} // namespace

TEST(VHSMConditionTest, TheFiveComparisonsAndNoOther)
{
    struct Case
    {
        uint64_t mValue;
        uint64_t mComparison;
        uint64_t mTarget;
        bool mResult;
    };
    // The codes run 0 for less, 1 for less or equal, 2 for equal, 3 for greater or equal and 4 for
    // greater. Codes 5 and 99 are given equal operands and still yield false, so an unknown code
    // fails instead of passing by default.
    const Case cases[] = {
        {2, 0, 3, true}, {3, 0, 3, false}, {3, 1, 3, true},  {4, 1, 3, false},
        {3, 2, 3, true}, {4, 2, 3, false}, {3, 3, 3, true},  {2, 3, 3, false},
        {4, 4, 3, true}, {3, 4, 3, false}, {3, 5, 3, false}, {0, 99, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHSMCondition::Compare(c.mValue, c.mComparison, c.mTarget), c.mResult)
            << c.mValue << " " << c.mComparison << " " << c.mTarget;
}

TEST(VHSMConditionTest, PlayerValuesAreReadFromThePlayer)
{
    ScenarioWorld world;
    VHPlayer* const player = world.Player(1);
    const int64_t stocks[7] = {0, 0, 11, 22, 33, 44, 55}; // food, wood, stone, gold, iron at 2..6
    for (int i = 0; i < 7; ++i)
        player->mResources[i] = stocks[i];
    player->mReserved[3] = 17;
    player->mTributes[0][0] = 5; // food sent
    // Value 21 below reads entry [0][0] and value 30 reads [1][4], which fits 21 + 5 * row +
    // column: 21 + 5 + 4 = 30.
    player->mTributes[1][4] = 9; // iron received
    world.mComputer->mDifficulty = 2;
    struct Case
    {
        long mSlot;
        uint64_t mValue;
        uint64_t mExpected;
    };
    const Case cases[] = {
        {1, 1, 11 + 22 + 33 + 44 + 55},
        {1, 2, 33}, // stone
        {1, 3, 44}, // gold
        {1, 4, 22}, // wood
        {1, 5, 11}, // food
        {1, 6, 55}, // iron
        {1, 9, static_cast<uint64_t>(player->mUnitCount)},
        {1, 10, 0},
        {3, 10, 2},
        {1, 14, 17}, // scenario variable 3
        {1, 21, 5},
        {1, 30, 9},
        {1, 22, 0},
        {9, 2, 0}, // no player
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHSMCondition::GetPlayerValue(c.mSlot, c.mValue), c.mExpected)
            << c.mSlot << " " << c.mValue;
    // "Any Resource" draws one of the five stocks at every read.
    const long draws = world.Draws();
    // Read once and kept, since a second call would draw again and could return another stock. The
    // draw count was taken after the loop above, so only this read is counted.
    const uint64_t any = VHSMCondition::GetPlayerValue(1, 0);
    EXPECT_EQ(world.Draws(), draws + 1);
    EXPECT_TRUE(any == 11 || any == 22 || any == 33 || any == 44 || any == 55);
}

// With 100 and 300 gold and a test for at least 200, one human of the two passes: that satisfies
// the All selector but not the Any selector. At least 100 holds for both humans, so there Any
// passes too.
TEST(VHSMConditionTest, AllSelectorsNeedOnePlayerToPassAndAnySelectorsEvery)
{
    struct Case
    {
        int64_t mSelector;
        uint64_t mComparison;
        uint64_t mAmount;
        bool mResult;
    };
    // Humans with 100 and 300 gold.
    const Case cases[] = {
        {kVHSMAllHuman, kVHSMGreaterOrEqual, 200, true},
        {kVHSMAnyHuman, kVHSMGreaterOrEqual, 200, false},
        {kVHSMAnyHuman, kVHSMGreaterOrEqual, 100, true},
        {kVHSMAllHuman, kVHSMGreater, 300, false},
        {8, kVHSMEqual, 300, true},
        {9, kVHSMEqual, 0, true},   // the computer player
        {10, kVHSMEqual, 0, false}, // no such player: an empty list
    };
    // Selector 10 matches nobody, and an empty list fails even though the test is for equal to 0,
    // the value GetPlayerValue gives for a missing player.
    for (const Case& c : cases) {
        ScenarioWorld world;
        world.Player(1)->mResources[5] = 100;
        world.Player(2)->mResources[5] = 300;
        VHSMCondition* const condition = NewCondition(world.Manager(), kVHSMConditionPlayerValue);
        condition->mPlayer = c.mSelector;
        condition->mAttribute = 3;
        condition->mComparison = c.mComparison;
        condition->mAmount = c.mAmount;
        EXPECT_EQ(condition->Evaluate(), c.mResult) << c.mSelector << " " << c.mAmount;
    }
}

TEST(VHSMConditionTest, ComparingWithOtherPlayersReadsEveryOtherValue)
{
    ScenarioWorld world;
    world.Player(1)->mResources[5] = 300;
    world.Player(2)->mResources[5] = 100;
    world.mComputer->mResources[5] = 500;
    VHSMCondition* const condition = NewCondition(world.Manager(), kVHSMConditionPlayerValue);
    condition->mPlayer = 7;
    condition->mAttribute = 3;
    // With this flag the right-hand side comes from the other player's mOtherAttribute; mAmount is
    // left unset.
    condition->mCompareWithPlayers = true;
    condition->mOtherAttribute = 3;
    condition->mComparison = kVHSMGreater;
    condition->mOtherPlayer = kVHSMAnyExcludeWorld;
    // Player 1 is not richer than every other player (nor than itself).
    EXPECT_FALSE(condition->Evaluate());
    condition->mOtherPlayer = kVHSMAllHuman;
    // ... but richer than one human.
    EXPECT_TRUE(condition->Evaluate());
    condition->mOtherPlayer = 9;
    EXPECT_FALSE(condition->Evaluate());
}

TEST(VHSMConditionTest, TriggerConditionsReadTheTriggersFlags)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    // Index 0 in the cases refers to this trigger, and index 5 lies past the end of the list.
    VHSMTrigger* const trigger = m.NewTrigger();
    struct Case
    {
        uint64_t mTrigger;
        bool mTestOn;
        bool mTestFired;
        bool mIsOn;
        bool mHasFired;
        bool mResult;
    };
    const Case cases[] = {
        {5, false, false, true, false, true}, // neither flag: true even out of range
        {5, true, false, true, false, false}, // out of range
        {0, true, false, true, false, true},  {0, true, false, false, false, false},
        {0, false, true, true, false, false}, {0, false, true, true, true, true},
        {0, true, true, true, false, true}, // both: "on" alone decides
        {0, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        VHSMCondition* const condition = NewCondition(m, kVHSMConditionTrigger);
        condition->mTrigger = c.mTrigger;
        condition->mTestTriggerOn = c.mTestOn;
        condition->mTestTriggerFired = c.mTestFired;
        trigger->mIsOn = c.mIsOn;
        trigger->mHasFired = c.mHasFired;
        EXPECT_EQ(condition->Evaluate(), c.mResult)
            << c.mTrigger << c.mTestOn << c.mTestFired << c.mIsOn << c.mHasFired;
    }
}

TEST(VHSMConditionTest, DiplomacyComparesTheStanceTowardsTheOtherPlayers)
{
    ScenarioWorld world;
    // Stance 1 is enemy: player 1 holds it towards slot 2, and stance 0 towards the computer
    // player in slot 3.
    world.Player(1)->mDiplomaticStance[2] = 1;
    world.Player(1)->mDiplomaticStance[3] = 0;
    VHSMCondition* const condition = NewCondition(world.Manager(), kVHSMConditionDiplomacy);
    condition->mPlayer = 7;
    condition->mStance = 1;
    condition->mOtherPlayer = 8;
    EXPECT_TRUE(condition->Evaluate());
    condition->mOtherPlayer = 9;
    EXPECT_FALSE(condition->Evaluate());
    condition->mStance = 0;
    EXPECT_TRUE(condition->Evaluate());
    condition->mOtherPlayer = 10;
    EXPECT_FALSE(condition->Evaluate());
}

TEST(VHSMConditionTest, GameConditionsTestTheTimeWindowTheHourAndTheDifficulty)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    // One condition serves the whole test; its use flags are switched on one at a time so that a
    // result can be put down to a single check.
    VHSMCondition* const condition = NewCondition(m, kVHSMConditionGame);
    EXPECT_FALSE(condition->Evaluate()); // no test asked for
    condition->mUseTimeWindow = true;
    condition->mMinSeconds = 10;
    condition->mMaxSeconds = 20;
    struct Time
    {
        float mTime;
        bool mResult;
    };
    // The clock counts milliseconds and the window seconds, and both ends belong to the window:
    // for 10 to 20, the times 10000 and 20000 pass while 9900 and 20100 do not.
    for (const Time& t : {Time{9900.0f, false}, Time{10000.0f, true}, Time{15000.0f, true},
                          Time{20000.0f, true}, Time{20100.0f, false}}) {
        m.mTime = t.mTime;
        EXPECT_EQ(condition->Evaluate(), t.mResult) << t.mTime;
    }
    // The clock is left at 20100, outside the window, so the hour cases can pass only with the
    // window switched off.
    condition->mUseTimeWindow = false;
    condition->mUseHour = true;
    // The hour is 6 plus 24 times the time of day, wrapped at 24: 0.75 gives 6 + 18 = 24, which is
    // hour 0.
    struct Hour
    {
        float mTimeOfDay;
        uint64_t mHour;
        bool mResult;
    };
    // A time of day of 0 is hour 6; a quarter later hour 12.
    for (const Hour& h : {Hour{0.0f, 6, true}, Hour{0.0f, 7, false}, Hour{0.25f, 12, true},
                          Hour{0.25f, 13, false}, Hour{0.75f, 0, true}}) {
        world.mPath.mWorld.mTimeOfDay = h.mTimeOfDay;
        condition->mHour = h.mHour;
        EXPECT_EQ(condition->Evaluate(), h.mResult) << h.mTimeOfDay << " " << h.mHour;
    }
    condition->mUseHour = false;
    condition->mUseDifficulty = true;
    world.mPath.mWorld.mGameOptions.mDifficultyLevel = 2;
    condition->mDifficulty = 2;
    EXPECT_TRUE(condition->Evaluate());
    condition->mDifficulty = 1;
    EXPECT_FALSE(condition->Evaluate());
    // A failed window stops the later tests.
    condition->mDifficulty = 2;
    condition->mUseTimeWindow = true;
    // 30 seconds is past the end of the window while the difficulty matches again, so only the
    // window can cause the false result.
    m.mTime = 30000.0f;
    EXPECT_FALSE(condition->Evaluate());
}

TEST(VHSMConditionTest, AChatConditionFindsItsTextInAnyCase)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMCondition* const condition = NewCondition(m, kVHSMConditionChat);
    condition->mText = "Attack";
    m.mChatText = "ATTACK now";
    EXPECT_TRUE(condition->Evaluate());
    m.mChatText = "retreat";
    EXPECT_FALSE(condition->Evaluate());
    m.mChatText = "";
    EXPECT_FALSE(condition->Evaluate());
}

TEST(VHSMConditionTest, AnObjectConditionAsksItsObject)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const object = m.NewObject();
    object->mIsFixed = false;
    object->mOwner = 7;
    object->mMaxCount = 10;
    // NewObject also adds an object condition to the manager's list; the test takes that one
    // instead of creating its own.
    VHSMCondition* const condition = m.mConditions.back();
    ASSERT_EQ(condition->mKind, kVHSMConditionObject);
    EXPECT_TRUE(condition->Evaluate());
    object->mOwner = 9; // the computer player has no units
    EXPECT_FALSE(condition->Evaluate());
    // No object has index 42, and the condition answers false for it.
    condition->mObject = 42;
    EXPECT_FALSE(condition->Evaluate());
    condition->mKind = 8;
    EXPECT_FALSE(condition->Evaluate());
    // mObject is still 42 here, so this kind passes without depending on the object.
    condition->mKind = kVHSMConditionAlwaysTrue;
    EXPECT_TRUE(condition->Evaluate());
}

TEST(VHSMConditionTest, ARecordRoundTripsAndAStanceOfTwoOrMoreLoadsAsEnemy)
{
    VHSMTest::Texts texts;
    VHSMCondition condition;
    condition.mName = "Gold";
    condition.mText = "help";
    condition.mKind = kVHSMConditionGame;
    condition.mTechnology = -3;
    condition.mPlayer = 9;
    condition.mMinSeconds = 10;
    condition.mMaxSeconds = 20;
    condition.mUseTimeWindow = true;
    condition.mStance = 3;
    condition.mID = 12;
    const std::vector<uint8_t> bytes = VHSMTest::SavedBytes(condition, 0, 231);
    VHSMCondition loaded;
    ASSERT_EQ(VHSMTest::LoadBytes(loaded, bytes, 0, 231), keseOK);
    EXPECT_EQ(loaded.mStance, 1u);
    EXPECT_EQ(loaded.mTechnology, -3);
    EXPECT_EQ(loaded.mPlayer, 9);
    EXPECT_EQ(loaded.mMinSeconds, 10u);
    EXPECT_EQ(loaded.mMaxSeconds, 20u);
    EXPECT_TRUE(loaded.mUseTimeWindow);
    EXPECT_EQ(loaded.mID, 12);
    // Loading turned 3 into 1, so 3 is put back before saving again. Equal bytes then show that
    // the other saved fields survived too, including those not compared singly above.
    loaded.mStance = 3;
    EXPECT_EQ(VHSMTest::SavedBytes(loaded, 0, 231), bytes);
    VHSMTest::ExpectEveryCutFails<VHSMCondition>(bytes, 5, 231);
}

TEST(VHSMConditionTest, AResearchConditionReadsTheEpochOrTheTechnology)
{
    ScenarioWorld world;
    VHUnitTest::InstalledFixtureTree tree(*world.Player(1));
    VHSMCondition* const condition = NewCondition(world.Manager(), kVHSMConditionResearch);
    condition->mPlayer = 7;
    condition->mTechnology = 3;
    const long epoch = VHEpochNumber(3);
    // A low mTechnology such as 3 names an epoch: the condition fails one epoch short of it and
    // passes once it is reached.
    tree.mTree.mCurrentEpoch = epoch - 1;
    EXPECT_FALSE(condition->Evaluate());
    tree.mTree.mCurrentEpoch = epoch;
    EXPECT_TRUE(condition->Evaluate());
    // A technology: only once researched (and then while it is available).
    std::vector<long> ids;
    tree.mTree.GetNodeIDs(ids);
    VHTechTreeNode* node = nullptr;
    for (const long id : ids) {
        VHTechTreeNode* const candidate = tree.Node(id);
        // The bound skips low ids such as the 3 read as an epoch above, and the null checks must
        // come before mMakesUnit is read.
        if (id >= 14 && candidate != nullptr && candidate->mData != nullptr &&
            !candidate->mData->mMakesUnit) {
            node = candidate;
            condition->mTechnology = id;
            break;
        }
    }
    ASSERT_NE(node, nullptr);
    node->mResearched = 0;
    EXPECT_FALSE(condition->Evaluate());
    // Availability depends on the fixture's tree, so the expected result is taken from the node
    // instead of being fixed as true.
    const bool available = node->GetIsAvailable();
    node->mResearched = 1;
    EXPECT_EQ(condition->Evaluate(), available);
    EXPECT_EQ(node->mResearched, 1);
    condition->mTechnology = 987654;
    EXPECT_FALSE(condition->Evaluate());
}
