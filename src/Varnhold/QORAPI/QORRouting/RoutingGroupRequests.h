// The routing requests that register the user, create, join and list groups, list the server's
// clients and a group's members, mute, and list banned or muted users. Several take more than one
// reply, or decline replies that belong to another group; their records are read by the caller
// once the operation has finished with 0.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "RoutingConnection.h"
#include "RoutingRequests.h"

namespace QORAPI {

class RoutingRegisterClientOp : public RoutingOp
{
public:
    explicit RoutingRegisterClientOp(RoutingConnection* connection) : RoutingOp(connection) {}
    RoutingRegisterClientOp(RoutingConnection* connection, const std::wstring& name,
                            const std::wstring& password, uint32_t reconnectId, uint32_t extraFlags,
                            uint32_t registerFlags, uint32_t clientFlags);
    QORStatus SendRequest() override;
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_RegisterClient; }

    std::wstring mName;
    std::wstring mPassword;
    uint32_t mReconnectId = 0;
    uint32_t mExtraFlags = 0;
    uint32_t mRegisterFlags = 0;
    uint32_t mClientFlags = 0;
    uint16_t mClientId = 0;
    RoutingClientMap mClients;
    int32_t mRepliesReceived = 0;
    int32_t mRepliesExpected = 1;
};

class RoutingCreateGroupOp : public RoutingOp
{
public:
    using RoutingOp::RoutingOp;
    QORStatus SendRequest() override;
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_CreateGroup; }

    uint16_t mGroupId = 0xFFFF;
    uint16_t mTrailingWord = 0xFFFF;
    std::wstring mName;
    std::wstring mPassword;
    uint16_t mMaxPlayers = 0;
    uint8_t mJoinAfterCreate = 0;
    uint64_t mFlags = 0;
    uint64_t mExtraFlags = 0;
    bool mLeaveIfAbandoned = false;

private:
    void AbandonCheck(QORStatus status);
};

class RoutingJoinGroupOp : public RoutingOp
{
public:
    using RoutingOp::RoutingOp;
    QORStatus SendRequest() override;
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_JoinGroup; }

    uint16_t mGroupId = 0;
    std::wstring mPassword;
    std::wstring mComment;
    uint8_t mJoinFlags = 0;
    uint8_t mSecondJoinByte = 0;
    RoutingMemberMap mMembers;
};

class RoutingMuteClientOp : public RoutingStatusReplyOp
{
public:
    using RoutingStatusReplyOp::RoutingStatusReplyOp;
    QORStatus SendRequest() override;
    RoutingOpType GetType() const override { return RoutingOp_MuteClient; }
    uint16_t mGroupId = 0xFFFF;
    bool mMute = true;
    uint64_t mSeconds = 0;
    std::wstring mReason;
    bool mByUserId = true;
    uint64_t mUserId = 0;
    uint16_t mClientId = 0;
};

class RoutingGetClientListOp : public RoutingOp
{
public:
    using RoutingOp::RoutingOp;
    QORStatus SendRequest() override;
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_GetClientList; }

    RoutingClientMap mClients;
    bool mExtended = false;
};

class RoutingGetGroupListOp : public RoutingOp
{
public:
    using RoutingOp::RoutingOp;
    QORStatus SendRequest() override;
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_GetGroupList; }

    // The group list body after the status: field mask, count, group records.
    void ParseReplyExceptForStatus(ReadBuffer& reader);
    // The same from a plain byte range; false when it ends before the body does.
    bool ParseGroupListObj(const uint8_t* bytes, uint64_t length);
    SmartPtr<RoutingGroupInfo> GetNewGroupInfo() const;
    SmartPtr<RoutingMemberInfo> GetNewMemberInfo() const;

    uint16_t mFieldMask = 0;
    uint16_t mGroupSelector = 0xFFFF;
    RoutingGroupMap mGroups;
};

class RoutingGetMembersOfGroupOp : public RoutingOp
{
public:
    using RoutingOp::RoutingOp;
    QORStatus SendRequest() override;
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_GetMembersOfGroup; }

    uint16_t mGroupId = 0;
    uint16_t mObserverCount = 0;
    bool mNamesIncluded = false;
    bool mFlagsIncluded = false;
    RoutingMemberMap mMembers;
};

struct RoutingBadUser
{
    std::wstring mName;
    int64_t mUserId = 0;
    int64_t mSecondsLeft = 0;
    int64_t mDetailNumber = 0;
    std::wstring mDetailText1;
    std::wstring mDetailText2;
};

class RoutingGetBadUserListOp : public RoutingOp
{
public:
    using RoutingOp::RoutingOp;
    QORStatus SendRequest() override;
    QORStatus HandleReply(uint8_t type, ReadBuffer& reader) override;
    RoutingOpType GetType() const override { return RoutingOp_GetBadUserList; }

    int32_t mListType = RoutingBadUserList_Banned;
    uint16_t mGroupId = 0xFFFF;
    uint8_t mFieldMask = 0;
    std::list<RoutingBadUser> mUsers;
};

} // namespace QORAPI
