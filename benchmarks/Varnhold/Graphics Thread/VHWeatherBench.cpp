// One tick of 20 rain storms of 1,400 drops each (the fall and the ordered removal of the drops
// that landed, with the splash check of each) against the same fall and std::remove_if over
// arrays of the same drops (the goal: within 2x). Each round starts from the same 1,400 drops, a
// tenth of which land in the tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "VHE3DRain.h"
#include "VHMap.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

constexpr int kStorms = 20;
constexpr unsigned long kDrops = 1400;
constexpr unsigned long kTick = 100;
constexpr float kFallSpeed = -10.0f;

class BenchClock : public VHSimulationHost
{
public:
    unsigned long GetGameTime() override { return 0; }
    unsigned long GetTickLength() override { return kTick; }
};

struct Scene
{
    Scene()
    {
        VHSetSimulationHost(&mClock);
        mWorld.SetMap(new VHMap(16, 16, 1, 0));
        gWorld = &mWorld;
    }
    ~Scene()
    {
        gWorld = nullptr;
        VHSetSimulationHost(nullptr);
    }
    BenchClock mClock;
    VHWorld mWorld;
};

// Drops spread over the heights 0 to 10 above a ground of 0: a fall of 1 lands a tenth of them.
std::vector<VH3DRainDrop> StartingDrops()
{
    std::vector<VH3DRainDrop> drops(kDrops);
    for (unsigned long i = 0; i < kDrops; ++i)
        drops[i] = VH3DRainDrop{static_cast<float>(i % 16),
                                static_cast<float>(i / 100),
                                static_cast<float>(i % 100) * 0.1f,
                                0.0f,
                                0.0f,
                                0};
    return drops;
}

void BM_RainTickOfTwentyStorms(benchmark::State& state)
{
    Scene scene;
    const std::vector<VH3DRainDrop> start = StartingDrops();
    std::vector<VHE3DRain*> storms;
    for (int i = 0; i < kStorms; ++i) {
        VHE3DRain* const rain = new VHE3DRain(std::vector<U2DPoint<long>>(), nullptr);
        rain->mFallSpeed = kFallSpeed;
        rain->mElapsed = 1.0e9f; // past its life time: no production, only the fall
        storms.push_back(rain);
    }
    for (auto _ : state) {
        for (VHE3DRain* const rain : storms) {
            rain->mDrops = start;
            benchmark::DoNotOptimize(rain->UpdateDrops());
        }
        benchmark::DoNotOptimize(storms[0]->mDrops.data());
    }
    for (VHE3DRain* const rain : storms)
        rain->Release();
    state.SetItemsProcessed(state.iterations() * kStorms * static_cast<int64_t>(kDrops));
}
BENCHMARK(BM_RainTickOfTwentyStorms);

void BM_RainTickBaselineRemoveIf(benchmark::State& state)
{
    const std::vector<VH3DRainDrop> start = StartingDrops();
    std::vector<std::vector<VH3DRainDrop>> storms(kStorms);
    const float fall = static_cast<float>(kTick) * 0.001f * kFallSpeed;
    for (auto _ : state) {
        for (std::vector<VH3DRainDrop>& drops : storms) {
            drops = start;
            for (VH3DRainDrop& drop : drops)
                drop.mZ += fall;
            drops.erase(std::remove_if(drops.begin(), drops.end(),
                                       [](const VH3DRainDrop& d) { return d.mZ < d.mGround; }),
                        drops.end());
            benchmark::DoNotOptimize(drops.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kStorms * static_cast<int64_t>(kDrops));
}
BENCHMARK(BM_RainTickBaselineRemoveIf);

} // namespace
