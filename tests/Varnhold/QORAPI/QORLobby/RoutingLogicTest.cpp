// The routing logic in a running lobby on the headless harness, against the built lobby server
// with its committed configuration (every service at a port of the system's choice) over
// loopback: the server list and room queries on the lobby's driven clock, a room shared with a
// second user (a smart routing connection of the test's, logged in as bob), chat both ways,
// moderation by that user, the admin dialog before a moderator's actions, and friends.
#include "LobbyOnlineFixture.h"

using namespace QORAPI;
using LobbyTest::BroadcastRecorder;
using LobbyTest::Count;
using LobbyTest::Events;
using LobbyTest::LobbyHarness;

namespace {

// Adds nothing of its own. It gives these tests their suite name, while the shared base supplies
// the server, the lobby, the routing logic, the peer and helpers such as RunUntil.
class RoutingLogicTest : public LobbyTest::LobbyOnlineTest
{};

TEST_F(RoutingLogicTest, TheServerListAsksTheDirectoryOnlyWhenStaleAndRoomQueriesWaitThirtySeconds)
{
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    // RunUntil starts the action in the running lobby and keeps it going until the condition
    // holds. The wait is needed because the directory's answer arrives after RefreshServerList has
    // returned.
    ASSERT_TRUE(RunUntil([&] { mLogic->RefreshServerList(); },
                         [&] { return LobbyGetServerList()->size() == 2; }));
    EXPECT_EQ(1, mLogic->GetDirectoryRequests());
    EXPECT_EQ(2, Count(*recorder, LobbyEvent_RoomListSet));
    ASSERT_NE(nullptr, ServerNamed("Main"));
    ASSERT_NE(nullptr, ServerNamed("Second"));
    EXPECT_EQ(mServer.Address("routing"), ServerNamed("Main")->mAddress);
    EXPECT_EQ(mServer.Address("routing2"), ServerNamed("Second")->mAddress);

    // The directory's answer stays fresh for 299 seconds.
    LobbyHarness::sSeconds += 299;
    // Still answered from the list at hand, so the number of requests stays at 1.
    mLogic->RefreshServerList();
    EXPECT_EQ(1, mLogic->GetDirectoryRequests());
    // 299 + 1 = 300 seconds: the answer is now stale and the next refresh sends the second
    // request.
    LobbyHarness::sSeconds += 1;
    // A refresh that goes to the directory gives two RoomListSet events, one served from the fresh
    // list gives one. The three refreshes so far make 2 + 1 + 2 = 5.
    ASSERT_TRUE(RunUntil([&] { mLogic->RefreshServerList(); },
                         [&] { return Count(*recorder, LobbyEvent_RoomListSet) == 5; }));
    EXPECT_EQ(2, mLogic->GetDirectoryRequests());
    EXPECT_EQ(2u, LobbyGetServerList()->size());

    // The second server's rooms, asked while the lobby is not connected to it.
    LobbyServer* const second = ServerNamed("Second");
    // Copied out of the server entry, so the queries below can name the server by its address.
    const IPAddr address = second->mAddress;
    ASSERT_TRUE(RunUntil(
        [&] { LobbyHarness::Inject(LobbyGetContainer(), new QueryServerGroupsEvent(address)); },
        [&] { return second->mGroups.size() == 8; }));
    EXPECT_EQ(1, mLogic->GetGroupQueries());
    std::vector<GUIString> names;
    for (const auto& [id, group] : second->mGroups)
        names.push_back(group->mName);
    EXPECT_EQ(GUIString("Lobby"), names.front());
    EXPECT_EQ(GUIString("Quick Play Expert"), names.back());

    // Within 30 seconds nothing is asked and the rooms stay; at 30 they are cleared by the next
    // refresh, and the next query goes out.
    LobbyHarness::sSeconds += 29;
    // At 29 seconds the query is dropped: the count stays at 1, and the refresh after it keeps the
    // eight rooms.
    mLogic->QueryServerGroups(address);
    mLogic->RefreshServerList();
    EXPECT_EQ(1, mLogic->GetGroupQueries());
    EXPECT_EQ(8u, second->mGroups.size());
    LobbyHarness::sSeconds += 1;
    // The refresh has to come before the query. It empties the rooms, so the eight seen afterwards
    // are from the new answer and not the old ones still standing.
    mLogic->RefreshServerList();
    EXPECT_TRUE(second->mGroups.empty());
    ASSERT_TRUE(RunUntil([&] { mLogic->QueryServerGroups(address); },
                         [&] { return second->mGroups.size() == 8; }));
    EXPECT_EQ(2, mLogic->GetGroupQueries());
}

TEST_F(RoutingLogicTest, AFailedDirectoryRequestIsAskedAgainAtTheNextRefresh)
{
    // Nothing listens at this port, so the request fails.
    GetLobbyConfig()->mDirServer = QORTest::ClosedPort().GetHostAndPortString(false);
    // Answers a message box shown for the failure, so that no player is needed to close it.
    mLobby.ScriptDialog<OkCancelDialog>(kLobbyOk);
    ASSERT_TRUE(RunUntil([&] { mLogic->RefreshServerList(); },
                         [&] { return !mLogic->GetLastError().empty(); }));
    // Zero means that there is no answer to be kept fresh. That is why the next refresh asks at
    // once, although the clock has not moved.
    EXPECT_EQ(0u, mLogic->GetLastDirectoryRequest());
    GetLobbyConfig()->mDirServer = mServer.Address("directory").GetHostAndPortString(false);
    ASSERT_TRUE(RunUntil([&] { mLogic->RefreshServerList(); },
                         [&] { return LobbyGetServerList()->size() == 2; }));
    // The failed request counts as well: one to the closed port and one to the real directory.
    EXPECT_EQ(2, mLogic->GetDirectoryRequests());
}

TEST_F(RoutingLogicTest, AUserJoinsChatsBothWaysWhispersAndSeesTheOtherLeave)
{
    // bob connects and joins before alice logs in, so he is already a member when she enters and
    // the member list of her joined event has to name both.
    ConnectPeer();
    PeerJoin();
    LogInAlice();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    EnterLobbyRoom(*recorder);
    const JoinedRoomEvent* const joined = Events<JoinedRoomEvent>(*recorder).front();
    EXPECT_EQ(GUIString("Lobby"), joined->mRoomName);
    EXPECT_EQ(GUIString("Main"), joined->mServerName);
    ASSERT_NE(nullptr, joined->mClients->FindByName(GUIString("bob")));
    ASSERT_NE(nullptr, joined->mClients->FindByName(GUIString("alice")));
    EXPECT_EQ(GUIString("Lobby"), LobbyGetChatGroup()->mName);
    EXPECT_EQ(ServerNamed("Main"), LobbyGetCurrentServer());

    // Joining the room she is in shows the already-joined box and changes nothing.
    mLobby.ScriptDialog<OkCancelDialog>(kLobbyOk);
    const IPAddr main = ServerNamed("Main")->mAddress;
    // Refused with false. The scripted box being used up shows that she was told, and the room
    // noted as hers is left alone.
    InLobby([&] { EXPECT_FALSE(mLogic->JoinRoom(main, mRoom, GUIString())); });
    EXPECT_EQ(0u, mLobby.ScriptsLeft());
    EXPECT_EQ(GUIString("You are already in this room."), mLogic->GetLastError());

    // bob's room chat reaches the lobby as a chat event with him as the sender.
    ASSERT_TRUE(RunUntil([&] { mPeer->SendChat(L"hello alice", 0, mRoom, nullptr); },
                         [&] { return !Events<RecvChatEvent>(*recorder).empty(); }));
    const RecvChatEvent* const heard = Events<RecvChatEvent>(*recorder).front();
    EXPECT_EQ(GUIString("hello alice"), heard->mText);
    EXPECT_EQ(GUIString("bob"), heard->mSender->mName);
    EXPECT_FALSE(heard->IsWhisper());
    // A line to the whole room names no recipient.
    EXPECT_EQ(nullptr, heard->mRecipient.get());

    // Her lines go to the room, whispers to bob only, emotes with their flag.
    struct Case
    {
        // The typed line, the text the peer must receive and its flags. "/w bob just you" has to
        // arrive as "just you" with flag 4: the command and the name are stripped.
        const wchar_t* mLine;
        const wchar_t* mText;
        uint16_t mFlags;
    };
    for (const Case& c : {Case{L"hi everyone", L"hi everyone", 0},
                          Case{L"/w bob just you", L"just you", 4}, Case{L":waves", L"waves", 2}}) {
        // The wide line is narrowed character by character for the trace, which is enough because
        // the lines are plain ASCII.
        SCOPED_TRACE(std::string(c.mLine, c.mLine + std::wcslen(c.mLine)));
        ASSERT_TRUE(RunUntil([&] { Type(c.mLine); },
                             [&] {
                                 // Find gives null until a notice with this text has arrived, so
                                 // the wait goes on until the peer has the line.
                                 return mPeerNotices->Find<RoutingPeerChatOp>(
                                            [&](RoutingPeerChatOp& chat) {
                                                return chat.mText == c.mText;
                                            }) != nullptr;
                             }));
        EXPECT_EQ(c.mFlags, mPeerNotices
                                ->Find<RoutingPeerChatOp>(
                                    [&](RoutingPeerChatOp& chat) { return chat.mText == c.mText; })
                                ->mChatFlags);
    }
    // Her own lines are shown to her too.
    EXPECT_EQ(4u, Events<RecvChatEvent>(*recorder).size());
    // Index 0 is bob's greeting, 1 her room line, 2 the whisper and 3 the emote, which also makes
    // up the four events counted above.
    EXPECT_TRUE(Events<RecvChatEvent>(*recorder)[2]->IsWhisper());

    // bob's whisper is one; the reply command answers him.
    ASSERT_TRUE(RunUntil([&] { mPeer->SendChat(L"psst", 4, mLogic->GetMyClientId(), nullptr); },
                         [&] { return Events<RecvChatEvent>(*recorder).size() == 5; }));
    EXPECT_TRUE(Events<RecvChatEvent>(*recorder).back()->IsWhisper());
    // The reply names nobody. It needs an earlier whisper to answer, so bob's "psst" has to come
    // first.
    ASSERT_TRUE(RunUntil([&] { Type(L"/r got it"); },
                         [&] {
                             return mPeerNotices->Find<RoutingPeerChatOp>(
                                        [](RoutingPeerChatOp& chat) {
                                            return chat.mText == L"got it";
                                        }) != nullptr;
                         }));

    // An ignored user's chat is not shown.
    LobbyClient* const bob = mLogic->GetRoomClients()->FindByName(GUIString("bob"));
    ASSERT_NE(nullptr, bob);
    // Keeps bob's entry alive. He leaves the room below and disappears from the member list, but
    // the Unignore at the end still needs the object.
    const SmartPtr<LobbyClient> heldBob(bob);
    mLogic->ClientAction(ClientAction_Ignore, 1 | 4, bob);
    EXPECT_TRUE(bob->mIgnored);
    // Marks where the new events begin, so the loop further down looks at chat received after the
    // ignoring.
    const size_t before = Events<RecvChatEvent>(*recorder).size();

    // bob says a line and leaves: only a deletion of him shows.
    ASSERT_TRUE(RunUntil(
        [&] {
            // The line goes out before the departure. Once the deletion of bob is seen, the line
            // has had its chance to arrive, so its absence means something.
            mPeer->SendChat(L"ignored line", 0, mRoom, nullptr);
            mPeer->LeaveGroup(mRoom, nullptr);
        },
        [&] {
            for (const ClientChangedEvent* change : Events<ClientChangedEvent>(*recorder))
                if (change->IsDelete() && change->mClient->mName == GUIString("bob"))
                    return true;
            return false;
        }));
    for (size_t i = before; i < Events<RecvChatEvent>(*recorder).size(); ++i)
        EXPECT_NE(GUIString("ignored line"), Events<RecvChatEvent>(*recorder)[i]->mText);
    EXPECT_EQ(nullptr, mLogic->GetRoomClients()->FindByName(GUIString("bob")));
    // Works on an entry no longer in the room, and the list of ignored names must be empty
    // afterwards.
    mLogic->ClientAction(ClientAction_Unignore, 1 | 4, heldBob.get());
    EXPECT_TRUE(LobbyGetIgnoredNames().empty());
}

TEST_F(RoutingLogicTest, ThePeerAsModeratorMutesAndBansTheUserWithDurations)
{
    ConnectPeer();
    PeerJoin();
    // bob needs the moderator flag before the server lets him mute or ban, so the test waits for
    // the operation to finish before alice enters.
    mPeer->BecomeModerator(true, mPeerDone.get());
    ASSERT_NE(nullptr, PeerWait<AsyncOp>());
    LogInAlice();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    EnterLobbyRoom(*recorder);
    // The id the peer uses to name her. It is read after she has joined, when the connection has
    // given her one.
    const uint16_t alice = mLogic->GetMyClientId();

    ASSERT_TRUE(
        RunUntil([&] { mPeer->MuteClient(mRoom, true, 600, L"calm down", alice, mPeerDone.get()); },
                 [&] { return !Events<ClientModeratedEvent>(*recorder).empty(); }));
    const ClientModeratedEvent* muted = Events<ClientModeratedEvent>(*recorder).back();
    // An action of 2 is a mute and 0, further down, a ban. The 600 seconds are ten minutes and the
    // 86400 a day; both must arrive unchanged.
    EXPECT_EQ(2, muted->mAction);
    EXPECT_EQ(600, muted->mSeconds);
    EXPECT_TRUE(muted->mYou);
    EXPECT_EQ(GUIString("calm down"), muted->mComment);

    // Waits for the room to be left instead of the moderation event, since a ban also puts her
    // out. The last moderation event is then the ban's.
    ASSERT_TRUE(RunUntil([&] { mPeer->BanClient(mRoom, true, 86400, L"", alice, mPeerDone.get()); },
                         [&] { return !Events<LeftRoomEvent>(*recorder).empty(); }));
    const ClientModeratedEvent* banned = Events<ClientModeratedEvent>(*recorder).back();
    EXPECT_EQ(0, banned->mAction);
    EXPECT_EQ(86400, banned->mSeconds);
    // Being banned clears the current room too, although she did not ask to leave.
    EXPECT_EQ(nullptr, LobbyGetChatGroup());
}

TEST_F(RoutingLogicTest, AModeratorsActionsOnAUserRunTheAdminDialogFirst)
{
    ConnectPeer();
    PeerJoin();
    LogInAlice();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    EnterLobbyRoom(*recorder);
    LobbyClient* const me = mLogic->GetRoomClients()->FindById(mLogic->GetMyClientId());
    // Types the command and waits for the flag on her own entry in the member list. The actions
    // below depend on it.
    ASSERT_TRUE(RunUntil([&] { Type(L"/mod"); }, [&] { return me->IsModerator(); }) ||
                me->IsModerator())
        << "the server never told the room of the moderator flag";

    // A cancelled dialog sends nothing.
    LobbyClient* const bob = mLogic->GetRoomClients()->FindByName(GUIString("bob"));
    ASSERT_NE(nullptr, bob);
    for (const int action : {ClientAction_Ban, ClientAction_Kick, ClientAction_Mute,
                             ClientAction_Unmute, ClientAction_Warn}) {
        SCOPED_TRACE(action);
        mLobby.ScriptDialog<AdminActionDialog>(kLobbyCancel);
        // The list of dialogs keeps growing, so the size is noted for each action and exactly one
        // more is expected afterwards.
        const size_t run = mLobby.mDialogsRun.size();
        // Run inside the lobby because a dialog needs a running one: outside a run it would be
        // answered with -1 and never shown.
        InLobby([&] { mLogic->ClientAction(action, 1 | 4, bob); });
        ASSERT_EQ(run + 1, mLobby.mDialogsRun.size());
        EXPECT_NE(nullptr, dynamic_cast<AdminActionDialog*>(mLobby.mDialogsRun.back()));
    }
    // An accepted one mutes for the dialog's seconds with its comment.
    mLobby.ScriptDialog<AdminActionDialog>(kLobbyOk, [](AdminActionDialog& d) {
        d.mSeconds = 120;
        d.mComment = GUIString("language");
    });
    // The comment and the 120 seconds are set in the dialog alone, so finding them in bob's notice
    // shows that the logic passes on what was entered.
    ASSERT_TRUE(RunUntil([&] { mLogic->ClientAction(ClientAction_Mute, 1 | 4, bob); },
                         [&] { return mPeerNotices->Find<RoutingYouWereMutedOp>() != nullptr; }));
    const RoutingYouWereMutedOp* const muted = mPeerNotices->Find<RoutingYouWereMutedOp>();
    EXPECT_TRUE(muted->mMuted);
    EXPECT_EQ(120u, muted->mSeconds);
    EXPECT_EQ(L"language", muted->mReason);
    // Checked after the mute has reached bob. Had the cancelled ban been sent, it would have gone
    // out earlier and its notice would be here by now.
    EXPECT_EQ(nullptr, mPeerNotices->Find<RoutingYouWereBannedOp>());
}

TEST_F(RoutingLogicTest, FriendsAreAddedLocatedHiddenByAnonymityAndRemoved)
{
    ConnectPeer();
    PeerJoin();
    LogInAlice();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    EnterLobbyRoom(*recorder);

    // The script enters the name while the dialog runs, so the control handler finds it there
    // after Ok.
    mLobby.ScriptDialog<AddFriendDialog>(kLobbyOk,
                                         [](AddFriendDialog& d) { d.mName = GUIString("bob"); });
    InLobby([&] { mLogic->HandleControl(LobbyControl_AddFriend, nullptr); });
    ASSERT_EQ(1u, LobbyGetFriendMap().size());
    // A reference of its own: the friend is removed from the map at the end of the test, and the
    // object must outlive that.
    const SmartPtr<LobbyFriend> bob = LobbyGetFriendMap().begin()->second;
    EXPECT_EQ(GUIString("bob"), bob->mName);
    EXPECT_NE(0u, bob->mUserId);
    ASSERT_FALSE(Events<FriendChangedEvent>(*recorder).empty());
    EXPECT_TRUE(Events<FriendChangedEvent>(*recorder).back()->IsAdd());

    // Used three times below. The Locating bit is set as long as the answer is pending, so its
    // clearing marks the end. A failing ASSERT in here leaves the lambda, not the test.
    const auto locate = [&] {
        ASSERT_TRUE(RunUntil([&] { mLogic->FriendAction(FriendAction_Locate, bob.get(), 0); },
                             [&] { return (bob->mState & LobbyFriend_Locating) == 0; }));
    };
    locate();
    EXPECT_EQ(ServerNamed("Main")->mAddress, bob->mLocation);
    // Compared as a whole, so no other bit, such as Locating, may be left in the state.
    EXPECT_EQ(LobbyFriend_InChatRoom, bob->mState);
    EXPECT_FALSE(bob->mAnonymous);

    // Where he goes, the user follows: bob moves to Newcomers, is located there and joined.
    uint16_t newcomers = 0;
    for (const auto& [id, group] : ServerNamed("Main")->mGroups)
        if (group->mName == GUIString("Newcomers"))
            newcomers = id;
    // 0 stands for not found: the loop replaces it only when a room of that name is in the list.
    ASSERT_NE(0, newcomers);
    mPeer->LeaveGroup(mRoom, nullptr);
    mPeer->JoinGroup(newcomers, L"", L"", 1, 0, mPeerDone.get());
    // The join has to be finished before bob is located again, or the answer could still name the
    // room he left.
    ASSERT_NE(nullptr, PeerWait<RoutingJoinGroupOp>());
    locate();
    EXPECT_EQ(LobbyFriend_InChatRoom, bob->mState);
    ASSERT_TRUE(RunUntil(
        [&] { LobbyHarness::Inject(LobbyGetContainer(), new JoinFriendsRoomEvent(bob.get())); },
        [&] { return LobbyGetChatGroup() != nullptr && LobbyGetChatGroup()->mId == newcomers; }));

    // With flag 64 he is online but his whereabouts are hidden.
    ASSERT_TRUE(RunUntil(
        [&] {
            mPeer->SetClientFlags(RoutingClientFlag_Anonymous, RoutingClientFlag_Anonymous, 0, 0,
                                  nullptr);
        },
        [&] {
            // Waits until alice's connection sees the flag. Locating him earlier could still give
            // his old, visible location.
            const SmartPtr<SmartRoutingClientInfo> info =
                mLogic->GetConnection()->GetClient(mPeer->GetMyClientId());
            return info && (info->mFlags & RoutingClientFlag_Anonymous) != 0;
        }));
    locate();
    EXPECT_TRUE(bob->mAnonymous);
    // The request is answered, but without an address, and the state falls to 0 in place of
    // InChatRoom.
    EXPECT_FALSE(bob->mLocation.IsValid());
    EXPECT_EQ(0u, bob->mState);

    mLogic->FriendAction(FriendAction_Remove, bob.get(), 0);
    EXPECT_TRUE(LobbyGetFriendMap().empty());
    // Read without a wait: the removal is complete when the call returns.
    EXPECT_TRUE(Events<FriendChangedEvent>(*recorder).back()->IsDelete());
}

TEST_F(RoutingLogicTest, AddingAFriendIsRefusedAtTwoHundredFiftyFive)
{
    LobbySetCurrentUser(GUIString("alice"));
    // Ids run from 1 up to and including the limit. They are all different, so no entry replaces
    // another and the map is filled exactly.
    for (uint64_t id = 1; id <= kLobbyMaxFriends; ++id) {
        SmartPtr<LobbyFriend> lobbyFriend(new LobbyFriend());
        lobbyFriend->mUserId = id;
        lobbyFriend->mName = GUIString("friend" + std::to_string(id));
        LobbyAddFriend(lobbyFriend.get());
    }
    ASSERT_EQ(kLobbyMaxFriends, LobbyGetFriendMap().size());
    mLobby.ScriptDialog<OkCancelDialog>(kLobbyOk);
    // Meant to stay unused. If the limit were ignored, this dialog would run and appear in the
    // list of dialogs checked below.
    mLobby.ScriptDialog<AddFriendDialog>(kLobbyOk,
                                         [](AddFriendDialog& d) { d.mName = GUIString("bob"); });
    // The condition holds from the start, so the control is handled once and nothing more is
    // waited for.
    ASSERT_TRUE(RunUntil([&] { mLogic->HandleControl(LobbyControl_AddFriend, nullptr); },
                         [] { return true; }));
    // The refusal box ran, the add-friend dialog did not.
    ASSERT_EQ(1u, mLobby.mDialogsRun.size());
    EXPECT_NE(nullptr, dynamic_cast<OkCancelDialog*>(mLobby.mDialogsRun.front()));
    EXPECT_EQ(kLobbyMaxFriends, LobbyGetFriendMap().size());
}

TEST_F(RoutingLogicTest, TheDirtyWordAndAnonymityOptionsAreTheClientFlagsFourAndSixtyFour)
{
    ConnectPeer();
    LogInAlice();
    // A starting point with both flags clear: filtering on and anonymity off must give 0, which
    // the wait below confirms before the cases begin.
    LobbySetFilterDirtyWords(true);
    LobbySetAnonymousToFriends(false);
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    EnterLobbyRoom(*recorder);
    const uint16_t alice = mLogic->GetMyClientId();
    const auto flagsSeen = [&]() -> uint64_t {
        const SmartPtr<SmartRoutingClientInfo> info = mPeer->GetClient(alice);
        // 0x44 masks the two flags, 0x40 + 0x04. The 0xFFFF stands for a user the peer does not
        // know yet; it equals none of the expected values, so the wait goes on.
        return info ? info->mFlags & 0x44 : 0xFFFF;
    };
    ASSERT_TRUE(RunUntil({}, [&] { return flagsSeen() == 0; }));
    struct Case
    {
        bool mFilter;
        bool mAnonymous;
        uint64_t mFlags;
    };
    // Flag 4 is set when the filter is off, 0x40 when anonymity is on. No filter and anonymous
    // gives 0x04 + 0x40 = 0x44. Neighbouring rows differ, so no condition is already met by the
    // row before.
    for (const Case& c : {Case{false, false, 0x4}, Case{false, true, 0x44}, Case{true, true, 0x40},
                          Case{true, false, 0}}) {
        SCOPED_TRACE(c.mFlags);
        LobbySetFilterDirtyWords(c.mFilter);
        LobbySetAnonymousToFriends(c.mAnonymous);
        ASSERT_TRUE(RunUntil(
            [&] {
                // One control is handled per row, whichever option changed. The third row turns
                // the filter on but handles the anonymity control, so the handler has to send both
                // options.
                mLogic->HandleControl(c.mAnonymous ? LobbyControl_AnonymousToFriendsCheck
                                                   : LobbyControl_FilterDirtyWordsCheck,
                                      nullptr);
            },
            [&] { return flagsSeen() == c.mFlags; }));
    }
}

} // namespace

namespace {

// The scripted second user (tests/tools/vhlobbypeer) as the other person in the room: it chats
// and whispers to the lobby's user, waits for her answer and mutes her.
TEST_F(RoutingLogicTest, TheScriptedPeerChatsWhispersWaitsForTheAnswerAndMutes)
{
    // The script runs in a process of its own and keeps step through its wait lines: it speaks
    // once alice is a member and mutes her after she has answered.
    const std::unique_ptr<VHLobbyTest::LobbyServerProcess> peer =
        StartScriptedPeer("0 login\n"
                          "0 connect\n"
                          "0 join Lobby\n"
                          "0 mod\n"
                          "0 wait member alice\n"
                          "0 chat hello from the script\n"
                          "0 whisper alice psst\n"
                          "0 wait chat hi script\n"
                          "0 mute alice 600 spam\n"
                          "0 quit\n",
                          "join");
    // The helper returns a pointer, and a failure inside it does not stop the test, so it is
    // checked for here.
    ASSERT_FALSE(HasFailure());

    LogInAlice();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    // Finds the room's id without entering it. The recorder is already listening when she joins,
    // so neither of the two opening lines can be missed.
    FindLobbyRoom();
    const IPAddr main = ServerNamed("Main")->mAddress;
    // Kept in a variable instead of asserted at once, so the script's own output can be added to
    // the report first.
    const bool heardBoth =
        RunUntil([&] { LobbyHarness::Inject(LobbyGetContainer(), new JoinRoomEvent(main, mRoom)); },
                 [&] { return Events<RecvChatEvent>(*recorder).size() >= 2; });
    // On a failure the script's lines tell how far it got.
    for (std::string line; !heardBoth && peer->NextLine(line);)
        ADD_FAILURE() << line;
    ASSERT_TRUE(heardBoth);
    const std::vector<RecvChatEvent*> heard = Events<RecvChatEvent>(*recorder);
    EXPECT_EQ(GUIString("hello from the script"), heard[0]->mText);
    EXPECT_FALSE(heard[0]->IsWhisper());
    EXPECT_EQ(GUIString("psst"), heard[1]->mText);
    EXPECT_TRUE(heard[1]->IsWhisper());
    EXPECT_EQ(GUIString("bob"), heard[1]->mSender->mName);

    // Her line is the one the script waits for, and its next step is the mute. Nothing has to be
    // timed on this side.
    ASSERT_TRUE(RunUntil([&] { Type(L"hi script"); },
                         [&] { return !Events<ClientModeratedEvent>(*recorder).empty(); }));
    const ClientModeratedEvent* const muted = Events<ClientModeratedEvent>(*recorder).front();
    EXPECT_EQ(2, muted->mAction);
    EXPECT_EQ(600, muted->mSeconds);
    EXPECT_EQ(GUIString("spam"), muted->mComment);
    // Waits for the process to end. 0 means that the script came through to its quit line.
    EXPECT_EQ(0, peer->WaitExit());
}

} // namespace

namespace {

TEST_F(RoutingLogicTest, QuickPlayJoinsTheRoomOfTheSkillAndChangeRoomRunsTheRoomDialog)
{
    LogInAlice();
    FindLobbyRoom();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    struct Case
    {
        int mSkill;
        const char* mRoom;
    };
    // A skill out of 1 to 4 is the open room.
    for (const Case& c : {Case{2, "Quick Play Intermediate"}, Case{0, "Quick Play Open"},
                          Case{4, "Quick Play Expert"}, Case{9, "Quick Play Open"}}) {
        SCOPED_TRACE(c.mSkill);
        // Earlier joins stay in the recorder, so a new one shows as a higher count. The rows also
        // alternate rooms: the open room comes twice, but never twice running, as a join to the
        // current room is refused.
        const size_t before = Events<JoinedRoomEvent>(*recorder).size();
        ASSERT_TRUE(RunUntil(
            [&] { LobbyHarness::Inject(LobbyGetContainer(), new QuickPlayEvent(c.mSkill)); },
            [&] { return Events<JoinedRoomEvent>(*recorder).size() > before; }));
        EXPECT_EQ(GUIString(c.mRoom), Events<JoinedRoomEvent>(*recorder).back()->mRoomName);
    }

    // ChangeRoom refreshes the server list (100053) and runs the room dialog.
    const int listed = Count(*recorder, LobbyEvent_RoomListSet);
    // The dialog is cancelled, so no other room is joined. That it ran at all shows in the script
    // being used up.
    mLobby.ScriptDialog<RoomDialog>(kLobbyCancel);
    InLobby([&] { EXPECT_TRUE(mLogic->HandleControl(LobbyControl_ChangeRoom, nullptr)); });
    EXPECT_EQ(0u, mLobby.ScriptsLeft());
    // One event more, not two: the directory's last answer is still fresh, so the refresh is
    // served from the list at hand.
    EXPECT_EQ(listed + 1, Count(*recorder, LobbyEvent_RoomListSet));

    // Logout leaves the room and the server; the other logics see the press too.
    const size_t left = Events<LeftRoomEvent>(*recorder).size();
    // False passes the press on, although the logic has acted on it. The checks that follow need
    // no wait, so connection, server and room are gone when the call returns.
    EXPECT_FALSE(mLogic->HandleControl(LobbyControl_Logout, nullptr));
    EXPECT_EQ(nullptr, mLogic->GetConnection());
    EXPECT_EQ(nullptr, LobbyGetCurrentServer());
    EXPECT_EQ(nullptr, LobbyGetChatGroup());
    EXPECT_EQ(left + 1, Events<LeftRoomEvent>(*recorder).size());
}

} // namespace

namespace {

TEST_F(RoutingLogicTest, AFailedRoomQueryLiftsTheWaitAndSendsTheNextRefreshToTheDirectory)
{
    ASSERT_TRUE(RunUntil([&] { mLogic->RefreshServerList(); },
                         [&] { return LobbyGetServerList()->size() == 2; }));
    // Has to be non-zero here, because the failed query below is recognised by this value falling
    // to 0.
    ASSERT_NE(0u, mLogic->GetLastDirectoryRequest());
    // A listed server that no longer answers.
    SmartPtr<LobbyServer> gone(new LobbyServer());
    gone->mName = GUIString("Gone");
    gone->mAddress = QORTest::ClosedPort();
    // Put into the lobby's list by hand, since the directory knows no such server. The query finds
    // it by its address.
    LobbyGetServerList()->push_back(gone);
    ASSERT_TRUE(RunUntil([&] { mLogic->QueryServerGroups(gone->mAddress); },
                         [&] { return mLogic->GetLastDirectoryRequest() == 0; }));
    EXPECT_EQ(1, mLogic->GetGroupQueries());
    // At once, not 30 seconds later, the server may be asked again; the refresh asks the
    // directory although its last answer is fresh.
    mLogic->QueryServerGroups(gone->mAddress);
    // The count goes from 1 to 2 without moving the clock, so the failure has lifted the 30 second
    // wait.
    EXPECT_EQ(2, mLogic->GetGroupQueries());
    // Compared as a difference, so the check does not depend on how many requests went before.
    const int asked = mLogic->GetDirectoryRequests();
    mLogic->RefreshServerList();
    EXPECT_EQ(asked + 1, mLogic->GetDirectoryRequests());
    ASSERT_TRUE(RunUntil({}, [&] {
        return mLogic->GetLastDirectoryRequest() == 0 || LobbyGetServerList()->size() == 3;
    }));
}

} // namespace

namespace {

TEST_F(RoutingLogicTest, TheOtherActionsOnAUserBlockAwayWhisperLocateAndKeepFriends)
{
    ConnectPeer();
    PeerJoin();
    LogInAlice();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    EnterLobbyRoom(*recorder);
    LobbyClient* const bob = mLogic->GetRoomClients()->FindByName(GUIString("bob"));
    ASSERT_NE(nullptr, bob);
    const uint16_t alice = mLogic->GetMyClientId();

    // 3 and 11: a blocked user's chat is not shown.
    mLogic->ClientAction(ClientAction_Block, 1 | 4, bob);
    EXPECT_TRUE(bob->mBlocked);
    // His line, then a change of his flags that reaches the lobby after it.
    ASSERT_TRUE(RunUntil(
        [&] {
            // Both go over bob's one connection, the line first. When his away flag shows, the
            // line has already been dealt with, so an empty list means it was held back.
            mPeer->SendChat(L"blocked line", 0, mRoom, nullptr);
            mPeer->SetClientFlags(RoutingClientFlag_Away, RoutingClientFlag_Away, 0, 0, nullptr);
        },
        [&] { return bob->IsAway(); }));
    mLogic->ClientAction(ClientAction_Unblock, 1 | 4, bob);
    EXPECT_FALSE(bob->mBlocked);
    EXPECT_TRUE(Events<RecvChatEvent>(*recorder).empty());
    // The counterpart to the check above: after the unblocking a line does arrive, so the earlier
    // silence came from the block.
    ASSERT_TRUE(RunUntil([&] { mPeer->SendChat(L"open line", 0, mRoom, nullptr); },
                         [&] { return !Events<RecvChatEvent>(*recorder).empty(); }));
    EXPECT_EQ(GUIString("open line"), Events<RecvChatEvent>(*recorder).back()->mText);

    // 10 and 4: the away flag as the other user's connection sees it.
    const auto away = [&] {
        // Asks the peer's connection about alice, so the flag is seen the way the server passes it
        // on. A user the peer does not know counts as not away.
        const SmartPtr<SmartRoutingClientInfo> info = mPeer->GetClient(alice);
        return info && (info->mFlags & RoutingClientFlag_Away) != 0;
    };
    // bob is passed as the target, but the flag that changes is her own, which is why the
    // condition looks at alice.
    ASSERT_TRUE(RunUntil([&] { mLogic->ClientAction(ClientAction_SetAway, 1 | 4, bob); }, away));
    ASSERT_TRUE(RunUntil([&] { mLogic->ClientAction(ClientAction_ClearAway, 1 | 4, bob); },
                         [&] { return !away(); }));

    // 16: the chat input is prefilled with a whisper to him; 17: where he is.
    mLogic->ClientAction(ClientAction_Whisper, 1 | 4, bob);
    ASSERT_FALSE(Events<SetChatInputEvent>(*recorder).empty());
    EXPECT_EQ(2, Events<SetChatInputEvent>(*recorder).back()->mKind);
    EXPECT_EQ(GUIString("bob"), Events<SetChatInputEvent>(*recorder).back()->mText);
    mLogic->ClientAction(ClientAction_Locate, 1, bob);
    ASSERT_FALSE(Events<AnnounceClientLocationEvent>(*recorder).empty());
    const AnnounceClientLocationEvent* const where =
        Events<AnnounceClientLocationEvent>(*recorder).back();
    EXPECT_EQ(GUIString("Lobby"), where->mChatRoom);
    // The event carries 1 | 4 although the call passed 1, so the flags are not simply handed
    // through.
    EXPECT_EQ(1 | 4, where->mFlags);

    // 1 and 9: a friend added from the room and removed again.
    mLogic->ClientAction(ClientAction_AddFriend, 1 | 4, bob);
    ASSERT_EQ(1u, LobbyGetFriendMap().size());
    EXPECT_TRUE(bob->IsFriend());
    // Undoes both sides at once: the entry in the friend map and the mark on bob's room entry.
    mLogic->ClientAction(ClientAction_RemoveFriend, 1 | 4, bob);
    EXPECT_TRUE(LobbyGetFriendMap().empty());
    EXPECT_FALSE(bob->IsFriend());
    // Looks through the whole list again at the end, in case the blocked line turned up after the
    // unblocking.
    for (const RecvChatEvent* chat : Events<RecvChatEvent>(*recorder))
        EXPECT_NE(GUIString("blocked line"), chat->mText);
}

} // namespace

namespace {

// A server that drops the connection at the first chat line: the lobby leaves the room as lost
// and says so.
TEST_F(RoutingLogicTest, ALostConnectionLeavesTheRoomAsDisconnectedAndSaysSo)
{
    const std::string faults = QORTest::FaultFile("routing 54 refuse\n");
    // A server of this test's own, started with the fault file. The fixture's server keeps running
    // without the fault.
    QORTest::TestLobby dropping("", {"--routing", "0", "--faults", faults});
    ASSERT_TRUE(dropping.mReady);
    SmartPtr<LobbyServer> server(new LobbyServer());
    server->mName = GUIString("Dropping");
    server->mAddress = dropping.Address("routing");
    // Entered by hand, so no directory is asked and the room can be created by address.
    LobbyGetServerList()->push_back(server);
    LobbySetCurrentUser(GUIString("carol"));
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    // Answers the box that tells of the lost connection, so the run can go on to the end.
    mLobby.ScriptDialog<OkCancelDialog>(kLobbyOk);
    ASSERT_TRUE(RunUntil(
        [&] { ASSERT_TRUE(mLogic->CreateRoom(server->mAddress, GUIString("Mine"), GUIString())); },
        [&] { return !Events<JoinedRoomEvent>(*recorder).empty(); }));
    // The typed line triggers the drop. The test waits for the room to be left, not for the line
    // to be shown.
    ASSERT_TRUE(RunUntil([&] { Type(L"hello"); },
                         [&] { return !Events<LeftRoomEvent>(*recorder).empty(); }));
    const LeftRoomEvent* const left = Events<LeftRoomEvent>(*recorder).back();
    // Marks the departure as a loss, not a choice, and the next check expects it not to be
    // announced as an ordinary one.
    EXPECT_EQ(1, left->mDisconnected);
    EXPECT_EQ(0, left->mAnnounce);
    EXPECT_EQ(nullptr, mLogic->GetConnection());
    // The server entry is still in the list, so it has to be marked as no longer connected along
    // with the logic dropping its connection.
    EXPECT_FALSE(server->IsConnected());
    EXPECT_EQ(GUIString("The connection to the chat server was lost."), mLogic->GetLastError());
    std::remove(faults.c_str());
}

} // namespace
