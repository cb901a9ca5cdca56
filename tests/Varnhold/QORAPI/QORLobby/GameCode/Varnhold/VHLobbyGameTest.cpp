// The lobby game record: its staging messages byte for byte and their checks, a game staged over
// the in-memory staging network with a captain and two members (every member follows the options
// and seats), the option limits and the epoch coupling, the seat permissions, the join decisions
// with their texts, the start rules and the game list's summary and details; and a game the
// running lobby's LAN logic hosts with two other lobbies joined on 127.0.0.1.
#include "ChatCommandParser.h"
#include "LobbyConfig.h"
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "LobbyLan.h"
#include "LobbyLanLogic.h"
#include "LobbyPrefs.h"
#include "VHJoinIdentity.h"
#include "VHLobbyConnect.h"
#include "VHLobbyGame.h"
#include "VHLobbyHosting.h"
#include "VHModJoin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>

using namespace QORAPI;
using LobbyTest::StagingNet;

namespace {

// Taking int values lets the tables mix literals, characters and enum constants. Each value is cut
// to its low byte, so a 16-bit value has to be given as two bytes, low one first.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (const int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// The 16 default options of a captain's new game (E = 14) in their wire types.
std::vector<uint8_t> DefaultOptionBytes()
{
    // Seventeen bytes for sixteen options, because option 9 takes two: 0xF4, 0x01 is 0x01F4 = 500.
    // Options after it therefore sit one byte further on, option 10 at byte 11. The values must
    // stay equal to DefaultOptions, since the message tests compare the two.
    return Bytes({0, 1, 0, 0, 0, 13, 1, 1, 1, 0xF4, 0x01, 3, 0, 1, 0, 0, 1});
}

std::array<uint64_t, VHOpt_Count> DefaultOptions()
{
    return {0, 1, 0, 0, 0, 13, 1, 1, 1, 500, 3, 0, 1, 0, 0, 1};
}

// Guards the static hooks for one test. The two factories are saved in the initializer list,
// before Register runs in the body, and put back by the destructor. sHostGame is replaced by a
// counter that answers mHostResult, so a start can be made to succeed or fail without a real game.
class Factories
{
public:
    Factories() : mGame(LobbyGame::mGameFactory), mPlayer(LobbyPlayer::mPlayerFactory)
    {
        VHLobbyGame::Register();
        VHLobbyGame::sHostGame = [this] {
            ++mHosted;
            return mHostResult;
        };
    }
    ~Factories()
    {
        LobbyGame::mGameFactory = mGame;
        LobbyPlayer::mPlayerFactory = mPlayer;
        // The hook holds this object's address, so it must not outlive it. sFileHere is cleared as
        // well because a test may have set it to a lambda that refers to its own locals.
        VHLobbyGame::sHostGame = nullptr;
        VHLobbyGame::sFileHere = nullptr;
    }
    int mHosted = 0;
    bool mHostResult = true;

private:
    LobbyGame::Factory mGame;
    LobbyPlayer::Factory mPlayer;
};

// A captain and `members` members, each with its record on its own session's channel.
class Staged
{
public:
    // Index 0 is the captain and 1 to `members` are the others. Each record is bound to the
    // channel of its own session before hosting starts. Afterwards just the captain is in the
    // game; members come in through Join.
    explicit Staged(int members) : mNet(members)
    {
        for (int i = 0; i <= members; ++i) {
            mGames.emplace_back(new VHLobbyGame());
            mChannels.emplace_back(new VHLobbySessionChannel(&mNet.Session(i)));
            mGames.back()->SetChannel(mChannels.back().get());
        }
        mNet.Host(mGames[0].get(), "cap");
    }
    int Join(int i, const char* name)
    {
        // Returns the join status: 0 when the captain accepted, otherwise the reason for the
        // refusal.
        return mNet.Join(i, mGames[static_cast<size_t>(i)].get(), name);
    }
    VHLobbyGame& G(int i) { return *mGames[static_cast<size_t>(i)]; }
    VHLobbySessionChannel& C(int i) { return *mChannels[static_cast<size_t>(i)]; }
    // The captain's client in member i's list (the sender of the captain's messages).
    LobbyClient* CaptainAt(int i) { return G(i).mClientList->FindById(kStagingCaptainId); }
    // Hands the bytes straight to member i's record without the network, so a test can choose the
    // sender and send values that the normal calls would refuse. The pump then carries whatever
    // the record sent in reply.
    void Deliver(int i, LobbyClient* sender, const std::vector<uint8_t>& bytes)
    {
        G(i).HandleGameMessageHook(sender, bytes.data(), bytes.size());
        mNet.Pump();
    }
    // Every member's copy equals the captain's: options, seat options and who sits where.
    void ExpectInStep(int members)
    {
        // The captain's record is the reference, so the loop starts at 1. Each member up to
        // `members` has to be in the game still, or its copy no longer follows.
        for (int m = 1; m <= members; ++m) {
            for (int o = 0; o < VHOpt_Count; ++o)
                EXPECT_EQ(G(m).GetOption(o), G(0).GetOption(o))
                    << "member " << m << " option " << o;
            for (int s = 0; s < kVHLobbySeats; ++s) {
                for (int o = 0; o < VHSeatOpt_Count; ++o)
                    EXPECT_EQ(G(m).GetPlayerSlot(s)->GetOption(o),
                              G(0).GetPlayerSlot(s)->GetOption(o))
                        << "member " << m << " seat " << s << " option " << o;
                EXPECT_EQ(G(m).GetPlayerSlot(s)->GetName(), G(0).GetPlayerSlot(s)->GetName())
                    << "member " << m << " seat " << s;
            }
        }
    }
    bool Ready(int i)
    {
        // A session without a local client counts as not ready.
        const LobbyClient* me = mNet.Session(i).GetMe();
        return me != nullptr && me->IsReady();
    }
    // How many lobby events of that type and index member i saw.
    int Events(int i, int type, int index)
    {
        // Nothing here empties the list, so the count covers everything since the channel was
        // made. Tests that care about a single step take a count before it and compare.
        const auto& e = C(i).mEvents;
        return static_cast<int>(std::count(e.begin(), e.end(), std::make_pair(type, index)));
    }

    // Declared first, so it is built before any record exists and destroyed after all of them. The
    // sessions in mNet likewise outlast the channels that point to them.
    Factories mFactories;
    StagingNet mNet;
    std::vector<SmartPtr<VHLobbyGame>> mGames;
    std::vector<SmartPtr<VHLobbySessionChannel>> mChannels;
};

} // namespace

namespace {

// The six options are in wire order: state, team, colour, citizen bonus, observer, percent. The
// client id goes on the wire just for a seat in state 3, a person, so other seats keep the default
// id and still compare equal after a round trip.
VHLobbyMessage::Seat Seat(std::array<uint8_t, VHSeatOpt_Count> options,
                          uint16_t id = kLobbyNoClientId)
{
    VHLobbyMessage::Seat seat;
    seat.mOptions = options;
    seat.mClientId = id;
    return seat;
}

// Callers pass 0 or false for the fields a type does not carry. The reader leaves those at the
// same values, which is what lets the round trip be checked with a plain comparison.
VHLobbyMessage Message(uint8_t type, uint8_t seat, uint8_t index, uint64_t value, bool connected)
{
    VHLobbyMessage m;
    m.mType = type;
    m.mSeat = seat;
    m.mIndex = index;
    m.mValue = value;
    m.mConnected = connected;
    return m;
}

// Builds the message that GameStateBytes spells out by hand; a change to one needs the same change
// in the other. Three seats differ from the open default: two persons, one of them an observer,
// and a seat in state 1 that has no client id.
VHLobbyMessage GameState(uint64_t gameType, bool withFile)
{
    VHLobbyMessage m;
    m.mType = VHLobbyMsg_GameState;
    m.mOptions = DefaultOptions();
    m.mOptions[VHOpt_GameType] = gameType;
    for (auto& seat : m.mSeats)
        seat = Seat({0, 0, 0, 5, 0, 100});
    m.mSeats[0] = Seat({3, 1, 2, 5, 0, 100}, 0);
    m.mSeats[1] = Seat({1, 2, 3, 5, 0, 100});
    // The id's two bytes differ, so a swapped byte order would show: 0x0102 is written as 0x02,
    // 0x01.
    m.mSeats[2] = Seat({3, 0, 4, 5, 1, 100}, 0x0102);
    m.mHasFile = withFile;
    if (withFile) {
        m.mFile.mName = GUIString("ab");
        m.mFile.mSize = 0x01020304;
        m.mFile.mIdentity = 0xAABBCCDD;
        m.mFile.mPort = 8889;
    }
    return m;
}

// Written out by hand and not with the writer, so that a mistake made alike in writer and reader
// cannot pass. Without a file the length is 1 type byte, 17 option bytes, 8 + 6 + 8 for the first
// three seats and 5 times 6 for the open ones, 70 in all.
std::vector<uint8_t> GameStateBytes(uint8_t gameType, bool withFile)
{
    std::vector<uint8_t> out{103};
    std::vector<uint8_t> options = DefaultOptionBytes();
    // The game type is the first option and takes one byte, so replacing element 0 is enough.
    options[0] = gameType;
    out.insert(out.end(), options.begin(), options.end());
    const std::vector<uint8_t> seats =
        Bytes({3, 1, 2, 5, 0, 100, 0, 0, 1, 2, 3, 5, 0, 100, 3, 0, 4, 5, 1, 100, 0x02, 0x01});
    out.insert(out.end(), seats.begin(), seats.end());
    for (int i = 3; i < kVHLobbySeats; ++i) {
        const std::vector<uint8_t> open = Bytes({0, 0, 0, 5, 0, 100});
        out.insert(out.end(), open.begin(), open.end());
    }
    // The file block takes 16 bytes: a two-byte character count, two bytes for each character,
    // four for the size, four for the identity and two for the port. Numbers go low byte first, so
    // port 8889 = 0x22B9 becomes 0xB9, 0x22.
    if (withFile) {
        const std::vector<uint8_t> file = Bytes(
            {2, 0, 'a', 0, 'b', 0, 0x04, 0x03, 0x02, 0x01, 0xDD, 0xCC, 0xBB, 0xAA, 0xB9, 0x22});
        out.insert(out.end(), file.begin(), file.end());
    }
    return out;
}

} // namespace

TEST(VHLobbyMessageTest, WireFormsByteForByte)
{
    struct Case
    {
        const char* mWhat;
        VHLobbyMessage mMessage;
        std::vector<uint8_t> mBytes;
    };
    // One row for each form a value can take. The unit limit is the two-byte option: 1200 = 0x04B0
    // is sent as 0xB0, 0x04. Seat 255 in a member's status stands for having no seat.
    const Case cases[] = {
        {"byte option", Message(100, 0, VHOpt_Resources, 4, false), Bytes({100, 3, 4})},
        {"16-bit option", Message(100, 0, VHOpt_UnitLimit, 1200, false),
         Bytes({100, 9, 0xB0, 0x04})},
        {"bool option", Message(100, 0, VHOpt_RevealMap, 1, false), Bytes({100, 11, 1})},
        {"seat option", Message(101, 2, VHSeatOpt_Color, 7, false), Bytes({101, 2, 2, 7})},
        {"seat request", Message(102, 0, VHSeatOpt_Team, 3, false), Bytes({102, 1, 3})},
        {"member's status without a seat", Message(104, 255, 0, 0, false), Bytes({104, 255, 0})},
        {"member's status", Message(104, 1, 0, 0, true), Bytes({104, 1, 1})},
        {"captain's status", Message(105, 3, 0, 0, true), Bytes({105, 3, 1})},
        {"cancel", Message(106, 0, 0, 0, false), Bytes({106})},
        {"game state", GameState(0, false), GameStateBytes(0, false)},
        {"game state with its file", GameState(1, true), GameStateBytes(1, true)},
    };
    for (const Case& c : cases) {
        // Each row is checked both ways: the writer must give exactly these bytes, and the reader
        // must turn them back into an equal message. The 0 passed to the reader is the game type
        // currently set.
        EXPECT_EQ(VHLobbyWriteMessage(c.mMessage), c.mBytes) << c.mWhat;
        VHLobbyMessage back;
        std::string error;
        EXPECT_TRUE(VHLobbyReadMessage(c.mBytes.data(), c.mBytes.size(), 0, back, error))
            << c.mWhat << ": " << error;
        EXPECT_TRUE(back == c.mMessage) << c.mWhat;
    }
}

TEST(VHLobbyMessageTest, MessagesThatDoNotHoldTheirFieldsAreRefused)
{
    std::vector<uint8_t> shortState = GameStateBytes(0, false);
    // One byte missing and one too many are both refused, so a reader that merely stops when it
    // has enough would fail here.
    shortState.pop_back();
    std::vector<uint8_t> longState = GameStateBytes(0, false);
    longState.push_back(0);
    std::vector<uint8_t> badState = GameStateBytes(0, false);
    // The offset adds the type byte, 17 option bytes, seat 0's six options and two id bytes, and
    // seat 1's six options: 32. Seat 1 has no id because it is not a person.
    badState[1 + 17 + 6 + 2 + 6] = 5; // seat 2's state
    std::vector<uint8_t> badColor = GameStateBytes(0, false);
    // Seat 0 starts at 18 and the colour is its third byte, so this is byte 20. Colours run from 0
    // to 15.
    badColor[1 + 17 + 2] = 16; // seat 0's colour
    std::vector<uint8_t> badTeam = GameStateBytes(0, false);
    badTeam[1 + 17 + 1] = kVHLobbyMaxTeam + 1;
    // Game type 2 needs a file block just as type 1 does, and this state ends after its seats.
    std::vector<uint8_t> fileless = GameStateBytes(2, false);
    std::vector<uint8_t> shortFile = GameStateBytes(1, true);
    shortFile.pop_back();
    struct Case
    {
        const char* mWhat;
        std::vector<uint8_t> mBytes;
        uint64_t mCurrentType;
    };
    const Case cases[] = {
        {"option without its index", Bytes({100}), 0},
        {"option without its value", Bytes({100, 3}), 0},
        {"option with a byte too many", Bytes({100, 3, 4, 0}), 0},
        {"option index 16", Bytes({100, 16, 0}), 0},
        {"16-bit option with one byte", Bytes({100, 9, 1}), 0},
        {"seat option of seat 8", Bytes({101, 8, 1, 1}), 0},
        {"seat state 5", Bytes({101, 1, 0, 5}), 0},
        {"colour 16", Bytes({101, 1, 2, 16}), 0},
        {"team out of range", Bytes({101, 1, 1, kVHLobbyMaxTeam + 1}), 0},
        {"short seat option", Bytes({101, 1, 1}), 0},
        {"seat request of option 6", Bytes({102, 6, 0}), 0},
        {"short seat request", Bytes({102, 1}), 0},
        {"game state one byte short", shortState, 0},
        {"game state one byte long", longState, 0},
        {"game state with seat state 5", badState, 0},
        {"game state with colour 16", badColor, 0},
        {"game state with a team out of range", badTeam, 0},
        {"saved game state without its file", fileless, 0},
        {"game state with a short file block", shortFile, 0},
        {"state with a game type above its limit keeps the current one's file",
         [] {
             std::vector<uint8_t> b = GameStateBytes(0, false);
             // Byte 1 is the game type. 7 is above its limit, so the current type 1 given in this
             // row stays in force. That type needs a file block, the message has none, and so it
             // is refused.
             b[1] = 7;
             return b;
         }(),
         1},
        {"member's status of seat 8", Bytes({104, 8, 1}), 0},
        {"member's status with flag 2", Bytes({104, 1, 2}), 0},
        {"captain's status without a seat", Bytes({105, 255, 1}), 0},
        {"cancel with a byte", Bytes({106, 0}), 0},
        {"unknown type", Bytes({107}), 0},
    };
    for (const Case& c : cases) {
        VHLobbyMessage m;
        std::string error;
        // A refusal has to come with an error text, because the record writes a log line when it
        // drops a message.
        EXPECT_FALSE(VHLobbyReadMessage(c.mBytes.data(), c.mBytes.size(), c.mCurrentType, m, error))
            << c.mWhat;
        EXPECT_FALSE(error.empty()) << c.mWhat;
    }
}

TEST(VHLobbyGameTest, StagedGameCarriesOptionsAndSeatsToEveryMember)
{
    // Joins are made one after the other, so the seats are predictable: the captain has 0, ann 1
    // and bob 2.
    Staged s(2);
    ASSERT_EQ(s.Join(1, "ann"), 0);
    ASSERT_EQ(s.Join(2, "bob"), 0);
    for (int m = 0; m <= 2; ++m) {
        EXPECT_EQ(s.G(m).GetPlayerSlot(0)->GetName(), GUIString("cap")) << m;
        EXPECT_EQ(s.G(m).GetPlayerSlot(1)->GetName(), GUIString("ann")) << m;
        EXPECT_EQ(s.G(m).GetPlayerSlot(2)->GetName(), GUIString("bob")) << m;
    }
    EXPECT_EQ(s.G(1).GetMySlot(), 1);
    EXPECT_EQ(s.G(2).GetMySlot(), 2);
    // Every joiner got a colour of its own.
    EXPECT_NE(s.G(0).GetPlayerSlot(1)->GetOption(VHSeatOpt_Color),
              s.G(0).GetPlayerSlot(0)->GetOption(VHSeatOpt_Color));
    EXPECT_NE(s.G(0).GetPlayerSlot(2)->GetOption(VHSeatOpt_Color),
              s.G(0).GetPlayerSlot(1)->GetOption(VHSeatOpt_Color));
    s.ExpectInStep(2);

    // The epochs are picked so that neither drags the other along: the start goes to 3 while the
    // end is 13, and the end then goes to 9. A coupled change would announce an option twice and
    // break the count of one below. The game type is left out, since types 1 and 2 need a file.
    const std::pair<int, uint64_t> changes[] = {
        {VHOpt_MapSize, 4},       {VHOpt_Resources, 2},   {VHOpt_StartingEpoch, 3},
        {VHOpt_GameVariant, 0},   {VHOpt_Difficulty, 2},  {VHOpt_GameSpeed, 3},
        {VHOpt_UnitLimit, 1000},  {VHOpt_Wonders, 0},     {VHOpt_RevealMap, 1},
        {VHOpt_UseCustomCivs, 0}, {VHOpt_LockTeams, 1},   {VHOpt_LockSpeed, 1},
        {VHOpt_Victory, 0},       {VHOpt_EndingEpoch, 9},
    };
    for (const auto& [option, value] : changes) {
        // Pumping after each change lets the member's event be counted option by option.
        s.G(0).ChangeOption(option, value, true);
        s.mNet.Pump();
        EXPECT_EQ(s.G(0).GetOption(option), value) << option;
        EXPECT_EQ(s.Events(1, LobbyEvent_GameOptionChanged, option), 1) << option;
    }
    // Seat 3 must become a computer before its team is set there. Ann and bob change their own
    // seats, which means a request to the captain and his answer to everyone, so nothing is
    // compared before the pump.
    s.G(0).ChangePlayerOption(0, VHSeatOpt_Team, 2);
    s.G(0).ChangePlayerOption(3, VHSeatOpt_State, VHSeat_Computer);
    s.G(0).ChangePlayerOption(3, VHSeatOpt_Team, 1);
    s.G(1).ChangePlayerOption(1, VHSeatOpt_Color, 9);
    s.G(2).ChangePlayerOption(2, VHSeatOpt_Observer, 1);
    s.mNet.Pump();
    EXPECT_EQ(s.G(2).GetPlayerSlot(1)->GetOption(VHSeatOpt_Color), 9);
    EXPECT_EQ(s.G(1).GetPlayerSlot(3)->GetState(), VHSeat_Computer);
    // The computer takes one of the eight seats, which leaves 7.
    EXPECT_EQ(s.G(0).mMaxPlayers, 7);
    s.ExpectInStep(2);

    // A full game state reaches every member too.
    s.G(0).SendGameState();
    s.mNet.Pump();
    s.ExpectInStep(2);
    // A full state is recorded under index -1, not under an option. The check is for at least one,
    // because joining may have brought a state already.
    EXPECT_GE(s.Events(2, LobbyEvent_FullGameState, -1), 1);

    // Bob leaves: his seat opens everywhere.
    s.mNet.Session(2).Leave();
    s.mNet.Pump();
    EXPECT_EQ(s.G(0).GetPlayerSlot(2)->GetState(), VHSeat_Open);
    EXPECT_EQ(s.G(1).GetPlayerSlot(2)->GetState(), VHSeat_Open);
    // Bob had made himself an observer. Opening the seat has to clear that too, or the next person
    // in it would start as one.
    EXPECT_EQ(s.G(1).GetPlayerSlot(2)->GetOption(VHSeatOpt_Observer), 0);
}

TEST(VHLobbyGameTest, TeamLinesReachOnlyTheSendersTeamAsTheCaptainsRecordHasIt)
{
    using Line = StagingNet::Peer::Chat;
    Staged s(3);
    ASSERT_EQ(s.Join(1, "ann"), 0);
    ASSERT_EQ(s.Join(2, "bob"), 0);
    ASSERT_EQ(s.Join(3, "cid"), 0);
    // Seats 0 to 3: cap and ann on team 1, bob on team 2, cid on no team (0).
    s.G(0).ChangePlayerOption(0, VHSeatOpt_Team, 1);
    s.G(1).ChangePlayerOption(1, VHSeatOpt_Team, 1);
    s.G(2).ChangePlayerOption(2, VHSeatOpt_Team, 2);
    s.mNet.Pump();
    ASSERT_EQ(s.G(0).GetPlayerSlot(1)->GetOption(VHSeatOpt_Team), 1);
    ASSERT_EQ(s.G(0).GetPlayerSlot(2)->GetOption(VHSeatOpt_Team), 2);
    ASSERT_EQ(s.G(0).GetPlayerSlot(3)->GetOption(VHSeatOpt_Team), 0);
    // Chat lines carry client ids and not seats, so the ids are read from the sessions.
    uint16_t id[4];
    for (int i = 0; i <= 3; ++i)
        id[i] = s.mNet.Session(i).GetMe()->mClientId;

    // mSender and mReceivers are peer indexes, with 0 for the captain. The sender is among the
    // receivers of his own line.
    struct Case
    {
        const char* mName;
        int mSender;
        int mKind;
        std::vector<int> mReceivers;
    };
    const Case cases[] = {
        {"a member's line to a team with the captain", 1, StagingChat_Team, {0, 1}},
        {"the captain's line", 0, StagingChat_Team, {0, 1}},
        {"a team emote", 1, StagingChat_Team | StagingChat_Emote, {0, 1}},
        {"a team of one", 2, StagingChat_Team, {2}},
        {"no team: only the sender", 3, StagingChat_Team, {3}},
        {"a plain line still reaches everyone", 3, StagingChat_Plain, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so a line left from the row before cannot be taken for this one's.
        for (int i = 0; i <= 3; ++i)
            s.mNet[i].mChat.clear();
        // The text ends in the first three characters of the row's name, so "the captain's line"
        // sends "line the". Two rows share "line a t", which does no harm since the chats are
        // emptied between rows.
        const std::wstring text = std::wstring(L"line ") + std::wstring(c.mName, c.mName + 3);
        ASSERT_TRUE(s.mNet.Session(c.mSender).SendChat(GUIString(text), c.mKind)) << c.mName;
        s.mNet.Pump();
        const Line line{id[c.mSender], StagingChatEventKind(c.mKind), text};
        for (int i = 0; i <= 3; ++i) {
            const bool gets =
                std::find(c.mReceivers.begin(), c.mReceivers.end(), i) != c.mReceivers.end();
            // Whole lists are compared: a receiver must have exactly one copy and anybody else
            // none.
            EXPECT_EQ(s.mNet[i].mChat, gets ? std::vector<Line>{line} : std::vector<Line>{})
                << c.mName << ", peer " << i;
        }
    }
    // A team line is reported with 256 and an emote with 2, so a team emote arrives as 258.
    EXPECT_EQ(StagingChatEventKind(StagingChat_Team | StagingChat_Emote), 256 | 2);

    // Bob moves to team 1 between two lines: the captain picks the receivers anew each time.
    s.G(2).ChangePlayerOption(2, VHSeatOpt_Team, 1);
    s.mNet.Pump();
    for (int i = 0; i <= 3; ++i)
        s.mNet[i].mChat.clear();
    // The expected lines below now include bob, while cid, still on no team, gets nothing.
    ASSERT_TRUE(s.mNet.Session(1).SendChat(GUIString(L"welcome bob"), StagingChat_Team));
    s.mNet.Pump();
    const Line welcome{id[1], 256, L"welcome bob"};
    EXPECT_EQ(s.mNet[0].mChat, std::vector<Line>{welcome});
    EXPECT_EQ(s.mNet[1].mChat, std::vector<Line>{welcome});
    EXPECT_EQ(s.mNet[2].mChat, std::vector<Line>{welcome});
    EXPECT_TRUE(s.mNet[3].mChat.empty());

    // Show team lists the teammates among the parser's clients, in the parser's order (the
    // local user is on his own team when he has one).
    const std::vector<ChatParserClient> listed = {{L"bob", 2, false},
                                                  {L"stranger", 9, false},
                                                  {L"cid", 4, false},
                                                  {L"cap", 0, false},
                                                  {L"ann", 1, false}};
    // Peer -1 stands for no local user; member 1's client list is then used just so that there is
    // one to pass.
    const auto team = [&](const std::vector<ChatParserClient>* list, int peer) {
        return LobbyTeamMembersText(list, peer < 0 ? nullptr : s.mNet.Session(peer).GetMe(),
                                    s.G(peer < 0 ? 1 : peer).mClientList.get())
            .GetWString();
    };
    // Bob is on team 1 by now, so he is listed. The order is the parser's, not that of the seats.
    // Client 9 is not in the game and cid has no team, so both are left out.
    EXPECT_EQ(team(&listed, 1), L"bob, cap, ann");
    EXPECT_EQ(team(&listed, 0), L"bob, cap, ann");
    // Cid has no team, and team 0 does not make a team of its own, so not even his own name is
    // listed.
    EXPECT_EQ(team(&listed, 3), L"");
    EXPECT_EQ(team(&listed, -1), L"");
    EXPECT_EQ(team(nullptr, 1), L"");

    // Forged lines: a member claiming another's id is dropped; a member cannot pick the
    // receivers (a line addressed to cid still reaches only the sender's team).
    for (int i = 0; i <= 3; ++i)
        s.mNet[i].mChat.clear();
    // Builds a chat frame by hand so that the route, target and sender can be forged. The body
    // holds the message type, the kind, a two-byte length of 2 with the low byte first, and the
    // two letters.
    const auto frame = [](StagingRoute route, uint16_t target, uint16_t sender) {
        StagingFrame f;
        f.mRoute = route;
        f.mTarget = target;
        f.mSender = sender;
        f.mBody = {StagingMsg_Chat, StagingChat_Team, 2, 0, 'h', 'i'};
        return StagingWriteFrame(f);
    };
    // Sent over bob's connection under cid's id. The line must reach nobody, not even the peer
    // whose id was used.
    s.mNet.Raw(2, frame(StagingRoute_Game, 0, id[3]));
    s.mNet.Pump();
    for (int i = 0; i <= 3; ++i)
        EXPECT_TRUE(s.mNet[i].mChat.empty()) << "peer " << i;
    // Here the sender is true and just the target is forged. The captain ignores the target and
    // sends the line to bob's team: cap, ann and bob.
    s.mNet.Raw(2, frame(StagingRoute_Client, id[3], id[2]));
    s.mNet.Pump();
    const Line hi{id[2], 256, L"hi"};
    EXPECT_EQ(s.mNet[0].mChat, std::vector<Line>{hi});
    EXPECT_EQ(s.mNet[1].mChat, std::vector<Line>{hi});
    EXPECT_EQ(s.mNet[2].mChat, std::vector<Line>{hi});
    EXPECT_TRUE(s.mNet[3].mChat.empty());
}

TEST(VHLobbyGameTest, OptionLimitsAndTheEpochCoupling)
{
    // The steps are run in order by the captain. mOption is the option whose value and events are
    // checked, while mStart and mEnd are the two epochs expected after all steps, whichever option
    // was changed.
    struct Case
    {
        const char* mWhat;
        std::vector<std::pair<int, uint64_t>> mSteps;
        int mOption;
        uint64_t mExpected;
        uint64_t mStart;
        uint64_t mEnd;
        bool mRefused;
    };
    // The same E that the defaults are made for: the ending epoch starts at E - 1 = 13. In the
    // coupling rows the option set last wins: an end of 2 followed by a start of 5 gives 5 and 5,
    // and a start of 6 followed by an end of 3 gives 3 and 3. A start of E = 14 is the exception
    // and leaves the end alone.
    const uint64_t e = 14;
    const Case cases[] = {
        {"unit limit at its limit",
         {{VHOpt_UnitLimit, 1201}},
         VHOpt_UnitLimit,
         500,
         0,
         e - 1,
         true},
        {"unit limit below it", {{VHOpt_UnitLimit, 1200}}, VHOpt_UnitLimit, 1200, 0, e - 1, false},
        {"game type 3", {{VHOpt_GameType, 3}}, VHOpt_GameType, 0, 0, e - 1, true},
        {"bool 2", {{VHOpt_LockTeams, 2}}, VHOpt_LockTeams, 0, 0, e - 1, true},
        {"epoch above E", {{VHOpt_StartingEpoch, e + 1}}, VHOpt_StartingEpoch, 0, 0, e - 1, true},
        {"start above the end raises the end",
         {{VHOpt_EndingEpoch, 2}, {VHOpt_StartingEpoch, 5}},
         VHOpt_StartingEpoch,
         5,
         5,
         5,
         false},
        {"end below the start lowers the start",
         {{VHOpt_StartingEpoch, 6}, {VHOpt_EndingEpoch, 3}},
         VHOpt_EndingEpoch,
         3,
         3,
         3,
         false},
        {"a start of E couples nothing",
         {{VHOpt_StartingEpoch, e}},
         VHOpt_StartingEpoch,
         e,
         e,
         e - 1,
         false},
        {"nor does an end below a start of E",
         {{VHOpt_StartingEpoch, e}, {VHOpt_EndingEpoch, 2}},
         VHOpt_EndingEpoch,
         2,
         e,
         2,
         false},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh game, so the limits are tested from the defaults and not from what
        // an earlier row left.
        Staged s(1);
        ASSERT_EQ(s.Join(1, "ann"), 0);
        for (const auto& [option, value] : c.mSteps)
            s.G(0).ChangeOption(option, value, true);
        s.mNet.Pump();
        EXPECT_EQ(s.G(0).GetOption(c.mOption), c.mExpected) << c.mWhat;
        EXPECT_EQ(s.G(0).GetOption(VHOpt_StartingEpoch), c.mStart) << c.mWhat;
        EXPECT_EQ(s.G(0).GetOption(VHOpt_EndingEpoch), c.mEnd) << c.mWhat;
        // The member's epochs are checked too, since a coupled change has to travel as well as the
        // change that caused it.
        EXPECT_EQ(s.G(1).GetOption(VHOpt_StartingEpoch), c.mStart) << c.mWhat;
        EXPECT_EQ(s.G(1).GetOption(VHOpt_EndingEpoch), c.mEnd) << c.mWhat;
        // A refused value is shown again at the captain and never reaches the members.
        EXPECT_EQ(s.Events(0, LobbyEvent_GameOptionChanged, c.mOption) >= 1, true) << c.mWhat;
        // Joining brings a full state, which is not counted as a change of one option. An event at
        // the member therefore means that one of the steps was passed on.
        EXPECT_EQ(s.Events(1, LobbyEvent_GameOptionChanged, c.mOption) == 0, c.mRefused) << c.mWhat;
    }
}

TEST(VHLobbyGameTest, ChangesResetReadinessAndValuesFromTheNetworkKeepTheirLimits)
{
    Staged s(1);
    ASSERT_EQ(s.Join(1, "ann"), 0);
    ASSERT_TRUE(s.mNet.Session(1).SetReady(true));
    s.mNet.Pump();
    // The first member to join has client id 1. The captain has to know of the readiness before
    // the change, or the reset below would prove nothing.
    EXPECT_TRUE(s.G(0).mClientList->FindById(1)->IsReady());
    s.G(0).ChangeOption(VHOpt_MapSize, 3, true);
    s.mNet.Pump();
    // Checked at both ends: the member's own session and the captain's list must agree that ann
    // has to ready again.
    EXPECT_FALSE(s.Ready(1));
    EXPECT_FALSE(s.G(0).mClientList->FindById(1)->IsReady());
    EXPECT_EQ(s.G(1).GetOption(VHOpt_MapSize), 3u);

    // The seat's citizen bonus resets readiness too.
    ASSERT_TRUE(s.mNet.Session(1).SetReady(true));
    // Readiness is set and carried over anew, because the map size change before has cleared it.
    s.mNet.Pump();
    s.G(0).ChangePlayerOption(1, VHSeatOpt_CitizenBonus, 2);
    s.mNet.Pump();
    EXPECT_FALSE(s.Ready(1));

    LobbyClient* const captain = s.CaptainAt(1);
    LobbyClient* const me = s.mNet.Session(1).GetMe();
    // Values handed directly to the member's record show that it checks limits itself. Map size 6
    // is one above the limit, and the 5 delivered at the end is taken.
    s.Deliver(1, captain, Bytes({100, VHOpt_MapSize, 6}));
    EXPECT_EQ(s.G(1).GetOption(VHOpt_MapSize), 3u);
    // 0xB1, 0x04 is 1201, one above the highest unit limit, so the default of 500 stays.
    s.Deliver(1, captain, Bytes({100, VHOpt_UnitLimit, 0xB1, 0x04}));
    EXPECT_EQ(s.G(1).GetOption(VHOpt_UnitLimit), 500u);
    s.Deliver(1, captain, Bytes({100, VHOpt_RevealMap, 128}));
    EXPECT_EQ(s.G(1).GetOption(VHOpt_RevealMap), 0u);
    // Only the captain's options count.
    s.Deliver(1, me, Bytes({100, VHOpt_MapSize, 2}));
    EXPECT_EQ(s.G(1).GetOption(VHOpt_MapSize), 3u);
    s.Deliver(1, captain, Bytes({100, VHOpt_MapSize, 5}));
    EXPECT_EQ(s.G(1).GetOption(VHOpt_MapSize), 5u);
}

TEST(VHLobbyGameTest, SeatPermissions)
{
    // mActor is the peer who makes the change, 0 for the captain, and mSeat the seat it is made
    // on. mValue has to differ from what the seat holds at the start, or a refusal would look like
    // a grant.
    struct Case
    {
        const char* mWhat;
        int mActor;
        int mSeat;
        int mOption;
        uint8_t mValue;
        bool mGranted;
    };
    // The rows show how the rights are split. A person's team, observer flag and colour are his
    // own; the captain has the citizen bonus, the state of the other seats and the team of an open
    // seat. A right to the option does not lift its limits: a colour in use or above 15 is refused
    // even to its owner.
    const Case cases[] = {
        {"a member's own team", 1, 1, VHSeatOpt_Team, 2, true},
        {"a member's own observer flag", 1, 1, VHSeatOpt_Observer, 1, true},
        {"another member's team", 1, 2, VHSeatOpt_Team, 2, false},
        {"the captain on a seated person's team", 0, 2, VHSeatOpt_Team, 2, false},
        {"the captain on an open seat's team", 0, 4, VHSeatOpt_Team, 3, true},
        {"the captain's own colour", 0, 0, VHSeatOpt_Color, 12, true},
        {"the captain closing seat 0", 0, 0, VHSeatOpt_State, VHSeat_Closed, false},
        {"the captain closing seat 5", 0, 5, VHSeatOpt_State, VHSeat_Closed, true},
        {"a member closing seat 5", 1, 5, VHSeatOpt_State, VHSeat_Closed, false},
        {"a member's own citizen bonus", 1, 1, VHSeatOpt_CitizenBonus, 2, false},
        {"the captain on a member's citizen bonus", 0, 1, VHSeatOpt_CitizenBonus, 2, true},
        {"a colour another person has", 1, 1, VHSeatOpt_Color, 0, false},
        {"a colour above 15", 1, 1, VHSeatOpt_Color, 16, false},
        {"a team out of range", 1, 1, VHSeatOpt_Team, kVHLobbyMaxTeam + 1, false},
    };
    for (const Case& c : cases) {
        Staged s(2);
        ASSERT_EQ(s.Join(1, "ann"), 0);
        ASSERT_EQ(s.Join(2, "bob"), 0);
        // Read from the captain's record after both joins, since joining itself sets the seat's
        // state and colour.
        const uint8_t before = s.G(0).GetPlayerSlot(c.mSeat)->GetOption(c.mOption);
        const int syncedBefore = s.Events(c.mActor, LobbyEvent_SeatChanged, c.mSeat);
        s.G(c.mActor).ChangePlayerOption(c.mSeat, c.mOption, c.mValue);
        s.mNet.Pump();
        // All three records are checked. A refused change must not linger at the one who asked for
        // it, either.
        for (int m = 0; m <= 2; ++m)
            EXPECT_EQ(s.G(m).GetPlayerSlot(c.mSeat)->GetOption(c.mOption),
                      c.mGranted ? c.mValue : before)
                << c.mWhat << " at " << m;
        // A refusal is only shown again at the one who asked.
        EXPECT_GT(s.Events(c.mActor, LobbyEvent_SeatChanged, c.mSeat), syncedBefore) << c.mWhat;
    }
}

TEST(VHLobbyGameTest, CaptainAnswersSeatRequests)
{
    Staged s(2);
    ASSERT_EQ(s.Join(1, "ann"), 0);
    ASSERT_EQ(s.Join(2, "bob"), 0);
    // The colours are handed out on joining, so they are read here and not assumed.
    const uint8_t bobs = s.G(0).GetPlayerSlot(2)->GetOption(VHSeatOpt_Color);
    const uint8_t anns = s.G(0).GetPlayerSlot(1)->GetOption(VHSeatOpt_Color);
    // Ann asks the captain for Bob's colour straight away: the answer keeps hers, to her alone.
    const int bobSaw = s.Events(2, LobbyEvent_SeatChanged, 1);
    // Sent as raw bytes and not through ChangePlayerOption, so that the captain's own check is
    // what refuses it.
    s.C(1).SendToCaptain(Bytes({102, VHSeatOpt_Color, bobs}));
    s.mNet.Pump();
    EXPECT_EQ(s.G(1).GetPlayerSlot(1)->GetOption(VHSeatOpt_Color), anns);
    EXPECT_GT(s.Events(1, LobbyEvent_SeatChanged, 1), 0);
    // Bob's count is unchanged, which shows that a refusal is answered to the asker and not
    // broadcast.
    EXPECT_EQ(s.Events(2, LobbyEvent_SeatChanged, 1), bobSaw);
    // A free colour is granted to everyone.
    s.C(1).SendToCaptain(Bytes({102, VHSeatOpt_Color, 15}));
    s.mNet.Pump();
    for (int m = 0; m <= 2; ++m)
        EXPECT_EQ(s.G(m).GetPlayerSlot(1)->GetOption(VHSeatOpt_Color), 15) << m;
    // The state and the citizen bonus are never granted on request.
    s.C(1).SendToCaptain(Bytes({102, VHSeatOpt_State, VHSeat_Closed}));
    s.C(1).SendToCaptain(Bytes({102, VHSeatOpt_CitizenBonus, 1}));
    s.mNet.Pump();
    EXPECT_EQ(s.G(0).GetPlayerSlot(1)->GetState(), VHSeat_Player);
    EXPECT_EQ(s.G(0).GetPlayerSlot(1)->GetOption(VHSeatOpt_CitizenBonus), 5);
}

TEST(VHLobbyGameTest, ClosingASeatKicksItsPersonFirst)
{
    Staged s(2);
    ASSERT_EQ(s.Join(1, "ann"), 0);
    ASSERT_EQ(s.Join(2, "bob"), 0);
    // The captain may close a seat somebody sits in. The person is taken out of the game first,
    // and the seat ends as closed instead of being opened again by the leaving.
    s.G(0).ChangePlayerOption(2, VHSeatOpt_State, VHSeat_Closed);
    s.mNet.Pump();
    EXPECT_FALSE(s.mNet.Session(2).InGame());
    EXPECT_EQ(s.mNet.Session(2).GetLeftReason(), StagingLeft_Kicked);
    EXPECT_EQ(s.G(0).GetPlayerSlot(2)->GetState(), VHSeat_Closed);
    EXPECT_EQ(s.G(1).GetPlayerSlot(2)->GetState(), VHSeat_Closed);
    EXPECT_EQ(s.G(0).GetPlayerSlot(2)->GetClient(), nullptr);
    // One closed seat out of eight leaves 7.
    EXPECT_EQ(s.G(0).mMaxPlayers, 7);
}

TEST(VHLobbyGameTest, JoinDecisions)
{
    // mSetUp may be empty and otherwise changes the captain's seats or game type before the
    // request. mSeat is the seat an accepted joiner must get, and -1 goes with the refusals, where
    // it is not looked at.
    struct Case
    {
        const char* mWhat;
        std::function<void(VHLobbyGame&)> mSetUp;
        std::function<std::vector<uint8_t>()> mRequest;
        const char* mName;
        int mStatus;
        int mSeat;
    };
    // The request a fresh record of this same program writes, which a captain with the same
    // version and mods must accept.
    const auto own = [] {
        std::vector<uint8_t> out;
        VHLobbyGame().GetJoinGameRequestHook(out);
        return out;
    };
    // Builds a request piece by piece so that a single part can be wrong: the version text, the
    // checksum with its low byte first and, if wanted, the marker and checksum of the mods. The
    // inner lambda copies its arguments, as it is called long after this one has returned.
    const auto identity = [](const char* version, uint32_t checksum, bool mods, uint32_t modSum) {
        return [=] {
            std::vector<uint8_t> out;
            VHLobbyWriteWide(out, GUIString(version));
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(checksum >> (8 * i)));
            if (mods) {
                for (int i = 0; i < 4; ++i)
                    out.push_back(static_cast<uint8_t>(kVHModJoinMarker >> (8 * i)));
                for (int i = 0; i < 4; ++i)
                    out.push_back(static_cast<uint8_t>(modSum >> (8 * i)));
            }
            return out;
        };
    };
    // closeFrom(1) leaves nothing but the captain's seat, and so a join is answered with
    // StagingJoin_Full.
    const auto closeFrom = [](int first) {
        return [first](VHLobbyGame& g) {
            for (int i = first; i < kVHLobbySeats; ++i)
                g.GetPlayerSlot(i)->SetClosed();
        };
    };
    // Seat 1 is open and comes before the seat named for bob. Bob must still get seat 3, and eve
    // must be refused although an open seat is there: in a saved game the name decides.
    const auto savedGame = [](VHLobbyGame& g) {
        g.SetOption(VHOpt_GameType, 1);
        g.GetPlayerSlot(1)->SetOpen();
        g.GetPlayerSlot(3)->SetName(GUIString("bob"));
    };
    std::vector<uint8_t> modsOfOurs;
    VHModWriteJoinRequest(modsOfOurs);
    // Reads our own mod checksum back out of the request block. Bytes 0 to 3 are the marker and
    // bytes 4 to 7 the sum, low byte first. The rows need it to send a correct sum, or one that is
    // off by exactly one.
    uint32_t ourMods = 0;
    for (int i = 0; i < 4; ++i)
        ourMods |= static_cast<uint32_t>(modsOfOurs[4 + static_cast<size_t>(i)]) << (8 * i);
    const Case cases[] = {
        {"this build", nullptr, own, "ann", 0, 1},
        {"the first open seat", closeFrom(1), own, "ann", StagingJoin_Full, -1},
        {"past closed seats",
         [](VHLobbyGame& g) {
             // Seats 1 and 2 are both taken without a person in them, so the first seat a joiner
             // can get is 3.
             g.GetPlayerSlot(1)->SetClosed();
             g.GetPlayerSlot(2)->SetComputer();
         },
         own, "ann", 0, 3},
        {"an unknown version", nullptr, identity("0.0-other", gJoinChecksum, true, ourMods), "ann",
         VHLobbyJoin_InvalidVersion, -1},
        {"a known version of other program files", nullptr,
         identity(gGameVersion, gJoinChecksum + 1, true, ourMods), "ann",
         VHLobbyJoin_CorruptBinaries, -1},
        {"other mods", nullptr, identity(gGameVersion, gJoinChecksum, true, ourMods + 1), "ann",
         VHLobbyJoin_CorruptBinaries, -1},
        {"no version at all", nullptr, [] { return Bytes({5}); }, "ann", VHLobbyJoin_InvalidVersion,
         -1},
        {"a saved game's named seat", savedGame, own, "bob", 0, 3},
        {"a saved game without the name", savedGame, own, "eve", VHLobbyJoin_NotInSavedGame, -1},
    };
    for (const Case& c : cases) {
        Staged s(0);
        VHLobbyGame& g = s.G(0);
        if (c.mSetUp)
            c.mSetUp(g);
        // The joiner is made by hand and has no session, so the captain's hooks can be called
        // directly and their answers read. Id 4 differs from the captain's.
        SmartPtr<LobbyClient> joiner(new LobbyClient());
        joiner->mName = GUIString(c.mName);
        joiner->mClientId = 4;
        joiner->mPlayer = new VHLobbyPlayer();
        const std::vector<uint8_t> request = c.mRequest();
        EXPECT_EQ(g.HandleJoinGameRequestHook(joiner.get(), request.data(), request.size()),
                  c.mStatus)
            << c.mWhat;
        // A refused joiner is not added to the game, so there is no seat to look at.
        if (c.mStatus != 0)
            continue;
        // The joiner goes into the client list before the joined hook runs, since the hook seats a
        // client who is already part of the game.
        g.mClientList->Add(joiner.get());
        g.HandlePlayerJoinedHook(joiner.get());
        s.mNet.Pump();
        EXPECT_EQ(g.GetPlayerSlot(c.mSeat)->GetClient(), joiner.get()) << c.mWhat;
        EXPECT_EQ(g.GetPlayerSlot(c.mSeat)->GetState(), VHSeat_Player) << c.mWhat;
    }
}

TEST(VHLobbyGameTest, RefusalTextsAndTheJoinersView)
{
    Staged s(1);
    VHLobbyGame& g = s.G(0);
    // The same text about mods ends both the version and the program files refusal, because other
    // mods are refused with the latter status. The saved game text stands without it.
    const std::string mods = VHModJoinRefusalText();
    EXPECT_EQ(g.GetStatusStringHook(VHLobbyJoin_NotInSavedGame),
              VHLobbyText("VHLobbyGameStatus", "NotInSavedGame"));
    GUIString version = VHLobbyText("VHLobbyGameStatus", "InvalidVersion");
    version.append(GUIString(mods));
    EXPECT_EQ(g.GetStatusStringHook(VHLobbyJoin_InvalidVersion), version);
    GUIString binaries = VHLobbyText("VHLobbyGameStatus", "CorruptBinaries");
    binaries.append(GUIString(mods));
    EXPECT_EQ(g.GetStatusStringHook(VHLobbyJoin_CorruptBinaries), binaries);
    // A status the record does not know gives an empty text and not a wrong one.
    EXPECT_TRUE(g.GetStatusStringHook(10003).empty());
    EXPECT_FALSE(g.GetStatusStringHook(VHLobbyJoin_NotInSavedGame).empty());

    // A saved game the joiner has no seat in: refused with the record's text.
    g.SetOption(VHOpt_GameType, 1);
    for (int i = 1; i < kVHLobbySeats; ++i)
        g.GetPlayerSlot(i)->SetClosed();
    g.GetPlayerSlot(2)->SetName(GUIString("bob"));
    // Unlike the calls above this one goes over the network: the status comes back as the result
    // of the join, and the joiner's session holds the text to show.
    EXPECT_EQ(s.Join(1, "eve"), VHLobbyJoin_NotInSavedGame);
    EXPECT_EQ(s.mNet.Session(1).GetJoinStatusText(),
              VHLobbyText("VHLobbyGameStatus", "NotInSavedGame"));
}

TEST(VHLobbyGameTest, StartCounts)
{
    struct Case
    {
        const char* mWhat;
        std::vector<uint8_t> mStates; // seats 1 on; seat 0 is the captain
        bool mCaptainObserves;
        bool mCanStart;
    };
    // Taken together: a computer is enough as an opponent, but somebody must play besides
    // computers, as two of them under an observing captain do not start. A named seat whose person
    // has not come blocks the start.
    const Case cases[] = {
        {"the captain alone", {}, false, false},
        {"the captain and a computer", {VHSeat_Computer}, false, true},
        {"an observing captain and a computer", {VHSeat_Computer}, true, false},
        {"an observing captain and two computers", {VHSeat_Computer, VHSeat_Computer}, true, false},
        {"a missing saved-game player", {VHSeat_Computer, VHSeat_Named}, false, false},
        {"closed seats count for nothing", {VHSeat_Closed, VHSeat_Computer}, false, true},
    };
    for (const Case& c : cases) {
        Staged s(0);
        VHLobbyGame& g = s.G(0);
        for (size_t i = 0; i < c.mStates.size(); ++i) {
            // A named seat needs its name and not just its state, so it is set through SetName.
            if (c.mStates[i] == VHSeat_Named)
                g.GetPlayerSlot(static_cast<int>(i) + 1)->SetName(GUIString("someone"));
            else
                g.GetPlayerSlot(static_cast<int>(i) + 1)->SetState(c.mStates[i]);
        }
        g.GetPlayerSlot(0)->SetOption(VHSeatOpt_Observer, c.mCaptainObserves ? 1 : 0);
        // The seats were changed directly and not through the record, so the counts are brought up
        // to date before the question is asked.
        g.CountPlayers(false);
        EXPECT_EQ(g.CanStartGameHook(), c.mCanStart) << c.mWhat;
    }
}

TEST(VHLobbyGameTest, EveryoneOnOneTeamCannotStart)
{
    // The captain plays in seat 0, a computer in seat 2, and the person in seat 1 only observes.
    // Team 0 means no team, so players who all have 0 are not on the same side.
    struct Case
    {
        const char* mWhat;
        uint8_t mCaptainTeam;
        uint8_t mComputerTeam;
        uint8_t mObserverTeam;
        bool mStarts;
    };
    const Case cases[] = {
        {"all on team 2", 2, 2, 2, false},
        {"all on team 0", 0, 0, 0, true},
        {"teams 1 and 2", 1, 2, 1, true},
        {"an observer on another team does not count", 2, 2, 1, false},
        {"a player without a team", 2, 0, 2, true},
    };
    for (const Case& c : cases) {
        Staged s(1);
        ASSERT_EQ(s.Join(1, "obs"), 0);
        VHLobbyGame& g = s.G(0);
        g.GetPlayerSlot(0)->SetOption(VHSeatOpt_Team, c.mCaptainTeam);
        g.GetPlayerSlot(2)->SetComputer();
        g.GetPlayerSlot(2)->SetOption(VHSeatOpt_Team, c.mComputerTeam);
        g.GetPlayerSlot(1)->SetOption(VHSeatOpt_Observer, 1);
        g.GetPlayerSlot(1)->SetOption(VHSeatOpt_Team, c.mObserverTeam);
        // Taken before the attempt, so the check is on whether this very start reached the hosting
        // hook.
        const int hosted = s.mFactories.mHosted;
        EXPECT_EQ(g.TryStartGameHook(), c.mStarts) << c.mWhat;
        EXPECT_EQ(s.mFactories.mHosted, hosted + (c.mStarts ? 1 : 0)) << c.mWhat;
        // The rest concerns the refusal: its text, and the one message the captain is shown with
        // it.
        if (c.mStarts)
            continue;
        EXPECT_EQ(g.GetTryStartErrorHook(), VHLobbyText("VHLobbyGame", "EveryoneOnSameTeam"))
            << c.mWhat;
        ASSERT_EQ(s.C(0).mMessages.size(), 1u) << c.mWhat;
        EXPECT_EQ(s.C(0).mMessages[0].first, VHLobbyText("VHLobbyGame", "StartGameError"));
    }
}

TEST(VHLobbyGameTest, TheStartHostsTheGameAndAFailedHostStaysStaged)
{
    Staged s(1);
    ASSERT_EQ(s.Join(1, "ann"), 0);
    // With a computer added, the later failure can only come from the hosting hook and not from
    // the seats.
    s.G(0).ChangePlayerOption(2, VHSeatOpt_State, VHSeat_Computer);
    s.mNet.Pump();
    ASSERT_TRUE(s.mNet.Session(1).SetReady(true));
    s.mNet.Pump();
    // A host that fails must leave everybody staged. The member gets no exit code and remains
    // ready.
    s.mFactories.mHostResult = false;
    GUIString why;
    EXPECT_FALSE(s.mNet.Session(0).StartGame(why));
    s.mNet.Pump();
    EXPECT_TRUE(s.mNet[1].mExits.empty());
    // The second attempt needs no new readiness, which shows that the failed one has not reset it.
    s.mFactories.mHostResult = true;
    EXPECT_TRUE(s.mNet.Session(0).StartGame(why));
    s.mNet.Pump();
    // The two exit codes differ: the captain leaves the lobby to host the game and the member
    // leaves it to join.
    EXPECT_EQ(s.mNet[0].mExits, std::vector<int>{LobbyExit_HostGame});
    EXPECT_EQ(s.mNet[1].mExits, std::vector<int>{LobbyExit_JoinGame});
}

TEST(VHLobbyGameTest, ReadinessWaitsForTheGameFile)
{
    Staged s(1);
    // Type, file and named seat are all set before the join, so the first state ann receives
    // describes the saved game, and her name matches seat 1.
    s.G(0).ChangeOption(VHOpt_GameType, 1, true);
    s.G(0).SetGameFile(GUIString("save1"), 1234, 77, true);
    s.G(0).GetPlayerSlot(1)->SetName(GUIString("ann"));
    ASSERT_EQ(s.Join(1, "ann"), 0);
    EXPECT_EQ(s.G(1).GetMySlot(), 1);
    EXPECT_EQ(s.G(1).GetGameFileName(), GUIString("save1"));
    // No sFileHere hook is set yet, so the file counts as missing. The session asks the record and
    // refuses to ready.
    EXPECT_FALSE(s.G(1).CanReady());
    EXPECT_FALSE(s.mNet.Session(1).SetReady(true));
    VHLobbyGameFile asked;
    // Stands in for the search on disk: it keeps what it was asked about and says the file is
    // here.
    VHLobbyGame::sFileHere = [&asked](const VHLobbyGameFile& f) {
        asked = f;
        return true;
    };
    // The hook is asked when a state arrives, so the captain sends his again. The size 1234 and
    // identity 77 must be the ones given to SetGameFile.
    s.G(0).SendGameState();
    s.mNet.Pump();
    EXPECT_EQ(asked.mSize, 1234u);
    EXPECT_EQ(asked.mIdentity, 77u);
    EXPECT_TRUE(s.G(1).CanReady());
    EXPECT_EQ(s.G(1).GetPlayerSlot(1)->GetOption(VHSeatOpt_Percent), 100);
}

TEST(VHLobbyGameTest, ConnectStatusMessages)
{
    Staged s(2);
    ASSERT_EQ(s.Join(1, "ann"), 0);
    ASSERT_EQ(s.Join(2, "bob"), 0);
    // The captain passes connection reports on just while his dialog runs, so the flag is needed
    // before the first report.
    s.C(0).mDialogRunning = true;
    s.G(1).SendConnectStatus(true);
    s.mNet.Pump();
    // Ann's report reaches the captain, who tells all members under her seat number 1. She hears
    // of it herself as well.
    for (int m = 1; m <= 2; ++m)
        EXPECT_EQ(s.C(m).mConnected, (std::vector<std::pair<int, bool>>{{1, true}})) << m;
    // A member naming another's seat, or broadcasting the captain's status, changes nothing.
    s.C(2).SendToCaptain(Bytes({104, 1, 0}));
    s.C(2).BroadcastToGame(Bytes({105, 1, 0}));
    s.C(2).BroadcastToGame(Bytes({106}));
    s.mNet.Pump();
    EXPECT_EQ(s.C(1).mConnected.size(), 1u);
    EXPECT_EQ(s.C(1).mCancels, 0);
    // A leaving player is told as not connected while the dialog runs.
    s.mNet.Session(2).Leave();
    s.mNet.Pump();
    // Bob's seat is 2, and this is the second entry in ann's list. The count of 2 at the end
    // relies on it.
    EXPECT_EQ(s.C(1).mConnected.back(), std::make_pair(2, false));
    s.G(0).SendCancelConnect();
    s.mNet.Pump();
    EXPECT_EQ(s.C(1).mCancels, 1);
    // Without a running dialog the captain passes no status on.
    s.C(0).mDialogRunning = false;
    s.G(1).SendConnectStatus(false);
    s.mNet.Pump();
    EXPECT_EQ(s.C(1).mConnected.size(), 2u);
}

TEST(VHLobbyGameTest, GameStatesThatNameUnknownClientsAreDropped)
{
    Staged s(1);
    ASSERT_EQ(s.Join(1, "ann"), 0);
    // The state is well formed and would pass the reader. Map size 5 differs from the default 1
    // and so shows whether any part of it was applied before the refusal.
    const std::vector<uint8_t> seats = [&] {
        VHLobbyMessage m;
        m.mType = VHLobbyMsg_GameState;
        m.mOptions = DefaultOptions();
        m.mOptions[VHOpt_MapSize] = 5;
        for (auto& seat : m.mSeats)
            seat = Seat({0, 0, 0, 5, 0, 100});
        m.mSeats[0] = Seat({3, 0, 0, 5, 0, 100}, 0);
        // No client in the game has id 77. The record must find every seated person in its client
        // list before it takes over the state.
        m.mSeats[1] = Seat({3, 0, 1, 5, 0, 100}, 77);
        return VHLobbyWriteMessage(m);
    }();
    s.Deliver(1, s.CaptainAt(1), seats);
    EXPECT_EQ(s.G(1).GetOption(VHOpt_MapSize), 1u);
    EXPECT_EQ(s.G(1).GetPlayerSlot(1)->GetName(), GUIString("ann"));
    EXPECT_FALSE(s.C(1).mLogs.empty());
    // One client in two seats is refused the same way.
    std::vector<uint8_t> twice = seats;
    // Offset 32 is the type byte, 17 option bytes, seat 0's eight bytes and seat 1's six options,
    // which leads to the low byte of seat 1's client id. Turning 77 into 0 names the captain in
    // both seats.
    twice[1 + 17 + 8 + 6] = 0;
    s.Deliver(1, s.CaptainAt(1), twice);
    EXPECT_EQ(s.G(1).GetOption(VHOpt_MapSize), 1u);
    // A short message is dropped with a line too.
    const size_t logs = s.C(1).mLogs.size();
    // A seat option that ends before its value. Exactly one new log line is expected for it.
    s.Deliver(1, s.CaptainAt(1), Bytes({101, 1, 1}));
    EXPECT_EQ(s.C(1).mLogs.size(), logs + 1);
}

TEST(VHLobbyGameTest, SummaryAndDetails)
{
    Staged s(1);
    ASSERT_EQ(s.Join(1, "ann"), 0);
    s.G(0).mGameType = LobbyGameType_Lan;
    // The starting epoch is moved off its default of 0, so the first byte of the summary can be
    // told from the zeros behind it.
    s.G(0).ChangeOption(VHOpt_StartingEpoch, 4, true);
    std::vector<uint8_t> summary;
    s.G(0).WriteSummaryHook(summary);
    EXPECT_EQ(summary, Bytes({4, 0, 0}));
    SmartPtr<VHLobbyGame> listed(new VHLobbyGame());
    EXPECT_TRUE(listed->ReadSummaryHook(summary.data(), summary.size()));
    EXPECT_EQ(listed->GetOption(VHOpt_StartingEpoch), 4u);
    // Both values are above their limits. Reading still succeeds, and the epoch of 4 and game type
    // of 0 from before are kept. The input is also a byte shorter than what WriteSummaryHook gave.
    const std::vector<uint8_t> beyond = Bytes({99, 7});
    EXPECT_TRUE(listed->ReadSummaryHook(beyond.data(), beyond.size()));
    EXPECT_EQ(listed->GetOption(VHOpt_StartingEpoch), 4u);
    EXPECT_EQ(listed->GetOption(VHOpt_GameType), 0u);

    std::vector<uint8_t> details;
    s.G(0).WriteDetailsHook(details);
    listed->mGameType = LobbyGameType_Lan;
    EXPECT_TRUE(listed->ReadDetailsHook(details.data(), details.size()));
    // The files of a listed game are the names of the persons in it, in seat order.
    ASSERT_EQ(listed->GetNumFiles(), 2);
    EXPECT_EQ(listed->GetFile(0), GUIString("cap"));
    EXPECT_EQ(listed->GetFile(1), GUIString("ann"));
    EXPECT_TRUE(listed->GetFile(2).empty());
    // A count above the names given reads what is there.
    details[17] = 5;
    EXPECT_TRUE(listed->ReadDetailsHook(details.data(), details.size()));
    EXPECT_EQ(listed->GetNumFiles(), 2);
    // Details cut inside the options leave the names empty.
    EXPECT_TRUE(listed->ReadDetailsHook(details.data(), 5));
    EXPECT_EQ(listed->GetNumFiles(), 0);
}

namespace {

// Another lobby in the process, on the LAN: its carrier, session and record.
struct LanPeer
{
    // The session is built on the carrier and the channel on the session, so the order of these
    // members matters: they are made from the top down and destroyed in reverse.
    SmartPtr<LanTcpCarrier> mCarrier{new LanTcpCarrier()};
    SmartPtr<StagingSession> mSession{new StagingSession(mCarrier.get())};
    SmartPtr<VHLobbyGame> mGame{new VHLobbyGame()};
    SmartPtr<VHLobbySessionChannel> mChannel{new VHLobbySessionChannel(mSession.get())};
    std::vector<int> mExits;
    LanPeer()
    {
        // The session knows the carrier from its constructor, and this is the link back. Events
        // and log lines are dropped, while exit codes are kept for the tests to read.
        mCarrier->SetSession(mSession.get());
        mGame->SetChannel(mChannel.get());
        mSession->mBroadcast = [](int) {};
        mSession->mExit = [this](int code) { mExits.push_back(code); };
        mSession->mLog = [](const std::string&) {};
    }
    // Cuts the carrier's link before the members are destroyed, because the session goes first and
    // the carrier would otherwise still point to it.
    ~LanPeer() { mCarrier->SetSession(nullptr); }
};

} // namespace

class VHLobbyGameLanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mLobby.Open());
        LobbySetCurrentUser(GUIString("tester"));
        LobbySetLanName(GUIString("Harness"));
        // Free ports are asked for on each run, so that the test does not collide with a lobby or
        // another test on the same machine.
        LobbyGetUserPrefs()->mLanBroadcastPort = LobbyTest::FreeLoopbackPort(kPlatSocketDatagram);
        GetLobbyConfig()->mLobbyPort = LobbyTest::FreeLoopbackPort(kPlatSocketStream);
        LobbySetNetworkAdapter(IPAddr("127.0.0.1", 0));
        mLogic = LobbyGetLanLogic();
        ASSERT_NE(mLogic, nullptr);
        // Goes through the factory that mFactories has registered, which is why the cast to
        // VHLobbyGame can succeed. mMade keeps the object and mHosted is a plain pointer into it.
        mMade = LobbyGame::CreateGame(LobbyGameType_Lan);
        mHosted = dynamic_cast<VHLobbyGame*>(mMade.get());
        ASSERT_NE(mHosted, nullptr);
        mHosted->mName = GUIString("LAN game");
        mDialog = new VHLobbyConnectDialog();
        VHLobbySetConnectDialog(mDialog.get());
    }
    void TearDown() override
    {
        // The dialog pointer and the adapter are global, so they are put back for the tests that
        // follow.
        VHLobbySetConnectDialog(nullptr);
        LobbySetNetworkAdapter(IPAddr());
    }
    void PollAll()
    {
        // Both ends must be polled, since a message one side sends is seen by the other in a later
        // poll.
        mLogic->Poll();
        for (LanPeer& p : mPeers)
            p.mCarrier->Poll();
    }
    // Runs the lobby with the step at every pass until the step says it is done. A pass still
    // queued when the lobby ends belongs to no run and does nothing.
    int Run(std::function<bool()> step)
    {
        // Each run has a number of its own, and Tick compares it with the one it was posted with.
        // The second increment makes a Tick still in the queue stale, so it cannot call a step
        // whose captured locals are gone.
        ++mGeneration;
        mStep = std::move(step);
        mTicks = 0;
        const int code = mLobby.RunWith([this, g = mGeneration] { Tick(g); });
        ++mGeneration;
        return code;
    }
    void Tick(int generation)
    {
        if (generation != mGeneration)
            return;
        // A bound on the passes, so that a lobby that gets stuck fails the test with code 99 and
        // does not hang it.
        if (++mTicks > 200000) {
            ADD_FAILURE() << "the lobby never got there";
            LobbyExit(99);
            return;
        }
        PollAll();
        // The next pass is queued before the step runs. A step may open a modal dialog and not
        // return until it closes; the queued pass then runs in the dialog's loop and keeps the
        // network going. Posted after the step, it would come too late for that.
        mLobby.Post([this, generation] { Tick(generation); });
        if (mStep())
            LobbyExit(0);
    }
    // The harness lobby hosts; both peers connect and ask to join.
    void HostAndJoin()
    {
        // The lobby has to be hosting before the peers connect, as its port is read from the logic
        // for each of them.
        mLogic->ShowLanScreen();
        ASSERT_TRUE(mLogic->Host(mHosted));
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(mPeers[i].mCarrier->Connect(htonl(0x7F000001), mLogic->GetLobbyPort()));
            mPeers[i].mSession->Join(mPeers[i].mGame.get(), GUIString(kNames[i]), GUIString());
        }
    }
    // Hosts, lets both peers join and, once all are seated, does the work (after which the run
    // ends); `later` runs at every pass the work leaves running (a modal dialog's).
    void StageThen(std::function<void()> seated, std::function<void()> later = {})
    {
        int phase = 0;
        Run([&] {
            if (phase == 0) {
                HostAndJoin();
                phase = 1;
                return false;
            }
            if (phase == 1 && AllSeated()) {
                // Set before the work is called, because the work may run a modal loop in which
                // this step is entered again. With the phase still at 1 it would start the work a
                // second time.
                phase = 2;
                seated();
                return true;
            }
            // Reached just from passes nested inside the work. Returning false there leaves the
            // lobby running until the work itself is done.
            if (phase == 2 && later)
                later();
            return false;
        });
    }
    bool AllSeated()
    {
        // Seat 0 is the captain's, so a joiner's seat is above 0 once his record has the state.
        // The captain's record is checked as well, since it is what the tests change next.
        return mPeers[0].mGame->GetMySlot() > 0 && mPeers[1].mGame->GetMySlot() > 0 &&
               mHosted->GetPlayerSlot(2)->GetState() == VHSeat_Player;
    }

    static constexpr const char* kNames[2] = {"Ann", "Bob"};
    int mGeneration = 0;
    int mTicks = 0;
    std::function<bool()> mStep;
    // Declared before the harness and the games, so the game's factory is registered before SetUp
    // creates one and restored after they are gone.
    Factories mFactories;
    LobbyTest::LobbyHarness mLobby;
    LanLogic* mLogic = nullptr;
    SmartPtr<LobbyGame> mMade;
    VHLobbyGame* mHosted = nullptr;
    LanPeer mPeers[2];
    SmartPtr<VHLobbyConnectDialog> mDialog;
};

TEST_F(VHLobbyGameLanTest, TheLanLogicStagesTheGameForEveryMemberAndStartsIt)
{
    Factories& factories = mFactories;
    LobbyTest::LobbyHarness& lobby = mLobby;
    LanLogic* const logic = mLogic;
    VHLobbyGame* const hosted = mHosted;
    LanPeer(&peers)[2] = mPeers;
    const char* const* names = kNames;
    int phase = 0;
    int ticks = 0;
    // True once both peers have the captain's options and see the computer in seat 3, meaning that
    // every change made in phase 1 has arrived.
    const auto membersMatch = [&] {
        for (LanPeer& p : peers)
            for (int o = 0; o < VHOpt_Count; ++o)
                if (p.mGame->GetOption(o) != hosted->GetOption(o) ||
                    p.mGame->GetPlayerSlot(3)->GetState() != VHSeat_Computer)
                    return false;
        return true;
    };
    // Posts itself again until phase 4. This test has a loop of its own and does not use Run,
    // because the lobby is to end with the exit code of the start and not with 0.
    std::function<void()> tick = [&] {
        if (++ticks > 200000) {
            ADD_FAILURE() << "stuck in phase " << phase;
            LobbyExit(99);
            return;
        }
        logic->Poll();
        for (LanPeer& p : peers)
            p.mCarrier->Poll();
        switch (phase) {
        case 0:
            logic->ShowLanScreen();
            ASSERT_TRUE(logic->Host(hosted));
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(peers[i].mCarrier->Connect(htonl(0x7F000001), logic->GetLobbyPort()));
                peers[i].mSession->Join(peers[i].mGame.get(), GUIString(names[i]), GUIString());
            }
            phase = 1;
            break;
        case 1:
            if (peers[0].mGame->GetMySlot() > 0 && peers[1].mGame->GetMySlot() > 0 &&
                hosted->GetPlayerSlot(2)->GetState() == VHSeat_Player) {
                // Three options of different kinds and one seat change, sent together in a single
                // pass.
                hosted->ChangeOption(VHOpt_MapSize, 4, true);
                hosted->ChangeOption(VHOpt_UnitLimit, 900, true);
                hosted->ChangeOption(VHOpt_LockTeams, 1, true);
                hosted->ChangePlayerOption(3, VHSeatOpt_State, VHSeat_Computer);
                phase = 2;
            }
            break;
        case 2:
            // Readying waits until the changes have arrived. A change resets readiness, so a peer
            // that readied earlier would lose it again and the start would not come.
            if (membersMatch()) {
                for (LanPeer& p : peers)
                    p.mSession->SetReady(true);
                phase = 3;
            }
            break;
        case 3:
            if (hosted->CanStartGame()) {
                // For the host this starts the game, which ends the lobby's loop. No further pass
                // is posted afterwards.
                logic->StartOrReady();
                phase = 4;
            }
            break;
        default: break;
        }
        if (phase < 4)
            lobby.Post(tick);
    };
    const int code = lobby.RunWith(tick);
    EXPECT_EQ(code, LobbyExit_HostGame);
    EXPECT_EQ(factories.mHosted, 1);
    // The start message to the peers may still be on its way when the loop has ended, so the
    // sockets are polled by hand until both have left or the bound is reached.
    for (int i = 0; i < 100000 && (peers[0].mExits.empty() || peers[1].mExits.empty()); ++i) {
        logic->Poll();
        for (LanPeer& p : peers)
            p.mCarrier->Poll();
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(peers[i].mExits, std::vector<int>{LobbyExit_JoinGame}) << names[i];
        // The peers joined in order, so Ann has seat 1 and Bob seat 2.
        EXPECT_EQ(peers[i].mGame->GetMySlot(), i + 1) << names[i];
        EXPECT_EQ(peers[i].mGame->GetOption(VHOpt_UnitLimit), 900u) << names[i];
        for (int s = 0; s < kVHLobbySeats; ++s) {
            EXPECT_EQ(peers[i].mGame->GetPlayerSlot(s)->GetName(),
                      hosted->GetPlayerSlot(s)->GetName());
            EXPECT_EQ(peers[i].mGame->GetPlayerSlot(s)->GetOption(VHSeatOpt_Color),
                      hosted->GetPlayerSlot(s)->GetOption(VHSeatOpt_Color));
        }
    }
    // The captain goes by the LAN name given in SetUp and not by the user name. He and the two
    // peers make three humans.
    EXPECT_EQ(hosted->GetPlayerSlot(0)->GetName(), GUIString("Harness"));
    EXPECT_EQ(hosted->GetHumans(), 3);
    EXPECT_EQ(hosted->GetComputers(), 1);
}

TEST_F(VHLobbyGameLanTest, TheCaptainsConnectDialogClosesOnceEveryMemberConnected)
{
    bool connected = false;
    bool reported = false;
    // The dialog is opened from within a pass, so its modal loop has to run the passes that bring
    // in the members' reports.
    StageThen([&] { connected = VHLobbyRunConnectDialog(); },
              // The members' game clients report their accepted connections while it runs.
              [&] {
                  // The function is called at every nested pass. It waits until the dialog is open
                  // and then reports once for each peer.
                  if (reported || !VHLobbyIsConnectDialogRunning())
                      return;
                  reported = true;
                  for (LanPeer& p : mPeers)
                      p.mGame->SendConnectStatus(true);
              });
    EXPECT_TRUE(connected);
    EXPECT_TRUE(mDialog->EndedByCode());
    // The dialog closes on the captain's side as soon as both reports are in, while the news to
    // the members may still be under way.
    for (int i = 0; i < 100000 && mPeers[1].mChannel->mConnected.size() < 2; ++i)
        PollAll();
    // Each member hears of both seats, its own included, in the order in which the reports were
    // sent.
    for (LanPeer& p : mPeers)
        EXPECT_EQ(p.mChannel->mConnected,
                  (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
}

TEST_F(VHLobbyGameLanTest, AfterTheLobbyEndedTheDialogRunsInALoopOfItsOwn)
{
    // Empty work: the lobby stages the game and ends, but the game and its connections stay.
    StageThen([] {});
    ASSERT_FALSE(LobbyIsRunning());
    bool reported = false;
    // Does by hand what Run does, since no lobby loop is to be started. The Tick posted below is
    // first picked up by the loop the dialog runs itself.
    ++mGeneration;
    mTicks = 0;
    mStep = [&] {
        if (!reported && VHLobbyIsConnectDialogRunning()) {
            reported = true;
            for (LanPeer& p : mPeers)
                p.mGame->SendConnectStatus(true);
        }
        // Never done, so Tick does not call LobbyExit when there is no lobby to end. The dialog's
        // loop ends with the last connection.
        return false;
    };
    mLobby.Post([this, g = mGeneration] { Tick(g); });
    EXPECT_TRUE(VHLobbyRunConnectDialog());
    ++mGeneration;
    EXPECT_TRUE(reported);
    EXPECT_FALSE(LobbyIsRunning());
}

TEST_F(VHLobbyGameLanTest, TheCaptainsAbortClosesEveryMembersDialog)
{
    bool connected = true;
    mLobby.ScriptDialog<VHLobbyConnectDialog>(100002);
    StageThen([&] {
        // Marked as in progress so that the abort can be seen to take it back.
        mHosted->mInProgress = true;
        connected = VHLobbyRunConnectDialog();
    });
    EXPECT_FALSE(connected);
    EXPECT_FALSE(mHosted->mInProgress);
    // The cancel has to travel to both peers, so it is waited for after the dialog has closed.
    for (int i = 0;
         i < 100000 && (mPeers[0].mChannel->mCancels == 0 || mPeers[1].mChannel->mCancels == 0);
         ++i)
        PollAll();
    for (LanPeer& p : mPeers) {
        // Each member is told once, and the abort ends just the connecting: both are still in the
        // staged game.
        EXPECT_EQ(p.mChannel->mCancels, 1);
        EXPECT_TRUE(p.mSession->InGame());
    }
}

TEST_F(VHLobbyGameLanTest, AJoinersDialogEndsByTheCaptainOrByItsButton)
{
    // The roles are swapped here: the first peer is the captain, and the harness lobby joins him.
    LanPeer& captain = mPeers[0];
    const uint16_t port =
        captain.mCarrier->Listen(htonl(0x7F000001), LobbyTest::FreeLoopbackPort(kPlatSocketStream));
    ASSERT_NE(port, 0);
    captain.mSession->Host(captain.mGame.get(), GUIString("PeerHost"));
    // Without this the captain would pass no reports on, and the empty list below would prove
    // nothing.
    captain.mChannel->mDialogRunning = true;
    // An entry such as the game list would hold, filled with the address the peer listens on.
    SmartPtr<LobbyGame> listed = LobbyGame::CreateGame(LobbyGameType_Lan);
    listed->mName = GUIString("Peer game");
    listed->mAddress = IPAddr("127.0.0.1", port);
    const auto seated = [&] {
        return VHLobbyGetMyGame() != nullptr && VHLobbyGetMyGame()->GetMySlot() == 1;
    };

    // The captain's cancel ends it: no status is sent and the joiner stays in the game.
    int phase = 0;
    bool connected = true;
    Run([&] {
        if (phase == 0) {
            mLogic->ShowLanScreen();
            EXPECT_TRUE(mLogic->Join(listed.get()));
            phase = 1;
            return false;
        }
        if (phase == 1 && seated()) {
            // Changed before the dialog opens, since the nested passes run this same step and must
            // find phase 2 to send the cancel.
            phase = 2;
            connected = VHLobbyRunConnectDialog();
            return true;
        }
        if (phase == 2 && VHLobbyIsConnectDialogRunning()) {
            phase = 3;
            captain.mGame->SendCancelConnect();
        }
        return false;
    });
    EXPECT_FALSE(connected);
    EXPECT_TRUE(mDialog->EndedByCode());
    EXPECT_NE(GetMyLobbyGame(), nullptr);
    // A joiner whose dialog is closed by the captain has nothing to report.
    EXPECT_TRUE(captain.mChannel->mConnected.empty());

    // Its own button: it reports itself as not connected and leaves.
    mLobby.ScriptDialog<VHLobbyConnectDialog>(100002);
    phase = 0;
    Run([&] {
        if (phase == 0) {
            phase = 1;
            connected = VHLobbyRunConnectDialog();
            return true;
        }
        return false;
    });
    EXPECT_FALSE(connected);
    EXPECT_EQ(GetMyLobbyGame(), nullptr);
    // The joiner's record is gone at once, but the captain learns of it over the network. He is
    // done when he is the last client left.
    for (int i = 0; i < 100000 && captain.mGame->mClientList->GetNumClients() > 1; ++i)
        PollAll();
    EXPECT_EQ(captain.mGame->mClientList->GetNumClients(), 1);
    // Its report, then its leaving, each told to the game as not connected.
    EXPECT_EQ(captain.mChannel->mConnected,
              (std::vector<std::pair<int, bool>>{{1, false}, {1, false}}));
}
