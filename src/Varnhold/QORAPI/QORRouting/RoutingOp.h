// The base of every operation on a routing connection: requests build their message in their own
// buffer behind the routing header (u8 3, u8 service 7 or 8 for a derived server, u8 message type),
// queue it on the connection and wait in its pending list; notifications are made by the
// connection for a message the server sent on its own and only read it. The records of the
// server's clients, memberships and groups are made through the connection's factories, so that a
// derived connection may hand out subclasses.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "AsyncOp.h"
#include "ByteBuffer.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

class RoutingConnection;

// The kinds of routing operations, in the alphabetical order of their names, the derived-server
// operation last; the index of the connection's completion table. Not the wire's message types.
enum RoutingOpType : int32_t
{
    RoutingOp_Undefined = 0,
    RoutingOp_AbortServerShutdown,
    RoutingOp_AcceptClient,
    RoutingOp_BanClient,
    RoutingOp_BecomeModerator,
    RoutingOp_CancelJoinGroup,
    RoutingOp_ClientFlagsChanged,
    RoutingOp_ClientJoinedGroup,
    RoutingOp_ClientJoinedServer,
    RoutingOp_ClientLeftGroup,
    RoutingOp_ClientLeftServer,
    RoutingOp_CreateDataObject,
    RoutingOp_CreateGroup,
    RoutingOp_DataObjectCreated,
    RoutingOp_DataObjectDeleted,
    RoutingOp_DataObjectModified,
    RoutingOp_DeleteDataObject,
    RoutingOp_DetectFirewall,
    RoutingOp_DisconnectClient,
    RoutingOp_GetBadUserList,
    RoutingOp_GetClientList,
    RoutingOp_GetGroupList,
    RoutingOp_GetMembersOfGroup,
    RoutingOp_GroupCaptainChanged,
    RoutingOp_GroupCreated,
    RoutingOp_GroupDeleted,
    RoutingOp_GroupFlagsChanged,
    RoutingOp_GroupInvitation,
    RoutingOp_GroupJoinAttempt,
    RoutingOp_GroupMaxPlayersChanged,
    RoutingOp_GroupMemberCount,
    RoutingOp_GroupNameChanged,
    RoutingOp_GroupObserverCount,
    RoutingOp_InviteClient,
    RoutingOp_JoinGroup,
    RoutingOp_LeaveGroup,
    RoutingOp_MemberFlagsChanged,
    RoutingOp_ModifyDataObject,
    RoutingOp_MuteClient,
    RoutingOp_PeerChat,
    RoutingOp_PeerData,
    RoutingOp_ReadDataObject,
    RoutingOp_RegisterClient,
    RoutingOp_RelinquishCaptaincy,
    RoutingOp_SendChat,
    RoutingOp_SendComplaint,
    RoutingOp_SendData,
    RoutingOp_SendServerAlert,
    RoutingOp_ServerAlert,
    RoutingOp_ServerShutdownAborted,
    RoutingOp_ServerShutdownStarted,
    RoutingOp_SetClientFlags,
    RoutingOp_SetGroupFlags,
    RoutingOp_SetGroupMaxPlayers,
    RoutingOp_SetGroupName,
    RoutingOp_SetGroupPassword,
    RoutingOp_StartServerShutdown,
    RoutingOp_UnsubscribeDataObject,
    RoutingOp_YouWereBanned,
    RoutingOp_YouWereMuted,
    RoutingOp_DerivedServerOp,
    RoutingOp_Max,
};

// "RoutingOp_..." for a type, "" outside the range.
const char* RoutingOpTypeName(int32_t type);

// A 32-bit wire value held in 64 bits, sign-extended.
inline uint64_t RoutingWide32(uint32_t value)
{
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(value)));
}

struct RoutingClientInfo : public RefCount
{
    std::wstring mName;
    uint16_t mClientId = 0;
    uint64_t mFlags = 0;
    uint64_t mUserId = 0;
};

struct RoutingMemberInfo : public RefCount
{
    uint16_t mClientId = 0;
    uint8_t mMemberFlags = 0;
    SmartPtr<RoutingClientInfo> mClient;
};

typedef std::map<uint16_t, SmartPtr<RoutingClientInfo>> RoutingClientMap;
typedef std::map<uint16_t, SmartPtr<RoutingMemberInfo>> RoutingMemberMap;

struct RoutingGroupInfo : public RefCount
{
    std::wstring mName;
    uint16_t mGroupId = 0;
    uint16_t mCaptainId = 0;
    uint16_t mMaxPlayers = 0;
    uint64_t mFlags = 0;
    uint64_t mExtraFlags = 0;
    uint16_t mObserverCount = 0;
    uint16_t mMemberCount = 0;
    RoutingMemberMap mMembers;
};

typedef std::map<uint16_t, SmartPtr<RoutingGroupInfo>> RoutingGroupMap;

class RoutingOp : public AsyncOp
{
public:
    RoutingOp();
    explicit RoutingOp(RoutingConnection* connection);
    ~RoutingOp() override;

    // Builds and queues the request and enters it in the pending list; the base sends nothing.
    virtual QORStatus SendRequest() { return QS_Success; }
    // QS_RoutingOp_DontWantReply: not this op's; QS_RoutingOp_NeedMoreReplies: taken, more to
    // come; anything else finishes the op with that status.
    virtual QORStatus HandleReply(uint8_t type, ReadBuffer& reader);
    virtual RoutingOpType GetType() const { return RoutingOp_Undefined; }

    void InitSendMsg(uint8_t type);
    QORStatus SendMsg();
    QORStatus AddOp();

    SmartPtr<RoutingClientInfo> GetNewClientInfo() const;
    SmartPtr<RoutingMemberInfo> GetNewMemberInfo() const;
    SmartPtr<RoutingGroupInfo> GetNewGroupInfo() const;

    const SmartPtr<RoutingConnection>& GetConnection() const { return mConnection; }
    bool IsDerived() const { return mDerived; }
    const WriteBuffer& GetMsg() const { return mMsg; }

protected:
    void RunHook() override;

    SmartPtr<RoutingConnection> mConnection;
    WriteBuffer mMsg;
    bool mDerived = false;
};

// A message of a derived server (service byte other than 7): its type and the bytes after the
// header. It takes every message offered to it.
class RoutingDerivedServerOp : public RoutingOp
{
public:
    explicit RoutingDerivedServerOp(RoutingConnection* connection);
    ~RoutingDerivedServerOp() override;

    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_DerivedServerOp; }

    uint8_t mMsgType = 0;
    ConstSmartPtr<ByteBuffer> mMsgData;
};

// Reading helpers of the routing records: a u32 field sign-extended to 64 bits, and the move to
// the end of a record of a given length that began at a position (throws when the fields already
// ran past it).
inline uint64_t RoutingReadLong(ReadBuffer& reader)
{
    return RoutingWide32(reader.ReadLong());
}
void RoutingSkipToRecordEnd(ReadBuffer& reader, uint64_t start, uint64_t length);

} // namespace QORAPI
