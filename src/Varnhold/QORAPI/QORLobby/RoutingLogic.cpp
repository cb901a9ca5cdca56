/*
 * Runs the lobby's chat side: it reads the chat servers from the directory, asks other servers for
 * their rooms over short-lived connections, and holds the one connection the user chats on. A join
 * or a creation first stores its target and then goes through a chain of completions: connect,
 * register, client list, group list, join or create, and EnterRoom at the end. After that the
 * server's notices change the room's client list, its index by id and the parsers' copy of it, and
 * go out to the controls as events. Controls and events come in through HandleControl and
 * HandleEvent and turn into requests on the same connection. Disconnect takes the connection's
 * state down in one place, so the paths that replace or drop the connection go through it.
 */
#include "RoutingLogic.h"

#include "AuthContext.h"
#include "GetDirOp.h"
#include "InternetGameLogic.h"
#include "LobbyCompletion.h"
#include "LobbyConfig.h"
#include "LobbyDialogs.h"
#include "LobbyEvents.h"
#include "QORLobby.h"
#include "RoutingGroupRequests.h"
#include "RoutingNotifications.h"
#include "RoutingRequests.h"
#include "ServerContext.h"

#include <cstdio>

namespace QORAPI {

// The path whose entries RefreshServerList asks for; OnDirectory passes over entries that are
// directories themselves and takes the rest as chat servers.
const wchar_t* const kLobbyRoutingDirectory = L"/Varnhold/Routing";

namespace {

// The seconds a directory answer and a server's room list stay fresh.
constexpr uint32_t kDirectoryFreshSeconds = 299;
// QueryServerGroups turns down a second query of the same server within this time, unless the last
// one failed: a failure sets the query's time back to 0, which lifts the wait.
constexpr uint32_t kGroupQueryWaitSeconds = 30;
// The room-spec flags of the internet screen's chat room.
constexpr int kInternetChatFlags = 1 | 4;
// Bounds the directory request and both kinds of connection attempt, the user's own and the room
// queries.
constexpr unsigned long kConnectTimeoutMs = 10000;
// Group list fields: names, flags, member counts.
constexpr uint8_t kGroupListFields = 0xFF;
// A kick is a room ban of this many seconds.
constexpr uint32_t kKickSeconds = 60;

// Translates bit by bit because the routing server's flags and the lobby's are separate sets. Bits
// without a case here, such as NoDirtyWordFilter, are dropped, and the lobby's own Friend and
// Muted bits do not come out of it, so a caller that overwrites mFlags has to carry over the ones
// it wants to keep.
uint32_t LobbyClientFlagsOf(const uint64_t routing)
{
    uint32_t flags = 0;
    if ((routing & RoutingClientFlag_Moderator) != 0)
        flags |= LobbyClient_Moderator;
    if ((routing & RoutingClientFlag_Admin) != 0)
        flags |= LobbyClient_Admin;
    if ((routing & RoutingClientFlag_Away) != 0)
        flags |= LobbyClient_Away;
    if ((routing & RoutingClientFlag_Anonymous) != 0)
        flags |= LobbyClient_Anonymous;
    return flags;
}

// The unsigned difference stays right when the counter wraps: then = 0xFFFFFFFB and now = 5 give
// 10 seconds. A clock set back gives a huge difference and so counts as elapsed: now = 100, then =
// 130 and a wait of 30 yield true.
bool Elapsed(const uint32_t now, const uint32_t then, const uint32_t seconds)
{
    return now - then >= seconds;
}

// Makes a new completion for each call, so no two requests share one. The completion refers to the
// logic it calls back, which is why the teardown paths take completions off a connection before
// they close it.
template <class T>
LobbyCompletion<T>* Completion(T* self, void (T::*member)(AsyncOp*))
{
    return new LobbyCompletion<T>(self, member);
}

} // namespace

// The parsers get the addresses of the two member lists, not their contents. SyncParserClients and
// GetRoomParser therefore just refill the lists in place and need not set them again.
RoutingLogic::RoutingLogic()
    : mChatParser(new ChatCommandParser()), mGameParser(new ChatCommandParser()),
      mRoomClients(new LobbyClientList())
{
    mChatParser->SetClientList(&mParserClients);
    mGameParser->SetClientList(&mGameParserClients);
}

// A parser handed out by GetRoomParser is a counted object and may outlive this logic if someone
// still holds it. Taking the lists away keeps it from reading vectors that end with this object.
RoutingLogic::~RoutingLogic()
{
    mChatParser->SetClientList(nullptr);
    mGameParser->SetClientList(nullptr);
}

// A dialog may be null afterwards, so each use tests its pointer. Without mPassword a protected
// room is tried with an empty password; without mAdmin a moderator's action from the menu is not
// carried out.
void RoutingLogic::BindDialogs(ComponentConfig* const top)
{
    mRoomDialog = LobbyBindDialog<RoomDialog>(top, "RoomDialog");
    mCreateRoom = LobbyBindDialog<CreateRoomDialog>(top, "CreateRoomDialog");
    mAddFriend = LobbyBindDialog<AddFriendDialog>(top, "AddFriendDialog");
    mAdmin = LobbyBindDialog<AdminActionDialog>(top, "AdminActionDialog");
    mPassword = LobbyBindDialog<PasswordDialog>(top, "PasswordDialog");
}

// The user's own connection goes first, with the room left in the ordinary way, then the room
// queries of other servers, then the directory request.
void RoutingLogic::Shutdown()
{
    Disconnect(false);
    // A query's connection may still be connecting: its completion holds this logic.
    for (auto& [address, query] : mQueries)
        if (query.mConnection) {
            // The completion comes off before Close, so that closing does not call back into
            // OnGroupQueryConnected while the queries are being walked.
            query.mConnection->SetConnectCompletion(nullptr);
            query.mConnection->Close();
        }
    mQueries.clear();
    // OnDirectory compares its op with this pointer, so an answer that still arrives after this is
    // ignored.
    mDirectoryOp = nullptr;
}

// Callers pass an event straight from new and keep no pointer to it, except for the whisper
// prefill, which a SmartPtr holds. The broadcast uses the default immediate mode.
void RoutingLogic::Broadcast(ComponentEvent* const event)
{
    LobbyBroadcastEvent(event);
}

// The text is kept in mLastError even when the lobby is not running and no box is shown. Failure
// paths bring the state in order first, by Disconnect or by clearing mConnectPending, and call
// this last, so the box does not come up over a half-finished change.
void RoutingLogic::ShowError(const GUIString& title, const GUIString& text)
{
    mLastError = text;
    if (LobbyIsRunning())
        LobbyMessageBox(title, text);
}

// Unlike ShowError this opens no box: the text goes to the controls as an event, whether or not
// the lobby is running, so a mistyped command does not interrupt the chat.
void RoutingLogic::ChatError(const GUIString& text)
{
    mLastError = text;
    Broadcast(new ChatCommandErrorEvent(text));
}

// The address is the key of a server throughout this logic. The result is borrowed from the server
// list, and null stands both for no list and for no match.
LobbyServer* RoutingLogic::FindServer(const IPAddr& address) const
{
    LobbyServerList* const servers = LobbyGetServerList();
    if (servers == nullptr)
        return nullptr;
    for (const SmartPtr<LobbyServer>& server : *servers)
        if (server->mAddress == address)
            return server.get();
    return nullptr;
}

// ---- The server list and the rooms of servers the lobby is not connected to.

void RoutingLogic::RefreshServerList()
{
    // Does two jobs: it throws away room lists that have grown old, then asks the directory again
    // if the server list is empty or stale. It does not query any server's rooms;
    // QueryServerGroups does that one server at a time.
    LobbyServerList* const servers = LobbyGetServerList();
    if (servers == nullptr)
        return;
    const uint32_t now = LobbyNow();
    for (const SmartPtr<LobbyServer>& server : *servers) {
        const auto query = mQueries.find(server->mAddress);
        // The connected server's rooms are kept up by its notices, and a running query will fill
        // the list itself, so neither is cleared here. An empty list has nothing to drop and would
        // only cause a needless event.
        if (server->IsConnected() || server->mGroups.empty() ||
            (query != mQueries.end() && query->second.mRunning))
            continue;
        // Rooms that no query of this lobby brought (those of a server it has left) are as old.
        if (query == mQueries.end() ||
            Elapsed(now, query->second.mLastQuery, kGroupQueryWaitSeconds)) {
            server->mGroups.clear();
            Broadcast(new ServerChangedEvent(server.get(), LobbyChange_Modify));
        }
    }
    // The comparison is strict: a request made at second 1000 still counts as fresh at 1299 and is
    // stale at 1300. A time of 0 means not asked yet, or asked and failed.
    const bool stale = mLastDirectory == 0 || now - mLastDirectory > kDirectoryFreshSeconds;
    LobbyConfig* const config = GetLobbyConfig();
    // One directory request runs at a time, with mDirectoryOp as the mark of it. Without a
    // configuration there is no directory address, and the servers already known stay as they are.
    if (!mDirectoryOp && (servers->empty() || stale) && config != nullptr) {
        IPAddr directory;
        // If the configured address cannot be set, no request goes out and mLastDirectory is left
        // alone, so the next refresh tries again.
        if (directory.SetWithDefaultPortNoDNS(config->mDirServer, 27910)) {
            SmartPtr<ServerContext> context(new ServerContext());
            context->AddAddress(directory);
            SmartPtr<GetDirOp> op(new GetDirOp(context.get()));
            op->GetRequestData()->mPath = kLobbyRoutingDirectory;
            op->SetCompletion(Completion(this, &RoutingLogic::OnDirectory));
            // Stored before RunAsync because OnDirectory recognises its answer by this pointer.
            // The time below is that of the request, not of the answer, so the freshness counts
            // from the moment of asking.
            mDirectoryOp = op;
            mLastDirectory = now;
            ++mDirectoryRequests;
            op->RunAsync(kConnectTimeoutMs);
        }
    }
    // Sent even when no request was made, so the controls show the servers already known;
    // OnDirectory sends it again once new ones are in.
    LobbyBroadcastLobbyEvent(LobbyEvent_RoomListSet);
}

void RoutingLogic::OnDirectory(AsyncOp* const op)
{
    // An op that is not the pending one belongs to a request that Shutdown has given up.
    if (op != mDirectoryOp.get())
        return;
    // mDirectoryOp may hold the last reference to the op, which is still read below. Clearing the
    // member at once lets a refresh made by an event handler start a new request.
    const SmartPtr<AsyncOp> hold(mDirectoryOp);
    mDirectoryOp = nullptr;
    auto* const dir = dynamic_cast<GetDirOp*>(op);
    LobbyServerList* const servers = LobbyGetServerList();
    if (dir == nullptr || servers == nullptr)
        return;
    if (op->GetStatus() != QS_Success) {
        // The next refresh asks again.
        mLastDirectory = 0;
        // With servers already in the list the failure stays silent, since the user can go on with
        // those.
        if (servers->empty())
            ShowError(GUIString("Rooms"),
                      GUIString("The list of chat servers cannot be read from the directory."));
        return;
    }
    // The answer is merged into the list: unknown addresses are added, while a known server keeps
    // its name, rooms and connection state. A server that the directory no longer names stays in
    // the list.
    for (const SmartPtr<DirEntity>& entity : dir->GetRequestData()->mEntities) {
        if (entity->mDirFlag)
            continue;
        const IPAddr address = entity->GetNetAddrAsIP();
        if (!address.IsValid()) {
            std::fprintf(stderr, "lobby routing: directory entry %s has no address; skipped\n",
                         GUIString(entity->mName).GetString().c_str());
            continue;
        }
        LobbyServer* known = FindServer(address);
        if (known == nullptr) {
            SmartPtr<LobbyServer> server(new LobbyServer());
            server->mAddress = address;
            servers->push_back(server);
            known = server.get();
            // The display name is preferred, and an entry without one shows its plain name
            // instead. The name is set before the event, so that a control that handles it finds
            // it there.
            known->mName = entity->mDisplayName.empty() ? entity->mName : entity->mDisplayName;
            Broadcast(new ServerChangedEvent(known, LobbyChange_Add));
        }
    }
    LobbyBroadcastLobbyEvent(LobbyEvent_RoomListSet);
}

void RoutingLogic::QueryServerGroups(const IPAddr& address)
{
    // Reads the rooms of a server the user is not on, over a connection of its own: connect,
    // OnGroupQueryConnected, group list, OnGroupList, close. The server he is connected to is
    // refused because OnServerGroups and the notices already fill its rooms.
    LobbyServer* const server = FindServer(address);
    if (server == nullptr || server->IsConnected())
        return;
    // The index operator makes the entry on first use. RefreshServerList takes a missing entry to
    // mean that no query brought the server's rooms.
    ServerQuery& query = mQueries[address];
    const uint32_t now = LobbyNow();
    // A query made at second 100 blocks the next one until 129 and lets it through at 130. A time
    // of 0 skips the wait, for a first query as well as after a failure.
    if (query.mRunning ||
        (query.mLastQuery != 0 && !Elapsed(now, query.mLastQuery, kGroupQueryWaitSeconds)))
        return;
    // Cleared before the answer is there, so the controls show an empty list while the query runs
    // instead of old rooms that may be gone.
    server->mGroups.clear();
    Broadcast(new ServerChangedEvent(server, LobbyChange_Modify));
    query.mRunning = true;
    query.mLastQuery = now;
    ++mGroupQueries;
    if (query.mConnection) {
        query.mConnection->SetConnectCompletion(nullptr);
        query.mConnection->Close();
    }
    query.mConnection = new RoutingConnection();
    query.mConnection->SetConnectCompletion(Completion(this, &RoutingLogic::OnGroupQueryConnected));
    // The op is kept as the mark by which OnGroupQueryConnected finds this query again, since the
    // completion brings no address.
    query.mConnectOp = query.mConnection->ConnectAsync(address, kConnectTimeoutMs);
}

void RoutingLogic::OnGroupQueryConnected(AsyncOp* const op)
{
    // Several servers can be queried at the same time, so the loop looks for the query this op
    // belongs to. An op that matches none is dropped without a word.
    for (auto& [address, query] : mQueries) {
        if (!query.mConnection || !query.mRunning || query.mConnectOp.get() != op)
            continue;
        query.mConnectOp = nullptr;
        if (op->GetStatus() != QS_Success) {
            // A failed query lifts the wait, and the directory is asked again.
            query.mRunning = false;
            query.mLastQuery = 0;
            mLastDirectory = 0;
            query.mConnection->Close();
            query.mConnection = nullptr;
            if (LobbyServer* const server = FindServer(address))
                Broadcast(new ServerChangedEvent(server, LobbyChange_Modify));
            return;
        }
        // mRunning stays true here: the query ends in OnGroupList, and until then neither a second
        // query nor the ageing in RefreshServerList touches this server.
        query.mConnection->GetGroupList(kGroupListFields,
                                        Completion(this, &RoutingLogic::OnGroupList));
        return;
    }
}

void RoutingLogic::OnGroupList(AsyncOp* const op)
{
    // This time the query is found by its connection, because the group list op is not stored
    // anywhere. Each query has a connection of its own, so the match is unique.
    auto* const list = dynamic_cast<RoutingGetGroupListOp*>(op);
    if (list == nullptr)
        return;
    for (auto& [address, query] : mQueries) {
        if (query.mConnection.get() != list->GetConnection())
            continue;
        query.mRunning = false;
        // The rooms are held by the op, so the connection can go before they are read below.
        query.mConnection->Close();
        query.mConnection = nullptr;
        LobbyServer* const server = FindServer(address);
        if (op->GetStatus() != QS_Success) {
            // A failed query lifts the wait, and the directory is asked again.
            query.mLastQuery = 0;
            mLastDirectory = 0;
        } else if (server != nullptr) {
            UpdateGroups(server, list->mGroups);
        }
        // Sent after a failure too, so that the controls hear the query has ended and can stop
        // waiting.
        if (server != nullptr)
            Broadcast(new ServerChangedEvent(server, LobbyChange_Modify));
        return;
    }
}

void RoutingLogic::UpdateGroups(LobbyServer* const server, const RoutingGroupMap& groups)
{
    // Rebuilds the list from nothing: rooms missing from the answer vanish, and the others get new
    // LobbyGroup objects, so a pointer taken from the old map is not in the new one. The caller
    // sends the change event.
    server->mGroups.clear();
    for (const auto& [id, info] : groups) {
        SmartPtr<LobbyGroup> group(new LobbyGroup());
        group->mId = id;
        group->mName = GUIString(info->mName);
        group->mMemberCount = info->mMemberCount;
        // One matching bit is enough to make a chat room. Flags of 0x5, for example, give a chat
        // room by bit 0x1 and, on the next line, a password by bit 0x4.
        group->mChatGroup = (info->mFlags & kLobbyChatRoomFlags) != 0 || (info->mFlags & 1) != 0;
        group->mPasswordProtected = (info->mFlags & 0x4) != 0;
        server->mGroups[id] = group;
    }
}

// ---- The connection the user chats on.

void RoutingLogic::Connect(LobbyServer* const server)
{
    // One chat connection at a time, so the old one goes first. The caller has already stored the
    // room to join or create; Disconnect leaves those fields alone, and StartJoin reads them at
    // the end of the chain.
    Disconnect(false);
    mServer = server;
    mConnection = new SmartRoutingConnection();
    mConnection->SetProductName(std::string());
    // Ops that no request of ours waits for come to OnNotice through the default completion. All
    // three completions are set before ConnectAsync, so nothing that happens on the way is missed.
    mConnection->SetDefaultCompletion(Completion(this, &RoutingLogic::OnNotice));
    mConnection->SetConnectCompletion(Completion(this, &RoutingLogic::OnConnected));
    mConnection->SetCloseCompletion(Completion(this, &RoutingLogic::OnClosed));
    // Must come before the connect. Without a context set by SetAuthContext the connection is
    // opened with no authentication set on it.
    if (mAuth)
        mConnection->SetAuth(mAuth.get(), AuthType_Encrypt);
    // Keeps JoinRoom and CreateRoom from starting over the chain while it runs. OnJoined and
    // OnCreated clear it whatever the result, and so does Disconnect.
    mConnectPending = true;
    mRegistered = false;
    mConnection->ConnectAsync(server->mAddress, kConnectTimeoutMs);
}

void RoutingLogic::Disconnect(const bool lost)
{
    // The room is left while mServer is still set, so that LeaveRoomLocally can clear the chat
    // group. A lost connection reports the room as disconnected and unannounced; a wanted one
    // reports the reverse.
    if (mInRoom)
        LeaveRoomLocally(lost, !lost);
    if (mConnection) {
        // Without this, closing the connection on purpose could reach OnClosed while mConnection
        // is still set and be shown to the user as a lost connection.
        mConnection->SetDefaultCompletion(nullptr);
        mConnection->SetConnectCompletion(nullptr);
        mConnection->SetCloseCompletion(nullptr);
        mConnection->Close();
        mConnection = nullptr;
    }
    // The client list belongs to the time of the connection and goes with it. The rooms stay for
    // now; RefreshServerList clears them later as it does for other servers the user is not on.
    if (mServer) {
        mServer->mConnected = false;
        mServer->mClients = nullptr;
        mServer = nullptr;
    }
    mConnectPending = false;
    mRegistered = false;
    mMyClientId = kLobbyNoClientId;
    LobbySetCurrentServer(nullptr, nullptr);
}

void RoutingLogic::OnClosed(AsyncOp* /*op*/)
{
    // The server closed the connection or it broke: the room is left as lost, and said so.
    if (!mConnection || mConnection->IsConnected())
        return;
    Disconnect(true);
    ShowError(GUIString("Disconnected"), GUIString("The connection to the chat server was lost."));
}

void RoutingLogic::OnConnected(AsyncOp* const op)
{
    // An answer that comes after the attempt was given up is ignored.
    if (!mConnection || !mConnectPending)
        return;
    if (op->GetStatus() != QS_Success) {
        Disconnect(false);
        ShowError(GUIString("Connect"), GUIString("The chat server cannot be reached."));
        return;
    }
    const GUIString& user = LobbyGetCurrentUser();
    // The filter preference is sent inverted: filtering on sends no bit, filtering off sends
    // NoDirtyWordFilter. With both preferences on, the result is the Anonymous bit alone.
    const uint32_t flags =
        (LobbyGetFilterDirtyWords() ? 0u : uint32_t{RoutingClientFlag_NoDirtyWordFilter}) |
        (LobbyGetAnonymousToFriends() ? uint32_t{RoutingClientFlag_Anonymous} : 0u);
    // Kept because EnterRoom gives the user's own entry these flags when the connection has no
    // record of him.
    mFlagsSent = flags;
    // No password goes to the routing server: the chat name is the logged-in user's.
    mConnection->Register(user.GetWString(), std::wstring(), 0, 0, 0x15, flags,
                          Completion(this, &RoutingLogic::OnRegistered));
}

void RoutingLogic::OnRegistered(AsyncOp* const op)
{
    auto* const reg = dynamic_cast<RoutingRegisterClientOp*>(op);
    // The answer may belong to a connection that has been replaced since; its result must not mark
    // the new one as registered.
    if (!mConnection || reg == nullptr || reg->GetConnection() != mConnection.get())
        return;
    if (op->GetStatus() != QS_Success) {
        Disconnect(false);
        ShowError(GUIString("Register"), GUIString("The chat server refused the user's name."));
        return;
    }
    mRegistered = true;
    mMyClientId = reg->mClientId;
    // mServer needs no test here: Connect and Adopt set it together with mConnection, and
    // Disconnect clears the two together.
    mServer->mConnected = true;
    mServer->mClients = new LobbyClientList();
    // These clients can lack user ids; the list requested below runs through the same function
    // again and fills them in. The current server is set without a chat group, as no room has been
    // joined yet.
    FillServerClients(reg->mClients);
    LobbySetCurrentServer(mServer.get(), nullptr);
    LobbyBroadcastLobbyEvent(LobbyEvent_ServerConnected);
    // The users with their ids (friends are kept by them), then the rooms, which the room
    // chooser shows and the join names its room from.
    mConnection->GetClientListEx(Completion(this, &RoutingLogic::OnServerClients));
}

void RoutingLogic::FillServerClients(const RoutingClientMap& clients)
{
    // Merges by client id, so running it on the registration's clients and then on the full list
    // makes no duplicates. Clients that the map lacks are not removed; leaving is handled by the
    // notices.
    for (const auto& [id, info] : clients) {
        LobbyClient* client = mServer->mClients->FindById(id);
        if (client == nullptr) {
            SmartPtr<LobbyClient> made(new LobbyClient());
            mServer->mClients->Add(made.get());
            client = made.get();
        }
        client->mName = GUIString(info->mName);
        client->mClientId = id;
        // A user id of 0 means it was not given, so an id learned earlier is not overwritten with
        // it.
        if (info->mUserId != 0)
            client->mAccountId = static_cast<unsigned long>(info->mUserId);
        // The routing flags know nothing of friends, so the Friend bit is carried over and the
        // other bits are replaced.
        client->mFlags = (client->mFlags & LobbyClient_Friend) | LobbyClientFlagsOf(info->mFlags);
    }
}

void RoutingLogic::OnServerClients(AsyncOp* const op)
{
    auto* const list = dynamic_cast<RoutingGetClientListOp*>(op);
    if (!mConnection || list == nullptr || list->GetConnection() != mConnection.get() || !mServer)
        return;
    // A failed list does not stop the chain: the clients from the registration stay, and the room
    // list is asked for all the same.
    if (op->GetStatus() == QS_Success && mServer->mClients)
        FillServerClients(list->mClients);
    mConnection->GetGroupList(kGroupListFields, Completion(this, &RoutingLogic::OnServerGroups));
}

void RoutingLogic::OnServerGroups(AsyncOp* const op)
{
    auto* const list = dynamic_cast<RoutingGetGroupListOp*>(op);
    if (!mConnection || list == nullptr || list->GetConnection() != mConnection.get())
        return;
    if (op->GetStatus() == QS_Success && mServer) {
        UpdateGroups(mServer.get(), list->mGroups);
        Broadcast(new ServerChangedEvent(mServer.get(), LobbyChange_Modify));
    }
    // The join goes ahead even when the room list failed; EnterRoom then makes the missing room
    // record itself.
    StartJoin();
}

void RoutingLogic::StartJoin()
{
    if (!mConnection || !mRegistered)
        return;
    // Reached at the end of the connect chain, or straight from GoTo when the user is already
    // registered on the server. mJoinPassword serves both ways: as the password to get in, or as
    // the one the new room is given.
    if (mCreatePending) {
        mConnection->CreateGroup(0xFFFF, mCreateName, mJoinPassword, 0, kLobbyChatRoomFlags, 1, 0,
                                 Completion(this, &RoutingLogic::OnCreated));
        return;
    }
    mConnection->JoinGroup(mJoinGroup, mJoinPassword, std::wstring(), 0, 0,
                           Completion(this, &RoutingLogic::OnJoined));
}

void RoutingLogic::GoTo(LobbyServer* const server)
{
    // The server alone is not enough: after an attempt that did not get as far as registering, the
    // whole chain has to run again.
    if (server != mServer.get() || !mRegistered) {
        Connect(server);
        return;
    }
    // On the same server the user leaves his room and makes the join (or the creation) there.
    if (mInRoom)
        mConnection->LeaveGroup(mRoomId, nullptr);
    // Has to follow LeaveGroup, since it resets mRoomId. It does nothing outside a room, so it
    // needs no test, and it does not wait for the server's answer before the next join is sent.
    LeaveRoomLocally(false, true);
    StartJoin();
}

// True means that the join was started, not that the user is in the room; the result shows later
// in OnJoined. A server that is not in the list gives false without a message.
bool RoutingLogic::JoinRoom(const IPAddr& address, const uint16_t groupId,
                            const GUIString& password)
{
    if (mConnectPending)
        return false;
    LobbyServer* const server = FindServer(address);
    if (server == nullptr)
        return false;
    // Group ids are told apart per server, so both have to match: room 7 on another server is a
    // different room.
    if (mInRoom && server == mServer.get() && groupId == mRoomId) {
        ShowError(GUIString("Already joined"), GUIString("You are already in this room."));
        return false;
    }
    // These fields outlive the call, because StartJoin may read them several completions later.
    // Clearing mCreatePending makes sure that an earlier creation which came to nothing does not
    // take the place of this join.
    mJoinGroup = groupId;
    mJoinPassword = password.GetWString();
    mCreatePending = false;
    GoTo(server);
    return true;
}

// The server is chosen in three steps: the one at the address, else the one the user is on, else
// the first in the list. With none of these, or with an empty name, nothing starts and the result
// is false.
bool RoutingLogic::CreateRoom(const IPAddr& address, const GUIString& name,
                              const GUIString& password)
{
    if (mConnectPending || name.empty())
        return false;
    LobbyServer* server = FindServer(address);
    if (server == nullptr)
        server = mServer.get();
    LobbyServerList* const servers = LobbyGetServerList();
    if (server == nullptr && servers != nullptr && !servers->empty())
        server = servers->front().get();
    if (server == nullptr)
        return false;
    mCreateName = name.GetWString();
    mJoinPassword = password.GetWString();
    mCreatePending = true;
    GoTo(server);
    return true;
}

void RoutingLogic::Adopt(SmartRoutingConnection* const connection, LobbyServer* const server,
                         const uint16_t myClientId, const uint16_t groupId)
{
    // Takes over a connection that is already registered and in the group, so the chain from
    // Connect to OnJoined is skipped and its results are set by hand. The old connection and room
    // go first, because Disconnect would otherwise clear the new values.
    Disconnect(false);
    mConnection = connection;
    mServer = server;
    mRegistered = true;
    mMyClientId = myClientId;
    mServer->mConnected = true;
    mServer->mClients = new LobbyClientList();
    RoutingMemberMap members;
    {
        // The model may change under another thread, so the members are copied while it is locked.
        // EnterRoom runs after the lock is released, as it sends events. A group the model does
        // not know gives an empty map, and the user is then entered alone.
        AutoCrit lock(mConnection->GetModelLock());
        const SmartPtr<RoutingGroupInfo> group = mConnection->GetGroup(groupId);
        if (group)
            members = group->mMembers;
    }
    EnterRoom(groupId, members);
}

void RoutingLogic::OnJoined(AsyncOp* const op)
{
    auto* const join = dynamic_cast<RoutingJoinGroupOp*>(op);
    if (!mConnection || join == nullptr || join->GetConnection() != mConnection.get())
        return;
    // Cleared before the status is looked at, so the user can try another room after a refusal. He
    // stays connected and registered, just in no room.
    mConnectPending = false;
    if (op->GetStatus() != QS_Success) {
        ShowError(GUIString("Join room"), GUIString("The room cannot be joined."));
        return;
    }
    // The model has the members with their client records by now.
    RoutingMemberMap members;
    {
        AutoCrit lock(mConnection->GetModelLock());
        const SmartPtr<RoutingGroupInfo> group = mConnection->GetGroup(join->mGroupId);
        if (group)
            members = group->mMembers;
    }
    // The join's own answer stands in when the model has no members for the group.
    if (members.empty())
        members = join->mMembers;
    EnterRoom(join->mGroupId, members);
}

void RoutingLogic::OnCreated(AsyncOp* const op)
{
    auto* const create = dynamic_cast<RoutingCreateGroupOp*>(op);
    if (!mConnection || create == nullptr || create->GetConnection() != mConnection.get())
        return;
    mConnectPending = false;
    // Cleared on failure as well, so that the next StartJoin does not repeat the creation.
    mCreatePending = false;
    if (op->GetStatus() != QS_Success) {
        ShowError(GUIString("Create room"), GUIString("The room cannot be created."));
        return;
    }
    // The creator is the room's only member.
    RoutingMemberMap members;
    EnterRoom(create->mGroupId, members);
}

void RoutingLogic::EnterRoom(const uint16_t groupId, const RoutingMemberMap& members)
{
    // Joining, creating and adopting all end here. The id is set before any client is added,
    // because AddRoomClient stamps it on each entry, and mMyClientId has to be right already for
    // the user to be found among the members.
    mRoomId = groupId;
    mInRoom = true;
    mRoomClients = new LobbyClientList();
    mRoomIndex.clear();
    bool haveMe = false;
    for (const auto& [id, member] : members) {
        // The member's own record is used first, then the connection's. A member with neither has
        // no name to show and is left out.
        SmartPtr<RoutingClientInfo> client = member->mClient;
        if (!client)
            client = mConnection->GetClient(id);
        if (!client)
            continue;
        // A copy, so that setting the id from the map's key does not change the shared record.
        RoutingClientInfo info = *client;
        info.mClientId = id;
        AddRoomClient(info);
        haveMe = haveMe || id == mMyClientId;
    }
    // The user is put in when the members do not include him, as after a creation, which passes an
    // empty map. Without a record from the connection he gets his login name and the flags last
    // sent.
    if (!haveMe) {
        const SmartPtr<SmartRoutingClientInfo> me = mConnection->GetMyClient();
        RoutingClientInfo mine;
        mine.mName = me ? me->mName : LobbyGetCurrentUser().GetWString();
        mine.mClientId = mMyClientId;
        mine.mFlags = me ? me->mFlags : mFlagsSent;
        AddRoomClient(mine);
    }
    SyncParserClients();
    // The server's room list may lack this room, for example when the list could not be read or
    // the room was just created. A record is then made and put into the map, so that the current
    // chat group is not null.
    SmartPtr<LobbyGroup> group;
    const auto known = mServer->mGroups.find(groupId);
    if (known != mServer->mGroups.end()) {
        group = known->second;
    } else {
        group = new LobbyGroup();
        group->mId = groupId;
        const SmartPtr<RoutingGroupInfo> info = mConnection->GetGroup(groupId);
        if (info)
            group->mName = GUIString(info->mName);
        mServer->mGroups[groupId] = group;
    }
    group->mMemberCount = mRoomClients->GetNumClients();
    // Set before the event below, so that a handler that asks for the chat group gets the new
    // room.
    LobbySetCurrentServer(mServer.get(), group.get());
    // The room chooser may still be open from the join it started; it is closed from here because
    // the join has succeeded.
    if (mRoomDialog && mRoomDialog->IsRunning())
        mRoomDialog->EndDialog(-1);
    Broadcast(new JoinedRoomEvent(mServer->mName, group->mName, kInternetChatFlags, mMyClientId,
                                  mRoomClients.get()));
}

void RoutingLogic::LeaveRoomLocally(const bool disconnected, const bool announce)
{
    // Changes the lobby's own state and sends nothing to the server: GoTo sends the leave itself,
    // and after a ban or a disconnection there is none to send. The test makes a second call
    // harmless, so LeftRoomEvent goes out once per room.
    if (!mInRoom)
        return;
    mInRoom = false;
    mRoomId = 0xFFFF;
    // A new list is made instead of emptying the old one, so whoever still holds the list from
    // JoinedRoomEvent keeps it unchanged.
    mRoomClients = new LobbyClientList();
    // The index holds plain pointers to clients that the list owns, so the two must be replaced
    // together.
    mRoomIndex.clear();
    SyncParserClients();
    if (mServer)
        LobbySetCurrentServer(mServer.get(), nullptr);
    Broadcast(new LeftRoomEvent(kInternetChatFlags, disconnected ? 1 : 0, announce ? 1 : 0));
}

LobbyClient* RoutingLogic::AddRoomClient(const RoutingClientInfo& info)
{
    // Adding an id twice gives back the existing entry unchanged, even if the new record differs.
    // The parsers' copy is not updated here: callers run SyncParserClients once after adding,
    // which saves a rebuild for each member in EnterRoom.
    LobbyClient* const known = FindRoomClient(info.mClientId);
    if (known != nullptr)
        return known;
    SmartPtr<LobbyClient> client(new LobbyClient());
    client->mName = GUIString(info.mName);
    client->mClientId = info.mClientId;
    client->mAccountId = static_cast<unsigned long>(info.mUserId);
    // A join notice may lack the user id the server's client list gave.
    if (client->mAccountId == 0 && mServer && mServer->mClients)
        if (LobbyClient* const known = mServer->mClients->FindById(info.mClientId))
            client->mAccountId = known->mAccountId;
    client->mChatRoomId = mRoomId;
    client->mFlags = LobbyClientFlagsOf(info.mFlags);
    // Ignored names are stored by name, so the mark comes back whenever the person does,
    // regardless of upper and lower case.
    for (const GUIString& ignored : LobbyGetIgnoredNames())
        if (ignored.CompareNoCase(client->mName) == 0)
            client->mIgnored = true;
    // Friends are matched by user id, not by name; an id of 0 means unknown and matches nobody.
    for (const auto& [userId, lobbyFriend] : LobbyGetFriendMap())
        if (userId != 0 && userId == info.mUserId)
            client->mFlags |= LobbyClient_Friend;
    // The list takes the reference that keeps the client alive, and the index then points to the
    // same object.
    mRoomClients->Add(client.get());
    mRoomIndex[client->mClientId] = client.get();
    return client.get();
}

void RoutingLogic::RemoveRoomClient(const uint16_t clientId)
{
    // An id that is not in the room is passed over. Someone who leaves the room and then the
    // server therefore causes one event, not two.
    LobbyClient* const client = FindRoomClient(clientId);
    if (client == nullptr)
        return;
    // The list may hold the last reference, and the client is still needed for the event after it
    // has been removed.
    const SmartPtr<LobbyClient> hold(client);
    mRoomIndex.erase(clientId);
    mRoomClients->Remove(client);
    SyncParserClients();
    Broadcast(new ClientChangedEvent(client, kInternetChatFlags, LobbyChange_Delete));
}

// The parsers work on copies of name, id and moderator flag, so this has to run after each change
// to one of them; otherwise commands would be read against the old room.
void RoutingLogic::SyncParserClients()
{
    mParserClients.clear();
    for (const SmartPtr<LobbyClient>& client : mRoomClients->GetClients())
        mParserClients.push_back(
            {client->mName.GetWString(), client->mClientId, client->IsModerator()});
}

LobbyClient* RoutingLogic::FindRoomClient(const uint16_t clientId) const
{
    const auto found = mRoomIndex.find(clientId);
    return found != mRoomIndex.end() ? found->second : nullptr;
}

// Does not return null: it looks in the room, then on the server, and else makes a stranger that
// is in no list. The room comes first because its entries carry the ignored mark. A stranger
// unknown to the connection has an id and no name.
SmartPtr<LobbyClient> RoutingLogic::ClientFor(const uint16_t clientId) const
{
    if (LobbyClient* const inRoom = FindRoomClient(clientId))
        return SmartPtr<LobbyClient>(inRoom);
    if (mServer && mServer->mClients)
        if (LobbyClient* const onServer = mServer->mClients->FindById(clientId))
            return SmartPtr<LobbyClient>(onServer);
    SmartPtr<LobbyClient> stranger(new LobbyClient());
    stranger->mClientId = clientId;
    if (mConnection)
        if (const SmartPtr<SmartRoutingClientInfo> info = mConnection->GetClient(clientId)) {
            stranger->mName = GUIString(info->mName);
            stranger->mFlags = LobbyClientFlagsOf(info->mFlags);
        }
    return stranger;
}

// ---- Notifications.

void RoutingLogic::HandlePeerChat(const uint16_t senderId, const uint16_t chatFlags,
                                  const std::wstring& text, const std::vector<uint16_t>& recipients)
{
    // Sent to the game room: the game room's chat; otherwise the chat room's.
    const uint16_t gameRoom = GetGameRoomId();
    // Starts as 1 | 4 = 5, the chat room; a recipient equal to the game room's id makes it 2 | 4 =
    // 6. The test for 0xFFFF keeps a user without a game room from matching a recipient of that
    // value.
    int flags = kInternetChatFlags;
    for (const uint16_t to : recipients)
        if (gameRoom != 0xFFFF && to == gameRoom)
            flags = 2 | 4;
    const SmartPtr<LobbyClient> sender = ClientFor(senderId);
    // Stops here, before the reply target is set, so an ignored or blocked sender does not become
    // the one a reply goes to.
    if (sender->mIgnored || sender->mBlocked)
        return;
    // Passes on the bits that ChatInput sends: 2 for an emote, 4 for a whisper and 16 for a
    // warning. Flags of 20, for instance, are a warning sent privately; other bits are dropped.
    int kind = 0;
    if ((chatFlags & 2) != 0)
        kind |= 2;
    SmartPtr<LobbyClient> recipient;
    if ((chatFlags & 4) != 0) {
        kind |= 4;
        // A private line goes to the user himself. The sender becomes the reply target in both
        // parsers, so a reply can be typed in the chat room or in the game room.
        recipient = ClientFor(mMyClientId);
        mChatParser->SetReplyTarget(sender->mName.GetWString());
        mGameParser->SetReplyTarget(sender->mName.GetWString());
    }
    if ((chatFlags & 16) != 0)
        kind |= 16;
    Broadcast(new RecvChatEvent(flags, kind, sender.get(), GUIString(text), recipient.get()));
}

void RoutingLogic::OnNotice(AsyncOp* const op)
{
    auto* const routed = dynamic_cast<RoutingOp*>(op);
    // Notices of a connection that has been left or replaced must not change the present room.
    if (routed == nullptr || !mConnection || routed->GetConnection() != mConnection.get())
        return;
    // The game room's members, data and join attempts go to its staging first.
    if (InternetGameLogic* const games = LobbyGetInternetGameLogic())
        if (games->OnRoutingNotice(op))
            return;
    if (auto* const chat = dynamic_cast<RoutingPeerChatOp*>(op)) {
        HandlePeerChat(chat->mSenderId, chat->mChatFlags, chat->mText, chat->mRecipients);
    } else if (auto* const joined = dynamic_cast<RoutingClientJoinedGroupOp*>(op)) {
        // The user's own arrival is left out, since EnterRoom enters him.
        if (!mInRoom || joined->mGroupId != mRoomId || joined->mClientId == mMyClientId)
            return;
        RoutingClientInfo info;
        info.mClientId = joined->mClientId;
        info.mName = joined->mClientName;
        if (const SmartPtr<SmartRoutingClientInfo> known =
                mConnection->GetClient(joined->mClientId)) {
            // The connection's record is fuller than the notice, as it has the user id. Flags in
            // the notice itself still win below.
            info.mName = known->mName;
            info.mFlags = known->mFlags;
            info.mUserId = known->mUserId;
        }
        if (joined->mHasClientFlags)
            info.mFlags = joined->mClientFlags;
        LobbyClient* const client = AddRoomClient(info);
        SyncParserClients();
        Broadcast(new ClientChangedEvent(client, kInternetChatFlags, LobbyChange_Add));
    } else if (auto* const left = dynamic_cast<RoutingClientLeftGroupOp*>(op)) {
        if (mInRoom && left->mGroupId == mRoomId)
            RemoveRoomClient(left->mClientId);
    } else if (auto* const gone = dynamic_cast<RoutingClientLeftServerOp*>(op)) {
        // Needs no test for the room, because RemoveRoomClient ignores ids that are not in it. The
        // server's list is a separate one and is cleaned after it.
        RemoveRoomClient(gone->mClientId);
        if (mServer && mServer->mClients)
            if (LobbyClient* const client = mServer->mClients->FindById(gone->mClientId))
                mServer->mClients->Remove(client);
    } else if (auto* const arrived = dynamic_cast<RoutingClientJoinedServerOp*>(op)) {
        // A client already listed under that id is kept as it is, so the list gets no second entry
        // for him.
        if (arrived->mClient && mServer && mServer->mClients &&
            mServer->mClients->FindById(arrived->mClient->mClientId) == nullptr) {
            SmartPtr<LobbyClient> client(new LobbyClient());
            client->mName = GUIString(arrived->mClient->mName);
            client->mClientId = arrived->mClient->mClientId;
            client->mAccountId = static_cast<unsigned long>(arrived->mClient->mUserId);
            client->mFlags = LobbyClientFlagsOf(arrived->mClient->mFlags);
            mServer->mClients->Add(client.get());
        }
    } else if (auto* const flags = dynamic_cast<RoutingClientFlagsChangedOp*>(op)) {
        if (LobbyClient* const client = FindRoomClient(flags->mClientId)) {
            // Friend and Muted are the lobby's own marks, which the server's flags cannot tell, so
            // they survive the change. The parsers are updated because the moderator flag may be
            // among the changed ones.
            client->mFlags = (client->mFlags & (LobbyClient_Friend | LobbyClient_Muted)) |
                             LobbyClientFlagsOf(flags->mClientFlags);
            SyncParserClients();
            Broadcast(new ClientChangedEvent(client, kInternetChatFlags, LobbyChange_Modify));
        }
    } else if (auto* const muted = dynamic_cast<RoutingYouWereMutedOp*>(op)) {
        const SmartPtr<LobbyClient> me = ClientFor(mMyClientId);
        // A group of 0xFFFF stands for the whole server and shows the server's name; any other
        // shows the name of the current chat room.
        const GUIString place =
            muted->mGroupId == 0xFFFF || !mServer
                ? (mServer ? mServer->mName : GUIString())
                : (LobbyGetChatGroup() ? LobbyGetChatGroup()->mName : GUIString());
        Broadcast(new ClientModeratedEvent(me.get(), kInternetChatFlags, place,
                                           muted->mMuted ? 2 : 3, static_cast<int>(muted->mSeconds),
                                           true, GUIString(muted->mReason)));
    } else if (auto* const banned = dynamic_cast<RoutingYouWereBannedOp*>(op)) {
        const SmartPtr<LobbyClient> me = ClientFor(mMyClientId);
        // The server has no notice for a kick, so a short ban from one room is read as one: 60
        // seconds is a kick, 61 a ban. A ban of 0 seconds or one from the whole server is not
        // taken for a kick.
        const bool kick = banned->mBanned && banned->mSeconds != 0 &&
                          banned->mSeconds <= kKickSeconds && banned->mGroupId != 0xFFFF;
        // Copied before the room is left below, which sets the chat group to null.
        const GUIString place = LobbyGetChatGroup() != nullptr && banned->mGroupId != 0xFFFF
                                    ? LobbyGetChatGroup()->mName
                                    : (mServer ? mServer->mName : GUIString());
        Broadcast(new ClientModeratedEvent(me.get(), kInternetChatFlags, place, kick ? 1 : 0,
                                           static_cast<int>(banned->mSeconds), true,
                                           GUIString(banned->mReason)));
        if (banned->mBanned && banned->mGroupId == mRoomId)
            LeaveRoomLocally(false, false);
        else if (banned->mBanned && banned->mGroupId == 0xFFFF)
            Disconnect(true);
    } else if (auto* const alert = dynamic_cast<RoutingServerAlertOp*>(op)) {
        Broadcast(new AlertEvent(kInternetChatFlags, 0, 0, GUIString(alert->mText)));
    } else if (auto* const shutdown = dynamic_cast<RoutingServerShutdownStartedOp*>(op)) {
        // The second value tells the alerts apart: 0 is a plain message, 1 a shutdown with its
        // seconds, 2 a shutdown called off.
        Broadcast(new AlertEvent(kInternetChatFlags, 1, static_cast<int>(shutdown->mSeconds),
                                 GUIString(shutdown->mText)));
    } else if (dynamic_cast<RoutingServerShutdownAbortedOp*>(op) != nullptr) {
        Broadcast(new AlertEvent(kInternetChatFlags, 2, 0, GUIString()));
    } else if (auto* const invitation = dynamic_cast<RoutingGroupInvitationOp*>(op)) {
        // The inviter may be in neither list, and ClientFor still gives an object for the event.
        // The last argument is false for an invitation received and true for one the user sends.
        const SmartPtr<LobbyClient> from = ClientFor(invitation->mInvitingClientId);
        const SmartPtr<RoutingGroupInfo> group = mConnection->GetGroup(invitation->mGroupId);
        Broadcast(new GroupInvitationEvent(
            kInternetChatFlags, group ? GUIString(group->mName) : GUIString(), invitation->mGroupId,
            from.get(), invitation->mInvited, GUIString(invitation->mComment), false));
    } else if (auto* const attempt = dynamic_cast<RoutingGroupJoinAttemptOp*>(op)) {
        const SmartPtr<LobbyClient> who = ClientFor(attempt->mClientId);
        // The room is noted on the client because the answer comes back as AcceptClientEvent, and
        // HandleEvent reads from it which room to answer for.
        who->mGameRoomId = attempt->mGroupId;
        Broadcast(new GroupJoinAttemptEvent(2 | 4, who.get(), GUIString(attempt->mComment)));
    } else if (auto* const created = dynamic_cast<RoutingGroupCreatedOp*>(op)) {
        if (!mServer)
            return;
        SmartPtr<LobbyGroup> group(new LobbyGroup());
        group->mId = created->mGroupId;
        group->mName = GUIString(created->mGroupName);
        mServer->mGroups[group->mId] = group;
        Broadcast(new GroupChangedEvent(mServer.get(), group.get(), LobbyChange_Add));
    } else if (auto* const deleted = dynamic_cast<RoutingGroupDeletedOp*>(op)) {
        if (!mServer)
            return;
        const auto found = mServer->mGroups.find(deleted->mGroupId);
        if (found == mServer->mGroups.end())
            return;
        // Keeps the room's record alive past the erase, since the event still carries it.
        const SmartPtr<LobbyGroup> group = found->second;
        mServer->mGroups.erase(found);
        Broadcast(new GroupChangedEvent(mServer.get(), group.get(), LobbyChange_Delete));
    }
}

void RoutingLogic::OnModeratorDone(AsyncOp* const op)
{
    // A refusal is shown like that of other requests, and the flag stays as it was.
    if (op->GetStatus() != QS_Success) {
        OnRequestDone(op);
        return;
    }
    // The server tells the others of the new flag, not the user himself.
    LobbyClient* const me = FindRoomClient(mMyClientId);
    // The user may have left the room while the request was on its way; there is no entry to
    // change then.
    if (me == nullptr)
        return;
    // mWantModerator was set by ChatInput when the request was sent, as the answer itself is not
    // read for the direction.
    if (mWantModerator)
        me->mFlags |= LobbyClient_Moderator;
    else
        me->mFlags &= ~static_cast<uint32_t>(LobbyClient_Moderator);
    SyncParserClients();
    Broadcast(new ClientChangedEvent(me, kInternetChatFlags, LobbyChange_Modify));
}

void RoutingLogic::OnRequestDone(AsyncOp* const op)
{
    // Success says nothing; the typed line was already shown when it was sent. A refusal gives its
    // status number in the chat.
    if (op->GetStatus() != QS_Success)
        ChatError(GUIString("The server refused the request (" +
                            std::to_string(static_cast<int>(op->GetStatus())) + ")."));
}

// ---- Chat input and actions on users.

uint16_t RoutingLogic::GetGameRoomId() const
{
    // 0xFFFF means no game room, and callers test for it. A room id counts only while the staging
    // session is in a game.
    InternetGameLogic* const games = LobbyGetInternetGameLogic();
    return games != nullptr && games->GetSession()->InGame() ? games->GetGameRoomId() : 0xFFFF;
}

ChatCommandParser* RoutingLogic::GetRoomParser(const int flags)
{
    // The chat room's bit is looked at first, so flags with both 1 and 2 give the chat parser. The
    // game parser needs a game room, a game and a server; otherwise the result is null.
    if ((flags & 1) != 0)
        return mChatParser.get();
    if ((flags & 2) == 0 || GetGameRoomId() == 0xFFFF || GetMyLobbyGame() == nullptr || !mServer)
        return nullptr;
    // The staged game's members under the ids the routing server knows them by.
    mGameParserClients.clear();
    // The list is filled again on each call and nowhere else, so it shows the members as of the
    // last call. A member whose name the server's client list does not have is left out.
    for (const SmartPtr<LobbyClient>& member : GetMyLobbyGame()->mClientList->GetClients()) {
        const LobbyClient* const known =
            mServer->mClients ? mServer->mClients->FindByName(member->mName) : nullptr;
        if (known != nullptr)
            mGameParserClients.push_back(
                {member->mName.GetWString(), known->mClientId, known->IsModerator()});
    }
    return mGameParser.get();
}

void RoutingLogic::ChatInput(const int flags)
{
    const bool game = (flags & 2) != 0;
    ChatCommandParser* const parser = game ? mGameParser.get() : mChatParser.get();
    const uint16_t room = game ? GetGameRoomId() : mRoomId;
    // Nothing is sent before registration or without a room to send to; the line is dropped
    // without an error.
    if (!mConnection || !mRegistered || room == 0xFFFF || (!game && !mInRoom))
        return;
    const std::wstring& message = parser->GetMessage();
    const uint16_t target = parser->GetTargetClientId();
    const SmartPtr<LobbyClient> me = ClientFor(mMyClientId);
    // Null when the line names nobody, so the cases below test it before they use it.
    const SmartPtr<LobbyClient> targetClient =
        target != kLobbyNoClientId ? ClientFor(target) : SmartPtr<LobbyClient>();
    // Chat and emotes alone take the staging way. Other commands with the team bit go on to the
    // switch and act on the game room.
    if (game && (flags & LobbyRoomSpec_Team) != 0 &&
        (parser->GetCommand() == ChatCommand_Chat || parser->GetCommand() == ChatCommand_Emote)) {
        // A team line rides on the room's staging channel: its captain picks the receivers
        // from the game record's teams, and the sender sees the line when the captain relays it.
        InternetGameLogic* const games = LobbyGetInternetGameLogic();
        if (games != nullptr)
            games->GetSession()->SendChat(
                GUIString(message),
                StagingChat_Team |
                    (parser->GetCommand() == ChatCommand_Emote ? StagingChat_Emote : 0));
        return;
    }
    switch (parser->GetCommand()) {
    case ChatCommand_Chat:
        mConnection->SendChat(message, 0, room, Completion(this, &RoutingLogic::OnRequestDone));
        // Shown at once by a local event instead of waiting for the answer; if the server refuses,
        // the error follows through OnRequestDone.
        Broadcast(new RecvChatEvent(flags, 0, me.get(), GUIString(message), nullptr));
        break;
    case ChatCommand_Emote:
        mConnection->SendChat(message, 2, room, Completion(this, &RoutingLogic::OnRequestDone));
        Broadcast(new RecvChatEvent(flags, 2, me.get(), GUIString(message), nullptr));
        break;
    case ChatCommand_Whisper:
    case ChatCommand_Reply: {
        uint16_t to = target;
        if (parser->GetCommand() == ChatCommand_Reply) {
            // A reply carries the name set by SetReplyTarget, not an id, so it is looked up in the
            // room at the time of sending. If that person has left the room, the user gets an
            // error and nothing is sent.
            LobbyClient* const named = mRoomClients->FindByName(GUIString(parser->GetTargetName()));
            if (named == nullptr) {
                ChatError(GUIString("No user is named " +
                                    GUIString(parser->GetTargetName()).GetString() + "."));
                return;
            }
            to = named->mClientId;
        }
        const SmartPtr<LobbyClient> recipient = ClientFor(to);
        // The id of a client stands where the room's id stands for an ordinary line, and flag 4
        // marks it as private.
        mConnection->SendChat(message, 4, to, Completion(this, &RoutingLogic::OnRequestDone));
        Broadcast(new RecvChatEvent(flags, 4, me.get(), GUIString(message), recipient.get()));
        break;
    }
    case ChatCommand_Warn:
        mConnection->SendChat(message, 4 | 16, target,
                              Completion(this, &RoutingLogic::OnRequestDone));
        Broadcast(
            new RecvChatEvent(flags, 4 | 16, me.get(), GUIString(message), targetClient.get()));
        break;
    case ChatCommand_Block:
    case ChatCommand_Ignore:
        // Both commands do the same and work as a switch: used on someone who is already ignored,
        // they lift it.
        if (targetClient)
            ClientAction(targetClient->mIgnored ? ClientAction_Unignore : ClientAction_Ignore,
                         flags, targetClient.get());
        break;
    case ChatCommand_Away:
        ClientAction(me->IsAway() ? ClientAction_ClearAway : ClientAction_SetAway, flags, me.get());
        break;
    case ChatCommand_Moderator:
        // Stored before the request goes out, because OnModeratorDone reads it. The command is a
        // switch on the user's present state.
        mWantModerator = !me->IsModerator();
        mConnection->BecomeModerator(mWantModerator,
                                     Completion(this, &RoutingLogic::OnModeratorDone));
        break;
    case ChatCommand_ServerMute:
    case ChatCommand_Mute:
        // A typed command opens no dialog: seconds and reason come from the line itself. The
        // server form of a command passes 0xFFFF in place of the room, which means the whole
        // server; Moderate ignores a missing target.
        Moderate(ClientAction_Mute, targetClient.get(),
                 parser->GetCommand() == ChatCommand_ServerMute ? 0xFFFF : room,
                 parser->GetSeconds(), message);
        break;
    case ChatCommand_ServerBan:
    case ChatCommand_Ban:
        Moderate(ClientAction_Ban, targetClient.get(),
                 parser->GetCommand() == ChatCommand_ServerBan ? 0xFFFF : room,
                 parser->GetSeconds(), message);
        break;
    case ChatCommand_Unmute:
    case ChatCommand_ServerUnmute:
        Moderate(ClientAction_Unmute, targetClient.get(),
                 parser->GetCommand() == ChatCommand_ServerUnmute ? 0xFFFF : room, 0, message);
        break;
    case ChatCommand_Unban:
    case ChatCommand_ServerUnban:
        if (targetClient)
            mConnection->BanClient(parser->GetCommand() == ChatCommand_ServerUnban ? 0xFFFF : room,
                                   false, 0, std::wstring(), target,
                                   Completion(this, &RoutingLogic::OnRequestDone));
        break;
    case ChatCommand_Invite:
    case ChatCommand_Uninvite:
        if (targetClient) {
            const bool invite = parser->GetCommand() == ChatCommand_Invite;
            mConnection->InviteClient(room, target, invite, message,
                                      Completion(this, &RoutingLogic::OnRequestDone));
            Broadcast(new GroupInvitationEvent(
                flags, LobbyGetChatGroup() ? LobbyGetChatGroup()->mName : GUIString(), room,
                targetClient.get(), invite, GUIString(message), true));
        }
        break;
    case ChatCommand_Alert:
        mConnection->SendServerAlert(message, Completion(this, &RoutingLogic::OnRequestDone));
        break;
    case ChatCommand_Shutdown:
        mConnection->StartServerShutdown(message, parser->GetSeconds(),
                                         Completion(this, &RoutingLogic::OnRequestDone));
        break;
    case ChatCommand_AbortShutdown:
        mConnection->AbortServerShutdown(Completion(this, &RoutingLogic::OnRequestDone));
        break;
    default: break;
    }
}

// Fills in the length and reason of an action; false means that the action is to be dropped. For a
// user who is neither moderator nor admin no dialog opens, the caller's values stand, and the
// server's refusal, if any, shows through OnRequestDone.
bool RoutingLogic::ConfirmAdminAction(const int action, LobbyClient* const client,
                                      uint32_t& seconds, GUIString& why)
{
    LobbyClient* const me = FindRoomClient(mMyClientId);
    if (me == nullptr || (!me->IsModerator() && !me->IsAdmin()))
        return true;
    if (!mAdmin)
        return false;
    mAdmin->Reset(action, client);
    if (LobbyDoDialog(mAdmin.get()) != kLobbyOk)
        return false;
    // A length of 0 or less in the dialog leaves the caller's value, which is 3600 seconds in
    // ClientAction.
    if (mAdmin->mSeconds > 0)
        seconds = static_cast<uint32_t>(mAdmin->mSeconds);
    why = mAdmin->mComment;
    return true;
}

void RoutingLogic::Moderate(const int action, LobbyClient* const client, const uint16_t group,
                            const uint32_t seconds, const std::wstring& why)
{
    if (client == nullptr || !mConnection)
        return;
    // Held here so that the completion is released even when no case below hands it on.
    const SmartPtr<LobbyCompletion<RoutingLogic>> done(
        Completion(this, &RoutingLogic::OnRequestDone));
    switch (action) {
    case ClientAction_Mute:
        mConnection->MuteClient(group, true, seconds, why, client->mClientId, done.get());
        break;
    case ClientAction_Unmute:
        mConnection->MuteClient(group, false, 0, why, client->mClientId, done.get());
        break;
    case ClientAction_Ban:
        mConnection->BanClient(group, true, seconds, why, client->mClientId, done.get());
        break;
    case ClientAction_Kick:
        // The given seconds are not used: a kick is a ban of kKickSeconds, and the kicked user's
        // own lobby recognises it by that length in OnNotice.
        mConnection->BanClient(group, true, kKickSeconds, why, client->mClientId, done.get());
        break;
    case ClientAction_Warn:
        // A warning is a private line to the client, so the group plays no part.
        mConnection->SendChat(why, 4 | 16, client->mClientId, done.get());
        break;
    default: break;
    }
}

void RoutingLogic::ClientAction(const int action, const int flags, LobbyClient* const client)
{
    // Menu choices, popups and typed switches such as ignore and away come together here.
    if (client == nullptr)
        return;
    switch (action) {
    case ClientAction_AddFriend: AddFriendByName(client->mName); break;
    case ClientAction_Ban:
    case ClientAction_Kick:
    case ClientAction_Mute:
    case ClientAction_Unmute:
    case ClientAction_Warn: {
        // One hour, unless the dialog gives another length.
        uint32_t seconds = 3600;
        GUIString why;
        if (!ConfirmAdminAction(action, client, seconds, why))
            return;
        Moderate(action, client, mRoomId, seconds, why.GetWString());
        break;
    }
    case ClientAction_Block:
    case ClientAction_Unblock:
        // The block lives on this client object alone and ends with it, while ignoring below is
        // also stored by name in the preferences.
        client->mBlocked = action == ClientAction_Block;
        Broadcast(new ClientChangedEvent(client, flags, LobbyChange_Modify));
        break;
    case ClientAction_Ignore:
    case ClientAction_Unignore: {
        const bool ignore = action == ClientAction_Ignore;
        client->mIgnored = ignore;
        if (ignore)
            LobbyAddIgnoredName(client->mName);
        else
            LobbyRemoveIgnoredName(client->mName);
        // The connection is told as well, if it still knows the client; the stored name and the
        // mark are set either way.
        if (mConnection)
            if (const SmartPtr<SmartRoutingClientInfo> info =
                    mConnection->GetClient(client->mClientId))
                mConnection->IgnoreClient(info.get(), ignore);
        Broadcast(new ClientChangedEvent(client, flags, LobbyChange_Modify));
        break;
    }
    case ClientAction_SetAway:
    case ClientAction_ClearAway:
        // The first value is the mask and the second the new bits, so the other client flags stay
        // untouched.
        if (mConnection)
            mConnection->SetClientFlags(
                RoutingClientFlag_Away,
                action == ClientAction_SetAway ? uint32_t{RoutingClientFlag_Away} : 0u, 0, 0,
                Completion(this, &RoutingLogic::OnRequestDone));
        break;
    case ClientAction_Invite:
    case ClientAction_Uninvite:
        if (mConnection && mInRoom) {
            // To the game room the user hosts or is in, else to his chat room.
            InternetGameLogic* const games = LobbyGetInternetGameLogic();
            const uint16_t gameRoom = games != nullptr ? games->GetGameRoomId() : 0xFFFF;
            // With a game room of 12 and a chat room of 7 the invitation is for 12; with a game
            // room of 0xFFFF it is for 7.
            const uint16_t room = gameRoom != 0xFFFF ? gameRoom : mRoomId;
            GUIString roomName = LobbyGetChatGroup() ? LobbyGetChatGroup()->mName : GUIString();
            if (gameRoom != 0xFFFF && GetMyLobbyGame() != nullptr)
                roomName = GetMyLobbyGame()->mName;
            const bool invite = action == ClientAction_Invite;
            client->mInvited = invite;
            mConnection->InviteClient(room, client->mClientId, invite, std::wstring(),
                                      Completion(this, &RoutingLogic::OnRequestDone));
            Broadcast(
                new GroupInvitationEvent(flags, roomName, room, client, invite, GUIString(), true));
        }
        break;
    case ClientAction_RemoveFriend:
        for (const auto& [userId, lobbyFriend] : LobbyGetFriendMap())
            if (lobbyFriend->mName.CompareNoCase(client->mName) == 0) {
                FriendAction(FriendAction_Remove, lobbyFriend.get(), 0);
                // The removal changes the friend map this loop is walking, so the loop has to end
                // here.
                break;
            }
        break;
    case ClientAction_Whisper: {
        // Puts the name into the chat input and sends nothing; the whisper goes out when the user
        // enters the line.
        SmartPtr<SetChatInputEvent> prefill(new SetChatInputEvent(2, client->mName));
        Broadcast(prefill.get());
        break;
    }
    case ClientAction_Locate: {
        // The room is named when the client is in the user's own room. For an anonymous client the
        // name is then left empty as well.
        const GUIString chat = client->mChatRoomId == mRoomId && LobbyGetChatGroup() != nullptr
                                   ? LobbyGetChatGroup()->mName
                                   : GUIString();
        Broadcast(new AnnounceClientLocationEvent(
            client, client->IsAnonymous() ? GUIString() : chat, GUIString(), flags | 4));
        break;
    }
    case ClientAction_ShowOptions: {
        SmartPtr<ClientOptionsPopup> popup(new ClientOptionsPopup());
        popup->Init(client, FindRoomClient(mMyClientId), flags);
        LobbyOpenPopup(popup.get(), 9191, -1, -1);
        break;
    }
    default: break;
    }
}

// ---- Friends.

bool RoutingLogic::AddFriendByName(const GUIString& name)
{
    // Tested here as well as in HandleControl, because the client menu reaches this function
    // without the dialog.
    if (LobbyGetFriendMap().size() >= kLobbyMaxFriends) {
        ShowError(GUIString("Too many friends"),
                  GUIString("You cannot keep more than 254 friends; remove one first."));
        return false;
    }
    if (!mServer || !mServer->mClients || name.empty())
        return false;
    LobbyClient* const found = mServer->mClients->FindByName(name);
    // The friend has to be on the current server, since friends are kept by user id and the client
    // list is where it comes from. An entry without an id cannot be kept.
    if (found == nullptr || found->mAccountId == 0) {
        ShowError(GUIString("Friend not found"), GUIString("No user of that name is online."));
        return false;
    }
    SmartPtr<LobbyFriend> lobbyFriend(new LobbyFriend());
    lobbyFriend->mName = found->mName;
    lobbyFriend->mUserId = found->mAccountId;
    LobbyAddFriend(lobbyFriend.get());
    // The room has client objects of its own, separate from those in the server's list, so the
    // mark is set on the room's one.
    if (LobbyClient* const inRoom = mRoomClients->FindById(found->mClientId))
        inRoom->mFlags |= LobbyClient_Friend;
    Broadcast(new FriendChangedEvent(lobbyFriend.get(), LobbyChange_Add));
    Broadcast(new AnnounceFriendEvent(lobbyFriend.get(), LobbyChange_Add, kInternetChatFlags));
    return true;
}

void RoutingLogic::LocateFriend(LobbyFriend* const lobbyFriend)
{
    if (lobbyFriend == nullptr)
        return;
    // Wipes what the last locate found, so that a failed one does not leave an old place that
    // JoinFriendsRoom would use.
    lobbyFriend->mLocation = IPAddr();
    lobbyFriend->mLocationName = GUIString();
    lobbyFriend->mAnonymous = false;
    mFriendRooms.erase(lobbyFriend->mUserId);
    // Without a registered connection there is nobody to ask, so the locate ends at once with a
    // state of 0.
    if (!mConnection || !mRegistered) {
        lobbyFriend->mState = 0;
        Broadcast(new FriendChangedEvent(lobbyFriend, LobbyChange_Modify));
        Broadcast(new AnnounceFriendEvent(lobbyFriend, LobbyChange_Modify, kInternetChatFlags));
        return;
    }
    // The rooms with their members tell where he is; the answer finishes the locate.
    lobbyFriend->mState = LobbyFriend_Locating;
    mLocating.emplace_back(lobbyFriend);
    Broadcast(new FriendChangedEvent(lobbyFriend, LobbyChange_Modify));
    // The first friend in the queue sends the request and the rest wait for the same answer:
    // locating five friends in a row costs one group list.
    if (mLocating.size() == 1)
        mConnection->GetGroupList(kGroupListFields, Completion(this, &RoutingLogic::OnLocated));
}

void RoutingLogic::OnLocated(AsyncOp* const op)
{
    auto* const list = dynamic_cast<RoutingGetGroupListOp*>(op);
    // The queue is taken over before any event goes out, so a handler that starts a new locate
    // finds it empty and sends a request of its own.
    const std::vector<SmartPtr<LobbyFriend>> located = std::move(mLocating);
    mLocating.clear();
    // Without a usable answer each waiting friend is still finished below with state 0, so none
    // stays in Locating.
    const bool answered = list != nullptr && op->GetStatus() == QS_Success && mConnection;
    for (const SmartPtr<LobbyFriend>& lobbyFriend : located) {
        lobbyFriend->mState = 0;
        LobbyClient* online = nullptr;
        if (answered && mServer && mServer->mClients)
            for (const SmartPtr<LobbyClient>& client : mServer->mClients->GetClients())
                if (client->mAccountId != 0 && client->mAccountId == lobbyFriend->mUserId)
                    online = client.get();
        if (online != nullptr) {
            const SmartPtr<SmartRoutingClientInfo> info = mConnection->GetClient(online->mClientId);
            if (info && (info->mFlags & RoutingClientFlag_Anonymous) != 0) {
                // He hides his whereabouts: online, nothing more.
                lobbyFriend->mAnonymous = true;
            } else {
                lobbyFriend->mLocation = mServer->mAddress;
                lobbyFriend->mLocationName = mServer->mName;
                for (const auto& [id, group] : list->mGroups) {
                    // Membership is looked up by client id, which is valid for this connection;
                    // the friend's user id served to find it.
                    if (group->mMembers.count(online->mClientId) == 0)
                        continue;
                    const bool chat = (group->mFlags & kLobbyChatRoomFlags) != 0;
                    // A room without the chat flags counts as a game room. Bits are added, so
                    // someone in both kinds of room gets both, and just the chat room is
                    // remembered for joining.
                    lobbyFriend->mState |= chat ? LobbyFriend_InChatRoom : LobbyFriend_InGameRoom;
                    if (chat)
                        mFriendRooms[lobbyFriend->mUserId] = id;
                }
            }
        }
        Broadcast(new FriendChangedEvent(lobbyFriend.get(), LobbyChange_Modify));
        Broadcast(
            new AnnounceFriendEvent(lobbyFriend.get(), LobbyChange_Modify, kInternetChatFlags));
    }
    LobbyBroadcastLobbyEvent(LobbyEvent_ServerConnected);
}

bool RoutingLogic::JoinFriendsRoom(LobbyFriend* const lobbyFriend)
{
    if (lobbyFriend == nullptr || !lobbyFriend->mLocation.IsValid())
        return false;
    // Works from the last locate. A friend who is offline, anonymous or in a game room alone has
    // no entry, and the result is false.
    const auto room = mFriendRooms.find(lobbyFriend->mUserId);
    if (room == mFriendRooms.end())
        return false;
    return JoinRoom(lobbyFriend->mLocation, room->second, GUIString());
}

void RoutingLogic::LocateAllFriends()
{
    // Walks a copy, because each locate sends events whose handlers might change the friend map.
    const LobbyFriendMap friends = LobbyGetFriendMap();
    for (const auto& [userId, lobbyFriend] : friends)
        LocateFriend(lobbyFriend.get());
}

void RoutingLogic::FriendAction(const int action, LobbyFriend* const lobbyFriend, int mode)
{
    // A mode of 0 falls back to the ordinary options; the value is handed to the popup.
    if (mode == 0)
        mode = FriendAction_Options;
    switch (action) {
    case FriendAction_Locate: LocateFriend(lobbyFriend); break;
    case FriendAction_LocateAll: LocateAllFriends(); break;
    case FriendAction_Remove:
        if (lobbyFriend != nullptr) {
            // The map may hold the last reference to the friend, who is still needed for the event
            // after the removal.
            const SmartPtr<LobbyFriend> hold(lobbyFriend);
            LobbyRemoveFriend(lobbyFriend->mUserId);
            for (const SmartPtr<LobbyClient>& client : mRoomClients->GetClients())
                if (client->mAccountId == lobbyFriend->mUserId)
                    client->mFlags &= ~static_cast<uint32_t>(LobbyClient_Friend);
            Broadcast(new FriendChangedEvent(lobbyFriend, LobbyChange_Delete));
        }
        break;
    case FriendAction_FriendOptions:
    case FriendAction_Options: {
        LobbyClient* onServer = nullptr;
        // The ordinary options of a friend who is on this server open the client popup, which
        // needs his client entry. If he is not there, or the friend options were asked for, the
        // friend popup opens.
        if (action == FriendAction_Options && lobbyFriend != nullptr && mServer &&
            mServer->mClients)
            for (const SmartPtr<LobbyClient>& client : mServer->mClients->GetClients())
                if (client->mAccountId != 0 && client->mAccountId == lobbyFriend->mUserId)
                    onServer = client.get();
        if (onServer != nullptr) {
            SmartPtr<ClientOptionsPopup> popup(new ClientOptionsPopup());
            popup->Init(onServer, FindRoomClient(mMyClientId), mode);
            LobbyOpenPopup(popup.get(), 9191, -1, -1);
        } else {
            SmartPtr<FriendOptionsPopup> popup(new FriendOptionsPopup());
            popup->Init(lobbyFriend, mode);
            LobbyOpenPopup(popup.get(), 9191, -1, -1);
        }
        break;
    }
    default: break;
    }
}

// ---- Options, quick play, screens.

void RoutingLogic::SendClientFlags()
{
    // Before registration there is nothing to send: Register passes on the same two preferences
    // itself.
    if (!mConnection || !mRegistered)
        return;
    const uint32_t value =
        (LobbyGetFilterDirtyWords() ? 0u : uint32_t{RoutingClientFlag_NoDirtyWordFilter}) |
        (LobbyGetAnonymousToFriends() ? uint32_t{RoutingClientFlag_Anonymous} : 0u);
    mFlagsSent = value;
    // The mask names both bits, so one that is missing from the value is cleared. With filtering
    // on and anonymity off the value is 0 and both are taken away, while Away stays as it is.
    mConnection->SetClientFlags(RoutingClientFlag_NoDirtyWordFilter | RoutingClientFlag_Anonymous,
                                value, 0, 0, Completion(this, &RoutingLogic::OnRequestDone));
}

void RoutingLogic::QuickPlay(const int skill)
{
    // A quick-play room of the skill (or the open one) on the current server, else the first.
    LobbyServer* server = mServer.get();
    LobbyServerList* const servers = LobbyGetServerList();
    if (server == nullptr && servers != nullptr && !servers->empty())
        server = servers->front().get();
    if (server == nullptr)
        return;
    static const char* const kSkills[] = {"Open", "Novice", "Intermediate", "Advanced", "Expert"};
    // Skills outside 1 to 4 fall back to the open room: 2 looks for "Quick Play Intermediate", 7
    // for "Quick Play Open".
    const int level = skill >= 1 && skill <= 4 ? skill : 0;
    const GUIString wanted("Quick Play " + std::string(kSkills[level]));
    // The room is found by its name, without regard to case. The walk ends with the join, since
    // joining can change the map it runs over.
    for (const auto& [id, group] : server->mGroups)
        if (group->mName.CompareNoCase(wanted) == 0) {
            JoinRoom(server->mAddress, id, GUIString());
            return;
        }
    // Also reached when the server's rooms have not been read and the map is empty.
    CreateRoom(server->mAddress, wanted, GUIString());
}

void RoutingLogic::Logout()
{
    // The connection goes before the context it was opened with is released.
    Disconnect(false);
    mAuth = nullptr;
}

void RoutingLogic::SetAuthContext(AuthContext* const context)
{
    // Takes effect at the next Connect; a connection already open is not changed.
    mAuth = context;
}

void RoutingLogic::ShowInternetScreen()
{
    LobbyShowInternetScreen();
    RefreshServerList();
}

bool RoutingLogic::HandleControl(const int controlId, ComponentEvent* /*event*/)
{
    // True means that the control is dealt with; false lets the other logics see it too, as
    // logging out and the two check boxes need.
    switch (controlId) {
    case LobbyControl_ShowInternetScreen: ShowInternetScreen(); return true;
    case LobbyControl_Logout:
        Logout();
        // The other logics log out too.
        return false;
    case LobbyControl_ChangeRoom:
        RefreshServerList();
        if (mRoomDialog)
            LobbyDoDialog(mRoomDialog.get());
        return true;
    case LobbyControl_AddFriend:
        // Tested before the dialog opens, so the user does not type a name in vain.
        if (LobbyGetFriendMap().size() >= kLobbyMaxFriends) {
            ShowError(GUIString("Too many friends"),
                      GUIString("You cannot keep more than 254 friends; remove one first."));
            return true;
        }
        if (mAddFriend) {
            mAddFriend->Reset();
            if (LobbyDoDialog(mAddFriend.get()) == kLobbyOk)
                AddFriendByName(mAddFriend->GetName());
        }
        return true;
    case LobbyControl_RefreshFriends: LocateAllFriends(); return true;
    case LobbyControl_FilterDirtyWordsCheck:
    case LobbyControl_AnonymousToFriendsCheck: SendClientFlags(); return false;
    default: return false;
    }
}

bool RoutingLogic::HandleEvent(ComponentEvent* const event)
{
    switch (event->mEventType) {
    case LobbyEvent_ClientAction: {
        auto* const action = dynamic_cast<ClientActionEvent*>(event);
        // An action with bit 8 in its flags is not taken here and passes on to the other logics.
        if (action == nullptr || (action->mFlags & 8) != 0)
            return false;
        ClientAction(action->mAction, action->mFlags, action->mClient.get());
        return true;
    }
    case LobbyEvent_ChatInput: {
        // The parser that read a new line tells which room the line is for.
        const bool game = mGameParser->GetInputCount() != mGameLinesDone;
        const bool chat = mChatParser->GetInputCount() != mChatLinesDone;
        // Both counts are brought up to date even when nothing is done, so each line is acted on
        // once. If the game count goes from 3 to 4, the line goes to the game room with 2 | 4 = 6,
        // plus the team bit if set. With new lines in both, the game room wins.
        mGameLinesDone = mGameParser->GetInputCount();
        mChatLinesDone = mChatParser->GetInputCount();
        if (!game && !chat)
            return false;
        // A line of the game room's team pane keeps the team bit its input event carries.
        const auto* const input = dynamic_cast<const ChatInputEvent*>(event);
        const int team = game && input != nullptr ? input->mFlags & LobbyRoomSpec_Team : 0;
        ChatInput(game ? 2 | 4 | team : kInternetChatFlags);
        return true;
    }
    case LobbyEvent_JoinRoom: {
        auto* const join = dynamic_cast<JoinRoomEvent*>(event);
        // A join asked for while another is under way is dropped before the password dialog, not
        // after it.
        if (join != nullptr && !mConnectPending) {
            GUIString password;
            LobbyServer* const server = FindServer(join->mAddress);
            // The empty iterator stands in when the server is unknown; the test below looks at the
            // server first and so does not compare it.
            const auto group = server != nullptr
                                   ? server->mGroups.find(join->GetGroupToJoin())
                                   : std::map<uint16_t, SmartPtr<LobbyGroup>>::iterator();
            if (server != nullptr && group != server->mGroups.end() &&
                group->second->IsPasswordProtected() && mPassword) {
                mPassword->Reset();
                if (LobbyDoDialog(mPassword.get()) != kLobbyOk)
                    return true;
                password = mPassword->GetPassword();
            }
            JoinRoom(join->mAddress, join->GetGroupToJoin(), password);
        }
        return true;
    }
    case LobbyEvent_CreateRoom: {
        auto* const create = dynamic_cast<CreateRoomEvent*>(event);
        if (create == nullptr || !mCreateRoom)
            return true;
        mCreateRoom->Reset(false);
        // mConnectPending is looked at after the dialog has closed, because a connection may have
        // been started while it was open.
        if (LobbyDoDialog(mCreateRoom.get()) == kLobbyOk && !mConnectPending &&
            !mCreateRoom->GetName().empty())
            CreateRoom(create->mAddress, mCreateRoom->GetName(), mCreateRoom->GetPassword());
        return true;
    }
    case LobbyEvent_QueryServerGroups:
        if (auto* const query = dynamic_cast<QueryServerGroupsEvent*>(event))
            QueryServerGroups(query->mAddress);
        return true;
    case LobbyEvent_FriendAction:
        if (auto* const action = dynamic_cast<FriendActionEvent*>(event))
            FriendAction(action->mAction, action->mFriend.get(), action->mMode);
        return true;
    case LobbyEvent_JoinFriendsRoom:
        if (auto* const join = dynamic_cast<JoinFriendsRoomEvent*>(event))
            JoinFriendsRoom(join->mFriend.get());
        return true;
    case LobbyEvent_QuickPlay:
        if (auto* const quick = dynamic_cast<QuickPlayEvent*>(event))
            QuickPlay(quick->mSkill);
        return true;
    case LobbyEvent_AcceptClient:
        if (auto* const accept = dynamic_cast<AcceptClientEvent*>(event))
            if (mConnection && accept->mClient)
                mConnection->AcceptClient(accept->mClient->mGameRoomId, accept->mClient->mClientId,
                                          accept->mAccept, std::wstring(),
                                          Completion(this, &RoutingLogic::OnRequestDone));
        return true;
    default: return false;
    }
}

RoutingLogic* LobbyGetRoutingLogic()
{
    LobbyLogicManager* const manager = LobbyGetLogicManager();
    if (manager == nullptr)
        return nullptr;
    // Found by type, not by position, so the order of the logics does not matter. The pointer is
    // borrowed from the manager, and null means there is no manager or no routing logic in it.
    for (const SmartPtr<LobbyLogic>& logic : manager->GetLogics())
        if (auto* const routing = dynamic_cast<RoutingLogic*>(logic.get()))
            return routing;
    return nullptr;
}

// Null both without a routing logic and when the flags name a game room the user is not in, so
// callers have to test it.
ChatCommandParser* LobbyGetRoomChatParser(const int flags)
{
    RoutingLogic* const logic = LobbyGetRoutingLogic();
    return logic != nullptr ? logic->GetRoomParser(flags) : nullptr;
}

// Unlike LobbyGetRoomChatParser this gives the chat room's parser without looking at flags,
// whether or not the user is in a room.
ChatCommandParser* LobbyGetChatCommandParser()
{
    RoutingLogic* const logic = LobbyGetRoutingLogic();
    return logic != nullptr ? logic->GetChatParser() : nullptr;
}

} // namespace QORAPI
