// The HTTP client against plain baselines of the same work in the same run, all over loopback
// from the built lobby server (started on port 0 and stopped by its process id):
// - a 10 MB body by a blocking GET into memory and into a file, against a plain blocking socket
//   loop that sends the same request and reads the same response up to the close;
// - 100 small GETs pipelined through one session, against a plain loop that sends the same 100
//   requests on one kept-alive socket and reads each response by its length;
// - the download cache's GetEntry of a known key among 10,000, against a std::map lookup of the
//   same keys.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HTTPCache.h"
#include "HTTPGetOp.h"
#include "HTTPSession.h"
#include "LobbyServerFixture.h"
#include "../QORBenchCore.h"

using namespace QORAPI;

using QORBench::Core;

namespace {

// Also goes into the request path, which is how the server is told the length of the body to send.
constexpr size_t kLarge = 10 * 1024 * 1024;
constexpr int kSmallGets = 100;
constexpr int kCacheEntries = 10000;

// The process is started on the first call and shared by the benchmarks here that use the network.
VHLobbyTest::LobbyServerProcess& Server()
{
    static VHLobbyTest::LobbyServerProcess* const server = [] {
        auto* process = new VHLobbyTest::LobbyServerProcess({"--http", "0"});
        if (!process->WaitReady())
            std::abort();
        return process;
    }();
    return *server;
}

// Serves both as the Host header of the plain requests and as the address given to HTTPGetOp.
std::string Host()
{
    return "127.0.0.1:" + std::to_string(Server().Port("http"));
}

int PlainConnect()
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(Server().Port("http"));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        std::abort();
    return descriptor;
}

// send may take only part of the text, so the loop goes on from what was accepted. The hundred
// joined requests of the small-GET baseline make that more likely than a single one.
void PlainSend(int descriptor, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t sent = ::send(descriptor, text.data() + done, text.size() - done, 0);
        if (sent <= 0)
            std::abort();
        done += static_cast<size_t>(sent);
    }
}

// With close set, the server ends the connection after its answer, which is the only end mark the
// 10 MB loop has. Without it the socket stays open for the requests that follow.
std::string Request(const std::string& path, bool close)
{
    return "GET " + path + " HTTP/1.1\r\nHost: " + Host() +
           "\r\nConnection: " + (close ? "close" : "Keep-Alive") + "\r\n\r\n";
}

void BM_PlainSocketLoop10MB(benchmark::State& state)
{
    const std::string request = Request("/test/length/" + std::to_string(kLarge), true);
    std::vector<char> area(64 * 1024);
    for (auto _ : state) {
        const int descriptor = PlainConnect();
        PlainSend(descriptor, request);
        std::string response;
        for (;;) {
            const ssize_t got = ::recv(descriptor, area.data(), area.size(), 0);
            // Zero is the server's close and a negative value an error; both end the loop, and the
            // size check afterwards tells a broken transfer.
            if (got <= 0)
                break;
            response.append(area.data(), static_cast<size_t>(got));
        }
        ::close(descriptor);
        // The response still has its head in front of the body, so its size can only be tested
        // against a lower bound.
        if (response.size() < kLarge)
            std::abort();
        benchmark::DoNotOptimize(response.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_PlainSocketLoop10MB)->Unit(benchmark::kMillisecond);

void BM_HTTPGetToMemory10MB(benchmark::State& state)
{
    const std::string path = "/test/length/" + std::to_string(kLarge);
    for (auto _ : state) {
        const SmartPtr<HTTPGetOp> op(new HTTPGetOp(Host(), path));
        // mBody is touched only after a successful status, because the || stops at the first
        // failure.
        if (op->Run(RunMode_Blocking, 60000) != QS_Success || op->mBody->length() != kLarge)
            std::abort();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_HTTPGetToMemory10MB)->Unit(benchmark::kMillisecond);

void BM_HTTPGetToFile10MB(benchmark::State& state)
{
    char folder[] = "/tmp/vhhttpbenchXXXXXX";
    if (::mkdtemp(folder) == nullptr)
        std::abort();
    const std::string file = std::string(folder) + "/body.dat";
    const std::string path = "/test/length/" + std::to_string(kLarge);
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting the previous download is kept out of the timing, and each run starts without a
        // file at the path. On the first pass there is nothing to delete and the failure is
        // ignored.
        std::remove(file.c_str());
        state.ResumeTiming();
        const SmartPtr<HTTPGetOp> op(new HTTPGetOp(Host(), path));
        op->mLocalFile = file;
        if (op->Run(RunMode_Blocking, 60000) != QS_Success)
            std::abort();
    }
    // rmdir removes only an empty folder, so the file has to go first.
    std::remove(file.c_str());
    ::rmdir(folder);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_HTTPGetToFile10MB)->Unit(benchmark::kMillisecond);

void BM_PlainKeptAliveSmallGets(benchmark::State& state)
{
    // The 16 here must match the body length that the parsing loop below counts with.
    const std::string request = Request("/test/length/16", false);
    std::vector<char> area(4096);
    for (auto _ : state) {
        const int descriptor = PlainConnect();
        std::string all;
        // Joining the requests sends them without waiting for answers, as the pipelined session is
        // measured.
        for (int i = 0; i < kSmallGets; ++i)
            all += request;
        PlainSend(descriptor, all);
        std::string response;
        int complete = 0;
        // Offset just past the last complete answer; the search for the next head starts there, so
        // no answer is counted twice.
        size_t scanned = 0;
        while (complete < kSmallGets) {
            const ssize_t got = ::recv(descriptor, area.data(), area.size(), 0);
            // A close before the hundredth answer is a failure here, unlike in the 10 MB loop.
            if (got <= 0)
                std::abort();
            response.append(area.data(), static_cast<size_t>(got));
            // Each answer is its head and a 16-byte body.
            for (;;) {
                // One recv may bring several answers or only part of one. If the blank line is
                // found at 120, the answer is complete once 140 bytes are in (120 + 4 + 16), and
                // scanned moves to 140. With 130 bytes the loop breaks and the same head is found
                // again after the next recv.
                const size_t end = response.find("\r\n\r\n", scanned);
                if (end == std::string::npos || response.size() < end + 4 + 16)
                    break;
                scanned = end + 4 + 16;
                ++complete;
            }
        }
        ::close(descriptor);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSmallGets));
}
BENCHMARK(BM_PlainKeptAliveSmallGets)->Unit(benchmark::kMillisecond);

void BM_HTTPSessionPipelinedSmallGets(benchmark::State& state)
{
    QORAPICoreEx& core = Core();
    for (auto _ : state) {
        const SmartPtr<HTTPSession> session(new HTTPSession);
        // Holds a reference to each op, so the statuses can still be read after the session has
        // let go of them.
        std::vector<SmartPtr<HTTPGetOp>> ops;
        for (int i = 0; i < kSmallGets; ++i) {
            ops.emplace_back(new HTTPGetOp(Host(), "/test/length/16"));
            session->AddOp(ops.back().get());
        }
        // The requests advance while the core is pumped on this thread. An empty session says only
        // that the ops have ended, not how, hence the status check that follows.
        while (session->GetNumOps() != 0)
            core.Pump(1, 0);
        for (const SmartPtr<HTTPGetOp>& op : ops)
            if (op->GetStatus() != QS_Success)
                std::abort();
        session->KillAll();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSmallGets));
}
BENCHMARK(BM_HTTPSessionPipelinedSmallGets)->Unit(benchmark::kMillisecond);

// The keys share a long prefix and differ only in the number near the end, so a string comparison
// has to run through the prefix before it can decide.
std::string CacheKey(int i)
{
    return "127.0.0.1:27980/motd/varnhold/image" + std::to_string(i) + ".gif";
}

// The key is built inside the timed loop here and in the cache benchmark, so both figures carry
// the same cost for it.
void BM_MapLookupOf10000Keys(benchmark::State& state)
{
    std::map<std::string, int> map;
    for (int i = 0; i < kCacheEntries; ++i)
        map[CacheKey(i)] = i;
    int i = 0;
    for (auto _ : state) {
        // The iterator is used without a test against end(): i stays within 0 to 9999 and every
        // one of those keys was inserted.
        benchmark::DoNotOptimize(map.find(CacheKey(i))->second);
        // 7919 shares no factor with 10000, so the steps visit every key before one repeats, in a
        // scattered order: 0, 7919, 5838, 3757 and so on.
        i = (i + 7919) % kCacheEntries;
    }
}
BENCHMARK(BM_MapLookupOf10000Keys);

void BM_CacheGetEntryOf10000(benchmark::State& state)
{
    char folder[] = "/tmp/vhcachebenchXXXXXX";
    if (::mkdtemp(folder) == nullptr)
        std::abort();
    SmartPtr<HTTPCache> cache(new HTTPCache(folder, false));
    // These first calls enter the keys, so the timed calls ask for entries already known.
    for (int i = 0; i < kCacheEntries; ++i)
        cache->GetEntry(CacheKey(i));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache->GetEntry(CacheKey(i)).get());
        i = (i + 7919) % kCacheEntries;
    }
    // The cache is released before its files are deleted; one still alive could write its map file
    // again and leave rmdir with a folder that is not empty.
    cache = nullptr;
    std::remove((std::string(folder) + "/cachemap.dat").c_str());
    ::rmdir(folder);
}
BENCHMARK(BM_CacheGetEntryOf10000);

} // namespace
