// A contagion's spread with 200 infected units at radius 3 among 5,000 units on a 160 x 160 map,
// against the rectangle searches of the same units alone: the spread adds the type, diplomacy,
// draw and distance tests of every neighbour to the searches. The draws never pass, so the
// infected list stays as it is from one iteration to the next.
#include <benchmark/benchmark.h>

#include <memory>

#include "VHContagionHelper.h"
#include "VHContagionTestSupport.h"
#include "VHUUUnitSearch.h"

namespace {

constexpr long kSide = 160;
constexpr long kUnits = 5000;
constexpr long kInfected = 200;
constexpr float kRadius = 3.0f;

class SpreadScene : public VHContagionTest::Scene
{
public:
    SpreadScene() : Scene(kSide, kSide / 2)
    {
        mPlague = MakeClass<VHCCPlague>(VHContagionTest::PlagueRow());
        for (long i = 0; i < kUnits; ++i) {
            // Within the map's diamond of tiles around its middle.
            const float x = static_cast<float>((i * 37) % (kSide / 2)) + 0.5f;
            const float y = static_cast<float>((i * 91 + i / kSide) % (kSide / 2)) + 0.5f;
            const long type =
                i % 2 == 0 ? VHDbDataRoot::kFixtureCitizen : VHDbDataRoot::kFixtureSwordsman;
            mUnits.push_back(Make(type, 1 + i % 2, x, y));
        }
        mCalamity = Cast(mPlague, mUnits[0]);
        Contagion().DestroyContagionHelper(mCalamity->mIntPlaceHolder1);
        mHelper = std::make_unique<VHContagionHelper>(mPlague->GetContagionFunctor(), mCalamity);
        for (long i = 0; i < kInfected; ++i)
            mHelper->AddUnit(mUnits[static_cast<size_t>(i * (kUnits / kInfected))], false);
        // With nothing accumulated the threshold is 0, and no draw of 0.5 passes: nobody new falls
        // ill.
        mSimulation.mValue = 0.5;
    }
    ~SpreadScene() { mHelper.reset(); }

    VHCCPlague* mPlague;
    std::vector<VHComplexUnit*> mUnits;
    VHCalamity* mCalamity;
    std::unique_ptr<VHContagionHelper> mHelper;
};

void BM_ContagionSpread200Of5000(benchmark::State& state)
{
    SpreadScene scene;
    for (auto _ : state)
        scene.mHelper->Spread(0.0f);
    state.counters["infected"] = static_cast<double>(scene.mHelper->GetUnits().size());
}
BENCHMARK(BM_ContagionSpread200Of5000)->Unit(benchmark::kMicrosecond);

void BM_ContagionRectangleSearchesAlone(benchmark::State& state)
{
    SpreadScene scene;
    VHUnitList neighbours;
    for (auto _ : state) {
        for (VHUnit* const unit : scene.mHelper->GetUnits()) {
            GE3DPoint position;
            unit->GetPosition(position);
            const U2DRectangle<long> area(
                VHFloorToTile(position.y + kRadius), VHFloorToTile(position.x - kRadius),
                VHFloorToTile(position.x + kRadius), VHFloorToTile(position.y - kRadius));
            neighbours.clear();
            VHGetUnitsInRectangle(area, neighbours, VHAnyUnit(), true);
            benchmark::DoNotOptimize(neighbours.data());
        }
    }
}
BENCHMARK(BM_ContagionRectangleSearchesAlone)->Unit(benchmark::kMicrosecond);

} // namespace
