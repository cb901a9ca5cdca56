/*
 * Runs the client side of a routing server connection: it starts requests, matches incoming
 * messages to ops and ends those ops with their completions. The request methods fill a new op and
 * pass it to Start; ops waiting for a reply sit in mPending in the order they were entered.
 * MsgCallback offers a message first to a notification made for it and then to those ops, and
 * EndOp takes the finished one off the list, leaves the lock and completes it. mLock guards the
 * list and the registered completions. Unreadable messages go to a log of limited size.
 */
#include "RoutingConnection.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <typeinfo>

#include "PlatFile.h"
#include "QORAPICore.h"
#include "RoutingGroupRequests.h"
#include "RoutingNotifications.h"
#include "RoutingRequests.h"

namespace QORAPI {

const char* const RoutingConnection::kLogName = "routing.log";

namespace {

// Gives the op's dynamic class for the log, since typeid looks through the base reference. If
// demangling fails the raw type name is used.
std::string ClassName(const RoutingOp* op)
{
    if (op == nullptr)
        return "no op";
    const char* const raw = typeid(*op).name();
    int status = 0;
    char* const demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : raw;
    // __cxa_demangle allocates its result with malloc, so it is copied into the string and then
    // freed here; free accepts the null of a failed call.
    std::free(demangled);
    return name;
}

// A file that is missing or can't be measured counts as 0 bytes, so a first log entry needs no
// special case.
uint64_t FileSize(const std::string& path)
{
    FILE* const file = PlatFOpen(path.c_str(), "rb");
    if (file == nullptr)
        return 0;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

} // namespace

// Appends one record with the time, the op's class, the status and a hex dump of the message. It
// reports no failure of its own: when the file can't be opened the record is dropped and the
// caller goes on.
void RoutingLogUnreadable(const ByteBuffer* message, const RoutingOp* op, bool unsolicited,
                          QORStatus status, const std::string& givenPath)
{
    // A bare file name as the path means that the default folder came back empty. The test below
    // also checks givenPath, so a caller who passes that same name himself still gets his log.
    const std::string path =
        givenPath.empty() ? QORAPICore::GetDefaultFileDirectory() + RoutingConnection::kLogName
                          : givenPath;
    // Without a default file folder (no data root) nothing is written.
    if (path == RoutingConnection::kLogName && givenPath.empty())
        return;
    // A null message counts as 0 bytes, which also keeps the dump loop from touching its data.
    const uint64_t length = message != nullptr ? message->length() : 0;
    const uint64_t shown =
        length < RoutingConnection::kLogDumpLimit ? length : RoutingConnection::kLogDumpLimit;
    // A record: its line, three characters a byte shown, and the note of the bytes left out.
    const uint64_t record = 200 + 3 * shown + 64;
    // The limit is tested before writing, with an estimate of the new record: 100 bytes shown
    // count as 200 + 300 + 64 = 564. A log that would grow past the limit moves to the name ending
    // in .1, and the append below starts a new file.
    if (FileSize(path) + record > RoutingConnection::kLogLimit)
        PlatReplaceFile(path.c_str(), (path + ".1").c_str());
    FILE* const file = PlatFOpen(path.c_str(), "ab");
    if (file == nullptr)
        return;
    // Stays an empty string if the local time can't be had; the record is written all the same.
    char when[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(when, sizeof(when), "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file,
                 "%s: a message %s could not read (%s; finished with status %d), %lu bytes:\r\n",
                 when, ClassName(op).c_str(), unsolicited ? "unsolicited" : "a request's reply",
                 static_cast<int>(status), static_cast<unsigned long>(length));
    for (uint64_t i = 0; i < shown; ++i) {
        // Breaks the line after every 32nd byte and after the last one. A dump of 40 bytes gives a
        // line of 32 and a line of 8; one of 32 gives a single line, with no empty one after it.
        const bool lineEnd = (i + 1) % 32 == 0 || i + 1 == shown;
        std::fprintf(file, lineEnd ? "%02x\r\n" : "%02x ", message->data()[i]);
    }
    if (shown < length)
        std::fprintf(file, "(%lu more bytes not shown)\r\n",
                     static_cast<unsigned long>(length - shown));
    std::fclose(file);
}

RoutingConnection::RoutingConnection()
{
    SetLengthFieldSize(2);
}

// Pending ops are only released here, not finished or completed; ending them with a status is the
// work of CloseHook.
RoutingConnection::~RoutingConnection()
{
    mDefaultCompletion = nullptr;
    for (auto& slot : mTypeCompletions)
        slot = nullptr;
    mPending.clear();
}

// Common end of the request methods. The op's fields must be complete before this call, because it
// runs the request.
void RoutingConnection::Start(RoutingOp* op, AsyncOpCompletion* completion)
{
    // Keeps the new op referenced during the whole start. An op that ends before it is entered in
    // mPending, such as one refused for a name that is too long, has no owner in that list.
    const SmartPtr<RoutingOp> hold(op);
    // Must come before the run: CalcCompletion falls back to a registered completion only when the
    // op has none of its own at the time it is entered.
    op->SetCompletion(completion);
    // No time limit is set, so a request the server doesn't answer can stay pending until the
    // connection closes.
    op->RunAsync(kQORNoTimeout);
}

void RoutingConnection::Register(const std::wstring& name, const std::wstring& password,
                                 uint32_t reconnectId, uint32_t extraFlags, uint32_t registerFlags,
                                 uint32_t clientFlags, AsyncOpCompletion* completion)
{
    Start(new RoutingRegisterClientOp(this, name, password, reconnectId, extraFlags, registerFlags,
                                      clientFlags),
          completion);
}

void RoutingConnection::CreateGroup(uint16_t groupId, const std::wstring& name,
                                    const std::wstring& password, uint16_t maxPlayers,
                                    uint32_t flags, uint8_t joinAfterCreate, uint32_t extraFlags,
                                    AsyncOpCompletion* completion)
{
    auto* const op = new RoutingCreateGroupOp(this);
    op->mGroupId = groupId;
    op->mName = name;
    op->mPassword = password;
    op->mMaxPlayers = maxPlayers;
    op->mFlags = flags;
    op->mJoinAfterCreate = joinAfterCreate;
    op->mExtraFlags = extraFlags;
    Start(op, completion);
}

void RoutingConnection::JoinGroup(uint16_t groupId, const std::wstring& password,
                                  const std::wstring& comment, uint8_t joinFlags,
                                  uint8_t secondJoinByte, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingJoinGroupOp(this);
    op->mGroupId = groupId;
    op->mPassword = password;
    op->mComment = comment;
    op->mJoinFlags = joinFlags;
    op->mSecondJoinByte = secondJoinByte;
    Start(op, completion);
}

void RoutingConnection::LeaveGroup(uint16_t groupId, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingLeaveGroupOp(this);
    op->mGroupId = groupId;
    Start(op, completion);
}

void RoutingConnection::CancelJoinGroup(uint16_t groupId, bool flag, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingCancelJoinGroupOp(this);
    op->mGroupId = groupId;
    op->mFlag = flag;
    Start(op, completion);
}

void RoutingConnection::AcceptClient(uint16_t groupId, uint16_t clientId, bool accept,
                                     const std::wstring& comment, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingAcceptClientOp(this);
    op->mGroupId = groupId;
    op->mClientId = clientId;
    op->mAccept = accept;
    op->mComment = comment;
    Start(op, completion);
}

void RoutingConnection::InviteClient(uint16_t groupId, uint16_t clientId, bool invite,
                                     const std::wstring& comment, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingInviteClientOp(this);
    op->mGroupId = groupId;
    op->mClientId = clientId;
    op->mInvite = invite;
    op->mComment = comment;
    Start(op, completion);
}

void RoutingConnection::SetGroupFlags(uint16_t groupId, uint32_t mask, uint32_t value,
                                      uint32_t extraMask, uint32_t extraValue,
                                      AsyncOpCompletion* completion)
{
    auto* const op = new RoutingSetGroupFlagsOp(this);
    op->mGroupId = groupId;
    op->mMask = mask;
    op->mValue = value;
    op->mExtraMask = extraMask;
    op->mExtraValue = extraValue;
    Start(op, completion);
}

namespace {

// Fills the fields that bans and mutes share, for an op class that has these members. The target
// is either a user id or a client id, told apart by byUserId, and callers pass 0 for the unused
// one. The op returned has no owner until Start takes it, so nothing should come between that
// could return early.
template <class Op>
Op* Moderation(RoutingConnection* connection, uint16_t groupId, uint32_t seconds,
               const std::wstring& reason, bool byUserId, uint32_t userId, uint16_t clientId)
{
    auto* const op = new Op(connection);
    op->mGroupId = groupId;
    op->mSeconds = seconds;
    op->mReason = reason;
    op->mByUserId = byUserId;
    op->mUserId = userId;
    op->mClientId = clientId;
    return op;
}

} // namespace

void RoutingConnection::BanClient(uint16_t groupId, bool ban, uint32_t seconds,
                                  const std::wstring& reason, uint16_t clientId,
                                  AsyncOpCompletion* completion)
{
    auto* const op =
        Moderation<RoutingBanClientOp>(this, groupId, seconds, reason, false, 0, clientId);
    // Setting and lifting a ban are the same request, told apart by this flag; mutes work in the
    // same way with mMute.
    op->mBan = ban;
    Start(op, completion);
}

void RoutingConnection::BanClientByQORId(uint16_t groupId, bool ban, uint32_t seconds,
                                         const std::wstring& reason, uint32_t userId,
                                         AsyncOpCompletion* completion)
{
    auto* const op =
        Moderation<RoutingBanClientOp>(this, groupId, seconds, reason, true, userId, 0);
    op->mBan = ban;
    Start(op, completion);
}

void RoutingConnection::MuteClient(uint16_t groupId, bool mute, uint32_t seconds,
                                   const std::wstring& reason, uint16_t clientId,
                                   AsyncOpCompletion* completion)
{
    auto* const op =
        Moderation<RoutingMuteClientOp>(this, groupId, seconds, reason, false, 0, clientId);
    op->mMute = mute;
    Start(op, completion);
}

void RoutingConnection::MuteClientByQORId(uint16_t groupId, bool mute, uint32_t seconds,
                                          const std::wstring& reason, uint32_t userId,
                                          AsyncOpCompletion* completion)
{
    auto* const op =
        Moderation<RoutingMuteClientOp>(this, groupId, seconds, reason, true, userId, 0);
    op->mMute = mute;
    Start(op, completion);
}

void RoutingConnection::BecomeModerator(bool on, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingBecomeModeratorOp(this);
    op->mOn = on;
    Start(op, completion);
}

void RoutingConnection::SetClientFlags(uint32_t mask, uint32_t value, uint32_t extraMask,
                                       uint32_t extraValue, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingSetClientFlagsOp(this);
    // Only the low 16 bits of the mask are kept, so 0x00012345 becomes 0x2345; the value and the
    // extra pair stay 32 bits wide.
    op->mMask = static_cast<uint16_t>(mask);
    op->mValue = value;
    op->mExtraMask = extraMask;
    op->mExtraValue = extraValue;
    Start(op, completion);
}

void RoutingConnection::SendChat(const std::wstring& text, uint32_t flags, uint16_t recipient,
                                 AsyncOpCompletion* completion)
{
    // The single recipient goes through the list form, so both ways of sending build the same op.
    // The flags are cut to 16 bits on the way.
    SendChatTo(text, static_cast<uint16_t>(flags), RecipientList{recipient}, completion);
}

void RoutingConnection::SendChatTo(const std::wstring& text, uint16_t flags,
                                   const RecipientList& recipients, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingSendChatOp(this);
    op->mText = text;
    op->mFlags = flags;
    op->mRecipients = recipients;
    Start(op, completion);
}

void RoutingConnection::SendData(const ByteBuffer* data, uint8_t flags, uint16_t recipient,
                                 AsyncOpCompletion* completion)
{
    SendData(data, flags, RecipientList{recipient}, completion);
}

void RoutingConnection::SendData(const ByteBuffer* data, uint8_t flags,
                                 const RecipientList& recipients, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingSendDataOp(this);
    op->mData = data;
    op->mFlags = flags;
    op->mRecipients = recipients;
    Start(op, completion);
}

void RoutingConnection::SendServerAlert(const std::wstring& text, AsyncOpCompletion* completion)
{
    // An alert without chosen recipients is the same request with an empty list.
    SendServerAlertWithRecipientList(text, RecipientList(), completion);
}

void RoutingConnection::SendServerAlertWithRecipientList(const std::wstring& text,
                                                         const RecipientList& recipients,
                                                         AsyncOpCompletion* completion)
{
    auto* const op = new RoutingSendServerAlertOp(this);
    op->mText = text;
    op->mRecipients = recipients;
    Start(op, completion);
}

void RoutingConnection::StartServerShutdown(const std::wstring& text, uint32_t seconds,
                                            AsyncOpCompletion* completion)
{
    auto* const op = new RoutingStartServerShutdownOp(this);
    op->mText = text;
    op->mSeconds = seconds;
    Start(op, completion);
}

void RoutingConnection::AbortServerShutdown(AsyncOpCompletion* completion)
{
    Start(new RoutingAbortServerShutdownOp(this), completion);
}

void RoutingConnection::GetClientList(AsyncOpCompletion* completion)
{
    Start(new RoutingGetClientListOp(this), completion);
}

void RoutingConnection::GetClientListEx(AsyncOpCompletion* completion)
{
    auto* const op = new RoutingGetClientListOp(this);
    // The extended list uses the same op class as the plain one; this flag is the only difference
    // set here.
    op->mExtended = true;
    Start(op, completion);
}

void RoutingConnection::GetGroupList(uint8_t fieldMask, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingGetGroupListOp(this);
    op->mFieldMask = fieldMask;
    Start(op, completion);
}

void RoutingConnection::GetMembersOfGroup(uint16_t groupId, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingGetMembersOfGroupOp(this);
    op->mGroupId = groupId;
    Start(op, completion);
}

void RoutingConnection::GetBadUserList(RoutingBadUserListType listType, uint16_t groupId,
                                       uint8_t fieldMask, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingGetBadUserListOp(this);
    op->mListType = listType;
    op->mGroupId = groupId;
    op->mFieldMask = fieldMask;
    Start(op, completion);
}

void RoutingConnection::CreateDataObject(uint8_t flags, uint16_t linkId,
                                         const std::string& dataType, const std::wstring& name,
                                         const ByteBuffer* data, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingCreateDataObjectOp(this);
    op->mFlags = flags;
    op->mLinkId = linkId;
    op->mDataType = dataType;
    op->mName = name;
    op->mData = data;
    Start(op, completion);
}

void RoutingConnection::ReplaceDataObject(uint16_t linkId, const std::string& dataType,
                                          const std::wstring& name, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingDeleteDataObjectOp(this);
    op->mLinkId = linkId;
    op->mDataType = dataType;
    op->mName = name;
    Start(op, completion);
}

void RoutingConnection::ModifyDataObject(uint16_t linkId, const std::string& dataType,
                                         const std::wstring& name, uint16_t value, bool flag,
                                         const ByteBuffer* data, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingModifyDataObjectOp(this);
    op->mLinkId = linkId;
    op->mDataType = dataType;
    op->mName = name;
    op->mValue = value;
    op->mFlag = flag;
    op->mData = data;
    Start(op, completion);
}

void RoutingConnection::ReadDataObject(uint16_t linkId, const std::string& dataType, uint32_t flags,
                                       AsyncOpCompletion* completion)
{
    auto* const op = new RoutingReadDataObjectOp(this);
    op->mLinkId = linkId;
    op->mDataType = dataType;
    // The op takes one byte of flags: 0x102 arrives as 0x02. SubscribeDataObject narrows its flags
    // in the same way.
    op->mFlags = static_cast<uint8_t>(flags);
    Start(op, completion);
}

void RoutingConnection::SubscribeDataObject(uint16_t linkId, const std::string& dataType,
                                            uint32_t flags, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingReadDataObjectOp(this);
    op->mLinkId = linkId;
    op->mDataType = dataType;
    op->mFlags = static_cast<uint8_t>(flags);
    // A subscription is a read with this flag set, so a change to RoutingReadDataObjectOp touches
    // both calls.
    op->mSubscribe = true;
    Start(op, completion);
}

void RoutingConnection::UnsubscribeDataObject(uint16_t linkId, const std::string& dataType,
                                              uint8_t flags, AsyncOpCompletion* completion)
{
    auto* const op = new RoutingUnsubscribeDataObjectOp(this);
    op->mLinkId = linkId;
    op->mDataType = dataType;
    op->mFlags = flags;
    Start(op, completion);
}

// Registers the completion for ops of one type that bring none of their own. It affects ops
// entered or made later; those already pending keep what they were given. Null removes the entry,
// and the default completion applies again.
void RoutingConnection::SetTypeCompletion(RoutingOpType type, AsyncOpCompletion* completion)
{
    // The type is used as an array index below, so values outside the table are ignored.
    if (type < 0 || type >= kTypeCount)
        return;
    AutoCrit lock(mLock);
    mTypeCompletions[type] = completion;
}

void RoutingConnection::SetDefaultCompletion(AsyncOpCompletion* completion)
{
    AutoCrit lock(mLock);
    mDefaultCompletion = completion;
}

// Chooses the completion in a fixed order: the op's own, then the one for its type, then the
// default. With both a type and a default completion registered, only the type's is used. If none
// is found the op stays without one.
void RoutingConnection::CalcCompletion(RoutingOp* op)
{
    if (op->GetCompletion())
        return;
    AutoCrit lock(mLock);
    const int32_t type = op->GetType();
    SmartPtr<AsyncOpCompletion> completion;
    // A type outside the table isn't an error here; such an op goes straight to the default.
    if (type >= 0 && type < kTypeCount)
        completion = mTypeCompletions[type];
    if (!completion)
        completion = mDefaultCompletion;
    if (completion)
        op->SetCompletion(completion);
}

void RoutingConnection::AddOp(RoutingOp* op)
{
    AutoCrit lock(mLock);
    // CalcCompletion takes mLock again while it is held here, so the lock has to allow re-entry by
    // the same thread.
    CalcCompletion(op);
    // New requests go to the end, so MsgCallback offers a reply to the oldest request first.
    mPending.push_back(op);
}

size_t RoutingConnection::GetPendingCount()
{
    AutoCrit lock(mLock);
    return mPending.size();
}

// Makes the op for a message that no request may have asked for, or returns null when the type has
// no notification. It goes through CalcCompletion as there is no caller to supply a completion.
SmartPtr<RoutingOp> RoutingConnection::GetUnsolicitedOp(uint8_t type, bool derived)
{
    SmartPtr<RoutingOp> op =
        derived ? GetUnsolicitedDerivedOp(type) : RoutingMakeNotification(this, type);
    if (op)
        CalcCompletion(op.get());
    return op;
}

SmartPtr<RoutingOp> RoutingConnection::GetUnsolicitedDerivedOp(uint8_t /*type*/)
{
    // With derived ops switched off, a derived message can reach only derived requests already
    // pending; otherwise it is dropped.
    if (!mDerivedOps)
        return nullptr;
    return new RoutingDerivedServerOp(this);
}

// Hands out a fresh record on each call, owned by the pointer returned. The member and group
// versions below follow the same rule.
SmartPtr<RoutingClientInfo> RoutingConnection::GetNewClientInfo()
{
    return new RoutingClientInfo;
}

SmartPtr<RoutingMemberInfo> RoutingConnection::GetNewMemberInfo()
{
    return new RoutingMemberInfo;
}

SmartPtr<RoutingGroupInfo> RoutingConnection::GetNewGroupInfo()
{
    return new RoutingGroupInfo;
}

// Ends one op. The caller holds mLock through the AutoCrit passed in and finds it released on
// return, so it must not touch mPending afterwards. It must also hold its own reference to the op,
// since the erase below may drop the list's.
void RoutingConnection::EndOp(RoutingOp* op, QORStatus status, bool unsolicited, bool hook,
                              AutoCrit& lock)
{
    // Taken off the list before it is finished, so no further message can be offered to an op that
    // is already ending.
    for (auto it = mPending.begin(); it != mPending.end(); ++it)
        if (it->get() == op) {
            mPending.erase(it);
            break;
        }
    // The completion is foreign code that may start new requests or take long; it must not run
    // while other threads wait for this lock.
    lock.Leave();
    op->SetMode(RunMode_Blocking);
    // A notification was made by MsgCallback and never went through Start, so its status is set by
    // ForceFinish.
    if (unsolicited)
        op->ForceFinish(status);
    else
        op->Finish(status);
    // Skipped for an op whose message couldn't be read, as its fields may be only partly filled.
    if (hook)
        RoutingOpCompleteHook(op);
    op->Complete();
}

// Reads three leading bytes and offers the rest to the ops in list order, until one answers with
// something other than QS_RoutingOp_DontWantReply. The lock is held during the walk and while
// HandleReply runs, and is released by EndOp or on return.
void RoutingConnection::MsgCallback(const ByteBuffer* message)
{
    if (message == nullptr)
        return;
    AutoCrit lock(mLock);
    // Remembers which op is reading, for the handler at the end. It is declared outside the try
    // block because the list copy that also holds the op is gone by then.
    SmartPtr<RoutingOp> reading;
    bool unsolicited = false;
    try {
        ReadBuffer reader(*message);
        reader.ReadByte();
        // A second byte of 7 marks an ordinary message and any other value a derived one. The walk
        // skips ops of the other kind, since the same type number can mean something else to them.
        const bool derived = reader.ReadByte() != 7;
        const uint8_t type = reader.ReadByte();
        const uint64_t body = reader.pos();
        const SmartPtr<RoutingOp> created = GetUnsolicitedOp(type, derived);
        if (created) {
            // Put at the front so that the notification sees its message before any pending
            // request does.
            mPending.push_front(created);
            unsolicited = true;
        }
        // A copy of the list: a finished op leaves it while the walk goes on over the copy.
        const std::list<SmartPtr<RoutingOp>> walk = mPending;
        for (const SmartPtr<RoutingOp>& op : walk) {
            if (op->IsDerived() != derived)
                continue;
            reading = op;
            // Each op gets a new reader that starts after the three leading bytes, so what a
            // declining op has read doesn't matter to the next. Of a 10-byte message each sees the
            // same 7 bytes.
            ReadBuffer fields(message->data() + body, message->length() - body);
            const QORStatus status = op->HandleReply(type, fields);
            if (status == QS_RoutingOp_DontWantReply) {
                // Cleared so that a later failure isn't blamed on an op that declined the message.
                reading = nullptr;
                continue;
            }
            // The message is used up but the op stays in the list for its next reply. The firewall
            // test answers this way after a good first status.
            if (status == QS_RoutingOp_NeedMoreReplies)
                return;
            EndOp(op.get(), status, unsolicited, true, lock);
            // One message ends at most one op. The lock is already released here, so the walk
            // can't go on.
            return;
        }
        // Nobody took the message: it is dropped, and a notification made for it goes too.
        if (created)
            mPending.remove(created);
    } catch (const ReadBufferException&) {
        // A message cut off within the leading bytes arrives here with no op reading: one of 2
        // bytes fails on the third read, is logged as "no op" and ends nothing.
        RoutingLogUnreadable(message, reading.get(), unsolicited, QS_RoutingOp_DontWantReply);
        // The op that failed to read is ended with an error status instead of being left to wait
        // for a reply that has already come.
        if (reading)
            EndOp(reading.get(), QS_RoutingOp_DontWantReply, unsolicited, false, lock);
    }
}

// Ends the requests still waiting when the connection closes. The list is swapped out under the
// lock and the ops are killed outside it, so code called back by an op finds an empty list and a
// free lock, and can't disturb this loop.
void RoutingConnection::CloseHook()
{
    std::list<SmartPtr<RoutingOp>> pending;
    {
        AutoCrit lock(mLock);
        pending.swap(mPending);
    }
    for (const SmartPtr<RoutingOp>& op : pending)
        op->Kill(true);
    // The base class closes only after the pending ops have been told.
    ServerConnection::CloseHook();
}

// Drops the registered completions, so an op entered later finds none to fall back on; ops that
// already have one keep it. A completion that refers back to this connection could otherwise keep
// it alive.
void RoutingConnection::KillHook()
{
    {
        AutoCrit lock(mLock);
        mDefaultCompletion = nullptr;
        for (auto& slot : mTypeCompletions)
            slot = nullptr;
    }
    // Called after the inner block has released the lock.
    ServerConnection::KillHook();
}

} // namespace QORAPI
