#include "HTTPService.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace VHLobby {

namespace {

constexpr size_t kMaxRequestHead = 64 * 1024;
constexpr long kExpiresSeconds = 60;
constexpr int kLongLine = 10000;
constexpr int kMaxRedirects = 20;
// The input of a connection held by /test/stall: it answers nothing more, and every later request
// on it is dropped, so that a client sees a reply that never comes until it gives up.
constexpr char kStalled[] = "\x01stalled";

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string HttpDate(time_t time)
{
    std::tm parts = {};
    gmtime_r(&time, &parts);
    char text[64];
    std::strftime(text, sizeof(text), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

// Any of the three forms of HTTP/1.1 dates; -1 when the text is none of them.
time_t ParseHttpDate(const std::string& text)
{
    const char* const formats[] = {"%a, %d %b %Y %H:%M:%S", "%A, %d-%b-%y %H:%M:%S",
                                   "%a %b %d %H:%M:%S %Y"};
    for (const char* format : formats) {
        std::tm parts = {};
        if (strptime(text.c_str(), format, &parts) != nullptr)
            return timegm(&parts);
    }
    return -1;
}

std::string StatusText(int code)
{
    switch (code) {
    case 100: return "Continue";
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

std::string StatusLine(int code)
{
    return "HTTP/1.1 " + std::to_string(code) + " " + StatusText(code) + "\r\n";
}

std::string ContentType(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : Lower(path.substr(dot + 1));
    if (extension == "txt")
        return "text/plain";
    if (extension == "gif")
        return "image/gif";
    if (extension == "html" || extension == "htm")
        return "text/html";
    return "application/octet-stream";
}

// A whole response with a length; closing adds "Connection: close".
std::string Simple(int code, const std::string& body, bool closing,
                   const std::string& extra = std::string())
{
    std::string out = StatusLine(code) + "Date: " + HttpDate(std::time(nullptr)) + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n" + extra;
    if (closing)
        out += "Connection: close\r\n";
    return out + "\r\n" + body;
}

std::string Pattern(size_t count)
{
    std::string body(count, 'a');
    for (size_t i = 0; i < count; ++i)
        body[i] = static_cast<char>('a' + i % 26);
    return body;
}

std::string gDocuments;

} // namespace

struct HTTPService::Request
{
    std::string mHead;
    std::string mTarget;
    std::string mPath;
    bool mProxyForm = false;
    std::map<std::string, std::string> mHeaders;
    bool mClose = false;

    std::string Header(const std::string& name) const
    {
        const auto found = mHeaders.find(name);
        return found == mHeaders.end() ? std::string() : found->second;
    }
};

HTTPService::HTTPService(const std::string& documents) : mDocuments(documents) {}

std::string HTTPService::DefaultDocuments()
{
#ifdef VH_LOBBY_DOCUMENTS
    return VH_LOBBY_DOCUMENTS;
#else
    return "documents";
#endif
}

void HTTPService::SetDocuments(const std::string& folder)
{
    gDocuments = folder;
}

const std::string& HTTPService::GetDocuments()
{
    if (gDocuments.empty())
        gDocuments = DefaultDocuments();
    return gDocuments;
}

void HTTPService::OnStream(std::string& input, Bytes& output, bool& closeWhenSent)
{
    while (!closeWhenSent) {
        if (input.rfind(kStalled, 0) == 0) {
            input.assign(kStalled);
            return;
        }
        const size_t end = input.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (input.size() > kMaxRequestHead) {
                const std::string answer = Simple(400, "request head too long", true);
                output.insert(output.end(), answer.begin(), answer.end());
                closeWhenSent = true;
            }
            return;
        }
        Request request;
        request.mHead = input.substr(0, end + 4);
        input.erase(0, end + 4);
        std::istringstream lines(request.mHead);
        std::string line;
        std::getline(lines, line);
        std::istringstream words(line);
        std::string method, version;
        words >> method >> request.mTarget >> version;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ')
                ++value;
            request.mHeaders[Lower(line.substr(0, colon))] = line.substr(value);
        }
        request.mClose = Lower(request.Header("connection")).rfind("close", 0) == 0;
        request.mPath = request.mTarget;
        // The proxy form names the scheme and host before the path.
        if (Lower(request.mPath).rfind("http://", 0) == 0) {
            request.mProxyForm = true;
            const size_t slash = request.mPath.find('/', 7);
            request.mPath = slash == std::string::npos ? "/" : request.mPath.substr(slash);
        }
        if (request.mPath.rfind("/test/stall", 0) == 0) {
            input.assign(kStalled);
            return;
        }
        std::string answer;
        bool keep = false;
        if (method != "GET" || request.mPath.empty() || request.mPath[0] != '/')
            answer = Simple(400, "bad request", true);
        else
            keep = Answer(request, answer) && !request.mClose;
        output.insert(output.end(), answer.begin(), answer.end());
        if (!keep)
            closeWhenSent = true;
    }
}

bool HTTPService::Answer(const Request& request, std::string& out)
{
    if (request.mPath.rfind("/test/", 0) == 0)
        return AnswerTest(request, out);
    return AnswerFile(request, out);
}

bool HTTPService::AnswerTest(const Request& request, std::string& out)
{
    const std::string rest = request.mPath.substr(6);
    const size_t slash = rest.find('/');
    const std::string name = rest.substr(0, slash);
    const std::string argument = slash == std::string::npos ? "" : rest.substr(slash + 1);
    const long number = std::strtol(argument.c_str(), nullptr, 10);
    const std::string host = request.Header("host");
    if (name == "echo") {
        out = Simple(200, request.mHead, request.mClose);
    } else if (name == "length") {
        out = Simple(200, Pattern(static_cast<size_t>(number < 0 ? 0 : number)), request.mClose);
    } else if (name == "chunked") {
        out = StatusLine(200) + "Transfer-Encoding: chunked\r\n";
        if (request.mClose)
            out += "Connection: close\r\n";
        out += "\r\n5\r\nhello\r\n0\r\nX: y\r\n\r\n";
    } else if (name == "close") {
        out = StatusLine(200) + "Connection: close\r\n\r\n" +
              Pattern(static_cast<size_t>(number < 0 ? 0 : number));
        return false;
    } else if (name == "redirect") {
        if (number <= 0 || number > kMaxRedirects)
            out = Simple(200, "end", request.mClose);
        else
            out = Simple(302, "", request.mClose,
                         "Location: http://" + host + "/test/redirect/" +
                             std::to_string(number - 1) + "\r\n");
    } else if (name == "moved" || name == "seeother") {
        out = Simple(name == "moved" ? 301 : 303, "", request.mClose,
                     "Location: http://" + host + "/test/length/3\r\n");
    } else if (name == "goto") {
        // "/test/goto/<port>/<path>": a 302 to the path on another port of the loopback host.
        const size_t cut = argument.find('/');
        const std::string target = cut == std::string::npos ? "/" : argument.substr(cut);
        out = Simple(302, "", request.mClose,
                     "Location: http://127.0.0.1:" + std::to_string(number) + target + "\r\n");
    } else if (name == "relative") {
        out = Simple(302, "", request.mClose, "Location: /test/length/3\r\n");
    } else if (name == "status") {
        // 204 and 304 carry no body.
        const bool bodiless = number == 204 || number == 304;
        out =
            Simple(static_cast<int>(number), bodiless ? "" : "status " + argument, request.mClose);
    } else if (name == "continue") {
        out = StatusLine(100) + "\r\n" + Simple(200, "after", request.mClose);
    } else if (name == "absurd") {
        out = StatusLine(200) + "Content-Length: 99999999999\r\n\r\nabc";
        return false;
    } else if (name == "longline") {
        out = StatusLine(200) + "X-Long: " + std::string(kLongLine, 'x') + "\r\n\r\n";
        return false;
    } else if (name == "nocrlf") {
        out = "HTTP/1.1 200 OK\nContent-Length: 3\n\nabc";
        return false;
    } else if (name == "reply") {
        // The bytes of the hexadecimal argument as the whole answer, then the close.
        Bytes bytes;
        if (!ParseHex(argument, bytes)) {
            out = Simple(400, "bad hex", true);
            return false;
        }
        out.assign(bytes.begin(), bytes.end());
        return false;
    } else if (name == "hangup") {
        // Closes without an answer.
        out.clear();
        return false;
    } else if (name == "drop") {
        // The first time of each key: answers, then closes without saying so, so that requests
        // sent behind this one are lost. Later times answer on a kept-alive connection.
        out = Simple(200, "dropped", request.mClose);
        return !mDroppedKeys.insert(argument).second;
    } else {
        out = Simple(404, "no such test", request.mClose);
    }
    return true;
}

bool HTTPService::AnswerFile(const Request& request, std::string& out)
{
    // Only plain names below the documents folder are served.
    const std::string& path = request.mPath;
    if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos ||
        path.find('?') != std::string::npos) {
        out = Simple(404, "not found", request.mClose);
        return true;
    }
    const std::string file = mDocuments + path;
    struct stat info = {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        out = Simple(404, "not found", request.mClose);
        return true;
    }
    std::ifstream stream(file, std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    if (!stream) {
        out = Simple(500, "cannot read", request.mClose);
        return true;
    }
    const std::string body = content.str();
    const time_t modified = info.st_mtime;
    char tag[64];
    std::snprintf(tag, sizeof(tag), "\"%llx-%llx\"", static_cast<unsigned long long>(body.size()),
                  static_cast<unsigned long long>(modified));
    const std::string etag = tag;
    const time_t now = std::time(nullptr);
    std::string headers = "ETag: " + etag + "\r\nLast-Modified: " + HttpDate(modified) +
                          "\r\nExpires: " + HttpDate(now + kExpiresSeconds) +
                          "\r\nContent-Type: " + ContentType(path) + "\r\n";
    const std::string noneMatch = request.Header("if-none-match");
    const std::string since = request.Header("if-modified-since");
    const bool tagMatches = !noneMatch.empty() && noneMatch == etag;
    const time_t sinceTime = since.empty() ? -1 : ParseHttpDate(since);
    if (tagMatches || (noneMatch.empty() && sinceTime >= 0 && modified <= sinceTime)) {
        std::string answer = StatusLine(304) + "Date: " + HttpDate(now) + "\r\n" + headers;
        if (request.mClose)
            answer += "Connection: close\r\n";
        out = answer + "\r\n";
        return true;
    }
    const std::string range = request.Header("range");
    if (range.rfind("bytes=", 0) == 0) {
        const std::string ifRange = request.Header("if-range");
        bool current = ifRange.empty() || ifRange == etag;
        if (!current && !ifRange.empty() && ifRange[0] != '"') {
            const time_t rangeTime = ParseHttpDate(ifRange);
            current = rangeTime >= 0 && modified <= rangeTime;
        }
        if (current) {
            const unsigned long long start = std::strtoull(range.c_str() + 6, nullptr, 10);
            if (start >= body.size()) {
                out = Simple(416, "", request.mClose,
                             "Content-Range: bytes */" + std::to_string(body.size()) + "\r\n");
                return true;
            }
            out = Simple(206, body.substr(static_cast<size_t>(start)), request.mClose,
                         headers + "Content-Range: bytes " + std::to_string(start) + "-" +
                             std::to_string(body.size() - 1) + "/" + std::to_string(body.size()) +
                             "\r\n");
            return true;
        }
    }
    out = Simple(200, body, request.mClose, headers);
    return true;
}

} // namespace VHLobby
