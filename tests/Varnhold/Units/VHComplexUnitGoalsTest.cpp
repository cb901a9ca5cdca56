// Goal dispatch, the location goal and the per-tick step of complex units.
#include <gtest/gtest.h>

#include "VHComplexUnit.h"
#include "VHUGLocation.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestGoal.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;

// A test goal that suits no unit.
class UnsuitedGoal : public TestGoal
{
public:
    explicit UnsuitedGoal(std::string* log) : TestGoal(log) {}
    bool Suits(VHUnit*) override { return false; }
};

// A test goal that notes its start.
class StartingGoal : public TestGoal
{
public:
    // The log must not be null, because Start writes through the pointer directly. The goal only
    // borrows the string.
    explicit StartingGoal(std::string* log, uint8_t kind = kVHGoalAttackUnit)
        : TestGoal(log, false, kind)
    {}
    void Start(VHComplexUnit*) override { *mLog += "start "; }
};

class VHComplexUnitGoalsTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the classes exist before the class is looked up
    // for the script, and the world exists before it makes the unit. The unit stands at (10.5,
    // 9.5), and the waypoints below lie one or two units further along x.
    VHComplexUnitGoalsTest()
        : mScript(MakeMoveScript(FixtureClasses::Get(kFixtureSwordsman))),
          mUnit(mWorld.Make(kFixtureSwordsman, 1, 10.5f, 9.5f))
    {}

    // The eighth argument, true here, marks the location as automatic; the ordered locations in
    // the tests below pass false. The result is a raw pointer meant to be handed to a goal queue.
    VHUGLocation* AutoWaypoint(float x, float y)
    {
        return new VHUGLocation(x, y, 0.0f, true, false, false, 0.0f, true, 0);
    }

    // Declared first and so destroyed last: a goal still queued at the end of a test may write to
    // the log while the world is torn down.
    std::string mLog;
    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    StraightPaths mPaths;
    WalkingModel mModel;
    // The script outlives the world, whose units point at its actions.
    std::unique_ptr<TestScript> mScript;
    UnitWorld mWorld;
    VHComplexUnit* mUnit;
};

// Both passes build the same queue of two automatic waypoints and an older order, then set a new
// order in front. The attempt count, the flag and the action are given telling values first, so
// that a reset can be seen.
TEST_F(VHComplexUnitGoalsTest, SetGoalReplacesTheLeadingWaypointsAndTheOrderUnlessItKeeps)
{
    for (const bool keep : {false, true}) {
        mUnit->ClearGoalQueue(0);
        mUnit->StartAction(8000);
        VHUGLocation* const first = AutoWaypoint(11.5f, 9.5f);
        first->mPathAttempts = 2;
        mUnit->QueueGoal(first, 0);
        mUnit->QueueGoal(AutoWaypoint(12.5f, 9.5f), 0);
        mUnit->QueueGoal(new TestGoal(&mLog, false, kVHGoalAttackUnit), 0);
        TestGoal* const goal = new TestGoal(&mLog, false, kVHGoalAttackUnit);
        mUnit->mAttackFlag = true;
        mUnit->SetGoal(goal, keep, 0);
        // Keeping leaves the new goal, both waypoints and the older order, which makes 4.
        // Otherwise the waypoints and the older order all go and only the new goal stays.
        EXPECT_EQ(mUnit->GetQueueGoals(0).size(), keep ? 4u : 1u);
        EXPECT_EQ(mUnit->mCurrentGoal, goal);
        EXPECT_EQ(mUnit->mActiveGoal, goal);
        EXPECT_FALSE(mUnit->mAttackFlag);
        if (keep) {
            EXPECT_EQ(mUnit->GetQueueGoals(0)[1], first);
            // A waypoint pushed behind the new goal gets its path attempts back, 2 becoming 0, and
            // remembers action 8000, which the unit was in when interrupted.
            EXPECT_EQ(first->mPathAttempts, 0);
            EXPECT_EQ(first->mResumeAction, 8000);
        }
    }
}

TEST_F(VHComplexUnitGoalsTest, SetGoalIntoAMissingQueueLeavesTheGoalWithTheCaller)
{
    std::unique_ptr<TestGoal> goal(new TestGoal(&mLog));
    // The unit has no queue 3, so ownership does not pass. The unique_ptr still has to free the
    // goal, and a queue that took it would lead to a second delete.
    mUnit->SetGoal(goal.get(), false, 3);
    EXPECT_TRUE(mUnit->GetQueueGoals(0).empty());
    EXPECT_EQ(mUnit->mCurrentGoal, nullptr);
    EXPECT_EQ(goal->mOwner, nullptr);
}

TEST_F(VHComplexUnitGoalsTest, AnAutoWaypointBecomesCurrentButNotActive)
{
    VHUGLocation* const waypoint = AutoWaypoint(11.5f, 9.5f);
    mUnit->SetGoal(waypoint, false, 0);
    EXPECT_EQ(mUnit->mCurrentGoal, waypoint);
    // The current goal is the front of the queue whatever its kind, while an automatic waypoint
    // does not count as the active goal. With no order behind it, the active goal stays null.
    EXPECT_EQ(mUnit->mActiveGoal, nullptr);
}

TEST_F(VHComplexUnitGoalsTest, ClearGoalsAbandonsUntilAGoalSuitsAndStartsIt)
{
    mUnit->QueueGoal(new TestGoal(&mLog), 0);
    mUnit->QueueGoal(new UnsuitedGoal(&mLog), 0);
    StartingGoal* const third = new StartingGoal(&mLog);
    mUnit->QueueGoal(third, 0);
    mUnit->ClearGoals(0);
    // The first goal is abandoned although it inherits the same Suits as the third, so the front
    // goal goes regardless. The second goes because it suits no unit, and the third stays and is
    // started.
    EXPECT_EQ(mLog, "abandon removed delete abandon removed delete start ");
    EXPECT_EQ(mUnit->mCurrentGoal, third);
    EXPECT_EQ(mUnit->mActiveGoal, third);
    mLog.clear();
    mUnit->ClearGoals(7);
    EXPECT_EQ(mLog, "");
}

TEST_F(VHComplexUnitGoalsTest, DropFinishedGoalsTakesTheWaypointsOffAndStartsTheOrder)
{
    mUnit->QueueGoal(AutoWaypoint(11.5f, 9.5f), 0);
    mUnit->QueueGoal(AutoWaypoint(12.5f, 9.5f), 0);
    StartingGoal* const order = new StartingGoal(&mLog);
    mUnit->QueueGoal(order, 0);
    mUnit->DropFinishedGoals(false);
    // Only the order writes to this log. A lone "start " shows that it was started without being
    // abandoned or removed on the way.
    EXPECT_EQ(mLog, "start ");
    EXPECT_EQ(mUnit->GetQueueGoals(0).size(), 1u);
    EXPECT_EQ(mUnit->mCurrentGoal, order);
    // Without a waypoint in front nothing is dropped.
    mUnit->DropFinishedGoals(true);
    EXPECT_EQ(mUnit->GetQueueGoals(0).size(), 1u);
}

TEST_F(VHComplexUnitGoalsTest, DropUnsuitedGoalsPopsWithoutAbandoningOrStarting)
{
    mUnit->QueueGoal(new UnsuitedGoal(&mLog), 0);
    StartingGoal* const suited = new StartingGoal(&mLog);
    mUnit->QueueGoal(suited, 0);
    mUnit->DropUnsuitedGoals(0);
    // Unlike ClearGoals, this logs neither "abandon" nor "start". The current goal still moves on
    // to the suited one.
    EXPECT_EQ(mLog, "removed delete ");
    EXPECT_EQ(mUnit->mCurrentGoal, suited);
}

TEST_F(VHComplexUnitGoalsTest, DyingFootSoldiersKeepDyingButBuildingsDoNot)
{
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 1, 10.5f, 10.5f);
    VHUnitScript script;
    for (const long id : {5000L, 6000L, 6003L})
        script[id] = new VHUnitAction(id);
    VHUnitClass* const houseClass = FixtureClasses::Get(kFixtureHouse);
    mScript->mClass->mScript = &script;
    houseClass->mScript = &script;
    struct Case
    {
        VHComplexUnit* unit;
        long request;
        int64_t after;
    } cases[] = {
        {mUnit, 5000, 6000}, {mUnit, 6003, 6003}, {house, 5000, 5000}, {house, 6003, 6003}};
    for (const Case& c : cases) {
        // Each case begins in action 6000. The soldier asked for 5000 stays in 6000 but accepts
        // 6003, while the house accepts both.
        c.unit->mAction = script[6000];
        c.unit->StartAction(c.request);
        EXPECT_EQ(c.unit->GetActionID(), c.after) << c.request;
        // The actions are deleted at the end of the test, so no unit may keep pointing at one.
        c.unit->mAction = nullptr;
    }
    // Both classes point at a map on this function's stack, so they must let go of it before it
    // ends.
    mScript->mClass->mScript = &mScript->mScript;
    houseClass->mScript = nullptr;
    for (auto& entry : script)
        delete entry.second;
}

TEST_F(VHComplexUnitGoalsTest, AnIdleUnitStopsReEvaluatingWhenNotSteppedInTime)
{
    // An idle script that counts its evaluations through a condition of the active goal.
    struct CountingGoal : public TestGoal
    {
        explicit CountingGoal(long* count) : TestGoal(nullptr), mCount(count) {}
        bool EvaluateCondition(VHComplexUnit*, unsigned long condition) override
        {
            // Counting just one of the trigger's two conditions makes each evaluation of the
            // trigger add one, not two.
            if (condition == 5018)
                ++*mCount;
            return false;
        }
        long* mCount;
    };
    long evaluations = 0;
    VHUnitTrigger* const trigger = new VHUnitTrigger();
    trigger->mConditions.push_back(5022); // UnitHasGoal: answered by the goal first
    trigger->mConditions.push_back(5018);
    trigger->mTrueAction = nullptr;
    mScript->mScript[5000]->mTriggers.push_back(trigger);
    // The goal goes straight into the queue, so the two refresh calls have to bring the current
    // and active goals up to date.
    mUnit->mGoalQueues[0].Add(new CountingGoal(&evaluations));
    mUnit->RefreshGoals();
    mUnit->RefreshActiveGoal();
    mUnit->mAction = mScript->mScript[5000];
    const unsigned long t = 10000;
    mSimulation.mTime = t;
    mUnit->mAIStepValue = -1;
    mUnit->AIStep();
    EXPECT_EQ(evaluations, 1);
    // Each step that evaluates sets a deadline 350 ahead. The step at 10000 sets 10350, and the
    // one at 10300 is in time and sets 10650. The step at 10700 comes too late, so the count stays
    // at 2.
    EXPECT_EQ(mUnit->mAIStepValue, static_cast<int64_t>(t + 350));
    mSimulation.mTime = t + 300;
    mUnit->AIStep();
    EXPECT_EQ(evaluations, 2);
    EXPECT_EQ(mUnit->mAIStepValue, static_cast<int64_t>(t + 650));
    mSimulation.mTime = t + 300 + 400;
    mUnit->AIStep();
    EXPECT_EQ(evaluations, 2);
}

TEST_F(VHComplexUnitGoalsTest, AUnitOrderedToAPointWalksThereFacesItsHeadingAndTurnsIdle)
{
    mModel.mSpeed = 0.75f;
    mModel.mTurn = 0.4f;
    mPaths.mFinished = false;
    VHUGLocation* const goal =
        new VHUGLocation(13.25f, 11.75f, 0.0f, true, true, true, 1.0f, false, 0);
    mUnit->SetGoal(goal, false, 0);
    // SetGoal only makes the goal current, so the test starts it by hand. Starting requests the
    // path to the goal's tile, where (13.25, 11.75) becomes (13, 11).
    goal->Start(mUnit);
    EXPECT_EQ(mUnit->GetActionID(), 8000);
    ASSERT_EQ(mPaths.mRequests.size(), 1u);
    EXPECT_EQ(mPaths.mRequests[0].goal, U2DPoint<long>(13, 11));
    EXPECT_EQ(goal->mPathAttempts, 1);
    // While the search runs the unit waits.
    for (int i = 0; i < 3; ++i)
        Tick(mUnit, mPaths, mModel);
    EXPECT_EQ(mUnit->GetActionID(), 8000);
    mPaths.mFinished = true;
    int ticks = 0;
    // The limit of 100 ticks ends the loop if the unit never turns idle, and the assertion after
    // it then reports the failure.
    while (mUnit->GetActionID() != 5000 && ticks < 100) {
        Tick(mUnit, mPaths, mModel);
        mSimulation.mTime += 100;
        ++ticks;
    }
    ASSERT_LT(ticks, 100);
    GE3DPoint position;
    mUnit->GetPosition(position);
    // The last waypoint was snapped to the goal's exact point.
    EXPECT_EQ(position.x, 13.25f);
    EXPECT_EQ(position.y, 11.75f);
    EXPECT_EQ(mUnit->mTileX, 13);
    EXPECT_EQ(mUnit->mTileY, 11);
    // Headings are read back through the engine's arctangent table.
    EXPECT_NEAR(mUnit->GetHeading(), 1.0f, 2e-4);
    EXPECT_TRUE(mUnit->GetQueueGoals(0).empty());
    EXPECT_EQ(mUnit->mCurrentGoal, nullptr);
    EXPECT_TRUE(mUnit->mWaypoints.empty());
}

TEST_F(VHComplexUnitGoalsTest, AGroundUnitOnTheSpotIdlesAtOnceAndAnAircraftPreparesToMove)
{
    struct Case
    {
        bool shouldFace;
        bool aircraft;
        // On the spot, a ground unit goes idle with 5000, or to 9006 when it still has a heading
        // to take. An aircraft gets 8000 even though it is already there.
        int64_t action;
    } cases[] = {{false, false, 5000}, {true, false, 9006}, {false, true, 8000}};
    VHUnitClass* const unitClass = FixtureClasses::Get(kFixtureSwordsman);
    const uint8_t flags = unitClass->mPathFlags;
    // Without a path the preparing unit stays as it is.
    for (VHUnitTrigger* const trigger : mScript->mScript[8000]->mTriggers)
        delete trigger;
    mScript->mScript[8000]->mTriggers.clear();
    for (const Case& c : cases) {
        unitClass->mPathFlags = c.aircraft ? kVHPathAir : flags;
        mUnit->mAction = nullptr;
        VHUGLocation goal(10.5f, 9.5f, 0.0f, true, false, c.shouldFace, 0.5f, false, 0);
        mUnit->mTargetSearchTimer = 700;
        goal.Start(mUnit);
        EXPECT_EQ(mUnit->GetActionID(), c.action) << c.shouldFace << c.aircraft;
    }
    unitClass->mPathFlags = flags;
}

TEST_F(VHComplexUnitGoalsTest, FacingWrapsAroundThePiAndSnapsWithinOneDegree)
{
    struct Case
    {
        float heading;
        float yaw;
        bool faces;
    } cases[] = {{3.13f, -3.14f, true}, {0.5f, 0.51f, true}, {0.5f, 0.6f, false}};
    for (const Case& c : cases) {
        GETransformation transformation = mUnit->mPhysicalModel.mTransformation;
        transformation.SetOrientationYPR(c.heading, 0.0f, 0.0f);
        mUnit->SetTransformation(transformation, true);
        VHUGLocation goal(1.0f, 1.0f, 0.0f, true, false, true, c.yaw, false, 0);
        EXPECT_NEAR(mUnit->GetHeading(), c.heading, 2e-4);
        EXPECT_EQ(goal.FaceYaw(mUnit), c.faces) << c.heading;
        // Success also turns the unit onto the exact yaw, so the heading is compared with the
        // goal's value and not with the starting one.
        if (c.faces) {
            EXPECT_NEAR(mUnit->GetHeading(), c.yaw, 2e-4) << c.heading;
        }
    }
}

TEST_F(VHComplexUnitGoalsTest, FacingIsRequiredOnlyOfTheLastGoal)
{
    VHUGLocation* const goal =
        new VHUGLocation(1.0f, 1.0f, 0.0f, true, false, true, 0.0f, false, 0);
    mUnit->QueueGoal(goal, 0);
    EXPECT_FALSE(goal->EvaluateCondition(mUnit, 9014));
    mUnit->QueueGoal(new TestGoal(&mLog), 0);
    // The unit has not turned in between. Queueing another goal behind this one is enough to
    // change the answer.
    EXPECT_TRUE(goal->EvaluateCondition(mUnit, 9014));
}

TEST_F(VHComplexUnitGoalsTest, AGoalBehindWaypointsThatMeetsTheConditionFinishesThem)
{
    // Action 8001's trigger is met by the order behind the waypoint: the waypoints are dropped
    // and the order is started.
    struct ArrivedGoal : public StartingGoal
    {
        explicit ArrivedGoal(std::string* log) : StartingGoal(log) {}
        bool EvaluateCondition(VHComplexUnit*, unsigned long condition) override
        {
            // This 9006 is a condition's number, whereas the 9006 expected at the end of the test
            // is the action the unit changes to.
            return condition == 9006;
        }
    };
    mUnit->QueueGoal(AutoWaypoint(11.5f, 9.5f), 0);
    ArrivedGoal* const order = new ArrivedGoal(&mLog);
    mUnit->QueueGoal(order, 0);
    mUnit->mAction = mScript->mScript[8001];
    mUnit->AIStep();
    EXPECT_EQ(mLog, "start ");
    EXPECT_EQ(mUnit->mCurrentGoal, order);
    EXPECT_EQ(mUnit->GetActionID(), 9006);
}

} // namespace
