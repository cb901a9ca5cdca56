// The operations of the routing server's notifications: never sent, each reads the fields of its
// own message type in HandleReply and is completed through the connection's completion table.
// 32-bit values are held in 64 bits, sign-extended from the wire.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RoutingOp.h"

namespace QORAPI {

// A notification of one message type: declines every other type, reads its fields otherwise.
class RoutingNotificationOp : public RoutingOp
{
public:
    RoutingNotificationOp(RoutingConnection* connection, uint8_t msgType)
        : RoutingOp(connection), mMsgType(msgType)
    {}
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    uint8_t GetMsgType() const { return mMsgType; }

protected:
    virtual void ReadFields(ReadBuffer& reader) = 0;

private:
    uint8_t mMsgType;
};

// The notification operation of a message type, null for a type that has none.
SmartPtr<RoutingOp> RoutingMakeNotification(RoutingConnection* connection, uint8_t type);

#define VH_ROUTING_NOTIFICATION(Name, MsgType, OpType)                                             \
public:                                                                                            \
    explicit Name(RoutingConnection* connection) : RoutingNotificationOp(connection, MsgType) {}   \
    RoutingOpType GetType() const override                                                         \
    {                                                                                              \
        return OpType;                                                                             \
    }                                                                                              \
    static constexpr uint8_t kMsgType = MsgType;                                                   \
                                                                                                   \
protected:                                                                                         \
    void ReadFields(ReadBuffer& reader) override;                                                  \
                                                                                                   \
public:

class RoutingClientFlagsChangedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingClientFlagsChangedOp, 6, RoutingOp_ClientFlagsChanged)
    uint16_t mClientId = 0;
    uint64_t mClientFlags = 0;
};

class RoutingClientJoinedGroupOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingClientJoinedGroupOp, 7, RoutingOp_ClientJoinedGroup)
    uint8_t mContents = 0;
    uint16_t mGroupId = 0;
    uint16_t mClientId = 0;
    uint8_t mMemberFlags = 0;
    std::wstring mClientName;
    uint64_t mClientFlags = 0;
    bool mHasClientFlags = false;
};

class RoutingClientJoinedServerOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingClientJoinedServerOp, 8, RoutingOp_ClientJoinedServer)
    // The extended client data: a count, then entries of kind and length; kind 1 of length 4 is
    // the user id, every other entry is skipped by its length.
    static void ParseExClientData(ReadBuffer& reader, RoutingClientInfo& client);
    SmartPtr<RoutingClientInfo> mClient;
};

class RoutingClientLeftGroupOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingClientLeftGroupOp, 9, RoutingOp_ClientLeftGroup)
    uint16_t mGroupId = 0;
    uint16_t mClientId = 0;
};

class RoutingClientLeftServerOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingClientLeftServerOp, 10, RoutingOp_ClientLeftServer)
    uint16_t mClientId = 0;
};

class RoutingDataObjectCreatedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingDataObjectCreatedOp, 14, RoutingOp_DataObjectCreated)
    uint16_t mLinkId = 0;
    std::string mDataType;
    std::wstring mName;
    ConstSmartPtr<ByteBuffer> mData;
};

class RoutingDataObjectDeletedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingDataObjectDeletedOp, 15, RoutingOp_DataObjectDeleted)
    uint16_t mLinkId = 0;
    std::string mDataType;
    std::wstring mName;
};

class RoutingDataObjectModifiedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingDataObjectModifiedOp, 16, RoutingOp_DataObjectModified)
    uint16_t mLinkId = 0;
    std::string mDataType;
    std::wstring mName;
    uint16_t mValue = 0;
    uint8_t mFlag = 0;
    ConstSmartPtr<ByteBuffer> mData;
};

class RoutingGroupCaptainChangedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupCaptainChangedOp, 31, RoutingOp_GroupCaptainChanged)
    uint16_t mGroupId = 0;
    uint16_t mCaptainId = 0;
};

class RoutingGroupCreatedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupCreatedOp, 32, RoutingOp_GroupCreated)
    // A group record from the connection's factory with this notification's fields.
    SmartPtr<RoutingGroupInfo> GetGroupInfo() const;
    uint16_t mGroupId = 0;
    std::wstring mGroupName;
    uint16_t mMaxPlayers = 0;
    uint64_t mGroupFlags = 0;
    uint64_t mExtraGroupFlags = 0;
};

class RoutingGroupDeletedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupDeletedOp, 33, RoutingOp_GroupDeleted)
    uint16_t mGroupId = 0;
};

class RoutingGroupFlagsChangedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupFlagsChangedOp, 34, RoutingOp_GroupFlagsChanged)
    uint16_t mGroupId = 0;
    uint64_t mGroupFlags = 0;
    uint64_t mExtraGroupFlags = 0;
};

class RoutingGroupInvitationOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupInvitationOp, 35, RoutingOp_GroupInvitation)
    uint16_t mGroupId = 0;
    uint16_t mInvitingClientId = 0;
    bool mInvited = false;
    std::wstring mComment;
};

class RoutingGroupJoinAttemptOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupJoinAttemptOp, 36, RoutingOp_GroupJoinAttempt)
    uint16_t mClientId = 0;
    uint16_t mGroupId = 0;
    std::wstring mComment;
    uint8_t mJoinFlags = 0;
};

class RoutingGroupMaxPlayersChangedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupMaxPlayersChangedOp, 37, RoutingOp_GroupMaxPlayersChanged)
    uint16_t mGroupId = 0;
    uint16_t mMaxPlayers = 0;
};

class RoutingGroupNameChangedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupNameChangedOp, 38, RoutingOp_GroupNameChanged)
    uint16_t mGroupId = 0;
    std::wstring mGroupName;
};

class RoutingGroupObserverCountOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupObserverCountOp, 39, RoutingOp_GroupObserverCount)
    uint16_t mGroupId = 0;
    uint16_t mObserverCount = 0;
};

class RoutingMemberFlagsChangedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingMemberFlagsChangedOp, 44, RoutingOp_MemberFlagsChanged)
    uint16_t mGroupId = 0;
    uint16_t mClientId = 0;
    uint8_t mMemberFlags = 0;
};

class RoutingPeerChatOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingPeerChatOp, 47, RoutingOp_PeerChat)
    uint16_t mSenderId = 0;
    uint16_t mChatFlags = 0;
    std::wstring mText;
    std::vector<uint16_t> mRecipients;
};

class RoutingPeerDataOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingPeerDataOp, 48, RoutingOp_PeerData)
    uint16_t mSenderId = 0;
    ConstSmartPtr<ByteBuffer> mData;
};

class RoutingServerAlertOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingServerAlertOp, 57, RoutingOp_ServerAlert)
    std::wstring mText;
};

class RoutingServerShutdownAbortedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingServerShutdownAbortedOp, 58, RoutingOp_ServerShutdownAborted)
};

class RoutingServerShutdownStartedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingServerShutdownStartedOp, 59, RoutingOp_ServerShutdownStarted)
    std::wstring mText;
    uint64_t mSeconds = 0;
};

class RoutingYouWereBannedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingYouWereBannedOp, 69, RoutingOp_YouWereBanned)
    uint16_t mGroupId = 0;
    bool mBanned = false;
    std::wstring mReason;
    uint64_t mSeconds = 0;
};

class RoutingYouWereMutedOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingYouWereMutedOp, 70, RoutingOp_YouWereMuted)
    uint16_t mGroupId = 0;
    bool mMuted = false;
    std::wstring mReason;
    uint64_t mSeconds = 0;
};

class RoutingGroupMemberCountOp : public RoutingNotificationOp
{
    VH_ROUTING_NOTIFICATION(RoutingGroupMemberCountOp, 71, RoutingOp_GroupMemberCount)
    uint16_t mGroupId = 0;
    uint16_t mMemberCount = 0;
};

#undef VH_ROUTING_NOTIFICATION

} // namespace QORAPI
