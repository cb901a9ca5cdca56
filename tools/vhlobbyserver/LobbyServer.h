// The project's loopback lobby server: services, each on a TCP listener and a UDP socket of one
// port on 127.0.0.1, served by one poll loop over plain platform sockets. A fault script changes
// what a service does with a given message: close after a number of reply bytes, stall (never
// answer), answer with given bytes, or refuse (close at once).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LobbyFrame.h"
#include "PlatSocket.h"

namespace VHLobby {

class LobbyServer;

// Who sent a message on a stream connection, and the service's own datagram socket.
struct LobbyPeer
{
    PlatSockAddrIn mAddress = {};
    PlatSocket mDatagram = kPlatInvalidSocket;
    // What a service keeps for this connection between its messages (null at first).
    std::shared_ptr<void>* mState = nullptr;
    // The connection's number among the server's connections, and the messages a service sends
    // on its own to other connections of its listener (their numbers and bodies, framed and sent
    // after the replies; the routing service's notifications).
    uint64_t mConnection = 0;
    std::vector<std::pair<uint64_t, Bytes>>* mPush = nullptr;
};

class LobbyService
{
public:
    virtual ~LobbyService() = default;
    virtual const char* Name() const = 0;
    virtual int FieldSize() const { return 4; }
    // The reply bodies to one message (none: no answer).
    virtual void OnMessage(const Bytes& body, std::vector<Bytes>& replies) = 0;
    // As OnMessage, for a service that needs the sender.
    virtual void OnPeerMessage(const LobbyPeer& /*peer*/, const Bytes& body,
                               std::vector<Bytes>& replies)
    {
        OnMessage(body, replies);
    }
    // The answer to one datagram; false: none.
    virtual bool OnDatagram(const Bytes& datagram, Bytes& answer) = 0;
    // A stream service reads the connection's bytes as they come instead of frames: it takes
    // what it can from the input, appends its answers and may ask for a close once they are sent.
    virtual bool IsStream() const { return false; }
    virtual void OnStream(std::string& /*input*/, Bytes& /*output*/, bool& /*closeWhenSent*/) {}
    // As OnStream, for a stream service that keeps state per connection; and what a stream
    // service sends as soon as a connection is accepted (a greeting).
    virtual void OnPeerStream(const LobbyPeer& /*peer*/, std::string& input, Bytes& output,
                              bool& closeWhenSent)
    {
        OnStream(input, output, closeWhenSent);
    }
    virtual void OnStreamOpen(const LobbyPeer& /*peer*/, Bytes& /*output*/) {}
    // Once every listener of the server is bound (the ports of the other services are known).
    virtual void Attach(const LobbyServer& /*server*/) {}
    // A stream connection of this service has closed (its pushes go to the others).
    virtual void OnClose(const LobbyPeer& /*peer*/) {}
};

// Service 1: TCP ping 03 01 05 <u32 value> <u8 extended> answered by 03 01 06 and the value, with
// the server's information texts when extended is 1; no-op 03 01 07 ignored; a ping datagram
// 03 01 05 <nonce> answered by 03 01 06 <nonce>, any other datagram echoed to its sender. The
// ping sockets (--ping-sockets) are common services that may stay silent or answer with a wrong
// nonce.
class CommonService : public LobbyService
{
public:
    enum class PingMode
    {
        Answer,
        Silent,
        WrongNonce,
    };

    explicit CommonService(const char* name = "common", PingMode mode = PingMode::Answer)
        : mName(name), mMode(mode)
    {}
    const char* Name() const override { return mName; }
    void OnMessage(const Bytes& body, std::vector<Bytes>& replies) override;
    bool OnDatagram(const Bytes& datagram, Bytes& answer) override;

private:
    const char* mName;
    PingMode mMode;
};

// Bytes from pairs of hexadecimal digits; false for any other text.
bool ParseHex(const std::string& text, Bytes& out);

// The services this server knows, by name (null for an unknown name).
std::unique_ptr<LobbyService> MakeService(const std::string& name);
const std::vector<std::string>& ServiceNames();

enum class FaultKind
{
    CloseAfter,
    Stall,
    Answer,
    Refuse,
};

struct FaultRule
{
    std::string mService;
    // The message type it applies to; -1 every message.
    int32_t mMessage = -1;
    FaultKind mKind = FaultKind::Stall;
    uint64_t mBytes = 0;
    Bytes mAnswer;
};

// One rule a line: "<service> <message|*> close-after <N> | stall | answer <hex> | refuse";
// blank lines and lines from '#' are skipped. False with the line's error on a bad line.
bool ParseFaultScript(const std::string& text, std::vector<FaultRule>& rules, std::string& error);

class LobbyServer
{
public:
    LobbyServer();
    ~LobbyServer();
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    // Port 0: the system's choice.
    void AddService(std::unique_ptr<LobbyService> service, uint16_t port);
    void AddFault(const FaultRule& rule);
    // Binds every service's listeners on 127.0.0.1.
    bool Open(std::string& error);
    uint16_t GetPort(const std::string& service) const;
    size_t GetServiceCount() const { return mServices.size(); }
    const char* GetServiceName(size_t index) const;
    uint16_t GetServicePort(size_t index) const;
    size_t GetConnectionCount() const { return mConnections.size(); }

    // Also stops when this descriptor reaches its end (the standard input of the program).
    void WatchInput(int descriptor) { mInput = descriptor; }
    // One pass of the poll loop, waiting at most timeoutMs.
    void Poll(int timeoutMs);
    // Any thread, and signal handlers: the loop ends at its next pass.
    void RequestStop();
    bool StopRequested() const { return mStopped; }
    // Passes until a stop is requested or the time limit (milliseconds, 0 none) has passed.
    void Run(uint64_t timeLimitMs);

private:
    struct Service;
    struct Connection;

    const FaultRule* FindFault(const std::string& service, int32_t message) const;
    void Accept(size_t serviceIndex);
    void Receive(Connection& connection);
    void Flush(Connection& connection);
    void ReceiveDatagram(size_t serviceIndex);
    void CloseConnection(size_t index);
    // Frames and queues a service's pushes on the connections they name.
    void Deliver(size_t serviceIndex, const std::vector<std::pair<uint64_t, Bytes>>& pushes);

    std::vector<std::unique_ptr<Service>> mServices;
    std::vector<std::unique_ptr<Connection>> mConnections;
    std::vector<FaultRule> mFaults;
    int mWakeRead = -1;
    int mWakeWrite = -1;
    int mInput = -1;
    std::atomic<bool> mStopped{false};
    uint64_t mNextConnection = 1;
};

} // namespace VHLobby
