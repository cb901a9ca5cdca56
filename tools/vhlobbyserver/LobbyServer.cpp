#include "LobbyServer.h"

#include "HTTPService.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <unistd.h>

#include "AuthenticationService.h"
#include "ContestService.h"
#include "DBProxyService.h"
#include "DirectoryService.h"
#include "EventService.h"
#include "FTPService.h"
#include "FilePushService.h"
#include "FirewallService.h"
#include "RoutingService.h"

namespace VHLobby {

namespace {

constexpr uint32_t kLoopbackHost = 0x7F000001u;
constexpr int kReceiveArea = 65536;

PlatSockAddrIn LoopbackAddress(uint16_t port)
{
    PlatSockAddrIn address = {};
    address.mFamily = kPlatAddressFamilyIPv4;
    address.mPort = htons(port);
    address.mAddress = htonl(kLoopbackHost);
    return address;
}

int Fd(PlatSocket socket)
{
    return static_cast<int>(socket);
}

} // namespace

bool ParseHex(const std::string& text, Bytes& out)
{
    if (text.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const unsigned long value = std::strtoul(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2)
            return false;
        out.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

namespace {

void AppendText(Bytes& out, const std::string& text)
{
    out.push_back(static_cast<uint8_t>(text.size() & 0xFF));
    out.push_back(static_cast<uint8_t>(text.size() >> 8));
    out.insert(out.end(), text.begin(), text.end());
}

void AppendLong(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool IsPing(const Bytes& body)
{
    return body.size() >= 3 && body[0] == 3 && body[1] == 1 && body[2] == 5;
}

} // namespace

void CommonService::OnMessage(const Bytes& body, std::vector<Bytes>& replies)
{
    if (!IsPing(body))
        return;
    // The echoed value, then the information texts when asked for.
    Bytes reply{3, 1, 6};
    reply.insert(reply.end(), body.begin() + 3, body.begin() + std::min<size_t>(body.size(), 7));
    if (body.size() >= 8 && body[7] == 1) {
        AppendText(reply, "vhlobbyserver");
        AppendText(reply, "127.0.0.1");
        AppendLong(reply, 1);
        AppendText(reply, mName);
        AppendLong(reply, 0);
        AppendText(reply, "loopback");
        reply.push_back(1);
        AppendText(reply, "Varnhold");
        AppendText(reply, "test");
    }
    replies.push_back(reply);
}

bool CommonService::OnDatagram(const Bytes& datagram, Bytes& answer)
{
    if (mMode == PingMode::Silent)
        return false;
    answer = datagram;
    if (IsPing(datagram)) {
        answer[2] = 6;
        if (mMode == PingMode::WrongNonce && answer.size() >= 4)
            answer[3] ^= 0x5A;
    }
    return true;
}

std::unique_ptr<LobbyService> MakeService(const std::string& name)
{
    if (name == "common")
        return std::make_unique<CommonService>();
    if (name == "http")
        return std::make_unique<HTTPService>(HTTPService::GetDocuments());
    // The directory, firewall detection and the ping sockets.
    if (name == "directory")
        return std::make_unique<DirectoryService>();
    if (name == "firewall")
        return std::make_unique<FirewallService>();
    if (name == "ping")
        return std::make_unique<CommonService>("ping");
    // Authentication.
    if (name == "authentication")
        return std::make_unique<AuthenticationService>();
    // The database proxy (the program gives it the server's certificate).
    if (name == "dbproxy")
        return std::make_unique<DBProxyService>(nullptr);
    // Routing (the program gives it the server's certificate when it serves authentication).
    if (name == "routing")
        return std::make_unique<RoutingService>(nullptr);
    if (name == "routing2") {
        auto second = std::make_unique<RoutingService>(nullptr);
        second->SetName("routing2");
        return second;
    }
    // Event reports.
    if (name == "event")
        return std::make_unique<EventService>();
    // Contest calls (the program gives it the server's certificate).
    if (name == "contest")
        return std::make_unique<ContestService>(nullptr);
    // FTP (the program gives it its folder).
    if (name == "ftp")
        return std::make_unique<FTPService>();
    // File push (the program gives it the server's certificate and its folder).
    if (name == "filepush")
        return std::make_unique<FilePushService>(nullptr);
    return nullptr;
}

const std::vector<std::string>& ServiceNames()
{
    static const std::vector<std::string> names = {
        "common",
        "http",
        // The directory and firewall detection.
        "directory",
        "firewall",
        // Authentication.
        "authentication",
        // The database proxy.
        "dbproxy",
        // Routing, and a second routing server (the lobby's server list).
        "routing",
        "routing2",
        // Event reports.
        "event",
        // Contest calls.
        "contest",
        // FTP downloads.
        "ftp",
        // File push.
        "filepush",
    };
    return names;
}

bool ParseFaultScript(const std::string& text, std::vector<FaultRule>& rules, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string service, message, kind;
        if (!(words >> service))
            continue;
        FaultRule rule;
        rule.mService = service;
        bool good = static_cast<bool>(words >> message >> kind);
        if (good && message != "*") {
            char* end = nullptr;
            rule.mMessage = static_cast<int32_t>(std::strtol(message.c_str(), &end, 0));
            good = end != message.c_str() && *end == '\0' && rule.mMessage >= 0;
        }
        std::string argument;
        if (good && kind == "close-after") {
            rule.mKind = FaultKind::CloseAfter;
            good = static_cast<bool>(words >> rule.mBytes);
        } else if (good && kind == "stall") {
            rule.mKind = FaultKind::Stall;
        } else if (good && kind == "answer") {
            rule.mKind = FaultKind::Answer;
            good = static_cast<bool>(words >> argument) && ParseHex(argument, rule.mAnswer);
        } else if (good && kind == "refuse") {
            rule.mKind = FaultKind::Refuse;
        } else {
            good = false;
        }
        if (!good || MakeService(service) == nullptr || (words >> argument)) {
            error = "fault script line " + std::to_string(number) + ": " + line;
            return false;
        }
        rules.push_back(rule);
    }
    return true;
}

struct LobbyServer::Service
{
    std::unique_ptr<LobbyService> mService;
    uint16_t mPort = 0;
    PlatSocket mListener = kPlatInvalidSocket;
    PlatSocket mDatagram = kPlatInvalidSocket;
};

struct LobbyServer::Connection
{
    Connection(size_t service, PlatSocket socket, int fieldSize, const PlatSockAddrIn& peer)
        : mService(service), mSocket(socket), mReader(fieldSize), mPeer(peer)
    {}
    size_t mService;
    PlatSocket mSocket;
    FrameReader mReader;
    std::string mStreamInput;
    PlatSockAddrIn mPeer;
    std::shared_ptr<void> mServiceState;
    uint64_t mId = 0;
    Bytes mOut;
    bool mCloseWhenSent = false;
    bool mClosed = false;
};

LobbyServer::LobbyServer()
{
    int wake[2] = {-1, -1};
    if (::pipe(wake) == 0) {
        mWakeRead = wake[0];
        mWakeWrite = wake[1];
        ::fcntl(mWakeRead, F_SETFL, O_NONBLOCK);
        ::fcntl(mWakeWrite, F_SETFL, O_NONBLOCK);
    }
}

LobbyServer::~LobbyServer()
{
    for (const auto& connection : mConnections)
        PlatSocketClose(connection->mSocket);
    for (const auto& service : mServices) {
        if (service->mListener != kPlatInvalidSocket)
            PlatSocketClose(service->mListener);
        if (service->mDatagram != kPlatInvalidSocket)
            PlatSocketClose(service->mDatagram);
    }
    if (mWakeRead >= 0)
        ::close(mWakeRead);
    if (mWakeWrite >= 0)
        ::close(mWakeWrite);
}

void LobbyServer::AddService(std::unique_ptr<LobbyService> service, uint16_t port)
{
    auto entry = std::make_unique<Service>();
    entry->mService = std::move(service);
    entry->mPort = port;
    mServices.push_back(std::move(entry));
}

void LobbyServer::AddFault(const FaultRule& rule)
{
    mFaults.push_back(rule);
}

bool LobbyServer::Open(std::string& error)
{
    for (const auto& service : mServices) {
        // The datagram socket takes the port the listener got; a port of the system's choice
        // that is taken for datagrams is chosen again.
        bool bound = false;
        for (int attempt = 0; attempt < 20 && !bound; ++attempt) {
            service->mListener = PlatSocketOpen(kPlatSocketStream);
            service->mDatagram = PlatSocketOpen(kPlatSocketDatagram);
            PlatSockAddrIn address = LoopbackAddress(service->mPort);
            PlatSocketSetReuseAddress(service->mListener, 1);
            if (PlatSocketBind(service->mListener, &address) != 1 ||
                PlatSocketListen(service->mListener, 64) != 1 ||
                PlatSocketGetName(service->mListener, &address) != 1) {
                error = std::string(service->mService->Name()) + ": cannot listen on port " +
                        std::to_string(service->mPort) + " (" +
                        std::to_string(PlatSocketLastError()) + ")";
                return false;
            }
            if (PlatSocketBind(service->mDatagram, &address) == 1) {
                service->mPort = ntohs(address.mPort);
                bound = true;
                break;
            }
            const uint32_t datagramError = PlatSocketLastError();
            PlatSocketClose(service->mListener);
            PlatSocketClose(service->mDatagram);
            service->mListener = service->mDatagram = kPlatInvalidSocket;
            if (service->mPort != 0) {
                error = std::string(service->mService->Name()) + ": cannot bind datagrams on " +
                        std::to_string(service->mPort) + " (" + std::to_string(datagramError) + ")";
                return false;
            }
        }
        if (!bound) {
            error = std::string(service->mService->Name()) + ": no free port";
            return false;
        }
        PlatSocketSetNonBlocking(service->mListener, 1);
        PlatSocketSetNonBlocking(service->mDatagram, 1);
        PlatSocketIgnoreDatagramErrors(service->mDatagram);
    }
    for (const auto& service : mServices)
        service->mService->Attach(*this);
    return true;
}

uint16_t LobbyServer::GetPort(const std::string& service) const
{
    for (const auto& entry : mServices)
        if (service == entry->mService->Name())
            return entry->mPort;
    return 0;
}

const char* LobbyServer::GetServiceName(size_t index) const
{
    return mServices[index]->mService->Name();
}

uint16_t LobbyServer::GetServicePort(size_t index) const
{
    return mServices[index]->mPort;
}

const FaultRule* LobbyServer::FindFault(const std::string& service, int32_t message) const
{
    for (const FaultRule& rule : mFaults)
        if (rule.mService == service && (rule.mMessage == -1 || rule.mMessage == message))
            return &rule;
    return nullptr;
}

void LobbyServer::RequestStop()
{
    mStopped = true;
    if (mWakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(mWakeWrite, &byte, 1);
    }
}

void LobbyServer::Accept(size_t serviceIndex)
{
    Service& service = *mServices[serviceIndex];
    for (;;) {
        PlatSockAddrIn peer = {};
        const PlatSocket socket = PlatSocketAccept(service.mListener, &peer);
        if (socket == kPlatInvalidSocket)
            return;
        PlatSocketSetNonBlocking(socket, 1);
        PlatSocketSetNoDelay(socket, 1);
        mConnections.push_back(std::make_unique<Connection>(serviceIndex, socket,
                                                            service.mService->FieldSize(), peer));
        Connection& connection = *mConnections.back();
        connection.mId = mNextConnection++;
        if (service.mService->IsStream())
            service.mService->OnStreamOpen(LobbyPeer{connection.mPeer, service.mDatagram,
                                                     &connection.mServiceState, connection.mId,
                                                     nullptr},
                                           connection.mOut);
    }
}

void LobbyServer::Receive(Connection& connection)
{
    uint8_t area[kReceiveArea];
    const int32_t got = PlatSocketRecv(connection.mSocket, area, sizeof(area));
    if (got < 0) {
        if (PlatSocketLastError() != kPlatWSAEWOULDBLOCK)
            connection.mClosed = true;
        return;
    }
    if (got == 0) {
        connection.mClosed = true;
        return;
    }
    Service& service = *mServices[connection.mService];
    if (service.mService->IsStream()) {
        if (!connection.mCloseWhenSent) {
            connection.mStreamInput.append(reinterpret_cast<const char*>(area),
                                           static_cast<size_t>(got));
            service.mService->OnPeerStream(
                LobbyPeer{connection.mPeer, service.mDatagram, &connection.mServiceState,
                          connection.mId, nullptr},
                connection.mStreamInput, connection.mOut, connection.mCloseWhenSent);
        }
        return;
    }
    connection.mReader.Append(area, static_cast<size_t>(got));
    const int fieldSize = service.mService->FieldSize();
    Bytes body;
    for (;;) {
        const FrameResult result = connection.mReader.Next(body);
        if (result == FrameResult::NeedMore)
            return;
        if (result == FrameResult::Invalid) {
            connection.mClosed = true;
            return;
        }
        if (connection.mCloseWhenSent)
            continue;
        std::vector<Bytes> replies;
        const FaultRule* const fault = FindFault(service.mService->Name(), MessageType(body));
        if (fault != nullptr && fault->mKind == FaultKind::Refuse) {
            connection.mClosed = true;
            return;
        }
        if (fault != nullptr && fault->mKind == FaultKind::Stall)
            continue;
        if (fault != nullptr && fault->mKind == FaultKind::Answer)
            replies.push_back(fault->mAnswer);
        std::vector<std::pair<uint64_t, Bytes>> pushes;
        if (fault == nullptr || fault->mKind != FaultKind::Answer)
            service.mService->OnPeerMessage(LobbyPeer{connection.mPeer, service.mDatagram,
                                                      &connection.mServiceState, connection.mId,
                                                      &pushes},
                                            body, replies);
        Bytes out;
        for (const Bytes& reply : replies) {
            const Bytes frame = Frame(reply, fieldSize);
            out.insert(out.end(), frame.begin(), frame.end());
        }
        if (fault != nullptr && fault->mKind == FaultKind::CloseAfter) {
            if (out.size() > fault->mBytes)
                out.resize(static_cast<size_t>(fault->mBytes));
            connection.mCloseWhenSent = true;
        }
        connection.mOut.insert(connection.mOut.end(), out.begin(), out.end());
        Deliver(connection.mService, pushes);
    }
}

void LobbyServer::Deliver(size_t serviceIndex,
                          const std::vector<std::pair<uint64_t, Bytes>>& pushes)
{
    const int fieldSize = mServices[serviceIndex]->mService->FieldSize();
    for (const auto& push : pushes)
        for (const auto& target : mConnections)
            if (target->mId == push.first && target->mService == serviceIndex && !target->mClosed &&
                !target->mCloseWhenSent) {
                const Bytes frame = Frame(push.second, fieldSize);
                target->mOut.insert(target->mOut.end(), frame.begin(), frame.end());
            }
}

void LobbyServer::Flush(Connection& connection)
{
    while (!connection.mOut.empty()) {
        const int32_t sent = PlatSocketSend(connection.mSocket, connection.mOut.data(),
                                            static_cast<int32_t>(connection.mOut.size()));
        if (sent <= 0) {
            if (sent < 0 && PlatSocketLastError() != kPlatWSAEWOULDBLOCK)
                connection.mClosed = true;
            return;
        }
        connection.mOut.erase(connection.mOut.begin(), connection.mOut.begin() + sent);
    }
    if (connection.mCloseWhenSent)
        connection.mClosed = true;
}

void LobbyServer::ReceiveDatagram(size_t serviceIndex)
{
    Service& service = *mServices[serviceIndex];
    for (;;) {
        uint8_t area[kReceiveArea];
        PlatSockAddrIn from = {};
        const int32_t got = PlatSocketRecvFrom(service.mDatagram, area, sizeof(area), &from);
        if (got < 0)
            return;
        const Bytes datagram(area, area + got);
        const FaultRule* const fault = FindFault(service.mService->Name(), MessageType(datagram));
        Bytes answer;
        bool answers = false;
        if (fault == nullptr || fault->mKind == FaultKind::CloseAfter) {
            answers = service.mService->OnDatagram(datagram, answer);
            if (fault != nullptr && answer.size() > fault->mBytes)
                answer.resize(static_cast<size_t>(fault->mBytes));
        } else if (fault->mKind == FaultKind::Answer) {
            answer = fault->mAnswer;
            answers = true;
        }
        if (answers)
            PlatSocketSendTo(service.mDatagram, answer.data(), static_cast<int32_t>(answer.size()),
                             &from);
    }
}

void LobbyServer::CloseConnection(size_t index)
{
    Connection& connection = *mConnections[index];
    Service& service = *mServices[connection.mService];
    std::vector<std::pair<uint64_t, Bytes>> pushes;
    service.mService->OnClose(LobbyPeer{connection.mPeer, service.mDatagram,
                                        &connection.mServiceState, connection.mId, &pushes});
    PlatSocketClose(connection.mSocket);
    const size_t serviceIndex = connection.mService;
    mConnections.erase(mConnections.begin() + static_cast<ptrdiff_t>(index));
    Deliver(serviceIndex, pushes);
}

void LobbyServer::Poll(int timeoutMs)
{
    std::vector<pollfd> fds;
    fds.push_back({mWakeRead, POLLIN, 0});
    fds.push_back({mInput, static_cast<short>(mInput >= 0 ? POLLIN : 0), 0});
    for (const auto& service : mServices) {
        fds.push_back({Fd(service->mListener), POLLIN, 0});
        fds.push_back({Fd(service->mDatagram), POLLIN, 0});
    }
    const size_t first = fds.size();
    for (const auto& connection : mConnections) {
        short events = POLLIN;
        if (!connection->mOut.empty())
            events |= POLLOUT;
        fds.push_back({Fd(connection->mSocket), events, 0});
    }
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    if (ready <= 0)
        return;
    if ((fds[0].revents & POLLIN) != 0) {
        char drain[64];
        while (::read(mWakeRead, drain, sizeof(drain)) > 0) {
        }
    }
    if (mInput >= 0 && fds[1].revents != 0) {
        char drain[256];
        const ssize_t got = ::read(mInput, drain, sizeof(drain));
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            mInput = -1;
            mStopped = true;
        }
    }
    for (size_t i = 0; i < mServices.size(); ++i) {
        if ((fds[2 + 2 * i].revents & POLLIN) != 0)
            Accept(i);
        if ((fds[3 + 2 * i].revents & POLLIN) != 0)
            ReceiveDatagram(i);
    }
    // Connections accepted in this pass are polled from the next one.
    const size_t polled = fds.size() - first;
    for (size_t i = 0; i < polled; ++i) {
        Connection& connection = *mConnections[i];
        const short revents = fds[first + i].revents;
        if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            Receive(connection);
        if (!connection.mClosed)
            Flush(connection);
    }
    for (size_t i = mConnections.size(); i-- > 0;)
        if (mConnections[i]->mClosed)
            CloseConnection(i);
}

void LobbyServer::Run(uint64_t timeLimitMs)
{
    const auto start = std::chrono::steady_clock::now();
    while (!mStopped) {
        int wait = 1000;
        if (timeLimitMs != 0) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
            if (static_cast<uint64_t>(elapsed) >= timeLimitMs)
                return;
            const uint64_t left = timeLimitMs - static_cast<uint64_t>(elapsed);
            if (left < static_cast<uint64_t>(wait))
                wait = static_cast<int>(left);
        }
        Poll(wait);
    }
}

} // namespace VHLobby
