// Placement previews: VHPreviewPlacement of an 11 x 11 building (a 12 x 12 grid of squares) and of
// a farm-making building with its 8 farm ghosts (9 grids of 4 x 4 squares), each measured beside
// the same number of VHCanPlace calls on the same tiles alone, so that the cost of filling a
// ghost's squares reads against the placement test it is made of.
#include <benchmark/benchmark.h>

#include <memory>

#include <vector>

#include "GEViewport.h"
#include "VHBenchPointerPresentation.h"
#include "VHGhostUnit.h"
#include "VHUUPlacement.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

namespace {

constexpr long kSide = 64;

struct GhostWorld
{
    GhostWorld() : mClasses(false, false, false, true), mWorld(kSide)
    {
        gViewport.mViewRectangle.left = 0.0f;
        gViewport.mViewRectangle.top = 0.0f;
        gViewport.mViewRectangle.right = 800.0f;
        gViewport.mViewRectangle.bottom = 600.0f;
        // The previewed classes stand on dry land, where every square is tested in full.
        for (long type : {VHDbDataRoot::kFixturePalace, VHDbDataRoot::kFixtureMill,
                          VHDbDataRoot::kFixtureFarm}) {
            VHUnitClass* const unitClass = VHUnitTest::FixtureClasses::Get(type);
            for (unsigned long t = 0; t < kVHUnitClassMoveBytes; ++t)
                unitClass->mCanMoveOn[t] = t != 1 && t != 10;
        }
    }

    VHBenchPointerPresentation mPresentation;
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
};

// The world owns the fixture's globals, so each benchmark makes its own and deletes it before it
// returns: the other benchmarks of the program may run between any two of these.
std::unique_ptr<GhostWorld> MakeGhostWorld()
{
    return std::make_unique<GhostWorld>();
}

// The pointer moves between two places in the middle of the map.
const float kPlaces[2][2] = {{64.5f, 64.5f}, {70.5f, 66.5f}};

void Preview(benchmark::State& state, long classIndex)
{
    const std::unique_ptr<GhostWorld> held = MakeGhostWorld();
    GhostWorld& world = *held;
    VHGhostUnit::Create(GE2DPoint(400.0f, 300.0f), classIndex, world.mWorld.mPlayers[1], 0.0f,
                        false);
    long calls = 0;
    for (const VHGhostUnit* ghost : world.mWorld.mWorld.mGhostUnits)
        calls += (ghost->GetTileSize() + 1) * (ghost->GetTileSize() + 1);
    size_t i = 0;
    for (auto _ : state) {
        world.mPresentation.mLocation = GE3DPoint(kPlaces[i][0], kPlaces[i][1], 0.0f);
        VHPreviewPlacement(GE2DPoint(400.0f, 300.0f));
        benchmark::DoNotOptimize(world.mWorld.mWorld.mGhostUnits[0]->mCanPlace);
        i ^= 1;
    }
    state.counters["squares"] = static_cast<double>(calls);
    world.mWorld.mWorld.ClearGhostUnits();
}

// The squares of the same ghosts as Preview asks VHCanPlace for, called alone.
void CanPlaceAlone(benchmark::State& state, long classIndex)
{
    const std::unique_ptr<GhostWorld> held = MakeGhostWorld();
    GhostWorld& world = *held;
    VHGhostUnit::Create(GE2DPoint(400.0f, 300.0f), classIndex, world.mWorld.mPlayers[1], 0.0f,
                        false);
    struct Call
    {
        long type;
        GE3DPoint point;
        long x;
        long y;
    };
    std::vector<Call> calls[2];
    for (size_t i = 0; i < 2; ++i) {
        world.mPresentation.mLocation = GE3DPoint(kPlaces[i][0], kPlaces[i][1], 0.0f);
        VHPreviewPlacement(GE2DPoint(400.0f, 300.0f));
        for (const VHGhostUnit* ghost : world.mWorld.mWorld.mGhostUnits) {
            const long n = ghost->GetTileSize();
            const long x0 = static_cast<long>(ghost->mTileX) - n / 2;
            const long y0 = static_cast<long>(ghost->mTileY) - n / 2;
            for (long a = 0; a <= n; ++a)
                for (long b = 0; b <= n; ++b)
                    calls[i].push_back({static_cast<long>(ghost->mUnitClass->mUnitType),
                                        ghost->mTransformation.GetPosition(), x0 + a, y0 + b});
        }
    }
    world.mWorld.mWorld.ClearGhostUnits();
    VHPlayer* const player = world.mWorld.mPlayers[1];
    size_t i = 0;
    for (auto _ : state) {
        long placeable = 0;
        for (const Call& call : calls[i])
            placeable +=
                VHCanPlace(player, call.type, call.point, call.x, call.y, false, 0) ? 1 : 0;
        benchmark::DoNotOptimize(placeable);
        i ^= 1;
    }
    state.counters["squares"] = static_cast<double>(calls[0].size());
}

void BM_PreviewPlacementPalace(benchmark::State& state)
{
    Preview(state, VHDbDataRoot::kFixturePalace);
}
BENCHMARK(BM_PreviewPlacementPalace);

void BM_CanPlacePalaceSquares(benchmark::State& state)
{
    CanPlaceAlone(state, VHDbDataRoot::kFixturePalace);
}
BENCHMARK(BM_CanPlacePalaceSquares);

void BM_PreviewPlacementMillWithFarms(benchmark::State& state)
{
    Preview(state, VHDbDataRoot::kFixtureMill);
}
BENCHMARK(BM_PreviewPlacementMillWithFarms);

void BM_CanPlaceMillWithFarmsSquares(benchmark::State& state)
{
    CanPlaceAlone(state, VHDbDataRoot::kFixtureMill);
}
BENCHMARK(BM_CanPlaceMillWithFarmsSquares);

} // namespace
