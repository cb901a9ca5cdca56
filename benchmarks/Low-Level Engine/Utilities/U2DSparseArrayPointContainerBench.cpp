// Sparse point sets against a plain bitmap on a 1024 x 1024 region: filling a compact region (a
// disc, as a continent or an explored area would be) and testing membership of every tile.
#include "U2DSparseArrayPointContainer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Puts the same disc of tiles into a U2DSparseArrayPointContainer and into a vector with one bit
// per tile, then asks both about every tile of the region. All four benchmarks walk x outside and
// y inside and report the region's tiles as items, so their rates compare directly. The fills
// start from an empty set in each iteration, while the membership tests build theirs once, before
// the clock runs.
constexpr long kSide = 1024;

bool InDisc(long x, long y)
{
    const long dx = x - kSide / 2;
    const long dy = y - kSide / 2;
    // The radius is 504 around (512, 512) and the edge itself is outside, so the disc spans 9 to
    // 1015 both ways. The column x = 0, which the fills leave out, therefore holds no tile of it.
    return dx * dx + dy * dy < (kSide / 2 - 8) * (kSide / 2 - 8);
}

void BM_SparseInsertDisc(benchmark::State& state)
{
    U2DSparseArrayPointContainer::SetPoolSize(2000, 65, 1);
    for (auto _ : state) {
        U2DSparseArrayPointContainer set;
        for (long x = 1; x < kSide; ++x) {
            for (long y = 0; y < kSide; ++y) {
                if (InDisc(x, y)) {
                    set.Insert(U2DPoint<long>(x, y));
                }
            }
        }
        benchmark::DoNotOptimize(set.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SparseInsertDisc)->Unit(benchmark::kMillisecond);

void BM_BitmapInsertDisc(benchmark::State& state)
{
    for (auto _ : state) {
        // 131,072 bytes, allocated and zeroed on the clock, just as the sparse set is built on it.
        std::vector<unsigned char> bitmap(kSide * kSide / 8, 0);
        for (long x = 1; x < kSide; ++x) {
            for (long y = 0; y < kSide; ++y) {
                if (InDisc(x, y)) {
                    // Tiles are numbered row by row. For (515, 10) the number is 10,755, which is
                    // bit 3 of byte 1344, so the mask is 8.
                    const long bit = y * kSide + x;
                    bitmap[bit >> 3] |= static_cast<unsigned char>(1u << (bit & 7));
                }
            }
        }
        benchmark::DoNotOptimize(bitmap.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_BitmapInsertDisc)->Unit(benchmark::kMillisecond);

void BM_SparseContainsDisc(benchmark::State& state)
{
    U2DSparseArrayPointContainer::SetPoolSize(2000, 65, 1);
    U2DSparseArrayPointContainer set;
    for (long x = 1; x < kSide; ++x) {
        for (long y = 0; y < kSide; ++y) {
            if (InDisc(x, y)) {
                set.Insert(U2DPoint<long>(x, y));
            }
        }
    }
    for (auto _ : state) {
        long found = 0;
        for (long x = 0; x < kSide; ++x) {
            for (long y = 0; y < kSide; ++y) {
                found += set.Contains(U2DPoint<long>(x, y)) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.counters["runs"] = static_cast<double>(set.CountContainerNodes());
}
BENCHMARK(BM_SparseContainsDisc)->Unit(benchmark::kMillisecond);

void BM_BitmapContainsDisc(benchmark::State& state)
{
    std::vector<unsigned char> bitmap(kSide * kSide / 8, 0);
    for (long x = 1; x < kSide; ++x) {
        for (long y = 0; y < kSide; ++y) {
            if (InDisc(x, y)) {
                const long bit = y * kSide + x;
                bitmap[bit >> 3] |= static_cast<unsigned char>(1u << (bit & 7));
            }
        }
    }
    for (auto _ : state) {
        long found = 0;
        for (long x = 0; x < kSide; ++x) {
            for (long y = 0; y < kSide; ++y) {
                // With y inside, neighbouring steps are 1024 bits or 128 bytes apart, so this walk
                // runs across the bitmap's rows and not along them.
                const long bit = y * kSide + x;
                found += (bitmap[bit >> 3] >> (bit & 7)) & 1;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_BitmapContainsDisc)->Unit(benchmark::kMillisecond);

} // namespace
