/*
 * Checks which managers EnableManagers leaves switched on for a given combat state, stock, job
 * allowance and pair of due times. Each case builds a fresh world, sets the player up, makes one
 * call and reads the switches back as a list of job numbers. The job numbering in EnabledJobs and
 * in the expected lists must stay the same. A second test fixes the exact edge of the attack
 * window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDefenseCommander.h"
#include "VHCPExplorationManager.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceManager.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHComputerPlayer.h"

namespace {

// The jobs whose switches are on, in job order.
std::vector<long> EnabledJobs(VHComputerPlayer& p)
{
    VHCPCivilizationManager& civ = *p.GetCivilizationManager();
    // The index is the job number, so the order of these entries matters. Job 5 has no switch to
    // read and stays false, which keeps it out of every list.
    const bool on[10] = {civ.mSOLResearchEnabled,
                         civ.GetResourceManager()->mSettlementEnabled,
                         civ.GetResearchManager()->mResearchEnabled,
                         civ.GetUnitManager()->mProductionEnabled,
                         civ.mCountsEnabled,
                         false,
                         p.GetCombatManager()->GetDefenseCommander()->mEnabled,
                         p.GetExplorationManager()->mEnabled,
                         p.GetCombatManager()->mImprovementEnabled,
                         civ.mMoraleEnabled};
    std::vector<long> jobs;
    for (long job = 0; job < 10; ++job) {
        if (on[job])
            jobs.push_back(job);
    }
    return jobs;
}

// One situation and the jobs it should leave on.
struct Case
{
    const char* mName;
    int64_t mCombatState;
    int64_t mStock;       // every resource
    int64_t mManagers;    // row 66: jobs allowed - 1
    bool mAttackImminent; // the attack time has passed
    bool mEpochNear;      // the epoch advance has passed
    bool mBuildingAttacked;
    int64_t mStartingResources;
    // Scripted answers for the shuffle of the extra jobs; left empty where the case does not
    // depend on their order.
    std::vector<long> mAnswers;
    // Ascending by job number, as EnabledJobs lists them, and not in order of priority.
    std::vector<long> mJobs;
};

const Case kCases[] = {
    {"one job: the first of the priority order", 0, 100, 0, false, false, false, 0, {}, {3}},
    {"state 0, poor, attack due: defence only when attacked",
     0,
     0,
     9,
     true,
     true,
     true,
     0,
     {},
     {6}},
    {"state 0, poor, attack due, not attacked", 0, 0, 9, true, true, false, 0, {}, {}},
    {"extra jobs alone enable nothing", 2, 0, 9, false, true, false, 0, {}, {}},
    {"level 5 enables everything", 1, 0, 0, true, false, false, 5, {}, {0, 1, 2, 3, 4, 6, 7, 8, 9}},
    {"a state outside 0 to 2 enables nothing", 3, 100, 9, false, true, false, 0, {}, {}},
    // Priority 0, 2, 1, 3, 4, 9, then the extras 6, 7, 8 shuffled to 7, 8, 6: eight allowed.
    {"the shuffled extras follow the priority jobs",
     1,
     100,
     7,
     false,
     true,
     false,
     0,
     {0, 1},
     {0, 1, 2, 3, 4, 7, 8, 9}},
    {"a past epoch time is near", 1, 0, 0, false, true, false, 0, {}, {0}},
    {"state 2 puts improvements first", 2, 100, 1, false, false, false, 0, {}, {6, 8}},
};

TEST(VHComputerPlayerEnable, SwitchesOnTheJobsTheSituationAllows)
{
    for (const Case& c : kCases) {
        VHCPTest::Behaviors rows;
        for (unsigned long row = 55; row <= 63; ++row)
            VHCPTest::Behaviors::Set(row, 10, 0, 0.0f);
        VHCPTest::Behaviors::Set(64, 10, 0, 0.0f); // epoch window 10 s
        VHCPTest::Behaviors::Set(65, 5, 0, 0.0f);  // attack window 5 s
        VHCPTest::Behaviors::Set(66, static_cast<int32_t>(c.mManagers), 0, 0.0f);
        // A new simulation for each case starts with no recorded draws, which the check on mDraws
        // below relies on.
        VHCPTest::ScriptedSimulation simulation;
        simulation.mAnswers.assign(c.mAnswers.begin(), c.mAnswers.end());
        VHCPTest::World world("c");
        world.mWorld.mGameOptions.mStartingResources = c.mStartingResources;
        VHComputerPlayer& p = *world.Computer(1);
        const unsigned long now = 100000;
        p.mCombatState = c.mCombatState;
        for (int64_t& stock : p.mResources)
            stock = c.mStock;
        // An attack that is not imminent lies one millisecond past the 5 s window, since 5000
        // itself would still count. The epoch time that stands for not near is exactly 10 s away.
        p.mNextAttackTime = c.mAttackImminent ? 0 : now + 5001;
        p.GetCivilizationManager()->mNextEpochAdvanceTime = c.mEpochNear ? 0 : now + 10000;
        p.mBuildingAttacked = c.mBuildingAttacked;
        // Every switch starts on: the enabling switches the rest off.
        p.GetCivilizationManager()->mMoraleEnabled = true;
        p.GetExplorationManager()->mEnabled = true;
        p.EnableManagers(now);
        EXPECT_EQ(EnabledJobs(p), c.mJobs) << c.mName;
        // Two draws shuffle the three extras 6, 7, 8. Read as swaps, the answer 0 exchanges the
        // second with the first, giving 7, 6, 8, and the answer 1 exchanges the third with the
        // second, giving 7, 8, 6. Six priority jobs and two extras fill the eight places, so job 6
        // is left out.
        if (c.mAnswers.size() == 2) {
            EXPECT_EQ(simulation.mDraws, (std::vector<std::pair<long, long>>{{0, 1}, {0, 2}}))
                << c.mName;
        }
    }
}

// The window is inclusive: with row 65 at 5 s and the time at 100000, an attack at 105000 is
// imminent and one at 105001 is not.
TEST(VHComputerPlayerEnable, AnAttackJustOutsideTheWindowIsNotImminent)
{
    VHCPTest::Behaviors rows;
    VHCPTest::Behaviors::Set(65, 5, 0, 0.0f);
    VHCPTest::ScriptedSimulation simulation;
    VHCPTest::World world("c");
    VHComputerPlayer& p = *world.Computer(1);
    p.mNextAttackTime = 105000; // exactly the window: imminent
    p.EnableManagers(100000);
    // An imminent attack takes unit production away here; the second call works the switches out
    // anew and gives it back.
    EXPECT_FALSE(p.GetCivilizationManager()->GetUnitManager()->mProductionEnabled);
    p.mNextAttackTime = 105001;
    p.EnableManagers(100000);
    EXPECT_TRUE(p.GetCivilizationManager()->GetUnitManager()->mProductionEnabled);
}

} // namespace
