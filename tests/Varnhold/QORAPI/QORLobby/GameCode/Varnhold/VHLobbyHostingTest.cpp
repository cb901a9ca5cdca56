// The hand-over from the lobby to the game: the lobby options and seats as the game's options and
// player records, the start message's count of persons, the network adapter's position, the
// network-game flag and the game screen's openings.
#include "VHGameOptions.h"
#include "VHLobbyGame.h"
#include "VHLobbyHosting.h"
#include "VHPreferences.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <functional>

using namespace QORAPI;

namespace {

// The current options pointed at a fresh set for the test.
class CurrentOptions
{
public:
    // Saves the global pointer before repointing it, and the destructor puts it back. Without
    // that, later tests would read options through a pointer to an object that has gone out of
    // scope.
    CurrentOptions() : mSaved(gGameOptions) { gGameOptions = &mOptions; }
    ~CurrentOptions() { gGameOptions = mSaved; }
    VHGameOptions mOptions;

private:
    // Whatever the global held before, null included. It is only borrowed and is never deleted
    // here.
    VHGameOptions* mSaved;
};

} // namespace

TEST(VHLobbyHostingTest, LobbyOptionsBecomeTheGameOptions)
{
    // Each row sets one lobby option and reads back one game field. The reader is a function
    // because the fields differ in type, so each is widened to uint64_t for a single comparison.
    struct Case
    {
        const char* mWhat;
        int mOption;
        uint64_t mValue;
        std::function<uint64_t(const VHGameOptions&)> mField;
        uint64_t mExpected;
    };
    const auto type = [](const VHGameOptions& o) { return o.mGameType; };
    // Most values pass through unchanged, but the rows pin the places where the numbering differs.
    // The variant is shifted up by one, so lobby 0 becomes 1 and lobby 1 becomes 2, and the game
    // type is translated to the game's own constants.
    const Case cases[] = {
        {"random map", VHOpt_GameType, 0, type, kVHGameRandomMap},
        {"lobby type 1 is a saved game", VHOpt_GameType, 1, type, kVHGameSavedGame},
        {"lobby type 2 is a scenario", VHOpt_GameType, 2, type, kVHGameScenario},
        {"map size", VHOpt_MapSize, 5, [](const VHGameOptions& o) { return o.mMapSize; }, 5},
        {"resources", VHOpt_Resources, 4,
         [](const VHGameOptions& o) { return o.mStartingResources; }, 4},
        {"starting epoch", VHOpt_StartingEpoch, 7,
         [](const VHGameOptions& o) { return static_cast<uint64_t>(o.mStartingEpoch); }, 7},
        {"ending epoch", VHOpt_EndingEpoch, 11,
         [](const VHGameOptions& o) { return static_cast<uint64_t>(o.mEndingEpoch); }, 11},
        {"variant one up", VHOpt_GameVariant, 0,
         [](const VHGameOptions& o) { return o.mGameVariant; }, 1},
        {"variant two", VHOpt_GameVariant, 1, [](const VHGameOptions& o) { return o.mGameVariant; },
         2},
        {"difficulty", VHOpt_Difficulty, 2,
         [](const VHGameOptions& o) { return o.mDifficultyLevel; }, 2},
        {"speed", VHOpt_GameSpeed, 3, [](const VHGameOptions& o) { return o.mGameSpeed; }, 3},
        {"unit limit", VHOpt_UnitLimit, 1200, [](const VHGameOptions& o) { return o.mUnitLimit; },
         1200},
        {"wonders", VHOpt_Wonders, 6, [](const VHGameOptions& o) { return o.mWondersForVictory; },
         6},
        {"reveal map", VHOpt_RevealMap, 1,
         [](const VHGameOptions& o) { return uint64_t{o.mRevealMap}; }, 1},
        {"custom civilizations", VHOpt_UseCustomCivs, 0,
         [](const VHGameOptions& o) { return uint64_t{o.mAllowCustomCivs}; }, 0},
        {"lock teams", VHOpt_LockTeams, 1,
         [](const VHGameOptions& o) { return uint64_t{o.mLockTeams}; }, 1},
        {"lock speed", VHOpt_LockSpeed, 1,
         [](const VHGameOptions& o) { return uint64_t{o.mLockSpeed}; }, 1},
        {"victory", VHOpt_Victory, 0,
         [](const VHGameOptions& o) { return uint64_t{o.mVictoryAllowed}; }, 0},
    };
    for (const Case& c : cases) {
        // A new game for each row keeps an option set by an earlier row from influencing the
        // result.
        SmartPtr<VHLobbyGame> game(new VHLobbyGame());
        // A refused option ends the test here, since the comparison below would then only look at
        // a default.
        ASSERT_TRUE(game->SetOption(c.mOption, c.mValue)) << c.mWhat;
        VHGameOptions options;
        VHLobbyConvertOptions(*game, options);
        EXPECT_EQ(c.mField(options), c.mExpected) << c.mWhat;
    }
}

TEST(VHLobbyHostingTest, SeatsBecomePlayerRecords)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(VHLobbyPlayerSlot&)> mSeat;
        // The type the record holds before the conversion. It matters for a named seat, which
        // leaves the type alone, so the outcome depends on what was there.
        uint64_t mTypeBefore;
        uint64_t mType;
        bool mTakesColor;
        // Stands for the citizen bonus as well as the team, because the two are taken or left
        // together.
        bool mTakesTeam;
    };
    // Open and closed seats both end as not playing and hand over nothing. A computer takes the
    // team but not the colour, and this holds for a named seat too when its record was already a
    // computer.
    const Case cases[] = {
        {"open", [](VHLobbyPlayerSlot& s) { s.SetOpen(); }, kVHSlotHuman, kVHSlotNotPlaying, false,
         false},
        {"closed", [](VHLobbyPlayerSlot& s) { s.SetClosed(); }, kVHSlotHuman, kVHSlotNotPlaying,
         false, false},
        {"computer", [](VHLobbyPlayerSlot& s) { s.SetComputer(); }, kVHSlotEmpty, kVHSlotComputer,
         false, true},
        {"named keeps its type", [](VHLobbyPlayerSlot& s) { s.SetName(GUIString("bob")); },
         kVHSlotHuman, kVHSlotHuman, true, true},
        {"named computer", [](VHLobbyPlayerSlot& s) { s.SetName(GUIString("bob")); },
         kVHSlotComputer, kVHSlotComputer, false, true},
    };
    for (const Case& c : cases) {
        VHLobbyPlayerSlot slot;
        c.mSeat(slot);
        // The values 3, 6 and 2 serve as markers. A field that is not taken passes only because a
        // fresh record holds something else, so a new default equal to a marker would break the
        // false rows.
        slot.SetOption(VHSeatOpt_Team, 3);
        slot.SetOption(VHSeatOpt_Color, 6);
        slot.SetOption(VHSeatOpt_CitizenBonus, 2);
        VHGameOptionsPlayer player;
        player.mType = c.mTypeBefore;
        VHLobbySlotToPlayer(player, &slot);
        EXPECT_EQ(player.mType, c.mType) << c.mWhat;
        EXPECT_EQ(player.mColor == 6, c.mTakesColor) << c.mWhat;
        EXPECT_EQ(player.mTeam == 3, c.mTakesTeam) << c.mWhat;
        EXPECT_EQ(player.mCitizenBonus == 2, c.mTakesTeam) << c.mWhat;
    }
    // A missing seat is a valid input and gives a record that is not playing.
    VHGameOptionsPlayer none;
    VHLobbySlotToPlayer(none, nullptr);
    EXPECT_EQ(none.mType, kVHSlotNotPlaying);

    // A seated person plays, or watches without a colour or team of the lobby's.
    for (const bool observer : {false, true}) {
        VHLobbyPlayerSlot slot;
        SmartPtr<LobbyClient> client(new LobbyClient());
        SmartPtr<VHLobbyPlayer> record(new VHLobbyPlayer());
        client->mName = GUIString("ann");
        // Seating takes both the client and its record. The name expected in the game's record
        // below is the client's, as no name is set on the slot itself.
        slot.SetPlayer(client.get(), record.get());
        slot.SetOption(VHSeatOpt_Observer, observer ? 1 : 0);
        slot.SetOption(VHSeatOpt_Color, 6);
        slot.SetOption(VHSeatOpt_Team, 3);
        VHGameOptionsPlayer player;
        VHLobbySlotToPlayer(player, &slot);
        EXPECT_EQ(player.mType, observer ? kVHSlotObserver : kVHSlotHuman);
        EXPECT_STREQ(player.mName.GetText(), "ann");
        EXPECT_EQ(player.mColor == 6, !observer);
        EXPECT_EQ(player.mTeam == 3, !observer);
    }
}

TEST(VHLobbyHostingTest, FillingTheOptionsMarksTheNetworkGameAndTheLocalPlayer)
{
    SmartPtr<VHLobbyGame> game(new VHLobbyGame());
    SmartPtr<LobbyClient> clients[3];
    SmartPtr<VHLobbyPlayer> records[3];
    const char* const names[] = {"cap", "ann", "bob"};
    // Persons go into seats 0 to 2. The smart pointer arrays outside the loop keep them alive
    // until both fills below are done.
    for (int i = 0; i < 3; ++i) {
        clients[i] = new LobbyClient();
        clients[i]->mName = GUIString(names[i]);
        records[i] = new VHLobbyPlayer();
        game->GetPlayerSlot(i)->SetPlayer(clients[i].get(), records[i].get());
    }
    game->GetPlayerSlot(2)->SetOption(VHSeatOpt_Observer, 1);
    game->GetPlayerSlot(3)->SetComputer();
    game->GetPlayerSlot(4)->SetComputer();
    // Seat 5 is closed explicitly while seats 6 and 7 stay as the new game made them, and all
    // three are expected as not playing.
    game->GetPlayerSlot(5)->SetClosed();
    VHGameOptions options;
    // Switched on beforehand so that the check after the fill proves the fill clears it, and not
    // merely that it starts off.
    options.mCheatCodes = true;
    VHGameOptionsPlayer local;
    // The 1 is the local player's seat. That record alone is marked local, and its contents also
    // arrive in the separate local record, hence the name "ann" below.
    VHLobbyFillOptionsFrom(*game, 1, options, local);
    EXPECT_TRUE(options.mMultiplayer);
    EXPECT_FALSE(options.mCheatCodes);
    // Sixteen records are checked although persons and computers take only the first five. Records
    // 8 to 15 must come out with type 4.
    const uint64_t types[16] = {kVHSlotHuman,
                                kVHSlotHuman,
                                kVHSlotObserver,
                                kVHSlotComputer,
                                kVHSlotComputer,
                                kVHSlotNotPlaying,
                                kVHSlotNotPlaying,
                                kVHSlotNotPlaying,
                                4,
                                4,
                                4,
                                4,
                                4,
                                4,
                                4,
                                4};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(options.mPlayers[i].mType, types[i]) << i;
        // Each record carries its own index as its slot, including those that nobody plays.
        EXPECT_EQ(options.mPlayers[i].mSlot, static_cast<uint64_t>(i));
        EXPECT_EQ(options.mPlayers[i].mIsLocal, i == 1) << i;
    }
    EXPECT_STREQ(local.mName.GetText(), "ann");
    EXPECT_TRUE(local.mIsLocal);
    // Two humans and an observer load the game; the computers are not persons.
    EXPECT_EQ(VHLobbyCountPersons(options), 3);

    // A saved game takes its file's name as the map and keeps each record's type.
    game->SetOption(VHOpt_GameType, 1);
    game->SetGameFile(GUIString("Battle.sav"), 10, 20, false);
    // Fills the same options a second time, now as a saved game. Record 3 is still the computer's
    // seat, and its type must also be found in the original type.
    VHLobbyFillOptionsFrom(*game, 1, options, local);
    EXPECT_STREQ(options.mMapType.GetText(), "Battle.sav");
    EXPECT_EQ(options.mGameType, kVHGameSavedGame);
    EXPECT_EQ(options.mPlayers[3].mOriginalType, kVHSlotComputer);
}

TEST(VHLobbyHostingTest, ThreeHumansAnObserverAndTwoComputersLoadAsFourPersons)
{
    VHGameOptions options;
    // The expected count is three humans plus one observer, which makes 4. The two computers add
    // nothing.
    const uint64_t types[] = {kVHSlotHuman,    kVHSlotHuman,    kVHSlotHuman,
                              kVHSlotObserver, kVHSlotComputer, kVHSlotComputer};
    // The whole array is written, so the count rests on these six types and not on the defaults of
    // a fresh set.
    for (size_t i = 0; i < kVHGameOptionsPlayers; ++i)
        options.mPlayers[i].mType = i < 6 ? types[i] : kVHSlotNotPlaying;
    EXPECT_EQ(VHLobbyCountPersons(options), 4);
}

TEST(VHLobbyHostingTest, NetworkAdapterPosition)
{
    // The list is in network byte order while the address looked up is in host order, so the
    // lookup has to convert. On a little-endian machine a plain comparison would find none of
    // them.
    const std::vector<uint32_t> addresses = {htonl(0x0A000001), htonl(0xC0A80102),
                                             htonl(0x7F000001)};
    // Positions count from 1, which leaves 0 free to mean not found. The third entry gives 3, and
    // 0x0A000002, which differs from the first entry only in its last byte, gives 0.
    EXPECT_EQ(VHLobbyAdapterPosition(0x7F000001, addresses), 3);
    EXPECT_EQ(VHLobbyAdapterPosition(0x0A000001, addresses), 1);
    EXPECT_EQ(VHLobbyAdapterPosition(0x0A000002, addresses), 0);
    EXPECT_EQ(VHLobbyAdapterPosition(0, addresses), 0);
}

TEST(VHLobbyHostingTest, TheNetworkGameFlagAndTheGameScreen)
{
    {
        // The inner scope restores the previous options before the remaining checks run.
        CurrentOptions current;
        EXPECT_FALSE(VHLobbyIsMultiplayerGame());
        // The change is made through the fixture's own set, which shows that the flag is read
        // through the global pointer at each call and is not remembered.
        current.mOptions.mMultiplayer = true;
        EXPECT_TRUE(VHLobbyIsMultiplayerGame());
        // Without a staged game there is no lobby address to announce.
        EXPECT_TRUE(VHLobbyLocalAddressText().empty());
    }
    // The counter reports true on the second opening and then starts over, so three openings give
    // false, true, false.
    VHLobbyGameDoneCounter counter;
    EXPECT_FALSE(counter.Opened());
    EXPECT_TRUE(counter.Opened());
    EXPECT_FALSE(counter.Opened());
    // Without a lobby nothing is posted and nothing is sent.
    VHLobbyPostConnectStatus(true);
    // These calls return nothing to compare, so the check is that they come back at all without a
    // lobby.
    VHLobbySendConnectStatus(1);
    VHLobbyReturnFromGame();
    EXPECT_FALSE(VHLobbyRunConnectDialog());
}
