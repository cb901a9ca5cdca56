// The effect manager's update with 200 damaged-unit effects on hurt units, each holding its
// three fires (800 effects stepped a tick), against a plain loop that works out the same 200
// wanted child counts from the units' health (reported as a ratio; no goal).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "VHEDamagedEffect.h"
#include "VHUnitEffectTestSupport.h"

namespace {

constexpr int kUnits = 200;

class DamagedScene
{
public:
    DamagedScene()
    {
        mScene.SetTagPoints(7, {GE3DPoint(0.1f, 0.0f, 1.0f), GE3DPoint(0.0f, 0.1f, 1.0f),
                                GE3DPoint(-0.1f, 0.0f, 1.0f)});
        for (int i = 0; i < kUnits; ++i) {
            VHComplexUnit* const unit = mScene.mWorld.Make(VHRenderTest::kFixtureSwordsman, 1,
                                                           2.0f + static_cast<float>(i % 28),
                                                           2.0f + static_cast<float>(i / 28));
            unit->mHitPoints = 10;
            mUnits.push_back(unit);
            mScene.OnUnit<VHEDamagedEffect>(VHDbDataRoot::kDamaged, unit);
        }
        mScene.mManager->Update();
    }

    VHUnitEffectTest::UnitEffectScene mScene;
    std::vector<VHComplexUnit*> mUnits;
};

void BM_ManagerUpdateWith200DamagedUnits(benchmark::State& state)
{
    DamagedScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.mScene.mManager->Update());
    state.counters["effects"] = static_cast<double>(scene.mScene.mManager->GetEffectCount());
}
BENCHMARK(BM_ManagerUpdateWith200DamagedUnits);

void BM_PlainWantedCountsOf200Units(benchmark::State& state)
{
    DamagedScene scene;
    for (auto _ : state) {
        unsigned long total = 0;
        for (VHComplexUnit* const unit : scene.mUnits) {
            const float r = static_cast<float>(unit->GetHitPoints()) /
                            static_cast<float>(unit->GetMaxHitPoints());
            total += static_cast<unsigned long>(std::ceil(3.0f * (1.0f - r / 0.5f)));
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainWantedCountsOf200Units);

} // namespace
