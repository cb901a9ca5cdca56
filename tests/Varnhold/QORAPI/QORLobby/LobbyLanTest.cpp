// Two lobbies' sockets in one process on loopback, on ports the test picks: discovery lists the
// other's game with its summary, details and pings (driven by the test's clock), a vanished host
// ends as failed, the list events carry the games found, a join that is not answered ends on the
// clock, and a member joins, chats, readies and starts over real TCP.
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "LobbyLan.h"
#include "QORLobby.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

using namespace QORAPI;

namespace {

const uint32_t kLoopback = htonl(0x7F000001);
const uint32_t kLoopbackBroadcast = htonl(0x7FFFFFFF);

uint32_t gMs = 0;

class SummaryGame : public LobbyGame
{
public:
    void WriteSummaryHook(std::vector<uint8_t>& out) const override { out = {'m', 'a', 'p'}; }
    void WriteDetailsHook(std::vector<uint8_t>& out) const override { out = {'d', 'e', 't'}; }
    bool ReadSummaryHook(const uint8_t* b, size_t n) override
    {
        mSummary.assign(b, b + n);
        return true;
    }
    bool ReadDetailsHook(const uint8_t* b, size_t n) override
    {
        mDetails.assign(b, b + n);
        return true;
    }
    void HandleGameMessageHook(LobbyClient* sender, const uint8_t* b, size_t n) override
    {
        mChat.push_back({sender->mClientId, std::vector<uint8_t>(b, b + n)});
    }
    std::vector<uint8_t> mSummary;
    std::vector<uint8_t> mDetails;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> mChat;
};

LobbyGame* MakeSummaryGame()
{
    return new SummaryGame();
}

struct Lobby
{
    SmartPtr<LanDiscovery> mLan{new LanDiscovery()};
    SmartPtr<LanTcpCarrier> mCarrier{new LanTcpCarrier()};
    SmartPtr<StagingSession> mSession{new StagingSession(mCarrier.get())};
    std::vector<int> mEvents;
    std::vector<SmartPtr<ComponentEvent>> mListEvents;
    std::vector<int> mExits;
    std::vector<std::pair<uint16_t, std::wstring>> mChat;
    Lobby()
    {
        mLan->mClock = [] { return gMs; };
        mLan->mBroadcast = [this](ComponentEvent* e) {
            mEvents.push_back(e->mEventType);
            mListEvents.emplace_back(e);
        };
        mCarrier->mClock = [] { return gMs; };
        mCarrier->SetSession(mSession.get());
        mSession->mBroadcast = [this](int e) { mEvents.push_back(e); };
        mSession->mExit = [this](int code) { mExits.push_back(code); };
        mSession->mLog = [](const std::string&) {};
        mSession->mChat = [this](LobbyClient* sender, int, const GUIString& text) {
            mChat.emplace_back(sender->mClientId, text.GetWString());
        };
    }
    void Poll()
    {
        mLan->Poll();
        mCarrier->Poll();
    }
};

// Polls both lobbies until the condition holds (loopback delivers at once; the bound only keeps a
// broken build from spinning for ever).
template <class F>
bool Until(Lobby& a, Lobby& b, F done)
{
    for (int i = 0; i < 200000; ++i) {
        a.Poll();
        b.Poll();
        if (done())
            return true;
    }
    return false;
}

class LobbyLanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = LobbyGame::mGameFactory;
        LobbyGame::mGameFactory = MakeSummaryGame;
        gMs = 1000;
        mUdpPort = LobbyTest::FreeLoopbackPort(kPlatSocketDatagram);
        ASSERT_TRUE(mHost.mLan->Open(kLoopbackBroadcast, mUdpPort));
        ASSERT_TRUE(mGuest.mLan->Open(kLoopbackBroadcast, mUdpPort));
        mHostGame = new SummaryGame();
        mHostGame->mName = GUIString("Lan party");
        mHostGame->mMaxPlayers = 4;
        mHostGame->mSkillLevel = 2;
        mLobbyPort =
            mHost.mCarrier->Listen(kLoopback, LobbyTest::FreeLoopbackPort(kPlatSocketStream));
        ASSERT_NE(mLobbyPort, 0);
        mHost.mSession->Host(mHostGame.get(), GUIString("Host"));
        mHost.mLan->Advertise(mHostGame.get(), mLobbyPort);
    }
    void TearDown() override { LobbyGame::mGameFactory = mSaved; }

    SummaryGame* Found()
    {
        for (const SmartPtr<LobbyGame>& g : mGuest.mLan->GetGames())
            if (g->mName == GUIString("Lan party"))
                return static_cast<SummaryGame*>(g.get());
        return nullptr;
    }

    LobbyGame::Factory mSaved = nullptr;
    uint16_t mUdpPort = 0;
    uint16_t mLobbyPort = 0;
    Lobby mHost;
    Lobby mGuest;
    SmartPtr<SummaryGame> mHostGame;
};

TEST_F(LobbyLanTest, DiscoveryPingsAndDetails)
{
    mGuest.mLan->Refresh();
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return Found() != nullptr; }));
    SummaryGame* const game = Found();
    EXPECT_EQ(game->mSummary, (std::vector<uint8_t>{'m', 'a', 'p'}));
    EXPECT_EQ(game->mAddress.GetPort(), mLobbyPort);
    EXPECT_EQ(game->mMaxPlayers, 4);
    EXPECT_EQ(game->mSkillLevel, 2);
    EXPECT_EQ(game->mGameType, LobbyGameType_Lan);

    // The answer to the refresh gives the first ping (no time passed on the test's clock); a
    // ping reads as pinging until its answer, then as milliseconds.
    EXPECT_EQ(game->mPing, 0);
    ASSERT_TRUE(mGuest.mLan->Ping(game, false));
    EXPECT_EQ(game->mPing, LobbyPing_Pinging);
    EXPECT_EQ(mGuest.mLan->GetNumPingsToDo(), 1);
    gMs += 12;
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return mGuest.mLan->GetNumPingsToDo() == 0; }));
    EXPECT_EQ(game->mPing, 12);
    EXPECT_NE(std::find(mGuest.mEvents.begin(), mGuest.mEvents.end(), LobbyEvent_GameListRefreshed),
              mGuest.mEvents.end());

    ASSERT_TRUE(mGuest.mLan->Ping(game, true));
    EXPECT_EQ(game->mPing, LobbyPing_QueryingDetails);
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return game->mDetailsReceived; }));
    EXPECT_EQ(game->mDetails, (std::vector<uint8_t>{'d', 'e', 't'}));

    // A game in progress is not pinged under NoPingInProgress.
    game->mInProgress = true;
    mGuest.mLan->mNoPingInProgress = true;
    EXPECT_FALSE(mGuest.mLan->Ping(game, false));
    mGuest.mLan->mNoPingInProgress = false;
    game->mInProgress = false;

    // The host goes: the ping ends as failed once the time-out passes.
    mHost.mLan->Close();
    ASSERT_TRUE(mGuest.mLan->Ping(game, false));
    for (int i = 0; i < 100; ++i)
        mGuest.Poll();
    EXPECT_EQ(game->mPing, LobbyPing_Pinging);
    gMs += mGuest.mLan->mPingTimeoutMs;
    mGuest.Poll();
    EXPECT_EQ(game->mPing, LobbyPing_Failed);
    EXPECT_EQ(mGuest.mLan->GetNumPingsToDo(), 0);
}

TEST_F(LobbyLanTest, DirectGamesAreAddedAndRemoved)
{
    // A datagram sent to one address of the machine reaches only the socket bound last to the
    // shared port: the host binds again so that it is the one (a direct game is normally another
    // machine).
    mHost.mLan->Close();
    ASSERT_TRUE(mHost.mLan->Open(kLoopbackBroadcast, mUdpPort));
    PlatSockAddrIn at{};
    at.mFamily = kPlatAddressFamilyIPv4;
    at.mAddress = kLoopback;
    at.mPort = htons(mLobbyPort);
    LobbyGame* const direct = mGuest.mLan->AddDirect(IPAddr(at), GUIString());
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->mGameType, LobbyGameType_Direct);
    EXPECT_EQ(mGuest.mLan->AddDirect(IPAddr(at), GUIString()), direct) << "added once";
    // A refresh keeps it and pings it at its address.
    mGuest.mLan->Refresh();
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return direct->mPing < LobbyPing_QueryingDetails; }));
    EXPECT_EQ(direct->mName, GUIString("Lan party"));
    EXPECT_TRUE(mGuest.mLan->RemoveDirect(direct));
    EXPECT_FALSE(mGuest.mLan->RemoveDirect(direct));
}

TEST_F(LobbyLanTest, JoinChatReadyAndStartOverTcp)
{
    SmartPtr<SummaryGame> joined(new SummaryGame());
    ASSERT_TRUE(mGuest.mCarrier->Connect(kLoopback, mLobbyPort));
    mGuest.mSession->Join(joined.get(), GUIString("Guest"), GUIString());
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return mGuest.mSession->InGame(); }));
    EXPECT_EQ(mHostGame->mClientList->GetNumClients(), 2);
    EXPECT_EQ(joined->mClientList->GetNumClients(), 2);

    ASSERT_TRUE(mGuest.mSession->BroadcastToGame({200, 'h', 'i'}));
    const uint16_t me = mGuest.mSession->GetMe()->mClientId;
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return joined->mChat.size() == 1; }));
    EXPECT_EQ(mHostGame->mChat.at(0).first, me);
    EXPECT_EQ(joined->mChat.at(0).first, me);
    // The room's chat: the captain hears the member's line, the member its own back.
    ASSERT_TRUE(mGuest.mSession->SendChat(GUIString("good luck")));
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return mGuest.mChat.size() == 1; }));
    const std::pair<uint16_t, std::wstring> line{me, L"good luck"};
    EXPECT_EQ(mHost.mChat, (std::vector<std::pair<uint16_t, std::wstring>>{line}));
    EXPECT_EQ(mGuest.mChat.at(0), line);

    ASSERT_TRUE(mGuest.mSession->SetReady(true));
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return mHostGame->CanStartGame(); }));
    GUIString why;
    ASSERT_TRUE(mHost.mSession->StartGame(why));
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return !mGuest.mExits.empty(); }));
    EXPECT_EQ(mHost.mExits, std::vector<int>{LobbyExit_HostGame});
    EXPECT_EQ(mGuest.mExits, std::vector<int>{LobbyExit_JoinGame});
}

// The newest list of that type the discovery broadcast, or null.
LobbyGameList* LastList(const Lobby& lobby, LobbyGameType type)
{
    LobbyGameList* found = nullptr;
    for (const SmartPtr<ComponentEvent>& e : lobby.mListEvents)
        if (auto* const sync = dynamic_cast<SyncGameListEvent*>(e.get()))
            if (sync->mList->GetGameType() == type)
                found = sync->mList.get();
    return found;
}

int CountChanges(const Lobby& lobby, const LobbyGame* game, int change)
{
    int n = 0;
    for (const SmartPtr<ComponentEvent>& e : lobby.mListEvents)
        if (auto* const changed = dynamic_cast<GameChangedEvent*>(e.get()))
            n += changed->mGame.get() == game && changed->mChange == change ? 1 : 0;
    return n;
}

TEST_F(LobbyLanTest, ListEventsCarryTheGamesFound)
{
    PlatSockAddrIn nowhere{};
    nowhere.mFamily = kPlatAddressFamilyIPv4;
    nowhere.mAddress = kLoopback;
    nowhere.mPort = htons(LobbyTest::FreeLoopbackPort(kPlatSocketStream));
    LobbyGame* const direct = mGuest.mLan->AddDirect(IPAddr(nowhere), GUIString("Attic"));
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(CountChanges(mGuest, direct, LobbyChange_Add), 1);

    // A refresh empties the LAN list at once and restarts the pings.
    mGuest.mLan->Refresh();
    ASSERT_NE(LastList(mGuest, LobbyGameType_Lan), nullptr);
    EXPECT_EQ(LastList(mGuest, LobbyGameType_Lan)->GetCount(), 0u);
    ASSERT_NE(LastList(mGuest, LobbyGameType_Direct), nullptr);
    EXPECT_EQ(LastList(mGuest, LobbyGameType_Direct)->Next(), direct);
    EXPECT_EQ(mGuest.mEvents.back(), LobbyEvent_GameListRefreshed);

    // Each game found is added as it answers; when the refresh's time is up the whole list
    // follows, the direct game's failed ping with it.
    ASSERT_TRUE(Until(mHost, mGuest, [&] { return Found() != nullptr; }));
    EXPECT_EQ(CountChanges(mGuest, Found(), LobbyChange_Add), 1);
    const size_t before = mGuest.mListEvents.size();
    for (int i = 0; i < 50; ++i)
        mGuest.Poll();
    EXPECT_EQ(LastList(mGuest, LobbyGameType_Lan)->GetCount(), 0u);
    gMs += mGuest.mLan->mPingTimeoutMs;
    mGuest.Poll();
    ASSERT_GT(mGuest.mListEvents.size(), before);
    LobbyGameList* const lan = LastList(mGuest, LobbyGameType_Lan);
    ASSERT_EQ(lan->GetCount(), 1u);
    EXPECT_EQ(lan->Next(), Found());
    EXPECT_EQ(direct->mPing, LobbyPing_Failed);
    EXPECT_EQ(CountChanges(mGuest, direct, LobbyChange_Modify), 1);

    const SmartPtr<LobbyGame> gone(direct);
    ASSERT_TRUE(mGuest.mLan->RemoveDirect(direct));
    EXPECT_EQ(CountChanges(mGuest, gone.get(), LobbyChange_Delete), 1);
}

// A member's connect never waits: a host that takes the connection and never answers, or whose
// queue is full so that the connect itself hangs, ends the join as not answered once the time-out
// passes on the test's clock; a port where nothing listens ends it as unreachable.
TEST_F(LobbyLanTest, AJoinThatIsNotAnsweredEndsOnTheClock)
{
    enum Host
    {
        Silent,
        Full,
        Absent,
    };
    const struct
    {
        const char* mWhat;
        Host mHost;
        int mStatus;
        const char* mText;
    } cases[] = {
        {"a host that never answers", Silent, StagingJoin_NoReply, "The host did not answer."},
        {"a host whose queue is full", Full, StagingJoin_NoReply, "The host did not answer."},
        {"no host", Absent, StagingJoin_Unreachable, "The host cannot be reached."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        std::vector<PlatSocket> sockets;
        PlatSockAddrIn at{};
        at.mFamily = kPlatAddressFamilyIPv4;
        at.mAddress = kLoopback;
        if (c.mHost == Absent) {
            at.mPort = htons(LobbyTest::FreeLoopbackPort(kPlatSocketStream));
        } else {
            const PlatSocket host = PlatSocketOpen(kPlatSocketStream);
            sockets.push_back(host);
            ASSERT_EQ(PlatSocketBind(host, &at), 1);
            ASSERT_EQ(PlatSocketListen(host, c.mHost == Full ? 0 : 8), 1);
            ASSERT_EQ(PlatSocketGetName(host, &at), 1);
            for (int i = 0; c.mHost == Full && i < 4; ++i) {
                const PlatSocket filler = PlatSocketOpen(kPlatSocketStream);
                sockets.push_back(filler);
                PlatSocketSetNonBlocking(filler, 1);
                PlatSocketConnect(filler, &at);
            }
        }
        Lobby joiner;
        SmartPtr<SummaryGame> game(new SummaryGame());
        const bool started = joiner.mCarrier->Connect(kLoopback, ntohs(at.mPort));
        if (started) {
            joiner.mSession->Join(game.get(), GUIString("Joiner"), GUIString());
            for (int i = 0; i < 200 && joiner.mSession->GetRole() != StagingSession::Role::None;
                 ++i)
                joiner.Poll();
            if (c.mHost != Absent) {
                EXPECT_EQ(joiner.mSession->GetRole(), StagingSession::Role::Joining);
                gMs += joiner.mCarrier->mJoinTimeoutMs;
                joiner.Poll();
            }
            EXPECT_EQ(joiner.mSession->GetRole(), StagingSession::Role::None);
            EXPECT_EQ(joiner.mSession->GetJoinStatus(), c.mStatus);
            EXPECT_EQ(joiner.mSession->GetJoinStatusText(), GUIString(c.mText));
            EXPECT_NE(std::find(joiner.mEvents.begin(), joiner.mEvents.end(), LobbyEvent_LeftGame),
                      joiner.mEvents.end());
            EXPECT_EQ(joiner.mCarrier->GetNumConnections(), 0u);
        } else {
            EXPECT_EQ(c.mHost, Absent) << "only a refused connect may fail at once";
        }
        for (const PlatSocket s : sockets)
            PlatSocketClose(s);
    }
}

TEST_F(LobbyLanTest, TakenLobbyPortMovesOn)
{
    SmartPtr<LanTcpCarrier> second(new LanTcpCarrier());
    const uint16_t moved = second->Listen(kLoopback, mLobbyPort);
    EXPECT_NE(moved, 0);
    EXPECT_NE(moved, mLobbyPort);
}

TEST_F(LobbyLanTest, AFloodOfAnswersIsBounded)
{
    // A forger on the broadcast port answers one refresh as hundreds of games.
    const PlatSocket forger = PlatSocketOpen(kPlatSocketDatagram);
    PlatSockAddrIn any{};
    any.mFamily = kPlatAddressFamilyIPv4;
    any.mPort = htons(mUdpPort);
    ASSERT_EQ(PlatSocketSetReuseAddress(forger, 1), 1);
    ASSERT_EQ(PlatSocketBind(forger, &any), 1);
    PlatSocketSetNonBlocking(forger, 1);
    mGuest.mLan->Refresh();
    uint8_t buffer[kLanMaxDatagram];
    PlatSockAddrIn from{};
    LanDatagram query;
    bool asked = false;
    for (int i = 0; i < 200000 && !asked; ++i) {
        const int32_t got = PlatSocketRecvFrom(forger, buffer, sizeof buffer, &from);
        std::string error;
        asked = got > 0 && LanReadDatagram(buffer, static_cast<size_t>(got), query, error) &&
                query.mType == LanDatagram_Discover;
    }
    ASSERT_TRUE(asked);
    size_t sent = 0;
    for (uint32_t port = 1; port <= LanDiscovery::kMaxGames + 50; ++port) {
        LanDatagram answer;
        answer.mType = LanDatagram_Announce;
        answer.mSequence = query.mSequence;
        answer.mLobbyPort = static_cast<uint16_t>(port);
        answer.mName = "flood";
        const std::vector<uint8_t> bytes = LanWriteDatagram(answer);
        PlatSocketSendTo(forger, bytes.data(), static_cast<int32_t>(bytes.size()), &from);
        ++sent;
        if (port % 32 == 0)
            mGuest.Poll();
    }
    for (int i = 0; i < 1000; ++i)
        mGuest.Poll();
    PlatSocketClose(forger);
    EXPECT_EQ(mGuest.mLan->GetGames().size(), LanDiscovery::kMaxGames);

    // Answers to an older refresh are not taken.
    mGuest.mLan->Refresh();
    EXPECT_TRUE(mGuest.mLan->GetGames().empty());
    (void)sent;
}

} // namespace
