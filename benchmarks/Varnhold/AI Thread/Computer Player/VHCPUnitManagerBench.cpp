// The unit manager's counting of the player's units and orders by class (GatherUnits, run on
// every turn) against a plain loop over the same units counting them by class, in the same run:
// 600 units of 10 classes and 50 orders. GatherUnits should stay within 3 times the plain loop.
// Also the registration of 300 land buildings of one class, each put in by its distance from the
// town centre.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUnitClass.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kFirstClass = 520;
constexpr long kClasses = 10;
constexpr long kUnits = 600;
constexpr long kOrders = 50;

// A computer player on open land with its units in rows, and its orders of classes of their own.
struct Scene
{
    Scene() : mWorld(Rows(60, std::string(60, '.'))), mAnalysis(mWorld)
    {
        for (long k = 0; k < kClasses + kOrders; ++k)
            mClasses.Unit(kFirstClass + k, 5, true, false)->mTransportSize = 1;
        mPlayer = AddComputerPlayer(mWorld);
        for (long k = 0; k < kUnits; ++k)
            mWorld.PlaceFor(mPlayer, kFirstClass + k % kClasses, 1 + k % 50, 1 + k / 50)
                ->mIsComplete = true;
        for (long k = 0; k < kOrders; ++k)
            Units()->RequestUnits(kFirstClass + kClasses + k, 1 + k % 3, 0, 0);
    }
    VHCPUnitManager* Units() const { return mPlayer->GetCivilizationManager()->GetUnitManager(); }

    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

void BM_PlainCountByClass(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        std::map<long, long> counts;
        for (VHComplexUnit* unit = scene.mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
             unit = scene.mPlayer->GetNextComplexUnit(unit))
            ++counts[static_cast<long>(unit->mUnitClass->mUnitType)];
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_PlainCountByClass)->Unit(benchmark::kMicrosecond);

void BM_GatherUnits(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        VHCPUMGatherUnitsScreenBase screen(true, true, false);
        scene.Units()->GatherUnits(screen);
        benchmark::DoNotOptimize(screen.mExisting);
        benchmark::DoNotOptimize(screen.mRequested);
    }
}
BENCHMARK(BM_GatherUnits)->Unit(benchmark::kMicrosecond);

void BM_RegisterLandBuildings(benchmark::State& state)
{
    constexpr long kBarracks = kFirstClass + kClasses + kOrders;
    PathWorld world(Rows(60, std::string(60, '.')));
    ExtraClasses classes;
    classes.Building(kBarracks, 1);
    VHComputerPlayer* const player = AddComputerPlayer(world);
    VHCPUnitManager* const units = player->GetCivilizationManager()->GetUnitManager();
    std::vector<VHComplexUnit*> buildings;
    for (long k = 0; k < 300; ++k)
        buildings.push_back(world.PlaceFor(player, kBarracks, 1 + (k * 7) % 50, 1 + k / 50));
    player->GetCivilizationManager()->GetBuildManager()->mTownCenter = world.Tile(25, 3);
    for (auto _ : state) {
        units->ReleaseUnits();
        for (VHComplexUnit* const building : buildings)
            units->UnitAdded(building);
        benchmark::DoNotOptimize(units->GetCount(kBarracks));
    }
}
BENCHMARK(BM_RegisterLandBuildings)->Unit(benchmark::kMicrosecond);

} // namespace
