// The HTTP service in-process: requests as bytes in, answers as bytes out, over a documents
// folder of the test's own.
#include "HTTPService.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using VHLobby::Bytes;
using VHLobby::HTTPService;

namespace {

// Only root is given to the service; secret.txt lies beside it, so a target that climbs out of
// root would reach a real file. googletest builds a new fixture for each test, so each has fresh
// files.
class HTTPServiceTest : public ::testing::Test
{
protected:
    HTTPServiceTest()
    {
        char pattern[] = "/tmp/vhhttpserviceXXXXXX";
        if (::mkdtemp(pattern) != nullptr)
            mFolder = pattern;
        std::filesystem::create_directories(mFolder + "/root/motd/sys");
        // Each digit equals its offset, so a range's body shows where it began. The stream closes
        // within the statement, before utime sets the date that a later write would change.
        std::ofstream(mFolder + "/root/motd/sys/motd.txt", std::ios::binary) << "0123456789";
        std::ofstream(mFolder + "/secret.txt", std::ios::binary) << "outside";
        // 1994-11-06 08:49:37 UTC
        struct utimbuf times = {784111777, 784111777};
        ::utime((mFolder + "/root/motd/sys/motd.txt").c_str(), &times);
    }
    ~HTTPServiceTest() override { std::filesystem::remove_all(mFolder); }

    // Feeds the bytes all at once; the answers and whether the service closes after them.
    std::string Feed(const std::string& input, bool* closes = nullptr)
    {
        // A new service for each call, so nothing carries over from one Feed to the next.
        HTTPService service(mFolder + "/root");
        std::string buffer = input;
        Bytes out;
        bool close = false;
        service.OnStream(buffer, out, close);
        if (closes != nullptr)
            *closes = close;
        return std::string(out.begin(), out.end());
    }
    // Extra headers must each end in \r\n; otherwise the last one would swallow the line end that
    // makes the blank line, and the request would stay unfinished.
    static std::string Get(const std::string& target, const std::string& headers = "")
    {
        return "GET " + target + " HTTP/1.1\r\nHost: h\r\n" + headers + "\r\n";
    }

    std::string mFolder;
};

TEST_F(HTTPServiceTest, ServesAFileWithItsValidators)
{
    bool closes = true;
    const std::string answer = Feed(Get("/motd/sys/motd.txt"), &closes);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(answer.find("Content-Length: 10\r\n"), std::string::npos);
    EXPECT_NE(answer.find("Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"), std::string::npos);
    // The tag is the size and the modification time in hexadecimal: 10 bytes give a, and 784111777
    // gives 2ebc98a1.
    EXPECT_NE(answer.find("ETag: \"a-2ebc98a1\"\r\n"), std::string::npos);
    EXPECT_NE(answer.find("Expires: "), std::string::npos);
    EXPECT_NE(answer.find("Date: "), std::string::npos);
    EXPECT_EQ(answer.substr(answer.size() - 10), "0123456789");
    EXPECT_FALSE(closes);
}

TEST_F(HTTPServiceTest, AnswersConditionalAndRangeRequests)
{
    // The file's last byte is at offset 9, so a range from 8 gives "89" and one from 10 gives 416.
    // An If-Range that doesn't hold drops the range and brings the whole file with 200, not an
    // error.
    const struct
    {
        const char* mName;
        std::string mHeaders;
        const char* mStatus;
        const char* mBody;
    } cases[] = {
        {"etag matches", "If-None-Match: \"a-2ebc98a1\"\r\n", "304", ""},
        {"etag differs", "If-None-Match: \"other\"\r\n", "200", "0123456789"},
        {"not modified since", "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n", "304", ""},
        {"modified since", "If-Modified-Since: Sat, 05 Nov 1994 08:49:37 GMT\r\n", "200",
         "0123456789"},
        {"range", "Range: bytes=4-\r\n", "206", "456789"},
        {"range of the tag", "If-Range: \"a-2ebc98a1\"\r\nRange: bytes=8-\r\n", "206", "89"},
        {"range of another tag", "If-Range: \"old\"\r\nRange: bytes=8-\r\n", "200", "0123456789"},
        {"range of a later date", "If-Range: Mon, 07 Nov 1994 00:00:00 GMT\r\nRange: bytes=8-\r\n",
         "206", "89"},
        {"range of an earlier date",
         "If-Range: Sat, 05 Nov 1994 00:00:00 GMT\r\nRange: bytes=8-\r\n", "200", "0123456789"},
        {"range past the end", "Range: bytes=10-\r\n", "416", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        const std::string answer = Feed(Get("/motd/sys/motd.txt", c.mHeaders));
        // "HTTP/1.1 " takes nine characters, so the status code is the three after it.
        EXPECT_EQ(answer.substr(9, 3), c.mStatus);
        EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), c.mBody);
    }
}

TEST_F(HTTPServiceTest, PipelinedRequestsAreAnsweredInOrder)
{
    bool closes = false;
    const std::string answer =
        Feed(Get("/test/length/2") + Get("http://proxy.invalid/test/length/3") +
                 Get("/test/length/4", "Connection: close\r\n") + Get("/test/length/5"),
             &closes);
    // Each search starts after the previous match, which is what proves the order: "ab" also
    // begins the longer bodies, so with the first two answers swapped the search for "abcd" would
    // find nothing.
    const size_t first = answer.find("\r\n\r\nab");
    const size_t second = answer.find("\r\n\r\nabc", first + 1);
    const size_t third = answer.find("\r\n\r\nabcd", second + 1);
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_NE(third, std::string::npos);
    // The request that asked for the close is the last answered.
    EXPECT_EQ(answer.find("abcde"), std::string::npos);
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos);
    EXPECT_TRUE(closes);
}

TEST_F(HTTPServiceTest, ServesNothingOutsideItsFolder)
{
    // The second target enters one folder and climbs two, ending just above root. A folder and a
    // missing file get the same 404 as the climbing paths.
    for (const char* target : {"/../secret.txt", "/motd/../../secret.txt", "/motd/sys",
                               "/motd/sys/none.txt", "/motd\\sys\\motd.txt"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Feed(Get(target)).substr(9, 3), "404");
    }
    bool closes = false;
    EXPECT_EQ(Feed("POST / HTTP/1.1\r\n\r\n", &closes).substr(9, 3), "400");
    EXPECT_TRUE(closes);
    // 70000 bytes without a line end are refused at once instead of being held for more input.
    EXPECT_EQ(Feed(std::string(70000, 'x'), &closes).substr(9, 3), "400");
    EXPECT_TRUE(closes);
    // The blank line hasn't come yet, so the service answers nothing and keeps the connection open
    // for the rest.
    EXPECT_EQ(Feed("GET /motd/sys/motd.txt HTTP/1.1\r\n", &closes), "");
    EXPECT_FALSE(closes);
}

} // namespace
