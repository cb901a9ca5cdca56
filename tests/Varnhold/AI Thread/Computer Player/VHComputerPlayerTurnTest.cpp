/*
 * Runs whole turns of a computer player and checks which steps run, in what order, and which
 * timers and resources they leave behind. The player under test swaps four of its managers for
 * doubles that append a name to one shared log, so comparing the log with a list of names checks
 * order as well as presence. The fixture fills the behaviour rows that the expected times derive
 * from. The first Update call does the setting up, so tests of regular turns make one at time 0
 * beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDefenseCommander.h"
#include "VHCPDiplomacyManager.h"
#include "VHCPExplorationManager.h"
#include "VHCPTestSupport.h"
#include "VHComputerPlayer.h"
#include "VHUnit.h"

namespace {

using Log = std::vector<std::string>;

class RecordingCivilization : public VHCPCivilizationManager
{
public:
    RecordingCivilization(VHComputerPlayer* player, Log& log)
        : VHCPCivilizationManager(player), mLog(log)
    {}
    void Update(unsigned long) override { mLog.push_back("civilization"); }
    void CheckBuildingCounts() override { mLog.push_back("building counts"); }
    // A reference to the fixture's log, not a copy: entries from all the doubles and the player
    // must land in one sequence for their relative order to show.
    Log& mLog;
};

class RecordingDiplomacy : public VHCPDiplomacyManager
{
public:
    RecordingDiplomacy(VHComputerPlayer* player, Log& log) : VHCPDiplomacyManager(player), mLog(log)
    {}
    void Update(unsigned long) override { mLog.push_back("diplomacy"); }
    Log& mLog;
};

class RecordingCombat : public VHCPCombatManager
{
public:
    RecordingCombat(VHComputerPlayer* player, Log& log) : VHCPCombatManager(player), mLog(log) {}
    void Tick(unsigned long) override { mLog.push_back("combat"); }
    Log& mLog;
};

class RecordingExploration : public VHCPExplorationManager
{
public:
    RecordingExploration(VHComputerPlayer* player, Log& log)
        : VHCPExplorationManager(player), mLog(log)
    {}
    void Update(unsigned long) override { mLog.push_back("exploration"); }
    Log& mLog;
};

// A computer player whose resource-centre steps are logged.
class LoggedPlayer : public VHComputerPlayer
{
public:
    // The base constructor has already created its own managers, so each is deleted before its
    // pointer is overwritten. The doubles receive the same log that the player writes to.
    LoggedPlayer(Log& log) : VHComputerPlayer(UWideString("cp"), 2), mLog(log)
    {
        delete mCivilizationManager;
        mCivilizationManager = new RecordingCivilization(this, log);
        delete mDiplomacyManager;
        mDiplomacyManager = new RecordingDiplomacy(this, log);
        delete mCombatManager;
        mCombatManager = new RecordingCombat(this, log);
        delete mExplorationManager;
        mExplorationManager = new RecordingExploration(this, log);
    }
    // These four overrides replace the real steps with a log entry, so a turn leaves the groups
    // and the choice of civilization untouched.
    void Regroup() override { mLog.push_back("regroup"); }
    void UpdateGroups() override { mLog.push_back("update groups"); }
    void FlagGroup() override { mLog.push_back("flag group"); }
    void ChooseCivilization() override { mLog.push_back("civilization choice"); }
    Log& mLog;
};

// A stand-in for the player's first unit: the turn only asks whether there is one.
class Marker : public RTSUnit
{
public:
    void SightOnHere() override {}
    void SightOffHere() override {}
};

// Members are built before the constructor body runs, so the rows, simulation and world exist by
// the time the body fills them and puts the player into slot 2.
class Turns : public ::testing::Test
{
protected:
    Turns()
    {
        VHCPTest::Behaviors::Set(1, 2, 4, 0.0f);     // first attack 2 to 4 minutes
        VHCPTest::Behaviors::Set(19, 0, 10, 0.0f);   // bounds
        VHCPTest::Behaviors::Set(68, 0, 0, 2.5f);    // enabling every 2.5 s
        VHCPTest::Behaviors::Set(97, 5, 6, 7.0f);    // expansions every 5, 6, 7 s
        VHCPTest::Behaviors::Set(101, 300, 0, 0.0f); // bonus gold and iron
        VHCPTest::Behaviors::Set(121, 1, 2, 3.0f);   // island expansions (minutes)
        mWorld.mWorld.SetPlayer(2, mPlayer = new LoggedPlayer(mLog));
        mPlayer->mFirstUnit = &mMarker;
    }
    // The marker is declared after the world and is therefore destroyed before it. Clearing the
    // pointer here keeps the player from referring to a dead unit while the world is torn down.
    ~Turns() override { mPlayer->mFirstUnit = nullptr; }

    VHCPTest::Behaviors mRows;
    VHCPTest::ScriptedSimulation mSimulation;
    VHCPTest::World mWorld{"hh"};
    Log mLog;
    Marker mMarker;
    LoggedPlayer* mPlayer = nullptr;
};

TEST_F(Turns, TheFirstTurnSetsUpThenWorksInTheFixedOrder)
{
    // The enabling's shuffle draws first (two draws for three extra jobs), then the attack time.
    mSimulation.mAnswers = {0, 0, 3};
    mSimulation.mTime = 1000;
    mPlayer->mResources[5] = 10;
    mPlayer->Update(1000);
    EXPECT_EQ(mLog, (Log{"regroup", "civilization choice", "civilization", "diplomacy", "combat",
                         "exploration"}));
    EXPECT_TRUE(mPlayer->mInitialized);
    // The bonus of 300 is added to what the player holds, 10 + 300, rather than replacing it.
    EXPECT_EQ(mPlayer->mResources[5], 310);
    EXPECT_EQ(mPlayer->mResources[6], 300);
    // Medium: 3 minutes drawn, no modifier.
    EXPECT_EQ(mPlayer->mNextAttackTime, 1000 + 3 * 60000);
    // The enabling row's 2.5 s after the turn's time: 1000 + 2500.
    EXPECT_EQ(mPlayer->mNextManagerUpdateTime, 3500);
    EXPECT_TRUE(mPlayer->mManagerTimeSet);
    // Both expansion delays use the middle value of their row: 6 s from row 97 and 2 minutes from
    // row 121.
    EXPECT_EQ(mPlayer->mNextExpansionTime, 1000 + 6000);
    EXPECT_EQ(mPlayer->mNextIslandExpansionTime, 1000 + 2 * 60000);
    EXPECT_EQ(mPlayer->mNextPopulationUpdateTime, 1000 + 60000);

    // Later turns: the expansion when it is due, the bonus only once.
    mLog.clear();
    // 7000 is exactly the expansion time set by the first turn, so a step is due once the time is
    // reached, not only when it is passed. The next one is counted from this turn: 7000 + 6000.
    mPlayer->Update(7000);
    EXPECT_EQ(mLog, (Log{"flag group", "civilization", "diplomacy", "combat", "exploration"}));
    EXPECT_EQ(mPlayer->mNextExpansionTime, 13000);
    EXPECT_EQ(mPlayer->mResources[6], 300);
}

// Clearing mInitialized makes the next turn pay the bonus again, hence 300 + 300 = 600. Without a
// first unit the turn logs no step at all and raises the combat manager's count of deleted groups
// by one.
TEST_F(Turns, AClearedPlayerSetsUpAgainAndAnEmptyOneOnlyDropsItsGroups)
{
    mPlayer->Update(0);
    mPlayer->mInitialized = false;
    mLog.clear();
    mPlayer->Update(2000);
    EXPECT_EQ(mPlayer->mResources[5], 600);
    mPlayer->mFirstUnit = nullptr;
    mLog.clear();
    const long deleted = mPlayer->GetCombatManager()->mGroupsDeleted;
    mPlayer->Update(3000);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(mPlayer->GetCombatManager()->mGroupsDeleted, deleted + 1);
}

TEST_F(Turns, TheCombatStateFallsBackAfterAMinuteWithoutDamage)
{
    struct Case
    {
        int64_t mLastDamage;
        int64_t mAttackGoals;
        int64_t mState;
    };
    const Case cases[] = {
        {0, 0, 1}, // 60001 ms quiet
        {1, 0, 2}, // exactly 60000 ms: not yet
        {0, 1, 2}, // a unit still holds an attack goal
    };
    // Gets the setting up out of the way, so that the cases below run as regular turns.
    mPlayer->Update(0);
    for (const Case& c : cases) {
        // Restored for each case, since a turn that falls back to state 1 also clears the attacked
        // flag. The turn is at 60001, so damage at 0 is 60001 ms old and damage at 1 exactly
        // 60000.
        mPlayer->mCombatState = 2;
        mPlayer->mCitizenAttacked = mPlayer->mBuildingAttacked = true;
        mPlayer->mLastDamageTime = c.mLastDamage;
        mPlayer->mAttackGoalCount = c.mAttackGoals;
        mPlayer->Update(60001);
        EXPECT_EQ(mPlayer->mCombatState, c.mState) << c.mLastDamage << " " << c.mAttackGoals;
        EXPECT_EQ(mPlayer->mCitizenAttacked, c.mState == 2);
    }
}

// With mManagerTimeSet cleared, the turn replaces the 2500 left by the first turn with its own
// time plus 2.5 s: 1234 + 2500 = 3734. A requested regroup is served before the other logged steps
// and its flag is reset.
TEST_F(Turns, ARegularTurnAfterALoadSchedulesTheEnablingFromItsTime)
{
    mPlayer->Update(0);
    mPlayer->mManagerTimeSet = false;
    mPlayer->mRegroupRequested = true;
    mLog.clear();
    mPlayer->Update(1234);
    EXPECT_EQ(mLog.front(), "update groups");
    EXPECT_FALSE(mPlayer->mRegroupRequested);
    EXPECT_EQ(mPlayer->mNextManagerUpdateTime, 3734);
}

TEST_F(Turns, ADeathmatchStartChecksBuildingsAndBuildsUpDefencesThrice)
{
    // Must be set before the first Update, because the setting up happens there.
    mWorld.mWorld.mGameOptions.mStartingResources = 4;
    mPlayer->Update(0);
    EXPECT_NE(std::find(mLog.begin(), mLog.end(), "building counts"), mLog.end());
    EXPECT_EQ(mPlayer->GetCombatManager()->GetDefenseCommander()->mBuildUps, 3);
}

} // namespace
