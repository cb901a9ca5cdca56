// Planning one move order for a group of 40 and of 200 soldiers on a 220 x 220 map, in the short
// line formation of the simulation: the clusters of the group paths and the formation layout (far assignment from a block of units, near
// assignment when the block stands at the destination). The layout's steps are quadratic in the
// group's size, so 200 units may cost about 25 times 40 units; the counter "perUnitSquared" makes
// the comparison in one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "VHActiveGroup.h"
#include "VHFormation.h"
#include "VHGroup.h"
#include "VHUGLocation.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;

constexpr long kSide = 220;

// The simulation's formations, as the game makes them.
class FormationSimulation : public DrivenSimulation
{
public:
    VHFormation* CreateFormation(long type) override { return VHFormation::Create(type); }
};

class PlanScene
{
public:
    explicit PlanScene(long count) : mClasses(true, true, true), mWorld(kSide)
    {
        const long row = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (long i = 0; i < count; ++i) {
            const float x = 20.5f + static_cast<float>(i % row);
            const float y = 20.5f + static_cast<float>(i / row);
            mUnits.push_back(mWorld.Make(VHDbDataRoot::kFixtureSoldier, 1, x, y));
        }
        mGroup = new VHActiveGroup(mWorld.mPlayers[1]);
        for (VHComplexUnit* const unit : mUnits)
            mGroup->Add(unit);
    }
    ~PlanScene()
    {
        mGroup->Clear();
        mGroup->Dereference();
    }
    PlanScene(const PlanScene&) = delete;
    PlanScene& operator=(const PlanScene&) = delete;

    void Plan(float x, float y)
    {
        const GE3DPoint at(x, y, 0.0f);
        mGroup->SetGoal(new VHUGLocation(&at, true, false, false, 0.0f, false, 0), false);
        mGroup->mAction = kVHGroupActionMove;
        mGroup->Plan();
        delete mGroup->mGoal;
        mGroup->mGoal = nullptr;
    }

    FormationSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    std::vector<VHComplexUnit*> mUnits;
    VHActiveGroup* mGroup = nullptr;
};

void BM_PlanMoveOrder(benchmark::State& state)
{
    const long count = static_cast<long>(state.range(0));
    PlanScene scene(count);
    bool far = true;
    for (auto _ : state) {
        // Far from the block, then back onto it, so that both assignments run.
        scene.Plan(far ? 180.5f : 25.5f, far ? 170.5f : 25.5f);
        far = !far;
        benchmark::ClobberMemory();
    }
    state.counters["perUnitSquared"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(count * count),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlanMoveOrder)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
