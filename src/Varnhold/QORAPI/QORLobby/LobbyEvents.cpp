#include "LobbyEvents.h"

#include "AsyncOp.h"
#include "Image.h"
#include "LobbyData.h"

namespace QORAPI {

AcceptClientEvent::AcceptClientEvent(LobbyClient* const client, const bool accept)
    : LobbyEvent(LobbyEvent_AcceptClient), mClient(client), mAccept(accept)
{}
AcceptClientEvent::~AcceptClientEvent() = default;

AnnounceFriendEvent::AnnounceFriendEvent(LobbyFriend* const lobbyFriend, const int change,
                                         const int flags)
    : LobbyTakenEvent(LobbyEvent_AnnounceFriend), mFriend(lobbyFriend), mChange(change),
      mFlags(flags)
{}
AnnounceFriendEvent::~AnnounceFriendEvent() = default;

AnnounceClientLocationEvent::AnnounceClientLocationEvent(LobbyClient* const client,
                                                         const GUIString& chatRoom,
                                                         const GUIString& gameRoom, const int flags)
    : LobbyTakenEvent(LobbyEvent_AnnounceClientLocation), mClient(client), mChatRoom(chatRoom),
      mGameRoom(gameRoom), mFlags(flags)
{}
AnnounceClientLocationEvent::~AnnounceClientLocationEvent() = default;

ClientActionEvent::ClientActionEvent(const int action, const int flags, LobbyClient* const client)
    : LobbyEvent(LobbyEvent_ClientAction), mAction(action), mFlags(flags), mClient(client)
{}
ClientActionEvent::~ClientActionEvent() = default;

ClientChangedEvent::ClientChangedEvent(LobbyClient* const client, const int flags, const int change)
    : LobbyChangeEvent(LobbyEvent_ClientChanged, change), mClient(client), mFlags(flags)
{}
ClientChangedEvent::~ClientChangedEvent() = default;

ClientModeratedEvent::ClientModeratedEvent(LobbyClient* const client, const int flags,
                                           const GUIString& place, const int action,
                                           const int seconds, const bool you,
                                           const GUIString& comment)
    : LobbyEvent(LobbyEvent_ClientModerated), mClient(client), mFlags(flags), mPlace(place),
      mAction(action), mSeconds(seconds), mYou(you), mComment(comment)
{}
ClientModeratedEvent::~ClientModeratedEvent() = default;

ChangeDirectConnectEvent::ChangeDirectConnectEvent(const int change, LobbyGame* const game)
    : LobbyEvent(LobbyEvent_ChangeDirectConnect), mChange(change), mGame(game)
{}
ChangeDirectConnectEvent::~ChangeDirectConnectEvent() = default;

FriendActionEvent::FriendActionEvent(const int action, LobbyFriend* const lobbyFriend,
                                     const int mode)
    : LobbyEvent(LobbyEvent_FriendAction), mAction(action), mFriend(lobbyFriend),
      mMode(mode == 0 ? 5 : mode)
{}
FriendActionEvent::~FriendActionEvent() = default;

FriendChangedEvent::FriendChangedEvent(LobbyFriend* const lobbyFriend, const int change)
    : LobbyChangeEvent(LobbyEvent_FriendChanged, change), mFriend(lobbyFriend)
{}
FriendChangedEvent::~FriendChangedEvent() = default;

GameActionEvent::GameActionEvent(const int action, LobbyGame* const game)
    : LobbyEvent(LobbyEvent_GameAction), mAction(action), mGame(game)
{}
GameActionEvent::~GameActionEvent() = default;

GameChangedEvent::GameChangedEvent(LobbyGame* const game, const int change)
    : LobbyChangeEvent(LobbyEvent_GameChanged, change), mGame(game)
{}
GameChangedEvent::~GameChangedEvent() = default;

GroupChangedEvent::GroupChangedEvent(LobbyServer* const server, LobbyGroup* const group,
                                     const int change)
    : LobbyChangeEvent(LobbyEvent_GroupChanged, change), mServer(server), mGroup(group)
{}
GroupChangedEvent::~GroupChangedEvent() = default;

ServerChangedEvent::ServerChangedEvent(LobbyServer* const server, const int change)
    : LobbyChangeEvent(LobbyEvent_ServerChanged, change), mServer(server)
{}
ServerChangedEvent::~ServerChangedEvent() = default;

GroupInvitationEvent::GroupInvitationEvent(const int flags, const GUIString& roomName,
                                           const uint16_t roomId, LobbyClient* const client,
                                           const bool invite, const GUIString& explanation,
                                           const bool fromYou)
    : LobbyEvent(LobbyEvent_GroupInvitation), mFlags(flags), mRoomName(roomName), mRoomId(roomId),
      mClient(client), mInvite(invite), mExplanation(explanation), mFromYou(fromYou)
{}
GroupInvitationEvent::~GroupInvitationEvent() = default;

GroupJoinAttemptEvent::GroupJoinAttemptEvent(const int flags, LobbyClient* const client,
                                             const GUIString& explanation)
    : LobbyEvent(LobbyEvent_GroupJoinAttempt), mFlags(flags), mClient(client),
      mExplanation(explanation)
{}
GroupJoinAttemptEvent::~GroupJoinAttemptEvent() = default;

GotHTTPDocumentEvent::GotHTTPDocumentEvent(AsyncOp* const op)
    : LobbyEvent(LobbyEvent_GotHTTPDocument), mOp(op)
{}
GotHTTPDocumentEvent::~GotHTTPDocumentEvent() = default;

JoinFriendsRoomEvent::JoinFriendsRoomEvent(LobbyFriend* const lobbyFriend)
    : LobbyEvent(LobbyEvent_JoinFriendsRoom), mFriend(lobbyFriend)
{}
JoinFriendsRoomEvent::~JoinFriendsRoomEvent() = default;

JoinGameEvent::JoinGameEvent(LobbyGame* const game) : LobbyEvent(LobbyEvent_JoinGame), mGame(game)
{}
JoinGameEvent::~JoinGameEvent() = default;

JoinedRoomEvent::JoinedRoomEvent(const GUIString& serverName, const GUIString& roomName,
                                 const int flags, const uint16_t myClientId,
                                 LobbyClientList* const clients)
    : LobbyEvent(LobbyEvent_JoinedRoom), mServerName(serverName), mRoomName(roomName),
      mFlags(flags), mMyClientId(myClientId), mClients(clients)
{}
JoinedRoomEvent::~JoinedRoomEvent() = default;

PingGameEvent::PingGameEvent(LobbyGame* const game, const bool queryDetails)
    : LobbyEvent(LobbyEvent_PingGame), mGame(game), mQueryDetails(queryDetails)
{}
PingGameEvent::~PingGameEvent() = default;

PlayerChangedEvent::PlayerChangedEvent(LobbyClient* const client, const int change, const int type)
    : LobbyChangeEvent(type, change), mClient(client)
{}
PlayerChangedEvent::~PlayerChangedEvent() = default;

RecvChatEvent::RecvChatEvent(const int flags, const int kind, LobbyClient* const sender,
                             const GUIString& text, LobbyClient* const recipient)
    : LobbyEvent(LobbyEvent_RecvChat), mFlags(flags), mKind(kind), mSender(sender), mText(text),
      mRecipient(recipient)
{}
RecvChatEvent::~RecvChatEvent() = default;

SyncGameListEvent::SyncGameListEvent(LobbyGameList* const list)
    : LobbyEvent(LobbyEvent_SyncGameList), mList(list)
{}
SyncGameListEvent::~SyncGameListEvent() = default;

SetCrossPromotionEvent::SetCrossPromotionEvent(Image* const image, const std::string& link)
    : LobbyEvent(LobbyEvent_SetCrossPromotion), mImage(image), mLink(link)
{}
SetCrossPromotionEvent::~SetCrossPromotionEvent() = default;

} // namespace QORAPI
