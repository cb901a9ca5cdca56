#include "ServerRequestOp.h"

#include <algorithm>

#include "ReadBuffer.h"
#include "SocketOps.h"

namespace QORAPI {

namespace {

long QueueTimeout(uint32_t budget)
{
    return static_cast<long>(budget);
}

} // namespace

void ServerOp::SetMaxTimes(int connect, int send, int recv)
{
    mConnectBudget = static_cast<uint32_t>(connect);
    mSendBudget = static_cast<uint32_t>(send);
    mRecvBudget = static_cast<uint32_t>(recv);
}

void ServerOp::CopyMaxTimes(const ServerOp* other)
{
    mConnectBudget = other->mConnectBudget;
    mSendBudget = other->mSendBudget;
    mRecvBudget = other->mRecvBudget;
}

unsigned long ServerOp::Budget(uint32_t budget) const
{
    if (GetMode() == RunMode_Async)
        return budget;
    return static_cast<unsigned long>(std::min<uint64_t>(budget, TimeLeft()));
}

void ServerOp::SendMsgAsync(ConstSmartPtr<ByteBuffer> message, int identifier)
{
    SmartPtr<SendMsgOp> op(new SendMsgOp(message.get()));
    Track(op.get(), identifier);
    mSocket->QueueOp(op.get(), -1);
}

void ServerOp::RecvMsgAsync(int identifier)
{
    SmartPtr<RecvMsgOp> op(new RecvMsgOp);
    Track(op.get(), identifier);
    mSocket->QueueOp(op.get(), -1);
}

ServerRequestOp::ServerRequestOp(ServerContext* context) : mServerContext(context)
{
    Init();
    mPosition = mAddresses.end();
}

ServerRequestOp::ServerRequestOp(const IPAddr& address)
{
    Init();
    SetAddr(address);
    mPosition = mAddresses.end();
}

void ServerRequestOp::Init()
{
    mLengthFieldSize = 4;
    mAuthType = AuthType_None;
    mConnectBudget = mSendBudget = mRecvBudget = 20000;
    mGetCertStatus = QS_None;
    mLastServerError = QS_None;
    mFailuresAlike = false;
    mPreferSecondCertificate = true;
    mCloseConnectionAtEnd = true;
}

void ServerRequestOp::SetAddr(const IPAddr& address)
{
    mServerContext = nullptr;
    mAddresses.clear();
    mAddresses.push_back(address);
    mPosition = mAddresses.end();
}

IPAddr ServerRequestOp::GetAddr() const
{
    return mAddresses.empty() ? IPAddr() : mAddresses.front();
}

QORStatus ServerRequestOp::InvalidReplyHeader()
{
    SetLastServerError(QS_ServerReq_InvalidReplyHeader);
    return QS_ServerReq_TryNextServer;
}

void ServerRequestOp::SetLastServerError(QORStatus status)
{
    if (mLastServerError == QS_None)
        mFailuresAlike = true;
    else if (status != mLastServerError)
        mFailuresAlike = false;
    mLastServerError = status;
}

void ServerRequestOp::QueueSocketOp(SocketOp* op, unsigned timeout)
{
    Track(op, 1);
    mSocket->QueueOp(op, timeout == 0xFFFFFFFFu ? -1L : static_cast<long>(timeout));
}

void ServerRequestOp::RunHook()
{
    mGetCertStatus = QS_None;
    mLastServerError = QS_None;
    mFailuresAlike = false;
    mLastSession = nullptr;
    if (mServerContext)
        mServerContext->CopyAddresses(mAddresses);
    if (mAddresses.empty()) {
        Finish(QS_ServerReq_NoServersSpecified);
        return;
    }
    mPosition = mAddresses.begin();
    mEncrypted = false;
    mSessionExpired = false;
    if (mAuthType != AuthType_None && !mAuthContext) {
        Finish(QS_ServerReq_NeedAuthContext);
        return;
    }
    if (GetMode() == RunMode_Async) {
        TryNextServer();
        return;
    }
    for (;;) {
        if (!TryNextServer())
            return;
        QORStatus code = Send();
        while (code == QS_ServerReq_Recv) {
            code = Recv();
            if (code == QS_ServerReq_Send)
                code = Send();
        }
        if (code != QS_ServerReq_TryNextServer && code != QS_ServerReq_SessionExpired) {
            // A result of the exchange, or a request that could not be built.
            FinishSaveSession(code);
            return;
        }
        if (TimeLeft() == 0) {
            Finish(QS_TimedOut);
            return;
        }
    }
}

bool ServerRequestOp::TryNextServer()
{
    for (;;) {
        if (GetStatus() != QS_Pending)
            return false;
        GetTracker().KillAll();
        Reset();
        if (mSocket) {
            const SmartPtr<BlockingSocket> socket = mSocket;
            mSocket = nullptr;
            socket->Close();
        }
        if (mPosition != mAddresses.begin() && !mSessionExpired && mServerContext)
            mServerContext->NotifyFailed(mCurrentAddress);
        if (mPosition == mAddresses.end()) {
            Finish(mFailuresAlike ? mLastServerError : QS_ServerReq_FailedAllServers);
            return false;
        }
        mSocket = new BlockingSocket(SocketType_TCP);
        mSocket->SetLengthFieldSize(mLengthFieldSize);
        mCurrentAddress = *mPosition;
        const bool wasEncrypted = mEncrypted;
        mEncrypted = false;
        mSessionExpired = false;
        ++mPosition;
        if (wasEncrypted || mAuthType != AuthType_EncryptCached)
            mSession = nullptr;
        else
            mSession = GetCachedSession(mCurrentAddress);
        bool underWay;
        if (mSession || mAuthType == AuthType_None) {
            underWay = TryConnect();
        } else {
            underWay = TryPeerToPeerAuth();
            if (GetStatus() != QS_Pending)
                return false;
        }
        if (underWay)
            return true;
        if (GetMode() == RunMode_Blocking && TimeLeft() == 0) {
            Finish(QS_TimedOut);
            return false;
        }
    }
}

bool ServerRequestOp::TryConnect()
{
    if (mSession) {
        MsgTransform* const transform = MakeCryptTransform(mSession);
        if (transform != nullptr) {
            mSocket->AddMsgTransform(transform);
            mEncrypted = true;
        }
    }
    if (GetMode() == RunMode_Async) {
        SmartPtr<ConnectOp> connect(new ConnectOp(mCurrentAddress));
        Track(connect.get(), 1);
        mSocket->QueueOp(connect.get(), QueueTimeout(mConnectBudget));
        // The request waits in the socket's queue behind the connect.
        ContinueAfterSend(Send());
        return true;
    }
    const QORStatus status = mSocket->Connect(mCurrentAddress, ConnectTime());
    if (status == QS_Success)
        return true;
    SetLastServerError(status);
    return false;
}

bool ServerRequestOp::TryPeerToPeerAuth()
{
    const SmartPtr<AsyncOp> peerAuth(MakePeerAuthOp());
    if (!peerAuth) {
        SetLastServerError(QS_ServerReq_NeedAuthContext);
        return false;
    }
    if (GetMode() == RunMode_Async) {
        Track(peerAuth.get(), 2);
        peerAuth->RunAsync();
        return true;
    }
    if (peerAuth->Run(RunMode_Blocking, TimeLeft()) == QS_Success) {
        mSession = TakePeerAuthSession(peerAuth.get());
        return true;
    }
    QORStatus certStatus = QS_None;
    if (IsGetCertFailure(peerAuth.get(), certStatus)) {
        mGetCertStatus = certStatus;
        Finish(QS_ServerReq_GetCertFailure);
        return false;
    }
    SetLastServerError(peerAuth->GetStatus());
    return false;
}

QORStatus ServerRequestOp::Send()
{
    for (;;) {
        const QORStatus code = GetNextRequest();
        if (code != QS_ServerReq_Send && code != QS_ServerReq_Recv)
            return code;
        if (mRequest) {
            if (GetMode() == RunMode_Async) {
                SmartPtr<SendMsgOp> send(new SendMsgOp(mRequest.get()));
                Track(send.get(), 1);
                mSocket->QueueOp(send.get(), QueueTimeout(mSendBudget));
            } else {
                const QORStatus status = mSocket->SendMsg(mRequest.get(), SendTime());
                if (status != QS_Success) {
                    SetLastServerError(status);
                    return QS_ServerReq_TryNextServer;
                }
            }
        }
        if (code == QS_ServerReq_Send)
            continue;
        if (GetMode() == RunMode_Async) {
            SmartPtr<RecvMsgOp> recv(new RecvMsgOp);
            Track(recv.get(), 1);
            mSocket->QueueOp(recv.get(), QueueTimeout(mRecvBudget));
        }
        return QS_ServerReq_Recv;
    }
}

void ServerRequestOp::ContinueAfterSend(QORStatus code)
{
    if (code == QS_ServerReq_Recv || GetStatus() != QS_Pending)
        return;
    if (code == QS_ServerReq_TryNextServer)
        TryNextServer();
    else
        FinishSaveSession(code);
}

QORStatus ServerRequestOp::CheckResponseSafely()
{
    try {
        return CheckResponse();
    } catch (const ReadBufferException&) {
        SetLastServerError(QS_ServerReq_UnpackFailure);
        return QS_ServerReq_TryNextServer;
    }
}

QORStatus ServerRequestOp::Recv()
{
    for (;;) {
        const QORStatus status = mSocket->RecvMsg(mReply, RecvTime());
        if (status != QS_Success) {
            SetLastServerError(status);
            return QS_ServerReq_TryNextServer;
        }
        if (CheckExpiredSession())
            return QS_ServerReq_SessionExpired;
        const QORStatus code = CheckResponseSafely();
        if (code != QS_ServerReq_Recv)
            return code;
    }
}

void ServerRequestOp::CallbackHook(AsyncOp* child, int32_t identifier)
{
    const SmartPtr<AsyncOp> hold(child);
    const QORStatus status = child->GetStatus();
    if (child->IsKilled() || status == QS_Killed) {
        Kill(true);
        return;
    }
    if (status != QS_Success) {
        QORStatus certStatus = QS_None;
        if (identifier == 2 && IsGetCertFailure(child, certStatus)) {
            mGetCertStatus = certStatus;
            Finish(QS_ServerReq_GetCertFailure);
            return;
        }
        SetLastServerError(status);
        TryNextServer();
        return;
    }
    if (identifier == 2) {
        mSession = TakePeerAuthSession(child);
        ContinueAfterSend(Send());
        return;
    }
    const auto* const received = dynamic_cast<const RecvMsgOp*>(child);
    if (identifier != 1 || received == nullptr)
        return;
    mReply = received->GetMsg();
    if (CheckExpiredSession()) {
        TryNextServer();
        return;
    }
    const QORStatus code = CheckResponseSafely();
    switch (code) {
    case QS_ServerReq_TryNextServer: TryNextServer(); break;
    case QS_ServerReq_Send: ContinueAfterSend(Send()); break;
    case QS_ServerReq_Recv: {
        SmartPtr<RecvMsgOp> recv(new RecvMsgOp);
        Track(recv.get(), 1);
        mSocket->QueueOp(recv.get(), QueueTimeout(mRecvBudget));
        break;
    }
    case QS_ServerReq_ExitCommunicationLoop: break;
    default: FinishSaveSession(code); break;
    }
}

bool ServerRequestOp::CheckExpiredSession()
{
    if (!mEncrypted || !mReply || mReply->length() < 10)
        return false;
    ReadBuffer reader(*mReply);
    if (reader.ReadLong() != 1 || reader.ReadLong() != 15)
        return false;
    mSessionExpired = true;
    if (mPosition != mAddresses.begin())
        --mPosition;
    return true;
}

void ServerRequestOp::FinishSaveSession(QORStatus status)
{
    Finish(status);
    if (mAuthType == AuthType_EncryptCached)
        PutCachedSession(mCurrentAddress, mSession);
    mLastSession = mSession;
    mSession = nullptr;
}

void ServerRequestOp::CleanupHook()
{
    AsyncOpWithTracker::CleanupHook();
    const QORStatus status = GetStatus();
    if (status != QS_Success && (status == QS_TimedOut || status == QS_Killed) && mServerContext &&
        mCurrentAddress.IsValid())
        mServerContext->NotifyFailed(mCurrentAddress);
    if (mSocket && (mCloseConnectionAtEnd || status != QS_Success || IsKilled())) {
        const SmartPtr<BlockingSocket> socket = mSocket;
        mSocket = nullptr;
        socket->Close();
    }
    mSession = nullptr;
}

} // namespace QORAPI
