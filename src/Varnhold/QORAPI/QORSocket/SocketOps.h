// The socket operations: send a block, a framed message or a datagram; receive a number of bytes
// (into memory or a file), one framed message, one datagram with its sender, whatever bytes are
// there, or one text line ended by CR LF. Each makes one attempt per Continue in asynchronous
// mode and waits for at most the time left in blocking mode.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "AsyncSocket.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

class SendBytesOp : public SocketOp
{
public:
    SendBytesOp(const ByteBuffer* bytes, AsyncSocket* socket = nullptr);
    QORStatus Start() override;
    QORStatus Continue() override;

protected:
    ReadBuffer mReader;
    ConstSmartPtr<ByteBuffer> mBytes;
};

// Sends a frame the caller built with its length field, through the socket's send transforms.
class SendMsgOp : public SendBytesOp
{
public:
    SendMsgOp(const ByteBuffer* message, AsyncSocket* socket = nullptr);
    QORStatus Start() override;
    QORStatus Continue() override;

protected:
    ConstSmartPtr<ByteBuffer> mMessage;
};

class SendBytesToOp : public SocketOp
{
public:
    SendBytesToOp(const ByteBuffer* bytes, const IPAddr& destination,
                  AsyncSocket* socket = nullptr);
    QORStatus Continue() override;

protected:
    ConstSmartPtr<ByteBuffer> mBytes;
    IPAddr mDestination;
};

class RecvBytesOp : public SocketOp
{
public:
    // A count of 0 receives up to the peer's close.
    explicit RecvBytesOp(unsigned long count, AsyncSocket* socket = nullptr);
    ~RecvBytesOp() override;

    QORStatus Start() override { return StartRecv(); }
    QORStatus Continue() override { return ContinueRecv(); }
    SocketOp* Duplicate() override;

    const ConstSmartPtr<ByteBuffer>& GetBytes() const { return mResult; }
    uint64_t GetReceived() const { return mReceived; }
    void SetProgressCompletion(AsyncOpCompletion* completion, long step);

    QORStatus FinishRecv(QORStatus status);
    QORStatus CloseFile(QORStatus status);

    // Set by the caller before the run.
    bool mDiscard = false;
    FILE* mFile = nullptr;
    std::string mFilePath;
    bool mAppend = false;
    bool mBinary = true;
    // Seconds since 1970 set as the file's times when the op closes it; 0 none.
    int64_t mFileTime = 0;
    // A read up to the close that passes this many bytes ends with
    // QS_RecvMsg_InvalidMessageLength (0: no limit).
    uint64_t mMaxReceive = 0;

    // The most the collector grows by at once while a wanted count is received into memory, so
    // an announced size never reserves memory that has not arrived.
    static constexpr uint64_t kCollectorStep = 64 * 1024;

protected:
    QORStatus StartRecv();
    QORStatus ContinueRecv();
    void CleanupHook() override;

    WriteBuffer mCollector;
    ConstSmartPtr<ByteBuffer> mResult;
    uint64_t mWanted;
    uint64_t mReceived = 0;
    bool mOpenedHere = false;
    SmartPtr<AsyncOpCompletion> mProgressCompletion;
    uint64_t mProgressStep = 0;
    uint64_t mProgressCount = 0;
};

// The progress report of a receive: completes at once with 0, carrying the receive.
class RecvChunkOp : public AsyncOp
{
public:
    explicit RecvChunkOp(RecvBytesOp* recvOp) : mRecvOp(recvOp) {}
    const SmartPtr<RecvBytesOp>& GetRecvOp() const { return mRecvOp; }

protected:
    void RunHook() override { Finish(QS_Success); }

private:
    SmartPtr<RecvBytesOp> mRecvOp;
};

// The reader of the length-prefixed frame: a 1-, 2- (with the FF FF escape to 4) or 4-byte
// length that counts itself, then the body, which passes the socket's receive transforms.
class RecvMsgOp : public RecvBytesOp
{
public:
    explicit RecvMsgOp(AsyncSocket* socket = nullptr);
    QORStatus Start() override;
    QORStatus Continue() override;
    SocketOp* Duplicate() override;
    const ConstSmartPtr<ByteBuffer>& GetMsg() const { return mMessage; }

    // The largest length value of a frame.
    static constexpr int64_t kMaxLength = 255999;

private:
    QORStatus BodyStart();
    QORStatus FinishMsg();

    int32_t mStage = 1;
    ConstSmartPtr<ByteBuffer> mMessage;
};

class RecvBytesFromOp : public SocketOp
{
public:
    RecvBytesFromOp(unsigned short size, AsyncSocket* socket = nullptr);
    ~RecvBytesFromOp() override;
    QORStatus Continue() override;
    SocketOp* Duplicate() override;
    const ConstSmartPtr<ByteBuffer>& GetBytes() const { return mResult; }
    const IPAddr& GetSender() const { return mSender; }

protected:
    void RunHook() override;

private:
    uint8_t* mArea = nullptr;
    ConstSmartPtr<ByteBuffer> mResult;
    unsigned short mSize;
    IPAddr mSender;
};

class RecvSomeBytesOp : public SocketOp
{
public:
    RecvSomeBytesOp(unsigned short size, AsyncSocket* socket = nullptr, bool useDelay = false);
    ~RecvSomeBytesOp() override;
    QORStatus Start() override;
    QORStatus Continue() override;
    SocketOp* Duplicate() override;
    const ConstSmartPtr<ByteBuffer>& GetBytes() const { return mResult; }

    // With use delay, no receive before this many milliseconds after the start.
    static uint32_t mInitDelay;

private:
    uint8_t* mArea = nullptr;
    ConstSmartPtr<ByteBuffer> mResult;
    unsigned short mSize;
    bool mUseDelay;
    uint32_t mStartTime = 0;
};

// One text line ended by CR LF: the result is the text and a NUL. A line that reaches
// kMaxLine bytes without its end fails with QS_RecvMsg_InvalidMessageLength.
class RecvCRMsgOp : public SocketOp
{
public:
    explicit RecvCRMsgOp(AsyncSocket* socket = nullptr);
    QORStatus Start() override;
    QORStatus Continue() override;
    SocketOp* Duplicate() override;
    const ConstSmartPtr<ByteBuffer>& GetBytes() const { return mResult; }

    static constexpr uint64_t kMaxLine = 8 * 1024;

private:
    WriteBuffer mLine;
    ConstSmartPtr<ByteBuffer> mResult;
};

} // namespace QORAPI
