// The tile search machine against a plain binary-heap A* with the same step costs, estimate and
// neighbour rule, on the same cross-map unit searches of a generated map (N = 440: W = H = 220,
// random cliffs, 5,000 trees); and bounded searches in a 26-tile window at N = 440 and N = 64,
// whose cost must not grow with the map.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

#include "URandom.h"
#include "VHAIPathTestSearch.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"

using namespace VHAIPathTest;

namespace {

// Times unit path searches on seeded random maps, with the game's search machine and with a simple
// heap search that borrows the machine's goal object for its entry rule and step costs. A scene
// holds the map, one unit and sixteen start and goal pairs; the fixed seeds give both cross-map
// benchmarks the same map and the same trips. The heap search yields only the number of tiles it
// expanded, which is set against the machine's own count. The last benchmark repeats one short
// windowed search on a small and a large map.
struct Scene
{
    explicit Scene(long asciiSide, long trees)
    {
        const Rows terrain = RandomTerrain(asciiSide, 777, 100);
        world = std::make_unique<PathWorld>(terrain, RandomTrees(terrain, 778, trees));
        unit = world->Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
        URandom random(kURandomStandard);
        random.mState = 31337;
        const auto draw = [&]() {
            return static_cast<long>(random.Generate() * static_cast<double>(asciiSide - 1));
        };
        for (int k = 0; k < 16; ++k) {
            U2DPoint<long> start = world->Tile(0, draw());
            U2DPoint<long> goal = world->Tile(asciiSide - 1, draw());
            if (k % 2 == 1)
                std::swap(start, goal);
            pairs.push_back({start, goal});
        }
    }
    std::unique_ptr<PathWorld> world;
    VHComplexUnit* unit = nullptr;
    long side = 0;
    std::vector<std::pair<U2DPoint<long>, U2DPoint<long>>> pairs;
};

// One fixture world at a time (each loads the global class table): each benchmark makes the scene
// of its size and deletes it before it returns, so that the benchmarks run in any order.
std::unique_ptr<Scene> SceneOf(long asciiSide, long trees)
{
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(asciiSide, trees);
    scene->side = asciiSide;
    return scene;
}

std::unique_ptr<Scene> LargeScene()
{
    return SceneOf(216, 5000);
}

// A plain A*: a binary heap of (total, sequence, tile), per-tile costs and closed marks, the goal's
// own entry rule asked once per tile, the same costs, estimate, neighbour order and corner rule.
class HeapSearch
{
public:
    // Keeps a reference to the map, which must outlive the search. Each array has one slot per
    // grid tile, 440 x 440 = 193,600 on the large map.
    explicit HeapSearch(VHMap& map) : mMap(map), mSide(static_cast<long>(map.mGridSize))
    {
        const size_t size = static_cast<size_t>(mSide * mSide);
        mCost.assign(size, UINT64_MAX);
        mKnown.assign(size, 0);
        mClosed.assign(size, 0);
    }
    // Returns the number of tiles expanded, not a path. An unreachable target ends the loop
    // through an empty heap and gives a count just the same.
    uint64_t Find(VHAIAStarPathfindingGoal& goal, const U2DPoint<long>& start,
                  const U2DPoint<long>& target)
    {
        // Costs, entry answers and closed marks belong to one search. Refilling the whole arrays
        // is part of the measured time.
        std::fill(mCost.begin(), mCost.end(), UINT64_MAX);
        std::fill(mKnown.begin(), mKnown.end(), 0);
        std::fill(mClosed.begin(), mClosed.end(), 0);
        struct Entry
        {
            uint64_t total;
            uint64_t sequence;
            long x, y;
            // The queue pops its greatest entry, so the comparison is reversed for totals: the
            // smallest comes out first. On equal totals the latest push wins. Of (50, sequence 3),
            // (50, sequence 9) and (60, sequence 1), the order is 9, 3, 1.
            bool operator<(const Entry& other) const
            {
                return total != other.total ? total > other.total : sequence < other.sequence;
            }
        };
        std::priority_queue<Entry> open;
        uint64_t sequence = 0;
        const auto estimate = [&](long x, long y) {
            // Ten per tile along each axis: a target 3 across and 4 down is estimated at 70.
            return 10 * static_cast<uint64_t>(std::abs(x - target.mX) + std::abs(y - target.mY));
        };
        mCost[Index(start.mX, start.mY)] = 0;
        open.push({estimate(start.mX, start.mY), sequence++, start.mX, start.mY});
        uint64_t expanded = 0;
        while (!open.empty()) {
            const Entry entry = open.top();
            open.pop();
            const size_t index = Index(entry.x, entry.y);
            // A cheaper way to a tile pushes a second entry and leaves the old one in the heap.
            // The estimate of a tile is fixed, so the cheaper entry has the lower total and comes
            // out first; the old one is dropped here.
            if (mClosed[index])
                continue;
            mClosed[index] = 1;
            ++expanded;
            if (entry.x == target.mX && entry.y == target.mY)
                break;
            // Same order as the first four offsets below, so that sides[k] answers for offsets[k].
            const bool sides[4] = {
                Enterable(goal, entry.x, entry.y - 1), Enterable(goal, entry.x - 1, entry.y),
                Enterable(goal, entry.x + 1, entry.y), Enterable(goal, entry.x, entry.y + 1)};
            const long offsets[8][2] = {{0, -1},  {-1, 0}, {1, 0}, {0, 1},
                                        {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            // A diagonal step needs just one of the two sides next to it to be enterable. Entry 1
            // serves offset (1, -1) and looks at the tiles at y - 1 and x + 1.
            const bool diagonalAllowed[4] = {sides[0] || sides[1], sides[0] || sides[2],
                                             sides[2] || sides[3], sides[1] || sides[3]};
            for (int k = 0; k < 8; ++k) {
                const long nx = entry.x + offsets[k][0];
                const long ny = entry.y + offsets[k][1];
                // The entry test also rejects coordinates outside the grid, so the index below
                // stays within the arrays.
                if (k < 4 ? !sides[k] : !(diagonalAllowed[k - 4] && Enterable(goal, nx, ny)))
                    continue;
                const size_t next = Index(nx, ny);
                const uint64_t cost =
                    mCost[index] + goal.GetDefaultCost(&mMap, entry.x, entry.y, nx, ny, target);
                if (cost >= mCost[next])
                    continue;
                mCost[next] = cost;
                // A closed tile reached at a lower cost is opened again; otherwise its new entry
                // would be skipped when popped and its neighbours would keep the higher cost. Such
                // a tile counts again in the result.
                mClosed[next] = 0;
                open.push({cost + estimate(nx, ny), sequence++, nx, ny});
            }
        }
        return expanded;
    }

private:
    size_t Index(long x, long y) const { return static_cast<size_t>(x * mSide + y); }
    bool Enterable(VHAIAStarPathfindingGoal& goal, long x, long y)
    {
        // The casts turn a negative coordinate into a huge number, so one comparison covers both
        // ends: -1 fails just as 440 does on a grid of 440.
        if (static_cast<uint64_t>(x) >= static_cast<uint64_t>(mSide) ||
            static_cast<uint64_t>(y) >= static_cast<uint64_t>(mSide))
            return false;
        // 0 means not asked yet, 1 enterable, 2 refused.
        uint8_t& known = mKnown[Index(x, y)];
        if (known == 0)
            known = goal.AcceptTile(x, y, false) ? 1 : 2;
        return known == 1;
    }

    VHMap& mMap;
    long mSide;
    std::vector<uint64_t> mCost;
    std::vector<uint8_t> mKnown;
    std::vector<uint8_t> mClosed;
};

void BM_UnitSearchMachine(benchmark::State& state)
{
    const std::unique_ptr<Scene> held = LargeScene();
    Scene& scene = *held;
    UnitSearch search(scene.world->Map());
    uint64_t nodes = 0;
    for (auto _ : state) {
        for (const auto& [start, goal] : scene.pairs) {
            search.Find(scene.unit, start, goal);
            // The count is taken before the reset, while it still belongs to the search just
            // finished.
            nodes += search.mMachine.mRevs;
            search.mMachine.Reset();
        }
    }
    // The rate flag divides the sum by the elapsed time, so the report shows nodes per second.
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnitSearchMachine)->Unit(benchmark::kMillisecond);

void BM_UnitSearchBinaryHeap(benchmark::State& state)
{
    const std::unique_ptr<Scene> held = LargeScene();
    Scene& scene = *held;
    HeapSearch heap(scene.world->Map());
    // This machine runs no search here. It supplies the goal, which gets its unit and map before
    // the first search and is reset after the last.
    VHAIAStarUnitMachine machine(&scene.world->Map());
    VHAIAStarPathfindingGoal& goal = machine.mGoal;
    goal.SetUnit(scene.unit);
    goal.Attach(&scene.world->Map(), &machine, &machine);
    uint64_t nodes = 0;
    for (auto _ : state) {
        for (const auto& [start, target] : scene.pairs)
            nodes += heap.Find(goal, start, target);
    }
    goal.Reset();
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnitSearchBinaryHeap)->Unit(benchmark::kMillisecond);

// Bounded searches from tiles of the map's middle towards a tile 12 away, inside a 26-tile window.
void BM_BoundedWindow(benchmark::State& state)
{
    const long gridSide = state.range(0);
    // Scene sizes count terrain characters, not grid tiles: 28 goes with the grid of 64, 216 with
    // that of 440.
    const std::unique_ptr<Scene> held = gridSide >= 440 ? LargeScene() : SceneOf(28, 60);
    Scene* const scene = held.get();
    BoundedSearch search(scene->world->Map());
    const U2DPoint<long> start = scene->world->Tile(14, 14);
    const U2DPoint<long> goal = scene->world->Tile(26, 20);
    // The first and last arguments are y limits, the middle two x limits. From 13 below to 12
    // above the start in x, and 12 below to 13 above in y, makes 26 tiles each way with both ends
    // counted.
    const U2DRectangle<long> window(start.mY + 13, start.mX - 13, start.mX + 12, start.mY - 12);
    for (auto _ : state) {
        const std::vector<U2DPoint<long>> path = search.Find(scene->unit, start, goal, window);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["grid"] = static_cast<double>(scene->world->Map().mGridSize);
}
BENCHMARK(BM_BoundedWindow)->Arg(64)->Arg(440)->Unit(benchmark::kMicrosecond);

} // namespace
