// Unit sight: 1,000 units with lines of sight 8 to 12 of eight allied players who share their
// sight walk at random on a 220 x 220 map, one tile a step in any direction. The move through
// SightMoved (the ring step of the two outer rings) is measured against SightOn at the new tile
// plus SightOff at the old one (whole circles) over the same walks in the same run. The moves
// count the allocations made while they run (outside sanitized builds); the ring step makes none.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "URandom.h"
#include "VHBenchAllocations.h"
#include "VHComplexUnit.h"
#include "VHSightRings.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;

constexpr long kSide = 220;
constexpr unsigned long kSlots = 9; // nature and eight players
constexpr long kUnits = 1000;
constexpr long kSteps = 256;
// The walks stay in a square well inside the map's diamond.
constexpr long kLow = 130;
constexpr long kHigh = 310;

class SightScene
{
public:
    SightScene() : mMap(VHMapTest::MakeMap(kSide, kSide, kSlots))
    {
        VHBuildSightRings();
        for (unsigned long i = 0; i < kSlots; ++i) {
            mPlayers[i] = new FakePlayer(static_cast<long>(i));
            mWorld.SetPlayer(static_cast<long>(i), mPlayers[i]);
        }
        for (unsigned long i = 1; i < kSlots; ++i) {
            for (unsigned long j = 1; j < kSlots; ++j) {
                if (i != j)
                    mPlayers[i]->mAllies.push_back(mPlayers[j]);
            }
        }
        mWorld.mNumPlayers = kSlots;
        mWorld.SetCurrentPlayer(mPlayers[1]);
        mWorld.SetMap(mMap.release());
        gWorld = &mWorld;
        URandom random(kURandomStandard);
        random.mState = 20261219;
        for (long i = 0; i < kUnits; ++i) {
            FakePlayer* const owner = mPlayers[1 + i % 8];
            owner->GetUnitClassUpgrade(VHDbDataRoot::kFixtureSwordsman)->mLineOfSight = 8.0f;
            const long x = kLow + static_cast<long>(random.Generate() * (kHigh - kLow));
            const long y = kLow + static_cast<long>(random.Generate() * (kHigh - kLow));
            GETransformation placement;
            placement.SetPosition(
                GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f));
            VHComplexUnit* const unit = VHComplexUnit::Create(
                FixtureClasses::Get(VHDbDataRoot::kFixtureSwordsman), placement, owner, 1);
            unit->mHitPoints = 100;
            unit->mLineOfSightBonus = static_cast<float>(i % 5); // 8 to 12
            unit->mTileX = x;
            unit->mTileY = y;
            unit->SightOnHere();
            mUnits.push_back(unit);
        }
        for (long s = 0; s < kSteps; ++s) {
            const long dx = static_cast<long>(random.Generate() * 3.0) - 1;
            const long dy = static_cast<long>(random.Generate() * 3.0) - 1;
            mSteps.push_back({dx, dy});
        }
    }
    ~SightScene()
    {
        for (VHComplexUnit* const unit : mUnits) {
            unit->Invalidate();
            unit->Release();
        }
        gWorld = nullptr;
    }

    // The next tile of a unit's walk, turned back at the square's edges.
    void NextTile(long unit, long& x, long& y)
    {
        const Step& step = mSteps[static_cast<size_t>((unit * 7 + mStep) % kSteps)];
        x = mUnits[static_cast<size_t>(unit)]->mTileX + step.dx;
        y = mUnits[static_cast<size_t>(unit)]->mTileY + step.dy;
        if (x < kLow || x > kHigh)
            x -= 2 * step.dx;
        if (y < kLow || y > kHigh)
            y -= 2 * step.dy;
    }

    struct Step
    {
        long dx, dy;
    };
    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    VHMapTest::TerrainDatabase mTerrain;
    std::unique_ptr<VHMap> mMap;
    VHWorld mWorld;
    FakePlayer* mPlayers[kSlots] = {};
    std::vector<VHComplexUnit*> mUnits;
    std::vector<Step> mSteps;
    long mStep = 0;
};

// One step of every unit's walk, moving its sight one way or the other.
template <class Move>
void WalkAll(benchmark::State& state, const Move& move)
{
    SightScene scene;
    long allocations = 0;
    for (auto _ : state) {
        const long before = VHBenchAllocationCount();
        for (long i = 0; i < kUnits; ++i) {
            VHComplexUnit* const unit = scene.mUnits[static_cast<size_t>(i)];
            long x = 0;
            long y = 0;
            scene.NextTile(i, x, y);
            move(unit, static_cast<unsigned long>(unit->mTileX),
                 static_cast<unsigned long>(unit->mTileY), static_cast<unsigned long>(x),
                 static_cast<unsigned long>(y));
            unit->mTileX = x;
            unit->mTileY = y;
        }
        allocations += VHBenchAllocationCount() - before;
        ++scene.mStep;
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
    const double moves = static_cast<double>(state.iterations() * kUnits);
    state.counters["allocations_per_move"] =
        VHBenchAllocationCount() < 0 ? -1.0
                                     : static_cast<double>(allocations) / (moves > 0 ? moves : 1.0);
}

void BM_SightMovedOneTile(benchmark::State& state)
{
    WalkAll(state, [](VHComplexUnit* unit, unsigned long oldX, unsigned long oldY, unsigned long x,
                      unsigned long y) { unit->SightMoved(oldX, oldY, x, y); });
}
BENCHMARK(BM_SightMovedOneTile)->Unit(benchmark::kMicrosecond);

void BM_SightOnOffWholeCircles(benchmark::State& state)
{
    WalkAll(state, [](VHComplexUnit* unit, unsigned long oldX, unsigned long oldY, unsigned long x,
                      unsigned long y) {
        unit->SightOn(x, y);
        unit->SightOff(oldX, oldY);
    });
}
BENCHMARK(BM_SightOnOffWholeCircles)->Unit(benchmark::kMicrosecond);

} // namespace
