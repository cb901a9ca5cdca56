// Decoding throughput of vhblast_explode against the plain bit-at-a-time decoder, in bytes of
// output per second, on a few megabytes of word text, low-entropy binary and random data.
#include "VHBlastImplode.h"
#include "VHBlastReference.h"
#include "vhblast.h"

#include <benchmark/benchmark.h>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

using namespace vhblast_test;

namespace {

constexpr size_t kSampleSize = 4 << 20;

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

const Packed& GetPacked(int kind, int literalMode, int dictBits)
{
    static std::map<std::tuple<int, int, int>, Packed> cache;
    const auto key = std::make_tuple(kind, literalMode, dictBits);
    auto it = cache.find(key);
    if (it == cache.end()) {
        Packed p;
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
    const Packed& p = GetPacked(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                static_cast<int>(state.range(2)));
    std::vector<uint8_t> out(p.data.size());
    for (auto _ : state) {
        const int64_t n = Decode(p.stream.data(), p.stream.size(), out.data(), out.size());
        if (n != static_cast<int64_t>(p.data.size())) {
            state.SkipWithError("decoding failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(p.data.size()));
    state.counters["ratio"] =
        static_cast<double>(p.stream.size()) / static_cast<double>(p.data.size());
}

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

} // namespace

BENCHMARK(BM_Explode)->Apply(Cases);
BENCHMARK(BM_PlainExplode)->Apply(Cases);
