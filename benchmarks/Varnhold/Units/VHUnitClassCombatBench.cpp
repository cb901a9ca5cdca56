// Area damage in dense armies: two armies of 5,000 soldiers each, mixed two to a tile (one of
// each) in a block of 100 x 50 tiles on a 256 x 256 map. ApplyAreaDamage walks the tiles around the
// attacker; the scan beside it tests every unit of the world for the same hits.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

namespace {

constexpr long kSide = 256;
constexpr long kPerArmy = 5000;
constexpr long kBlock = 50;
constexpr float kRadius = 2.0f;

struct Armies
{
    Armies() : mClasses(false, false, true), mWorld(kSide)
    {
        VHUnitTest::SetStance(mWorld.mPlayers[1], mWorld.mPlayers[2], 1);
        VHUnitTest::SetStance(mWorld.mPlayers[2], mWorld.mPlayers[1], 1);
        for (auto& row : gWeaponToHitFactors)
            for (float& factor : row)
                factor = 1.0f;
        // The middle of the diamond: tiles x and y around kSide. Each tile holds one soldier of
        // either army: the armies stand mixed in battle.
        const long x0 = kSide - kBlock;
        const long y0 = kSide - kBlock / 2;
        for (long i = 0; i < 2 * kPerArmy; ++i) {
            const long tile = i / 2;
            const float x = static_cast<float>(x0 + tile % (2 * kBlock)) + (i % 2 ? 0.25f : 0.75f);
            const float y = static_cast<float>(y0 + tile / (2 * kBlock)) + 0.5f;
            VHComplexUnit* const unit = mWorld.Make(VHDbDataRoot::kFixtureSoldier, 1 + i % 2, x, y);
            unit->mHitPoints = 2000000000;
            mUnits.push_back(unit);
        }
        mWorld.mPlayers[1]->GetUnitClassUpgrade(VHDbDataRoot::kFixtureSoldier)->mAttack = 1.0f;
        mWorld.mPlayers[2]->GetUnitClassUpgrade(VHDbDataRoot::kFixtureSoldier)->mAttack = 1.0f;
    }

    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
    VHUnitTest::CombatTables mTables;
    std::vector<VHComplexUnit*> mUnits;
};

// The armies own the fixture's class table and world, so each benchmark makes its own and deletes
// it before it returns: the other benchmarks of the program may run between any two of these.
std::unique_ptr<Armies> MakeArmies()
{
    return std::make_unique<Armies>();
}

// Argument: the attack (0 finds the units in the radius and deals nothing).
void BM_ApplyAreaDamage(benchmark::State& state)
{
    const std::unique_ptr<Armies> held = MakeArmies();
    Armies& world = *held;
    VHUnitClass* const soldier = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureSoldier);
    const float attack = static_cast<float>(state.range(0));
    const auto dealt = [&world] {
        return world.mWorld.mPlayers[1]->mDamage.size() + world.mWorld.mPlayers[2]->mDamage.size();
    };
    const size_t before = dealt();
    size_t i = 0;
    for (auto _ : state) {
        soldier->ApplyAreaDamage(world.mUnits[i], kRadius, attack, 0, 0, nullptr);
        i = (i + 7919) % world.mUnits.size();
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(dealt() - before),
                                                benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ApplyAreaDamage)->Arg(5)->Arg(0);

// The same hits found by testing every unit of the world. Argument: the attack (0 finds the units
// and deals nothing).
void BM_AreaDamageByScan(benchmark::State& state)
{
    const std::unique_ptr<Armies> held = MakeArmies();
    Armies& world = *held;
    const bool hit = state.range(0) != 0;
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        VHComplexUnit* const attacker = world.mUnits[i];
        const GE3DPoint centre = attacker->mPhysicalModel.mTransformation.GetPosition();
        for (VHComplexUnit* const unit : world.mUnits) {
            const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
            const float dx = at.x - centre.x;
            const float dy = at.y - centre.y;
            if (unit != attacker && dx * dx + dy * dy <= kRadius * kRadius &&
                unit->mPlayer != attacker->mPlayer) {
                if (hit)
                    unit->TakeHit(attacker, 4, 1, 1);
                ++hits;
            }
        }
        i = (i + 7919) % world.mUnits.size();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AreaDamageByScan)->Arg(5)->Arg(0);

// One tick of the land update of all 10,000 soldiers, every other one walking (the test tree's
// straight-line land model moves them), target searches off. Reports microseconds per unit.
void BM_LandUpdateTick(benchmark::State& state)
{
    const std::unique_ptr<Armies> held = MakeArmies();
    Armies& world = *held;
    VHUnitClass* const soldier = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureSoldier);
    VHUnitTest::FakeLandModel model;
    VHPhysicsModel* const saved = soldier->mPhysicsModel;
    soldier->mPhysicsModel = &model;
    for (size_t i = 0; i < world.mUnits.size(); i += 2) {
        VHComplexUnit* const unit = world.mUnits[i];
        GE3DPoint to = unit->mPhysicalModel.mTransformation.GetPosition();
        to.y += i % 4 == 0 ? 3.0f : -3.0f;
        unit->DropPath();
        unit->AddWaypoint(to, false);
    }
    for (auto _ : state) {
        for (VHComplexUnit* const unit : world.mUnits)
            soldier->Update(unit);
    }
    soldier->mPhysicsModel = saved;
    state.counters["us_per_unit"] = benchmark::Counter(
        static_cast<double>(world.mUnits.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_LandUpdateTick)->Unit(benchmark::kMillisecond);

} // namespace
