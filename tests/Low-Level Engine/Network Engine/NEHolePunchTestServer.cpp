/*
 * Provides the loopback ends that the hole-punch tests talk to: a scripted rendezvous server, a
 * joiner that records datagrams with their time-to-live, and helpers for ports and addresses. The
 * server opens its sockets on construction, Run executes a script on a thread of its own, and the
 * script accepts, reads and answers through the other methods. Waits for input are bounded by
 * kNETestWaitMs and report a failure as an empty result, an invalid socket or false, so a script
 * comes to an end and Finish can join it.
 */
#include "NEHolePunchTestServer.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "NETestNetwork.h"
#include "TCPScrambler.h"

namespace {

// Port 0 lets the system choose one, which NEHolePunchLocalPort then tells. PlatSocketBind returns
// 0 on failure; the socket is closed in that case and the caller sees an invalid one.
PlatSocket Open(int32_t inKind, uint16_t inPort)
{
    PlatSocket socket = PlatSocketOpen(inKind);
    const PlatSockAddrIn address = NEHolePunchLoopbackAddress(inPort);
    if (socket != kPlatInvalidSocket && PlatSocketBind(socket, &address) == 0) {
        PlatSocketClose(socket);
        socket = kPlatInvalidSocket;
    }
    return socket;
}

void Close(PlatSocket& ioSocket)
{
    // The handle is reset after closing, so closing the same variable twice does nothing.
    if (ioSocket != kPlatInvalidSocket) {
        PlatSocketClose(ioSocket);
        ioSocket = kPlatInvalidSocket;
    }
}

// Datagram sockets on count consecutive ports; the first port, or 0 when none were found.
uint16_t OpenConsecutive(int inCount, std::vector<PlatSocket>& outSockets)
{
    // The system picks the first port and the ones after it are tried in turn; if one is taken,
    // everything is released and a new first port is drawn. On success the open sockets belong to
    // the caller.
    for (int attempt = 0; attempt < 200; ++attempt) {
        outSockets.clear();
        const PlatSocket first = Open(kPlatSocketDatagram, 0);
        if (first == kPlatInvalidSocket) {
            continue;
        }
        outSockets.push_back(first);
        const uint32_t port = NEHolePunchLocalPort(first);
        // The sum is kept in 32 bits so that it cannot wrap to port 0. With a first port of 65535
        // and a count of 2 the loop does not run, one socket is too few, and another attempt
        // follows.
        for (int i = 1; i < inCount && port + i <= 0xFFFF; ++i) {
            const PlatSocket next = Open(kPlatSocketDatagram, static_cast<uint16_t>(port + i));
            if (next == kPlatInvalidSocket) {
                break;
            }
            outSockets.push_back(next);
        }
        if (static_cast<int>(outSockets.size()) == inCount) {
            return static_cast<uint16_t>(port);
        }
        for (PlatSocket& socket : outSockets) {
            Close(socket);
        }
    }
    outSockets.clear();
    return 0;
}

NEHolePunchBytes ReceiveDatagram(PlatSocket inSocket, PlatSockAddrIn& outSender)
{
    outSender = {};
    if (PlatSocketWait(inSocket, kPlatSocketWaitRead, kNETestWaitMs) <= 0) {
        return {};
    }
    NEHolePunchBytes bytes(2048);
    const int32_t received =
        PlatSocketRecvFrom(inSocket, bytes.data(), static_cast<int32_t>(bytes.size()), &outSender);
    // A time-out, an error and an empty datagram look the same to the caller. A datagram longer
    // than the 2048 bytes would be cut.
    bytes.resize(received > 0 ? static_cast<size_t>(received) : 0);
    return bytes;
}

PlatSocket Accept(PlatSocket inListener)
{
    if (PlatSocketWait(inListener, kPlatSocketWaitRead, kNETestWaitMs) <= 0) {
        return kPlatInvalidSocket;
    }
    return PlatSocketAccept(inListener, nullptr);
}

} // namespace

uint32_t NEHolePunchLoopback()
{
    // Already in the byte order of a socket address: it is stored in one as it is, and compared
    // with sender addresses.
    return PlatSocketParseIPv4("127.0.0.1");
}

PlatSockAddrIn NEHolePunchLoopbackAddress(uint16_t inPort)
{
    PlatSockAddrIn address = {};
    address.mFamily = kPlatAddressFamilyIPv4;
    // Swaps the two bytes into network order, for a little-endian machine: 8080 is 0x1F90 and
    // becomes 0x901F. The cast drops the bits shifted above 16.
    address.mPort = static_cast<uint16_t>((inPort >> 8) | (inPort << 8));
    address.mAddress = NEHolePunchLoopback();
    return address;
}

uint16_t NEHolePunchPortOf(const PlatSockAddrIn& inAddress)
{
    // The same swap undoes itself, turning 0x901F back into 0x1F90.
    return static_cast<uint16_t>((inAddress.mPort >> 8) | (inAddress.mPort << 8));
}

uint16_t NEHolePunchLocalPort(PlatSocket inSocket)
{
    PlatSockAddrIn local = {};
    return PlatSocketGetName(inSocket, &local) != 0 ? NEHolePunchPortOf(local) : 0;
}

uint16_t NEHolePunchFreePort()
{
    std::vector<PlatSocket> sockets;
    const uint16_t port = OpenConsecutive(1, sockets);
    // The port is released before it is returned, so it is free but not reserved. It has been
    // tried for datagrams, not for streams.
    for (PlatSocket& socket : sockets) {
        Close(socket);
    }
    return port;
}

bool NEHolePunchPortIsFree(uint16_t inPort)
{
    // Both kinds are opened before either is closed, so the port must be free for streams and
    // datagrams at once.
    PlatSocket stream = Open(kPlatSocketStream, inPort);
    PlatSocket datagram = Open(kPlatSocketDatagram, inPort);
    const bool free = stream != kPlatInvalidSocket && datagram != kPlatInvalidSocket;
    Close(stream);
    Close(datagram);
    return free;
}

NEHolePunchTestServer::NEHolePunchTestServer()
{
    // The exchange needs a stream and a datagram socket on the same port number. The system
    // chooses the stream's port; if the datagram port of that number is taken, the listener is
    // closed and another one is tried.
    for (int attempt = 0; attempt < 200 && mExchangeDatagrams == kPlatInvalidSocket; ++attempt) {
        Close(mExchangeListener);
        mExchangeListener = Open(kPlatSocketStream, 0);
        if (mExchangeListener != kPlatInvalidSocket) {
            mExchangePort = NEHolePunchLocalPort(mExchangeListener);
            mExchangeDatagrams = Open(kPlatSocketDatagram, mExchangePort);
        }
    }
    // Listening from the start lets a connection wait in the queue until the script accepts it, so
    // the game may connect before the script thread has got that far.
    PlatSocketListen(mExchangeListener, 16);
    mCheckListener = Open(kPlatSocketStream, 0);
    PlatSocketListen(mCheckListener, 16);
    mCheckPort = NEHolePunchLocalPort(mCheckListener);
    std::vector<PlatSocket> members;
    mMemberPort = OpenConsecutive(2, members);
    for (size_t i = 0; i < members.size(); ++i) {
        mMembers[i] = members[i];
    }
    EXPECT_NE(mExchangeDatagrams, kPlatInvalidSocket);
    EXPECT_NE(mCheckPort, 0);
    EXPECT_NE(mMemberPort, 0);
}

NEHolePunchTestServer::~NEHolePunchTestServer()
{
    // The script uses the sockets, so it has to be over before they are closed.
    Finish();
    Close(mExchangeListener);
    Close(mExchangeDatagrams);
    Close(mCheckListener);
    Close(mMembers[0]);
    Close(mMembers[1]);
}

std::string NEHolePunchTestServer::SettingsLines() const
{
    // Names the first member port alone; the second is the next number, which is why the pair has
    // to be consecutive.
    return "HolePunchServer: 127.0.0.1\nHolePunchPort: " + std::to_string(mExchangePort) +
           "\nHolePunchPortCheckPort: " + std::to_string(mCheckPort) +
           "\nHolePunchMemberPorts: " + std::to_string(mMemberPort) + "\n";
}

void NEHolePunchTestServer::Run(std::function<void(NEHolePunchTestServer&)> inScript)
{
    // An earlier script is joined first, because assigning to a std::thread that is still joinable
    // ends the program. The script itself is copied into the thread, but what it captures by
    // reference must live until Finish.
    Finish();
    mThread = std::thread([this, inScript] { inScript(*this); });
}

void NEHolePunchTestServer::Finish()
{
    if (mThread.joinable()) {
        // Joining also makes what the script wrote visible to the test's thread.
        mThread.join();
    }
}

PlatSocket NEHolePunchTestServer::AcceptExchange()
{
    return Accept(mExchangeListener);
}

PlatSocket NEHolePunchTestServer::AcceptCheck()
{
    return Accept(mCheckListener);
}

NEHolePunchBytes NEHolePunchTestServer::ReadExactly(PlatSocket inStream, size_t inCount)
{
    NEHolePunchBytes bytes(inCount);
    size_t got = 0;
    // A stream may deliver a message in pieces, so reading goes on until the count is reached. The
    // time limit applies to each piece, and an incomplete read is given up as empty.
    while (got < inCount) {
        if (PlatSocketWait(inStream, kPlatSocketWaitRead, kNETestWaitMs) <= 0) {
            return {};
        }
        const int32_t once =
            PlatSocketRecv(inStream, bytes.data() + got, static_cast<int32_t>(inCount - got));
        if (once <= 0) {
            return {};
        }
        got += static_cast<size_t>(once);
    }
    return bytes;
}

NEHolePunchBytes NEHolePunchTestServer::ReadMessage(PlatSocket inStream)
{
    NEHolePunchBytes message = ReadExactly(inStream, 2);
    if (message.size() != 2) {
        return {};
    }
    // The length has its low byte first and counts its own two bytes: {13, 0} means that eleven
    // more follow. The returned message keeps the length bytes.
    const size_t length = static_cast<size_t>(message[0] | (message[1] << 8));
    if (length > 2) {
        const NEHolePunchBytes rest = ReadExactly(inStream, length - 2);
        if (rest.size() != length - 2) {
            return {};
        }
        message.insert(message.end(), rest.begin(), rest.end());
    }
    return message;
}

bool NEHolePunchTestServer::SeesEnd(PlatSocket inStream)
{
    if (PlatSocketWait(inStream, kPlatSocketWaitRead, kNETestWaitMs) <= 0) {
        return false;
    }
    uint8_t byte = 0;
    // Zero bytes received means that the peer has closed in good order. A byte still waiting gives
    // false, so unexpected data fails the check too.
    return PlatSocketRecv(inStream, &byte, 1) == 0;
}

void NEHolePunchTestServer::Send(PlatSocket inStream, const NEHolePunchBytes& inBytes)
{
    EXPECT_EQ(PlatSocketSend(inStream, inBytes.data(), static_cast<int32_t>(inBytes.size())),
              static_cast<int32_t>(inBytes.size()));
}

void NEHolePunchTestServer::Answer(PlatSocket inStream, const NEHolePunchBytes& inBody)
{
    // The body {1} goes out as {3, 0, 1}. Send, by contrast, adds nothing.
    const size_t length = inBody.size() + 2;
    NEHolePunchBytes message = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
    message.insert(message.end(), inBody.begin(), inBody.end());
    Send(inStream, message);
}

NEHolePunchBytes NEHolePunchTestServer::ReceiveKey(PlatSockAddrIn& outSender)
{
    // This socket shares its port number with the exchange listener.
    return ReceiveDatagram(mExchangeDatagrams, outSender);
}

NEHolePunchBytes NEHolePunchTestServer::ReceiveMemberKey(int inIndex, PlatSockAddrIn& outSender)
{
    return ReceiveDatagram(mMembers[inIndex], outSender);
}

void NEHolePunchTestServer::SendDatagram(uint16_t inPort, const NEHolePunchBytes& inBytes)
{
    const PlatSockAddrIn target = NEHolePunchLoopbackAddress(inPort);
    // The datagram leaves from the exchange port, so that is the source the receiver sees.
    EXPECT_EQ(PlatSocketSendTo(mExchangeDatagrams, inBytes.data(),
                               static_cast<int32_t>(inBytes.size()), &target),
              static_cast<int32_t>(inBytes.size()));
}

NEHolePunchTestJoiner::NEHolePunchTestJoiner(int inCount)
{
    mFirstPort = OpenConsecutive(inCount, mSockets);
    EXPECT_NE(mFirstPort, 0);
    for (const PlatSocket socket : mSockets) {
        const int on = 1;
        // Has to be set before datagrams arrive: with it the system attaches the time-to-live,
        // which Receive reads.
        EXPECT_EQ(setsockopt(static_cast<int>(socket), IPPROTO_IP, IP_RECVTTL, &on, sizeof on), 0);
    }
}

NEHolePunchTestJoiner::~NEHolePunchTestJoiner()
{
    for (PlatSocket& socket : mSockets) {
        Close(socket);
    }
}

bool NEHolePunchTestJoiner::Receive(int inIndex, NEHolePunchBytes& outBytes, int& outTTL,
                                    PlatSockAddrIn& outSender)
{
    outBytes.clear();
    // Stays at -1 if no time-to-live comes with the datagram, so it cannot pass for a real value.
    outTTL = -1;
    outSender = {};
    const PlatSocket socket = mSockets[static_cast<size_t>(inIndex)];
    if (PlatSocketWait(socket, kPlatSocketWaitRead, kNETestWaitMs) <= 0) {
        return false;
    }
    uint8_t buffer[2048];
    iovec part = {buffer, sizeof buffer};
    sockaddr_in sender = {};
    // Room for one control message holding an int, aligned as its header requires. A plain
    // recvfrom would not return control data, hence recvmsg.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message = {};
    message.msg_name = &sender;
    message.msg_namelen = sizeof sender;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t received = recvmsg(static_cast<int>(socket), &message, 0);
    if (received < 0) {
        return false;
    }
    outBytes.assign(buffer, buffer + received);
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_TTL) {
            // Copied bytewise, since the data in a control message need not be aligned for an int.
            std::memcpy(&outTTL, CMSG_DATA(header), sizeof outTTL);
        }
    }
    outSender.mFamily = kPlatAddressFamilyIPv4;
    // Taken over without a swap, as both structures hold the port in network order;
    // NEHolePunchPortOf converts it.
    outSender.mPort = sender.sin_port;
    outSender.mAddress = sender.sin_addr.s_addr;
    return true;
}

void NEHolePunchTestJoiner::Send(uint16_t inPort, const NEHolePunchBytes& inBytes)
{
    const PlatSockAddrIn target = NEHolePunchLoopbackAddress(inPort);
    // Uses the first socket, so the receiver sees Port(0) as the source.
    EXPECT_EQ(PlatSocketSendTo(mSockets[0], inBytes.data(), static_cast<int32_t>(inBytes.size()),
                               &target),
              static_cast<int32_t>(inBytes.size()));
}

void NEHolePunchTestJoiner::SendScrambled(uint16_t inPort, const NEHolePunchBytes& inBytes)
{
    // Goes through the game's own scrambler, as the receiving game socket expects a connection
    // request in that form.
    EXPECT_EQ(TCPSendScrambled(mSockets[0], inBytes.data(),
                               static_cast<unsigned long>(inBytes.size()),
                               NEHolePunchLoopbackAddress(inPort)),
              keseOK);
}
