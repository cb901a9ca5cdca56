// The resource manager's reading of the map's resources (RefreshResources, run at every
// assignment pass) over 20,000 units of nature against a plain loop over the same units reading
// each one's class and tile, in the same run. RefreshResources should stay within 3 times the
// plain loop.
// One assignment pass (AssignGatherers) of a player with 200 gatherers (160 idle citizens and 40
// idle fishing boats by one dock), 60 fish, 100 animals and 8 resource centres, with the fish
// sorted by the dock's distance once per pass against the form that sorts them at every search.
#include <benchmark/benchmark.h>

#include <deque>

#include <string>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUnitAction.h"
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

constexpr long kCitizenClass = 32;
constexpr long kDockClass = 36;
constexpr long kBoatClass = 108;
constexpr long kAnimalClass = 522;
constexpr long kPassSide = 100;
// Columns from this one on are water.
constexpr long kShore = 80;

// A computer player at home on land beside a sea, with 8 gold mines in resource centres, 100
// harmless animals on land, 60 fish in the sea by its dock, 160 idle citizens and 40 idle boats.
struct PassScene
{
    PassScene() : mWorld(Terrain(), Mines()), mAnalysis(mWorld)
    {
        VHUnitClass* const fish = mClasses.Unit(kFishClass, 1, false, true);
        fish->mFamily = 18;
        fish->mResourceType = 2;
        VHUnitClass* const animal = mClasses.Unit(kAnimalClass, 1, true, false);
        animal->mFamily = 17;
        animal->mResourceType = 2;
        mClasses.Citizen(kCitizenClass);
        mClasses.Unit(kBoatClass, 22, false, true);
        mClasses.Building(kDockClass, 1);
        mPlayer = AddComputerPlayer(mWorld);
        mPlayer->mSaveVisMap = false;
        mPlayer->mWorldVisible = true;
        mPlayer->mMaxGatherersPerResource = 1000;
        mPlayer->mTuning.mDropOffDistance = 8;
        BuildManagerOf(mPlayer)->mTownCenter = mWorld.Tile(2, 2);
        for (long k = 0; k < 8; ++k) {
            VHUnit* const mine = mWorld.UnitAt(10 + 8 * k, 10 + 8 * k);
            mine->mResourceType = 5;
            mine->mResourceAmount = 1000;
            VHCPResourceCenter* const center = new VHCPResourceCenter(mPlayer, mine);
            center->SetActive(true, 0);
            mPlayer->mResourceCenters.push_back(center);
        }
        mWorld.PlaceFor(mPlayer, kDockClass, kShore - 2, 50)->mIsComplete = true;
        for (long k = 0; k < 100; ++k)
            mWorld.PlaceFor(gWorld->GetPlayer(0), kAnimalClass, 2 + k % 50, 60 + k / 50)
                ->mResourceAmount = 100;
        for (long k = 0; k < 60; ++k)
            mWorld.PlaceSimple(kFishClass, 0, kShore + 2 + k % 15, 30 + k / 15 * 10)
                ->mResourceAmount = 100;
        for (long k = 0; k < 160; ++k)
            mGatherers.push_back(mWorld.PlaceFor(mPlayer, kCitizenClass, 2 + k % 40, 20 + k / 40));
        for (long k = 0; k < 40; ++k)
            mGatherers.push_back(
                mWorld.PlaceFor(mPlayer, kBoatClass, kShore + 1 + k % 10, 45 + k / 10));
        Idle();
    }
    ~PassScene() { gWorld->mResourceUsers.clear(); }
    static Rows Terrain()
    {
        Rows rows(kPassSide, std::string(kPassSide, '.'));
        for (std::string& row : rows)
            row.replace(kShore, kPassSide - kShore, kPassSide - kShore, '~');
        return rows;
    }
    static Rows Mines()
    {
        Rows trees(kPassSide, std::string(kPassSide, ' '));
        for (long k = 0; k < 8; ++k)
            trees[10 + 8 * k][10 + 8 * k] = 'T';
        return trees;
    }
    // Every gatherer stands idle and unsorted again, and no resource has users.
    void Idle()
    {
        VHCPResourceManager* const resources = Resources();
        for (VHComplexUnit* const unit : mGatherers) {
            unit->ClearAllGoalQueues();
            unit->RefreshGoals();
            unit->mAction = &mIdle;
            resources->RemoveGatherer(unit);
            resources->AddGatherer(unit, 0);
        }
        gWorld->mResourceUsers.clear();
    }
    VHCPResourceManager* Resources() const
    {
        return mPlayer->GetCivilizationManager()->GetResourceManager();
    }

    VHUnitAction mIdle{5000};
    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    std::vector<VHComplexUnit*> mGatherers;
};

void AssignmentPass(benchmark::State& state, bool sortEachCall)
{
    PassScene scene;
    VHCPResourceManager* const resources = scene.Resources();
    resources->mSortFishEachCall = sortEachCall;
    size_t sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Idle();
        state.ResumeTiming();
        resources->AssignGatherers();
        state.PauseTiming();
        sent = 0;
        for (size_t k = 2; k < VHCPResourceManager::kKinds; ++k)
            sent += resources->mGatherers[k].size();
        state.ResumeTiming();
    }
    state.counters["sent"] = static_cast<double>(sent);
    state.counters["fish"] = static_cast<double>(resources->mFish.size());
    state.counters["animals"] = static_cast<double>(resources->mAnimals.size());
}

void BM_AssignmentPassSortingFishOncePerPass(benchmark::State& state)
{
    AssignmentPass(state, false);
}
BENCHMARK(BM_AssignmentPassSortingFishOncePerPass)->Unit(benchmark::kMicrosecond);

void BM_AssignmentPassSortingFishAtEverySearch(benchmark::State& state)
{
    AssignmentPass(state, true);
}
BENCHMARK(BM_AssignmentPassSortingFishAtEverySearch)->Unit(benchmark::kMicrosecond);

} // namespace
