// Implode and explode throughput on text, records, random data and runs, memory to memory through
// the "PK01" wrapper, for each dictionary size, with deflate level 6 as implode's baseline; and the
// engine's explode against libvhblast's on the same streams. Bytes processed are the uncompressed
// bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include <zlib.h>

#include "../../../tests/Low-Level Engine/Utilities/UDCLTestData.h"
#include "UDCLCodec.h"
#include "UDataCompression.h"
#include "vhblast.h"

namespace {

// Compresses and expands a mebibyte of each of four kinds of data, which Data builds once and all
// benchmarks share. BM_Implode and BM_Explode go through UDataCompression, with BM_Deflate6 as the
// yardstick. To set two explodes against each other, EngineStream implodes an input through
// ReadMemory and WriteMemory and keeps the result, so BM_EngineExplode and BM_LibraryExplode
// decode identical bytes. The first argument picks the kind of data; the second, where there is
// one, is the dictionary size or the literal mode.
constexpr size_t kSize = 1 << 20;

using Bytes = std::vector<unsigned char>;

// The inputs of the test that pins the implode streams: word text, 16-byte records, random bytes
// and runs of one byte.
const std::vector<char>& Data(int kind)
{
    // The first call builds all four inputs, and later calls return the same ones. The benchmarks
    // call this before their loops, so the building is not timed. The kind must be 0 to 3.
    static const std::vector<char> kData[4] = {[] {
                                                   // The generators return unsigned bytes while the
                                                   // codec takes plain char, so each input is copied
                                                   // over once.
                                                   const Bytes b = UDCLTestText(kSize);
                                                   return std::vector<char>(b.begin(), b.end());
                                               }(),
                                               [] {
                                                   const Bytes b = UDCLTestRecords16(kSize);
                                                   return std::vector<char>(b.begin(), b.end());
                                               }(),
                                               [] {
                                                   const Bytes b = UDCLTestRandom(kSize, 5);
                                                   return std::vector<char>(b.begin(), b.end());
                                               }(),
                                               [] {
                                                   const Bytes b = UDCLTestRuns(kSize);
                                                   return std::vector<char>(b.begin(), b.end());
                                               }()};
    return kData[kind];
}

// In the order of the inputs in Data, since one argument indexes both.
const char* const kKindNames[4] = {"text", "records", "random", "runs"};

void BM_Implode(benchmark::State& state)
{
    const std::vector<char>& input = Data(static_cast<int>(state.range(0)));
    const unsigned long dictionary = static_cast<unsigned long>(state.range(1));
    UDataCompression codec;
    // Twice the input and 64 bytes more, 2,097,216 in all, leaves room for random data, which does
    // not shrink.
    std::vector<char> out(input.size() * 2 + 64);
    unsigned long length = 0;
    for (auto _ : state) {
        codec.Compress(input.data(), input.size(), out.data(), out.size(), length, dictionary);
        benchmark::DoNotOptimize(length);
    }
    state.SetLabel(kKindNames[state.range(0)]);
    // Compressed size over original size: 262,144 bytes out of 1,048,576 give 0.25, and a value
    // above 1 means the data grew.
    state.counters["ratio"] = static_cast<double>(length) / static_cast<double>(input.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_Explode(benchmark::State& state)
{
    const std::vector<char>& input = Data(static_cast<int>(state.range(0)));
    const unsigned long dictionary = static_cast<unsigned long>(state.range(1));
    UDataCompression codec;
    std::vector<char> block(input.size() * 2 + 64);
    unsigned long blockLength = 0;
    // Compressed once before the loop, so that only the expansion is timed.
    codec.Compress(input.data(), input.size(), block.data(), block.size(), blockLength, dictionary);
    std::vector<char> out(input.size());
    unsigned long produced = 0;
    for (auto _ : state) {
        codec.Decompress(block.data(), blockLength, out.data(), out.size(), produced);
        benchmark::DoNotOptimize(produced);
    }
    state.SetLabel(kKindNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

// The baseline of implode: deflate at level 6 (zlib's default) on the same bytes.
void BM_Deflate6(benchmark::State& state)
{
    const std::vector<char>& input = Data(static_cast<int>(state.range(0)));
    // compressBound gives zlib's worst case for this input size, so the output always has room.
    std::vector<unsigned char> out(compressBound(input.size()));
    uLongf length = 0;
    for (auto _ : state) {
        // compress2 reads the room from length and then stores the compressed size there. Without
        // this reset, the second pass would be offered only as much room as the first one used.
        length = static_cast<uLongf>(out.size());
        compress2(out.data(), &length, reinterpret_cast<const Bytef*>(input.data()), input.size(),
                  6);
        benchmark::DoNotOptimize(length);
    }
    state.SetLabel(kKindNames[state.range(0)]);
    state.counters["ratio"] = static_cast<double>(length) / static_cast<double>(input.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

// The engine's explode through its callbacks against libvhblast's explode, memory to memory, on the
// engine's own streams (argument 1: literal mode).
struct Memory
{
    // The read position, which ReadMemory moves on together with the count of bytes left; after
    // use, the record no longer points to the start of the input.
    const unsigned char* mIn;
    size_t mInLeft;
    // The write position. No limit is kept beside it, so whoever fills in the record must provide
    // a buffer large enough for the whole output.
    unsigned char* mOut;
};

// Hands over at most the bytes asked for. With 3000 left and 2048 asked each time, it returns
// 2048, then 952, then 0, which tells the codec that the input has ended.
unsigned int ReadMemory(char* buffer, unsigned int* size, void* record)
{
    Memory& m = *static_cast<Memory*>(record);
    const size_t n = std::min<size_t>(*size, m.mInLeft);
    std::memcpy(buffer, m.mIn, n);
    m.mIn += n;
    m.mInLeft -= n;
    return static_cast<unsigned int>(n);
}

void WriteMemory(char* buffer, unsigned int* size, void* record)
{
    Memory& m = *static_cast<Memory*>(record);
    std::memcpy(m.mOut, buffer, *size);
    m.mOut += *size;
}

// Builds a stream on its first request and then returns the stored one; an empty entry means not
// built yet. The returned reference stays valid when other streams are added, since a std::map
// does not move its elements.
const Bytes& EngineStream(int kind, unsigned int mode)
{
    static std::map<std::pair<int, unsigned int>, Bytes> cache;
    Bytes& stream = cache[{kind, mode}];
    if (stream.empty()) {
        const std::vector<char>& input = Data(kind);
        std::vector<char> work(kUDCImplodeWorkSize, 0);
        Memory memory = {reinterpret_cast<const unsigned char*>(input.data()), input.size(),
                         nullptr};
        std::vector<unsigned char> out(input.size() * 2 + 64);
        memory.mOut = out.data();
        unsigned int dictionary = 4096;
        // The mode and dictionary size are passed by address, so both must be variables; mode is
        // this function's own copy.
        implode(ReadMemory, WriteMemory, work.data(), &memory, &mode, &dictionary);
        // WriteMemory has moved mOut to just past the last byte written, so the two pointers
        // enclose exactly the stream.
        stream.assign(out.data(), memory.mOut);
    }
    return stream;
}

void BM_EngineExplode(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const Bytes& stream = EngineStream(kind, static_cast<unsigned int>(state.range(1)));
    // Sized by the original input, which is what the stream expands to.
    std::vector<unsigned char> out(Data(kind).size());
    std::vector<char> work(kUDCExplodeWorkSize, 0);
    for (auto _ : state) {
        // Made anew for each pass, since the previous explode has moved its positions to the ends.
        Memory memory = {stream.data(), stream.size(), out.data()};
        benchmark::DoNotOptimize(explode(ReadMemory, WriteMemory, work.data(), &memory));
        // Makes the compiler treat the bytes written to out as used, so that it cannot drop the
        // writes.
        benchmark::ClobberMemory();
    }
    state.SetLabel(kKindNames[kind]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void BM_LibraryExplode(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const Bytes& stream = EngineStream(kind, static_cast<unsigned int>(state.range(1)));
    std::vector<unsigned char> out(Data(kind).size());
    for (auto _ : state) {
        // Takes both buffers directly, so unlike the engine's explode it has no callbacks or
        // caller's work area.
        benchmark::DoNotOptimize(
            vhblast_explode(stream.data(), stream.size(), out.data(), out.size()));
        benchmark::ClobberMemory();
    }
    state.SetLabel(kKindNames[kind]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

// Four kinds by two dictionary sizes make eight runs.
BENCHMARK(BM_Implode)->ArgsProduct({{0, 1, 2, 3}, {1024, 4096}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deflate6)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Explode)->ArgsProduct({{0, 1, 2, 3}, {1024, 4096}})->Unit(benchmark::kMillisecond);
// Text and records only, each in both literal modes. The line below must keep the same arguments
// for the two explodes to be compared run by run.
BENCHMARK(BM_EngineExplode)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryExplode)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
