// A non-blocking IPv4 socket of the online-service library (a TCP stream or a UDP datagram
// socket) with the settings of the length-prefixed message protocol: the size of the frame's
// length field and the chain of message transforms. No call waits for the network except the
// Wait calls, which wait at most the milliseconds given. Calls return a status: 0, QS_TimedOut
// for would block, in progress or partly done (try again), another QS_ code, or the Windows
// sockets error number the platform reported.
//
// SocketOp is an operation bound to one socket: Start is called once, then Continue again and
// again (by the socket thread, or in the caller's thread when run blocking) until it returns
// something other than QS_TimedOut. ConnectOp and AcceptOp are the connection operations.
#pragma once

#include <cstdint>
#include <vector>

#include "AsyncOp.h"
#include "ByteBuffer.h"
#include "CriticalSection.h"
#include "IPAddr.h"
#include "PlatSocket.h"
#include "RefCount.h"

namespace QORAPI {

enum SocketType : int
{
    SocketType_TCP = 0,
    SocketType_UDP = 1,
};

// One step of the message chain: takes a whole message, may replace the buffer, returns a status
// (0 to go on).
class MsgTransform
{
public:
    virtual ~MsgTransform() = default;
    virtual QORStatus Send(ConstSmartPtr<ByteBuffer>& message) = 0;
    virtual QORStatus Recv(ConstSmartPtr<ByteBuffer>& message) = 0;
};

class AsyncSocket : public RefCount
{
public:
    explicit AsyncSocket(int type);
    ~AsyncSocket() override;
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Settings.
    void SetType(SocketType type);
    SocketType GetType() const { return mType; }
    void SetLengthFieldSize(unsigned char size) { mLengthFieldSize = size; }
    unsigned char GetLengthFieldSize() const { return mLengthFieldSize; }
    // The socket owns the transforms it is given.
    void AddMsgTransform(MsgTransform* transform);
    void RemoveAllMsgTransforms();
    // Send runs the chain in the order added; Recv in the reverse order, undoing the sending.
    QORStatus TransformSendMsg(ConstSmartPtr<ByteBuffer>& message);
    QORStatus TransformRecvMsg(ConstSmartPtr<ByteBuffer>& message);
    QORStatus SetBroadcast(bool on);
    QORStatus SetNagling(bool on);

    // Queries.
    bool IsValid() const { return mDescriptor != kPlatInvalidSocket; }
    bool IsOpen() const { return mOpened; }
    bool IsConnected() const { return mConnected; }
    const IPAddr& GetDestAddr() const { return mDestination; }
    unsigned short GetLocalPort();
    // The platform's last socket error: would block and in progress give QS_TimedOut; any other
    // is recorded and returned.
    QORStatus GetLastSocketError();
    QORStatus GetLastError() const { return mLastError; }
    PlatSocket GetDescriptor() const { return mDescriptor; }

    // Life cycle.
    QORStatus Open();
    QORStatus Bind(const IPAddr& address, bool reuseAddress);
    // Binds to the chosen local host address (any address while none is chosen) and the port.
    QORStatus Fn2B0D90(unsigned short port, bool reuseAddress);
    QORStatus Listen(int backlog);
    QORStatus Accept(SmartPtr<AsyncSocket>& out);
    // Connect: QS_TimedOut while in progress (WaitForConnect finishes it).
    QORStatus Fn2B0E60(const IPAddr& address);
    QORStatus WaitForConnect(unsigned long ms);
    QORStatus WaitForRead(unsigned long ms);
    QORStatus WaitForWrite(unsigned long ms);
    QORStatus WaitForAccept(unsigned long ms) { return WaitForRead(ms); }
    void Close();
    // As Close; the subclass's KillHook also drops its completions.
    void Kill();
    void Disconnect();

    // Data transfer.
    QORStatus Send(const void* data, int length, int* sent);
    QORStatus Recv(void* buffer, int size, int* received);
    QORStatus SendTo(const void* data, int length, const IPAddr& to);
    QORStatus RecvFrom(void* buffer, int size, IPAddr* from, int* received);

    static QORStatus StartWinsock();
    static QORStatus StopWinsock();
    static bool HasInternetConnection();
    // Milliseconds left of a time-out that began at start on the 32-bit clock; 0 once passed.
    static unsigned TimeLeft(unsigned timeout, unsigned start);

    static int32_t mWinsockStartCount;

protected:
    virtual void OpenHook() {}
    virtual void CloseHook() {}
    virtual void KillHook() {}
    // A new, unopened socket object of the same class and type.
    virtual AsyncSocket* Duplicate();

    // The closing steps without hooks and without the lock (the caller holds it).
    void ClosePrv();
    // Takes over a connected descriptor (an accepted connection): open and connected, the peer as
    // destination; the descriptor is made non-blocking.
    void Adopt(PlatSocket descriptor, const IPAddr& peer);
    // A failed platform call: would block and in progress give QS_TimedOut; any other error is
    // recorded and returned.
    QORStatus PlatformError();
    // Waits outside the lock for readiness; 1, 2, 4 ready flags, 0 time-out, -1 failure.
    int32_t WaitFor(uint32_t flags, unsigned long ms);

    CriticalSection mLock;

private:
    PlatSocket mDescriptor = kPlatInvalidSocket;
    SocketType mType;
    IPAddr mDestination;
    unsigned char mLengthFieldSize = 4;
    bool mConnected = false;
    bool mOpened = false;
    QORStatus mLastError = QS_None;
    std::vector<MsgTransform*> mTransforms;
};

class SocketOp : public AsyncOp
{
public:
    explicit SocketOp(AsyncSocket* socket = nullptr);

    virtual QORStatus Start() { return Continue(); }
    virtual QORStatus Continue() = 0;
    // A fresh copy that a queue socket can run again; null when the op cannot be repeated.
    virtual SocketOp* Duplicate() { return nullptr; }

    void SetSocket(AsyncSocket* socket) { mSocket = socket; }
    const SmartPtr<AsyncSocket>& GetSocket() const { return mSocket; }
    bool IsInSocketThread() const { return mInSocketThread; }
    void SetInSocketThread(bool in) { mInSocketThread = in; }

    // Copied into every socket op's run-async-immediately flag.
    static bool mRunAsyncImmediatelyDef;

protected:
    void RunHook() override;
    void CleanupHook() override;

    std::atomic<bool> mInSocketThread{false};
    SmartPtr<AsyncSocket> mSocket;
};

class ConnectOp : public SocketOp
{
public:
    ConnectOp(const IPAddr& destination, AsyncSocket* socket = nullptr);
    QORStatus Start() override;
    QORStatus Continue() override;

    IPAddr mDestination;
};

class AcceptOp : public SocketOp
{
public:
    explicit AcceptOp(AsyncSocket* socket = nullptr);
    QORStatus Continue() override;
    SocketOp* Duplicate() override;
    const SmartPtr<AsyncSocket>& GetAcceptedSocket() const { return mAcceptedSocket; }

    SmartPtr<AsyncSocket> mAcceptedSocket;
};

} // namespace QORAPI
