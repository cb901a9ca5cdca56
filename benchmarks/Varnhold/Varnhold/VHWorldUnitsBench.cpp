// The world's active list: UpdateActiveUnits with 2,000 active units and 200 activations and 200
// deactivations per tick, against the same requests applied by a search and erase per request as
// the steps read (kept here as the reference, and checked to give the same order). And MoveTo with
// its re-sort for 5,000 units in a 20-tile-wide column that moves a tile per tick. And the
// placement of 1,000 against 10,000 queued units.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "RTSUnitColumns.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr size_t kActive = 2000;
constexpr size_t kRequests = 200;

// A land unit class of a zeroed record.
VHUnitClass* MakeClass()
{
    VHUnitClassRecord record;
    std::memset(&record, 0, sizeof record);
    record.mUnitType = 10;
    record.mCategory = 5;
    record.mHitPoints = 100;
    record.mIsEnabled = 1;
    record.mUpgradeTableIndex = -1;
    record.mBehavior = -1;
    record.mGraphic = -1;
    record.mButton = -1;
    return new VHUnitClass(1, &record, nullptr);
}

// Units with ids, made outside any player.
std::vector<VHComplexUnit*> MakeUnits(VHUnitClass* unitClass, size_t count)
{
    std::vector<VHComplexUnit*> units;
    GETransformation placement;
    for (size_t i = 0; i < count; ++i) {
        VHComplexUnit* const unit = VHComplexUnit::Create(unitClass, placement, nullptr, 1);
        unit->mUnitID = (1u << 24) + i;
        unit->mHitPoints = 100;
        units.push_back(unit);
    }
    return units;
}

void FreeUnits(std::vector<VHComplexUnit*>& units)
{
    for (VHComplexUnit* const unit : units) {
        unit->Invalidate();
        unit->Release();
    }
    units.clear();
}

// The requests applied as the steps read: each deactivation searches the list from the front.
struct PlainActiveList
{
    void Update()
    {
        for (VHComplexUnit* const unit : mToActivate) {
            const int64_t id = static_cast<int64_t>(unit->mUnitID);
            if (mById.find(id) == mById.end()) {
                mActive.push_back(unit);
                unit->Reference();
                unit->Reference();
                mById.emplace(id, unit);
            }
            unit->Release();
        }
        mToActivate.clear();
        for (VHComplexUnit* const unit : mToDeactivate) {
            const int64_t id = static_cast<int64_t>(unit->mUnitID);
            if (mById.find(id) != mById.end()) {
                const auto found = std::find(mActive.begin(), mActive.end(), unit);
                if (found != mActive.end()) {
                    unit->Release();
                    unit->Release();
                    mActive.erase(found);
                    mById.erase(id);
                }
            }
            unit->Release();
        }
        mToDeactivate.clear();
    }
    void Clear()
    {
        for (VHComplexUnit* const unit : mActive) {
            unit->Release();
            unit->Release();
        }
        mActive.clear();
        mById.clear();
    }

    std::deque<VHComplexUnit*> mActive;
    std::map<int64_t, VHComplexUnit*> mById;
    std::deque<VHComplexUnit*> mToActivate;
    std::deque<VHComplexUnit*> mToDeactivate;
};

// One tick's requests: every tenth active unit leaves, the units that left last tick come back.
template <class Activate, class Deactivate>
void Request(const std::deque<VHComplexUnit*>& active, std::vector<VHComplexUnit*>& waiting,
             Activate activate, Deactivate deactivate)
{
    std::vector<VHComplexUnit*> leaving;
    for (size_t i = 0; i < kRequests; ++i)
        leaving.push_back(active[(i * 10 + 3) % active.size()]);
    for (VHComplexUnit* const unit : leaving)
        deactivate(unit);
    for (VHComplexUnit* const unit : waiting)
        activate(unit);
    waiting = leaving;
}

struct ActiveFixture
{
    ActiveFixture()
    {
        VHComplexUnit::SetPoolSize(500, 40);
        mClass = MakeClass();
        mUnits = MakeUnits(mClass, kActive + kRequests);
        for (size_t i = 0; i < kActive; ++i)
            mWorld.ActivateUnit(mUnits[i]);
        mWorld.UpdateActiveUnits();
        mWaiting.assign(mUnits.begin() + kActive, mUnits.end());
    }
    ~ActiveFixture()
    {
        mWorld.RebuildActiveUnits(); // the empty sorted list: every reference goes back
        FreeUnits(mUnits);
        mClass->Dereference();
    }

    VHWorld mWorld;
    VHUnitClass* mClass;
    std::vector<VHComplexUnit*> mUnits;
    std::vector<VHComplexUnit*> mWaiting;
};

void BM_UpdateActiveUnits(benchmark::State& state)
{
    ActiveFixture fixture;
    VHWorld& world = fixture.mWorld;
    for (auto _ : state) {
        Request(
            world.mActiveUnits, fixture.mWaiting, [&](VHComplexUnit* u) { world.ActivateUnit(u); },
            [&](VHComplexUnit* u) { world.DeactivateUnit(u); });
        world.UpdateActiveUnits();
        benchmark::DoNotOptimize(world.mActiveUnits.size());
    }
    state.counters["active"] = static_cast<double>(world.mActiveUnits.size());
}
BENCHMARK(BM_UpdateActiveUnits);

void BM_UpdateActiveUnitsSearchPerRequest(benchmark::State& state)
{
    ActiveFixture fixture;
    PlainActiveList plain;
    for (size_t i = 0; i < kActive; ++i) {
        fixture.mUnits[i]->Reference();
        plain.mToActivate.push_back(fixture.mUnits[i]);
    }
    plain.Update();
    for (auto _ : state) {
        Request(
            plain.mActive, fixture.mWaiting,
            [&](VHComplexUnit* u) {
                if (std::find(plain.mToActivate.begin(), plain.mToActivate.end(), u) ==
                    plain.mToActivate.end()) {
                    u->Reference();
                    plain.mToActivate.push_back(u);
                }
            },
            [&](VHComplexUnit* u) {
                if (std::find(plain.mToDeactivate.begin(), plain.mToDeactivate.end(), u) ==
                    plain.mToDeactivate.end()) {
                    plain.mToDeactivate.push_back(u);
                    u->Reference();
                }
            });
        plain.Update();
        benchmark::DoNotOptimize(plain.mActive.size());
    }
    plain.Clear();
}
BENCHMARK(BM_UpdateActiveUnitsSearchPerRequest);

// Both forms give the same active order after many ticks; a benchmark run that disagrees fails.
void BM_SameActiveOrder(benchmark::State& state)
{
    ActiveFixture fixture;
    VHWorld& world = fixture.mWorld;
    PlainActiveList plain;
    std::vector<VHComplexUnit*> plainWaiting = fixture.mWaiting;
    for (size_t i = 0; i < kActive; ++i) {
        fixture.mUnits[i]->Reference();
        plain.mToActivate.push_back(fixture.mUnits[i]);
    }
    plain.Update();
    for (auto _ : state) {
        for (int tick = 0; tick < 20; ++tick) {
            Request(
                world.mActiveUnits, fixture.mWaiting,
                [&](VHComplexUnit* u) { world.ActivateUnit(u); },
                [&](VHComplexUnit* u) { world.DeactivateUnit(u); });
            world.UpdateActiveUnits();
            Request(
                plain.mActive, plainWaiting,
                [&](VHComplexUnit* u) {
                    u->Reference();
                    plain.mToActivate.push_back(u);
                },
                [&](VHComplexUnit* u) {
                    u->Reference();
                    plain.mToDeactivate.push_back(u);
                });
            plain.Update();
        }
        if (world.mActiveUnits != plain.mActive)
            state.SkipWithError("the active orders differ");
    }
    plain.Clear();
}
BENCHMARK(BM_SameActiveOrder)->Iterations(3);

// A world on a map of the terrain fixture with units of one land class; the units in mUnits are
// freed with it.
struct MapWorld
{
    explicit MapWorld(long side)
    {
        VHComplexUnit::SetPoolSize(500, 40);
        mWorld.SetMap(VHMapTest::MakeMap(side, side, 2).release());
        gWorld = &mWorld;
        mClass = MakeClass();
    }
    ~MapWorld()
    {
        mWorld.RemoveAllUnits();
        mWorld.RebuildActiveUnits();
        FreeUnits(mUnits);
        mClass->Dereference();
        gWorld = nullptr;
    }

    VHMapTest::TerrainDatabase mTerrain;
    VHWorld mWorld;
    VHUnitClass* mClass = nullptr;
    std::vector<VHComplexUnit*> mUnits;
};

// 5,000 units on 20 columns of 25 rows step one tile east or west every tick, each through
// MoveTo with the map update and its re-sort.
void BM_MoveToAndResort(benchmark::State& state)
{
    MapWorld fixture(64);
    VHWorld& world = fixture.mWorld;
    std::vector<VHComplexUnit*>& units = fixture.mUnits;
    units = MakeUnits(fixture.mClass, 5000);
    const long x0 = 60;
    const long y0 = 60;
    for (size_t i = 0; i < units.size(); ++i) {
        const long x = x0 + static_cast<long>(i % 20);
        const long y = y0 + static_cast<long>((i / 20) % 25);
        units[i]->MoveTo(x, y, false);
        world.AddUnitEntry(units[i], nullptr);
    }
    world.FlushQueuedPlacements();
    long tick = 0;
    for (auto _ : state) {
        const long step = (tick / 5) % 2 == 0 ? 1 : -1;
        for (VHComplexUnit* const unit : units)
            unit->MoveTo(static_cast<long>(unit->mTileX) + step, static_cast<long>(unit->mTileY),
                         true);
        ++tick;
    }
    state.counters["units"] = static_cast<double>(units.size());
}
BENCHMARK(BM_MoveToAndResort)->Unit(benchmark::kMillisecond);

// A game start's placement: 1,000 or 10,000 units queued at scattered tiles of a 256-tile-wide map
// (every one placed from the head of the list, as a start and a load place them) and placed by
// one flush. Making and freeing the units is not timed. With `index` 0 the places come from the
// list's walks alone.
void BM_PlaceQueuedUnits(benchmark::State& state)
{
    MapWorld fixture(128);
    VHWorld& world = fixture.mWorld;
    VHUnitClass* const unitClass = fixture.mClass;
    const size_t count = static_cast<size_t>(state.range(0));
    const long side = static_cast<long>(world.GetMap()->mGridSize);
    uint64_t seed = 0x2545F4914F6CDD1Dull;
    RTSUnitColumns::sAnswer = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<VHComplexUnit*> units = MakeUnits(unitClass, count);
        for (VHComplexUnit* const unit : units) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            const long x = static_cast<long>((seed >> 33) % static_cast<uint64_t>(side));
            const long y = static_cast<long>((seed >> 13) % static_cast<uint64_t>(side));
            unit->MoveTo(x, y, false);
            world.AddUnitEntry(unit, nullptr);
        }
        state.ResumeTiming();
        world.FlushQueuedPlacements();
        state.PauseTiming();
        benchmark::DoNotOptimize(world.GetFirstSortedUnit());
        for (VHComplexUnit* const unit : units) {
            unitClass->RemoveFromRegion(unit);
            unitClass->RemoveFromTile(unit);
        }
        FreeUnits(units);
        state.ResumeTiming();
    }
    state.counters["per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    RTSUnitColumns::sAnswer = true;
}
BENCHMARK(BM_PlaceQueuedUnits)
    ->ArgNames({"units", "index"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
