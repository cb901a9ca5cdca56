// The area effect manager's recomputation among 10,000 units on a 256 x 256 map, 500 of them
// generating a morale and a healing effect and 5 an economy effect over the whole map, against the
// same recomputation testing every unit against every generator.
#include <benchmark/benchmark.h>

#include <memory>

#include <cstdint>
#include <vector>

#include "VHAreaEffectTestSupport.h"
#include "VHTile.h"
#include "VHUUUnitSearch.h"

namespace {

constexpr long kSide = 256;
constexpr long kUnits = 10000;
constexpr long kGenerators = 500;
constexpr long kWholeMap = 5;

uint32_t gState = 4242;
long Next(uint32_t range)
{
    gState = gState * 1664525u + 1013904223u;
    return static_cast<long>((gState >> 8) % range);
}

struct EffectWorld
{
    EffectWorld() : mClasses(false, false, true), mWorld(kSide), mTables(mClasses)
    {
        const VHMap* const map = gWorld->GetMap();
        const long grid = static_cast<long>(map->mGridSize);
        while (static_cast<long>(mUnits.size()) < kUnits) {
            const long x = Next(static_cast<uint32_t>(grid));
            const long y = Next(static_cast<uint32_t>(grid));
            if (map->GetTileAtLocation(x, y) == nullptr)
                continue;
            const long n = static_cast<long>(mUnits.size());
            const long type = n < kWholeMap                 ? VHDbDataRoot::kFixtureSoldier
                              : n < kWholeMap + kGenerators ? VHDbDataRoot::kFixtureTower
                                                            : VHDbDataRoot::kFixtureSwordsman;
            VHComplexUnit* const unit = mWorld.Make(type, 1 + n % 2, static_cast<float>(x) + 0.5f,
                                                    static_cast<float>(y) + 0.5f);
            unit->mHitPoints -= n % 3;
            mUnits.push_back(unit);
        }
        for (VHComplexUnit* const unit : mUnits) {
            if (unit->mUnitClass->mUnitType == VHDbDataRoot::kFixtureSoldier)
                VHAETest::GiveEffects(unit, {VHDbDataRoot::kAreaEffectEconomy});
            else if (unit->mUnitClass->mUnitType == VHDbDataRoot::kFixtureTower)
                VHAETest::GiveEffects(
                    unit, {VHDbDataRoot::kAreaEffectMorale, VHDbDataRoot::kAreaEffectHealing},
                    1.5f);
            if (unit->mAreaEffectsGenerated.GetCount() > 0)
                mGenerators.push_back(unit);
        }
    }

    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
    VHAETest::AreaEffectTables mTables;
    std::vector<VHComplexUnit*> mUnits;
    std::vector<VHComplexUnit*> mGenerators;
};

// The world owns the fixture's globals, so each benchmark makes its own and deletes it before it
// returns: the other benchmarks of the program may run between any two of these.
std::unique_ptr<EffectWorld> MakeEffectWorld()
{
    return std::make_unique<EffectWorld>();
}

// Lays one effect on every unit of the players it covers, testing each of them.
class CoverEveryUnit : public VHUUUnitFunctor
{
public:
    CoverEveryUnit(VHAreaEffect* effect, const GE2DPoint& centre) : mEffect(effect), mCentre(centre)
    {}
    void Apply(VHComplexUnit* unit) override
    {
        if (unit->mHitPoints < 1 ||
            (unit == mEffect->mUnit && mEffect->GetKind() == kVHAreaEffectHealing) ||
            !mEffect->Covers(static_cast<unsigned long>(mEffect->mPlayer), unit, mCentre))
            return;
        unit->mAreaEffectsAffecting.Add(mEffect);
        mEffect->AppliedTo(unit);
    }

private:
    VHAreaEffect* mEffect;
    GE2DPoint mCentre;
};

long CountAffected(const EffectWorld& world)
{
    long affected = 0;
    for (const VHComplexUnit* const unit : world.mUnits)
        affected += static_cast<long>(unit->mAreaEffectsAffecting.GetCount());
    return affected;
}

void BM_AreaEffectTick(benchmark::State& state)
{
    const std::unique_ptr<EffectWorld> held = MakeEffectWorld();
    EffectWorld& world = *held;
    for (auto _ : state)
        gAEManager.Tick(2000.0f);
    state.counters["affected"] = static_cast<double>(CountAffected(world));
}
BENCHMARK(BM_AreaEffectTick)->Unit(benchmark::kMillisecond);

// The same passes with the second one testing every unit against every generated effect.
void BM_AreaEffectTickEveryUnitAgainstEveryGenerator(benchmark::State& state)
{
    const std::unique_ptr<EffectWorld> held = MakeEffectWorld();
    EffectWorld& world = *held;
    for (auto _ : state) {
        gAEManager.ClearAreaEffects();
        for (VHComplexUnit* const generator : world.mGenerators) {
            GE3DPoint position;
            generator->GetPosition(position);
            const GE2DPoint centre(position.x, position.y);
            for (VHAreaEffect* const effect : generator->mAreaEffectsGenerated.mEffects) {
                CoverEveryUnit cover(effect, centre);
                VHForEachPlayersUnit(&cover);
            }
        }
        gAEManager.RemoveRedundantAreaEffects();
        gAEManager.UpdateGeneratedAreaEffects(2000.0f);
        gAEManager.RebuildAreaEffectRegionList();
        gAEManager.UpdateAffectedByAreaEffects(2000.0f);
    }
    state.counters["affected"] = static_cast<double>(CountAffected(world));
}
BENCHMARK(BM_AreaEffectTickEveryUnitAgainstEveryGenerator)->Unit(benchmark::kMillisecond);

} // namespace
