/*
 * Asks a server to test whether this machine can be reached from outside, by connection or by
 * datagram, and records the public address the server reports. RunHook opens the local socket
 * first, because the request carries its port. In connection mode the reply's status is the
 * result; in datagram mode the op goes on to wait for a datagram from that same server, in a loop
 * when blocking and through a tracked child op when asynchronous.
 */
#include "DetectFirewallOp.h"

#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

constexpr uint16_t kFirewallService = 3;
constexpr uint16_t kConnectionTest = 1;
constexpr uint16_t kDetectionResult = 2;
constexpr uint16_t kDatagramTest = 3;
constexpr unsigned short kDatagramSize = 255;

} // namespace

DetectFirewallOp::DetectFirewallOp(ServerContext* context) : ServerRequestOp(context)
{
    mLengthFieldSize = 2;
    mRecvBudget = 0xFFFFFFFFu;
}

void DetectFirewallOp::RunHook()
{
    // Drops the address of an earlier run, since a reply may bring none.
    mPublicAddress = IPAddr();
    if (mOpenOwnSocket || mDatagramMode) {
        if (mOwnSocket)
            mOwnSocket->Close();
        mOwnSocket = new BlockingSocket(mDatagramMode ? SocketType_UDP : SocketType_TCP);
        QORStatus status = mOwnSocket->Fn2B0D90(mPort, false);
        if (status == QS_Success && !mDatagramMode)
            status = mOwnSocket->Listen(1000);
        if (status != QS_Success) {
            Finish(status);
            return;
        }
        // The request sends mPort, so it must hold the port the socket really got, which differs
        // from the one asked for if that was 0.
        mPort = mOwnSocket->GetLocalPort();
    }
    ServerRequestOp::RunHook();
}

void DetectFirewallOp::CleanupHook()
{
    ServerRequestOp::CleanupHook();
    mDatagramReceive = nullptr;
    if (mOwnSocket) {
        const SmartPtr<BlockingSocket> socket = mOwnSocket;
        // The member is cleared before the close, while the local reference keeps the socket alive
        // until Close returns.
        mOwnSocket = nullptr;
        socket->Close();
    }
}

QORStatus DetectFirewallOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    out.AppendByte(5);
    out.AppendShort(kFirewallService);
    if (mDatagramMode) {
        out.AppendShort(kDatagramTest);
        out.AppendShort(mPort);
    } else {
        out.AppendShort(kConnectionTest);
        out.AppendShort(mPort);
        out.AppendByte(mConnectionFlag ? 1 : 0);
        out.AppendLong(static_cast<uint32_t>(mWaitTime));
        out.AppendByte(0);
    }
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus DetectFirewallOp::CheckResponse()
{
    ReadBuffer reader(*mReply);
    if (reader.ReadByte() != 5 || static_cast<uint16_t>(reader.ReadShort()) != kFirewallService ||
        static_cast<uint16_t>(reader.ReadShort()) != kDetectionResult)
        return InvalidReplyHeader();
    const QORStatus status = reader.ReadShort();
    // The address is optional: with fewer than 4 bytes left, or a zero value, mPublicAddress stays
    // at its default.
    if (reader.BytesLeft() >= 4) {
        const uint32_t address = reader.ReadLong();
        if (address != 0)
            mPublicAddress.Fn2B2C20(static_cast<long>(address), 0);
    }
    if (!mDatagramMode)
        return status;
    return RecvServerDatagram();
}

// The smaller of the time left and mWaitTime, where 0 means no limit on either side. With 5000
// left and a wait of 2000 it gives 2000, with 0 and 2000 also 2000, and with both 0 it gives 0,
// which the callers turn into kQORNoTimeout.
uint64_t DetectFirewallOp::DatagramTimeout() const
{
    uint64_t timeout = TimeLeft();
    if (mWaitTime != 0 && (timeout == 0 || mWaitTime < timeout))
        timeout = mWaitTime;
    return timeout;
}

void DetectFirewallOp::StartDatagramReceive()
{
    mDatagramReceive = new RecvBytesFromOp(kDatagramSize, mOwnSocket.get());
    Track(mDatagramReceive.get(), kDatagramKind);
    const uint64_t timeout = DatagramTimeout();
    mDatagramReceive->RunAsync(timeout == 0 ? kQORNoTimeout : timeout);
}

QORStatus DetectFirewallOp::RecvServerDatagram()
{
    if (!mOwnSocket)
        return QS_ServerReq_NoServersSpecified;
    if (GetMode() == RunMode_Async) {
        StartDatagramReceive();
        // Ends the request exchange while the receive is still running; CallbackHook finishes the
        // op later.
        return QS_ServerReq_ExitCommunicationLoop;
    }
    for (;;) {
        const uint64_t timeout = DatagramTimeout();
        ConstSmartPtr<ByteBuffer> datagram;
        IPAddr sender;
        const QORStatus status = mOwnSocket->RecvBytesFrom(
            datagram, kDatagramSize, sender,
            static_cast<unsigned long>(timeout == 0 ? kQORNoTimeout : timeout));
        if (status != QS_Success)
            return status;
        // Only the host is compared, so the datagram may come from another port of the server. One
        // from a different host is dropped and the wait goes on.
        if (sender.GetHost() == mCurrentAddress.GetHost())
            return QS_Success;
    }
}

void DetectFirewallOp::CallbackHook(AsyncOp* child, int32_t kind)
{
    if (kind != kDatagramKind) {
        ServerRequestOp::CallbackHook(child, kind);
        return;
    }
    const auto* const receive = static_cast<const RecvBytesFromOp*>(child);
    if (receive->GetStatus() == QS_Success &&
        receive->GetSender().GetHost() != mCurrentAddress.GetHost()) {
        // A stranger's datagram starts a new receive with a freshly computed timeout, as the
        // blocking loop does; a failed receive falls through and ends the op with its status.
        StartDatagramReceive();
        return;
    }
    Finish(receive->GetStatus());
}

} // namespace QORAPI
