#include "RoutingNotifications.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RoutingConnection.h"
#include "RoutingTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

struct NotificationCase
{
    uint8_t mMsgType;
    RoutingOpType mOpType;
    std::vector<Field> mFields;
    // Checks the fields the op read.
    std::function<void(RoutingOp&)> mCheck;
};

template <class Op>
Op& As(RoutingOp& op)
{
    Op* const typed = dynamic_cast<Op*>(&op);
    EXPECT_NE(nullptr, typed);
    return *typed;
}

std::vector<NotificationCase> Cases()
{
    return {
        {6,
         RoutingOp_ClientFlagsChanged,
         {U16(0x0102), U32(0x80000000)},
         [](RoutingOp& op) {
             auto& n = As<RoutingClientFlagsChangedOp>(op);
             EXPECT_EQ(0x0102, n.mClientId);
             EXPECT_EQ(0xFFFFFFFF80000000ull, n.mClientFlags);
         }},
        {7,
         RoutingOp_ClientJoinedGroup,
         {U8(3), U16(7), U16(0x0103), U8(1), W2(L"bo"), U32(4)},
         [](RoutingOp& op) {
             auto& n = As<RoutingClientJoinedGroupOp>(op);
             EXPECT_EQ(7, n.mGroupId);
             EXPECT_EQ(L"bo", n.mClientName);
             EXPECT_TRUE(n.mHasClientFlags);
             EXPECT_EQ(4u, n.mClientFlags);
         }},
        {7,
         RoutingOp_ClientJoinedGroup,
         {U8(0), U16(7), U16(0x0103), U8(1)},
         [](RoutingOp& op) {
             auto& n = As<RoutingClientJoinedGroupOp>(op);
             EXPECT_TRUE(n.mClientName.empty());
             EXPECT_FALSE(n.mHasClientFlags);
         }},
        {8,
         RoutingOp_ClientJoinedServer,
         {U16(0x0104), W2(L"cy"), U32(1)},
         [](RoutingOp& op) {
             auto& n = As<RoutingClientJoinedServerOp>(op);
             ASSERT_TRUE(n.mClient);
             EXPECT_EQ(L"cy", n.mClient->mName);
             EXPECT_EQ(0u, n.mClient->mUserId);
         }},
        {8,
         RoutingOp_ClientJoinedServer,
         {U16(0x0104), W2(L"cy"), U32(1), U8(2), U8(5), U8(3), Raw({1, 2, 3}), U8(1), U8(4),
          U32(99)},
         [](RoutingOp& op) {
             EXPECT_EQ(99u, As<RoutingClientJoinedServerOp>(op).mClient->mUserId);
         }},
        {9,
         RoutingOp_ClientLeftGroup,
         {U16(7), U16(0x0103)},
         [](RoutingOp& op) { EXPECT_EQ(0x0103, As<RoutingClientLeftGroupOp>(op).mClientId); }},
        {10,
         RoutingOp_ClientLeftServer,
         {U16(0x0103)},
         [](RoutingOp& op) { EXPECT_EQ(0x0103, As<RoutingClientLeftServerOp>(op).mClientId); }},
        {14,
         RoutingOp_DataObjectCreated,
         {U16(7), N1("game"), W1(L"ad"), B2({1, 2})},
         [](RoutingOp& op) {
             auto& n = As<RoutingDataObjectCreatedOp>(op);
             EXPECT_EQ("game", n.mDataType);
             EXPECT_EQ(L"ad", n.mName);
             EXPECT_EQ(2u, n.mData->length());
         }},
        {15,
         RoutingOp_DataObjectDeleted,
         {U16(7), N1("game"), W1(L"ad")},
         [](RoutingOp& op) { EXPECT_EQ(L"ad", As<RoutingDataObjectDeletedOp>(op).mName); }},
        {16,
         RoutingOp_DataObjectModified,
         {U16(7), N1("g"), W1(L"a"), U16(5), U8(1), B2({9})},
         [](RoutingOp& op) {
             auto& n = As<RoutingDataObjectModifiedOp>(op);
             EXPECT_EQ(5, n.mValue);
             EXPECT_EQ(1, n.mFlag);
             EXPECT_EQ(1u, n.mData->length());
         }},
        {31,
         RoutingOp_GroupCaptainChanged,
         {U16(7), U16(0x0105)},
         [](RoutingOp& op) { EXPECT_EQ(0x0105, As<RoutingGroupCaptainChangedOp>(op).mCaptainId); }},
        {32,
         RoutingOp_GroupCreated,
         {U16(7), W2(L"Room"), U16(8), U32(0x800), U32(2)},
         [](RoutingOp& op) {
             const SmartPtr<RoutingGroupInfo> group = As<RoutingGroupCreatedOp>(op).GetGroupInfo();
             EXPECT_EQ(L"Room", group->mName);
             EXPECT_EQ(8, group->mMaxPlayers);
             EXPECT_EQ(0x800u, group->mFlags);
             EXPECT_EQ(2u, group->mExtraFlags);
             EXPECT_EQ(0, group->mCaptainId);
         }},
        {33,
         RoutingOp_GroupDeleted,
         {U16(7)},
         [](RoutingOp& op) { EXPECT_EQ(7, As<RoutingGroupDeletedOp>(op).mGroupId); }},
        {34,
         RoutingOp_GroupFlagsChanged,
         {U16(7), U32(2), U32(3)},
         [](RoutingOp& op) { EXPECT_EQ(3u, As<RoutingGroupFlagsChangedOp>(op).mExtraGroupFlags); }},
        {35,
         RoutingOp_GroupInvitation,
         {U16(7), U16(0x0102), U8(1), W2(L"come")},
         [](RoutingOp& op) {
             auto& n = As<RoutingGroupInvitationOp>(op);
             EXPECT_TRUE(n.mInvited);
             EXPECT_EQ(L"come", n.mComment);
         }},
        {36,
         RoutingOp_GroupJoinAttempt,
         {U16(0x0103), U16(7), W2(L"me"), U8(1)},
         [](RoutingOp& op) {
             auto& n = As<RoutingGroupJoinAttemptOp>(op);
             EXPECT_EQ(0x0103, n.mClientId);
             EXPECT_EQ(L"me", n.mComment);
             EXPECT_EQ(1, n.mJoinFlags);
         }},
        {37,
         RoutingOp_GroupMaxPlayersChanged,
         {U16(7), U16(6)},
         [](RoutingOp& op) { EXPECT_EQ(6, As<RoutingGroupMaxPlayersChangedOp>(op).mMaxPlayers); }},
        {38,
         RoutingOp_GroupNameChanged,
         {U16(7), W2(L"New")},
         [](RoutingOp& op) { EXPECT_EQ(L"New", As<RoutingGroupNameChangedOp>(op).mGroupName); }},
        {39,
         RoutingOp_GroupObserverCount,
         {U16(7), U16(3)},
         [](RoutingOp& op) { EXPECT_EQ(3, As<RoutingGroupObserverCountOp>(op).mObserverCount); }},
        {44,
         RoutingOp_MemberFlagsChanged,
         {U16(7), U16(0x0102), U8(2)},
         [](RoutingOp& op) { EXPECT_EQ(2, As<RoutingMemberFlagsChangedOp>(op).mMemberFlags); }},
        {47,
         RoutingOp_PeerChat,
         {U16(0x0102), U16(4), W2(L"psst"), U16(0)},
         [](RoutingOp& op) {
             auto& n = As<RoutingPeerChatOp>(op);
             EXPECT_EQ(L"psst", n.mText);
             EXPECT_TRUE(n.mRecipients.empty());
         }},
        {48,
         RoutingOp_PeerData,
         {U16(0x0102), B2({5, 6, 7})},
         [](RoutingOp& op) { EXPECT_EQ(3u, As<RoutingPeerDataOp>(op).mData->length()); }},
        {57,
         RoutingOp_ServerAlert,
         {W2(L"alert")},
         [](RoutingOp& op) { EXPECT_EQ(L"alert", As<RoutingServerAlertOp>(op).mText); }},
        {58, RoutingOp_ServerShutdownAborted, {}, [](RoutingOp&) {}},
        {59,
         RoutingOp_ServerShutdownStarted,
         {W2(L"bye"), U32(60)},
         [](RoutingOp& op) { EXPECT_EQ(60u, As<RoutingServerShutdownStartedOp>(op).mSeconds); }},
        {69,
         RoutingOp_YouWereBanned,
         {U16(0xFFFF), U8(1), W2(L"r"), U32(10)},
         [](RoutingOp& op) {
             auto& n = As<RoutingYouWereBannedOp>(op);
             EXPECT_TRUE(n.mBanned);
             EXPECT_EQ(L"r", n.mReason);
             EXPECT_EQ(10u, n.mSeconds);
         }},
        {70,
         RoutingOp_YouWereMuted,
         {U16(7), U8(0), W2(L""), U32(0)},
         [](RoutingOp& op) { EXPECT_FALSE(As<RoutingYouWereMutedOp>(op).mMuted); }},
        {71,
         RoutingOp_GroupMemberCount,
         {U16(7), U16(4)},
         [](RoutingOp& op) { EXPECT_EQ(4, As<RoutingGroupMemberCountOp>(op).mMemberCount); }},
    };
}

class RoutingNotificationsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        mSlot->mOps.clear();
        mDefault->mOps.clear();
    }
    ThreadlessCore mThreadless;
    SmartPtr<RoutingConnection> mConnection{new RoutingConnection};
    SmartPtr<KeepingCompletion> mSlot{new KeepingCompletion};
    SmartPtr<KeepingCompletion> mDefault{new KeepingCompletion};
};

} // namespace

TEST_F(RoutingNotificationsTest, EachNotificationReachesItsSlotOrTheDefault)
{
    mConnection->SetDefaultCompletion(mDefault.get());
    for (const NotificationCase& row : Cases()) {
        SCOPED_TRACE(static_cast<int>(row.mMsgType));
        for (const bool slot : {true, false}) {
            mConnection->SetTypeCompletion(row.mOpType, slot ? mSlot.get() : nullptr);
            KeepingCompletion& expected = slot ? *mSlot : *mDefault;
            const size_t before = expected.mOps.size();
            Deliver(*mConnection, Body(row.mMsgType, row.mFields));
            ASSERT_EQ(before + 1, expected.mOps.size());
            auto* op = dynamic_cast<RoutingOp*>(expected.mOps.back().get());
            ASSERT_NE(nullptr, op);
            EXPECT_EQ(QS_Success, op->GetStatus());
            EXPECT_EQ(row.mOpType, op->GetType());
            EXPECT_EQ(mConnection.get(), op->GetConnection().get());
            row.mCheck(*op);
        }
        mConnection->SetTypeCompletion(row.mOpType, nullptr);
    }
    EXPECT_EQ(0u, mConnection->GetPendingCount());
}

TEST_F(RoutingNotificationsTest, TypesWithoutANotificationMakeNone)
{
    for (const uint8_t type : {11, 12, 13, 40, 41, 66, 72, 73, 74}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_FALSE(mConnection->GetUnsolicitedOp(type, false));
    }
    // Every message of a derived server makes a derived op while the switch is on.
    EXPECT_EQ(RoutingOp_DerivedServerOp, mConnection->GetUnsolicitedOp(11, true)->GetType());
}

TEST_F(RoutingNotificationsTest, AKindOneEntryOfAnotherLengthIsSkippedWhole)
{
    // The user id entry claims 6 bytes: all six are skipped, so the next entry still reads right.
    const Wire data =
        Body(0, {U8(2), U8(1), U8(6), U32(0x11111111), U16(0x2222), U8(1), U8(4), U32(0x33)});
    ReadBuffer reader(data.data() + 3, data.size() - 3);
    RoutingClientInfo client;
    RoutingClientJoinedServerOp::ParseExClientData(reader, client);
    EXPECT_EQ(0x33u, client.mUserId);
    EXPECT_EQ(0u, reader.BytesLeft());
}
