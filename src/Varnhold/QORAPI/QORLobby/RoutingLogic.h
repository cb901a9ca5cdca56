// The routing logic: the internet screen's rooms and chat. It keeps the list of routing servers
// the directory names (asked again only when the last answer is older than 299 seconds or the
// list is empty) and their rooms (a server's rooms are asked at most every 30 seconds while the
// lobby is not connected to it), holds one smart routing connection to the server the user chats
// on, turns the server's notifications into lobby events (chat, arrivals and departures,
// moderation, alerts, invitations, join attempts) and carries out what the user asks: typed chat
// lines through the room's chat command parser, actions on a user (1 to 18), friends, moderation,
// the client flags 4 (dirty-word filter off) and 64 (anonymous to friends), quick play.
#pragma once

#include "ChatCommandParser.h"
#include "IPAddr.h"
#include "LobbyData.h"
#include "LobbyLogic.h"
#include "SmartRoutingConnection.h"

#include <map>
#include <string>
#include <vector>

namespace QORAPI {

class AddFriendDialog;
class AuthContext;
class AdminActionDialog;
class AsyncOp;
class CreateRoomDialog;
class PasswordDialog;
class RoomDialog;
class RoutingOp;

// The directory folder whose services are the routing servers of the lobby.
extern const wchar_t* const kLobbyRoutingDirectory;
// The friend map's limit: adding is refused at this many friends.
constexpr size_t kLobbyMaxFriends = 255;
// Routing client flags the lobby sets and reads.
enum LobbyRoutingClientFlag : uint32_t
{
    RoutingClientFlag_Moderator = 0x1,
    RoutingClientFlag_Admin = 0x2,
    RoutingClientFlag_NoDirtyWordFilter = 0x4,
    RoutingClientFlag_Away = 0x8,
    RoutingClientFlag_Anonymous = 0x40,
};
// Group flags of the rooms the lobby creates.
constexpr uint32_t kLobbyChatRoomFlags = 2048;

class RoutingLogic : public LobbyLogic
{
public:
    RoutingLogic();
    ~RoutingLogic() override;

    void BindDialogs(ComponentConfig* top) override;
    void Shutdown() override;
    bool HandleEvent(ComponentEvent* event) override;
    bool HandleControl(int controlId, ComponentEvent* event) override;

    // The server list: clears the rooms of unconnected servers last asked 30 or more seconds ago,
    // asks the directory when its last answer is older than 299 seconds or the list is empty,
    // and broadcasts 100053.
    void RefreshServerList();
    // 100042: asks the server's rooms unless connected, asking, or asked less than 30 seconds
    // ago.
    void QueryServerGroups(const IPAddr& address);
    // Connects to the server (when not already) and joins the group; false when nothing starts.
    bool JoinRoom(const IPAddr& address, uint16_t groupId, const GUIString& password);
    bool CreateRoom(const IPAddr& address, const GUIString& name, const GUIString& password);
    // Reads the room parser's last command and carries it out (chat input 100012).
    void ChatInput(int flags);
    void ClientAction(int action, int flags, LobbyClient* client);
    void FriendAction(int action, LobbyFriend* lobbyFriend, int mode);
    // Adds the named user of the current server as a friend; false when refused.
    bool AddFriendByName(const GUIString& name);
    // Asks the server's rooms with their members; the friend's state and location follow.
    void LocateFriend(LobbyFriend* lobbyFriend);
    // 100026: joins the chat room the friend was last located in; false when unknown.
    bool JoinFriendsRoom(LobbyFriend* lobbyFriend);
    void LocateAllFriends();
    void QuickPlay(int skill);
    // The client flags 4 and 64 from the user's options, sent to the server he is on.
    void SendClientFlags();
    void Logout();
    void ShowInternetScreen();
    // The logged-in user's context: connections to routing servers authenticate with it (the
    // server then knows the user's id, which friends are kept by). Null: plain connections.
    void SetAuthContext(AuthContext* context);
    AuthContext* GetAuthContext() const { return mAuth.get(); }

    // The room's parser by room-spec flags (1 chat room, 2 the internet game room the user is
    // in, whose list is then brought up to date), null without such a room.
    ChatCommandParser* GetRoomParser(int flags);
    ChatCommandParser* GetChatParser() { return mChatParser.get(); }
    SmartRoutingConnection* GetConnection() const { return mConnection.get(); }
    LobbyServer* FindServer(const IPAddr& address) const;
    LobbyClientList* GetRoomClients() const { return mRoomClients.get(); }
    uint16_t GetMyClientId() const { return mMyClientId; }
    uint16_t GetRoomId() const { return mRoomId; }
    // The internet game room the user hosts or is in, 0xFFFF when none.
    uint16_t GetGameRoomId() const;
    bool IsConnectPending() const { return mConnectPending; }
    // The seconds of the last directory request (0: never) and of a server's last room query.
    uint32_t GetLastDirectoryRequest() const { return mLastDirectory; }
    int GetDirectoryRequests() const { return mDirectoryRequests; }
    int GetGroupQueries() const { return mGroupQueries; }
    const GUIString& GetLastError() const { return mLastError; }

    // Takes over a connection that is already registered as that client and is a member of the
    // group, as if the lobby had joined through it (nothing is sent; the benchmark feeds such a
    // model).
    void Adopt(SmartRoutingConnection* connection, LobbyServer* server, uint16_t myClientId,
               uint16_t groupId);

    // Notification handling (the lobby's thread): public for the benchmark, which hands it the
    // smart connection's own finished notifications.
    void OnNotice(AsyncOp* op);
    // The room chat as the chat control gets it.
    void HandlePeerChat(uint16_t senderId, uint16_t chatFlags, const std::wstring& text,
                        const std::vector<uint16_t>& recipients = {});

private:
    struct ServerQuery
    {
        uint32_t mLastQuery = 0;
        bool mRunning = false;
        SmartPtr<RoutingConnection> mConnection;
        SmartPtr<AsyncOp> mConnectOp;
    };

    void OnDirectory(AsyncOp* op);
    void OnConnected(AsyncOp* op);
    void OnClosed(AsyncOp* op);
    void OnRegistered(AsyncOp* op);
    void OnServerClients(AsyncOp* op);
    void OnServerGroups(AsyncOp* op);
    void FillServerClients(const RoutingClientMap& clients);
    void OnJoined(AsyncOp* op);
    void OnCreated(AsyncOp* op);
    void OnGroupQueryConnected(AsyncOp* op);
    void OnGroupList(AsyncOp* op);
    void OnRequestDone(AsyncOp* op);
    void OnLocated(AsyncOp* op);
    void OnModeratorDone(AsyncOp* op);

    void Connect(LobbyServer* server);
    void Disconnect(bool lost);
    void StartJoin();
    // Makes the prepared join or creation on the server, connecting first when not on it.
    void GoTo(LobbyServer* server);
    void EnterRoom(uint16_t groupId, const RoutingMemberMap& members);
    void LeaveRoomLocally(bool disconnected, bool announce);
    LobbyClient* AddRoomClient(const RoutingClientInfo& info);
    void RemoveRoomClient(uint16_t clientId);
    void SyncParserClients();
    LobbyClient* FindRoomClient(uint16_t clientId) const;
    SmartPtr<LobbyClient> ClientFor(uint16_t clientId) const;
    void UpdateGroups(LobbyServer* server, const RoutingGroupMap& groups);
    void ShowError(const GUIString& title, const GUIString& text);
    void ChatError(const GUIString& text);
    // Moderators confirm actions 2, 7, 8, 14 and 15 in the admin dialog; false when cancelled.
    bool ConfirmAdminAction(int action, LobbyClient* client, uint32_t& seconds, GUIString& why);
    void Moderate(int action, LobbyClient* client, uint16_t group, uint32_t seconds,
                  const std::wstring& why);
    void Broadcast(ComponentEvent* event);

    SmartPtr<SmartRoutingConnection> mConnection;
    SmartPtr<AuthContext> mAuth;
    SmartPtr<LobbyServer> mServer;
    SmartPtr<ChatCommandParser> mChatParser;
    // The game room's parser, its clients by their routing ids, and the lines of each parser
    // already carried out.
    SmartPtr<ChatCommandParser> mGameParser;
    std::vector<ChatParserClient> mGameParserClients;
    uint32_t mChatLinesDone = 0;
    uint32_t mGameLinesDone = 0;
    SmartPtr<LobbyClientList> mRoomClients;
    std::vector<ChatParserClient> mParserClients;
    // The room's clients by id (the list keeps their order of arrival).
    std::map<uint16_t, LobbyClient*> mRoomIndex;
    std::map<IPAddr, ServerQuery> mQueries;
    SmartPtr<AsyncOp> mDirectoryOp;
    uint32_t mLastDirectory = 0;
    int mDirectoryRequests = 0;
    int mGroupQueries = 0;
    bool mConnectPending = false;
    bool mRegistered = false;
    uint16_t mMyClientId = kLobbyNoClientId;
    uint16_t mRoomId = 0xFFFF;
    bool mInRoom = false;
    // The join the connection makes once it is registered.
    uint16_t mJoinGroup = 0;
    std::wstring mJoinPassword;
    std::wstring mCreateName;
    bool mCreatePending = false;
    GUIString mLastError;
    uint64_t mFlagsSent = 0;
    bool mWantModerator = false;
    // Friends being located, and the chat room each was found in (by user id).
    std::vector<SmartPtr<LobbyFriend>> mLocating;
    std::map<uint64_t, uint16_t> mFriendRooms;
    SmartPtr<RoomDialog> mRoomDialog;
    SmartPtr<CreateRoomDialog> mCreateRoom;
    SmartPtr<AddFriendDialog> mAddFriend;
    SmartPtr<AdminActionDialog> mAdmin;
    SmartPtr<PasswordDialog> mPassword;
};

// The running lobby's routing logic, or null.
RoutingLogic* LobbyGetRoutingLogic();
// The chat command parser of the room kind in the flags, and the lobby's general one.
ChatCommandParser* LobbyGetRoomChatParser(int flags);
ChatCommandParser* LobbyGetChatCommandParser();

} // namespace QORAPI
