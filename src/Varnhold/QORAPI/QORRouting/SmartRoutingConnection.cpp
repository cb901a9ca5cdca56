#include "SmartRoutingConnection.h"

#include <cctype>
#include <climits>
#include <vector>

#include "ChatCommandParser.h"
#include "FileReader.h"
#include "FileWriter.h"
#include "PlatFile.h"
#include "QORAPICore.h"
#include "RoutingGroupRequests.h"
#include "RoutingNotifications.h"
#include "RoutingRequests.h"
#include "UTF16.h"

namespace QORAPI {

namespace {

// The extra client flag of the registration that makes a client leave the model with the last
// group it is known in.
constexpr uint64_t kDropWithLastGroup = 0x2;
// Bit of the group list's field mask that says the reply carries each group's members.
constexpr uint16_t kGroupListMembers = 0x80;
// Bit of the join flags that asks for the member list.
constexpr uint8_t kJoinWantsMembers = 0x1;

template <class Op>
Op* As(RoutingOp* op)
{
    return dynamic_cast<Op*>(op);
}

} // namespace

const char* const SmartRoutingConnection::kIgnoreFileName = "_qorignore.bin";

std::vector<std::wstring> ParseIgnoreFile(const uint8_t* bytes, uint64_t length)
{
    std::vector<std::wstring> names;
    std::wstring name;
    for (uint64_t at = 0; at + 2 <= length; at += 2) {
        const uint16_t unit = static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        if (unit == 0) {
            names.push_back(name);
            name.clear();
        } else {
            AppendUTF16Unit(name, unit);
        }
    }
    return names;
}

SmartRoutingConnection::SmartRoutingConnection()
    : mClientCursor(mClients.end()), mGroupCursor(mGroups.end()),
      mIgnoreFilePath(QORAPICore::GetDefaultFileDirectory() + kIgnoreFileName)
{
    static const struct
    {
        const wchar_t* mWord;
        InputCommand mCode;
    } kDefaults[] = {
        {L"W", InputCommand_Whisper},
        {L"WHISPER", InputCommand_Whisper},
        {L"ME", InputCommand_Emote},
        {L"EMOTE", InputCommand_Emote},
        {L"I", InputCommand_Ignore},
        {L"IGNORE", InputCommand_Ignore},
        {L"AWAY", InputCommand_Away},
        {L"AFK", InputCommand_Away},
        {L"MOD", InputCommand_Moderator},
        {L"SMUTE", InputCommand_ServerMute},
        {L"SBAN", InputCommand_ServerBan},
        {L"MUTE", InputCommand_Mute},
        {L"BAN", InputCommand_Ban},
        {L"UNMUTE", InputCommand_Unmute},
        {L"SUNMUTE", InputCommand_ServerUnmute},
    };
    for (const auto& entry : kDefaults)
        mCommands[entry.mWord] = entry.mCode;
}

SmartRoutingConnection::~SmartRoutingConnection() = default;

SmartPtr<RoutingClientInfo> SmartRoutingConnection::GetNewClientInfo()
{
    return new SmartRoutingClientInfo;
}

SmartPtr<SmartRoutingClientInfo>
SmartRoutingConnection::Adopt(const SmartPtr<RoutingClientInfo>& client)
{
    if (!client)
        return nullptr;
    if (auto* smart = dynamic_cast<SmartRoutingClientInfo*>(client.get()))
        return smart;
    SmartPtr<SmartRoutingClientInfo> copy(new SmartRoutingClientInfo);
    copy->mName = client->mName;
    copy->mClientId = client->mClientId;
    copy->mFlags = client->mFlags;
    copy->mUserId = client->mUserId;
    return copy;
}

SmartPtr<SmartRoutingClientInfo> SmartRoutingConnection::GetClient(uint16_t clientId)
{
    AutoCrit lock(mLock);
    if (mHandlerClient && mHandlerClient->mClientId == clientId)
        return mHandlerClient;
    const auto found = mClients.find(clientId);
    if (found == mClients.end())
        return nullptr;
    return Adopt(found->second);
}

SmartPtr<RoutingGroupInfo> SmartRoutingConnection::GetGroup(uint16_t groupId)
{
    AutoCrit lock(mLock);
    if (mHandlerGroup && mHandlerGroup->mGroupId == groupId)
        return mHandlerGroup;
    const auto found = mGroups.find(groupId);
    return found == mGroups.end() ? nullptr : found->second;
}

int SmartRoutingConnection::FindClient(const std::wstring& name,
                                       SmartPtr<SmartRoutingClientInfo>& out)
{
    AutoCrit lock(mLock);
    // The chat parser's rule: an exact name wins over prefixes, two exact names are ambiguous.
    int result = NameMatch_None;
    for (const auto& [id, client] : mClients) {
        if (!client)
            continue;
        bool chosen = false;
        const int before = result;
        result = ChatCommandParser::MatchStep(name, client->mName, result, chosen);
        if (chosen)
            out = Adopt(client);
        if (before == NameMatch_Exact && result == NameMatch_Ambiguous)
            return result;
    }
    return result;
}

void SmartRoutingConnection::IgnoreClient(RoutingClientInfo* client, bool ignore)
{
    if (client == nullptr)
        return;
    AutoCrit lock(mLock);
    if (auto* smart = dynamic_cast<SmartRoutingClientInfo*>(client))
        smart->mIgnored = ignore;
    if (ignore)
        mIgnoreSet.insert(client->mName);
    else
        mIgnoreSet.erase(client->mName);
    SaveIgnoreSet();
}

void SmartRoutingConnection::SetProductName(const std::string& text)
{
    AutoCrit lock(mLock);
    mIgnoreFilePath = text;
}

void SmartRoutingConnection::AddCommandString(const std::wstring& word, InputCommand code)
{
    AutoCrit lock(mLock);
    mCommands[WStringToUpperCase(word)] = code;
}

void SmartRoutingConnection::ClearCommandStrings()
{
    AutoCrit lock(mLock);
    mCommands.clear();
}

void SmartRoutingConnection::SetAllowPartialNameMatch(bool allow)
{
    AutoCrit lock(mLock);
    mNameMatchThreshold = allow ? NameMatch_Prefix : NameMatch_Exact;
}

void SmartRoutingConnection::SetServerWideCommands(bool on)
{
    AutoCrit lock(mLock);
    mServerWideCommands = on;
}

void SmartRoutingConnection::SetDoColonEmote(bool on)
{
    AutoCrit lock(mLock);
    mColonEmote = on;
}

void SmartRoutingConnection::LoadIgnoreSet()
{
    AutoCrit lock(mLock);
    if (mIgnoreFilePath.empty())
        return;
    FileReader reader;
    if (!reader.Open(mIgnoreFilePath))
        return;
    std::vector<uint8_t> bytes;
    uint8_t area[4096];
    for (;;) {
        const uint64_t got = reader.ReadMaxBytes(area, sizeof(area));
        if (got == 0)
            break;
        bytes.insert(bytes.end(), area, area + got);
    }
    reader.Close();
    for (const std::wstring& name : ParseIgnoreFile(bytes.data(), bytes.size()))
        mIgnoreSet.insert(name);
}

void SmartRoutingConnection::SaveIgnoreSet()
{
    AutoCrit lock(mLock);
    if (mIgnoreFilePath.empty())
        return;
    // Written beside the list and moved over it only when whole, so a crash or a full disk
    // leaves the previous list in place.
    const std::string temporary = mIgnoreFilePath + ".new";
    FileWriter writer;
    if (!writer.Open(temporary))
        return;
    bool complete = true;
    try {
        for (const std::wstring& name : mIgnoreSet) {
            for (const uint16_t unit : WStringToUTF16(name))
                writer.WriteShort(unit);
            writer.WriteShort(0);
        }
    } catch (const FileWriterException&) {
        complete = false;
    }
    const bool closed = writer.Close() == 0;
    if (!complete || !closed || PlatReplaceFile(temporary.c_str(), mIgnoreFilePath.c_str()) == 0)
        PlatDeleteFile(temporary.c_str());
}

bool SmartRoutingConnection::IsIgnoredName(const std::wstring& name) const
{
    return mIgnoreSet.count(name) != 0;
}

void SmartRoutingConnection::SyncClientMapWithIgnoreList()
{
    AutoCrit lock(mLock);
    for (auto& [id, client] : mClients)
        if (auto* smart = dynamic_cast<SmartRoutingClientInfo*>(client.get()))
            smart->mIgnored = IsIgnoredName(smart->mName);
}

void SmartRoutingConnection::ResetCursors()
{
    mClientCursor = mClients.end();
    mGroupCursor = mGroups.end();
    mIteratedGroup = nullptr;
}

void SmartRoutingConnection::StartClientItr()
{
    AutoCrit lock(mLock);
    mClientCursor = mClients.begin();
}

bool SmartRoutingConnection::GetNextClient(ClientInfo& out)
{
    AutoCrit lock(mLock);
    if (mClientCursor == mClients.end())
        return false;
    const SmartPtr<RoutingClientInfo>& client = mClientCursor->second;
    out.mClientId = mClientCursor->first;
    out.mName = client ? client->mName : std::wstring();
    out.mFlags = client ? client->mFlags : 0;
    ++mClientCursor;
    return true;
}

void SmartRoutingConnection::StartGroupItr()
{
    AutoCrit lock(mLock);
    mGroupCursor = mGroups.begin();
}

bool SmartRoutingConnection::GetNextGroup(GroupInfo& out)
{
    AutoCrit lock(mLock);
    if (mGroupCursor == mGroups.end())
        return false;
    const RoutingGroupInfo& group = *mGroupCursor->second;
    out.mName = group.mName;
    out.mGroupId = group.mGroupId;
    out.mCaptainId = group.mCaptainId;
    out.mMaxPlayers = group.mMaxPlayers;
    out.mFlags = group.mFlags;
    out.mExtraFlags = group.mExtraFlags;
    out.mObserverCount = group.mObserverCount;
    ++mGroupCursor;
    return true;
}

bool SmartRoutingConnection::StartMemberItr(uint16_t groupId)
{
    AutoCrit lock(mLock);
    const auto found = mGroups.find(groupId);
    mIteratedGroup = found == mGroups.end() ? nullptr : found->second;
    if (mIteratedGroup)
        mMemberCursor = mIteratedGroup->mMembers.begin();
    return static_cast<bool>(mIteratedGroup);
}

bool SmartRoutingConnection::GetNextMember(MemberInfo& out)
{
    AutoCrit lock(mLock);
    if (!mIteratedGroup || mMemberCursor == mIteratedGroup->mMembers.end())
        return false;
    const RoutingMemberInfo& member = *mMemberCursor->second;
    out.mClientId = mMemberCursor->first;
    out.mMemberFlags = member.mMemberFlags;
    out.mName = member.mClient ? member.mClient->mName : std::wstring();
    out.mClientFlags = member.mClient ? member.mClient->mFlags : 0;
    ++mMemberCursor;
    return true;
}

uint16_t SmartRoutingConnection::GetMyClientId()
{
    AutoCrit lock(mLock);
    return mMyClientId;
}

SmartPtr<SmartRoutingClientInfo> SmartRoutingConnection::GetMyClient()
{
    AutoCrit lock(mLock);
    return mMyClient;
}

uint64_t SmartRoutingConnection::GetMyExtraFlags()
{
    AutoCrit lock(mLock);
    return mMyExtraFlags;
}

uint16_t SmartRoutingConnection::GetCurrentGroupId()
{
    AutoCrit lock(mLock);
    return mCurrentGroupId;
}

int32_t SmartRoutingConnection::GetNameMatchThreshold()
{
    AutoCrit lock(mLock);
    return mNameMatchThreshold;
}

bool SmartRoutingConnection::GetServerWideCommands()
{
    AutoCrit lock(mLock);
    return mServerWideCommands;
}

bool SmartRoutingConnection::GetDoColonEmote()
{
    AutoCrit lock(mLock);
    return mColonEmote;
}

std::string SmartRoutingConnection::GetIgnoreFilePath()
{
    AutoCrit lock(mLock);
    return mIgnoreFilePath;
}

void SmartRoutingConnection::CloseHook()
{
    {
        AutoCrit lock(mLock);
        mMyClientId = 0;
        mMyClient = nullptr;
    }
    RoutingConnection::CloseHook();
}

SmartPtr<SmartRoutingClientInfo> SmartRoutingConnection::EnsureInClientMap(uint16_t clientId)
{
    AutoCrit lock(mLock);
    SmartPtr<RoutingClientInfo>& slot = mClients[clientId];
    if (!slot) {
        slot = GetNewClientInfo();
        slot->mClientId = clientId;
    }
    SmartPtr<SmartRoutingClientInfo> smart = Adopt(slot);
    slot = smart;
    return smart;
}

void SmartRoutingConnection::SetClientName(SmartRoutingClientInfo* client, const std::wstring& name)
{
    client->mName = name;
    if (IsIgnoredName(name))
        client->mIgnored = true;
}

void SmartRoutingConnection::InitHandlerVariables(SmartRoutingClientInfo* client)
{
    mHandlerClient = client;
    mHandlerGroup = nullptr;
    mHandlerMember = nullptr;
}

void SmartRoutingConnection::InitHandlerVariables(RoutingGroupInfo* group,
                                                  RoutingMemberInfo* member)
{
    mHandlerGroup = group;
    mHandlerMember = member;
    mHandlerClient = member != nullptr ? Adopt(member->mClient) : nullptr;
}

void SmartRoutingConnection::EraseClient(uint16_t clientId)
{
    const auto found = mClients.find(clientId);
    if (found != mClients.end())
        EraseClient(found);
}

RoutingClientMap::iterator SmartRoutingConnection::EraseClient(RoutingClientMap::iterator at)
{
    if (mClientCursor == at)
        ++mClientCursor;
    return mClients.erase(at);
}

RoutingGroupMap::iterator SmartRoutingConnection::EraseGroup(RoutingGroupMap::iterator at)
{
    if (mGroupCursor == at)
        ++mGroupCursor;
    if (mIteratedGroup == at->second)
        mIteratedGroup = nullptr;
    return mGroups.erase(at);
}

RoutingMemberMap::iterator SmartRoutingConnection::EraseMember(RoutingMemberMap& members,
                                                               RoutingMemberMap::iterator at)
{
    if (mIteratedGroup && &mIteratedGroup->mMembers == &members && mMemberCursor == at)
        ++mMemberCursor;
    return members.erase(at);
}

void SmartRoutingConnection::DetachMember(RoutingMemberInfo* member, uint16_t clientId)
{
    SmartPtr<SmartRoutingClientInfo> client = Adopt(member->mClient);
    if (!client)
        return;
    if (client->mGroupCount > 0)
        --client->mGroupCount;
    if ((mMyExtraFlags & kDropWithLastGroup) != 0 && clientId != mMyClientId &&
        client->mGroupCount == 0)
        EraseClient(clientId);
}

void SmartRoutingConnection::CopyArrivingClient(SmartRoutingClientInfo* ours,
                                                const RoutingClientInfo* theirs)
{
    if (theirs == nullptr || theirs == ours)
        return;
    if (!theirs->mName.empty())
        SetClientName(ours, theirs->mName);
    if (theirs->mFlags != 0)
        ours->mFlags = theirs->mFlags;
}

void SmartRoutingConnection::SyncMemberMapWithClientMap(RoutingMemberMap& ours,
                                                        const RoutingMemberMap& theirs)
{
    AutoCrit lock(mLock);
    auto mine = ours.begin();
    auto other = theirs.begin();
    while (mine != ours.end() || other != theirs.end()) {
        if (other == theirs.end() || (mine != ours.end() && mine->first < other->first)) {
            const uint16_t id = mine->first;
            if (mine->second)
                DetachMember(mine->second.get(), id);
            mine = EraseMember(ours, mine);
        } else if (mine == ours.end() || other->first < mine->first) {
            const SmartPtr<RoutingMemberInfo> member = other->second;
            const SmartPtr<SmartRoutingClientInfo> client = EnsureInClientMap(other->first);
            if (member) {
                CopyArrivingClient(client.get(), member->mClient.get());
                member->mClient = client;
                ++client->mGroupCount;
                ours.emplace_hint(mine, other->first, member);
            }
            ++other;
        } else {
            if (mine->second && other->second) {
                mine->second->mMemberFlags = other->second->mMemberFlags;
                const SmartPtr<SmartRoutingClientInfo> client = Adopt(mine->second->mClient);
                if (client)
                    CopyArrivingClient(client.get(), other->second->mClient.get());
            }
            ++mine;
            ++other;
        }
    }
}

void SmartRoutingConnection::SyncMemberMapWithClientMap(RoutingMemberMap& theirs)
{
    AutoCrit lock(mLock);
    for (auto& [id, member] : theirs) {
        if (!member)
            continue;
        const SmartPtr<SmartRoutingClientInfo> client = EnsureInClientMap(id);
        CopyArrivingClient(client.get(), member->mClient.get());
        member->mClient = client;
        ++client->mGroupCount;
    }
}

void SmartRoutingConnection::CheckIgnore(RoutingOp* op, uint16_t clientId)
{
    const SmartPtr<SmartRoutingClientInfo> client = GetClient(clientId);
    if (!client)
        return;
    if (client->mIgnored)
        op->SetCompletion(nullptr);
    else
        InitHandlerVariables(client.get());
}

void SmartRoutingConnection::RoutingOpCompleteHook(RoutingOp* op)
{
    if (op == nullptr)
        return;
    AutoCrit lock(mLock);
    mHandlerClient = nullptr;
    mHandlerGroup = nullptr;
    mHandlerMember = nullptr;
    switch (op->GetType()) {
    case RoutingOp_ClientFlagsChanged: HandleClientFlagsChanged(op); break;
    case RoutingOp_ClientJoinedGroup: HandleClientJoinedGroup(op); break;
    case RoutingOp_ClientJoinedServer: HandleClientJoinedServer(op); break;
    case RoutingOp_ClientLeftGroup: HandleClientLeftGroup(op); break;
    case RoutingOp_ClientLeftServer: HandleClientLeftServer(op); break;
    case RoutingOp_GetClientList: HandleGetClientList(op); break;
    case RoutingOp_GetGroupList: HandleGetGroupList(op); break;
    case RoutingOp_GetMembersOfGroup: HandleGetMembersOfGroup(op); break;
    case RoutingOp_GroupCaptainChanged: HandleGroupCaptainChanged(op); break;
    case RoutingOp_GroupCreated: HandleGroupCreated(op); break;
    case RoutingOp_GroupDeleted: HandleGroupDeleted(op); break;
    case RoutingOp_GroupFlagsChanged: HandleGroupFlagsChanged(op); break;
    case RoutingOp_GroupMaxPlayersChanged: HandleGroupMaxPlayersChanged(op); break;
    case RoutingOp_GroupNameChanged: HandleGroupNameChanged(op); break;
    case RoutingOp_GroupObserverCount: HandleGroupObserverCount(op); break;
    case RoutingOp_GroupInvitation: HandleGroupInvitation(op); break;
    case RoutingOp_GroupJoinAttempt: HandleGroupJoinAttempt(op); break;
    case RoutingOp_PeerChat: HandlePeerChat(op); break;
    case RoutingOp_JoinGroup: HandleJoinGroup(op); break;
    case RoutingOp_MemberFlagsChanged: HandleMemberFlagsChanged(op); break;
    case RoutingOp_RegisterClient: HandleRegisterClient(op); break;
    case RoutingOp_SetClientFlags: HandleSetClientFlags(op); break;
    default: break;
    }
}

void SmartRoutingConnection::HandleClientFlagsChanged(RoutingOp* op)
{
    auto* note = As<RoutingClientFlagsChangedOp>(op);
    if (note == nullptr)
        return;
    const SmartPtr<SmartRoutingClientInfo> client = GetClient(note->mClientId);
    if (!client)
        return;
    client->mFlags = note->mClientFlags;
    InitHandlerVariables(client.get());
}

void SmartRoutingConnection::HandleClientJoinedGroup(RoutingOp* op)
{
    auto* note = As<RoutingClientJoinedGroupOp>(op);
    if (note == nullptr)
        return;
    const SmartPtr<RoutingGroupInfo> group = GetGroup(note->mGroupId);
    if (!group)
        return;
    SmartPtr<RoutingMemberInfo> member = GetNewMemberInfo();
    member->mClientId = note->mClientId;
    member->mMemberFlags = note->mMemberFlags;
    const SmartPtr<SmartRoutingClientInfo> client = EnsureInClientMap(note->mClientId);
    member->mClient = client;
    if (!note->mClientName.empty())
        SetClientName(client.get(), note->mClientName);
    if (note->mHasClientFlags)
        client->mFlags = note->mClientFlags;
    const auto [at, inserted] = group->mMembers.emplace(note->mClientId, member);
    if (inserted)
        ++client->mGroupCount;
    InitHandlerVariables(group.get(), at->second.get());
}

void SmartRoutingConnection::HandleClientJoinedServer(RoutingOp* op)
{
    auto* note = As<RoutingClientJoinedServerOp>(op);
    if (note == nullptr || !note->mClient)
        return;
    const SmartPtr<SmartRoutingClientInfo> client = Adopt(note->mClient);
    note->mClient = client;
    client->mIgnored = IsIgnoredName(client->mName);
    const auto found = mClients.find(client->mClientId);
    if (found != mClients.end())
        found->second = client;
    else
        mClients.emplace(client->mClientId, client);
    InitHandlerVariables(client.get());
}

void SmartRoutingConnection::HandleClientLeftGroup(RoutingOp* op)
{
    auto* note = As<RoutingClientLeftGroupOp>(op);
    if (note == nullptr)
        return;
    const SmartPtr<RoutingGroupInfo> group = GetGroup(note->mGroupId);
    if (!group)
        return;
    const auto found = group->mMembers.find(note->mClientId);
    if (found == group->mMembers.end() || !found->second)
        return;
    const SmartPtr<RoutingMemberInfo> member = found->second;
    DetachMember(member.get(), note->mClientId);
    InitHandlerVariables(group.get(), member.get());
    EraseMember(group->mMembers, found);
}

void SmartRoutingConnection::HandleClientLeftServer(RoutingOp* op)
{
    auto* note = As<RoutingClientLeftServerOp>(op);
    if (note == nullptr)
        return;
    const SmartPtr<SmartRoutingClientInfo> client = GetClient(note->mClientId);
    if (!client)
        return;
    InitHandlerVariables(client.get());
    EraseClient(note->mClientId);
}

void SmartRoutingConnection::HandleGetClientList(RoutingOp* op)
{
    auto* reply = As<RoutingGetClientListOp>(op);
    if (reply == nullptr)
        return;
    auto mine = mClients.begin();
    auto other = reply->mClients.begin();
    while (mine != mClients.end() || other != reply->mClients.end()) {
        if (other == reply->mClients.end() ||
            (mine != mClients.end() && mine->first < other->first)) {
            mine = EraseClient(mine);
        } else if (mine == mClients.end() || other->first < mine->first) {
            mClients.emplace_hint(mine, other->first, Adopt(other->second));
            ++other;
        } else {
            if (mine->second && other->second) {
                mine->second->mName = other->second->mName;
                mine->second->mFlags = other->second->mFlags;
            } else if (!mine->second) {
                mine->second = Adopt(other->second);
            }
            ++mine;
            ++other;
        }
    }
    const auto self = mClients.find(mMyClientId);
    mMyClient = self == mClients.end() ? nullptr : Adopt(self->second);
    SyncClientMapWithIgnoreList();
}

void SmartRoutingConnection::HandleGetGroupList(RoutingOp* op)
{
    auto* reply = As<RoutingGetGroupListOp>(op);
    if (reply == nullptr)
        return;
    const bool withMembers = (reply->mFieldMask & kGroupListMembers) != 0;
    const RoutingMemberMap none;
    auto mine = mGroups.begin();
    auto other = reply->mGroups.begin();
    while (mine != mGroups.end() || other != reply->mGroups.end()) {
        if (other == reply->mGroups.end() ||
            (mine != mGroups.end() && mine->first < other->first)) {
            if (mine->second)
                SyncMemberMapWithClientMap(mine->second->mMembers, none);
            mine = EraseGroup(mine);
        } else if (mine == mGroups.end() || other->first < mine->first) {
            if (other->second) {
                if (withMembers)
                    SyncMemberMapWithClientMap(other->second->mMembers);
                mGroups.emplace_hint(mine, other->first, other->second);
            }
            ++other;
        } else {
            RoutingGroupInfo* ours = mine->second.get();
            const RoutingGroupInfo* theirs = other->second.get();
            if (ours == nullptr) {
                mine->second = other->second;
            } else if (theirs != nullptr && theirs != ours) {
                ours->mName = theirs->mName;
                ours->mGroupId = theirs->mGroupId;
                ours->mCaptainId = theirs->mCaptainId;
                ours->mMaxPlayers = theirs->mMaxPlayers;
                ours->mFlags = theirs->mFlags;
                ours->mExtraFlags = theirs->mExtraFlags;
                if (withMembers) {
                    ours->mObserverCount = theirs->mObserverCount;
                    SyncMemberMapWithClientMap(ours->mMembers, theirs->mMembers);
                }
            }
            ++mine;
            ++other;
        }
    }
}

void SmartRoutingConnection::HandleGetMembersOfGroup(RoutingOp* op)
{
    auto* reply = As<RoutingGetMembersOfGroupOp>(op);
    if (reply == nullptr)
        return;
    const auto found = mGroups.find(reply->mGroupId);
    if (found == mGroups.end() || !found->second)
        return;
    found->second->mObserverCount = reply->mObserverCount;
    SyncMemberMapWithClientMap(found->second->mMembers, reply->mMembers);
}

void SmartRoutingConnection::HandleGroupCaptainChanged(RoutingOp* op)
{
    auto* note = As<RoutingGroupCaptainChangedOp>(op);
    const SmartPtr<RoutingGroupInfo> group = note ? GetGroup(note->mGroupId) : nullptr;
    if (!group)
        return;
    group->mCaptainId = note->mCaptainId;
    InitHandlerVariables(group.get(), nullptr);
}

void SmartRoutingConnection::HandleGroupCreated(RoutingOp* op)
{
    auto* note = As<RoutingGroupCreatedOp>(op);
    if (note == nullptr)
        return;
    SmartPtr<RoutingGroupInfo> group = GetNewGroupInfo();
    group->mCaptainId = 0xFFFF;
    group->mFlags = note->mGroupFlags;
    group->mExtraFlags = note->mExtraGroupFlags;
    group->mGroupId = note->mGroupId;
    group->mMaxPlayers = note->mMaxPlayers;
    group->mName = note->mGroupName;
    const auto found = mGroups.find(note->mGroupId);
    if (found != mGroups.end()) {
        if (mIteratedGroup == found->second)
            mIteratedGroup = nullptr;
        found->second = group;
    } else {
        mGroups.emplace(note->mGroupId, group);
    }
    InitHandlerVariables(group.get(), nullptr);
}

void SmartRoutingConnection::HandleGroupDeleted(RoutingOp* op)
{
    auto* note = As<RoutingGroupDeletedOp>(op);
    if (note == nullptr)
        return;
    const auto found = mGroups.find(note->mGroupId);
    if (found == mGroups.end())
        return;
    InitHandlerVariables(found->second.get(), nullptr);
    EraseGroup(found);
}

void SmartRoutingConnection::HandleGroupFlagsChanged(RoutingOp* op)
{
    auto* note = As<RoutingGroupFlagsChangedOp>(op);
    const SmartPtr<RoutingGroupInfo> group = note ? GetGroup(note->mGroupId) : nullptr;
    if (!group)
        return;
    group->mFlags = note->mGroupFlags;
    InitHandlerVariables(group.get(), nullptr);
}

void SmartRoutingConnection::HandleGroupMaxPlayersChanged(RoutingOp* op)
{
    auto* note = As<RoutingGroupMaxPlayersChangedOp>(op);
    const SmartPtr<RoutingGroupInfo> group = note ? GetGroup(note->mGroupId) : nullptr;
    if (!group)
        return;
    group->mMaxPlayers = note->mMaxPlayers;
    InitHandlerVariables(group.get(), nullptr);
}

void SmartRoutingConnection::HandleGroupNameChanged(RoutingOp* op)
{
    auto* note = As<RoutingGroupNameChangedOp>(op);
    const SmartPtr<RoutingGroupInfo> group = note ? GetGroup(note->mGroupId) : nullptr;
    if (!group)
        return;
    group->mName = note->mGroupName;
    InitHandlerVariables(group.get(), nullptr);
}

void SmartRoutingConnection::HandleGroupObserverCount(RoutingOp* op)
{
    auto* note = As<RoutingGroupObserverCountOp>(op);
    const SmartPtr<RoutingGroupInfo> group = note ? GetGroup(note->mGroupId) : nullptr;
    if (!group)
        return;
    group->mObserverCount = note->mObserverCount;
    InitHandlerVariables(group.get(), nullptr);
}

void SmartRoutingConnection::HandleJoinGroup(RoutingOp* op)
{
    auto* reply = As<RoutingJoinGroupOp>(op);
    if (reply == nullptr || reply->GetStatus() != QS_Success)
        return;
    mCurrentGroupId = reply->mGroupId;
    const SmartPtr<RoutingGroupInfo> group = GetGroup(reply->mGroupId);
    if (!group)
        return;
    if ((reply->mJoinFlags & kJoinWantsMembers) != 0)
        SyncMemberMapWithClientMap(group->mMembers, reply->mMembers);
    InitHandlerVariables(group.get(), nullptr);
}

void SmartRoutingConnection::HandleMemberFlagsChanged(RoutingOp* op)
{
    auto* note = As<RoutingMemberFlagsChangedOp>(op);
    const SmartPtr<RoutingGroupInfo> group = note ? GetGroup(note->mGroupId) : nullptr;
    if (!group)
        return;
    const auto found = group->mMembers.find(note->mClientId);
    if (found == group->mMembers.end() || !found->second)
        return;
    found->second->mMemberFlags = note->mMemberFlags;
    InitHandlerVariables(group.get(), found->second.get());
}

void SmartRoutingConnection::HandleRegisterClient(RoutingOp* op)
{
    auto* reply = As<RoutingRegisterClientOp>(op);
    if (reply == nullptr || reply->GetStatus() != QS_Success)
        return;
    LoadIgnoreSet();
    mMyClientId = reply->mClientId;
    mMyExtraFlags = reply->mExtraFlags;
    // Both maps are replaced: every cursor goes back to its end first, so no iteration reads a
    // record of the maps that are going away.
    ResetCursors();
    mGroups.clear();
    RoutingClientMap clients;
    for (const auto& [id, client] : reply->mClients)
        if (client)
            clients.emplace(id, Adopt(client));
    mClients.swap(clients);
    mClientCursor = mClients.end();
    if (!mClients.empty()) {
        const auto self = mClients.find(mMyClientId);
        mMyClient = self == mClients.end() ? nullptr : Adopt(self->second);
    } else {
        SmartPtr<SmartRoutingClientInfo> self = Adopt(GetNewClientInfo());
        self->mName = reply->mName;
        self->mClientId = mMyClientId;
        self->mFlags = reply->mClientFlags;
        mMyClient = self;
        mClients.emplace(mMyClientId, self);
    }
    SyncClientMapWithIgnoreList();
}

void SmartRoutingConnection::HandleSetClientFlags(RoutingOp* op)
{
    auto* reply = As<RoutingSetClientFlagsOp>(op);
    if (reply == nullptr || reply->GetStatus() != QS_Success)
        return;
    mMyExtraFlags = (mMyExtraFlags & ~reply->mExtraMask) | (reply->mExtraValue & reply->mExtraMask);
}

void SmartRoutingConnection::HandleGroupInvitation(RoutingOp* op)
{
    if (auto* note = As<RoutingGroupInvitationOp>(op))
        CheckIgnore(op, note->mInvitingClientId);
}

void SmartRoutingConnection::HandleGroupJoinAttempt(RoutingOp* op)
{
    if (auto* note = As<RoutingGroupJoinAttemptOp>(op))
        CheckIgnore(op, note->mClientId);
}

void SmartRoutingConnection::HandlePeerChat(RoutingOp* op)
{
    if (auto* note = As<RoutingPeerChatOp>(op))
        CheckIgnore(op, note->mSenderId);
}

} // namespace QORAPI
