// The status box's refresh of an unchanged unit (its values read once and found unchanged, no text
// formatted or written) against reading the shown unit's nine values into a plain array; the
// ratio is the refresh's own cost on every interface pass.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "UITextLabel.h"
#include "VHBenchOrderWorld.h"
#include "VHOrderTestSupport.h"
#include "VHUIFMGStatusBox.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

namespace {

// A soldier of a class that shows nine attributes, on a form with the box's controls.
struct StatusWorld
{
    StatusWorld() : mWorld(VHBenchOrderWorld())
    {
        mSoldier = mWorld.Unit(VHDbDataRoot::kFixtureSoldier, 1, 25, 15);
        VHUnitClass& c = *mSoldier->GetUnitClass();
        c.mAttack = 5;
        c.mMaxVelocity = 1.0f;
        c.mCanUpgradeRange = c.mCanUpgradeAreaEffect = c.mCanUpgradeRepair = true;
        c.mCanUpgradeShockArmor = c.mCanUpgradePierceArmor = c.mCanUpgradeArrowArmor = true;
        c.mCanUpgradeGunArmor = true;
        mForm.SetControlCount(120);
        for (unsigned long slot = 32; slot <= 100; ++slot) {
            if (!((slot <= 40) || (slot >= 69 && slot <= 77) || slot == 43 || slot == 100))
                continue;
            mLabels.push_back(std::make_unique<UITextLabel>(
                slot, GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 10.0f), &mForm, slot, 0));
            mForm.SetControl(slot, mLabels.back().get());
        }
        mBox = std::make_unique<VHUIFMGStatusBox>(&mForm);
        mBox->Fill(mSoldier);
    }

    VHOrderTest::OrderWorld& mWorld;
    VHUIFMainGame mForm{11};
    std::vector<std::unique_ptr<UITextLabel>> mLabels;
    std::unique_ptr<VHUIFMGStatusBox> mBox;
    VHComplexUnit* mSoldier;
};

StatusWorld& World()
{
    static StatusWorld* const world = new StatusWorld();
    return *world;
}

void BM_StatusBoxRefreshUnchanged(benchmark::State& state)
{
    StatusWorld& world = World();
    for (auto _ : state)
        world.mBox->Refresh(world.mSoldier);
    state.counters["writes"] = static_cast<double>(world.mBox->GetWrites());
}
BENCHMARK(BM_StatusBoxRefreshUnchanged);

// The nine values the box shows, read into an array; not inlined, as the refresh is not.
[[gnu::noinline]] void ReadValuesIntoArray(VHComplexUnit* unit)
{
    const VHUnitClass& c = *unit->GetUnitClass();
    const VHUnitClassUpgrade& u = *unit->mPlayerUnitClass;
    std::array<float, 9> values = {
        u.mAttack - static_cast<float>(c.mAttack),
        u.mRange - c.mRange,
        u.mMaxVelocity - c.mMaxVelocity,
        u.mAreaEffect - c.mAreaEffect,
        static_cast<float>(u.mRepairRate - c.mRepairRate),
        u.mArmor[0] - static_cast<float>(c.mArmor[0]),
        u.mArmor[2] - static_cast<float>(c.mArmor[2]),
        u.mArmor[1] - static_cast<float>(c.mArmor[1]),
        u.mArmor[3] - static_cast<float>(c.mArmor[3]),
    };
    benchmark::DoNotOptimize(values);
    benchmark::ClobberMemory();
}

// The baseline alone.
void BM_StatusValuesIntoArray(benchmark::State& state)
{
    VHComplexUnit* const unit = World().mSoldier;
    for (auto _ : state)
        ReadValuesIntoArray(unit);
}
BENCHMARK(BM_StatusValuesIntoArray);

// Both in one run, in turns of 2,000 calls each, so that a busy machine slows both alike: "ratio"
// is the refresh's time over the plain read's (the goal: below 3).
void BM_StatusBoxRefreshAgainstValuesIntoArray(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    StatusWorld& world = World();
    VHComplexUnit* const unit = world.mSoldier;
    Clock::duration refresh{};
    Clock::duration plain{};
    for (auto _ : state) {
        for (int turn = 0; turn < 20; ++turn) {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < 2000; ++i)
                world.mBox->Refresh(unit);
            const Clock::time_point middle = Clock::now();
            for (int i = 0; i < 2000; ++i)
                ReadValuesIntoArray(unit);
            const Clock::time_point end = Clock::now();
            refresh += middle - start;
            plain += end - middle;
        }
    }
    state.counters["ratio"] =
        plain.count() > 0 ? static_cast<double>(refresh.count()) / plain.count() : 0.0;
}
BENCHMARK(BM_StatusBoxRefreshAgainstValuesIntoArray)->Unit(benchmark::kMillisecond);

} // namespace
