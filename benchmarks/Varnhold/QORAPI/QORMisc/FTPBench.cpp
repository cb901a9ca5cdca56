// The FTP download against a plain baseline of the same work in the same run, over loopback from
// the built lobby server's FTP service (started on port 0 and stopped by its process id): 100 MB
// by a blocking FTPGetOp into memory, against a plain socket loop that logs in, asks for passive
// mode, fetches the same file on its own data connection and reads it up to the close.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FTPGetOp.h"
#include "LobbyServerFixture.h"
#include "../QORBenchCore.h"

using namespace QORAPI;

namespace {

// Must stay a whole multiple of the 1 MB block Root() writes (here 100 blocks). Otherwise the
// division rounds down, the file comes out shorter than kLarge and both benchmarks abort on the
// size.
constexpr size_t kLarge = 100 * 1024 * 1024;

// Makes the served folder and its file on the first call; later calls return the same path. The
// template is a writable array because mkdtemp replaces its last six characters in place.
const std::string& Root()
{
    static const std::string root = [] {
        char folder[] = "/tmp/vhftpbenchXXXXXX";
        if (::mkdtemp(folder) == nullptr)
            std::abort();
        std::ofstream file(std::string(folder) + "/big.bin", std::ios::binary);
        const std::string block(1024 * 1024, 'f');
        for (size_t i = 0; i < kLarge / block.size(); ++i)
            file << block;
        // The stream is closed as the lambda returns, so the file is complete before anyone gets
        // the path.
        return std::string(folder);
    }();
    return root;
}

// Both benchmarks share one server process. Root() is evaluated as an argument, so the file exists
// before the server starts, and both callers come here ahead of their timed loop, which keeps the
// startup out of the figures.
VHLobbyTest::LobbyServerProcess& Server()
{
    static VHLobbyTest::LobbyServerProcess* const server = [] {
        auto* process = new VHLobbyTest::LobbyServerProcess({"--ftp", "0", "--ftp-root", Root()});
        if (!process->WaitReady())
            std::abort();
        return process;
    }();
    return *server;
}

// Takes the port in host order and serves for both the control and the data connection.
int PlainConnect(uint16_t port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        std::abort();
    return descriptor;
}

// Reads lines until one that starts with the code and a blank; returns that line.
std::string PlainReply(int descriptor, const std::string& code)
{
    // Reading a byte at a time never takes anything beyond the current line, so a following reply
    // stays in the socket for the next call.
    std::string line;
    for (;;) {
        char byte = 0;
        if (::recv(descriptor, &byte, 1, 0) != 1)
            std::abort();
        line += byte;
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
            // The blank marks the last line of a reply: "220-" lines of a longer greeting are
            // passed over and "220 " ends it. Lines with another code are dropped too, so a
            // refused command shows up only when the connection closes and recv aborts the run.
            if (line.rfind(code + " ", 0) == 0)
                return line;
            line.clear();
        }
    }
}

void PlainCommand(int descriptor, const std::string& command)
{
    const std::string line = command + "\r\n";
    if (::send(descriptor, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size()))
        std::abort();
}

void BM_FTPPlainSocketLoop100MB(benchmark::State& state)
{
    const uint16_t port = Server().Port("ftp");
    std::vector<char> area(64 * 1024);
    for (auto _ : state) {
        // Connecting and logging in are repeated in every iteration and are part of the measured
        // time.
        const int control = PlainConnect(port);
        PlainReply(control, "220");
        PlainCommand(control, "USER anonymous");
        PlainReply(control, "230");
        // Binary mode keeps the server from translating line ends, so the byte count can be
        // compared exactly.
        PlainCommand(control, "TYPE I");
        PlainReply(control, "200");
        PlainCommand(control, "PASV");
        const std::string pasv = PlainReply(control, "227");
        unsigned short dataPort = 0;
        // A passive reply gives the port as its last two numbers, high byte first: an ending of
        // 117,49 means 117 * 256 + 49 = 30001.
        if (!FTPGetOp::ParsePasvPort(pasv, dataPort))
            std::abort();
        // In passive mode the server listens and the client connects, so the data connection is
        // opened before the file is asked for.
        const int data = PlainConnect(dataPort);
        PlainCommand(control, "RETR big.bin");
        std::string content;
        // Reserving up front keeps regrowth and copying of the string out of the baseline.
        content.reserve(kLarge);
        for (;;) {
            const ssize_t got = ::recv(data, area.data(), area.size(), 0);
            // The server's close marks the end of the file. An error ends the loop as well, and
            // the size check below catches what is missing.
            if (got <= 0)
                break;
            content.append(area.data(), static_cast<size_t>(got));
        }
        // Read only after the data is drained: the server confirms once the transfer is over, and
        // it could not finish while its data socket was full.
        PlainReply(control, "226");
        ::close(data);
        ::close(control);
        if (content.size() != kLarge)
            std::abort();
        benchmark::DoNotOptimize(content.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_FTPPlainSocketLoop100MB)->Unit(benchmark::kMillisecond);

void BM_FTPGetToMemory100MB(benchmark::State& state)
{
    QORBench::Core();
    const std::string host = "127.0.0.1:" + std::to_string(Server().Port("ftp"));
    for (auto _ : state) {
        // A new op for each download, so no iteration starts with content from the one before.
        const SmartPtr<FTPGetOp> op(new FTPGetOp(host, "big.bin"));
        const QORStatus status = op->Run(RunMode_Blocking, 120000);
        // The order of the tests matters: the content is checked for null before its length is
        // read, and the message below repeats that check.
        if (status != QS_Success || !op->GetContent() || op->GetContent()->length() != kLarge) {
            std::fprintf(
                stderr, "FTP download: status %d, code %d, state %d, %llu bytes\n",
                static_cast<int>(status), op->GetLastReplyCode(), static_cast<int>(op->GetState()),
                static_cast<unsigned long long>(op->GetContent() ? op->GetContent()->length() : 0));
            std::abort();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_FTPGetToMemory100MB)->Unit(benchmark::kMillisecond);

} // namespace
