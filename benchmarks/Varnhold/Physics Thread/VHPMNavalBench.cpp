// The water model against the land model in one run: 1,000 warships sailing on a sea and 1,000
// walkers on land, each unit going 6 tiles and back, one per 2 x 2 tiles, stepped by its model.
// Each reports the time per tick; items are units, so the rates compare the cost per unit.
#include <benchmark/benchmark.h>

#include <vector>

#include "VHShipTestSupport.h"

namespace {

using namespace VHShipTest;

constexpr long kSide = 160;
constexpr long kCount = 1000;

class Crossing
{
public:
    explicit Crossing(bool ships) : mScene(kSide)
    {
        if (ships)
            FloodSea(*mScene.Map(), 96, 96, 224, 224, kSeaDepth, kShallowDepth);
        const long type =
            ships ? VHDbDataRoot::kFixtureWarship : VHDbDataRoot::kFixtureSteeredWalker;
        for (long i = 0; i < kCount; ++i) {
            const float x = 100.5f + static_cast<float>(i % 50) * 2.0f;
            const float y = 100.5f + static_cast<float>(i / 50) * 6.0f;
            mScene.Ship(type, x, y, 1 + i % 2);
            mFrom.push_back(GE3DPoint(x, y, 0.0f));
            mTo.push_back(GE3DPoint(x, y + 6.0f, 0.0f));
            SeaScene::Sail(mScene.mUnits.back(), {mTo.back()});
        }
    }
    void Tick()
    {
        mScene.Tick();
        for (size_t i = 0; i < mScene.mUnits.size(); ++i) {
            VHComplexUnit* const unit = mScene.mUnits[i];
            if (!unit->mWaypoints.empty())
                continue;
            std::swap(mFrom[i], mTo[i]);
            SeaScene::Sail(unit, {mTo[i]});
        }
    }

    SeaScene mScene;
    std::vector<GE3DPoint> mFrom;
    std::vector<GE3DPoint> mTo;
};

// 0: walkers on land, 1: warships on the sea.
void BM_StepCrossingUnits(benchmark::State& state)
{
    Crossing crossing(state.range(0) != 0);
    for (long warm = 0; warm < 5; ++warm)
        crossing.Tick();
    for (auto _ : state)
        crossing.Tick();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StepCrossingUnits)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
