// One kind of service document (message of the day, terms of use or adverts) fetched from the
// document server in two variants, the system's (common to all products of the service) and the
// game's, each straight into a stored file of the library's default file folder. The text in the
// user's language is asked for first; a server without it gets one more request for the default
// text. A variant that fails keeps its stored copy, which GetDocument still returns.
#pragma once

#include <cstdint>
#include <string>

#include "AsyncOpTracker.h"
#include "ByteBuffer.h"
#include "CriticalSection.h"
#include "HTTPSession.h"

namespace QORAPI {

class HTTPGetOp;

enum HTTPDocType : int32_t
{
    HTTPDoc_MOTD = 0,
    HTTPDoc_TermsOfUse = 1,
    HTTPDoc_Adverts = 2,
};

enum HTTPDocOwner : int32_t
{
    HTTPDocOwner_System = 0,
    HTTPDocOwner_Game = 1,
};

class GetHTTPDocumentOp : public AsyncOpWithTracker
{
public:
    GetHTTPDocumentOp(const std::string& productDirectory, HTTPDocType type);

    void SetDocType(HTTPDocType type);
    HTTPDocType GetDocType() const { return mDocType; }
    // The stored document with a trailing zero byte; the flag character of a message of the day
    // is left out unless it is "<". The empty text when there is no stored copy.
    ConstSmartPtr<ByteBuffer> GetDocument(HTTPDocOwner owner) const;
    const std::string& GetStoredPath(HTTPDocOwner owner) const { return mStoredPath[owner]; }

    // The document server, "host" or "host:port" (plain HTTP): by default the loopback lobby
    // server's HTTP service at its configured port.
    static void SetDocumentHost(const std::string& host);
    static std::string GetDocumentHost();
    static constexpr const char* kDefaultDocumentHost = "127.0.0.1:27980";

    std::string mProductDirectory;
    // Empty or "en" (in any case): the default texts.
    std::string mLanguage;
    SmartPtr<HTTPSession> mSession;

    bool mModified[2] = {false, false};
    bool mUnlocalisedTried[2] = {false, false};
    QORStatus mOwnerStatus[2] = {QS_None, QS_None};
    int32_t mHTTPStatus[2] = {0, 0};
    int64_t mLastModified[2] = {0, 0};

protected:
    void RunHook() override;
    void CallbackHook(AsyncOp* child, int32_t owner) override;

private:
    void TryHTTPOp(HTTPDocOwner owner, bool unlocalised);
    void OpFinished(HTTPGetOp* op, HTTPDocOwner owner);
    void DoFinish();
    // Looks once per process for the per-type path file; its content is not used.
    static void CheckHostAndPath(HTTPDocType type);

    HTTPDocType mDocType = HTTPDoc_MOTD;
    std::string mStoredPath[2];

    static std::string mDocumentHost;
    static bool mCheckedHostAndPath;
    static CriticalSection mHostLock;
};

// The lobby's message of the day: the document op of type 0.
class GetMOTDOp : public GetHTTPDocumentOp
{
public:
    explicit GetMOTDOp(const std::string& productDirectory)
        : GetHTTPDocumentOp(productDirectory, HTTPDoc_MOTD)
    {}
};

} // namespace QORAPI
