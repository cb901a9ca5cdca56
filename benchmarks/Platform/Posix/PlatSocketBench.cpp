/*
 * Times one byte sent from a client socket to a server socket in the same thread, with an event
 * wait between send and receive. The set-up builds a connected pair through a listener on the
 * loopback address and ties the server's end to the event.
 */
#include "PlatEvent.h"
#include "PlatSocket.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>

namespace {

// One byte over a loopback stream, reported through event select and received.
void BM_EventSelectRoundTrip(benchmark::State& state)
{
    const PlatSocket listener = PlatSocketOpen(kPlatSocketStream);
    PlatSockAddrIn address = {};
    address.mFamily = kPlatAddressFamilyIPv4;
    address.mAddress = htonl(INADDR_LOOPBACK);
    PlatSocketBind(listener, &address);
    PlatSocketListen(listener, 1);
    // The address was bound with port 0, which lets the system choose a free port. Reading the
    // name back fills in the chosen port, which the client needs to connect.
    PlatSocketGetName(listener, &address);
    const PlatSocket client = PlatSocketOpen(kPlatSocketStream);
    // Connecting before accepting works on a single thread because the system completes the
    // connection in the listener's queue.
    PlatSocketConnect(client, &address);
    const PlatSocket server = PlatSocketAccept(listener, nullptr);
    PlatEvent* const event = PlatEventCreate(0, 0);
    PlatSocketSelectEvent(server, event, 1);
    char byte = 'x';
    for (auto _ : state) {
        PlatSocketSend(client, &byte, 1);
        PlatEventWait(event, 0xFFFFFFFF);
        // Taking the byte out leaves the stream empty, so the next wait is answered by the next
        // byte sent and not by an old one.
        PlatSocketRecv(server, &byte, 1);
    }
    PlatSocketClose(server);
    PlatSocketClose(client);
    PlatSocketClose(listener);
    PlatEventDestroy(event);
}
BENCHMARK(BM_EventSelectRoundTrip);

} // namespace
