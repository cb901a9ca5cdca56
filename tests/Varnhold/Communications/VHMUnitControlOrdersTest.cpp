/*
 * Runs the orders that delete, disband, destroy, lock, set the behaviour of and set rally goals
 * for units, and checks which units, goal queues and resources change. A test makes units, puts
 * them in a player's selection and hands an order to Run; the order works on that selection, so
 * Select must come first. Some conditions sit on the unit (owner, mDeletable) and others on its
 * class (mCanDisband, the command list), and the tests set these up before the order runs. Rally
 * orders also name one building or plane by id, yet fill the queues of the whole selection.
 * Refunds are measured as the change in the player's resources around one order.
 */
#include "VHMUnitControlOrders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "VHCombatTables.h"
#include "VHPlayerProductionRules.h"
#include "VHSmallTables.h"
#include "VHMResearchOrders.h"
#include "VHOrderTestSupport.h"
#include "VHUGLocation.h"
#include "VHUUVisibility.h"
#include "VHUnitClassServices.h"

using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureDropFarm;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::NodeTree;
using VHOrderTest::OrderWorld;

namespace {

class VHMUnitControlOrdersTest : public ::testing::Test
{
protected:
    // The behaviour table is static and outlives the fixture, so it is emptied here; otherwise the
    // next test would find pointers to deleted rows in it.
    ~VHMUnitControlOrdersTest() override
    {
        for (VHUnitBehavior* const behavior : mBehaviors)
            delete behavior;
        VHUnitBehavior::sTable.clear();
    }

    // A soldier that may be deleted.
    VHComplexUnit* Soldier(long player, long x, long y)
    {
        VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, player, x, y);
        // The delete order passes over units without this flag, so tests that expect a deletion
        // depend on it.
        soldier->mDeletable = true;
        return soldier;
    }
    // The behaviour table gets `count` rows.
    void MakeBehaviors(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            // Each row is stored twice: the table is where the order looks it up by index, and
            // mBehaviors owns it for the destructor. Rows count from 0, so MakeBehaviors(2) gives
            // rows 0 and 1.
            mBehaviors.push_back(new VHUnitBehavior());
            VHUnitBehavior::sTable.push_back(mBehaviors.back());
        }
    }
    // A production building with its rally queue.
    VHComplexUnit* Barracks(long player, long x, long y)
    {
        // The last argument is the number of goal queues. Rally goals of a barracks go into queue
        // 1, so it needs two. The added 0.5 places the building at the middle of its tile.
        return mWorld.mWorld.Make(kFixtureBarracks, player,
                                  OrderWorld::At(static_cast<float>(x)) + 0.5f,
                                  OrderWorld::At(static_cast<float>(y)) + 0.5f, true, 2);
    }
    // Tests call this after the order has run, so removal is read from the hit points and not from
    // the pointer.
    static bool IsAlive(const VHComplexUnit* unit) { return unit->mHitPoints > 0; }

    OrderWorld mWorld;
    std::vector<VHUnitBehavior*> mBehaviors;
};

// A selection can hold another player's units (a player may select them to look at them); the
// orders that change or remove units leave those alone on every machine.
TEST_F(VHMUnitControlOrdersTest, RemovalOrdersLeaveUnitsTheSenderDoesNotOwn)
{
    struct Case
    {
        const char* mLabel;
        // A factory instead of a message, so that each round builds its own order and the
        // reference in the loop takes it over.
        std::function<VHMessage*()> mMake;
    };
    const Case cases[] = {
        {"delete all", [] { return new VHMKillUnit(1); }},
        {"delete first", [] { return new VHMKillUnit(0); }},
        {"disband", [] { return new VHMDisband(); }},
        {"self destruct", [] { return new VHMSelfDestruct(); }},
    };
    for (const Case& c : cases) {
        // New units each round, because the order of the round before may have removed the
        // sender's own soldier.
        VHComplexUnit* const foreign = Soldier(2, 3, 3);
        VHComplexUnit* const own = Soldier(1, 5, 3);
        // The foreign unit is deletable and its class allows both disbanding and self destruction,
        // so its owner is the only thing left that can keep it alive.
        foreign->mUnitClass->mCanDisband = true;
        foreign->mUnitClass->mCommand[0] = kVHCommandSelfDestruct;
        // The foreign unit leads the selection.
        mWorld.Select(1, {foreign, own});
        NEMessageReference message(c.mMake());
        mWorld.Run(*static_cast<VHMessage*>(message.Get()));
        EXPECT_TRUE(IsAlive(foreign)) << c.mLabel;
    }
}

TEST_F(VHMUnitControlOrdersTest, DeletingTakesTheFirstOrEverySelectedUnit)
{
    VHComplexUnit* const a = Soldier(1, 3, 3);
    VHComplexUnit* const b = Soldier(1, 5, 3);
    VHComplexUnit* const c = Soldier(1, 7, 3);
    mWorld.Select(1, {a, b, c});
    // With 0 the order takes only the first unit of the selection, here a; with 1, further down,
    // it takes them all.
    VHMKillUnit first(0);
    mWorld.Run(first);
    EXPECT_FALSE(IsAlive(a));
    EXPECT_TRUE(IsAlive(b));
    EXPECT_TRUE(IsAlive(c));
    // The selection is made again from the two units still alive, so the second order does not
    // depend on what the first left selected.
    mWorld.Select(1, {b, c});
    VHMKillUnit all(1);
    mWorld.Run(all);
    EXPECT_FALSE(IsAlive(b));
    EXPECT_FALSE(IsAlive(c));
}

TEST_F(VHMUnitControlOrdersTest, UndeletableUnitsStay)
{
    VHComplexUnit* const a = Soldier(1, 3, 3);
    a->mDeletable = false;
    mWorld.Select(1, {a});
    // Even the form that deletes the whole selection has to respect the unit's flag.
    VHMKillUnit order(1);
    mWorld.Run(order);
    EXPECT_TRUE(IsAlive(a));
}

TEST_F(VHMUnitControlOrdersTest, DisbandAndSelfDestructNeedTheirClassesLeave)
{
    VHComplexUnit* const soldier = Soldier(1, 3, 3);
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 5, 3);
    soldier->mUnitClass->mCanDisband = true;
    // The citizen, whose class may not disband, comes first: the order has to pass over it and
    // still reach the soldier.
    mWorld.Select(1, {citizen, soldier});
    // Neither class has the self destruct command yet, and the leave to disband does not stand in
    // for it, so both units survive.
    VHMSelfDestruct destruct;
    mWorld.Run(destruct);
    EXPECT_TRUE(IsAlive(soldier));
    EXPECT_TRUE(IsAlive(citizen));
    VHMDisband disband;
    mWorld.Run(disband);
    EXPECT_FALSE(IsAlive(soldier));
    EXPECT_TRUE(IsAlive(citizen));
    // The command sits in slot 3, so the order has to find it beyond the first slot of the list.
    // The same order object then runs again, and this time the citizen goes.
    citizen->mUnitClass->mCommand[3] = kVHCommandSelfDestruct;
    mWorld.Run(destruct);
    EXPECT_FALSE(IsAlive(citizen));
}

TEST_F(VHMUnitControlOrdersTest, LockingSetsTheFlagOfOwnUnitsOnly)
{
    VHComplexUnit* const own = Soldier(1, 3, 3);
    VHComplexUnit* const foreign = Soldier(2, 5, 3);
    mWorld.Select(1, {own, foreign});
    // 1 locks and 0 unlocks; the order states the wanted value and does not toggle it.
    VHMLockUnlock lock(1);
    mWorld.Run(lock);
    EXPECT_TRUE(own->mIsLocked);
    EXPECT_FALSE(foreign->mIsLocked);
    VHMLockUnlock unlock(0);
    mWorld.Run(unlock);
    EXPECT_FALSE(own->mIsLocked);
}

TEST_F(VHMUnitControlOrdersTest, BehaviourRowsOutsideTheTableAreIgnored)
{
    MakeBehaviors(2);
    VHComplexUnit* const soldier = Soldier(1, 3, 3);
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 5, 3);
    VHComplexUnit* const foreign = Soldier(2, 7, 3);
    // Choosing a behaviour needs this command in the class's list. The foreign unit is a soldier
    // too, so it is meant to be held back by its owner, and the citizen by its class.
    soldier->mUnitClass->mCommand[7] = kVHCommandBehavior;
    VHUnitBehavior* const before = soldier->mBehavior;
    VHUnitBehavior* const foreignBefore = foreign->mBehavior;
    VHUnitBehavior* const citizenBefore = citizen->mBehavior;
    mWorld.Select(1, {soldier, citizen, foreign});
    // Rows 0 and 1 exist, so 2 is the first row outside. The other two values are negative as
    // signed numbers and would pass a signed check against the table size alone.
    const uint32_t outside[] = {2u, 0xFFFFFFFFu, 0x80000000u};
    for (const uint32_t row : outside) {
        VHMSetUnitBehavior order(row);
        mWorld.Run(order);
        EXPECT_EQ(soldier->mBehavior, before) << row;
    }
    // Row 1 is the last valid row, which shows that the bound does not cut off the end of the
    // table.
    VHMSetUnitBehavior order(1);
    mWorld.Run(order);
    EXPECT_EQ(soldier->mBehavior, mBehaviors[1]);
    // The citizen's class offers no behaviour choice; the foreign soldier is not the sender's.
    EXPECT_EQ(citizen->mBehavior, citizenBefore);
    EXPECT_EQ(foreign->mBehavior, foreignBefore);
}

TEST_F(VHMUnitControlOrdersTest, RallyPointsOfAnotherPlayersBuildingAreNotSet)
{
    VHComplexUnit* const barracks = Barracks(2, 8, 8);
    // Makes sure the rally queue exists, so that finding it empty later means the order was
    // refused and not that there was nowhere to put the goal.
    ASSERT_GT(barracks->GetNumGoalQueues(), 1u);
    mWorld.Select(2, {barracks});
    // The -1 stands in the place of the target unit's id: the rally goes to a point on the ground.
    // The building is named by id, while the order runs as player 1, who does not own it.
    VHMSetRallyGoal forged(OrderWorld::At(3.5f), OrderWorld::At(3.5f), -1,
                           static_cast<int32_t>(OrderWorld::Id(barracks)), 0);
    mWorld.Run(forged, 1);
    EXPECT_TRUE(barracks->GetQueueGoals(1).empty());
    EXPECT_TRUE(mWorld.mPresentation.mMarkers.empty());
}

TEST_F(VHMUnitControlOrdersTest, RallyGoalsOfEachSelectedBuildingAreItsOwnCopies)
{
    VHComplexUnit* const a = Barracks(1, 4, 4);
    VHComplexUnit* const b = Barracks(1, 10, 4);
    mWorld.Select(1, {a, b});
    // Only a is named as the rallier, yet b must get the same goals because it is selected as
    // well.
    const int32_t rallier = static_cast<int32_t>(OrderWorld::Id(a));
    VHMSetRallyGoal first(OrderWorld::At(3.5f), OrderWorld::At(12.5f), -1, rallier, 0);
    mWorld.Run(first);
    // The last argument asks for appending: the new goal goes behind the one at 3.5, so each queue
    // then ends with 6.5.
    VHMSetRallyGoal appended(OrderWorld::At(6.5f), OrderWorld::At(12.5f), -1, rallier, 1);
    mWorld.Run(appended);
    for (VHComplexUnit* const unit : {a, b}) {
        const VHGoalSequence& goals = unit->GetQueueGoals(1);
        ASSERT_EQ(goals.size(), 2u);
        for (VHUnitGoal* const goal : goals)
            EXPECT_EQ(goal->GetKind(), kVHGoalLocation);
        EXPECT_EQ(static_cast<VHUGLocation*>(*(goals.end() - 1))->mLocation.x,
                  OrderWorld::At(6.5f));
    }
    // Equal goals but different objects: a goal shared by two queues would tie the buildings
    // together when one of them drops or changes it.
    EXPECT_NE(*a->GetQueueGoals(1).begin(), *b->GetQueueGoals(1).begin());
    // Without append the old goals go; a rally order on the rallier itself clears them (also with
    // append) and shows the work feedback.
    VHMSetRallyGoal replaced(OrderWorld::At(9.5f), OrderWorld::At(12.5f), -1, rallier, 0);
    mWorld.Run(replaced);
    EXPECT_EQ(a->GetQueueGoals(1).size(), 1u);
    const size_t markers = mWorld.mPresentation.mMarkers.size();
    // The target id is the rallier's own id, which turns the order into a reset. It clears b as
    // well, though only a is named, and the append flag of 1 does not keep the old goals.
    VHMSetRallyGoal reset(OrderWorld::At(4.5f), OrderWorld::At(4.5f),
                          static_cast<int32_t>(OrderWorld::Id(a)), rallier, 1);
    mWorld.Run(reset);
    EXPECT_TRUE(a->GetQueueGoals(1).empty());
    EXPECT_TRUE(b->GetQueueGoals(1).empty());
    EXPECT_GE(mWorld.mPresentation.mMarkers.size(), markers);
}

TEST_F(VHMUnitControlOrdersTest, RallyOnAnUnseenEnemyWalksToThePoint)
{
    VHComplexUnit* const barracks = Barracks(1, 4, 4);
    VHComplexUnit* const enemy = Soldier(2, 20, 20);
    // A stance is stored per player towards each other player, so both directions are set.
    mWorld.Player(1)->mDiplomaticStance[2] = 1;
    mWorld.Player(2)->mDiplomaticStance[1] = 1;
    mWorld.Select(1, {barracks});
    VHMSetRallyGoal order(OrderWorld::At(20.5f), OrderWorld::At(20.5f),
                          static_cast<int32_t>(OrderWorld::Id(enemy)),
                          static_cast<int32_t>(OrderWorld::Id(barracks)), 0);
    mWorld.Run(order);
    const VHGoalSequence& goals = barracks->GetQueueGoals(1);
    ASSERT_EQ(goals.size(), 1u);
    // The expected goal follows from whether player 1 sees the soldier: an attack if so, otherwise
    // a walk to the point. The order must not reveal an unseen unit through the kind of its goal.
    EXPECT_EQ((*goals.begin())->GetKind(),
              VHIsSeenBy(enemy, mWorld.Player(1), true) ? kVHGoalAttackUnit : kVHGoalLocation);
}

TEST_F(VHMUnitControlOrdersTest, RallyOnADamagedOwnBuildingRepairsIt)
{
    VHComplexUnit* const barracks = Barracks(1, 4, 4);
    VHComplexUnit* const house = mWorld.Unit(kFixtureHouse, 1, 12, 12);
    mWorld.Select(1, {barracks});
    const int32_t rallier = static_cast<int32_t>(OrderWorld::Id(barracks));
    // A building at full health gives nothing to repair, so the same target first yields a plain
    // walk to the point.
    VHMSetRallyGoal whole(OrderWorld::At(12.5f), OrderWorld::At(12.5f),
                          static_cast<int32_t>(OrderWorld::Id(house)), rallier, 0);
    mWorld.Run(whole);
    ASSERT_EQ(barracks->GetQueueGoals(1).size(), 1u);
    EXPECT_EQ((*barracks->GetQueueGoals(1).begin())->GetKind(), kVHGoalLocation);
    // Only the health changes between the two orders. The second does not append, so the repair
    // goal replaces the walk and the queue still holds one goal.
    house->mHitPoints = house->GetMaxHitPoints() / 2;
    VHMSetRallyGoal damaged(OrderWorld::At(12.5f), OrderWorld::At(12.5f),
                            static_cast<int32_t>(OrderWorld::Id(house)), rallier, 0);
    mWorld.Run(damaged);
    ASSERT_EQ(barracks->GetQueueGoals(1).size(), 1u);
    EXPECT_EQ((*barracks->GetQueueGoals(1).begin())->GetKind(), kVHGoalBuildRepair);
}

// The cost of 400 in the first cost resource of a unit type's technology.
void CostsFourHundred(NodeTree& tree, long technology, long unitType)
{
    // The node holds the cost and the class names the node's technology; both must carry the same
    // id for a unit's cost to be found.
    VHTechTreeNode& node = tree.Add(technology, 1, unitType, {kFixtureCitizen});
    node.mData->mCosts[kVHFirstCostResource] = 400;
    VHUnitTest::FixtureClasses::Get(unitType)->mTechnology = technology;
}

TEST_F(VHMUnitControlOrdersTest, DisbandingAtHalfHealthRefundsThreeEighthsOfTheCost)
{
    NodeTree tree(mWorld.Player(1));
    CostsFourHundred(tree, 2020, kFixtureSoldier);
    VHComplexUnit* const soldier = Soldier(1, 3, 3);
    soldier->mUnitClass->mCanDisband = true;
    soldier->mHitPoints = soldier->GetMaxHitPoints() / 2;
    // With an odd maximum the division would round down and the unit would stand a little below
    // half health, so the exact refund below would no longer follow.
    ASSERT_EQ(soldier->mHitPoints * 2, soldier->GetMaxHitPoints());
    const int64_t before = mWorld.Player(1)->mResources[kVHFirstCostResource];
    mWorld.Select(1, {soldier});
    VHMDisband order;
    mWorld.Run(order);
    EXPECT_FALSE(IsAlive(soldier));
    // Three eighths of 400 is 150. The difference is taken because the player may already hold
    // some of the resource.
    EXPECT_EQ(mWorld.Player(1)->mResources[kVHFirstCostResource] - before, 150);
}

TEST_F(VHMUnitControlOrdersTest, DeletingAnUnfinishedBuildingRefundsTheWorldTablesFraction)
{
    // Row 45 of the world table holds the fraction.
    const std::vector<VHDTRecords::VHWorldTableEntry> kept = gWorldTable.mEntries;
    // The table is cut or grown to end exactly at the refund row. It is global, so the copy above
    // is put back at the end; the loop uses only EXPECT checks, which do not return early and skip
    // that.
    gWorldTable.mEntries.resize(kVHWorldRowDeleteRefund + 1);
    gWorldTable.mEntries[kVHWorldRowDeleteRefund].mFloatValue = 0.5f;
    NodeTree tree(mWorld.Player(1));
    CostsFourHundred(tree, 2021, kFixtureHouse);
    CostsFourHundred(tree, 2022, kFixtureDropFarm);
    struct Case
    {
        long mType;
        bool mPaid;
        bool mBuilt;
        int64_t mRefund;
    };
    // Only the paid, unfinished house gives money back: 400 * 0.5 = 200. A finished or unpaid one
    // gives nothing, and neither does the drop farm, although it is paid for and unfinished.
    const Case cases[] = {
        {kFixtureHouse, true, false, 200},
        {kFixtureHouse, true, true, 0},
        {kFixtureHouse, false, false, 0},
        {kFixtureDropFarm, true, false, 0},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const building = mWorld.Unit(c.mType, 1, 10, 10);
        building->mDeletable = true;
        building->mPaidFor = c.mPaid;
        building->mIsComplete = c.mBuilt;
        // Read anew each round, since the refund of an earlier row stays in the player's
        // resources.
        const int64_t before = mWorld.Player(1)->mResources[kVHFirstCostResource];
        mWorld.Select(1, {building});
        VHMKillUnit order(0);
        mWorld.Run(order);
        EXPECT_FALSE(IsAlive(building)) << c.mType;
        EXPECT_EQ(mWorld.Player(1)->mResources[kVHFirstCostResource] - before, c.mRefund)
            << c.mType << " " << c.mPaid << " " << c.mBuilt;
    }
    gWorldTable.mEntries = kept;
}

} // namespace

namespace {

using VHDbDataRoot::kFixtureAirplane;
using VHDbDataRoot::kFixtureAirport;

// The goals of the unit's queue.
std::vector<VHUnitGoal*> QueueOf(const VHComplexUnit* unit, unsigned long queue)
{
    // Copies only the pointers, so that tests can index and collect them; the goals still belong
    // to the unit's queue.
    const VHGoalSequence& goals = unit->GetQueueGoals(queue);
    return std::vector<VHUnitGoal*>(goals.begin(), goals.end());
}

// Airports keep their rally goals in queues 1 to 3, airplanes in queues 0 and 1; every queue of
// every selected unit holds a copy of its own.
TEST(VHMAirRallyTest, AirportsAndAirplanesFillTheirOwnRallyQueues)
{
    OrderWorld world(32, true);
    // Four queues each, 0 to 3, so all three rally queues exist and queue 0 can be checked to stay
    // empty.
    VHComplexUnit* const airports[] = {
        world.mWorld.Make(kFixtureAirport, 1, OrderWorld::At(4.5f), OrderWorld::At(4.5f), true, 4),
        world.mWorld.Make(kFixtureAirport, 1, OrderWorld::At(12.5f), OrderWorld::At(4.5f), true,
                          4)};
    world.Select(1, {airports[0], airports[1]});
    const int32_t airport = static_cast<int32_t>(OrderWorld::Id(airports[0]));
    VHMSetRallyGoal first(OrderWorld::At(8.5f), OrderWorld::At(12.5f), -1, airport, 0);
    world.Run(first);
    VHMSetRallyGoal appended(OrderWorld::At(9.5f), OrderWorld::At(12.5f), -1, airport, 1);
    world.Run(appended);
    std::vector<VHUnitGoal*> seen;
    for (VHComplexUnit* const unit : airports) {
        EXPECT_TRUE(QueueOf(unit, 0).empty());
        for (unsigned long queue = 1; queue <= 3; ++queue) {
            const std::vector<VHUnitGoal*> goals = QueueOf(unit, queue);
            ASSERT_EQ(goals.size(), 2u) << queue;
            EXPECT_EQ(static_cast<VHUGLocation*>(goals[1])->mLocation.x, OrderWorld::At(9.5f));
            // Gathers the goals of both airports: 2 airports * 3 queues * 2 goals make 12
            // pointers.
            seen.insert(seen.end(), goals.begin(), goals.end());
        }
    }
    // Sorting brings equal pointers next to each other, so finding no equal neighbours proves that
    // no goal object is shared between queues or airports.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    // Without append the queues start again.
    world.Run(first);
    for (VHComplexUnit* const unit : airports) {
        for (unsigned long queue = 1; queue <= 3; ++queue)
            EXPECT_EQ(QueueOf(unit, queue).size(), 1u) << queue;
    }

    VHComplexUnit* const planes[] = {world.mWorld.Make(kFixtureAirplane, 1, OrderWorld::At(6.5f),
                                                       OrderWorld::At(16.5f), true, 2),
                                     world.mWorld.Make(kFixtureAirplane, 1, OrderWorld::At(8.5f),
                                                       OrderWorld::At(16.5f), true, 2)};
    // The choice of queues 0 and 1 depends on this role, so the test stops here if the fixture
    // class lacks it.
    ASSERT_TRUE(planes[0]->mUnitClass->HasRole(kVHRoleAirplane));
    // Flying planes: an idle one would take off at once, which the fixture's ground cannot serve.
    for (VHComplexUnit* const plane : planes)
        plane->StartAction(kVHActionPrepareToMove);
    world.Select(1, {planes[0], planes[1]});
    // The second plane is the rallier this time; the first must still get its goals from being
    // selected.
    VHMSetRallyGoal planeRally(OrderWorld::At(20.5f), OrderWorld::At(20.5f), -1,
                               static_cast<int32_t>(OrderWorld::Id(planes[1])), 0);
    world.Run(planeRally);
    for (VHComplexUnit* const unit : planes) {
        for (unsigned long queue = 0; queue <= 1; ++queue) {
            const std::vector<VHUnitGoal*> goals = QueueOf(unit, queue);
            ASSERT_EQ(goals.size(), 1u) << queue;
            EXPECT_EQ(goals[0]->GetKind(), kVHGoalLocation);
        }
        EXPECT_NE(QueueOf(unit, 0)[0], QueueOf(unit, 1)[0]);
        // The rally order fills the queues but leaves the running action as it was.
        EXPECT_EQ(unit->GetActionID(), kVHActionPrepareToMove);
    }
}

// A mod may give a unit type fewer goal queues than its rally goals name: the goals go only into
// the queues the unit has.
TEST(VHMAirRallyTest, RallyGoalsGoOnlyIntoTheQueuesAUnitHas)
{
    OrderWorld world(32, true);
    // Airport rally goals name queues 1 to 3, but this airport has only 0 and 1; the plane's name
    // 0 and 1, and it has only 0. Goals for the other queues have to be dropped without writing
    // past the end.
    VHComplexUnit* const airport =
        world.mWorld.Make(kFixtureAirport, 1, OrderWorld::At(4.5f), OrderWorld::At(4.5f), true, 2);
    VHComplexUnit* const plane = world.mWorld.Make(kFixtureAirplane, 1, OrderWorld::At(6.5f),
                                                   OrderWorld::At(16.5f), true, 1);
    for (VHComplexUnit* const rallier : {airport, plane}) {
        world.Select(1, {rallier});
        VHMSetRallyGoal order(OrderWorld::At(8.5f), OrderWorld::At(12.5f), -1,
                              static_cast<int32_t>(OrderWorld::Id(rallier)), 0);
        world.Run(order);
        // Looks at the one rally queue each unit does have: 1 for the airport, 0 for the plane.
        EXPECT_EQ(QueueOf(rallier, rallier == airport ? 1 : 0).size(), 1u);
    }
    // The counts are checked after the orders, so they also show that no queue was added to make
    // room for the extra goals.
    ASSERT_EQ(airport->GetNumGoalQueues(), 2u);
    ASSERT_EQ(plane->GetNumGoalQueues(), 1u);
}

} // namespace
