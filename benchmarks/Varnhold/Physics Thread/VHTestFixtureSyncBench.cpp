// A tick of a 2,000-unit game with the test fixture's sync log on (flags 0x7F, one flushed line a
// tick) against the same tick without the fixture, in the same run: the fixture must not skew the
// games the tests play. The units of this world stand idle, so the tick without the log does next
// to nothing and the difference is the log's own cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "VHComplexUnit.h"
#include "VHPhysics.h"
#include "VHTestFixture.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;

constexpr long kSide = 128;
constexpr long kUnits = 2000;

// A simulation without a thread whose fixture tick is the one given (none: nothing).
class BenchPhysics : public VHPhysics
{
public:
    BenchPhysics() : VHPhysics(nullptr, nullptr, false) {}
    void IdleWait() override {}
    void TestFixtureTick() override
    {
        if (mFixture != nullptr)
            mFixture->Tick(*this, false, 0);
    }
    // One executed tick of a long turn.
    void RunTick()
    {
        mTicksLeftInTurn = 1000;
        Tick();
        ++mTicksExecuted;
    }
    VHTestFixture* mFixture = nullptr;
};

class GameWorld
{
public:
    GameWorld() : mWorld(kSide)
    {
        for (long i = 0; i < kUnits; ++i) {
            const float x = static_cast<float>(i % kSide) + 0.5f;
            const float y = static_cast<float>((i / kSide) * 7 % kSide) + 0.5f;
            mWorld.Make(VHDbDataRoot::kFixtureSwordsman, 1 + i % 2, x, y);
        }
    }

    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
};

GameWorld& SharedWorld()
{
    static GameWorld* world = new GameWorld();
    return *world;
}

void BM_TickOfA2000UnitGame(benchmark::State& state)
{
    SharedWorld();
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
    for (auto _ : state)
        physics.RunTick();
    state.SetItemsProcessed(state.iterations() * kUnits);
    std::filesystem::remove(path);
}
BENCHMARK(BM_TickOfA2000UnitGame)->ArgName("sync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
