// Finding a player's unit by id through the 128 id buckets, against a std::map from id to unit,
// with 800 units.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "RTSUnit.h"
#include "VHPlayer.h"

namespace {

// One iteration of either benchmark looks up all of these ids, so a single lookup is the reported
// time divided by 800.
constexpr int kUnits = 800;

class BenchUnit : public RTSUnit
{
public:
    BenchUnit() { Initialize(0); }
    void SightOnHere() override {}
    void SightOffHere() override {}
};

class BenchPlayer : public VHPlayer
{
public:
    BenchPlayer() : VHPlayer(UWideString("Bench"), 1)
    {
        for (int i = 0; i < kUnits; ++i) {
            BenchUnit* const unit = new BenchUnit();
            AddUnit(unit, false);
            // Drops the creator's reference; the id is read after this, so the player must hold
            // its own.
            unit->Release();
            mIDs.push_back(static_cast<unsigned long>(unit->mUnitID));
        }
    }
    ~BenchPlayer() override
    {
        // The walk reads mNextInPlayer after the kill, so units are unlinked only afterwards, by
        // RemoveKilledUnits.
        for (RTSUnit* unit = mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer)
            KillUnit(unit, false);
        RemoveKilledUnits();
    }
    std::vector<unsigned long> mIDs;
};

void BM_GetUnitBuckets(benchmark::State& state)
{
    BenchPlayer player;
    for (auto _ : state) {
        uint64_t sum = 0;
        // GetUnit's result is used unchecked, because each id belongs to a unit the player still
        // holds.
        for (const unsigned long id : player.mIDs)
            sum += player.GetUnit(id)->mUnitID;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetUnitBuckets);

void BM_GetUnitStdMap(benchmark::State& state)
{
    BenchPlayer player;
    // Filled before the timed loop, so only the finds are measured, over the same ids in the same
    // order as the buckets.
    std::map<unsigned long, RTSUnit*> units;
    for (const unsigned long id : player.mIDs)
        units[id] = player.GetUnit(id);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const unsigned long id : player.mIDs)
            sum += units.find(id)->second->mUnitID;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetUnitStdMap);

} // namespace
