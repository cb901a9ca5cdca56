#include "AsyncSocket.h"

#include "QORAPICore.h"
#include "QORClock.h"

namespace QORAPI {

int32_t AsyncSocket::mWinsockStartCount = 0;
bool SocketOp::mRunAsyncImmediatelyDef = false;

namespace {

// The Windows sockets number of a socket layer that is not ready.
constexpr QORStatus kSocketLayerNotReady = 10091;

bool IsRetryError(uint32_t error)
{
    return error == kPlatWSAEWOULDBLOCK || error == 10036;
}

} // namespace

AsyncSocket::AsyncSocket(int type) : mType(static_cast<SocketType>(type))
{
    NetStats::Add(NetStats::mNumConstructedSockets, 1);
}

AsyncSocket::~AsyncSocket()
{
    ClosePrv();
    for (MsgTransform* const transform : mTransforms)
        delete transform;
    NetStats::Add(NetStats::mNumConstructedSockets, -1);
}

AsyncSocket* AsyncSocket::Duplicate()
{
    return new AsyncSocket(mType);
}

void AsyncSocket::SetType(SocketType type)
{
    AutoCrit lock(mLock);
    if (type != mType)
        Close();
    mType = type;
}

void AsyncSocket::AddMsgTransform(MsgTransform* transform)
{
    AutoCrit lock(mLock);
    mTransforms.push_back(transform);
}

void AsyncSocket::RemoveAllMsgTransforms()
{
    AutoCrit lock(mLock);
    for (MsgTransform* const transform : mTransforms)
        delete transform;
    mTransforms.clear();
}

QORStatus AsyncSocket::TransformSendMsg(ConstSmartPtr<ByteBuffer>& message)
{
    AutoCrit lock(mLock);
    for (MsgTransform* const transform : mTransforms) {
        const QORStatus status = transform->Send(message);
        if (status != QS_Success)
            return status;
    }
    return QS_Success;
}

QORStatus AsyncSocket::TransformRecvMsg(ConstSmartPtr<ByteBuffer>& message)
{
    AutoCrit lock(mLock);
    for (auto transform = mTransforms.rbegin(); transform != mTransforms.rend(); ++transform) {
        const QORStatus status = (*transform)->Recv(message);
        if (status != QS_Success)
            return status;
    }
    return QS_Success;
}

QORStatus AsyncSocket::PlatformError()
{
    const uint32_t error = PlatSocketLastError();
    if (IsRetryError(error))
        return QS_TimedOut;
    mLastError = static_cast<QORStatus>(error);
    return mLastError;
}

QORStatus AsyncSocket::GetLastSocketError()
{
    AutoCrit lock(mLock);
    return PlatformError();
}

QORStatus AsyncSocket::SetBroadcast(bool on)
{
    AutoCrit lock(mLock);
    if (PlatSocketSetBroadcast(mDescriptor, on ? 1 : 0) == 0)
        return PlatformError();
    return QS_Success;
}

QORStatus AsyncSocket::SetNagling(bool on)
{
    AutoCrit lock(mLock);
    if (PlatSocketSetNoDelay(mDescriptor, on ? 0 : 1) == 0)
        return PlatformError();
    return QS_Success;
}

unsigned short AsyncSocket::GetLocalPort()
{
    AutoCrit lock(mLock);
    if (!IsValid())
        return 0;
    PlatSockAddrIn name = {};
    if (PlatSocketGetName(mDescriptor, &name) == 0)
        return 0;
    return IPAddr(name).GetPort();
}

QORStatus AsyncSocket::Open()
{
    AutoCrit lock(mLock);
    if (mOpened || IsValid())
        Close();
    mOpened = true;
    if (mType != SocketType_TCP && mType != SocketType_UDP)
        return QS_AsyncSocket_InvalidSocket;
    mDescriptor = PlatSocketOpen(mType == SocketType_TCP ? kPlatSocketStream : kPlatSocketDatagram);
    if (mDescriptor == kPlatInvalidSocket)
        return PlatformError();
    mLastError = QS_None;
    NetStats::Add(NetStats::mNumOpenSockets, 1);
    if (mType == SocketType_TCP) {
        if (PlatSocketSetLinger(mDescriptor, 0, 0) == 0)
            return PlatformError();
    } else if (PlatSocketSetBroadcast(mDescriptor, 1) == 0) {
        return PlatformError();
    }
    if (PlatSocketSetNonBlocking(mDescriptor, 1) == 0)
        return PlatformError();
    OpenHook();
    return QS_Success;
}

QORStatus AsyncSocket::Bind(const IPAddr& address, bool reuseAddress)
{
    AutoCrit lock(mLock);
    if (!IsValid()) {
        const QORStatus status = Open();
        if (status != QS_Success)
            return status;
    }
    if (reuseAddress && PlatSocketSetReuseAddress(mDescriptor, 1) == 0)
        return PlatformError();
    if (PlatSocketBind(mDescriptor, &address.GetSockAddrIn()) == 0)
        return PlatformError();
    return QS_Success;
}

QORStatus AsyncSocket::Fn2B0D90(unsigned short port, bool reuseAddress)
{
    return Bind(IPAddr(IPAddr::GetLocalHost(), port), reuseAddress);
}

QORStatus AsyncSocket::Listen(int backlog)
{
    AutoCrit lock(mLock);
    if (!IsValid())
        return QS_AsyncSocket_InvalidSocket;
    if (mType == SocketType_UDP)
        return QS_AsyncSocket_DatagramNotAllowed;
    if (PlatSocketListen(mDescriptor, backlog) == 0)
        return PlatformError();
    return QS_Success;
}

QORStatus AsyncSocket::Accept(SmartPtr<AsyncSocket>& out)
{
    AutoCrit lock(mLock);
    if (!IsValid())
        return QS_AsyncSocket_InvalidSocket;
    PlatSockAddrIn peer = {};
    const PlatSocket accepted = PlatSocketAccept(mDescriptor, &peer);
    if (accepted == kPlatInvalidSocket)
        return PlatformError();
    if (PlatSocketSetLinger(accepted, 0, 0) == 0 || PlatSocketSetNonBlocking(accepted, 1) == 0) {
        const QORStatus status = PlatformError();
        PlatSocketClose(accepted);
        return status == QS_TimedOut ? QS_AsyncSocket_InvalidSocket : status;
    }
    SmartPtr<AsyncSocket> socket(Duplicate());
    socket->Adopt(accepted, IPAddr(peer));
    out = socket;
    return QS_Success;
}

void AsyncSocket::Adopt(PlatSocket descriptor, const IPAddr& peer)
{
    AutoCrit lock(mLock);
    ClosePrv();
    PlatSocketSetNonBlocking(descriptor, 1);
    mDescriptor = descriptor;
    mDestination = peer;
    mOpened = true;
    mConnected = true;
    mLastError = QS_None;
    NetStats::Add(NetStats::mNumOpenSockets, 1);
}

QORStatus AsyncSocket::Fn2B0E60(const IPAddr& address)
{
    if (!address.IsValid())
        return QS_InvalidAddress;
    AutoCrit lock(mLock);
    if (mType == SocketType_TCP && mConnected)
        Disconnect();
    if (!IsValid()) {
        const QORStatus status = Open();
        if (status != QS_Success)
            return status;
        if (IPAddr::GetLocalHost() != 0) {
            const QORStatus bound = Bind(IPAddr(IPAddr::GetLocalHost(), 0), false);
            if (bound != QS_Success)
                return bound;
        }
    }
    mDestination = address;
    mConnected = true;
    if (PlatSocketConnect(mDescriptor, &address.GetSockAddrIn()) == 0)
        return PlatformError();
    return QS_Success;
}

int32_t AsyncSocket::WaitFor(uint32_t flags, unsigned long ms)
{
    AutoCrit lock(mLock);
    if (!IsValid())
        return -1;
    const PlatSocket descriptor = mDescriptor;
    lock.Leave();
    return PlatSocketWait(descriptor, flags, static_cast<uint32_t>(ms));
}

QORStatus AsyncSocket::WaitForConnect(unsigned long ms)
{
    if (!IsValid())
        return QS_AsyncSocket_InvalidSocket;
    const int32_t ready = WaitFor(kPlatSocketWaitWrite | kPlatSocketWaitExcept, ms);
    if (ready <= 0)
        return QS_TimedOut;
    AutoCrit lock(mLock);
    const uint32_t error = IsValid() ? PlatSocketGetError(mDescriptor) : 0;
    if ((ready & kPlatSocketWaitExcept) != 0 || error != 0) {
        if (error == 0)
            return QS_AsyncSocket_ConnectFailed;
        mLastError = static_cast<QORStatus>(error);
        return mLastError;
    }
    return QS_Success;
}

QORStatus AsyncSocket::WaitForRead(unsigned long ms)
{
    if (ms != 0 && mOpened)
        WaitFor(kPlatSocketWaitRead, ms);
    return QS_Success;
}

QORStatus AsyncSocket::WaitForWrite(unsigned long ms)
{
    if (ms != 0 && mOpened)
        WaitFor(kPlatSocketWaitWrite, ms);
    return QS_Success;
}

void AsyncSocket::ClosePrv()
{
    if (IsValid()) {
        PlatSocketShutdown(mDescriptor, kPlatShutdownSend);
        PlatSocketClose(mDescriptor);
        mDescriptor = kPlatInvalidSocket;
        NetStats::Add(NetStats::mNumOpenSockets, -1);
    }
    mConnected = false;
    mOpened = false;
}

void AsyncSocket::Close()
{
    AutoCrit lock(mLock);
    CloseHook();
    ClosePrv();
}

void AsyncSocket::Kill()
{
    AutoCrit lock(mLock);
    CloseHook();
    KillHook();
    ClosePrv();
}

void AsyncSocket::Disconnect()
{
    AutoCrit lock(mLock);
    if (mType == SocketType_TCP) {
        Close();
        return;
    }
    PlatSockAddrIn none = {};
    none.mFamily = 0;
    if (!IsValid() || PlatSocketConnect(mDescriptor, &none) == 0)
        Close();
    mConnected = false;
}

QORStatus AsyncSocket::Send(const void* data, int length, int* sent)
{
    AutoCrit lock(mLock);
    if (!IsValid())
        return QS_AsyncSocket_InvalidSocket;
    const int32_t count = PlatSocketSend(mDescriptor, data, length);
    if (count < 0)
        return PlatformError();
    NetStats::Add(NetStats::mNumBytesSent, static_cast<int64_t>(count));
    if (sent != nullptr)
        *sent = count;
    if (count == length)
        return QS_Success;
    return mType == SocketType_UDP ? QS_AsyncSocket_PartialSendTo : QS_TimedOut;
}

QORStatus AsyncSocket::Recv(void* buffer, int size, int* received)
{
    AutoCrit lock(mLock);
    if (!IsValid())
        return QS_AsyncSocket_InvalidSocket;
    const int32_t count = PlatSocketRecv(mDescriptor, buffer, size);
    if (count < 0)
        return PlatformError();
    if (count == 0 && size > 0)
        return QS_AsyncSocket_Shutdown;
    NetStats::Add(NetStats::mNumBytesReceived, static_cast<int64_t>(count));
    if (received != nullptr)
        *received = count;
    if (count == size || mType == SocketType_UDP)
        return QS_Success;
    return QS_TimedOut;
}

QORStatus AsyncSocket::SendTo(const void* data, int length, const IPAddr& to)
{
    AutoCrit lock(mLock);
    if (mType == SocketType_TCP)
        return QS_AsyncSocket_StreamNotAllowed;
    if (!IsValid()) {
        const QORStatus status = Open();
        if (status != QS_Success)
            return status;
    }
    const int32_t count = PlatSocketSendTo(mDescriptor, data, length, &to.GetSockAddrIn());
    if (count < 0)
        return PlatformError();
    NetStats::Add(NetStats::mNumBytesSent, static_cast<int64_t>(count));
    return count == length ? QS_Success : QS_AsyncSocket_PartialSendTo;
}

QORStatus AsyncSocket::RecvFrom(void* buffer, int size, IPAddr* from, int* received)
{
    AutoCrit lock(mLock);
    if (mType == SocketType_TCP)
        return QS_AsyncSocket_StreamNotAllowed;
    if (!IsValid())
        return QS_AsyncSocket_InvalidSocket;
    PlatSockAddrIn sender = {};
    const int32_t count = PlatSocketRecvFrom(mDescriptor, buffer, size, &sender);
    if (count < 0)
        return PlatformError();
    NetStats::Add(NetStats::mNumBytesReceived, static_cast<int64_t>(count));
    if (from != nullptr)
        *from = IPAddr(sender);
    if (received != nullptr)
        *received = count;
    return QS_Success;
}

QORStatus AsyncSocket::StartWinsock()
{
    if (mWinsockStartCount == 0 && PlatSocketStartup() == 0)
        return kSocketLayerNotReady;
    ++mWinsockStartCount;
    return QS_Success;
}

QORStatus AsyncSocket::StopWinsock()
{
    if (mWinsockStartCount <= 0)
        return QS_Success;
    if (--mWinsockStartCount == 0 && PlatSocketCleanup() == 0)
        return static_cast<QORStatus>(PlatSocketLastError());
    return QS_Success;
}

bool AsyncSocket::HasInternetConnection()
{
    PlatNetAdapter adapters[64];
    const int32_t count = PlatSocketGetAdapters(adapters, 64);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t address = adapters[i].mAddress;
        // Network byte order: the first octet is the lowest byte in memory.
        const uint8_t first = reinterpret_cast<const uint8_t*>(&address)[0];
        if (address != 0 && first != 127)
            return true;
    }
    return false;
}

unsigned AsyncSocket::TimeLeft(unsigned timeout, unsigned start)
{
    const unsigned elapsed = QORClockMilliseconds() - start;
    return elapsed >= timeout ? 0 : timeout - elapsed;
}

SocketOp::SocketOp(AsyncSocket* socket) : mSocket(socket)
{
    SetRunAsyncImmediately(mRunAsyncImmediatelyDef);
}

void SocketOp::RunHook()
{
    if (!mSocket) {
        Finish(QS_SocketOp_InvalidSocket);
        return;
    }
    const QORStatus status = Start();
    if (status != QS_TimedOut) {
        Finish(status);
        return;
    }
    if (GetMode() == RunMode_Async)
        QORAPICore::AddToSocketThread(this);
    else
        Finish(Continue());
}

void SocketOp::CleanupHook()
{
    if (mInSocketThread)
        QORAPICore::RemoveFromSocketThread(this);
}

ConnectOp::ConnectOp(const IPAddr& destination, AsyncSocket* socket)
    : SocketOp(socket), mDestination(destination)
{}

QORStatus ConnectOp::Start()
{
    return mSocket->Fn2B0E60(mDestination);
}

QORStatus ConnectOp::Continue()
{
    return mSocket->WaitForConnect(static_cast<unsigned long>(TimeLeft()));
}

AcceptOp::AcceptOp(AsyncSocket* socket) : SocketOp(socket) {}

QORStatus AcceptOp::Continue()
{
    mSocket->WaitForAccept(static_cast<unsigned long>(TimeLeft()));
    return mSocket->Accept(mAcceptedSocket);
}

SocketOp* AcceptOp::Duplicate()
{
    return new AcceptOp(mSocket.get());
}

} // namespace QORAPI
