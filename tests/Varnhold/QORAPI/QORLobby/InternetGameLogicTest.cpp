// Internet game rooms in a running lobby against the built lobby server over loopback: alice's
// lobby hosts a game that bob (a smart routing connection of the test's with a staging session on
// the same routing carrier) finds by its advertisement, joins with and without its password or by
// asking, and is started with it; the staging channel takes the sender from the server. The
// advertisement's form is checked on its own with a table of damaged records.
#include "InternetGameLogic.h"
#include "LobbyOnlineFixture.h"
#include "RoutingRequests.h"

using namespace QORAPI;
using LobbyTest::BroadcastRecorder;
using LobbyTest::Events;
using LobbyTest::TeamPlayer;

namespace {

// A game record whose summary hook writes and checks a few bytes of its own.
class HookedGame : public LobbyGame
{
public:
    // Assigns rather than appends, so whatever out held before the call is lost.
    void WriteSummaryHook(std::vector<uint8_t>& out) const override { out = mSummary; }
    // The bytes are stored before the verdict, so a refused one-byte summary still replaces
    // mSummary; the refusal lies in the return value alone. Size 0 is accepted and leaves mSummary
    // empty.
    bool ReadSummaryHook(const uint8_t* bytes, size_t size) override
    {
        mSummary.assign(bytes, bytes + size);
        return size != 1;
    }
    // Three bytes by default, so a default game's advertisement is ten bytes long: the seven
    // header bytes that the table's empty record shows, then these.
    std::vector<uint8_t> mSummary{'m', 'a', 'p'};
};

TEST(InternetGameAdvertTest, TheFlagsSkillCountsAndSummaryRoundTrip)
{
    HookedGame game;
    game.mHasPassword = true;
    game.mAskToJoin = true;
    // Skill, players and seats get three different values, so a reader that mixed up two of the
    // fields would fail the checks below.
    game.mSkillLevel = 3;
    game.mPlayers = 2;
    game.mMaxPlayers = 6;
    const std::vector<uint8_t> bytes = WriteInternetGameAdvert(game);
    HookedGame read;
    // A new HookedGame already holds the same default summary. Without the clear, the last check
    // would pass even if the reader never called the hook.
    read.mSummary.clear();
    ASSERT_TRUE(ReadInternetGameAdvert(bytes.data(), bytes.size(), read));
    EXPECT_TRUE(read.mHasPassword);
    EXPECT_TRUE(read.mAskToJoin);
    // The two flags left unset must come back false, which shows that the flags are told apart and
    // not merely read as set.
    EXPECT_FALSE(read.mInviteOnly);
    EXPECT_FALSE(read.mInProgress);
    EXPECT_EQ(3, read.mSkillLevel);
    EXPECT_EQ(2, read.mPlayers);
    EXPECT_EQ(6, read.mMaxPlayers);
    EXPECT_EQ(game.mSummary, read.mSummary);
}

TEST(InternetGameAdvertTest, ARecordFromTheServerIsCheckedBeforeItIsTaken)
{
    HookedGame game;
    const std::vector<uint8_t> good = WriteInternetGameAdvert(game);
    struct Case
    {
        const char* mWhat;
        std::vector<uint8_t> mBytes;
        bool mTaken;
        int mSkill;
    };
    // One byte past the summary length the header states. Refusing it means that the length must
    // match the record exactly, not just fit inside it.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<uint8_t> skill = good;
    // An out-of-range skill is the one damaged value that does not cost the record: it is taken,
    // and the skill falls back to 0.
    skill[2] = 7;
    std::vector<uint8_t> form = good;
    form[0] = 2;
    std::vector<uint8_t> crowded = good;
    // Nine players on four seats: each number is acceptable alone, and the record is refused for
    // the two together.
    crowded[3] = 9;
    crowded[4] = 4;
    // A one-byte summary the game's hook refuses; an empty one it takes.
    std::vector<uint8_t> oneByte = {1, 0, 0, 0, 0, 1, 0, 'x'};
    // The header alone, with a summary length of 0, is the shortest record that is taken.
    std::vector<uint8_t> empty = {1, 0, 0, 0, 0, 0, 0};
    for (const Case& c :
         {Case{"good", good, true, 0}, Case{"a byte too many", longer, false, 0},
          Case{"a byte short", shorter, false, 0},
          Case{"the header only in part", {1, 0, 0}, false, 0},
          Case{"skill 7 becomes open", skill, true, 0}, Case{"an unknown form", form, false, 0},
          Case{"more players than seats", crowded, false, 0},
          Case{"a summary the hook refuses", oneByte, false, 0},
          Case{"an empty summary", empty, true, 0}}) {
        SCOPED_TRACE(c.mWhat);
        HookedGame read;
        // Starts at 4, which no row expects, so the expected 0 must have been written by the
        // reader and cannot be a leftover.
        read.mSkillLevel = 4;
        EXPECT_EQ(c.mTaken, ReadInternetGameAdvert(c.mBytes.data(), c.mBytes.size(), read));
        if (c.mTaken) {
            // The skill is compared for taken records only; what a refused record leaves in the
            // game is not laid down here.
            EXPECT_EQ(c.mSkill, read.mSkillLevel);
        }
    }
    HookedGame none;
    // Null with size 0 has to be refused before any byte is looked at, the form byte included.
    EXPECT_FALSE(ReadInternetGameAdvert(nullptr, 0, none));
}

class InternetGameLogicTest : public LobbyTest::LobbyOnlineTest
{
protected:
    void SetUp() override
    {
        LobbyOnlineTest::SetUp();
        mGames = LobbyGetInternetGameLogic();
        ASSERT_NE(nullptr, mGames);
        mBobSession->mBroadcast = [](int) {};
        mBobSession->mLog = [](const std::string&) {};
        // Bob's exit codes are collected in order, so a test can check both the code and that it
        // came exactly once.
        mBobSession->mExit = [this](int code) { mBobExits.push_back(code); };
    }
    void TearDown() override
    {
        // The carrier was attached to the raw mPeer pointer, so it lets go before the base fixture
        // is torn down. Tests that never staged bob come through here as well.
        mBobCarrier->Detach();
        LobbyOnlineTest::TearDown();
    }

    // Hands bob's new notices to his staging carrier (the room's members and its data).
    void FeedBob()
    {
        // mBobFed lives across calls, so each notice is handed over once and in order. It relies
        // on mOps only ever growing: clearing that list in a test would make this loop skip new
        // notices.
        for (; mBobFed < mPeerNotices->mOps.size(); ++mBobFed) {
            AsyncOp* const op = mPeerNotices->mOps[mBobFed].get();
            // Notices of other kinds, and data notices without a buffer, are passed over but still
            // counted as fed.
            if (auto* const data = dynamic_cast<RoutingPeerDataOp*>(op); data && data->mData)
                mBobCarrier->DataFrom(data->mSenderId, data->mData->data(),
                                      static_cast<size_t>(data->mData->length()));
        }
    }
    bool RunFeeding(const std::function<void()>& first, const std::function<bool()>& done)
    {
        // Bob's session has no pump of its own: it moves on only while a wait runs this predicate.
        // Feeding comes before done(), so a condition that depends on bob sees the data that
        // arrived in the same round.
        return RunUntil(first, [&] {
            FeedBob();
            return done();
        });
    }

    // alice's lobby hosts the game in the main server's Lobby room.
    void HostGame(const SmartPtr<LobbyGame>& game)
    {
        // Bob's connection, alice's login, the Lobby room and the hosting follow in this order.
        // Host only starts the work, so the wait runs until the staging session has become
        // captain.
        ConnectPeer();
        LogInAlice();
        // This recorder ends with the helper; a test that wants events after hosting makes its
        // own.
        const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
        EnterLobbyRoom(*recorder);
        ASSERT_TRUE(RunUntil(
            [&] { ASSERT_TRUE(mGames->Host(game.get())); },
            [&] { return mGames->GetSession()->GetRole() == StagingSession::Role::Captain; }));
        EXPECT_TRUE(LobbyIAmCaptain());
        // The lobby keeps the caller's own object, not a copy, which is why tests can watch
        // game->mClientList change later.
        EXPECT_EQ(game.get(), GetMyLobbyGame());
    }
    // bob's view of the game: its room and its advertisement.
    uint16_t FindAdvertisedRoom(SmartPtr<LobbyGame>& seen)
    {
        mPeer->GetGroupList(0xFF, mPeerDone.get());
        RoutingGetGroupListOp* const list = PeerWait<RoutingGetGroupListOp>();
        if (list == nullptr)
            return 0xFFFF;
        for (const auto& [id, group] : list->mGroups) {
            if (group->mName != L"Alice's game")
                continue;
            mPeer->ReadDataObject(id, kLobbyGameObjectType, 0, mPeerDone.get());
            RoutingReadDataObjectOp* const read = PeerWait<RoutingReadDataObjectOp>();
            // Exactly one advertisement object is expected in a room; none or several count as not
            // found.
            if (read == nullptr || read->mDataObjects.size() != 1)
                return 0xFFFF;
            const SmartPtr<RoutingDataObject>& object = read->mDataObjects.front();
            seen = LobbyGame::CreateGame(LobbyGameType_Internet);
            // The name comes from the data object itself; the advertisement's bytes carry the
            // flags, skill, counts and summary.
            seen->mName = GUIString(object->mName);
            // EXPECT rather than ASSERT, because a function that returns a value can't use ASSERT.
            // A bad record fails the test, yet the room id is still returned.
            EXPECT_TRUE(
                ReadInternetGameAdvert(object->mData->data(), object->mData->length(), *seen));
            return id;
        }
        return 0xFFFF;
    }
    // bob asks to join the room; the outcome once alice's lobby has decided.
    QORStatus BobJoinsRoom(const uint16_t room, const std::wstring& password)
    {
        mPeer->JoinGroup(room, password, L"let me in", 0, 0, mPeerDone.get());
        // mPeerTaken counts the completions already used up, so the join's own is the next one.
        // With 3 taken, the wait runs until there are 4, mOps[3] is read and 4 are taken. Any code
        // that waits on mPeerDone by hand must advance the count the same way, or the next wait
        // picks up an old result.
        const size_t before = mPeerTaken;
        RunFeeding({}, [&] { return mPeerDone->mOps.size() > before; });
        if (mPeerDone->mOps.size() <= before)
            return QS_TimedOut;
        mPeerTaken = before + 1;
        return mPeerDone->mOps[before]->GetStatus();
    }
    // bob's staging join, once he is in the room.
    void BobStages(const SmartPtr<LobbyGame>& seen, const GUIString& password)
    {
        // Staging messages go over bob's routing connection to alice's routing client id, as she
        // is the host. He must already be in the room, so BobJoinsRoom has to succeed first.
        mBobCarrier->Attach(mPeer.get(), mBobSession.get(), mLogic->GetMyClientId(), false);
        // Member is reached only after an exchange with alice's session, hence the feeding wait.
        ASSERT_TRUE(
            RunFeeding([&] { mBobSession->Join(seen.get(), GUIString("bob"), password); },
                       [&] { return mBobSession->GetRole() == StagingSession::Role::Member; }));
    }

    InternetGameLogic* mGames = nullptr;
    // Must stay declared before mBobSession, whose initializer takes this carrier; members are
    // initialized in the order of declaration.
    SmartPtr<RoutingStagingCarrier> mBobCarrier{new RoutingStagingCarrier()};
    SmartPtr<StagingSession> mBobSession{new StagingSession(mBobCarrier.get())};
    std::vector<int> mBobExits;
    // Index of the first notice in mPeerNotices that FeedBob has not yet handled.
    size_t mBobFed = 0;
};

TEST_F(InternetGameLogicTest, AHostedGameIsFoundJoinedStagedAndStartedWithTwoAndOne)
{
    SmartPtr<LobbyGame> game = LobbyGame::CreateGame(LobbyGameType_Internet);
    game->mName = GUIString("Alice's game");
    game->mMaxPlayers = 4;
    game->mSkillLevel = 2;
    HostGame(game);
    EXPECT_NE(0xFFFF, mGames->GetGameRoomId());

    SmartPtr<LobbyGame> seen;
    const uint16_t room = FindAdvertisedRoom(seen);
    ASSERT_NE(0xFFFF, room);
    ASSERT_TRUE(seen);
    EXPECT_EQ(GUIString("Alice's game"), seen->mName);
    EXPECT_EQ(4, seen->mMaxPlayers);
    EXPECT_EQ(2, seen->mSkillLevel);
    EXPECT_FALSE(seen->mHasPassword);

    // An open game lets him in at once; the staging join follows on routing's data.
    ASSERT_EQ(QS_Success, BobJoinsRoom(room, L""));
    BobStages(seen, GUIString());
    // The session's member count leaves out the captain, so bob alone makes 1, while the game's
    // client list below holds alice too and makes 2.
    EXPECT_EQ(1, mGames->GetSession()->GetNumMembers());
    EXPECT_TRUE(mGames->GetCarrier()->IsMember(mPeer->GetMyClientId()));
    EXPECT_EQ(2, game->mClientList->GetNumClients());

    // The game room's chat both ways: bob's line to the room is the game room's chat, and the
    // lobby's game-room parser sends to the room and whispers by the routing ids.
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    ASSERT_TRUE(RunFeeding([&] { mPeer->SendChat(L"good luck", 0, room, nullptr); },
                           [&] { return !Events<RecvChatEvent>(*recorder).empty(); }));
    // 2 | 4 is the flag pair that the game room's chat carries, and the same pair picks the game
    // room's parser below.
    EXPECT_EQ(2 | 4, Events<RecvChatEvent>(*recorder).back()->mFlags);
    EXPECT_EQ(GUIString("good luck"), Events<RecvChatEvent>(*recorder).back()->mText);
    for (const wchar_t* const line : {L"have fun", L"/w bob only you"}) {
        ChatCommandParser* const parser = LobbyGetRoomChatParser(2 | 4);
        ASSERT_NE(nullptr, parser);
        ASSERT_TRUE(parser->HandleInput(line));
        // Bob is expected to hear what the parser made of the line, so the waits compare with this
        // text and not with what was typed.
        const std::wstring text = parser->GetMessage();
        ASSERT_TRUE(RunFeeding(
            [&] {
                // The event carries no text, so the line must have gone through HandleInput before
                // it is injected.
                LobbyTest::LobbyHarness::Inject(LobbyGetContainer(),
                                                new LobbyEvent(LobbyEvent_ChatInput));
            },
            [&] {
                return mPeerNotices->Find<RoutingPeerChatOp>(
                           [&](RoutingPeerChatOp& chat) { return chat.mText == text; }) != nullptr;
            }));
        const RoutingPeerChatOp* const heard = mPeerNotices->Find<RoutingPeerChatOp>(
            [&](RoutingPeerChatOp& chat) { return chat.mText == text; });
        // The plain line is addressed to the room's id and the whisper to bob's own client id,
        // with no other recipient in either case.
        EXPECT_EQ(std::vector<uint16_t>{text == L"have fun" ? room : mPeer->GetMyClientId()},
                  heard->mRecipients);
    }

    // Data that does not come from a member of the room is dropped, whatever it claims.
    const int dropped = mGames->GetCarrier()->GetDropped();
    // A start message is the telling choice: acted upon, it would start the game instead of
    // leaving it to the steps below.
    const std::vector<uint8_t> forged = {StagingMsg_Start};
    mGames->GetCarrier()->DataFrom(0x7777, forged.data(), forged.size());
    EXPECT_EQ(dropped + 1, mGames->GetCarrier()->GetDropped());

    // The lobby's staging calls reach bob through the room: a game message of the host's.
    ASSERT_TRUE(
        RunFeeding({}, [&] { return mBobSession->GetRole() == StagingSession::Role::Member; }));
    ASSERT_TRUE(RunFeeding([&] { ASSERT_TRUE(mBobSession->SetReady(true)); },
                           [&] {
                               // Waits for alice's view, not bob's: both clients listed and each
                               // one except alice's own record ready. Her record is left out
                               // because only bob has called SetReady.
                               return game->mClientList->GetNumClients() == 2 && [&] {
                                   for (const SmartPtr<LobbyClient>& c :
                                        game->mClientList->GetClients())
                                       if (c.get() != GetMyLobbyClient() && !c->IsReady())
                                           return false;
                                   return true;
                               }();
                           }));

    // The start ends alice's lobby with 2 and bob's with 1.
    RunFeeding([&] { mGames->StartOrReady(); }, [] { return false; });
    EXPECT_EQ(2, mExitCode);
    // Bob's exit may come after alice's lobby has ended, so the core is pumped directly here and
    // FeedBob has to be called by hand.
    QORTest::PumpUntil(mCore.mCore, [&] {
        FeedBob();
        return !mBobExits.empty();
    });
    // Comparing the whole list also shows that bob's exit hook ran just once.
    EXPECT_EQ(std::vector<int>{1}, mBobExits);
}

TEST_F(InternetGameLogicTest, TeamLinesRideTheRoomsStagingChannelToTheTeamOnly)
{
    SmartPtr<LobbyGame> game = LobbyGame::CreateGame(LobbyGameType_Internet);
    game->mName = GUIString("Alice's game");
    HostGame(game);
    SmartPtr<LobbyGame> seen;
    const uint16_t room = FindAdvertisedRoom(seen);
    ASSERT_NE(0xFFFF, room);
    ASSERT_EQ(QS_Success, BobJoinsRoom(room, L""));
    BobStages(seen, GUIString());
    std::vector<std::pair<uint16_t, std::wstring>> bobHeard;
    // Runs for each chat line that bob's session receives; the sender's staging id is kept, not
    // the routing id.
    mBobSession->mChat = [&](LobbyClient* sender, int kind, const GUIString& text) {
        EXPECT_EQ(256, kind);
        bobHeard.emplace_back(sender->mClientId, text.GetWString());
    };
    ASSERT_EQ(2, game->mClientList->GetNumClients());
    LobbyClient* const bob = game->mClientList->FindByName(GUIString("bob"));
    ASSERT_NE(nullptr, bob);
    ASSERT_NE(nullptr, GetMyLobbyClient());
    // Sets the teams on alice's records only; bob's session is never told. Who hears a team line
    // is therefore decided by the host's records, also for lines that bob sends.
    const auto setTeams = [&](int alice, int bobs) {
        GetMyLobbyClient()->mPlayer = new TeamPlayer(alice);
        bob->mPlayer = new TeamPlayer(bobs);
    };

    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    // alice types in the team pane: the line is parsed as room chat and goes to her team.
    const auto aliceTypes = [&](const wchar_t* line) {
        // An ASSERT in here leaves only the lambda, so a failed parse shows up again as the
        // caller's wait running out.
        ChatCommandParser* const parser = LobbyGetRoomChatParser(2 | 4);
        ASSERT_NE(nullptr, parser);
        ASSERT_TRUE(parser->HandleInput(line));
        // The added 16 marks the line as typed in the team pane; with 2 | 4 alone it would be
        // ordinary game room chat.
        LobbyTest::LobbyHarness::Inject(LobbyGetContainer(),
                                        new ChatInputEvent(nullptr, 2 | 4 | 16, GUIString(line)));
    };
    struct Case
    {
        const char* mWhat;
        int mAlice;
        int mBob;
        const wchar_t* mLine;
        bool mBobHears;
    };
    // The first row has equal numbers on purpose: 0 and 0 match, but 0 means no team, so bob must
    // not count as alice's team mate.
    for (const Case& c : {Case{"both without a team", 0, 0, L"only me", false},
                          Case{"on two teams", 1, 2, L"still only me", false},
                          Case{"on one team", 2, 2, L"together", true}}) {
        SCOPED_TRACE(c.mWhat);
        setTeams(c.mAlice, c.mBob);
        bobHeard.clear();
        const size_t before = Events<RecvChatEvent>(*recorder).size();
        ASSERT_TRUE(RunFeeding([&] { aliceTypes(c.mLine); },
                               [&] {
                                   // Alice sees her own line in every row, which makes her event
                                   // the common end of the wait; bob's copy is awaited only where
                                   // he should get one.
                                   return Events<RecvChatEvent>(*recorder).size() > before &&
                                          (!c.mBobHears || !bobHeard.empty());
                               }));
        const RecvChatEvent* const got = Events<RecvChatEvent>(*recorder).back();
        EXPECT_EQ(2 | 4 | 16, got->mFlags);
        EXPECT_EQ(256, got->mKind);
        EXPECT_TRUE(got->IsTeam());
        EXPECT_EQ(GetMyLobbyClient(), got->mSender.get());
        EXPECT_EQ(GUIString(c.mLine), got->mText);
        // Nothing went to the room as routing chat.
        EXPECT_EQ(nullptr, mPeerNotices->Find<RoutingPeerChatOp>(
                               [&](RoutingPeerChatOp& chat) { return chat.mText == c.mLine; }));
        if (c.mBobHears) {
            // Alice hosts, so her line carries the captain's staging id.
            EXPECT_EQ(
                (std::vector<std::pair<uint16_t, std::wstring>>{{kStagingCaptainId, c.mLine}}),
                bobHeard);
        }
    }

    // Show team in the game room's parser lists the team of alice's record (teams 2 and 2 now):
    // both, in the room's order; apart, only alice herself.
    ChatCommandParser* const parser = LobbyGetRoomChatParser(2 | 4);
    ASSERT_NE(nullptr, parser);
    ASSERT_TRUE(parser->HandleInput(L"/team"));
    EXPECT_EQ(ChatCommand_ShowTeam, parser->GetCommand());
    const std::wstring alice = GetMyLobbyClient()->mName.GetWString();
    EXPECT_EQ(alice + L", bob", LobbyTeamMembersText(parser).GetWString());
    // Bob is now on team 1 and alice on 2, which leaves her as the only name.
    setTeams(2, 1);
    EXPECT_EQ(alice, LobbyTeamMembersText(parser).GetWString());
    // Without a team the list is empty; not even alice herself is named.
    setTeams(0, 0);
    EXPECT_EQ(L"", LobbyTeamMembersText(parser).GetWString());
    // Puts both back on team 2, which bob's first line below needs in order to reach alice.
    setTeams(2, 2);

    // bob's team line reaches alice stamped with bob's staging id; once bob changes team his
    // next line reaches only him.
    const size_t before = Events<RecvChatEvent>(*recorder).size();
    ASSERT_TRUE(RunFeeding(
        [&] { ASSERT_TRUE(mBobSession->SendChat(GUIString(L"go left"), StagingChat_Team)); },
        [&] { return Events<RecvChatEvent>(*recorder).size() > before && !bobHeard.empty(); }));
    const RecvChatEvent* const fromBob = Events<RecvChatEvent>(*recorder).back();
    EXPECT_EQ(bob, fromBob->mSender.get());
    EXPECT_EQ(256, fromBob->mKind);
    EXPECT_EQ(GUIString("go left"), fromBob->mText);
    // Bob is alone on team 3 now, so his line has no other listener.
    setTeams(2, 3);
    bobHeard.clear();
    const size_t after = Events<RecvChatEvent>(*recorder).size();
    ASSERT_TRUE(RunFeeding(
        [&] { ASSERT_TRUE(mBobSession->SendChat(GUIString(L"alone now"), StagingChat_Team)); },
        [&] { return !bobHeard.empty(); }));
    // Bob's own copy ended the wait; alice's event count must still be the one taken before he
    // sent the line.
    EXPECT_EQ(after, Events<RecvChatEvent>(*recorder).size());
    EXPECT_EQ(bob->mClientId, bobHeard.back().first);
}

TEST_F(InternetGameLogicTest, APasswordProtectedGameLetsInOnlyTheRightPassword)
{
    SmartPtr<LobbyGame> game = LobbyGame::CreateGame(LobbyGameType_Internet);
    game->mName = GUIString("Alice's game");
    game->mPassword = GUIString("sesame");
    HostGame(game);
    SmartPtr<LobbyGame> seen;
    const uint16_t room = FindAdvertisedRoom(seen);
    ASSERT_NE(0xFFFF, room);
    // The test sets only mPassword; hosting derives the flag, and the advertisement tells a guest
    // that a password is needed without giving it.
    EXPECT_TRUE(seen->mHasPassword);
    // The routing server turns the wrong password down at the room's door, so no staging session
    // is touched and the member count stays 0.
    EXPECT_EQ(QS_RoutingServG2_InvalidPassword, BobJoinsRoom(room, L"open"));
    EXPECT_EQ(0, mGames->GetSession()->GetNumMembers());
    ASSERT_EQ(QS_Success, BobJoinsRoom(room, L"sesame"));
    // The password is given a second time, as the staging join takes its own besides the room's.
    BobStages(seen, GUIString("sesame"));
    EXPECT_EQ(1, mGames->GetSession()->GetNumMembers());
}

TEST_F(InternetGameLogicTest, AnAskToJoinGameAsksTheHostWhoRefusesThenAccepts)
{
    SmartPtr<LobbyGame> game = LobbyGame::CreateGame(LobbyGameType_Internet);
    game->mName = GUIString("Alice's game");
    game->mAskToJoin = true;
    HostGame(game);
    SmartPtr<LobbyGame> seen;
    const uint16_t room = FindAdvertisedRoom(seen);
    ASSERT_NE(0xFFFF, room);
    EXPECT_TRUE(seen->mAskToJoin);
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());

    // Refusal comes first, so the second round also shows that a refused guest may ask again and
    // be let in.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        const size_t asked = Events<GroupJoinAttemptEvent>(*recorder).size();
        // BobJoinsRoom can't be used here: it waits for the join's outcome, and that comes only
        // after alice has answered further down.
        mPeer->JoinGroup(room, L"", L"let me in", 0, 0, mPeerDone.get());
        ASSERT_TRUE(RunFeeding(
            {}, [&] { return Events<GroupJoinAttemptEvent>(*recorder).size() > asked; }));
        GroupJoinAttemptEvent* const attempt = Events<GroupJoinAttemptEvent>(*recorder).back();
        EXPECT_EQ(GUIString("bob"), attempt->mClient->mName);
        EXPECT_EQ(GUIString("let me in"), attempt->mExplanation);
        // The user's answer, as the chat control's accept and reject links send it.
        const SmartPtr<LobbyClient> who = attempt->mClient;
        const size_t before = mPeerTaken;
        ASSERT_TRUE(RunFeeding(
            [&] {
                LobbyTest::LobbyHarness::Inject(LobbyGetContainer(),
                                                new AcceptClientEvent(who.get(), accept));
            },
            [&] { return mPeerDone->mOps.size() > before; }));
        mPeerTaken = before + 1;
        EXPECT_EQ(accept ? QS_Success : QS_RoutingServG2_CaptainRejectedYou,
                  mPeerDone->mOps[before]->GetStatus());
    }
    BobStages(seen, GUIString());
    EXPECT_EQ(1, mGames->GetSession()->GetNumMembers());
}

} // namespace

namespace {

// The scripted second user hosts a game room: the lobby's internet game list shows it from its
// advertisement, and the host refuses the first request to join and accepts the second.
TEST_F(InternetGameLogicTest, TheGameListShowsTheScriptedHostsGameWhichRefusesThenAccepts)
{
    const std::unique_ptr<VHLobbyTest::LobbyServerProcess> peer =
        StartScriptedPeer("0 login\n"
                          "0 connect\n"
                          "0 host Bob's game\n"
                          "0 wait attempt alice\n"
                          "0 refuse alice\n"
                          "0 wait chat again\n"
                          "0 accept alice\n"
                          "0 quit\n",
                          "host");
    // A helper's fatal failure doesn't end the test by itself, so it is checked before anything
    // relies on the scripted peer.
    ASSERT_FALSE(HasFailure());

    LogInAlice();
    FindLobbyRoom();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    EnterLobbyRoom(*recorder);
    ASSERT_TRUE(RunUntil([&] { mGames->RefreshGameList(); },
                         [&] { return !Events<SyncGameListEvent>(*recorder).empty(); }));
    LobbyGameList* const list = Events<SyncGameListEvent>(*recorder).back()->mList.get();
    ASSERT_EQ(1u, list->GetCount());
    list->Rewind();
    // Takes its own reference, so the game can be used for both requests whatever becomes of the
    // list.
    const SmartPtr<LobbyGame> game(list->Next());
    EXPECT_EQ(GUIString("Bob's game"), game->mName);
    EXPECT_EQ(LobbyGameType_Internet, game->mGameType);
    // The one player is the host himself.
    EXPECT_EQ(1, game->mPlayers);
    EXPECT_NE(0xFFFF, mGames->GroupOf(game.get()));

    // The answer has to be in place before the join event is injected, since that join is what
    // brings up the dialog.
    mLobby.ScriptDialog<OkCancelDialog>(kLobbyOk);
    ASSERT_TRUE(RunUntil(
        [&] {
            LobbyTest::LobbyHarness::Inject(LobbyGetContainer(), new JoinGameEvent(game.get()));
        },
        [&] { return !mGames->GetLastError().empty(); }));
    EXPECT_EQ(GUIString("The host refused you."), mGames->GetLastError());

    // The second request, then a whisper that tells the script to accept it (the server takes
    // both in the order they were sent).
    SmartPtr<SmartRoutingClientInfo> host;
    ASSERT_EQ(SmartRoutingConnection::NameMatch_Exact,
              mLogic->GetConnection()->FindClient(L"bob", host));
    ASSERT_TRUE(RunUntil(
        [&] {
            ASSERT_TRUE(mGames->Join(game.get()));
            mLogic->GetConnection()->SendChat(L"again", 4, host->mClientId, nullptr);
        },
        [&] { return mGames->GetSession()->GetRole() == StagingSession::Role::Joining; }));
    // The script must run through to its end, which needs both requests and the whisper to have
    // arrived.
    EXPECT_EQ(0, peer->WaitExit());
}

} // namespace

namespace {

TEST_F(InternetGameLogicTest, AnInvitationOnlyGameLetsInTheInvitedAndAWithdrawalReachesTheGuest)
{
    ConnectPeer();
    // HostGame isn't used because bob has to be in the Lobby room as well: alice finds him among
    // that room's clients below. The recorder must also outlast the hosting to catch the
    // invitation events.
    PeerJoin();
    LogInAlice();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    EnterLobbyRoom(*recorder);
    SmartPtr<LobbyGame> game = LobbyGame::CreateGame(LobbyGameType_Internet);
    game->mName = GUIString("Alice's game");
    game->mInviteOnly = true;
    ASSERT_TRUE(
        RunUntil([&] { ASSERT_TRUE(mGames->Host(game.get())); },
                 [&] { return mGames->GetSession()->GetRole() == StagingSession::Role::Captain; }));
    SmartPtr<LobbyGame> seen;
    const uint16_t room = FindAdvertisedRoom(seen);
    ASSERT_NE(0xFFFF, room);
    EXPECT_TRUE(seen->mInviteOnly);
    LobbyClient* const bob = mLogic->GetRoomClients()->FindByName(GUIString("bob"));
    ASSERT_NE(nullptr, bob);

    // Goes through all notices on each call, so the list is cumulative: 1 entry after the
    // invitation, 2 after the withdrawal, 3 after the second invitation.
    const auto invitations = [&] {
        std::vector<bool> out;
        for (const SmartPtr<AsyncOp>& op : mPeerNotices->mOps)
            if (auto* const invitation = dynamic_cast<RoutingGroupInvitationOp*>(op.get()))
                if (invitation->mGroupId == room)
                    out.push_back(invitation->mInvited);
        return out;
    };
    // Not invited: refused. Invited and withdrawn: the guest hears both, and is refused.
    EXPECT_EQ(QS_RoutingServG2_CaptainRejectedYou, BobJoinsRoom(room, L""));
    ASSERT_TRUE(RunUntil([&] { mLogic->ClientAction(ClientAction_Invite, 1 | 4, bob); },
                         [&] { return invitations().size() == 1; }));
    ASSERT_TRUE(RunUntil([&] { mLogic->ClientAction(ClientAction_Uninvite, 1 | 4, bob); },
                         [&] { return invitations().size() == 2; }));
    EXPECT_EQ((std::vector<bool>{true, false}), invitations());
    // The same status as before the invitation: a withdrawn invitation leaves nothing behind that
    // would let bob in.
    EXPECT_EQ(QS_RoutingServG2_CaptainRejectedYou, BobJoinsRoom(room, L""));
    const std::vector<GroupInvitationEvent*> sent = Events<GroupInvitationEvent>(*recorder);
    ASSERT_EQ(2u, sent.size());
    EXPECT_TRUE(sent[0]->mFromYou);
    EXPECT_TRUE(sent[0]->mInvite);
    EXPECT_FALSE(sent[1]->mInvite);
    EXPECT_EQ(GUIString("Alice's game"), sent[0]->mRoomName);

    // Invited again: let in.
    ASSERT_TRUE(RunUntil([&] { mLogic->ClientAction(ClientAction_Invite, 1 | 4, bob); },
                         [&] { return invitations().size() == 3; }));
    EXPECT_EQ(QS_Success, BobJoinsRoom(room, L""));
}

} // namespace
