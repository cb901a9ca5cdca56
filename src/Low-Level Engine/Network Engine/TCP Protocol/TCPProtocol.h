// The TCP/IP protocol plug-in: the one 'ntwk' plug-in, over the platform's IPv4 sockets. The
// lock-step game travels as scrambled datagrams on the game port (33334), file transfers as byte
// streams to the host's transfer port (33335), and a LAN search finds the games published nearby.
#pragma once

#include <cstdint>

#include "PIMModule.h"
#include "PlatSocket.h"

struct NEConnection;
struct NEServer;

// The plug-in record ("TCP Protocol.dll") that network start-up hands to the plug-in directory.
extern const PIMPlugin gPIMPluginTCPProtocol;

constexpr uint16_t kTCPGamePort = 33334;
constexpr uint16_t kTCPXferPort = 33335;
constexpr unsigned long kTCPProtocolKind = 1;

// Where the plug-in binds and sends. The defaults are the game's fixed ports and the limited
// broadcast address; tests move everything onto loopback and ephemeral ports.
struct TCPProtocolPorts
{
    uint16_t mGamePort = kTCPGamePort; // the host's game socket, and where joiners send
    uint16_t mXferPort = kTCPXferPort; // the host's transfer listener, and where joiners connect
    uint32_t mSearchAddress = kPlatAddressBroadcast; // where a LAN query goes (network order)
    uint16_t mSearchPort = kTCPGamePort;             // the port a LAN query goes to
    // Where hosts send their answers and a searcher listens for them. 0 lets the searcher bind any
    // port, which then becomes the answer port of this process's hosts.
    uint16_t mAnswerPort = kTCPGamePort;
};
void TCPProtocolSetPorts(const TCPProtocolPorts& inPorts);
TCPProtocolPorts TCPProtocolGetPorts();

// The local port of a published game's datagram socket, and of the transfer listener (0 when none).
uint16_t TCPProtocolGetServerPort(const NEServer* inServer);
// The local address (network order) a published game's datagram socket is bound to; 0 for every
// address, and also when it has none.
uint32_t TCPProtocolGetServerAddress(const NEServer* inServer);
// The entries of a published server's client table (confirmed, pending, reset and reclaimed).
unsigned long TCPProtocolGetClientTableSize(const NEServer* inServer);
uint16_t TCPProtocolGetXferListenerPort();
// The local port of a connection's socket (0 when it has none).
uint16_t TCPProtocolGetConnectionPort(const NEConnection* inConnection);
// How long a file-transfer send waits for a stalled reader before it fails (milliseconds).
void TCPProtocolSetXferSendLimit(uint32_t inMilliseconds);
