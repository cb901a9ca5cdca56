/*
 * Builds the directory query messages and reads their replies into DirEntity results. Each
 * GetNextRequest writes its fields into a WriteBuffer in message order, then checks that they fit
 * their length fields, and sets mRequest only when they do. CheckResponse parses mReply, and Reset
 * drops the results of an earlier attempt. GetAliasDirOp replaces only the request and leaves
 * reading and resetting to GetMultiDirOp, with which it shares mRequests and mCurrent.
 */
#include "DirQueryOps.h"

#include "DirEntityOps.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

constexpr uint16_t kGetService = 105;
constexpr uint16_t kFindDirs = 107;
constexpr uint16_t kFindServices = 109;
constexpr uint16_t kGetAliasDir = 114;

// The limits follow the message: a 16-bit count, and one length byte for each type. A type of 255
// bytes passes, one of 256 does not.
bool TypesFit(const std::set<std::string>& types)
{
    if (types.size() > 0xFFFF)
        return false;
    for (const std::string& type : types)
        if (type.size() > 0xFF)
            return false;
    return true;
}

// The data types to return: a count, then each type; false when they do not fit.
bool AppendTypes(WriteBuffer& out, const std::set<std::string>& types)
{
    // The cast wraps for a set that is too large, 65536 types giving a count of 0, so callers must
    // drop the buffer when this returns false.
    out.AppendShort(static_cast<uint16_t>(types.size()));
    for (const std::string& type : types)
        out.AppendString(type, 1);
    return TypesFit(types);
}

} // namespace

FindEntityOp::FindEntityOp(ServerContext* context, bool service)
    : ServerRequestOp(context), mService(service)
{}

FindEntityOp::FindEntityOp(const IPAddr& address, bool service)
    : ServerRequestOp(address), mService(service)
{}

QORStatus FindEntityOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendDirectoryHeader(out, mService ? kFindServices : kFindDirs);
    out.AppendLong(mGetFlags);
    out.AppendByte(mMatchMode);
    out.AppendByte(mFindFlags);
    out.AppendShort(0);
    out.AppendWString(mPath, 2);
    out.AppendWString(mName, 2);
    // Only a service search carries the address; a directory search goes straight on to the
    // display name.
    if (mService)
        out.AppendBuffer(mNetAddress, 1);
    out.AppendWString(mDisplayName, 2);
    AppendDirDataObjects(out, mDataObjects);
    const bool typesFit = AppendTypes(out, mDataTypes);
    const bool fits = typesFit && DirWideFits(mPath) && DirWideFits(mName) &&
                      DirWideFits(mDisplayName) && DirBufferLength(mNetAddress) <= 0xFF &&
                      DirDataObjectsFit(mDataObjects);
    if (!fits)
        return QS_InvalidMessage;
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus FindEntityOp::CheckResponse()
{
    QORStatus status;
    // A directory search is read as a multiple-entity reply whatever the flags; a service search
    // only with kFindMultiple.
    if (!mService || (mFindFlags & kFindMultiple) != 0) {
        status = DirEntityReplyParser::ParseMultiEntityReply(mReply->data(), mReply->length(),
                                                             mResults, nullptr);
        if (status == QS_Success && mService && !mResults.empty())
            mResult = mResults.front();
    } else {
        status =
            DirEntityReplyParser::ParseSingleEntityReply(mReply->data(), mReply->length(), mResult);
        // The single entity goes into the list as well, so callers can read mResults after either
        // kind of reply.
        if (status == QS_Success)
            mResults.push_back(mResult);
    }
    return status == QS_ServerReq_InvalidReplyHeader ? InvalidReplyHeader() : status;
}

void FindEntityOp::Reset()
{
    // Without this a retry would append its entity to the list left by the attempt before.
    mResult = nullptr;
    mResults.clear();
}

GetServiceOp::GetServiceOp(ServerContext* context) : ServerRequestOp(context) {}

GetServiceOp::GetServiceOp(const IPAddr& address) : ServerRequestOp(address) {}

QORStatus GetServiceOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendDirectoryHeader(out, kGetService);
    out.AppendLong(mGetFlags);
    out.AppendWString(mPath, 2);
    out.AppendWString(mName, 2);
    out.AppendBuffer(mNetAddress, 1);
    const bool typesFit = AppendTypes(out, mDataTypes);
    if (!typesFit || !DirWideFits(mPath) || !DirWideFits(mName) ||
        DirBufferLength(mNetAddress) > 0xFF)
        return QS_InvalidMessage;
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus GetServiceOp::CheckResponse()
{
    const QORStatus status =
        DirEntityReplyParser::ParseSingleEntityReply(mReply->data(), mReply->length(), mResult);
    return status == QS_ServerReq_InvalidReplyHeader ? InvalidReplyHeader() : status;
}

void GetServiceOp::Reset()
{
    mResult = nullptr;
}

GetAliasDirOp::GetAliasDirOp(ServerContext* context) : GetMultiDirOp(context) {}

// The base class takes only a context, so the address is set once it is built.
GetAliasDirOp::GetAliasDirOp(const IPAddr& address) : GetMultiDirOp(nullptr)
{
    SetAddr(address);
}

QORStatus GetAliasDirOp::GetNextRequest()
{
    // The request count is one byte: more requests than it holds would be answered in part only.
    bool fits = mRequests.size() <= 0xFF && mAlias.size() <= 0xFFFF;
    WriteBuffer out(mLengthFieldSize);
    AppendDirectoryHeader(out, kGetAliasDir);
    out.AppendShort(0);
    out.AppendString(mAlias, 2);
    out.AppendByte(static_cast<uint8_t>(mRequests.size()));
    for (const SmartPtr<GetEntityRequest>& request : mRequests) {
        fits = fits && DirWideFits(request->mPath) && TypesFit(request->mDataTypes);
        request->Pack(&out, 1);
    }
    if (!fits)
        return QS_InvalidMessage;
    mRequest = out.ToByteBuffer();
    // GetMultiDirOp::CheckResponse gives each reply to the query at mCurrent, so the cursor has to
    // start at the first query packed.
    mCurrent = mRequests.begin();
    return QS_ServerReq_Recv;
}

} // namespace QORAPI
