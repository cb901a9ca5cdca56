// Two runs of one script of construction, transport, research and unit control orders for two
// players give the same units, goals and draws after every order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VHMConstructionOrders.h"
#include "VHMMovementOrders.h"
#include "VHMResearchOrders.h"
#include "VHMTransportOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHOrderTestSupport.h"
#include "VHUnitGoal.h"

using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureCargoTransport;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureGarrisoner;
using VHDbDataRoot::kFixtureGarrisonHall;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::NodeTree;
using VHOrderTest::OrderWorld;
using VHOrderTest::State;

namespace {

// Plays the script in a fresh world and returns one snapshot after each stage, so that a
// difference can be traced to the stage that caused it.
std::vector<std::vector<uint64_t>> RunScript()
{
    // Goals are numbered from a counter that a game saves and restores; both runs start it alike.
    VHUnitGoal::sGoalCounter = 0;
    OrderWorld world(32, false, true);
    NodeTree tree(world.Player(1));
    // Has to precede the research order below, which names the same number, 2001.
    tree.Add(2001, 4, kFixtureSoldier, {kFixtureBarracks});
    std::vector<std::vector<uint64_t>> states;
    VHComplexUnit* const barracks = world.Unit(kFixtureBarracks, 1, 4, 4);
    // Set by hand, since no construction runs in this script and the barracks is to research and
    // hold rally goals.
    barracks->mIsComplete = true;
    VHComplexUnit* const transport = world.Unit(kFixtureCargoTransport, 1, 10, 10);
    VHComplexUnit* const riders[] = {world.Unit(kFixtureGarrisoner, 1, 11, 10),
                                     world.Unit(kFixtureGarrisoner, 1, 11, 11)};
    VHComplexUnit* const citizen = world.Unit(kFixtureCitizen, 1, 3, 12);
    VHComplexUnit* const hall = world.Unit(kFixtureGarrisonHall, 2, 18, 18);
    VHComplexUnit* const guards[] = {world.Unit(kFixtureGarrisoner, 2, 16, 16),
                                     world.Unit(kFixtureSoldier, 2, 15, 16)};
    VHComplexUnit* const enemy = world.Unit(kFixtureSoldier, 2, 20, 4);
    // The rally order takes signed ids so that -1 can mean no target unit, as in the first rally
    // below.
    const int32_t rallier = static_cast<int32_t>(OrderWorld::Id(barracks));

    world.Select(1, {barracks});
    VHMResearchTechnology research(OrderWorld::Id(barracks), 2001, 1);
    world.Run(research, 1);
    VHMSetRallyGoal rally(OrderWorld::At(6.5f), OrderWorld::At(6.5f), -1, rallier, 0);
    world.Run(rally, 1);
    VHMSetRallyGoal attack(OrderWorld::At(20.5f), OrderWorld::At(4.5f),
                           static_cast<int32_t>(OrderWorld::Id(enemy)), rallier, 1);
    world.Run(attack, 1);
    states.push_back(State(world));

    // The transport is part of its own selection and a citizen is mixed in, so loading has to sort
    // out who boards the same way in both runs.
    world.Select(1, {transport, riders[0], riders[1], citizen});
    VHMLoadTransport load(OrderWorld::Id(transport), kVHMAllBits, 0);
    world.Run(load, 1);
    states.push_back(State(world));
    VHMUnloadTransport unload(-1, static_cast<int32_t>(OrderWorld::Tile(20)),
                              static_cast<int32_t>(OrderWorld::Tile(20)));
    world.Run(unload, 1);
    states.push_back(State(world));

    world.Select(2, {guards[0], guards[1]});
    VHMLoadGarrison garrison(OrderWorld::Id(hall), 0, 0);
    world.Run(garrison, 2);
    VHMBuildWall wall(OrderWorld::At(2.0f), OrderWorld::At(20.0f), OrderWorld::At(8.0f),
                      OrderWorld::At(20.0f), 2001, 2);
    world.Run(wall, 2);
    VHMLockUnlock lock(1);
    world.Run(lock, 2);
    // One snapshot covers the garrison, wall and lock orders together; a difference at index 3 may
    // come from any of the three.
    states.push_back(State(world));

    world.Select(2, {guards[1]});
    VHMKillUnit kill(0);
    world.Run(kill, 2);
    // A forged removal of the other player's units changes nothing.
    world.Select(1, {enemy});
    // Player 1's selection holds only a soldier of player 2 here.
    VHMDisband disband;
    world.Run(disband, 1);
    states.push_back(State(world));
    return states;
}

TEST(VHMOrderFamiliesDeterminismTest, TwoRunsOfTheScriptAgreeAfterEveryOrder)
{
    const std::vector<std::vector<uint64_t>> first = RunScript();
    const std::vector<std::vector<uint64_t>> second = RunScript();
    // Fatal, because the loop uses the first list's size to index both.
    ASSERT_EQ(first.size(), second.size());
    // The printed index names the stage: 0 research and rally, 1 load, 2 unload, 3 player 2's
    // garrison, wall and lock, 4 kill and disband.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << i;
}

} // namespace
