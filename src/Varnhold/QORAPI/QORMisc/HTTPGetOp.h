// One resource fetched with an HTTP/1.1 GET request over one TCP connection, directly or through
// a proxy, into memory or into a local file: bodies with a length, chunked or up to the close,
// range requests that resume a file, conditional requests from a file's time and an entity tag,
// 301, 302 and 303 redirects (at most six in a row), and the cache. Blocking, it runs each step
// on the caller's thread; asynchronously, each step is a socket operation queued on its socket
// and tracked as a child.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "AsyncOpTracker.h"
#include "BlockingSocket.h"
#include "ByteBuffer.h"
#include "CriticalSection.h"
#include "WriteBuffer.h"

namespace QORAPI {

class HTTPCache;
class HTTPCacheEntry;
class RecvBytesOp;

class HTTPGetOp : public AsyncOpWithTracker
{
public:
    enum TrackType : int32_t
    {
        Track_Connect = 1,
        Track_StatusLine = 2,
        Track_HeaderLine = 3,
        Track_Content = 4,
        Track_Redirect = 5,
        Track_ChunkLength = 6,
        Track_ChunkEnd = 7,
        Track_Trailer = 8,
        Track_Send = 9,
    };

    // Bodies kept in memory stop here, and a length above it is refused, with
    // QS_HTTP_InvalidHeader: a server's announced length never sizes memory on its own.
    static constexpr uint64_t kMaxMemoryBody = 16u * 1024 * 1024;

    HTTPGetOp(const std::string& host, const std::string& path);
    // "scheme://host/path": everything up to the first "://" is dropped.
    explicit HTTPGetOp(const std::string& address);
    ~HTTPGetOp() override;

    void SetProxy(const std::string& proxy) { mProxy = proxy; }
    void SetProxy(const std::string& host, unsigned port);
    void SetRecvChunkCompletion(AsyncOpCompletion* completion, uint32_t interval);
    void SetSocket(BlockingSocket* socket) { mSocket = socket; }
    // The socket while it is open and connected, else null.
    SmartPtr<BlockingSocket> GetSocket() const;
    void SetCache(HTTPCache* cache);
    int64_t GetLastModifiedTime();

    // Finishes with a status other than 0; true for 0.
    bool CheckStatus(QORStatus status);
    void DoFinish();

    // The process-wide proxy: the first line of the proxy file of the default file folder.
    static std::string GetStaticProxyHost();
    static void ReadProxyHostFile(bool force);
    static bool WriteProxyHostFile(const std::string& host);
    static void SetProxyHostFileName(const std::string& name);

    // Request settings.
    SmartPtr<HTTPCache> mCache;
    std::string mHost;
    std::string mPath;
    std::string mLocalFile;
    bool mBinaryMode = true;
    bool mCloseRequested = true;
    bool mResume = true;
    std::string mProxy;
    bool mSendOnly = false;
    bool mReceiveOnly = false;
    bool mFollowRedirects = true;
    int32_t mRedirectCount = 0;

    // Response.
    SmartPtr<HTTPCacheEntry> mCacheEntry;
    bool mChunked = false;
    bool mFirstChunk = false;
    bool mServerCloses = true;
    std::string mRedirectHost;
    std::string mRedirectPath;
    int64_t mDate = 0;
    int64_t mExpires = 0;
    int64_t mLastModified = 0;
    int64_t mLocalFileTime = 0;
    int64_t mLocalFileSize = 0;
    std::string mETag;
    std::string mContentType;
    uint32_t mContentLength = 0;
    // A "Content-Length" header came (0 then means an empty body, not one up to the close).
    bool mContentLengthGiven = false;
    uint32_t mChunkLength = 0;
    ConstSmartPtr<ByteBuffer> mBody;
    int32_t mStatusCode = 0;
    bool mModified = true;

protected:
    void RunHook() override;
    void CleanupHook() override;
    void CallbackHook(AsyncOp* child, int32_t kind) override;

private:
    void Reset();
    // Queues a step: on the socket (asynchronous) or for the blocking loop.
    void Issue(AsyncOp* child, TrackType kind);
    void RecvLine(TrackType kind);
    void RunBlockingSteps();
    void OnChild(AsyncOp* child, int32_t kind);

    void DoConnect();
    void SendRequest();
    std::string BuildRequest();
    bool ExtractStatus(const std::string& line);
    bool ExtractHeaderLine(const std::string& line);
    bool ExtractRedirect(const std::string& value);
    bool ExtractChunkLength(const std::string& line);
    void DoneRecvHeader();
    void RecvChunkLength();
    void RecvContent();
    void DoneRecvContent(RecvBytesOp* receive);
    void FollowRedirect();
    void FinishRedirect(HTTPGetOp* next);
    void FinishEmptyBody();

    SmartPtr<BlockingSocket> mSocket;
    WriteBuffer mChunkCollector;
    SmartPtr<AsyncOpCompletion> mProgressCompletion;
    uint32_t mProgressInterval = 0;
    std::deque<std::pair<SmartPtr<AsyncOp>, TrackType>> mBlockingSteps;

    static std::string mStaticProxyHost;
    static std::string mProxyFileName;
    static bool mProxyFileRead;
    static CriticalSection mProxyLock;
};

} // namespace QORAPI
