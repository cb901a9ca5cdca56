#include "RoutingOp.h"

#include "RoutingConnection.h"
#include "SocketOps.h"

namespace QORAPI {

namespace {

const char* const kTypeNames[RoutingOp_Max] = {
    "RoutingOp_Undefined",
    "RoutingOp_AbortServerShutdown",
    "RoutingOp_AcceptClient",
    "RoutingOp_BanClient",
    "RoutingOp_BecomeModerator",
    "RoutingOp_CancelJoinGroup",
    "RoutingOp_ClientFlagsChanged",
    "RoutingOp_ClientJoinedGroup",
    "RoutingOp_ClientJoinedServer",
    "RoutingOp_ClientLeftGroup",
    "RoutingOp_ClientLeftServer",
    "RoutingOp_CreateDataObject",
    "RoutingOp_CreateGroup",
    "RoutingOp_DataObjectCreated",
    "RoutingOp_DataObjectDeleted",
    "RoutingOp_DataObjectModified",
    "RoutingOp_DeleteDataObject",
    "RoutingOp_DetectFirewall",
    "RoutingOp_DisconnectClient",
    "RoutingOp_GetBadUserList",
    "RoutingOp_GetClientList",
    "RoutingOp_GetGroupList",
    "RoutingOp_GetMembersOfGroup",
    "RoutingOp_GroupCaptainChanged",
    "RoutingOp_GroupCreated",
    "RoutingOp_GroupDeleted",
    "RoutingOp_GroupFlagsChanged",
    "RoutingOp_GroupInvitation",
    "RoutingOp_GroupJoinAttempt",
    "RoutingOp_GroupMaxPlayersChanged",
    "RoutingOp_GroupMemberCount",
    "RoutingOp_GroupNameChanged",
    "RoutingOp_GroupObserverCount",
    "RoutingOp_InviteClient",
    "RoutingOp_JoinGroup",
    "RoutingOp_LeaveGroup",
    "RoutingOp_MemberFlagsChanged",
    "RoutingOp_ModifyDataObject",
    "RoutingOp_MuteClient",
    "RoutingOp_PeerChat",
    "RoutingOp_PeerData",
    "RoutingOp_ReadDataObject",
    "RoutingOp_RegisterClient",
    "RoutingOp_RelinquishCaptaincy",
    "RoutingOp_SendChat",
    "RoutingOp_SendComplaint",
    "RoutingOp_SendData",
    "RoutingOp_SendServerAlert",
    "RoutingOp_ServerAlert",
    "RoutingOp_ServerShutdownAborted",
    "RoutingOp_ServerShutdownStarted",
    "RoutingOp_SetClientFlags",
    "RoutingOp_SetGroupFlags",
    "RoutingOp_SetGroupMaxPlayers",
    "RoutingOp_SetGroupName",
    "RoutingOp_SetGroupPassword",
    "RoutingOp_StartServerShutdown",
    "RoutingOp_UnsubscribeDataObject",
    "RoutingOp_YouWereBanned",
    "RoutingOp_YouWereMuted",
    "RoutingOp_DerivedServerOp",
};

} // namespace

const char* RoutingOpTypeName(int32_t type)
{
    return type >= 0 && type < RoutingOp_Max ? kTypeNames[type] : "";
}

void RoutingSkipToRecordEnd(ReadBuffer& reader, uint64_t start, uint64_t length)
{
    const uint64_t end = start + length;
    if (reader.pos() > end)
        throw ReadBufferException("Attempt to read past end of buffer.");
    reader.ReadBytes(end - reader.pos());
}

RoutingOp::RoutingOp() : mMsg(0, true) {}

RoutingOp::RoutingOp(RoutingConnection* connection)
    : mConnection(connection),
      mMsg(connection != nullptr ? connection->GetLengthFieldSize() : 0, true)
{}

RoutingOp::~RoutingOp()
{
    mConnection = nullptr;
}

void RoutingOp::RunHook()
{
    if (GetMode() == RunMode_Blocking) {
        Finish(QS_BlockMode_NotSupported);
        return;
    }
    SendRequest();
}

QORStatus RoutingOp::HandleReply(uint8_t /*type*/, ReadBuffer& /*reader*/)
{
    return QS_RoutingOp_DontWantReply;
}

void RoutingOp::InitSendMsg(uint8_t type)
{
    mMsg.Reset();
    mMsg.AppendByte(3);
    mMsg.AppendByte(static_cast<uint8_t>(((mDerived ? 1 : 0) + 7) & 0x0F));
    mMsg.AppendByte(type);
}

QORStatus RoutingOp::SendMsg()
{
    const ConstSmartPtr<ByteBuffer> frame = mMsg.ToByteBuffer();
    if (!mConnection)
        return QS_None;
    mConnection->QueueOp(new SendMsgOp(frame.get()), -1);
    return QS_Success;
}

QORStatus RoutingOp::AddOp()
{
    if (!mConnection)
        return QS_None;
    mConnection->AddOp(this);
    return QS_Success;
}

SmartPtr<RoutingClientInfo> RoutingOp::GetNewClientInfo() const
{
    return mConnection ? mConnection->GetNewClientInfo()
                       : SmartPtr<RoutingClientInfo>(new RoutingClientInfo);
}

SmartPtr<RoutingMemberInfo> RoutingOp::GetNewMemberInfo() const
{
    return mConnection ? mConnection->GetNewMemberInfo()
                       : SmartPtr<RoutingMemberInfo>(new RoutingMemberInfo);
}

SmartPtr<RoutingGroupInfo> RoutingOp::GetNewGroupInfo() const
{
    return mConnection ? mConnection->GetNewGroupInfo()
                       : SmartPtr<RoutingGroupInfo>(new RoutingGroupInfo);
}

RoutingDerivedServerOp::RoutingDerivedServerOp(RoutingConnection* connection)
    : RoutingOp(connection)
{
    mDerived = true;
}

RoutingDerivedServerOp::~RoutingDerivedServerOp()
{
    mMsgData = nullptr;
}

QORStatus RoutingDerivedServerOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    mMsgType = type;
    const uint64_t left = reader.BytesLeft();
    mMsgData = new ByteBuffer(reader.ReadBytes(left), left);
    return QS_Success;
}

} // namespace QORAPI
