// The lobby server's HTTP/1.1 service: GET over a documents folder (Content-Length, ETag, Date,
// Expires and Last-Modified, 304 for If-None-Match and If-Modified-Since, 206 for a Range with
// If-Range, pipelined keep-alive, the proxy form of the request line), and scripted answers
// under /test/ that the client's tests reach: chunked with a trailer, close-delimited, redirect
// chains, a relative location, a redirect to another port (/test/goto/<port>/<path>), a reply
// that never comes (/test/stall), any status, an absurd length, an endless line, lines without
// CR-LF, a close after one answer, a close without one, and any bytes given in hexadecimal.
#pragma once

#include <set>
#include <string>

#include "LobbyServer.h"

namespace VHLobby {

class HTTPService : public LobbyService
{
public:
    explicit HTTPService(const std::string& documents);
    const char* Name() const override { return "http"; }
    bool IsStream() const override { return true; }
    void OnStream(std::string& input, Bytes& output, bool& closeWhenSent) override;
    void OnMessage(const Bytes&, std::vector<Bytes>&) override {}
    bool OnDatagram(const Bytes&, Bytes&) override { return false; }

    // The folder served when no other is given: the committed documents of the server.
    static std::string DefaultDocuments();
    static void SetDocuments(const std::string& folder);
    static const std::string& GetDocuments();

private:
    struct Request;
    // One answer; false when the connection is to be closed after it.
    bool Answer(const Request& request, std::string& out);
    bool AnswerFile(const Request& request, std::string& out);
    bool AnswerTest(const Request& request, std::string& out);

    std::string mDocuments;
    std::set<std::string> mDroppedKeys;
};

} // namespace VHLobby
