// Decoding throughput of vhblast_explode against the plain bit-at-a-time decoder, in bytes of
// output per second, on a few megabytes of word text, low-entropy binary and random data; and on
// data of one period P, coded as overlapping copies at distance P, against the plain decoder and a
// memcpy of the same output.
#include "VHBlastImplode.h"
#include "VHBlastReference.h"
#include "vhblast.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

using namespace vhblast_test;

namespace {

// 4 << 20 is 4,194,304 bytes, the size of every sample once decoded. The packed streams differ in
// size from case to case.
constexpr size_t kSampleSize = 4 << 20;

// The values travel as plain integers through the benchmark arguments and come back as the kind of
// GetPacked, where anything other than kText and kBinary yields random bytes.
enum SampleKind
{
    kText = 0,
    kBinary = 1,
    kRandom = 2
};

struct Packed
{
    std::vector<uint8_t> data;
    std::vector<uint8_t> stream;
};

// Builds a sample on its first request and keeps it for the whole run, so repeated calls and both
// decoders work on the very same stream and packing stays out of the timed loops. The returned
// reference stays valid as later samples are added, because a std::map doesn't move its elements.
const Packed& GetPacked(int kind, int literalMode, int dictBits)
{
    static std::map<std::tuple<int, int, int>, Packed> cache;
    const auto key = std::make_tuple(kind, literalMode, dictBits);
    auto it = cache.find(key);
    if (it == cache.end()) {
        Packed p;
        // The seeds are fixed, so one kind gives the same bytes in every run and under every
        // literal mode and dictionary size; only the stream differs.
        p.data = kind == kText     ? MakeWordText(kSampleSize, 11)
                 : kind == kBinary ? MakeLowEntropyBinary(kSampleSize, 12)
                                   : MakeRandomBytes(kSampleSize, 13);
        p.stream = BlastImplode(p.data, literalMode, dictBits);
        it = cache.emplace(key, std::move(p)).first;
    }
    return it->second;
}

template <int64_t (*Decode)(const uint8_t*, size_t, uint8_t*, size_t)>
void RunDecode(benchmark::State& state)
{
    // The three ranges are read in the order in which Cases lists them: kind, mode, dict.
    const Packed& p = GetPacked(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                static_cast<int>(state.range(2)));
    std::vector<uint8_t> out(p.data.size());
    for (auto _ : state) {
        const int64_t n = Decode(p.stream.data(), p.stream.size(), out.data(), out.size());
        // Only the length is compared here, which costs next to nothing inside the timed loop;
        // RunPeriodic compares the contents too.
        if (n != static_cast<int64_t>(p.data.size())) {
            state.SkipWithError("decoding failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // The rate counts decoded bytes, not packed ones, so cases that pack differently can be
    // compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(p.data.size()));
    // Packed size over decoded size: a 1 MiB stream for the 4 MiB sample would show 0.25, and data
    // that doesn't shrink shows 1 or more.
    state.counters["ratio"] =
        static_cast<double>(p.stream.size()) / static_cast<double>(p.data.size());
}

// Gives the library call the exact function type that the Decode template parameter asks for.
int64_t LibraryExplode(const uint8_t* in, size_t size, uint8_t* out, size_t capacity)
{
    return vhblast_explode(in, size, out, capacity);
}

void BM_Explode(benchmark::State& state)
{
    RunDecode<LibraryExplode>(state);
}
void BM_PlainExplode(benchmark::State& state)
{
    RunDecode<ReferenceExplode>(state);
}

// Arguments: sample kind, literal mode, dictionary bits.
void Cases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"kind", "mode", "dict"});
    b->Args({kText, 1, 6});
    b->Args({kText, 0, 6});
    b->Args({kText, 1, 4});
    b->Args({kBinary, 0, 6});
    b->Args({kBinary, 1, 6});
    b->Args({kBinary, 0, 5});
    b->Args({kRandom, 0, 6});
    b->Args({kRandom, 1, 6});
    b->Unit(benchmark::kMillisecond);
}

// Data of one period: a random pattern of P bytes repeated.
const Packed& GetPeriodic(int period)
{
    static std::map<int, Packed> cache;
    auto it = cache.find(period);
    if (it == cache.end()) {
        Packed p;
        const std::vector<uint8_t> pattern =
            MakeRandomBytes(static_cast<size_t>(period), static_cast<uint32_t>(period));
        p.data.resize(kSampleSize);
        for (size_t i = 0; i < kSampleSize; ++i) {
            // With period 3 the output runs through pattern bytes 0, 1, 2, 0, 1, 2 and so on; with
            // period 1 it is a single byte repeated.
            p.data[i] = pattern[i % static_cast<size_t>(period)];
        }
        p.stream = BlastImplode(p.data, 0, 6);
        it = cache.emplace(period, std::move(p)).first;
    }
    return it->second;
}

template <int64_t (*Decode)(const uint8_t*, size_t, uint8_t*, size_t)>
void RunPeriodic(benchmark::State& state)
{
    const Packed& p = GetPeriodic(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out(p.data.size());
    // One untimed decode checks length and contents, so the loop below can time decoding alone.
    if (Decode(p.stream.data(), p.stream.size(), out.data(), out.size()) !=
            static_cast<int64_t>(p.data.size()) ||
        out != p.data) {
        state.SkipWithError("decoding failed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Decode(p.stream.data(), p.stream.size(), out.data(), out.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(p.data.size()));
}

void BM_ExplodePeriodic(benchmark::State& state)
{
    RunPeriodic<LibraryExplode>(state);
}
void BM_PlainExplodePeriodic(benchmark::State& state)
{
    RunPeriodic<ReferenceExplode>(state);
}

// The floor: writing the same output with memcpy from a copy of it.
void BM_MemcpyPeriodic(benchmark::State& state)
{
    const Packed& p = GetPeriodic(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out(p.data.size());
    for (auto _ : state) {
        std::memcpy(out.data(), p.data.data(), p.data.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(p.data.size()));
}

void Periods(benchmark::internal::Benchmark* b)
{
    b->ArgName("period");
    // Both ends are included: periods 1 to 32, then 64. A copy longer than its period reads bytes
    // it has itself just written, so short periods overlap most.
    b->DenseRange(1, 32, 1);
    b->Arg(64);
    b->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_Explode)->Apply(Cases);
BENCHMARK(BM_PlainExplode)->Apply(Cases);
// The three periodic benchmarks take the same periods, so their rows can be compared one to one.
BENCHMARK(BM_ExplodePeriodic)->Apply(Periods);
BENCHMARK(BM_PlainExplodePeriodic)->Apply(Periods);
BENCHMARK(BM_MemcpyPeriodic)->Apply(Periods);
