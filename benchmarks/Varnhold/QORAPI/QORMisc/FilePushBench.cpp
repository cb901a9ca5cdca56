// A file pushed over loopback to the built lobby server's file-push service (started with the
// committed configuration, every service on a port of the system's choice) by a blocking
// FilePushOp, after one login of alice for the run, against the baseline of bare BF_cbc_encrypt
// of the same bytes under a key of the session key's size (8 bytes) in the same run. The size is
// 100 MB; the environment variable VH_FILEPUSH_BENCH_MB sets another.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include <benchmark/benchmark.h>

#include <openssl/blowfish.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "FilePushOp.h"
#include "../QORBenchLobby.h"

using namespace QORAPI;

namespace {

size_t PushSize()
{
    static const size_t size = [] {
        const char* const setting = std::getenv("VH_FILEPUSH_BENCH_MB");
        const long megabytes = setting != nullptr ? std::strtol(setting, nullptr, 10) : 100;
        if (megabytes <= 0 || megabytes > 400)
            std::abort();
        return static_cast<size_t>(megabytes) << 20;
    }();
    return size;
}

std::vector<uint8_t> Content()
{
    std::vector<uint8_t> bytes(PushSize());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>((i * 31 + i / 65535) & 0xFF);
    return bytes;
}

// The folders this run made, removed with what they hold when the program ends (the pushed copy
// and the local file are as large as the push).
std::vector<std::string>& MadeFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

void RemoveMadeFolders()
{
    for (const std::string& folder : MadeFolders()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string MadeFolder(const char* pattern)
{
    std::string folder = pattern;
    if (::mkdtemp(folder.data()) == nullptr)
        std::abort();
    if (MadeFolders().empty())
        std::atexit(RemoveMadeFolders);
    MadeFolders().push_back(folder);
    return folder;
}

// The file to push, written once for the run.
const std::string& LocalFile()
{
    static const std::string path = [] {
        const std::string file = MadeFolder("/tmp/vhpushbenchXXXXXX") + "/big.bin";
        const std::vector<uint8_t> bytes = Content();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }();
    return path;
}

VHLobbyTest::LobbyServerProcess& Server()
{
    static VHLobbyTest::LobbyServerProcess* const server = QORBench::StartLobby(
        {"--filepush", "0", "--push-root", MadeFolder("/tmp/vhpushrootXXXXXX")});
    return *server;
}

// Alice, logged in once for the whole run.
AuthContext& Alice()
{
    static AuthContext* const context = QORBench::LogInAlice(Server());
    return *context;
}

// The baseline: one CBC pass over the same bytes into a buffer made once.
void BM_BareCbcEncryptPushBytes(benchmark::State& state)
{
    const uint8_t keyBytes[8] = {0x13, 0x57, 0x9b, 0xdf, 0x02, 0x46, 0x8a, 0xce};
    BF_KEY key;
    BF_set_key(&key, sizeof(keyBytes), keyBytes);
    const std::vector<uint8_t> in = Content();
    std::vector<uint8_t> out(in.size());
    for (auto _ : state) {
        uint8_t iv[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
        BF_cbc_encrypt(in.data(), out.data(), static_cast<long>(in.size()), &key, iv, BF_ENCRYPT);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_BareCbcEncryptPushBytes)->Unit(benchmark::kMillisecond);

void BM_FilePushOverLoopback(benchmark::State& state)
{
    AuthContext& alice = Alice();
    const IPAddr address("127.0.0.1", Server().Port("filepush"));
    const std::string& local = LocalFile();
    for (auto _ : state) {
        SmartPtr<FilePushOp> op(new FilePushOp(address));
        op->SetAuthContext(&alice);
        op->SetAuthType(AuthType_Encrypt);
        op->SetLengthFieldSize(4);
        op->mLocalPath = local;
        op->mRemoteName = "big.bin";
        const QORStatus status = op->Run(RunMode_Blocking, 300000);
        if (status != QS_Success || op->GetBytesSent() != PushSize()) {
            std::fprintf(stderr, "file push: status %d, %u bytes sent\n", static_cast<int>(status),
                         op->GetBytesSent());
            std::abort();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PushSize()));
}
BENCHMARK(BM_FilePushOverLoopback)->Unit(benchmark::kMillisecond);

} // namespace
