// The click on the map with 200 selected soldiers over an enemy (the attack rule), from the pick
// to the message handed over, against a plain walk of the same selection reading the same class
// fields the rules read (kind flags, category, unit type, forest crossing). The ratio of the two
// is the choice's own cost per click.
#include <benchmark/benchmark.h>

#include <vector>

#include "VHAMouseClick.h"
#include "VHMapViewTestSupport.h"
#include "VHBenchOrderWorld.h"
#include "VHOrderTestSupport.h"

namespace {

// The fixture world once for the program: 200 soldiers of player 1 and one enemy.
struct ClickWorld
{
    ClickWorld() : mWorld(VHBenchOrderWorld())
    {
        VHBenchSelectedSoldiers();
        mEnemy = mWorld.Unit(VHDbDataRoot::kFixtureSoldier, 2, 30, 30);
        mView.mPicked = mEnemy;
        mView.mGround = GE3DPoint(50.5f, 50.5f, 0.0f);
    }

    VHOrderTest::OrderWorld& mWorld;
    VHMapViewTest::FakeMapView mView;
    VHFakeCommunications mComms{true};
    VHComplexUnit* mEnemy;
};

ClickWorld& World()
{
    static ClickWorld* const world = new ClickWorld();
    return *world;
}

void BM_MouseClickExecute(benchmark::State& state)
{
    ClickWorld& world = World();
    VHAMouseClick* const click = new VHAMouseClick();
    for (auto _ : state) {
        click->Execute(50.5f, 50.5f, true, 0, false, 0.0f, false);
        click->Virtual4();
        world.mComms.mInputs.clear();
        world.mView.mMarkers.clear();
        world.mView.mPreferResources.clear();
    }
    click->Dereference();
}
BENCHMARK(BM_MouseClickExecute);

void BM_PlainSelectionWalk(benchmark::State& state)
{
    VHGroup* const group = World().mWorld.Player(1)->mSyncedSelection;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (long i = 0; i < group->GetNumUnits(); ++i) {
            const VHUnitClass* const unitClass = group->GetUnit(i)->GetUnitClass();
            sum += unitClass->mGroupFlags + static_cast<uint64_t>(unitClass->mCategory) +
                   static_cast<uint64_t>(unitClass->mUnitType) +
                   (unitClass->mCanCrossForest ? 1u : 0u);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainSelectionWalk);

} // namespace
