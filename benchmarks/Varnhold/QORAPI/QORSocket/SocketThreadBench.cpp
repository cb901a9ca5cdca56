// The socket thread's pass against plain baselines of the same work in the same run:
// - one pass of the socket thread over 1,000 pending receive ops (each on a loopback connection
//   with nothing to read), against one plain poll over the same 1,000 sockets;
// - 100-byte frames received through RecvMsgOp against a plain recv loop that splits the same
//   bytes into frames (reported as frames a second, no goal).
// The connections and ops are made before the timed part.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/socket.h>

#include <cstring>
#include <vector>

#include "QORAPICore.h"
#include "../QORBenchCore.h"
#include "SocketOps.h"
#include "SocketThread.h"

using namespace QORAPI;

namespace {

constexpr int kPending = 1000;
constexpr int kFrames = 200;
constexpr int kBody = 100;

IPAddr Loopback(unsigned short port)
{
    return IPAddr(0x7F000001L, port);
}

struct Connections
{
    explicit Connections(int count)
    {
        SmartPtr<AsyncSocket> listener(new AsyncSocket(SocketType_TCP));
        listener->Bind(Loopback(0), false);
        listener->Listen(128);
        const unsigned short port = listener->GetLocalPort();
        for (int i = 0; i < count; ++i) {
            SmartPtr<AsyncSocket> client(new AsyncSocket(SocketType_TCP));
            client->Fn2B0E60(Loopback(port));
            SmartPtr<AsyncSocket> peer;
            listener->WaitForAccept(10000);
            listener->Accept(peer);
            client->WaitForConnect(10000);
            mClients.push_back(client);
            mPeers.push_back(peer);
        }
    }
    std::vector<SmartPtr<AsyncSocket>> mClients;
    std::vector<SmartPtr<AsyncSocket>> mPeers;
};

Connections& Pending()
{
    static Connections* const connections = new Connections(kPending);
    return *connections;
}

void BM_SocketThreadPass(benchmark::State& state)
{
    // The program's one core: the library routes every operation to the core made last, so a
    // core of this figure's own would take the other figures' operations away from theirs.
    QORAPICoreEx& core = QORBench::Core();
    auto* const thread = static_cast<SocketThreadSimple*>(core.GetSocketThread());
    const size_t before = thread->GetOpCount();
    std::vector<SmartPtr<RecvMsgOp>> ops;
    for (const SmartPtr<AsyncSocket>& client : Pending().mClients) {
        SmartPtr<RecvMsgOp> op(new RecvMsgOp(client.get()));
        op->RunAsync();
        ops.push_back(op);
    }
    core.Pump(0, 0);
    if (thread->GetOpCount() != before + static_cast<size_t>(kPending))
        state.SkipWithError("the receive ops are not pending");
    for (auto _ : state)
        thread->Pump(0);
    state.SetItemsProcessed(state.iterations() * kPending);
    for (const SmartPtr<RecvMsgOp>& op : ops)
        op->Kill(false);
    core.Pump(0, 0);
}
BENCHMARK(BM_SocketThreadPass);

void BM_PlainPollOverTheSameSockets(benchmark::State& state)
{
    std::vector<pollfd> fds;
    for (const SmartPtr<AsyncSocket>& client : Pending().mClients)
        fds.push_back({static_cast<int>(client->GetDescriptor()), POLLIN, 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(::poll(fds.data(), fds.size(), 0));
    state.SetItemsProcessed(state.iterations() * kPending);
}
BENCHMARK(BM_PlainPollOverTheSameSockets);

std::vector<uint8_t> Frames()
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kFrames; ++i) {
        const uint8_t header[4] = {kBody + 4, 0, 0, 0};
        bytes.insert(bytes.end(), header, header + 4);
        bytes.insert(bytes.end(), kBody, static_cast<uint8_t>(i));
    }
    return bytes;
}

void SendAll(AsyncSocket& peer, const std::vector<uint8_t>& bytes)
{
    int sent = 0;
    peer.Send(bytes.data(), static_cast<int>(bytes.size()), &sent);
}

void BM_FramesThroughRecvMsgOp(benchmark::State& state)
{
    Connections pair(1);
    const std::vector<uint8_t> bytes = Frames();
    SmartPtr<RecvMsgOp> op(new RecvMsgOp(pair.mClients[0].get()));
    for (auto _ : state) {
        SendAll(*pair.mPeers[0], bytes);
        for (int i = 0; i < kFrames; ++i)
            if (!op->RunBlock(10000))
                state.SkipWithError("a frame did not arrive");
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FramesThroughRecvMsgOp);

void BM_FramesThroughAPlainRecvLoop(benchmark::State& state)
{
    Connections pair(1);
    const std::vector<uint8_t> bytes = Frames();
    const int descriptor = static_cast<int>(pair.mClients[0]->GetDescriptor());
    std::vector<uint8_t> buffer(bytes.size());
    for (auto _ : state) {
        SendAll(*pair.mPeers[0], bytes);
        size_t have = 0;
        int frames = 0;
        while (frames < kFrames) {
            pollfd fd = {descriptor, POLLIN, 0};
            ::poll(&fd, 1, 10000);
            const ssize_t got = ::recv(descriptor, buffer.data() + have, buffer.size() - have, 0);
            if (got > 0)
                have += static_cast<size_t>(got);
            frames = static_cast<int>(have / (kBody + 4));
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FramesThroughAPlainRecvLoop);

} // namespace
