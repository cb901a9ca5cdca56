/*
 * Checks what a world does when players leave, are dropped, change slots or are replaced. A player
 * is found in two ways: by its slot, where 0 is the world's own player, and by its network slot,
 * which starts at 10 for slot 1 in these worlds. The moves keep the two in step, along with names,
 * the local player and the entries in the game options. Each test builds a fresh GameWorld, but
 * gLocalPlayerOut is global and outlives it.
 */
#include <gtest/gtest.h>

#include "VHPlayer.h"
#include "VHPlayerTestSupport.h"
#include "VHTechTree.h"
#include "VHWorldTestSupport.h"

namespace {

using namespace VHWorldTest;

// Counts the calls, so a test can tell that a removal ends the cinematic exactly once.
class CinematicScenario : public VHWorldScenarioManager
{
public:
    void EndCinematic() override { ++mEnded; }
    long mEnded = 0;
};

struct RemovalCase
{
    const char* name;
    bool scenarioGame;
    bool victorious;
    // False only for a scenario that was lost; the other three combinations open the map to the
    // leaving player.
    bool revealed;
};

class VHWorldRemovalTest : public ::testing::TestWithParam<RemovalCase>
{};

TEST_P(VHWorldRemovalTest, ALeavingPlayerIsMarkedOutAndSeesTheMapUnlessItLostAScenario)
{
    const RemovalCase& c = GetParam();
    DrivenClock clock;
    clock.mTime = 65000;
    GameWorld game(3);
    VHWorld& world = game.mWorld;
    CinematicScenario* const scenario = new CinematicScenario();
    world.SetScenarioManager(scenario);
    world.mGameOptions.mScenarioGame = c.scenarioGame;
    // Puts player 2 into a team first; without this the loop over the teams below would prove
    // nothing.
    world.RebuildTeams();
    world.RemovePlayerFromGame(c.victorious, 2);
    GamePlayer* const player = game.Player(2);
    EXPECT_TRUE(player->mOutOfGame);
    EXPECT_EQ(player->mWorldVisible, c.revealed);
    EXPECT_EQ(player->mLeftTime, 65000);
    // The options list has no entry for the world's own player, so slot 2 is at index 1.
    EXPECT_EQ(world.mGameOptions.mPlayers[1].mState, kVHGameOptionPlayerOut);
    EXPECT_EQ(world.mGameOptions.mPlayers[0].mState, 0);
    EXPECT_EQ(scenario->mEnded, 1);
    for (const VHTeam& team : world.mTeams)
        EXPECT_FALSE(team.ContainsPlayer(2));
    EXPECT_FALSE(gLocalPlayerOut); // not the local player
}

INSTANTIATE_TEST_SUITE_P(Cases, VHWorldRemovalTest,
                         ::testing::Values(RemovalCase{"ScenarioLost", true, false, false},
                                           RemovalCase{"ScenarioWon", true, true, true},
                                           RemovalCase{"GameLost", false, false, true},
                                           RemovalCase{"GameWon", false, true, true}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) {
                             return info.param.name;
                         });

TEST(VHWorldPlayersTest, TheLocalPlayerLeavingRedrawsTheMiniMap)
{
    VHPlayerTest::RecordingMiniMap miniMap;
    GameWorld game(2);
    // Only the current player's leaving sets the global mark and redraws the map; the removal test
    // above leaves slot 2 without that effect.
    game.mWorld.SetCurrentPlayer(game.Player(1));
    game.mWorld.RemovePlayerFromGame(false, 1);
    EXPECT_TRUE(gLocalPlayerOut);
    EXPECT_EQ(miniMap.mRedraws, 1);
    // Reset by hand, because the removal cases expect the mark to be false.
    gLocalPlayerOut = false;
}

// A drop sets the network slot to 255 in either case, but the disconnected mark depends on whether
// the player was still in the game.
TEST(VHWorldPlayersTest, ADroppedPlayerIsListedAsDisconnectedOnlyWhileItPlayed)
{
    GameWorld game(3);
    VHWorld& world = game.mWorld;
    world.RemoveDisconnectedPlayer(1);
    EXPECT_TRUE(game.Player(1)->mDisconnected);
    EXPECT_TRUE(game.Player(1)->mOutOfGame);
    EXPECT_EQ(game.Player(1)->mNetworkSlot, 255);
    // Slot 2 is out before its connection drops, so it must not be listed as disconnected
    // afterwards.
    world.MarkPlayerOut(2);
    world.RemoveDisconnectedPlayer(2);
    EXPECT_FALSE(game.Player(2)->mDisconnected);
    EXPECT_EQ(game.Player(2)->mNetworkSlot, 255);
    EXPECT_EQ(world.mGameOptions.mPlayers[1].mState, kVHGameOptionPlayerOut);
    // Only the out mark and the options entry change when a player is merely marked out.
    EXPECT_FALSE(game.Player(2)->mWorldVisible);
}

TEST(VHWorldPlayersTest, PlayersByNetworkSlotNeverIncludeTheWorldsOwnPlayer)
{
    GameWorld game(2);
    // Gives the world's own player the same network slot as slot 2, so a search that started at
    // slot 0 would find the wrong one.
    game.Player(0)->mNetworkSlot = 11;
    EXPECT_EQ(game.mWorld.GetPlayerBySlot(11), game.Player(2));
    game.Player(2)->mNetworkSlot = 40;
    // Now only the world's own player holds 11, and the search has to come back empty.
    EXPECT_EQ(game.mWorld.GetPlayerBySlot(11), nullptr);
    EXPECT_EQ(game.mWorld.GetPlayerBySlot(10), game.Player(1));
}

TEST(VHWorldPlayersTest, CopyPlayersFillsTheSlotsTheGameProvides)
{
    GameWorld game(2);
    // The list is sized by this maximum and not by the players present: with the world's own
    // player and two others, index 4 has nobody and holds null.
    game.mWorld.mMaxPlayers = 5;
    std::vector<VHPlayer*> players;
    game.mWorld.CopyPlayers(players);
    ASSERT_EQ(players.size(), 5u);
    EXPECT_EQ(players[2], game.Player(2));
    EXPECT_EQ(players[4], nullptr);
}

// The target slot takes the new network slot, and the slot that was left takes the target's former
// network slot and name. The given name goes to the target only if it is human.
TEST(VHWorldPlayersTest, MovingAPlayerSwapsNetworkSlotsAndNamesOfHumans)
{
    RecordingGame layer;
    GameWorld game(3);
    VHWorld& world = game.mWorld;
    game.Player(3)->mHuman = false;
    // The player at network slot 10 (slot 1) moves to slot 3's place under network slot 20.
    world.MovePlayerToSlot(10, 20, 3, UWideString("Newcomer"), 0);
    EXPECT_EQ(game.Player(3)->mNetworkSlot, 20);
    EXPECT_EQ(game.Player(1)->mNetworkSlot, 12);                   // slot 3's former network slot
    EXPECT_STREQ(game.Player(3)->GetName().GetText(), "Player 3"); // a computer keeps its name
    EXPECT_STREQ(game.Player(1)->GetName().GetText(), "Player 3");
    // The game layer is told of the new slot once.
    EXPECT_EQ(layer.mOwnSlots, (std::vector<unsigned long>{3}));

    game.Player(2)->mHuman = true;
    // Slot 1 has held network slot 12 since the first move, so it is the one moved again. Slot 2
    // is human and takes the new name, while its old one, "Player 2", passes to slot 1.
    world.MovePlayerToSlot(12, 30, 2, UWideString("Renamed"), 0);
    EXPECT_STREQ(game.Player(2)->GetName().GetText(), "Renamed");
    EXPECT_STREQ(game.Player(1)->GetName().GetText(), "Player 2");
}

// Both calls have to give up before changing anything: the first names slot 3 in a world of two,
// the second a network slot that nobody holds.
TEST(VHWorldPlayersTest, MovingToASlotBeyondThePlayerCountChangesNothing)
{
    RecordingGame layer;
    GameWorld game(2);
    game.mWorld.MovePlayerToSlot(10, 20, 3, UWideString("Nobody"), 0);
    game.mWorld.MovePlayerToSlot(99, 20, 1, UWideString("Nobody"), 0); // no such network slot
    EXPECT_EQ(game.Player(1)->mNetworkSlot, 10);
    EXPECT_EQ(game.Player(2)->mNetworkSlot, 11);
    EXPECT_TRUE(layer.mOwnSlots.empty());
}

TEST(VHWorldPlayersTest, TheLocalPlayerFollowsItsNetworkSlot)
{
    RecordingGame layer;
    GameWorld game(3);
    VHWorld& world = game.mWorld;
    // The local slot number and the current player are separate state, and a move has to update
    // both.
    world.mLocalPlayer = 1;
    world.SetCurrentPlayer(game.Player(1));
    // Slot 2's player takes this machine's network slot (10).
    world.MovePlayerToSlot(11, 10, 2, UWideString("Me"), 0);
    EXPECT_EQ(world.mLocalPlayer, 2u);
    EXPECT_EQ(world.GetCurrentPlayer(), game.Player(2));
    EXPECT_EQ(game.Player(2)->mRefreshes, 1);
}

TEST(VHWorldPlayersTest, AComputerPlayerIsReplacedByAHumanWithItsStateAndAllies)
{
    GameWorld game(3);
    VHWorld& world = game.mWorld;
    GamePlayer* const computer = game.Player(2);
    computer->mHuman = false;
    // Differs from the default "Player 2", so the name check below shows that the name was carried
    // over.
    computer->mName = UWideString("Stand-in");
    // The test world loads no master tech tree: the record carries no tree.
    delete computer->mTechTree;
    computer->mTechTree = nullptr;
    // One alliance in each direction: player 1 points at the computer, and the computer points at
    // player 3.
    game.Player(1)->mAllies.push_back(computer);
    computer->mAllies.push_back(game.Player(3));
    ASSERT_EQ(world.ReplacePlayer(2, 0, 160, nullptr), keseOK);
    VHPlayer* const human = world.GetPlayer(2);
    ASSERT_NE(human, nullptr);
    EXPECT_TRUE(human->IsHuman());
    EXPECT_STREQ(human->GetName().GetText(), "Stand-in");
    // Allies are held as plain pointers, so player 1's entry must be turned to the player now in
    // slot 2, or it would still point at the replaced one.
    EXPECT_EQ(game.Player(1)->mAllies, (std::vector<VHPlayer*>{human}));
    EXPECT_EQ(human->mAllies, (std::vector<VHPlayer*>{game.Player(3)}));
    EXPECT_TRUE(world.mUnitEntries.empty());
    // No player has slot 9, which is reported as an error code.
    EXPECT_EQ(world.ReplacePlayer(9, 0, 160, nullptr), keseNotFound);
}

} // namespace
