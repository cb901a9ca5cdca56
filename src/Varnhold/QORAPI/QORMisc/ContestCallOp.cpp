/*
 * Screens a call before the inherited request run starts, then supplies that run with the request
 * bytes and takes its reply apart. RunHook refuses what can't be sent, GetNextRequest builds the
 * frame from the certificate and the call fields, and CheckResponse leaves the payload in
 * mReplyData and returns the server's status.
 */
#include "ContestCallOp.h"

#include "AuthContext.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

// Header, user id, call type and the zero block before the call data.
constexpr uint64_t kCallHead = 25;

} // namespace

ContestCallOp::ContestCallOp(ServerContext* context) : AuthRequestOp(context)
{
    mLengthFieldSize = 2;
    mPreferSecondCertificate = false;
}

ContestCallOp::ContestCallOp(const IPAddr& address) : AuthRequestOp(address)
{
    mLengthFieldSize = 2;
    mPreferSecondCertificate = false;
}

void ContestCallOp::RunHook()
{
    if (mAuthType == AuthType_None) {
        Finish(QS_ServerReq_NeedAuthContext);
        return;
    }
    const uint64_t data = mCallData ? mCallData->length() : 0;
    // The frame's fixed part is 3 + 4 + 2 + 16 = 25 bytes, so with the 2-byte length field at most
    // 65535 - 2 - 25 = 65508 bytes of call data pass; 65509 are refused. A null mCallData counts
    // as 0.
    if (data > 0xFFFFu - mLengthFieldSize - kCallHead) {
        Finish(QS_InvalidMessage);
        return;
    }
    AuthRequestOp::RunHook();
}

QORStatus ContestCallOp::GetNextRequest()
{
    AuthContext* const context = Context();
    const ConstSmartPtr<AuthPeerData> peer = context ? context->GetPeerData() : nullptr;
    // An authentication type alone is not enough: the user id sent below comes from the
    // certificate.
    if (!peer || !peer->GetCertificate())
        return QS_ServerReq_NeedAuthContext;
    WriteBuffer out(mLengthFieldSize, true);
    out.AppendByte(3);
    out.AppendByte(kService);
    out.AppendByte(kCall);
    out.AppendLong(static_cast<uint32_t>(peer->GetCertificate()->GetUserId()));
    out.AppendShort(static_cast<uint16_t>(mCallType));
    const uint8_t zeros[16] = {};
    out.AppendBytes(zeros, sizeof(zeros));
    if (mCallData)
        out.AppendBytes(mCallData->data(), mCallData->length());
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus ContestCallOp::CheckResponse()
{
    ReadBuffer reader(*mReply);
    const uint8_t header = reader.ReadByte();
    const uint8_t service = reader.ReadByte();
    const uint8_t type = reader.ReadByte();
    if (header != 3 || service != kService || type != kCallReply)
        return InvalidReplyHeader();
    const QORStatus status = reader.ReadShort();
    const uint64_t rest = reader.BytesLeft();
    mReplyData = new ByteBuffer(reader.ReadBytes(rest), rest);
    return status;
}

} // namespace QORAPI
