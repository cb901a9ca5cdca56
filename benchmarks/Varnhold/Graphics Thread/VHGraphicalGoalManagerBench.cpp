// The goal markers' rebuild for 200 selected units with 10 queued goals each (in shift mode:
// a line and an icon per goal, 4,000 markers moved every rebuild), against a plain walk of the
// same goal queues collecting their points; the goal is 2x. The markers hold points on the ground,
// so the walk collects each goal point on the ground too, through the map's ground query.
#include <benchmark/benchmark.h>

#include <vector>

#include "VHGraphicalGoalManager.h"
#include "VHMap.h"
#include "VHSelectedGroup.h"
#include "VHUGLocation.h"
#include "VHUnitEffectTestSupport.h"

namespace {

constexpr int kUnits = 200;
constexpr int kGoals = 10;

class SelectedScene
{
public:
    SelectedScene()
    {
        VHPlayer* const local = mScene.mWorld.mWorld.mPlayers[1];
        mSelection = new VHSelectedGroup(local);
        mOwnSelection = local->mSyncedSelection;
        local->mSyncedSelection = mSelection;
        local->mShiftMode = true;
        for (int i = 0; i < kUnits; ++i) {
            VHComplexUnit* const unit = mScene.mWorld.Make(VHRenderTest::kFixtureSwordsman, 1,
                                                           4.0f + static_cast<float>(i % 20),
                                                           4.0f + static_cast<float>(i / 20));
            for (int n = 0; n < kGoals; ++n)
                unit->QueueGoal(new VHUGLocation(6.5f + static_cast<float>(n),
                                                 8.5f + static_cast<float>(i % 7), 0.0f, true,
                                                 false, false, 0.0f, false, 0),
                                0);
            mSelection->AddUnit(unit, false);
        }
        Markers().Rebuild(1);
    }
    ~SelectedScene()
    {
        VHPlayer* const local = mScene.mWorld.mWorld.mPlayers[1];
        local->mSyncedSelection = mOwnSelection;
        mSelection->Dereference();
    }
    VHGraphicalGoalManager& Markers() { return mScene.mManager->GetGoalMarkers(); }

    VHUnitEffectTest::UnitEffectScene mScene;
    VHSelectedGroup* mSelection = nullptr;
    VHSelectedGroup* mOwnSelection = nullptr;
};

void BM_GoalMarkerRebuildOf200UnitsWith10Goals(benchmark::State& state)
{
    SelectedScene scene;
    for (auto _ : state)
        scene.Markers().Rebuild(1);
    state.counters["lines"] = static_cast<double>(scene.Markers().GetGoalCount(1, 0));
}
BENCHMARK(BM_GoalMarkerRebuildOf200UnitsWith10Goals);

void BM_PlainWalkOf200UnitsGoalQueues(benchmark::State& state)
{
    SelectedScene scene;
    const VHMap* const map = scene.mScene.mWorld.mWorld.mWorld.GetMap();
    std::vector<GE3DPoint> points;
    points.reserve(kUnits * kGoals);
    for (auto _ : state) {
        points.clear();
        for (long i = 0; i < scene.mSelection->GetNumUnits(); ++i) {
            VHComplexUnit* const unit = scene.mSelection->GetUnit(i);
            for (unsigned long k = 0; k < unit->GetNumGoalQueues(); ++k)
                for (VHUnitGoal* const goal : unit->GetQueueGoals(k)) {
                    GE3DPoint at;
                    goal->GetGoalLocation(at);
                    GE3DPoint ground;
                    map->GetGroundPoint(at, ground);
                    points.push_back(ground);
                }
        }
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_PlainWalkOf200UnitsGoalQueues);

} // namespace
