// The lobby's data model: games, players, clients and their lists, friends, routing servers and
// their groups, with the factories through which the game side makes its own game and player
// records, server detail rows and lobby settings.
#pragma once

#include "GUIString.h"
#include "IPAddr.h"
#include "RefCount.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace QORAPI {

class LobbyClient;
class LobbyConfig;
class LobbyPlayer;

enum LobbyGameType : int32_t
{
    LobbyGameType_None = 0,
    LobbyGameType_Lan = 1,
    LobbyGameType_Internet = 2,
    LobbyGameType_Direct = 3,
};

// Ping values beside plain milliseconds.
enum LobbyPingValue : uint16_t
{
    LobbyPing_QueryingDetails = 65532,
    LobbyPing_Pinging = 65533,
    LobbyPing_Never = 65534,
    LobbyPing_Failed = 65535,
};

constexpr uint16_t kLobbyNoClientId = 0xFFFF;

// The clients of a room or game, in the order they came.
class LobbyClientList : public RefCount
{
public:
    void Add(LobbyClient* client);
    // False when the client is not in the list.
    bool Remove(LobbyClient* client);
    LobbyClient* FindById(uint16_t clientId) const;
    // The name compared without regard to case.
    LobbyClient* FindByName(const GUIString& name) const;
    void Clear() { mClients.clear(); }
    int GetNumClients() const { return static_cast<int>(mClients.size()); }
    const std::list<SmartPtr<LobbyClient>>& GetClients() const { return mClients; }

private:
    std::list<SmartPtr<LobbyClient>> mClients;
};

class LobbyClientIterator
{
public:
    explicit LobbyClientIterator(const LobbyClientList* list);
    bool HasMore() const;
    LobbyClient* Next();

private:
    std::vector<SmartPtr<LobbyClient>> mClients;
    size_t mAt = 0;
};

class LobbyGame : public RefCount
{
public:
    using Factory = LobbyGame* (*)();

    LobbyGame();
    ~LobbyGame() override;

    // A game of that type through the game side's factory (a plain record without one).
    static SmartPtr<LobbyGame> CreateGame(LobbyGameType type);
    static Factory mGameFactory;

    bool CanJoin() const;
    bool IsQueryingDetails() const { return mPing == LobbyPing_QueryingDetails; }
    virtual bool CanStartGame() const;
    virtual bool CanReady() const;
    bool MatchesRoomSpec(int flags) const;
    // Values of 5 or more (from the network) read as 0, open.
    void SetSkillLevel(int level) { mSkillLevel = level >= 0 && level < 5 ? level : 0; }

    // The game side's hooks; the base asks nothing.
    // 0 when the game may be joined.
    virtual int GetJoinStatusHook() const { return 0; }
    virtual bool CanStartGameHook() const { return true; }
    virtual bool CanReadyHook() const { return true; }
    // The captain has just created the staged game and sits in it as `me`.
    virtual void HandleHostGameHook(LobbyClient* /*me*/) {}
    // False refuses the start; the text then says why (shown to the captain).
    virtual bool TryStartGameHook() { return true; }
    virtual GUIString GetTryStartErrorHook() const { return GUIString(); }
    virtual void NotifyStartGameHook() {}
    // The joiner's part of a join request, and the captain's verdict on it (0 admits; any other
    // code refuses with that status).
    virtual void GetJoinGameRequestHook(std::vector<uint8_t>& /*out*/) const {}
    virtual int HandleJoinGameRequestHook(LobbyClient* /*joiner*/, const uint8_t* /*bytes*/,
                                          size_t /*size*/)
    {
        return 0;
    }
    // The captain's part of a join reply, and the joiner's reading of it (false: unreadable).
    virtual void GetJoinGameReplyHook(std::vector<uint8_t>& /*out*/) const {}
    virtual bool HandleJoinGameReplyHook(const uint8_t* /*bytes*/, size_t /*size*/) { return true; }
    virtual void HandlePlayerJoinedHook(LobbyClient* /*client*/) {}
    virtual void HandlePlayerLeftHook(LobbyClient* /*client*/) {}
    // The game list's summary and details of an advertised game.
    virtual void WriteSummaryHook(std::vector<uint8_t>& /*out*/) const {}
    virtual void WriteDetailsHook(std::vector<uint8_t>& /*out*/) const {}
    virtual bool ReadSummaryHook(const uint8_t* /*bytes*/, size_t /*size*/) { return true; }
    virtual bool ReadDetailsHook(const uint8_t* /*bytes*/, size_t /*size*/) { return true; }
    // A staging message whose first byte the lobby does not handle, with its stamped sender.
    virtual void HandleGameMessageHook(LobbyClient* /*sender*/, const uint8_t* /*bytes*/,
                                       size_t /*size*/)
    {}
    // The text of a join status the lobby has none for (empty: none).
    virtual GUIString GetStatusStringHook(int /*status*/) const { return GUIString(); }

    GUIString mName;
    GUIString mPassword;
    bool mHasPassword = false;
    bool mInviteOnly = false;
    bool mAskToJoin = false;
    bool mInProgress = false;
    // Bit 0: the local user is invited.
    uint8_t mInvited = 0;
    bool mIAmHost = false;
    bool mShowDetails = false;
    bool mDetailsReceived = false;
    bool mHiddenByFilter = false;
    int32_t mPlayers = 0;
    // 0: no maximum.
    int32_t mMaxPlayers = 0;
    LobbyGameType mGameType = LobbyGameType_None;
    int32_t mSkillLevel = 0;
    IPAddr mAddress;
    uint16_t mPing = LobbyPing_Never;
    SmartPtr<LobbyClientList> mClientList;
    uint16_t mCaptainId = kLobbyNoClientId;
};

class LobbyGameList : public RefCount
{
public:
    explicit LobbyGameList(LobbyGameType type = LobbyGameType_None) : mGameType(type) {}
    void Add(LobbyGame* game) { mGames.emplace_back(game); }
    bool Remove(LobbyGame* game);
    void Rewind() { mAt = 0; }
    bool HasMore() const { return mAt < mGames.size(); }
    LobbyGame* Next() { return HasMore() ? mGames[mAt++].get() : nullptr; }
    size_t GetCount() const { return mGames.size(); }
    LobbyGameType GetGameType() const { return mGameType; }

private:
    LobbyGameType mGameType;
    std::vector<SmartPtr<LobbyGame>> mGames;
    size_t mAt = 0;
};

// The base of the game's player record.
class LobbyPlayer : public RefCount
{
public:
    using Factory = LobbyPlayer* (*)();
    static SmartPtr<LobbyPlayer> CreatePlayer();
    static Factory mPlayerFactory;

    // The game side's record in the staging messages; the base has no fields of its own.
    virtual bool ReadData(const uint8_t* bytes, size_t size, size_t& used);
    virtual void WriteData(std::vector<uint8_t>& out) const;
    virtual bool IsTeammate(const LobbyPlayer* other) const;

    bool mReady = false;
};

// Status bits of a client.
enum LobbyClientFlag : uint32_t
{
    LobbyClient_Anonymous = 0x1,
    LobbyClient_Away = 0x2,
    LobbyClient_Admin = 0x4,
    LobbyClient_Moderator = 0x8,
    LobbyClient_Muted = 0x10,
    LobbyClient_Friend = 0x20,
};

class LobbyClient : public RefCount
{
public:
    bool HasPlayer() const { return mPlayer != nullptr; }
    bool IsAnonymous() const { return (mFlags & LobbyClient_Anonymous) != 0; }
    bool IsTeammate(const LobbyClient* other) const;
    bool IsAway() const { return (mFlags & LobbyClient_Away) != 0; }
    bool IsAdmin() const { return (mFlags & LobbyClient_Admin) != 0; }
    bool IsModerator() const { return (mFlags & LobbyClient_Moderator) != 0; }
    bool IsCaptain(const LobbyGame* game) const;
    bool IsMuted(const LobbyGame* game) const;
    bool IsFriend() const { return (mFlags & LobbyClient_Friend) != 0; }
    bool IsReady() const { return mPlayer != nullptr && mPlayer->mReady; }
    uint16_t GetPing() const { return mPing; }

    GUIString mName;
    uint16_t mClientId = kLobbyNoClientId;
    unsigned long mAccountId = 0;
    uint16_t mChatRoomId = 0;
    uint16_t mGameRoomId = 0;
    bool mIgnored = false;
    bool mBlocked = false;
    bool mInvited = false;
    uint32_t mFlags = 0;
    uint16_t mPing = LobbyPing_Never;
    SmartPtr<LobbyPlayer> mPlayer;
};

// A friend's state bits.
enum LobbyFriendState : uint32_t
{
    LobbyFriend_InChatRoom = 1,
    LobbyFriend_InGameRoom = 2,
    LobbyFriend_Locating = 4,
};

class LobbyFriend : public RefCount
{
public:
    GUIString mName;
    uint64_t mUserId = 0;
    IPAddr mLocation;
    GUIString mLocationName;
    uint32_t mState = 0;
    bool mAnonymous = false;
};

using LobbyFriendMap = std::map<uint64_t, SmartPtr<LobbyFriend>>;

class LobbyGroup : public RefCount
{
public:
    bool IsChatGroup() const { return mChatGroup; }
    bool IsPasswordProtected() const { return mPasswordProtected; }

    uint16_t mId = 0;
    GUIString mName;
    int32_t mMemberCount = 0;
    bool mChatGroup = true;
    bool mPasswordProtected = false;
};

class LobbyServer : public RefCount
{
public:
    bool IsConnected() const { return mConnected; }
    // The users of its client list while connected, else the directory's count.
    int GetNumClients() const;
    LobbyClient* FindClient(uint16_t clientId) const;

    IPAddr mAddress;
    GUIString mName;
    std::map<uint16_t, SmartPtr<LobbyGroup>> mGroups;
    bool mConnected = false;
    int32_t mDirectoryClients = 0;
    SmartPtr<LobbyClientList> mClients;
};

using LobbyServerList = std::list<SmartPtr<LobbyServer>>;

// A row of a server's details (the game list's extra columns).
class ServerDetailsItem : public RefCount
{
public:
    using Factory = ServerDetailsItem* (*)();
    static SmartPtr<ServerDetailsItem> CreateItem();
    static Factory mItemFactoryFunc;

    GUIString mKey;
    GUIString mValue;
};

} // namespace QORAPI
