// PeerAuthOp connects a socket to a server and runs the connecting side of peer authentication on
// it; on success the connection carries a CryptTransform for the new session (auth types 1 and 2).
// A certificate about to expire is renewed first (blocking: within 30 seconds; asynchronous: a
// renewal starts within 120 seconds and the handshake waits for it within 30). When the server
// refuses the certificate as expired (-19) or invalid (-4), the op renews it and starts over once;
// a second refusal ends an asynchronous run with QS_PeerAuth_GetCertFailure and a blocking run
// with the server's status. After QS_PeerAuth_GetCertFailure the certificate-refresh status says
// why the renewal failed.
//
// AuthRequestOp is the request engine with the authenticated path filled in: sessions cached per
// server by the authentication context, the peer authentication and its session's transform.
#pragma once

#include "AuthContext.h"
#include "PeerAuthClient.h"
#include "ServerRequestOp.h"

namespace QORAPI {

class PeerAuthOp : public ServerOp
{
public:
    PeerAuthOp(const IPAddr& address, AuthContext* context, AuthType type, BlockingSocket* socket,
               bool preferSecondCertificate);

    // Finishes with the status when it is not 0; returns whether it did.
    bool CheckStatus(QORStatus status);

    PeerAuthClient& GetClient() { return mClient; }
    const SmartPtr<AuthSession>& GetSession() const { return mClient.GetSession(); }
    // QS_None no renewal asked, QS_Pending one under way, -4 retried once after a renewal,
    // otherwise the renewal's result.
    QORStatus GetCertRefreshStatus() const { return mCertRefreshStatus; }
    const IPAddr& GetAddress() const { return mAddress; }

    // Seconds before expiry the asynchronous run starts a renewal, and waits for it.
    static constexpr long kRenewAheadSeconds = 120;
    static constexpr long kWaitForRenewalSeconds = 30;

protected:
    void RunHook() override;
    void CallbackHook(AsyncOp* child, int32_t identifier) override;

private:
    AuthContext* Context() const;
    void RunBlocking();
    void AsyncRun();
    void AsyncConnect();
    void AsyncStart();
    void AsyncRefreshCert();
    void AsyncRetry();
    void AsyncReceived(const ConstSmartPtr<ByteBuffer>& message);
    void Success();

    IPAddr mAddress;
    ConstSmartPtr<AuthPeerData> mPeerData;
    PeerAuthClient mClient;
    QORStatus mCertRefreshStatus = QS_None;
    bool mConnected = false;
};

class AuthRequestOp : public ServerRequestOp
{
public:
    using ServerRequestOp::ServerRequestOp;

protected:
    SmartPtr<RefCount> GetCachedSession(const IPAddr& server) override;
    void PutCachedSession(const IPAddr& server, const SmartPtr<RefCount>& session) override;
    MsgTransform* MakeCryptTransform(const SmartPtr<RefCount>& session) override;
    AsyncOp* MakePeerAuthOp() override;
    SmartPtr<RefCount> TakePeerAuthSession(AsyncOp* peerAuth) override;
    bool IsGetCertFailure(AsyncOp* peerAuth, QORStatus& certStatus) override;

    AuthContext* Context() const;
};

} // namespace QORAPI
