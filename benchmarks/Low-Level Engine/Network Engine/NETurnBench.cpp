// A full turn through the datagram path: a 547-byte communications tick (575 bytes with the 28
// bytes of packet headers) exported, scrambled, unscrambled and imported, against the two
// scrambler passes alone; and a datagram round trip through protocol 0 on loopback against a
// plain UDP ping-pong of the same size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "NEEngineMessages.h"
#include "NENetworkEngine.h"
#include "NEProtocol.h"
#include "PlatSocket.h"
#include "TCPProtocol.h"
#include "TCPScrambler.h"
#include "TSEvent.h"
#include "TSScheduler.h"

namespace {

// A game command of 48 bytes, as the turns carry them.
class BenchCommand : public NEMessage
{
public:
    // FullTurn stores Build in the constructor table at this index, and the constructor hands the
    // same value to NEMessage, so the two must stay equal for a decoded turn to find its builder.
    static constexpr uint8_t kType = 70;
    BenchCommand() : NEMessage(kType) {}
    unsigned long ExportSize() const override { return 4 + sizeof mBody; }
    // The caller provides at least ExportSize() bytes, here 48: the body starts at offset 4, right
    // behind the header, and fills the other 44. ImportMessage reads the same layout, so change
    // both together.
    unsigned long ExportInto(unsigned char* outBytes) const override
    {
        ExportHeader(outBytes);
        std::memcpy(outBytes + 4, mBody, sizeof mBody);
        return ExportSize();
    }
    // The length is checked before anything is read, so input shorter than 48 bytes returns
    // keseBadData and leaves the message as it was. Longer input is accepted, and the bytes after
    // the first 48 stay unread.
    ESResult ImportMessage(const unsigned char* inBytes, unsigned long inLength) override
    {
        if (inLength < ExportSize()) {
            return keseBadData;
        }
        ImportHeader(inBytes);
        std::memcpy(mBody, inBytes + 4, sizeof mBody);
        return keseOK;
    }
    bool IsResponse(const NEMessage*) const override { return false; }
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Bench Command"; }
    // Returns a message that the caller must release, or nullptr when the bytes are too short. The
    // failed command is given back through Dereference, as messages are elsewhere here, not
    // deleted directly.
    static NEMessage* Build(const unsigned char* inMemory, unsigned long inLength)
    {
        BenchCommand* const command = new BenchCommand();
        if (command->ImportMessage(inMemory, inLength) != keseOK) {
            command->Dereference();
            return nullptr;
        }
        return command;
    }
    unsigned char mBody[44] = {};
};

// The caller owns the returned turn and releases it with Dereference.
NEMessage* FullTurn()
{
    NEMessage::RegisterKnownMessages();
    NEMessage::sConstructors[BenchCommand::kType] = BenchCommand::Build;
    NEMCommunicationsTick* const tick = new NEMCommunicationsTick();
    tick->mCommunicationsTick = 1000;
    tick->mSimulationTicks = 4;
    tick->mTickRate = 20;
    for (int i = 0; i < 10; ++i) {
        tick->AddPlayerInput(new BenchCommand());
    }
    NEMAddPlayer* const text = new NEMAddPlayer();
    // A text of another length changes the size of the turn, which the sum at the return and the
    // 547-byte round trips below take as fixed.
    text->mText = "A player's name and a little more text here";
    tick->AddPlayerInput(text);
    return tick; // 13 + 10 * 48 + 54 = 547 bytes
}

// Each iteration makes a new buffer and a new decoded message and frees both, so the time includes
// that memory work as well as the copying and the scrambling.
void BM_TurnExportScrambleUnscrambleImport(benchmark::State& state)
{
    TCPScramblerStart();
    NEMessage* const turn = FullTurn();
    for (auto _ : state) {
        unsigned char* bytes = nullptr;
        unsigned long size = 0;
        turn->ExportMessage(&bytes, size);
        // Byte 0 carries the key index and stays outside the cipher, which therefore starts at
        // byte 1 and covers 546 of the 547 bytes. The unscrambler is given the whole datagram,
        // index included.
        bytes[0] = TCPDrawKeyIndex();
        TCPEncipher(bytes + 1, size - 1, bytes[0]);
        TCPUnscrambleDatagram(bytes, size);
        NEMessage* const decoded = NEMessage::ConvertMemoryToMessage(bytes, size);
        benchmark::DoNotOptimize(decoded);
        decoded->Dereference();
        delete[] bytes;
    }
    state.counters["bytes"] = static_cast<double>(turn->ExportSize());
    // The rate flag divides the iteration count by the measured time: 100000 turns in 0.5 s show
    // as 200000 cycles/s.
    state.counters["cycles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    turn->Dereference();
}
BENCHMARK(BM_TurnExportScrambleUnscrambleImport);

// The turn is built just for its size, and one buffer serves the whole run, so the gap to the
// benchmark above is the cost of export, import and their allocations.
void BM_TurnScramblerPassesAlone(benchmark::State& state)
{
    TCPScramblerStart();
    NEMessage* const turn = FullTurn();
    std::vector<unsigned char> bytes(turn->ExportSize());
    turn->Dereference();
    for (auto _ : state) {
        bytes[0] = TCPDrawKeyIndex();
        TCPEncipher(bytes.data() + 1, static_cast<unsigned long>(bytes.size() - 1), bytes[0]);
        TCPUnscrambleDatagram(bytes.data(), static_cast<unsigned long>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_TurnScramblerPassesAlone);

PlatSockAddrIn Loopback(uint16_t inPort)
{
    PlatSockAddrIn address = {};
    address.mFamily = kPlatAddressFamilyIPv4;
    // Swaps the two bytes of the port, which gives network order on a little-endian machine: 8080
    // is 0x1F90 and becomes 0x901F. Port 0 stays 0, which lets the system choose a free port at
    // bind.
    address.mPort = static_cast<uint16_t>((inPort >> 8) | (inPort << 8));
    address.mAddress = PlatSocketParseIPv4("127.0.0.1");
    return address;
}

// Protocol 0 on loopback: the client sends, the host receives and answers, the client receives.
// The second argument registers the sockets with the platform's readiness events as the game does
// (1), or leaves them unregistered like the plain sockets below (0).
void BM_RoundTripThroughProtocolZero(benchmark::State& state)
{
    FSFileSpec folder;
    NEInitialize(folder);
    NEProtocol* protocol = nullptr;
    NEProtocol::GetProtocol(0, protocol);
    TCPProtocolPorts ports;
    // The server is published with port 0. The port it really got is read back afterwards and set
    // again before Connect, so that the client aims at the right one; the order of these calls
    // matters.
    ports.mGamePort = 0;
    ports.mXferPort = 0;
    TCPProtocolSetPorts(ports);
    TSEvent* events[4] = {};
    for (TSEvent*& event : events) {
        // All four events are created even when the sockets stay unregistered, so the cleanup is
        // the same for both settings.
        TSScheduler::CreateEvent(event, true);
    }
    NEServer* server = nullptr;
    const bool registered = state.range(1) != 0;
    protocol->Publish("VHService", "Bench", kNEPublishDatagrams, registered ? events[0] : nullptr,
                      events[1], events[2], server, true, true, 0);
    ports.mGamePort = TCPProtocolGetServerPort(server);
    TCPProtocolSetPorts(ports);
    NEConnection* client = nullptr;
    protocol->Connect("127.0.0.1", "VHService", "Bench", kNEKindDatagram,
                      registered ? events[3] : nullptr, client, 0);
    std::vector<unsigned char> datagram(static_cast<size_t>(state.range(0)), 0x33);
    // Byte 1 is the message type, behind the byte used for the key index. The rest of the datagram
    // is filler.
    datagram[1] = kNEMClientConnectionRequest;
    unsigned char buffer[2048];
    unsigned long bytes = 0;
    unsigned long index = 0;
    for (auto _ : state) {
        protocol->Send(client, datagram.data(), static_cast<unsigned long>(datagram.size()));
        // Polls without sleeping, so no thread wake-up is added to the time. The index that
        // ReceiveFrom fills in names the sender, and SendTo uses it to address the answer.
        while (protocol->ReceiveFrom(server, sizeof buffer, buffer, bytes, index) != keseOK) {
        }
        protocol->SendTo(server, index, datagram.data(),
                         static_cast<unsigned long>(datagram.size()));
        while (protocol->Receive(client, sizeof buffer, buffer, bytes) != keseOK) {
        }
    }
    // Both ends are closed before the events they were given are destroyed, and the engine shuts
    // down last.
    protocol->Close(client);
    protocol->Close(server);
    for (TSEvent* const event : events) {
        TSScheduler::DestroyEvent(event);
    }
    NEShutdown(true);
}
BENCHMARK(BM_RoundTripThroughProtocolZero)
    ->Args({64, 0})
    ->Args({547, 0})
    ->Args({64, 1})
    ->Args({547, 1});

// The same exchange with two plain datagram sockets.
void BM_RoundTripPlainUdp(benchmark::State& state)
{
    PlatSocket sockets[2];
    uint16_t ports[2];
    for (int i = 0; i < 2; ++i) {
        sockets[i] = PlatSocketOpen(kPlatSocketDatagram);
        const PlatSockAddrIn any = Loopback(0);
        PlatSocketBind(sockets[i], &any);
        // With non-blocking sockets a receive returns at once when nothing has come, so the loops
        // below spin just as the protocol benchmark does.
        PlatSocketSetNonBlocking(sockets[i], 1);
        PlatSockAddrIn bound = {};
        PlatSocketGetName(sockets[i], &bound);
        ports[i] = static_cast<uint16_t>((bound.mPort >> 8) | (bound.mPort << 8));
    }
    // The addresses are crossed: to[0] is where socket 0 sends, which is the port of socket 1, and
    // the other way round.
    const PlatSockAddrIn to[2] = {Loopback(ports[1]), Loopback(ports[0])};
    std::vector<unsigned char> datagram(static_cast<size_t>(state.range(0)), 0x33);
    unsigned char buffer[2048];
    for (auto _ : state) {
        PlatSocketSendTo(sockets[0], datagram.data(), static_cast<int32_t>(datagram.size()),
                         &to[0]);
        while (PlatSocketRecvFrom(sockets[1], buffer, sizeof buffer, nullptr) <= 0) {
        }
        PlatSocketSendTo(sockets[1], datagram.data(), static_cast<int32_t>(datagram.size()),
                         &to[1]);
        while (PlatSocketRecvFrom(sockets[0], buffer, sizeof buffer, nullptr) <= 0) {
        }
    }
    PlatSocketClose(sockets[0]);
    PlatSocketClose(sockets[1]);
}
BENCHMARK(BM_RoundTripPlainUdp)->Arg(64)->Arg(547);

} // namespace
