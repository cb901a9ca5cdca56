// The unit icon bar's per-frame copy with 200 selected soldiers against laying out the same icons
// (pictures, health fractions and left edges) in a plain loop. The ratio is the copy's own cost
// over the layout it must do anyway.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "VHBenchOrderWorld.h"
#include "VHUICUnitIconBar.h"
#include "VHUIFMainGame.h"

namespace {

struct IconWorld
{
    IconWorld() : mWorld(VHBenchOrderWorld())
    {
        VHBenchSelectedSoldiers();
        mForm = std::make_unique<VHUIFMainGame>(11);
        mForm->SetControlCount(230);
        mBar = std::make_unique<VHUICUnitIconBar>(
            222, GERectangle::FromEdges(100.0f, 400.0f, 625.0f, 440.0f), mForm.get(), 222);
        mBar->Update();
    }

    VHOrderTest::OrderWorld& mWorld;
    std::unique_ptr<VHUIFMainGame> mForm;
    std::unique_ptr<VHUICUnitIconBar> mBar;
};

IconWorld& World()
{
    static IconWorld* const world = new IconWorld();
    return *world;
}

void BM_IconBarCopy(benchmark::State& state)
{
    VHUICUnitIconBar& bar = *World().mBar;
    for (auto _ : state) {
        bar.CopyData();
        benchmark::DoNotOptimize(bar.GetDrawnIconLefts().data());
    }
}
BENCHMARK(BM_IconBarCopy);

void BM_PlainIconLayout(benchmark::State& state)
{
    VHUICUnitIconBar& bar = *World().mBar;
    VHGroup* const group = World().mWorld.Player(1)->mSyncedSelection;
    std::vector<const void*> pictures;
    std::vector<float> health;
    std::vector<float> lefts;
    const float step = bar.GetIconRectangle().right * bar.GetSpacing() + 1.0f;
    for (auto _ : state) {
        pictures.clear();
        health.clear();
        lefts.clear();
        for (long i = 0; i < group->GetNumUnits(); ++i) {
            const VHComplexUnit* const unit = group->GetUnit(i);
            pictures.push_back(unit->mUnitClass->mButton);
            health.push_back(bar.GetHealth()[static_cast<size_t>(i)]);
            lefts.push_back(100.0f + step * static_cast<float>(i));
        }
        benchmark::DoNotOptimize(lefts.data());
        benchmark::DoNotOptimize(pictures.data());
    }
}
BENCHMARK(BM_PlainIconLayout);

} // namespace
