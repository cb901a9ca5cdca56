// One local file pushed to a server of the service (service 5) over a peer-authenticated
// connection: the stream request (message 21) with the remote name, the stream flag and values
// and the tail text; the server's consent (a status reply) and an acknowledgement byte; then
// chunks of at most mChunkSize file bytes, each enciphered on its own with the session key and
// sent as a u32 length (not counting itself) and the cipher text, each acknowledged by the byte
// 1; then the end marker (the length 0 alone) and the server's final status. Any other
// acknowledgement byte is followed by a status reply that ends the push. Every receive, the
// acknowledgement included, is bounded by the receive budget.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Blowfish.h"
#include "ChildSteps.h"
#include "IPAddr.h"
#include "ServerRequestOp.h"
#include "SocketOps.h"

namespace QORAPI {

class FilePushOp : public ServerOp
{
public:
    static constexpr uint16_t kService = 5;
    static constexpr uint16_t kStreamRequest = 21;

    explicit FilePushOp(const IPAddr& address);
    ~FilePushOp() override;

    std::string mLocalPath;
    std::string mRemoteName;
    bool mStreamFlag = false;
    uint32_t mStreamValue2 = 0;
    uint32_t mStreamValue1 = 0;
    SmartPtr<AsyncOpCompletion> mProgress;
    uint32_t mChunkSize = 65535;
    std::string mStreamTail;

    uint32_t GetBytesSent() const { return mBytesSent; }
    uint32_t GetLastChunkSize() const { return mLastChunkSize; }
    const IPAddr& GetAddress() const { return mAddress; }

protected:
    void RunHook() override;
    void CleanupHook() override;
    void CallbackHook(AsyncOp* child, int32_t identifier) override;

private:
    enum Kind : int32_t
    {
        Kind_Chunk = 0,
        Kind_PeerAuth = 1,
        Kind_StreamRequest = 2,
        Kind_StatusReply = 3,
        Kind_Ack = 4,
    };

    void Launch(AsyncOp* op, Kind kind, unsigned long timeout);
    void Handle(AsyncOp* op, Kind kind);
    void SendStreamFileRequest();
    void RecvFactStatusReply();
    void HandleFactStatusReply(const ByteBuffer* reply);
    void RecvAck();
    void HandleAck(uint8_t byte);
    void SendFileChunk();
    void DoProgressCompletion();
    void CloseFile();

    FILE* mFile = nullptr;
    IPAddr mAddress;
    uint32_t mBytesSent = 0;
    uint32_t mLastChunkSize = 0;
    Blowfish mCipher;
    bool mEndSent = false;
    ChildSteps mSteps;
};

} // namespace QORAPI
