#include "RoutingRequests.h"

namespace QORAPI {

QORStatus RoutingStatusReplyOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type != kRoutingStatusReply)
        return QS_RoutingOp_DontWantReply;
    return reader.ReadShort();
}

void RoutingAppendRecipients(WriteBuffer& out, const std::vector<uint16_t>& recipients)
{
    out.AppendShort(static_cast<uint16_t>(recipients.size()));
    for (const uint16_t id : recipients)
        out.AppendShort(id);
}

void RoutingAppendModeration(WriteBuffer& out, uint16_t groupId, bool on, uint64_t seconds,
                             const std::wstring& reason, bool byUserId, uint64_t userId,
                             uint16_t clientId)
{
    out.AppendShort(groupId);
    out.AppendBool(on);
    out.AppendLong(static_cast<uint32_t>(seconds));
    out.AppendWString(reason, 2);
    if (byUserId) {
        out.AppendByte(2);
        out.AppendLong(static_cast<uint32_t>(userId));
    } else {
        out.AppendByte(1);
        out.AppendShort(clientId);
    }
}

QORStatus RoutingAbortServerShutdownOp::SendRequest()
{
    InitSendMsg(1);
    SendMsg();
    return AddOp();
}

QORStatus RoutingAcceptClientOp::SendRequest()
{
    InitSendMsg(2);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendShort(mClientId);
    mMsg.AppendBool(mAccept);
    mMsg.AppendWString(mComment, 2);
    SendMsg();
    return AddOp();
}

QORStatus RoutingBanClientOp::SendRequest()
{
    InitSendMsg(3);
    RoutingAppendModeration(mMsg, mGroupId, mBan, mSeconds, mReason, mByUserId, mUserId, mClientId);
    SendMsg();
    return AddOp();
}

QORStatus RoutingBecomeModeratorOp::SendRequest()
{
    InitSendMsg(4);
    mMsg.AppendBool(mOn);
    SendMsg();
    return AddOp();
}

QORStatus RoutingCancelJoinGroupOp::SendRequest()
{
    InitSendMsg(5);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendBool(mFlag);
    SendMsg();
    return AddOp();
}

QORStatus RoutingCreateDataObjectOp::SendRequest()
{
    InitSendMsg(11);
    mMsg.AppendByte(mFlags);
    mMsg.AppendShort(mLinkId);
    mMsg.AppendString(mDataType, 1);
    mMsg.AppendWString(mName, 1);
    mMsg.AppendBuffer(mData, 2);
    SendMsg();
    return AddOp();
}

QORStatus RoutingDeleteDataObjectOp::SendRequest()
{
    InitSendMsg(17);
    mMsg.AppendShort(mLinkId);
    mMsg.AppendString(mDataType, 1);
    mMsg.AppendWString(mName, 1);
    SendMsg();
    return AddOp();
}

QORStatus RoutingInviteClientOp::SendRequest()
{
    InitSendMsg(40);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendShort(mClientId);
    mMsg.AppendBool(mInvite);
    mMsg.AppendWString(mComment, 2);
    SendMsg();
    return AddOp();
}

QORStatus RoutingLeaveGroupOp::SendRequest()
{
    InitSendMsg(43);
    mMsg.AppendShort(mGroupId);
    SendMsg();
    return AddOp();
}

QORStatus RoutingModifyDataObjectOp::SendRequest()
{
    InitSendMsg(45);
    mMsg.AppendShort(mLinkId);
    mMsg.AppendString(mDataType, 1);
    mMsg.AppendWString(mName, 1);
    mMsg.AppendShort(mValue);
    mMsg.AppendBool(mFlag);
    mMsg.AppendBuffer(mData, 2);
    SendMsg();
    return AddOp();
}

QORStatus RoutingReadDataObjectOp::SendRequest()
{
    mDataObjects.clear();
    InitSendMsg(mSubscribe ? 67 : 50);
    mMsg.AppendShort(mLinkId);
    mMsg.AppendString(mDataType, 1);
    mMsg.AppendByte(mFlags);
    SendMsg();
    return AddOp();
}

QORStatus RoutingReadDataObjectOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type != 49)
        return QS_RoutingOp_DontWantReply;
    const QORStatus status = reader.ReadShort();
    if (status != QS_Success)
        return status;
    const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
    for (uint16_t i = 0; i < count; ++i) {
        SmartPtr<RoutingDataObject> object(new RoutingDataObject);
        object->mLinkId = static_cast<uint16_t>(reader.ReadShort());
        reader.ReadString(object->mDataType, 1);
        reader.ReadWString(object->mName, 1);
        object->mData = reader.ReadBuf(2);
        mDataObjects.push_back(object);
    }
    return QS_Success;
}

QORStatus RoutingSendChatOp::SendRequest()
{
    InitSendMsg(54);
    mMsg.AppendShort(mFlags);
    mMsg.AppendWString(mText, 2);
    RoutingAppendRecipients(mMsg, mRecipients);
    SendMsg();
    return (mFlags & 1) != 0 ? AddOp() : QS_Success;
}

QORStatus RoutingSendDataOp::SendRequest()
{
    InitSendMsg(55);
    mMsg.AppendByte(mFlags);
    mMsg.AppendBuffer(mData, 2);
    RoutingAppendRecipients(mMsg, mRecipients);
    SendMsg();
    return (mFlags & 1) != 0 ? AddOp() : QS_Success;
}

QORStatus RoutingSendServerAlertOp::SendRequest()
{
    InitSendMsg(56);
    mMsg.AppendWString(mText, 2);
    RoutingAppendRecipients(mMsg, mRecipients);
    SendMsg();
    return AddOp();
}

QORStatus RoutingSetClientFlagsOp::SendRequest()
{
    InitSendMsg(60);
    mMsg.AppendLong(static_cast<uint32_t>(mExtraMask));
    mMsg.AppendLong(static_cast<uint32_t>(mExtraValue));
    mMsg.AppendLong(mMask);
    mMsg.AppendLong(static_cast<uint32_t>(mValue));
    SendMsg();
    return AddOp();
}

QORStatus RoutingSetGroupFlagsOp::SendRequest()
{
    InitSendMsg(61);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendLong(static_cast<uint32_t>(mMask));
    mMsg.AppendLong(static_cast<uint32_t>(mValue));
    mMsg.AppendLong(static_cast<uint32_t>(mExtraMask));
    mMsg.AppendLong(static_cast<uint32_t>(mExtraValue));
    SendMsg();
    return AddOp();
}

QORStatus RoutingStartServerShutdownOp::SendRequest()
{
    InitSendMsg(65);
    mMsg.AppendWString(mText, 2);
    mMsg.AppendLong(static_cast<uint32_t>(mSeconds));
    SendMsg();
    return AddOp();
}

QORStatus RoutingUnsubscribeDataObjectOp::SendRequest()
{
    InitSendMsg(68);
    mMsg.AppendShort(mLinkId);
    mMsg.AppendString(mDataType, 1);
    mMsg.AppendByte(mFlags);
    SendMsg();
    return AddOp();
}

} // namespace QORAPI
