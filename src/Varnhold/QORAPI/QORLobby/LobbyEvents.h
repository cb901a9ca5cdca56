// Every lobby event: the ids from 100001 on, the base classes (a component event of a lobby type,
// and the change event with its kind) and the event classes of the lobby core, its logics and its
// screens. Screens deliver them up to the lobby container, the logics broadcast them down to the
// controls that subscribed.
#pragma once

#include "GUIString.h"
#include "IPAddr.h"
#include "RefCount.h"
#include "WindowEvent.h"

#include <cstdint>
#include <string>

namespace QORAPI {

class LobbyClient;
class LobbyClientList;
class LobbyFriend;
class LobbyGame;
class LobbyGameList;
class LobbyGroup;
class LobbyServer;
class AsyncOp;
class Image;

enum LobbyEventType : int32_t
{
    LobbyEvent_Alert = 100001,
    LobbyEvent_AcceptClient = 100002,
    LobbyEvent_AnnounceFriend = 100003,
    LobbyEvent_AnnounceClientLocation = 100004,
    LobbyEvent_ClientAction = 100005,
    LobbyEvent_ClientChanged = 100006,
    LobbyEvent_ClientModerated = 100007,
    LobbyEvent_ChangeDirectConnect = 100008,
    LobbyEvent_ChatCommandError = 100009,
    LobbyEvent_CreateAccount = 100010,
    LobbyEvent_CreateRoom = 100011,
    LobbyEvent_ChatInput = 100012,
    LobbyEvent_ScreenShown = 100014,
    LobbyEvent_FriendAction = 100015,
    LobbyEvent_FriendChanged = 100016,
    LobbyEvent_GameAction = 100017,
    LobbyEvent_GetLostPassword = 100018,
    LobbyEvent_GetLostUserName = 100019,
    LobbyEvent_GameChanged = 100020,
    LobbyEvent_GroupChanged = 100021,
    LobbyEvent_GroupInvitation = 100022,
    LobbyEvent_GroupJoinAttempt = 100023,
    LobbyEvent_GotHTTPDocument = 100024,
    LobbyEvent_InitIgnore = 100025,
    LobbyEvent_JoinFriendsRoom = 100026,
    LobbyEvent_JoinGame = 100027,
    LobbyEvent_JoinRoom = 100028,
    LobbyEvent_EnteredGame = 100029,
    LobbyEvent_JoinedRoom = 100030,
    LobbyEvent_LeftGame = 100032,
    LobbyEvent_LeftRoom = 100033,
    LobbyEvent_FiltersReset = 100034,
    LobbyEvent_Login = 100035,
    LobbyEvent_LoginInitStatus = 100036,
    LobbyEvent_PingGame = 100037,
    LobbyEvent_PlayerChanged = 100038,
    LobbyEvent_PlayerTeamChanged = 100039,
    LobbyEvent_QueryAccount = 100040,
    LobbyEvent_QueryAccountResult = 100041,
    LobbyEvent_QueryServerGroups = 100042,
    LobbyEvent_QuickPlay = 100043,
    LobbyEvent_RecvChat = 100044,
    LobbyEvent_InitRetry = 100045,
    LobbyEvent_ServerChanged = 100047,
    // The chat input's prefill, sent by the logics to the chat controls.
    LobbyEvent_SetChatInput = 100048,
    LobbyEvent_SetCrossPromotion = 100049,
    LobbyEvent_LanSettingsChanged = 100050,
    LobbyEvent_SetLoginFields = 100051,
    LobbyEvent_KnownUsersChanged = 100052,
    LobbyEvent_RoomListSet = 100053,
    LobbyEvent_SetRoomSpecFlags = 100054,
    LobbyEvent_FirewallTest = 100055,
    LobbyEvent_ServerConnected = 100056,
    LobbyEvent_SyncGameList = 100057,
    LobbyEvent_GameListRefreshed = 100058,
    LobbyEvent_PingsKilled = 100059,
    LobbyEvent_UpdateAccount = 100060,
    LobbyEvent_StagingChanged = 100061,
    LobbyEvent_GameOptionChanged = 100062,
    LobbyEvent_SeatChanged = 100063,
    LobbyEvent_ColorPicked = 100064,
    LobbyEvent_FullGameState = 100065,
};

// The first id of the lobby's events; the toolkit's own stay below it.
constexpr int32_t kLobbyEventFirst = 100001;

// Room-spec flags.
enum LobbyRoomSpec : int32_t
{
    LobbyRoomSpec_Chat = 1,
    LobbyRoomSpec_Game = 2,
    LobbyRoomSpec_Internet = 4,
    LobbyRoomSpec_Lan = 8,
    LobbyRoomSpec_Team = 16,
};

// A control takes a room event only when every bit of the event's flags is among its own.
constexpr bool LobbyRoomSpecMatches(int32_t eventFlags, int32_t ownFlags)
{
    return (eventFlags & ~ownFlags) == 0;
}

enum LobbyChangeKind : int32_t
{
    LobbyChange_Add = 0,
    LobbyChange_Delete = 1,
    LobbyChange_Modify = 2,
};

class LobbyEvent : public ComponentEvent
{
public:
    explicit LobbyEvent(int type, Component* source = nullptr) : ComponentEvent(source, type) {}
    static bool IsLobbyEvent(const ComponentEvent* event)
    {
        return event != nullptr && event->mEventType >= kLobbyEventFirst;
    }
};

class LobbyChangeEvent : public LobbyEvent
{
public:
    LobbyChangeEvent(int type, int change) : LobbyEvent(type), mChange(change) {}
    bool IsAdd() const { return mChange == LobbyChange_Add; }
    bool IsDelete() const { return mChange == LobbyChange_Delete; }
    bool IsModify() const { return mChange == LobbyChange_Modify; }
    int32_t mChange;
};

// An event that only one control should answer: the first matching visible control takes it.
class LobbyTakenEvent : public LobbyEvent
{
public:
    using LobbyEvent::LobbyEvent;
    // True for the first caller only.
    bool Take()
    {
        const bool first = !mTaken;
        mTaken = true;
        return first;
    }
    bool mTaken = false;
};

class AlertEvent : public LobbyEvent
{
public:
    AlertEvent(int flags, int kind, int seconds, const GUIString& text)
        : LobbyEvent(LobbyEvent_Alert), mFlags(flags), mKind(kind), mSeconds(seconds), mText(text)
    {}
    int32_t mFlags;
    // 0 server alert, 1 shut-down started, else shut-down aborted.
    int32_t mKind;
    int32_t mSeconds;
    GUIString mText;
};

class AcceptClientEvent : public LobbyEvent
{
public:
    AcceptClientEvent(LobbyClient* client, bool accept);
    ~AcceptClientEvent() override;
    SmartPtr<LobbyClient> mClient;
    bool mAccept;
};

class AnnounceFriendEvent : public LobbyTakenEvent
{
public:
    AnnounceFriendEvent(LobbyFriend* lobbyFriend, int change, int flags);
    ~AnnounceFriendEvent() override;
    SmartPtr<LobbyFriend> mFriend;
    int32_t mChange;
    int32_t mFlags;
};

class AnnounceClientLocationEvent : public LobbyTakenEvent
{
public:
    AnnounceClientLocationEvent(LobbyClient* client, const GUIString& chatRoom,
                                const GUIString& gameRoom, int flags);
    ~AnnounceClientLocationEvent() override;
    SmartPtr<LobbyClient> mClient;
    GUIString mChatRoom;
    GUIString mGameRoom;
    int32_t mFlags;
};

// Client actions 1 to 18.
enum LobbyClientAction : int32_t
{
    ClientAction_AddFriend = 1,
    ClientAction_Ban = 2,
    ClientAction_Block = 3,
    ClientAction_ClearAway = 4,
    ClientAction_Ignore = 5,
    ClientAction_Invite = 6,
    ClientAction_Kick = 7,
    ClientAction_Mute = 8,
    ClientAction_RemoveFriend = 9,
    ClientAction_SetAway = 10,
    ClientAction_Unblock = 11,
    ClientAction_Unignore = 12,
    ClientAction_Uninvite = 13,
    ClientAction_Unmute = 14,
    ClientAction_Warn = 15,
    ClientAction_Whisper = 16,
    ClientAction_Locate = 17,
    ClientAction_ShowOptions = 18,
};

class ClientActionEvent : public LobbyEvent
{
public:
    ClientActionEvent(int action, int flags, LobbyClient* client);
    ~ClientActionEvent() override;
    int32_t mAction;
    int32_t mFlags;
    SmartPtr<LobbyClient> mClient;
};

class ClientChangedEvent : public LobbyChangeEvent
{
public:
    ClientChangedEvent(LobbyClient* client, int flags, int change);
    ~ClientChangedEvent() override;
    SmartPtr<LobbyClient> mClient;
    int32_t mFlags;
};

class ClientModeratedEvent : public LobbyEvent
{
public:
    ClientModeratedEvent(LobbyClient* client, int flags, const GUIString& place, int action,
                         int seconds, bool you, const GUIString& comment);
    ~ClientModeratedEvent() override;
    SmartPtr<LobbyClient> mClient;
    int32_t mFlags;
    GUIString mPlace;
    // 0 ban, 1 kick, 2 mute, 3 unmute.
    int32_t mAction;
    int32_t mSeconds;
    bool mYou;
    GUIString mComment;
};

class ChangeDirectConnectEvent : public LobbyEvent
{
public:
    ChangeDirectConnectEvent(int change, LobbyGame* game);
    ~ChangeDirectConnectEvent() override;
    // 0 add, 1 delete.
    int32_t mChange;
    SmartPtr<LobbyGame> mGame;
};

class ChatCommandErrorEvent : public LobbyEvent
{
public:
    explicit ChatCommandErrorEvent(const GUIString& text)
        : LobbyEvent(LobbyEvent_ChatCommandError), mText(text)
    {}
    GUIString mText;
};

// The account pages' requests: a user name, a password and the account's fields.
class AccountEvent : public LobbyEvent
{
public:
    using LobbyEvent::LobbyEvent;
    GUIString mUserName;
    GUIString mPassword;
    GUIString mEmail;
    bool mNewsletter = false;
};

class CreateAccountEvent : public AccountEvent
{
public:
    CreateAccountEvent() : AccountEvent(LobbyEvent_CreateAccount) {}
};
class GetLostPasswordEvent : public AccountEvent
{
public:
    GetLostPasswordEvent() : AccountEvent(LobbyEvent_GetLostPassword) {}
};
class GetLostUserNameEvent : public AccountEvent
{
public:
    GetLostUserNameEvent() : AccountEvent(LobbyEvent_GetLostUserName) {}
};
class LoginEvent : public AccountEvent
{
public:
    LoginEvent() : AccountEvent(LobbyEvent_Login) {}
};
class UpdateAccountEvent : public AccountEvent
{
public:
    UpdateAccountEvent() : AccountEvent(LobbyEvent_UpdateAccount) {}
};

class CreateRoomEvent : public LobbyEvent
{
public:
    explicit CreateRoomEvent(const IPAddr& address)
        : LobbyEvent(LobbyEvent_CreateRoom), mAddress(address)
    {}
    IPAddr mAddress;
};

enum LobbyFriendAction : int32_t
{
    FriendAction_Locate = 1,
    FriendAction_LocateAll = 2,
    FriendAction_Remove = 3,
    FriendAction_FriendOptions = 4,
    FriendAction_Options = 5,
};

class FriendActionEvent : public LobbyEvent
{
public:
    FriendActionEvent(int action, LobbyFriend* lobbyFriend, int mode);
    ~FriendActionEvent() override;
    int32_t mAction;
    SmartPtr<LobbyFriend> mFriend;
    int32_t mMode;
};

class FriendChangedEvent : public LobbyChangeEvent
{
public:
    FriendChangedEvent(LobbyFriend* lobbyFriend, int change);
    ~FriendChangedEvent() override;
    SmartPtr<LobbyFriend> mFriend;
};

enum LobbyGameAction : int32_t
{
    GameAction_Join = 1,
    GameAction_Ping = 2,
    GameAction_QueryDetails = 3,
    GameAction_ShowDetails = 4,
    GameAction_HideDetails = 5,
    GameAction_RemoveDirect = 6,
    GameAction_ShowOptions = 7,
};

class GameActionEvent : public LobbyEvent
{
public:
    GameActionEvent(int action, LobbyGame* game);
    ~GameActionEvent() override;
    int32_t mAction;
    SmartPtr<LobbyGame> mGame;
};

class GameChangedEvent : public LobbyChangeEvent
{
public:
    GameChangedEvent(LobbyGame* game, int change);
    ~GameChangedEvent() override;
    SmartPtr<LobbyGame> mGame;
};

class GroupChangedEvent : public LobbyChangeEvent
{
public:
    GroupChangedEvent(LobbyServer* server, LobbyGroup* group, int change);
    ~GroupChangedEvent() override;
    SmartPtr<LobbyServer> mServer;
    SmartPtr<LobbyGroup> mGroup;
};

class ServerChangedEvent : public LobbyChangeEvent
{
public:
    ServerChangedEvent(LobbyServer* server, int change);
    ~ServerChangedEvent() override;
    SmartPtr<LobbyServer> mServer;
};

class GroupInvitationEvent : public LobbyEvent
{
public:
    GroupInvitationEvent(int flags, const GUIString& roomName, uint16_t roomId, LobbyClient* client,
                         bool invite, const GUIString& explanation, bool fromYou);
    ~GroupInvitationEvent() override;
    int32_t mFlags;
    GUIString mRoomName;
    uint16_t mRoomId;
    SmartPtr<LobbyClient> mClient;
    bool mInvite;
    GUIString mExplanation;
    bool mFromYou;
};

class GroupJoinAttemptEvent : public LobbyEvent
{
public:
    GroupJoinAttemptEvent(int flags, LobbyClient* client, const GUIString& explanation);
    ~GroupJoinAttemptEvent() override;
    int32_t mFlags;
    SmartPtr<LobbyClient> mClient;
    GUIString mExplanation;
};

class GotHTTPDocumentEvent : public LobbyEvent
{
public:
    explicit GotHTTPDocumentEvent(AsyncOp* op);
    ~GotHTTPDocumentEvent() override;
    SmartPtr<AsyncOp> mOp;
};

class JoinFriendsRoomEvent : public LobbyEvent
{
public:
    explicit JoinFriendsRoomEvent(LobbyFriend* lobbyFriend);
    ~JoinFriendsRoomEvent() override;
    SmartPtr<LobbyFriend> mFriend;
};

class JoinGameEvent : public LobbyEvent
{
public:
    explicit JoinGameEvent(LobbyGame* game);
    ~JoinGameEvent() override;
    SmartPtr<LobbyGame> mGame;
};

class JoinRoomEvent : public LobbyEvent
{
public:
    JoinRoomEvent(const IPAddr& address, uint16_t groupId)
        : LobbyEvent(LobbyEvent_JoinRoom), mAddress(address), mGroupId(groupId)
    {}
    // 0xFFFF stands for group 0.
    uint16_t GetGroupToJoin() const { return mGroupId == 0xFFFF ? 0 : mGroupId; }
    IPAddr mAddress;
    uint16_t mGroupId;
};

class JoinedRoomEvent : public LobbyEvent
{
public:
    JoinedRoomEvent(const GUIString& serverName, const GUIString& roomName, int flags,
                    uint16_t myClientId, LobbyClientList* clients);
    ~JoinedRoomEvent() override;
    GUIString mServerName;
    GUIString mRoomName;
    int32_t mFlags;
    uint16_t mMyClientId;
    SmartPtr<LobbyClientList> mClients;
};

class LeftRoomEvent : public LobbyEvent
{
public:
    LeftRoomEvent(int flags, uint8_t disconnected, uint8_t announce)
        : LobbyEvent(LobbyEvent_LeftRoom), mFlags(flags), mDisconnected(disconnected),
          mAnnounce(announce)
    {}
    int32_t mFlags;
    uint8_t mDisconnected;
    uint8_t mAnnounce;
};

enum LobbyInitStatus : int32_t
{
    InitStatus_Working = 0,
    InitStatus_Starting = 1,
    InitStatus_Complete = 2,
    InitStatus_Failed = 3,
};

class LoginInitStatusEvent : public LobbyEvent
{
public:
    LoginInitStatusEvent(const GUIString& status, const GUIString& detail, bool canIgnore,
                         int state)
        : LobbyEvent(LobbyEvent_LoginInitStatus), mStatus(status), mDetail(detail),
          mCanIgnore(canIgnore), mState(state)
    {}
    GUIString mStatus;
    GUIString mDetail;
    bool mCanIgnore;
    int32_t mState;
};

class PingGameEvent : public LobbyEvent
{
public:
    PingGameEvent(LobbyGame* game, bool queryDetails);
    ~PingGameEvent() override;
    SmartPtr<LobbyGame> mGame;
    bool mQueryDetails;
};

class PlayerChangedEvent : public LobbyChangeEvent
{
public:
    PlayerChangedEvent(LobbyClient* client, int change, int type = LobbyEvent_PlayerChanged);
    ~PlayerChangedEvent() override;
    SmartPtr<LobbyClient> mClient;
};

class PlayerTeamChangedEvent : public PlayerChangedEvent
{
public:
    PlayerTeamChangedEvent(LobbyClient* client, int change)
        : PlayerChangedEvent(client, change, LobbyEvent_PlayerTeamChanged)
    {}
};

class QueryAccountResultEvent : public LobbyEvent
{
public:
    QueryAccountResultEvent(const GUIString& email, bool newsletter)
        : LobbyEvent(LobbyEvent_QueryAccountResult), mEmail(email), mNewsletter(newsletter)
    {}
    GUIString mEmail;
    bool mNewsletter;
};

class QueryServerGroupsEvent : public LobbyEvent
{
public:
    explicit QueryServerGroupsEvent(const IPAddr& address)
        : LobbyEvent(LobbyEvent_QueryServerGroups), mAddress(address)
    {}
    IPAddr mAddress;
};

class QuickPlayEvent : public LobbyEvent
{
public:
    explicit QuickPlayEvent(int skill) : LobbyEvent(LobbyEvent_QuickPlay), mSkill(skill) {}
    // 1 to 4, 0 none.
    int32_t mSkill;
};

class SetLoginFieldsEvent : public LobbyEvent
{
public:
    SetLoginFieldsEvent(const GUIString& name, const GUIString& password)
        : LobbyEvent(LobbyEvent_SetLoginFields), mUserName(name), mPassword(password)
    {}
    GUIString mUserName;
    GUIString mPassword;
};

class RecvChatEvent : public LobbyEvent
{
public:
    RecvChatEvent(int flags, int kind, LobbyClient* sender, const GUIString& text,
                  LobbyClient* recipient);
    ~RecvChatEvent() override;
    bool IsEmote() const { return (mKind & 2) != 0; }
    bool IsWhisper() const { return (mKind & 4) != 0; }
    bool IsWarning() const { return (mKind & 16) != 0; }
    bool IsTeam() const { return (mKind & 256) != 0; }
    int32_t mFlags;
    int32_t mKind;
    SmartPtr<LobbyClient> mSender;
    GUIString mText;
    // Null for room chat.
    SmartPtr<LobbyClient> mRecipient;
};

class SetRoomSpecFlagsEvent : public LobbyEvent
{
public:
    explicit SetRoomSpecFlagsEvent(int flags)
        : LobbyEvent(LobbyEvent_SetRoomSpecFlags), mFlags(flags)
    {}
    int32_t mFlags;
};

class SyncGameListEvent : public LobbyEvent
{
public:
    explicit SyncGameListEvent(LobbyGameList* list);
    ~SyncGameListEvent() override;
    SmartPtr<LobbyGameList> mList;
};

// The chat input (100012) with the line the user typed and the chat control's room-spec flags;
// the control is the source.
class ChatInputEvent : public LobbyEvent
{
public:
    ChatInputEvent(Component* source, int flags, const GUIString& line)
        : LobbyEvent(LobbyEvent_ChatInput, source), mFlags(flags), mLine(line)
    {}
    int32_t mFlags;
    GUIString mLine;
};

// The chat input's prefill: kind 2 whispers to the name.
class SetChatInputEvent : public LobbyTakenEvent
{
public:
    SetChatInputEvent(int kind, const GUIString& text)
        : LobbyTakenEvent(LobbyEvent_SetChatInput), mKind(kind), mText(text)
    {}
    int32_t mKind;
    GUIString mText;
};

// The game glue's events: an option index, a seat number or a colour.
class LobbyValueEvent : public LobbyEvent
{
public:
    LobbyValueEvent(int type, int value) : LobbyEvent(type), mValue(value) {}
    int32_t mValue;
};

// The cross-promotion banner's picture and link: no image puts the banner back to its defaults.
class SetCrossPromotionEvent : public LobbyEvent
{
public:
    SetCrossPromotionEvent(Image* image, const std::string& link);
    ~SetCrossPromotionEvent() override;
    SmartPtr<Image> mImage;
    std::string mLink;
};

} // namespace QORAPI
