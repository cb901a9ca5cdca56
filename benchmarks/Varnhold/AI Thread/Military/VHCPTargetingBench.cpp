// The members' target choice: one targeting round of 200 subgroup members (melee and ranged)
// against 200 targets, each member scoring every target and checking the paths of its best
// candidates, against calling ScoreTarget once for every member and target in the same run. Path
// checks are answered by a counting fake that finds no path to one target in eight; the round
// reports its path checks. The goal: a round within 3 times the scoring of every pair.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHCPASGFactories.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHDbDataRoot.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kSide = 60;
constexpr long kUnits = 200;
constexpr long kTargets = 200;

// Counts the path checks; one target in eight (by unit id) has no path.
struct CountingPaths
{
    static bool Check(VHComplexUnit*, VHComplexUnit* target, U2DPoint<long>* exit, bool, long)
    {
        ++sCalls;
        if (exit != nullptr)
            *exit = U2DPoint<long>(0, 0);
        return target->mUnitID % 8 != 0;
    }
    static inline long sCalls = 0;
};

struct Scene
{
    Scene() : mWorld(Rows(kSide, std::string(kSide, '.'))), mAnalysis(mWorld)
    {
        VHRegisterAttackSubGroupClasses();
        VHCPAttackSubGroup::SetAttackTargetPoolSize(kVHCPTargetsPerChunk, kVHCPMostTargetChunks);
        mSavedPathCheck = VHCPAttackSubGroupUnit::sPathCheck;
        VHCPAttackSubGroupUnit::sPathCheck = &CountingPaths::Check;
        mPlayer = AddComputerPlayer(mWorld);
        VHCPAttackCommander* const commander = mPlayer->GetCombatManager()->GetAttackCommander();
        VHCPAttackGroup* const group = new VHCPAttackGroup(commander);
        commander->mGroups.push_back(group);
        mSubGroup = VHCPCreateSubGroup(group, 0);
        group->AddSubGroup(mSubGroup);
        const long kinds[] = {VHDbDataRoot::kFixtureMilitaryMelee,
                              VHDbDataRoot::kFixtureMilitaryRanged};
        for (long k = 0; k < kUnits; ++k)
            mSubGroup->AddUnit(
                mWorld.PlaceFor(mPlayer, kinds[k % 2], 2 + (k * 7) % 25, 2 + (k * 11) % 56));
        VHPlayer* const enemy = mWorld.mWorld.GetPlayer(1);
        for (long k = 0; k < kTargets; ++k) {
            VHComplexUnit* const target =
                mWorld.PlaceFor(enemy, kinds[k % 2], 30 + (k * 7) % 28, 2 + (k * 13) % 56);
            mSubGroup->mTargets.push_back(VHCPAttackSubGroup::NewTarget(target));
        }
    }
    ~Scene()
    {
        mSubGroup->ClearTargets();
        mSubGroup->ReleaseUnits();
        mWorld.mWorld.RemoveAllUnits();
        VHCPAttackSubGroupUnit::sPathCheck = mSavedPathCheck;
    }

    VHAIPathTest::PathWorld mWorld;
    VHAIAnalysisTest::Analysis mAnalysis;
    VHUnitTest::CombatTables mTables;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPAttackSubGroup* mSubGroup = nullptr;
    VHCPAttackSubGroupUnit::PathCheck mSavedPathCheck = nullptr;
};

void BM_ScoreEveryPairOnce(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        float sum = 0.0f;
        for (VHCPAttackSubGroupUnit* const member : scene.mSubGroup->mUnits)
            for (VHCPASTargetUnit* const target : scene.mSubGroup->mTargets)
                sum += member->ScoreTarget(target);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScoreEveryPairOnce);

void BM_TargetingRound(benchmark::State& state)
{
    Scene scene;
    CountingPaths::sCalls = 0;
    long rounds = 0;
    for (auto _ : state) {
        U2DPoint<long> point;
        for (VHCPAttackSubGroupUnit* const member : scene.mSubGroup->mUnits) {
            // Every round alike: the targets ignored in the last one are forgotten.
            member->mUnit->mIgnoredTargets.clear();
            benchmark::DoNotOptimize(member->ChooseTarget(false, point));
        }
        ++rounds;
    }
    state.counters["path checks per round"] =
        rounds > 0 ? static_cast<double>(CountingPaths::sCalls) / static_cast<double>(rounds) : 0;
}
BENCHMARK(BM_TargetingRound);

} // namespace
