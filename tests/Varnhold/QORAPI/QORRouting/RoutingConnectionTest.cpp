/*
 * Checks how a routing connection matches incoming messages to pending requests, completes their
 * ops and logs bodies it cannot read. The first tests deliver hand-built bodies straight into the
 * connection, so the pending list, the completion table and the log can be examined without a
 * lobby server. The later ones run against a lobby: two clients share rooms, scripted faults
 * replace real answers, and one registration is compared with and without encryption. The replies
 * used here carry no request id, so matching rests on message type, group and the order in which
 * requests became pending. Progress depends on pumping the core.
 */
#include "RoutingConnection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GetCertOp.h"
#include "QORAuth/QORAuthTestSupport.h"
#include "QORCommon/QORTestFolder.h"
#include "RoutingGroupRequests.h"
#include "RoutingNotifications.h"
#include "RoutingRequests.h"
#include "QORServer/QORServerTestSupport.h"
#include "QORSocket/QORSocketTestSupport.h"
#include "RoutingTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// The alias gives these tests a suite name of their own while the fixture stays RoutingWireTest,
// because TEST_F builds the suite name from the token it is given.
typedef RoutingWireTest RoutingConnectionTest;

// Type 66 with a zero status word. Nothing in it names the request it answers, which is why the
// tests below depend on the order in which requests were started.
const Wire kStatusOk = Body(66, {U16(0)});

} // namespace

// The size is checked on the connection and on an op's message, because the two must agree: a
// frame written with one prefix width and read with another would lose its boundaries.
TEST_F(RoutingConnectionTest, TheConnectionFramesWithTwoBytes)
{
    EXPECT_EQ(2, mConnection->GetLengthFieldSize());
    RoutingLeaveGroupOp op(mConnection.get());
    EXPECT_EQ(2, op.GetMsg().GetLengthFieldSize());
}

// The failure is delivered first so that a mix-up shows. If the newer leave took it, second would
// hold the error and first would still be pending.
TEST_F(RoutingConnectionTest, StatusRepliesFinishTheOldestPendingRequestsInOrder)
{
    const SmartPtr<RoutingLeaveGroupOp> first = Leave(1);
    const SmartPtr<RoutingLeaveGroupOp> second = Leave(2);
    // Failures travel as negative 16-bit numbers: -2510 goes out as 0xF632, so the word has to be
    // read with its sign to come back as the named status.
    Deliver(*mConnection, Body(66, {U16(static_cast<uint16_t>(-2510))}));
    EXPECT_EQ(QS_RoutingServG2_ClientNotInGroup, first->GetStatus());
    EXPECT_EQ(QS_Pending, second->GetStatus());
    Deliver(*mConnection, kStatusOk);
    EXPECT_EQ(QS_Success, second->GetStatus());
    ASSERT_EQ(2u, mDone->mOps.size());
    EXPECT_EQ(first.get(), mDone->mOps[0].get());
    EXPECT_EQ(second.get(), mDone->mOps[1].get());
    EXPECT_EQ(0u, mConnection->GetPendingCount());
}

// Age alone does not decide who gets a reply. The pending read does not take type 66, so the
// search moves on to the newer leave. Both requests use the number 4, so the id cannot be what
// separates them.
TEST_F(RoutingConnectionTest, AnOlderReadLetsAStatusReplyPassToANewerLeave)
{
    auto* raw = new RoutingReadDataObjectOp(mConnection.get());
    raw->mLinkId = 4;
    const SmartPtr<RoutingReadDataObjectOp> read = Pending(raw);
    const SmartPtr<RoutingLeaveGroupOp> leave = Leave(4);
    Deliver(*mConnection, kStatusOk);
    EXPECT_EQ(QS_Pending, read->GetStatus());
    EXPECT_EQ(QS_Success, leave->GetStatus());
    // The read's own reply still reaches it.
    Deliver(*mConnection, Body(49, {U16(0), U16(1), U16(4), N1("game"), W1(L"g"), B2({7, 8})}));
    EXPECT_EQ(QS_Success, read->GetStatus());
    ASSERT_EQ(1u, read->mDataObjects.size());
    EXPECT_EQ("game", read->mDataObjects.front()->mDataType);
    EXPECT_EQ(L"g", read->mDataObjects.front()->mName);
    EXPECT_EQ(2u, read->mDataObjects.front()->mData->length());
}

// A join takes replies of type 41 for its own group. Status -2541 stores the comment but does not
// finish the op, which must keep its place in the pending list, or the later decision would find
// no taker.
TEST_F(RoutingConnectionTest, AJoinThatAsksForMoreStaysPendingAndTakesItsSecondReply)
{
    auto* raw = new RoutingJoinGroupOp(mConnection.get());
    raw->mGroupId = 9;
    const SmartPtr<RoutingJoinGroupOp> join = Pending(raw);
    const SmartPtr<RoutingLeaveGroupOp> leave = Leave(3);
    // The captain decides later: the join stays first in the list.
    Deliver(*mConnection, Body(41, {U16(static_cast<uint16_t>(-2541)), U16(9), W2(L"wait")}));
    EXPECT_EQ(QS_Pending, join->GetStatus());
    EXPECT_EQ(L"wait", join->mComment);
    // A join reply for another group and a status reply pass it by.
    Deliver(*mConnection, Body(41, {U16(0), U16(8), W2(L"")}));
    Deliver(*mConnection, kStatusOk);
    EXPECT_EQ(QS_Pending, join->GetStatus());
    // The leave shows that the status reply was not swallowed: it went past the older join to the
    // request that accepts it.
    EXPECT_EQ(QS_Success, leave->GetStatus());
    Deliver(*mConnection, Body(41, {U16(0), U16(9), W2(L"welcome")}));
    EXPECT_EQ(QS_Success, join->GetStatus());
    EXPECT_EQ(L"welcome", join->mComment);
}

TEST_F(RoutingConnectionTest, ADerivedServiceMessageBecomesADerivedOpThatNoRequestSees)
{
    // mDone is now the default completion as well as the one the leave was given, so the derived
    // op is looked up by its type and not by position.
    mConnection->SetDefaultCompletion(mDone.get());
    const SmartPtr<RoutingLeaveGroupOp> leave = Leave(1);
    // The 9 lands in the second header byte, where the other bodies have 7. With a 7 this would be
    // a status reply that finishes the leave, so the service byte has to be looked at before the
    // type.
    Deliver(*mConnection, Body(66, {U16(0)}, 9));
    EXPECT_EQ(QS_Pending, leave->GetStatus());
    auto* derived = mDone->Last<RoutingDerivedServerOp>();
    ASSERT_NE(nullptr, derived);
    EXPECT_EQ(QS_Success, derived->GetStatus());
    EXPECT_EQ(66, derived->mMsgType);
    // The kept data starts after the three header bytes, which leaves the two zero bytes of the
    // status word.
    EXPECT_EQ((Wire{0, 0}), Wire(derived->mMsgData->data(),
                                 derived->mMsgData->data() + derived->mMsgData->length()));
    // With the switch off the message finds no taker.
    mConnection->SetDerivedOps(false);
    Deliver(*mConnection, Body(66, {U16(0)}, 8));
    // Switching derived ops off must not send such a message back into ordinary matching, so the
    // leave goes on waiting.
    EXPECT_EQ(QS_Pending, leave->GetStatus());
}

// The same chat is delivered three times while the completions are taken away one by one. The
// counts of slot and mDone go from 1 and 0 to 1 and 1, then stay there.
TEST_F(RoutingConnectionTest, ANotificationReachesItsSlotThenTheDefaultThenNothing)
{
    SmartPtr<KeepingCompletion> slot(new KeepingCompletion);
    mConnection->SetTypeCompletion(RoutingOp_PeerChat, slot.get());
    mConnection->SetDefaultCompletion(mDone.get());
    const Wire chat = Body(47, {U16(0x0102), U16(0), W2(L"hi"), U16(1), U16(5)});
    Deliver(*mConnection, chat);
    ASSERT_EQ(1u, slot->mOps.size());
    EXPECT_EQ(L"hi", slot->Last<RoutingPeerChatOp>()->mText);
    EXPECT_TRUE(mDone->mOps.empty());
    // A null completion empties the slot for this type, and the lookup then falls through to the
    // default.
    mConnection->SetTypeCompletion(RoutingOp_PeerChat, nullptr);
    Deliver(*mConnection, chat);
    EXPECT_EQ(1u, mDone->mOps.size());
    // Without a slot or a default the notification is finished and dropped.
    mConnection->SetDefaultCompletion(nullptr);
    Deliver(*mConnection, chat);
    EXPECT_EQ(1u, slot->mOps.size());
    EXPECT_EQ(1u, mDone->mOps.size());
    EXPECT_EQ(0u, mConnection->GetPendingCount());
    // The slot still keeps the first chat op; its reference is released before the test ends.
    slot->mOps.clear();
}

// The op named own comes from the helper with mDone attached, while bare has no completion and
// falls back to the slot for its type. Since own is older, the first status reply finishes it and
// the second finishes bare.
TEST_F(RoutingConnectionTest, AnOpsOwnCompletionWinsOverTheTable)
{
    SmartPtr<KeepingCompletion> slot(new KeepingCompletion);
    mConnection->SetTypeCompletion(RoutingOp_LeaveGroup, slot.get());
    const SmartPtr<RoutingLeaveGroupOp> own = Leave(1);
    SmartPtr<RoutingLeaveGroupOp> bare(new RoutingLeaveGroupOp(mConnection.get()));
    bare->RunAsync(kQORNoTimeout);
    // The pump gives the request its chance to start, so that the replies delivered next find it
    // pending.
    mThreadless.mCore.Pump(0, 0);
    Deliver(*mConnection, kStatusOk);
    Deliver(*mConnection, kStatusOk);
    EXPECT_EQ(1u, mDone->mOps.size());
    ASSERT_EQ(1u, slot->mOps.size());
    EXPECT_EQ(bare.get(), slot->mOps[0].get());
    slot->mOps.clear();
}

// Close and Kill do different jobs. Close ends the waiting requests with QS_Killed, yet a
// completion can still be set afterwards; Kill also drops the completions, so a later message
// finds no default.
TEST_F(RoutingConnectionTest, ClosingKillsEveryPendingRequestAndKillingDropsTheTable)
{
    const SmartPtr<RoutingLeaveGroupOp> first = Leave(1);
    const SmartPtr<RoutingLeaveGroupOp> second = Leave(2);
    mConnection->Close();
    EXPECT_EQ(QS_Killed, first->GetStatus());
    EXPECT_EQ(QS_Killed, second->GetStatus());
    EXPECT_EQ(0u, mConnection->GetPendingCount());
    mConnection->SetDefaultCompletion(mDone.get());
    mConnection->Kill();
    mThreadless.mCore.Pump(0, 0);
    // The killed leaves complete into mDone too, so the count is taken after the pump. Growth from
    // here on would mean that the dropped default was still in use.
    const size_t before = mDone->mOps.size();
    Deliver(*mConnection, Body(10, {U16(7)}));
    EXPECT_EQ(before, mDone->mOps.size());
}

// The refusal is Run's return value, and the empty pending list shows that the op was turned away
// without being queued for a reply.
TEST_F(RoutingConnectionTest, ABlockingRunIsRefusedAndSendsNothing)
{
    SmartPtr<RoutingLeaveGroupOp> op(new RoutingLeaveGroupOp(mConnection.get()));
    EXPECT_EQ(QS_BlockMode_NotSupported, op->Run(RunMode_Blocking));
    EXPECT_EQ(0u, mConnection->GetPendingCount());
}

// The type byte is enough to choose a taker even if the rest cannot be parsed. The older read does
// not accept type 66, so the leave is finished with an error and does not wait on for a reply that
// has already come.
TEST_F(RoutingConnectionTest, AShortReplyFinishesTheOldestTakerAndWritesOneRecord)
{
    const SmartPtr<RoutingReadDataObjectOp> read =
        Pending(new RoutingReadDataObjectOp(mConnection.get()));
    const SmartPtr<RoutingLeaveGroupOp> leave = Leave(1);
    // Three header bytes and half of the two-byte status. The 66 appears as 42 in the hex dump.
    Deliver(*mConnection, Wire{3, 7, 66, 0});
    EXPECT_EQ(QS_Pending, read->GetStatus());
    EXPECT_EQ(QS_RoutingOp_DontWantReply, leave->GetStatus());
    const std::string log = Log();
    EXPECT_EQ(1, Count(log, "could not read"));
    // The match covers the op's class name, the wording and the numeric value of
    // QS_RoutingOp_DontWantReply, so changing one of them means changing this text too.
    EXPECT_NE(std::string::npos,
              log.find("a message QORAPI::RoutingLeaveGroupOp could not read (a request's reply; "
                       "finished with status 100104), 4 bytes:\r\n03 07 42 00\r\n"))
        << log;
}

// Two bytes end before the message type, so there is nothing to choose a request by. The leave
// stays pending, and the record names no op class.
TEST_F(RoutingConnectionTest, AShortHeaderIsLoggedWithoutAnOpAndFinishesNothing)
{
    const SmartPtr<RoutingLeaveGroupOp> leave = Leave(1);
    Deliver(*mConnection, Wire{3, 7});
    EXPECT_EQ(QS_Pending, leave->GetStatus());
    EXPECT_NE(std::string::npos, Log().find("a message no op could not read")) << Log();
}

// A notification that cannot be read is still handed to its completion. It carries an error
// status, and the fields parsed before the break, here the sender, keep their values.
TEST_F(RoutingConnectionTest, ATruncatedNotificationIsLoggedInLinesOf32AndStillCompleted)
{
    mConnection->SetDefaultCompletion(mDone.get());
    // A peer chat whose text claims more units than the 33 bytes hold.
    Wire chat = Body(47, {U16(0x0102), U16(0), U16(40)});
    // The body has 9 bytes so far, a header of 3 and three words. Growing it to 33 adds 24 filler
    // bytes, enough for 12 two-byte units where 40 are claimed, and makes it one byte longer than
    // a dump line.
    chat.resize(33, 0x41);
    Deliver(*mConnection, chat);
    auto* op = mDone->Last<RoutingPeerChatOp>();
    ASSERT_NE(nullptr, op);
    EXPECT_EQ(QS_RoutingOp_DontWantReply, op->GetStatus());
    EXPECT_EQ(0x0102, op->mSenderId);
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("(unsolicited; finished with status 100104), 33 bytes"));
    std::string expected;
    // Rebuilds the dump: two lowercase hex digits for each byte, a space between bytes, and a line
    // end after each 32nd byte and after the last. With 33 bytes the line ends come at i = 31 and
    // i = 32.
    for (size_t i = 0; i < chat.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof(byte), "%02x", chat[i]);
        expected += byte;
        expected += (i + 1) % 32 == 0 || i + 1 == chat.size() ? "\r\n" : " ";
    }
    EXPECT_NE(std::string::npos, log.find(":\r\n" + expected)) << log;
    // The header line, then one line of 32 bytes and one of 1.
    EXPECT_EQ(3, Count(log.substr(log.find(":\r\n")), "\r\n"));
}

// The first half bounds the size of one record, the second the size of the file.
TEST_F(RoutingConnectionTest, TheLogShowsAtMost512BytesAndIsRenamedOnceAtItsLimit)
{
    mConnection->SetDefaultCompletion(mDone.get());
    // A long unreadable message: only its first 512 bytes are dumped.
    Wire chat = Body(47, {U16(1), U16(0), U16(5000)});
    chat.resize(3000, 0x42);
    Deliver(*mConnection, chat);
    std::string log = Log();
    // The first colon followed by a line end closes the record's header line. Adding 3 steps over
    // those characters to the first dumped byte.
    const size_t dump = log.find(":\r\n") + 3;
    const size_t note = log.find("(2488 more bytes not shown)");
    ASSERT_NE(std::string::npos, note);
    // Reading by white space treats spaces and line ends alike, so each word is one dumped byte.
    // Of 3000 bytes 512 are shown, which leaves the 2488 in the note.
    std::istringstream bytes(log.substr(dump, note - dump));
    std::string word;
    int shown = 0;
    while (bytes >> word)
        ++shown;
    EXPECT_EQ(512, shown);
    EXPECT_NE(std::string::npos, log.find("3000 bytes"));
    EXPECT_NE(std::string::npos, log.find("(2488 more bytes not shown)"));
    // Sixteen dump lines of 97 characters (64 digits, 31 spaces and a two-character line end) come
    // to 1552, which leaves 448 for the header and the note.
    EXPECT_LT(log.size(), 2000u);
    // A log near its limit is renamed before the next record; the old ".1" is replaced.
    {
        // This unnamed stream closes at the end of the statement, and full closes with the block,
        // so both files are complete on disk before the next delivery.
        std::ofstream(mFolder.Native("routing.log.1")) << "older";
        std::ofstream full(mFolder.Native(RoutingConnection::kLogName), std::ios::binary);
        full << std::string(RoutingConnection::kLogLimit - 100, 'x');
    }
    Deliver(*mConnection, Wire{3});
    // The size shows the move: the filler now stands under this name in place of the word written
    // there before. The absence of an x in the fresh log shows that the old content was moved, not
    // copied along.
    EXPECT_EQ(RoutingConnection::kLogLimit - 100, Log("routing.log.1").size());
    log = Log();
    EXPECT_EQ(1, Count(log, "could not read"));
    EXPECT_EQ(std::string::npos, log.find('x'));
}

// Follows one room with the host as its captain. Wait fetches the finished op of a client's own
// request, while Notice fetches an unsolicited one, with a predicate where the contents matter.
// The steps build on each other, so their order cannot be changed freely.
TEST_F(RoutingLobbyTest, TwoClientsMeetInAGameRoomChatAndSeeTheAdvertisement)
{
    ASSERT_TRUE(mLobby.mReady);
    Connect(mHost, L"host");
    Connect(mGuest, L"guest");
    ASSERT_NE(nullptr,
              Notice<RoutingClientJoinedServerOp>(mHost, [&](RoutingClientJoinedServerOp& n) {
                  return n.mClient->mName == L"guest" && n.mClient->mClientId == mGuest.mId;
              }));

    // The host opens a game room, joins it, and advertises its game in it.
    mHost.mConnection->CreateGroup(0xFFFF, L"Game", L"pw", 4, 0, 1, 0, mHost.mDone.get());
    // The call also asked to join, so success means that the host is already in the room. The
    // steps below use the id from this reply.
    RoutingCreateGroupOp* created = Wait<RoutingCreateGroupOp>(mHost);
    ASSERT_NE(nullptr, created);
    ASSERT_EQ(QS_Success, created->GetStatus());
    const uint16_t room = created->mGroupId;
    // Mixes letters with small binary values; the comparison further down expects the server to
    // pass the bytes on unchanged.
    const Wire ad = {'v', 'h', 1, 2, 3};
    const ConstSmartPtr<ByteBuffer> adData(new ByteBuffer(ad.data(), ad.size()));
    mHost.mConnection->CreateDataObject(1, room, "game", L"Host's game", adData.get(),
                                        mHost.mDone.get());
    ASSERT_EQ(QS_Success, Wait<RoutingCreateDataObjectOp>(mHost)->GetStatus());

    // The guest sees both through its notifications.
    ASSERT_NE(nullptr, Notice<RoutingGroupCreatedOp>(mGuest, [&](RoutingGroupCreatedOp& n) {
                  return n.mGroupId == room && n.mGroupName == L"Game" && n.mMaxPlayers == 4;
              }));
    RoutingDataObjectCreatedOp* seen = Notice<RoutingDataObjectCreatedOp>(mGuest);
    ASSERT_NE(nullptr, seen);
    EXPECT_EQ(room, seen->mLinkId);
    EXPECT_EQ(L"Host's game", seen->mName);
    EXPECT_EQ(ad, Wire(seen->mData->data(), seen->mData->data() + seen->mData->length()));

    // A wrong password is refused; the right one waits for the captain, who is asked.
    mGuest.mConnection->JoinGroup(room, L"no", L"", 0, 0, mGuest.mDone.get());
    EXPECT_EQ(QS_RoutingServG2_InvalidPassword, Wait<RoutingJoinGroupOp>(mGuest)->GetStatus());
    mGuest.mConnection->JoinGroup(room, L"pw", L"let me in", 1, 0, mGuest.mDone.get());
    RoutingGroupJoinAttemptOp* asked = Notice<RoutingGroupJoinAttemptOp>(mHost);
    ASSERT_NE(nullptr, asked);
    EXPECT_EQ(mGuest.mId, asked->mClientId);
    EXPECT_EQ(L"let me in", asked->mComment);
    // The guest has no finished op that was not yet taken, so the second join is still pending
    // while the captain decides.
    EXPECT_EQ(mTaken[&mGuest], mGuest.mDone->mOps.size());
    // One call has two results: the host's own op finishes, and the guest's waiting join finishes
    // with the comment given here.
    mHost.mConnection->AcceptClient(room, mGuest.mId, true, L"welcome", mHost.mDone.get());
    EXPECT_EQ(QS_Success, Wait<RoutingAcceptClientOp>(mHost)->GetStatus());
    RoutingJoinGroupOp* joined = Wait<RoutingJoinGroupOp>(mGuest);
    ASSERT_NE(nullptr, joined);
    EXPECT_EQ(QS_Success, joined->GetStatus());
    EXPECT_EQ(L"welcome", joined->mComment);
    EXPECT_EQ(2u, joined->mMembers.size());
    ASSERT_NE(nullptr, Notice<RoutingGroupMemberCountOp>(mHost, [&](RoutingGroupMemberCountOp& n) {
                  return n.mGroupId == room && n.mMemberCount == 2;
              }));

    // Chat to the room, and privately back.
    mGuest.mConnection->SendChat(L"hello room", 0, room, nullptr);
    RoutingPeerChatOp* chat = Notice<RoutingPeerChatOp>(mHost);
    ASSERT_NE(nullptr, chat);
    EXPECT_EQ(mGuest.mId, chat->mSenderId);
    EXPECT_EQ(L"hello room", chat->mText);
    // The recipient is the room id itself, not a list of the members in it.
    EXPECT_EQ(std::vector<uint16_t>{room}, chat->mRecipients);
    // The same call reaches a single client when a client id takes the place of the room id.
    mHost.mConnection->SendChat(L"psst", 4, mGuest.mId, nullptr);
    ASSERT_NE(nullptr, Notice<RoutingPeerChatOp>(mGuest, [](RoutingPeerChatOp& n) {
                  return n.mText == L"psst" && n.mChatFlags == 4;
              }));

    // The advertisement reads back; member counts follow a leave.
    mGuest.mConnection->ReadDataObject(room, "game", 0, mGuest.mDone.get());
    RoutingReadDataObjectOp* read = Wait<RoutingReadDataObjectOp>(mGuest);
    ASSERT_EQ(1u, read->mDataObjects.size());
    EXPECT_EQ(L"Host's game", read->mDataObjects.front()->mName);
    mGuest.mConnection->LeaveGroup(room, mGuest.mDone.get());
    EXPECT_EQ(QS_Success, Wait<RoutingLeaveGroupOp>(mGuest)->GetStatus());
    ASSERT_NE(nullptr, Notice<RoutingGroupMemberCountOp>(mHost, [&](RoutingGroupMemberCountOp& n) {
                  return n.mGroupId == room && n.mMemberCount == 1;
              }));

    // Asked again, the captain refuses.
    mGuest.mConnection->JoinGroup(room, L"pw", L"again", 0, 0, mGuest.mDone.get());
    // The answer below must not go out before the attempt has reached the captain. Matching on the
    // comment keeps the earlier attempt from being mistaken for this one.
    ASSERT_NE(nullptr, Notice<RoutingGroupJoinAttemptOp>(mHost, [](RoutingGroupJoinAttemptOp& n) {
                  return n.mComment == L"again";
              }));
    mHost.mConnection->AcceptClient(room, mGuest.mId, false, L"full", mHost.mDone.get());
    EXPECT_EQ(QS_Success, Wait<RoutingAcceptClientOp>(mHost)->GetStatus());
    // A refusal is a success for the captain's request and a failure for the guest's, so both ops
    // are checked.
    EXPECT_EQ(QS_RoutingServG2_CaptainRejectedYou, Wait<RoutingJoinGroupOp>(mGuest)->GetStatus());

    // Leaving the server tells the others.
    mGuest.mConnection->Close();
    ASSERT_NE(nullptr, Notice<RoutingClientLeftServerOp>(mHost, [&](RoutingClientLeftServerOp& n) {
                  return n.mClientId == mGuest.mId;
              }));
}

// Unlike the game room above, this room needs no AcceptClient, so the guest can wait directly for
// the result of its join.
TEST_F(RoutingLobbyTest, ChatRoomsListsAndModeration)
{
    ASSERT_TRUE(mLobby.mReady);
    Connect(mHost, L"host");
    Connect(mGuest, L"guest");
    // A chat room (flag 0x800) takes anyone at once.
    mHost.mConnection->CreateGroup(0xFFFF, L"Lobby", L"", 0, 0x800, 1, 0, mHost.mDone.get());
    const uint16_t room = Wait<RoutingCreateGroupOp>(mHost)->mGroupId;
    mGuest.mConnection->JoinGroup(room, L"", L"", 0, 0, mGuest.mDone.get());
    EXPECT_EQ(QS_Success, Wait<RoutingJoinGroupOp>(mGuest)->GetStatus());

    mGuest.mConnection->GetClientListEx(mGuest.mDone.get());
    RoutingGetClientListOp* clients = Wait<RoutingGetClientListOp>(mGuest);
    EXPECT_TRUE(clients->mExtended);
    EXPECT_EQ(2u, clients->mClients.size());
    // The mask 0xFF sets all eight field bits, which is why the name, the count and the members
    // can be checked from a single reply.
    mGuest.mConnection->GetGroupList(0xFF, mGuest.mDone.get());
    RoutingGetGroupListOp* groups = Wait<RoutingGetGroupListOp>(mGuest);
    ASSERT_EQ(1u, groups->mGroups.size());
    EXPECT_EQ(L"Lobby", groups->mGroups.at(room)->mName);
    EXPECT_EQ(2, groups->mGroups.at(room)->mMemberCount);
    EXPECT_EQ(2u, groups->mGroups.at(room)->mMembers.size());
    mGuest.mConnection->GetMembersOfGroup(room, mGuest.mDone.get());
    RoutingGetMembersOfGroupOp* members = Wait<RoutingGetMembersOfGroupOp>(mGuest);
    ASSERT_EQ(2u, members->mMembers.size());
    EXPECT_EQ(L"host", members->mMembers.at(mHost.mId)->mClient->mName);

    // The captain mutes the guest in the room: the guest is told, its chat refused, the list
    // names it; lifting the mute empties the list.
    mHost.mConnection->MuteClient(room, true, 60, L"calm down", mGuest.mId, mHost.mDone.get());
    EXPECT_EQ(QS_Success, Wait<RoutingMuteClientOp>(mHost)->GetStatus());
    RoutingYouWereMutedOp* muted = Notice<RoutingYouWereMutedOp>(mGuest);
    ASSERT_NE(nullptr, muted);
    EXPECT_TRUE(muted->mMuted);
    EXPECT_EQ(L"calm down", muted->mReason);
    // This chat passes a completion, unlike those in the game room, because the refusal is read
    // from the request's own status.
    mGuest.mConnection->SendChat(L"!", 1, room, mGuest.mDone.get());
    EXPECT_EQ(QS_RoutingServG2_ClientNotPermitted, Wait<RoutingSendChatOp>(mGuest)->GetStatus());
    mHost.mConnection->GetBadUserList(RoutingBadUserList_Muted, room, 15, mHost.mDone.get());
    RoutingGetBadUserListOp* bad = Wait<RoutingGetBadUserListOp>(mHost);
    ASSERT_EQ(1u, bad->mUsers.size());
    EXPECT_EQ(L"guest", bad->mUsers.front().mName);
    EXPECT_EQ(60, bad->mUsers.front().mSecondsLeft);
    EXPECT_EQ(L"calm down", bad->mUsers.front().mDetailText1);
    // The same call with false lifts the mute. The list that follows succeeds with no entries.
    mHost.mConnection->MuteClient(room, false, 0, L"", mGuest.mId, mHost.mDone.get());
    EXPECT_EQ(QS_Success, Wait<RoutingMuteClientOp>(mHost)->GetStatus());
    mHost.mConnection->GetBadUserList(RoutingBadUserList_Muted, room, 15, mHost.mDone.get());
    EXPECT_TRUE(Wait<RoutingGetBadUserListOp>(mHost)->mUsers.empty());
    // Server-wide bans need a moderator.
    mGuest.mConnection->BanClient(0xFFFF, true, 0, L"", mHost.mId, mGuest.mDone.get());
    EXPECT_EQ(QS_RoutingServG2_MustBeModerator, Wait<RoutingBanClientOp>(mGuest)->GetStatus());
}

TEST(RoutingLobbyFaultTest, ScriptedFaultsReachTheClientAsTheyWould)
{
    TestFolder folder;
    FolderCore threadless(folder);
    // A derived service's message in place of the client list, a truncated member list.
    const std::string faults =
        FaultFile("routing 24 answer 030905aabb\nrouting 30 answer 03071d0000\n");
    // Each fault line pairs a request type with the raw answer to send. Request 24 gets service 9,
    // type 5 and the data aa bb. Request 30 gets 03 07 1d, which is type 29, with two zero bytes
    // behind the header.
    TestLobby lobby("", {"--routing", "0", "--faults", faults});
    SmartPtr<RoutingConnection> connection(new RoutingConnection);
    // Two completions keep the paths apart: unsolicited ops reach notices through the default, and
    // finished requests reach done.
    SmartPtr<KeepingCompletion> notices(new KeepingCompletion);
    SmartPtr<KeepingCompletion> done(new KeepingCompletion);
    connection->SetDefaultCompletion(notices.get());
    ASSERT_EQ(QS_Success, connection->ConnectBlock(lobby.Address("routing"), 5000));
    connection->GetClientList(done.get());
    ASSERT_TRUE(PumpUntil(threadless.mCore, [&] { return !notices->mOps.empty(); }));
    auto* derived = notices->Last<RoutingDerivedServerOp>();
    ASSERT_NE(nullptr, derived);
    EXPECT_EQ(5, derived->mMsgType);
    EXPECT_EQ(2u, derived->mMsgData->length());
    // The derived message does not count as an answer, so the client list request is still
    // pending. That is also why the next wait expects exactly one finished op.
    EXPECT_TRUE(done->mOps.empty());
    connection->GetMembersOfGroup(0, done.get());
    ASSERT_TRUE(PumpUntil(threadless.mCore, [&] { return done->mOps.size() == 1; }));
    // The list has its status and group id but nothing more: unreadable.
    EXPECT_EQ(QS_RoutingOp_DontWantReply, done->mOps[0]->GetStatus());
    std::ifstream log(folder.Native(RoutingConnection::kLogName));
    std::string line;
    // Reading the first line also shows that the derived message left no record ahead of this one.
    std::getline(log, line);
    EXPECT_NE(std::string::npos, line.find("RoutingGetMembersOfGroupOp")) << line;
    // Closing ends the client list request that never got its answer, and the pump lets
    // outstanding completions run before the kept ops are released.
    connection->Close();
    threadless.mCore.Pump(0, 0);
    notices->mOps.clear();
    done->mOps.clear();
    std::remove(faults.c_str());
}

namespace {

// The register example, as the server reads it after any decryption.
const std::string kRegisterBody = ToHex(
    FromHex("03 07 34 02 00 61 00 62 00 00 00 00 00 00 00 00 00 00 00 15 00 00 00 04 00 00 00"));

// The verifier key setting is installed before each test and dropped after it, so it does not
// carry over to the next. mFolder is declared first, so it is built before the core and destroyed
// after it.
class RoutingLobbyAuthTest : public testing::Test
{
protected:
    void SetUp() override { UseVerifierKeySetting(mFolder); }
    void TearDown() override { DropVerifierKeySetting(); }
    TestFolder mFolder;
    ThreadlessCore mThreadless;
};

} // namespace

// The server traces the body after any decryption, so the same line in both rounds means that
// encryption leaves the request itself unchanged. The expected text is the body without its
// two-byte length prefix.
TEST_F(RoutingLobbyAuthTest, TheServerReadsTheSameRegisterWithAndWithoutEncryption)
{
    TestLobby lobby(CommittedConfig(), {"--routing-trace", "1"});
    ASSERT_TRUE(lobby.mReady);
    SmartPtr<AuthContext> context = AliceContext(mFolder, lobby, L"wonderland");
    // The login runs once, before either connection is made, and both rounds then share its
    // context.
    SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
    ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *login, RunMode_Blocking));
    for (const AuthType type : {AuthType_None, AuthType_Encrypt}) {
        SCOPED_TRACE(static_cast<int>(type));
        SmartPtr<RoutingConnection> connection(new RoutingConnection);
        SmartPtr<KeepingCompletion> done(new KeepingCompletion);
        // Set before connecting, so that the connection is made with the chosen type.
        connection->SetAuth(context.get(), type);
        ASSERT_EQ(QS_Success, connection->ConnectBlock(lobby.Address("routing"), 5000));
        connection->Register(L"ab", L"", 0, 0, 0x15, 4, done.get());
        ASSERT_TRUE(
            PumpUntil(mThreadless.mCore, [&] { return connection->GetPendingCount() == 1; }));
        std::string line;
        // NextLine leaves in line what follows the given prefix, which is just the body in hex.
        ASSERT_TRUE(lobby.NextLine("vhlobbyserver routing received ", line));
        EXPECT_EQ(kRegisterBody, line);
        ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return !done->mOps.empty(); }));
        auto* op = done->Last<RoutingRegisterClientOp>();
        ASSERT_NE(nullptr, op);
        EXPECT_EQ(QS_Success, op->GetStatus());
        // One client is expected in the second round as well, so the client of the first must have
        // left the server by then.
        EXPECT_EQ(1u, op->mClients.size());
        connection->Close();
        mThreadless.mCore.Pump(0, 0);
        done->mOps.clear();
    }
}
