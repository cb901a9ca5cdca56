// The rendezvous server of the hole-punch tests, on 127.0.0.1 only: an exchange port (a stream
// listener and a datagram socket on one port number), a reachability-check listener and two
// consecutive member ports for key datagrams. Each test scripts what the server does in a
// function that runs on a thread of its own while the host or joiner talks to it; every wait of
// the script is a wait on its sockets, bounded by the network tests' wait limit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PlatSocket.h"

using NEHolePunchBytes = std::vector<uint8_t>;

class NEHolePunchTestServer
{
public:
    NEHolePunchTestServer();
    ~NEHolePunchTestServer();
    NEHolePunchTestServer(const NEHolePunchTestServer&) = delete;
    NEHolePunchTestServer& operator=(const NEHolePunchTestServer&) = delete;

    // The settings lines that point hole punching at this server (the check port included).
    std::string SettingsLines() const;

    // Runs the script on the server's thread; Finish waits for it.
    void Run(std::function<void(NEHolePunchTestServer&)> inScript);
    void Finish();

    // The next connection to the exchange or the check port; kPlatInvalidSocket when none came.
    PlatSocket AcceptExchange();
    PlatSocket AcceptCheck();
    // A whole message from the host, its length field included (empty when none came).
    static NEHolePunchBytes ReadMessage(PlatSocket inStream);
    static NEHolePunchBytes ReadExactly(PlatSocket inStream, size_t inCount);
    // True when the peer closed the stream (and sent nothing more) within the wait limit.
    static bool SeesEnd(PlatSocket inStream);
    static void Send(PlatSocket inStream, const NEHolePunchBytes& inBytes);
    // An answer: the body after its length field.
    static void Answer(PlatSocket inStream, const NEHolePunchBytes& inBody);
    // A datagram on the exchange port or member port i, with its sender (empty when none came).
    NEHolePunchBytes ReceiveKey(PlatSockAddrIn& outSender);
    NEHolePunchBytes ReceiveMemberKey(int inIndex, PlatSockAddrIn& outSender);
    // A datagram from the exchange port to a port of 127.0.0.1.
    void SendDatagram(uint16_t inPort, const NEHolePunchBytes& inBytes);

    uint16_t mExchangePort = 0;
    uint16_t mCheckPort = 0;
    uint16_t mMemberPort = 0;

private:
    PlatSocket mExchangeListener = kPlatInvalidSocket;
    PlatSocket mExchangeDatagrams = kPlatInvalidSocket;
    PlatSocket mCheckListener = kPlatInvalidSocket;
    PlatSocket mMembers[2] = {kPlatInvalidSocket, kPlatInvalidSocket};
    std::thread mThread;
};

// 127.0.0.1 in network order.
uint32_t NEHolePunchLoopback();
// A socket address of 127.0.0.1.
PlatSockAddrIn NEHolePunchLoopbackAddress(uint16_t inPort);
uint16_t NEHolePunchPortOf(const PlatSockAddrIn& inAddress);
uint16_t NEHolePunchLocalPort(PlatSocket inSocket);
// A port number that nothing on 127.0.0.1 uses at the moment.
uint16_t NEHolePunchFreePort();
// Whether a stream and a datagram socket can both bind the port on 127.0.0.1 now.
bool NEHolePunchPortIsFree(uint16_t inPort);

// Datagram sockets on consecutive ports of 127.0.0.1 that also report the time-to-live of what
// they receive: the joiner's side of the punch bursts.
class NEHolePunchTestJoiner
{
public:
    explicit NEHolePunchTestJoiner(int inCount);
    ~NEHolePunchTestJoiner();
    NEHolePunchTestJoiner(const NEHolePunchTestJoiner&) = delete;
    NEHolePunchTestJoiner& operator=(const NEHolePunchTestJoiner&) = delete;

    uint16_t Port(int inIndex) const { return static_cast<uint16_t>(mFirstPort + inIndex); }
    // The next datagram on socket i with its time-to-live and sender; false when none came.
    bool Receive(int inIndex, NEHolePunchBytes& outBytes, int& outTTL, PlatSockAddrIn& outSender);
    // A datagram from socket 0 to a port of 127.0.0.1, as it is or scrambled as game datagrams are.
    void Send(uint16_t inPort, const NEHolePunchBytes& inBytes);
    void SendScrambled(uint16_t inPort, const NEHolePunchBytes& inBytes);

private:
    std::vector<PlatSocket> mSockets;
    uint16_t mFirstPort = 0;
};
