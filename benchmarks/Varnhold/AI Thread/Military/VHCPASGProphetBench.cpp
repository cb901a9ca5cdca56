// A mechanical prophet's retargeting with the nine area analysers (earthquake, hurricane, plague,
// famine, volcano, fire, inferno, anti-matter storm, nano virus) over a subgroup of 200 enemy
// targets, against one gathering pass of those targets through the base screen in the same run.
// Reported only: the retargeting runs when a prophet enters its casting state, every 10 to 20 s
// of game time.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "Military/VHCPProphetTestSupport.h"
#include "VHAIPathTestWorld.h"
#include "VHCPASGFactories.h"
#include "VHCPASGProphet.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCalamityAnalyser.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCalamityManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kSide = 60;
constexpr long kTargets = 200;
constexpr long kCaster = 611;
constexpr long kBuilding = 612;
constexpr long kCitizen = 613;
constexpr long kSoldier = 614;
constexpr long kShip = 615;
// The constructor installs a class for each of these and the destructor removes it by the same
// list, so an entry added here is covered at both ends.
const int64_t kCalamities[] = {3, 4, 7, 8, 9, 10, 17, 18, 19};

struct Scene
{
    Scene() : mWorld(Rows(kSide, std::string(kSide, '.')))
    {
        VHRegisterAttackSubGroupClasses();
        VHCPAttackSubGroup::SetAttackTargetPoolSize(kVHCPTargetsPerChunk, kVHCPMostTargetChunks);
        VHUnitClass* const caster = mClasses.Unit(kCaster, 5, true, false);
        caster->mMaxVelocity = 1.0f;
        caster->mHasCalamityCommand = true;
        caster->mInSet56 = true;
        mClasses.Building(kBuilding, 1);
        mClasses.Unit(kCitizen, 6, true, false);
        mClasses.Unit(kSoldier, 5, true, false)->mRange = 6.0f;
        mClasses.Unit(kShip, 4, false, true);
        // Builds the chain from caster to calamity: the caster's attributes hold the node's ID,
        // the node names the calamity, and the manager holds a fake class under that number. The
        // node carries the citizen's class but is marked as making no unit.
        for (const int64_t calamity : kCalamities) {
            VHCalamityManager::Get().SetCalamityClass(static_cast<uint64_t>(calamity),
                                                      new VHCPProphetTest::FakeCalamity());
            RTSTechTreeNodeData& node = mTree.Add(0, gUnitClassTable[kCitizen], 5);
            node.mMakesUnit = false;
            node.mCalamity = calamity;
            caster->mAttributes.push_back(node.mID);
        }
        mPlayer = AddComputerPlayer(mWorld);
        mTree.GiveTo(mPlayer, 0);
        VHCPAttackCommander* const commander = mPlayer->GetCombatManager()->GetAttackCommander();
        VHCPAttackGroup* const group = new VHCPAttackGroup(commander);
        commander->mGroups.push_back(group);
        mSubGroup = VHCPCreateSubGroup(group, 0);
        group->AddSubGroup(mSubGroup);
        VHComplexUnit* const unit = mWorld.PlaceFor(mPlayer, kCaster, 5, 5);
        unit->mPower = 100;
        mSubGroup->AddUnit(unit);
        // Takes the record that AddUnit has just appended. The cast gives null if the subgroup
        // made another kind of record for the caster, and MakeAnalyzers below needs a real
        // prophet.
        mProphet = dynamic_cast<VHCPASGUProphet*>(mSubGroup->mUnits.back());
        const long kinds[] = {kBuilding, kCitizen, kSoldier, kShip};
        VHPlayer* const enemy = mWorld.mWorld.GetPlayer(1);
        // Gives 50 targets of each kind. The columns take only five values (20, 27, 34, 41, 48)
        // and the rows run from 20 to 54, so the requested tiles repeat every 35 targets: k = 2
        // and k = 37 both ask for column 34, row 42. Each tile is thus asked for five or six
        // times, which gives the area analysers clusters to weigh.
        for (long k = 0; k < kTargets; ++k) {
            VHComplexUnit* const target =
                mWorld.PlaceFor(enemy, kinds[k % 4], 20 + (k * 7) % 35, 20 + (k * 11) % 35);
            VHCPASTargetUnit* const record = VHCPAttackSubGroup::NewTarget(target);
            // Runs from 0 to 4 in step with the column, so targets in one column share the same
            // value: column 20 has 0 and column 48 has 4.
            record->mNeighbors = k % 5;
            mSubGroup->mTargets.push_back(record);
        }
        // The records were pushed into the list by hand, so the subgroup's counts are brought up
        // to date once the list is complete.
        mSubGroup->CountTargets();
        mProphet->MakeAnalyzers();
    }
    // Takes the scene down from the users to the used: target records and subgroup units first,
    // then the world's units, then the calamity classes and their manager.
    ~Scene()
    {
        mSubGroup->ClearTargets();
        mSubGroup->ReleaseUnits();
        // The units are removed here because mClasses is declared after mWorld and so is destroyed
        // before it; left to the world's destructor, they would outlive their classes.
        mWorld.mWorld.RemoveAllUnits();
        for (const int64_t calamity : kCalamities)
            VHCalamityManager::Get().SetCalamityClass(static_cast<uint64_t>(calamity), nullptr);
        VHCalamityManager::Delete();
    }

    // The tree's records outlive the world's units.
    Tree mTree{1};
    VHAIPathTest::PathWorld mWorld;
    VHUnitTest::CombatTables mTables;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPAttackSubGroup* mSubGroup = nullptr;
    VHCPASGUProphet* mProphet = nullptr;
};

void BM_GatherTargetsOnce(benchmark::State& state)
{
    Scene scene;
    // One analyser is enough for the baseline, which is a single pass over the 200 targets.
    const VHCPASGUProphetCalamityAnalyzerBase* const analyser = scene.mProphet->mAnalyzers.front();
    const VHCPASGUPCTargetIsUnitSetScreenBase screen(analyser, true);
    std::vector<VHCPASTargetUnit*> list;
    for (auto _ : state) {
        analyser->Gather(list, screen);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_GatherTargetsOnce);

void BM_ProphetRetargetNineAnalysers(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        // Resets the analysers within the timed loop, so that each CastBest starts afresh and the
        // cost of the reset is part of the result.
        for (VHCPASGUProphetCalamityAnalyzerBase* const analyser : scene.mProphet->mAnalyzers)
            analyser->Reset();
        benchmark::DoNotOptimize(scene.mProphet->CastBest());
    }
    // Should read nine, one for each entry of kCalamities; a lower figure means the run measured
    // less work than its name says.
    state.counters["analysers"] = static_cast<double>(scene.mProphet->mAnalyzers.size());
}
BENCHMARK(BM_ProphetRetargetNineAnalysers);

} // namespace
