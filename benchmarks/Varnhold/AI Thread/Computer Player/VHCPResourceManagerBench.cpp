// The resource manager's reading of the map's resources (RefreshResources, run at every
// assignment pass) over 20,000 units of nature against a plain loop over the same units reading
// each one's class and tile, in the same run. RefreshResources should stay within 3 times the
// plain loop.
#include <benchmark/benchmark.h>

#include <string>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceManager.h"
#include "VHComputerPlayer.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kFishClass = 521;
constexpr long kSide = 150;
constexpr long kUnits = 20000;

// A computer player at home on open land whose nature holds 20,000 fish, one a tile.
struct Scene
{
    Scene() : mWorld(Rows(kSide, std::string(kSide, '.'))), mAnalysis(mWorld)
    {
        VHUnitClass* const fish = mClasses.Unit(kFishClass, 1, false, true);
        fish->mFamily = 18;
        fish->mResourceType = 2;
        mPlayer = AddComputerPlayer(mWorld);
        BuildManagerOf(mPlayer)->mTownCenter = mWorld.Tile(2, 2);
        for (long k = 0; k < kUnits; ++k)
            mWorld.PlaceSimple(kFishClass, 0, k % kSide, k / kSide)->mResourceAmount = 10;
    }
    VHCPResourceManager* Resources() const
    {
        return mPlayer->GetCivilizationManager()->GetResourceManager();
    }

    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

void BM_PlainNatureClassAndTile(benchmark::State& state)
{
    Scene scene;
    const VHPlayer* const nature = gWorld->GetPlayer(0);
    for (auto _ : state) {
        int64_t sum = 0;
        for (RTSUnit* unit = nature->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            const VHUnit* const resource = dynamic_cast<const VHUnit*>(unit);
            if (resource != nullptr && resource->mUnitClass != nullptr)
                sum += resource->mUnitClass->mFamily + resource->mTileX + resource->mTileY;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainNatureClassAndTile)->Unit(benchmark::kMicrosecond);

void BM_RefreshResources(benchmark::State& state)
{
    Scene scene;
    VHCPResourceManager* const resources = scene.Resources();
    for (auto _ : state) {
        resources->RefreshResources();
        benchmark::DoNotOptimize(resources->mFish.data());
    }
    state.counters["fish"] = static_cast<double>(resources->mFish.size());
}
BENCHMARK(BM_RefreshResources)->Unit(benchmark::kMicrosecond);

} // namespace
