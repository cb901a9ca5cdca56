// The default generator's cost, reported without a goal: one whole attempt of its steps on a
// record of the default script values for Tiny, Medium and Gigantic maps with 2, 4 and 8 players
// at a fixed seed (and with MaxLoopCount 20000) with each step's milliseconds per attempt, the
// side-by-side land growth of a Gigantic map beside one breadth-first flood over the same number
// of cells, and one fractal over its grid.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "KVRGenerator.h"
#include "U2DFractal.h"
#include "VHRMAttributes.h"
#include "VHRandomMap.h"

namespace {

// The map widths of Tiny, Medium and Gigantic.
constexpr long kWidths[] = {42, 75, 220};

// A record of the default values on the grid of a map of the width (the diamond of its world map
// in the grid of twice its side), with one team a player.
std::unique_ptr<VHRandomMap> MakeRecord(long width, int64_t players, int64_t maxLoopCount)
{
    auto map = std::make_unique<VHRandomMap>(nullptr, nullptr, nullptr);
    map->mPlayerCount = players;
    VHRMSetDefaults(*map);
    VHRMNormalizeElevations(*map);
    if (maxLoopCount > 0)
        map->mMaxLoopCount = maxLoopCount;
    map->mData.mRandom.mState = 12345;
    map->mData.mRandom2.mState = 12345;
    map->mSeed = 12345;
    const uint64_t side = static_cast<uint64_t>(2 * width);
    uint64_t n = 64;
    while (n < 1024 && side >= n)
        n *= 2;
    map->mGridSize = n;
    map->mGridWidth = side;
    map->mGridHeight = side;
    map->mMapHalfSize = static_cast<float>(side) * 0.5f;
    VHRandomMapData& d = map->mData;
    const size_t cells = static_cast<size_t>(n + 1);
    d.mOccupiedGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    d.mLandGrid.assign(cells, std::vector<uint64_t>(cells, 0));
    d.mHeights.assign(cells, std::vector<float>(cells, map->mInitialElevation));
    d.mFlatGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    d.mInMapGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    map->mTileCount = 0;
    for (long x = 0; x < static_cast<long>(side); ++x) {
        for (long y = 0; y < static_cast<long>(side); ++y) {
            const long dx = x - width;
            const long dy = y - width;
            const bool inside = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) < width;
            d.mInMapGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] = inside ? 1 : 0;
            map->mTileCount += inside ? 1 : 0;
        }
    }
    const GE2DPoint centre(static_cast<float>(width), static_cast<float>(width));
    const float ring = static_cast<float>(side) * 0.35355338f;
    map->mPlayerRing = {centre, ring * map->mPlayerInnerRadius, ring * map->mPlayerOuterRadius};
    map->mNeutralRing = {centre, ring * map->mNeutralInnerRadius, ring * map->mNeutralOuterRadius};
    map->mBorderRing = {centre, static_cast<float>(width) * 0.9f, static_cast<float>(width)};
    for (int64_t player = 1; player <= players; ++player) {
        VHRMTeam team;
        team.AddPlayer(static_cast<uint64_t>(player));
        d.mTeams.push_back(team);
    }
    return map;
}

void LandAndWater(VHRandomMap& map)
{
    KVRGeneratePlayerPositions(&map);
    KVRGenerateNeutralPositions(&map);
    KVRCreateLandWaterMap(&map, &CreatePlayerClumps);
}

typedef void (*Step)(VHRandomMap&);

// The attempt's steps in the driver's order, as it names them in its timing lines.
const Step kSteps[] = {
    &LandAndWater,
    [](VHRandomMap& map) { KVRCreateFlatMap(&map); },
    [](VHRandomMap& map) { KVRCreateHeightMap(&map); },
    [](VHRandomMap& map) { KVRGenerateShallows(&map); },
    [](VHRandomMap& map) { KVRFilterHeightMap(&map); },
    [](VHRandomMap& map) { KVRGenerateResources(&map); },
    [](VHRandomMap& map) { KVRCreateTrees(&map); },
};
constexpr const char* kStepNames[] = {"positions, land and water",
                                      "flat map",
                                      "height map",
                                      "shallows",
                                      "filter",
                                      "resources",
                                      "trees"};
constexpr long kStepCount = static_cast<long>(sizeof(kSteps) / sizeof(kSteps[0]));

// A whole attempt; each step's share is reported beside it as milliseconds per attempt.
void BM_WholeAttempt(benchmark::State& state)
{
    const long width = kWidths[state.range(0)];
    double milliseconds[kStepCount] = {};
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<VHRandomMap> map = MakeRecord(width, state.range(1), state.range(2));
        state.ResumeTiming();
        for (long step = 0; step < kStepCount; ++step) {
            const auto began = std::chrono::steady_clock::now();
            kSteps[step](*map);
            milliseconds[step] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                    .count();
        }
        benchmark::DoNotOptimize(map->mData.mObjects.size());
    }
    for (long step = 0; step < kStepCount; ++step)
        state.counters[kStepNames[step]] =
            benchmark::Counter(milliseconds[step], benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeAttempt)
    ->ArgNames({"size", "players", "loops"})
    ->ArgsProduct({{0, 1, 2}, {2, 4, 8}, {0}})
    ->Args({0, 2, 20000})
    ->Unit(benchmark::kMillisecond);

// The land of a Gigantic map grown side by side, beside one flood over as many cells.
void BM_GiganticLandGrowth(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<VHRandomMap> map = MakeRecord(kWidths[2], 8, 0);
        state.ResumeTiming();
        LandAndWater(*map);
        benchmark::DoNotOptimize(map->mData.mPlayers.size());
    }
}
BENCHMARK(BM_GiganticLandGrowth)->Unit(benchmark::kMillisecond);

void BM_GiganticFlood(benchmark::State& state)
{
    const std::unique_ptr<VHRandomMap> map = MakeRecord(kWidths[2], 8, 0);
    const VHRMGrid<uint8_t>& inMap = map->mData.mInMapGrid;
    for (auto _ : state) {
        VHRMGrid<uint8_t> seen(inMap.size(), std::vector<uint8_t>(inMap.size(), 0));
        std::deque<std::pair<long, long>> queue{{kWidths[2], kWidths[2]}};
        long count = 0;
        while (!queue.empty()) {
            const auto [x, y] = queue.front();
            queue.pop_front();
            if (!KVRIsCellSet(inMap, x, y) || seen[static_cast<size_t>(x)][static_cast<size_t>(y)])
                continue;
            seen[static_cast<size_t>(x)][static_cast<size_t>(y)] = 1;
            ++count;
            queue.emplace_back(x, y + 1);
            queue.emplace_back(x, y - 1);
            queue.emplace_back(x + 1, y);
            queue.emplace_back(x - 1, y);
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_GiganticFlood)->Unit(benchmark::kMillisecond);

void BM_GiganticFractal(benchmark::State& state)
{
    const std::unique_ptr<VHRandomMap> map = MakeRecord(kWidths[2], 8, 0);
    for (auto _ : state) {
        const U2DFractal fractal(static_cast<unsigned long>(map->mGridSize), 0.5f, 1.0f, 12345);
        benchmark::DoNotOptimize(fractal.GetValue(1, 1));
    }
}
BENCHMARK(BM_GiganticFractal)->Unit(benchmark::kMillisecond);

} // namespace
