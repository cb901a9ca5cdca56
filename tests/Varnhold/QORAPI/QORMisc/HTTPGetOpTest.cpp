/*
 * Runs HTTP GET operations against the local test server and checks the status, header values,
 * bodies and files they leave behind. The fixture's Run drives an op either blocking or by pumping
 * the core, and the suite is instantiated for both modes, so the two paths must give the same
 * results. A body goes to memory in mBody or to a local file, and for a file the size, time and
 * tag already known shape the request. Tables of cases cover response forms, header rules and
 * status lines, with exact answers handed to the server as hex in the path.
 */
#include "HTTPGetOp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "HTTPCache.h"
#include "HTTPTestServer.h"
#include "QORCommon/QORTestFolder.h"
#include "QORCommon/QORTestSupport.h"
#include "QORSocket/QORSocketTestSupport.h"
#include "VHTestPaths.h"

using QORAPI::HTTPGetOp;
using QORAPI::QORStatus;
using QORAPI::SmartPtr;

namespace {

std::string Documents()
{
    return std::string(VH_SOURCE_DIR) + "/tools/vhlobbyserver/documents";
}

// Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened reads
// as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Whole seconds, or -1 when the file cannot be examined. HTTP dates have no finer part, so this
// can be compared directly with mLastModified.
int64_t FileTime(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : -1;
}

// The letters a to z over and over, the same body the server sends for /test/length: 5 gives
// "abcde", and the character at index 26 is "a" again.
std::string Pattern(size_t count)
{
    std::string text(count, 'a');
    for (size_t i = 0; i < count; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// Each test gets its own core and folder. The core is declared first, so it is destroyed after the
// folder and the host name.
class HTTPGetOpTest : public ::testing::TestWithParam<QORAPI::AsyncRunMode>
{
protected:
    // Runs the op in the test's mode to its end.
    QORStatus Run(HTTPGetOp* op)
    {
        if (GetParam() == QORAPI::RunMode_Blocking)
            return op->Run(QORAPI::RunMode_Blocking, QORTest::kLongWaitMs);
        // RunAsync only starts the op; its work is done while the core is pumped. If the pumping
        // gives up first, the expectation fails and the status returned is still QS_Pending, so
        // the caller's own check fails too.
        op->RunAsync(QORTest::kLongWaitMs);
        EXPECT_TRUE(QORTest::PumpUntil(mThreadless.mCore,
                                       [&] { return op->GetStatus() != QORAPI::QS_Pending; }));
        return op->GetStatus();
    }
    SmartPtr<HTTPGetOp> Get(const std::string& path) { return new HTTPGetOp(mHost, path); }
    std::string Body(const HTTPGetOp& op) const { return QORTest::Text(op.mBody); }

    QORTest::ThreadlessCore mThreadless;
    QORTest::TestFolder mFolder;
    const std::string mHost = QORTest::HTTPTestHost();
};

// The expected code is that of the last answer read, and 0 if no status line was completed. An
// error status can still carry a code: a redirect that is refused leaves 302.
struct ResponseCase
{
    const char* mPath;
    QORStatus mStatus;
    int32_t mStatusCode;
    const char* mBody;
};

// The number in /test/redirect counts down by one with each step, so 6 needs six redirects and
// reaches "end", while 7 needs one more than the op follows and stops with the 302 of that last
// answer. A 100 answer is taken as the final one and ends as a status error, whereas 204 is a
// success with an empty body.
const ResponseCase kResponseCases[] = {
    {"/test/length/5", QORAPI::QS_Success, 200, "abcde"},
    {"/test/length/0", QORAPI::QS_Success, 200, ""},
    {"/test/chunked", QORAPI::QS_Success, 200, "hello"},
    {"/test/close/7", QORAPI::QS_Success, 200, "abcdefg"},
    {"/test/status/404", QORAPI::QS_HTTP_StatusError, 404, ""},
    {"/test/status/500", QORAPI::QS_HTTP_StatusError, 500, ""},
    {"/test/redirect/6", QORAPI::QS_Success, 200, "end"},
    {"/test/redirect/7", QORAPI::QS_HTTP_TooManyRedirects, 302, ""},
    {"/test/relative", QORAPI::QS_HTTP_InvalidRedirect, 302, ""},
    {"/test/moved", QORAPI::QS_Success, 200, "abc"},
    {"/test/seeother", QORAPI::QS_Success, 200, "abc"},
    {"/test/continue", QORAPI::QS_HTTP_StatusError, 100, ""},
    {"/test/status/300", QORAPI::QS_HTTP_StatusError, 300, ""},
    {"/test/status/204", QORAPI::QS_Success, 204, ""},
    {"/test/absurd", QORAPI::QS_HTTP_InvalidHeader, 200, ""},
    {"/test/longline", QORAPI::QS_HTTP_InvalidHeader, 200, ""},
    // The server closes inside a line that never ends in CR-LF.
    {"/test/nocrlf", QORAPI::QS_AsyncSocket_Shutdown, 0, ""},
};

TEST_P(HTTPGetOpTest, ReadsEveryResponseForm)
{
    for (const ResponseCase& c : kResponseCases) {
        SCOPED_TRACE(c.mPath);
        const SmartPtr<HTTPGetOp> op = Get(c.mPath);
        EXPECT_EQ(Run(op.get()), c.mStatus);
        EXPECT_EQ(op->mStatusCode, c.mStatusCode);
        EXPECT_EQ(Body(*op), c.mBody);
    }
}

TEST_P(HTTPGetOpTest, ChunkedBodyCountsItsLength)
{
    const SmartPtr<HTTPGetOp> op = Get("/test/chunked");
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    // For a chunked answer the length is the sum of the chunk data, here the 5 bytes of "hello",
    // without the chunk framing.
    EXPECT_EQ(op->mContentLength, 5u);
    EXPECT_TRUE(op->mChunked);
}

TEST_P(HTTPGetOpTest, RedirectChainCountsItsSteps)
{
    const SmartPtr<HTTPGetOp> op = Get("/test/redirect/3");
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    EXPECT_EQ(op->mRedirectCount, 3);
    const SmartPtr<HTTPGetOp> unfollowed = Get("/test/redirect/3");
    // With following switched off, the op ends at the first redirect with a status of its own. The
    // target is already split into host and path, so the caller can go on by itself: from 3 the
    // next path is /test/redirect/2.
    unfollowed->mFollowRedirects = false;
    EXPECT_EQ(Run(unfollowed.get()), QORAPI::QS_HTTP_Redirected);
    EXPECT_EQ(unfollowed->mRedirectHost, mHost);
    EXPECT_EQ(unfollowed->mRedirectPath, "/test/redirect/2");
}

TEST_P(HTTPGetOpTest, MemoryBodiesStopAtTheLimit)
{
    // One byte past the limit is enough to be refused, whether the length or the close form is
    // asked for. No partial body is left on the op.
    const std::string over = std::to_string(HTTPGetOp::kMaxMemoryBody + 1);
    for (const std::string& path : {"/test/length/" + over, "/test/close/" + over}) {
        SCOPED_TRACE(path);
        const SmartPtr<HTTPGetOp> op = Get(path);
        EXPECT_EQ(Run(op.get()), QORAPI::QS_HTTP_InvalidHeader);
        EXPECT_FALSE(op->mBody);
    }
}

TEST_P(HTTPGetOpTest, ProxyRequestNamesTheHost)
{
    // Names under .invalid never resolve, so the request can only succeed if the op connects to
    // the proxy. The echo shows the full URL in the request line and the target, not the proxy, in
    // the Host line.
    const SmartPtr<HTTPGetOp> op(new HTTPGetOp("docs.invalid:8080", "/test/echo"));
    op->SetProxy("127.0.0.1", QORTest::HTTPTestPort());
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    EXPECT_EQ(Body(*op), "GET http://docs.invalid:8080/test/echo HTTP/1.1\r\n"
                         "Host: docs.invalid:8080\r\n"
                         "Connection: close\r\n\r\n");
}

TEST_P(HTTPGetOpTest, DownloadsToAFileWithTheServersTime)
{
    const std::string served = Documents() + "/motd/sys/motd.txt";
    const SmartPtr<HTTPGetOp> op = Get("/motd/sys/motd.txt");
    op->mLocalFile = mFolder.Game("motd.txt");
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    EXPECT_TRUE(op->mModified);
    EXPECT_FALSE(op->mBody);
    EXPECT_EQ(ReadFile(mFolder.Native("motd.txt")), ReadFile(served));
    EXPECT_EQ(op->mLastModified, FileTime(served));
    EXPECT_EQ(FileTime(mFolder.Native("motd.txt")), FileTime(served));
    EXPECT_EQ(op->mContentType, "text/plain");
    EXPECT_FALSE(op->mETag.empty());

    // The same copy again: 304, and the file and its time stay as they are.
    const std::string local = mFolder.Native("motd.txt");
    // Five seconds later than the served file: still current for If-Modified-Since, yet different
    // from the server's time, so a file that was rewritten or stamped again would be noticed.
    struct utimbuf times = {FileTime(served) + 5, FileTime(served) + 5};
    ASSERT_EQ(::utime(local.c_str(), &times), 0);
    const SmartPtr<HTTPGetOp> again = Get("/motd/sys/motd.txt");
    again->mLocalFile = mFolder.Game("motd.txt");
    // With resuming on, an existing file would lead to a Range request. Switched off, the op asks
    // conditionally, and the 304 counts as a success with mModified false.
    again->mResume = false;
    ASSERT_EQ(Run(again.get()), QORAPI::QS_Success);
    EXPECT_EQ(again->mStatusCode, 304);
    EXPECT_FALSE(again->mModified);
    EXPECT_EQ(FileTime(local), FileTime(served) + 5);
    EXPECT_EQ(ReadFile(local), ReadFile(served));
}

TEST_P(HTTPGetOpTest, ResumesAPartialFile)
{
    const std::string served = ReadFile(Documents() + "/motd/sys/tou.txt");
    const std::string local = mFolder.Native("tou.txt");
    // The temporary stream is closed at the end of this statement, so the ten bytes are on disk
    // before the op looks at the file.
    std::ofstream(local, std::ios::binary) << served.substr(0, 10);
    const SmartPtr<HTTPGetOp> op = Get("/motd/sys/tou.txt");
    op->mLocalFile = mFolder.Game("tou.txt");
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    EXPECT_EQ(op->mStatusCode, 206);
    // This is the size found before the download, the offset from which the rest was asked for.
    // The file itself has grown to full length by now.
    EXPECT_EQ(op->mLocalFileSize, 10);
    EXPECT_EQ(ReadFile(local), served);
}

TEST_P(HTTPGetOpTest, ReportsProgress)
{
    struct Counter : QORAPI::AsyncOpCompletion
    {
        void Complete(SmartPtr<QORAPI::AsyncOp>) override { ++mCalls; }
        int mCalls = 0;
    };
    const SmartPtr<Counter> counter(new Counter);
    const SmartPtr<HTTPGetOp> op = Get("/test/length/300000");
    op->SetRecvChunkCompletion(counter.get(), 50000);
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    // In async mode the progress completion is delivered through the core and may still be queued
    // when the op has ended, so one more pump lets it arrive before the count is read.
    if (GetParam() == QORAPI::RunMode_Async)
        mThreadless.mCore.Pump(0, 0);
    // One call per 50000 bytes gives at most 300000 / 50000 = 6. Data that arrives in larger
    // portions may be reported in fewer calls, so only the bounds are fixed.
    EXPECT_GE(counter->mCalls, 1);
    EXPECT_LE(counter->mCalls, 6);
    EXPECT_EQ(Body(*op), Pattern(300000));
}

TEST_P(HTTPGetOpTest, AFreshCacheEntryAnswersWithoutAsking)
{
    const SmartPtr<QORAPI::HTTPCache> cache(new QORAPI::HTTPCache(mFolder.Game("cache"), false));
    const SmartPtr<HTTPGetOp> first = Get("/motd/varnhold/advert.gif");
    first->SetCache(cache.get());
    ASSERT_EQ(Run(first.get()), QORAPI::QS_Success);
    ASSERT_TRUE(first->mCacheEntry);
    EXPECT_TRUE(first->mCacheEntry->IsValid());
    EXPECT_GT(first->mCacheEntry->GetExpiry(), 0);
    EXPECT_EQ(ReadFile(mFolder.Native("cache/000001.gif")),
              ReadFile(Documents() + "/motd/varnhold/advert.gif"));

    const SmartPtr<HTTPGetOp> second = Get("/motd/varnhold/advert.gif");
    second->SetCache(cache.get());
    ASSERT_EQ(Run(second.get()), QORAPI::QS_Success);
    EXPECT_FALSE(second->mModified);
    // A code of 0 means that no answer was read at all: the entry had not expired, so the op
    // succeeded from the cache alone. A check with the server would have left 304 or 200 here.
    EXPECT_EQ(second->mStatusCode, 0);
}

// The TEST_P cases further down run in both modes as well, because gtest combines tests and values
// when the program starts, not at this point in the source.
INSTANTIATE_TEST_SUITE_P(Modes, HTTPGetOpTest,
                         ::testing::Values(QORAPI::RunMode_Blocking, QORAPI::RunMode_Async),
                         [](const ::testing::TestParamInfo<QORAPI::AsyncRunMode>& info) {
                             return info.param == QORAPI::RunMode_Blocking ? "Blocking" : "Async";
                         });

} // namespace

namespace {

// Two lowercase digits per byte, so that CR, LF, spaces and quotes can travel inside a request
// path: "\r\n" becomes "0d0a". The casts matter where char is signed, since a negative value would
// give an index outside kDigits.
std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += kDigits[static_cast<uint8_t>(c) >> 4];
        out += kDigits[static_cast<uint8_t>(c) & 15];
    }
    return out;
}

// Answers given byte for byte to the server, for the header rules its own answers do not reach.
struct HeaderCase
{
    const char* mName;
    const char* mHeaders;
    uint32_t mContentLength;
    const char* mETag;
    const char* mContentType;
};

// A header name may be shortened but not lengthened: "Content-L: 3" sets the length to 3, while
// "Content-Lengths: 3" is passed over and the next line's 2 counts. A tag is taken with its quotes
// and without what follows them; a tag without quotes is dropped. A line without a colon is
// skipped and does not fail the answer.
const HeaderCase kHeaderCases[] = {
    {"shortened name", "Content-L: 3\r\n", 3, "", ""},
    {"longer name ignored", "Content-Lengths: 3\r\nContent-Length: 2\r\n", 2, "", ""},
    {"case of names", "content-length: 1\r\ncontent-type: text/x\r\n", 1, "", "text/x"},
    {"quoted tag", "Content-Length: 0\r\nETag: \"v1\" junk\r\n", 0, "\"v1\"", ""},
    {"unquoted tag", "Content-Length: 0\r\nETag: v3\r\n", 0, "", ""},
    {"line without colon", "Content-Length: 0\r\njunk line\r\n", 0, "", ""},
    {"spaces before value", "Content-Length:      4\r\n", 4, "", ""},
};

} // namespace

TEST_P(HTTPGetOpTest, HeaderNamesAndValuesFollowTheRules)
{
    for (const HeaderCase& c : kHeaderCases) {
        SCOPED_TRACE(c.mName);
        // The body must have exactly the length the op is to work out, so a misread length shows
        // in the body comparison as well.
        const std::string body(c.mContentLength, 'z');
        const SmartPtr<HTTPGetOp> op = Get(
            "/test/reply/" + Hex(std::string("HTTP/1.1 200 OK\r\n") + c.mHeaders + "\r\n" + body));
        ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
        EXPECT_EQ(op->mContentLength, c.mContentLength);
        EXPECT_EQ(op->mETag, c.mETag);
        EXPECT_EQ(op->mContentType, c.mContentType);
        EXPECT_EQ(Body(*op), body);
    }
}

// The first word is not checked, so "X 200" is as good as "HTTP/1.1 200". What counts is a number
// after it; without one the op ends with an invalid header and the code stays 0.
TEST_P(HTTPGetOpTest, StatusLinesNeedAWordAndANumber)
{
    const std::string longWord(3000, 'H');
    const struct
    {
        std::string mLine;
        QORStatus mStatus;
        int32_t mCode;
    } cases[] = {
        {"HTTP/1.1 200 OK", QORAPI::QS_Success, 200},
        {"X 200", QORAPI::QS_Success, 200},
        // A first word far longer than any protocol name is passed over, not copied.
        {longWord + " 204", QORAPI::QS_Success, 204},
        {"HTTP/1.1", QORAPI::QS_HTTP_InvalidHeader, 0},
        {"", QORAPI::QS_HTTP_InvalidHeader, 0},
        {"HTTP/1.1 OK", QORAPI::QS_HTTP_InvalidHeader, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mLine.substr(0, 20));
        const SmartPtr<HTTPGetOp> op =
            Get("/test/reply/" + Hex(c.mLine + "\r\nContent-Length: 0\r\n\r\n"));
        EXPECT_EQ(Run(op.get()), c.mStatus);
        EXPECT_EQ(op->mStatusCode, c.mCode);
    }
}

TEST_P(HTTPGetOpTest, ResumeAndConditionalRequestsCarryTheirLines)
{
    // The echo answers with the request itself, which lands in the local file.
    const std::string local = mFolder.Native("echo.txt");
    // mResume chooses between two kinds of request. On, it asks for the bytes after the local
    // ones, with If-Range holding the tag if there is one and otherwise the file's date. Off, it
    // sends If-Modified-Since, with If-None-Match added when a tag is known.
    const struct
    {
        bool mResume;
        const char* mETag;
        std::vector<std::string> mLines;
    } cases[] = {
        {true, "", {"If-Range: Sun, 06 Nov 1994 08:49:37 GMT\r\n", "Range: bytes=1000-\r\n"}},
        {true, "\"t1\"", {"If-Range: \"t1\"\r\n", "Range: bytes=1000-\r\n"}},
        {false,
         "\"t2\"",
         {"If-None-Match: \"t2\"\r\n", "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"}},
        {false, "", {"If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mETag);
        // Written anew for every case, because the case before left its echo in this file. The
        // 1000 bytes are what makes the expected range start at 1000.
        std::ofstream(local, std::ios::binary) << std::string(1000, 'x');
        struct utimbuf times = {784111777, 784111777};
        // The time must be set after the write, which would replace it. 784111777 is Sun, 06 Nov
        // 1994 08:49:37 GMT, the date in the expected lines.
        ASSERT_EQ(::utime(local.c_str(), &times), 0);
        const SmartPtr<HTTPGetOp> op = Get("/test/echo");
        op->mLocalFile = mFolder.Game("echo.txt");
        op->mResume = c.mResume;
        op->mETag = c.mETag;
        ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
        EXPECT_EQ(op->mLocalFileSize, 1000);
        EXPECT_EQ(op->mLocalFileTime, 784111777);
        const std::string request = ReadFile(local);
        for (const std::string& line : c.mLines)
            EXPECT_NE(request.find(line), std::string::npos) << request;
        if (!c.mResume) {
            // "If-Range:" contains this text too, so one search rules out both lines.
            EXPECT_EQ(request.find("Range:"), std::string::npos);
        }
    }
}

TEST_P(HTTPGetOpTest, TheProcessProxyFileRoundTrips)
{
    // The proxy host and its file name belong to the whole process. A name of its own keeps the
    // test away from the usual file, and the last line puts that name back.
    HTTPGetOp::SetProxyHostFileName("_qorwebproxy_test.txt");
    ASSERT_TRUE(HTTPGetOp::WriteProxyHostFile("proxy.invalid:3128"));
    HTTPGetOp::ReadProxyHostFile(true);
    EXPECT_EQ(HTTPGetOp::GetStaticProxyHost(), "proxy.invalid:3128");
    // Writing and reading an empty host also clears the value held by the process, so ops in later
    // tests do not go to proxy.invalid.
    ASSERT_TRUE(HTTPGetOp::WriteProxyHostFile(""));
    HTTPGetOp::ReadProxyHostFile(true);
    EXPECT_EQ(HTTPGetOp::GetStaticProxyHost(), "");
    HTTPGetOp::SetProxyHostFileName("_qorwebproxy.txt");
}

TEST_P(HTTPGetOpTest, ACurrentLocalFileIsNotFetchedAgain)
{
    // A stale tag makes the server answer in full; the file of the same size and time is kept.
    const std::string served = Documents() + "/motd/sys/tou_de.txt";
    const std::string local = mFolder.Native("tou_de.txt");
    // Filler of the right size but with other content: if the op wrote the body of the 200 answer
    // to the file, the final comparison would fail.
    std::ofstream(local, std::ios::binary) << std::string(ReadFile(served).size(), '#');
    struct utimbuf times = {FileTime(served), FileTime(served)};
    ASSERT_EQ(::utime(local.c_str(), &times), 0);
    const SmartPtr<HTTPGetOp> op = Get("/motd/sys/tou_de.txt");
    op->mLocalFile = mFolder.Game("tou_de.txt");
    op->mResume = false;
    op->mETag = "\"stale\"";
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    EXPECT_EQ(op->mStatusCode, 200);
    EXPECT_FALSE(op->mModified);
    EXPECT_EQ(ReadFile(local), std::string(ReadFile(served).size(), '#'));
}
