// The byte sum of a set of files against reading the same files in 2048-byte blocks and nothing
// else, in the same run: 64 MB in 32 files in a temporary folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "PlatPath.h"
#include "VHFileChecksum.h"

namespace {

constexpr size_t kFiles = 32;
constexpr size_t kFileBytes = 2u * 1024u * 1024u;

// Owns the test files from construction to destruction. It keeps their location in two forms:
// native names for the plain reads and a converted folder for the checksum.
class ChecksumFolder
{
public:
    ChecksumFolder()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vhchecksum-XXXXXX";
        const char* const made = mkdtemp(pattern);
        mNative = made != nullptr ? made : "";
        std::vector<char> bytes(kFileBytes);
        // The first term repeats every 256 bytes and the second shifts the pattern by one every
        // 4096: byte 0 is 0, while byte 4096 is 126976 + 1, which masks to 1.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 31u + i / 4096u) & 0xFF);
        for (size_t f = 0; f < kFiles; ++f) {
            const std::string name = mNative + "/part" + std::to_string(f) + ".kxa";
            // The temporary stream closes at the end of the statement, so each file is flushed
            // before anything reads it.
            std::ofstream(name, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            mNames.push_back(name);
        }
        char game[1024];
        PlatPathFromNative((mNative + "/").c_str(), game, sizeof game);
        FSGetVolumeAndDirectory(UString(game), mFolder);
    }
    ~ChecksumFolder()
    {
        // The overload with an error code reports a failed removal without throwing, since an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(mNative, ignored);
    }

    std::string mNative;
    std::vector<std::string> mNames;
    FSFileSpec mFolder;
};

ChecksumFolder& Folder()
{
    // Built on the first call, which both benchmarks make before their timed loop, so writing the
    // files is not measured. The folder is removed when the program exits normally.
    static ChecksumFolder folder;
    return folder;
}

void BM_VHGetFileChecksumBytes(benchmark::State& state)
{
    ChecksumFolder& folder = Folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(VHGetFileChecksum(folder.mFolder, UString("*.kxa"), 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kFiles * kFileBytes));
}
BENCHMARK(BM_VHGetFileChecksumBytes)->Unit(benchmark::kMillisecond);

void BM_Plain2048ByteReads(benchmark::State& state)
{
    ChecksumFolder& folder = Folder();
    unsigned char buffer[2048];
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& name : folder.mNames) {
            const int descriptor = ::open(name.c_str(), O_RDONLY);
            if (descriptor < 0)
                continue;
            // A read returns 0 at the end of the file and a negative value on error, and either
            // ends the loop. A 2 MB file takes 1024 full blocks and one empty read.
            for (ssize_t got = ::read(descriptor, buffer, sizeof buffer); got > 0;
                 got = ::read(descriptor, buffer, sizeof buffer))
                total += static_cast<size_t>(got);
            ::close(descriptor);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kFiles * kFileBytes));
}
BENCHMARK(BM_Plain2048ByteReads)->Unit(benchmark::kMillisecond);

} // namespace
