/*
 * Tests whether the requesting peer can be reached at a port it names, by a TCP connection or a
 * single datagram, and reports the result with the peer's address.
 */
#include "FirewallService.h"

#include <arpa/inet.h>

namespace VHLobby {

namespace {

constexpr int32_t kConnectionTest = 1;
constexpr int32_t kDatagramTest = 3;

bool ConnectBack(const PlatSockAddrIn& target)
{
    const PlatSocket socket = PlatSocketOpen(kPlatSocketStream);
    if (socket == kPlatInvalidSocket)
        return false;
    PlatSocketSetNonBlocking(socket, 1);
    // A non-blocking connect rarely finishes at once. After the wait, the socket's error tells a
    // completed connection (0) from a refused one.
    bool reached = PlatSocketConnect(socket, &target) == 1;
    if (!reached && PlatSocketWait(socket, 2, FirewallService::kConnectWaitMs) > 0)
        reached = PlatSocketGetError(socket) == 0;
    PlatSocketClose(socket);
    return reached;
}

} // namespace

void FirewallService::OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                                    std::vector<Bytes>& replies)
{
    const int32_t type = MessageType(body);
    if (body.size() < 7 || body[0] != 5 || body[1] != 3 || body[2] != 0 ||
        (type != kConnectionTest && type != kDatagramTest))
        return;
    // Only the peer's own address, at the port it named.
    PlatSockAddrIn target = peer.mAddress;
    // The port arrives low byte first: 50 1F in hex is 0x1F50, or 8016.
    target.mPort = htons(static_cast<uint16_t>(body[5] | (body[6] << 8)));
    bool reached = false;
    if (type == kConnectionTest) {
        reached = ConnectBack(target);
    } else {
        static const char kProbe[] = "vhfirewall";
        // Success here means that the datagram was sent, not that it arrived.
        reached = PlatSocketSendTo(peer.mDatagram, kProbe, sizeof(kProbe) - 1, &target) > 0;
    }
    const uint32_t address = ntohl(peer.mAddress.mAddress);
    const uint16_t status = reached ? 0 : 0xFFFF;
    Bytes reply{
        5, 3, 0, 2, 0, static_cast<uint8_t>(status & 0xFF), static_cast<uint8_t>(status >> 8)};
    for (int i = 0; i < 4; ++i)
        reply.push_back(static_cast<uint8_t>(address >> (8 * i)));
    replies.push_back(reply);
}

} // namespace VHLobby
