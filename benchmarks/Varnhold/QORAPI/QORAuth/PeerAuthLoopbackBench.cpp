// One peer authentication over loopback against the built lobby server's database proxy (started
// on ports 0 with the committed configuration and stopped by its process id): a connect and the
// whole handshake of auth type 2 with alice's certificate, beside the baseline of a connect and
// one plain request and reply of the same proxy on a fresh socket.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "PeerAuthOp.h"
#include "../QORBenchLobby.h"
#include "WriteBuffer.h"

using namespace QORAPI;

namespace {

VHLobbyTest::LobbyServerProcess& Server()
{
    static VHLobbyTest::LobbyServerProcess* const server = QORBench::StartLobby({});
    return *server;
}

IPAddr Loopback(const std::string& service)
{
    return IPAddr("127.0.0.1", Server().Port(service));
}

// Alice, logged in once for the whole run.
AuthContext& Alice()
{
    static AuthContext* const context = QORBench::LogInAlice(Server());
    return *context;
}

void BM_PeerAuthLoopbackHandshake(benchmark::State& state)
{
    AuthContext& alice = Alice();
    const IPAddr proxy = Loopback("dbproxy");
    for (auto _ : state) {
        SmartPtr<BlockingSocket> socket(new BlockingSocket(SocketType_TCP));
        socket->SetLengthFieldSize(4);
        SmartPtr<PeerAuthOp> op(
            new PeerAuthOp(proxy, &alice, AuthType_Encrypt, socket.get(), true));
        op->SetMaxTimes(5000, 5000, 5000);
        if (op->Run(RunMode_Blocking, 10000) != QS_Success)
            std::abort();
        socket->Close();
    }
}
BENCHMARK(BM_PeerAuthLoopbackHandshake)->Unit(benchmark::kMillisecond);

// The baseline: a connect and one plain request of the proxy (answered with its error status).
void BM_LoopbackConnectAndRequest(benchmark::State& state)
{
    Alice();
    const IPAddr proxy = Loopback("dbproxy");
    WriteBuffer out(4, true);
    out.AppendByte(5);
    out.AppendShort(14);
    out.AppendShort(999);
    out.AppendShort(1);
    const ConstSmartPtr<ByteBuffer> request = out.ToByteBuffer();
    for (auto _ : state) {
        SmartPtr<BlockingSocket> socket(new BlockingSocket(SocketType_TCP));
        socket->SetLengthFieldSize(4);
        ConstSmartPtr<ByteBuffer> reply;
        if (socket->Connect(proxy, 5000) != QS_Success ||
            socket->SendMsg(request.get(), 5000) != QS_Success ||
            socket->RecvMsg(reply, 5000) != QS_Success)
            std::abort();
        socket->Close();
    }
}
BENCHMARK(BM_LoopbackConnectAndRequest)->Unit(benchmark::kMillisecond);

} // namespace
