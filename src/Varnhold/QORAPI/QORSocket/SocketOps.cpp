#include "SocketOps.h"

#include <algorithm>
#include <climits>

#include "PlatFile.h"
#include "QORClock.h"

namespace QORAPI {

namespace {

constexpr int kRecvArea = 1024;

int ClampInt(uint64_t n)
{
    return n > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

} // namespace

SendBytesOp::SendBytesOp(const ByteBuffer* bytes, AsyncSocket* socket)
    : SocketOp(socket), mBytes(bytes)
{}

QORStatus SendBytesOp::Start()
{
    if (mBytes)
        mReader.SetData(mBytes->data(), mBytes->length());
    else
        mReader.SetData(nullptr, 0);
    return Continue();
}

QORStatus SendBytesOp::Continue()
{
    while (mReader.BytesLeft() > 0) {
        mSocket->WaitForWrite(static_cast<unsigned long>(TimeLeft()));
        int sent = 0;
        const QORStatus status =
            mSocket->Send(mReader.data() + mReader.pos(), ClampInt(mReader.BytesLeft()), &sent);
        if (sent > 0)
            mReader.ReadBytes(static_cast<uint64_t>(sent));
        if (status == QS_Success && mReader.BytesLeft() > 0)
            continue;
        if (status != QS_TimedOut)
            return status;
        if (TimeLeft() == 0)
            return QS_TimedOut;
    }
    return QS_Success;
}

SendMsgOp::SendMsgOp(const ByteBuffer* message, AsyncSocket* socket)
    : SendBytesOp(message, socket), mMessage(message)
{}

QORStatus SendMsgOp::Start()
{
    ConstSmartPtr<ByteBuffer> bytes = mMessage;
    const QORStatus status = mSocket->TransformSendMsg(bytes);
    if (status != QS_Success)
        return status;
    mBytes = bytes;
    return SendBytesOp::Start();
}

QORStatus SendMsgOp::Continue()
{
    const QORStatus status = SendBytesOp::Continue();
    if (status == QS_Success)
        NetStats::Add(NetStats::mNumMessagesSent, int64_t{1});
    return status;
}

SendBytesToOp::SendBytesToOp(const ByteBuffer* bytes, const IPAddr& destination,
                             AsyncSocket* socket)
    : SocketOp(socket), mBytes(bytes), mDestination(destination)
{}

QORStatus SendBytesToOp::Continue()
{
    mSocket->WaitForWrite(static_cast<unsigned long>(TimeLeft()));
    const void* const data = mBytes ? mBytes->data() : nullptr;
    const int length = mBytes ? ClampInt(mBytes->length()) : 0;
    if (mSocket->IsConnected())
        return mSocket->Send(data, length, nullptr);
    return mSocket->SendTo(data, length, mDestination);
}

RecvBytesOp::RecvBytesOp(unsigned long count, AsyncSocket* socket)
    : SocketOp(socket), mWanted(count)
{}

RecvBytesOp::~RecvBytesOp()
{
    CloseFile(QS_Success);
}

SocketOp* RecvBytesOp::Duplicate()
{
    return new RecvBytesOp(static_cast<unsigned long>(mWanted), mSocket.get());
}

void RecvBytesOp::SetProgressCompletion(AsyncOpCompletion* completion, long step)
{
    mProgressCompletion = completion;
    mProgressStep = step < 0 ? 0 : static_cast<uint64_t>(step);
}

QORStatus RecvBytesOp::StartRecv()
{
    mReceived = 0;
    mProgressCount = 0;
    mOpenedHere = false;
    mCollector.Reset();
    if (mFile == nullptr && !mFilePath.empty()) {
        const char* const mode = mBinary ? (mAppend ? "a+b" : "wb") : (mAppend ? "a+" : "w");
        mFile = PlatFOpen(mFilePath.c_str(), mode);
        if (mFile == nullptr)
            return QS_FailedToOpenFile;
        mOpenedHere = true;
    }
    // The collector grows as bytes arrive, never by more than a step ahead of them.
    if (mWanted != 0 && mFile == nullptr && !mDiscard)
        mCollector.Reserve(std::min(mWanted, kCollectorStep));
    return ContinueRecv();
}

QORStatus RecvBytesOp::ContinueRecv()
{
    for (;;) {
        mSocket->WaitForRead(static_cast<unsigned long>(TimeLeft()));
        QORStatus status = QS_Success;
        int count = 0;
        if (mWanted != 0 && mFile == nullptr && !mDiscard) {
            const uint64_t rest = mWanted - mReceived;
            // Doubling at most to twice what arrived, and never past the wanted count.
            const uint64_t have = mCollector.length();
            if (mCollector.capacity() == have)
                mCollector.ReserveChunk(have + std::min(rest, kCollectorStep),
                                        have + std::min(rest, std::max(have, kCollectorStep)));
            const uint64_t room = std::min(rest, mCollector.capacity() - mCollector.length());
            status = mSocket->Recv(mCollector.data() + mCollector.length(), ClampInt(room), &count);
            if (count > 0)
                mCollector.SkipBytes(static_cast<uint64_t>(count));
            // A short receive into the room is not yet the end of the count.
            if (status == QS_Success && mReceived + static_cast<uint64_t>(count) < mWanted)
                status = QS_TimedOut;
        } else {
            uint8_t area[kRecvArea];
            int ask = kRecvArea;
            if (mWanted != 0 && mWanted - mReceived < static_cast<uint64_t>(ask))
                ask = static_cast<int>(mWanted - mReceived);
            status = mSocket->Recv(area, ask, &count);
            if (status != QS_Success && status != QS_TimedOut)
                count = 0;
            if (count > 0) {
                if (mFile != nullptr) {
                    if (std::fwrite(area, 1, static_cast<size_t>(count), mFile) !=
                        static_cast<size_t>(count))
                        return FinishRecv(QS_FailedToWriteToFile);
                } else if (!mDiscard) {
                    mCollector.AppendBytes(area, static_cast<uint64_t>(count));
                }
            }
        }
        if (count > 0) {
            mReceived += static_cast<uint64_t>(count);
            if (mProgressCompletion) {
                mProgressCount += static_cast<uint64_t>(count);
                if (mProgressCount > mProgressStep) {
                    SmartPtr<RecvChunkOp> chunk(new RecvChunkOp(this));
                    chunk->SetCompletion(mProgressCompletion);
                    chunk->Run(GetMode(), 0);
                    if (mProgressStep != 0)
                        mProgressCount %= mProgressStep;
                }
            }
        }
        if (mWanted != 0) {
            if (mReceived >= mWanted)
                return FinishRecv(QS_Success);
            if (status == QS_Success)
                continue;
        } else {
            if (mMaxReceive != 0 && mReceived > mMaxReceive)
                return QS_RecvMsg_InvalidMessageLength;
            if (status == QS_Success)
                continue;
            if (status == QS_AsyncSocket_Shutdown)
                return FinishRecv(QS_Success);
        }
        if (status != QS_TimedOut)
            return status;
        if (TimeLeft() == 0)
            return QS_TimedOut;
    }
}

QORStatus RecvBytesOp::CloseFile(QORStatus status)
{
    if (mFile == nullptr)
        return status;
    if (mOpenedHere) {
        if (std::fclose(mFile) != 0)
            status = QS_FailedToWriteToFile;
        mOpenedHere = false;
    }
    if (mFileTime != 0 && !mFilePath.empty())
        PlatPathSetWriteTime(mFilePath.c_str(), mFileTime);
    mFile = nullptr;
    return status;
}

QORStatus RecvBytesOp::FinishRecv(QORStatus status)
{
    if (mFile != nullptr)
        return CloseFile(status);
    mResult = mCollector.ToByteBuffer(true);
    return status;
}

void RecvBytesOp::CleanupHook()
{
    SocketOp::CleanupHook();
    CloseFile(GetStatus());
}

RecvMsgOp::RecvMsgOp(AsyncSocket* socket) : RecvBytesOp(0, socket) {}

SocketOp* RecvMsgOp::Duplicate()
{
    return new RecvMsgOp(mSocket.get());
}

QORStatus RecvMsgOp::Start()
{
    mStage = 1;
    mMessage = nullptr;
    mWanted = mSocket->GetLengthFieldSize();
    if (mWanted != 1 && mWanted != 2 && mWanted != 4)
        return QS_RecvMsg_InvalidLengthFieldSize;
    const QORStatus status = StartRecv();
    if (status != QS_Success)
        return status;
    return BodyStart();
}

QORStatus RecvMsgOp::Continue()
{
    const QORStatus status = ContinueRecv();
    if (status != QS_Success)
        return status;
    return mStage == 1 ? BodyStart() : FinishMsg();
}

QORStatus RecvMsgOp::BodyStart()
{
    const uint64_t headerSize = mResult ? mResult->length() : 0;
    const uint8_t* const header = mResult ? mResult->data() : nullptr;
    int64_t value = 0;
    if (headerSize == 1)
        value = header[0];
    else if (headerSize == 2)
        value = header[0] | (header[1] << 8);
    else if (headerSize == 4)
        value = static_cast<int32_t>(
            static_cast<uint32_t>(header[0]) | (static_cast<uint32_t>(header[1]) << 8) |
            (static_cast<uint32_t>(header[2]) << 16) | (static_cast<uint32_t>(header[3]) << 24));
    else
        return QS_RecvMsg_InvalidMessageLength;
    if (headerSize == 2 && value == 0xFFFF) {
        mStage = 1;
        mWanted = 4;
        const QORStatus status = StartRecv();
        if (status != QS_Success)
            return status;
        return BodyStart();
    }
    if (value < 0 || value > kMaxLength || value <= static_cast<int64_t>(headerSize))
        return QS_RecvMsg_InvalidMessageLength;
    mStage = 2;
    mWanted = static_cast<uint64_t>(value) - headerSize;
    const QORStatus status = StartRecv();
    if (status != QS_Success)
        return status;
    return FinishMsg();
}

QORStatus RecvMsgOp::FinishMsg()
{
    NetStats::Add(NetStats::mNumMessagesReceived, int64_t{1});
    mMessage = mResult;
    return mSocket->TransformRecvMsg(mMessage);
}

RecvBytesFromOp::RecvBytesFromOp(unsigned short size, AsyncSocket* socket)
    : SocketOp(socket), mSize(size)
{}

RecvBytesFromOp::~RecvBytesFromOp()
{
    delete[] mArea;
}

SocketOp* RecvBytesFromOp::Duplicate()
{
    return new RecvBytesFromOp(mSize, mSocket.get());
}

void RecvBytesFromOp::RunHook()
{
    if (mArea == nullptr)
        mArea = new uint8_t[mSize > 0 ? mSize : 1];
    mResult = nullptr;
    SocketOp::RunHook();
}

QORStatus RecvBytesFromOp::Continue()
{
    mSocket->WaitForRead(static_cast<unsigned long>(TimeLeft()));
    int count = 0;
    QORStatus status;
    if (mSocket->IsConnected()) {
        mSender = mSocket->GetDestAddr();
        status = mSocket->Recv(mArea, mSize, &count);
    } else {
        status = mSocket->RecvFrom(mArea, mSize, &mSender, &count);
    }
    if (status != QS_Success)
        return status;
    mResult = new ByteBuffer(mArea, static_cast<uint64_t>(count), true);
    mArea = nullptr;
    return QS_Success;
}

uint32_t RecvSomeBytesOp::mInitDelay = 0;

RecvSomeBytesOp::RecvSomeBytesOp(unsigned short size, AsyncSocket* socket, bool useDelay)
    : SocketOp(socket), mSize(size), mUseDelay(useDelay)
{}

RecvSomeBytesOp::~RecvSomeBytesOp()
{
    delete[] mArea;
}

SocketOp* RecvSomeBytesOp::Duplicate()
{
    return new RecvSomeBytesOp(mSize, mSocket.get(), mUseDelay);
}

QORStatus RecvSomeBytesOp::Start()
{
    delete[] mArea;
    mArea = new uint8_t[mSize > 0 ? mSize : 1];
    mResult = nullptr;
    mStartTime = QORClockMilliseconds();
    return Continue();
}

QORStatus RecvSomeBytesOp::Continue()
{
    mSocket->WaitForRead(static_cast<unsigned long>(TimeLeft()));
    if (mUseDelay && mInitDelay != 0 && QORClockElapsed(mStartTime) < mInitDelay)
        return QS_TimedOut;
    int count = 0;
    const QORStatus status = mSocket->Recv(mArea, mSize, &count);
    if ((status == QS_Success || status == QS_TimedOut) && count > 0) {
        mResult = new ByteBuffer(mArea, static_cast<uint64_t>(count), true);
        mArea = nullptr;
        return QS_Success;
    }
    return status;
}

RecvCRMsgOp::RecvCRMsgOp(AsyncSocket* socket) : SocketOp(socket) {}

SocketOp* RecvCRMsgOp::Duplicate()
{
    return new RecvCRMsgOp(mSocket.get());
}

QORStatus RecvCRMsgOp::Start()
{
    mLine.Reset();
    mResult = nullptr;
    return Continue();
}

QORStatus RecvCRMsgOp::Continue()
{
    for (;;) {
        mSocket->WaitForRead(static_cast<unsigned long>(TimeLeft()));
        uint8_t byte = 0;
        int count = 0;
        const QORStatus status = mSocket->Recv(&byte, 1, &count);
        if (status == QS_TimedOut) {
            if (TimeLeft() == 0)
                return QS_TimedOut;
            continue;
        }
        if (status != QS_Success)
            return status;
        mLine.AppendByte(byte);
        const uint64_t length = mLine.length();
        if (byte == 10 && length >= 2 && mLine.data()[length - 2] == 13) {
            mLine.SetByte(length - 2, 0);
            mLine.SetSize(length - 1);
            mResult = mLine.ToByteBuffer(true);
            mLine.Reset();
            return QS_Success;
        }
        // A peer that never ends its line cannot make the line grow without bound.
        if (length >= kMaxLine)
            return QS_RecvMsg_InvalidMessageLength;
    }
}

} // namespace QORAPI
