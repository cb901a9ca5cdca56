/*
 * Runs airport and aircraft order messages in a small test world and compares the goals, timers
 * and home bases they leave with tables of expected values. The fixture sets up two hostile
 * players and a damage table in which one aircraft queue cannot hurt archers, since the choice
 * between attacking and moving depends on both. Tests place units, mostly select them for player
 * 1, run a message through the world and then read the goal queues. Kinds and Timers reduce an
 * airport's queues 1 to 3 to plain vectors, so a whole outcome fits in one row of a table.
 */
#include "VHMAirportOrders.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHOrderTestSupport.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"

using VHDbDataRoot::kFixtureAirplane;
using VHDbDataRoot::kFixtureAirport;
using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::OrderWorld;

namespace {

// The families of the targets: archers take nothing from queue 1's aircraft (column 12), soldiers
// take damage from every queue.
constexpr long kArcherFamily = 3;
constexpr long kSoldierFamily = 4;

class VHMAirportOrdersTest : public ::testing::Test
{
protected:
    VHMAirportOrdersTest()
    {
        VHUnitTest::FixtureClasses::Get(kFixtureArcher)->mFamily = kArcherFamily;
        VHUnitTest::FixtureClasses::Get(kFixtureSoldier)->mFamily = kSoldierFamily;
        // Just this one entry is zeroed. Command 13 sends queue 2 at the same archer and still
        // gets an attack goal, while command 14, which uses queue 1, falls back to a move.
        mTables.mDamage[kArcherFamily][12] = 0.0f;
        // Player 2 is player 1's enemy.
        mWorld.Player(2)->mDiplomaticStance[1] = 1;
        // Each player's stance array is indexed by the other player, so hostility has to be
        // written in both directions.
        mWorld.Player(1)->mDiplomaticStance[2] = 1;
    }

    VHComplexUnit* Airport(long player, long x, long y)
    {
        return mWorld.mWorld.Make(kFixtureAirport, player, OrderWorld::At(float(x)) + 0.5f,
                                  OrderWorld::At(float(y)) + 0.5f, true, 4);
    }
    VHComplexUnit* Aircraft(long player, long x, long y)
    {
        return mWorld.mWorld.Make(kFixtureAirplane, player, OrderWorld::At(float(x)) + 0.5f,
                                  OrderWorld::At(float(y)) + 0.5f, true, 2);
    }
    // The goal kinds of an airport's queues 1 to 3.
    static std::vector<std::vector<uint8_t>> Kinds(const VHComplexUnit* airport)
    {
        // The result has three entries whatever the queues hold: entry 0 is queue 1, and an empty
        // queue gives an empty list. {{L}, {}, {}} therefore means one location goal in queue 1
        // and nothing in queues 2 and 3.
        std::vector<std::vector<uint8_t>> kinds;
        for (unsigned long queue = 1; queue <= 3; ++queue) {
            kinds.emplace_back();
            for (VHUnitGoal* const goal : airport->GetQueueGoals(queue))
                kinds.back().push_back(goal->GetKind());
        }
        return kinds;
    }
    static std::vector<int64_t> Timers(const VHComplexUnit* airport)
    {
        // Same order as Kinds: entry 0 is the timer of queue 1. A queue without goals is listed
        // too, with whatever length it holds.
        std::vector<int64_t> timers;
        for (unsigned long queue = 1; queue <= 3; ++queue)
            timers.push_back(airport->mGoalQueues[queue].mTimerLength);
        return timers;
    }

    OrderWorld mWorld{32, true};
    VHUnitTest::CombatTables mTables;
};

TEST_F(VHMAirportOrdersTest, AirportCommandsFillTheirQueuesWithOwnCopiesAndTimers)
{
    using QueueKinds = std::vector<std::vector<uint8_t>>;
    constexpr uint8_t L = kVHGoalLocation;
    constexpr uint8_t A = kVHGoalAttackUnit;
    enum Target
    {
        // kNone sends the id -1, which means no target, so the point counts. kMissing sends an id
        // that no unit has; the order is then dropped rather than turned into a move, as the
        // second row for command 9 shows.
        kNone,
        kArcher,
        kSoldier,
        kFriend,
        kMissing
    };
    // The rows show how a command picks its queues. Commands 8, 9 and 10 fill queue 1, 2 and 3 and
    // leave the timers at 0; 14, 13 and 12 fill the same three queues with a timer of 60000; 15
    // fills all three with that timer, and 11 fills none. A friendly target gives a move instead
    // of an attack.
    struct Case
    {
        int32_t mCommand;
        Target mTarget;
        // With 1 the new goal goes behind those already queued; the row that uses it expects two
        // location goals, the one queued beforehand and the new one.
        uint8_t mAppend;
        QueueKinds mKinds;
        std::vector<int64_t> mTimers;
    } cases[] = {
        {15, kNone, 0, {{L}, {L}, {L}}, {60000, 60000, 60000}},
        {8, kNone, 0, {{L}, {}, {}}, {0, 0, 0}},
        {8, kNone, 1, {{L, L}, {}, {}}, {0, 0, 0}},
        {10, kSoldier, 0, {{}, {}, {A}}, {0, 0, 0}},
        {12, kSoldier, 0, {{}, {}, {A}}, {0, 0, 60000}},
        {13, kArcher, 0, {{}, {A}, {}}, {0, 60000, 0}},
        // Queue 1's aircraft cannot hurt archers: a move to the point instead.
        {14, kArcher, 0, {{L}, {}, {}}, {60000, 0, 0}},
        {14, kSoldier, 0, {{A}, {}, {}}, {60000, 0, 0}},
        // Command 15 attacks any visible enemy, an allied unit never.
        {15, kArcher, 0, {{A}, {A}, {A}}, {60000, 60000, 60000}},
        {9, kFriend, 0, {{}, {L}, {}}, {0, 0, 0}},
        {9, kMissing, 0, {{}, {}, {}}, {0, 0, 0}},
        {11, kNone, 0, {{}, {}, {}}, {0, 0, 0}},
    };
    // The targets are made once and outlive all the cases, while the airports are made anew for
    // each case.
    const VHComplexUnit* const archer = mWorld.Unit(kFixtureArcher, 2, 10, 10);
    const VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 2, 11, 10);
    const VHComplexUnit* const friendly = mWorld.Unit(kFixtureSoldier, 1, 12, 10);
    for (const Case& c : cases) {
        VHComplexUnit* const first = Airport(1, 2, 2);
        VHComplexUnit* const second = Airport(1, 8, 2);
        // The soldier stands between the two airports in the selection, so the order must skip it
        // and still reach the second airport.
        VHComplexUnit* const notAirport = mWorld.Unit(kFixtureSoldier, 1, 3, 8);
        if (c.mAppend == 1)
            first->QueueGoal(new VHUGLocation(1.0f, 1.0f, 0.0f, true, true, false, 0.0f, false, 0),
                             1);
        mWorld.Select(1, {first, notAirport, second});
        const VHComplexUnit* const target = c.mTarget == kArcher    ? archer
                                            : c.mTarget == kSoldier ? soldier
                                            : c.mTarget == kFriend  ? friendly
                                                                    : nullptr;
        // The id is worked out from the target pointer first; the two cases without a unit are
        // told apart by mTarget, since both have a null pointer.
        const int32_t id = target != nullptr       ? static_cast<int32_t>(OrderWorld::Id(target))
                           : c.mTarget == kMissing ? 0x7FFFFFF0
                                                   : -1;
        VHMSetAirportCommand command(OrderWorld::At(4.5f), OrderWorld::At(6.25f), c.mCommand, id,
                                     c.mAppend);
        mWorld.Run(command);
        EXPECT_EQ(Kinds(first), c.mKinds) << c.mCommand << " " << c.mTarget;
        EXPECT_EQ(Timers(first), c.mTimers) << c.mCommand << " " << c.mTarget;
        // The earlier goal was given to the first airport alone, so the two goals expected by the
        // append row do not apply to the second.
        if (c.mAppend == 0) {
            EXPECT_EQ(Kinds(second), c.mKinds) << c.mCommand;
        }
        // Every queue has a goal of its own, aimed as the order says.
        std::vector<const VHUnitGoal*> seen;
        // Goals are compared by address across both airports. Command 15 must make six separate
        // objects; one goal shared by two queues or two airports would fail here.
        for (const VHComplexUnit* const airport : {first, second}) {
            for (unsigned long queue = 1; queue <= 3; ++queue) {
                for (VHUnitGoal* const goal : airport->GetQueueGoals(queue)) {
                    for (const VHUnitGoal* const other : seen)
                        EXPECT_NE(goal, other);
                    seen.push_back(goal);
                    if (goal->GetKind() == kVHGoalAttackUnit) {
                        EXPECT_EQ(goal->GetTargetUnit(), target);
                    }
                }
            }
        }
        // The back of the queue is the goal this order added, also in the append row, where the
        // goal at (1, 1) stands in front of it. The fractions in 4.5 and 6.25 show that the point
        // is not rounded to a tile.
        const VHGoalSequence& last = first->GetQueueGoals(1);
        if (c.mCommand == 8 && !last.empty()) {
            const VHUGLocation* const move = VHAsLocationGoal(last.back());
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(move->mLocation.x, OrderWorld::At(4.5f));
            EXPECT_EQ(move->mLocation.y, OrderWorld::At(6.25f));
            EXPECT_TRUE(move->mForcedMove);
            EXPECT_TRUE(move->IsPlayerInitiated());
        }
        EXPECT_TRUE(notAirport->GetQueueGoals(0).empty());
        for (VHComplexUnit* const unit : {first, second, notAirport})
            unit->Kill(false, false, false);
        // The selection is emptied before the tick ends, so it no longer names the killed units.
        // The next case then places its airports on the same tiles.
        mWorld.Select(1, {});
        mWorld.mWorld.EndTick();
    }
}

TEST_F(VHMAirportOrdersTest, ClearingTheCommandsEmptiesTheAirportsAndTheAircraftsRallyQueue)
{
    VHComplexUnit* const airport = Airport(1, 2, 2);
    VHComplexUnit* const aircraft = Aircraft(1, 6, 6);
    mWorld.Select(1, {airport, aircraft});
    // Command 15 fills all three airport queues, so the clear order has something to remove from
    // each. The aircraft's own goals are queued afterwards, to keep them apart from what this
    // command does.
    VHMSetAirportCommand command(OrderWorld::At(4.5f), OrderWorld::At(6.25f), 15, -1, 0);
    mWorld.Run(command);
    aircraft->QueueGoal(new VHUGLocation(1.0f, 1.0f, 0.0f, true, true, false, 0.0f, false, 0), 0);
    aircraft->QueueGoal(new VHUGLocation(2.0f, 1.0f, 0.0f, true, true, false, 0.0f, false, 0), 1);

    VHMClearAirportCommands clear;
    mWorld.Run(clear);
    EXPECT_EQ(Kinds(airport), (std::vector<std::vector<uint8_t>>{{}, {}, {}}));
    EXPECT_TRUE(aircraft->GetQueueGoals(1).empty());
    // The clear order takes the goal in queue 1 from the aircraft but leaves the one in queue 0.
    EXPECT_EQ(aircraft->GetQueueGoals(0).size(), 1u);
}

TEST_F(VHMAirportOrdersTest, ReturnToBaseTakesOnlyFlyingAircraft)
{
    // A flight time above 0 marks an aircraft as flying. With an existing base, mKeepFlying 0 cuts
    // the time from 5000 to 0 and 1 keeps it; both give the aircraft its new base. If the base
    // does not exist, neither the time nor the home changes.
    struct Case
    {
        uint8_t mKeepFlying;
        bool mBaseExists;
        int64_t mFlyingTimeAfter;
        bool mFlyingRehomed;
    } cases[] = {
        {0, true, 0, true},
        {1, true, 5000, true},
        {0, false, 5000, false},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const home = Airport(1, 2, 2);
        VHComplexUnit* const base = Airport(1, 12, 2);
        VHComplexUnit* const flying = Aircraft(1, 6, 6);
        VHComplexUnit* const grounded = Aircraft(1, 7, 6);
        for (VHComplexUnit* const aircraft : {flying, grounded})
            aircraft->SetHomeBase(home);
        flying->mFlightTime = 5000;
        // The grounded aircraft is selected too and starts with the same home, so keeping that
        // home shows it was passed over.
        grounded->mFlightTime = 0;
        mWorld.Select(1, {flying, grounded});
        VHMReturnToBase order(c.mBaseExists ? OrderWorld::Id(base) : 0x7FFFFFF0u, c.mKeepFlying);
        mWorld.Run(order);
        EXPECT_EQ(flying->mFlightTime, c.mFlyingTimeAfter);
        EXPECT_EQ(flying->mHomeBase, c.mFlyingRehomed ? base : home);
        EXPECT_EQ(grounded->mHomeBase, home);
        for (VHComplexUnit* const unit : {flying, grounded}) {
            // The aircraft let go of their base before the airports are killed, so no aircraft is
            // left pointing at a dead one.
            unit->SetHomeBase(nullptr);
            unit->Kill(false, false, false);
        }
        home->Kill(false, false, false);
        base->Kill(false, false, false);
        mWorld.Select(1, {});
        mWorld.mWorld.EndTick();
    }
}

TEST_F(VHMAirportOrdersTest, TheRallyTimerGrowsOnlyForAQueueWithAGoal)
{
    VHComplexUnit* const airport = Airport(1, 2, 2);
    airport->QueueGoal(new VHUGLocation(1.0f, 1.0f, 0.0f, true, true, false, 0.0f, false, 0), 2);
    mWorld.Select(1, {airport});
    // Queue 2 holds the only goal, so its timer alone ends at 60000 after one increment. Queue 7
    // lies outside the range 1 to 3 and must change nothing.
    for (const uint8_t queue : {uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{7}}) {
        VHMIncrementRallyTimer order(queue);
        mWorld.Run(order);
    }
    EXPECT_EQ(Timers(airport), (std::vector<int64_t>{0, 60000, 0}));
}

TEST_F(VHMAirportOrdersTest, AScrambledAircraftFliesToTheTileCornerAtOnce)
{
    VHComplexUnit* const own = Aircraft(1, 6, 6);
    VHComplexUnit* const foreign = Aircraft(2, 7, 6);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 8, 6);
    own->QueueGoal(new VHUGLocation(1.0f, 1.0f, 0.0f, true, true, false, 0.0f, false, 0), 1);
    // This order names its unit by id, so nothing is selected. Another player's aircraft and a
    // unit that is no aircraft must both be refused.
    for (VHComplexUnit* const unit : {own, foreign, soldier}) {
        VHMScrambleAircraft order(static_cast<int32_t>(OrderWorld::Tile(9)),
                                  static_cast<int32_t>(OrderWorld::Tile(4)), OrderWorld::Id(unit));
        mWorld.Run(order);
    }
    EXPECT_TRUE(foreign->GetQueueGoals(0).empty());
    EXPECT_TRUE(soldier->GetQueueGoals(0).empty());
    // The earlier goal in queue 1 is replaced, not followed: both queues end with exactly one
    // move. Its target is the whole tile number without a half added, and unlike the move of
    // command 8 it is neither forced nor player initiated.
    for (unsigned long queue = 0; queue <= 1; ++queue) {
        const VHGoalSequence& goals = own->GetQueueGoals(queue);
        ASSERT_EQ(goals.size(), 1u) << queue;
        const VHUGLocation* const move = VHAsLocationGoal(goals.front());
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->mLocation.x, static_cast<float>(OrderWorld::Tile(9)));
        EXPECT_EQ(move->mLocation.y, static_cast<float>(OrderWorld::Tile(4)));
        EXPECT_FALSE(move->mForcedMove);
        EXPECT_FALSE(move->IsPlayerInitiated());
    }
    EXPECT_NE(own->GetQueueGoals(0).front(), own->GetQueueGoals(1).front());
    EXPECT_EQ(own->mGoalQueues[1].mTimerLength, 1000);
}

} // namespace
