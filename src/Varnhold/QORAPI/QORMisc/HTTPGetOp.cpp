#include "HTTPGetOp.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HTTPCache.h"
#include "HTTPDate.h"
#include "IPAddr.h"
#include "PlatFile.h"
#include "QORAPICore.h"
#include "QORFile.h"
#include "SocketOps.h"
#include "StringUtil.h"

namespace QORAPI {

namespace {

constexpr unsigned short kDefaultHTTPPort = 80;
constexpr size_t kMaxProxyLine = 499;

const char* const kHeaderNames[] = {"Content-Length", "Content-Type",      "Last-Modified",
                                    "Location",       "Transfer-Encoding", "Connection",
                                    "Date",           "Expires",           "ETag"};

enum HeaderKind
{
    Header_ContentLength,
    Header_ContentType,
    Header_LastModified,
    Header_Location,
    Header_TransferEncoding,
    Header_Connection,
    Header_Date,
    Header_Expires,
    Header_ETag,
    Header_Other,
};

// The first known name that the name begins, character for character without case.
HeaderKind FindHeader(const std::string& name)
{
    for (int i = 0; i < Header_Other; ++i) {
        const char* const known = kHeaderNames[i];
        if (name.size() > std::strlen(known))
            continue;
        bool same = true;
        for (size_t j = 0; j < name.size() && same; ++j)
            same = std::toupper(static_cast<unsigned char>(name[j])) ==
                   std::toupper(static_cast<unsigned char>(known[j]));
        if (same)
            return static_cast<HeaderKind>(i);
    }
    return Header_Other;
}

std::string LineText(const ConstSmartPtr<ByteBuffer>& bytes)
{
    if (!bytes || bytes->length() == 0)
        return std::string();
    // The line reader ends its line with a zero byte.
    const char* const text = reinterpret_cast<const char*>(bytes->data());
    return std::string(text, strnlen(text, static_cast<size_t>(bytes->length())));
}

bool IsSuccessCode(int32_t code)
{
    return code >= 200 && code <= 299;
}

bool IsLineStep(int32_t kind)
{
    return kind == HTTPGetOp::Track_StatusLine || kind == HTTPGetOp::Track_HeaderLine ||
           kind == HTTPGetOp::Track_ChunkLength || kind == HTTPGetOp::Track_ChunkEnd ||
           kind == HTTPGetOp::Track_Trailer;
}

std::string ProxyFilePath(const std::string& name)
{
    return QORAPICore::GetDefaultFileDirectory() + name;
}

} // namespace

std::string HTTPGetOp::mStaticProxyHost;
std::string HTTPGetOp::mProxyFileName = "_qorwebproxy.txt";
bool HTTPGetOp::mProxyFileRead = false;
CriticalSection HTTPGetOp::mProxyLock;

HTTPGetOp::HTTPGetOp(const std::string& host, const std::string& path) : mHost(host), mPath(path)
{
    ReadProxyHostFile(false);
}

HTTPGetOp::HTTPGetOp(const std::string& address)
{
    std::string rest = address;
    const size_t marker = rest.find("://");
    if (marker != std::string::npos)
        rest.erase(0, marker + 3);
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) {
        mHost = rest;
        mPath = "/";
    } else {
        mHost = rest.substr(0, slash);
        mPath = rest.substr(slash);
    }
    ReadProxyHostFile(false);
}

HTTPGetOp::~HTTPGetOp() = default;

void HTTPGetOp::SetProxy(const std::string& host, unsigned port)
{
    mProxy = host + ":" + std::to_string(port);
}

void HTTPGetOp::SetRecvChunkCompletion(AsyncOpCompletion* completion, uint32_t interval)
{
    mProgressCompletion = completion;
    mProgressInterval = interval;
}

SmartPtr<BlockingSocket> HTTPGetOp::GetSocket() const
{
    if (mSocket && mSocket->IsConnected())
        return mSocket;
    return SmartPtr<BlockingSocket>();
}

void HTTPGetOp::SetCache(HTTPCache* cache)
{
    mCache = cache;
}

int64_t HTTPGetOp::GetLastModifiedTime()
{
    if (mLastModified != 0)
        return mLastModified;
    if (mLocalFile.empty())
        return 0;
    QORFile file(mLocalFile);
    mLastModified = static_cast<int64_t>(file.GetModifyTime());
    return mLastModified;
}

bool HTTPGetOp::CheckStatus(QORStatus status)
{
    if (status != QS_Success)
        Finish(status);
    return status == QS_Success;
}

void HTTPGetOp::DoFinish()
{
    Finish(mStatusCode < 305 ? QS_Success : QS_HTTP_StatusError);
}

std::string HTTPGetOp::GetStaticProxyHost()
{
    ReadProxyHostFile(false);
    AutoCrit hold(mProxyLock);
    return mStaticProxyHost;
}

void HTTPGetOp::ReadProxyHostFile(bool force)
{
    AutoCrit hold(mProxyLock);
    if (!force && mProxyFileRead)
        return;
    mProxyFileRead = true;
    FILE* const file = PlatFOpen(ProxyFilePath(mProxyFileName).c_str(), "rb");
    if (file == nullptr)
        return;
    char line[kMaxProxyLine + 1] = {};
    const size_t got = std::fread(line, 1, kMaxProxyLine, file);
    std::fclose(file);
    std::string text(line, got);
    const size_t end = text.find('\n');
    if (end != std::string::npos)
        text.erase(end);
    mStaticProxyHost = text;
}

bool HTTPGetOp::WriteProxyHostFile(const std::string& host)
{
    AutoCrit hold(mProxyLock);
    mStaticProxyHost = host;
    const std::string path = ProxyFilePath(mProxyFileName);
    if (host.empty())
        return PlatDeleteFile(path.c_str()) != 0;
    FILE* const file = PlatFOpen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const std::string line = host + "\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    return std::fclose(file) == 0 && written;
}

void HTTPGetOp::SetProxyHostFileName(const std::string& name)
{
    AutoCrit hold(mProxyLock);
    mProxyFileName = name;
}

void HTTPGetOp::Reset()
{
    mDate = mExpires = mLastModified = mLocalFileTime = mLocalFileSize = 0;
    mContentLength = mChunkLength = 0;
    mContentLengthGiven = false;
    mStatusCode = 0;
    mContentType.clear();
    mBody = nullptr;
    mChunked = mFirstChunk = false;
    mServerCloses = mCloseRequested;
    mModified = true;
    mCacheEntry = nullptr;
    mChunkCollector.Reset();
    mRedirectHost.clear();
    mRedirectPath.clear();
    mBlockingSteps.clear();
}

void HTTPGetOp::RunHook()
{
    if (!mSocket)
        mSocket = new BlockingSocket(SocketType_TCP);
    if (mReceiveOnly) {
        RecvLine(Track_StatusLine);
        RunBlockingSteps();
        return;
    }
    const std::string proxy = GetStaticProxyHost();
    if (!proxy.empty())
        mProxy = proxy;
    Reset();
    if (mCache) {
        mCacheEntry = mCache->GetEntry(mHost + mPath);
        mLocalFile = mCacheEntry->GetPath();
        mETag = mCacheEntry->GetETag();
        if (mCacheEntry->IsValid() && HTTPCache::Now() < mCacheEntry->GetExpiry()) {
            mModified = false;
            Finish(QS_Success);
            return;
        }
    }
    DoConnect();
    RunBlockingSteps();
}

void HTTPGetOp::Issue(AsyncOp* child, TrackType kind)
{
    if (GetMode() == RunMode_Blocking) {
        mBlockingSteps.emplace_back(SmartPtr<AsyncOp>(child), kind);
        return;
    }
    Track(child, kind);
    if (kind == Track_Redirect)
        child->RunAsync();
    else
        mSocket->QueueOp(static_cast<SocketOp*>(child), -1);
}

void HTTPGetOp::RecvLine(TrackType kind)
{
    Issue(new RecvCRMsgOp(mSocket.get()), kind);
}

void HTTPGetOp::RunBlockingSteps()
{
    while (GetMode() == RunMode_Blocking && GetStatus() == QS_Pending && !mBlockingSteps.empty()) {
        const SmartPtr<AsyncOp> child = mBlockingSteps.front().first;
        const TrackType kind = mBlockingSteps.front().second;
        mBlockingSteps.pop_front();
        child->Run(RunMode_Blocking, TimeLeft());
        OnChild(child.get(), kind);
    }
    mBlockingSteps.clear();
}

void HTTPGetOp::CallbackHook(AsyncOp* child, int32_t kind)
{
    OnChild(child, kind);
}

void HTTPGetOp::OnChild(AsyncOp* child, int32_t kind)
{
    if (GetStatus() != QS_Pending)
        return;
    if (child->IsKilled() || child->GetStatus() == QS_Killed) {
        Kill(true);
        return;
    }
    QORStatus status = child->GetStatus();
    // A line past the line reader's limit, or a body past the memory limit, is a malformed
    // response.
    if ((IsLineStep(kind) || kind == Track_Content) && status == QS_RecvMsg_InvalidMessageLength)
        status = QS_HTTP_InvalidHeader;
    if (kind == Track_Redirect) {
        FinishRedirect(static_cast<HTTPGetOp*>(child));
        return;
    }
    if (!CheckStatus(status))
        return;
    switch (kind) {
    case Track_Connect: SendRequest(); break;
    case Track_StatusLine: {
        if (ExtractStatus(LineText(static_cast<RecvCRMsgOp*>(child)->GetBytes())))
            RecvLine(Track_HeaderLine);
        break;
    }
    case Track_HeaderLine: {
        const std::string line = LineText(static_cast<RecvCRMsgOp*>(child)->GetBytes());
        if (line.empty())
            DoneRecvHeader();
        else if (ExtractHeaderLine(line))
            RecvLine(Track_HeaderLine);
        break;
    }
    case Track_Content: DoneRecvContent(static_cast<RecvBytesOp*>(child)); break;
    case Track_ChunkLength:
        ExtractChunkLength(LineText(static_cast<RecvCRMsgOp*>(child)->GetBytes()));
        break;
    case Track_ChunkEnd: break;
    case Track_Trailer:
        if (LineText(static_cast<RecvCRMsgOp*>(child)->GetBytes()).empty())
            DoFinish();
        else
            RecvLine(Track_Trailer);
        break;
    case Track_Send:
        if (mSendOnly)
            Finish(QS_HTTP_SendSuccess);
        break;
    default: break;
    }
}

void HTTPGetOp::DoConnect()
{
    if (mSocket->IsConnected()) {
        SendRequest();
        return;
    }
    IPAddr address;
    if (!address.SetWithDefaultPort(mProxy.empty() ? mHost : mProxy, kDefaultHTTPPort)) {
        Finish(QS_InvalidAddress);
        return;
    }
    Issue(new ConnectOp(address, mSocket.get()), Track_Connect);
}

std::string HTTPGetOp::BuildRequest()
{
    std::string request = "GET ";
    if (!mProxy.empty())
        request += "http://" + mHost;
    request += mPath + " HTTP/1.1\r\n";
    request += "Host: " + mHost + "\r\n";
    request += mCloseRequested ? "Connection: close\r\n" : "Connection: Keep-Alive\r\n";
    if (!mLocalFile.empty()) {
        QORFile file(mLocalFile);
        if (file.Exists() && file.GetSize() != 0) {
            mLocalFileSize = static_cast<int64_t>(file.GetSize());
            mLocalFileTime = static_cast<int64_t>(file.GetModifyTime());
            if (mResume) {
                request +=
                    "If-Range: " + (mETag.empty() ? MakeInternetDateTime(mLocalFileTime) : mETag) +
                    "\r\n";
                request += "Range: bytes=" + std::to_string(mLocalFileSize) + "-\r\n";
            } else if (!mCacheEntry || mCacheEntry->IsValid()) {
                if (!mETag.empty())
                    request += "If-None-Match: " + mETag + "\r\n";
                request += "If-Modified-Since: " + MakeInternetDateTime(mLocalFileTime) + "\r\n";
            }
        }
    }
    request += "\r\n";
    return request;
}

void HTTPGetOp::SendRequest()
{
    const std::string request = BuildRequest();
    const ConstSmartPtr<ByteBuffer> bytes(new ByteBuffer(request.data(), request.size()));
    Issue(new SendBytesOp(bytes.get(), mSocket.get()), Track_Send);
    if (!mSendOnly)
        RecvLine(Track_StatusLine);
}

bool HTTPGetOp::ExtractStatus(const std::string& line)
{
    // The protocol word is passed over whatever its length; only the number after it is kept.
    size_t at = 0;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
        ++at;
    const size_t wordStart = at;
    while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at])))
        ++at;
    if (at == wordStart) {
        Finish(QS_HTTP_InvalidHeader);
        return false;
    }
    const char* const number = line.c_str() + at;
    char* end = nullptr;
    const long code = std::strtol(number, &end, 10);
    if (end == number || code < -2147483647L || code > 2147483647L) {
        Finish(QS_HTTP_InvalidHeader);
        return false;
    }
    mStatusCode = static_cast<int32_t>(code);
    if (mStatusCode > 304 && mCloseRequested) {
        mServerCloses = true;
        Finish(QS_HTTP_StatusError);
        return false;
    }
    return true;
}

bool HTTPGetOp::ExtractHeaderLine(const std::string& line)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return true;
    const HeaderKind kind = FindHeader(line.substr(0, colon));
    size_t valueStart = colon + 1;
    while (valueStart < line.size() && line[valueStart] == ' ')
        ++valueStart;
    std::string value = line.substr(valueStart);
    switch (kind) {
    case Header_ContentLength: {
        uint64_t length = 0;
        size_t i = 0;
        for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
            length = length * 10 + static_cast<uint64_t>(value[i] - '0');
            if (length > 0xFFFFFFFFull)
                break;
        }
        // A length the body's counter cannot hold, or one beyond what memory bodies may
        // take, is refused before anything is set aside for it.
        if (length > 0xFFFFFFFFull || (mLocalFile.empty() && length > kMaxMemoryBody)) {
            mServerCloses = true;
            Finish(QS_HTTP_InvalidHeader);
            return false;
        }
        mContentLength = static_cast<uint32_t>(length);
        mContentLengthGiven = true;
        break;
    }
    case Header_ContentType: mContentType = value; break;
    case Header_LastModified: mLastModified = ParseInternetDateTime(value.c_str()); break;
    case Header_Date: mDate = ParseInternetDateTime(value.c_str()); break;
    case Header_Expires: mExpires = ParseInternetDateTime(value.c_str()); break;
    case Header_Location: return ExtractRedirect(value);
    case Header_TransferEncoding:
        StringToUpperCaseInPlace(value);
        if (value.rfind("CHUNKED", 0) == 0)
            mChunked = mFirstChunk = true;
        break;
    case Header_Connection:
        StringToUpperCaseInPlace(value);
        if (value.rfind("CLOSE", 0) == 0)
            mServerCloses = true;
        break;
    case Header_ETag: {
        const size_t quote = value.size() > 1 ? value.find('"', 1) : std::string::npos;
        mETag = quote == std::string::npos ? std::string() : value.substr(0, quote + 1);
        break;
    }
    case Header_Other: break;
    }
    return true;
}

bool HTTPGetOp::ExtractRedirect(const std::string& value)
{
    const size_t marker = value.find("://");
    if (marker == std::string::npos) {
        mServerCloses = true;
        Finish(QS_HTTP_InvalidRedirect);
        return false;
    }
    const std::string rest = value.substr(marker + 3);
    const size_t slash = rest.find('/');
    mRedirectHost = rest.substr(0, slash);
    mRedirectPath = slash == std::string::npos ? std::string("/") : rest.substr(slash);
    return true;
}

void HTTPGetOp::DoneRecvHeader()
{
    if (mStatusCode == 301 || mStatusCode == 302 || mStatusCode == 303) {
        FollowRedirect();
        return;
    }
    // An interim answer or a choice of pages carries no body of the resource.
    if (mStatusCode < 200 || mStatusCode == 300) {
        mServerCloses = true;
        Finish(QS_HTTP_StatusError);
        return;
    }
    if (mCacheEntry) {
        if (mDate > 0 && mExpires > 0 && mDate < mExpires)
            mCacheEntry->SetExpiry(HTTPCache::Now() + (mExpires - mDate));
        if (!mETag.empty())
            mCacheEntry->SetETag(mETag);
    }
    if (mChunked)
        RecvChunkLength();
    else
        RecvContent();
}

void HTTPGetOp::RecvChunkLength()
{
    if (mFirstChunk)
        mContentLength = 0;
    else
        RecvLine(Track_ChunkEnd);
    RecvLine(Track_ChunkLength);
}

bool HTTPGetOp::ExtractChunkLength(const std::string& line)
{
    size_t at = 0;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
        ++at;
    uint64_t size = 0;
    size_t digits = 0;
    for (; at < line.size() && std::isxdigit(static_cast<unsigned char>(line[at])); ++at) {
        ++digits;
        const char c = line[at];
        size = size * 16 + static_cast<uint64_t>(std::isdigit(static_cast<unsigned char>(c))
                                                     ? c - '0'
                                                     : std::tolower(c) - 'a' + 10);
        if (size > 0xFFFFFFFFull)
            break;
    }
    const uint64_t total = static_cast<uint64_t>(mContentLength) + size;
    if (digits == 0 || total > 0xFFFFFFFFull || (mLocalFile.empty() && total > kMaxMemoryBody)) {
        mServerCloses = true;
        Finish(QS_HTTP_InvalidHeader);
        return false;
    }
    mContentLength = static_cast<uint32_t>(total);
    if (size > 0) {
        mChunkLength = static_cast<uint32_t>(size);
        RecvContent();
        return true;
    }
    if (IsSuccessCode(mStatusCode)) {
        if (mCacheEntry)
            mCacheEntry->SetValid(true);
        if (mLocalFile.empty())
            mBody = mChunkCollector.ToByteBuffer(true);
    }
    RecvLine(Track_Trailer);
    return true;
}

void HTTPGetOp::RecvContent()
{
    if (mStatusCode == 304) {
        mModified = false;
        Finish(QS_Success);
        return;
    }
    const bool success = IsSuccessCode(mStatusCode);
    if (!success && mServerCloses) {
        Finish(QS_HTTP_StatusError);
        return;
    }
    const uint64_t announced = mChunked ? mChunkLength : mContentLength;
    // An announced empty body: nothing to wait for on a kept-alive connection.
    if (!mChunked && mContentLengthGiven && announced == 0) {
        FinishEmptyBody();
        return;
    }
    const SmartPtr<RecvBytesOp> receive(
        new RecvBytesOp(static_cast<unsigned long>(announced), mSocket.get()));
    // A body up to the close is read into memory only up to the limit.
    if (mLocalFile.empty() || !success)
        receive->mMaxReceive = kMaxMemoryBody;
    if (!success) {
        receive->mDiscard = true;
    } else {
        if (mProgressCompletion)
            receive->SetProgressCompletion(mProgressCompletion.get(),
                                           static_cast<long>(mProgressInterval));
        if (mCacheEntry)
            mCacheEntry->SetValid(false);
        if (!mLocalFile.empty()) {
            const bool append = mStatusCode == 206 || (mChunked && !mFirstChunk);
            if (!append) {
                QORFile file(mLocalFile);
                const int64_t size = static_cast<int64_t>(file.GetSize());
                const int64_t time = static_cast<int64_t>(file.GetModifyTime());
                const int64_t apart =
                    time > mLastModified ? time - mLastModified : mLastModified - time;
                if (file.Exists() && size != 0 && size == static_cast<int64_t>(mContentLength) &&
                    apart <= 1 && mServerCloses) {
                    mModified = false;
                    DoFinish();
                    return;
                }
            }
            receive->mFilePath = mLocalFile;
            receive->mAppend = append;
            receive->mBinary = mBinaryMode;
            receive->mFileTime = mLastModified;
        }
    }
    Issue(receive.get(), Track_Content);
}

void HTTPGetOp::FinishEmptyBody()
{
    if (IsSuccessCode(mStatusCode)) {
        if (mLocalFile.empty()) {
            mBody = new ByteBuffer("", 0);
        } else if (mStatusCode != 206) {
            FILE* const file = PlatFOpen(mLocalFile.c_str(), mBinaryMode ? "wb" : "w");
            if (file == nullptr) {
                Finish(QS_FailedToOpenFile);
                return;
            }
            std::fclose(file);
            if (mLastModified != 0)
                PlatPathSetWriteTime(mLocalFile.c_str(), mLastModified);
        }
        if (mCacheEntry)
            mCacheEntry->SetValid(true);
    }
    DoFinish();
}

void HTTPGetOp::DoneRecvContent(RecvBytesOp* receive)
{
    const bool wasChunk = mChunked;
    mFirstChunk = false;
    if (mLocalFile.empty() && IsSuccessCode(mStatusCode)) {
        const ConstSmartPtr<ByteBuffer>& bytes = receive->GetBytes();
        if (wasChunk) {
            if (bytes)
                mChunkCollector.AppendBytes(bytes->data(), bytes->length());
        } else {
            if (bytes && bytes->length() > kMaxMemoryBody) {
                mServerCloses = true;
                Finish(QS_HTTP_InvalidHeader);
                return;
            }
            mBody = bytes;
        }
    }
    if (wasChunk) {
        RecvChunkLength();
        return;
    }
    if (IsSuccessCode(mStatusCode) && mCacheEntry)
        mCacheEntry->SetValid(true);
    DoFinish();
}

void HTTPGetOp::FollowRedirect()
{
    GetTracker().KillAll();
    mBlockingSteps.clear();
    if (mSocket) {
        mSocket->Kill();
        mSocket = nullptr;
    }
    if (mRedirectCount >= 6) {
        Finish(QS_HTTP_TooManyRedirects);
        return;
    }
    if (!mFollowRedirects) {
        Finish(QS_HTTP_Redirected);
        return;
    }
    const SmartPtr<HTTPGetOp> next(new HTTPGetOp(mRedirectHost, mRedirectPath));
    next->mBinaryMode = mBinaryMode;
    next->mLocalFile = mLocalFile;
    next->mCache = mCache;
    next->mProgressCompletion = mProgressCompletion;
    next->mProgressInterval = mProgressInterval;
    next->mRedirectCount = mRedirectCount + 1;
    if (GetMode() == RunMode_Blocking) {
        next->Run(RunMode_Blocking, TimeLeft());
        FinishRedirect(next.get());
        return;
    }
    Issue(next.get(), Track_Redirect);
}

void HTTPGetOp::FinishRedirect(HTTPGetOp* next)
{
    mLastModified = next->mLastModified;
    mContentType = next->mContentType;
    mContentLength = next->mContentLength;
    mBody = next->mBody;
    mLocalFile = next->mLocalFile;
    mStatusCode = next->mStatusCode;
    mModified = next->mModified;
    mRedirectCount = next->mRedirectCount;
    if (!next->mRedirectHost.empty())
        mRedirectHost = next->mRedirectHost;
    if (!next->mRedirectPath.empty())
        mRedirectPath = next->mRedirectPath;
    Finish(next->GetStatus());
}

void HTTPGetOp::CleanupHook()
{
    AsyncOpWithTracker::CleanupHook();
    mBlockingSteps.clear();
    const QORStatus status = GetStatus();
    // A response left half read cannot be followed by another on the same connection.
    const bool unfinished = status != QS_Success && status != QS_HTTP_SendSuccess;
    if (mSocket &&
        ((mServerCloses && !mSendOnly) || unfinished ||
         (mSocket->GetLastError() != QS_None && mSocket->GetLastError() != QS_Success))) {
        mSocket->Close();
        mSocket = nullptr;
    }
    if (!mSendOnly && mCache && mCacheEntry)
        mCache->UpdateEntry(mCacheEntry.get());
}

} // namespace QORAPI
