// The map analysis's geometry and routes: the Graham scan of the hulls against a plain
// monotone-chain hull on the same random points (same vertices apart from collinear points), the
// hull's containment test per call, and a route over a hand-built grid of path sectors (N = 440,
// sector side 7: 63 x 63 sectors) against the tile machine on the same trip, counted in expanded
// nodes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "U2DGrahamsAlgorithm.h"
#include "VHAIAnalysisTestMap.h"
#include "U2DPolygon.h"
#include "URandom.h"
#include "VHAIAStarGraphMachine.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestSearch.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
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

Trip& TheTrip()
{
    static Trip trip;
    return trip;
}

void BM_RouteOverSectors(benchmark::State& state)
{
    Trip& trip = TheTrip();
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
    Trip& trip = TheTrip();
    VHAIPathTest::UnitSearch search(trip.world->Map());
    uint64_t revs = 0;
    for (auto _ : state) {
        search.Find(trip.unit, trip.start, trip.goal);
        revs = search.mMachine.mRevs;
    }
    state.counters["nodes"] = static_cast<double>(revs);
}
BENCHMARK(BM_RouteOverTiles)->Unit(benchmark::kMillisecond);

// The repair of a wall: on the trip's map (N = 440, cliffs and 5,000 trees) a 20-tile wall on open
// land is built and taken down by turns, and each rebuild call repairs one of the sectors it
// touched. The baseline in the same run is the analysis build of the same map: continents,
// hills, tile values, path areas with forests, and the groups of types 1 and 2.
struct WallSite
{
    WallSite()
    {
        terrain = VHAIPathTest::RandomTerrain(216, 777, 100);
        trees = VHAIPathTest::RandomTrees(terrain, 778, 5000);
        world = std::make_unique<VHAIPathTest::PathWorld>(terrain, trees);
        // The first 20 open tiles in a row, with no tree on them.
        for (long row = 100; row < 216 && wall.empty(); ++row) {
            long run = 0;
            for (long column = 0; column < 216; ++column) {
                const bool open =
                    terrain[static_cast<size_t>(row)][static_cast<size_t>(column)] == '.' &&
                    trees[static_cast<size_t>(row)][static_cast<size_t>(column)] != 'T';
                run = open ? run + 1 : 0;
                if (run == 20) {
                    for (long c = column - 19; c <= column; ++c)
                        wall.push_back(U2DPoint<long>(c, row));
                    break;
                }
            }
        }
        analysis = std::make_unique<VHAIAnalysisTest::Analysis>(*world);
    }

    // Builds or takes down the wall and queues its tiles.
    void Toggle()
    {
        std::vector<U2DPoint<long>> tiles;
        if (sections.empty()) {
            for (const U2DPoint<long>& tile : wall) {
                sections.push_back(world->Place(VHDbDataRoot::kFixtureWall, 1, tile.mX, tile.mY));
                tiles.push_back(world->Tile(tile.mX, tile.mY));
            }
        } else {
            for (VHComplexUnit* section : sections) {
                tiles.push_back(VHAIUnitTile(section));
                world->Lift(section);
            }
            sections.clear();
        }
        analysis->AddSectorTiles(tiles);
    }

    VHAIPathTest::Rows terrain;
    VHAIPathTest::Rows trees;
    std::unique_ptr<VHAIPathTest::PathWorld> world;
    std::unique_ptr<VHAIAnalysisTest::Analysis> analysis;
    std::vector<U2DPoint<long>> wall;
    std::vector<VHComplexUnit*> sections;
};

WallSite& TheWallSite()
{
    static WallSite site;
    return site;
}

void BM_AnalysisBuild(benchmark::State& state)
{
    WallSite& site = TheWallSite();
    VHMap* const map = &site.world->Map();
    VHAIContinentManager manager;
    for (auto _ : state) {
        gContinentManager = &manager;
        manager.Clear(map);
        manager.AllocateTileValues();
        manager.UpdateTileValues(true);
        manager.CreatePathAreas(map);
        manager.UpdateTileValues(false);
        manager.CreatePathAreaKind(map, 1);
        manager.CreatePathAreaKind(map, 2);
        manager.FreeTileValues();
    }
    state.counters["pathAreas"] = static_cast<double>(manager.mPathAreas.size());
    manager.Shutdown();
    gContinentManager = site.analysis.get();
}
BENCHMARK(BM_AnalysisBuild)->Unit(benchmark::kMillisecond);

void BM_RebuildOneSectorOfAWall(benchmark::State& state)
{
    WallSite& site = TheWallSite();
    gContinentManager = site.analysis.get();
    uint64_t calls = 0;
    uint64_t walls = 0;
    for (auto _ : state) {
        if (site.analysis->mSectorTiles.empty()) {
            state.PauseTiming();
            site.Toggle();
            ++walls;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(site.analysis->Rebuild());
        ++calls;
    }
    state.counters["sectorsPerWall"] =
        walls != 0 ? static_cast<double>(calls) / static_cast<double>(walls) : 0.0;
    state.counters["wallTiles"] = static_cast<double>(site.wall.size());
}
BENCHMARK(BM_RebuildOneSectorOfAWall)->Unit(benchmark::kMicrosecond);

} // namespace
