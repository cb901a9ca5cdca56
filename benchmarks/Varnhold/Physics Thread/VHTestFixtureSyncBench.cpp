// A tick of a 2,000-unit game with the test fixture's sync log on (flags 0x7F, one flushed line a
// tick) against the same tick without the fixture, in the same run: the fixture must not skew the
// games the tests play. Every unit of the world is on the active list: pairs of enemy soldiers
// walk up to each other and fight on (no one falls), the others walk to and fro. The counters
// show that they do: the active units, the hit points lost and the walkers' turns per tick. The
// logged run also reports its sync line's time and the ratio of its ticks to the same ticks
// without the line. And the tick alone at 500 to 10,000 units, per unit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "RTSUnitColumns.h"
#include "VHComplexUnit.h"
#include "VHPhysics.h"
#include "VHBenchGameWorld.h"
#include "VHTestFixture.h"
#include "VHWorld.h"

namespace {

constexpr long kSide = 128;
constexpr long kUnits = 2000;
constexpr long kLargeSide = 160;

// A simulation without a thread whose fixture tick is the one given (none: nothing). Its game
// does not end: the world's players have no town to lose, and an ended game ticks no units.
class BenchPhysics : public VHPhysics
{
public:
    BenchPhysics() : VHPhysics(nullptr, nullptr, false) {}
    void IdleWait() override {}
    void EndGame(bool) override {}
    // The fixture's part of the tick is timed on its own, so that the ratio of a logged tick to
    // the same tick without the log comes from the same ticks, whatever the machine's load does
    // between the two runs.
    void TestFixtureTick() override
    {
        if (mFixture == nullptr)
            return;
        const auto start = std::chrono::steady_clock::now();
        mFixture->Tick(*this, false, 0);
        mFixtureSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // One executed tick of a long turn.
    void RunTick()
    {
        mTicksLeftInTurn = 1000;
        Tick();
        ++mTicksExecuted;
    }
    VHTestFixture* mFixture = nullptr;
    double mFixtureSeconds = 0.0;
};

// What the units have lost, and how often the walkers have reached an end of their way.
struct Tally
{
    int64_t mHitPoints = 0;
    long mTurns = 0;
};

Tally TallyOf(const VHBenchGameWorld& world)
{
    Tally tally;
    for (const VHComplexUnit* const unit : world.mUnits)
        tally.mHitPoints += unit->mHitPoints;
    tally.mTurns = world.mWalkerTurns;
    return tally;
}

void BM_TickOfA2000UnitGame(benchmark::State& state)
{
    const std::unique_ptr<VHBenchGameWorld> held = VHBenchGameWorld::Make({kSide, kUnits, 1, true});
    VHBenchGameWorld& world = *held;
    const bool logged = state.range(0) != 0;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vh-sync-bench-" + std::to_string(::getpid()) + ".log"))
                                 .string();
    const std::map<std::string, std::string> switches = {{"VH_TEST_SYNC", path},
                                                         {"VH_TEST_SYNC_FLAGS", "7F"}};
    VHTestFixture fixture([&switches](const char* name) -> const char* {
        const auto it = switches.find(name);
        return it != switches.end() ? it->second.c_str() : nullptr;
    });
    BenchPhysics physics;
    if (logged)
        physics.mFixture = &fixture;
    const Tally before = TallyOf(world);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        physics.RunTick();
        world.AfterTick();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Tally after = TallyOf(world);
    const double ticks = static_cast<double>(state.iterations());
    if (logged) {
        state.counters["sync_line_us"] = physics.mFixtureSeconds * 1e6 / ticks;
        // A logged tick against the same tick without its line.
        state.counters["ratio"] = seconds / (seconds - physics.mFixtureSeconds);
    }
    state.counters["active"] =
        static_cast<double>(gWorld != nullptr ? gWorld->mActiveUnits.size() : 0);
    state.counters["damage_per_tick"] =
        static_cast<double>(before.mHitPoints - after.mHitPoints) / ticks;
    state.counters["walker_turns_per_tick"] =
        static_cast<double>(after.mTurns - before.mTurns) / ticks;
    state.SetItemsProcessed(state.iterations() * kUnits);
    std::filesystem::remove(path);
}
BENCHMARK(BM_TickOfA2000UnitGame)->ArgName("sync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same game's tick without the fixture at 500 to 10,000 units on one larger map (it holds
// them all), so that the units stand denser as they grow: `per_unit` is the time per unit and
// tick, which the counts compare with each other in one run. With `index` 0 the x-sorted list's places come from its
// walks alone, the baseline of the column index (the game is the same either way).
void BM_TickPerUnit(benchmark::State& state)
{
    const std::unique_ptr<VHBenchGameWorld> held =
        VHBenchGameWorld::Make({kLargeSide, static_cast<long>(state.range(0)), 1, true});
    VHBenchGameWorld& world = *held;
    const long units = static_cast<long>(world.mUnits.size());
    BenchPhysics physics;
    RTSUnitColumns::sAnswer = state.range(1) != 0;
    for (auto _ : state) {
        physics.RunTick();
        world.AfterTick();
    }
    RTSUnitColumns::sAnswer = true;
    state.counters["active"] =
        static_cast<double>(gWorld != nullptr ? gWorld->mActiveUnits.size() : 0);
    state.counters["per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(units),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * units);
}
BENCHMARK(BM_TickPerUnit)
    ->ArgNames({"units", "index"})
    ->ArgsProduct({{500, 2000, 5000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
