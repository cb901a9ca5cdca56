// NAT hole punching through a rendezvous server, switched on in the lobby settings file
// "QORLobby.cfg". A host either finds its game port reachable as it is, or registers under its
// lobby name, learns how many joiners to expect and a 4-byte key, and a host thread then sends short
// datagrams towards each joiner the server announces until that joiner's own datagrams arrive. A
// joiner asks the same server for the host's port. Every step is written to "HolePunch.log" when
// the settings ask for it; a failure only leaves the caller to bind its socket itself.
#pragma once

#include <cstdint>
#include <string>

#include "PlatSocket.h"

class NEHolePunch
{
public:
    // Held by the lobby game glue while it creates an internet game's server: only then does the
    // host binding ask the server.
    class OnlineHost
    {
    public:
        explicit OnlineHost(bool inOnline);
        ~OnlineHost();
        OnlineHost(const OnlineHost&) = delete;
        OnlineHost& operator=(const OnlineHost&) = delete;
    };

    // Binds the host's game datagram socket through the server: false when this machine is not
    // the online host, hole punching is off, or nothing was bound (the caller then binds the
    // socket itself). May start the host thread for that socket.
    static bool HostBind(PlatSocket inGameSocket);
    // For a joiner: bound is set false; false (port untouched) when hole punching is off;
    // otherwise the port becomes the game port or the host's port from the server, and bound
    // tells whether the socket was bound here. True whatever the server answered.
    static bool JoinPort(PlatSocket inGameSocket, uint16_t& ioPort, bool& outBound);
    // Told of every datagram the host receives, by its sender's address (network order).
    static void Arrived(uint32_t inAddress);
    // Removes every line whose key begins with "HolePunch" (any case), with its line end; true
    // when a line was removed. The lobby's configuration reader calls it so that its own parser
    // never sees these keys.
    static bool StripSettings(std::string& ioText);

    // The game's server is about to close its datagram socket: the host thread working on it is
    // told to stop and waited for, so that it never sends on a descriptor that a new socket takes.
    static void ServerClosing(PlatSocket inGameSocket);
    // Waits until every host thread has ended: true, or false when the time passed first.
    static bool WaitForHostThreads(uint32_t inMilliseconds);
    // The joiners announced and not yet heard from.
    static unsigned long GetAwaitedCount();
};
