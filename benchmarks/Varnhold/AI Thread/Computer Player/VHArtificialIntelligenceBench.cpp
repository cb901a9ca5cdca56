// One computer-player turn against one simulation tick without computer players, in the same run:
// a 256 x 256 map with 2,000 fighting units of players 1 and 2, and 2, 7 or 15 computer players of
// 20 soldiers and a town centre each, at war with both. A tick is the simulation's unit update; a
// turn is the driver's update of a tick in which a computer player has its turn (each iteration
// moves the game clock on by a second, so that every iteration gives a turn). The turn's share of
// the tick is the ratio of the two times.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "VHArtificialIntelligence.h"
#include "VHBenchGameWorld.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHPhysics.h"

namespace {

constexpr long kSide = 256;
constexpr long kUnits = 2000;
constexpr long kSoldiersEach = 20;
constexpr int64_t kWar = 2;

class BenchPhysics : public VHPhysics
{
public:
    BenchPhysics() : VHPhysics(nullptr, nullptr, false) {}
    void IdleWait() override {}
};

std::unique_ptr<VHBenchGameWorld> MakeWorld()
{
    return VHBenchGameWorld::Make({kSide, kUnits, 5, true});
}

VHComplexUnit* MakeUnit(VHBenchGameWorld& world, VHPlayer* player, long type, float x, float y)
{
    GETransformation placement;
    placement.SetPosition(GE3DPoint(x, y, 0.0f));
    VHComplexUnit* const unit =
        VHComplexUnit::Create(VHUnitTest::FixtureClasses::Get(type), placement, player, 1);
    unit->mHitPoints = unit->GetMaxHitPoints();
    player->AddUnit(unit, false);
    unit->Release();
    world.mWorld.mWorld.AddUnitEntry(unit, nullptr);
    world.mWorld.mWorld.FlushQueuedPlacements();
    return unit;
}

// Computer players in slots 3 up, each with its soldiers in a row of its own near the map's
// middle and a town centre.
void AddComputerPlayers(VHBenchGameWorld& world, long count)
{
    VHWorld& game = world.mWorld.mWorld;
    for (long k = 0; k < count; ++k) {
        const unsigned long slot = static_cast<unsigned long>(3 + k);
        VHComputerPlayer* const player = new VHComputerPlayer(UWideString("cp"), slot);
        game.SetPlayer(static_cast<long>(slot), player);
        for (long other = 1; other <= 2; ++other) {
            player->mDiplomaticStance[other] = kWar;
            game.GetPlayer(other)->mDiplomaticStance[slot] = kWar;
        }
        const float row = static_cast<float>(kSide / 2 - count + 2 * k) + 0.5f;
        for (long i = 0; i < kSoldiersEach; ++i)
            MakeUnit(world, player, VHDbDataRoot::kFixtureSoldier,
                     static_cast<float>(kSide / 2 + i) + 0.5f, row);
        MakeUnit(world, player, VHDbDataRoot::kFixtureTownCentre,
                 static_cast<float>(kSide / 2) - 4.5f, row);
    }
    game.SetNumPlayers(static_cast<unsigned long>(3 + count));
    gArtificialIntelligence.CollectComputerPlayers();
}

void BM_TickWithoutComputerPlayers(benchmark::State& state)
{
    const std::unique_ptr<VHBenchGameWorld> world = MakeWorld();
    BenchPhysics physics;
    for (auto _ : state) {
        physics.UpdateUnits();
        world->AfterTick();
    }
}
BENCHMARK(BM_TickWithoutComputerPlayers)->Unit(benchmark::kMicrosecond);

void BM_ComputerPlayerTurn(benchmark::State& state)
{
    const std::unique_ptr<VHBenchGameWorld> world = MakeWorld();
    AddComputerPlayers(*world, static_cast<long>(state.range(0)));
    // Every player's first turn (its set-up) is taken before the measure.
    for (long k = 0; k < state.range(0); ++k) {
        world->mSimulation.mTime += 1000;
        gArtificialIntelligence.Update();
    }
    for (auto _ : state) {
        world->mSimulation.mTime += 1000;
        gArtificialIntelligence.Update();
    }
    gArtificialIntelligence.mComputerPlayers.clear();
}
BENCHMARK(BM_ComputerPlayerTurn)->Arg(2)->Arg(7)->Arg(15)->Unit(benchmark::kMicrosecond);

} // namespace
