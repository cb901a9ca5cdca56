// NAT hole punching through a rendezvous server. Hole punching is not built yet: every call answers
// "hole punching off", so the TCP/IP plug-in binds its sockets itself and joiners use the game port.
#pragma once

#include <cstdint>

#include "PlatSocket.h"

class NEHolePunch
{
public:
    // Binds the host's game datagram socket through the server: false when hole punching is off
    // or nothing was bound (the caller then binds the socket itself).
    static bool HostBind(PlatSocket inGameSocket);
    // For a joiner: bound is set false; false (port untouched) when hole punching is off.
    static bool JoinPort(PlatSocket inGameSocket, uint16_t& ioPort, bool& outBound);
    // Told of every datagram the host receives, by its sender's address (network order).
    static void Arrived(uint32_t inAddress);
};
