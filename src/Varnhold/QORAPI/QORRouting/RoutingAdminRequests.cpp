/*
 * Turns administration calls on the connection into request messages. A RoutingConnection method
 * fills the op's public fields and hands it to Start; SendRequest then writes the message type and
 * the fields in a fixed order, and AddOp enters the op where a reply is expected. The group
 * changes leave that reply to RoutingStatusReplyOp, while the firewall test reads its own two
 * replies and owns a listening socket while it runs.
 */
#include "RoutingAdminRequests.h"

#include "DirEntityOps.h"

namespace QORAPI {

namespace {

constexpr uint8_t kDisconnectClient = 20;
constexpr uint8_t kRelinquishCaptaincy = 53;
constexpr uint8_t kSetGroupMaxPlayers = 62;
constexpr uint8_t kSetGroupName = 63;
constexpr uint8_t kSetGroupPassword = 64;
constexpr int kListenBacklog = 1000;

} // namespace

QORStatus RoutingDetectFirewallOp::SendRequest()
{
    InitSendMsg(kRequest);
    // The socket must be listening before the message is built, because the port sent is read back
    // from it. With mPort 0 and a system choice of 50123, the request carries 50123.
    if (mListen) {
        mListenSocket = new BlockingSocket(SocketType_TCP);
        QORStatus status = mListenSocket->Fn2B0D90(mPort, false);
        if (status == QS_Success)
            status = mListenSocket->Listen(kListenBacklog);
        // A failure here ends the op before anything is sent or entered as pending.
        if (status != QS_Success) {
            Finish(status);
            return status;
        }
        mPort = mListenSocket->GetLocalPort();
    }
    // Set before sending, so that the first status reply finds the flag already up.
    mAwaitingFirstReply = true;
    mMsg.AppendShort(mPort);
    mMsg.AppendLong(mMaxWait);
    SendMsg();
    return AddOp();
}

// The flag lets the op take one status reply only. With two tests pending, the first status reply
// goes to the older one and clears its flag, so the next status reply passes on to the second. A
// failed status ends the test at once, without waiting for the result.
QORStatus RoutingDetectFirewallOp::HandleReply(uint8_t type, ReadBuffer& reader)
{
    if (type == kRoutingStatusReply && mAwaitingFirstReply) {
        mAwaitingFirstReply = false;
        const QORStatus status = reader.ReadShort();
        return status != QS_Success ? status : QS_RoutingOp_NeedMoreReplies;
    }
    if (type == kResult) {
        const QORStatus status = reader.ReadShort();
        // The port is read even when the status is a failure, and it replaces the port that was
        // sent.
        mPort = static_cast<uint16_t>(reader.ReadShort());
        return status;
    }
    return QS_RoutingOp_DontWantReply;
}

// The base cleanup runs first; the socket is null when the test did not listen.
void RoutingDetectFirewallOp::CleanupHook()
{
    RoutingOp::CleanupHook();
    if (mListenSocket)
        mListenSocket->Close();
    mListenSocket = nullptr;
}

QORStatus RoutingDisconnectClientOp::SendRequest()
{
    InitSendMsg(kDisconnectClient);
    return SendMsg();
}

QORStatus RoutingRelinquishCaptaincyOp::SendRequest()
{
    InitSendMsg(kRelinquishCaptaincy);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendShort(mNewCaptain);
    SendMsg();
    return AddOp();
}

QORStatus RoutingSetGroupMaxPlayersOp::SendRequest()
{
    InitSendMsg(kSetGroupMaxPlayers);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendShort(mMaxPlayers);
    SendMsg();
    return AddOp();
}

QORStatus RoutingSetGroupNameOp::SendRequest()
{
    if (!DirWideFits(mName)) {
        Finish(QS_InvalidMessage);
        return QS_InvalidMessage;
    }
    InitSendMsg(kSetGroupName);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendWString(mName, 2);
    SendMsg();
    return AddOp();
}

QORStatus RoutingSetGroupPasswordOp::SendRequest()
{
    if (!DirWideFits(mPassword)) {
        Finish(QS_InvalidMessage);
        return QS_InvalidMessage;
    }
    InitSendMsg(kSetGroupPassword);
    mMsg.AppendShort(mGroupId);
    mMsg.AppendWString(mPassword, 2);
    SendMsg();
    return AddOp();
}

void RoutingConnection::DetectFirewall(unsigned short port, unsigned long maxWait, bool listen,
                                       AsyncOpCompletion* completion)
{
    auto* const op = new RoutingDetectFirewallOp(this);
    op->mPort = port;
    // The wait travels as 32 bits, though unsigned long can be 64 bits wide.
    op->mMaxWait = static_cast<uint32_t>(maxWait);
    op->mListen = listen;
    Start(op, completion);
}

void RoutingConnection::DisconnectClient(AsyncOpCompletion* completion)
{
    Start(new RoutingDisconnectClientOp(this), completion);
}

void RoutingConnection::RelinquishCaptaincy(unsigned short groupId, unsigned short newCaptain,
                                            AsyncOpCompletion* completion)
{
    auto* const op = new RoutingRelinquishCaptaincyOp(this);
    op->mGroupId = groupId;
    op->mNewCaptain = newCaptain;
    Start(op, completion);
}

void RoutingConnection::SetGroupMaxPlayers(unsigned short groupId, unsigned short maxPlayers,
                                           AsyncOpCompletion* completion)
{
    auto* const op = new RoutingSetGroupMaxPlayersOp(this);
    op->mGroupId = groupId;
    op->mMaxPlayers = maxPlayers;
    Start(op, completion);
}

void RoutingConnection::SetGroupName(unsigned short groupId, const std::wstring& name,
                                     AsyncOpCompletion* completion)
{
    auto* const op = new RoutingSetGroupNameOp(this);
    op->mGroupId = groupId;
    op->mName = name;
    Start(op, completion);
}

} // namespace QORAPI
