// The map analysis's geometry and routes: the Graham scan of the hulls against a plain
// monotone-chain hull on the same random points (same vertices apart from collinear points), the
// hull's containment test per call, and a route over a hand-built grid of path sectors (N = 440,
// sector side 7: 63 x 63 sectors) against the tile machine on the same trip, counted in expanded
// nodes. The build of the whole analysis (Clear and BuildRegions) on the same kind of map with
// 200 houses, step by step, against a plain breadth-first labelling of the grid's connected
// terrain in the same run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "U2DGrahamsAlgorithm.h"
#include "U2DPolygon.h"
#include "URandom.h"
#include "VHAIAStarGraphMachine.h"
#include "VHAIChokePoints.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestSearch.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnit.h"

namespace {

using Points = std::vector<U2DPoint<long>>;

Points RandomPoints(long count)
{
    URandom random = kURandomStandard;
    random.mState = 2024;
    Points points;
    points.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i)
        points.push_back(U2DPoint<long>(static_cast<long>(random.Generate() * 4000.0),
                                        static_cast<long>(random.Generate() * 4000.0)));
    return points;
}

long Cross(const U2DPoint<long>& o, const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return (a.mX - o.mX) * (b.mY - o.mY) - (a.mY - o.mY) * (b.mX - o.mX);
}

// Andrew's monotone chain on a copy of the points.
Points MonotoneChain(Points points)
{
    std::sort(points.begin(), points.end(), [](const U2DPoint<long>& a, const U2DPoint<long>& b) {
        return a.mX < b.mX || (a.mX == b.mX && a.mY < b.mY);
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return points;
    Points hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

void BM_GrahamScanHull(benchmark::State& state)
{
    const Points points = RandomPoints(state.range(0));
    U2DConvexHull<long> hull;
    for (auto _ : state) {
        hull.SetPoints(points, false);
        benchmark::DoNotOptimize(hull.mPoints.data());
    }
    state.counters["vertices"] = static_cast<double>(hull.mPoints.size());
    state.counters["same"] = MonotoneChain(points).size() == hull.mPoints.size() ? 1 : 0;
}
BENCHMARK(BM_GrahamScanHull)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The scan alone on the same points, without the hull's own sort and de-duplication.
void BM_GrahamScan(benchmark::State& state)
{
    const Points points = RandomPoints(state.range(0));
    U2DGrahamsAlgorithm<long> algorithm;
    Points hull;
    for (auto _ : state) {
        algorithm.Compute(points, hull);
        benchmark::DoNotOptimize(hull.data());
    }
    state.counters["vertices"] = static_cast<double>(hull.size());
}
BENCHMARK(BM_GrahamScan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MonotoneChainHull(benchmark::State& state)
{
    const Points points = RandomPoints(state.range(0));
    Points hull;
    for (auto _ : state) {
        hull = MonotoneChain(points);
        benchmark::DoNotOptimize(hull.data());
    }
    state.counters["vertices"] = static_cast<double>(hull.size());
}
BENCHMARK(BM_MonotoneChainHull)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HullContains(benchmark::State& state)
{
    U2DConvexHull<long> hull;
    hull.SetPoints(RandomPoints(10000), false);
    const Points probes = RandomPoints(1024);
    size_t i = 0;
    long inside = 0;
    for (auto _ : state) {
        inside += hull.BoundedContains(probes[i++ & 1023]) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
    state.counters["vertices"] = static_cast<double>(hull.mPoints.size());
}
BENCHMARK(BM_HullContains)->Unit(benchmark::kNanosecond);

// The trip: across the map (one tile in ten of cliffs and 5,000 trees, as in the tile search
// benchmarks) from the
// west edge to the east edge; the sector grid is its coarse model, one sub-sector per sector.
struct Trip
{
    Trip()
    {
        const VHAIPathTest::Rows terrain = VHAIPathTest::RandomTerrain(216, 777, 100);
        world = std::make_unique<VHAIPathTest::PathWorld>(
            terrain, VHAIPathTest::RandomTrees(terrain, 778, 5000));
        long startRow = 20;
        while (terrain[static_cast<size_t>(startRow)][0] != '.')
            ++startRow;
        long goalRow = 190;
        while (terrain[static_cast<size_t>(goalRow)][215] != '.')
            ++goalRow;
        start = world->Tile(0, startRow);
        goal = world->Tile(215, goalRow);
        unit = world->Place(VHDbDataRoot::kFixtureSpearman, 1, 0, startRow);
        const long n = static_cast<long>(world->Map().mGridSize);
        manager.SetContinentGrid(static_cast<uint64_t>(n), static_cast<uint64_t>(n));
        manager.CreatePathSectors(7);
        const long across = static_cast<long>(manager.mRegionInformation.mSectorsAcross);
        std::vector<VHAIPathSubSector*> grid(static_cast<size_t>(across * across));
        for (long sx = 0; sx < across; ++sx) {
            for (long sy = 0; sy < across; ++sy)
                grid[static_cast<size_t>(sx * across + sy)] =
                    manager.CreateSubSector(1, {U2DPoint<long>(sx * 7, sy * 7)});
        }
        for (long sx = 0; sx < across; ++sx) {
            for (long sy = 0; sy < across; ++sy) {
                for (long dx = -1; dx <= 1; ++dx) {
                    for (long dy = -1; dy <= 1; ++dy) {
                        const long x = sx + dx;
                        const long y = sy + dy;
                        if ((dx != 0 || dy != 0) && x >= 0 && y >= 0 && x < across && y < across)
                            grid[static_cast<size_t>(sx * across + sy)]->AddNeighbor(
                                grid[static_cast<size_t>(x * across + y)]);
                    }
                }
            }
        }
        origin = manager.GetPathSector(start)->mSubSectors.begin()->second;
        target = manager.GetPathSector(goal)->mSubSectors.begin()->second;
    }
    ~Trip() { manager.Shutdown(); }

    std::unique_ptr<VHAIPathTest::PathWorld> world;
    VHAIContinentManager manager;
    VHComplexUnit* unit = nullptr;
    U2DPoint<long> start;
    U2DPoint<long> goal;
    VHAIPathSubSector* origin = nullptr;
    VHAIPathSubSector* target = nullptr;
};

// Each benchmark makes its own trip, map or site and deletes it before it returns: they own the
// fixture's globals, and the other benchmarks of the program may run between any two of these.
std::unique_ptr<Trip> MakeTrip()
{
    return std::make_unique<Trip>();
}

void BM_RouteOverSectors(benchmark::State& state)
{
    const std::unique_ptr<Trip> held = MakeTrip();
    Trip& trip = *held;
    VHAIAStarGraphMachine machine(static_cast<long>(trip.manager.mPathSubSectors.size()));
    uint64_t revs = 0;
    for (auto _ : state) {
        machine.CancelSearch();
        machine.SetEnds(trip.origin, trip.target);
        machine.mGoal.mFlags.mKinds[1] = 1;
        machine.Run();
        revs = machine.mRevs;
    }
    state.counters["nodes"] = static_cast<double>(revs);
    state.counters["sectors"] = static_cast<double>(trip.manager.mPathSubSectors.size() - 1);
}
BENCHMARK(BM_RouteOverSectors)->Unit(benchmark::kMicrosecond);

void BM_RouteOverTiles(benchmark::State& state)
{
    const std::unique_ptr<Trip> held = MakeTrip();
    Trip& trip = *held;
    VHAIPathTest::UnitSearch search(trip.world->Map());
    uint64_t revs = 0;
    for (auto _ : state) {
        search.Find(trip.unit, trip.start, trip.goal);
        revs = search.mMachine.mRevs;
    }
    state.counters["nodes"] = static_cast<double>(revs);
}
BENCHMARK(BM_RouteOverTiles)->Unit(benchmark::kMillisecond);

// The map of the build: N = 440, one tile in ten of cliffs, 5,000 trees and 200 houses of 2 x 2
// tiles on open land.
struct BuildMap
{
    BuildMap()
    {
        const VHAIPathTest::Rows terrain = VHAIPathTest::RandomTerrain(216, 901, 100);
        VHAIPathTest::Rows units = VHAIPathTest::RandomTrees(terrain, 902, 5000);
        URandom random = kURandomStandard;
        random.mState = 903;
        std::vector<std::pair<long, long>> houses;
        for (long tries = 0; houses.size() < 200 && tries < 100000; ++tries) {
            const long c = static_cast<long>(random.Generate() * 214.0);
            const long r = static_cast<long>(random.Generate() * 214.0);
            bool free = true;
            for (long i = 0; i < 2; ++i) {
                for (long j = 0; j < 2; ++j) {
                    const size_t row = static_cast<size_t>(r + j);
                    const size_t column = static_cast<size_t>(c + i);
                    free = free && terrain[row][column] == '.' && units[row][column] == ' ';
                }
            }
            if (!free)
                continue;
            for (long i = 0; i < 2; ++i) {
                for (long j = 0; j < 2; ++j)
                    units[static_cast<size_t>(r + j)][static_cast<size_t>(c + i)] = 'x';
            }
            houses.emplace_back(c, r);
        }
        world = std::make_unique<VHAIPathTest::PathWorld>(terrain, units);
        for (const auto& [c, r] : houses)
            world->Place(VHDbDataRoot::kFixtureHouse, 1, c, r);
    }

    std::unique_ptr<VHAIPathTest::PathWorld> world;
};

std::unique_ptr<BuildMap> MakeBuildMap()
{
    return std::make_unique<BuildMap>();
}

// Labels the 4-connected pieces of one terrain class (deep water, cliffs, space, other) of the
// map's grid; answers the number of pieces.
long LabelComponents(const VHMap& map, std::vector<uint32_t>& labels, std::vector<long>& queue)
{
    const long n = static_cast<long>(map.mGridSize);
    std::fill(labels.begin(), labels.end(), 0);
    const auto classOf = [](const VHTile* tile) {
        const long t = static_cast<long>(tile->mTerrainType);
        return t == 1 || t == 9 || t == 12 ? t : 0;
    };
    long count = 0;
    for (long start = 0; start < n * n; ++start) {
        const VHTile* const first = map.GetTileAtLocation(start / n, start % n);
        if (first == nullptr || labels[static_cast<size_t>(start)] != 0)
            continue;
        const long kind = classOf(first);
        labels[static_cast<size_t>(start)] = static_cast<uint32_t>(++count);
        queue.clear();
        queue.push_back(start);
        for (size_t head = 0; head < queue.size(); ++head) {
            const long x = queue[head] / n;
            const long y = queue[head] % n;
            const long steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& step : steps) {
                const long nx = x + step[0];
                const long ny = y + step[1];
                if (nx < 0 || ny < 0 || nx >= n || ny >= n)
                    continue;
                const size_t i = static_cast<size_t>(nx * n + ny);
                const VHTile* const tile = map.GetTileAtLocation(nx, ny);
                if (tile == nullptr || labels[i] != 0 || classOf(tile) != kind)
                    continue;
                labels[i] = static_cast<uint32_t>(count);
                queue.push_back(nx * n + ny);
            }
        }
    }
    return count;
}

void BM_ConnectedComponentsBaseline(benchmark::State& state)
{
    const std::unique_ptr<BuildMap> built = MakeBuildMap();
    const VHMap& map = built->world->Map();
    const long n = static_cast<long>(map.mGridSize);
    std::vector<uint32_t> labels(static_cast<size_t>(n * n));
    std::vector<long> queue;
    long count = 0;
    for (auto _ : state) {
        count = LabelComponents(map, labels, queue);
        benchmark::DoNotOptimize(labels.data());
    }
    state.counters["components"] = static_cast<double>(count);
}
BENCHMARK(BM_ConnectedComponentsBaseline)->Unit(benchmark::kMillisecond);

double Milliseconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
        .count();
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Clear and BuildRegions through the overridable slot; the ratio to the baseline labelling of
// the same grid, measured in the same run.
void BM_AnalysisClearAndBuildRegions(benchmark::State& state)
{
    const std::unique_ptr<BuildMap> built = MakeBuildMap();
    VHAIPathTest::PathWorld& world = *built->world;
    VHMap* const map = &world.Map();
    const long n = static_cast<long>(map->mGridSize);
    // The trip benchmarks' world may have been made later.
    gWorld = &world.mWorld;
    VHAIContinentManager manager;
    gContinentManager = &manager;
    std::vector<uint32_t> labels(static_cast<size_t>(n * n));
    std::vector<long> queue;
    // The process's peak before the first build (the map and its units) and after it.
    const double before = PeakMegabytes();
    double baseline = 0.0;
    double build = 0.0;
    long runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(LabelComponents(*map, labels, queue));
        baseline += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        manager.Clear(map);
        manager.BuildRegions(map);
        build += Milliseconds(start);
        ++runs;
    }
    state.counters["ratio"] = baseline > 0.0 ? build / baseline : 0.0;
    state.counters["build_ms"] = build / static_cast<double>(runs);
    state.counters["baseline_ms"] = baseline / static_cast<double>(runs);
    state.counters["sub_sectors"] = static_cast<double>(manager.mPathSubSectors.size() - 1);
    state.counters["path_areas"] = static_cast<double>(manager.mPathAreas.size() - 1);
    state.counters["peak_before_MB"] = before;
    state.counters["peak_MB"] = PeakMegabytes();
    manager.Shutdown();
    gContinentManager = nullptr;
}
BENCHMARK(BM_AnalysisClearAndBuildRegions)->Unit(benchmark::kMillisecond);

// The build's steps one by one (milliseconds per step and run), in BuildRegions' order.
void BM_AnalysisBuildSteps(benchmark::State& state)
{
    const std::unique_ptr<BuildMap> built = MakeBuildMap();
    VHAIPathTest::PathWorld& world = *built->world;
    VHMap* const map = &world.Map();
    gWorld = &world.mWorld;
    VHAIContinentManager manager;
    gContinentManager = &manager;
    double steps[6] = {};
    long runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        manager.Clear(map);
        steps[0] += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        manager.AllocateTileValues();
        manager.UpdateTileValues(true);
        steps[1] += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        manager.CreatePathAreas(map);
        steps[2] += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        VHAIBuildChokePoints(map, VHAIChokePassCount(map->mMapHeight));
        manager.PruneChokePoints();
        steps[3] += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        manager.UpdateTileValues(false);
        steps[4] += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        manager.CreatePathAreaKind(map, 1);
        manager.CreatePathAreaKind(map, 2);
        manager.CreateScenarioAreas(map);
        manager.FreeTileValues();
        manager.FreeSubSectorGrid();
        steps[5] += Milliseconds(start);
        ++runs;
    }
    const char* const names[6] = {"clear_ms",        "water_values_ms",    "path_areas_sectors_ms",
                                  "choke_points_ms", "resource_values_ms", "groups_ms"};
    for (int i = 0; i < 6; ++i)
        state.counters[names[i]] = steps[i] / static_cast<double>(runs);
    manager.Shutdown();
    gContinentManager = nullptr;
}
BENCHMARK(BM_AnalysisBuildSteps)->Unit(benchmark::kMillisecond);

// The repair of a wall on the build's map: a 20-tile wall on open land is built and taken down by
// turns, and each rebuild call repairs one of the sectors it touched. The full build of the same
// map (Clear and BuildRegions) is timed once before, in the same run, for the ratio.
struct WallSite
{
    WallSite() : built(MakeBuildMap()), world(*built->world)
    {
        gWorld = &world.mWorld;
        const VHMap& map = world.Map();
        // The first 20 open tiles in a row, with no unit on them.
        for (long row = 100; row < 216 && wall.empty(); ++row) {
            long run = 0;
            for (long column = 0; column < 216; ++column) {
                const VHTile* const tile = map.GetTileAtLocation(world.Tile(column, row));
                const bool open =
                    tile != nullptr && tile->mTerrainType == 0 && tile->mUnitList == nullptr;
                run = open ? run + 1 : 0;
                if (run == 20) {
                    for (long c = column - 19; c <= column; ++c)
                        wall.push_back(U2DPoint<long>(c, row));
                    break;
                }
            }
        }
        gContinentManager = &analysis;
        const auto start = std::chrono::steady_clock::now();
        analysis.Clear(&world.Map());
        analysis.BuildRegions(&world.Map());
        buildMilliseconds = Milliseconds(start);
    }
    ~WallSite() { analysis.Shutdown(); }

    // Builds or takes down the wall and queues its tiles.
    void Toggle()
    {
        std::vector<U2DPoint<long>> tiles;
        if (sections.empty()) {
            for (const U2DPoint<long>& tile : wall) {
                sections.push_back(world.Place(VHDbDataRoot::kFixtureWall, 1, tile.mX, tile.mY));
                tiles.push_back(world.Tile(tile.mX, tile.mY));
            }
        } else {
            for (VHComplexUnit* section : sections) {
                tiles.push_back(VHAIUnitTile(section));
                world.Lift(section);
            }
            sections.clear();
        }
        analysis.AddSectorTiles(tiles);
    }

    std::unique_ptr<BuildMap> built;
    VHAIPathTest::PathWorld& world;
    VHAIContinentManager analysis;
    std::vector<U2DPoint<long>> wall;
    std::vector<VHComplexUnit*> sections;
    double buildMilliseconds = 0.0;
};

void BM_RebuildOneSectorOfAWall(benchmark::State& state)
{
    const std::unique_ptr<WallSite> held = std::make_unique<WallSite>();
    WallSite& site = *held;
    gWorld = &site.world.mWorld;
    gContinentManager = &site.analysis;
    uint64_t calls = 0;
    uint64_t walls = 0;
    double rebuild = 0.0;
    for (auto _ : state) {
        if (site.analysis.mSectorTiles.empty()) {
            state.PauseTiming();
            site.Toggle();
            ++walls;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(site.analysis.Rebuild());
        rebuild += Milliseconds(start);
        ++calls;
    }
    const double perCall = calls != 0 ? rebuild / static_cast<double>(calls) : 0.0;
    state.counters["build_ms"] = site.buildMilliseconds;
    state.counters["build_per_rebuild"] = perCall > 0.0 ? site.buildMilliseconds / perCall : 0.0;
    state.counters["sectors_per_wall"] =
        walls != 0 ? static_cast<double>(calls) / static_cast<double>(walls) : 0.0;
    state.counters["wall_tiles"] = static_cast<double>(site.wall.size());
    gContinentManager = nullptr;
}
BENCHMARK(BM_RebuildOneSectorOfAWall)->Unit(benchmark::kMicrosecond);

} // namespace
