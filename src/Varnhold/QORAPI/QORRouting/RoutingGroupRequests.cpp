#include "RoutingGroupRequests.h"

#include "RoutingNotifications.h"

namespace QORAPI {

namespace {

uint16_t U16(ReadBuffer& reader)
{
    return static_cast<uint16_t>(reader.ReadShort());
}

} // namespace

RoutingRegisterClientOp::RoutingRegisterClientOp(RoutingConnection* connection,
                                                 const std::wstring& name,
                                                 const std::wstring& password, uint32_t reconnectId,
                                                 uint32_t extraFlags, uint32_t registerFlags,
                                                 uint32_t clientFlags)
    : RoutingOp(connection), mName(name), mPassword(password), mReconnectId(reconnectId),
      mExtraFlags(extraFlags), mRegisterFlags(registerFlags), mClientFlags(clientFlags)
{}

QORStatus RoutingRegisterClientOp::SendRequest()
{
    mRepliesReceived = 0;
    mRepliesExpected = (mRegisterFlags & 0x04) != 0 ? 2 : 1;
    InitSendMsg(52);
    mMsg.AppendWString(mName, 2);
    mMsg.AppendWString(mPassword, 2);
    mMsg.AppendLong(mReconnectId);
    mMsg.AppendLong(mExtraFlags);
    mMsg.AppendLong(mRegisterFlags);
    mMsg.AppendLong(mClientFlags);
    SendMsg();
    return AddOp();
}

QORStatus RoutingRegisterClientOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    QORStatus result = QS_RoutingOp_DontWantReply;
    if (type == 51) {
        result = reader.ReadShort();
        if (result == QS_Success) {
            mClientId = U16(reader);
            reader.ReadWString(mName, 2);
            mReconnectId = reader.ReadLong();
        }
        ++mRepliesReceived;
    } else if ((type == 23 || type == 74) && (mRegisterFlags & 0x14) != 0) {
        RoutingGetClientListOp list(mConnection.get());
        result = list.HandleReply(type, reader);
        mClients = list.mClients;
        ++mRepliesReceived;
    } else {
        return QS_RoutingOp_DontWantReply;
    }
    if (result == QS_Success && mRepliesReceived != mRepliesExpected)
        return QS_RoutingOp_NeedMoreReplies;
    return result;
}

QORStatus RoutingCreateGroupOp::SendRequest()
{
    InitSendMsg(13);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendWString(mName, 2);
    mMsg.AppendWString(mPassword, 2);
    mMsg.AppendShort(mMaxPlayers);
    mMsg.AppendByte(mJoinAfterCreate);
    mMsg.AppendLong(static_cast<uint32_t>(mFlags));
    mMsg.AppendLong(static_cast<uint32_t>(mExtraFlags));
    mMsg.AppendShort(mTrailingWord);
    SendMsg();
    return AddOp();
}

void RoutingCreateGroupOp::AbandonCheck(QORStatus status)
{
    if (status != QS_Success || GetStatus() == QS_Pending || !mLeaveIfAbandoned || !mConnection)
        return;
    mLeaveIfAbandoned = false;
    const SmartPtr<RoutingLeaveGroupOp> leave(new RoutingLeaveGroupOp(mConnection.get()));
    leave->mGroupId = mGroupId;
    leave->RunAsync(kQORNoTimeout);
}

QORStatus RoutingCreateGroupOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type == 12) {
        const QORStatus status = reader.ReadShort();
        if (status == QS_Success) {
            mGroupId = U16(reader);
            reader.ReadWString(mName, 2);
            AbandonCheck(status);
            if (mJoinAfterCreate != 0)
                return QS_RoutingOp_NeedMoreReplies;
        }
        if (reader.BytesLeft() >= 2)
            mTrailingWord = U16(reader);
        return status;
    }
    if (type == 41 && mJoinAfterCreate != 0) {
        const QORStatus status = reader.ReadShort();
        AbandonCheck(status);
        return status;
    }
    return QS_RoutingOp_DontWantReply;
}

QORStatus RoutingJoinGroupOp::SendRequest()
{
    InitSendMsg(42);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendWString(mPassword, 2);
    mMsg.AppendWString(mComment, 2);
    mMsg.AppendByte(mJoinFlags);
    mMsg.AppendByte(mSecondJoinByte);
    SendMsg();
    return AddOp();
}

QORStatus RoutingJoinGroupOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type == 41) {
        const QORStatus status = reader.ReadShort();
        if (U16(reader) != mGroupId)
            return QS_RoutingOp_DontWantReply;
        reader.ReadWString(mComment, 2);
        if (status == QS_RoutingServG2_Pending)
            return QS_RoutingOp_NeedMoreReplies;
        if (status != QS_Success)
            return status;
        return (mJoinFlags & 1) != 0 ? QS_RoutingOp_NeedMoreReplies : QS_Success;
    }
    if (type == 29) {
        RoutingGetMembersOfGroupOp list(mConnection.get());
        list.mGroupId = mGroupId;
        const QORStatus status = list.HandleReply(type, reader);
        if (status == QS_Success)
            mMembers = list.mMembers;
        return status;
    }
    return QS_RoutingOp_DontWantReply;
}

QORStatus RoutingMuteClientOp::SendRequest()
{
    InitSendMsg(46);
    RoutingAppendModeration(mMsg, mGroupId, mMute, mSeconds, mReason, mByUserId, mUserId,
                            mClientId);
    SendMsg();
    return AddOp();
}

QORStatus RoutingGetClientListOp::SendRequest()
{
    mClients.clear();
    InitSendMsg(24);
    if (mExtended)
        mMsg.AppendByte(1);
    SendMsg();
    return AddOp();
}

QORStatus RoutingGetClientListOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type != 23 && type != 74)
        return QS_RoutingOp_DontWantReply;
    mExtended = type == 74;
    const QORStatus status = reader.ReadShort();
    if (status != QS_Success)
        return status;
    const uint16_t count = U16(reader);
    for (uint16_t i = 0; i < count; ++i) {
        SmartPtr<RoutingClientInfo> client = GetNewClientInfo();
        client->mClientId = U16(reader);
        reader.ReadWString(client->mName, 2);
        client->mFlags = RoutingReadLong(reader);
        if (mExtended)
            RoutingClientJoinedServerOp::ParseExClientData(reader, *client);
        mClients[client->mClientId] = client;
    }
    return QS_Success;
}

QORStatus RoutingGetGroupListOp::SendRequest()
{
    mGroups.clear();
    InitSendMsg(26);
    mMsg.AppendShort(mFieldMask);
    mMsg.AppendShort(mGroupSelector);
    SendMsg();
    return AddOp();
}

QORStatus RoutingGetGroupListOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type != 25)
        return QS_RoutingOp_DontWantReply;
    const QORStatus status = reader.ReadShort();
    if (status != QS_Success)
        return status;
    ParseReplyExceptForStatus(reader);
    return QS_Success;
}

SmartPtr<RoutingGroupInfo> RoutingGetGroupListOp::GetNewGroupInfo() const
{
    return RoutingOp::GetNewGroupInfo();
}

SmartPtr<RoutingMemberInfo> RoutingGetGroupListOp::GetNewMemberInfo() const
{
    return RoutingOp::GetNewMemberInfo();
}

void RoutingGetGroupListOp::ParseReplyExceptForStatus(ReadBuffer& reader)
{
    mGroups.clear();
    mFieldMask = U16(reader);
    const uint16_t count = U16(reader);
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t length = U16(reader);
        const uint64_t start = reader.pos();
        SmartPtr<RoutingGroupInfo> group = GetNewGroupInfo();
        group->mGroupId = U16(reader);
        if ((mFieldMask & 0x01) != 0)
            reader.ReadWString(group->mName, 2);
        if ((mFieldMask & 0x02) != 0)
            group->mCaptainId = U16(reader);
        if ((mFieldMask & 0x04) != 0)
            group->mMaxPlayers = U16(reader);
        if ((mFieldMask & 0x08) != 0)
            group->mFlags = RoutingReadLong(reader);
        if ((mFieldMask & 0x10) != 0)
            group->mExtraFlags = RoutingReadLong(reader);
        // The observer count comes before the member count although its bit is the higher one.
        if ((mFieldMask & 0x40) != 0)
            group->mObserverCount = U16(reader);
        if ((mFieldMask & 0x20) != 0)
            group->mMemberCount = U16(reader);
        if ((mFieldMask & 0x80) != 0)
            for (uint16_t m = 0; m < group->mMemberCount; ++m) {
                SmartPtr<RoutingMemberInfo> member = GetNewMemberInfo();
                member->mClientId = U16(reader);
                member->mMemberFlags = reader.ReadByte();
                group->mMembers[member->mClientId] = member;
            }
        RoutingSkipToRecordEnd(reader, start, length);
        mGroups[group->mGroupId] = group;
    }
}

bool RoutingGetGroupListOp::ParseGroupListObj(const uint8_t* bytes, uint64_t length)
{
    ReadBuffer reader(bytes, length);
    try {
        ParseReplyExceptForStatus(reader);
    } catch (const ReadBufferException&) {
        return false;
    }
    return true;
}

QORStatus RoutingGetMembersOfGroupOp::SendRequest()
{
    mMembers.clear();
    InitSendMsg(30);
    mMsg.AppendShort(mGroupId);
    SendMsg();
    return AddOp();
}

QORStatus RoutingGetMembersOfGroupOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type != 29)
        return QS_RoutingOp_DontWantReply;
    const QORStatus status = reader.ReadShort();
    if (U16(reader) != mGroupId)
        return QS_RoutingOp_DontWantReply;
    if (status != QS_Success)
        return status;
    const uint8_t contents = reader.ReadByte();
    mNamesIncluded = (contents & 1) != 0;
    mFlagsIncluded = (contents & 2) != 0;
    mObserverCount = U16(reader);
    const uint16_t count = U16(reader);
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t length = U16(reader);
        const uint64_t start = reader.pos();
        SmartPtr<RoutingMemberInfo> member = GetNewMemberInfo();
        member->mClientId = U16(reader);
        member->mMemberFlags = reader.ReadByte();
        if (contents != 0) {
            member->mClient = GetNewClientInfo();
            member->mClient->mClientId = member->mClientId;
            if (mNamesIncluded)
                reader.ReadWString(member->mClient->mName, 2);
            if (mFlagsIncluded)
                member->mClient->mFlags = RoutingReadLong(reader);
        }
        RoutingSkipToRecordEnd(reader, start, length);
        mMembers[member->mClientId] = member;
    }
    return QS_Success;
}

QORStatus RoutingGetBadUserListOp::SendRequest()
{
    InitSendMsg(22);
    mMsg.AppendByte(static_cast<uint8_t>(mListType));
    mMsg.AppendShort(mGroupId);
    mMsg.AppendByte(mFieldMask);
    SendMsg();
    return AddOp();
}

QORStatus RoutingGetBadUserListOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type != 21)
        return QS_RoutingOp_DontWantReply;
    mUsers.clear();
    const QORStatus status = reader.ReadShort();
    if (status != QS_Success)
        return status;
    mListType = static_cast<int8_t>(reader.ReadByte());
    mGroupId = U16(reader);
    mFieldMask = reader.ReadByte();
    const uint16_t count = U16(reader);
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t length = U16(reader);
        const uint64_t start = reader.pos();
        RoutingBadUser user;
        user.mUserId = static_cast<int32_t>(reader.ReadLong());
        reader.ReadWString(user.mName, 2);
        if ((mFieldMask & 0x01) != 0)
            user.mSecondsLeft = static_cast<int32_t>(reader.ReadLong());
        if ((mFieldMask & 0x02) != 0)
            user.mDetailNumber = static_cast<int32_t>(reader.ReadLong());
        if ((mFieldMask & 0x04) != 0)
            reader.ReadWString(user.mDetailText1, 2);
        if ((mFieldMask & 0x08) != 0)
            reader.ReadWString(user.mDetailText2, 2);
        RoutingSkipToRecordEnd(reader, start, length);
        mUsers.push_back(user);
    }
    return QS_Success;
}

} // namespace QORAPI
