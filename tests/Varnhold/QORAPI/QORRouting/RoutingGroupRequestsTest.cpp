/*
 * Checks the bytes that group and client requests put on the wire and how their ops read the
 * replies. Some tests take the frame a call has sent, some answer a running op or deliver a body
 * to see who takes it, and others hand a ReadBuffer straight to HandleReply. That last route
 * bypasses the connection's matching, so the reader must start after the three header bytes and
 * the type is passed separately. Numbers are little-endian, and W2 text is a 16-bit count followed
 * by two-byte units.
 */
#include "RoutingGroupRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RoutingTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

typedef RoutingWireTest RoutingGroupRequestsTest;

// One call and the body it must produce. mBody leaves out the length prefix, which Framed adds for
// the comparison.
struct FrameCase
{
    const char* mName;
    std::function<void(RoutingConnection&)> mCall;
    Wire mBody;
};

// Some calls share a message type and differ in a selector. Both mutes send 46, with a 1 before a
// 16-bit id or a 2 before a 32-bit one. Both client list calls send 24, and the Ex form adds a
// byte of 1.
std::vector<FrameCase> GroupCases()
{
    return {
        {"Register", [](RoutingConnection& c) { c.Register(L"ab", L"", 0, 0, 0x15, 4, nullptr); },
         Body(52, {W2(L"ab"), W2(L""), U32(0), U32(0), U32(0x15), U32(4)})},
        {"CreateGroup",
         [](RoutingConnection& c) {
             // The wire order is not the argument order: the 1 goes out as a byte ahead of the
             // 32-bit 0x800, and a word of 0xFFFF ends the body.
             c.CreateGroup(0xFFFF, L"Room", L"pw", 8, 0x800, 1, 3, nullptr);
         },
         Body(13, {U16(0xFFFF), W2(L"Room"), W2(L"pw"), U16(8), U8(1), U32(0x800), U32(3),
                   U16(0xFFFF)})},
        {"JoinGroup", [](RoutingConnection& c) { c.JoinGroup(7, L"pw", L"hi", 1, 0, nullptr); },
         Body(42, {U16(7), W2(L"pw"), W2(L"hi"), U8(1), U8(0)})},
        {"MuteClient",
         [](RoutingConnection& c) { c.MuteClient(7, true, 60, L"r", 0x0105, nullptr); },
         Body(46, {U16(7), U8(1), U32(60), W2(L"r"), U8(1), U16(0x0105)})},
        {"MuteClientByQORId",
         [](RoutingConnection& c) { c.MuteClientByQORId(0xFFFF, false, 0, L"", 77, nullptr); },
         Body(46, {U16(0xFFFF), U8(0), U32(0), W2(L""), U8(2), U32(77)})},
        {"GetClientList", [](RoutingConnection& c) { c.GetClientList(nullptr); }, Body(24, {})},
        {"GetClientListEx", [](RoutingConnection& c) { c.GetClientListEx(nullptr); },
         Body(24, {U8(1)})},
        {"GetGroupList", [](RoutingConnection& c) { c.GetGroupList(0xFF, nullptr); },
         Body(26, {U16(0xFF), U16(0xFFFF)})},
        {"GetMembersOfGroup", [](RoutingConnection& c) { c.GetMembersOfGroup(9, nullptr); },
         Body(30, {U16(9)})},
        {"GetBadUserList",
         [](RoutingConnection& c) {
             // The list kind is sent as the byte 2, so the numeric value of this constant is part
             // of the wire format.
             c.GetBadUserList(RoutingBadUserList_Muted, 0xFFFF, 15, nullptr);
         },
         Body(22, {U8(2), U16(0xFFFF), U8(15)})},
    };
}

} // namespace

// The rows share one connection, so each frame must be taken before the next call, or later rows
// would be compared with the wrong frame.
TEST_F(RoutingGroupRequestsTest, EveryRequestSendsItsFieldsInOneFrame)
{
    for (const FrameCase& row : GroupCases()) {
        SCOPED_TRACE(row.mName);
        row.mCall(*mConnection);
        EXPECT_EQ(ToHex(Framed(row.mBody)), ToHex(NextFrame()));
    }
}

// The length 0x1D is 29: the 27 bytes of the body plus the two length bytes themselves. The first
// reply, 0x33, brings the client and reconnect ids; the second, 0x17, brings the client list.
TEST_F(RoutingGroupRequestsTest, TheRegisterExampleTakesItsTwoReplies)
{
    SmartPtr<RoutingRegisterClientOp> op(
        new RoutingRegisterClientOp(mConnection.get(), L"ab", L"", 0, 0, 0x15, 4));
    op->SetCompletion(mDone.get());
    op->RunAsync();
    EXPECT_EQ(ToHex(FromHex("1D 00 03 07 34 02 00 61 00 62 00 00 00 00 00 00 00 00 00 00 00 15 "
                            "00 00 00 04 00 00 00")),
              ToHex(NextFrame()));
    Answer(FromHex("03 07 33 00 00 02 01 02 00 61 00 62 00 78 00 00 00"));
    // Two replies are expected: the first leaves it pending.
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return op->mRepliesReceived == 1; }));
    EXPECT_EQ(QS_Pending, op->GetStatus());
    EXPECT_TRUE(mDone->mOps.empty());
    Answer(FromHex("03 07 17 00 00 01 00 02 01 02 00 61 00 62 00 04 00 00 00"));
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return !mDone->mOps.empty(); }));
    EXPECT_EQ(op.get(), mDone->Last<RoutingRegisterClientOp>());
    EXPECT_EQ(QS_Success, op->GetStatus());
    EXPECT_EQ(0x0102, op->mClientId);
    EXPECT_EQ(0x78u, op->mReconnectId);
    ASSERT_EQ(1u, op->mClients.size());
    EXPECT_EQ(L"ab", op->mClients.at(0x0102)->mName);
    EXPECT_EQ(4u, op->mClients.at(0x0102)->mFlags);
}

// HandleReply is called directly, so its return value shows what each flag and reply pair leads
// to. A client list is an unwanted reply when neither 0x10 nor 0x04 is set.
TEST_F(RoutingGroupRequestsTest, RegistrationRepliesByFlags)
{
    const Wire ok = Body(51, {U16(0), U16(5), W2(L"n"), U32(1)});
    const Wire failed = Body(51, {U16(static_cast<uint16_t>(-2503))});
    const Wire list = Body(23, {U16(0), U16(0)});
    struct Case
    {
        uint32_t mFlags;
        Wire mReply;
        QORStatus mStatus;
    };
    // 0x10 without 0x04 expects one reply, whichever comes; with 0x04 a failure ends at once.
    for (const Case& row : {Case{0x10, list, QS_Success}, Case{0x10, ok, QS_Success},
                            Case{0x04, failed, QS_RoutingServG2_ClientAlreadyExists},
                            Case{0x00, list, QS_RoutingOp_DontWantReply}}) {
        SCOPED_TRACE(row.mFlags);
        SmartPtr<RoutingRegisterClientOp> op(new RoutingRegisterClientOp(mConnection.get()));
        op->mRegisterFlags = row.mFlags;
        op->RunAsync();
        mThreadless.mCore.Pump(0, 0);
        ReadBuffer reader(row.mReply.data() + 3, row.mReply.size() - 3);
        EXPECT_EQ(row.mStatus, op->HandleReply(row.mReply[2], reader));
        // The direct call did not go through the connection, so closing clears the pending op
        // before the next row.
        mConnection->Close();
    }
}

// The create reply alone does not finish this op: it waits for a join reply that names the new
// group 0x21. The server may change the name, so the G that was sent becomes G! in the op.
TEST_F(RoutingGroupRequestsTest, CreateWithJoinWaitsForTheJoinReplyAndLeavesAnAbandonedGroup)
{
    SmartPtr<RoutingCreateGroupOp> op(new RoutingCreateGroupOp(mConnection.get()));
    op->mName = L"G";
    op->mJoinAfterCreate = 1;
    op->mLeaveIfAbandoned = true;
    op->SetCompletion(mDone.get());
    op->RunAsync();
    NextFrame();
    Answer(Body(12, {U16(0), U16(0x21), W2(L"G!"), U16(0x1234)}));
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return op->mGroupId == 0x21; }));
    EXPECT_EQ(QS_Pending, op->GetStatus());
    EXPECT_EQ(L"G!", op->mName);
    Answer(Body(41, {U16(0), U16(0x21), W2(L"")}));
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return !mDone->mOps.empty(); }));
    EXPECT_EQ(QS_Success, op->GetStatus());
    // A leave sent for this finished op would show up here as a pending request; only an abandoned
    // op gives its group back.
    EXPECT_EQ(0u, mConnection->GetPendingCount());

    // Killed before its success reply: the group is left once.
    SmartPtr<RoutingCreateGroupOp> gone(new RoutingCreateGroupOp(mConnection.get()));
    gone->mLeaveIfAbandoned = true;
    gone->RunAsync();
    // Takes the create frame off the wire, so that the next frame read is the leave.
    NextFrame();
    gone->Kill(true);
    const Wire reply = Body(12, {U16(0), U16(0x22), W2(L"H")});
    ReadBuffer reader(reply.data() + 3, reply.size() - 3);
    EXPECT_EQ(QS_Success, gone->HandleReply(12, reader));
    EXPECT_EQ(ToHex(Framed(Body(43, {U16(0x22)}))), ToHex(NextFrame()));
    // Clearing the flag is what keeps a further reply from sending a second leave.
    EXPECT_FALSE(gone->mLeaveIfAbandoned);
    mThreadless.mCore.Pump(0, 0);
}

// The join is older, but it waits for group 9 and the list names group 7, so the match must
// compare the group and not just the type.
TEST_F(RoutingGroupRequestsTest, AMemberListGoesToTheRequestOfItsGroup)
{
    auto* joinRaw = new RoutingJoinGroupOp(mConnection.get());
    joinRaw->mGroupId = 9;
    const SmartPtr<RoutingJoinGroupOp> join = Pending(joinRaw);
    auto* listRaw = new RoutingGetMembersOfGroupOp(mConnection.get());
    listRaw->mGroupId = 7;
    const SmartPtr<RoutingGetMembersOfGroupOp> list = Pending(listRaw);
    // Names and flags, one member whose record carries two bytes more than its fields.
    Deliver(*mConnection, Body(29, {U16(0), U16(7), U8(3), U16(2), U16(1), U16(14), U16(0x0102),
                                    U8(1), W2(L"ab"), U32(0xFFFFFFFF), U16(0xBEEF)}));
    EXPECT_EQ(QS_Pending, join->GetStatus());
    ASSERT_EQ(QS_Success, list->GetStatus());
    EXPECT_EQ(2, list->mObserverCount);
    ASSERT_EQ(1u, list->mMembers.size());
    const RoutingMemberInfo& member = *list->mMembers.at(0x0102);
    EXPECT_EQ(1, member.mMemberFlags);
    ASSERT_TRUE(member.mClient);
    EXPECT_EQ(L"ab", member.mClient->mName);
    // The 32-bit flags widen with their sign, so 0xFFFFFFFF fills the upper half with ones too.
    EXPECT_EQ(0xFFFFFFFFFFFFFFFFull, member.mClient->mFlags);
}

// A record's length counts its id but not itself. The first has 2 + 6 = 8 bytes; the second has 2
// + 4 and two surplus bytes, also 8. Stepping by the length, not by the fields read, is what finds
// the next record.
TEST_F(RoutingGroupRequestsTest, GroupListsReadTheFieldsTheirMaskNamesAndSkipTheRest)
{
    RoutingGetGroupListOp op;
    // Mask 0x80 without 0x20: no members; then a record with surplus bytes before the next.
    const Wire first = Body(25, {U16(0), U16(0x81), U16(2), U16(8), U16(1), W2(L"ab"), U16(8),
                                 U16(2), W2(L"c"), U16(0x33)});
    ReadBuffer reader(first.data() + 3, first.size() - 3);
    ASSERT_EQ(QS_Success, op.HandleReply(25, reader));
    ASSERT_EQ(2u, op.mGroups.size());
    EXPECT_EQ(L"ab", op.mGroups.at(1)->mName);
    EXPECT_TRUE(op.mGroups.at(1)->mMembers.empty());
    EXPECT_EQ(L"c", op.mGroups.at(2)->mName);
    // Every field: the observer count comes before the member count.
    const Wire all = Body(25, {U16(0), U16(0xFF), U16(1), U16(25), U16(5), W2(L"g"), U16(0x0102),
                               U16(8), U32(0x880), U32(1), U16(3), U16(1), U16(0x0102), U8(4)});
    ReadBuffer whole(all.data() + 3, all.size() - 3);
    ASSERT_EQ(QS_Success, op.HandleReply(25, whole));
    // The length 25 is the sum of id 2, name 4, captain 2, player limit 2, two 32-bit values 8,
    // two counts 4, and one member of 3.
    const RoutingGroupInfo& group = *op.mGroups.at(5);
    EXPECT_EQ(0x0102, group.mCaptainId);
    EXPECT_EQ(8, group.mMaxPlayers);
    EXPECT_EQ(0x880u, group.mFlags);
    EXPECT_EQ(3, group.mObserverCount);
    EXPECT_EQ(1, group.mMemberCount);
    EXPECT_EQ(4, group.mMembers.at(0x0102)->mMemberFlags);
    // A record whose fields run past its length, and a body cut short.
    EXPECT_FALSE(op.ParseGroupListObj(FromHex("01 00 01 00 02 00 05 00").data(), 8));
    // This one names two groups and then ends. The data passed here starts at the mask, with no
    // status word in front.
    EXPECT_FALSE(op.ParseGroupListObj(FromHex("01 00 02 00").data(), 4));
}

// Entries after the client's flags are a kind, a length and that many bytes, so unknown ones can
// be stepped over. Of the three entries only the last, kind 1 with length 4, sets the user id.
TEST_F(RoutingGroupRequestsTest, ClientAndBadUserListsReadTheirRecords)
{
    RoutingGetClientListOp clients(mConnection.get());
    // Extended: a skipped entry of kind 5, a user id of another length skipped whole, then the id.
    const Wire extended =
        Body(74, {U16(0), U16(1), U16(3), W2(L"z"), U32(8), U8(3), U8(5), U8(3), Raw({1, 2, 3}),
                  U8(1), U8(2), Raw({9, 9}), U8(1), U8(4), U32(0x2A)});
    ReadBuffer reader(extended.data() + 3, extended.size() - 3);
    ASSERT_EQ(QS_Success, clients.HandleReply(74, reader));
    EXPECT_TRUE(clients.mExtended);
    EXPECT_EQ(0x2Au, clients.mClients.at(3)->mUserId);
    // Nothing left over means that the skipped entries were consumed at their full length.
    EXPECT_EQ(0u, reader.BytesLeft());

    RoutingGetBadUserListOp bad(mConnection.get());
    // The record length 20 covers the id 4, the name 4, the seconds 4 and the text 8. No second
    // text is present, so that field stays empty.
    const Wire list = Body(21, {U16(0), U8(2), U16(7), U8(0x05), U16(1), U16(20), U32(11), W2(L"b"),
                                U32(30), W2(L"why")});
    ReadBuffer badReader(list.data() + 3, list.size() - 3);
    ASSERT_EQ(QS_Success, bad.HandleReply(21, badReader));
    EXPECT_EQ(2, bad.mListType);
    EXPECT_EQ(7, bad.mGroupId);
    ASSERT_EQ(1u, bad.mUsers.size());
    EXPECT_EQ(11, bad.mUsers.front().mUserId);
    EXPECT_EQ(30, bad.mUsers.front().mSecondsLeft);
    EXPECT_EQ(L"why", bad.mUsers.front().mDetailText1);
    EXPECT_TRUE(bad.mUsers.front().mDetailText2.empty());
}
