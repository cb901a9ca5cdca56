// The main game form's passes. The cursor kind over an enemy with 200 selected units (195
// soldiers and five air bases carrying ten bombers each), every attacker within its range so that
// the whole selection is walked, against a plain walk of the same units and aircraft with the same
// distance checks: the ratio of the two is the choice's own cost on each of its five passes a
// second. And the form's per-frame copy with every control dirty, reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "UITextLabel.h"
#include "UIEntityGroup.h"
#include "VHBenchOrderWorld.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"

namespace {

constexpr long kSoldiers = 195;
constexpr long kBases = 5;
constexpr long kAircraftPerBase = 10;

// The selection is player 1's, which the program's other benchmarks share: it is made for the
// run and given back as it was.
struct CursorWorld
{
    CursorWorld() : mWorld(VHBenchOrderWorld()), mSelection(VHBenchSelectedSoldiers())
    {
        for (long i = 0; i < mSelection->GetNumUnits(); ++i)
            mShared.push_back(mSelection->GetUnit(i));
        mEnemy = mWorld.Unit(VHDbDataRoot::kFixtureSoldier, 2, 10, 5);
        for (long base = 0; base < kBases; ++base) {
            VHComplexUnit* const airport =
                mWorld.Unit(VHDbDataRoot::kFixtureAirport, 1, 30 + 5 * base, 30);
            for (long i = 0; i < kAircraftPerBase; ++i)
                airport->mCargo.push_back(
                    mWorld.Unit(VHDbDataRoot::kFixtureBomber, 1, 8 + i % 5, 4 + i / 5));
            mBases.push_back(airport);
        }
        mView.mPicked = mEnemy;
    }

    // The selection of the benchmark, a damage table by which every unit can attack every other,
    // and the soldiers' range raised so that all are in range.
    void Begin()
    {
        mDamage = std::make_unique<VHMapViewTest::DamageTable>();
        mSelection->Clear();
        for (long i = 0; i < kSoldiers; ++i)
            mSelection->AddUnit(mShared[static_cast<size_t>(i)], false);
        for (VHComplexUnit* const base : mBases)
            mSelection->AddUnit(base, false);
        VHUnitClass* const soldiers = mShared.front()->GetUnitClass();
        mRange = soldiers->mRange;
        soldiers->mRange = 40.0f;
    }
    void End()
    {
        mDamage.reset();
        mShared.front()->GetUnitClass()->mRange = mRange;
        mSelection->Clear();
        for (VHComplexUnit* const unit : mShared)
            mSelection->AddUnit(unit, false);
    }

    VHOrderTest::OrderWorld& mWorld;
    VHSelectedGroup* mSelection;
    std::vector<VHComplexUnit*> mShared;
    std::vector<VHComplexUnit*> mBases;
    VHComplexUnit* mEnemy = nullptr;
    VHMapViewTest::FakeMapView mView;
    VHUIFMainGame mForm{11};
    float mRange = 0.0f;
    std::unique_ptr<VHMapViewTest::DamageTable> mDamage;
};

CursorWorld& World()
{
    static CursorWorld* const world = new CursorWorld();
    return *world;
}

// The same units and aircraft, each position against its class's range from the enemy's middle.
[[gnu::noinline]] unsigned long PlainWalk(VHSelectedGroup* selection, const GE3DPoint& aim)
{
    unsigned long inRange = 0;
    const auto test = [&](VHComplexUnit* unit) {
        GE3DPoint position;
        unit->GetPosition(position);
        const float range = unit->GetUnitClass()->mRange;
        const float dx = position.x - aim.x;
        const float dy = position.y - aim.y;
        inRange += dx * dx + dy * dy < range * range ? 1 : 0;
    };
    for (long i = 0; i < selection->GetNumUnits(); ++i) {
        VHComplexUnit* const unit = selection->GetUnit(i);
        if (unit->mCargo.empty())
            test(unit);
        else
            for (VHComplexUnit* const aircraft : unit->mCargo)
                test(aircraft);
    }
    return inRange;
}

void BM_UpdateCursorKind(benchmark::State& state)
{
    CursorWorld& world = World();
    world.Begin();
    for (auto _ : state)
        world.mForm.UpdateCursorKind();
    state.counters["kind"] = static_cast<double>(world.mView.mPointerKind);
    world.End();
}
BENCHMARK(BM_UpdateCursorKind);

void BM_PlainWalkOfTheSelectionAndItsAircraft(benchmark::State& state)
{
    CursorWorld& world = World();
    world.Begin();
    GE3DPoint aim;
    world.mEnemy->GetPosition(aim);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainWalk(world.mSelection, aim));
    state.counters["in range"] = static_cast<double>(PlainWalk(world.mSelection, aim));
    world.End();
}
BENCHMARK(BM_PlainWalkOfTheSelectionAndItsAircraft);

// Both in one run, in turns of 200 passes each, so that a busy machine slows both alike: "ratio"
// is the cursor kind's time over the plain walk's (the goal: below 2).
void BM_UpdateCursorKindAgainstPlainWalk(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    CursorWorld& world = World();
    world.Begin();
    GE3DPoint aim;
    world.mEnemy->GetPosition(aim);
    Clock::duration cursor{};
    Clock::duration plain{};
    for (auto _ : state) {
        for (int turn = 0; turn < 10; ++turn) {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < 200; ++i)
                world.mForm.UpdateCursorKind();
            const Clock::time_point middle = Clock::now();
            for (int i = 0; i < 200; ++i)
                benchmark::DoNotOptimize(PlainWalk(world.mSelection, aim));
            const Clock::time_point end = Clock::now();
            cursor += middle - start;
            plain += end - middle;
        }
    }
    state.counters["ratio"] =
        plain.count() > 0 ? static_cast<double>(cursor.count()) / plain.count() : 0.0;
    world.End();
}
BENCHMARK(BM_UpdateCursorKindAgainstPlainWalk)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The main game form's per-frame copy with every one of 254 shown text labels dirty, in one entity
// group; the figure is reported, it has no goal.
struct CopyForm
{
    CopyForm()
    {
        mForm.SetControlCount(kControls);
        mForm.SetEntityGroupCount(1);
        for (unsigned long slot = 0; slot < kControls; ++slot) {
            mLabels.push_back(std::make_unique<UITextLabel>(
                slot, GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 10.0f), &mForm, slot, 0));
            mLabels.back()->SetDisplayMode(1);
            mForm.SetControl(slot, mLabels.back().get());
            mForm.GetEntityGroup(0)->AddEntity(mLabels.back().get());
        }
        mForm.GetEntityGroup(0)->Enable();
    }

    static constexpr unsigned long kControls = 254;
    VHUIFMainGame mForm{11};
    std::vector<std::unique_ptr<UITextLabel>> mLabels;
};

void BM_MainGameFormCopyEveryControlDirty(benchmark::State& state)
{
    VHBenchOrderWorld();
    static CopyForm* const copy = new CopyForm();
    for (auto _ : state) {
        for (const std::unique_ptr<UITextLabel>& label : copy->mLabels)
            label->SetDirty(true);
        copy->mForm.CopyData();
    }
}
BENCHMARK(BM_MainGameFormCopyEveryControlDirty);

} // namespace
