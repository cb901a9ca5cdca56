// FTP (an RFC 959 subset, passive mode only) over the files of one folder (--ftp-root DIR). The
// greeting is a multi-line 220 reply. USER anonymous is logged in at once (230); another user is
// asked for a password (331), and any PASS logs in (230). CWD, TYPE A or I, PASV (a data listener
// of its own on 127.0.0.1), REST n, RETR name (150, the file's bytes from the restart offset on
// the data connection, which is then closed, and 226) and QUIT. A path that leaves the folder
// (an absolute one, "..", a backslash) or names nothing there is refused with 550. Each command
// is printed as "vhlobbyserver ftp received <line>", PASS without its argument.
//
// A fault (--ftp-fault) changes one answer: "pasv-elsewhere" names 10.0.0.5 in the PASV reply
// (the port stays this server's), "bad-pasv" leaves its numbers out, "no-rest" answers REST
// with 504, "final-451" ends a transfer with 451, "no-code" greets with a line without a code,
// "user-530" refuses every user.
#pragma once

#include <string>

#include "LobbyServer.h"

namespace VHLobby {

class FTPService : public LobbyService
{
public:
    const char* Name() const override { return "ftp"; }
    void OnMessage(const Bytes&, std::vector<Bytes>&) override {}
    bool OnDatagram(const Bytes&, Bytes&) override { return false; }
    bool IsStream() const override { return true; }
    void OnPeerStream(const LobbyPeer& peer, std::string& input, Bytes& output,
                      bool& closeWhenSent) override;
    void OnStreamOpen(const LobbyPeer& peer, Bytes& output) override;

    void SetRoot(const std::string& root) { mRoot = root; }
    // False for an unknown fault name.
    bool SetFault(const std::string& fault);

private:
    struct Session;

    void Command(Session& session, const std::string& line, std::string& out, bool& close);
    // The file or folder a client's path names inside the root; false when it would leave it.
    bool Resolve(const Session& session, const std::string& path, std::string& out) const;

    std::string mRoot;
    std::string mFault;
};

} // namespace VHLobby
