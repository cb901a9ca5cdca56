// The client of one routing server (chat rooms and game rooms, their members, data objects,
// moderation and alerts) on a persistent server connection with 2-byte frames. Each request call
// builds its operation, gives it the caller's completion and runs it; the operation waits in the
// ordered pending list, and every received message goes to the oldest pending operation that
// accepts it (the server answers in request order; replies carry no request number). Messages the
// server sends on its own become notification operations, completed through the completion table
// (one slot per RoutingOpType, then a default). Messages that cannot be read are logged to
// "routing.log" in the library's default file folder, a file kept under 1 MiB (then renamed once
// to "routing.log.1"), each record showing at most 512 bytes of its message.
//
// The pending list and the table are guarded by the socket's lock; completions run without it.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "RoutingOp.h"
#include "ServerConnection.h"

namespace QORAPI {

enum RoutingBadUserListType : int32_t
{
    RoutingBadUserList_Banned = 1,
    RoutingBadUserList_Muted = 2,
};

class RoutingConnection : public ServerConnection
{
public:
    static constexpr int kTypeCount = RoutingOp_Max;
    typedef std::vector<uint16_t> RecipientList;

    RoutingConnection();
    ~RoutingConnection() override;

    // Request calls: each runs its operation asynchronously without a time-out; the outcome
    // reaches the caller only through the completion (null: the table's).
    void Register(const std::wstring& name, const std::wstring& password, uint32_t reconnectId,
                  uint32_t extraFlags, uint32_t registerFlags, uint32_t clientFlags,
                  AsyncOpCompletion* completion);
    void CreateGroup(uint16_t groupId, const std::wstring& name, const std::wstring& password,
                     uint16_t maxPlayers, uint32_t flags, uint8_t joinAfterCreate,
                     uint32_t extraFlags, AsyncOpCompletion* completion);
    void JoinGroup(uint16_t groupId, const std::wstring& password, const std::wstring& comment,
                   uint8_t joinFlags, uint8_t secondJoinByte, AsyncOpCompletion* completion);
    void LeaveGroup(uint16_t groupId, AsyncOpCompletion* completion);
    void CancelJoinGroup(uint16_t groupId, bool flag, AsyncOpCompletion* completion);
    void AcceptClient(uint16_t groupId, uint16_t clientId, bool accept, const std::wstring& comment,
                      AsyncOpCompletion* completion);
    void InviteClient(uint16_t groupId, uint16_t clientId, bool invite, const std::wstring& comment,
                      AsyncOpCompletion* completion);
    void SetGroupFlags(uint16_t groupId, uint32_t mask, uint32_t value, uint32_t extraMask,
                       uint32_t extraValue, AsyncOpCompletion* completion);
    void BanClient(uint16_t groupId, bool ban, uint32_t seconds, const std::wstring& reason,
                   uint16_t clientId, AsyncOpCompletion* completion);
    void BanClientByQORId(uint16_t groupId, bool ban, uint32_t seconds, const std::wstring& reason,
                          uint32_t userId, AsyncOpCompletion* completion);
    void MuteClient(uint16_t groupId, bool mute, uint32_t seconds, const std::wstring& reason,
                    uint16_t clientId, AsyncOpCompletion* completion);
    void MuteClientByQORId(uint16_t groupId, bool mute, uint32_t seconds,
                           const std::wstring& reason, uint32_t userId,
                           AsyncOpCompletion* completion);
    void BecomeModerator(bool on, AsyncOpCompletion* completion);
    void SetClientFlags(uint32_t mask, uint32_t value, uint32_t extraMask, uint32_t extraValue,
                        AsyncOpCompletion* completion);
    void SendChat(const std::wstring& text, uint32_t flags, uint16_t recipient,
                  AsyncOpCompletion* completion);
    void SendChatTo(const std::wstring& text, uint16_t flags, const RecipientList& recipients,
                    AsyncOpCompletion* completion);
    void SendData(const ByteBuffer* data, uint8_t flags, uint16_t recipient,
                  AsyncOpCompletion* completion);
    void SendData(const ByteBuffer* data, uint8_t flags, const RecipientList& recipients,
                  AsyncOpCompletion* completion);
    void SendServerAlert(const std::wstring& text, AsyncOpCompletion* completion);
    void SendServerAlertWithRecipientList(const std::wstring& text, const RecipientList& recipients,
                                          AsyncOpCompletion* completion);
    void StartServerShutdown(const std::wstring& text, uint32_t seconds,
                             AsyncOpCompletion* completion);
    void AbortServerShutdown(AsyncOpCompletion* completion);
    void GetClientList(AsyncOpCompletion* completion);
    void GetClientListEx(AsyncOpCompletion* completion);
    void GetGroupList(uint8_t fieldMask, AsyncOpCompletion* completion);
    void GetMembersOfGroup(uint16_t groupId, AsyncOpCompletion* completion);
    void GetBadUserList(RoutingBadUserListType listType, uint16_t groupId, uint8_t fieldMask,
                        AsyncOpCompletion* completion);
    void CreateDataObject(uint8_t flags, uint16_t linkId, const std::string& dataType,
                          const std::wstring& name, const ByteBuffer* data,
                          AsyncOpCompletion* completion);
    // Sends the delete request (the lobby takes its game advertisement down with it).
    void ReplaceDataObject(uint16_t linkId, const std::string& dataType, const std::wstring& name,
                           AsyncOpCompletion* completion);
    void ModifyDataObject(uint16_t linkId, const std::string& dataType, const std::wstring& name,
                          uint16_t value, bool flag, const ByteBuffer* data,
                          AsyncOpCompletion* completion);
    void ReadDataObject(uint16_t linkId, const std::string& dataType, uint32_t flags,
                        AsyncOpCompletion* completion);
    void SubscribeDataObject(uint16_t linkId, const std::string& dataType, uint32_t flags,
                             AsyncOpCompletion* completion);
    void UnsubscribeDataObject(uint16_t linkId, const std::string& dataType, uint8_t flags,
                               AsyncOpCompletion* completion);
    // The administration requests (RoutingAdminRequests.cpp).
    void DetectFirewall(unsigned short port, unsigned long maxWait, bool listen,
                        AsyncOpCompletion* completion);
    void DisconnectClient(AsyncOpCompletion* completion);
    void RelinquishCaptaincy(unsigned short groupId, unsigned short newCaptain,
                             AsyncOpCompletion* completion);
    void SetGroupMaxPlayers(unsigned short groupId, unsigned short maxPlayers,
                            AsyncOpCompletion* completion);
    void SetGroupName(unsigned short groupId, const std::wstring& name,
                      AsyncOpCompletion* completion);

    // The completion table.
    void SetTypeCompletion(RoutingOpType type, AsyncOpCompletion* completion);
    void SetDefaultCompletion(AsyncOpCompletion* completion);
    void CalcCompletion(RoutingOp* op);

    // Enters a sent request at the tail of the pending list.
    void AddOp(RoutingOp* op);
    size_t GetPendingCount();

    // Every received message body (framing and session removed).
    void MsgCallback(const ByteBuffer* message) override;

    // The notification operation for a message type, with its completion; null for a type that
    // has none.
    SmartPtr<RoutingOp> GetUnsolicitedOp(uint8_t type, bool derived);
    virtual SmartPtr<RoutingOp> GetUnsolicitedDerivedOp(uint8_t type);

    virtual SmartPtr<RoutingClientInfo> GetNewClientInfo();
    virtual SmartPtr<RoutingMemberInfo> GetNewMemberInfo();
    virtual SmartPtr<RoutingGroupInfo> GetNewGroupInfo();
    // After an operation has finished with its reply and before its completion runs.
    virtual void RoutingOpCompleteHook(RoutingOp* /*op*/) {}

    void SetDerivedOps(bool on) { mDerivedOps = on; }

    // The unreadable-message log: its size limit and how much of one message a record shows.
    static constexpr uint64_t kLogLimit = 1024 * 1024;
    static constexpr uint64_t kLogDumpLimit = 512;
    static const char* const kLogName;

protected:
    void CloseHook() override;
    void KillHook() override;

private:
    void Start(RoutingOp* op, AsyncOpCompletion* completion);
    void EndOp(RoutingOp* op, QORStatus status, bool unsolicited, bool hook, AutoCrit& lock);

    std::list<SmartPtr<RoutingOp>> mPending;
    SmartPtr<AsyncOpCompletion> mTypeCompletions[kTypeCount];
    SmartPtr<AsyncOpCompletion> mDefaultCompletion;
    bool mDerivedOps = true;
};

// Appends one record of an unreadable message to the log (the path given, or the default file
// folder's); keeps the file under its limit. Exposed for the connection and its tests.
void RoutingLogUnreadable(const ByteBuffer* message, const RoutingOp* op, bool unsolicited,
                          QORStatus status, const std::string& path = std::string());

} // namespace QORAPI
