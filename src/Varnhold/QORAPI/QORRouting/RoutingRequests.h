// The routing requests that send one message and take one reply: leaving and cancelling joins,
// accepting and inviting clients, group and client flags, chat and data to chosen recipients,
// server alerts and shut-down, moderation, bans and the group data objects. Most are answered by
// the status reply (type 66, one s16 status); chat and data wait for it only when their flags ask
// (bit 0). 32-bit fields are held in 64 bits and sent as their low 32 bits.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "RoutingOp.h"

namespace QORAPI {

constexpr uint8_t kRoutingStatusReply = 66;

// A request answered by the status reply.
class RoutingStatusReplyOp : public RoutingOp
{
public:
    explicit RoutingStatusReplyOp(RoutingConnection* connection) : RoutingOp(connection) {}
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
};

// Writes a recipient list: u16 count, then the ids.
void RoutingAppendRecipients(WriteBuffer& out, const std::vector<uint16_t>& recipients);
// Writes the fields of a ban or a mute: group id, on, seconds, reason, then the target (byte 2
// and the u32 user id, or byte 1 and the u16 client id).
void RoutingAppendModeration(WriteBuffer& out, uint16_t groupId, bool on, uint64_t seconds,
                             const std::wstring& reason, bool byUserId, uint64_t userId,
                             uint16_t clientId);

class RoutingAbortServerShutdownOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_AbortServerShutdown; }
};

class RoutingAcceptClientOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_AcceptClient; }
    uint16_t mGroupId = 0;
    uint16_t mClientId = 0;
    bool mAccept = false;
    std::wstring mComment;
};

class RoutingBanClientOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_BanClient; }
    uint16_t mGroupId = 0xFFFF;
    bool mBan = true;
    uint64_t mSeconds = 0;
    std::wstring mReason;
    bool mByUserId = true;
    uint64_t mUserId = 0;
    uint16_t mClientId = 0;
};

class RoutingBecomeModeratorOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_BecomeModerator; }
    bool mOn = false;
};

class RoutingCancelJoinGroupOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_CancelJoinGroup; }
    uint16_t mGroupId = 0;
    bool mFlag = false;
};

class RoutingCreateDataObjectOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_CreateDataObject; }
    uint8_t mFlags = 0;
    uint16_t mLinkId = 0;
    std::string mDataType;
    std::wstring mName;
    ConstSmartPtr<ByteBuffer> mData;
};

class RoutingDeleteDataObjectOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_DeleteDataObject; }
    uint16_t mLinkId = 0;
    std::string mDataType;
    std::wstring mName;
};

class RoutingInviteClientOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_InviteClient; }
    uint16_t mGroupId = 0;
    uint16_t mClientId = 0;
    bool mInvite = false;
    std::wstring mComment;
};

class RoutingLeaveGroupOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_LeaveGroup; }
    uint16_t mGroupId = 0;
};

class RoutingModifyDataObjectOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_ModifyDataObject; }
    uint16_t mLinkId = 0;
    std::string mDataType;
    std::wstring mName;
    uint16_t mValue = 0;
    bool mFlag = false;
    ConstSmartPtr<ByteBuffer> mData;
};

// One data object of a read.
struct RoutingDataObject : public RefCount
{
    uint16_t mLinkId = 0;
    std::string mDataType;
    std::wstring mName;
    ConstSmartPtr<ByteBuffer> mData;
};

class RoutingReadDataObjectOp : public RoutingOp
{
public:
    using RoutingOp::RoutingOp;
    QORStatus SendRequest() override;
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_ReadDataObject; }
    uint16_t mLinkId = 0;
    std::string mDataType;
    uint8_t mFlags = 0;
    // Not sent: asks with message type 67 instead of 50.
    bool mSubscribe = false;
    std::list<SmartPtr<RoutingDataObject>> mDataObjects;
};

class RoutingSendChatOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_SendChat; }
    uint16_t mFlags = 0;
    std::wstring mText;
    std::vector<uint16_t> mRecipients;
};

class RoutingSendDataOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_SendData; }
    uint8_t mFlags = 0;
    ConstSmartPtr<ByteBuffer> mData;
    std::vector<uint16_t> mRecipients;
};

class RoutingSendServerAlertOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_SendServerAlert; }
    std::wstring mText;
    std::vector<uint16_t> mRecipients;
};

class RoutingSetClientFlagsOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_SetClientFlags; }
    // Only the low 16 bits of the mask are kept; it is sent widened to 32.
    uint16_t mMask = 0;
    uint64_t mValue = 0;
    uint64_t mExtraMask = 0;
    uint64_t mExtraValue = 0;
};

class RoutingSetGroupFlagsOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_SetGroupFlags; }
    uint16_t mGroupId = 0;
    uint64_t mMask = 0;
    uint64_t mValue = 0;
    uint64_t mExtraMask = 0;
    uint64_t mExtraValue = 0;
};

class RoutingStartServerShutdownOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_StartServerShutdown; }
    std::wstring mText;
    uint64_t mSeconds = 0;
};

class RoutingUnsubscribeDataObjectOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_UnsubscribeDataObject; }
    uint16_t mLinkId = 0;
    std::string mDataType;
    uint8_t mFlags = 0;
};

} // namespace QORAPI
