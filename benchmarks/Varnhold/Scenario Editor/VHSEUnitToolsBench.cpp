// The editor's unit tools, reported without a goal: placing 500 soldiers from their ghosts in one
// queued run of the place tool against the model's CreateUnitAt for the same 500 tiles in a plain
// loop, and a Shift+Delete of 2,000 selected soldiers against killing the same units in a plain
// loop, in the same run. The place run reports the media uses its queued records took (500) and
// those left taken after the run (none: each record gives its use back). The bulldozer's run over
// 50 footprints covering 2,000 units is set against sorting the gathered unit ids.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "TSCriticalSection.h"
#include "VHDbDataRoot.h"
#include "VHGhostUnit.h"
#include "VHOrderTestSupport.h"
#include "VHSEADeleteUnit.h"
#include "VHSEAPaint.h"
#include "VHSEAPlaceUnit.h"
#include "VHSESelection.h"
#include "VHSETestServices.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

using VHOrderTest::OrderWorld;

constexpr long kPlaced = 500;
constexpr long kDeleted = 2000;

// A world on a grid of 128 x 128 tiles, whose diamond (the tiles whose coordinates add up to 63
// to 191 and differ by less than 64) holds the 500 placed soldiers two tiles apart and the 2,000
// deleted ones side by side.
struct ToolWorld
{
    ToolWorld() : mWorld(64) {}
    ~ToolWorld()
    {
        mSelection.ClearSelection();
        gWorld->ClearGhostUnits();
        RemoveUnits();
    }

    // The test coordinates of the i-th unit of a block of the given width, `step` tiles apart,
    // from (20, 20) (the tile (40, 40), inside the map's diamond).
    static long X(long i, long width, long step = 2) { return 20 + step * (i % width); }
    static long Y(long i, long width, long step = 2) { return 20 + step * (i / width); }

    // One legal ghost of the soldier for player 1 at each of the 500 tiles.
    void AddGhosts()
    {
        const TSCriticalSectionLock hold(*gWorld->mGhostLock);
        for (long i = 0; i < kPlaced; ++i) {
            VHGhostUnit* const ghost =
                new VHGhostUnit(VHDbDataRoot::kFixtureSoldier, mWorld.Player(1), true);
            ghost->mTileX = OrderWorld::Tile(X(i, 25));
            ghost->mTileY = OrderWorld::Tile(Y(i, 25));
            ghost->mTransformation.SetPosition(
                GE3DPoint(mWorld.At(static_cast<float>(X(i, 25)) + 0.5f),
                          mWorld.At(static_cast<float>(Y(i, 25)) + 0.5f), 0.0f));
            ghost->mCanPlace = true;
            gWorld->AddGhostUnit(ghost);
        }
    }
    // Player 1's living units.
    std::vector<VHUnit*> Units() const
    {
        std::vector<VHUnit*> units;
        for (RTSUnit* unit = mWorld.Player(1)->GetFirstUnit(); unit != nullptr;
             unit = unit->mNextInPlayer)
            if (!unit->mQueuedForDelete)
                units.push_back(static_cast<VHUnit*>(unit));
        return units;
    }
    // Kills the units as the delete tool does, without the tool.
    static void Kill(const std::vector<VHUnit*>& units)
    {
        for (VHUnit* const unit : units) {
            unit->Kill(false, false, false);
            if (unit->mPlayer != nullptr)
                unit->mPlayer->KillUnit(unit, false);
        }
    }
    // Every unit of player 1 leaves the world.
    void RemoveUnits()
    {
        Kill(Units());
        mWorld.Player(1)->RemoveKilledUnits();
    }
    // 2,000 soldiers in a block 50 wide, one to a tile (tiles 40 to 89 across, 40 to 79 down).
    std::vector<VHComplexUnit*> MakeSoldiers()
    {
        std::vector<VHComplexUnit*> soldiers;
        for (long i = 0; i < kDeleted; ++i)
            soldiers.push_back(
                mWorld.Unit(VHDbDataRoot::kFixtureSoldier, 1, X(i, 50, 1), Y(i, 50, 1)));
        return soldiers;
    }
    // The same soldiers, selected in the editor.
    void SelectSoldiers()
    {
        for (VHComplexUnit* const soldier : MakeSoldiers())
            mSelection.SelectUnit(soldier);
    }

    VHSETest::RecordingServices mServices;
    OrderWorld mWorld;
    VHSESelection mSelection;
};

void BM_PlaceFiveHundredFromGhosts(benchmark::State& state)
{
    ToolWorld world;
    world.AddGhosts();
    long taken = 0;
    long leftTaken = 0;
    for (auto _ : state) {
        VHSEAPlaceUnit* const tool = new VHSEAPlaceUnit(&world.mSelection);
        tool->Place(1, nullptr);
        taken += tool->GetMediaUses();
        world.mServices.RunAndReleaseActions();
        leftTaken += tool->GetMediaUses();
        tool->Dereference();
        state.PauseTiming();
        if (world.Units().size() != static_cast<size_t>(kPlaced))
            state.SkipWithError("the place tool did not make 500 units");
        world.RemoveUnits();
        state.ResumeTiming();
    }
    // Per run: the uses the queued records took (one each) and the uses left after the run.
    state.counters["media uses taken"] =
        benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kAvgIterations);
    state.counters["media uses left"] =
        benchmark::Counter(static_cast<double>(leftTaken), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlaceFiveHundredFromGhosts)->Unit(benchmark::kMillisecond);

void BM_CreateUnitAtLoop(benchmark::State& state)
{
    ToolWorld world;
    VHUnitClass* const soldier = VHGetUnitClass(VHDbDataRoot::kFixtureSoldier);
    for (auto _ : state) {
        for (long i = 0; i < kPlaced; ++i) {
            GETransformation placement;
            placement.SetPosition(
                GE3DPoint(OrderWorld::At(static_cast<float>(ToolWorld::X(i, 25)) + 0.5f),
                          OrderWorld::At(static_cast<float>(ToolWorld::Y(i, 25)) + 0.5f), 0.0f));
            soldier->CreateUnitAt(placement, 1, false, nullptr);
            world.mWorld.Player(1)->AddPendingUnits(false, true);
        }
        state.PauseTiming();
        world.RemoveUnits();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateUnitAtLoop)->Unit(benchmark::kMillisecond);

void BM_ShiftDeleteTwoThousand(benchmark::State& state)
{
    ToolWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        world.SelectSoldiers();
        state.ResumeTiming();
        VHSEADeleteUnit* const remove = new VHSEADeleteUnit(&world.mSelection, 1, true);
        remove->Post();
        remove->Dereference();
        world.mServices.RunAndReleaseActions();
        state.PauseTiming();
        if (!world.Units().empty())
            state.SkipWithError("Shift+Delete left units");
        world.mWorld.Player(1)->RemoveKilledUnits();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShiftDeleteTwoThousand)->Unit(benchmark::kMillisecond);

void BM_KillTwoThousandLoop(benchmark::State& state)
{
    ToolWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        world.SelectSoldiers();
        const std::vector<VHUnit*> units = world.Units();
        world.mSelection.ClearSelection();
        state.ResumeTiming();
        ToolWorld::Kill(units);
        state.PauseTiming();
        world.mWorld.Player(1)->RemoveKilledUnits();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KillTwoThousandLoop)->Unit(benchmark::kMillisecond);

// The bulldozer over 50 footprints of 10 x 4 tiles that cover the 2,000 soldiers' block, against
// sorting the ids of the units it gathers.
void BM_BulldozeFiftyFootprints(benchmark::State& state)
{
    ToolWorld world;
    long removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.MakeSoldiers();
        VHSEAPaintMoutains* const bulldozer = new VHSEAPaintMoutains(gWorld->GetMap());
        for (long i = 0; i < 50; ++i) {
            const long x = OrderWorld::Tile(20 + 10 * (i % 5));
            const long y = OrderWorld::Tile(20 + 4 * (i / 5));
            bulldozer->SetArea(x, y + 3, x + 9, y);
        }
        state.ResumeTiming();
        bulldozer->Virtual4();
        state.PauseTiming();
        bulldozer->Dereference();
        removed += kDeleted - static_cast<long>(world.Units().size());
        world.RemoveUnits();
        state.ResumeTiming();
    }
    state.counters["removed"] =
        benchmark::Counter(static_cast<double>(removed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BulldozeFiftyFootprints)->Unit(benchmark::kMillisecond);

void BM_SortGatheredUnitIDs(benchmark::State& state)
{
    ToolWorld world;
    std::vector<uint64_t> gathered;
    for (const VHComplexUnit* const soldier : world.MakeSoldiers())
        gathered.push_back(soldier->mUnitID);
    // The tiles' order, the order the bulldozer meets the units in: rows from the top.
    std::reverse(gathered.begin(), gathered.end());
    std::vector<uint64_t> ids;
    for (auto _ : state) {
        ids = gathered;
        std::sort(ids.begin(), ids.end());
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_SortGatheredUnitIDs)->Unit(benchmark::kMicrosecond);

} // namespace
