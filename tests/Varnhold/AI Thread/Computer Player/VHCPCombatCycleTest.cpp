#include <gtest/gtest.h>

#include <vector>

#include "../Military/VHCPMilitaryTestSupport.h"
#include "VHCPAGTask.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPDefenseCommander.h"
#include "VHCPIntelligence.h"
#include "VHCPResourceManager.h"
#include "VHSmallTables.h"
#include "VHTeam.h"
#include "VHTechTreeTestSupport.h"
#include "VHVictoryCondition.h"

using namespace VHCPMilitaryTest;

namespace {

// Classes of empty rows of the fixture table: a wonder and an ordinary building.
constexpr long kWonder = 654;
constexpr long kHouse = 655;

// What the commander was asked to raise a group for.
struct AskedTask
{
    VHPlayer* mPlayer = nullptr;
    VHComplexUnit* mUnit = nullptr;
    U2DPoint<long> mPoint;
    int32_t mKind = 0;
    int32_t mMode = 0;
    bool mIsValid = false;
};

// A commander that notes the task of every group it is asked to raise and selects no units for
// it, so that no group is made.
class RecordingCommander : public VHCPAttackCommander
{
public:
    using VHCPAttackCommander::VHCPAttackCommander;
    void Select(VHCPUnitSelectionGroup& selection) const override
    {
        const VHCPAGTask& task = selection.mTask;
        mAsked.push_back(AskedTask{task.mPlayer, task.mUnit, task.mLocation.mPoint, task.mKind,
                                   task.mMode, task.mIsValid});
    }
    mutable std::vector<AskedTask> mAsked;
};

// The computer player of slot 3 with its base at ASCII (5, 5), hostile to the fake players of
// slots 1 and 2 (computers unless told), its attack due at 10000 ms, medium difficulty, an attack
// time of 2 to 4 minutes.
class AttackCycle : public Battlefield
{
protected:
    AttackCycle()
    {
        mCombat = mPlayer->GetCombatManager();
        // The fixture's group is not this test's, and its commander gives way to the recorder.
        mCommander->mGroups.clear();
        delete mGroup;
        mGroup = nullptr;
        delete mCombat->mAttackCommander;
        mRecorder = new RecordingCommander(mCombat);
        mCombat->mAttackCommander = mRecorder;
        mCommander = mRecorder;
        mBase = mWorld.Tile(5, 5);
        mPlayer->GetCivilizationManager()->GetBuildManager()->mTownCenter = mBase;
        mPlayer->mDifficulty = 1;
        mPlayer->mInitialized = true;
        VHCPSavedTuning& t = mPlayer->mTuning;
        t.mAttackFrequencyMinMinutes = 2;
        t.mAttackFrequencyMaxMinutes = 4;
        t.mAttackFrequencyMin = 0;
        t.mAttackFrequencyMax = 10;
        mWorld.mSimulation.mTime = 10000;
        mPlayer->mNextAttackTime = 10000;
    }
    ~AttackCycle() override
    {
        delete mPlayer->mTechTree;
        mPlayer->mTechTree = nullptr;
    }
    VHPlayer* Slot(long index) const { return mWorld.mWorld.GetPlayer(index); }
    VHComplexUnit* Of(long slot, long type, long column, long row)
    {
        return mWorld.PlaceFor(Slot(slot), type, column, row);
    }
    // The player's tree knows the wonder class as a wonder and the house as a building.
    void KnowWonders()
    {
        mClasses.Building(kWonder, 1);
        mClasses.Building(kHouse, 1);
        mTree.Add(0, gUnitClassTable[kWonder], 4);
        mTree.Add(0, gUnitClassTable[kHouse], 0);
        mTree.GiveTo(mPlayer, 0);
    }
    const std::vector<AskedTask>& Asked() const { return mRecorder->mAsked; }

    VHCPCombatManager* mCombat = nullptr;
    RecordingCommander* mRecorder = nullptr;
    VHTechTreeTest::Tree mTree{1};
    U2DPoint<long> mBase;
};

// The choice among the encountered enemy E, the resource holder R and the revenge target V: the
// weights are whole numbers compared with the draw in [0, 1) as they are, so a weight of 0 lets
// only a draw of 0 through and a weight of 1 lets every draw through.
TEST(AttackCycleChoice, TheDrawChoosesAmongTheEncounteredTheHolderAndTheRevenge)
{
    const VHCPCycleFile e;
    const VHCPCycleFile r;
    const VHCPCycleFile v;
    struct Case
    {
        const char* mName;
        bool mE;
        bool mR;
        bool mV;
        int64_t mA;
        int64_t mB;
        double mU;
        const VHCPCycleFile* mChosen;
    };
    const Case cases[] = {
        {"no holder: met within both weights", true, false, true, 0, 0, 0.0, &e},
        {"no holder: past both weights, revenge", true, false, true, 0, 0, 0.5, &v},
        {"no holder: the resource weight counts", true, false, true, 0, 1, 0.5, &e},
        {"no holder, no revenge: met", true, false, false, 0, 0, 0.5, &e},
        {"no holder, none met: revenge", false, false, true, 5, 5, 0.0, &v},
        {"nothing at all", false, false, false, 5, 5, 0.0, nullptr},
        {"holder, none met", false, true, true, 5, 5, 0.0, &r},
        {"holder, no revenge: within the enemy weight", true, true, false, 0, 5, 0.0, &e},
        {"holder, no revenge: past it", true, true, false, 0, 5, 0.5, &r},
        {"holder, no revenge: a weight of 1", true, true, false, 1, 0, 0.99, &e},
        {"all three: within the enemy weight", true, true, true, 1, 0, 0.5, &e},
        {"all three: within the resource weight", true, true, true, 0, 1, 0.5, &r},
        {"all three: past both", true, true, true, 0, 0, 0.5, &v},
        {"all three: a draw of 0 meets", true, true, true, 0, 0, 0.0, &e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(VHCPCombatManager::ChooseCycleTarget(c.mE ? &e : nullptr, c.mR ? &r : nullptr,
                                                       c.mV ? &v : nullptr, c.mA, c.mB, c.mU),
                  c.mChosen);
    }
}

// For each kind of food to iron that the player needs and gathers none of, the files that hold
// some are walked in order; a later one replaces the holder only with fewer of its kind for a
// larger need than the holder's.
TEST_F(AttackCycle, TheResourceHolderHoldsWhatIsNeededTheFewestForTheLargestNeed)
{
    VHCPResourceManager* const resources = mPlayer->GetCivilizationManager()->GetResourceManager();
    ASSERT_NE(resources, nullptr);
    VHCPIntelligencePlayerFile own;
    VHCPIntelligencePlayerFile first;
    VHCPIntelligencePlayerFile second;
    const std::vector<VHCPCycleFile> files = {{Slot(1), &first}, {Slot(2), &second}};
    // Food: held by the first, also by the player itself. Wood: the first holds 4, the second 6.
    // Stone: only the second holds some (2).
    first.mGatheredResources[2] = 5;
    own.mGatheredResources[2] = 1;
    first.mGatheredResources[3] = 4;
    second.mGatheredResources[3] = 6;
    second.mGatheredResources[4] = 2;
    struct Case
    {
        const char* mName;
        int64_t mNeeds[7];
        bool mOwnStone;
        const VHCPCycleFile* mHolder;
    };
    const Case cases[] = {
        {"stone is needed more than wood: the second", {0, 0, 10, 50, 80, 0, 0}, false, &files[1]},
        {"stone is needed less: the first keeps it", {0, 0, 10, 50, 40, 0, 0}, false, &files[0]},
        {"stone held: not claimed", {0, 0, 10, 50, 80, 0, 0}, true, &files[0]},
        {"only food, which the player holds", {0, 0, 10, 0, 0, 0, 0}, false, nullptr},
        {"a need below 0 is none", {0, 0, 0, -5, -5, 0, 0}, false, nullptr},
        {"nobody holds gold", {0, 0, 0, 0, 0, 30, 0}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        for (long kind = 0; kind < 7; ++kind)
            resources->mNeeded[kind] = c.mNeeds[kind];
        own.mGatheredResources[4] = c.mOwnStone ? 1 : 0;
        EXPECT_EQ(mCombat->FindResourceHolder(files, own), c.mHolder);
    }
}

// The revenge target is the candidate that did the player the most damage, the first of equals;
// none when nobody hurt it.
TEST_F(AttackCycle, TheRevengeTargetDidTheMostDamage)
{
    const VHCPIntelligencePlayerFile file;
    const std::vector<VHCPCycleFile> files = {{Slot(1), &file}, {Slot(2), &file}};
    EXPECT_EQ(mCombat->FindRevengeTarget(files), nullptr);
    mPlayer->mDamageFrom[1] = 30;
    mPlayer->mDamageFrom[2] = 30;
    EXPECT_EQ(mCombat->FindRevengeTarget(files), &files[0]);
    mPlayer->mDamageFrom[2] = 31;
    EXPECT_EQ(mCombat->FindRevengeTarget(files), &files[1]);
    // Damage from a player that is no candidate does not count.
    mPlayer->mDamageFrom[1] = mPlayer->mDamageFrom[2] = 0;
    mPlayer->mDamageFrom[0] = 100;
    EXPECT_EQ(mCombat->FindRevengeTarget(files), nullptr);
}

// The encountered enemy: among the files whose rectangle overlaps the player's own, those whose
// overlap holds units of both sides (each unit once), the one of the largest rectangle; else the
// file whose rectangle's centre is nearest the own one's.
TEST_F(AttackCycle, TheEncounteredEnemyMetTheArmyWithTheLargestRectangleElseStandsNearest)
{
    // Own units at (5, 5), (13, 13) and (9, 15). Slot 1 spans (10, 10) to (30, 30), slot 2
    // spans (12, 12) to (14, 20): both overlaps hold their unit and the own one at (13, 13).
    Own(kMelee, 5, 5);
    VHComplexUnit* const meeting = Own(kMelee, 13, 13);
    Own(kMelee, 9, 15);
    Of(1, kMelee, 10, 10);
    Of(1, kMelee, 30, 30);
    Of(2, kMelee, 12, 12);
    Of(2, kMelee, 14, 20);
    VHCPIntelligencePlayerFile own;
    own.Update(mPlayer);
    VHCPIntelligencePlayerFile first;
    first.Update(Slot(1));
    VHCPIntelligencePlayerFile second;
    second.Update(Slot(2));
    const std::vector<VHCPCycleFile> files = {{Slot(2), &second}, {Slot(1), &first}};
    EXPECT_EQ(mCombat->FindEncounteredEnemy(files, own), &files[1]);

    // Without that unit the own rectangle, (5, 5) to (9, 15), overlaps neither: slot 2's
    // rectangle, centred at (13, 16), stands nearer its centre (7, 10) than slot 1's at (20, 20).
    mWorld.Lift(meeting);
    meeting->mTileX = -10000;
    own.Update(mPlayer);
    EXPECT_EQ(mCombat->FindEncounteredEnemy(files, own), &files[0]);
    // Without candidates there is none.
    EXPECT_EQ(mCombat->FindEncounteredEnemy({}, own), nullptr);
}

// A player without a base does nothing: no group, no draw, the attack time stays, even with a
// wonder to answer. With a base the attack waits for its time.
TEST_F(AttackCycle, WithoutABaseOrBeforeItsTimeNothingHappens)
{
    mPlayer->GetCivilizationManager()->GetBuildManager()->mTownCenter =
        U2DPoint<long>(VHCPBuildManager::kNoHome, mBase.mY);
    mCombat->mWonderResponse = true;
    const long draws = mWorld.mSimulation.mDraws;
    mCombat->Update(20000);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(mWorld.mSimulation.mDraws, draws);
    EXPECT_EQ(mPlayer->mNextAttackTime, 10000);
    EXPECT_TRUE(mCombat->mWonderResponse);

    mCombat->mWonderResponse = false;
    mPlayer->GetCivilizationManager()->GetBuildManager()->mTownCenter = mBase;
    mCombat->Update(9999);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(mWorld.mSimulation.mDraws, draws);
    EXPECT_EQ(mPlayer->mNextAttackTime, 10000);
}

// A due attack against computers only draws twice, the target and then the next time, and asks
// for a group whose task names only a hostile player; without hostile players still in the game
// only the next time is drawn.
TEST_F(AttackCycle, ADueAttackRaisesAGroupAgainstAHostilePlayerAndDrawsTheNextTime)
{
    long draws = mWorld.mSimulation.mDraws;
    mCombat->Update(10000);
    EXPECT_EQ(mWorld.mSimulation.mDraws, draws + 2);
    ASSERT_EQ(Asked().size(), 1u);
    const AskedTask& task = Asked().front();
    EXPECT_TRUE(task.mPlayer == Slot(1) || task.mPlayer == Slot(2));
    EXPECT_EQ(task.mKind, kVHCPTaskGeneral);
    EXPECT_EQ(task.mMode, 0);
    EXPECT_FALSE(task.mIsValid);
    EXPECT_EQ(task.mUnit, nullptr);
    EXPECT_GE(mPlayer->mNextAttackTime, 10000 + 2 * 60000);
    EXPECT_LE(mPlayer->mNextAttackTime, 10000 + 4 * 60000);

    // Slot 1 is out of the game and slot 2 an ally: no candidate, no group, the time drawn.
    Slot(1)->mOutOfGame = true;
    mPlayer->mDiplomaticStance[2] = kVHStanceAllied;
    mPlayer->mNextAttackTime = 10000;
    draws = mWorld.mSimulation.mDraws;
    mCombat->Update(10000);
    EXPECT_EQ(Asked().size(), 1u);
    EXPECT_EQ(mWorld.mSimulation.mDraws, draws + 1);
    EXPECT_GE(mPlayer->mNextAttackTime, 10000 + 2 * 60000);
    Slot(1)->mOutOfGame = false;
}

// With a human (slot 2) and a computer (slot 1) among the enemies the aggression decides with a
// draw of its own: at 0 the human is always attacked, at 100 the computer.
TEST_F(AttackCycle, AggressionZeroAlwaysAttacksTheHumanAndAHundredTheComputer)
{
    mWorld.mPlayers[2]->mHuman = true;
    for (const float aggression : {0.0f, 100.0f}) {
        SCOPED_TRACE(aggression);
        mPlayer->mTuning.mComputerAggression = aggression;
        VHPlayer* const expected = aggression == 0.0f ? Slot(2) : Slot(1);
        for (int k = 0; k < 12; ++k) {
            mRecorder->mAsked.clear();
            mPlayer->mNextAttackTime = 0;
            const long draws = mWorld.mSimulation.mDraws;
            mCombat->Update(10000);
            EXPECT_EQ(mWorld.mSimulation.mDraws, draws + 3);
            ASSERT_EQ(Asked().size(), 1u);
            EXPECT_EQ(Asked().front().mPlayer, expected);
        }
    }
}

// A wonder to answer is answered even before the attack is due: against the candidate whose team
// is furthest into a wonder countdown, its team's wonder nearest the base (not a wonder of
// another team, nor a nearer building), as a hunt for that unit; the answer is then given. With
// no countdown running nothing is raised and the answer is given all the same.
TEST_F(AttackCycle, TheWonderAnswerHuntsTheRacingTeamsWonderNearestTheBase)
{
    KnowWonders();
    const std::vector<VHTeam> teams = gWorld->mTeams;
    gWorld->mTeams.clear();
    for (const unsigned long slot : {1ul, 2ul, 3ul})
        gWorld->mTeams.emplace_back(std::vector<unsigned long>{slot});
    gWorld->mNumberOfWondersToWin = 1;
    gWorldTable.mEntries.assign(kVHWonderDelayEntry + 1, VHDTRecords::VHWorldTableEntry{});
    gWorldTable.mEntries[kVHWonderDelayEntry].mLongValue = 100;
    // 25 s of slot 1's countdown of 100 have passed.
    mWorld.mPlayers[1]->mWonderTimes = {10000};
    mWorld.mSimulation.mTime = 35000;
    mPlayer->mNextAttackTime = 90000000;
    Of(1, kWonder, 30, 30);
    VHComplexUnit* const nearest = Of(1, kWonder, 12, 12);
    Of(1, kHouse, 6, 6);
    Of(2, kWonder, 6, 5);

    mCombat->mWonderResponse = true;
    const long draws = mWorld.mSimulation.mDraws;
    mCombat->Update(35000);
    EXPECT_FALSE(mCombat->mWonderResponse);
    ASSERT_EQ(Asked().size(), 1u);
    const AskedTask& task = Asked().front();
    EXPECT_EQ(task.mPlayer, Slot(1));
    EXPECT_EQ(task.mUnit, nearest);
    EXPECT_EQ(task.mPoint, mWorld.Tile(12, 12));
    EXPECT_EQ(task.mKind, kVHCPTaskAttackUnit);
    EXPECT_EQ(task.mMode, 3);
    EXPECT_TRUE(task.mIsValid);
    // Only the next time was drawn: no target is chosen.
    EXPECT_EQ(mWorld.mSimulation.mDraws, draws + 1);
    EXPECT_GE(mPlayer->mNextAttackTime, 35000 + 2 * 60000);
    EXPECT_LE(mPlayer->mNextAttackTime, 35000 + 4 * 60000);

    // No countdown runs: nothing raised, the answer given.
    mWorld.mPlayers[1]->mWonderTimes.clear();
    mWorld.mSimulation.mTime = 36000;
    mCombat->mWonderResponse = true;
    mCombat->Update(36000);
    EXPECT_FALSE(mCombat->mWonderResponse);
    EXPECT_EQ(Asked().size(), 1u);

    gWorldTable.mEntries.clear();
    gWorld->mTeams = teams;
}

} // namespace
