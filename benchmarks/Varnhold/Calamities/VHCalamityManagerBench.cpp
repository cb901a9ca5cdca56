// The calamity manager's tick with 20 live calamities, ten earthquakes and ten hurricanes, among
// 200 buildings and 200 citizens of two players at war on a 64 x 64 map. The calamities are made
// to last for the whole run, so every iteration is one tick of all twenty; the time is per tick.
#include <benchmark/benchmark.h>

#include "VHCCEarthquake.h"
#include "VHCCHurricane.h"
#include "VHCalamityTestSupport.h"
#include "VHComplexUnit.h"

namespace {

using namespace VHCalamityTest;

void BM_CalamityManagerUpdate(benchmark::State& state)
{
    CalamityScene scene(64);
    VHUnitTest::SetStance(scene.mWorld.mPlayers[1], scene.mWorld.mPlayers[2], 2);
    for (long i = 0; i < 200; ++i) {
        const float x = 44.5f + static_cast<float>(i % 20) * 2.0f;
        const float y = 44.5f + static_cast<float>(i / 20) * 4.0f;
        scene.mWorld.Make(VHDbDataRoot::kFixtureHouse, 2, x, y);
        scene.mWorld.Make(VHDbDataRoot::kFixtureCitizen, 2, x + 1.0f, y + 1.0f);
    }
    VHComplexUnit* const priest = scene.mWorld.Make(VHDbDataRoot::kFixtureCitizen, 1, 40.5f, 40.5f);
    VHCCEarthquake* const quake = scene.mTables.Class<VHCCEarthquake>(kQuake);
    VHCCHurricane* const hurricane = scene.mTables.Class<VHCCHurricane>(kHurricane);
    quake->mCrackDuration = 1.0e9f;
    hurricane->mLifeTime = 1.0e9f;
    for (long i = 0; i < 10; ++i) {
        scene.Manager().CreateLocationCalamity(kQuake, 0xFFFFFFFFu, 46 + 4 * i, 56, 0);
        scene.Manager().CreateLocationCalamity(kHurricane, priest->mUnitID, 46 + 4 * i, 66, 1);
    }
    if (scene.ActiveCount() != 20)
        state.SkipWithError("the calamities did not start");
    for (auto _ : state) {
        scene.Tick(100.0f);
        benchmark::ClobberMemory();
    }
    state.counters["calamities"] = static_cast<double>(scene.ActiveCount());
    scene.Manager().DestroyCalamities();
}
BENCHMARK(BM_CalamityManagerUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
