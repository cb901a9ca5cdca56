// Shots in flight over a battle: 10,000 soldiers of two armies, mixed two to a tile in a block of
// 100 x 50 tiles on a 256 x 256 map, and 2,000 shots of the four kinds of the first army aimed at
// soldiers of the second: arrows, bombs and missiles flying 2 units above the block between its
// rows, torpedoes running under water in a strip of sea beside it. One tick
// is every shot's update and its three strike tests (unit, ground, water); the strike tests of
// units alone are measured against testing every unit of the world for each shot.
#include <benchmark/benchmark.h>

#include <memory>

#include <cstdint>
#include <vector>

#include "VHMapTestTerrain.h"
#include "VHTile.h"
#include "VHUCProjectile.h"
#include "VHUGAttackUnit.h"
#include "VHUUUnitValues.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

namespace {

constexpr long kSide = 256;
constexpr long kPerArmy = 5000;
constexpr long kBlock = 50;
constexpr long kShots = 2000;
constexpr float kFlightHeight = 2.0f;
constexpr long kSeaRows = 8;
constexpr unsigned long kHitUnit = 14000;
constexpr unsigned long kHitGround = 14001;
constexpr unsigned long kHitWater = 14002;

struct Battle
{
    Battle() : mClasses(false, false, true), mWorld(kSide)
    {
        VHUnitTest::SetStance(mWorld.mPlayers[1], mWorld.mPlayers[2], 1);
        VHUnitTest::SetStance(mWorld.mPlayers[2], mWorld.mPlayers[1], 1);
        VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureSoldier)->mOuterCollisionSphere =
            0.3f;
        const long x0 = kSide - kBlock;
        const long y0 = kSide - kBlock / 2;
        for (long i = 0; i < 2 * kPerArmy; ++i) {
            const long tile = i / 2;
            const float x = static_cast<float>(x0 + tile % (2 * kBlock)) + (i % 2 ? 0.25f : 0.75f);
            const float y = static_cast<float>(y0 + tile / (2 * kBlock)) + 0.5f;
            mUnits.push_back(mWorld.Make(VHDbDataRoot::kFixtureSoldier, 1 + i % 2, x, y));
        }
        const long kinds[] = {VHDbDataRoot::kFixtureArrow, VHDbDataRoot::kFixtureBomb,
                              VHDbDataRoot::kFixtureMissile, VHDbDataRoot::kFixtureTorpedo};
        const long launchers[] = {VHDbDataRoot::kFixtureArcher, VHDbDataRoot::kFixtureBombDropper,
                                  VHDbDataRoot::kFixtureMissileLauncher,
                                  VHDbDataRoot::kFixtureTorpedoLauncher};
        // The torpedoes run in a strip of sea along the block, 1 unit deep in water 2 deep.
        VHMap* const map = mWorld.mWorld.GetMap();
        for (long x = x0; x <= x0 + 2 * kBlock; ++x)
            for (long y = y0 - kSeaRows; y <= y0 - 1; ++y)
                VHMapTest::SetHeight(*map, x, y, -2.0f);
        for (long x = x0; x < x0 + 2 * kBlock; ++x) {
            for (long y = y0 - kSeaRows; y < y0 - 1; ++y) {
                VHTile* const tile = map->GetTileAtLocation(x, y);
                tile->mTerrainType = kRTSTerrainDeepWater;
                tile->mElevation = -2.0f;
            }
        }
        for (long i = 0; i < kShots; ++i) {
            // Between two rows of soldiers, out of their reach, or in the sea; each aimed at a
            // soldier of the second army ten rows on.
            const long kind = i % 4;
            GE3DPoint at;
            if (kind == 3) {
                const long j = i / 4;
                at = GE3DPoint(static_cast<float>(x0 + j % (2 * kBlock)) + 0.5f,
                               static_cast<float>(y0 - 2 - j / (2 * kBlock)) + 0.5f, -1.0f);
            } else {
                at = mUnits[static_cast<size_t>(i) * 4]
                         ->mPhysicalModel.mTransformation.GetPosition();
                at.y += 0.5f;
                at.z = kFlightHeight;
            }
            VHComplexUnit* const shot = mWorld.Make(kinds[kind], 1, at.x, at.y);
            VHUnitClass* const shotClass = VHUnitTest::FixtureClasses::Get(kinds[kind]);
            shotClass->UnitCreated(shot);
            shot->mProjectileClass = VHUnitTest::FixtureClasses::Get(launchers[kind]);
            GETransformation placed = shot->mPhysicalModel.mTransformation;
            placed.SetPosition(at);
            shot->SetTransformation(placed, true);
            VHComplexUnit* const target =
                mUnits[(static_cast<size_t>(i) * 5 + 2 * 2 * kBlock * 10 + 1) % mUnits.size()];
            shot->SetGoal(new VHUGAttackUnit(shot, target, false, false), false, 0);
            mShots.push_back(shot);
        }
    }

    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
    VHUnitTest::CombatTables mTables;
    std::vector<VHComplexUnit*> mUnits;
    std::vector<VHComplexUnit*> mShots;
};

// The world owns the fixture's globals, so each benchmark makes its own and deletes it before it
// returns: the other benchmarks of the program may run between any two of these.
std::unique_ptr<Battle> MakeBattle()
{
    return std::make_unique<Battle>();
}

// Reports microseconds per shot and tick.
void ReportPerShot(benchmark::State& state, const Battle& world)
{
    state.counters["us_per_shot"] = benchmark::Counter(
        static_cast<double>(world.mShots.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// One tick of every shot in flight: its update and the three strike tests.
void BM_ProjectileTick(benchmark::State& state)
{
    const std::unique_ptr<Battle> held = MakeBattle();
    Battle& world = *held;
    long struck = 0;
    for (auto _ : state) {
        for (VHComplexUnit* const shot : world.mShots) {
            VHUnitClass* const shotClass = shot->mUnitClass;
            shotClass->Update(shot);
            shot->mFlightTime = 0;
            struck += shotClass->EvaluateCondition(shot, kHitUnit);
            struck += shotClass->EvaluateCondition(shot, kHitGround);
            struck += shotClass->EvaluateCondition(shot, kHitWater);
        }
    }
    benchmark::DoNotOptimize(struck);
    ReportPerShot(state, world);
}
BENCHMARK(BM_ProjectileTick)->Unit(benchmark::kMicrosecond);

// The unit strike test of every shot: FindImpactUnit walks the shot's region cell.
void BM_FindImpactUnit(benchmark::State& state)
{
    const std::unique_ptr<Battle> held = MakeBattle();
    Battle& world = *held;
    long found = 0;
    for (auto _ : state) {
        for (VHComplexUnit* const shot : world.mShots)
            found += shot->mUnitClass->FindImpactUnit(shot) != nullptr ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    ReportPerShot(state, world);
}
BENCHMARK(BM_FindImpactUnit)->Unit(benchmark::kMicrosecond);

// The same strike test by testing every unit of the world against every shot.
void BM_ImpactByScan(benchmark::State& state)
{
    const std::unique_ptr<Battle> held = MakeBattle();
    Battle& world = *held;
    long found = 0;
    for (auto _ : state) {
        for (VHComplexUnit* const shot : world.mShots) {
            const GE3DPoint at = shot->mPhysicalModel.mTransformation.GetPosition();
            for (VHComplexUnit* const unit : world.mUnits) {
                if (unit->mPlayer == shot->mPlayer || unit->mHitPoints <= 0)
                    continue;
                const GE3DPoint position = unit->mPhysicalModel.mTransformation.GetPosition();
                const float reach = unit->mUnitClass->mOuterCollisionSphere * VHUUGetScale(unit);
                if (VHUUGroundDistanceSquared(position, at) <= reach * reach) {
                    ++found;
                    break;
                }
            }
        }
    }
    benchmark::DoNotOptimize(found);
    ReportPerShot(state, world);
}
BENCHMARK(BM_ImpactByScan)->Unit(benchmark::kMillisecond);

} // namespace
