// The simulation's unit update with land units walking: groups of walkers on a 160 x 160 map
// (500, 2,000 and 5,000 units, each group of 25 crossing its own stretch of the map back and
// forth), and a dense blob of 50 walkers in 5 x 5 tiles against 50 free walkers. Each reports the
// time per tick; the unit update runs every unit's class update and so its movement model.
#include <benchmark/benchmark.h>

#include <vector>

#include "VHPMTestSupport.h"

namespace {

using namespace VHPMTest;

constexpr long kSide = 160;

// A scene of walkers in the world's active list; a tick is the simulation's unit update followed
// by the waypoint bookkeeping that the unit AI does in a game (each walker turns back at the end
// of its stretch).
class WalkingScene
{
public:
    // The unit and list-node pools are sized as a game sizes them before its units are made.
    WalkingScene() : mPools(VHComplexUnit::SetPoolSize(500, 40)), mScene(kSide) {}

    void AddWalker(float x, float y, float toX, float toY)
    {
        VHComplexUnit* const unit = mScene.Walker(x, y, 1 + static_cast<long>(mFrom.size()) % 2);
        mFrom.push_back(GE2DPoint(x, y));
        mTo.push_back(GE2DPoint(toX, toY));
        MovementScene::Walk(unit, toX, toY);
        gWorld->ActivateUnit(unit);
    }
    void Start() { mScene.mWorld.mWorld.UpdateActiveUnits(); }
    void Tick()
    {
        mScene.mTiming.mPhysics.UpdateUnits();
        for (size_t i = 0; i < mScene.mUnits.size(); ++i) {
            VHComplexUnit* const unit = mScene.mUnits[i];
            if (!unit->mArrivedAtWaypoint)
                continue;
            unit->mArrivedAtWaypoint = false;
            std::swap(mFrom[i], mTo[i]);
            MovementScene::Walk(unit, mTo[i].x, mTo[i].y);
        }
    }

    bool mPools;
    MovementScene mScene;
    std::vector<GE2DPoint> mFrom;
    std::vector<GE2DPoint> mTo;
};

// Groups of 25 walkers (5 x 5, one per tile) spread over the middle of the map's diamond, each
// group walking 8 tiles and back.
void BM_UpdateUnitsWalkingGroups(benchmark::State& state)
{
    const long count = static_cast<long>(state.range(0));
    WalkingScene scene;
    const long groups = count / 25;
    const long perRow = 16;
    for (long g = 0; g < groups; ++g) {
        const float baseX = 100.0f + static_cast<float>(g % perRow) * 7.0f;
        const float baseY = 100.0f + static_cast<float>(g / perRow) * 10.0f;
        for (long i = 0; i < 25; ++i) {
            const float x = baseX + static_cast<float>(i % 5) + 0.5f;
            const float y = baseY + static_cast<float>(i / 5) + 0.5f;
            scene.AddWalker(x, y, x, y + 4.0f);
        }
    }
    scene.Start();
    for (long warm = 0; warm < 5; ++warm)
        scene.Tick();
    for (auto _ : state)
        scene.Tick();
    state.SetItemsProcessed(state.iterations() * count);
    double contacts = 0.0;
    double moving = 0.0;
    for (VHComplexUnit* const unit : scene.mScene.mUnits) {
        for (auto* node = unit->mContacts.GetHead(); node != nullptr; node = node->mNext)
            contacts += 1.0;
        moving += unit->mVelocity > 0.0f ? 1.0 : 0.0;
    }
    state.counters["contacts"] = contacts / static_cast<double>(count);
    state.counters["moving"] = moving / static_cast<double>(count);
}
BENCHMARK(BM_UpdateUnitsWalkingGroups)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

// 50 walkers: in a blob of 5 x 5 tiles crossing it (dense, 1), or one per tile far apart (0).
void BM_UpdateUnitsBlobOf50(benchmark::State& state)
{
    const bool dense = state.range(0) != 0;
    WalkingScene scene;
    for (long i = 0; i < 50; ++i) {
        if (dense) {
            const float x = 150.25f + static_cast<float>(i % 10) * 0.5f;
            const float y = 150.3f + static_cast<float>(i / 10);
            scene.AddWalker(x, y, 305.0f - x, 305.0f - y);
        } else {
            const float x = 110.5f + static_cast<float>(i % 10) * 8.0f;
            const float y = 110.5f + static_cast<float>(i / 10) * 8.0f;
            scene.AddWalker(x, y, x + 2.0f, y + 2.0f);
        }
    }
    scene.Start();
    for (long warm = 0; warm < 5; ++warm)
        scene.Tick();
    for (auto _ : state)
        scene.Tick();
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_UpdateUnitsBlobOf50)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
