#include "PeerAuthOp.h"

#include "SocketOps.h"

namespace QORAPI {

namespace {

// The server's refusals of the certificate that a renewal may cure.
bool IsCertificateRefusal(QORStatus status)
{
    return status == QS_CommServ_ExpiredPeerCertificate || status == -4;
}

} // namespace

PeerAuthOp::PeerAuthOp(const IPAddr& address, AuthContext* context, AuthType type,
                       BlockingSocket* socket, bool preferSecondCertificate)
    : mAddress(address)
{
    mSocket = socket;
    mAuthContext = context;
    mAuthType = type;
    mClient.mPreferSecondCertificate = preferSecondCertificate;
}

AuthContext* PeerAuthOp::Context() const
{
    return dynamic_cast<AuthContext*>(mAuthContext.get());
}

bool PeerAuthOp::CheckStatus(QORStatus status)
{
    if (status == QS_Success)
        return false;
    Finish(status);
    return true;
}

void PeerAuthOp::RunHook()
{
    if (!mSocket) {
        Finish(QS_AsyncSocket_InvalidSocket);
        return;
    }
    mLengthFieldSize = mSocket->GetLengthFieldSize();
    mClient.mSessionKeyLength = mSessionKeyLength;
    mClient.mSessionKeyChoice = mSessionKeyChoice;
    if (mAuthType != AuthType_None) {
        if (Context() == nullptr) {
            Finish(QS_ServerReq_NeedAuthContext);
            return;
        }
        mPeerData = Context()->GetPeerData();
    }
    if (GetMode() == RunMode_Async)
        AsyncRun();
    else
        RunBlocking();
}

void PeerAuthOp::RunBlocking()
{
    if (mAuthType != AuthType_None && (!mPeerData || mPeerData->CertificateExpired(30))) {
        mCertRefreshStatus = Context()->RefreshBlock(static_cast<unsigned int>(TimeLeft()));
        if (mCertRefreshStatus != QS_Success) {
            Finish(QS_PeerAuth_GetCertFailure);
            return;
        }
        mPeerData = Context()->GetPeerData();
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (pass > 0)
            mSocket->Close();
        if (CheckStatus(mSocket->Connect(mAddress, ConnectTime())))
            return;
        if (mAuthType == AuthType_None) {
            Finish(QS_Success);
            return;
        }
        ConstSmartPtr<ByteBuffer> message =
            mClient.Start(mPeerData.get(), mAuthType, mLengthFieldSize);
        ConstSmartPtr<ByteBuffer> reply;
        // Request and challenge 1, then challenge 2 and complete.
        for (int step = 0; step < 2; ++step) {
            if (CheckStatus(mSocket->SendMsg(message.get(), SendTime())))
                return;
            ConstSmartPtr<ByteBuffer> received;
            if (CheckStatus(mSocket->RecvMsg(received, RecvTime())))
                return;
            const QORStatus status =
                mClient.HandleRecvMsg(received->data(), received->length(), reply);
            if (step == 0 && pass == 0 && IsCertificateRefusal(status)) {
                mClient.Reset();
                mCertRefreshStatus = Context()->RefreshBlock(static_cast<unsigned int>(TimeLeft()));
                if (mCertRefreshStatus != QS_Success) {
                    Finish(QS_PeerAuth_GetCertFailure);
                    return;
                }
                mPeerData = Context()->GetPeerData();
                break;
            }
            if (CheckStatus(status))
                return;
            if (!reply) {
                Success();
                return;
            }
            if (step == 1) {
                Finish(QS_PeerAuthClient_InvalidMessage);
                return;
            }
            message = reply;
        }
    }
    if (GetStatus() == QS_Pending)
        Finish(QS_PeerAuth_GetCertFailure);
}

void PeerAuthOp::AsyncRun()
{
    mCertRefreshStatus = QS_None;
    if (mAuthType != AuthType_None) {
        if (!mPeerData || mPeerData->CertificateExpired(kRenewAheadSeconds))
            AsyncRefreshCert();
        if (GetStatus() != QS_Pending)
            return;
        if (!mPeerData || mPeerData->CertificateExpired(kWaitForRenewalSeconds))
            return;
    }
    AsyncConnect();
    if (mAuthType != AuthType_None)
        AsyncStart();
}

void PeerAuthOp::AsyncConnect()
{
    mConnected = false;
    SmartPtr<ConnectOp> connect(new ConnectOp(mAddress));
    Track(connect.get(), 1);
    mSocket->QueueOp(connect.get(), static_cast<long>(mConnectBudget));
}

void PeerAuthOp::AsyncStart()
{
    const ConstSmartPtr<ByteBuffer> request =
        mClient.Start(mPeerData.get(), mAuthType, mLengthFieldSize);
    SmartPtr<SendMsgOp> send(new SendMsgOp(request.get()));
    Track(send.get(), 1);
    mSocket->QueueOp(send.get(), static_cast<long>(mSendBudget));
    SmartPtr<RecvMsgOp> recv(new RecvMsgOp);
    Track(recv.get(), 1);
    mSocket->QueueOp(recv.get(), static_cast<long>(mRecvBudget));
}

void PeerAuthOp::AsyncRefreshCert()
{
    mCertRefreshStatus = QS_Pending;
    SmartPtr<LightGetCertOp> renewal(new LightGetCertOp);
    Track(renewal.get(), 2);
    Context()->RefreshAsync(renewal.get(), 4294967295u);
}

void PeerAuthOp::AsyncRetry()
{
    mCertRefreshStatus = -4;
    mSocket->Close();
    AsyncConnect();
    AsyncStart();
}

void PeerAuthOp::CallbackHook(AsyncOp* child, int32_t identifier)
{
    const SmartPtr<AsyncOp> hold(child);
    if (identifier == 2) {
        const auto* const renewal = dynamic_cast<const LightGetCertOp*>(child);
        mCertRefreshStatus = child->GetStatus();
        if (renewal != nullptr && renewal->mPeerData)
            mPeerData = renewal->mPeerData;
        if (mClient.GetState() != PeerAuthClient::State_Idle)
            return;
        if (mCertRefreshStatus != QS_Success)
            Finish(QS_PeerAuth_GetCertFailure);
        else
            AsyncRetry();
        return;
    }
    if (identifier != 1)
        return;
    if (CheckStatus(child->GetStatus()))
        return;
    if (mAuthType == AuthType_None) {
        Finish(QS_Success);
        return;
    }
    const auto* const received = dynamic_cast<const RecvMsgOp*>(child);
    if (received == nullptr)
        return;
    AsyncReceived(received->GetMsg());
}

void PeerAuthOp::AsyncReceived(const ConstSmartPtr<ByteBuffer>& message)
{
    if (!message) {
        Finish(QS_PeerAuthClient_MsgUnpackFailure);
        return;
    }
    ConstSmartPtr<ByteBuffer> reply;
    const QORStatus status = mClient.HandleRecvMsg(message->data(), message->length(), reply);
    if (status == QS_Success) {
        if (!reply) {
            Success();
            return;
        }
        SmartPtr<SendMsgOp> send(new SendMsgOp(reply.get()));
        Track(send.get(), 1);
        mSocket->QueueOp(send.get(), static_cast<long>(mSendBudget));
        SmartPtr<RecvMsgOp> recv(new RecvMsgOp);
        Track(recv.get(), 1);
        mSocket->QueueOp(recv.get(), static_cast<long>(mRecvBudget));
        return;
    }
    if (!IsCertificateRefusal(status)) {
        Finish(status);
        return;
    }
    mClient.Reset();
    if (mCertRefreshStatus == QS_Success)
        AsyncRetry();
    else if (mCertRefreshStatus == QS_Pending)
        return;
    else if (mCertRefreshStatus == QS_None)
        AsyncRefreshCert();
    else
        Finish(QS_PeerAuth_GetCertFailure);
}

void PeerAuthOp::Success()
{
    const SmartPtr<AuthSession>& session = mClient.GetSession();
    if (session && session->Encrypts())
        mSocket->AddMsgTransform(new CryptTransform(session.get()));
    Finish(QS_Success);
}

AuthContext* AuthRequestOp::Context() const
{
    return dynamic_cast<AuthContext*>(mAuthContext.get());
}

SmartPtr<RefCount> AuthRequestOp::GetCachedSession(const IPAddr& server)
{
    AuthContext* const context = Context();
    if (context == nullptr)
        return nullptr;
    return SmartPtr<RefCount>(context->GetSession(server).get());
}

void AuthRequestOp::PutCachedSession(const IPAddr& server, const SmartPtr<RefCount>& session)
{
    AuthContext* const context = Context();
    if (context != nullptr)
        context->PutSession(server, dynamic_cast<AuthSession*>(session.get()));
}

MsgTransform* AuthRequestOp::MakeCryptTransform(const SmartPtr<RefCount>& session)
{
    auto* const authSession = dynamic_cast<AuthSession*>(session.get());
    if (authSession == nullptr || !authSession->Encrypts())
        return nullptr;
    return new CryptTransform(authSession);
}

AsyncOp* AuthRequestOp::MakePeerAuthOp()
{
    AuthContext* const context = Context();
    if (context == nullptr)
        return nullptr;
    auto* const op = new PeerAuthOp(mCurrentAddress, context, mAuthType, mSocket.get(),
                                    mPreferSecondCertificate);
    op->CopyMaxTimes(this);
    op->mSessionKeyLength = mSessionKeyLength;
    op->mSessionKeyChoice = mSessionKeyChoice;
    return op;
}

SmartPtr<RefCount> AuthRequestOp::TakePeerAuthSession(AsyncOp* peerAuth)
{
    auto* const op = dynamic_cast<PeerAuthOp*>(peerAuth);
    if (op == nullptr)
        return nullptr;
    return SmartPtr<RefCount>(op->GetSession().get());
}

bool AuthRequestOp::IsGetCertFailure(AsyncOp* peerAuth, QORStatus& certStatus)
{
    auto* const op = dynamic_cast<PeerAuthOp*>(peerAuth);
    if (op == nullptr || op->GetStatus() != QS_PeerAuth_GetCertFailure)
        return false;
    certStatus = op->GetCertRefreshStatus();
    return true;
}

} // namespace QORAPI
