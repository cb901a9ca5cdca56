/*
 * Sends directory listings and reads the replies back into the same GetEntityRequest objects that
 * described the queries. GetDirOp holds one such query; GetMultiDirOp packs a list of them into
 * one message and expects the replies in list order. The cursor mCurrent marks the query whose
 * reply is due, and mFailedCount gathers the failures that decide the final status.
 */
#include "GetDirOp.h"

#include "WriteBuffer.h"

namespace QORAPI {

namespace {

constexpr uint16_t kGetDirRequest = 103;
constexpr uint16_t kGetMultiDirRequest = 113;

} // namespace

void AppendDirectoryHeader(WriteBuffer& out, uint16_t messageType)
{
    constexpr uint16_t kDirectoryService = 2;
    out.AppendByte(5);
    out.AppendShort(kDirectoryService);
    out.AppendShort(messageType);
}

GetDirOp::GetDirOp(ServerContext* context)
    : ServerRequestOp(context), mEntityRequest(new GetEntityRequest)
{
    mEntityRequest->mGetFlags = kDefaultGetFlags;
}

QORStatus GetDirOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendDirectoryHeader(out, kGetDirRequest);
    mEntityRequest->Pack(&out, 0);
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus GetDirOp::CheckResponse()
{
    const QORStatus status =
        mEntityRequest->ParseMultiEntityReply(mReply->data(), mReply->length());
    if (status == QS_ServerReq_InvalidReplyHeader)
        return InvalidReplyHeader();
    return status;
}

void GetDirOp::Reset()
{
    mEntityRequest->Reset();
}

GetMultiDirOp::GetMultiDirOp(ServerContext* context) : ServerRequestOp(context)
{
    // The end iterator of a std::list stays valid while queries are added, so until a request is
    // built or Reset runs the cursor points at no query.
    mCurrent = mRequests.end();
}

// The defaults are copied at the time of the call: changing them later leaves queries already
// added as they were.
void GetMultiDirOp::AddPath(const std::wstring& path)
{
    SmartPtr<GetEntityRequest> request(new GetEntityRequest);
    request->mPath = path;
    request->mGetFlags = mDefaultGetFlags;
    request->mDataTypes = mDefaultDataTypes;
    AddRequest(request.get());
}

// The list refers to the caller's own object, which is where its entities are found afterwards. It
// must not be null, since GetNextRequest calls Pack on it.
void GetMultiDirOp::AddRequest(GetEntityRequest* request)
{
    mRequests.push_back(SmartPtr<GetEntityRequest>(request));
}

QORStatus GetMultiDirOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendDirectoryHeader(out, kGetMultiDirRequest);
    out.AppendShort(0);
    out.AppendByte(static_cast<uint8_t>(mRequests.size()));
    for (const SmartPtr<GetEntityRequest>& request : mRequests)
        request->Pack(&out, 1);
    mRequest = out.ToByteBuffer();
    mCurrent = mRequests.begin();
    return QS_ServerReq_Recv;
}

QORStatus GetMultiDirOp::CheckResponse()
{
    // With no query due, a reply is an error if there were queries. If there were none, a scratch
    // query reads it for its status alone and the entities are dropped.
    if (mCurrent == mRequests.end()) {
        if (!mRequests.empty())
            return InvalidReplyHeader();
        GetEntityRequest scratch;
        const QORStatus status = scratch.ParseMultiEntityReply(mReply->data(), mReply->length());
        return status == QS_ServerReq_InvalidReplyHeader ? InvalidReplyHeader() : status;
    }
    const QORStatus status = (*mCurrent)->ParseMultiEntityReply(mReply->data(), mReply->length());
    // More of the same listing is to come, so the cursor stays on this query.
    if (status == QS_ServerReq_Recv)
        return QS_ServerReq_Recv;
    // A failed query does not stop the others. Of three queries, one failure ends in a partial
    // failure and three in a failure of all.
    if (status != QS_Success)
        ++mFailedCount;
    ++mCurrent;
    if (mCurrent != mRequests.end())
        return QS_ServerReq_Recv;
    if (mFailedCount == 0)
        return QS_Success;
    if (mFailedCount >= static_cast<int32_t>(mRequests.size()))
        return QS_DirServ_MultiGetFailedAllRequests;
    return QS_DirServ_MultiGetPartialFailure;
}

void GetMultiDirOp::Reset()
{
    // Each attempt counts its own failed queries: a retry on the next server does not report the
    // failures of the one before.
    mFailedCount = 0;
    for (const SmartPtr<GetEntityRequest>& request : mRequests)
        request->Reset();
    mCurrent = mRequests.begin();
}

} // namespace QORAPI
