/*
 * Drives the build and repair goal against a small fixture world and checks the hit points,
 * timers, payments, script answers, texts and records that come out of it. Most tests share one
 * scene, a one-hit-point house foundation with a citizen beside it, and make a goal whose
 * technology node sets build time and cost. The house's builder count is shared state: working
 * goals add their builder to it and take him out when they are destroyed, so tests that set the
 * count or the goal's flag by hand also put them back. Two tests of free functions come first, and
 * a full scene, run twice and compared tick by tick, closes the set.
 */
#include "VHUGBuildRepair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHTechTreeNode.h"
#include "VHUCBasicCitizen.h"
#include "VHUGLocation.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;

// The same ID goes to the test node and to the house's class, and goals for the house report it as
// their mTechTreeID.
constexpr long kHouseNode = 5001;

// A technology of a build time and a kind, costing 10 times the resource index of each resource.
class TestNode : public VHTechTreeNode
{
public:
    // The base class reads its data through mData, which here points into the node itself, so the
    // record lives exactly as long as the node.
    TestNode()
    {
        mRecord.mBuildTime = 10000;
        mData = &mRecord;
        mNodeID = kHouseNode;
    }
    // Members are destroyed before the base class's destructor runs, so the pointer is cleared
    // here while mRecord still exists; the base never sees a pointer to a dead record.
    ~TestNode() override { mData = nullptr; }
    // Costs differ by resource so that a mixed-up index shows: resource 3 at multiplier 1 costs
    // 30, at 0.5 it costs 15. Fractions are cut off, and resource 0 is free.
    long GetCost(long resource, long, float multiplier) const override
    {
        return static_cast<long>(static_cast<float>(resource * 10) * multiplier);
    }
    RTSTechTreeNodeData mRecord;
};

// Collects what the goal prints to a C stream into a string, so that the dump can be compared as
// text.
std::string Dump(VHUnitGoal& goal)
{
    return PrintedText([&goal](std::FILE* file) { goal.DumpOutOfSynch(file); });
}

// A house foundation of player 1 at (8, 8) with one hit point of 500, and a citizen of player 1
// beside it whose work interval is 1000 ms.
class VHUGBuildRepairTest : public ::testing::Test
{
public:
    // The hit points stay at 1 of 500, which leaves 499 to build; the expected amounts and times
    // in the tests below count from there.
    VHUGBuildRepairTest()
    {
        FixtureClasses::Get(kFixtureHouse)->mTechnology = kHouseNode;
        mHouse = mWorld.Make(kFixtureHouse, 1, 8.0f, 8.0f);
        mHouse->mIsComplete = false;
        mHouse->SetFoundation(true);
        mHouse->mHitPoints = 1;
        mHouse->mPaidFor = true;
        mBuilder = MakeBuilder(7.75f, 8.5f);
    }

    // The repair rate of 10 is a percentage of the maximum hit points for one work interval, so
    // one builder repairs 50 of the house's 500.
    VHComplexUnit* MakeBuilder(float x, float y)
    {
        VHComplexUnit* const builder = mWorld.Make(kFixtureCitizen, 1, x, y);
        builder->mPlayerUnitClass->mWorkRate = 1000;
        builder->mPlayerUnitClass->mRepairRate = 10;
        builder->mPlayerUnitClass->mRange = 1.0f;
        return builder;
    }

    // The node is set by hand, so build time and cost come from mNode and a test can change them
    // through mNode.mRecord. The caller owns the goal until it releases it to SetGoal.
    std::unique_ptr<VHUGBuildRepair> MakeGoal(VHUnit* target)
    {
        auto goal = std::make_unique<VHUGBuildRepair>(mWorld.mPlayers[1], target, true);
        goal->mTechTreeNode = &mNode;
        return goal;
    }

    // The order of these members matters: the world is built after the simulation and the classes
    // and destroyed before them, so its units never outlive either.
    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    TestNode mNode;
    VHComplexUnit* mHouse = nullptr;
    VHComplexUnit* mBuilder = nullptr;
};

// The value is rounded to the nearest whole number, ties to even, and one is added if that fell
// below the value: 2.1 gives 2, then 3; -2.7 gives -3, then -2; 3.5 gives 4 and stays. INT32_MIN
// is both the answer for values out of range or NaN and the true result for -2147483648.0, so a
// caller can't tell the two apart by the result.
TEST(VHRoundUpTest, RoundsToNearestThenUpAndGivesTheLowestValueOutOfRange)
{
    const struct
    {
        double value;
        int32_t expected;
    } cases[] = {
        {2.0, 2},
        {2.1, 3},
        {2.5, 3}, // nearest is 2 (ties to even), below the value
        {3.5, 4},
        {-1.5, -1},
        {-2.7, -2},
        {0.0, 0},
        {2147483646.5, 2147483647},
        {2147483647.5, INT32_MIN}, // the nearest whole number is past the range
        {2147483648.0, INT32_MIN},
        {-2147483648.0, INT32_MIN},
        {-2147483648.5, INT32_MIN},
        {1e12, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VHRoundUp(c.value), c.expected) << c.value;
}

// The format is used with two string arguments, so it must ask for exactly two strings. A third
// %s, a missing one or any other conversion would not match the arguments, and the default
// sentence is used instead, as it is for an empty or null format. An escaped %% takes no argument
// and is allowed.
TEST(VHFormatWonderStartedTest, UsesOnlyAFormatOfExactlyTwoStrings)
{
    const char* const kDefault = "Ann has begun construction of Tower.";
    const struct
    {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%s builds %s!", "Ann builds Tower!"},
        {"%s: 100%% %s", "Ann: 100% Tower"},
        {"%s builds %s %s", kDefault},
        {"%s builds", kDefault},
        {"%s builds %d %s", kDefault},
        {"%n%s%s", kDefault},
        {"%s%x%s", kDefault},
        {"", kDefault},
        {nullptr, kDefault},
    };
    for (const auto& c : cases) {
        const UWideString text = VHFormatWonderStarted(c.format, "Ann", "Tower");
        EXPECT_STREQ(text.GetText(), c.expected) << (c.format != nullptr ? c.format : "null");
    }
}

TEST_F(VHUGBuildRepairTest, TheTargetIsTheMainPartAndTheGoalBuildsAFoundation)
{
    auto goal = MakeGoal(mHouse);
    EXPECT_EQ(goal->mTarget, mHouse);
    EXPECT_EQ(goal->mTargetType, kFixtureHouse);
    EXPECT_EQ(goal->mTechTreeID, kHouseNode);
    EXPECT_EQ(goal->mTargetScale, 2);
    EXPECT_FALSE(goal->mIsRepair);
    EXPECT_EQ(goal->GetStartAction(), kVHActionMoveToRepairSite);
    // The centre lies half the target scale from the location on both axes: with scale 2, (3.25,
    // 4.5) gives (4.25, 5.5).
    goal->SetTargetLocation(GE2DPoint(3.25f, 4.5f));
    EXPECT_FLOAT_EQ(goal->mTargetCenter.x, 4.25f);
    EXPECT_FLOAT_EQ(goal->mTargetCenter.y, 5.5f);

    // Whether a goal repairs or builds is settled when it is made, from the target's state at that
    // moment, so a new goal is needed to see the change.
    mHouse->mIsComplete = true;
    EXPECT_TRUE(MakeGoal(mHouse)->mIsRepair);
    EXPECT_TRUE(goal->Suits(mBuilder));
    EXPECT_FALSE(goal->Suits(mHouse));
}

// Build time 10 s, 500 hit points, interval 1 s: one builder adds 50 a tick, each of n builders
// (n + 2) / (3n) of that.
TEST_F(VHUGBuildRepairTest, TheConstructionAmountFollowsTheBuilderCount)
{
    // In numbers: 500 hit points x 1 s / 10 s = 50 for one builder. Two builders add 50 x 4 / 6 =
    // 33.3 each, rounded up to 34, and three add 50 x 5 / 9 = 27.8, rounded up to 28. More
    // builders finish sooner, but each one adds less.
    const struct
    {
        long builders;
        long expected;
    } cases[] = {{1, 50}, {2, 34}, {3, 28}};
    for (const auto& c : cases) {
        auto goal = MakeGoal(mHouse);
        // With both flags set the goal takes its builder as already counted and the first-tick
        // correction as done, so the result is the plain amount for the count given below.
        goal->mConstructionWorkerCountIncremented = true;
        goal->mFirstTickAdjustmentMade = true;
        mHouse->mBuilderCount = c.builders;
        EXPECT_EQ(goal->ComputeBuildAmount(mBuilder, false), c.expected) << c.builders;
        // The flag was set without adding a builder to the count. A goal destroyed with the flag
        // set takes one builder off the house, so it is cleared first.
        goal->mConstructionWorkerCountIncremented = false;
    }
}

TEST_F(VHUGBuildRepairTest, AnAmountNeverPassesTheMissingHitPointsNorFallsBelowOne)
{
    auto goal = MakeGoal(mHouse);
    goal->mConstructionWorkerCountIncremented = true;
    goal->mFirstTickAdjustmentMade = true;
    mHouse->mBuilderCount = 1;
    // Only 20 hit points are missing, so the usual 50 is cut to 20 and the house can't pass its
    // maximum.
    mHouse->mHitPoints = 480;
    EXPECT_EQ(goal->ComputeBuildAmount(mBuilder, false), 20);
    mHouse->mHitPoints = 1;
    // At this build time an interval is worth 500 x 1000 / 100000000 = 0.005 hit points; the
    // amount is still 1, so slow work always makes progress.
    mNode.mRecord.mBuildTime = 100000000;
    EXPECT_EQ(goal->ComputeBuildAmount(mBuilder, false), 1);
    goal->mConstructionWorkerCountIncremented = false;
}

// Repairs lose less to a shared site than construction does: the second builder brings each one's
// amount to 3/4 instead of 4/6. Half of the maximum's tenth and a quarter more is 37.5, which is
// rounded up to 38.
TEST_F(VHUGBuildRepairTest, TheRepairAmountIsTheRepairRateOfTheMaximum)
{
    mHouse->mIsComplete = true;
    mHouse->mHitPoints = 100;
    auto goal = MakeGoal(mHouse);
    goal->mConstructionWorkerCountIncremented = true;
    goal->mFirstTickAdjustmentMade = true;
    // 10 % of 500 = 50 for one builder; 3 / 4 of it for two.
    for (const auto& [builders, expected] : {std::pair<long, long>{1, 50}, {2, 38}}) {
        mHouse->mBuilderCount = builders;
        EXPECT_EQ(goal->ComputeBuildAmount(mBuilder, false), expected) << builders;
    }
    goal->mConstructionWorkerCountIncremented = false;
}

TEST_F(VHUGBuildRepairTest, TheSecondTickMakesUpForTheFirstOnce)
{
    auto goal = MakeGoal(mHouse);
    // The builder's queue takes the goal over, so the pointer read back below is good only until
    // the queue is cleared.
    mBuilder->SetGoal(goal.release(), false, 0);
    VHUGBuildRepair* const build = static_cast<VHUGBuildRepair*>(mBuilder->mCurrentGoal);
    build->Work(mBuilder);
    // Work counts the builder in before it takes the amount, so the house's count goes from 0 to 1
    // and the first tick is worth a lone builder's 50.
    EXPECT_EQ(mHouse->mBuilderCount, 1);
    EXPECT_EQ(mHouse->mHitPoints, 51);
    EXPECT_EQ(build->mFirstTickAmount, 50);
    EXPECT_TRUE(build->mConstructionWorkerCountIncremented);
    EXPECT_EQ(mBuilder->mWorkTimer, 1000);
    EXPECT_EQ(mBuilder->mTimeLeft, 8980); // 449 / 500 of 10 s

    // A second builder joins: the plain amount is now 34, the second tick adds 2 x 34 - 50.
    mHouse->mBuilderCount = 2;
    build->Work(mBuilder);
    // 2 x 34 - 50 = 18, and 51 + 18 = 69. The correction treats the first tick as if both builders
    // had already been there.
    EXPECT_EQ(mHouse->mHitPoints, 69);
    EXPECT_TRUE(build->mFirstTickAdjustmentMade);
    // From the third tick on the plain amount applies: 69 + 34 = 103. The count stays at 2, as the
    // flag keeps a goal from counting its builder twice.
    build->Work(mBuilder);
    EXPECT_EQ(mHouse->mHitPoints, 103);
    EXPECT_EQ(mHouse->mBuilderCount, 2);

    // Leaving the queue takes the builder out of the count.
    mBuilder->ClearGoalQueue(0);
    EXPECT_EQ(mHouse->mBuilderCount, 1);
}

TEST_F(VHUGBuildRepairTest, EstimatesKeepTheFlagsButRecordTheFirstAmount)
{
    auto goal = MakeGoal(mHouse);
    mHouse->mBuilderCount = 0;
    // An estimate gives the amount of a lone builder although the house counts none, and leaves
    // that count alone. It still writes mFirstTickAmount, so asking is not free of effects.
    EXPECT_EQ(goal->ComputeBuildAmount(mBuilder, true), 50);
    EXPECT_FALSE(goal->mConstructionWorkerCountIncremented);
    EXPECT_FALSE(goal->mFirstTickAdjustmentMade);
    EXPECT_EQ(goal->mFirstTickAmount, 50);
    mHouse->mHitPoints = 490;
    // With 10 hit points missing the estimate is 10, and it replaces the 50 recorded before.
    EXPECT_EQ(goal->ComputeBuildAmount(mBuilder, true), 10);
    EXPECT_EQ(goal->mFirstTickAmount, 10);
    EXPECT_EQ(mHouse->mBuilderCount, 0);
}

// The player's flag overrides the build time: one call of Work adds all 499 missing hit points
// instead of 50, and the time left reads 1 before and after it.
TEST_F(VHUGBuildRepairTest, TheInstantBuildFlagFinishesTheSiteInOneTick)
{
    mWorld.mPlayers[1]->mInstantBuild = true;
    auto goal = MakeGoal(mHouse);
    mBuilder->mAction = nullptr;
    goal->BeginBuilding(mBuilder);
    EXPECT_EQ(mBuilder->mTimeLeft, 1);
    EXPECT_EQ(mBuilder->mPhysicsAction, 6);
    goal->Work(mBuilder);
    EXPECT_EQ(mHouse->mHitPoints, 500);
    EXPECT_EQ(mBuilder->mTimeLeft, 1);
}

TEST_F(VHUGBuildRepairTest, TheFirstRealWorkOnAFoundationLoadsItsMedia)
{
    // The first row goes from 1 to 51 hit points and loads the house's media once. In the second,
    // the long build time cuts the amount to its least, 1, so a house at 0 can't get past one hit
    // point and nothing is loaded.
    const struct
    {
        int64_t hitPoints;
        int64_t buildTime;
        long mediaLoads;
    } cases[] = {{1, 10000, 1}, {0, 100000000, 0}};
    for (const auto& c : cases) {
        mWorld.mPlayers[1]->mMediaLoads.clear();
        mHouse->mHitPoints = c.hitPoints;
        // One house serves both rows, so it is made a foundation again whatever the first row's
        // work did to it.
        mHouse->SetFoundation(true);
        mNode.mRecord.mBuildTime = c.buildTime;
        auto goal = MakeGoal(mHouse);
        goal->Work(mBuilder);
        EXPECT_EQ(mWorld.mPlayers[1]->mMediaLoads[kFixtureHouse], c.mediaLoads) << c.hitPoints;
        mHouse->mBuilderCount = 0;
    }
}

// The price follows the hit points gained: 50 of 500 is a share of 0.1. When the owner can't
// afford it, the tick adds nothing and charges nothing, and the script can learn the reason from
// the condition.
TEST_F(VHUGBuildRepairTest, ARepairIsPaidByItsShareAndNeedsTheOwnersMeans)
{
    mHouse->mIsComplete = true;
    mHouse->SetFoundation(false);
    mHouse->mHitPoints = 100;
    FakePlayer* const owner = mWorld.mPlayers[1];
    auto goal = MakeGoal(mHouse);
    goal->Work(mBuilder);
    EXPECT_EQ(mHouse->mHitPoints, 150);
    ASSERT_EQ(owner->mPaid.size(), 1u);
    EXPECT_FLOAT_EQ(owner->mPaid[0], 0.1f);
    EXPECT_EQ(mBuilder->mWorkTimer, 1000);

    owner->mAffordsRepair = false;
    goal->Work(mBuilder);
    EXPECT_EQ(mHouse->mHitPoints, 150);
    EXPECT_EQ(owner->mPaid.size(), 1u);
    EXPECT_TRUE(goal->EvaluateCondition(mBuilder, kVHConditionCannotAffordRepair));
    // Count and flag are put back together, so the goal's destructor leaves the count at 0.
    mHouse->mBuilderCount = 0;
    goal->mConstructionWorkerCountIncremented = false;
}

// This condition is more than a question. At full hit points it completes the house, takes the
// builder out of the count, clears the goal's flag and has the owner check the buttons for the
// house type. Anyone who evaluates it must expect those changes.
TEST_F(VHUGBuildRepairTest, AskingWhetherTheBuildingIsRepairedCompletesIt)
{
    auto goal = MakeGoal(mHouse);
    mBuilder->SetGoal(goal.release(), false, 0);
    VHUGBuildRepair* const build = static_cast<VHUGBuildRepair*>(mBuilder->mCurrentGoal);
    EXPECT_FALSE(build->EvaluateCondition(mBuilder, kVHConditionBuildingRepaired));
    mHouse->mHitPoints = 500;
    // Flag and count are set together, as they would stand after the builder had worked; the count
    // can then be seen to drop to 0.
    build->mConstructionWorkerCountIncremented = true;
    mHouse->mBuilderCount = 1;
    EXPECT_TRUE(build->EvaluateCondition(mBuilder, kVHConditionBuildingRepaired));
    EXPECT_TRUE(mHouse->mIsComplete);
    EXPECT_EQ(mHouse->mBuilderCount, 0);
    EXPECT_FALSE(build->mConstructionWorkerCountIncremented);
    EXPECT_EQ(mWorld.mPlayers[1]->mButtonChecks[kFixtureHouse], 1);

    // Another goal in front: the site stays complete, but the answer is no.
    auto other = MakeGoal(mHouse);
    // The builder's current goal is still the first one, so this goal may not answer yes for him.
    EXPECT_FALSE(other->EvaluateCondition(mBuilder, kVHConditionBuildingRepaired));
}

TEST_F(VHUGBuildRepairTest, CancellingAnUnstartedFoundationRefundsItAndMovesTheBuilderAway)
{
    FakePlayer* const owner = mWorld.mPlayers[1];
    auto goal = MakeGoal(mHouse);
    goal->SetTargetLocation(GE2DPoint(6.5f, 9.5f));
    mBuilder->SetGoal(goal.release(), false, 0);
    // The stock is noted beforehand, so the refund is measured as a difference and the player's
    // starting resources don't matter.
    int64_t before[kVHResourceCount] = {};
    for (long kind = 0; kind < kVHResourceCount; ++kind)
        before[kind] = owner->mResources[kind];
    static_cast<VHUGBuildRepair*>(mBuilder->mCurrentGoal)->CancelFoundation(mBuilder);
    EXPECT_EQ(mHouse->mHitPoints, 0);
    // Refunds begin at kind 2, which gets 20 back, kind 3 gets 30 and so on. Kind 1 costs 10 on
    // the test node but is not returned.
    for (long kind = 0; kind < kVHResourceCount; ++kind)
        EXPECT_EQ(owner->mResources[kind] - before[kind], kind >= 2 ? kind * 10 : 0) << kind;
    // The cancelled goal has given way to a forced move to the goal's own target location, not to
    // the house's position.
    VHUGLocation* const move = VHAsLocationGoal(mBuilder->mCurrentGoal);
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->mLocation.x, 6.5f);
    EXPECT_FLOAT_EQ(move->mLocation.y, 9.5f);
    EXPECT_TRUE(move->mForcedMove);
    mWorld.EndTick();
}

// The script's conditions as (state, condition, answer); the state is set before the goal is
// made, so a complete house gives a repair goal.
TEST_F(VHUGBuildRepairTest, TheConditionsAnswerFromTheSiteAndTheOwner)
{
    using Arrange = std::function<void(VHUGBuildRepairTest&)>;
    const Arrange none = [](VHUGBuildRepairTest&) {};
    const Arrange repair = [](VHUGBuildRepairTest& t) {
        t.mHouse->mIsComplete = true;
        t.mHouse->mHitPoints = 100;
    };
    // An unpaid site answers yes to kVHConditionBuildingNotPaidFor only in the row where the owner
    // also may not produce it; if he may, the answer is no. Condition 9014 is answered by the base
    // class, and a number nobody knows gives false.
    const struct
    {
        const char* name;
        Arrange setup;
        unsigned long condition;
        bool expected;
    } cases[] = {
        {"standing site", none, kVHConditionBuildingDestroyed, false},
        {"destroyed site", [](VHUGBuildRepairTest& t) { t.mHouse->mHitPoints = 0; },
         kVHConditionBuildingDestroyed, true},
        {"site short of hit points", none, kVHConditionBuildingRepaired, false},
        {"construction", none, kVHConditionGoalIsBuild, true},
        {"repair", repair, kVHConditionGoalIsBuild, false},
        {"paid site", none, kVHConditionBuildingNotPaidFor, false},
        {"unpaid site that cannot be produced",
         [](VHUGBuildRepairTest& t) {
             t.mHouse->mPaidFor = false;
             t.mWorld.mPlayers[1]->mMayProduce = false;
         },
         kVHConditionBuildingNotPaidFor, true},
        {"unpaid site that can be produced",
         [](VHUGBuildRepairTest& t) { t.mHouse->mPaidFor = false; }, kVHConditionBuildingNotPaidFor,
         false},
        {"construction costs no repair", none, kVHConditionCannotAffordRepair, false},
        {"affordable repair", repair, kVHConditionCannotAffordRepair, false},
        {"unaffordable repair",
         [repair](VHUGBuildRepairTest& t) {
             repair(t);
             t.mWorld.mPlayers[1]->mAffordsRepair = false;
         },
         kVHConditionCannotAffordRepair, true},
        {"builder beside the site", none, kVHConditionBuildSiteVisible, true},
        {"builder far away",
         [](VHUGBuildRepairTest& t) { t.mBuilder->SetLocationXY(1.5f, 1.5f, true); },
         kVHConditionBuildSiteVisible, false},
        {"no special repair for a house", repair, kVHConditionRepairIsSpecialUnit, false},
        {"the base's facing answer", none, 9014, true},
        {"an unknown condition", none, 12345, false},
    };
    for (const auto& c : cases) {
        // One house, builder and player serve all rows, so everything a setup may change is put
        // back before the next one runs.
        mHouse->mIsComplete = false;
        mHouse->mHitPoints = 1;
        mHouse->mPaidFor = true;
        mBuilder->SetLocationXY(7.75f, 8.5f, true);
        mWorld.mPlayers[1]->mMayProduce = true;
        mWorld.mPlayers[1]->mAffordsRepair = true;
        c.setup(*this);
        auto goal = MakeGoal(mHouse);
        goal->SetTargetLocation(GE2DPoint(8.0f, 8.0f));
        EXPECT_EQ(goal->EvaluateCondition(mBuilder, c.condition), c.expected) << c.name;
    }
}

TEST_F(VHUGBuildRepairTest, WithoutATargetTheSiteCountsAsGone)
{
    // Made directly, because MakeGoal would supply player 1 and the test node.
    VHUGBuildRepair goal(nullptr, nullptr, false);
    EXPECT_EQ(goal.mTechTreeID, kVHNoTechTreeID);
    // Destroyed and repaired both hold without a target, so a script waiting for either can leave
    // the building action.
    EXPECT_TRUE(goal.EvaluateCondition(mBuilder, kVHConditionBuildingDestroyed));
    EXPECT_TRUE(goal.EvaluateCondition(mBuilder, kVHConditionBuildingRepaired));
    EXPECT_FALSE(goal.EvaluateCondition(mBuilder, kVHConditionBuildSiteVisible));
    EXPECT_FALSE(goal.EvaluateCondition(mBuilder, kVHConditionBuildingNotPaidFor));
    // With nothing to work on, neither call may touch a target; the destination below is then the
    // builder's own position.
    goal.Work(mBuilder);
    goal.FindNextWork(mBuilder);
    GE3DPoint point;
    goal.GetDestination(mBuilder, point);
    EXPECT_FLOAT_EQ(point.x, 7.75f);
    EXPECT_FLOAT_EQ(point.y, 8.5f);
}

TEST_F(VHUGBuildRepairTest, TheDumpListsTheGoalsFields)
{
    auto goal = MakeGoal(mHouse);
    goal->SetTargetLocation(GE2DPoint(8.25f, 8.5f));
    // One flag is set and the other two are not, and the amount is a number of its own, so a line
    // that prints the wrong field shows up.
    goal->mFirstTickAmount = 34;
    goal->mFirstTickAdjustmentMade = true;
    EXPECT_EQ(Dump(*goal),
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Location (8.250000, 8.500000, 0.000000)\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Center (9.250000, 9.500000, 0.000000)\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Player Number 1\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Unit ID #01000000\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Class 12\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Tech Tree Node ID 5001\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Tech Tree ID 5001\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Type 12\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Target Scale 2\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Amount added to First Tick 34\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Construction Worker Count Incremented Flag "
              "Value 0\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair First Tick Adjustment Made Flag Value 1\n"
              "OUT OF SYNCH DUMP:  VHUGBuildRepair Is Repair Flag Value 0\n");

    UWideString line;
    goal->GetDebugLine(line);
    // The debug texts give the location in whole tiles: (8.25, 8.5) appears as 8,8, while the dump
    // keeps six decimals.
    EXPECT_STREQ(line.GetText(), "build at 8,8, obj 12 (false):");
    UWideString text;
    goal->GetDebugText(text);
    EXPECT_STREQ(text.GetText(),
                 "BuildRepair: at 8,8\nObject:house\nConstructionWorkerCountIncremented:false\n");
}

TEST_F(VHUGBuildRepairTest, TheChecksumSumsTheFieldsAndTheLocationBits)
{
    auto goal = MakeGoal(mHouse);
    goal->SetTargetLocation(GE2DPoint(8.0f, 8.0f));
    const int64_t before = goal->GetOutOfSynchChecksum();
    // The amount adds 7 and the flag, counted as a number, adds 1: together the 8 expected below.
    goal->mFirstTickAmount += 7;
    goal->mIsRepair = true;
    EXPECT_EQ(goal->GetOutOfSynchChecksum(), before + 8);
    // The centre's z is not summed; the location's is, by its bits (1.0f is 0x3F800000).
    goal->mTargetCenter.z = 1.0f;
    EXPECT_EQ(goal->GetOutOfSynchChecksum(), before + 8);
    // The z before was 0.0f, whose bits are all zero, so the sum grows by exactly the bits of
    // 1.0f.
    goal->mTargetLocation.z = 1.0f;
    EXPECT_EQ(goal->GetOutOfSynchChecksum(), before + 8 + 0x3F800000);
}

// The chat log of the presentation: the lines of game news it is given.
class ChatPresentation : public VHPresentationHost
{
public:
    // The object registers itself as the one presentation host and withdraws in its destructor, so
    // only one may live at a time. It can't be copied, since a copy's end would withdraw the host
    // while the original is still in use.
    ChatPresentation() { VHSetPresentationHost(this); }
    ~ChatPresentation() override { VHSetPresentationHost(nullptr); }
    ChatPresentation(const ChatPresentation&) = delete;
    ChatPresentation& operator=(const ChatPresentation&) = delete;
    void AddChatLogText(const UWideString& text, long kind) override
    {
        mLines.push_back(text.GetText());
        mKinds.push_back(kind);
    }
    std::vector<std::string> mLines;
    std::vector<long> mKinds;
};

// A wonder (a technology of kind 4) begun by another player is news; one's own is not.
TEST_F(VHUGBuildRepairTest, TheFirstWorkOnAnotherPlayersWonderIsNews)
{
    mNode.mRecord.mKind = kVHTechKindLater;
    const struct
    {
        long owner;
        size_t lines;
    } cases[] = {{2, 1}, {1, 0}};
    // The goal belongs to player 1 in both rows, and only the wonder's owner changes, so it is the
    // owner who decides whether there is news and whose name is given.
    for (const auto& c : cases) {
        // A new host for each row starts with an empty log.
        ChatPresentation chat;
        mWorld.mPlayers[2]->SetName(UWideString("Bob"));
        VHComplexUnit* const wonder = mWorld.Make(kFixtureHouse, c.owner, 12.0f, 12.0f);
        wonder->mIsComplete = false;
        wonder->SetFoundation(true);
        wonder->mHitPoints = 1;
        auto goal = MakeGoal(wonder);
        goal->Work(mBuilder);
        ASSERT_EQ(chat.mLines.size(), c.lines) << c.owner;
        if (c.lines == 1) {
            EXPECT_EQ(chat.mLines[0], "Bob has begun construction of house.");
            EXPECT_EQ(chat.mKinds[0], 1);
        }
        wonder->mBuilderCount = 0;
        goal->mConstructionWorkerCountIncremented = false;
    }
}

// What the goal does on each new action of the builder, as (action, physics action, animation).
TEST_F(VHUGBuildRepairTest, EachNewActionOfTheBuilderHasItsStep)
{
    // The script holds the five actions and no transitions, so the builder's action changes only
    // through StartAction below.
    TestScript script(mBuilder->mUnitClass, {4002, 4012, 8017, 4031, 5000}, {});
    const struct
    {
        long action;
        int64_t physicsAction;
        int64_t animation;
    } cases[] = {
        {kVHActionRepairBuilding, 6, 1},
        {kVHActionWaitForBuildSiteToClear, 3, 7},
        {kVHActionMoveToRepairSite, 0, 5},
        {kVHActionChangeTargetForSpecialRepair, 5, 5}, // no gate: nothing
        {5000, 5, 5},
    };
    auto goal = MakeGoal(mHouse);
    for (const auto& c : cases) {
        // The fives mark values that no step here sets, so a field still at 5 was left alone:
        // moving to the site changes the physics action but not the animation.
        mBuilder->mPhysicsAction = 5;
        mBuilder->mAnimation = 5;
        mBuilder->mWorkTimer = 0;
        mBuilder->StartAction(c.action);
        goal->Step(mBuilder);
        EXPECT_EQ(mBuilder->mPhysicsAction, c.physicsAction) << c.action;
        EXPECT_EQ(mBuilder->mAnimation, c.animation) << c.action;
        // Starting to repair also sets the work timer to the builder's interval of 1000 ms; the
        // other actions leave it at 0.
        EXPECT_EQ(mBuilder->mWorkTimer, c.action == kVHActionRepairBuilding ? 1000 : 0) << c.action;
    }
    EXPECT_EQ(goal->mTarget, mHouse);
    // The script is destroyed at the end of this body, before the fixture's world, so the builder
    // must not go on pointing at one of its actions.
    mBuilder->mAction = nullptr;
}

TEST_F(VHUGBuildRepairTest, ARecordSavesLoadsAndSavesToTheSameBytes)
{
    auto goal = MakeGoal(mHouse);
    goal->mConstructionWorkerCountIncremented = true;
    goal->mFirstTickAdjustmentMade = true;
    goal->mFirstTickAmount = -3;
    mHouse->mBuilderCount = 1;
    FSMemoryFile first(64, false, 1);
    ASSERT_EQ(goal->Save(2, 0, first), keseOK);
    const std::vector<uint8_t> bytes = FileBytes(first);
    // The goal's own fields follow the common record: id, two flags, the amount, the repair flag.
    ASSERT_GE(bytes.size(), 11u);
    // The 11 bytes are 4 + 1 + 1 + 4 + 1, numbers with the lowest byte first: unit 0x01000000 is
    // 00 00 00 01, and -3 is FD FF FF FF.
    const std::vector<uint8_t> tail(bytes.end() - 11, bytes.end());
    EXPECT_EQ(tail,
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x01, 1, 1, 0xFD, 0xFF, 0xFF, 0xFF, 0}));

    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalBuildRepair));
    ASSERT_NE(loaded, nullptr);
    auto reader = BytesReader(bytes);
    ASSERT_EQ(loaded->Load(2, 0, *reader), keseOK);
    // Loading takes two steps: Load reads the target's ID, and RepairPointers looks the unit up
    // once the units exist. The target can be used only after the second.
    EXPECT_EQ(loaded->RepairPointers(2, 0), keseOK);
    VHUGBuildRepair* const build = static_cast<VHUGBuildRepair*>(loaded.get());
    EXPECT_EQ(build->mTarget, mHouse);
    EXPECT_EQ(build->mPlayer, mWorld.mPlayers[1]);
    EXPECT_EQ(build->mTechTreeID, kHouseNode);
    FSMemoryFile again(64, false, 1);
    ASSERT_EQ(loaded->Save(2, 0, again), keseOK);
    EXPECT_EQ(FileBytes(again), bytes);
    // Both goals count the builder; each takes itself out.
    mHouse->mBuilderCount = 2;
    loaded.reset();
    goal.reset();
    EXPECT_EQ(mHouse->mBuilderCount, 0);
}

TEST_F(VHUGBuildRepairTest, LoadingFindsTheTargetOrReportsItMissing)
{
    // An ID that finds no unit still loads, and RepairPointers then reports keseNotFound and
    // leaves no target. The minor version decides about the counted flag: at 76 it is dropped,
    // from 77 on it is kept.
    const struct
    {
        uint32_t id;
        unsigned long minor;
        ESResult result;
        bool counted;
    } cases[] = {
        {0xFFFFFFFFu, 200, keseNotFound, true}, {0x01000077u, 200, keseNotFound, true},
        {0x01000000u, 200, keseOK, true},       {0x01000000u, 76, keseOK, false},
        {0x01000000u, 77, keseOK, true},
    };
    for (const auto& c : cases) {
        auto goal = MakeGoal(mHouse);
        FSMemoryFile file(64, false, 1);
        ASSERT_EQ(goal->Save(2, 0, file), keseOK);
        std::vector<uint8_t> bytes = FileBytes(file);
        // The goal's own fields are the last 11 bytes, so the ID starts here and the counted flag
        // follows four bytes later.
        const size_t at = bytes.size() - 11;
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(c.id >> (8 * i));
        bytes[at + 4] = 1;
        std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalBuildRepair));
        auto reader = BytesReader(bytes);
        ASSERT_EQ(loaded->Load(2, 0, *reader), keseOK);
        EXPECT_EQ(loaded->RepairPointers(0, c.minor), c.result) << c.id << " " << c.minor;
        VHUGBuildRepair* const build = static_cast<VHUGBuildRepair*>(loaded.get());
        EXPECT_EQ(build->mConstructionWorkerCountIncremented, c.counted) << c.minor;
        EXPECT_EQ(build->mTarget != nullptr, c.id == 0x01000000u) << c.id;
        // The flag came from the changed record and not from a counted builder, so it is cleared
        // before the goal is destroyed.
        build->mConstructionWorkerCountIncremented = false;
    }
}

TEST_F(VHUGBuildRepairTest, AShortRecordIsRefused)
{
    auto goal = MakeGoal(mHouse);
    FSMemoryFile file(64, false, 1);
    ASSERT_EQ(goal->Save(2, 0, file), keseOK);
    std::vector<uint8_t> bytes = FileBytes(file);
    // Three bytes less takes away the repair flag and half of the four-byte amount, so the record
    // ends in the middle of a field.
    bytes.resize(bytes.size() - 3);
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalBuildRepair));
    auto reader = BytesReader(bytes);
    EXPECT_NE(loaded->Load(2, 0, *reader), keseOK);
}

// A replacement of the site by an enemy's unit loses the target; by an own unit it is kept.
TEST_F(VHUGBuildRepairTest, ASwappedSiteIsFollowedUnlessItTurnedHostile)
{
    VHComplexUnit* const own = mWorld.Make(kFixtureHouse, 1, 12.0f, 12.0f);
    VHComplexUnit* const enemy = mWorld.Make(kFixtureHouse, 2, 4.0f, 12.0f);
    SetStance(mWorld.mPlayers[1], mWorld.mPlayers[2], 1);
    auto goal = MakeGoal(mHouse);
    // The goal's target is not the unit being replaced here, so nothing changes.
    goal->ReplaceUnit(own, enemy, nullptr);
    EXPECT_EQ(goal->mTarget, mHouse);
    goal->ReplaceUnit(mHouse, own, nullptr);
    EXPECT_EQ(goal->mTarget, own);
    goal->ReplaceUnit(own, enemy, nullptr);
    EXPECT_EQ(goal->mTarget, nullptr);
}

// The scene of one builder and a house foundation on the citizen's script (move to the site,
// build once in range, idle once the house is repaired), 100 ms ticks. A tick is the script's
// step, the goal told when the action changed (as the citizen class's entry work does), and the
// citizen's work clock. Returns the builder's and the house's checksums of every tick.
struct SceneResult
{
    std::vector<unsigned long> checksums;
    bool completed = false;
    int64_t hitPoints = 0;
    long ticks = 0;
};

SceneResult RunHouseScene()
{
    SceneResult result;
    DrivenSimulation simulation;
    FixtureClasses classes;
    // Made before the world for the same reason as the script: the goal in the builder's queue
    // points at this node.
    TestNode node;
    // Made before the world, so that it outlives the units that point at its actions.
    TestScript script(
        FixtureClasses::Get(kFixtureCitizen), {5000, 8017, 4002},
        {{8017, kVHConditionRepairSiteInRange, 4002}, {4002, kVHConditionBuildingRepaired, 5000}});
    UnitWorld world;
    FixtureClasses::Get(kFixtureHouse)->mTechnology = kHouseNode;
    VHComplexUnit* const house = world.Make(kFixtureHouse, 1, 8.0f, 8.0f);
    house->mIsComplete = false;
    house->SetFoundation(true);
    house->mHitPoints = 1;
    house->mPaidFor = true;
    VHComplexUnit* const builder = world.Make(kFixtureCitizen, 1, 7.75f, 8.5f);
    builder->mPlayerUnitClass->mWorkRate = 1000;
    VHUCBasicCitizen* const citizen = dynamic_cast<VHUCBasicCitizen*>(builder->mUnitClass);
    EXPECT_NE(citizen, nullptr);
    if (citizen == nullptr)
        return result;
    auto* const goal = new VHUGBuildRepair(world.mPlayers[1], house, true);
    goal->mTechTreeNode = &node;
    // The queue owns the goal from here on; the local pointer serves to recognise it later.
    builder->SetGoal(goal, false, 0);
    goal->Start(builder);
    // The loop tells the goal about changes of action only, so the action it starts with has to be
    // stepped here.
    goal->Step(builder);
    // The limit of 400 ticks, 40 s of game time, ends a scene whose builder never becomes idle;
    // the completed flag then shows the failure.
    for (long tick = 0; tick < 400 && builder->GetActionID() != 5000; ++tick) {
        simulation.mTime += simulation.mTickLength;
        const int64_t action = builder->GetActionID();
        builder->AIStep();
        // The script's step may have replaced the goal, so it is compared with the current one
        // before it is called.
        if (builder->GetActionID() != action && builder->mCurrentGoal == goal)
            goal->Step(builder);
        citizen->UpdateCitizen(builder);
        // Taken after the script and the work clock have both run, so the sum covers all of this
        // tick's changes.
        result.checksums.push_back(builder->GetChecksum(0xFFFFFFFF) +
                                   house->GetChecksum(0xFFFFFFFF));
        result.ticks = tick + 1;
    }
    result.completed = house->mIsComplete;
    result.hitPoints = house->mHitPoints;
    return result;
}

// From 1 hit point, nine ticks of 50 reach 451 and the tenth adds the missing 49. At 1 s each that
// is about 100 ticks of 100 ms, and the bounds leave room for the start and the closing condition.
TEST(VHUGBuildRepairSceneTest, ABuilderCompletesAHouseTheSameWayTwice)
{
    const SceneResult first = RunHouseScene();
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(first.hitPoints, 500);
    // Ten work ticks of 50 (the first at 1 s), then the condition that completes the house.
    EXPECT_GT(first.ticks, 90);
    EXPECT_LT(first.ticks, 120);
    // The second run builds its own simulation and world, so equal lists mean the same number of
    // ticks and the same state sums in each.
    const SceneResult second = RunHouseScene();
    EXPECT_EQ(second.checksums, first.checksums);
}

} // namespace
