// One targeting round of an attack subgroup: 200 members each choose among the subgroup's 200
// enemy targets (every member does so once a second of game time), against the baseline of
// scoring every member-target pair once, in the same run. The route checks are answered by a
// counting fake that refuses every fourth target; the counter reports the checks of one round.
// Goal: the round within 3 times the baseline (median of 5 runs).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "VHAIPathTestWorld.h"
#include "VHCPASGFactories.h"
#include "VHCPASGLeastKind.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

// Times how subgroup members pick their targets, next to the plain scoring of all pairs that the
// result is held against. The scene fixture sets up a world with a computer player, an attack
// group and a subgroup, places both sides and writes the subgroup's target list directly. The
// members are a test subclass that answers the two route queries itself and counts the path query
// in a static shared by all members. Each benchmark builds its own scene before its timed loop, so
// the setup is not measured.
constexpr long kSide = 80;
constexpr long kPerSide = 200;
constexpr long kSoldier = 620;
constexpr long kArcher = 621;

class CountingMember : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
    // Writes the exit point even when it refuses, so a caller never reads a stale one. The answer
    // depends on the unit id, not on the place in the target list: id 8 is refused, id 9 accepted.
    bool HasPathToTarget(VHComplexUnit* target, U2DPoint<long>& exit) override
    {
        ++mPathChecks;
        exit = U2DPoint<long>();
        return target->mUnitID % 4 != 0;
    }
    bool IsLineToTargetBlocked(VHComplexUnit*, VHUnit*& blocker) override
    {
        blocker = nullptr;
        return false;
    }
    static inline long mPathChecks = 0;
};

struct Scene
{
    Scene() : mWorld(Rows(kSide, std::string(kSide, '.')))
    {
        VHRegisterAttackSubGroupClasses();
        VHCPAttackSubGroup::SetAttackTargetPoolSize(kVHCPTargetsPerChunk, kVHCPMostTargetChunks);
        mClasses.Unit(kSoldier, 5, true, false)->mMaxVelocity = 1.0f;
        VHUnitClass* const archer = mClasses.Unit(kArcher, 5, true, false);
        archer->mMaxVelocity = 1.0f;
        archer->mRange = 6.0f;
        mPlayer = AddComputerPlayer(mWorld);
        VHCPAttackCommander* const commander = mPlayer->GetCombatManager()->GetAttackCommander();
        VHCPAttackGroup* const group = new VHCPAttackGroup(commander);
        commander->mGroups.push_back(group);
        mSubGroup = new VHCPASGLeastKind(group, 0);
        group->AddSubGroup(mSubGroup);
        VHPlayer* const enemy = mWorld.mWorld.GetPlayer(1);
        for (long k = 0; k < kPerSide; ++k) {
            // Members fill ten rows of twenty from tile 2, 2, so k = 45 stands at 7, 4. Every
            // third one is an archer, 67 of the 200.
            VHComplexUnit* const own =
                mWorld.PlaceFor(mPlayer, k % 3 == 0 ? kArcher : kSoldier, 2 + k % 20, 2 + k / 20);
            mMembers.push_back(new CountingMember(own, mSubGroup));
            // The remainders stay within 0 to 44, so targets lie at 30 to 74 on both axes, apart
            // from the members. The pattern repeats after 45 targets: k = 1 and k = 46 both get
            // 37, 41.
            VHComplexUnit* const target = mWorld.PlaceFor(enemy, k % 2 == 0 ? kArcher : kSoldier,
                                                          30 + (k * 7) % 45, 30 + (k * 11) % 45);
            VHCPASTargetUnit* const record = VHCPAttackSubGroup::NewTarget(target);
            record->mNeighbors = k % 5;
            mSubGroup->mTargets.push_back(record);
        }
        mSubGroup->CountTargets();
    }
    ~Scene()
    {
        // This body runs before the fields are destroyed, so the world and the unit classes still
        // exist while members, targets and units are let go.
        for (VHCPAttackSubGroupUnit* const member : mMembers)
            member->Dereference();
        mSubGroup->ClearTargets();
        mSubGroup->ReleaseUnits();
        mWorld.mWorld.RemoveAllUnits();
    }

    VHAIPathTest::PathWorld mWorld;
    VHUnitTest::CombatTables mTables;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPAttackSubGroup* mSubGroup = nullptr;
    std::vector<VHCPAttackSubGroupUnit*> mMembers;
};

void BM_ScoreEveryMemberAgainstEveryTarget(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        // One iteration makes 200 x 200 = 40,000 calls; handing over their sum keeps the compiler
        // from dropping them.
        float sum = 0.0f;
        for (VHCPAttackSubGroupUnit* const member : scene.mMembers)
            for (VHCPASTargetUnit* const record : scene.mSubGroup->mTargets)
                sum += member->ScoreTarget(record);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScoreEveryMemberAgainstEveryTarget);

void BM_TargetingRoundOf200Members(benchmark::State& state)
{
    Scene scene;
    long rounds = 0;
    // The library may call this function several times with growing iteration counts, and the
    // static keeps its value between calls.
    CountingMember::mPathChecks = 0;
    for (auto _ : state) {
        for (VHCPAttackSubGroupUnit* const member : scene.mMembers) {
            // Each round starts alike: no target, nothing ignored.
            member->ReleaseTarget();
            // These resets lie inside the timed loop, so their cost counts towards the round.
            member->mUnit->mIgnoredTargets.clear();
            U2DPoint<long> point;
            benchmark::DoNotOptimize(member->ChooseTarget(false, point));
        }
        ++rounds;
    }
    state.counters["path checks per round"] =
        rounds > 0 ? static_cast<double>(CountingMember::mPathChecks) / static_cast<double>(rounds)
                   : 0.0;
}
BENCHMARK(BM_TargetingRoundOf200Members);

} // namespace
