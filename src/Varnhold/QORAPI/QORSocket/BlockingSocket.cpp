#include "BlockingSocket.h"

#include "SocketOps.h"

namespace QORAPI {

namespace {

QORStatus RunBlocking(SocketOp* op, unsigned long timeout)
{
    op->RunBlock(timeout);
    return op->GetStatus();
}

} // namespace

QORStatus BlockingSocket::Connect(const IPAddr& address, unsigned long timeout)
{
    const SmartPtr<ConnectOp> op(new ConnectOp(address, this));
    return RunBlocking(op.get(), timeout);
}

QORStatus BlockingSocket::SendBytes(const ByteBuffer* bytes, unsigned long timeout)
{
    const SmartPtr<SendBytesOp> op(new SendBytesOp(bytes, this));
    return RunBlocking(op.get(), timeout);
}

QORStatus BlockingSocket::SendMsg(const ByteBuffer* message, unsigned long timeout)
{
    const SmartPtr<SendMsgOp> op(new SendMsgOp(message, this));
    return RunBlocking(op.get(), timeout);
}

QORStatus BlockingSocket::RecvMsg(ConstSmartPtr<ByteBuffer>& out, unsigned long timeout)
{
    const SmartPtr<RecvMsgOp> op(new RecvMsgOp(this));
    const QORStatus status = RunBlocking(op.get(), timeout);
    if (status == QS_Success)
        out = op->GetMsg();
    return status;
}

QORStatus BlockingSocket::RecvCRMsg(ConstSmartPtr<ByteBuffer>& out, unsigned long timeout)
{
    const SmartPtr<RecvCRMsgOp> op(new RecvCRMsgOp(this));
    const QORStatus status = RunBlocking(op.get(), timeout);
    if (status == QS_Success)
        out = op->GetBytes();
    return status;
}

QORStatus BlockingSocket::SendBytesTo(const ByteBuffer* bytes, const IPAddr& to,
                                      unsigned long timeout)
{
    const SmartPtr<SendBytesToOp> op(new SendBytesToOp(bytes, to, this));
    return RunBlocking(op.get(), timeout);
}

QORStatus BlockingSocket::RecvBytesFrom(ConstSmartPtr<ByteBuffer>& out, unsigned short size,
                                        IPAddr& from, unsigned long timeout)
{
    const SmartPtr<RecvBytesFromOp> op(new RecvBytesFromOp(size, this));
    const QORStatus status = RunBlocking(op.get(), timeout);
    if (status == QS_Success) {
        out = op->GetBytes();
        from = op->GetSender();
    }
    return status;
}

QORStatus BlockingSocket::RecvBytes(ConstSmartPtr<ByteBuffer>& out, unsigned int count,
                                    unsigned int timeout)
{
    const SmartPtr<RecvBytesOp> op(new RecvBytesOp(count, this));
    const QORStatus status = RunBlocking(op.get(), timeout);
    if (status == QS_Success)
        out = op->GetBytes();
    return status;
}

} // namespace QORAPI
