// The unit AI: the script step of 10,000 swordsmen running the fixture's six-action soldier script
// (target searches held back by their timers) against a loop that asks the same conditions of the
// class directly; and the scored target search of 1,000 searchers among 2,000 enemies in a 3 x 3
// cell neighbourhood, with the line of fire off, against a plain nearest-enemy walk over the same
// cells, reporting the path requests the search made.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RTSRegionTable.h"
#include "VHAIPathTestWorld.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHUUTargetSearch.h"
#include "VHUnitAction.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitTrigger.h"

namespace {

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

Rows OpenRows(long side)
{
    return Rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
}

// A scene owns the fixture's class table and world, so one lives at a time: each benchmark makes
// its own and deletes it before it returns, while the data its world's teardown reads still
// exists, so that the benchmarks run in any order.
struct ScriptScene
{
    ScriptScene()
    {
        world = std::make_unique<PathWorld>(OpenRows(252));
        for (long i = 0; i < 10000; ++i) {
            VHComplexUnit* const unit = world->Place(VHDbDataRoot::kFixtureSwordsman, 1 + i % 2,
                                                     2 + (i % 100) * 2, 2 + (i / 100) * 2);
            unit->mTargetSearchTimer = 1L << 40;
            unit->mAction = unit->mUnitClass->FindAction(kVHUnitActionIdle);
            units.push_back(unit);
        }
    }
    std::unique_ptr<PathWorld> world;
    std::vector<VHComplexUnit*> units;
};

void BM_ScriptStep(benchmark::State& state)
{
    const std::unique_ptr<ScriptScene> held = std::make_unique<ScriptScene>();
    ScriptScene& scene = *held;
    long switches = 0;
    for (auto _ : state) {
        for (VHComplexUnit* const unit : scene.units) {
            VHUnitAction* next = nullptr;
            switches += unit->mAction->Evaluate(unit, next);
        }
    }
    benchmark::DoNotOptimize(switches);
    state.counters["unit steps"] = benchmark::Counter(
        static_cast<double>(state.iterations() * scene.units.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptStep)->Unit(benchmark::kMillisecond);

// The same conditions as the idle action's triggers, asked directly in their order.
void BM_ScriptStepDirect(benchmark::State& state)
{
    const std::unique_ptr<ScriptScene> held = std::make_unique<ScriptScene>();
    ScriptScene& scene = *held;
    long met = 0;
    for (auto _ : state) {
        for (VHComplexUnit* const unit : scene.units) {
            VHUnitClass* const unitClass = unit->mUnitClass;
            if (unitClass->EvaluateCondition(unit, 5004) != 0)
                ++met;
            else if (unitClass->EvaluateCondition(unit, 5022) != 0)
                ++met;
        }
    }
    benchmark::DoNotOptimize(met);
    state.counters["unit steps"] = benchmark::Counter(
        static_cast<double>(state.iterations() * scene.units.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptStepDirect)->Unit(benchmark::kMillisecond);

class CountingPaths : public VHPathManager
{
public:
    bool FindPath(VHComplexUnit*, VHMap*, const U2DPoint<long>&, const U2DPoint<long>&,
                  const U2DRectangle<long>&, std::vector<U2DPoint<long>>&, long, long,
                  VHAIBoundedPathGoalModifierBase*, std::vector<U2DPoint<long>>*) override
    {
        ++mRequests;
        return false;
    }
    long mRequests = 0;
};

struct SearchScene
{
    SearchScene()
    {
        world = std::make_unique<PathWorld>(OpenRows(16));
        world->mPlayers[1]->mWorldVisible = true;
        for (long i = 0; i < 3000; ++i) {
            const long player = i % 3 == 0 ? 1 : 2;
            VHComplexUnit* const unit =
                world->Place(VHDbDataRoot::kFixtureSpearman, player, 3 + i % 9, 3 + (i / 9) % 9);
            unit->GetUpgrade()->mAttack = 5.0f;
            unit->GetUpgrade()->mRange = 12.0f;
            unit->GetUpgrade()->mLineOfSight = 6.0f;
            (player == 1 ? searchers : enemies).push_back(unit);
        }
        // The line of fire is not asked for classes that shoot high.
        VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureSpearman)->mShootsHigh = true;
    }
    std::unique_ptr<PathWorld> world;
    VHUnitTest::CombatTables tables;
    std::vector<VHComplexUnit*> searchers;
    std::vector<VHComplexUnit*> enemies;
};

void BM_ScoredSearch(benchmark::State& state)
{
    const std::unique_ptr<SearchScene> held = std::make_unique<SearchScene>();
    SearchScene& scene = *held;
    CountingPaths paths;
    gPathManager = &paths;
    long found = 0;
    for (auto _ : state) {
        for (VHComplexUnit* const searcher : scene.searchers) {
            searcher->mIgnoredTargets.clear();
            found += VHFindNearbyTarget(searcher) != nullptr ? 1 : 0;
        }
    }
    gPathManager = nullptr;
    benchmark::DoNotOptimize(found);
    state.counters["searches"] =
        benchmark::Counter(static_cast<double>(state.iterations() * scene.searchers.size()),
                           benchmark::Counter::kIsRate);
    state.counters["path requests"] = static_cast<double>(paths.mRequests);
}
BENCHMARK(BM_ScoredSearch)->Unit(benchmark::kMillisecond);

// The nearest enemy over the same region cells, without scoring.
void BM_NearestEnemyWalk(benchmark::State& state)
{
    const std::unique_ptr<SearchScene> held = std::make_unique<SearchScene>();
    SearchScene& scene = *held;
    const RTSRegionTable<VHComplexUnit*>& table = *scene.world->Map().mUnitRegionTable;
    const long cell = static_cast<long>(table.mCellSize);
    long found = 0;
    for (auto _ : state) {
        for (VHComplexUnit* const searcher : scene.searchers) {
            const long cx = static_cast<long>(searcher->mTileX) / cell;
            const long cy = static_cast<long>(searcher->mTileY) / cell;
            VHComplexUnit* best = nullptr;
            float bestDistance = 0.0f;
            for (long x = cx - 2; x <= cx + 2; ++x) {
                for (long y = cy - 2; y <= cy + 2; ++y) {
                    const std::vector<VHComplexUnit*>* const units =
                        table.GetCell(x * cell, y * cell);
                    if (units == nullptr)
                        continue;
                    for (VHComplexUnit* const unit : *units) {
                        if (unit->mPlayer == searcher->mPlayer)
                            continue;
                        GE3DPoint a;
                        GE3DPoint b;
                        searcher->GetPosition(a);
                        unit->GetPosition(b);
                        const float d2 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
                        if (best == nullptr || d2 < bestDistance) {
                            best = unit;
                            bestDistance = d2;
                        }
                    }
                }
            }
            found += best != nullptr ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["searches"] =
        benchmark::Counter(static_cast<double>(state.iterations() * scene.searchers.size()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NearestEnemyWalk)->Unit(benchmark::kMillisecond);

} // namespace
