// The unit AI: trigger and action evaluation (results 0, 1 and 2, modes, order), the base
// conditions, the entry work of new actions and the search for a target nearby.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "VHAIPathTestWorld.h"
#include "VHCombatTables.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitClassTestSupport.h"
#include "VHUnitTestGoal.h"
#include "VHUnitTrigger.h"

namespace {

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using VHDbDataRoot::kFixtureGiant;
using VHDbDataRoot::kFixtureSpearman;
using VHUnitTest::FixtureClasses;

// Eight rows of eight equal cells, so every position the tests use, up to the goal at 5, 5, lies
// inside the map.
const Rows kOpen = {"........", "........", "........", "........",
                    "........", "........", "........", "........"};

// A class whose conditions answer from a table and note the order in which they were asked.
class ScriptedClass : public VHUnitClass
{
public:
    // The record is passed on by address, so it has to outlive the class; ScriptedUnit keeps both.
    explicit ScriptedClass(const VHUnitClassRecord& record) : VHUnitClass(1, &record, nullptr) {}
    long EvaluateCondition(VHComplexUnit*, unsigned long condition) override
    {
        // Noted before the lookup, so a condition without an answer shows up too. The list grows
        // over calls until a test clears it.
        mAsked.push_back(static_cast<long>(condition));
        const auto found = mAnswers.find(static_cast<long>(condition));
        // A condition missing from the table counts as not met. Using find keeps the lookup from
        // adding entries to mAnswers.
        return found != mAnswers.end() ? found->second : 0;
    }
    std::map<long, long> mAnswers;
    std::vector<long> mAsked;
};

// A unit of the world driven by a scripted class while the test runs.
class ScriptedUnit
{
public:
    // Puts the scripted class in place of the unit's own for the lifetime of this object. It has
    // to be declared after the world, as in the tests here, so that it is destroyed first and the
    // unit still exists when its class is put back.
    explicit ScriptedUnit(PathWorld& world)
        : mRecord(VHUnitClassTest::Record(900, 5)), mClass(new ScriptedClass(mRecord)),
          mUnit(world.Place(kFixtureSpearman, 1, 1, 1))
    {
        mSaved = mUnit->mUnitClass;
        mUnit->mUnitClass = mClass;
    }
    ~ScriptedUnit()
    {
        // The unit gets its own class back before the scripted one is released, so it never points
        // at a class that may be gone. mRecord is still alive here, since members are destroyed
        // after this body.
        mUnit->mUnitClass = mSaved;
        mClass->Dereference();
    }
    // A copy would restore the class and drop the same reference a second time.
    ScriptedUnit(const ScriptedUnit&) = delete;
    ScriptedUnit& operator=(const ScriptedUnit&) = delete;

    // Declared before mClass because members are initialised in this order and the class is built
    // from the record.
    VHUnitClassRecord mRecord;
    ScriptedClass* mClass;
    VHComplexUnit* mUnit;
    VHUnitClass* mSaved = nullptr;
};

// Builds a trigger in exactly one of the two modes. Each outcome takes an id and an action
// pointer, and both are needed: with an id of 0 the outcome counts as having no action. The caller
// holds the new trigger, and the actions must outlive its use.
VHUnitTrigger* MakeTrigger(bool allOf, std::vector<int64_t> conditions, int64_t trueID,
                           int64_t falseID, VHUnitAction* trueAction, VHUnitAction* falseAction)
{
    VHUnitTrigger* const trigger = new VHUnitTrigger();
    trigger->mIsAllOf = allOf ? 1 : 0;
    trigger->mIsAnyOf = allOf ? 0 : 1;
    for (const int64_t condition : conditions)
        trigger->AddTrigger(condition);
    trigger->mTrueActionID = trueID;
    trigger->mFalseActionID = falseID;
    trigger->mTrueAction = trueAction;
    trigger->mFalseAction = falseAction;
    return trigger;
}

// Each row gives mode, conditions, answers, expected result, chosen action and the conditions
// asked. All-of stops at the first 0, any-of at the first answer that is not 0. With no
// conditions, all-of is true and any-of false. A 2 among the answers asked makes the result 2 even
// when the outcome is false: all-of with answers 2 and 0 picks the false action and returns 2.
TEST(VHUnitAI, TriggerModesOutcomesAndResults)
{
    PathWorld world(kOpen);
    ScriptedUnit scripted(world);
    VHUnitAction yes(10003);
    VHUnitAction no(10006);
    const struct
    {
        bool allOf;
        std::vector<int64_t> conditions;
        std::map<long, long> answers;
        long result;
        VHUnitAction* next;
        // Pins the early stop: all-of over 1, 2, 3 with 0 for condition 1 asks only 1.
        std::vector<long> asked;
    } cases[] = {
        {true, {}, {}, 1, &yes, {}},
        {false, {}, {}, 1, &no, {}},
        {true, {1, 2}, {{1, 1}, {2, 1}}, 1, &yes, {1, 2}},
        {true, {1, 2}, {{1, 2}, {2, 0}}, 2, &no, {1, 2}},
        {true, {1, 2, 3}, {{1, 0}, {2, 1}}, 1, &no, {1}},
        {false, {1, 2, 3}, {{1, 0}, {2, 2}, {3, 1}}, 2, &yes, {1, 2}},
        {false, {1, 2}, {{1, 1}, {2, 2}}, 1, &yes, {1}},
        {false, {1, 2}, {}, 1, &no, {1, 2}},
    };
    for (const auto& c : cases) {
        VHUnitTrigger* const trigger = MakeTrigger(c.allOf, c.conditions, 10003, 10006, &yes, &no);
        scripted.mClass->mAnswers = c.answers;
        // The rows share one scripted class, so the conditions asked in the row before must go
        // first.
        scripted.mClass->mAsked.clear();
        VHUnitAction* next = nullptr;
        EXPECT_EQ(trigger->Evaluate(scripted.mUnit, next), c.result);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(scripted.mClass->mAsked, c.asked);
        delete trigger;
    }
    // An outcome without an action id stays, whatever the conditions say; so does a trigger of
    // neither mode.
    VHUnitTrigger* const noOutcome = MakeTrigger(false, {1}, 0, 10006, nullptr, &no);
    scripted.mClass->mAnswers = {{1, 1}};
    VHUnitAction* next = nullptr;
    EXPECT_EQ(noOutcome->Evaluate(scripted.mUnit, next), 0);
    EXPECT_EQ(next, nullptr);
    // mIsAllOf is already 0 from MakeTrigger, so now neither mode is set.
    noOutcome->mIsAnyOf = 0;
    // With no answers an any-of trigger would take its false action 10006 and return 1, so the 0
    // below can only come from the missing mode.
    scripted.mClass->mAnswers = {};
    EXPECT_EQ(noOutcome->Evaluate(scripted.mUnit, next), 0);
    delete noOutcome;
}

// An action returns the result of its first trigger that does not answer 0, together with that
// trigger's action, and asks the later ones nothing.
TEST(VHUnitAI, ActionsAskTheirTriggersInOrder)
{
    PathWorld world(kOpen);
    ScriptedUnit scripted(world);
    VHUnitAction stop(10006);
    VHUnitAction advance(10003);
    VHUnitAction next(9000);
    VHUnitAction* chosen = nullptr;
    // Without triggers the action stays.
    EXPECT_EQ(next.Evaluate(scripted.mUnit, chosen), 0);
    EXPECT_EQ(chosen, nullptr);
    // The first trigger answers 0 (its outcome has no action), the second switches, the third is
    // never asked.
    next.mTriggers.push_back(MakeTrigger(false, {1}, 0, 0, nullptr, nullptr));
    next.mTriggers.push_back(MakeTrigger(false, {2}, 10003, 0, &advance, nullptr));
    next.mTriggers.push_back(MakeTrigger(false, {3}, 10006, 0, &stop, nullptr));
    // Condition 3 is answered as well, so its absence from mAsked shows that the order decided and
    // not the answers.
    scripted.mClass->mAnswers = {{1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(next.Evaluate(scripted.mUnit, chosen), 1);
    EXPECT_EQ(chosen, &advance);
    EXPECT_EQ(scripted.mClass->mAsked, (std::vector<long>{1, 2}));
    // Conditions 1 and 2 now fail, and their false outcomes have no id, so both triggers answer 0
    // and the third one is reached. Its 2 passes through the action unchanged.
    scripted.mClass->mAnswers = {{3, 2}};
    scripted.mClass->mAsked.clear();
    EXPECT_EQ(next.Evaluate(scripted.mUnit, chosen), 2);
    EXPECT_EQ(chosen, &stop);
    EXPECT_EQ(scripted.mClass->mAsked, (std::vector<long>{1, 2, 3}));
}

// A goal that answers one condition.
class AnsweringGoal : public VHUnitTest::TestGoal
{
public:
    // The goal counts as a location goal unless a test asks for another kind.
    AnsweringGoal(unsigned long condition, uint8_t kind = kVHGoalLocation)
        : TestGoal(nullptr, false, kind), mCondition(condition)
    {}
    bool EvaluateCondition(VHComplexUnit*, unsigned long condition) override
    {
        return condition == mCondition;
    }
    unsigned long mCondition;
};

// The class is asked first without a goal, then with the answering goal in front, then with
// another goal before it. Condition 4999 goes from 0 to 1 to 2 on the way, so its answer comes
// from the goal and tells whether that goal is the current one.
TEST(VHUnitAI, ConditionsMetThroughAGoalBehindAutoWaypointsAnswerTwo)
{
    PathWorld world(kOpen);
    VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, 1, 1);
    VHUnitClass* const unitClass = unit->mUnitClass;
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 5018), 1);
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 5022), 0);
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 12014), 1);
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 2057), 1);
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 4999), 0);
    unit->QueueGoal(new AnsweringGoal(4999), 0);
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 4999), 1);
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 5022), 1);
    unit->SetGoal(new VHUnitTest::TestGoal(nullptr, true), true, 0);
    // The 2 below depends on this difference: the new goal in front is current while the answering
    // goal behind it stays active.
    ASSERT_NE(unit->mCurrentGoal, unit->mActiveGoal);
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 4999), 2);
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 5009), 1);
    // This condition was 1 without any goal and stays 1 here, so a goal in front does not turn
    // every met condition into a 2.
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 12014), 1);
    unit->ClearGoalQueue(0);
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
}

// Each condition turns true once the time since the active goal's start reaches its limit. For
// 5024 with a start of 5000 and a limit of 1000, time 5999 gives 0 and time 6000 gives 1.
TEST(VHUnitAI, TimeConditionsAreStrict)
{
    PathWorld world(kOpen);
    VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, 1, 1);
    unit->QueueGoal(new VHUnitTest::TestGoal(nullptr), 0);
    unit->mActiveGoal->SetStartTime(5000);
    const struct
    {
        unsigned long condition;
        unsigned long limit;
    } conditions[] = {{5024, 1000}, {5029, 1500}, {5025, 2000}, {5026, 3000}};
    for (const auto& c : conditions) {
        world.mSimulation.mTime = 5000 + c.limit - 1;
        EXPECT_EQ(unit->mUnitClass->EvaluateCondition(unit, c.condition), 0) << c.condition;
        world.mSimulation.mTime = 5000 + c.limit;
        EXPECT_EQ(unit->mUnitClass->EvaluateCondition(unit, c.condition), 1) << c.condition;
    }
    // Before the start the difference wraps as unsigned: far past every limit.
    world.mSimulation.mTime = 4000;
    EXPECT_EQ(unit->mUnitClass->EvaluateCondition(unit, 5024), 1);
}

// A blocking unit answers at once and costs no draw. Without one, each evaluation draws a wait and
// compares the collision count with it. The number of draws is checked because one more or less
// would shift the values that later draws get.
TEST(VHUnitAI, ObstacleDetectedDrawsOnceWithoutABlockingUnit)
{
    PathWorld world(kOpen);
    VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, 1, 1);
    VHComplexUnit* const other = world.Place(kFixtureGiant, 2, 3, 3);
    const long before = world.mSimulation.mDraws;
    unit->SetBlockingUnit(other);
    EXPECT_EQ(unit->mUnitClass->EvaluateCondition(unit, 9000), 1);
    EXPECT_EQ(world.mSimulation.mDraws, before);
    unit->SetBlockingUnit(nullptr);
    // The wait lies between 3000 and 5000: a count of 2999 never exceeds it, 5001 always does.
    unit->mCollisionResolutionCount = 2999.0f;
    EXPECT_EQ(unit->mUnitClass->EvaluateCondition(unit, 9000), 0);
    EXPECT_EQ(world.mSimulation.mDraws, before + 1);
    // A count that does not exceed the wait is kept, so it can go on growing; the 5001 below
    // exceeds it and is set back to 0.
    EXPECT_FLOAT_EQ(unit->mCollisionResolutionCount, 2999.0f);
    unit->mCollisionResolutionCount = 5001.0f;
    EXPECT_EQ(unit->mUnitClass->EvaluateCondition(unit, 9000), 1);
    EXPECT_EQ(world.mSimulation.mDraws, before + 2);
    EXPECT_FLOAT_EQ(unit->mCollisionResolutionCount, 0.0f);
}

TEST(VHUnitAI, EntryWorkOfActions)
{
    PathWorld world(kOpen);
    VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, 1, 1);
    VHUnitClass* const unitClass = unit->mUnitClass;
    VHUnitAction action(0);
    // Enters an action without any trigger. The same object is used again with a new id, so the
    // entry work has to go by mID and not by a change of pointer.
    const auto enter = [&](int64_t id) {
        action.mID = id;
        unit->mAction = &action;
        unitClass->ActionChanged(unit);
    };
    unit->QueueGoal(new VHUnitTest::TestGoal(nullptr), 0);
    world.mSimulation.mTime = 700;
    // A start time other than the current 700 makes the restart by the entry work visible.
    unit->mCurrentGoal->SetStartTime(1);

    unit->mArrivedAtWaypoint = true;
    enter(10003);
    EXPECT_EQ(unit->mPhysicsAction, 0);
    EXPECT_FALSE(unit->mArrivedAtWaypoint);
    EXPECT_EQ(unit->mAnimation, 13);
    EXPECT_EQ(unit->mCurrentGoal->GetStartTime(), 700);

    long draws = world.mSimulation.mDraws;
    enter(10006);
    EXPECT_EQ(unit->mPhysicsAction, 4);
    EXPECT_TRUE(unit->mAnimation == 7 || unit->mAnimation == 8);
    EXPECT_EQ(world.mSimulation.mDraws, draws + 1);

    // An id without entry work leaves everything, the goal's start time too.
    world.mSimulation.mTime = 900;
    enter(1000);
    // A restart would have given 900 here.
    EXPECT_EQ(unit->mCurrentGoal->GetStartTime(), 700);

    // Check range notes the initial contact once.
    GE3DPoint position;
    unit->GetPosition(position);
    enter(2013);
    // The contact is kept on the ground: x and y come from the unit, z is 0.
    EXPECT_EQ(unit->mInitialContactLocation, GE3DPoint(position.x, position.y, 0.0f));
    EXPECT_FLOAT_EQ(unit->mInitialYaw, unit->GetHeading());
    // The unit is moved before the next range action, so a contact noted a second time would
    // differ from the first.
    unit->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(2.5f, 2.5f, 0.0f));
    enter(2024);
    EXPECT_EQ(unit->mInitialContactLocation, GE3DPoint(position.x, position.y, 0.0f));
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 2052), 1);

    // Returning there: a location goal in front, the search timer cleared.
    unit->mTargetSearchTimer = 900;
    enter(2026);
    const VHUGLocation* const back = VHAsLocationGoal(unit->mCurrentGoal);
    // Stops the test here if the front goal is of another kind, as the lines below read through
    // the pointer.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mLocation, unit->mInitialContactLocation);
    EXPECT_FALSE(back->mPlayerInitiated);
    EXPECT_EQ(unit->GetQueueGoals(0).size(), 2u); // a location goal stays behind
    EXPECT_EQ(unit->mTargetSearchTimer, 0);

    unitClass->mRottingTime = 1234;
    enter(6002);
    EXPECT_EQ(unit->mRottingAwayTime, 1234);

    // Idle: physics action 3, re-evaluation at once, the finished front goal and the initial
    // contact dropped; the location goal that stayed behind is next.
    const VHUnitGoal* const behind = unit->GetQueueGoals(0).back();
    draws = world.mSimulation.mDraws;
    // The unit may still have animation 7 or 8 from action 10006, so 13 is set to show that idle
    // picks anew.
    unit->mAnimation = 13;
    enter(5000);
    EXPECT_EQ(unit->mPhysicsAction, 3);
    EXPECT_EQ(unit->mAIStepValue, -1);
    // The size has to hold before front is read, which is undefined on an empty queue.
    ASSERT_EQ(unit->GetQueueGoals(0).size(), 1u);
    EXPECT_EQ(unit->GetQueueGoals(0).front(), behind);
    EXPECT_FLOAT_EQ(unit->mInitialYaw, kVHNoInitialYaw);
    EXPECT_TRUE(unit->mAnimation == 7 || unit->mAnimation == 8);
    EXPECT_EQ(world.mSimulation.mDraws, draws + 2); // the animation and its frame
    // The action is a local destroyed before the world, so the unit must not keep pointing at it.
    unit->mAction = nullptr;
}

// The search is tried twice with the timer at 300: first without a goal, where it is refused, then
// under an attack-move, where it finds the enemy one cell away.
TEST(VHUnitAI, AttackNearbyWaitsForItsTimerAndGivesAnAttackGoal)
{
    PathWorld world(kOpen);
    VHUnitTest::CombatTables tables;
    world.mPlayers[1]->mWorldVisible = true;
    VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, 1, 1);
    // Next to the unit: within reach without a path search.
    VHComplexUnit* const enemy = world.Place(kFixtureGiant, 2, 2, 1);
    VHUnitClass* const unitClass = unit->mUnitClass;
    unitClass->mTargetSearchInterval = 2500;
    unit->GetUpgrade()->mAttack = 10.0f;
    unit->GetUpgrade()->mRange = 1.0f;
    unit->GetUpgrade()->mLineOfSight = 6.0f;
    enemy->GetUpgrade()->mAttack = 5.0f;
    unitClass->mIsMelee = true;
    // The timer runs and no attack-move is under way: nothing, the timer unchanged.
    unit->mTargetSearchTimer = 300;
    EXPECT_FALSE(unitClass->AttackNearby(unit, nullptr));
    EXPECT_EQ(unit->mTargetSearchTimer, 300);
    EXPECT_EQ(unit->GetQueuedGoal(0), nullptr);
    // Under an attack-move the timer does not hold the search back.
    unit->QueueGoal(new VHUGLocation(5.0f, 5.0f, 0.0f, true, false, false, 0.0f, false, 0), 0);
    EXPECT_TRUE(VHIsLocationGoalQueued(unit));
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 2047), 1);
    EXPECT_TRUE(unitClass->AttackNearby(unit, unit->mActiveGoal));
    // The search restarts the timer from the class's interval, so 300 becomes 2500.
    EXPECT_EQ(unit->mTargetSearchTimer, 2500);
    ASSERT_NE(unit->mCurrentGoal, nullptr);
    EXPECT_EQ(unit->mCurrentGoal->mKind, kVHGoalAttackUnit);
    EXPECT_EQ(unit->mCurrentGoal->GetTargetUnit(), enemy);
    EXPECT_EQ(unit->GetQueueGoals(0).size(), 2u); // the attack-move stays behind
    // Answered with 1 now that the attack goal is in front of the queue.
    EXPECT_EQ(unitClass->EvaluateCondition(unit, 5010), 1);
    // The enemy sees itself attacked.
    EXPECT_EQ(enemy->mUnitClass->EvaluateCondition(enemy, 5010), 0);
    // The queue is emptied while both units exist, since the attack goal refers to the enemy; the
    // refreshes come after it so that the current and active goals follow the empty queue.
    unit->ClearGoalQueue(0);
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
    unitClass->mIsMelee = false;
}

} // namespace
