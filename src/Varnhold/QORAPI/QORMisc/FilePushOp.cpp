#include "FilePushOp.h"

#include <vector>

#include "AuthContext.h"
#include "PeerAuthOp.h"
#include "PlatFile.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

FilePushOp::FilePushOp(const IPAddr& address) : mAddress(address) {}

FilePushOp::~FilePushOp()
{
    CloseFile();
}

void FilePushOp::CloseFile()
{
    if (mFile != nullptr)
        std::fclose(mFile);
    mFile = nullptr;
}

void FilePushOp::RunHook()
{
    mBytesSent = 0;
    mLastChunkSize = 0;
    mEndSent = false;
    mSteps.Clear();
    CloseFile();
    mFile = PlatFOpen(mLocalPath.c_str(), "rb");
    if (mFile == nullptr) {
        Finish(QS_FailedToOpenFile);
        return;
    }
    mSocket = new BlockingSocket(SocketType_TCP);
    mSocket->SetLengthFieldSize(mLengthFieldSize);
    auto* const peer = new PeerAuthOp(mAddress, static_cast<AuthContext*>(mAuthContext.get()),
                                      mAuthType, mSocket.get(), true);
    peer->CopyMaxTimes(this);
    Launch(peer, Kind_PeerAuth, kQORNoTimeout);
    if (GetMode() == RunMode_Blocking)
        mSteps.Drain(*this,
                     [this](AsyncOp* op, int32_t kind) { Handle(op, static_cast<Kind>(kind)); });
}

void FilePushOp::CleanupHook()
{
    ServerOp::CleanupHook();
    CloseFile();
    if (mSocket)
        mSocket->Close();
    mSteps.Clear();
}

void FilePushOp::Launch(AsyncOp* op, Kind kind, unsigned long timeout)
{
    mSteps.Launch(*this, op, kind, timeout);
}

void FilePushOp::CallbackHook(AsyncOp* child, int32_t identifier)
{
    const SmartPtr<AsyncOp> hold(child);
    if (GetStatus() != QS_Pending)
        return;
    Handle(child, static_cast<Kind>(identifier));
}

void FilePushOp::Handle(AsyncOp* op, Kind kind)
{
    if (ChildSteps::EndsOwner(*this, *op))
        return;
    switch (kind) {
    case Kind_PeerAuth: {
        const SmartPtr<AuthSession>& session = static_cast<PeerAuthOp*>(op)->GetSession();
        if (!session || !session->GetKey().IsValid()) {
            Finish(QS_AuthRequired);
            return;
        }
        const ByteString& key = session->GetKey().GetKey();
        mCipher.SetKey(key.data(), static_cast<int>(key.size()));
        SendStreamFileRequest();
        return;
    }
    case Kind_StatusReply: {
        const ConstSmartPtr<ByteBuffer>& reply = static_cast<RecvMsgOp*>(op)->GetMsg();
        HandleFactStatusReply(reply.get());
        return;
    }
    case Kind_Ack: {
        const ConstSmartPtr<ByteBuffer>& bytes = static_cast<RecvBytesOp*>(op)->GetBytes();
        HandleAck(bytes && bytes->length() == 1 ? bytes->data()[0] : 0);
        return;
    }
    case Kind_Chunk:
    case Kind_StreamRequest: return;
    }
}

void FilePushOp::SendStreamFileRequest()
{
    if (mRemoteName.size() > 0xFFFF || mStreamTail.size() > 0xFFFF) {
        Finish(QS_InvalidMessage);
        return;
    }
    WriteBuffer out(mLengthFieldSize, true);
    out.AppendByte(5);
    out.AppendShort(kService);
    out.AppendShort(kStreamRequest);
    out.AppendString(mRemoteName, 2);
    out.AppendByte(mStreamFlag ? 1 : 0);
    out.AppendLong(mStreamValue1);
    out.AppendLong(mStreamValue2);
    out.AppendString(mStreamTail, 2);
    const ConstSmartPtr<ByteBuffer> message = out.ToByteBuffer();
    // Through the connection's transforms: enciphered when the session encrypts.
    Launch(new SendMsgOp(message.get(), mSocket.get()), Kind_StreamRequest, SendTime());
    RecvFactStatusReply();
}

void FilePushOp::RecvFactStatusReply()
{
    Launch(new RecvMsgOp(mSocket.get()), Kind_StatusReply, RecvTime());
}

void FilePushOp::HandleFactStatusReply(const ByteBuffer* reply)
{
    // Header type, service, message type, status.
    if (reply == nullptr || reply->length() < 7) {
        Finish(QS_MessageUnpackFailure);
        return;
    }
    ReadBuffer reader(*reply);
    reader.ReadByte();
    reader.ReadShort();
    reader.ReadShort();
    const QORStatus status = reader.ReadShort();
    if (status != QS_Success) {
        Finish(status);
        return;
    }
    if (mEndSent) {
        DoProgressCompletion();
        Finish(QS_Success);
        return;
    }
    RecvAck();
}

void FilePushOp::RecvAck()
{
    Launch(new RecvBytesOp(1, mSocket.get()), Kind_Ack, RecvTime());
}

void FilePushOp::HandleAck(uint8_t byte)
{
    if (byte != 1) {
        RecvFactStatusReply();
        return;
    }
    DoProgressCompletion();
    SendFileChunk();
}

void FilePushOp::SendFileChunk()
{
    const uint32_t size = mChunkSize == 0 ? 1 : mChunkSize;
    std::vector<uint8_t> area(size);
    const size_t got = std::fread(area.data(), 1, area.size(), mFile);
    WriteBuffer out;
    if (got > 0) {
        const ConstSmartPtr<ByteBuffer> sealed =
            mCipher.Encrypt(area.data(), static_cast<int>(got));
        if (!sealed) {
            Finish(QS_AuthRequired);
            return;
        }
        out.AppendLong(static_cast<uint32_t>(sealed->length()));
        out.AppendBytes(sealed->data(), sealed->length());
    } else {
        out.AppendLong(0);
    }
    mLastChunkSize = static_cast<uint32_t>(got);
    mBytesSent += static_cast<uint32_t>(got);
    const ConstSmartPtr<ByteBuffer> message = out.ToByteBuffer();
    Launch(new SendBytesOp(message.get(), mSocket.get()), Kind_Chunk, SendTime());
    if (got > 0) {
        RecvAck();
        return;
    }
    mEndSent = true;
    RecvFactStatusReply();
}

void FilePushOp::DoProgressCompletion()
{
    if (mProgress)
        mProgress->Complete(SmartPtr<AsyncOp>(this));
}

} // namespace QORAPI
