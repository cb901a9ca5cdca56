// The LAN lobby's network figures on loopback (no speed goal: a LAN room holds eight):
// - a refresh until the list holds 200 answering hosts (200 advertising lobbies sharing the
//   broadcast port), beside 200 datagrams sent to one socket and read back;
// - staging frames a member broadcasts, relayed by the captain to seven members, beside the same
//   frames echoed by a plain loopback TCP socket pair.
#include <benchmark/benchmark.h>

#include "LobbyLan.h"
#include "PlatSocket.h"

#include <arpa/inet.h>
#include <memory>
#include <vector>

namespace QORAPI {
namespace {

// Both addresses are held in network byte order already, so they go into mAddress and the lobby
// calls without another htonl. Ports differ: FreePort returns them in host order.
const uint32_t kLoopback = htonl(0x7F000001);
// The top address of the loopback network is its broadcast address, so datagrams sent there stay
// on this machine.
const uint32_t kLoopbackBroadcast = htonl(0x7FFFFFFF);

// Binds with mPort left at zero, which makes the system choose a port, then reads the choice back
// and closes the socket. The kind matters because TCP and UDP ports are separate spaces: a port
// free for one may be taken for the other.
uint16_t FreePort(int32_t kind)
{
    const PlatSocket s = PlatSocketOpen(kind);
    PlatSockAddrIn at{};
    at.mFamily = kPlatAddressFamilyIPv4;
    at.mAddress = kLoopback;
    PlatSocketBind(s, &at);
    PlatSockAddrIn bound{};
    PlatSocketGetName(s, &bound);
    PlatSocketClose(s);
    return ntohs(bound.mPort);
}

// The datagram baseline uses the same count, so both figures stand for 200 messages received.
constexpr int kHosts = 200;

void BM_LanRefreshTo200Hosts(benchmark::State& state)
{
    const uint16_t port = FreePort(kPlatSocketDatagram);
    std::vector<SmartPtr<LanDiscovery>> hosts;
    std::vector<SmartPtr<LobbyGame>> games;
    for (int i = 0; i < kHosts; ++i) {
        SmartPtr<LanDiscovery> host(new LanDiscovery());
        if (!host->Open(kLoopbackBroadcast, port)) {
            state.SkipWithError("cannot open a host");
            return;
        }
        // Advertise gets a raw pointer, so the games vector keeps a reference for the length of
        // the run.
        SmartPtr<LobbyGame> game(new LobbyGame());
        game->mName = GUIString("game");
        // The hosts all sit on loopback, so the advertised port, 20000 to 20199, is what differs
        // from one to the next.
        host->Advertise(game.get(), static_cast<uint16_t>(20000 + i));
        hosts.push_back(host);
        games.push_back(game);
    }
    SmartPtr<LanDiscovery> guest(new LanDiscovery());
    guest->Open(kLoopbackBroadcast, port);
    for (auto _ : state) {
        guest->Refresh();
        // The guest reads between the hosts' answers, as its loop would while they trickle in
        // from other machines; 200 answers at once overflow a socket's default receive buffer.
        for (int pass = 0; pass < 100 && guest->GetGames().size() < kHosts; ++pass) {
            // One pass polls every host once and the guest 200 times. The list size is looked at
            // only between passes, and the cap of 100 passes keeps a lost answer from hanging the
            // run.
            for (const SmartPtr<LanDiscovery>& h : hosts) {
                h->Poll();
                guest->Poll();
            }
        }
        // The wait ends at 200 or more, but this asks for exactly 200, so a surplus entry is
        // reported as an error too.
        if (guest->GetGames().size() != kHosts)
            state.SkipWithError("answers lost");
    }
}
BENCHMARK(BM_LanRefreshTo200Hosts)->Unit(benchmark::kMillisecond);

void BM_Baseline200Datagrams(benchmark::State& state)
{
    const PlatSocket a = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSocket b = PlatSocketOpen(kPlatSocketDatagram);
    PlatSockAddrIn at{};
    at.mFamily = kPlatAddressFamilyIPv4;
    at.mAddress = kLoopback;
    PlatSocketBind(b, &at);
    PlatSockAddrIn to{};
    // Socket b was bound to port zero; reading its name back gives the complete destination for
    // the sends.
    PlatSocketGetName(b, &to);
    // With a blocking socket a single lost datagram would stop the read loop for good. Here an
    // empty socket returns at once and the pass limit ends the wait.
    PlatSocketSetNonBlocking(b, 1);
    uint8_t bytes[40] = {};
    for (auto _ : state) {
        for (int i = 0; i < kHosts; ++i)
            PlatSocketSendTo(a, bytes, sizeof bytes, &to);
        int got = 0;
        PlatSockAddrIn from{};
        for (int pass = 0; pass < 1000000 && got < kHosts; ++pass)
            if (PlatSocketRecvFrom(b, bytes, sizeof bytes, &from) > 0)
                ++got;
    }
    PlatSocketClose(a);
    PlatSocketClose(b);
}
BENCHMARK(BM_Baseline200Datagrams)->Unit(benchmark::kMillisecond);

// Counts messages without looking at their content; the relay benchmark knows a batch is through
// by this number alone.
class CountingGame : public LobbyGame
{
public:
    void HandleGameMessageHook(LobbyClient*, const uint8_t*, size_t) override { ++mGot; }
    int mGot = 0;
};

// One end of a staging room. The member order matters: mSession is built from mCarrier's pointer,
// so the carrier must be declared first.
struct Side
{
    SmartPtr<LanTcpCarrier> mCarrier{new LanTcpCarrier()};
    SmartPtr<StagingSession> mSession{new StagingSession(mCarrier.get())};
    SmartPtr<CountingGame> mGame{new CountingGame()};
    Side()
    {
        mCarrier->SetSession(mSession.get());
        // Broadcasts, exits and log lines are dropped, so handling them adds nothing to the
        // measured time.
        mSession->mBroadcast = [](int) {};
        mSession->mExit = [](int) {};
        mSession->mLog = [](const std::string&) {};
    }
    // Members are destroyed in reverse order, the session before the carrier. Clearing the link
    // first keeps the carrier from holding a pointer to a session that is gone.
    ~Side() { mCarrier->SetSession(nullptr); }
};

// Seven members and the captain make the full room of eight.
constexpr int kMembers = 7;
// Messages per iteration, shared with the TCP echo so that the two item rates can be compared.
constexpr int kBatch = 64;

void BM_StagingRelayToSevenMembers(benchmark::State& state)
{
    Side captain;
    const uint16_t port = captain.mCarrier->Listen(kLoopback, FreePort(kPlatSocketStream));
    captain.mSession->Host(captain.mGame.get(), GUIString("cap"));
    std::vector<std::unique_ptr<Side>> members;
    for (int i = 0; i < kMembers; ++i) {
        auto m = std::make_unique<Side>();
        m->mCarrier->Connect(kLoopback, port);
        m->mSession->Join(m->mGame.get(), GUIString("m" + std::to_string(i)), GUIString());
        members.push_back(std::move(m));
    }
    // All eight ends run on this thread, so a call gives the captain and then each member one
    // turn.
    const auto pollAll = [&] {
        captain.mCarrier->Poll();
        for (auto& m : members)
            m->mCarrier->Poll();
    };
    // Joining takes turns on both sides, so everyone is polled until all seven sessions report
    // being in the game. This happens before the timed loop and is not measured.
    for (int pass = 0; pass < 100000; ++pass) {
        pollAll();
        bool all = true;
        for (auto& m : members)
            all = all && m->mSession->InGame();
        if (all)
            break;
    }
    const std::vector<uint8_t> chat(64, 200);
    for (auto _ : state) {
        // The wait below tests for exactly kBatch, so counts left from the previous iteration
        // would keep it from ever matching.
        for (auto& m : members)
            m->mGame->mGot = 0;
        // The whole batch is handed over before anyone is polled again.
        for (int i = 0; i < kBatch; ++i)
            members[0]->mSession->BroadcastToGame(chat);
        // The test covers members[0] as well, so the sender must get its own messages back: 64
        // messages to 7 members are 448 deliveries before the iteration ends.
        for (int pass = 0; pass < 1000000; ++pass) {
            pollAll();
            bool all = true;
            for (auto& m : members)
                all = all && m->mGame->mGot == kBatch;
            if (all)
                break;
        }
    }
    // Items are messages sent, not deliveries: an iteration adds 64, not 448.
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_StagingRelayToSevenMembers)->Unit(benchmark::kMicrosecond);

void BM_BaselineTcpEcho(benchmark::State& state)
{
    const uint16_t port = FreePort(kPlatSocketStream);
    const PlatSocket listener = PlatSocketOpen(kPlatSocketStream);
    PlatSockAddrIn at{};
    at.mFamily = kPlatAddressFamilyIPv4;
    at.mAddress = kLoopback;
    at.mPort = htons(port);
    PlatSocketBind(listener, &at);
    PlatSocketListen(listener, 1);
    const PlatSocket client = PlatSocketOpen(kPlatSocketStream);
    // Connecting before the accept works on one thread because the kernel completes the handshake
    // for a listening socket and queues the connection.
    PlatSocketConnect(client, &at);
    PlatSockAddrIn from{};
    const PlatSocket server = PlatSocketAccept(listener, &from);
    // Turning off Nagle's algorithm on both ends lets small frames leave at once instead of
    // waiting for acknowledgements.
    PlatSocketSetNoDelay(client, 1);
    PlatSocketSetNoDelay(server, 1);
    // The same 64 bytes of payload as the relayed chat, plus room for the staging header.
    std::vector<uint8_t> frame(64 + kStagingHeader, 200);
    std::vector<uint8_t> buffer(frame.size() * kBatch);
    for (auto _ : state) {
        // Nobody reads while these blocking sends run, so the batch has to fit in the kernel's
        // socket buffers; a much larger kBatch would block here.
        for (int i = 0; i < kBatch; ++i)
            PlatSocketSend(client, frame.data(), static_cast<int32_t>(frame.size()));
        // TCP keeps no frame boundaries, so the loop counts bytes until the whole batch is in,
        // however the reads are split.
        size_t got = 0;
        while (got < buffer.size()) {
            const int32_t n = PlatSocketRecv(server, buffer.data() + got,
                                             static_cast<int32_t>(buffer.size() - got));
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        PlatSocketSend(server, buffer.data(), static_cast<int32_t>(got));
        size_t back = 0;
        // Waits only for the bytes that were echoed, so a receive cut short above does not leave
        // the client waiting for the rest.
        while (back < got) {
            const int32_t n =
                PlatSocketRecv(client, buffer.data() + back, static_cast<int32_t>(got - back));
            if (n <= 0)
                break;
            back += static_cast<size_t>(n);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    PlatSocketClose(client);
    PlatSocketClose(server);
    PlatSocketClose(listener);
}
BENCHMARK(BM_BaselineTcpEcho)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QORAPI
