// The path service on the generated map of the tile search benchmarks (N = 440): the cost of one
// Update with 5 and with 500 units waiting for cross-map paths (the per-tick budget bounds it)
// and the ticks until every path is handed over; TryShortPath and the synchronous FindPath per
// call against the bare bounded machine run over the same window.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "URandom.h"
#include "VHAIPathTestSearch.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPathManager.h"

using namespace VHAIPathTest;

namespace {

// Times a path manager and a bare bounded search on one randomly generated terrain. Scene builds
// the terrain, the world, the units and their start and goal tiles, and publishes its manager
// through gPathManager until it is destroyed. The Update benchmark queues requests and ticks until
// the manager's list is empty. The other four form two pairs, in which a manager call and a direct
// BoundedSearch run work on the same unit, start and goal.
constexpr long kSide = 216;

// Entry i of units, starts and goals belongs together, and each list holds exactly 500 entries
// once the constructor is done.
struct Scene
{
    Scene()
    {
        terrain = RandomTerrain(kSide, 777, 100);
        world = std::make_unique<PathWorld>(terrain);
        URandom random(kURandomStandard);
        random.mState = 4242;
        // Truncates the scaled draw to a whole number, so with a limit of 12 a draw of 0.5 gives
        // 6. The results index the terrain unchecked and so must stay below the limit.
        const auto draw = [&](long limit) {
            return static_cast<long>(random.Generate() * static_cast<double>(limit));
        };
        while (units.size() < 500) {
            const long column = draw(12);
            const long row = draw(kSide);
            const long goalRow = draw(kSide);
            // Both end tiles must be '.', otherwise the whole try is dropped and three new numbers
            // are drawn. The fixed seed makes the accepted set repeatable. Starts lie in columns 0
            // to 11 and goals in column 214, so every path has to cross the map.
            if (terrain[static_cast<size_t>(row)][static_cast<size_t>(column)] != '.' ||
                terrain[static_cast<size_t>(goalRow)][kSide - 2] != '.')
                continue;
            units.push_back(world->Place(VHDbDataRoot::kFixtureSpearman, 1, column, row));
            starts.push_back(world->Tile(column, row));
            goals.push_back(world->Tile(kSide - 2, goalRow));
        }
        gPathManager = &manager;
    }
    ~Scene()
    {
        // The manager is reset while the units and the global pointer to it still exist.
        manager.Reset();
        gPathManager = nullptr;
    }

    void RequestAll(size_t count)
    {
        // The count may not exceed 500, as the lists are indexed without a check.
        for (size_t i = 0; i < count; ++i) {
            // Drops the path won in an earlier round, so that each round asks for its paths
            // afresh.
            units[i]->DropPath();
            manager.RequestUnitPath(units[i], starts[i], goals[i], false, -1, false, nullptr,
                                    false);
        }
    }

    Rows terrain;
    std::unique_ptr<PathWorld> world;
    // Declared after the world, so it is destroyed before the map and units it works on.
    VHPathManager manager;
    std::vector<VHComplexUnit*> units;
    std::vector<U2DPoint<long>> starts;
    std::vector<U2DPoint<long>> goals;
};

// The scene owns the fixture's globals, so each benchmark makes its own and deletes it before it
// returns: the other benchmarks of the program may run between any two of these.
std::unique_ptr<Scene> MakeScene()
{
    return std::make_unique<Scene>();
}

void BM_UpdateWithWaitingSearches(benchmark::State& state)
{
    const std::unique_ptr<Scene> held = MakeScene();
    Scene& scene = *held;
    const size_t count = static_cast<size_t>(state.range(0));
    scene.manager.Reset();
    scene.RequestAll(count);
    long ticks = 0;
    long rounds = 0;
    for (auto _ : state) {
        scene.manager.Update();
        ++ticks;
        // An empty list ends a round. The next batch is queued with the clock stopped, so only
        // Update is measured.
        if (scene.manager.mPaths.empty()) {
            state.PauseTiming();
            ++rounds;
            scene.RequestAll(count);
            state.ResumeTiming();
        }
    }
    state.counters["waiting"] = static_cast<double>(count);
    // Without a finished round the counter is left out, which also avoids dividing by zero. Ticks
    // of a round still under way count too: 25 ticks with rounds ending at 10 and 20 give 12.5.
    if (rounds > 0)
        state.counters["ticks_to_complete"] =
            static_cast<double>(ticks) / static_cast<double>(rounds);
    scene.manager.Reset();
}
BENCHMARK(BM_UpdateWithWaitingSearches)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

// The window of TryShortPath for the distance and queue of the benchmark: R + 1 around the start.
U2DRectangle<long> WindowAround(const U2DPoint<long>& start, long margin)
{
    // The order is highest y, lowest x, highest x, lowest y. A start of (50, 40) with margin 3
    // gives 43, 47, 53, 37. Nothing is clipped to the map here.
    return U2DRectangle<long>(start.mY + margin, start.mX - margin, start.mX + margin,
                              start.mY - margin);
}

void BM_TryShortPath(benchmark::State& state)
{
    const std::unique_ptr<Scene> held = MakeScene();
    Scene& scene = *held;
    scene.manager.Reset();
    VHComplexUnit* const unit = scene.units[0];
    for (auto _ : state) {
        // A fresh copy for each call, so a change made to the goal cannot carry over into the next
        // iteration.
        U2DPoint<long> goal = scene.goals[0];
        scene.manager.TryShortPath(unit, &scene.world->Map(), 1, scene.starts[0], goal);
        // Clears the unit's path for the next call; this small cost is part of the measured time.
        unit->DropPath();
    }
}
BENCHMARK(BM_TryShortPath)->Unit(benchmark::kMicrosecond);

void BM_BoundedMachineShortWindow(benchmark::State& state)
{
    const std::unique_ptr<Scene> held = MakeScene();
    Scene& scene = *held;
    BoundedSearch search(scene.world->Map());
    const U2DPoint<long> start = scene.starts[0];
    const U2DPoint<long> goal = scene.goals[0];
    const long dx = static_cast<long>(goal.mX - start.mX);
    const long dy = static_cast<long>(goal.mY - start.mY);
    // The distance is the sum of both axes without sign: dx = 200 and dy = -30 give 230.
    const long revs = VHPathManager::ShortPathRevs((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy), 0);
    for (auto _ : state) {
        const std::vector<U2DPoint<long>> path =
            search.Find(scene.units[0], start, goal, WindowAround(start, revs + 1), revs);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_BoundedMachineShortWindow)->Unit(benchmark::kMicrosecond);

void BM_FindPath(benchmark::State& state)
{
    const std::unique_ptr<Scene> held = MakeScene();
    Scene& scene = *held;
    scene.manager.Reset();
    const U2DPoint<long> start = scene.starts[0];
    // A fixed offset from the start, which BM_BoundedMachineFindPathWindow must repeat for the two
    // times to be comparable.
    const U2DPoint<long> goal(start.mX + 20, start.mY + 6);
    std::vector<U2DPoint<long>> path;
    for (auto _ : state) {
        scene.manager.FindPath(scene.units[0], &scene.world->Map(), start, goal,
                               U2DRectangle<long>(), path, 1, 200, nullptr, nullptr);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

void BM_BoundedMachineFindPathWindow(benchmark::State& state)
{
    const std::unique_ptr<Scene> held = MakeScene();
    Scene& scene = *held;
    BoundedSearch search(scene.world->Map());
    const U2DPoint<long> start = scene.starts[0];
    const U2DPoint<long> goal(start.mX + 20, start.mY + 6);
    for (auto _ : state) {
        const std::vector<U2DPoint<long>> path =
            search.Find(scene.units[0], start, goal, WindowAround(start, 201), 200);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_BoundedMachineFindPathWindow)->Unit(benchmark::kMicrosecond);

} // namespace
