// The subgroups' target scan, run by every subgroup on every scan: the walk over the map's unit
// cells under a 60 x 60 rectangle (VHCollectASGTargets) against a loop over all 2,000 enemy units
// of a 220 x 220 map, in the same run; the walk should take at most a third of the loop's time.
// And 10^6 target records taken and given back through the shared pool against the standard
// unsynchronized pool resource, in the same run; the pool should stay within 3 times of it.
#include <benchmark/benchmark.h>

#include <memory_resource>
#include <string>
#include <vector>

#include "VHAIPathTestWorld.h"
#include "VHCPASGTargets.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPEconomyTestSupport.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kSide = 220;
constexpr long kEnemies = 2000;
constexpr long kEnemyClass = 610;
constexpr long kRectangleSide = 60;
constexpr long kRecords = 1000000;

struct Scene
{
    Scene() : mWorld(Rows(kSide, std::string(kSide, '.')))
    {
        mClasses.Unit(kEnemyClass, 5, true, false);
        VHPlayer* const enemy = mWorld.mWorld.GetPlayer(2);
        for (long k = 0; k < kEnemies; ++k)
            mUnits.push_back(mWorld.PlaceFor(enemy, kEnemyClass, (k * 37) % kSide,
                                             (k * 53 + k / kSide) % kSide));
        const U2DPoint<long> low = mWorld.Tile(80, 80);
        mRectangle = U2DRectangle<long>(low.mY + kRectangleSide - 1, low.mX,
                                        low.mX + kRectangleSide - 1, low.mY);
    }

    PathWorld mWorld;
    ExtraClasses mClasses;
    std::vector<VHComplexUnit*> mUnits;
    U2DRectangle<long> mRectangle;
};

bool Wanted(const VHUnit* unit)
{
    return unit->GetHitPoints() > 0;
}

void BM_LoopOverEveryEnemy(benchmark::State& state)
{
    Scene scene;
    const U2DRectangle<long>& r = scene.mRectangle;
    for (auto _ : state) {
        std::vector<VHUnit*> found;
        for (VHComplexUnit* const unit : scene.mUnits) {
            if (unit->mTileX >= r.mLeft && unit->mTileX <= r.mRight && unit->mTileY >= r.mBottom &&
                unit->mTileY <= r.mTop && Wanted(unit))
                found.push_back(unit);
        }
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_LoopOverEveryEnemy);

void BM_VHCollectASGTargets(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        std::vector<VHUnit*> found;
        VHCollectASGTargets(scene.mRectangle, found, Wanted, true);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_VHCollectASGTargets);

void BM_StandardPoolRecords(benchmark::State& state)
{
    std::pmr::unsynchronized_pool_resource pool;
    for (auto _ : state) {
        for (long i = 0; i < kRecords; ++i) {
            void* const memory = pool.allocate(sizeof(VHCPASTargetUnit), alignof(VHCPASTargetUnit));
            VHCPASTargetUnit* const record = new (memory) VHCPASTargetUnit();
            record->SetUnit(nullptr);
            benchmark::DoNotOptimize(record);
            record->~VHCPASTargetUnit();
            pool.deallocate(memory, sizeof(VHCPASTargetUnit), alignof(VHCPASTargetUnit));
        }
    }
}
BENCHMARK(BM_StandardPoolRecords)->Unit(benchmark::kMillisecond);

void BM_NewTargetReleaseTarget(benchmark::State& state)
{
    VHCPAttackSubGroup::SetAttackTargetPoolSize(kVHCPTargetsPerChunk, kVHCPMostTargetChunks);
    for (auto _ : state) {
        for (long i = 0; i < kRecords; ++i) {
            VHCPASTargetUnit* const record = VHCPAttackSubGroup::NewTarget(nullptr);
            benchmark::DoNotOptimize(record);
            VHCPAttackSubGroup::ReleaseTarget(record);
        }
    }
    VHCPAttackSubGroup::ReleaseTargetPool();
}
BENCHMARK(BM_NewTargetReleaseTarget)->Unit(benchmark::kMillisecond);

} // namespace
