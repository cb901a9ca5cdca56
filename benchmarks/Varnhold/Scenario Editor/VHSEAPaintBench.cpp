// The editor's map actions, reported without a goal: a blank 400 x 400 map shaped by a 1024 x 1024
// elevation pair beside a plain nearest-neighbour resampling of the same samples, Paint Cliffs at
// level 10 over a flat 400 x 400 map, and a hill stroke of 40 brush positions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHSEAElevationMap.h"
#include "VHSEAPaint.h"

namespace {

// Times four workloads with Google Benchmark, each registered in milliseconds. The three that
// change a map build a fresh one per iteration while the clock is paused, so no pass starts from
// terrain an earlier pass altered. The resampling loop touches no map and reuses one buffer,
// reading the same generated samples as the shaping run.
constexpr long kSide = 400;
constexpr long kSamples = 1024;

VHSEElevationMap Samples()
{
    VHSEElevationMap data;
    data.mColumns = kSamples;
    data.mRows = kSamples;
    data.mValues.resize(static_cast<size_t>(kSamples * kSamples));
    // The values repeat every 2000 samples and stay within -600 to 1399, which fits int16_t: i =
    // 54 gives 1998 - 600 = 1398, and i = 55 wraps to 35 - 600 = -565.
    for (long i = 0; i < kSamples * kSamples; ++i)
        data.mValues[static_cast<size_t>(i)] = static_cast<int16_t>((i * 37) % 2000 - 600);
    return data;
}

void BM_ShapeBlankMap(benchmark::State& state)
{
    const VHSEElevationMap data = Samples();
    const VHSEElevationScale scale{20.0f, 600.0f, 30.0f, 1400.0f};
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<VHMap> map = VHMapTest::MakeMap(kSide, kSide, 2);
        state.ResumeTiming();
        VHSEShapeMap(*map, kSide, kSide, data, scale);
        benchmark::DoNotOptimize(map->mTerrainMesh.mMaxHeight);
    }
}
BENCHMARK(BM_ShapeBlankMap)->Unit(benchmark::kMillisecond);

// The same samples onto a plain square grid of the map's vertices by the nearest sample.
void BM_NearestNeighbourResampling(benchmark::State& state)
{
    const VHSEElevationMap data = Samples();
    const VHSEElevationScale scale{20.0f, 600.0f, 30.0f, 1400.0f};
    const long side = 2 * kSide;
    std::vector<float> heights(static_cast<size_t>(side * side));
    for (auto _ : state) {
        for (long x = 0; x < side; ++x) {
            for (long y = 0; y < side; ++y) {
                // Multiplying before dividing maps both ends exactly: x = 0 reads column 0 and x =
                // 799 reads 1023, so no index leaves the samples. Between them the division
                // truncates, as x = 400 gives 409200 / 799 = 512.
                const long column = x * (kSamples - 1) / (side - 1);
                const long row = y * (kSamples - 1) / (side - 1);
                heights[static_cast<size_t>(x * side + y)] =
                    VHSEElevationHeight(data.At(row, column), scale);
            }
        }
        benchmark::DoNotOptimize(heights.data());
    }
}
BENCHMARK(BM_NearestNeighbourResampling)->Unit(benchmark::kMillisecond);

void BM_PaintCliffsLevel10(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<VHMap> map = VHMapTest::MakeMap(kSide, kSide, 2);
        VHSEAPaintElevation* const paint =
            new VHSEAPaintElevation(map.get(), VHSEElevationTool::kCliffs, 10);
        state.ResumeTiming();
        // The larger y comes first: the corners are (398, 402) and (402, 398).
        paint->SetArea(kSide - 2, kSide + 2, kSide + 2, kSide - 2);
        paint->Virtual4();
        // Gives up the tool's reference while the map it was built on still exists; the unique_ptr
        // frees the map only when the iteration ends.
        paint->Dereference();
    }
}
BENCHMARK(BM_PaintCliffsLevel10)->Unit(benchmark::kMillisecond);

void BM_HillStroke40(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<VHMap> map = VHMapTest::MakeMap(kSide, kSide, 2);
        VHSEAPaintElevation* const paint =
            new VHSEAPaintElevation(map.get(), VHSEElevationTool::kHills, 12);
        state.ResumeTiming();
        // One tool serves the whole stroke. Its centre moves from x = 380 to 419 a step at a time,
        // so neighbouring areas overlap, and a position is painted only when SetArea returns true.
        for (long i = 0; i < 40; ++i) {
            const long x = kSide - 20 + i;
            if (paint->SetArea(x - 2, kSide + 2, x + 2, kSide - 2))
                paint->Virtual4();
        }
        paint->Dereference();
    }
}
BENCHMARK(BM_HillStroke40)->Unit(benchmark::kMillisecond);

} // namespace
