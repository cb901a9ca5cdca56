#include "DBProxyOp.h"

#include "ReadBuffer.h"

namespace QORAPI {

QORStatus DBProxyOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize, true);
    out.AppendByte(5);
    out.AppendShort(kService);
    out.AppendShort(mMessageType);
    out.AppendShort(mSubType);
    if (mRequestData)
        out.AppendBytes(mRequestData->data(), mRequestData->length());
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus DBProxyOp::CheckResponse()
{
    if (!mReply)
        return InvalidReplyHeader();
    ReadBuffer reader(*mReply);
    const uint8_t kind = reader.ReadByte();
    const uint16_t service = static_cast<uint16_t>(reader.ReadShort());
    mReplyMessageType = static_cast<uint16_t>(reader.ReadShort());
    mReplySubType = static_cast<uint16_t>(reader.ReadShort());
    const int16_t status = reader.ReadShort();
    reader.ReadString(mReplyText, 2);
    const uint8_t flags = reader.ReadByte();
    if (kind != 5 || service != kService)
        return InvalidReplyHeader();
    const uint64_t rest = reader.BytesLeft();
    mAccumulator.AppendBytes(reader.ReadBytes(rest), rest);
    if ((flags & kLastPart) == 0)
        return QS_ServerReq_Recv;
    mReplyData = new ByteBuffer(mAccumulator.data(), mAccumulator.length());
    mAccumulator.Reset();
    return static_cast<QORStatus>(status);
}

QORStatus DBProxyOp::CheckSubTypeReply(uint16_t requestSubType)
{
    const QORStatus status = DBProxyOp::CheckResponse();
    if (status != QS_Success)
        return status;
    if (mReplySubType != static_cast<uint16_t>(requestSubType + 1))
        return InvalidReplyHeader();
    return QS_Success;
}

void DBProxyOp::Reset()
{
    mAccumulator.Reset();
    mReplyData = nullptr;
}

} // namespace QORAPI
