// The saved records of 10,000 complex units with two goals and a few references each: saving,
// the pointer repair against resolving the same saved ids by a scan of every unit (the baseline),
// and the whole round trip of save, load, repair and finish.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHComplexUnit.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitHelpers.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;

constexpr long kUnits = 10000;
constexpr unsigned long kMinor = 231;

// 10,000 soldiers of player 1, each with a location goal and an attack on a neighbour, the
// neighbour as its last attacker and home base and one build target.
class RecordScene
{
public:
    RecordScene()
    {
        for (long i = 0; i < kUnits; ++i)
            mUnits.push_back(mWorld.Make(VHDbDataRoot::kFixtureSwordsman, 1,
                                         2.5f + static_cast<float>(i % 120),
                                         2.5f + static_cast<float>(i / 120)));
        for (long i = 0; i < kUnits; ++i) {
            VHComplexUnit* const unit = mUnits[static_cast<size_t>(i)];
            VHComplexUnit* const next = mUnits[static_cast<size_t>((i + 1) % kUnits)];
            VHComplexUnit* const far = mUnits[static_cast<size_t>((i + kUnits / 2) % kUnits)];
            unit->QueueGoal(new VHUGLocation(static_cast<float>(i % 100), 3.0f, 0.0f, true, false,
                                             true, 0.5f, false, 0),
                            0);
            unit->QueueGoal(new VHUGAttackUnit(unit, far, true, false), 0);
            VHSetCounted(unit->mLastAttacker, next);
            VHSetCounted(unit->mHomeBase, far);
            unit->AddBuildTarget(next);
        }
    }
    ~RecordScene()
    {
        for (VHComplexUnit* const unit : mUnits) {
            unit->mLoadedRecord.reset();
            unit->ClearBuildTargets();
        }
    }
    // The record that loading leaves for the repair, as the unit's own references name it.
    static VHComplexUnitLoadedRecord SavedIDs(const VHComplexUnit& unit)
    {
        VHComplexUnitLoadedRecord saved;
        saved.mLastAttacker = static_cast<uint32_t>(unit.mLastAttacker->mUnitID);
        saved.mHomeBase = static_cast<uint32_t>(unit.mHomeBase->mUnitID);
        saved.mBuildTargets.push_back(static_cast<uint32_t>(unit.mBuildTargets.front()->mUnitID));
        return saved;
    }
    // Each unit as loading leaves it: its references as saved ids.
    void Unresolve(const std::vector<VHComplexUnitLoadedRecord>& saved)
    {
        for (size_t i = 0; i < mUnits.size(); ++i) {
            VHComplexUnit* const unit = mUnits[i];
            unit->ClearBuildTargets();
            VHReleaseCounted(unit->mLastAttacker);
            VHReleaseCounted(unit->mHomeBase);
            unit->mLoadedRecord = std::make_unique<VHComplexUnitLoadedRecord>(saved[i]);
        }
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld{128};
    std::vector<VHComplexUnit*> mUnits;
};

std::vector<VHComplexUnitLoadedRecord> SavedIDsOf(const RecordScene& scene)
{
    std::vector<VHComplexUnitLoadedRecord> saved;
    for (const VHComplexUnit* const unit : scene.mUnits)
        saved.push_back(RecordScene::SavedIDs(*unit));
    return saved;
}

void BM_SaveUnitRecords(benchmark::State& state)
{
    RecordScene scene;
    for (auto _ : state) {
        FSMemoryFile file(1 << 22, false, 1);
        for (const VHComplexUnit* const unit : scene.mUnits)
            benchmark::DoNotOptimize(unit->Save(0, kMinor, file));
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_SaveUnitRecords)->Unit(benchmark::kMillisecond);

// The repair of every unit: its references and its attack goal's target found by id.
void BM_RepairPointers(benchmark::State& state)
{
    RecordScene scene;
    const std::vector<VHComplexUnitLoadedRecord> saved = SavedIDsOf(scene);
    for (auto _ : state) {
        state.PauseTiming();
        scene.Unresolve(saved);
        state.ResumeTiming();
        for (VHComplexUnit* const unit : scene.mUnits)
            benchmark::DoNotOptimize(unit->RepairPointers(0, kMinor));
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_RepairPointers)->Unit(benchmark::kMillisecond);

// The baseline: the same saved ids (three per unit and the attack goal's target), each resolved by
// a scan of all units.
void BM_RepairByScanBaseline(benchmark::State& state)
{
    RecordScene scene;
    const std::vector<VHComplexUnitLoadedRecord> saved = SavedIDsOf(scene);
    const std::vector<VHComplexUnit*>& units = scene.mUnits;
    const auto scan = [&units](uint32_t id) -> VHComplexUnit* {
        for (VHComplexUnit* const unit : units) {
            if (static_cast<uint32_t>(unit->mUnitID) == id)
                return unit;
        }
        return nullptr;
    };
    for (auto _ : state) {
        for (const VHComplexUnitLoadedRecord& record : saved) {
            benchmark::DoNotOptimize(scan(record.mLastAttacker));
            benchmark::DoNotOptimize(scan(record.mHomeBase));
            benchmark::DoNotOptimize(scan(record.mBuildTargets.front()));
            // The attack goal's target is the unit's home base.
            benchmark::DoNotOptimize(scan(record.mHomeBase));
        }
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_RepairByScanBaseline)->Unit(benchmark::kMillisecond);

// Save, load into fresh units, repair and finish: the whole round trip of the records.
void BM_UnitRecordRoundTrip(benchmark::State& state)
{
    RecordScene scene;
    VHUnitClass* const unitClass = FixtureClasses::Get(VHDbDataRoot::kFixtureSwordsman);
    for (auto _ : state) {
        FSMemoryFile file(1 << 22, false, 1);
        for (const VHComplexUnit* const unit : scene.mUnits)
            unit->Save(0, kMinor, file);
        file.SetPosition(0, 0, false);
        std::vector<VHComplexUnit*> fresh;
        fresh.reserve(scene.mUnits.size());
        for (size_t i = 0; i < scene.mUnits.size(); ++i) {
            VHComplexUnit* const unit =
                VHComplexUnit::Create(unitClass, GETransformation(), scene.mWorld.mPlayers[1], 1);
            unit->Load(0, kMinor, file);
            fresh.push_back(unit);
        }
        for (VHComplexUnit* const unit : fresh)
            unit->RepairPointers(0, kMinor);
        for (VHComplexUnit* const unit : fresh)
            unit->FinishLoad(0, static_cast<long>(kMinor));
        state.PauseTiming();
        for (VHComplexUnit* const unit : fresh) {
            unit->ClearBuildTargets();
            unit->ClearAllGoalQueues();
            unit->Invalidate();
            unit->Release();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_UnitRecordRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
