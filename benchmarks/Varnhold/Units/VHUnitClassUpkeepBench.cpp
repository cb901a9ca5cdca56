// One tick of 10,000 land units on a 256 x 256 map, half of them idle and half walking along
// their waypoints, with target searches held back by their timers: per unit the movement model's
// step for walkers, the script step, the animation, the sound refresh, the cloak fade and
// regeneration. The counter "units" is the units ticked per second; its inverse is the cost of
// one unit in one tick.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "VHAIPathTestWorld.h"
#include "VHUnitAction.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitTestSupport.h"

namespace {

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

constexpr long kUnits = 10000;
constexpr long kWalk = 13;

struct TickScene
{
    TickScene()
    {
        world = std::make_unique<PathWorld>(
            Rows(static_cast<size_t>(252), std::string(static_cast<size_t>(252), '.')));
        for (long i = 0; i < kUnits; ++i) {
            VHComplexUnit* const unit = world->Place(VHDbDataRoot::kFixtureSwordsman, 1 + i % 2,
                                                     2 + (i % 100) * 2, 2 + (i / 100) * 2);
            unit->mTargetSearchTimer = 1L << 40;
            unit->mAction = unit->mUnitClass->FindAction(kVHUnitActionIdle);
            unit->mAnimation = kWalk;
            if (i % 2 == 0) {
                unit->mVelocity = 3.0f;
                walkers.push_back(unit);
            }
            units.push_back(unit);
        }
        for (long slot = 0; slot < static_cast<long>(kVHGraphicSlotCount); ++slot) {
            graphic.mFirstFrame[slot] = 0;
            graphic.mLastFrame[slot] = 11;
            graphic.mFrameCount[slot] = 12;
            graphic.mFrameTime[slot] = 80;
            graphic.mLoops[slot] = true;
            graphic.mIsSpeedScaled[slot] = slot == kWalk;
            graphic.mSound1Frame[slot] = -1;
            graphic.mSound2Frame[slot] = -1;
        }
        for (long player = 1; player <= 2; ++player)
            units[static_cast<size_t>(player - 1)]->mPlayerUnitClass->mGraphic = &graphic;
        Route();
    }
    ~TickScene()
    {
        for (long player = 1; player <= 2; ++player)
            units[static_cast<size_t>(player - 1)]->mPlayerUnitClass->mGraphic = nullptr;
    }
    // Walkers that reached the end of their way turn back along the row.
    void Route()
    {
        for (VHComplexUnit* const unit : walkers) {
            if (!unit->mWaypoints.empty())
                continue;
            GE3DPoint position;
            unit->GetPosition(position);
            const float back =
                position.x > static_cast<float>(world->Tile(100, 0).mX) ? -3.0f : 3.0f;
            unit->AddWaypoint(GE3DPoint(position.x + back, position.y, 0.0f), false);
        }
    }

    std::unique_ptr<PathWorld> world;
    VHUnitTest::FakeLandModel model;
    VHGraphicObject graphic;
    std::vector<VHComplexUnit*> units;
    std::vector<VHComplexUnit*> walkers;
};

void BM_LandUnitTick(benchmark::State& state)
{
    TickScene scene;
    VHUnitTest::DrivenSimulation& simulation = scene.world->mSimulation;
    simulation.mTickLength = 50;
    for (auto _ : state) {
        for (VHComplexUnit* const unit : scene.units) {
            VHUnitClass& unitClass = *unit->mUnitClass;
            unit->mLastHitPoints = unit->mHitPoints;
            if (!unit->mWaypoints.empty())
                scene.model.Step(unit);
            unit->AIStep();
            unit->UpdateReloadTimer();
            unit->UpdateTargetSearchTimer();
            unitClass.UpdateCamouflageTimer(unit);
            unitClass.Animate(unit);
            unitClass.RefreshSound(unit);
            if (unitClass.mRegeneration != 0)
                unitClass.Regenerate(unit);
        }
        ++simulation.mTickCount;
        scene.Route();
    }
    state.counters["units"] = benchmark::Counter(
        static_cast<double>(state.iterations() * scene.units.size()), benchmark::Counter::kIsRate);
    state.counters["walkers"] = static_cast<double>(scene.walkers.size());
}
BENCHMARK(BM_LandUnitTick)->Unit(benchmark::kMillisecond);

} // namespace
