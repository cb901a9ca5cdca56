// Unit searches by radius through the region grid against a scan of every unit, among 10,000 units
// (5% of them buildings of 3 x 3 tiles) on a 256 x 256 map.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "VHTile.h"
#include "VHUUUnitSearch.h"
#include "VHUnitTestSupport.h"

namespace {

constexpr long kSide = 256;
constexpr long kUnits = 10000;

uint32_t gState = 777;
long Next(uint32_t range)
{
    gState = gState * 1664525u + 1013904223u;
    return static_cast<long>((gState >> 8) % range);
}

// The world, its units and the query points, made once.
struct SearchWorld
{
    SearchWorld() : mClasses(true, true), mWorld(kSide)
    {
        const VHMap* const map = gWorld->GetMap();
        const long grid = static_cast<long>(map->mGridSize);
        while (static_cast<long>(mUnits.size()) < kUnits) {
            const long x = Next(static_cast<uint32_t>(grid));
            const long y = Next(static_cast<uint32_t>(grid));
            if (map->GetTileAtLocation(x, y) == nullptr ||
                map->GetTileAtLocation(x + 2, y + 2) == nullptr)
                continue;
            const bool building = mUnits.size() % 20 == 0;
            mUnits.push_back(mWorld.Make(
                building ? VHDbDataRoot::kFixtureBarracks : VHDbDataRoot::kFixtureSwordsman,
                1 + static_cast<long>(mUnits.size() % 2), static_cast<float>(x) + 0.5f,
                static_cast<float>(y) + 0.5f));
        }
        for (long i = 0; i < 4096; ++i) {
            const long x = Next(static_cast<uint32_t>(grid));
            const long y = Next(static_cast<uint32_t>(grid));
            mQueries.push_back(
                {GE3DPoint(static_cast<float>(x) + 0.3f, static_cast<float>(y) + 0.6f, 0.0f),
                 static_cast<float>(1 + Next(8))});
        }
    }

    struct Query
    {
        GE3DPoint point;
        float radius;
    };
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
    std::vector<VHUnit*> mUnits;
    std::vector<Query> mQueries;
};

// The world owns the fixture's globals, so each benchmark makes its own and deletes it before it
// returns: the other benchmarks of the program may run between any two of these.
std::unique_ptr<SearchWorld> MakeSearchWorld()
{
    return std::make_unique<SearchWorld>();
}

// Runs one query per iteration and reports the units found on average.
template <typename Search>
void RunQueries(benchmark::State& state, Search search)
{
    const std::unique_ptr<SearchWorld> held = MakeSearchWorld();
    SearchWorld& world = *held;
    VHUnitList found;
    size_t i = 0;
    int64_t total = 0;
    for (auto _ : state) {
        const SearchWorld::Query& query = world.mQueries[i];
        i = (i + 1) & 4095;
        total += search(world, query, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

void BM_GetUnitsNear(benchmark::State& state)
{
    RunQueries(state, [](SearchWorld&, const SearchWorld::Query& query, VHUnitList& found) {
        return VHGetUnitsNear(query.point, query.radius, found);
    });
}
BENCHMARK(BM_GetUnitsNear)->Iterations(1000000);

// Every unit is tested against the circle, as a search without the grid would.
void BM_ScanAllUnits(benchmark::State& state)
{
    RunQueries(state, [](SearchWorld& world, const SearchWorld::Query& query, VHUnitList& found) {
        found.clear();
        const VHUUCircleScreen screen(query.point, query.radius);
        for (VHUnit* const unit : world.mUnits) {
            if (screen(unit))
                found.push_back(unit);
        }
        return static_cast<long>(found.size());
    });
}
BENCHMARK(BM_ScanAllUnits)->Iterations(100000);

} // namespace
