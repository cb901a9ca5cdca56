// The unit page's pass while a wall is drawn: the editor's wall tool (VHSEUIBuildWall, which the
// page hands the pointer every pass) with its anchor 300 tiles from the pointer, the pointer on a
// new tile every pass so that the 300-tile preview is laid out again, against VHPreviewWall over
// the same 300 tiles in a plain loop, in the same run. A third benchmark counts the allocations of
// a pass whose pointer stays on its tile (none: the preview is kept).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "GEViewport.h"
#include "TSCriticalSection.h"
#include "U2DPoint.h"
#include "VHBenchAllocations.h"
#include "VHBenchPointerPresentation.h"
#include "VHSEUIBuildWall.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"
#include "VHWalls.h"
#include "VHWorld.h"

namespace {

// A 200-side map (a 400-tile grid): the row y = 200 holds tiles from x = 1 to 399.
constexpr long kSide = 200;
constexpr long kRow = 200;
constexpr long kAnchorX = 50;
constexpr long kTiles = 300;
// The fixture tree's technology that makes a unit: here it makes the wall.
constexpr long kWallTechnology = 1001;

struct WallWorld
{
    WallWorld()
        : mClasses(true, true, false, true), mWorld(kSide), mTree(*mWorld.mPlayers[1]),
          mWall(nullptr)
    {
        gViewport.mViewRectangle = GERectangle::FromEdges(0.0f, 0.0f, 800.0f, 600.0f);
        mTree.Node(kWallTechnology)->mData->mUnitClass = VHDbDataRoot::kFixtureWall;
        VHUnitClass* const wall = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureWall);
        for (unsigned long t = 0; t < kVHUnitClassMoveBytes; ++t)
            wall->mCanMoveOn[t] = t != 1 && t != 10;
        // The wall is anchored; the pointer is over the row.
        mWall.mTechnology = kWallTechnology;
        mWall.Initialize(1);
        mWall.mState = 1;
        mWall.mStart =
            GE2DPoint(static_cast<float>(kAnchorX) + 0.5f, static_cast<float>(kRow) + 0.5f);
        mWall.mEnd = mWall.mStart;
        for (long x = kAnchorX; x < kAnchorX + kTiles; ++x)
            mLine.push_back(U2DPoint<long>(x, kRow));
    }
    ~WallWorld() { mWorld.mWorld.ClearGhostUnits(); }

    // The pointer over the tile (x, kRow).
    void PointAt(long x)
    {
        mPresentation.mLocation =
            GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(kRow) + 0.5f, 0.0f);
    }

    VHBenchPointerPresentation mPresentation;
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
    VHUnitTest::InstalledFixtureTree mTree;
    VHSEUIBuildWall mWall;
    VHTileList mLine;
};

// Each benchmark makes its own world (the fixture's globals) and deletes it before it returns.
std::unique_ptr<WallWorld> MakeWallWorld()
{
    return std::make_unique<WallWorld>();
}

const GE2DPoint kPointer(400.0f, 300.0f);

void BM_WallPagePass(benchmark::State& state)
{
    const std::unique_ptr<WallWorld> held = MakeWallWorld();
    WallWorld& world = *held;
    // The pointer steps between the 300th and the 299th tile from the anchor.
    long i = 0;
    for (auto _ : state) {
        world.PointAt(kAnchorX + kTiles - 1 - (i & 1));
        world.mWall.Update(kPointer);
        benchmark::DoNotOptimize(world.mWorld.mWorld.mGhostUnits.data());
        ++i;
    }
    state.counters["ghosts"] = static_cast<double>(world.mWorld.mWorld.mGhostUnits.size());
}
BENCHMARK(BM_WallPagePass)->Unit(benchmark::kMicrosecond);

void BM_PreviewWallLoop(benchmark::State& state)
{
    const std::unique_ptr<WallWorld> held = MakeWallWorld();
    WallWorld& world = *held;
    for (auto _ : state) {
        VHTileList line = world.mLine;
        const TSCriticalSectionLock hold(*world.mWorld.mWorld.mGhostLock);
        VHPreviewWall(line, kWallTechnology, 1);
        benchmark::DoNotOptimize(world.mWorld.mWorld.mGhostUnits.data());
    }
    state.counters["ghosts"] = static_cast<double>(world.mWorld.mWorld.mGhostUnits.size());
}
BENCHMARK(BM_PreviewWallLoop)->Unit(benchmark::kMicrosecond);

// A pass over the tile of the last preview changes nothing: allocations per pass (-1 when the
// build counts none, as a sanitized one) and the ghosts made anew over all passes (none: the
// world still holds the very ghosts of the first preview).
void BM_WallPagePassOnTheSameTile(benchmark::State& state)
{
    const std::unique_ptr<WallWorld> held = MakeWallWorld();
    WallWorld& world = *held;
    world.PointAt(kAnchorX + kTiles - 1);
    world.mWall.Update(kPointer);
    const std::vector<VHGhostUnit*> first = world.mWorld.mWorld.mGhostUnits;
    const long before = VHBenchAllocationCount();
    long passes = 0;
    for (auto _ : state) {
        world.mWall.Update(kPointer);
        benchmark::DoNotOptimize(world.mWorld.mWorld.mGhostUnits.data());
        ++passes;
    }
    const long after = VHBenchAllocationCount();
    const std::vector<VHGhostUnit*>& last = world.mWorld.mWorld.mGhostUnits;
    long made = 0;
    for (size_t k = 0; k < last.size(); ++k)
        made += k >= first.size() || last[k] != first[k] ? 1 : 0;
    state.counters["ghosts_made"] = static_cast<double>(made);
    state.counters["allocations_per_pass"] =
        before < 0 || passes == 0
            ? -1.0
            : static_cast<double>(after - before) / static_cast<double>(passes);
}
BENCHMARK(BM_WallPagePassOnTheSameTile)->Unit(benchmark::kMicrosecond);

} // namespace
