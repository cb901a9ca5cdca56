/*
 * Builds a small world of fixture units, selects some of them for a player, runs an order message
 * and then reads what the order left behind: the goals in the units' queues, the player's active
 * and patrol groups, and the number of random draws. The selection has to be made before the order
 * runs, because the messages carry a target or a point but not the units. The draw count adds up
 * over a test, so an expected count includes the draws of earlier orders. The last part plays a
 * fixed script for two players twice and compares checksums, draws and generator state.
 */
#include "VHMMovementOrders.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <vector>

#include "VHMGroupMessages.h"
#include "VHOrderTestSupport.h"
#include "VHUGAttackUnit.h"
#include "VHUGExplore.h"
#include "VHUGLocation.h"
#include "VHUGPatrol.h"
#include "VHUnitGoal.h"

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureGunship;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::LastOrder;
using VHOrderTest::OrderWorld;

namespace {

// Gives null both when the unit has no order and when its last order is of another kind; the kind
// check is what makes the static_cast valid.
VHUGLocation* MoveOf(const VHComplexUnit* unit)
{
    VHUnitGoal* const goal = LastOrder(unit);
    return goal != nullptr && goal->GetKind() == kVHGoalLocation ? static_cast<VHUGLocation*>(goal)
                                                                 : nullptr;
}

// GoogleTest builds a new fixture object for each test, so units, groups and the draw count start
// fresh every time.
class VHMMovementOrdersTest : public ::testing::Test
{
protected:
    OrderWorld mWorld;
};

TEST_F(VHMMovementOrdersTest, AMixedSelectionMovesAsOneGroupPerDomainAirFirst)
{
    VHComplexUnit* const land[] = {mWorld.Unit(kFixtureSoldier, 1, 4, 4),
                                   mWorld.Unit(kFixtureArcher, 1, 5, 4),
                                   mWorld.Unit(kFixtureCitizen, 1, 6, 4)};
    VHComplexUnit* const air[] = {mWorld.Unit(kFixtureGunship, 1, 4, 6),
                                  mWorld.Unit(kFixtureGunship, 1, 5, 6)};
    // Land and air units are interleaved on purpose: the split has to keep the selection's order
    // inside each group, and the air group has to come first although a land unit leads the
    // selection.
    mWorld.Select(1, {land[0], air[0], land[1], air[1], land[2]});
    VHMPathTo order(OrderWorld::At(10.5f), OrderWorld::At(12.5f), 0);
    order.mForcedMove = 1;
    order.mUseGroupMovement = 1;
    mWorld.Run(order);

    const std::vector<VHActiveGroup*>& groups = mWorld.Player(1)->mActiveGroups;
    // Fatal, because the lines below index both groups.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->mUnits, (std::vector<VHComplexUnit*>{air[0], air[1]}));
    EXPECT_EQ(groups[1]->mUnits, (std::vector<VHComplexUnit*>{land[0], land[1], land[2]}));
    ASSERT_NE(groups[0]->GetGoal(), groups[1]->GetGoal());
    for (VHActiveGroup* const group : groups) {
        EXPECT_EQ(group->mAction, kVHActionPrepareToMove);
        for (VHComplexUnit* const unit : group->mUnits) {
            EXPECT_EQ(unit->mActiveGroup, group);
            VHUGLocation* const move = MoveOf(unit);
            ASSERT_NE(move, nullptr);
            // The group holds a goal object of its own; a member must not share it, since each
            // member's location differs by its slot.
            EXPECT_NE(move, group->GetGoal());
            // Each member's goal is its slot of the formation at the point; the group moves
            // together.
            EXPECT_LT(std::fabs(move->mLocation.x - OrderWorld::At(10.5f)), 3.0f);
            EXPECT_LT(std::fabs(move->mLocation.y - OrderWorld::At(12.5f)), 3.0f);
            EXPECT_TRUE(move->mForcedMove);
            EXPECT_TRUE(group->mUseGroupSpeed);
            EXPECT_TRUE(move->IsPlayerInitiated());
        }
    }
    // One acknowledgement draw per group; the other player's units are untouched.
    EXPECT_EQ(mWorld.Draws(), 2);
    EXPECT_TRUE(mWorld.Player(2)->mActiveGroups.empty());
}

// One soldier serves all the cases. The orders are sent with a queue flag of 0, so each replaces
// the goal of the case before and MoveOf reads the current one.
TEST_F(VHMMovementOrdersTest, PathToChoosesItsDestinationTile)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 4, 4);
    // Present only to block the ground of the second case. The soldier stands at 4, 4, so the
    // nearest tile of the footprint is on its low side and a click at 11.5 becomes 10.5 on both
    // axes.
    VHComplexUnit* const barracks = mWorld.Unit(kFixtureBarracks, 2, 10, 10);
    struct Case
    {
        const char* mName;
        float mX;
        float mY;
        // A negative value marks a case without an exact expected point; the loop then checks only
        // that the result is a tile of the map and lies at a tile's centre.
        float mToX;
        float mToY;
    };
    const Case cases[] = {
        {"open ground keeps the point", OrderWorld::At(7.25f), OrderWorld::At(8.75f),
         OrderWorld::At(7.25f), OrderWorld::At(8.75f)},
        {"a blocked footprint gives its tile nearest the first unit", OrderWorld::At(11.5f),
         OrderWorld::At(11.5f), OrderWorld::At(10.5f), OrderWorld::At(10.5f)},
        {"past the map's corner: the nearest tile's centre", -40.0f, -40.0f, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        mWorld.Select(1, {soldier});
        VHMPathTo order(c.mX, c.mY, 0);
        mWorld.Run(order);
        VHUGLocation* const move = MoveOf(soldier);
        ASSERT_NE(move, nullptr) << c.mName;
        if (c.mToX >= 0.0f) {
            // Running the order writes the chosen destination back into its own mX and mY, so the
            // message itself shows the result.
            EXPECT_EQ(order.mX, c.mToX) << c.mName;
            EXPECT_EQ(order.mY, c.mToY) << c.mName;
        } else {
            // A tile of the map, at its centre.
            EXPECT_NE(mWorld.mWorld.mWorld.GetMap()->GetTile(static_cast<long>(order.mX),
                                                             static_cast<long>(order.mY)),
                      nullptr);
            // The cast drops the fraction, so a centre such as 3.5 leaves 3.5 - 3 = 0.5. A
            // coordinate of -0.5 would leave -0.5 and fail.
            EXPECT_EQ(order.mX - static_cast<float>(static_cast<long>(order.mX)), 0.5f);
        }
        // With a single unit there is no formation offset: the goal matches the order's point
        // exactly, unlike the 3.0 tolerance needed for a group.
        EXPECT_EQ(move->mLocation.x, order.mX) << c.mName;
        EXPECT_EQ(move->mLocation.y, order.mY) << c.mName;
        EXPECT_GE(move->mLocation.z, 0.0f) << c.mName;
    }
    (void)barracks;
}

// The third constructor argument decides between adding and replacing: 0 then 1 leaves two goals,
// and a further 0 drops both and leaves one.
TEST_F(VHMMovementOrdersTest, QueuedMovesGoBehindTheUnitsGoals)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 4, 4);
    mWorld.Select(1, {soldier});
    VHMPathTo first(OrderWorld::At(6.5f), OrderWorld::At(6.5f), 0);
    mWorld.Run(first);
    VHMPathTo queued(OrderWorld::At(8.5f), OrderWorld::At(8.5f), 1);
    mWorld.Run(queued);
    ASSERT_EQ(soldier->GetQueueGoals(0).size(), 2u);
    VHMPathTo replacing(OrderWorld::At(9.5f), OrderWorld::At(9.5f), 0);
    mWorld.Run(replacing);
    ASSERT_EQ(soldier->GetQueueGoals(0).size(), 1u);
    // The count alone could not tell which goal survived; the location shows that it is the
    // newest.
    EXPECT_EQ(MoveOf(soldier)->mLocation.x, OrderWorld::At(9.5f));
}

// Each case runs an order that is refused or finds no suitable unit. Such an order must not touch
// the random generator, since a draw made for nothing would shift the results of later ones.
TEST_F(VHMMovementOrdersTest, OrdersThatFindNothingToDoDrawNothing)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 4, 4);
    VHComplexUnit* const house = mWorld.Unit(kFixtureHouse, 1, 8, 8);
    VHComplexUnit* const enemy = mWorld.Unit(kFixtureSoldier, 2, 9, 4);
    struct Case
    {
        const char* mName;
        std::vector<VHComplexUnit*> mSelection;
        // Deferred so that the loop can set the case's selection first; the lambdas capture by
        // reference and run while the units above are still in scope.
        std::function<void()> mRun;
    };
    const Case cases[] = {
        {"attack a dead unit",
         {soldier},
         [&] {
             // The unit is dead only while this order runs. Its hit points are put back afterwards
             // because a later case needs it as a living target.
             enemy->mHitPoints = 0;
             VHMAttackUnit order(OrderWorld::Id(enemy));
             mWorld.Run(order);
             enemy->mHitPoints = 100;
         }},
        {"attack a unit that does not exist",
         {soldier},
         [&] {
             VHMAttackUnit order(0x01FFFFFFu);
             mWorld.Run(order);
         }},
        {"attack with nothing selected",
         {},
         [&] {
             VHMAttackUnit order(OrderWorld::Id(enemy));
             mWorld.Run(order);
         }},
        {"move from a slot without a player",
         {soldier},
         [&] {
             VHMPathTo order(OrderWorld::At(5.5f), OrderWorld::At(5.5f), 0);
             // Run takes the sending player as an argument, so this case sets the slot by hand and
             // calls Execute directly.
             order.mSenderSlot = 40;
             order.Execute();
         }},
        {"explore with only buildings",
         {house},
         [&] {
             VHMExplore order;
             mWorld.Run(order);
         }},
        {"attack the ground without ground attackers",
         {soldier},
         [&] {
             VHMAttackGround order(OrderWorld::At(6.0f), OrderWorld::At(6.0f));
             mWorld.Run(order);
         }},
        {"patrol to the nearest town without one",
         {soldier},
         [&] {
             // The all-bits value is not a unit's id here; it asks for the nearest town, and this
             // world has none.
             VHMPatrol order(kVHMAllBits);
             mWorld.Run(order);
         }},
    };
    for (const Case& c : cases) {
        mWorld.Select(1, c.mSelection);
        c.mRun();
        // Neither the draws nor the goals are reset between cases, so the checks also cover the
        // cases already run, and the first name reported is the one to look at.
        EXPECT_EQ(mWorld.Draws(), 0) << c.mName;
        EXPECT_TRUE(soldier->GetQueueGoals(0).empty()) << c.mName;
        EXPECT_TRUE(house->GetQueueGoals(0).empty()) << c.mName;
    }
}

// Runs three orders on one selection. Units that cannot carry out an order keep whatever goal they
// had, so the expected goals after each step depend on the steps before it.
TEST_F(VHMMovementOrdersTest, AttacksAndExploresGiveTheirGoalsToTheSuitedUnits)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 4, 4);
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 5, 4);
    VHComplexUnit* const helicopter = mWorld.Unit(kFixtureGunship, 1, 6, 4);
    VHComplexUnit* const enemy = mWorld.Unit(kFixtureSoldier, 2, 12, 4);
    mWorld.Select(1, {soldier, citizen, helicopter});
    // The attackers can hurt the enemy; the citizen cannot fight and takes no order.
    VHUnitTest::CombatTables tables;
    VHMAttackUnit attack(OrderWorld::Id(enemy), 0);
    mWorld.Run(attack);
    ASSERT_NE(LastOrder(soldier), nullptr);
    EXPECT_EQ(LastOrder(soldier)->GetKind(), kVHGoalAttackUnit);
    EXPECT_EQ(LastOrder(soldier)->GetTargetUnit(), enemy);
    EXPECT_EQ(LastOrder(citizen), nullptr);
    // The helicopter has no attack value: it cannot fight a unit and leaves the air group empty,
    // which draws no acknowledgement.
    EXPECT_EQ(LastOrder(helicopter), nullptr);
    // Only the land group gets an order here, hence one draw for three selected units.
    EXPECT_EQ(mWorld.Draws(), 1);
    // Only the helicopter attacks the ground; the ground point keeps its place.
    VHMAttackGround ground(OrderWorld::At(7.5f), OrderWorld::At(9.5f));
    mWorld.Run(ground);
    EXPECT_EQ(LastOrder(helicopter)->GetKind(), kVHGoalAttackGround);
    // The soldier is still selected but cannot attack the ground, so its earlier attack goal stays
    // in place.
    EXPECT_EQ(LastOrder(soldier)->GetKind(), kVHGoalAttackUnit);
    GE3DPoint point;
    LastOrder(helicopter)->GetGoalLocation(point);
    EXPECT_EQ(point.x, OrderWorld::At(7.5f));
    EXPECT_GE(point.z, 0.0f);
    EXPECT_EQ(mWorld.Draws(), 2);
    // Exploring takes the mobile units, slowest first within each group.
    VHMExplore explore;
    mWorld.Run(explore);
    for (VHComplexUnit* const unit : {soldier, citizen, helicopter})
        EXPECT_EQ(LastOrder(unit)->GetKind(), kVHGoalExplore);
    // Groups are made with air first, so the land group is the last one in the list.
    const VHActiveGroup* const land = mWorld.Player(1)->mActiveGroups.back();
    EXPECT_EQ(land->mAction, kVHActionExplore);
    EXPECT_EQ(land->mUnits, (std::vector<VHComplexUnit*>{soldier, citizen}));
    // The count goes from 2 to 4 because exploring forms two groups, the helicopter's and the land
    // units', with one draw for each.
    EXPECT_EQ(mWorld.Draws(), 4);
}

// Follows one route from its creation to its extension, then starts a second. The parts build on
// each other, since the selection and the goals carry over.
TEST_F(VHMMovementOrdersTest, PatrolPointsMakeRoutesThatUnitsJoin)
{
    VHPlayer* const player = mWorld.Player(1);
    // With nothing selected a new route of one point goes to the sender.
    mWorld.Select(1, {});
    VHMAddPatrolPoint point(OrderWorld::At(8.5f), OrderWorld::At(8.5f));
    mWorld.Run(point);
    ASSERT_EQ(player->mPatrolGroups.size(), 1u);
    VHPPatrolGroup* const route = player->mPatrolGroups[0];
    ASSERT_EQ(route->mPoints.size(), 1u);
    // The order leaves the new point's unit pending. These two calls bring it into the world
    // before it is named by its id as a patrol target.
    player->AddPendingUnits(false, true);
    mWorld.mWorld.mWorld.FlushQueuedPlacements();
    VHComplexUnit* const marker = route->mPoints[0];

    // A soldier ordered to patrol at the marker joins its route.
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 4, 4);
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 5, 4);
    mWorld.Select(1, {soldier, citizen});
    VHMPatrol patrol(OrderWorld::Id(marker));
    mWorld.Run(patrol);
    for (VHComplexUnit* const unit : {soldier, citizen}) {
        VHUGPatrol* const goal = VHAsPatrolGoal(LastOrder(unit));
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->GetPatrolGroup(), route);
        // Each unit's goal starts one point behind, so that its first step leads to the marker.
        EXPECT_EQ(VHSimulation().GetNextPatrolPoint(route, goal->GetCurrentPatrolPoint()), marker);
    }
    EXPECT_EQ(player->mActiveGroups.size(), 1u);
    // Further points of a patrolling selection extend the route its first unit walks.
    VHMAddPatrolPoint second(OrderWorld::At(12.5f), OrderWorld::At(8.5f));
    mWorld.Run(second);
    // The selection is still the soldier and the citizen, both walking the route, so the new point
    // is appended to it and no second route appears.
    EXPECT_EQ(route->mPoints.size(), 2u);
    EXPECT_EQ(player->mPatrolGroups.size(), 1u);

    // A new selection gets a route of its own: citizens do not patrol.
    VHComplexUnit* const archer = mWorld.Unit(kFixtureArcher, 1, 6, 4);
    mWorld.Select(1, {citizen, archer});
    // The citizen leads this selection and still walks the first route. Without clearing its goals
    // the new point would extend that route, and the last check could not tell an old goal from a
    // new one.
    citizen->ClearGoalQueue(0);
    citizen->RefreshGoals();
    VHMAddPatrolPoint fresh(OrderWorld::At(3.5f), OrderWorld::At(12.5f));
    mWorld.Run(fresh);
    // Fatal, because the new route is read at index 1, behind the first.
    ASSERT_EQ(player->mPatrolGroups.size(), 2u);
    VHUGPatrol* const own = VHAsPatrolGoal(LastOrder(archer));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetPatrolGroup(), player->mPatrolGroups[1]);
    EXPECT_EQ(own->GetPatrolGroup()->mPoints.size(), 1u);
    EXPECT_EQ(LastOrder(citizen), nullptr);
}

} // namespace

namespace {

// Two players' orders in a fixed script: the units' checksums, the draws made and the generator's
// state at the end.
std::vector<uint64_t> PlayScript()
{
    // The goal counter and the patrol ids are static and outlive a world. Both are reset before
    // the world is built, or the second run would number its goals and routes differently.
    VHUnitGoal::sGoalCounter = 0;
    VHPPatrolGroup::ResetIDs();
    OrderWorld world;
    // Indexed by player number, 1 and 2; entry 0 stays empty.
    std::vector<VHComplexUnit*> units[3];
    for (long player = 1; player <= 2; ++player) {
        for (long i = 0; i < 4; ++i) {
            // Each player gets two soldiers, a citizen and a gunship, in that order; the indices
            // used below rely on it.
            const long type = i == 3 ? kFixtureGunship : i == 2 ? kFixtureCitizen : kFixtureSoldier;
            units[player].push_back(world.Unit(type, player, 3 + i, player == 1 ? 3 : 20));
        }
    }
    for (long round = 0; round < 3; ++round) {
        for (long player = 1; player <= 2; ++player) {
            // Maps 1 to 2 and 2 to 1.
            const long other = 3 - player;
            world.Select(player, units[player]);
            // The x position moves on by one each round (8.5, 9.5, 10.5), and only the third round
            // queues its move behind the existing goals.
            VHMPathTo move(OrderWorld::At(8.5f + static_cast<float>(round)), OrderWorld::At(10.5f),
                           round == 2 ? 1 : 0);
            world.Run(move, player);
            VHMAttackUnit attack(OrderWorld::Id(units[other][static_cast<size_t>(round)]), 1);
            world.Run(attack, player);
            VHMExplore explore;
            world.Select(player, {units[player][1], units[player][3]});
            world.Run(explore, player);
            VHMAddPatrolPoint point(OrderWorld::At(5.5f),
                                    OrderWorld::At(5.5f + static_cast<float>(round)));
            world.Run(point, player);
            VHMStopActiveGroup stop;
            world.Select(player, {units[player][0]});
            world.Run(stop, player);
        }
    }
    std::vector<uint64_t> state;
    for (RTSUnit* const unit : world.mWorld.Sorted()) {
        // Units that are not VHComplexUnit are skipped, as the checksum is read through that type.
        if (VHComplexUnit* const complex = dynamic_cast<VHComplexUnit*>(unit))
            state.push_back(complex->GetChecksum(0));
    }
    state.push_back(static_cast<uint64_t>(world.mSimulation.mDraws));
    // Equal draw counts do not prove equal sequences; the generator's final state does more to
    // show that both runs drew alike.
    state.push_back(world.mSimulation.mRandom.mState);
    return state;
}

TEST(VHOrderDeterminismTest, AScriptedSequenceOfOrdersRunTwiceLeavesEqualUnits)
{
    const std::vector<uint64_t> first = PlayScript();
    // Eight units plus the draw count and the generator state make ten. The lower bound keeps the
    // comparison from passing on two nearly empty lists.
    EXPECT_GE(first.size(), 10u);
    EXPECT_EQ(PlayScript(), first);
}

} // namespace
