#include "RoutingQueries.h"

namespace QORAPI {

namespace {

bool HasHeader(ReadBuffer& reader, uint8_t type)
{
    if (reader.BytesLeft() < 3)
        return false;
    const uint8_t* const header = reader.ReadBytes(3);
    return header[0] == 3 && header[1] == 7 && header[2] == type;
}

} // namespace

RoutingGetGroupListReqOp::RoutingGetGroupListReqOp(const IPAddr& address, uint8_t fieldMask)
    : ServerRequestOp(address), mGroupListOp(new RoutingGetGroupListOp)
{
    mGroupListOp->mFieldMask = fieldMask;
    mGroupListOp->mGroupSelector = 0xFFFF;
    SetLengthFieldSize(2);
}

QORStatus RoutingGetGroupListReqOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize, true);
    out.AppendByte(3);
    out.AppendByte(7);
    out.AppendByte(26);
    out.AppendShort(mGroupListOp->mFieldMask);
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus RoutingGetGroupListReqOp::CheckResponse()
{
    ReadBuffer reader(*mReply);
    if (!HasHeader(reader, 25))
        return InvalidReplyHeader();
    const QORStatus status = reader.ReadShort();
    if (status != QS_Success)
        return status;
    const uint64_t at = reader.pos();
    return mGroupListOp->ParseGroupListObj(mReply->data() + at, mReply->length() - at)
               ? QS_Success
               : QS_MessageUnpackFailure;
}

RoutingGetUserStatusOp::RoutingGetUserStatusOp(const IPAddr& address, UDPManager* manager)
{
    mDestination = address;
    mManager = manager;
    mMaxRetries = 3;
    mTryTimeout = 1000;
}

void RoutingGetUserStatusOp::RunHook()
{
    WriteBuffer out;
    out.AppendByte(3);
    out.AppendByte(7);
    out.AppendByte(72);
    out.AppendByte(static_cast<uint8_t>(mUserStatuses.size()));
    for (const auto& entry : mUserStatuses)
        out.AppendLong(entry.first);
    mRequest = out.ToByteBuffer();
    UDPManagerSendRecvOp::RunHook();
}

QORStatus RoutingGetUserStatusOp::CheckResponse(ReadBuffer& reader)
{
    try {
        if (!HasHeader(reader, 73))
            return QS_None;
        const uint8_t count = reader.ReadByte();
        if (count != mUserStatuses.size())
            return QS_InvalidMessage;
        const uint8_t* const statuses = reader.ReadBytes(count);
        uint8_t i = 0;
        for (auto& entry : mUserStatuses)
            entry.second = statuses[i++];
    } catch (const ReadBufferException&) {
        return QS_MessageUnpackFailure;
    }
    return QS_Success;
}

} // namespace QORAPI
