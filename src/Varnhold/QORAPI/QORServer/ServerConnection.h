// A persistent connection to one server of the online service, where the server may send at any
// time (the routing connection builds on it). Connecting runs a peer authentication of the given
// auth type on the socket (type 0 only connects; types 1 and 2 leave the session's transform on
// it); once connected, every incoming message goes to MsgCallback after the transforms, and a
// no-op (compact header 3, 1, 7) goes out every keep-alive period whatever else is sent.
// ServerConnectionConnectOp runs the asynchronous connect as an ordinary operation.
//
// The members are guarded by the socket's lock; completions are called with it released, so that
// a completion may call back into the connection.
#pragma once

#include <cstdint>

#include "BlockingSocket.h"
#include "PeerAuthOp.h"

namespace QORAPI {

class ServerConnection : public BlockingSocket
{
public:
    ServerConnection();
    ~ServerConnection() override;

    void SetAuth(AuthContext* context, AuthType type);
    void SetConnectCompletion(AsyncOpCompletion* completion);
    // Seconds; 0 turns the keep-alive off. Takes effect when the keep-alive is next armed.
    void SetKeepAlivePeriod(unsigned seconds);
    uint64_t GetKeepAlivePeriod() const { return mKeepAlivePeriod; }

    // Closes any earlier connection, then connects (and authenticates) in the background; the
    // connect completion learns the end.
    SmartPtr<PeerAuthOp> ConnectAsync(const IPAddr& address, unsigned long timeout);
    QORStatus ConnectBlock(const IPAddr& address, unsigned timeout);

    virtual void ConnectCallback(PeerAuthOp* op);
    // Every message that arrives after a successful connect, decrypted.
    virtual void MsgCallback(const ByteBuffer* /*message*/) {}

    void SendNoOp();
    void StartKeepAlive();

    static void StaticConnectCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> connection);
    static void StaticMsgCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> connection);
    static void StaticKeepAliveCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> connection);

protected:
    void CloseHook() override;
    void KillHook() override;

private:
    SmartPtr<PeerAuthOp> MakeConnect(const IPAddr& address);
    void KeepAliveCallback(AsyncOp* op);

    SmartPtr<AuthContext> mAuthContext;
    AuthType mAuthType = AuthType_None;
    SmartPtr<PeerAuthOp> mPendingConnect;
    SmartPtr<AsyncOpCompletion> mConnectCompletion;
    SmartPtr<AsyncOp> mKeepAliveTimer;
    uint64_t mKeepAlivePeriod = 300;
};

class ServerConnectionConnectOp : public AsyncOp
{
public:
    ServerConnectionConnectOp(ServerConnection* connection, const IPAddr& address)
        : mConnection(connection), mAddress(address)
    {}
    static void StaticDone(SmartPtr<AsyncOp> connect, SmartPtr<RefCount> self);

protected:
    void RunHook() override;
    void CleanupHook() override;

private:
    SmartPtr<ServerConnection> mConnection;
    IPAddr mAddress;
};

} // namespace QORAPI
