// gGXLock's nested acquire and release against std::recursive_mutex in the same run (goal: within
// 1.5 times), and ToBGRA of a 1024 x 1024 ARGB 4444 image against a plain 32-bit copy of the same
// pixels (goal: within 4 times).
#include "GXFormat.h"
#include "GXLock.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Pairs each operation with a plain counterpart doing the same amount of work, so the results are
// read as ratios within one run. The lock benchmarks go three levels deep on a single thread, with
// no contention. The pixel benchmarks fill their source before timing and write into a buffer
// allocated once.
void BM_GXLockNested(benchmark::State& state)
{
    GXRecursiveLock lock;
    for (auto _ : state) {
        lock.lock();
        lock.lock();
        lock.lock();
        lock.unlock();
        lock.unlock();
        lock.unlock();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GXLockNested);

void BM_RecursiveMutexNested(benchmark::State& state)
{
    std::recursive_mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        mutex.lock();
        mutex.lock();
        mutex.unlock();
        mutex.unlock();
        mutex.unlock();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecursiveMutexNested);

constexpr size_t kPixels = 1024 * 1024;

void BM_ToBGRAOfARGB4444(benchmark::State& state)
{
    GXFormat format;
    format.Set(GXMakePixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000));
    std::vector<uint16_t> source(kPixels);
    // The multiplier is odd, so the low 16 bits take each of the 65,536 values once per 65,536
    // pixels, 16 times over the image.
    for (size_t i = 0; i < kPixels; ++i)
        source[i] = static_cast<uint16_t>(i * 2654435761u);
    std::vector<uint8_t> out(kPixels * 4);
    for (auto _ : state) {
        format.ToBGRARow(reinterpret_cast<const uint8_t*>(source.data()), kPixels, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the bytes written, four per pixel, not the two read, so the rate compares directly
    // with the copy's.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_ToBGRAOfARGB4444);

void BM_Copy32BitPixels(benchmark::State& state)
{
    std::vector<uint32_t> source(kPixels);
    for (size_t i = 0; i < kPixels; ++i)
        source[i] = static_cast<uint32_t>(i * 2654435761u);
    std::vector<uint8_t> out(kPixels * 4);
    for (auto _ : state) {
        std::memcpy(out.data(), source.data(), kPixels * 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPixels * 4));
}
BENCHMARK(BM_Copy32BitPixels);

} // namespace
