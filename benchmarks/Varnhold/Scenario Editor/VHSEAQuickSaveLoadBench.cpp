// The quick save's memory image: the bytes of a 400 x 400 map with 5,000 units, written as the
// saved-game writer writes them (field by field, four bytes at a time), into the memory file that
// grows by doubling (the quick save's), into one that grows by 1,000 bytes a time, and into a
// plain std::vector<uint8_t>, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "FSMemoryFile.h"

namespace {

constexpr unsigned long kSide = 400;
constexpr unsigned long kUnits = 5000;
// Fields of four bytes: a tile's and a unit's saved form.
constexpr unsigned long kTileFields = 2;
constexpr unsigned long kUnitFields = 100;
constexpr unsigned long kFields = kSide * kSide * kTileFields + kUnits * kUnitFields;

template <typename Sink>
void WriteImage(Sink& sink)
{
    for (unsigned long i = 0; i < kFields; ++i) {
        const uint32_t field = i * 2654435761u;
        sink.Put(reinterpret_cast<const unsigned char*>(&field), sizeof(field));
    }
}

struct MemoryFileSink
{
    explicit MemoryFileSink(unsigned long step, bool doubling) : mFile(step, doubling, 1) {}
    void Put(const unsigned char* bytes, unsigned long n)
    {
        unsigned long count = 0;
        mFile.Write(bytes, n, count);
    }
    FSMemoryFile mFile;
};

struct VectorSink
{
    void Put(const unsigned char* bytes, unsigned long n)
    {
        mBytes.insert(mBytes.end(), bytes, bytes + n);
    }
    std::vector<uint8_t> mBytes;
};

void BM_QuickSaveImageDoubling(benchmark::State& state)
{
    for (auto _ : state) {
        MemoryFileSink sink(1024, true);
        WriteImage(sink);
        benchmark::DoNotOptimize(sink.mFile.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFields * 4);
}
BENCHMARK(BM_QuickSaveImageDoubling)->Unit(benchmark::kMillisecond);

void BM_QuickSaveImageThousandBytesAtATime(benchmark::State& state)
{
    for (auto _ : state) {
        MemoryFileSink sink(1000, false);
        WriteImage(sink);
        benchmark::DoNotOptimize(sink.mFile.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFields * 4);
}
BENCHMARK(BM_QuickSaveImageThousandBytesAtATime)->Unit(benchmark::kMillisecond);

void BM_QuickSaveImageVector(benchmark::State& state)
{
    for (auto _ : state) {
        VectorSink sink;
        WriteImage(sink);
        benchmark::DoNotOptimize(sink.mBytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFields * 4);
}
BENCHMARK(BM_QuickSaveImageVector)->Unit(benchmark::kMillisecond);

} // namespace
