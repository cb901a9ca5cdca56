// Area damage in dense armies: two armies of 5,000 soldiers each, two to a tile in blocks of
// 50 x 50 tiles side by side on a 256 x 256 map. ApplyAreaDamage walks the tiles around the
// attacker; the scan beside it tests every unit of the world for the same hits.
#include <benchmark/benchmark.h>

#include <cstdint>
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
        // The middle of the diamond: tiles x and y around kSide.
        for (long army = 0; army < 2; ++army) {
            const long x0 = kSide - kBlock + army * kBlock;
            const long y0 = kSide - kBlock / 2;
            for (long i = 0; i < kPerArmy; ++i) {
                const long tile = i / 2;
                const float x = static_cast<float>(x0 + tile % kBlock) + (i % 2 ? 0.25f : 0.75f);
                const float y = static_cast<float>(y0 + tile / kBlock) + 0.5f;
                VHComplexUnit* const unit =
                    mWorld.Make(VHDbDataRoot::kFixtureSoldier, 1 + army, x, y);
                unit->mHitPoints = 2000000000;
                mUnits.push_back(unit);
            }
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

Armies& World()
{
    static Armies* const world = new Armies();
    return *world;
}

void BM_ApplyAreaDamage(benchmark::State& state)
{
    Armies& world = World();
    VHUnitClass* const soldier = VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureSoldier);
    size_t i = 0;
    for (auto _ : state) {
        soldier->ApplyAreaDamage(world.mUnits[i], kRadius, 5.0f, 0, 0, nullptr);
        i = (i + 7919) % world.mUnits.size();
    }
}
BENCHMARK(BM_ApplyAreaDamage);

// The same hits found by testing every unit of the world.
void BM_AreaDamageByScan(benchmark::State& state)
{
    Armies& world = World();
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
                unit->TakeHit(attacker, 4, 1, 1);
                ++hits;
            }
        }
        i = (i + 7919) % world.mUnits.size();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_AreaDamageByScan);

} // namespace
