// The staging channel between a captain and its members over an in-memory carrier that keeps
// each connection's order: admission, the relayed and stamped messages, readiness, kicks and
// bans, leaving, dissolving, the start and the room's chat.
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "LobbyStaging.h"
#include "QORLobby.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace QORAPI;

namespace {

// A game record that records the game messages with their senders and answers the hooks as set.
class EchoGame : public LobbyGame
{
public:
    // The start hooks answer from plain fields, so a test can make the start fail at either
    // question: mCanStart false, or mCanStart true with mTryStart false, which also brings the
    // error text below.
    bool CanStartGameHook() const override { return mCanStart; }
    bool TryStartGameHook() override { return mTryStart; }
    GUIString GetTryStartErrorHook() const override { return GUIString("no map chosen"); }
    int HandleJoinGameRequestHook(LobbyClient*, const uint8_t* bytes, size_t size) override
    {
        // Builds a new vector from the range, so the record does not depend on the buffer once the
        // hook has returned.
        mRequests.emplace_back(bytes, bytes + size);
        return mJoinVerdict;
    }
    // The request and the reply have different bytes and lengths, so JoinOutcomes can tell which
    // one arrived at which side.
    void GetJoinGameRequestHook(std::vector<uint8_t>& out) const override { out = {0xA1, 0xA2}; }
    void GetJoinGameReplyHook(std::vector<uint8_t>& out) const override { out = {0xB1}; }
    bool HandleJoinGameReplyHook(const uint8_t* bytes, size_t size) override
    {
        mReply.assign(bytes, bytes + size);
        return true;
    }
    void HandleGameMessageHook(LobbyClient* sender, const uint8_t* bytes, size_t size) override
    {
        // Keeps the sender's id and not its pointer, so lists from different peers can be compared
        // and an entry outlives the client's departure. The sender is read without a check and
        // must not be null.
        mMessages.push_back({sender->mClientId, std::vector<uint8_t>(bytes, bytes + size)});
    }
    GUIString GetStatusStringHook(int status) const override
    {
        // One status has a text of its own. For another code, such as 777, the empty string makes
        // the session show its general line with the number in it.
        return status == 10002 ? GUIString("different mods") : GUIString();
    }
    struct Message
    {
        uint16_t mSender;
        std::vector<uint8_t> mBytes;
        // Lets whole message lists be compared with EXPECT_EQ, which checks order, senders, bytes
        // and the absence of extra messages at once.
        bool operator==(const Message& o) const
        {
            return mSender == o.mSender && mBytes == o.mBytes;
        }
    };
    bool mCanStart = true;
    bool mTryStart = true;
    // 0 admits the client; another value becomes the join status the client sees, so 10002 here
    // gives 10002 there.
    int mJoinVerdict = 0;
    std::vector<std::vector<uint8_t>> mRequests;
    std::vector<uint8_t> mReply;
    std::vector<Message> mMessages;
};

// Peers: 0 the captain, 1.. the members; member i is the captain's connection i. Each peer's
// record is an EchoGame on the harness's in-memory staging network.
class Room
{
public:
    // A view of one peer, made of references into the network's peer and the room's record list.
    // It owns nothing and must not outlive the Room. Since mGame refers to the slot and not to the
    // record, a view taken before a new Join shows the new record after it.
    struct Peer
    {
        SmartPtr<StagingSession>& mSession;
        SmartPtr<EchoGame>& mGame;
        std::vector<int>& mEvents;
        std::vector<int>& mExits;
        std::vector<std::string>& mLogs;
        // The connections this side closed.
        std::set<uint32_t>& mClosed;
    };

    // Makes one record more than there are members, since index 0 is the captain: Room(2) has
    // three. The captain hosts before the constructor ends, so a test can call Join at once. The
    // list is not resized later, which keeps the references in a Peer good.
    explicit Room(int members) : mNet(members)
    {
        for (int i = 0; i <= members; ++i)
            mGames.emplace_back(new EchoGame());
        Captain().mGame->mName = GUIString("Hall");
        mNet.Host(mGames[0].get(), "cap");
    }
    Peer Captain() { return View(0); }
    Peer Member(int i) { return View(i); }
    StagingSession& S(int i) { return mNet.Session(i); }

    // Connects member i and sends its join request; returns the join status after delivery.
    int Join(int i, const char* name, const char* password = "")
    {
        // Each attempt gets a fresh record, so a member that comes back starts with no messages or
        // replies from its earlier stay. A reference to the member's old record must not be used
        // after this; the captain's record stays, as members count from 1.
        mGames[static_cast<size_t>(i)] = new EchoGame();
        return mNet.Join(i, mGames[static_cast<size_t>(i)].get(), name, password);
    }
    // Delivers the bytes as member i's raw connection would.
    void Raw(int i, const std::vector<uint8_t>& bytes) { mNet.Raw(i, bytes); }
    // The network between the captain and member i fails: both sides see the close.
    void Cut(int i) { mNet.Cut(i); }
    // Delivers what the sessions have queued. Sends made before one Pump are under way together,
    // which the ordering tests rely on.
    void Pump() { mNet.Pump(); }
    // The chat lines peer i got.
    std::vector<LobbyTest::StagingNet::Peer::Chat>& Chat(int i) { return mNet[i].mChat; }

private:
    // Serves the captain and the members alike, so loops from 0 to 2 may call Member(0) for the
    // captain.
    Peer View(int i)
    {
        LobbyTest::StagingNet::Peer& p = mNet[i];
        return {p.mSession, mGames[static_cast<size_t>(i)], p.mEvents, p.mExits, p.mLogs,
                p.mClosed};
    }
    LobbyTest::StagingNet mNet;
    std::vector<SmartPtr<EchoGame>> mGames;
};

// Writes whatever sender and target it is given, so a test can claim an id that is not the
// connection's own. The body must not be empty, because StagingWriteFrame then returns no bytes.
std::vector<uint8_t> Frame(StagingRoute route, uint16_t target, uint16_t sender,
                           std::vector<uint8_t> body)
{
    StagingFrame f;
    f.mRoute = route;
    f.mTarget = target;
    f.mSender = sender;
    f.mBody = std::move(body);
    return StagingWriteFrame(f);
}

// Finds the event anywhere in the list; neither its place nor how often it came is checked.
bool Has(const std::vector<int>& events, int type)
{
    return std::find(events.begin(), events.end(), type) != events.end();
}

// Lets a second member try to join under different conditions and checks the outcome on all three
// sides: the joiner, the captain and the member already there.
TEST(LobbyStagingTest, JoinOutcomes)
{
    struct Case
    {
        const char* mName;
        const char* mGamePassword;
        const char* mGiven;
        int mMaxPlayers;
        int mVerdict;
        int mStatus;
        const char* mText;
    };
    const Case cases[] = {
        {"open", "", "", 8, 0, StagingJoin_Ok, ""},
        {"password right", "sesame", "sesame", 8, 0, StagingJoin_Ok, ""},
        {"password wrong", "sesame", "open up", 8, 0, StagingJoin_WrongPassword,
         "The password is not correct."},
        {"full", "", "", 2, 0, StagingJoin_Full, "The game is full."},
        {"refused by the record", "", "", 8, 10002, 10002, "different mods"},
        {"refused with no text", "", "", 8, 777, 777, "The game could not be joined (code 777)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Room room(2);
        EchoGame& game = *room.Captain().mGame;
        game.mMaxPlayers = c.mMaxPlayers;
        // The first member joins before the password and the verdict are set, so it is admitted in
        // each case. The maximum is already in force and counts the captain: with 2, the captain
        // and this member fill the game and the second is refused.
        ASSERT_EQ(room.Join(1, "first"), StagingJoin_Ok);
        // True when the case's password is not the empty string, so the flag and the password
        // agree.
        game.mHasPassword = *c.mGamePassword != 0;
        game.mPassword = GUIString(c.mGamePassword);
        game.mJoinVerdict = c.mVerdict;
        EXPECT_EQ(room.Join(2, "second", c.mGiven), c.mStatus);
        EXPECT_EQ(room.S(2).GetJoinStatusText().GetString(), c.mText);
        const bool in = c.mStatus == StagingJoin_Ok;
        EXPECT_EQ(room.S(2).InGame(), in);
        // The list holds the captain and the first member, 2, and a third entry when the second is
        // admitted.
        EXPECT_EQ(game.mClientList->GetNumClients(), in ? 3 : 2);
        // The first member learns of the second only when it was admitted.
        EXPECT_EQ(room.Member(1).mGame->mClientList->GetNumClients(), in ? 3 : 2);
        if (in) {
            EXPECT_TRUE(Has(room.Member(2).mEvents, LobbyEvent_EnteredGame));
            EXPECT_EQ(room.Member(2).mGame->mReply, std::vector<uint8_t>{0xB1});
            // The first member's request was recorded too, so the second's is the last one.
            EXPECT_EQ(game.mRequests.back(), (std::vector<uint8_t>{0xA1, 0xA2}));
        } else {
            // A refused joiner gets the same event as one who leaves, although it was never in the
            // game.
            EXPECT_TRUE(Has(room.Member(2).mEvents, LobbyEvent_LeftGame));
        }
    }
}

TEST(LobbyStagingTest, KickAndBan)
{
    Room room(2);
    ASSERT_EQ(room.Join(1, "Mallory"), StagingJoin_Ok);
    ASSERT_EQ(room.Join(2, "Bob"), StagingJoin_Ok);
    // Kick takes the captain's own entry for the player, so the lookup goes through the captain's
    // list and not the member's.
    LobbyClient* const bob = room.Captain().mGame->mClientList->FindByName(GUIString("Bob"));
    room.S(0).Kick(bob, false);
    room.Pump();
    EXPECT_FALSE(room.S(2).InGame());
    EXPECT_EQ(room.S(2).GetLeftReason(), StagingLeft_Kicked);
    EXPECT_TRUE(Has(room.Member(2).mEvents, LobbyEvent_LeftGame));
    // The other member's list shows that the captain passed the departure on.
    EXPECT_EQ(room.Member(1).mGame->mClientList->FindByName(GUIString("Bob")), nullptr);
    // Kicked without a ban: he may come back.
    ASSERT_EQ(room.Join(2, "Bob"), StagingJoin_Ok);

    LobbyClient* const mallory =
        room.Captain().mGame->mClientList->FindByName(GUIString("Mallory"));
    room.S(0).Kick(mallory, true);
    room.Pump();
    EXPECT_EQ(room.S(1).GetLeftReason(), StagingLeft_Banned);
    // The name comes back in other letter case and the ban still holds.
    EXPECT_EQ(room.Join(1, "MALLORY"), StagingJoin_Banned);
    EXPECT_EQ(room.S(1).GetJoinStatusText().GetString(), "You have been banned from this game.");
    // The captain and Bob remain; Mallory's refused attempt added nobody.
    EXPECT_EQ(room.Captain().mGame->mClientList->GetNumClients(), 2);
}

TEST(LobbyStagingTest, ChannelRoutesAndStampsSenders)
{
    Room room(2);
    ASSERT_EQ(room.Join(1, "one"), StagingJoin_Ok);
    ASSERT_EQ(room.Join(2, "two"), StagingJoin_Ok);
    const uint16_t one = room.S(1).GetMe()->mClientId;
    const uint16_t two = room.S(2).GetMe()->mClientId;
    ASSERT_NE(one, two);

    // All three messages are sent before anything is delivered, so the result shows the order the
    // captain gives them and not the order of these calls. Member one's two messages keep their
    // own order.
    ASSERT_TRUE(room.S(1).BroadcastToGame({100, 1}));
    ASSERT_TRUE(room.S(0).BroadcastToGame({100, 2}));
    ASSERT_TRUE(room.S(1).BroadcastToGame({100, 3}));
    room.Pump();
    // The captain orders the messages: its own went out before it read the member's, and every
    // side, the sender too, sees the one order.
    const std::vector<EchoGame::Message> all = {
        {kStagingCaptainId, {100, 2}}, {one, {100, 1}}, {one, {100, 3}}};
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(room.Member(i).mGame->mMessages, all) << "peer " << i;

    // Empties the lists so that the comparisons below hold the directed messages alone.
    for (int i = 0; i <= 2; ++i)
        room.Member(i).mGame->mMessages.clear();
    ASSERT_TRUE(room.S(2).SendToCaptain({101}));
    // The target is looked up in the sender's own list: each peer has its own client entries, and
    // the id is what they share.
    ASSERT_TRUE(room.S(1).SendToClient(room.Member(1).mGame->mClientList->FindById(two), {102}));
    ASSERT_TRUE(room.S(0).SendToClient(room.Captain().mGame->mClientList->FindById(one), {103}));
    room.Pump();
    // Whole lists are compared, so these three checks also prove that no directed message reached
    // a second peer.
    EXPECT_EQ(room.Captain().mGame->mMessages, (std::vector<EchoGame::Message>{{two, {101}}}));
    EXPECT_EQ(room.Member(2).mGame->mMessages, (std::vector<EchoGame::Message>{{one, {102}}}));
    EXPECT_EQ(room.Member(1).mGame->mMessages,
              (std::vector<EchoGame::Message>{{kStagingCaptainId, {103}}}));

    // The game's own calls cannot send the lobby's messages.
    EXPECT_FALSE(room.S(1).BroadcastToGame({StagingMsg_Start}));
    // An empty body has no message type in front and is refused.
    EXPECT_FALSE(room.S(0).SendToCaptain({}));
}

// These frames are well formed but claim what a member may not: another's id, or a message that is
// the captain's to send. They are dropped and the connection stays open, unlike the malformed
// frames of the next test, which close it.
TEST(LobbyStagingTest, ForgedSendersAndLobbyMessagesFromMembersAreDropped)
{
    Room room(2);
    ASSERT_EQ(room.Join(1, "one"), StagingJoin_Ok);
    ASSERT_EQ(room.Join(2, "two"), StagingJoin_Ok);
    const uint16_t one = room.S(1).GetMe()->mClientId;
    const uint16_t two = room.S(2).GetMe()->mClientId;
    const struct
    {
        const char* mName;
        std::vector<uint8_t> mFrame;
    } forged[] = {
        {"another member", Frame(StagingRoute_Game, 0, two, {100, 9})},
        {"the captain", Frame(StagingRoute_Game, 0, kStagingCaptainId, {100, 9})},
        {"a start", Frame(StagingRoute_Game, 0, one, {StagingMsg_Start})},
        {"a kick of another", Frame(StagingRoute_Game, 0, one, {StagingMsg_PlayerLeft, 2, 0, 1})},
        {"a chat line as another member",
         Frame(StagingRoute_Game, 0, two, {StagingMsg_Chat, 0, 2, 0, 'h', 'i'})},
    };
    for (const auto& f : forged) {
        SCOPED_TRACE(f.mName);
        // All cases use one room and one connection, so a message let through by an earlier case
        // would still show in a later one.
        room.Raw(1, f.mFrame);
        for (int i = 0; i <= 2; ++i) {
            EXPECT_TRUE(room.Member(i).mGame->mMessages.empty());
            EXPECT_TRUE(room.Chat(i).empty());
        }
        // No exit means the start had no effect on the other member, and being in the game still
        // means the kick had none.
        EXPECT_TRUE(room.Member(2).mExits.empty());
        EXPECT_TRUE(room.S(2).InGame());
    }
    // The honest frame on the same connection still goes through.
    room.Raw(1, Frame(StagingRoute_Game, 0, one, {100, 7}));
    // The list holds exactly this one message, so the forged ones did not arrive late either.
    EXPECT_EQ(room.Member(2).mGame->mMessages, (std::vector<EchoGame::Message>{{one, {100, 7}}}));
}

TEST(LobbyStagingTest, BadFramesCloseOnlyThatMember)
{
    const struct
    {
        const char* mName;
        // The bytes as they arrive on the connection. A frame is the route, two bytes each for
        // target, sender and body length, low byte first, then the body. The first rows are
        // spelled out because StagingWriteFrame refuses an empty or over-long body. A chat body is
        // the type, the kind, a two-byte text length and the text: {0, 9, 0, 'x'} after the type
        // promises nine bytes and has one.
        std::vector<uint8_t> mBytes;
    } bad[] = {
        {"unknown route", {9, 0, 0, 1, 0, 1, 0, 100}},
        {"empty body", {0, 0, 0, 1, 0, 0, 0}},
        {"over-long body", {0, 0, 0, 1, 0, 0xFF, 0xFF}},
        {"bad ready", Frame(StagingRoute_Game, 0, 1, {StagingMsg_Ready, 7})},
        {"chat of an unknown kind",
         Frame(StagingRoute_Game, 0, 1, {StagingMsg_Chat, 4, 1, 0, 'x'})},
        {"chat with a control character",
         Frame(StagingRoute_Game, 0, 1, {StagingMsg_Chat, 0, 2, 0, 'x', 7})},
        {"chat with no text", Frame(StagingRoute_Game, 0, 1, {StagingMsg_Chat, 0, 0, 0})},
        {"chat longer than its length",
         Frame(StagingRoute_Game, 0, 1, {StagingMsg_Chat, 0, 9, 0, 'x'})},
        {"chat with bytes after the line",
         Frame(StagingRoute_Game, 0, 1, {StagingMsg_Chat, 0, 1, 0, 'x', 'y'})},
        {"chat that is not UTF-8",
         Frame(StagingRoute_Game, 0, 1, {StagingMsg_Chat, 0, 1, 0, 0xC3})},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.mName);
        // A new room for each case, since the bad frame costs member one its connection.
        Room room(2);
        ASSERT_EQ(room.Join(1, "one"), StagingJoin_Ok);
        ASSERT_EQ(room.Join(2, "two"), StagingJoin_Ok);
        room.Raw(1, b.mBytes);
        EXPECT_FALSE(room.Captain().mLogs.empty());
        EXPECT_FALSE(room.S(1).InGame());
        EXPECT_EQ(room.S(1).GetLeftReason(), StagingLeft_Dropped);
        EXPECT_TRUE(room.S(2).InGame());
        // The client list counts the captain, so two are left there, while GetNumMembers below
        // leaves the captain out and gives 1.
        EXPECT_EQ(room.Member(2).mGame->mClientList->GetNumClients(), 2);
        EXPECT_EQ(room.S(0).GetNumMembers(), 1);
        for (int i = 0; i <= 2; ++i)
            EXPECT_TRUE(room.Chat(i).empty());
    }
}

TEST(LobbyStagingTest, ChatReachesTheWholeRoomInOneOrderWithStampedSenders)
{
    using Line = LobbyTest::StagingNet::Peer::Chat;
    Room room(2);
    ASSERT_EQ(room.Join(1, "one"), StagingJoin_Ok);
    ASSERT_EQ(room.Join(2, "two"), StagingJoin_Ok);
    const uint16_t one = room.S(1).GetMe()->mClientId;
    const uint16_t two = room.S(2).GetMe()->mClientId;

    ASSERT_TRUE(room.S(1).SendChat(GUIString(L"hello all")));
    ASSERT_TRUE(room.S(0).SendChat(GUIString(L"welcome")));
    // Without the second argument a line is sent as StagingChat_Plain, as the expected list shows
    // for the others.
    ASSERT_TRUE(room.S(2).SendChat(GUIString(L"waves"), StagingChat_Emote));
    // Control characters go; a line too long is cut on a character boundary.
    ASSERT_TRUE(room.S(1).SendChat(GUIString(L"a\tb\u00e9")));
    // The limit counts UTF-8 bytes. This letter takes two, so a line of kStagingMaxChat letters is
    // twice too long and half of them remain.
    ASSERT_TRUE(room.S(2).SendChat(GUIString(std::wstring(kStagingMaxChat, L'\u00e9'))));
    room.Pump();
    const std::vector<Line> all = {
        {kStagingCaptainId, StagingChat_Plain, L"welcome"},
        {one, StagingChat_Plain, L"hello all"},
        {two, StagingChat_Emote, L"waves"},
        {one, StagingChat_Plain, L"ab\u00e9"},
        {two, StagingChat_Plain, std::wstring(kStagingMaxChat / 2, L'\u00e9')}};
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(room.Chat(i), all) << "peer " << i;

    // Nothing to send: empty, blank or only control characters; an unknown kind; outside a room.
    for (const wchar_t* const empty : {L"", L"   ", L"\r\n"})
        EXPECT_FALSE(room.S(1).SendChat(GUIString(empty)));
    // 4 is not a known kind; the sender refuses it here, as the captain does when it arrives in a
    // raw frame.
    EXPECT_FALSE(room.S(1).SendChat(GUIString(L"x"), 4));
    // The game's own calls cannot carry a chat line.
    EXPECT_FALSE(room.S(1).BroadcastToGame({StagingMsg_Chat, 0, 1, 0, 'x'}));
    room.S(2).Leave();
    room.Pump();
    EXPECT_FALSE(room.S(2).SendChat(GUIString(L"gone")));
    ASSERT_TRUE(room.S(1).SendChat(GUIString(L"still here")));
    room.Pump();
    EXPECT_EQ(room.Chat(0).back(), (Line{one, StagingChat_Plain, L"still here"}));
    // The member who left got neither the later line nor its own refused one.
    EXPECT_EQ(room.Chat(2).size(), all.size());
}

TEST(LobbyStagingTest, DroppedConnectionShowsAsLeft)
{
    Room room(2);
    ASSERT_EQ(room.Join(1, "one"), StagingJoin_Ok);
    ASSERT_EQ(room.Join(2, "two"), StagingJoin_Ok);
    // No Pump is needed here, as the cut shows on both sides at once. The remaining member learns
    // of it through the captain.
    room.Cut(1);
    EXPECT_TRUE(Has(room.Member(1).mEvents, LobbyEvent_LeftGame));
    EXPECT_EQ(room.S(1).GetLeftReason(), StagingLeft_Dropped);
    EXPECT_EQ(room.Captain().mGame->mClientList->FindByName(GUIString("one")), nullptr);
    EXPECT_EQ(room.Member(2).mGame->mClientList->FindByName(GUIString("one")), nullptr);

    // A member leaving on its own.
    room.S(2).Leave();
    room.Pump();
    EXPECT_EQ(room.S(2).GetLeftReason(), StagingLeft_Left);
    // With one member cut off and the other gone, the captain is alone in the list.
    EXPECT_EQ(room.Captain().mGame->mClientList->GetNumClients(), 1);
}

TEST(LobbyStagingTest, ReadinessAndStart)
{
    Room room(2);
    ASSERT_EQ(room.Join(1, "one"), StagingJoin_Ok);
    ASSERT_EQ(room.Join(2, "two"), StagingJoin_Ok);
    EchoGame& game = *room.Captain().mGame;
    GUIString why;
    EXPECT_FALSE(room.S(0).StartGame(why)) << "nobody ready";

    ASSERT_TRUE(room.S(1).SetReady(true));
    ASSERT_TRUE(room.S(2).SetReady(true));
    room.Pump();
    const uint16_t one = room.S(1).GetMe()->mClientId;
    EXPECT_TRUE(game.mClientList->FindById(one)->IsReady());
    // Readiness goes through the captain to the other members, so member two sees member one's
    // flag.
    EXPECT_TRUE(room.Member(2).mGame->mClientList->FindById(one)->IsReady());

    // A change of the game clears every ready flag on every side.
    room.S(0).NotifyStagingChange();
    room.Pump();
    for (int i = 0; i <= 2; ++i)
        for (const auto& c : room.Member(i).mGame->mClientList->GetClients())
            EXPECT_FALSE(c->IsReady()) << "peer " << i;
    EXPECT_FALSE(room.S(0).StartGame(why));

    // The change cleared the flags, so both must be set again; otherwise the refusals below would
    // come from readiness and not from the hooks.
    ASSERT_TRUE(room.S(1).SetReady(true));
    ASSERT_TRUE(room.S(2).SetReady(true));
    room.Pump();
    game.mCanStart = false;
    EXPECT_FALSE(room.S(0).StartGame(why));
    game.mCanStart = true;
    // With mCanStart true again, the refusal now comes from the second hook, and its text reaches
    // the caller through the argument.
    game.mTryStart = false;
    EXPECT_FALSE(room.S(0).StartGame(why));
    EXPECT_EQ(why.GetString(), "no map chosen");
    // Delivers anything a refused start might have sent before checking that no peer exits.
    room.Pump();
    for (int i = 0; i <= 2; ++i)
        EXPECT_TRUE(room.Member(i).mExits.empty());

    game.mTryStart = true;
    // Succeeds without new SetReady calls, so a refused start leaves the ready flags as they were.
    EXPECT_TRUE(room.S(0).StartGame(why));
    room.Pump();
    // Each side exits exactly once, the captain to host the game and the members to join it.
    EXPECT_EQ(room.Captain().mExits, std::vector<int>{LobbyExit_HostGame});
    EXPECT_EQ(room.Member(1).mExits, std::vector<int>{LobbyExit_JoinGame});
    EXPECT_EQ(room.Member(2).mExits, std::vector<int>{LobbyExit_JoinGame});
}

TEST(LobbyStagingTest, CaptainLeavingDissolvesTheRoom)
{
    Room room(2);
    ASSERT_EQ(room.Join(1, "one"), StagingJoin_Ok);
    ASSERT_EQ(room.Join(2, "two"), StagingJoin_Ok);
    room.S(0).Leave();
    room.Pump();
    for (int i = 0; i <= 2; ++i) {
        EXPECT_FALSE(room.S(i).InGame());
        EXPECT_TRUE(Has(room.Member(i).mEvents, LobbyEvent_LeftGame));
    }
    // The members see Dissolved and not Left, which is the reason for someone who leaves by their
    // own choice.
    EXPECT_EQ(room.S(1).GetLeftReason(), StagingLeft_Dissolved);
    EXPECT_EQ(room.S(2).GetLeftReason(), StagingLeft_Dissolved);
}

} // namespace
