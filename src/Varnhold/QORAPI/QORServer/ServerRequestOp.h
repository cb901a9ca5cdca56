// The request engine of the online service. ServerOp owns the connection to one server and the
// time budgets of its connect, send and receive. ServerRequestOp runs one request exchange over
// the servers of a server context in turn: it connects (optionally authenticated), sends what
// GetNextRequest builds, hands every reply to CheckResponse and falls over to the next server when
// an attempt fails; each server given up on is reported to the context, so later requests try it
// last. Subclasses supply GetNextRequest, CheckResponse and Reset.
//
// Messages carry the service header (u8 5, u16 service, u16 type) or the compact header (u8 3,
// u8 service, u8 type); both are built and checked by the subclasses.
#pragma once

#include <cstdint>
#include <list>

#include "AsyncOpTracker.h"
#include "AsyncSocket.h"
#include "BlockingSocket.h"
#include "ByteBuffer.h"
#include "IPAddr.h"
#include "ServerContext.h"

namespace QORAPI {

// How a connection is authenticated: 0 not at all; 1 authenticated and encrypted, with the
// session cached per server by the authentication context; 2 authenticated and encrypted, no
// reuse; 3 authenticated without encryption.
enum AuthType : int32_t
{
    AuthType_None = 0,
    AuthType_EncryptCached = 1,
    AuthType_Encrypt = 2,
    AuthType_AuthOnly = 3,
};

class ServerOp : public AsyncOpWithTracker
{
public:
    ServerOp() = default;

    void SetMaxTimes(int connect, int send, int recv);
    void CopyMaxTimes(const ServerOp* other);
    // The budget to use now: the whole budget in an asynchronous run (the op's own time-out
    // bounds the run), the smaller of budget and time left in a blocking one.
    unsigned long ConnectTime() const { return Budget(mConnectBudget); }
    unsigned long SendTime() const { return Budget(mSendBudget); }
    unsigned long RecvTime() const { return Budget(mRecvBudget); }
    // Queues a tracked send or receive of one framed message on the socket, without time-out.
    void SendMsgAsync(ConstSmartPtr<ByteBuffer> message, int identifier);
    void RecvMsgAsync(int identifier);

    const SmartPtr<BlockingSocket>& GetSocket() const { return mSocket; }
    void SetAuthContext(RefCount* context) { mAuthContext = context; }
    const SmartPtr<RefCount>& GetAuthContext() const { return mAuthContext; }
    void SetAuthType(AuthType type) { mAuthType = type; }
    AuthType GetAuthType() const { return mAuthType; }
    void SetLengthFieldSize(uint8_t size) { mLengthFieldSize = size; }
    uint8_t GetLengthFieldSize() const { return mLengthFieldSize; }
    uint32_t GetConnectBudget() const { return mConnectBudget; }
    uint32_t GetSendBudget() const { return mSendBudget; }
    uint32_t GetRecvBudget() const { return mRecvBudget; }

    // Settings handed on to every peer authentication the op starts.
    uint8_t mSessionKeyLength = 8;
    bool mSessionKeyChoice = false;

protected:
    unsigned long Budget(uint32_t budget) const;

    SmartPtr<BlockingSocket> mSocket;
    // The authentication context (certificates and cached sessions), held opaquely here.
    SmartPtr<RefCount> mAuthContext;
    AuthType mAuthType = AuthType_None;
    uint8_t mLengthFieldSize = 4;
    uint32_t mConnectBudget = 60000;
    uint32_t mSendBudget = 60000;
    uint32_t mRecvBudget = 60000;
};

class ServerRequestOp : public ServerOp
{
public:
    explicit ServerRequestOp(ServerContext* context = nullptr);
    explicit ServerRequestOp(const IPAddr& address);

    // The defaults of a request: frame length 4, no authentication, 20000 ms budgets.
    void Init();
    void SetServerContext(ServerContext* context) { mServerContext = context; }
    const SmartPtr<ServerContext>& GetServerContext() const { return mServerContext; }
    // Releases the context; the address list becomes this one address.
    void SetAddr(const IPAddr& address);
    // The first address of the list (invalid when empty).
    IPAddr GetAddr() const;
    // The server of the latest attempt, the one in use while the op runs.
    const IPAddr& GetCurrentAddr() const { return mCurrentAddress; }
    const std::list<IPAddr>& GetAddresses() const { return mAddresses; }

    QORStatus GetGetCertStatus() const { return mGetCertStatus; }
    QORStatus GetLastServerError() const { return mLastServerError; }
    bool GetFailuresAlike() const { return mFailuresAlike; }
    const SmartPtr<RefCount>& GetLastSession() const { return mLastSession; }
    const ConstSmartPtr<ByteBuffer>& GetRequest() const { return mRequest; }
    const ConstSmartPtr<ByteBuffer>& GetReply() const { return mReply; }
    void SetRequest(const ConstSmartPtr<ByteBuffer>& request) { mRequest = request; }

    bool mPreferSecondCertificate = true;
    bool mCloseConnectionAtEnd = true;

protected:
    void RunHook() override;
    void CleanupHook() override;
    void CallbackHook(AsyncOp* child, int32_t identifier) override;

    // Stores the next framed request and returns QS_ServerReq_Send (no reply awaited) or
    // QS_ServerReq_Recv (a reply awaited); any other status ends the run with it.
    virtual QORStatus GetNextRequest() { return QS_ServerReq_Recv; }
    // 0 or another status finishes; QS_ServerReq_TryNextServer, _Send, _Recv and (asynchronous
    // runs) _ExitCommunicationLoop drive the exchange.
    virtual QORStatus CheckResponse() { return QS_Success; }
    // Before every server attempt.
    virtual void Reset() {}

    // The authenticated path (auth types 1 to 3), which the peer authentication fills in. The
    // defaults know no authentication: no cached session, no peer authentication.
    virtual SmartPtr<RefCount> GetCachedSession(const IPAddr& /*server*/) { return nullptr; }
    virtual void PutCachedSession(const IPAddr& /*server*/, const SmartPtr<RefCount>& /*session*/)
    {}
    // The transform that encrypts the connection with a session (owned by the socket once
    // added); null installs nothing.
    virtual MsgTransform* MakeCryptTransform(const SmartPtr<RefCount>& /*session*/)
    {
        return nullptr;
    }
    // A peer authentication of the socket to the current address (it connects the socket); null
    // when the op cannot authenticate, which fails the server with QS_ServerReq_NeedAuthContext.
    virtual AsyncOp* MakePeerAuthOp() { return nullptr; }
    virtual SmartPtr<RefCount> TakePeerAuthSession(AsyncOp* /*peerAuth*/) { return nullptr; }
    // True when the peer authentication failed for want of a certificate; its refresh status.
    virtual bool IsGetCertFailure(AsyncOp* /*peerAuth*/, QORStatus& /*certStatus*/)
    {
        return false;
    }

    // Records QS_ServerReq_InvalidReplyHeader as a server failure; returns _TryNextServer.
    QORStatus InvalidReplyHeader();
    void SetLastServerError(QORStatus status);
    // Tracks a socket op with identifier 1 and queues it on the socket.
    void QueueSocketOp(SocketOp* op, unsigned timeout);
    void FinishSaveSession(QORStatus status);

    std::list<IPAddr> mAddresses;
    std::list<IPAddr>::iterator mPosition;
    SmartPtr<RefCount> mSession;
    SmartPtr<RefCount> mLastSession;
    bool mEncrypted = false;
    bool mSessionExpired = false;
    IPAddr mCurrentAddress;
    QORStatus mGetCertStatus = QS_None;
    bool mFailuresAlike = false;
    QORStatus mLastServerError = QS_None;
    SmartPtr<ServerContext> mServerContext;
    ConstSmartPtr<ByteBuffer> mRequest;
    ConstSmartPtr<ByteBuffer> mReply;

private:
    bool TryNextServer();
    bool TryConnect();
    bool TryPeerToPeerAuth();
    QORStatus Send();
    QORStatus Recv();
    // After an asynchronous Send: a status other than _Recv ends the attempt or the run.
    void ContinueAfterSend(QORStatus code);
    bool CheckExpiredSession();
    // CheckResponse with a read past the reply's end as an unpack failure of the server.
    QORStatus CheckResponseSafely();
};

} // namespace QORAPI
