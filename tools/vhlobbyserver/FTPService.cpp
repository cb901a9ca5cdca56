/*
 * Runs an FTP control connection as a line-by-line command loop and sends file contents from a
 * separate thread. OnPeerStream cuts complete lines from the input and passes each to Command,
 * which keeps login, folder, restart offset and data listener in the connection's Session. A
 * download needs a login, then PASV, then RETR, which hands the listener to ServeData. The
 * configured fault is looked up where the affected reply is built.
 */
#include "FTPService.h"

#include <arpa/inet.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "PlatSocket.h"

namespace VHLobby {

namespace {

// How long a data listener waits for the client's connection.
constexpr uint32_t kDataAcceptMs = 10000;

bool IsFolder(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Sends the bytes from the offset to the first connection of the listener, then closes both.
void ServeData(PlatSocket listener, std::shared_ptr<const std::string> bytes, size_t offset)
{
    // The thread owns the listener from here on, and closes it whether or not a client came within
    // the ten seconds.
    PlatSocket data = kPlatInvalidSocket;
    if (PlatSocketWait(listener, 1, kDataAcceptMs) > 0) {
        PlatSockAddrIn peer = {};
        data = PlatSocketAccept(listener, &peer);
    }
    PlatSocketClose(listener);
    if (data == kPlatInvalidSocket)
        return;
    PlatSocketSetNonBlocking(data, 0);
    // A restart offset past the end sends nothing: offset 500 in a 300-byte file becomes 300, and
    // the loop is skipped.
    size_t at = offset < bytes->size() ? offset : bytes->size();
    while (at < bytes->size()) {
        // Steps of at most 1 MiB keep the length within the int32_t the send takes. A send may
        // accept less, so the position moves by what was really sent.
        const size_t step = std::min<size_t>(bytes->size() - at, 1 << 20);
        const int32_t sent = PlatSocketSend(data, bytes->data() + at, static_cast<int32_t>(step));
        if (sent <= 0)
            break;
        at += static_cast<size_t>(sent);
    }
    // The end of the data connection is what tells the client that the file is complete.
    PlatSocketShutdown(data, 1);
    PlatSocketClose(data);
}

} // namespace

// State of one control connection, held through the peer's state pointer.
struct FTPService::Session
{
    // The thread must be joined first, since destroying a joinable std::thread terminates the
    // program. This can wait for a transfer still running or still expecting its client. The
    // listener is closed here only if no RETR took it over.
    ~Session()
    {
        if (mTransfer.joinable())
            mTransfer.join();
        if (mListener != kPlatInvalidSocket)
            PlatSocketClose(mListener);
    }
    // Relative to the root, without a leading slash; empty means the root itself.
    std::string mFolder;
    bool mAskedPassword = false;
    bool mLoggedIn = false;
    PlatSocket mListener = kPlatInvalidSocket;
    // Used by the next RETR that starts a transfer, which sets it back to 0.
    size_t mRestart = 0;
    std::thread mTransfer;
};

// An unknown name leaves the earlier fault in place.
bool FTPService::SetFault(const std::string& fault)
{
    for (const char* known :
         {"pasv-elsewhere", "bad-pasv", "no-rest", "final-451", "no-code", "user-530"})
        if (fault == known) {
            mFault = fault;
            return true;
        }
    return false;
}

void FTPService::OnStreamOpen(const LobbyPeer& peer, Bytes& output)
{
    *peer.mState = std::make_shared<Session>();
    // The reply opened by "220-" ends only at a line starting with "220 ", so the indented line
    // and the 221 line test that a client reads them as text.
    const std::string greeting = mFault == "no-code" ? "Varnhold loopback FTP\r\n"
                                                     : "220-Varnhold loopback FTP\r\n"
                                                       "  220 this line is text of the reply\r\n"
                                                       "221 so is this one\r\n"
                                                       "220 ready\r\n";
    output.insert(output.end(), greeting.begin(), greeting.end());
}

// Input may hold part of a line or several: "USER anonymous\r\nPA" runs USER and leaves "PA" for
// the next call. Lines following a QUIT are not run.
void FTPService::OnPeerStream(const LobbyPeer& peer, std::string& input, Bytes& output,
                              bool& closeWhenSent)
{
    if (!*peer.mState)
        *peer.mState = std::make_shared<Session>();
    Session& session = *static_cast<Session*>(peer.mState->get());
    for (;;) {
        const size_t end = input.find("\r\n");
        if (end == std::string::npos) {
            // A line longer than any command: the connection ends.
            if (input.size() > 4096)
                closeWhenSent = true;
            return;
        }
        const std::string line = input.substr(0, end);
        input.erase(0, end + 2);
        std::string out;
        Command(session, line, out, closeWhenSent);
        output.insert(output.end(), out.begin(), out.end());
        if (closeWhenSent)
            return;
    }
}

// Only whole segments are compared, so "a..b" passes while "a/../b" is refused. With the folder
// "maps", the path "x.bin" becomes root/maps/x.bin. Without a root every path is refused.
bool FTPService::Resolve(const Session& session, const std::string& path, std::string& out) const
{
    if (mRoot.empty() || path.empty() || path[0] == '/' || path.find('\\') != std::string::npos)
        return false;
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == ".." || part == ".")
            return false;
    out = mRoot + "/" + (session.mFolder.empty() ? "" : session.mFolder + "/") + path;
    return true;
}

// Verbs are matched in upper case only. USER, PASS and QUIT come before the login check, so they
// work on a new connection; all others are answered with 530 until the login succeeds.
void FTPService::Command(Session& session, const std::string& line, std::string& out, bool& close)
{
    const size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::printf("vhlobbyserver ftp received %s\n", verb == "PASS" ? "PASS" : line.c_str());
    std::fflush(stdout);
    if (verb == "USER") {
        if (mFault == "user-530") {
            out = "530 not logged in\r\n";
        } else if (argument == "anonymous") {
            session.mLoggedIn = true;
            out = "230 logged in\r\n";
        } else {
            session.mAskedPassword = true;
            out = "331 password please\r\n";
        }
        return;
    }
    if (verb == "PASS") {
        session.mLoggedIn = session.mAskedPassword;
        out = session.mLoggedIn ? "230 logged in\r\n" : "503 USER first\r\n";
        return;
    }
    if (verb == "QUIT") {
        out = "221 goodbye\r\n";
        close = true;
        return;
    }
    if (!session.mLoggedIn) {
        out = "530 not logged in\r\n";
        return;
    }
    if (verb == "CWD") {
        std::string folder;
        if (!Resolve(session, argument, folder) || !IsFolder(folder)) {
            out = "550 no such folder\r\n";
            return;
        }
        // Folders only ever go deeper, "maps" then "night" giving "maps/night", because Resolve
        // refuses "..".
        session.mFolder = session.mFolder.empty() ? argument : session.mFolder + "/" + argument;
        out = "250 folder changed\r\n";
        return;
    }
    if (verb == "TYPE") {
        out = argument == "I" || argument == "A" ? "200 type set\r\n" : "504 type not served\r\n";
        return;
    }
    if (verb == "REST") {
        char* end = nullptr;
        const unsigned long long offset = std::strtoull(argument.c_str(), &end, 10);
        // The number must fill the argument: "12x" stops at the x and is refused. Empty text needs
        // its own test, as parsing it also ends at the terminator.
        if (mFault == "no-rest" || argument.empty() || *end != '\0') {
            out = "504 no restart\r\n";
            return;
        }
        session.mRestart = static_cast<size_t>(offset);
        out = "350 restarting at " + argument + "\r\n";
        return;
    }
    if (verb == "PASV") {
        // A repeated PASV replaces the listener that no RETR has used yet.
        if (session.mListener != kPlatInvalidSocket)
            PlatSocketClose(session.mListener);
        session.mListener = PlatSocketOpen(kPlatSocketStream);
        PlatSockAddrIn address = {};
        address.mFamily = kPlatAddressFamilyIPv4;
        address.mAddress = htonl(0x7F000001u);
        // The port is still zero at the bind, so the system picks a free one, and
        // PlatSocketGetName reads it back for the reply.
        if (PlatSocketBind(session.mListener, &address) != 1 ||
            PlatSocketListen(session.mListener, 1) != 1 ||
            PlatSocketGetName(session.mListener, &address) != 1) {
            out = "425 no data listener\r\n";
            return;
        }
        // The port is sent as two decimal bytes, high one first: 50000 becomes 195,80, as 195 *
        // 256 + 80 = 50000.
        const unsigned port = ntohs(address.mPort);
        const std::string host = mFault == "pasv-elsewhere" ? "10,0,0,5" : "127,0,0,1";
        out = mFault == "bad-pasv"
                  ? "227 Entering Passive Mode\r\n"
                  : "227 Entering Passive Mode (" + host + "," + std::to_string(port / 256) + "," +
                        std::to_string(port % 256) + ")\r\n";
        return;
    }
    if (verb == "RETR") {
        std::string path;
        if (!Resolve(session, argument, path) || !IsFile(path)) {
            out = "550 no such file\r\n";
            return;
        }
        if (session.mListener == kPlatInvalidSocket) {
            out = "425 PASV first\r\n";
            return;
        }
        std::ifstream file(path, std::ios::binary);
        // The whole file is read into memory, and the shared pointer keeps it alive for the
        // thread.
        auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(file),
                                                         std::istreambuf_iterator<char>());
        // Assigning over a joinable thread would terminate the program, so a second RETR waits
        // here for the first transfer to end.
        if (session.mTransfer.joinable())
            session.mTransfer.join();
        session.mTransfer = std::thread(ServeData, session.mListener, bytes, session.mRestart);
        // The thread closes the listener now; keeping the handle would make the next PASV or the
        // destructor close it again.
        session.mListener = kPlatInvalidSocket;
        session.mRestart = 0;
        // The final reply goes at once: the transfer runs beside the control connection.
        out = std::string("150 sending\r\n") +
              (mFault == "final-451" ? "451 transfer aborted\r\n" : "226 transfer complete\r\n");
        return;
    }
    out = "502 not served\r\n";
}

} // namespace VHLobby
