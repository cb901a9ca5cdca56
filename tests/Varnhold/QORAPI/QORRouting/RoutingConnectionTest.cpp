#include "RoutingConnection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QORCommon/QORTestFolder.h"
#include "RoutingGroupRequests.h"
#include "RoutingNotifications.h"
#include "RoutingRequests.h"
#include "QORSocket/QORSocketTestSupport.h"
#include "RoutingTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

typedef RoutingWireTest RoutingConnectionTest;

const Wire kStatusOk = Body(66, {U16(0)});

} // namespace

TEST_F(RoutingConnectionTest, TheConnectionFramesWithTwoBytes)
{
    EXPECT_EQ(2, mConnection->GetLengthFieldSize());
    RoutingLeaveGroupOp op(mConnection.get());
    EXPECT_EQ(2, op.GetMsg().GetLengthFieldSize());
}

TEST_F(RoutingConnectionTest, StatusRepliesFinishTheOldestPendingRequestsInOrder)
{
    const SmartPtr<RoutingLeaveGroupOp> first = Leave(1);
    const SmartPtr<RoutingLeaveGroupOp> second = Leave(2);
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
    EXPECT_EQ(QS_Success, leave->GetStatus());
    Deliver(*mConnection, Body(41, {U16(0), U16(9), W2(L"welcome")}));
    EXPECT_EQ(QS_Success, join->GetStatus());
    EXPECT_EQ(L"welcome", join->mComment);
}

TEST_F(RoutingConnectionTest, ADerivedServiceMessageBecomesADerivedOpThatNoRequestSees)
{
    mConnection->SetDefaultCompletion(mDone.get());
    const SmartPtr<RoutingLeaveGroupOp> leave = Leave(1);
    Deliver(*mConnection, Body(66, {U16(0)}, 9));
    EXPECT_EQ(QS_Pending, leave->GetStatus());
    auto* derived = mDone->Last<RoutingDerivedServerOp>();
    ASSERT_NE(nullptr, derived);
    EXPECT_EQ(QS_Success, derived->GetStatus());
    EXPECT_EQ(66, derived->mMsgType);
    EXPECT_EQ((Wire{0, 0}), Wire(derived->mMsgData->data(),
                                   derived->mMsgData->data() + derived->mMsgData->length()));
    // With the switch off the message finds no taker.
    mConnection->SetDerivedOps(false);
    Deliver(*mConnection, Body(66, {U16(0)}, 8));
    EXPECT_EQ(QS_Pending, leave->GetStatus());
}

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
    mConnection->SetTypeCompletion(RoutingOp_PeerChat, nullptr);
    Deliver(*mConnection, chat);
    EXPECT_EQ(1u, mDone->mOps.size());
    // Without a slot or a default the notification is finished and dropped.
    mConnection->SetDefaultCompletion(nullptr);
    Deliver(*mConnection, chat);
    EXPECT_EQ(1u, slot->mOps.size());
    EXPECT_EQ(1u, mDone->mOps.size());
    EXPECT_EQ(0u, mConnection->GetPendingCount());
    slot->mOps.clear();
}

TEST_F(RoutingConnectionTest, AnOpsOwnCompletionWinsOverTheTable)
{
    SmartPtr<KeepingCompletion> slot(new KeepingCompletion);
    mConnection->SetTypeCompletion(RoutingOp_LeaveGroup, slot.get());
    const SmartPtr<RoutingLeaveGroupOp> own = Leave(1);
    SmartPtr<RoutingLeaveGroupOp> bare(new RoutingLeaveGroupOp(mConnection.get()));
    bare->RunAsync(kQORNoTimeout);
    mThreadless.mCore.Pump(0, 0);
    Deliver(*mConnection, kStatusOk);
    Deliver(*mConnection, kStatusOk);
    EXPECT_EQ(1u, mDone->mOps.size());
    ASSERT_EQ(1u, slot->mOps.size());
    EXPECT_EQ(bare.get(), slot->mOps[0].get());
    slot->mOps.clear();
}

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
    const size_t before = mDone->mOps.size();
    Deliver(*mConnection, Body(10, {U16(7)}));
    EXPECT_EQ(before, mDone->mOps.size());
}

TEST_F(RoutingConnectionTest, ABlockingRunIsRefusedAndSendsNothing)
{
    SmartPtr<RoutingLeaveGroupOp> op(new RoutingLeaveGroupOp(mConnection.get()));
    EXPECT_EQ(QS_BlockMode_NotSupported, op->Run(RunMode_Blocking));
    EXPECT_EQ(0u, mConnection->GetPendingCount());
}

TEST_F(RoutingConnectionTest, AShortReplyFinishesTheOldestTakerAndWritesOneRecord)
{
    const SmartPtr<RoutingReadDataObjectOp> read = Pending(new RoutingReadDataObjectOp(mConnection.get()));
    const SmartPtr<RoutingLeaveGroupOp> leave = Leave(1);
    Deliver(*mConnection, Wire{3, 7, 66, 0});
    EXPECT_EQ(QS_Pending, read->GetStatus());
    EXPECT_EQ(QS_RoutingOp_DontWantReply, leave->GetStatus());
    const std::string log = Log();
    EXPECT_EQ(1, Count(log, "could not read"));
    EXPECT_NE(std::string::npos,
              log.find("a message QORAPI::RoutingLeaveGroupOp could not read (a request's reply; "
                       "finished with status 100104), 4 bytes:\r\n03 07 42 00\r\n"))
        << log;
}

TEST_F(RoutingConnectionTest, AShortHeaderIsLoggedWithoutAnOpAndFinishesNothing)
{
    const SmartPtr<RoutingLeaveGroupOp> leave = Leave(1);
    Deliver(*mConnection, Wire{3, 7});
    EXPECT_EQ(QS_Pending, leave->GetStatus());
    EXPECT_NE(std::string::npos, Log().find("a message no op could not read")) << Log();
}

TEST_F(RoutingConnectionTest, ATruncatedNotificationIsLoggedInLinesOf32AndStillCompleted)
{
    mConnection->SetDefaultCompletion(mDone.get());
    // A peer chat whose text claims more units than the 33 bytes hold.
    Wire chat = Body(47, {U16(0x0102), U16(0), U16(40)});
    chat.resize(33, 0x41);
    Deliver(*mConnection, chat);
    auto* op = mDone->Last<RoutingPeerChatOp>();
    ASSERT_NE(nullptr, op);
    EXPECT_EQ(QS_RoutingOp_DontWantReply, op->GetStatus());
    EXPECT_EQ(0x0102, op->mSenderId);
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("(unsolicited; finished with status 100104), 33 bytes"));
    std::string expected;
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

TEST_F(RoutingConnectionTest, TheLogShowsAtMost512BytesAndIsRenamedOnceAtItsLimit)
{
    mConnection->SetDefaultCompletion(mDone.get());
    // A long unreadable message: only its first 512 bytes are dumped.
    Wire chat = Body(47, {U16(1), U16(0), U16(5000)});
    chat.resize(3000, 0x42);
    Deliver(*mConnection, chat);
    std::string log = Log();
    const size_t dump = log.find(":\r\n") + 3;
    const size_t note = log.find("(2488 more bytes not shown)");
    ASSERT_NE(std::string::npos, note);
    std::istringstream bytes(log.substr(dump, note - dump));
    std::string word;
    int shown = 0;
    while (bytes >> word)
        ++shown;
    EXPECT_EQ(512, shown);
    EXPECT_NE(std::string::npos, log.find("3000 bytes"));
    EXPECT_NE(std::string::npos, log.find("(2488 more bytes not shown)"));
    EXPECT_LT(log.size(), 2000u);
    // A log near its limit is renamed before the next record; the old ".1" is replaced.
    {
        std::ofstream(mFolder.Native("routing.log.1")) << "older";
        std::ofstream full(mFolder.Native(RoutingConnection::kLogName), std::ios::binary);
        full << std::string(RoutingConnection::kLogLimit - 100, 'x');
    }
    Deliver(*mConnection, Wire{3});
    EXPECT_EQ(RoutingConnection::kLogLimit - 100, Log("routing.log.1").size());
    log = Log();
    EXPECT_EQ(1, Count(log, "could not read"));
    EXPECT_EQ(std::string::npos, log.find('x'));
}
