// The staging channel of a game room and its staging logic: the captain admits members (open,
// password, full, banned, the game record's own verdict), assigns their client ids, relays their
// messages stamped with the id of the connection they came on, and starts the game; a member
// joins, readies, leaves, and follows the captain's messages. The session sits on a carrier
// (connection 0 at a member is the captain); a carrier hands it the bytes and closings of its
// connections.
#pragma once

#include "GUIString.h"
#include "LobbyData.h"
#include "LobbyWire.h"
#include "RefCount.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace QORAPI {

class ChatCommandParser;
struct ChatParserClient;

// The first byte of a staging message: the types the lobby handles itself. The others go to the
// game record's HandleGameMessageHook.
enum StagingMessageType : uint8_t
{
    StagingMsg_JoinRequest = 1,
    StagingMsg_JoinReply = 2,
    StagingMsg_PlayerJoined = 3,
    StagingMsg_PlayerLeft = 4,
    StagingMsg_Ready = 5,
    StagingMsg_Leave = 6,
    StagingMsg_Start = 7,
    StagingMsg_ResetReady = 8,
    // A chat line of the room: kind (u8: bit 1 team, bit 2 emote) | the line (u16 length, 1 to
    // kStagingMaxChat bytes of UTF-8 without control characters). The captain relays it to every
    // member, the sender too, stamped with the sender's id; a team line only to the sender and
    // the sender's teammates as the captain's game record has them at that moment.
    StagingMsg_Chat = 9,
    StagingMsg_LastLobby = 9,
};

constexpr size_t kStagingMaxChat = 400;

enum StagingChatKind : uint8_t
{
    StagingChat_Plain = 0,
    StagingChat_Team = 1,
    StagingChat_Emote = 2,
};

// The kind of the RecvChatEvent (2 emote, 256 team) for a staging chat kind.
int StagingChatEventKind(int stagingKind);

// What the show-team command lists: of the parser's clients, in their order, the names of those
// the local client's record makes his teammates, he too when he has a team (found by name in
// the staged game's clients), joined by ", "; empty without a local client or teammates.
GUIString LobbyTeamMembersText(const std::vector<ChatParserClient>* parserClients,
                               const LobbyClient* me, const LobbyClientList* gameClients);
// The same for the running lobby: the room parser's clients, the local client and the staged
// game (empty outside a game).
GUIString LobbyTeamMembersText(const ChatCommandParser* parser);

enum StagingJoinStatus : int32_t
{
    StagingJoin_Ok = 0,
    StagingJoin_WrongPassword = 1,
    StagingJoin_Full = 2,
    StagingJoin_Banned = 3,
    StagingJoin_InProgress = 4,
    StagingJoin_NameTaken = 5,
    // Not from the captain: the connection closed, or the captain did not answer in time.
    StagingJoin_NoReply = 6,
    // Not from the captain: the connection to it could not be made.
    StagingJoin_Unreachable = 7,
    StagingJoin_LastLobby = 7,
};

// Why a client left the game.
enum StagingLeftReason : uint8_t
{
    StagingLeft_Left = 0,
    StagingLeft_Kicked = 1,
    StagingLeft_Banned = 2,
    StagingLeft_Dropped = 3,
    StagingLeft_Dissolved = 4,
};

constexpr uint16_t kStagingCaptainId = 0;
constexpr int kStagingMaxMembers = 8;
constexpr size_t kStagingMaxPassword = 64;

class StagingCarrier : public RefCount
{
public:
    virtual void SendBytes(uint32_t connection, const std::vector<uint8_t>& bytes) = 0;
    // Closes the connection after what was sent to it; no Closed comes back for it.
    virtual void CloseConnection(uint32_t connection) = 0;
};

class StagingSession : public RefCount
{
public:
    enum class Role
    {
        None,
        Captain,
        Joining,
        Member,
    };

    explicit StagingSession(StagingCarrier* carrier);
    ~StagingSession() override;

    // What the session tells its owner; the defaults are the running lobby's broadcast, exit and
    // log.
    std::function<void(int lobbyEvent)> mBroadcast;
    std::function<void(int exitCode)> mExit;
    std::function<void(const std::string& line)> mLog;
    // A chat line of the room with its stamped sender and its RecvChatEvent kind (2 emote, 256
    // team); the default broadcasts a RecvChatEvent with the game room's flags (and the team
    // bit 16 for a team line).
    std::function<void(LobbyClient* sender, int kind, const GUIString& text)> mChat;
    // Whether the session is the running lobby's (then GetMyLobbyGame and friends follow it).
    bool mLobbyOwned = false;

    // The captain's side.
    void Host(LobbyGame* game, const GUIString& myName);
    void Accepted(uint32_t connection);
    // The member's side: sends the join request on connection 0.
    void Join(LobbyGame* game, const GUIString& myName, const GUIString& password);

    void Received(uint32_t connection, const uint8_t* bytes, size_t size);
    // The peer closed the connection or it failed.
    void Closed(uint32_t connection);
    // The member's connection to the captain did not come about (status NoReply or Unreachable).
    void JoinFailed(int status);

    // The channel (false when not in a game or the message is empty or too long).
    bool BroadcastToGame(const std::vector<uint8_t>& bytes);
    bool SendToCaptain(const std::vector<uint8_t>& bytes);
    bool SendToClient(const LobbyClient* client, const std::vector<uint8_t>& bytes);
    // A chat line to the whole room (control characters dropped, cut to kStagingMaxChat bytes);
    // false when not in a game or nothing is left of the line. The sender sees it when the
    // captain relays it, in the room's one order. A team kind goes to the sender's teammates
    // only; a player without a team (team 0) has none, so only he sees the line.
    bool SendChat(const GUIString& text, int kind = StagingChat_Plain);

    // A member marks itself ready or not; false when the game record does not let it.
    bool SetReady(bool ready);
    // The captain: clears every ready flag and tells the members (a change of the game).
    void NotifyStagingChange();
    // The captain starts the game; false with the reason when refused.
    bool StartGame(GUIString& why);
    void Kick(LobbyClient* client, bool ban);
    // Leaves the game; the captain's leaving dissolves it.
    void Leave();

    Role GetRole() const { return mRole; }
    bool InGame() const { return mRole == Role::Captain || mRole == Role::Member; }
    LobbyGame* GetGame() const { return mGame.get(); }
    LobbyClient* GetMe() const { return mMe.get(); }
    // The outcome of the last join and the text that goes with it.
    int GetJoinStatus() const { return mJoinStatus; }
    GUIString GetJoinStatusText() const;
    // Why the local user left the last game.
    int GetLeftReason() const { return mLeftReason; }
    bool IsBanned(const GUIString& name) const;
    // The connections of joined members, by client id (the captain).
    int GetNumMembers() const { return static_cast<int>(mConnectionOf.size()); }

private:
    void Log(const std::string& line);
    void Broadcast(int lobbyEvent);
    void Send(uint32_t connection, StagingRoute route, uint16_t target, uint16_t sender,
              const std::vector<uint8_t>& body);
    void SendToAllMembers(uint16_t sender, const std::vector<uint8_t>& body);
    // The captain relays a chat line: to everyone, or a team line to the sender and the
    // members the record makes the sender's teammates (the captain's own copy included).
    void RelayChat(uint16_t sender, const std::vector<uint8_t>& body);
    // To the whole room: a member sends it to the captain to relay (true); the captain sends it
    // to every member (false: it delivers its own copy itself).
    bool SendToRoom(const std::vector<uint8_t>& body);
    // Tells every member that the client left, and why.
    void TellLeft(uint16_t clientId, uint8_t reason);
    void Drop(uint32_t connection, const std::string& why);
    void CaptainFrame(uint32_t connection, StagingFrame& frame);
    void CaptainJoinRequest(uint32_t connection, const StagingFrame& frame);
    void CaptainDeliver(uint16_t sender, const std::vector<uint8_t>& body);
    void MemberFrame(const StagingFrame& frame);
    void MemberJoinReply(const std::vector<uint8_t>& body);
    void RemoveClient(uint16_t clientId, uint8_t reason);
    void EndGame(uint8_t reason);
    LobbyClient* AddClient(uint16_t id, const GUIString& name);
    void DeliverGameMessage(uint16_t sender, const std::vector<uint8_t>& body);
    // False when the body is not a well-formed chat message.
    bool DeliverChat(uint16_t sender, const std::vector<uint8_t>& body);

    SmartPtr<StagingCarrier> mCarrier;
    Role mRole = Role::None;
    SmartPtr<LobbyGame> mGame;
    SmartPtr<LobbyClient> mMe;
    std::map<uint32_t, StagingFrameReader> mReaders;
    // Joined members: connection by client id and back.
    std::map<uint16_t, uint32_t> mConnectionOf;
    std::map<uint32_t, uint16_t> mClientOf;
    std::vector<GUIString> mBanned;
    uint16_t mNextId = 1;
    int mJoinStatus = StagingJoin_Ok;
    int mLeftReason = StagingLeft_Left;
    GUIString mMyName;
    GUIString mHookStatusText;
};

} // namespace QORAPI
