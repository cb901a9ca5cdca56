/*
 * Keeps the rooms, registered clients, data objects and ban and mute lists of a chat and game
 * routing service, and answers its binary requests. A message enters at OnPeerMessage, which runs
 * the handshake or decrypts, strips the three header bytes and passes the rest to Request, which
 * picks a handler by message type. Handlers answer the sender through Reply or StatusReply and
 * tell other clients through Send and SendToOthers, which seal each message with the session of
 * the connection it goes to. Registration must come before everything but the handshake and the
 * group list, and OnClose undoes what a connection left in the shared maps.
 */
#include "RoutingService.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>

#include "PeerAuthClient.h"
#include "PeerAuthServer.h"
#include "PlatSocket.h"
#include "QORStatus.h"

using namespace QORAPI;

namespace VHLobby {

namespace {

// Width in bytes of the length field in front of a framed message. Handshake and Seal cut this
// many bytes off what the library returns, because replies and pushes are handed over as bodies
// and framed later.
constexpr uint8_t kFieldSize = 2;
// Room flag that lets JoinGroup admit a client at once instead of asking the captain.
constexpr uint32_t kChatRoom = 0x800;
// Bit in a client's flags. Register and request 60 mask it out of what the client sends; request 4
// sets or clears it.
constexpr uint32_t kModerator = 1;

// Statuses of the routing server.
constexpr int16_t kBlankName = -2500;
constexpr int16_t kCaptainRejected = -2501;
constexpr int16_t kAlreadyBanned = -2502;
constexpr int16_t kClientExists = -2503;
constexpr int16_t kAlreadyInGroup = -2504;
constexpr int16_t kAlreadyMuted = -2505;
constexpr int16_t kAlreadyRegistered = -2506;
constexpr int16_t kClientBanned = -2507;
constexpr int16_t kNoSuchClient = -2508;
constexpr int16_t kNotBanned = -2509;
constexpr int16_t kNotInGroup = -2510;
constexpr int16_t kNotMuted = -2512;
constexpr int16_t kNotPermitted = -2513;
constexpr int16_t kDuplicateObject = -2515;
constexpr int16_t kGroupExists = -2517;
constexpr int16_t kNoSuchGroup = -2520;
constexpr int16_t kGroupFull = -2521;
constexpr int16_t kBadContent = -2523;
constexpr int16_t kBadPassword = -2524;
constexpr int16_t kMustBeAdmin = -2527;
constexpr int16_t kMustBeCaptain = -2529;
constexpr int16_t kMustBeCaptainOrModerator = -2530;
constexpr int16_t kMustBeClient = -2531;
constexpr int16_t kMustBeModerator = -2532;
constexpr int16_t kNoPendingJoin = -2536;
constexpr int16_t kNoSuchObject = -2538;
// Not a refusal: JoinGroup answers with it while the captain decides, and a second message 41
// brings the outcome.
constexpr int16_t kPending = -2541;

// The cast keeps ids unsigned, so that 0xFFFF compares equal to the 0xFFFF tests in the handlers.
uint16_t U16(ReadBuffer& reader)
{
    return static_cast<uint16_t>(reader.ReadShort());
}

// fieldSize is the width of the string's length prefix. It has to match the message layout, or
// every later field is read from the wrong place.
std::wstring WString(ReadBuffer& reader, uint8_t fieldSize)
{
    std::wstring text;
    reader.ReadWString(text, fieldSize);
    return text;
}

// Starts every message built here: the second byte is the service number that OnPeerMessage also
// checks on input, the third is the message type.
void Header(WriteBuffer& out, uint8_t type)
{
    out.AppendByte(3);
    out.AppendByte(7);
    out.AppendByte(type);
}

Bytes ToBytes(const WriteBuffer& out)
{
    return Bytes(out.data(), out.data() + out.length());
}

// The length goes out in 16 bits, so data must be at most 65535 bytes. Callers pass data that came
// in with a 16-bit length, which keeps to that.
void AppendData(WriteBuffer& out, const Bytes& data)
{
    out.AppendShort(static_cast<uint16_t>(data.size()));
    out.AppendBytes(data.data(), data.size());
}

// The message of one object of a data-object notification or read.
void AppendObjectKey(WriteBuffer& out, uint16_t linkId, const std::string& type,
                     const std::wstring& name)
{
    out.AppendShort(linkId);
    out.AppendString(type, 1);
    out.AppendWString(name, 1);
}

// Two digits a byte, high half first: the bytes 3, 7, 52 give "030734".
std::string Hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace

// One object per stream connection, shared by the peer's state slot and mConnections, so that
// other connections' handlers can reach its session. mSession stays null until a handshake
// succeeds, mClient stays 0 until Register succeeds, and mUserId stays 0 without a client
// certificate.
struct RoutingService::Connection
{
    PeerAuthServer mLibrary;
    bool mLibraryRunning = false;
    SmartPtr<AuthSession> mSession;
    uint64_t mId = 0;
    uint16_t mClient = 0;
    uint32_t mUserId = 0;
};

RoutingService::~RoutingService() = default;

// Handshake messages are told apart first, because they are never decrypted; everything else is
// decrypted when the session encrypts, and then has to carry service number 7.
void RoutingService::OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                                   std::vector<Bytes>& replies)
{
    // The first message creates the state and enters it in mConnections. Handlers rely on that
    // entry when they look up mConnections[out.mSelf], and Send needs it to push to this
    // connection.
    if (!*peer.mState) {
        auto state = std::make_shared<Connection>();
        state->mId = peer.mConnection;
        mConnections[peer.mConnection] = state;
        *peer.mState = state;
    }
    Connection& connection = *static_cast<Connection*>(peer.mState->get());
    // The number 203 as four little-endian bytes marks a handshake message. Routing messages built
    // here start with 3, so the two differ in the first byte.
    if (body.size() >= 4 && body[0] == 203 && body[1] == 0 && body[2] == 0 && body[3] == 0) {
        Handshake(connection, body, replies);
        return;
    }
    Bytes plain = body;
    if (connection.mSession && connection.mSession->Encrypts()) {
        ConstSmartPtr<ByteBuffer> message(new ByteBuffer(body.data(), body.size()));
        // Decrypt puts the plain text into message. On failure the message is dropped without an
        // answer and the connection stays open.
        if (connection.mSession->Decrypt(message) != QS_Success)
            return;
        plain.assign(message->data(), message->data() + message->length());
    }
    // Placed after decryption so the trace shows the plain request; the flush makes each line
    // visible at once when the output is a pipe.
    if (mTrace) {
        std::printf("vhlobbyserver routing received %s\n", Hex(plain).c_str());
        std::fflush(stdout);
    }
    // The keep-alive (common service 1) and anything not of the routing service itself.
    if (plain.size() < 3 || plain[1] != 7)
        return;
    // Collects what a handler produces: answers for this connection, pushes for others, and this
    // connection's number, by which Send tells the two apart.
    Out out{&replies, peer.mPush, connection.mId};
    ReadBuffer reader(plain.data() + 3, plain.size() - 3);
    // Handlers read all their fields before they change state or answer, so a request that ends
    // too early gets kBadContent and leaves rooms and clients as they were. Keep that order when
    // adding a request.
    try {
        Request(connection, reader, plain[2], out);
    } catch (const ReadBufferException&) {
        StatusReply(connection, kBadContent, out);
    }
}

// Feeds one message to the authentication library and passes its answer back unsealed. Without
// mPeerData handshakes are ignored, and the connection carries on in plain text.
void RoutingService::Handshake(Connection& connection, const Bytes& body,
                               std::vector<Bytes>& replies)
{
    if (!mPeerData)
        return;
    // Started on the first handshake message and kept running across the following ones. The flag
    // is cleared when the library finishes, so a later handshake starts it afresh.
    if (!connection.mLibraryRunning) {
        connection.mLibrary.Start(mPeerData.get(), kFieldSize);
        connection.mLibraryRunning = true;
    }
    ConstSmartPtr<ByteBuffer> reply;
    const QORStatus status = connection.mLibrary.HandleRecvMsg(body.data(), body.size(), reply);
    // A reply is sent whatever the status, so the client also receives the library's answer to a
    // failed step. The library's buffer begins with the length field, which is cut off here.
    if (reply)
        replies.push_back(Bytes(reply->data() + kFieldSize, reply->data() + reply->length()));
    if (connection.mLibrary.GetState() == PeerAuthServer::State_Finished) {
        connection.mLibraryRunning = false;
        // A failed handshake leaves mSession as it was. The user id is copied into the client by
        // Register, so the handshake has to finish before registration for the client to carry it.
        if (status == QS_Success) {
            connection.mSession = connection.mLibrary.GetSession();
            if (connection.mLibrary.GetClientCertificate())
                connection.mUserId =
                    static_cast<uint32_t>(connection.mLibrary.GetClientCertificate()->GetUserId());
        }
    }
}

// Turns a message into the body to send on the given connection: unchanged without an encrypting
// session, otherwise encrypted. The session belongs to the receiver, so a body sealed for one
// connection can't be reused for another.
Bytes RoutingService::Seal(Connection& connection, WriteBuffer& message)
{
    if (!connection.mSession || !connection.mSession->Encrypts())
        return ToBytes(message);
    // Encryption works on a framed message, so a buffer with the length field is built first and
    // the field is cut off the result again. If Encrypt fails the body comes back empty.
    WriteBuffer framed(kFieldSize, true);
    framed.AppendBytes(message.data(), message.length());
    ConstSmartPtr<ByteBuffer> sealed = framed.ToByteBuffer();
    if (connection.mSession->Encrypt(sealed) != QS_Success)
        return Bytes();
    return Bytes(sealed->data() + kFieldSize, sealed->data() + sealed->length());
}

// Writes to out.mReplies whatever connection is given, so it must be the one whose message is
// being handled. For any other client use Send.
void RoutingService::Reply(Connection& connection, WriteBuffer& message, Out& out)
{
    out.mReplies->push_back(Seal(connection, message));
}

// Message 66 holds nothing but the status. Negative values travel as two's complement: -2508 goes
// out as 0xF634.
void RoutingService::StatusReply(Connection& connection, int16_t status, Out& out)
{
    WriteBuffer message;
    Header(message, 66);
    message.AppendShort(static_cast<uint16_t>(status));
    Reply(connection, message, out);
}

// Delivers to a client wherever it is connected. The sender's own connection gets an ordinary
// reply, so it keeps its place among the other answers; another connection gets a push sealed with
// its own session. A client without a known connection is passed over, as are pushes when the peer
// has no push list.
void RoutingService::Send(const Client& client, WriteBuffer& message, Out& out)
{
    const auto found = mConnections.find(client.mConnection);
    if (found == mConnections.end())
        return;
    if (client.mConnection == out.mSelf)
        Reply(*found->second, message, out);
    else if (out.mPush != nullptr)
        out.mPush->emplace_back(client.mConnection, Seal(*found->second, message));
}

// Goes to every registered client but one, not just the members of a room. The exception is a
// client id, not a connection number; 0 is no client's id, so passing it leaves nobody out.
void RoutingService::SendToOthers(uint16_t except, WriteBuffer& message, Out& out)
{
    for (const auto& entry : mClients)
        if (entry.first != except)
            Send(entry.second, message, out);
}

// Finds a room on behalf of its captain. On null the refusal has already been sent, so the caller
// must return without another status. Being a moderator does not help here, unlike in Moderate.
RoutingService::Group* RoutingService::CaptainsGroup(Connection& connection, const Client& client,
                                                     uint16_t groupId, Out& out)
{
    const auto group = mGroups.find(groupId);
    if (group == mGroups.end()) {
        StatusReply(connection, kNoSuchGroup, out);
        return nullptr;
    }
    if (group->second.mCaptain != client.mId) {
        StatusReply(connection, kMustBeCaptain, out);
        return nullptr;
    }
    return &group->second;
}

// Mutes are entries of list type 2 and match by name, so they still hold when the client comes
// back under a new id. An entry for 0xFFFF covers every room; passing 0xFFFF as groupId, as Chat
// does for direct messages, finds just those.
bool RoutingService::IsMuted(const Client& client, uint16_t groupId) const
{
    return std::any_of(mBadUsers.begin(), mBadUsers.end(), [&](const BadUser& bad) {
        return bad.mListType == 2 && bad.mName == client.mName &&
               (bad.mGroupId == 0xFFFF || bad.mGroupId == groupId);
    });
}

// Dispatches by type in stages: two requests that need no registration, then the check for a
// client, then AdminRequest, the larger handlers, and last the short requests handled in place.
void RoutingService::Request(Connection& connection, ReadBuffer& reader, uint8_t type, Out& out)
{
    if (type == 52) {
        Register(connection, reader, out);
        return;
    }
    // The group list is open to a connection that has not registered yet.
    if (type == 26) {
        GroupList(reader, out);
        return;
    }
    const auto found = mClients.find(connection.mClient);
    if (connection.mClient == 0 || found == mClients.end()) {
        StatusReply(connection, kMustBeClient, out);
        return;
    }
    Client& client = found->second;
    // AdminRequest reads nothing for a type it doesn't know, so on false the reader still stands
    // at the first field.
    if (AdminRequest(client, reader, type, out))
        return;
    switch (type) {
    case 13: CreateGroup(client, reader, out); return;
    case 42: JoinGroup(client, reader, out); return;
    case 2: AcceptClient(client, reader, out); return;
    case 43: LeaveGroup(client, reader, out); return;
    case 54: Chat(client, reader, false, out); return;
    case 55: Chat(client, reader, true, out); return;
    case 11:
    case 17:
    case 45:
    case 50:
    case 67:
    case 68: DataObjectRequest(client, reader, type, out); return;
    case 3: Moderate(client, reader, true, out); return;
    case 46: Moderate(client, reader, false, out); return;
    case 22: BadUserList(reader, out); return;
    case 24: ClientList(reader, out); return;
    case 30: MemberList(reader, out); return;
    default: break;
    }
    // Withdraws the client's own pending join. erase returns the number removed, so an unknown
    // room and a room without such a request both end in kNoPendingJoin. The captain is not told.
    if (type == 5) {
        const uint16_t groupId = U16(reader);
        const auto group = mGroups.find(groupId);
        const bool pending =
            group != mGroups.end() && group->second.mPending.erase(client.mId) != 0;
        StatusReply(connection, pending ? 0 : kNoPendingJoin, out);
    } else if (type == 4) {
        const bool on = reader.ReadBool();
        client.mFlags = on ? (client.mFlags | kModerator) : (client.mFlags & ~kModerator);
        StatusReply(connection, 0, out);
    } else if (type == 60) {
        // The extra pair comes first here, while request 61 sends the plain pair first; swapping
        // the reads would mix up the two flag words.
        const uint32_t extraMask = reader.ReadLong();
        const uint32_t extraValue = reader.ReadLong();
        const uint32_t mask = reader.ReadLong();
        const uint32_t value = reader.ReadLong();
        // The moderator flag is the server's to give (become moderator).
        const uint32_t settable = mask & ~kModerator;
        // Bits in the mask take the new value, the others stay. With flags 0x5, mask 0x7 and value
        // 0x2, settable is 0x6, and the result is 0x1 | 0x2 = 0x3: bit 0, the moderator flag, is
        // kept although the mask names it.
        client.mFlags = (client.mFlags & ~settable) | (value & settable);
        client.mExtraFlags = (client.mExtraFlags & ~extraMask) | (extraValue & extraMask);
        StatusReply(connection, 0, out);
        // The others learn the plain flags; the extra flags are stored but not part of this
        // message.
        WriteBuffer message;
        Header(message, 6);
        message.AppendShort(client.mId);
        message.AppendLong(client.mFlags);
        SendToOthers(client.mId, message, out);
    } else if (type == 61) {
        const uint16_t groupId = U16(reader);
        const uint32_t mask = reader.ReadLong();
        const uint32_t value = reader.ReadLong();
        const uint32_t extraMask = reader.ReadLong();
        const uint32_t extraValue = reader.ReadLong();
        // This found is the room and hides the client iterator of the same name above. Null means
        // the refusal is already sent.
        Group* const found = CaptainsGroup(connection, client, groupId, out);
        if (found == nullptr)
            return;
        Group& g = *found;
        g.mFlags = (g.mFlags & ~mask) | (value & mask);
        g.mExtraFlags = (g.mExtraFlags & ~extraMask) | (extraValue & extraMask);
        StatusReply(connection, 0, out);
        WriteBuffer message;
        Header(message, 34);
        message.AppendShort(g.mId);
        message.AppendLong(g.mFlags);
        message.AppendLong(g.mExtraFlags);
        SendToOthers(client.mId, message, out);
    } else if (type == 40) {
        // Passes an invitation or a request about a room on to one client and changes no state
        // itself; the target still has to join with request 42.
        const uint16_t groupId = U16(reader);
        const uint16_t clientId = U16(reader);
        const bool invite = reader.ReadBool();
        const std::wstring comment = WString(reader, 2);
        const auto target = mClients.find(clientId);
        if (mGroups.find(groupId) == mGroups.end() || target == mClients.end()) {
            // When both the client and the room are unknown, the missing client is the one
            // reported.
            StatusReply(connection, target == mClients.end() ? kNoSuchClient : kNoSuchGroup, out);
            return;
        }
        StatusReply(connection, 0, out);
        WriteBuffer message;
        Header(message, 35);
        message.AppendShort(groupId);
        message.AppendShort(client.mId);
        message.AppendBool(invite);
        message.AppendWString(comment, 2);
        Send(target->second, message, out);
    } else if (type == 1 || type == 56 || type == 65) {
        // These types are known but refused to everyone, which keeps them apart from the
        // kBadContent of an unknown type.
        StatusReply(connection, kMustBeAdmin, out);
    } else {
        StatusReply(connection, kBadContent, out);
    }
}

// Turns a connection into a client. The result travels in message 51 instead of 66: a refusal
// holds the status alone, a success adds the client id, the name and a reconnect id.
void RoutingService::Register(Connection& connection, ReadBuffer& reader, Out& out)
{
    const std::wstring name = WString(reader, 2);
    WString(reader, 2); // the password: the loopback server has no registration passwords
    reader.ReadLong();  // the reconnect id of an earlier registration
    const uint32_t extraFlags = reader.ReadLong();
    const uint32_t registerFlags = reader.ReadLong();
    const uint32_t clientFlags = reader.ReadLong();
    int16_t status = 0;
    // The first test that fails decides. Names are compared exactly and must be unique, because
    // bans and mutes are kept by name.
    if (connection.mClient != 0)
        status = kAlreadyRegistered;
    else if (name.empty())
        status = kBlankName;
    else if (std::any_of(mClients.begin(), mClients.end(),
                         [&](const auto& entry) { return entry.second.mName == name; }))
        status = kClientExists;
    WriteBuffer message;
    Header(message, 51);
    message.AppendShort(static_cast<uint16_t>(status));
    if (status != 0) {
        Reply(connection, message, out);
        return;
    }
    Client client;
    client.mName = name;
    client.mId = mNextClient++;
    // A client can't register as a moderator; the bit is dropped whatever the request says.
    client.mFlags = clientFlags & ~kModerator;
    client.mExtraFlags = extraFlags;
    client.mUserId = connection.mUserId;
    client.mConnection = connection.mId;
    // Ties both directions together: the connection finds its client by mClient, and Send finds
    // the connection by the client's mConnection.
    connection.mClient = client.mId;
    mClients[client.mId] = client;
    message.AppendShort(client.mId);
    message.AppendWString(name, 2);
    message.AppendLong(mNextReconnect++);
    Reply(connection, message, out);
    // The client is already stored, so the list it asked for includes itself. The list follows the
    // registration reply, which tells the client its own id.
    if ((registerFlags & 0x04) != 0) {
        WriteBuffer list;
        ClientListReply(false, list);
        Reply(connection, list, out);
    }
    // The extended block is added when there is a user id to show; the message type stays 8 either
    // way.
    WriteBuffer joined;
    Header(joined, 8);
    AppendClient(joined, client, client.mUserId != 0);
    SendToOthers(client.mId, joined, out);
}

// The name takes a two-byte length and two bytes a character, so a client named "abc" takes 2 + 8
// + 4 = 14 bytes, and 21 with the extended block.
void RoutingService::AppendClient(WriteBuffer& message, const Client& client, bool extended)
{
    message.AppendShort(client.mId);
    message.AppendWString(client.mName, 2);
    message.AppendLong(client.mFlags);
    if (extended) {
        // One entry of the extended client data: kind 1, length 4, the user id.
        message.AppendByte(1);
        message.AppendByte(1);
        message.AppendByte(4);
        message.AppendLong(client.mUserId);
    }
}

// The message type tells the receiver whether entries are extended, so in the extended list every
// entry carries the block, even with user id 0.
void RoutingService::ClientListReply(bool extended, WriteBuffer& message) const
{
    Header(message, extended ? 74 : 23);
    message.AppendShort(0);
    message.AppendShort(static_cast<uint16_t>(mClients.size()));
    for (const auto& entry : mClients)
        AppendClient(message, entry.second, extended);
}

void RoutingService::ClientList(ReadBuffer& reader, Out& out)
{
    // The byte is optional. BytesLeft is tested first so that a request without it gives the plain
    // list instead of a read error.
    const bool extended = reader.BytesLeft() >= 1 && reader.ReadByte() == 1;
    WriteBuffer list;
    ClientListReply(extended, list);
    out.mReplies->push_back(Seal(*mConnections[out.mSelf], list));
}

// Creates a room with the requester as captain. Joining is a separate step the request can ask
// for; without it the room stands empty until someone joins.
void RoutingService::CreateGroup(Client& client, ReadBuffer& reader, Out& out)
{
    Connection& connection = *mConnections[out.mSelf];
    // Still has to be read, or the name would be taken from the wrong place.
    U16(reader); // the id asked for: the server chooses
    Group group;
    group.mName = WString(reader, 2);
    group.mPassword = WString(reader, 2);
    group.mMaxPlayers = U16(reader);
    const uint8_t joinAfterCreate = reader.ReadByte();
    group.mFlags = reader.ReadLong();
    group.mExtraFlags = reader.ReadLong();
    // An optional last field, sent back unchanged in the reply; 0xFFFF when the request has none.
    const uint16_t trailing = reader.BytesLeft() >= 2 ? U16(reader) : 0xFFFF;
    int16_t status = 0;
    if (group.mName.empty())
        status = kBlankName;
    else if (std::any_of(mGroups.begin(), mGroups.end(),
                         [&](const auto& entry) { return entry.second.mName == group.mName; }))
        status = kGroupExists;
    WriteBuffer message;
    Header(message, 12);
    message.AppendShort(static_cast<uint16_t>(status));
    if (status != 0) {
        Reply(connection, message, out);
        return;
    }
    // Skips ids in use as well as 0 and 0xFFFF. The latter means the whole server in bans and
    // mutes, so a room with that id could not be told from it.
    while (mGroups.count(mNextGroup) != 0 || mNextGroup == 0 || mNextGroup == 0xFFFF)
        ++mNextGroup;
    group.mId = mNextGroup++;
    group.mCaptain = client.mId;
    // stored is the room inside mGroups. AddMember below must get this one, since members added to
    // the local copy would be lost.
    Group& stored = mGroups[group.mId] = group;
    message.AppendShort(stored.mId);
    message.AppendWString(stored.mName, 2);
    message.AppendShort(trailing);
    Reply(connection, message, out);
    WriteBuffer created;
    Header(created, 32);
    created.AppendShort(stored.mId);
    created.AppendWString(stored.mName, 2);
    created.AppendShort(stored.mMaxPlayers);
    created.AppendLong(stored.mFlags);
    created.AppendLong(stored.mExtraFlags);
    SendToOthers(client.mId, created, out);
    // Comes after the creation notice so that the others know the room before they hear of its
    // first member. The creator enters directly, without the password and captain checks of
    // JoinGroup.
    if (joinAfterCreate != 0)
        AddMember(stored, client, 0, std::wstring(), out, true);
}

// Lists the room's members in one record each, in front of which stands the record's length.
void RoutingService::MemberListReply(const Group& group, WriteBuffer& message) const
{
    Header(message, 29);
    message.AppendShort(0);
    message.AppendShort(group.mId);
    message.AppendByte(3);
    message.AppendShort(0);
    message.AppendShort(static_cast<uint16_t>(group.mMembers.size()));
    for (const auto& member : group.mMembers) {
        const auto client = mClients.find(member.first);
        const std::wstring name = client != mClients.end() ? client->second.mName : L"";
        // The sum has to follow the fields appended below: client id 2, member byte 1, name length
        // 2, two bytes a character, flags 4. A member named "abc" gives 2 + 1 + 2 + 6 + 4 = 15;
        // one without a client entry has an empty name and gives 9.
        message.AppendShort(static_cast<uint16_t>(2 + 1 + 2 + 2 * name.size() + 4));
        message.AppendShort(member.first);
        message.AppendByte(member.second);
        message.AppendWString(name, 2);
        message.AppendLong(client != mClients.end() ? client->second.mFlags : 0);
    }
}

// Performs the join once it has been decided, so it makes no checks of its own. CreateGroup,
// JoinGroup and AcceptClient all end here.
void RoutingService::AddMember(Group& group, Client& client, uint8_t joinFlags,
                               const std::wstring& comment, Out& out, bool toJoiner)
{
    // Done before any message is built, so the member list and the count already include the new
    // member.
    group.mMembers[client.mId] = 0;
    group.mPending.erase(client.mId);
    if (toJoiner) {
        WriteBuffer reply;
        Header(reply, 41);
        reply.AppendShort(0);
        reply.AppendShort(group.mId);
        reply.AppendWString(comment, 2);
        // Send and not Reply: after AcceptClient the joiner sits on a different connection from
        // the captain whose request is being handled.
        Send(client, reply, out);
        // Bit 0 of the join flags asks for the member list, which follows the join reply.
        if ((joinFlags & 1) != 0) {
            WriteBuffer members;
            MemberListReply(group, members);
            Send(client, members, out);
        }
    }
    WriteBuffer joined;
    Header(joined, 7);
    joined.AppendByte(3);
    joined.AppendShort(group.mId);
    joined.AppendShort(client.mId);
    joined.AppendByte(0);
    joined.AppendWString(client.mName, 2);
    joined.AppendLong(client.mFlags);
    SendToOthers(client.mId, joined, out);
    // The count is sent apart from the join notice, and RemoveMember sends the same message, so
    // clients can follow a room's size from message 71.
    WriteBuffer count;
    Header(count, 71);
    count.AppendShort(group.mId);
    count.AppendShort(static_cast<uint16_t>(group.mMembers.size()));
    SendToOthers(client.mId, count, out);
}

// Admits the client, refuses it, or leaves the request waiting for the captain. All three outcomes
// reach it as message 41.
void RoutingService::JoinGroup(Client& client, ReadBuffer& reader, Out& out)
{
    const uint16_t groupId = U16(reader);
    const std::wstring password = WString(reader, 2);
    const std::wstring comment = WString(reader, 2);
    const uint8_t joinFlags = reader.ReadByte();
    reader.ReadByte(); // the second join byte
    const auto found = mGroups.find(groupId);
    int16_t status = 0;
    if (found == mGroups.end())
        status = kNoSuchGroup;
    else if (found->second.mMembers.count(client.mId) != 0)
        status = kAlreadyInGroup;
    else if (found->second.mPassword != password)
        status = kBadPassword;
    else if (found->second.mMaxPlayers != 0 &&
             found->second.mMembers.size() >= found->second.mMaxPlayers)
        status = kGroupFull;
    else if (std::any_of(mBadUsers.begin(), mBadUsers.end(), [&](const BadUser& bad) {
                 // Bans are list type 1 and match by name, for this room or for the whole server
                 // (0xFFFF).
                 return bad.mListType == 1 && bad.mName == client.mName &&
                        (bad.mGroupId == 0xFFFF || bad.mGroupId == groupId);
             }))
        status = kClientBanned;
    Group* const group = found != mGroups.end() ? &found->second : nullptr;
    const auto captain = group != nullptr ? mClients.find(group->mCaptain) : mClients.end();
    // The captain is asked only when able to answer: registered and a member of the room. Chat
    // rooms, rooms whose creator never joined and standing rooms admit directly. status is tested
    // first because group is null when the room is unknown.
    const bool decides = status == 0 && (group->mFlags & kChatRoom) == 0 &&
                         captain != mClients.end() && group->mMembers.count(group->mCaptain) != 0;
    if (status == 0 && !decides) {
        AddMember(*group, client, joinFlags, comment, out, true);
        return;
    }
    WriteBuffer reply;
    Header(reply, 41);
    reply.AppendShort(static_cast<uint16_t>(decides ? kPending : status));
    reply.AppendShort(groupId);
    reply.AppendWString(comment, 2);
    Send(client, reply, out);
    if (!decides)
        return;
    // Keeps the join flags for AcceptClient to use later. Asking again replaces the earlier
    // request, so a client has at most one pending join per room.
    group->mPending[client.mId] = Join{comment, joinFlags};
    WriteBuffer attempt;
    Header(attempt, 36);
    attempt.AppendShort(client.mId);
    attempt.AppendShort(groupId);
    attempt.AppendWString(comment, 2);
    attempt.AppendByte(joinFlags);
    // The captain answers with request 2, which leads to AcceptClient.
    Send(captain->second, attempt, out);
}

// The captain's answer to a pending join. The captain gets a status, the asker message 41 with the
// outcome.
void RoutingService::AcceptClient(Client& client, ReadBuffer& reader, Out& out)
{
    Connection& connection = *mConnections[out.mSelf];
    const uint16_t groupId = U16(reader);
    const uint16_t clientId = U16(reader);
    const bool accept = reader.ReadBool();
    const std::wstring comment = WString(reader, 2);
    Group* const captains = CaptainsGroup(connection, client, groupId, out);
    if (captains == nullptr)
        return;
    // Finds the room again after the captain check, which has shown that it exists.
    const auto group = mGroups.find(groupId);
    const auto pending = group->second.mPending.find(clientId);
    const auto asker = mClients.find(clientId);
    // Covers a request that was withdrawn or already answered.
    if (pending == group->second.mPending.end() || asker == mClients.end()) {
        StatusReply(connection, kNoPendingJoin, out);
        return;
    }
    // Copied because the erase on the next line destroys the entry that holds the flags.
    const Join join = pending->second;
    group->second.mPending.erase(pending);
    StatusReply(connection, 0, out);
    // Tested again, since others may have taken the last places while the request waited. The
    // captain still gets status 0; the asker learns that the room is full.
    const bool full = group->second.mMaxPlayers != 0 &&
                      group->second.mMembers.size() >= group->second.mMaxPlayers;
    if (accept && !full) {
        AddMember(group->second, asker->second, join.mJoinFlags, comment, out, true);
        return;
    }
    WriteBuffer reply;
    Header(reply, 41);
    reply.AppendShort(static_cast<uint16_t>(accept ? kGroupFull : kCaptainRejected));
    reply.AppendShort(groupId);
    // The asker sees the captain's comment here, not the one it sent itself.
    reply.AppendWString(comment, 2);
    Send(asker->second, reply, out);
}

// Adds a room that belongs to the server and outlives its members. An empty name or one already in
// use is ignored, so adding the same room twice leaves one.
void RoutingService::AddStandingRoom(const std::wstring& name)
{
    if (name.empty() || std::any_of(mGroups.begin(), mGroups.end(),
                                    [&](const auto& entry) { return entry.second.mName == name; }))
        return;
    while (mGroups.count(mNextGroup) != 0 || mNextGroup == 0 || mNextGroup == 0xFFFF)
        ++mNextGroup;
    // The index is used before mNextGroup is advanced, so the key and mId are the same number.
    Group& group = mGroups[mNextGroup];
    group.mId = mNextGroup++;
    group.mName = name;
    // Stands for no captain: CaptainsGroup then refuses requests to change the room, and JoinGroup
    // has nobody to ask.
    group.mCaptain = 0xFFFF;
    group.mFlags = 0x800;
    // Keeps RemoveMember from deleting the room when the last member leaves.
    group.mStanding = true;
}

// Shared by leaving, banning and closing a connection. It sends no status, and does nothing when
// the room is unknown or the client isn't in it, so callers need not check. Apart from notices
// about deleted objects, clientId itself is told nothing here.
void RoutingService::RemoveMember(uint16_t groupId, uint16_t clientId, Out& out)
{
    const auto found = mGroups.find(groupId);
    if (found == mGroups.end() || found->second.mMembers.erase(clientId) == 0)
        return;
    Group& group = found->second;
    WriteBuffer left;
    Header(left, 9);
    left.AppendShort(groupId);
    left.AppendShort(clientId);
    SendToOthers(clientId, left, out);
    if (group.mMembers.empty() && !group.mStanding) {
        // The room goes, and its data objects with it.
        for (auto object = mDataObjects.begin(); object != mDataObjects.end();) {
            if (object->mLinkId != groupId) {
                ++object;
                continue;
            }
            WriteBuffer deleted;
            Header(deleted, 15);
            AppendObjectKey(deleted, object->mLinkId, object->mDataType, object->mName);
            SendToOthers(0, deleted, out);
            // erase returns the next element, which is why the loop advances by hand and not in
            // its header.
            object = mDataObjects.erase(object);
        }
        // Answers those still waiting for the captain, who would otherwise never hear back once
        // the room and its pending list are gone.
        for (const auto& pending : group.mPending) {
            const auto asker = mClients.find(pending.first);
            if (asker == mClients.end())
                continue;
            WriteBuffer reply;
            Header(reply, 41);
            reply.AppendShort(static_cast<uint16_t>(kNoSuchGroup));
            reply.AppendShort(groupId);
            reply.AppendWString(L"", 2);
            Send(asker->second, reply, out);
        }
        // Ends the life of group and found; from here on only the groupId parameter may be used,
        // and the return keeps the code below from touching the room.
        mGroups.erase(found);
        WriteBuffer deleted;
        Header(deleted, 33);
        deleted.AppendShort(groupId);
        SendToOthers(clientId, deleted, out);
        return;
    }
    // Hands the room to the first member in mMembers when the captain leaves. The test for an
    // empty room matters for standing rooms, which reach this point without members.
    if (group.mCaptain == clientId && !group.mMembers.empty()) {
        group.mCaptain = group.mMembers.begin()->first;
        WriteBuffer captain;
        Header(captain, 31);
        captain.AppendShort(groupId);
        captain.AppendShort(group.mCaptain);
        SendToOthers(clientId, captain, out);
    }
    WriteBuffer count;
    Header(count, 71);
    count.AppendShort(groupId);
    count.AppendShort(static_cast<uint16_t>(group.mMembers.size()));
    SendToOthers(clientId, count, out);
}

// Checks the room and the membership here because RemoveMember reports neither.
void RoutingService::LeaveGroup(Client& client, ReadBuffer& reader, Out& out)
{
    Connection& connection = *mConnections[out.mSelf];
    const uint16_t groupId = U16(reader);
    const auto group = mGroups.find(groupId);
    if (group == mGroups.end()) {
        StatusReply(connection, kNoSuchGroup, out);
        return;
    }
    if (group->second.mMembers.count(client.mId) == 0) {
        StatusReply(connection, kNotInGroup, out);
        return;
    }
    // Sent first, so the client has its answer before any notices that removing it brings.
    StatusReply(connection, 0, out);
    RemoveMember(groupId, client.mId, out);
}

// Sends text (message 47) or raw data (message 48) to rooms and single clients in one request.
void RoutingService::Chat(Client& client, ReadBuffer& reader, bool data, Out& out)
{
    Connection& connection = *mConnections[out.mSelf];
    uint16_t flags = 0;
    std::wstring text;
    Bytes bytes;
    if (data) {
        // The data form has one byte of flags and the text form two, so each branch reads its own
        // layout.
        flags = reader.ReadByte();
        const uint16_t length = U16(reader);
        const uint8_t* const at = reader.ReadBytes(length);
        // Copies the data out of the reader, which owns the memory at points to.
        bytes.assign(at, at + length);
    } else {
        flags = U16(reader);
        reader.ReadWString(text, 2);
    }
    const uint16_t count = U16(reader);
    std::vector<uint16_t> recipients;
    for (uint16_t i = 0; i < count; ++i)
        recipients.push_back(U16(reader));
    // Each recipient is a room the sender is in (every other member gets it) or a client.
    std::set<uint16_t> targets;
    // Holds the last problem met. A bad or muted recipient doesn't stop delivery to the others,
    // and a good one doesn't clear the status.
    int16_t status = 0;
    for (const uint16_t id : recipients) {
        const auto group = mGroups.find(id);
        // Rooms and clients share one list of ids. A room counts when the sender is in it;
        // otherwise the same number is tried as a client id.
        if (group != mGroups.end() && group->second.mMembers.count(client.mId) != 0) {
            if (IsMuted(client, id)) {
                status = kNotPermitted;
                continue;
            }
            for (const auto& member : group->second.mMembers)
                targets.insert(member.first);
        } else if (mClients.count(id) != 0) {
            // 0xFFFF looks for a mute on the whole server; a mute in one room leaves direct
            // messages open.
            if (IsMuted(client, 0xFFFF))
                status = kNotPermitted;
            else
                targets.insert(id);
        } else {
            status = kNoSuchClient;
        }
    }
    // The set has already merged duplicates. If client 1 writes to room 5 with members 1, 2 and 3
    // and also to client 2, the targets 1, 2, 3 become 2, 3, and each gets one message.
    targets.erase(client.mId);
    WriteBuffer message;
    Header(message, data ? 48 : 47);
    message.AppendShort(client.mId);
    if (data) {
        AppendData(message, bytes);
    } else {
        message.AppendShort(flags);
        message.AppendWString(text, 2);
        message.AppendShort(count);
        for (const uint16_t id : recipients)
            message.AppendShort(id);
    }
    // Each id has an entry in mClients, since OnClose takes a client out of its rooms before
    // erasing it; operator[] would otherwise create an empty client.
    for (const uint16_t id : targets)
        Send(mClients[id], message, out);
    // The sender hears of a failure just when it asked for a status with bit 0.
    if ((flags & 1) != 0)
        StatusReply(connection, status, out);
}

// Data objects are known by room id, type and name together. Request 11 creates, 45 changes and 17
// deletes one object; 50 and 67 read all objects of one type in a room.
void RoutingService::DataObjectRequest(Client& client, ReadBuffer& reader, uint8_t type, Out& out)
{
    Connection& connection = *mConnections[out.mSelf];
    uint8_t flags = 0;
    // Read to move past it; only the create request has this byte.
    if (type == 11)
        flags = reader.ReadByte();
    (void)flags;
    const uint16_t linkId = U16(reader);
    std::string dataType;
    reader.ReadString(dataType, 1);
    if (type == 50 || type == 67 || type == 68) {
        reader.ReadByte();
        if (type == 68) {
            StatusReply(connection, 0, out);
            return;
        }
        WriteBuffer reply;
        Header(reply, 49);
        reply.AppendShort(0);
        // Collected first because the count has to be written ahead of the objects.
        std::vector<const DataObject*> found;
        for (const DataObject& object : mDataObjects)
            if (object.mLinkId == linkId && object.mDataType == dataType)
                found.push_back(&object);
        reply.AppendShort(static_cast<uint16_t>(found.size()));
        for (const DataObject* object : found) {
            AppendObjectKey(reply, object->mLinkId, object->mDataType, object->mName);
            AppendData(reply, object->mData);
        }
        Reply(connection, reply, out);
        return;
    }
    const std::wstring name = WString(reader, 1);
    const auto existing =
        std::find_if(mDataObjects.begin(), mDataObjects.end(), [&](const DataObject& object) {
            return object.mLinkId == linkId && object.mDataType == dataType && object.mName == name;
        });
    uint16_t value = 0;
    uint8_t flag = 0;
    // These two fields stand between name and data. They are passed on in the notice and not
    // stored with the object.
    if (type == 45) {
        value = U16(reader);
        flag = reader.ReadByte();
    }
    Bytes data;
    // A delete request ends after the name, so reading a length here would throw.
    if (type != 17) {
        const uint16_t length = U16(reader);
        const uint8_t* const at = reader.ReadBytes(length);
        data.assign(at, at + length);
    }
    // An object can be created only in an existing room, as RemoveMember deletes a room's objects
    // together with it.
    if (type == 11 && mGroups.count(linkId) == 0) {
        StatusReply(connection, kNoSuchGroup, out);
        return;
    }
    if (type == 11 && existing != mDataObjects.end()) {
        StatusReply(connection, kDuplicateObject, out);
        return;
    }
    if (type != 11 && existing == mDataObjects.end()) {
        StatusReply(connection, kNoSuchObject, out);
        return;
    }
    StatusReply(connection, 0, out);
    WriteBuffer notice;
    // Creation is announced as 14, deletion as 15 and a change as 16. Deletion sends the key
    // alone, the same message as when a whole room goes.
    Header(notice, type == 11 ? 14 : type == 17 ? 15 : 16);
    AppendObjectKey(notice, linkId, dataType, name);
    if (type == 11) {
        mDataObjects.push_back(DataObject{linkId, dataType, name, data});
        AppendData(notice, data);
    } else if (type == 17) {
        mDataObjects.erase(existing);
    } else {
        existing->mData = data;
        notice.AppendShort(value);
        notice.AppendByte(flag);
        AppendData(notice, data);
    }
    SendToOthers(client.mId, notice, out);
}

// Adds or removes one entry of the ban list (ban true) or mute list (ban false), for one room or,
// with 0xFFFF, for the whole server.
void RoutingService::Moderate(Client& client, ReadBuffer& reader, bool ban, Out& out)
{
    Connection& connection = *mConnections[out.mSelf];
    const uint16_t groupId = U16(reader);
    const bool on = reader.ReadBool();
    const uint32_t seconds = reader.ReadLong();
    const std::wstring reason = WString(reader, 2);
    const uint8_t kind = reader.ReadByte();
    const Client* target = nullptr;
    uint32_t userId = 0;
    // Kind 2 names the target by user id, anything else by client id. User id 0 means no
    // certificate and is shared by many clients, so it matches nobody.
    if (kind == 2) {
        userId = reader.ReadLong();
        for (const auto& entry : mClients)
            if (userId != 0 && entry.second.mUserId == userId)
                target = &entry.second;
    } else {
        const auto found = mClients.find(U16(reader));
        if (found != mClients.end())
            target = &found->second;
    }
    const bool moderator = (client.mFlags & kModerator) != 0;
    // The whole server needs a moderator; a single room accepts its captain too.
    if (groupId == 0xFFFF && !moderator) {
        StatusReply(connection, kMustBeModerator, out);
        return;
    }
    if (groupId != 0xFFFF) {
        const auto group = mGroups.find(groupId);
        if (group == mGroups.end()) {
            StatusReply(connection, kNoSuchGroup, out);
            return;
        }
        if (group->second.mCaptain != client.mId && !moderator) {
            StatusReply(connection, kMustBeCaptainOrModerator, out);
            return;
        }
    }
    const int32_t listType = ban ? 1 : 2;
    // A connected target is looked up by name. One that has gone is looked up by the user id in
    // the request, so a ban can be lifted while its owner is away.
    const auto listed = std::find_if(mBadUsers.begin(), mBadUsers.end(), [&](const BadUser& bad) {
        return bad.mListType == listType && bad.mGroupId == groupId &&
               (target != nullptr ? bad.mName == target->mName
                                  : userId != 0 && bad.mUserId == userId);
    });
    // Adding needs a connected client, since the entry takes its name and user id.
    if (on && target == nullptr) {
        StatusReply(connection, kNoSuchClient, out);
        return;
    }
    // True when there is nothing to do: adding what is already listed, or removing what isn't.
    // Past this point listed is valid whenever on is false.
    if (on == (listed != mBadUsers.end())) {
        StatusReply(connection,
                    on ? (ban ? kAlreadyBanned : kAlreadyMuted) : (ban ? kNotBanned : kNotMuted),
                    out);
        return;
    }
    if (on)
        mBadUsers.push_back(
            BadUser{listType, groupId, target->mName, target->mUserId, seconds, reason});
    else
        mBadUsers.erase(listed);
    StatusReply(connection, 0, out);
    // Lifting an entry of an absent user leaves nobody to notify.
    if (target == nullptr)
        return;
    WriteBuffer notice;
    Header(notice, ban ? 69 : 70);
    notice.AppendShort(groupId);
    notice.AppendBool(on);
    notice.AppendWString(reason, 2);
    notice.AppendLong(seconds);
    const uint16_t targetId = target->mId;
    Send(*target, notice, out);
    // A room ban also puts the client out of the room, after the notice that tells it why. A ban
    // on the whole server leaves it in its rooms and stops later joins.
    if (ban && on && groupId != 0xFFFF)
        RemoveMember(groupId, targetId, out);
}

// Lists the entries of one list and one room id. Asking for a room doesn't show the entries for
// the whole server, which are under 0xFFFF.
void RoutingService::BadUserList(ReadBuffer& reader, Out& out)
{
    const uint8_t listType = reader.ReadByte();
    const uint16_t groupId = U16(reader);
    const uint8_t mask = reader.ReadByte();
    WriteBuffer reply;
    Header(reply, 21);
    reply.AppendShort(0);
    reply.AppendByte(listType);
    reply.AppendShort(groupId);
    reply.AppendByte(mask);
    std::vector<const BadUser*> users;
    for (const BadUser& bad : mBadUsers)
        if (bad.mListType == listType && bad.mGroupId == groupId)
            users.push_back(&bad);
    reply.AppendShort(static_cast<uint16_t>(users.size()));
    for (const BadUser* bad : users) {
        // Built in its own buffer because its length is written ahead of it. With mask 0x01 and
        // the name "abc" the record is 4 + 8 + 4 = 16 bytes.
        WriteBuffer record;
        record.AppendLong(bad->mUserId);
        record.AppendWString(bad->mName, 2);
        if ((mask & 0x01) != 0)
            record.AppendLong(bad->mSeconds);
        // The bits 0x02 and 0x08 ask for fields this server keeps no value for; they are still
        // written, so the record has the layout the mask promises.
        if ((mask & 0x02) != 0)
            record.AppendLong(0);
        if ((mask & 0x04) != 0)
            record.AppendWString(bad->mReason, 2);
        if ((mask & 0x08) != 0)
            record.AppendWString(L"", 2);
        reply.AppendShort(static_cast<uint16_t>(record.length()));
        reply.AppendBytes(record.data(), record.length());
    }
    Reply(*mConnections[out.mSelf], reply, out);
}

// The request's mask chooses the fields of each record and is sent back, so the receiver knows
// what to read. Mask 0x21 for a room named "abc" gives id, name and member count: 2 + 8 + 2 = 12
// bytes.
void RoutingService::GroupList(ReadBuffer& reader, Out& out) const
{
    const uint16_t mask = U16(reader);
    WriteBuffer reply;
    Header(reply, 25);
    reply.AppendShort(0);
    reply.AppendShort(mask);
    reply.AppendShort(static_cast<uint16_t>(mGroups.size()));
    for (const auto& entry : mGroups) {
        const Group& group = entry.second;
        WriteBuffer record;
        record.AppendShort(group.mId);
        if ((mask & 0x01) != 0)
            record.AppendWString(group.mName, 2);
        if ((mask & 0x02) != 0)
            record.AppendShort(group.mCaptain);
        if ((mask & 0x04) != 0)
            record.AppendShort(group.mMaxPlayers);
        if ((mask & 0x08) != 0)
            record.AppendLong(group.mFlags);
        if ((mask & 0x10) != 0)
            record.AppendLong(group.mExtraFlags);
        // Written before the member count although its bit is higher; the order of the fields is
        // not the order of the bits.
        if ((mask & 0x40) != 0)
            record.AppendShort(0);
        if ((mask & 0x20) != 0)
            record.AppendShort(static_cast<uint16_t>(group.mMembers.size()));
        // Members are listed only together with their count (0x20), without which the receiver
        // could not tell where they end.
        if ((mask & 0x80) != 0 && (mask & 0x20) != 0)
            for (const auto& member : group.mMembers) {
                record.AppendShort(member.first);
                record.AppendByte(member.second);
            }
        reply.AppendShort(static_cast<uint16_t>(record.length()));
        reply.AppendBytes(record.data(), record.length());
    }
    // The method is const, so it uses find where other handlers use operator[], and has to cast to
    // call Seal.
    const auto connection = mConnections.find(out.mSelf);
    if (connection != mConnections.end())
        out.mReplies->push_back(
            const_cast<RoutingService*>(this)->Seal(*connection->second, reply));
}

void RoutingService::MemberList(ReadBuffer& reader, Out& out)
{
    const uint16_t groupId = U16(reader);
    const auto group = mGroups.find(groupId);
    WriteBuffer reply;
    if (group == mGroups.end()) {
        // A failed list ends after the status and the room id; the fields of MemberListReply don't
        // follow.
        Header(reply, 29);
        reply.AppendShort(static_cast<uint16_t>(kNoSuchGroup));
        reply.AppendShort(groupId);
    } else {
        MemberListReply(group->second, reply);
    }
    Reply(*mConnections[out.mSelf], reply, out);
}

// Takes the closed connection out of everything shared. One that never sent a message has no
// entry, and one that never registered has just its connection to remove.
void RoutingService::OnClose(const LobbyPeer& peer)
{
    const auto found = mConnections.find(peer.mConnection);
    if (found == mConnections.end())
        return;
    const uint16_t clientId = found->second->mClient;
    // Connection numbers start at 1, so with 0 as its own number Send turns every notice into a
    // push. none merely gives the unused reply list a place.
    Out out{nullptr, peer.mPush, 0};
    std::vector<Bytes> none;
    out.mReplies = &none;
    if (clientId != 0 && mClients.count(clientId) != 0) {
        // Collected first because RemoveMember may erase a room from mGroups, which would break a
        // loop running over that map.
        std::vector<uint16_t> groups;
        for (auto& entry : mGroups) {
            entry.second.mPending.erase(clientId);
            if (entry.second.mMembers.count(clientId) != 0)
                groups.push_back(entry.first);
        }
        // Rooms come before the client, so that no room is left with a member or captain that is
        // missing from mClients.
        for (const uint16_t groupId : groups)
            RemoveMember(groupId, clientId, out);
        mClients.erase(clientId);
        WriteBuffer left;
        Header(left, 10);
        left.AppendShort(clientId);
        SendToOthers(clientId, left, out);
    }
    mConnections.erase(found);
}

// Answers which of the given user ids are online: the request has four header bytes, the last
// being the count, then four bytes an id; the answer has one byte of 0 or 1 for each, in the same
// order. Anything else gets no answer.
bool RoutingService::OnDatagram(const Bytes& datagram, Bytes& answer)
{
    if (datagram.size() < 4 || datagram[0] != 3 || datagram[1] != 7 || datagram[2] != 72)
        return false;
    const uint8_t count = datagram[3];
    // Two ids need 4 + 4 * 2 = 12 bytes. Longer datagrams are accepted and the rest is ignored.
    if (datagram.size() < 4 + 4u * count)
        return false;
    answer = {3, 7, 73, count};
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t* const at = datagram.data() + 4 + 4 * i;
        // Little-endian: the bytes 44, 1, 0, 0 give 300. The top byte is cast before its shift, as
        // a value of 128 or more shifted by 24 would not fit an int.
        const uint32_t userId = static_cast<uint32_t>(at[0] | (at[1] << 8) | (at[2] << 16)) |
                                (static_cast<uint32_t>(at[3]) << 24);
        const bool present =
            userId != 0 && std::any_of(mClients.begin(), mClients.end(), [&](const auto& entry) {
                // User id 0 is ruled out beforehand, since clients without a certificate carry it
                // and would make it look present.
                return entry.second.mUserId == userId;
            });
        answer.push_back(present ? 1 : 0);
    }
    return true;
}

// The administration requests.

bool RoutingService::AdminRequest(Client& client, ReadBuffer& reader, uint8_t type, Out& out)
{
    constexpr int16_t kConnectFailure = -2514;
    // The probe waits inside the server's single poll loop, so this limits how long all other
    // connections stand still.
    constexpr uint32_t kLongestFirewallWait = 2000;
    Connection& connection = *mConnections[out.mSelf];
    // True means the request was dealt with, even if the answer was a refusal; false sends the
    // type back to Request.
    switch (type) {
    case 18: {
        const uint16_t port = U16(reader);
        const uint32_t wait = reader.ReadLong();
        // Acknowledges the request; the outcome of the probe follows as message 19.
        StatusReply(connection, 0, out);
        // Loopback only: the client's port on 127.0.0.1.
        int16_t status = kConnectFailure;
        const PlatSocket probe = PlatSocketOpen(kPlatSocketStream);
        if (probe != kPlatInvalidSocket) {
            PlatSockAddrIn address = {};
            address.mFamily = kPlatAddressFamilyIPv4;
            address.mPort = htons(port);
            address.mAddress = htonl(0x7F000001u);
            // Set before connecting, so that the connect returns at once and the time is bounded
            // by the wait below. A requested wait of 5000 is cut to 2000.
            PlatSocketSetNonBlocking(probe, 1);
            PlatSocketConnect(probe, &address);
            const uint32_t limit = std::min(wait, kLongestFirewallWait);
            // The wait ends for a refused connection as well, so the socket's error has to be read
            // to know that it succeeded. Port 0 is reported as a failure.
            if (port != 0 && PlatSocketWait(probe, 2, limit) > 0 && PlatSocketGetError(probe) == 0)
                status = 0;
            PlatSocketClose(probe);
        }
        WriteBuffer result;
        Header(result, 19);
        result.AppendShort(static_cast<uint16_t>(status));
        result.AppendShort(port);
        Reply(connection, result, out);
        return true;
    }
    // Accepted without any answer.
    case 20: return true;
    case 53:
    case 62:
    case 63:
    case 64: {
        const uint16_t groupId = U16(reader);
        uint16_t value = 0;
        std::wstring text;
        // Requests 53 and 62 carry a number, 63 and 64 a text; both are read before the captain
        // check.
        if (type == 53 || type == 62)
            value = U16(reader);
        else
            text = WString(reader, 2);
        Group* const group = CaptainsGroup(connection, client, groupId, out);
        if (group == nullptr)
            return true;
        if (type == 53) {
            // The new captain has to be in the room, where JoinGroup expects to find whoever
            // decides on joins.
            if (group->mMembers.count(value) == 0) {
                StatusReply(connection, kNotInGroup, out);
                return true;
            }
            group->mCaptain = value;
        } else if (type == 62) {
            // A limit below the present number of members puts nobody out; it counts for later
            // joins.
            group->mMaxPlayers = value;
        } else if (type == 63) {
            if (text.empty()) {
                StatusReply(connection, kBlankName, out);
                return true;
            }
            group->mName = text;
        } else {
            group->mPassword = text;
        }
        StatusReply(connection, 0, out);
        return true;
    }
    default: return false;
    }
}

} // namespace VHLobby
