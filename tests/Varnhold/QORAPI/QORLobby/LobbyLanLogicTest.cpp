// The LAN logic in a running lobby on the headless harness, against a second lobby's sockets in
// the same process, on loopback and on ports the test picks: the harness lobby hosts and starts
// (its LobbyRun ends with 2, the member's with 1), joins another's game and is started, chats in
// its room, takes the game list's actions, keeps direct connections in the player's preference
// file, is refused by a host that does not answer, and stores a new LAN port.
#include "LobbyDialogs.h"
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "LobbyLanLogic.h"
#include "LobbyConfig.h"
#include "LobbyPrefs.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>

using namespace QORAPI;
using LobbyTest::LobbyHarness;

namespace {

// Network byte order, as the carrier and the socket address expect it: 0x7F000001 is 127.0.0.1.
const uint32_t kLoopback = htonl(0x7F000001);
const uint32_t kLoopbackBroadcast = htonl(0x7FFFFFFF);

// The other lobby: its discovery, carrier and session, polled at every tick of the harness
// lobby's loop, with a step the test runs at each tick until the lobby ends (or gives up).
struct Peer
{
    SmartPtr<LanDiscovery> mLan{new LanDiscovery()};
    SmartPtr<LanTcpCarrier> mCarrier{new LanTcpCarrier()};
    // The session is built on the carrier, so mCarrier has to be declared before it.
    SmartPtr<StagingSession> mSession{new StagingSession(mCarrier.get())};
    // Exit codes the session asks for, recorded here because the peer has no lobby loop of its own
    // to end.
    std::vector<int> mExits;
    // Sender id and text of each chat line in order of arrival, the peer's own lines included.
    std::vector<std::pair<uint16_t, std::wstring>> mChat;
    Peer()
    {
        // The clock stands at 0, so no time passes for the peer's discovery, however many ticks
        // run.
        mLan->mClock = [] { return 0u; };
        mCarrier->SetSession(mSession.get());
        // Broadcasts are dropped, which keeps the peer's events apart from those of the harness
        // lobby in the same process.
        mSession->mBroadcast = [](int) {};
        mSession->mExit = [this](int code) { mExits.push_back(code); };
        mSession->mLog = [](const std::string&) {};
        // Copies the id and the text, so the record does not depend on the client object living
        // on. The int argument is not recorded.
        mSession->mChat = [this](LobbyClient* sender, int, const GUIString& text) {
            mChat.emplace_back(sender->mClientId, text.GetWString());
        };
    }
    // Members are destroyed in reverse order, the session before the carrier, so the carrier's
    // link to the session is cut first.
    ~Peer() { mCarrier->SetSession(nullptr); }
};

// Runs the test's step once per tick and bounds the run: ticks 1 to 5000 call the step, and from
// tick 5001 on the loop is told to leave with 99. A test that makes no progress therefore fails on
// its exit code instead of hanging.
class TickEvent : public WindowEventBase
{
public:
    explicit TickEvent(std::function<void()> step) : mStep(std::move(step)) {}
    void Deliver() override
    {
        if (++mTicks > 5000) {
            LobbyExit(99);
            return;
        }
        mStep();
    }
    std::function<void()> mStep;
    int mTicks = 0;
};

// Puts the harness lobby and the peer on one datagram port over loopback, so that their
// discoveries can find each other. The test framework builds a new fixture for each test, so no
// lobby, peer or flag is shared between tests.
class LobbyLanLogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Opening comes first, because the user, preferences and configuration set below belong to
        // the open lobby.
        ASSERT_TRUE(mLobby.Open());
        ASSERT_NE(LobbyGetLanLogic(), nullptr);
        // Also the name under which the preference file is read back in the direct connection
        // test.
        LobbySetCurrentUser(GUIString("tester"));
        // The name other players see; a host finds this lobby's player as "Harness" in its client
        // list.
        LobbySetLanName(GUIString("Harness"));
        mUdpPort = LobbyTest::FreeLoopbackPort(kPlatSocketDatagram);
        // Has to be set before a test calls ShowLanScreen, after which the discovery is expected
        // to use this port.
        LobbyGetUserPrefs()->mLanBroadcastPort = mUdpPort;
        GetLobbyConfig()->mLobbyPort = LobbyTest::FreeLoopbackPort(kPlatSocketStream);
        LobbySetNetworkAdapter(IPAddr("127.0.0.1", 0));
        ASSERT_TRUE(mPeer.mLan->Open(kLoopbackBroadcast, mUdpPort));
    }
    // Puts the adapter back to a default address, so the choice of loopback does not reach later
    // tests.
    void TearDown() override { LobbySetNetworkAdapter(IPAddr()); }

    // Runs the harness loop with the peer alongside and returns the loop's exit code. first runs
    // once at the start and step on each tick. The peer is polled just before step, so step sees
    // whatever arrived in that tick; during the run the peer's sockets move only through these
    // polls.
    int Run(std::function<void()> first, std::function<void()> step)
    {
        SmartPtr<TickEvent> tick(new TickEvent([this, step] {
            mPeer.mLan->Poll();
            mPeer.mCarrier->Poll();
            step();
        }));
        const int code = mLobby.RunWith([first, tick] {
            // The timer is added before first runs, so the tick limit applies even if first fails.
            GetLobbyWindow()->AddTimerEvent(tick.get());
            first();
        });
        // The step refers to local variables of the calling test, so the timer must not fire after
        // Run has returned.
        GetLobbyWindow()->RemoveTimerEvent(tick.get());
        return code;
    }

    // The create-game dialog ends with a new game of that name; the captain hosts it.
    void ScriptNewGame(const char* name)
    {
        // HostGame opens this dialog, and the callback hands it the game record, with nothing but
        // the name changed from its defaults.
        mLobby.ScriptDialog<CreateGameDialog>(100001, [name](CreateGameDialog& d) {
            d.mGame = new LobbyGame();
            d.mGame->mName = GUIString(name);
        });
    }
    // One step of the peer's joining the hosted game into its record: true once it is in.
    bool PeerInGame(LobbyGame* joined)
    {
        // The first call connects, asks to join and returns false; later calls only report whether
        // the session is in the game. The flag keeps the peer from connecting again on each tick.
        if (!mPeerJoining) {
            mPeerJoining = true;
            // The port is asked from the logic at this moment, so HostGame has to have run before.
            EXPECT_TRUE(mPeer.mCarrier->Connect(kLoopback, LobbyGetLanLogic()->GetLobbyPort()));
            mPeer.mSession->Join(joined, GUIString("Peer"), GUIString());
            return false;
        }
        return mPeer.mSession->InGame();
    }

    LobbyHarness mLobby;
    Peer mPeer;
    bool mPeerJoining = false;
    uint16_t mUdpPort = 0;
};

// Goes through one stage after another over many ticks: the peer asks for games, finds this one by
// name, joins it and reports ready, and then the captain starts. Each flag keeps its stage from
// running twice.
TEST_F(LobbyLanLogicTest, HostedGameStartsWithExitCodeTwo)
{
    mLobby.ScriptDialog<CreateGameDialog>(100001, [](CreateGameDialog& d) {
        d.mGame = new LobbyGame();
        d.mGame->mName = GUIString("Harness game");
        d.mGame->mMaxPlayers = 4;
    });
    LanLogic* const logic = LobbyGetLanLogic();
    bool asked = false;
    bool joining = false;
    bool startPressed = false;
    SmartPtr<LobbyGame> joined(new LobbyGame());
    const int code = Run(
        [&] {
            logic->ShowLanScreen();
            // A failed ASSERT leaves only this lambda, not the test; the loop then runs on until
            // the tick limit ends it.
            ASSERT_TRUE(logic->HostGame());
            EXPECT_TRUE(LobbyIAmCaptain());
            EXPECT_EQ(GetMyLobbyGame(), logic->GetSession()->GetGame());
        },
        [&] {
            if (!asked) {
                // Asks once and returns, because answers can come in only when later ticks poll
                // the sockets.
                mPeer.mLan->Refresh();
                asked = true;
                return;
            }
            if (!joining) {
                // The list may still be empty here, so the search is repeated on each tick until
                // the game turns up.
                for (const SmartPtr<LobbyGame>& g : mPeer.mLan->GetGames())
                    if (g->mName == GUIString("Harness game")) {
                        // Connects to the address found by discovery and not to a known one, so
                        // the test also covers what the host announces. The address is taken in
                        // network order, the port as a plain number.
                        const PlatSockAddrIn& at = g->mAddress.GetSockAddrIn();
                        ASSERT_TRUE(mPeer.mCarrier->Connect(at.mAddress, g->mAddress.GetPort()));
                        mPeer.mSession->Join(joined.get(), GUIString("Peer"), GUIString());
                        joining = true;
                    }
                return;
            }
            // Checking IsReady first avoids sending the ready state again on each tick.
            if (mPeer.mSession->InGame() && !mPeer.mSession->GetMe()->IsReady())
                mPeer.mSession->SetReady(true);
            if (GetMyLobbyGame() != nullptr &&
                GetMyLobbyGame()->mClientList->GetNumClients() == 2 &&
                GetMyLobbyGame()->CanStartGame() && !startPressed) {
                startPressed = true;
                // One call serves both roles: it starts the game for the captain and reports ready
                // for a member.
                logic->StartOrReady();
            }
        });
    EXPECT_EQ(code, LobbyExit_HostGame);
    // The start frame reaches the member after the captain's loop ended.
    for (int i = 0; i < 1000 && mPeer.mExits.empty(); ++i) {
        // The timer is gone after Run, so both ends are polled by hand, the captain first so that
        // the peer can read what it sent. It stops at the first recorded exit, or after 1000
        // rounds.
        logic->Poll();
        mPeer.mCarrier->Poll();
    }
    // Comparing the whole list also shows that the member is told to leave exactly once.
    EXPECT_EQ(mPeer.mExits, std::vector<int>{LobbyExit_JoinGame});
    // The peer's own copy of the record lists both players, so the captain's client list has
    // reached it.
    EXPECT_EQ(joined->mClientList->GetNumClients(), 2);
}

// The room's chat: a line typed on the captain's side reaches the member stamped as the
// captain's, and the member's line comes back to the captain's screen as a game-room chat event
// with the member as its sender.
TEST_F(LobbyLanLogicTest, ChatInTheRoomReachesBothSides)
{
    ScriptNewGame("Chat game");
    // Has to exist before the run, since it holds only what is broadcast while it is there.
    const SmartPtr<LobbyTest::BroadcastRecorder> recorder(new LobbyTest::BroadcastRecorder());
    LanLogic* const logic = LobbyGetLanLogic();
    SmartPtr<LobbyGame> joined(new LobbyGame());
    bool typed = false;
    bool answered = false;
    // Finds the first chat line sent by the peer and skips the captain's own. It serves as the
    // loop's end condition and again for the checks afterwards; the recorder owns the event
    // returned.
    const auto heard = [&]() -> RecvChatEvent* {
        for (const SmartPtr<ComponentEvent>& e : recorder->mEvents)
            if (auto* const chat = dynamic_cast<RecvChatEvent*>(e.get()))
                if (chat->mSender->mName == GUIString("Peer"))
                    return chat;
        return nullptr;
    };
    const int code = Run(
        [&] {
            logic->ShowLanScreen();
            ASSERT_TRUE(logic->HostGame());
        },
        [&] {
            if (!PeerInGame(joined.get()))
                return;
            if (!typed) {
                typed = true;
                // The line goes in through the logic manager, with the room flags of the LAN game
                // room.
                LobbyGetLogicManager()->HandleComponentEvent(new ChatInputEvent(
                    nullptr, LobbyRoomSpec_Game | LobbyRoomSpec_Lan, GUIString("hello peer")));
                return;
            }
            // The peer answers only after hearing the captain, which fixes the order: entry 0 is
            // the captain's line and entry 1 the peer's own.
            if (!answered && !mPeer.mChat.empty()) {
                answered = true;
                ASSERT_TRUE(mPeer.mSession->SendChat(GUIString("hello captain")));
            }
            if (heard() != nullptr)
                LobbyExit(LobbyExit_Leave);
        });
    EXPECT_EQ(code, LobbyExit_Leave);
    ASSERT_FALSE(mPeer.mChat.empty());
    EXPECT_EQ(mPeer.mChat[0],
              (std::pair<uint16_t, std::wstring>{kStagingCaptainId, L"hello peer"}));
    RecvChatEvent* const chat = heard();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->mText, GUIString("hello captain"));
    EXPECT_EQ(chat->mFlags, LobbyRoomSpec_Game | LobbyRoomSpec_Lan);
    // The sender carries the same id that the peer's session has for itself, so both sides agree
    // on who spoke.
    EXPECT_EQ(chat->mSender->mClientId, mPeer.mSession->GetMe()->mClientId);
    // A line to the whole room names no recipient.
    EXPECT_EQ(chat->mRecipient, nullptr);
    // The member sees its own line too, after the captain's.
    EXPECT_EQ(mPeer.mChat.size(), 2u);
}

// The team pane: the captain's record decides who gets a team line. Without teams the line
// stays with its sender; on one team it reaches the member, whose answer comes back as a team
// line of the member.
TEST_F(LobbyLanLogicTest, TeamPaneLinesReachOnlyTheTeam)
{
    ScriptNewGame("Team game");
    const SmartPtr<LobbyTest::BroadcastRecorder> recorder(new LobbyTest::BroadcastRecorder());
    LanLogic* const logic = LobbyGetLanLogic();
    SmartPtr<LobbyGame> joined(new LobbyGame());
    const int teamPane = LobbyRoomSpec_Game | LobbyRoomSpec_Team | LobbyRoomSpec_Lan;
    bool typed = false;
    bool answered = false;
    // Collects every chat line in order, the captain's own included. The pointers are valid as
    // long as the recorder keeps the events.
    const auto lines = [&] {
        std::vector<RecvChatEvent*> out;
        for (const SmartPtr<ComponentEvent>& e : recorder->mEvents)
            if (auto* const chat = dynamic_cast<RecvChatEvent*>(e.get()))
                out.push_back(chat);
        return out;
    };
    const int code = Run(
        [&] {
            logic->ShowLanScreen();
            ASSERT_TRUE(logic->HostGame());
        },
        [&] {
            // Being in the game on the peer's side is not enough: the captain's record has to list
            // both players too, because the teams are set in that record below.
            if (!PeerInGame(joined.get()) || GetMyLobbyGame() == nullptr ||
                GetMyLobbyGame()->mClientList->GetNumClients() < 2)
                return;
            if (!typed) {
                typed = true;
                // Sent while nobody has a team. That the peer never gets it is shown by the exact
                // comparison of mPeer.mChat at the end.
                LobbyGetLogicManager()->HandleComponentEvent(
                    new ChatInputEvent(nullptr, teamPane, GUIString("just me")));
                // Each client gets its own player object with the same team number, 3. The peer's
                // copy in joined is left alone, so the lines are routed by the captain's record.
                for (const SmartPtr<LobbyClient>& c : GetMyLobbyGame()->mClientList->GetClients())
                    c->mPlayer = new LobbyTest::TeamPlayer(3);
                LobbyGetLogicManager()->HandleComponentEvent(
                    new ChatInputEvent(nullptr, teamPane, GUIString("team up")));
                return;
            }
            if (!answered && !mPeer.mChat.empty()) {
                answered = true;
                // The team flag is needed for the answer to come back as a team line and not as a
                // room line.
                ASSERT_TRUE(mPeer.mSession->SendChat(GUIString("roger"), StagingChat_Team));
            }
            // Three lines are due on the captain's side: "just me", "team up" and the peer's
            // "roger".
            if (lines().size() >= 3)
                LobbyExit(LobbyExit_Leave);
        });
    EXPECT_EQ(code, LobbyExit_Leave);
    const uint16_t peer = mPeer.mSession->GetMe()->mClientId;
    // Two entries and not three: "just me" is missing, and the peer's own line follows the
    // captain's.
    EXPECT_EQ(mPeer.mChat, (std::vector<std::pair<uint16_t, std::wstring>>{
                               {kStagingCaptainId, L"team up"}, {peer, L"roger"}}));
    const std::vector<RecvChatEvent*> got = lines();
    ASSERT_EQ(got.size(), 3u);
    const std::pair<uint16_t, const wchar_t*> expected[] = {
        {kStagingCaptainId, L"just me"}, {kStagingCaptainId, L"team up"}, {peer, L"roger"}};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]->mFlags, teamPane) << i;
        EXPECT_EQ(got[i]->mKind, 256) << i;
        EXPECT_EQ(got[i]->mSender->mClientId, expected[i].first) << i;
        EXPECT_EQ(got[i]->mText, GUIString(expected[i].second)) << i;
    }
}

// The game list's and the popup's actions, as the LAN screen's logic takes them.
TEST_F(LobbyLanLogicTest, GameActionsOnTheLanScreen)
{
    // Cancelling the password ends the join before any connection is made. Both scripts queued
    // here have to be used up, which ScriptsLeft checks at the end.
    mLobby.ScriptDialog<PasswordDialog>(kLobbyCancel);
    mLobby.ScriptDialog<DirectConnectDialog>(
        100001, [](DirectConnectDialog& d) { d.mAddress = GUIString("127.0.0.1:4322"); });
    const SmartPtr<LobbyTest::BroadcastRecorder> recorder(new LobbyTest::BroadcastRecorder());
    LanLogic* const logic = LobbyGetLanLogic();
    SmartPtr<LobbyGame> game(new LobbyGame());
    game->mGameType = LobbyGameType_Lan;
    game->mName = GUIString("Listed");
    game->mHasPassword = true;
    game->mAddress = IPAddr("127.0.0.1", 4323);
    // Sends the action through the logic manager, as an event, instead of calling the LAN logic
    // directly.
    const auto act = [&](int action, LobbyGame* on) {
        LobbyGetLogicManager()->HandleComponentEvent(new GameActionEvent(action, on));
    };
    // True if any recorded event reports a change to this game. An old event would satisfy it as
    // well, so the recorder is cleared before each action that is checked this way.
    const auto modified = [&] {
        for (const SmartPtr<ComponentEvent>& e : recorder->mEvents)
            if (auto* const changed = dynamic_cast<GameChangedEvent*>(e.get()))
                if (changed->mGame == game && changed->IsModify())
                    return true;
        return false;
    };
    LobbyGame* direct = nullptr;
    const int code = mLobby.RunWith([&] {
        logic->ShowLanScreen();
        recorder->mEvents.clear();

        act(GameAction_Ping, game.get());
        // Read directly after the action with no tick between, so the state has to change at once
        // and not when an answer arrives.
        EXPECT_EQ(game->mPing, LobbyPing_Pinging);
        EXPECT_TRUE(modified());
        // Drops the ping in progress, so that it does not mix with the details query that follows.
        logic->GetDiscovery()->KillPings();

        recorder->mEvents.clear();
        act(GameAction_ShowDetails, game.get());
        EXPECT_EQ(game->mPing, LobbyPing_QueryingDetails);
        EXPECT_TRUE(game->mShowDetails);
        EXPECT_TRUE(modified());

        recorder->mEvents.clear();
        act(GameAction_HideDetails, game.get());
        EXPECT_FALSE(game->mShowDetails);
        EXPECT_TRUE(modified());

        // Join goes the way of a join from the list: the password is asked first.
        act(GameAction_Join, game.get());
        ASSERT_FALSE(mLobby.mDialogsRun.empty());
        EXPECT_NE(dynamic_cast<PasswordDialog*>(mLobby.mDialogsRun.back()), nullptr);
        EXPECT_FALSE(logic->GetSession()->InGame());

        act(GameAction_ShowOptions, game.get());
        EXPECT_TRUE(GetLobbyWindow()->IsPopupOpen());
        ASSERT_NE(logic->GetGameOptionsPopup(), nullptr);
        // The popup remembers the game it was opened for.
        EXPECT_EQ(logic->GetGameOptionsPopup()->mGame, game);

        // Forgetting is for direct connections only.
        act(GameAction_RemoveDirect, game.get());
        // With 0 and no game this adds a connection, taking the address from the scripted dialog.
        // The removal just before it named a LAN game and so had nothing to forget.
        logic->ChangeDirectConnect(0, nullptr);
        for (const SmartPtr<LobbyGame>& g : logic->GetDiscovery()->GetGames())
            if (g->mGameType == LobbyGameType_Direct)
                direct = g.get();
        ASSERT_NE(direct, nullptr);
        // Keeps the game alive after it leaves the discovery's list, so it can still be compared
        // with the game in the delete event.
        const SmartPtr<LobbyGame> held(direct);
        act(GameAction_RemoveDirect, direct);
        EXPECT_TRUE(logic->GetDirectAddresses().empty());
        bool deleted = false;
        for (const SmartPtr<ComponentEvent>& e : recorder->mEvents)
            if (auto* const changed = dynamic_cast<GameChangedEvent*>(e.get()))
                deleted = deleted || (changed->mGame == held && changed->IsDelete());
        EXPECT_TRUE(deleted);
        logic->GetGameOptionsPopup()->Close();
        LobbyExit(LobbyExit_Leave);
    });
    EXPECT_EQ(code, LobbyExit_Leave);
    EXPECT_EQ(mLobby.ScriptsLeft(), 0u);
    for (const SmartPtr<LobbyGame>& g : logic->GetDiscovery()->GetGames())
        EXPECT_NE(g->mGameType, LobbyGameType_Direct);
}

// The member's connect does not hold the lobby's loop: a host that takes the connection and
// never answers ends the join with a refusal the player is shown, on the lobby's clock.
TEST_F(LobbyLanLogicTest, AHostThatDoesNotAnswerEndsTheJoinWithARefusal)
{
    // A plain socket that listens but never accepts. The system completes the connection from the
    // backlog, so the connect succeeds and only the answer to the join is missing.
    const PlatSocket host = PlatSocketOpen(kPlatSocketStream);
    PlatSockAddrIn at{};
    at.mFamily = kPlatAddressFamilyIPv4;
    at.mAddress = kLoopback;
    // at starts zeroed, so its port is 0 and the system picks a free one. PlatSocketGetName then
    // writes the real port back into at, which becomes the game's address.
    ASSERT_EQ(PlatSocketBind(host, &at), 1);
    ASSERT_EQ(PlatSocketListen(host, 8), 1);
    ASSERT_EQ(PlatSocketGetName(host, &at), 1);
    SmartPtr<LobbyGame> game(new LobbyGame());
    game->mGameType = LobbyGameType_Lan;
    game->mAddress = IPAddr(at);
    // The refusal opens a message box in the middle of the run, so its answer is queued
    // beforehand.
    mLobby.ScriptDialog<OkCancelDialog>(100001);
    LanLogic* const logic = LobbyGetLanLogic();
    bool asked = false;
    int ticks = 0;
    const int code = Run(
        [&] {
            logic->ShowLanScreen();
            // True means only that the attempt has begun; how it ended is read later from the
            // role, the join status and the last error.
            ASSERT_TRUE(logic->Join(game.get()));
        },
        [&] {
            ++ticks;
            // Seeing the Joining role from a tick shows that the loop kept turning during the
            // attempt. The loop is left once that role is gone and an error text is set.
            if (logic->GetSession()->GetRole() == StagingSession::Role::Joining)
                asked = true;
            else if (!logic->GetLastError().empty())
                LobbyExit(LobbyExit_Leave);
        });
    // The socket stays open for the whole run, since closing it earlier would end the join for
    // another reason than silence.
    PlatSocketClose(host);
    EXPECT_EQ(code, LobbyExit_Leave);
    EXPECT_TRUE(asked);
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(logic->GetSession()->GetJoinStatus(), StagingJoin_NoReply);
    EXPECT_EQ(logic->GetLastError(), GUIString("The host did not answer."));
    EXPECT_EQ(mLobby.ScriptsLeft(), 0u);
    EXPECT_EQ(GetMyLobbyGame(), nullptr);
}

// The mirror of the hosting test: the peer is captain and the harness lobby the member, so the two
// exit codes change sides.
TEST_F(LobbyLanLogicTest, JoinedGameStartsWithExitCodeOne)
{
    SmartPtr<LobbyGame> hosted(new LobbyGame());
    hosted->mName = GUIString("Peer game");
    // Listening comes first because it yields the port that Advertise announces; 0 would mean that
    // it failed.
    const uint16_t port =
        mPeer.mCarrier->Listen(kLoopback, LobbyTest::FreeLoopbackPort(kPlatSocketStream));
    ASSERT_NE(port, 0);
    mPeer.mSession->Host(hosted.get(), GUIString("PeerHost"));
    mPeer.mLan->Advertise(hosted.get(), port);
    LanLogic* const logic = LobbyGetLanLogic();
    bool joinAsked = false;
    bool started = false;
    const int code = Run(
        [&] { logic->ShowLanScreen(); },
        [&] {
            if (!joinAsked) {
                // Searched again on each tick until the advertised game shows up in the harness
                // lobby's own list.
                for (const SmartPtr<LobbyGame>& g : logic->GetDiscovery()->GetGames())
                    if (g->mName == GUIString("Peer game")) {
                        ASSERT_TRUE(logic->Join(g.get()));
                        joinAsked = true;
                    }
                return;
            }
            // Called only while not yet ready, so the member reports ready once and does not
            // repeat it on later ticks.
            if (GetMyLobbyGame() != nullptr && !LobbyIAmReady()) {
                EXPECT_FALSE(LobbyIAmCaptain());
                logic->StartOrReady();
            }
            GUIString why;
            // The host's record decides: both players have to be listed and CanStartGame has to
            // agree before the single start.
            if (!started && hosted->mClientList->GetNumClients() == 2 && hosted->CanStartGame()) {
                started = true;
                ASSERT_TRUE(mPeer.mSession->StartGame(why));
            }
        });
    EXPECT_EQ(code, LobbyExit_JoinGame);
    EXPECT_EQ(mPeer.mExits, std::vector<int>{LobbyExit_HostGame});
    EXPECT_NE(hosted->mClientList->FindByName(GUIString("Harness")), nullptr);
}

// The new port has to arrive in three places: the stored setting, the open discovery and an event
// for the rest of the lobby.
TEST_F(LobbyLanLogicTest, NewLanPortIsStoredBroadcastAndUsed)
{
    const uint16_t moved = LobbyTest::FreeLoopbackPort(kPlatSocketDatagram);
    mLobby.ScriptDialog<LanPortDialog>(100001, [moved](LanPortDialog& d) { d.mPort = moved; });
    const SmartPtr<LobbyTest::BroadcastRecorder> recorder(new LobbyTest::BroadcastRecorder());
    LanLogic* const logic = LobbyGetLanLogic();
    const int code = mLobby.RunWith([&] {
        logic->ShowLanScreen();
        // Confirms that the old port is in use first, so the later comparison shows a real change.
        EXPECT_EQ(logic->GetDiscovery()->GetBroadcastPort(), mUdpPort);
        logic->ChangeLanPort();
        LobbyExit(LobbyExit_Leave);
    });
    EXPECT_EQ(code, LobbyExit_Leave);
    EXPECT_EQ(LobbyGetLanBroadcastPort(), moved);
    EXPECT_EQ(logic->GetDiscovery()->GetBroadcastPort(), moved);
    EXPECT_TRUE(logic->GetDiscovery()->IsOpen());
    EXPECT_NE(
        std::find(recorder->mTypes.begin(), recorder->mTypes.end(), LobbyEvent_LanSettingsChanged),
        recorder->mTypes.end());
}

// The two dialog scripts are used in the order they are queued, one for each
// ChangeDirectConnect(0, ...): the first run adds the good address, the second is refused.
TEST_F(LobbyLanLogicTest, DirectConnectionsAreAddedRememberedAndRemoved)
{
    mLobby.ScriptDialog<DirectConnectDialog>(100001, [](DirectConnectDialog& d) {
        d.mAddress = GUIString("127.0.0.1:4321");
        d.mName = GUIString("Basement");
    });
    // A bad address is refused and nothing is stored.
    mLobby.ScriptDialog<DirectConnectDialog>(
        100001, [](DirectConnectDialog& d) { d.mAddress = GUIString("not an address:"); });
    LanLogic* const logic = LobbyGetLanLogic();
    const int code = mLobby.RunWith([&] {
        logic->ShowLanScreen();
        logic->ChangeDirectConnect(0, nullptr);
        LobbyExit(LobbyExit_Leave);
    });
    EXPECT_EQ(code, LobbyExit_Leave);
    ASSERT_EQ(logic->GetDirectAddresses(), std::vector<std::string>{"127.0.0.1:4321"});
    // Kept in the player's preference file: read back from the file it is there with its name.
    const std::vector<LobbyDirectConnection> kept = {{L"127.0.0.1:4321", L"Basement"}};
    EXPECT_EQ(LobbyGetUserPrefs()->mDirectConnections, kept);
    // The list is still marked as changed here, so the save that follows has something to write.
    EXPECT_TRUE(LobbyGetUserPrefs()->mChanged);
    LobbySaveUserPrefs(false);
    // Emptied in memory first, so that the entries found after loading can have come only from the
    // file.
    LobbyGetUserPrefs()->mDirectConnections.clear();
    LobbyLoadUserPrefs(L"tester");
    EXPECT_EQ(LobbyGetUserPrefs()->mDirectConnections, kept);
    // Looks the game up afresh on each call, because refreshing and removing change the list and
    // an older pointer could be stale.
    const auto direct = [&]() -> LobbyGame* {
        for (const SmartPtr<LobbyGame>& g : logic->GetDiscovery()->GetGames())
            if (g->mGameType == LobbyGameType_Direct)
                return g.get();
        return nullptr;
    };
    ASSERT_NE(direct(), nullptr);
    EXPECT_EQ(direct()->mName, GUIString("Basement"));
    EXPECT_EQ(direct()->mAddress.GetPort(), 4321);
    // A refresh forgets the LAN games but keeps the direct one.
    logic->Refresh();
    ASSERT_NE(direct(), nullptr);

    // The refusal's message box.
    mLobby.ScriptDialog<OkCancelDialog>(100001);
    mLobby.RunWith([&] {
        logic->ChangeDirectConnect(0, nullptr);
        LobbyExit(LobbyExit_Leave);
    });
    // The count stays at 1: the refused address was not added, and the good one was not lost.
    EXPECT_EQ(logic->GetDirectAddresses().size(), 1u);
    EXPECT_FALSE(logic->GetLastError().empty());
    EXPECT_EQ(mLobby.ScriptsLeft(), 0u);

    // With 1 and a game this removes the connection, which has to vanish from the game list, the
    // address list and the preferences alike.
    logic->ChangeDirectConnect(1, direct());
    EXPECT_EQ(direct(), nullptr);
    EXPECT_TRUE(logic->GetDirectAddresses().empty());
    EXPECT_TRUE(LobbyGetUserPrefs()->mDirectConnections.empty());
}

} // namespace
