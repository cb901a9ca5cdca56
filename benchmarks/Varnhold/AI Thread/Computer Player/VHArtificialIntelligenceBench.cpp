// One computer-player turn against one simulation tick without computer players, in the same run,
// on a 256 x 256 map: player 1 has 2,000 soldiers on the world's active list and a town centre;
// 2, 7 or 15 computer players (slots 2 up) have 20 soldiers and a town centre each, at war with
// player 1. A tick is the simulation's unit update of the world without computer players; a turn
// is the driver's update of a tick in which a computer player has its turn (each iteration moves
// the game clock on by a second, so that every iteration gives one turn). The turn's share of a
// tick is the ratio of the two times.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "VHArtificialIntelligence.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHPhysics.h"
#include "VHSmallTables.h"
#include "VHUnitTestSupport.h"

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

VHComplexUnit* MakeUnit(VHWorld& world, VHPlayer* player, long type, float x, float y)
{
    GETransformation placement;
    placement.SetPosition(GE3DPoint(x, y, 0.0f));
    VHComplexUnit* const unit =
        VHComplexUnit::Create(VHUnitTest::FixtureClasses::Get(type), placement, player, 1);
    unit->mHitPoints = unit->GetMaxHitPoints();
    player->AddUnit(unit, false);
    unit->Release();
    world.AddUnitEntry(unit, nullptr);
    world.FlushQueuedPlacements();
    return unit;
}

void SetRow(unsigned long row, int32_t i1, int32_t i2, float f)
{
    gCPBehaviors[row].mIntValue1 = i1;
    gCPBehaviors[row].mIntValue2 = i2;
    gCPBehaviors[row].mFloatValue = f;
}

// The behaviour rows of a game (those of the generated data root that the turn reads): attacks
// every one to two minutes (scaled by the difficulty's percentages), enabling every 2 s, four jobs at once, half the population citizens
// and 30 % soldiers.
void SetGameRows()
{
    SetRow(1, 1, 2, 0.0f);
    SetRow(2, 80, 120, 0.0f);
    SetRow(3, 7, 0, 0.5f);
    SetRow(6, 1, 2, 0.0f);
    SetRow(7, 150, 50, 0.0f);
    SetRow(19, 0, 2, 0.0f);
    SetRow(43, 0, 0, 0.3f);
    SetRow(64, 10, 0, 0.0f);
    SetRow(65, 5, 0, 0.0f);
    SetRow(66, 3, 0, 0.0f);
    SetRow(68, 0, 0, 2.0f);
    SetRow(92, 0, 0, 1.0f);
    SetRow(93, 0, 0, 1.0f);
    SetRow(96, 100, 100, 0.0f);
    SetRow(97, 5, 4, 3.0f);
    SetRow(98, 100, 100, 100.0f);
}

// The benchmark's world: the fixture's classes, player 1's army and the computer players.
class Scene
{
public:
    explicit Scene(long computers) : mClasses(false, true, true, false, true), mWorld(kSide)
    {
        SetGameRows();
        VHWorld& world = mWorld.mWorld;
        VHPlayer* const enemy = world.GetPlayer(1);
        for (long i = 0; i < kUnits; ++i) {
            const float x = static_cast<float>(16 + (i % 200)) + 0.5f;
            const float y = static_cast<float>(16 + 2 * (i / 200)) + 0.5f;
            world.ActivateUnit(MakeUnit(world, enemy, VHDbDataRoot::kFixtureSoldier, x, y));
        }
        MakeUnit(world, enemy, VHDbDataRoot::kFixtureTownCentre, 10.5f, 10.5f);
        for (long k = 0; k < computers; ++k) {
            const unsigned long slot = static_cast<unsigned long>(2 + k);
            VHComputerPlayer* const player = new VHComputerPlayer(UWideString("cp"), slot);
            world.SetPlayer(static_cast<long>(slot), player);
            player->mDiplomaticStance[1] = kWar;
            enemy->mDiplomaticStance[slot] = kWar;
            const float row = static_cast<float>(80 + 8 * k) + 0.5f;
            for (long i = 0; i < kSoldiersEach; ++i)
                MakeUnit(world, player, VHDbDataRoot::kFixtureSoldier,
                         static_cast<float>(120 + i) + 0.5f, row);
            MakeUnit(world, player, VHDbDataRoot::kFixtureTownCentre, 110.5f, row);
        }
        world.SetNumPlayers(static_cast<unsigned long>(computers > 0 ? 2 + computers : 3));
        world.UpdateActiveUnits();
        gArtificialIntelligence.CollectComputerPlayers();
    }
    ~Scene() { gArtificialIntelligence.mComputerPlayers.clear(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::RecordingPresentation mPresentation;
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
};

void BM_TickWithoutComputerPlayers(benchmark::State& state)
{
    Scene scene(0);
    BenchPhysics physics;
    for (auto _ : state) {
        physics.UpdateUnits();
        scene.mSimulation.mTime += scene.mSimulation.mTickLength;
    }
}
BENCHMARK(BM_TickWithoutComputerPlayers)->Unit(benchmark::kMicrosecond);

void BM_ComputerPlayerTurn(benchmark::State& state)
{
    Scene scene(static_cast<long>(state.range(0)));
    // Every player's first turn (its set-up) is taken before the measure.
    for (long k = 0; k < state.range(0); ++k) {
        scene.mSimulation.mTime += 1000;
        gArtificialIntelligence.Update();
    }
    for (auto _ : state) {
        scene.mSimulation.mTime += 1000;
        gArtificialIntelligence.Update();
    }
}
BENCHMARK(BM_ComputerPlayerTurn)->Arg(2)->Arg(7)->Arg(15)->Unit(benchmark::kMicrosecond);

} // namespace
