// The unit selector's selection of an attack group of 50 from 500 idle units of 20 classes
// (VHCPUnitSelector::Select, run when a group is planned), beside one pass gathering those idle
// units in id order, in the same run. No goal: the ratio is reported.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHCPAttackCommander.h"
#include "VHCPCombatManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHCPUnitSelector.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUnitClass.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kFirstClass = 520;
constexpr long kClasses = 20;
constexpr long kUnits = 500;
constexpr int64_t kGroupSize = 50;

// A computer player on open land with 500 idle fighting units of 20 classes its tree makes, and
// one enemy unit; the tree's records outlive the player's tree.
struct Scene
{
    Scene() : mTree(1), mWorld(Rows(60, std::string(60, '.'))), mAnalysis(mWorld)
    {
        mPlayer = AddComputerPlayer(mWorld);
        for (long k = 0; k < kClasses; ++k) {
            VHUnitClass* const unitClass = mClasses.Unit(kFirstClass + k, 5, true, false);
            unitClass->mTransportSize = 1;
            unitClass->mAttack = 5;
            unitClass->mMaxVelocity = 1.0f;
            unitClass->mIsAttackUnit = true;
            unitClass->mAIKind = 1 + k % 5;
            mTree.Add(0, unitClass);
        }
        mTree.GiveTo(mPlayer, 0);
        mPlayer->mFavoriteLandType = kFirstClass;
        mPlayer->mPopulationLimit = 2000;
        mPlayer->mTuning.mCitizenPercentage = 0.0f;
        for (long k = 0; k < kUnits; ++k)
            mWorld.PlaceFor(mPlayer, kFirstClass + k % kClasses, 1 + k % 50, 1 + k / 50)
                ->mIsComplete = true;
        mWorld.PlaceFor(mWorld.mWorld.GetPlayer(1), kFirstClass, 55, 55);
        mPlayer->GetCombatManager()->GetAttackCommander()->mRaisesGroups = false;
    }
    ~Scene()
    {
        delete mPlayer->mTechTree;
        mPlayer->mTechTree = nullptr;
    }

    Tree mTree;
    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

void BM_GatherIdleUnits(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        std::vector<VHComplexUnit*> units;
        VHCPGetUnitsInIdOrder(scene.mPlayer, units);
        std::vector<VHComplexUnit*> idle;
        for (VHComplexUnit* const unit : units) {
            if (unit->mIsComplete && VHCPCombatManager::IsMilitaryClass(unit->mUnitClass))
                idle.push_back(unit);
        }
        benchmark::DoNotOptimize(idle);
    }
}
BENCHMARK(BM_GatherIdleUnits)->Unit(benchmark::kMicrosecond);

void BM_SelectGroupOf50(benchmark::State& state)
{
    Scene scene;
    VHCPUnitSelector selector(scene.mPlayer);
    size_t taken = 0;
    for (auto _ : state) {
        VHCPUnitSelectionGroup group;
        group.mOwner = scene.mPlayer;
        group.mTarget = scene.mWorld.mWorld.GetPlayer(1);
        group.mStrategy = new VHCPCombatStrategy();
        group.mStrategy->mGroupSize = kGroupSize;
        selector.Select(group);
        taken = group.mUnits.size() + group.mClasses.size();
        benchmark::DoNotOptimize(taken);
    }
    state.counters["units"] = static_cast<double>(taken);
}
BENCHMARK(BM_SelectGroupOf50)->Unit(benchmark::kMicrosecond);

} // namespace
