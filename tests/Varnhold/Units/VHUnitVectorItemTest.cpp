/*
 * Checks a unit's goal queue: inserting and popping, the timer that empties it, copying, and the
 * goals a unit caches from it. Goals write their events to a log string in the fixture, so one
 * comparison shows what happened and in which order. A driven clock lets the timer test pick exact
 * moments.
 */
#include "VHUnitVectorItem.h"

#include <gtest/gtest.h>

#include "VHUnitTestGoal.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;

class VHUnitVectorItemTest : public ::testing::Test
{
protected:
    // Goals get a pointer to this string and write to it even as they are deleted, so it has to
    // outlive the queues, which are locals of the test bodies.
    std::string mLog;
    DrivenSimulation mSimulation;
};

TEST_F(VHUnitVectorItemTest, InsertPastTheEndAppendsAndTellsTheOwner)
{
    // A made-up address that is only compared, so nothing run here may follow it.
    VHComplexUnit* const owner = reinterpret_cast<VHComplexUnit*>(0x1000);
    VHUnitVectorItem queue(owner);
    TestGoal* const a = new TestGoal(&mLog);
    TestGoal* const b = new TestGoal(&mLog);
    TestGoal* const c = new TestGoal(&mLog);
    queue.Add(a);
    queue.Insert(0, b);
    // Index 5 is beyond the two goals (b, a), so c lands at index 2.
    queue.Insert(5, c);
    ASSERT_EQ(queue.GetCount(), 3u);
    EXPECT_EQ(queue.GetGoalAt(0), b);
    EXPECT_EQ(queue.GetGoalAt(2), c);
    EXPECT_EQ(c->mOwner, owner);
    // The queue owns its goals: popping deletes b, which must not be used after this.
    queue.PopFront();
    EXPECT_EQ(mLog, "removed delete ");
    EXPECT_EQ(queue.GetFront(), a);
    queue.PopBack();
    EXPECT_EQ(queue.GetCount(), 1u);
}

TEST_F(VHUnitVectorItemTest, TheTimerStartsOnceAndClearsTheQueueWhenItRunsOut)
{
    VHUnitVectorItem queue(nullptr);
    queue.Add(new TestGoal(&mLog));
    EXPECT_EQ(queue.GetTimeLeft(), 0); // not running, goals queued
    mSimulation.mTime = 1000;
    queue.AddTime(500);
    mSimulation.mTime = 1200;
    // The second call keeps the start at 1000 and adds to the length, 500 + 500, so the end is
    // 2000 and 800 are left at 1200.
    queue.AddTime(500);
    EXPECT_EQ(queue.mTimerStart, 1000);
    EXPECT_EQ(queue.mTimerLength, 1000);
    EXPECT_EQ(queue.GetTimeLeft(), 800);
    mSimulation.mTime = 1999;
    queue.Update();
    EXPECT_EQ(queue.GetCount(), 1u);
    mSimulation.mTime = 2000;
    queue.Update();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.mTimerRunning);
    EXPECT_EQ(queue.mTimerStart, 0);
    EXPECT_EQ(mLog, "removed delete ");
}

TEST_F(VHUnitVectorItemTest, CopiesCloneLastGoalFirstForTheSameOwner)
{
    VHComplexUnit* const owner = reinterpret_cast<VHComplexUnit*>(0x2000);
    VHUnitVectorItem queue(owner);
    for (long tag = 1; tag <= 3; ++tag) {
        TestGoal* const goal = new TestGoal(&mLog);
        goal->mTag = tag;
        queue.Add(goal);
    }
    queue.AddTime(300);
    const int64_t before = VHUnitGoal::sGoalCounter;
    VHUnitVectorItem copy(queue);
    ASSERT_EQ(copy.GetCount(), 3u);
    for (unsigned long i = 0; i < 3; ++i) {
        TestGoal* const goal = static_cast<TestGoal*>(copy.GetGoalAt(i));
        EXPECT_NE(goal, queue.GetGoalAt(i));
        EXPECT_EQ(goal->mTag, static_cast<long>(i + 1));
        EXPECT_EQ(goal->mOwner, owner);
        // Cloning from the back numbers the last goal first: index 2 gets before + 1, index 0 gets
        // before + 3.
        EXPECT_EQ(goal->mGoalNumber, before + 3 - static_cast<int64_t>(i));
    }
    EXPECT_TRUE(copy.mTimerRunning);
    EXPECT_EQ(copy.mTimerLength, 300);
    // Assigning a queue to itself keeps it; assigning another replaces the goals.
    copy = copy;
    EXPECT_EQ(copy.GetCount(), 3u);
    VHUnitVectorItem empty(owner);
    mLog.clear();
    copy = empty;
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(mLog, "removed removed removed delete delete delete ");
}

TEST_F(VHUnitVectorItemTest, TheUnitsCachesSkipAutoWaypoints)
{
    FixtureClasses classes;
    UnitWorld world;
    VHComplexUnit* const unit = world.Make(VHDbDataRoot::kFixtureSwordsman, 1, 9.5f, 9.5f);
    EXPECT_EQ(unit->GetQueuedGoal(0), nullptr);
    EXPECT_EQ(unit->GetQueuedGoal(7), nullptr);
    TestGoal* const waypoint = new TestGoal(&mLog, true);
    TestGoal* const order = new TestGoal(&mLog, false, kVHGoalAttackUnit);
    unit->mGoalQueues[0].Add(waypoint);
    unit->mGoalQueues[0].Add(order);
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
    EXPECT_EQ(unit->mCurrentGoal, waypoint);
    EXPECT_EQ(unit->mActiveGoal, order);
    // Both caches point at goals deleted here, so they have to be null afterwards.
    unit->ClearGoalQueue(0);
    EXPECT_EQ(mLog, "abandon abandon removed removed delete delete ");
    EXPECT_EQ(unit->mCurrentGoal, nullptr);
    EXPECT_EQ(unit->mActiveGoal, nullptr);
}

} // namespace
