#include "VHMTransportOrders.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHFormation.h"
#include "VHMMovementOrders.h"
#include "VHMap.h"
#include "VHWorld.h"
#include "VHOrderTestSupport.h"
#include "VHPPlayerEvent.h"
#include "VHUGLoadContainer.h"
#include "VHUGLocation.h"
#include "VHUGUnloadTransport.h"
#include "VHUnitHelpers.h"

using VHDbDataRoot::kFixtureCargoTransport;
using VHDbDataRoot::kFixtureFortress;
using VHDbDataRoot::kFixtureGarrisoner;
using VHDbDataRoot::kFixtureGarrisonHall;
using VHDbDataRoot::kFixtureHeldAirplane;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::LastOrder;
using VHOrderTest::OrderWorld;

namespace {

class VHMTransportOrdersTest : public ::testing::Test
{
protected:
    VHMTransportOrdersTest() : mWorld(32, false, true) {}

    // The text ids of the player's alerts, newest first.
    std::vector<int64_t> Alerts(long player) const
    {
        std::vector<int64_t> texts;
        for (const VHPPlayerEvent* const event : mWorld.Player(player)->mEvents.GetEvents())
            texts.push_back(event->mTextID);
        return texts;
    }
    static uint8_t KindOf(const VHComplexUnit* unit)
    {
        const VHUnitGoal* const goal = LastOrder(unit);
        return goal != nullptr ? goal->GetKind() : 0;
    }

    OrderWorld mWorld;
};

TEST_F(VHMTransportOrdersTest, TheTransportIsNeverItsOwnPassengerAndOthersOnlyTheSendersUnits)
{
    VHComplexUnit* const transport = mWorld.Unit(kFixtureCargoTransport, 1, 6, 6);
    VHComplexUnit* const passenger = mWorld.Unit(kFixtureGarrisoner, 1, 7, 6);
    VHComplexUnit* const foreign = mWorld.Unit(kFixtureGarrisoner, 2, 8, 6);
    mWorld.Select(1, {transport, passenger, foreign});
    VHMLoadTransport order(OrderWorld::Id(transport), kVHMAllBits, 0);
    mWorld.Run(order);
    ASSERT_EQ(KindOf(transport), kVHGoalLoadTransport);
    const VHUGLoadContainer* const goal =
        static_cast<const VHUGLoadContainer*>(LastOrder(transport));
    EXPECT_FALSE(goal->HasUnit(transport));
    EXPECT_FALSE(goal->HasUnit(foreign));
    EXPECT_EQ(KindOf(foreign), 0);
    if (goal->HasUnit(passenger)) {
        EXPECT_EQ(KindOf(passenger), kVHGoalLoadTransport);
        EXPECT_NE(LastOrder(passenger), LastOrder(transport));
    }
    // A forged single passenger of another player boards nothing.
    VHMLoadTransport forged(OrderWorld::Id(transport), OrderWorld::Id(foreign), 0);
    mWorld.Run(forged);
    EXPECT_FALSE(static_cast<const VHUGLoadContainer*>(LastOrder(transport))->HasUnit(foreign));
}

TEST_F(VHMTransportOrdersTest, ALoadingTransportTakesNewBoardersIntoItsGoal)
{
    VHComplexUnit* const transport = mWorld.Unit(kFixtureCargoTransport, 1, 6, 6);
    VHComplexUnit* const a = mWorld.Unit(kFixtureGarrisoner, 1, 7, 6);
    VHComplexUnit* const b = mWorld.Unit(kFixtureGarrisoner, 1, 7, 7);
    mWorld.Select(1, {a});
    VHMLoadTransport first(OrderWorld::Id(transport), kVHMAllBits, 0);
    mWorld.Run(first);
    VHUnitGoal* const goal = LastOrder(transport);
    ASSERT_NE(goal, nullptr);
    ASSERT_EQ(goal->GetKind(), kVHGoalLoadTransport);
    mWorld.Select(1, {b});
    VHMLoadTransport second(OrderWorld::Id(transport), kVHMAllBits, 0);
    mWorld.Run(second);
    // The same goal, now listing both.
    EXPECT_EQ(transport->mActiveGoal, goal);
    const VHUGLoadContainer* const loading = static_cast<const VHUGLoadContainer*>(goal);
    EXPECT_TRUE(loading->HasUnit(a));
    EXPECT_TRUE(loading->HasUnit(b));
    EXPECT_EQ(KindOf(b), kVHGoalLoadTransport);
}

TEST_F(VHMTransportOrdersTest, UnitsThatCannotBoardWalkToTheTransport)
{
    VHComplexUnit* const transport = mWorld.Unit(kFixtureCargoTransport, 1, 6, 6);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 12, 12);
    mWorld.Select(1, {soldier});
    VHMLoadTransport order(OrderWorld::Id(transport), kVHMAllBits, 0);
    mWorld.Run(order);
    if (KindOf(transport) == kVHGoalLoadTransport)
        GTEST_SKIP() << "the fixture's soldier boards this transport";
    // Nobody boards: the soldier walks to the transport's own tile.
    ASSERT_EQ(KindOf(soldier), kVHGoalLocation);
    const VHUGLocation* const walk = static_cast<const VHUGLocation*>(LastOrder(soldier));
    EXPECT_EQ(walk->mLocation.x, static_cast<float>(transport->mTileX));
    EXPECT_EQ(walk->mLocation.y, static_cast<float>(transport->mTileY));
}

TEST_F(VHMTransportOrdersTest, AGarrisonThatCannotBeTakenRaisesTheAlertAndWalkersStillWalk)
{
    VHComplexUnit* const hall = mWorld.Unit(kFixtureGarrisonHall, 1, 10, 10);
    VHComplexUnit* const entrant = mWorld.Unit(kFixtureGarrisoner, 1, 4, 4);
    VHComplexUnit* const walker = mWorld.Unit(kFixtureSoldier, 1, 5, 4);
    mWorld.Select(1, {entrant, walker});
    VHMLoadGarrison order(OrderWorld::Id(hall), 0, 0);
    mWorld.Run(order);
    // The hall's owner has no tech tree here, so its garrison upgrade cannot be carried out.
    EXPECT_EQ(KindOf(hall), 0);
    EXPECT_EQ(KindOf(entrant), 0);
    EXPECT_EQ(Alerts(1), (std::vector<int64_t>{kVHTextCannotGarrison}));
    ASSERT_EQ(KindOf(walker), kVHGoalLocation);
    EXPECT_EQ(static_cast<const VHUGLocation*>(LastOrder(walker))->mLocation.x,
              static_cast<float>(hall->mTileX));
    EXPECT_EQ(mWorld.Draws(), 0);
}

TEST_F(VHMTransportOrdersTest, ImmediateUnloadOfAnotherPlayersCarrierDoesNothing)
{
    VHComplexUnit* const transport = mWorld.Unit(kFixtureCargoTransport, 2, 6, 6);
    VHComplexUnit* const passenger = mWorld.Unit(kFixtureGarrisoner, 2, 7, 6);
    ASSERT_EQ(transport->LoadCargo(passenger, true, false), keseOK);
    VHMImmediateCargoUnload forged(OrderWorld::Id(transport), OrderWorld::Id(passenger), 0);
    mWorld.Run(forged, 1);
    EXPECT_TRUE(transport->HasCargo(passenger));
    VHMImmediateCargoUnload own(OrderWorld::Id(transport), OrderWorld::Id(passenger), 0);
    mWorld.Run(own, 2);
    EXPECT_EQ(transport->HasCargo(passenger), !Alerts(2).empty());
}

TEST_F(VHMTransportOrdersTest, UnloadingWithoutCargoMovesTheGroupToTheTile)
{
    VHComplexUnit* const transport = mWorld.Unit(kFixtureCargoTransport, 1, 6, 6);
    mWorld.Select(1, {transport});
    VHMUnloadTransport order(-1, static_cast<int32_t>(OrderWorld::Tile(12)),
                             static_cast<int32_t>(OrderWorld::Tile(12)));
    mWorld.Run(order);
    // An empty transport has nothing to put down: it moves there, with the move feedback, and no
    // alert (only a loaded transport that may not unload raises one).
    ASSERT_EQ(KindOf(transport), kVHGoalLocation);
    EXPECT_TRUE(Alerts(1).empty());
}

// An air transport and a ship, both loaded, in one selection: the air group and the sea group each
// look for their own carrier and unload (or move) by themselves.
TEST(VHMUnloadTwoCarriersTest, EachDomainsGroupUnloadsItsOwnCarrier)
{
    OrderWorld world(32, true, true);
    VHComplexUnit* const flyer = world.Unit(VHDbDataRoot::kFixtureHelicopterTransport, 1, 6, 6);
    VHComplexUnit* const ship = world.Unit(VHDbDataRoot::kFixtureCarrier, 1, 8, 6);
    VHComplexUnit* const riders[] = {world.Unit(kFixtureGarrisoner, 1, 7, 7),
                                     world.Unit(VHDbDataRoot::kFixtureCarrierPlane, 1, 9, 7)};
    ASSERT_EQ(flyer->LoadCargo(riders[0], true, false), keseOK);
    ASSERT_EQ(ship->LoadCargo(riders[1], true, false), keseOK);
    world.Select(1, {ship, flyer});
    const int32_t x = static_cast<int32_t>(OrderWorld::Tile(14));
    const int32_t y = static_cast<int32_t>(OrderWorld::Tile(14));
    VHMUnloadTransport order(-1, x, y);
    world.Run(order);
    // One group per domain, each holding its carrier alone.
    const std::vector<VHActiveGroup*>& groups = world.Player(1)->mActiveGroups;
    ASSERT_EQ(groups.size(), 2u);
    const VHActiveGroup* air = nullptr;
    const VHActiveGroup* sea = nullptr;
    for (const VHActiveGroup* const group : groups) {
        ASSERT_EQ(group->mUnits.size(), 1u);
        (group->mUnits[0] == flyer ? air : sea) = group;
    }
    ASSERT_NE(air, nullptr);
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->mUnits[0], ship);
    // The flyer may put down its rider on land: its group unloads, with the flyer as carrier.
    const VHUGUnloadTransport* const unload =
        dynamic_cast<const VHUGUnloadTransport*>(air->GetGoal());
    ASSERT_NE(unload, nullptr);
    EXPECT_EQ(unload->GetTransport(), flyer);
    // The ship may not unload on land: its group moves to the tile, and the one alert is its own.
    ASSERT_NE(sea->GetGoal(), nullptr);
    EXPECT_EQ(sea->GetGoal()->GetKind(), kVHGoalLocation);
    ASSERT_NE(LastOrder(ship), nullptr);
    ASSERT_EQ(LastOrder(ship)->GetKind(), kVHGoalLocation);
    EXPECT_EQ(static_cast<const VHUGLocation*>(LastOrder(ship))->mLocation.x,
              static_cast<float>(x));
    const auto& events = world.Player(1)->mEvents.GetEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->mTextID, kVHTextTransportCannotUnloadHere);
    EXPECT_EQ(events[0]->mX, x);
}

// Loaded transports ordered to unload move together into the group's formation at the tile
// (a loose line facing north, slots 0.8 apart): each loaded transport takes an unload goal of its
// own at its slot's tile, a transport whose slot lies on a cliff and the transport without cargo
// walk to their slots, and the order shows the unload feedback.
TEST_F(VHMTransportOrdersTest, LoadedTransportsUnloadAtTheirOwnSlotsAndTheOthersWalkToTheirSlots)
{
    VHOrderTest::RecordingGameLayer layer;
    std::vector<VHComplexUnit*> loaded;
    for (long y = 4; y <= 6; ++y) {
        loaded.push_back(mWorld.Unit(kFixtureCargoTransport, 1, 14, y));
        ASSERT_EQ(loaded.back()->LoadCargo(mWorld.Unit(kFixtureGarrisoner, 1, 16, y), true, false),
                  keseOK);
    }
    VHComplexUnit* const empty = mWorld.Unit(kFixtureCargoTransport, 1, 14, 7);
    std::vector<VHComplexUnit*> selection = loaded;
    selection.push_back(empty);
    mWorld.Select(1, selection);
    VHFormation* const formation = VHFormation::Create(kVHFormationLooseLine);
    mWorld.Player(1)->mSelectedGroup->SetFormation(formation);
    formation->Dereference();
    const long x = OrderWorld::Tile(14);
    const long y = OrderWorld::Tile(14);
    // Slot 1 lies a tile west of the unload tile: no one unloads onto the cliff there.
    gWorld->GetMap()->GetTileAtLocation(x - 1, y)->mTerrainType = kRTSTerrainCliff;
    VHMUnloadTransport order(-1, static_cast<int32_t>(x), static_cast<int32_t>(y));
    mWorld.Run(order);

    VHActiveGroup* const group = empty->mActiveGroup;
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->mUseGroupSpeed);
    // The tile column of each slot of the first row: 0, -0.8, +0.8, -1.6 from the tile's centre.
    const long columns[] = {x, x - 1, x + 1, x - 2};
    for (VHComplexUnit* const transport : selection) {
        ASSERT_GE(transport->mFormationSlot, 0);
        ASSERT_LT(transport->mFormationSlot, 4);
        const VHUnitGoal* const goal = LastOrder(transport);
        ASSERT_NE(goal, nullptr);
        EXPECT_TRUE(goal->mPathPlanned);
        if (transport != empty && transport->mFormationSlot != 1) {
            ASSERT_EQ(goal->GetKind(), kVHGoalUnloadTransport);
            const VHUGUnloadTransport* const unload = static_cast<const VHUGUnloadTransport*>(goal);
            EXPECT_EQ(unload->GetTransport(), transport);
            EXPECT_TRUE(unload->mPlayerInitiated);
            EXPECT_EQ(unload->mUnloadTile, U2DPoint<long>(columns[transport->mFormationSlot], y));
            continue;
        }
        ASSERT_EQ(goal->GetKind(), kVHGoalLocation);
        const VHUGLocation* const walk = static_cast<const VHUGLocation*>(goal);
        EXPECT_FALSE(walk->mPlayerInitiated);
        EXPECT_TRUE(walk->mForcedMove);
        EXPECT_FALSE(walk->mShouldFace);
        EXPECT_EQ(walk->mGroupPathState, 0);
        const float offsets[] = {0.0f, -0.8f, 0.8f, -1.6f};
        EXPECT_NEAR(walk->mLocation.x,
                    static_cast<float>(x) + 0.5f + offsets[transport->mFormationSlot], 0.001f);
        EXPECT_NEAR(walk->mLocation.y, static_cast<float>(y) + 0.5f, 0.001f);
    }
    ASSERT_EQ(layer.mCommands.size(), 1u);
    EXPECT_EQ(layer.mCommands[0].mGroup, group);
    EXPECT_EQ(layer.mCommands[0].mKind, 187);
    EXPECT_TRUE(Alerts(1).empty());
}

// An airplane parked in a carrier is not laid out: it gets the move queued in its order queue (and
// in its second queue, whose timer moves on by one, when its class has one) and leaves its group;
// the land unit ordered with it gets its slot in a group of its own.
TEST_F(VHMTransportOrdersTest, AParkedAirplaneGetsItsMoveQueuedAndLeavesItsGroup)
{
    VHComplexUnit* const carrier = mWorld.Unit(kFixtureFortress, 1, 3, 3);
    VHComplexUnit* const plane = mWorld.Unit(kFixtureHeldAirplane, 1, 6, 6);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 7, 6);
    VHSetCounted(plane->mTransport, carrier);
    const unsigned long queues = plane->GetNumGoalQueues() < 2 ? plane->GetNumGoalQueues() : 2;
    const int64_t timer = queues > 1 ? plane->mGoalQueues[1].mTimerLength : 0;
    mWorld.Select(1, {plane, soldier});
    VHMPathTo order(OrderWorld::At(14.5f), OrderWorld::At(14.5f), 0);
    mWorld.Run(order);

    EXPECT_EQ(plane->mActiveGroup, nullptr);
    const GE3DPoint at(OrderWorld::At(14.5f), OrderWorld::At(14.5f), 0.0f);
    for (unsigned long queue = 0; queue < queues; ++queue) {
        SCOPED_TRACE(queue);
        ASSERT_EQ(plane->GetQueueGoals(queue).size(), 1u);
        const VHUGLocation* const move = VHAsLocationGoal(plane->GetQueueGoals(queue).front());
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->mLocation.x, at.x);
        EXPECT_EQ(move->mLocation.y, at.y);
        EXPECT_TRUE(move->mPlayerInitiated);
        EXPECT_FALSE(move->mShouldFace);
        EXPECT_EQ(move->mGroupPathState, 0);
    }
    if (queues > 1) {
        EXPECT_EQ(plane->mGoalQueues[1].mTimerLength, timer + 1);
    }
    ASSERT_NE(soldier->mActiveGroup, nullptr);
    ASSERT_EQ(KindOf(soldier), kVHGoalLocation);
    EXPECT_TRUE(LastOrder(soldier)->mPathPlanned);
    VHSetCounted(plane->mTransport, static_cast<VHComplexUnit*>(nullptr));
}

} // namespace
