// The build site search against one plain pass over the same map, in the same run. The map is
// 256 x 256 ASCII tiles of land with a tree on every other tile of every other row, so that no
// block of two tiles is free; a second map is the same with a free square 50 tiles from home. The
// plain pass reads every tile's unit list once (whether something stands there); the searches are
// the worst cases of each kind, where every ring or list is walked to its end. The wonder search
// should stay within 25 times the plain pass. The building-count check and the regrouping of the
// resource centres run with 500 nature objects and 300 units of the player.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceCenter.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHTile.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr size_t kSide = 256;
constexpr long kWonder = 700;
constexpr long kMine = 300;

Rows Crowded(bool freeAtRing50)
{
    Rows rows(kSide, std::string(kSide, ' '));
    for (size_t r = 0; r < kSide; r += 2) {
        for (size_t c = 0; c < kSide; c += 2)
            rows[r][c] = 'T';
    }
    if (freeAtRing50) {
        for (size_t r = 110; r < 140; ++r) {
            for (size_t c = 178; c < 208; ++c)
                rows[r][c] = ' ';
        }
    }
    return rows;
}

// A world, its analysis and a computer player at home in the middle of the map.
struct Scene
{
    explicit Scene(bool freeAtRing50)
        : mWorld(VHAIPathTest::Land(kSide, kSide), Crowded(freeAtRing50)), mAnalysis(mWorld)
    {
        mClasses.Unit(32, 6, true, false);
        mClasses.Unit(108, 4, false, true);
        // A wonder: its technology is of the wonder kind.
        mTree.Add(0, mClasses.Building(kWonder, 4), 4);
        mClasses.Building(52, 2);
        mClasses.Building(36, 2);
        mClasses.Building(34, 3);
        VHUnitClass* const mine = mClasses.Unit(kMine, 1, false, false);
        mine->mResourceType = 5;
        mPlayer = AddComputerPlayer(mWorld);
        mTree.GiveTo(mPlayer, 0);
        mPlayer->mSaveVisMap = false;
        mPlayer->mTuning.mDropOffDistance = 8;
        mBuild = BuildManagerOf(mPlayer);
        mBuild->mTownCenter = mWorld.Tile(128, 128);
        mPlayer->GetCivilizationManager()->GetWallManager()->mGateTile = U2DPoint<long>(5, 5);
    }

    Tree mTree{1};
    PathWorld mWorld;
    VHAIAnalysisTest::Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPBuildManager* mBuild = nullptr;
};

void BM_PlainPassOverTheMap(benchmark::State& state)
{
    Scene scene(false);
    const VHMap& map = scene.mWorld.Map();
    const long grid = static_cast<long>(map.mGridSize);
    for (auto _ : state) {
        long blocked = 0;
        for (long x = 0; x < grid; ++x) {
            for (long y = 0; y < grid; ++y) {
                const VHTile* const tile = map.GetTileAtLocation(x, y);
                blocked += tile != nullptr && tile->mUnitList != nullptr ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(blocked);
    }
}
BENCHMARK(BM_PlainPassOverTheMap)->Unit(benchmark::kMillisecond);

void BM_FindWonderSite(benchmark::State& state)
{
    Scene scene(state.range(0) != 0);
    U2DPoint<long> site;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.mBuild->FindSite(kWonder, site));
}
// 0: no free site; 1: a free site at ring 50.
BENCHMARK(BM_FindWonderSite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FindGranarySite(benchmark::State& state)
{
    Scene scene(state.range(0) != 0);
    scene.mWorld.PlaceSimple(kMine, 0, 128, 130);
    scene.mPlayer->Regroup();
    U2DPoint<long> site;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.mBuild->FindGranarySite(site));
}
BENCHMARK(BM_FindGranarySite)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FindProductionSite(benchmark::State& state)
{
    Scene scene(false);
    for (long k = 0; k < 20; ++k)
        scene.mWorld.PlaceSimple(kMine, 0, 20 + 10 * k, 128);
    scene.mPlayer->Regroup();
    for (VHCPResourceCenter* const center : scene.mPlayer->mResourceCenters)
        center->SetActive(true, 0);
    U2DPoint<long> site;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.mBuild->FindProductionSite(34, site));
}
BENCHMARK(BM_FindProductionSite)->Unit(benchmark::kMillisecond);

// 500 nature objects and 300 units of the player.
struct Economy : Scene
{
    Economy() : Scene(false)
    {
        for (long k = 0; k < 500; ++k)
            mWorld.PlaceSimple(kMine, 0, 1 + (k % 25) * 10, 1 + (k / 25) * 12);
        for (long k = 0; k < 300; ++k)
            mWorld.PlaceFor(mPlayer, 32, 1 + (k % 100) * 2, 101 + (k / 100) * 2);
        VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
        civilization->mCountsEnabled = true;
        mPlayer->mCanBuildRepair = true;
    }
};

void BM_CheckBuildingCounts(benchmark::State& state)
{
    Economy economy;
    VHCPCivilizationManager* const civilization = economy.mPlayer->GetCivilizationManager();
    for (auto _ : state)
        civilization->CheckBuildingCounts();
}
BENCHMARK(BM_CheckBuildingCounts)->Unit(benchmark::kMicrosecond);

void BM_Regroup(benchmark::State& state)
{
    Economy economy;
    for (auto _ : state) {
        economy.mPlayer->Regroup();
        state.PauseTiming();
        for (VHCPResourceCenter* const center : economy.mPlayer->mResourceCenters)
            delete center;
        economy.mPlayer->mResourceCenters.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Regroup)->Unit(benchmark::kMillisecond);

} // namespace
