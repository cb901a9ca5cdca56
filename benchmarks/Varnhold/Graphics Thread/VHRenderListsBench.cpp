// The render-list fill of 2,000 soldiers and 4,000 trees in view on a 64 x 64 map against a plain
// loop copying the same records into preallocated arrays (the goal: within 3x, and no allocation
// once the pools, the picker and the tree cache have grown): a frame between two ticks with the
// camera still (the last frame's records kept), and a frame after a tick that moved none, a tenth
// or all of the soldiers (the moved soldiers' records made again in their places), and one after a
// tick in which some of them walked to the next tile, empty of soldiers or holding one; the
// writing of the soldiers' render states and the comparison with the last ones that the end of a
// tick adds, the effects' queueing of 10,000 effects over 32 x 32 cells with a quarter of them in
// view, and one pick over 1,536 registered units.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TSReadWriteLock.h"
#include "VHBenchAllocations.h"
#include "VHEffectQueues.h"
#include "VHRenderTestWorld.h"
#include "VHUnitRenderState.h"

namespace {

using VHRenderTest::kFixtureSwordsman;
using VHRenderTest::kFixtureTree;
using VHRenderTest::RenderWorld;

constexpr long kSide = 64;
constexpr unsigned long kUnits = 2000;
constexpr unsigned long kTrees = 4000;

// The world of the fill: soldiers of both players and trees on the tiles around the middle of
// the map, in view of the camera, drawn a few frames so that every pool has grown.
class FillScene
{
public:
    FillScene() : mWorld(kSide)
    {
        // Tiles in front of the camera, rows from the near edge of the view, columns around the
        // middle.
        unsigned long units = 0;
        unsigned long trees = 0;
        VHMap* const map = mWorld.mWorld.mWorld.GetMap();
        for (long y = kSide - 30; y < kSide + 70 && (units < kUnits || trees < kTrees); ++y)
            for (long x = kSide - 40; x < kSide + 40 && (units < kUnits || trees < kTrees); ++x) {
                if (map->GetTileAtLocation(x, y) == nullptr)
                    continue;
                if (trees < kTrees && (x + y) % 3 != 0) {
                    mWorld.MakeSimple(kFixtureTree, 0, x, y);
                    ++trees;
                } else if (units < kUnits) {
                    mSoldiers.push_back(
                        mWorld.Make(kFixtureSwordsman, 1 + static_cast<long>(units % 2),
                                    static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                    ++units;
                }
            }
        // As at the end of a tick: the units' render states are written.
        VHCaptureRenderStates(mWorld.mWorld.mWorld);
        for (int frame = 0; frame < 8; ++frame)
            mWorld.Fill();
    }
    unsigned long Drawn() const
    {
        VHRenderLists& lists = VHRenderLists::sInstance;
        return static_cast<unsigned long>(
            lists.mOpaqueUnits.Size() + lists.mTranslucentUnits.Size() +
            lists.mOpaqueObjects.Size() + lists.mTranslucentObjects.Size());
    }
    RenderWorld mWorld;
    std::vector<VHComplexUnit*> mSoldiers;
};

// The records drawn, the allocations since `before` and the records filled per second.
void Report(benchmark::State& state, const FillScene& scene, const long before)
{
    const long after = VHBenchAllocationCount();
    state.counters["drawn"] = static_cast<double>(scene.Drawn());
    state.counters["allocations"] = before < 0 ? -1.0 : static_cast<double>(after - before);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.Drawn()));
}

void BM_FillRenderLists(benchmark::State& state)
{
    FillScene scene;
    scene.mWorld.Fill();
    const long before = VHBenchAllocationCount();
    for (auto _ : state) {
        scene.mWorld.Fill();
        benchmark::DoNotOptimize(VHRenderLists::sInstance.mUsedUnits);
    }
    Report(state, scene, before);
}
BENCHMARK(BM_FillRenderLists)->Unit(benchmark::kMicrosecond);

// Times a frame after each tick (the tick not timed): the fills' allocations are counted (a
// tick's own, such as a walk's regions and mini-map dots, are not), and the share of the frames
// that kept the last one's records (their picker registrations not made again).
template <class Tick>
void RunFramesAfterTicks(benchmark::State& state, FillScene& scene, Tick& tick)
{
    tick();
    scene.mWorld.Fill();
    tick();
    scene.mWorld.Fill();
    long allocations = 0;
    long kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tick();
        const long before = VHBenchAllocationCount();
        const uint64_t generation = scene.mWorld.mPicker.GetGeneration();
        state.ResumeTiming();
        scene.mWorld.Fill();
        benchmark::DoNotOptimize(VHRenderLists::sInstance.mUsedUnits);
        state.PauseTiming();
        allocations += VHBenchAllocationCount() - before;
        kept += scene.mWorld.mPicker.GetGeneration() == generation ? 1 : 0;
        state.ResumeTiming();
    }
    Report(state, scene, 0);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["kept"] = static_cast<double>(kept) / static_cast<double>(state.iterations());
}

// A frame after each tick: the world's write lock taken and let go with the render states written
// (not timed), a share of the soldiers (the argument, in per cent) moved a little on their tiles
// and the others left as they were; the fill makes again the records of the soldiers moved.
void BM_FillRenderListsAfterTick(benchmark::State& state)
{
    FillScene scene;
    VHWorld& world = scene.mWorld.mWorld.mWorld;
    const size_t share = static_cast<size_t>(state.range(0));
    const size_t every = share > 0 ? 100 / share : 0;
    float step = 0.01f;
    const auto tick = [&]() {
        world.mLock->WriteLock();
        for (size_t i = 0; every > 0 && i < scene.mSoldiers.size(); i += every) {
            GETransformation& placement = scene.mSoldiers[i]->mPhysicalModel.mTransformation;
            GE3DPoint p = placement.GetPosition();
            p.x += step;
            placement.SetPosition(p);
        }
        step = -step;
        VHCaptureRenderStates(world);
        world.mLock->WriteUnlock();
    };
    RunFramesAfterTicks(state, scene, tick);
}
BENCHMARK(BM_FillRenderListsAfterTick)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Frames after ticks in which a share of the soldiers (the argument, in per cent) walk one tile
// east and `north` tiles north, and back at the next tick, the others standing.
void RunFramesAfterCrossings(benchmark::State& state, const long north)
{
    FillScene scene;
    VHWorld& world = scene.mWorld.mWorld.mWorld;
    const size_t share = static_cast<size_t>(state.range(0));
    const size_t every = share > 0 ? 100 / share : 0;
    long step = 1;
    const auto tick = [&]() {
        world.mLock->WriteLock();
        for (size_t i = 0; every > 0 && i < scene.mSoldiers.size(); i += every) {
            VHComplexUnit* const soldier = scene.mSoldiers[i];
            GETransformation& placement = soldier->mPhysicalModel.mTransformation;
            GE3DPoint p = placement.GetPosition();
            p.x += static_cast<float>(step);
            p.y -= static_cast<float>(north * step);
            placement.SetPosition(p);
            soldier->MoveTo(static_cast<long>(soldier->mTileX) + step,
                            static_cast<long>(soldier->mTileY) - north * step, true);
        }
        step = -step;
        VHCaptureRenderStates(world);
        world.mLock->WriteUnlock();
    };
    RunFramesAfterTicks(state, scene, tick);
}

// A frame after each tick in which the walkers step to the neighbouring tile to the east: the
// fill makes their records again and files them under the tiles they entered.
void BM_FillRenderListsAfterTileCrossing(benchmark::State& state)
{
    RunFramesAfterCrossings(state, 0);
}
BENCHMARK(BM_FillRenderListsAfterTileCrossing)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// As BM_FillRenderListsAfterTileCrossing, but the walkers step to the tile to the north-east,
// where another soldier stands: the fill files their records among the records of the soldiers
// they join.
void BM_FillRenderListsAfterCrowdedTileCrossing(benchmark::State& state)
{
    RunFramesAfterCrossings(state, 1);
}
BENCHMARK(BM_FillRenderListsAfterCrowdedTileCrossing)->Arg(10)->Unit(benchmark::kMicrosecond);

// The baseline: the same number of records copied from filled sources into preallocated arrays.
void BM_FillRenderListsBaseline(benchmark::State& state)
{
    FillScene scene;
    scene.mWorld.Fill();
    VHRenderLists& lists = VHRenderLists::sInstance;
    std::vector<VHRenderUnit> unitSource;
    for (const auto& entry : lists.mOpaqueUnits.Get())
        unitSource.push_back(*entry.second);
    for (const auto& entry : lists.mTranslucentUnits.Get())
        unitSource.push_back(*entry.second);
    std::vector<VHRenderShadow> objectSource;
    for (const auto& entry : lists.mOpaqueObjects.Get())
        objectSource.push_back(*entry.second);
    std::vector<VHRenderUnit> units(unitSource);
    std::vector<VHRenderShadow> objects(objectSource.size());
    for (auto _ : state) {
        for (size_t i = 0; i < unitSource.size(); ++i)
            units[i] = unitSource[i];
        for (size_t i = 0; i < objectSource.size(); ++i)
            objects[i] = objectSource[i];
        benchmark::DoNotOptimize(units.data());
        benchmark::DoNotOptimize(objects.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(unitSource.size() + objectSource.size()));
}
BENCHMARK(BM_FillRenderListsBaseline)->Unit(benchmark::kMicrosecond);

// What the end of a tick adds for the frames: the render states of the scene's 2,000 soldiers
// written and every unit's look, the trees' too, compared with the last write's.
void BM_CaptureRenderStates(benchmark::State& state)
{
    FillScene scene;
    VHWorld& world = scene.mWorld.mWorld.mWorld;
    for (auto _ : state) {
        VHCaptureRenderStates(world);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kUnits));
}
BENCHMARK(BM_CaptureRenderStates)->Unit(benchmark::kMicrosecond);

// One pick through the middle of the view over a full picker of 1,536 soldiers.
void BM_PickUnit(benchmark::State& state)
{
    RenderWorld world(kSide);
    VHUnitPicker picker(1536);
    unsigned long made = 0;
    VHMap* const map = world.mWorld.mWorld.GetMap();
    for (long y = kSide - 10; y < kSide + 30 && made < 1536; ++y)
        for (long x = kSide - 24; x < kSide + 24 && made < 1536; ++x) {
            if (map->GetTileAtLocation(x, y) == nullptr)
                continue;
            world.Make(kFixtureSwordsman, 2, static_cast<float>(x) + 0.5f,
                       static_cast<float>(y) + 0.5f);
            ++made;
        }
    // The fixture's own picker doubles every frame until it holds every soldier.
    for (int frame = 0; frame < 8; ++frame)
        world.Fill();
    picker.Lock();
    picker.Reset();
    for (unsigned long i = 0; i < world.mPicker.GetCount(); ++i) {
        VHUnit* const unit = world.mPicker.GetEntry(i).mUnit;
        picker.AddUnit(unit, world.mPicker.GetEntry(i).mTransformation, 1.0f);
    }
    picker.Unlock();
    for (auto _ : state) {
        VHUnit* const picked = picker.PickUnit(GE2DPoint(320.0f, 240.0f), 0);
        if (picked != nullptr)
            picked->Dereference();
        benchmark::DoNotOptimize(picked);
    }
    state.counters["entries"] = static_cast<double>(picker.GetCount());
    picker.Lock();
    picker.Clear();
    picker.Unlock();
}
BENCHMARK(BM_PickUnit)->Unit(benchmark::kMicrosecond);

} // namespace
