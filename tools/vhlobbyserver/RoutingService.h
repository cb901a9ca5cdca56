// Service 7, the routing server (2-byte frames): clients register (ids from 0x0102, reconnect ids
// from 0x78), create and join chat rooms (group flag 0x800: anyone joins at once) and game rooms
// (a password, a player limit, and the captain's decision on every join: the joiner first gets the
// pending status -2541, then a second join reply), leave them (the room goes when its last member
// leaves, except the configuration's standing chat rooms; the captaincy passes to the lowest
// remaining id), keep data objects per room (create, modify, delete, read, subscribe), chat to a
// room or privately, mute and ban with the bad-user list. Replies go back in request order;
// notifications go to the other registered clients: joined and left room, room created and
// deleted, captain changed, data object created, deleted and modified, member count, and chat to
// its recipients.
//
// A connection may first run the type-2 peer authentication through the library's accepting side
// (when the server has peer data); its messages are then decrypted and every message to it
// encrypted with the session. Without a connection: the room list (26, answered by 25) on a
// connection that never registered, and the user-status datagram (72, answered by 73: 1 for a
// user id of a registered client, else 0). With --routing-trace every request body is printed
// ("vhlobbyserver routing received <hex>") after decryption.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AuthCertificate.h"
#include "LobbyServer.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace VHLobby {

class RoutingService : public LobbyService
{
public:
    explicit RoutingService(const QORAPI::AuthPeerData* peerData) : mPeerData(peerData) {}
    ~RoutingService() override;

    const char* Name() const override { return mName; }
    // A second routing server of the same process answers under its own name ("routing2"), so
    // that the directory's entries and the printed ports tell the two apart.
    void SetName(const char* name) { mName = name; }
    int FieldSize() const override { return 2; }
    void OnMessage(const Bytes&, std::vector<Bytes>&) override {}
    void OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                       std::vector<Bytes>& replies) override;
    bool OnDatagram(const Bytes& datagram, Bytes& answer) override;
    void OnClose(const LobbyPeer& peer) override;

    void SetTrace(bool on) { mTrace = on; }
    // A chat room (flag 0x800) that exists from the start, has no captain (0xFFFF) and stays
    // when its last member leaves. A name already standing is not added twice.
    void AddStandingRoom(const std::wstring& name);

private:
    struct Connection;
    struct Client
    {
        std::wstring mName;
        uint16_t mId = 0;
        uint32_t mFlags = 0;
        uint32_t mExtraFlags = 0;
        uint32_t mUserId = 0;
        uint64_t mConnection = 0;
    };
    struct Join
    {
        std::wstring mComment;
        uint8_t mJoinFlags = 0;
    };
    struct Group
    {
        std::wstring mName;
        std::wstring mPassword;
        uint16_t mId = 0;
        uint16_t mCaptain = 0;
        uint16_t mMaxPlayers = 0;
        uint32_t mFlags = 0;
        uint32_t mExtraFlags = 0;
        std::map<uint16_t, uint8_t> mMembers;
        std::map<uint16_t, Join> mPending;
        bool mStanding = false;
    };
    struct DataObject
    {
        uint16_t mLinkId = 0;
        std::string mDataType;
        std::wstring mName;
        Bytes mData;
    };
    struct BadUser
    {
        int32_t mListType = 1;
        uint16_t mGroupId = 0xFFFF;
        std::wstring mName;
        uint32_t mUserId = 0;
        uint32_t mSeconds = 0;
        std::wstring mReason;
    };
    // One call's output: the replies to the sender and the pushes to others.
    struct Out
    {
        std::vector<Bytes>* mReplies = nullptr;
        std::vector<std::pair<uint64_t, Bytes>>* mPush = nullptr;
        uint64_t mSelf = 0;
    };

    void Handshake(Connection& connection, const Bytes& body, std::vector<Bytes>& replies);
    void Request(Connection& connection, QORAPI::ReadBuffer& reader, uint8_t type, Out& out);
    void Register(Connection& connection, QORAPI::ReadBuffer& reader, Out& out);
    void CreateGroup(Client& client, QORAPI::ReadBuffer& reader, Out& out);
    void JoinGroup(Client& client, QORAPI::ReadBuffer& reader, Out& out);
    void AcceptClient(Client& client, QORAPI::ReadBuffer& reader, Out& out);
    void LeaveGroup(Client& client, QORAPI::ReadBuffer& reader, Out& out);
    void Chat(Client& client, QORAPI::ReadBuffer& reader, bool data, Out& out);
    void DataObjectRequest(Client& client, QORAPI::ReadBuffer& reader, uint8_t type, Out& out);
    void Moderate(Client& client, QORAPI::ReadBuffer& reader, bool ban, Out& out);
    void BadUserList(QORAPI::ReadBuffer& reader, Out& out);
    void ClientList(QORAPI::ReadBuffer& reader, Out& out);
    void GroupList(QORAPI::ReadBuffer& reader, Out& out) const;
    void MemberList(QORAPI::ReadBuffer& reader, Out& out);
    // The administration requests: the firewall test (18: the status reply, then 19 with the
    // result of a connection to the client's port on 127.0.0.1 within the wait, at most 2 s),
    // the disconnect request (20, answered by nothing), and the captain's changes of a group
    // (53 captaincy, 62 player limit, 63 name, 64 password); false for another request.
    bool AdminRequest(Client& client, QORAPI::ReadBuffer& reader, uint8_t type, Out& out);

    // Adds a member, answers the join and tells the others.
    void AddMember(Group& group, Client& client, uint8_t joinFlags, const std::wstring& comment,
                   Out& out, bool toJoiner);
    // Removes a member and tells the others; deletes a room left empty.
    void RemoveMember(uint16_t groupId, uint16_t clientId, Out& out);
    void MemberListReply(const Group& group, QORAPI::WriteBuffer& message) const;
    // A client's id, name and flags, with its user id as extended data when asked.
    static void AppendClient(QORAPI::WriteBuffer& message, const Client& client, bool extended);
    void ClientListReply(bool extended, QORAPI::WriteBuffer& message) const;
    // A message to one client, encrypted for its connection.
    void Send(const Client& client, QORAPI::WriteBuffer& message, Out& out);
    void SendToOthers(uint16_t except, QORAPI::WriteBuffer& message, Out& out);
    void Reply(Connection& connection, QORAPI::WriteBuffer& message, Out& out);
    void StatusReply(Connection& connection, int16_t status, Out& out);
    Bytes Seal(Connection& connection, QORAPI::WriteBuffer& message);
    bool IsMuted(const Client& client, uint16_t groupId) const;
    // The group when the client is its captain; null after the refusing status reply.
    Group* CaptainsGroup(Connection& connection, const Client& client, uint16_t groupId, Out& out);

    QORAPI::ConstSmartPtr<QORAPI::AuthPeerData> mPeerData;
    std::map<uint64_t, std::shared_ptr<Connection>> mConnections;
    std::map<uint16_t, Client> mClients;
    std::map<uint16_t, Group> mGroups;
    std::vector<DataObject> mDataObjects;
    std::vector<BadUser> mBadUsers;
    uint16_t mNextClient = 0x0102;
    uint32_t mNextReconnect = 0x78;
    uint16_t mNextGroup = 1;
    bool mTrace = false;
    const char* mName = "routing";
};

} // namespace VHLobby
