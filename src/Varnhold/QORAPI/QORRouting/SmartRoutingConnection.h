// A routing connection that keeps a live model of its server: every client it knows of, every
// group (chat room or game room) and each group's members, updated from every reply and
// notification it completes. On top of the model it keeps the user's ignore list (stored in
// "_qorignore.bin"), hides invitations, join attempts and peer chat of ignored clients, resolves
// typed names to clients and holds the chat command words.
//
// The model is guarded by the connection's lock (the socket's recursive lock); every public call
// and the completion hook hold it. Records are shared by reference count, so a caller may keep
// one after it has left the model.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "RoutingConnection.h"
#include "StringUtil.h"

namespace QORAPI {

struct SmartRoutingClientInfo : public RoutingClientInfo
{
    // Member records, in the member maps of the model's groups, attached to this record.
    uint16_t mGroupCount = 0;
    // The name is in the ignore set.
    bool mIgnored = false;
};

enum InputCommand : int32_t
{
    InputCommand_None = 0,
    InputCommand_Chat = 1,
    InputCommand_Whisper = 2,
    InputCommand_Emote = 3,
    InputCommand_Ignore = 4,
    InputCommand_Away = 5,
    InputCommand_Moderator = 6,
    InputCommand_ServerMute = 7,
    InputCommand_ServerBan = 8,
    InputCommand_Mute = 9,
    InputCommand_Ban = 10,
    InputCommand_Unmute = 11,
    InputCommand_ServerUnmute = 12,
    InputCommand_Invite = 13,
    InputCommand_Uninvite = 14,
};

class SmartRoutingConnection : public RoutingConnection
{
public:
    typedef std::set<std::wstring, WStringLessNoCase> IgnoreSet;
    typedef std::map<std::wstring, InputCommand> CommandMap;

    // FindClient results.
    enum NameMatch : int
    {
        NameMatch_None = 0,
        NameMatch_Ambiguous = 1,
        NameMatch_Prefix = 2,
        NameMatch_Exact = 3,
    };

    static const char* const kIgnoreFileName;

    // Snapshots of model records, copied under the lock by the iterations.
    struct ClientInfo
    {
        std::wstring mName;
        uint16_t mClientId = 0;
        uint64_t mFlags = 0;
    };
    struct GroupInfo
    {
        std::wstring mName;
        uint16_t mGroupId = 0;
        uint16_t mCaptainId = 0;
        uint16_t mMaxPlayers = 0;
        uint64_t mFlags = 0;
        uint64_t mExtraFlags = 0;
        uint16_t mObserverCount = 0;
    };
    struct MemberInfo
    {
        std::wstring mName;
        uint64_t mClientFlags = 0;
        uint16_t mClientId = 0;
        uint8_t mMemberFlags = 0;
    };

    SmartRoutingConnection();
    ~SmartRoutingConnection() override;

    // The record the operation being completed concerns when it has this id, else the map's.
    SmartPtr<SmartRoutingClientInfo> GetClient(uint16_t clientId);
    SmartPtr<RoutingGroupInfo> GetGroup(uint16_t groupId);
    // 0 no match, 1 ambiguous, 2 unique prefix, 3 exact (NameMatch). out holds the chosen record
    // for 2 and 3, the last one chosen before the ambiguity for 1, and is untouched for 0.
    int FindClient(const std::wstring& name, SmartPtr<SmartRoutingClientInfo>& out);
    // Sets the record's ignored flag, enters or removes its name and saves the ignore file.
    void IgnoreClient(RoutingClientInfo* client, bool ignore);
    // Replaces the ignore file's path; an empty text switches the file off.
    void SetProductName(const std::string& text);
    void AddCommandString(const std::wstring& word, InputCommand code);
    void ClearCommandStrings();
    void SetAllowPartialNameMatch(bool allow);
    void SetServerWideCommands(bool on);
    void SetDoColonEmote(bool on);

    void LoadIgnoreSet();
    void SaveIgnoreSet();
    void SyncClientMapWithIgnoreList();

    // The iterations over clients, groups and one group's members. A registration puts every
    // cursor back at its end, so an iteration that spans one ends there and is started again.
    void StartClientItr();
    bool GetNextClient(ClientInfo& out);
    void StartGroupItr();
    bool GetNextGroup(GroupInfo& out);
    bool StartMemberItr(uint16_t groupId);
    bool GetNextMember(MemberInfo& out);

    // Read-only views for the lobby and the chat interpreter; the caller holds GetModelLock()
    // while it walks them.
    CriticalSection& GetModelLock() { return mLock; }
    const RoutingClientMap& GetClientMap() const { return mClients; }
    const RoutingGroupMap& GetGroupMap() const { return mGroups; }
    const IgnoreSet& GetIgnoreSet() const { return mIgnoreSet; }
    const CommandMap& GetCommandMap() const { return mCommands; }
    uint16_t GetMyClientId();
    SmartPtr<SmartRoutingClientInfo> GetMyClient();
    uint64_t GetMyExtraFlags();
    uint16_t GetCurrentGroupId();
    int32_t GetNameMatchThreshold();
    bool GetServerWideCommands();
    bool GetDoColonEmote();
    std::string GetIgnoreFilePath();

    SmartPtr<RoutingClientInfo> GetNewClientInfo() override;
    void RoutingOpCompleteHook(RoutingOp* op) override;

protected:
    void CloseHook() override;

    SmartPtr<SmartRoutingClientInfo> EnsureInClientMap(uint16_t clientId);
    void SetClientName(SmartRoutingClientInfo* client, const std::wstring& name);
    void InitHandlerVariables(SmartRoutingClientInfo* client);
    void InitHandlerVariables(RoutingGroupInfo* group, RoutingMemberInfo* member);
    void SyncMemberMapWithClientMap(RoutingMemberMap& ours, const RoutingMemberMap& theirs);
    void SyncMemberMapWithClientMap(RoutingMemberMap& theirs);
    void CheckIgnore(RoutingOp* op, uint16_t clientId);
    void EraseClient(uint16_t clientId);
    RoutingClientMap::iterator EraseClient(RoutingClientMap::iterator at);
    RoutingGroupMap::iterator EraseGroup(RoutingGroupMap::iterator at);
    RoutingMemberMap::iterator EraseMember(RoutingMemberMap& members,
                                           RoutingMemberMap::iterator at);
    bool IsIgnoredName(const std::wstring& name) const;

    void HandleClientFlagsChanged(RoutingOp* op);
    void HandleClientJoinedGroup(RoutingOp* op);
    void HandleClientJoinedServer(RoutingOp* op);
    void HandleClientLeftGroup(RoutingOp* op);
    void HandleClientLeftServer(RoutingOp* op);
    void HandleGetClientList(RoutingOp* op);
    void HandleGetGroupList(RoutingOp* op);
    void HandleGetMembersOfGroup(RoutingOp* op);
    void HandleGroupCaptainChanged(RoutingOp* op);
    void HandleGroupCreated(RoutingOp* op);
    void HandleGroupDeleted(RoutingOp* op);
    void HandleGroupFlagsChanged(RoutingOp* op);
    void HandleGroupMaxPlayersChanged(RoutingOp* op);
    void HandleGroupNameChanged(RoutingOp* op);
    void HandleGroupObserverCount(RoutingOp* op);
    void HandleJoinGroup(RoutingOp* op);
    void HandleMemberFlagsChanged(RoutingOp* op);
    void HandleRegisterClient(RoutingOp* op);
    void HandleSetClientFlags(RoutingOp* op);
    void HandleGroupInvitation(RoutingOp* op);
    void HandleGroupJoinAttempt(RoutingOp* op);
    void HandlePeerChat(RoutingOp* op);

private:
    // A record of the model: the connection's own kind, or a copy in it of a foreign record.
    SmartPtr<SmartRoutingClientInfo> Adopt(const SmartPtr<RoutingClientInfo>& client);
    // A member's client leaves the client map with his last group when extra-flags bit 0x2 asks.
    void DetachMember(RoutingMemberInfo* member, uint16_t clientId);
    void ResetCursors();
    // A member's client as the server sent it: a non-empty name and non-zero flags are copied.
    void CopyArrivingClient(SmartRoutingClientInfo* ours, const RoutingClientInfo* theirs);

    RoutingGroupMap mGroups;
    RoutingClientMap mClients;
    RoutingClientMap::iterator mClientCursor;
    RoutingGroupMap::iterator mGroupCursor;
    RoutingMemberMap::iterator mMemberCursor;
    SmartPtr<RoutingGroupInfo> mIteratedGroup;
    uint16_t mCurrentGroupId = 0;
    SmartPtr<SmartRoutingClientInfo> mMyClient;
    uint16_t mMyClientId = 0;
    uint64_t mMyExtraFlags = 0;
    CommandMap mCommands;
    int32_t mNameMatchThreshold = NameMatch_Prefix;
    bool mServerWideCommands = false;
    bool mColonEmote = true;
    SmartPtr<SmartRoutingClientInfo> mHandlerClient;
    SmartPtr<RoutingGroupInfo> mHandlerGroup;
    SmartPtr<RoutingMemberInfo> mHandlerMember;
    IgnoreSet mIgnoreSet;
    std::string mIgnoreFilePath;
};

// The ignore file's names, in file order; the file form is each name in UTF-16 little-endian
// followed by a 0x0000 unit. A name without its end unit is dropped; an odd last byte is ignored.
std::vector<std::wstring> ParseIgnoreFile(const uint8_t* bytes, uint64_t length);

} // namespace QORAPI
