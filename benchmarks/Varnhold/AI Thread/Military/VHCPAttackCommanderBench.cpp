// One attack-commander tick of 7 computer players against one simulation tick of the same world
// without computer players, in the same run, on a 220 x 220 map of land: each computer player
// (slots 3 to 9, at war with player 1) has 20 task groups against player 1, each group 4 land
// subgroups of 20 melee units and an air subgroup of 20 airplanes, all on the world's active
// list (14,000 units); player 1 has a town
// centre and a line of soldiers in the middle. A commander tick is every player's commander
// update at one game time (each iteration moves the game clock on by a tick); the simulation tick
// is the unit update of every active unit. Both report the median (p50), the 99th percentile and
// the largest time of an iteration in microseconds (every subgroup attacks player 1's town centre,
// and the rest of the simulation's tick runs between the commander ticks, untimed); the
// commander's tick should take under a quarter of the simulation tick. The world has the game's
// path service, which the land subgroups ask for their routes; the untimed part of a tick serves it
// where the game's tick does (its update before the units', and the route searches run to their
// ends after the computer players). The fixture's melee and airplane classes have no unit AI
// script, so their units hold the goals they are given without walking: what is measured is the
// subgroups' choosing, routes, marches from point to point, scans and goals, not their fights. A
// third benchmark times the whole combat manager's tick of the same players (the commander's
// update with the manager's own attack cycle, threats, wonder race and defence), against the same
// baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHCPAGTask.h"
#include "VHCPASGFactories.h"
#include "VHCPASGKinds.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHDbDataRoot.h"
#include "VHPhysics.h"
#include "VHUnitTestSupport.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

constexpr long kSide = 220;
constexpr long kComputers = 7;
constexpr long kFirstSlot = 3;
constexpr long kGroupsEach = 20;
constexpr long kSubGroupsEach = 5;
constexpr long kMembersEach = 20;
constexpr long kEnemySoldiers = 100;
constexpr long kMelee = VHDbDataRoot::kFixtureMilitaryMelee;
constexpr long kPlane = VHDbDataRoot::kFixtureMilitaryAirplane;
// The last subgroup of each group is an air subgroup.
constexpr int64_t kAirKind = 2;
constexpr int64_t kWar = 2;

class BenchPhysics : public VHPhysics
{
public:
    BenchPhysics() : VHPhysics(nullptr, nullptr, false) {}
    void IdleWait() override {}
    using VHPhysics::CompleteRouteSearches;
    using VHPhysics::UpdateActiveUnits;
    using VHPhysics::UpdatePathManager;
};

// The world of both benchmarks. Player k's units stand in its own band of rows, one subgroup to a
// 5 x 4 block, the blocks side by side along the band; player 1's line crosses the map's middle.
class Scene
{
public:
    Scene() : mWorld(Rows(kSide, std::string(kSide, '.'))), mAnalysis(mWorld)
    {
        VHRegisterAttackSubGroupClasses();
        VHCPAttackSubGroup::SetAttackTargetPoolSize(kVHCPTargetsPerChunk, kVHCPMostTargetChunks);
        VHWorld& world = mWorld.mWorld;
        VHPlayer* const enemy = world.GetPlayer(1);
        mClasses.Building(VHDbDataRoot::kFixtureTownCentre, 4);
        mWorld.PlaceFor(enemy, VHDbDataRoot::kFixtureTownCentre, kSide / 2, kSide / 2);
        for (long i = 0; i < kEnemySoldiers; ++i)
            world.ActivateUnit(
                mWorld.PlaceFor(enemy, kMelee, kSide / 2 - kEnemySoldiers / 2 + i, kSide / 2 + 6));
        for (long k = 0; k < kComputers; ++k) {
            const long slot = kFirstSlot + k;
            VHComputerPlayer* const player = new VHComputerPlayer(UWideString("cp"), slot);
            world.SetPlayer(slot, player);
            player->mDiplomaticStance[1] = kWar;
            enemy->mDiplomaticStance[slot] = kWar;
            VHCPAttackCommander* const commander = player->GetCombatManager()->GetAttackCommander();
            mCommanders.push_back(commander);
            mManagers.push_back(player->GetCombatManager());
            // Bands of 28 rows from row 2 on, skipping the middle where player 1 stands.
            const long band = 2 + 28 * k + (k >= 3 ? 28 : 0);
            long block = 0;
            for (long g = 0; g < kGroupsEach; ++g) {
                VHCPAttackGroup* const group = new VHCPAttackGroup(commander);
                commander->mGroups.push_back(group);
                group->mTask.mPlayer = enemy;
                VHCPAGTask task;
                task.mKind = kVHCPTaskAttackAtPoint;
                task.mLocation = VHCPILocation(mWorld.Tile(kSide / 2, kSide / 2));
                task.mPlayer = enemy;
                task.mAggression = 0.6f;
                task.mIsValid = true;
                for (long s = 0; s < kSubGroupsEach; ++s, ++block) {
                    const bool air = s == kSubGroupsEach - 1;
                    VHCPAttackSubGroup* const subGroup =
                        VHCPCreateSubGroup(group, air ? kAirKind : 0);
                    group->AddSubGroup(subGroup);
                    // 100 blocks a band: 42 across, and rows of blocks 5 tiles apart.
                    const long column = 2 + (block % 42) * 5;
                    const long row = band + (block / 42) * 5;
                    for (long m = 0; m < kMembersEach; ++m) {
                        VHComplexUnit* const unit = mWorld.PlaceFor(player, air ? kPlane : kMelee,
                                                                    column + m % 5, row + m / 5);
                        subGroup->AddUnit(unit);
                        world.ActivateUnit(unit);
                    }
                    subGroup->SetTask(task);
                }
            }
        }
        world.mNumPlayers = static_cast<unsigned long>(kFirstSlot + kComputers);
        world.UpdateActiveUnits();
    }

    ~Scene()
    {
        for (VHCPAttackCommander* const commander : mCommanders)
            commander->DeleteGroups();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    PathWorld mWorld;
    // The map's continents and sectors, which the land subgroups' routes and tasks ask for.
    VHAIAnalysisTest::Analysis mAnalysis;
    // The path service (gPathManager while the scene lives); it goes before the analysis and the
    // world, as its waiting searches hold units and read the analysis.
    VHAIPathTest::InstalledPathManager mPaths;
    VHUnitTest::CombatTables mTables;
    VHCPEconomyTest::ExtraClasses mClasses;
    std::vector<VHCPAttackCommander*> mCommanders;
    std::vector<VHCPCombatManager*> mManagers;
};

// The simulation's tick around the computer players, in the game's order: the route searches the
// last tick's computer players started end, the clock moves on by a tick, the active list takes
// the units made or woken, the path service takes its turn and every active unit its update.
void TickAround(Scene& scene, BenchPhysics& physics)
{
    physics.CompleteRouteSearches();
    scene.mWorld.mSimulation.mTime += scene.mWorld.mSimulation.mTickLength;
    physics.UpdateActiveUnits();
    physics.UpdatePathManager();
    physics.UpdateUnits();
}

// Runs `untimed` and then `step` in each iteration, times `step` alone (the benchmark's manual
// time) and reports its median, 99th percentile and largest time.
template <class Untimed, class Step>
void TimeIterations(benchmark::State& state, Untimed untimed, Step step)
{
    std::vector<double> times;
    for (auto _ : state) {
        untimed();
        const auto began = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        state.SetIterationTime(took.count());
        times.push_back(took.count() * 1e6);
    }
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[static_cast<size_t>(share * static_cast<double>(times.size() - 1))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = times.back();
}

void BM_SimulationTickWithoutComputerPlayers(benchmark::State& state)
{
    Scene scene;
    BenchPhysics physics;
    TimeIterations(
        state, [&]() { scene.mWorld.mSimulation.mTime += scene.mWorld.mSimulation.mTickLength; },
        [&]() { physics.UpdateUnits(); });
}
BENCHMARK(BM_SimulationTickWithoutComputerPlayers)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The simulation's tick runs between the commander ticks (untimed), so that the units march and
// fight as the commanders order and the subgroups' states move on.
void BM_AttackCommanderTickOfSevenPlayers(benchmark::State& state)
{
    Scene scene;
    BenchPhysics physics;
    const auto tick = [&]() { TickAround(scene, physics); };
    int64_t goals = 0;
    int64_t ticks = 0;
    const auto commanders = [&]() {
        for (VHCPAttackCommander* const commander : scene.mCommanders) {
            commander->Update(scene.mWorld.mSimulation.mTime);
            goals += commander->mGoalsThisUpdate;
        }
        ++ticks;
    };
    // The first ticks of every group (its set-up: formation and targets) come before the measure.
    for (long i = 0; i < kGroupsEach; ++i) {
        tick();
        commanders();
    }
    goals = 0;
    ticks = 0;
    TimeIterations(state, tick, commanders);
    // The unit goals the commanders gave, on average in a tick: the measure is of real work.
    state.counters["goals_per_tick"] =
        ticks > 0 ? static_cast<double>(goals) / static_cast<double>(ticks) : 0.0;
    // And the land and the air subgroups that have left their first state (choosing) at the end
    // of the run with their task still valid (a land subgroup whose route could not be asked
    // drops its task and chooses again).
    long land = 0;
    long air = 0;
    for (VHCPAttackCommander* const commander : scene.mCommanders)
        for (VHCPAttackGroup* const group : commander->mGroups)
            for (VHCPAttackSubGroup* const subGroup : group->mSubGroups)
                if (subGroup->mState != kVHCPASGChoose && subGroup->mTask.mIsValid)
                    ++(subGroup->mKind == kAirKind ? air : land);
    state.counters["land_subgroups_under_way"] = static_cast<double>(land);
    state.counters["air_subgroups_under_way"] = static_cast<double>(air);
}
BENCHMARK(BM_AttackCommanderTickOfSevenPlayers)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every player's combat manager ticks at one game time, the simulation's tick between (untimed).
// The players' tuning gives no time between attacks, so each tick also runs the attack cycle:
// every player's files of its enemy brought up to date and a group raised. Between attacks the
// next attack is an hour away and the tick is the manager's steady work.
void CombatManagerTicks(benchmark::State& state, const bool attackEveryTick)
{
    Scene scene;
    BenchPhysics physics;
    const auto tick = [&]() { TickAround(scene, physics); };
    const auto managers = [&]() {
        for (VHCPCombatManager* const manager : scene.mManagers) {
            if (!attackEveryTick)
                manager->mPlayer->mNextAttackTime =
                    static_cast<int64_t>(scene.mWorld.mSimulation.mTime) + 3600000;
            manager->Tick(scene.mWorld.mSimulation.mTime);
        }
    };
    for (long i = 0; i < kGroupsEach; ++i) {
        tick();
        managers();
    }
    TimeIterations(state, tick, managers);
    long groups = 0;
    for (VHCPAttackCommander* const commander : scene.mCommanders)
        groups += static_cast<long>(commander->mGroups.size());
    state.counters["groups"] = static_cast<double>(groups);
}

void BM_CombatManagerTickOfSevenPlayers(benchmark::State& state)
{
    CombatManagerTicks(state, true);
}
BENCHMARK(BM_CombatManagerTickOfSevenPlayers)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CombatManagerTickOfSevenPlayersBetweenAttacks(benchmark::State& state)
{
    CombatManagerTicks(state, false);
}
BENCHMARK(BM_CombatManagerTickOfSevenPlayersBetweenAttacks)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
