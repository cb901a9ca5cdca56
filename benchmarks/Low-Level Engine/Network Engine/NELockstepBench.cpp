// Turn to answer on loopback: from the moment the host's sending thread starts a turn to the
// moment the message manager has logged the answer of every client (both read on those threads), with 1 and with 15 clients
// (each a client object with its own threads in this process), against a plain UDP ping-pong of
// the same sizes (a 13-byte turn out to every client thread, a 15-byte answer back from each).
// Each reports the median of its iterations in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "NEEngineMessages.h"
#include "NENetworkEngine.h"
#include "NEProtocol.h"
#include "NESynchronousClient.h"
#include "NESynchronousServer.h"
#include "PlatSocket.h"
#include "TCPProtocol.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TMTime.h"

namespace {

using Clock = std::chrono::steady_clock;

double MedianMicroseconds(std::vector<double>& samples)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Lets one turn start at a time and notes when it started.
struct TurnGate
{
    std::mutex mLock;
    std::condition_variable mChanged;
    long mAllowed = 0;
    bool mOpen = false;
    bool mAnswered = false;
    Clock::time_point mStarted;
    Clock::time_point mAnsweredAt;
};
TurnGate* gGate = nullptr;

void PassOneTurn(NESynchronousServer*)
{
    std::unique_lock<std::mutex> hold(gGate->mLock);
    gGate->mChanged.wait(hold, []() { return gGate->mOpen || gGate->mAllowed > 0; });
    if (!gGate->mOpen)
        --gGate->mAllowed;
    gGate->mAnswered = false;
    gGate->mStarted = Clock::now();
}

class BenchServer : public NESynchronousServer
{
public:
    // Turns 1 ms apart whose interval may grow far (up to 1 s) with the answer times, so that
    // tuning never holds a turn for an interval it cannot raise.
    BenchServer()
        : NESynchronousServer(16, 1, 1, 60, 10, 1.25f, 1000, 1, 1, 0, 0, UWideString("Bench"), true,
                              false, 0)
    {}
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    bool IsClient() override { return false; }
    bool IsServer() override { return true; }
    void BootPlayer(uint8_t, bool, bool) override {}
    bool ServerSlot28() override { return false; }
    bool IsMigrating() override { return false; }
    void BeforeRemovingPlayers() override {}
    void HandleReconnectWaitTimedOut() override {}
    void HandleXferStatus(uint8_t, uint8_t, uint32_t, uint8_t) override {}
    void PlayWarningSound(unsigned long) override {}
    void ServerSlot48() override {}
    uint8_t GetFreePlayerSlot() override { return 255; }
    bool GetDebugOOSHandling() override { return false; }
    void ServerSlot54(uint8_t) override {}
    uint8_t GetPlayerSendToSlot(uint8_t player) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        const auto found = mSlots.find(player);
        return player == 0 ? 254 : (found == mSlots.end() ? 255 : found->second);
    }
    bool FilterPlayerInput(NEMessage*) override { return true; }
    void PrepareLocalInput(NEMessage*) override {}
    bool IsPlayerPresent(uint8_t player) override { return GetPlayerSendToSlot(player) != 255; }
    void ReportLaggers(std::vector<uint8_t>&, bool) override {}
    void ProcessSystemMessage(NEMessage* message) override
    {
        if (message->mMessageType == kNEMClientConnectionRequest) {
            const uint8_t slot = message->mSenderSlot;
            {
                const std::lock_guard<std::mutex> hold(mLock);
                mSlots[static_cast<uint8_t>(mSlots.size() + 1)] = slot;
            }
            NEMClientConnectionRequestResponse* const answer =
                new NEMClientConnectionRequestResponse();
            answer->mConnectionResult = 1;
            // No slot named: the client opens no transfer stream, which is one per process and
            // would be shared by these clients. The host knows each answer's slot anyway.
            answer->mConnectionSlot = 255;
            answer->mCommunicationsTick = static_cast<uint32_t>(GetCurrentCommunicationsTick());
            answer->mSenderSlot = 254;
            SendMessageTo(slot, answer, false);
            answer->Dereference();
            mJoined.notify_all();
        }
        message->Dereference();
    }
    // The last answer of a turn came in: the turn is over.
    void SignalForceTurn() override
    {
        const Clock::time_point now = Clock::now();
        {
            const std::lock_guard<std::mutex> hold(gGate->mLock);
            gGate->mAnswered = true;
            gGate->mAnsweredAt = now;
        }
        gGate->mChanged.notify_all();
    }
    bool WaitForPlayers(const size_t count)
    {
        std::unique_lock<std::mutex> hold(mLock);
        return mJoined.wait_for(hold, std::chrono::seconds(30),
                                [this, count]() { return mSlots.size() >= count; });
    }

    std::mutex mLock;
    std::condition_variable mJoined;
    std::map<uint8_t, uint8_t> mSlots;
};

class BenchClient : public NESynchronousClient
{
public:
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    bool IsClient() override { return true; }
    bool IsServer() override { return false; }
    FSFileSpec* CreateXferFile(const UWideString&, uint32_t) override { return nullptr; }
    bool IsPlaybackRecordingSession() override { return false; }
    unsigned long GetConnectTimeout() override { return 0; }
    uint8_t GetClientSlot() override { return GetSlot(); }
    bool IgnoreConnectionTimeout() override { return true; }
    void SetConnectionState(unsigned long state) override
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mState = state;
        }
        mChanged.notify_all();
    }
    bool WaitConnected()
    {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, std::chrono::seconds(30), [this]() { return mState == 2; });
    }
    std::mutex mLock;
    std::condition_variable mChanged;
    unsigned long mState = 0;
    void HandleMessage(NEMessage* message) override { message->Dereference(); }
    void HandleUserInput(NEMessage*) override {}
    void HandleConnectionLost() override {}
    uint32_t HandleStartGame(uint32_t) override { return 1; }
    void HandleStopGame() override {}
    void HandleConnectionTimeoutWarning(unsigned long) override {}
};

void BM_TurnToAnswerLockstep(benchmark::State& state)
{
    static bool started = false;
    if (!started) {
        started = true;
        TSInitialize();
        TMInitialize();
        NEMessage::RegisterKnownMessages();
    }
    // The protocols are made here and deleted at the end, since the other benchmarks of this
    // program that run between this one's arguments shut the network engine down.
    FSFileSpec folder;
    NEInitialize(folder);
    TCPProtocolPorts ports;
    ports.mGamePort = 0;
    ports.mXferPort = 0;
    TCPProtocolSetPorts(ports);
    TurnGate gate;
    gGate = &gate;
    gNETestTurnGate = PassOneTurn;
    // The server closes its protocol when it is deleted: before the engine shuts down.
    auto ownedServer = std::make_unique<BenchServer>();
    BenchServer& server = *ownedServer;
    if (!server.mPublished) {
        state.SkipWithError("no game published");
        return;
    }
    ports.mGamePort = TCPProtocolGetServerPort(server.mServer);
    ports.mXferPort = TCPProtocolGetXferListenerPort();
    TCPProtocolSetPorts(ports);
    server.StartThreads();
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<BenchClient>> clients;
    {
        // Joining needs turns to flow.
        const std::lock_guard<std::mutex> hold(gate.mLock);
        gate.mOpen = true;
        gate.mChanged.notify_all();
    }
    for (size_t i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<BenchClient>());
        clients.back()->StartThreads();
        clients.back()->Connect("127.0.0.1", "VHService", "Bench");
        NEMClientConnectionRequest* const request =
            new NEMClientConnectionRequest("Bench", "1.0", 1, false);
        clients.back()->SendStartConnectMessage(request);
        clients.back()->ProcessLocalUserInput(request, 255);
        if (!server.WaitForPlayers(i + 1) || !clients.back()->WaitConnected()) {
            state.SkipWithError("a client did not join");
            break;
        }
    }
    {
        std::unique_lock<std::mutex> hold(gate.mLock);
        gate.mOpen = false;
    }
    // One turn through the gate: true with its time when every client answered it. A turn that
    // tuning holds back (answers of the joining turns still missing) is not answered.
    const auto oneTurn = [&gate, &server](double& seconds) {
        std::unique_lock<std::mutex> hold(gate.mLock);
        server.mMessageManager->mForceTurnOnAnswer = true;
        gate.mAllowed = 1;
        gate.mAnswered = false;
        gate.mChanged.notify_all();
        if (!gate.mChanged.wait_for(hold, std::chrono::seconds(1),
                                    [&gate]() { return gate.mAllowed == 0 && gate.mAnswered; }))
            return false;
        seconds = std::chrono::duration<double>(gate.mAnsweredAt - gate.mStarted).count();
        return true;
    };
    double seconds = 0.0;
    // Slots that joined while a turn was out count as missing for it until it is resent, so the
    // joining holds turns and raises the interval; once every machine answers, it starts again
    // from 1 ms.
    for (int i = 0; i < 50; ++i)
        oneTurn(seconds);
    server.mTuning.mSendInterval.store(1);
    server.mChangeSendIntervalEvent->Set();
    for (int i = 0; i < 10; ++i)
        oneTurn(seconds);
    std::vector<double> samples;
    long held = 0;
    for (auto _ : state) {
        if (!oneTurn(seconds)) {
            ++held;
            state.SetIterationTime(0.0);
            continue;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    state.counters["held"] = static_cast<double>(held);
    state.counters["median_us"] = MedianMicroseconds(samples);
    {
        const std::lock_guard<std::mutex> hold(gate.mLock);
        gate.mOpen = true;
        gate.mChanged.notify_all();
    }
    for (auto& client : clients)
        client->StopThreads();
    server.StopThreads();
    for (auto& client : clients)
        client->Disconnect();
    clients.clear();
    gNETestTurnGate = nullptr;
    gGate = nullptr;
    ownedServer.reset();
    NEShutdown(true);
}
BENCHMARK(BM_TurnToAnswerLockstep)->Arg(1)->Arg(15)->UseManualTime()->Iterations(2000);

PlatSockAddrIn Loopback(const uint16_t port)
{
    PlatSockAddrIn address = {};
    address.mFamily = kPlatAddressFamilyIPv4;
    address.mPort = static_cast<uint16_t>((port >> 8) | (port << 8));
    address.mAddress = PlatSocketParseIPv4("127.0.0.1");
    return address;
}

PlatSocket BoundSocket(uint16_t& port)
{
    const PlatSocket socket = PlatSocketOpen(kPlatSocketDatagram);
    const PlatSockAddrIn any = Loopback(0);
    PlatSocketBind(socket, &any);
    PlatSockAddrIn bound = {};
    PlatSocketGetName(socket, &bound);
    port = static_cast<uint16_t>((bound.mPort >> 8) | (bound.mPort << 8));
    return socket;
}

// The same exchange over plain sockets: each client thread blocks in its receive and answers.
void BM_TurnToAnswerPlainUdp(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    uint16_t hostPort = 0;
    const PlatSocket host = BoundSocket(hostPort);
    std::vector<PlatSocket> sockets(count);
    std::vector<PlatSockAddrIn> addresses(count);
    for (size_t i = 0; i < count; ++i) {
        uint16_t port = 0;
        sockets[i] = BoundSocket(port);
        addresses[i] = Loopback(port);
    }
    std::atomic<bool> quit{false};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < count; ++i) {
        threads.emplace_back([&quit, &sockets, i, hostPort]() {
            const PlatSockAddrIn to = Loopback(hostPort);
            unsigned char buffer[2048];
            unsigned char answer[15] = {0, kNEMCommunicationsTickResponse};
            while (!quit.load()) {
                if (PlatSocketRecvFrom(sockets[i], buffer, sizeof buffer, nullptr) > 0)
                    PlatSocketSendTo(sockets[i], answer, sizeof answer, &to);
            }
        });
    }
    unsigned char turn[13] = {0, kNEMCommunicationsTick};
    unsigned char buffer[2048];
    std::vector<double> samples;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (size_t i = 0; i < count; ++i)
            PlatSocketSendTo(host, turn, sizeof turn, &addresses[i]);
        for (size_t got = 0; got < count;)
            if (PlatSocketRecvFrom(host, buffer, sizeof buffer, nullptr) > 0)
                ++got;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    state.counters["median_us"] = MedianMicroseconds(samples);
    quit = true;
    // One last datagram to each, so that every blocked receive returns.
    for (size_t i = 0; i < count; ++i)
        PlatSocketSendTo(host, turn, sizeof turn, &addresses[i]);
    for (std::thread& thread : threads)
        thread.join();
    for (const PlatSocket socket : sockets)
        PlatSocketClose(socket);
    PlatSocketClose(host);
}
BENCHMARK(BM_TurnToAnswerPlainUdp)->Arg(1)->Arg(15)->UseManualTime()->Iterations(2000);

} // namespace
