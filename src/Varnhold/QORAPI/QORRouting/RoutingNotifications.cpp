#include "RoutingNotifications.h"

#include "RoutingConnection.h"

namespace QORAPI {

namespace {

uint16_t U16(ReadBuffer& reader)
{
    return static_cast<uint16_t>(reader.ReadShort());
}

template <class Op>
SmartPtr<RoutingOp> Make(RoutingConnection* connection)
{
    return new Op(connection);
}

} // namespace

QORStatus RoutingNotificationOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type != mMsgType)
        return QS_RoutingOp_DontWantReply;
    ReadFields(reader);
    return QS_Success;
}

SmartPtr<RoutingOp> RoutingMakeNotification(RoutingConnection* connection, uint8_t type)
{
    switch (type) {
    case 6: return Make<RoutingClientFlagsChangedOp>(connection);
    case 7: return Make<RoutingClientJoinedGroupOp>(connection);
    case 8: return Make<RoutingClientJoinedServerOp>(connection);
    case 9: return Make<RoutingClientLeftGroupOp>(connection);
    case 10: return Make<RoutingClientLeftServerOp>(connection);
    case 14: return Make<RoutingDataObjectCreatedOp>(connection);
    case 15: return Make<RoutingDataObjectDeletedOp>(connection);
    case 16: return Make<RoutingDataObjectModifiedOp>(connection);
    case 31: return Make<RoutingGroupCaptainChangedOp>(connection);
    case 32: return Make<RoutingGroupCreatedOp>(connection);
    case 33: return Make<RoutingGroupDeletedOp>(connection);
    case 34: return Make<RoutingGroupFlagsChangedOp>(connection);
    case 35: return Make<RoutingGroupInvitationOp>(connection);
    case 36: return Make<RoutingGroupJoinAttemptOp>(connection);
    case 37: return Make<RoutingGroupMaxPlayersChangedOp>(connection);
    case 38: return Make<RoutingGroupNameChangedOp>(connection);
    case 39: return Make<RoutingGroupObserverCountOp>(connection);
    case 44: return Make<RoutingMemberFlagsChangedOp>(connection);
    case 47: return Make<RoutingPeerChatOp>(connection);
    case 48: return Make<RoutingPeerDataOp>(connection);
    case 57: return Make<RoutingServerAlertOp>(connection);
    case 58: return Make<RoutingServerShutdownAbortedOp>(connection);
    case 59: return Make<RoutingServerShutdownStartedOp>(connection);
    case 69: return Make<RoutingYouWereBannedOp>(connection);
    case 70: return Make<RoutingYouWereMutedOp>(connection);
    case 71: return Make<RoutingGroupMemberCountOp>(connection);
    default: return nullptr;
    }
}

void RoutingClientFlagsChangedOp::ReadFields(ReadBuffer& reader)
{
    mClientId = U16(reader);
    mClientFlags = RoutingReadLong(reader);
}

void RoutingClientJoinedGroupOp::ReadFields(ReadBuffer& reader)
{
    mContents = reader.ReadByte();
    mGroupId = U16(reader);
    mClientId = U16(reader);
    mMemberFlags = reader.ReadByte();
    if ((mContents & 1) != 0)
        reader.ReadWString(mClientName, 2);
    if ((mContents & 2) != 0) {
        mClientFlags = RoutingReadLong(reader);
        mHasClientFlags = true;
    }
}

void RoutingClientJoinedServerOp::ParseExClientData(ReadBuffer& reader, RoutingClientInfo& client)
{
    const uint8_t count = reader.ReadByte();
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t kind = reader.ReadByte();
        const uint8_t length = reader.ReadByte();
        // The entry is read by its own length: a user id entry of another length is skipped
        // whole, so that it cannot shift the entries behind it.
        if (kind == 1 && length == 4)
            client.mUserId = RoutingReadLong(reader);
        else
            reader.ReadBytes(length);
    }
}

void RoutingClientJoinedServerOp::ReadFields(ReadBuffer& reader)
{
    mClient = GetNewClientInfo();
    mClient->mClientId = U16(reader);
    reader.ReadWString(mClient->mName, 2);
    mClient->mFlags = RoutingReadLong(reader);
    if (reader.BytesLeft() >= 1)
        ParseExClientData(reader, *mClient);
}

void RoutingClientLeftGroupOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mClientId = U16(reader);
}

void RoutingClientLeftServerOp::ReadFields(ReadBuffer& reader)
{
    mClientId = U16(reader);
}

void RoutingDataObjectCreatedOp::ReadFields(ReadBuffer& reader)
{
    mLinkId = U16(reader);
    reader.ReadString(mDataType, 1);
    reader.ReadWString(mName, 1);
    mData = reader.ReadBuf(2);
}

void RoutingDataObjectDeletedOp::ReadFields(ReadBuffer& reader)
{
    mLinkId = U16(reader);
    reader.ReadString(mDataType, 1);
    reader.ReadWString(mName, 1);
}

void RoutingDataObjectModifiedOp::ReadFields(ReadBuffer& reader)
{
    mLinkId = U16(reader);
    reader.ReadString(mDataType, 1);
    reader.ReadWString(mName, 1);
    mValue = U16(reader);
    mFlag = reader.ReadByte();
    mData = reader.ReadBuf(2);
}

void RoutingGroupCaptainChangedOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mCaptainId = U16(reader);
}

void RoutingGroupCreatedOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    reader.ReadWString(mGroupName, 2);
    mMaxPlayers = U16(reader);
    mGroupFlags = RoutingReadLong(reader);
    mExtraGroupFlags = RoutingReadLong(reader);
}

SmartPtr<RoutingGroupInfo> RoutingGroupCreatedOp::GetGroupInfo() const
{
    SmartPtr<RoutingGroupInfo> group = GetNewGroupInfo();
    group->mGroupId = mGroupId;
    group->mName = mGroupName;
    group->mMaxPlayers = mMaxPlayers;
    group->mFlags = mGroupFlags;
    group->mExtraFlags = mExtraGroupFlags;
    return group;
}

void RoutingGroupDeletedOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
}

void RoutingGroupFlagsChangedOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mGroupFlags = RoutingReadLong(reader);
    mExtraGroupFlags = RoutingReadLong(reader);
}

void RoutingGroupInvitationOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mInvitingClientId = U16(reader);
    mInvited = reader.ReadBool();
    reader.ReadWString(mComment, 2);
}

void RoutingGroupJoinAttemptOp::ReadFields(ReadBuffer& reader)
{
    mClientId = U16(reader);
    mGroupId = U16(reader);
    reader.ReadWString(mComment, 2);
    mJoinFlags = reader.ReadByte();
}

void RoutingGroupMaxPlayersChangedOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mMaxPlayers = U16(reader);
}

void RoutingGroupNameChangedOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    reader.ReadWString(mGroupName, 2);
}

void RoutingGroupObserverCountOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mObserverCount = U16(reader);
}

void RoutingMemberFlagsChangedOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mClientId = U16(reader);
    mMemberFlags = reader.ReadByte();
}

void RoutingPeerChatOp::ReadFields(ReadBuffer& reader)
{
    mSenderId = U16(reader);
    mChatFlags = U16(reader);
    reader.ReadWString(mText, 2);
    const uint16_t count = U16(reader);
    mRecipients.clear();
    for (uint16_t i = 0; i < count; ++i)
        mRecipients.push_back(U16(reader));
}

void RoutingPeerDataOp::ReadFields(ReadBuffer& reader)
{
    mSenderId = U16(reader);
    mData = reader.ReadBuf(2);
}

void RoutingServerAlertOp::ReadFields(ReadBuffer& reader)
{
    reader.ReadWString(mText, 2);
}

void RoutingServerShutdownAbortedOp::ReadFields(ReadBuffer& /*reader*/) {}

void RoutingServerShutdownStartedOp::ReadFields(ReadBuffer& reader)
{
    reader.ReadWString(mText, 2);
    mSeconds = RoutingReadLong(reader);
}

void RoutingYouWereBannedOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mBanned = reader.ReadBool();
    reader.ReadWString(mReason, 2);
    mSeconds = RoutingReadLong(reader);
}

void RoutingYouWereMutedOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mMuted = reader.ReadBool();
    reader.ReadWString(mReason, 2);
    mSeconds = RoutingReadLong(reader);
}

void RoutingGroupMemberCountOp::ReadFields(ReadBuffer& reader)
{
    mGroupId = U16(reader);
    mMemberCount = U16(reader);
}

} // namespace QORAPI
