#include "ServerConnection.h"

#include "SocketOps.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

typedef ParamCompletion<SmartPtr<AsyncOp>, SmartPtr<RefCount>> Callback;

} // namespace

ServerConnection::ServerConnection() : BlockingSocket(SocketType_TCP) {}

ServerConnection::~ServerConnection()
{
    mKeepAliveTimer = nullptr;
    mConnectCompletion = nullptr;
    mPendingConnect = nullptr;
    mAuthContext = nullptr;
}

void ServerConnection::SetAuth(AuthContext* context, AuthType type)
{
    AutoCrit lock(mLock);
    mAuthContext = context;
    mAuthType = type;
}

void ServerConnection::SetConnectCompletion(AsyncOpCompletion* completion)
{
    AutoCrit lock(mLock);
    mConnectCompletion = completion;
}

void ServerConnection::SetKeepAlivePeriod(unsigned seconds)
{
    AutoCrit lock(mLock);
    mKeepAlivePeriod = seconds;
}

SmartPtr<PeerAuthOp> ServerConnection::MakeConnect(const IPAddr& address)
{
    Close();
    AutoCrit lock(mLock);
    mPendingConnect = new PeerAuthOp(address, mAuthContext.get(), mAuthType, this, true);
    return mPendingConnect;
}

SmartPtr<PeerAuthOp> ServerConnection::ConnectAsync(const IPAddr& address, unsigned long timeout)
{
    const SmartPtr<PeerAuthOp> op = MakeConnect(address);
    op->SetCompletion(new Callback(&ServerConnection::StaticConnectCallback, this));
    op->RunAsync(timeout);
    return op;
}

QORStatus ServerConnection::ConnectBlock(const IPAddr& address, unsigned timeout)
{
    const SmartPtr<PeerAuthOp> op = MakeConnect(address);
    const QORStatus status = op->Run(RunMode_Blocking, timeout);
    ConnectCallback(op.get());
    return status;
}

void ServerConnection::StaticConnectCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> connection)
{
    auto* const self = static_cast<ServerConnection*>(connection.get());
    self->ConnectCallback(static_cast<PeerAuthOp*>(op.get()));
}

void ServerConnection::ConnectCallback(PeerAuthOp* op)
{
    SmartPtr<AsyncOpCompletion> completion;
    {
        AutoCrit lock(mLock);
        if (op != mPendingConnect.get())
            return;
        completion = mConnectCompletion;
        mPendingConnect = nullptr;
    }
    const SmartPtr<AsyncOp> hold(op);
    if (completion)
        completion->Complete(hold);
    if (op->GetStatus() != QS_Success)
        return;
    SetRepeatCompletion(new Callback(&ServerConnection::StaticMsgCallback, this));
    SetRepeatOp(new RecvMsgOp);
    StartKeepAlive();
}

void ServerConnection::StaticMsgCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> connection)
{
    const auto* const received = dynamic_cast<const RecvMsgOp*>(op.get());
    if (received == nullptr || op->GetStatus() != QS_Success || !received->GetMsg())
        return;
    static_cast<ServerConnection*>(connection.get())->MsgCallback(received->GetMsg().get());
}

void ServerConnection::StartKeepAlive()
{
    SmartPtr<AsyncOp> old;
    SmartPtr<AsyncOp> timer;
    uint64_t period = 0;
    {
        AutoCrit lock(mLock);
        old = mKeepAliveTimer;
        mKeepAliveTimer = nullptr;
        period = mKeepAlivePeriod;
        if (period != 0) {
            timer = new AsyncOp;
            timer->SetCompletion(new Callback(&ServerConnection::StaticKeepAliveCallback, this));
            mKeepAliveTimer = timer;
        }
    }
    if (old)
        old->Kill(true);
    if (timer)
        timer->RunAsync(period * 1000);
}

void ServerConnection::StaticKeepAliveCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> connection)
{
    static_cast<ServerConnection*>(connection.get())->KeepAliveCallback(op.get());
}

void ServerConnection::KeepAliveCallback(AsyncOp* op)
{
    {
        AutoCrit lock(mLock);
        if (op != mKeepAliveTimer.get())
            return;
        mKeepAliveTimer = nullptr;
    }
    if (op->IsKilled())
        return;
    SendNoOp();
    StartKeepAlive();
}

void ServerConnection::SendNoOp()
{
    WriteBuffer out(GetLengthFieldSize(), true);
    out.AppendByte(3);
    out.AppendByte(1);
    out.AppendByte(7);
    const ConstSmartPtr<ByteBuffer> message = out.ToByteBuffer();
    QueueOp(new SendMsgOp(message.get()), -1);
}

void ServerConnection::CloseHook()
{
    SmartPtr<AsyncOp> timer;
    SmartPtr<PeerAuthOp> pending;
    SmartPtr<AsyncOpCompletion> completion;
    {
        AutoCrit lock(mLock);
        timer = mKeepAliveTimer;
        mKeepAliveTimer = nullptr;
        pending = mPendingConnect;
        mPendingConnect = nullptr;
        completion = mConnectCompletion;
    }
    if (timer)
        timer->Kill(true);
    if (pending) {
        // The connect completion learns that the connect was killed.
        pending->SetCompletion(completion);
        if (pending->GetStatus() == QS_Pending)
            pending->Kill(true);
    }
    SetRepeatCompletion(nullptr);
    BlockingSocket::CloseHook();
}

void ServerConnection::KillHook()
{
    BlockingSocket::KillHook();
    AutoCrit lock(mLock);
    mConnectCompletion = nullptr;
    mAuthContext = nullptr;
}

void ServerConnectionConnectOp::RunHook()
{
    mConnection->SetConnectCompletion(new Callback(&ServerConnectionConnectOp::StaticDone, this));
    // This op's own time-out bounds the wait; its clean-up detaches it from a later end.
    mConnection->ConnectAsync(mAddress, kQORNoTimeout);
}

void ServerConnectionConnectOp::StaticDone(SmartPtr<AsyncOp> connect, SmartPtr<RefCount> self)
{
    auto* const op = static_cast<ServerConnectionConnectOp*>(self.get());
    if (op->GetStatus() == QS_Pending)
        op->Finish(connect->GetStatus());
}

void ServerConnectionConnectOp::CleanupHook()
{
    mConnection->SetConnectCompletion(nullptr);
}

} // namespace QORAPI
