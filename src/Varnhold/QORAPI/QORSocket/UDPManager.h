// One bound UDP socket shared by many datagram conversations. Receive ops register for one
// sender or for any sender, with a check that tells whether a datagram is theirs; every datagram
// that arrives is offered to the per-sender ops of its sender (in address order, then
// registration order), then to the any-sender ops, and one nobody takes can go to a catch-all
// completion. UDPManagerSendRecvOp sends a request and waits for the reply from the same address,
// sending again a limited number of times. Registration and dispatch run on the thread that
// pumps the op container; the manager has no lock of its own.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "AsyncOp.h"
#include "QueueSocket.h"
#include "ReadBuffer.h"

namespace QORAPI {

class UDPManagerRecvOp;

class UDPManager : public RefCount
{
public:
    UDPManager();
    ~UDPManager() override;

    QORStatus Bind(int port, bool broadcast);
    void Close();
    void SetAutoRecv(bool on);
    void QueueOp(UDPManagerRecvOp* op, unsigned long timeout);
    void Send(const ByteBuffer* bytes, const IPAddr& to);

    const SmartPtr<QueueSocket>& GetSocket() const { return mSocket; }
    size_t GetAnySenderCount() const { return mAnySenderOps.size(); }
    size_t GetPerSenderCount() const { return mPerSenderOps.size(); }

    // Offers one datagram from a sender to the registered ops (the receive callback's work).
    void Dispatch(const ConstSmartPtr<ByteBuffer>& datagram, const IPAddr& sender);

    static void StaticRecvCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> manager);

    // Given to registered ops without completion and to the catch-all op.
    SmartPtr<AsyncOpCompletion> mDefaultCompletion;
    uint32_t mDatagramSize = 1024;

private:
    typedef std::list<SmartPtr<UDPManagerRecvOp>> AnySenderList;
    typedef std::multimap<IPAddr, SmartPtr<UDPManagerRecvOp>> PerSenderMap;

    void CleanStep();
    void Erase(AnySenderList::iterator entry);
    void Erase(PerSenderMap::iterator entry);

    SmartPtr<QueueSocket> mSocket;
    SmartPtr<UDPManagerRecvOp> mAutoRecvOp;
    AnySenderList::iterator mListCursor;
    PerSenderMap::iterator mMapCursor;
    AnySenderList mAnySenderOps;
    PerSenderMap mPerSenderOps;
};

// The verifier of a receive: QS_None when the datagram is not for the op.
typedef QORStatus (*UDPMessageVerifier)(ReadBuffer& reader, void* data);

class UDPManagerRecvOp : public AsyncOp
{
public:
    UDPManagerRecvOp();
    explicit UDPManagerRecvOp(const IPAddr& sender);
    ~UDPManagerRecvOp() override;

    void SetMessageVerifier(UDPMessageVerifier verifier, void* data);
    // The verifier's result, else 0 (any datagram that reaches the op is taken).
    virtual QORStatus CheckMessage(ReadBuffer& reader);

    const IPAddr& GetAddress() const { return mAddress; }
    const ConstSmartPtr<ByteBuffer>& GetMessage() const { return mMessage; }

    SmartPtr<QueueSocket> mOwnSocket;
    SmartPtr<UDPManager> mManager;
    bool mOwnsSocket = false;
    IPAddr mAddress;
    ConstSmartPtr<ByteBuffer> mMessage;

    static void StaticRecvCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> recvOp);

protected:
    void RunHook() override;
    void CleanupHook() override;

private:
    void QueueOwnRecv();
    void OwnRecvCallback(AsyncOp* recv);

    friend class UDPManager;

    UDPMessageVerifier mVerifier = nullptr;
    void* mVerifierData = nullptr;
    // The receive queued on the own socket, ended with the op when the socket is shared.
    SmartPtr<SocketOp> mPendingRecv;
    // In one of a manager's registrations.
    bool mRegistered = false;
};

class UDPManagerSendRecvOp : public AsyncOp
{
public:
    UDPManagerSendRecvOp();
    ~UDPManagerSendRecvOp() override;

    // 0 unless overridden: the first datagram from the destination is the reply.
    virtual QORStatus CheckResponse(ReadBuffer& reader);

    int32_t GetTries() const { return mTries; }

    SmartPtr<UDPManager> mManager;
    SmartPtr<QueueSocket> mOwnSocket;
    ConstSmartPtr<ByteBuffer> mRequest;
    IPAddr mDestination;
    SmartPtr<UDPManagerRecvOp> mCurrentRecvOp;
    int32_t mMaxRetries = 0;
    int32_t mTries = 0;
    uint64_t mTryTimeout = 10000;

    static void StaticRecvCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> sendRecvOp);

protected:
    void RunHook() override;
    void CleanupHook() override;

private:
    void SendTry();
    void RecvCallback(AsyncOp* recv);
    static QORStatus VerifyResponse(ReadBuffer& reader, void* op);
};

} // namespace QORAPI
