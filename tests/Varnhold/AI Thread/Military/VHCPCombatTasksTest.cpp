/*
 * Checks how the combat manager gives attack and defend orders, runs the wonder race, picks
 * targets, keeps its task lists and saves and loads its state. CombatTasks adds a small technology
 * tree to the battlefield, so that plain buildings, wonders and classes without a node can be told
 * apart. CombatRecord builds on it to fill, clear, save and load the manager. Orders are read back
 * from the subgroups' tasks and the rest from the manager's own fields. Tests set game options,
 * time and flags directly, and these must be in place before the call that reads them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "VHCPCombatFilters.h"
#include "VHCPCombatStrategy.h"
#include "VHCPDefenseCommander.h"
#include "VHCPMilitaryAidPackage.h"
#include "VHCPPersonnel.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHTechTreeNode.h"
#include "VHWorld.h"

using namespace VHCPMilitaryTest;

namespace {

// These ids index gUnitClassTable. The last one is registered as a building but gets no node in
// the tree, which makes the manager treat it like the wonder.
constexpr long kHall = 640;
constexpr long kWonder = 641;
constexpr long kRider = 642;
constexpr long kNodeless = 643;

class CombatTasks : public Battlefield
{
protected:
    CombatTasks()
    {
        mClasses.Building(kHall, 1);
        mClasses.Building(kWonder, 1);
        mClasses.Building(kNodeless, 1);
        mClasses.Unit(kRider, 5, true, false)->mMaxVelocity = 1.0f;
        mTree.Add(0, gUnitClassTable[kHall]);
        // Only the extra argument sets this node apart from the hall's.
        mTree.Add(0, gUnitClassTable[kWonder], 4);
        mTree.Add(0, gUnitClassTable[kRider]);
        // Both players get the tree, since the tests build these classes for either side.
        mTree.GiveTo(mPlayer, 0);
        mTree.GiveTo(mWorld.mWorld.GetPlayer(1), 0);
        mCombat = mPlayer->GetCombatManager();
    }
    ~CombatTasks() override
    {
        // The groups' tasks count their units, and the units read the tree to their end.
        mCommander->DeleteGroups();
        // mTree is destroyed with this class, before the world in the base fixture, so the units
        // cannot be left for the world to remove.
        mWorld.mWorld.RemoveAllUnits();
    }
    // The returned pointers are borrowed: they are dead once DeleteGroups has run.
    std::vector<VHCPAttackSubGroup*> Subgroups(size_t n)
    {
        std::vector<VHCPAttackSubGroup*> made;
        for (size_t k = 0; k < n; ++k)
            made.push_back(NewLand());
        return made;
    }
    // Only the kind is compared and not the valid flag, so this counts the last order written into
    // each subgroup.
    static size_t Tasked(const std::vector<VHCPAttackSubGroup*>& subGroups, int32_t kind)
    {
        size_t n = 0;
        for (const VHCPAttackSubGroup* const subGroup : subGroups)
            n += subGroup->mTask.mKind == kind ? 1 : 0;
        return n;
    }

    VHCPEconomyTest::Tree mTree{1};
    VHCPCombatManager* mCombat = nullptr;
};

} // namespace

TEST_F(CombatTasks, AttackUnitAnswersAWonderOfATeamShortOfVictoryOnlyWithEnoughSubgroupsNearATown)
{
    // The field allOut is the expected race flag. In these cases it is true just where every
    // subgroup is tasked.
    struct Case
    {
        const char* name;
        long type;
        int64_t wondersForVictory;
        size_t subGroups;
        size_t tasked;
        bool allOut;
    };
    const Case cases[] = {
        // No town stands by the target: a limited answer takes none.
        {"wonder short of victory", kWonder, 1, 3, 0, false},
        {"wonder short of victory, many subgroups", kWonder, 1, 6, 0, false},
        {"wonder, no wonder victory", kWonder, 0, 3, 3, true},
        // A class that no node makes counts as a wonder.
        {"nodeless class short of victory", kNodeless, 1, 3, 0, false},
        {"any other unit", kHall, 1, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the groups also ends the fixture's own group, so a new one is made and
        // registered by hand before subgroups are added. Otherwise mGroup would point at freed
        // memory.
        mCommander->DeleteGroups();
        mGroup = new VHCPAttackGroup(mCommander);
        mCommander->mGroups.push_back(mGroup);
        // The flag stays in the manager between cases; without this the third case's true would
        // spoil the fourth.
        mCombat->mWonderRace = false;
        mWorld.mWorld.mGameOptions.mWondersForVictory = c.wondersForVictory;
        const std::vector<VHCPAttackSubGroup*> subGroups = Subgroups(c.subGroups);
        VHComplexUnit* const target = Enemy(c.type, 30, 30);
        mCombat->AttackUnit(target);
        EXPECT_EQ(Tasked(subGroups, kVHCPTaskAttackOneUnit), c.tasked);
        EXPECT_EQ(mCombat->mWonderRace, c.allOut);
        // Where no subgroup was tasked this loop checks nothing, and the count above is the whole
        // test.
        for (const VHCPAttackSubGroup* const subGroup : subGroups) {
            if (subGroup->mTask.mKind != kVHCPTaskAttackOneUnit)
                continue;
            EXPECT_EQ(subGroup->mTask.mUnit, target);
            EXPECT_EQ(subGroup->mTask.mMode, 3);
            EXPECT_TRUE(subGroup->mTask.mIsValid);
            EXPECT_EQ(subGroup->mTask.mPlayer, target->mPlayer);
        }
    }
}

TEST_F(CombatTasks, DefendUnitTasksEverySubgroupButNeverBeginsTheRace)
{
    const std::vector<VHCPAttackSubGroup*> subGroups = Subgroups(3);
    VHComplexUnit* const hall = Own(kHall, 5, 5);
    mCombat->DefendUnit(hall);
    EXPECT_EQ(Tasked(subGroups, kVHCPTaskDefendUnit), 3u);
    EXPECT_FALSE(mCombat->mWonderRace);
    // The enemy the defence expects: a hostile player.
    VHPlayer* const expected = subGroups[0]->mTask.mPlayer;
    ASSERT_NE(expected, nullptr);
    EXPECT_NE(expected, mPlayer);
    EXPECT_TRUE(mPlayer->IsEnemyOf(expected));
    // A defence carries mode 2, where the attack orders of AttackUnit carry 3.
    EXPECT_EQ(subGroups[0]->mTask.mMode, 2);
}

TEST_F(CombatTasks, RespondToUnitAttacksAnEnemysWonderAndDefendsItsOwn)
{
    // With no wonders needed for victory the attack is not a limited one, so both subgroups can be
    // expected to go.
    mWorld.mWorld.mGameOptions.mWondersForVictory = 0;
    const std::vector<VHCPAttackSubGroup*> subGroups = Subgroups(2);
    VHComplexUnit* const own = Own(kWonder, 5, 5);
    mCombat->RespondToUnit(own);
    EXPECT_EQ(Tasked(subGroups, kVHCPTaskDefendUnit), 2u);
    EXPECT_FALSE(mCombat->mWonderResponse);
    EXPECT_TRUE(mCombat->mWonderAttackTimes.empty());

    mWorld.mSimulation.mTime = 1000;
    // The owner decides the branch: the same class that was defended above is now attacked. The
    // new orders replace the defence in both subgroups, and the attack time is stored as the
    // current 1000 plus the interval.
    mCombat->RespondToUnit(Enemy(kWonder, 30, 30));
    EXPECT_EQ(Tasked(subGroups, kVHCPTaskAttackOneUnit), 2u);
    EXPECT_TRUE(mCombat->mWonderResponse);
    ASSERT_EQ(mCombat->mWonderAttackTimes.size(), 1u);
    EXPECT_EQ(mCombat->mWonderAttackTimes[0], 1000u + VHCPCombatManager::kWonderRaceInterval);
}

TEST_F(CombatTasks, TheWonderRaceStopsAndForgetsItsScheduleWhenNoHostileTeamHasEnoughWonders)
{
    mWorld.mWorld.mGameOptions.mWondersForVictory = 0;
    mCombat->mWonderRace = true;
    // The stored time 5000 lies before the 6000 passed below, so an attack is due. The race ends
    // all the same, and the time is dropped instead of being kept for a later race.
    mCombat->mWonderAttackTimes.push_back(5000);
    mCombat->UpdateWonderRace(6000);
    EXPECT_FALSE(mCombat->mWonderRace);
    EXPECT_TRUE(mCombat->mWonderAttackTimes.empty());
}

TEST_F(CombatTasks, ChooseTargetUnitPrefersAStandingBuildingAndLeavesWondersOut)
{
    VHPlayer* const enemy = mWorld.mWorld.GetPlayer(1);
    EXPECT_EQ(mCombat->ChooseTargetUnit(enemy), nullptr);
    // A wonder and a building without a node are no targets even when the enemy has nothing else:
    // the answer stays null.
    Enemy(kWonder, 30, 30);
    Enemy(kNodeless, 32, 30);
    EXPECT_EQ(mCombat->ChooseTargetUnit(enemy), nullptr);
    // With no ordinary building standing, a mobile unit is good enough. The hall built next takes
    // its place.
    VHComplexUnit* const rider = Enemy(kRider, 20, 20);
    EXPECT_EQ(mCombat->ChooseTargetUnit(enemy), rider);
    VHComplexUnit* const hall = Enemy(kHall, 25, 25);
    EXPECT_EQ(mCombat->ChooseTargetUnit(enemy), hall);
    // A rider worth more than the building's bonus wins.
    gUnitClassTable[kRider]->mInfluence = 6000;
    EXPECT_EQ(mCombat->ChooseTargetUnit(enemy), rider);
    // The class table is global, so the raised value is taken back.
    gUnitClassTable[kRider]->mInfluence = 0;
}

// An attack or a defence that goes ahead also hurries the defence's aid planning: the next
// planning time and every package's reassign time are halved; a refused one changes neither.
TEST_F(CombatTasks, AttackPlayerGoesOnlyAgainstAHostilePlayerStillInTheGame)
{
    const std::vector<VHCPAttackSubGroup*> subGroups = Subgroups(2);
    VHCPDefenseCommander* const defense = mCombat->GetDefenseCommander();
    // Both times are halved once by the attack and once by the defence: 80000 to 40000 to 20000
    // here, and 40000 to 20000 to 10000 for the package. The two refused attacks in between must
    // leave 80000 standing.
    defense->mNextAidTime = 80000;
    auto* const package = new VHCPMilitaryAidPackage(mPlayer);
    package->mReassignTime = 40000;
    defense->mPackages[7] = package;
    // Each side gets a hall, so that the attack and the later defence both have a unit to name.
    Enemy(kHall, 25, 25);
    Own(kHall, 5, 5);
    mCombat->AttackPlayer(mPlayer);
    EXPECT_EQ(Tasked(subGroups, kVHCPTaskAttackOneUnit), 0u);
    // The same player is refused while out of the game and accepted once the flag is cleared, so
    // nothing but the flag makes the difference.
    mWorld.mWorld.GetPlayer(1)->mOutOfGame = true;
    mCombat->AttackPlayer(mWorld.mWorld.GetPlayer(1));
    EXPECT_EQ(Tasked(subGroups, kVHCPTaskAttackOneUnit), 0u);
    EXPECT_EQ(defense->mNextAidTime, 80000u);
    mWorld.mWorld.GetPlayer(1)->mOutOfGame = false;
    mCombat->AttackPlayer(mWorld.mWorld.GetPlayer(1));
    EXPECT_EQ(Tasked(subGroups, kVHCPTaskAttackOneUnit), 2u);
    EXPECT_EQ(defense->mNextAidTime, 40000u);
    EXPECT_EQ(package->mReassignTime, 20000u);
    mCombat->DefendPlayer(mPlayer);
    EXPECT_EQ(Tasked(subGroups, kVHCPTaskDefendUnit), 2u);
    EXPECT_EQ(defense->mNextAidTime, 20000u);
    EXPECT_EQ(package->mReassignTime, 10000u);
    // The package was handed over as a bare pointer and is freed through the commander, after its
    // last use above.
    defense->FreePackages();
}

TEST_F(CombatTasks, TheWonderResponseShareFollowsTheDifficulty)
{
    struct Case
    {
        int64_t difficulty;
        bool defend;
        size_t n;
        size_t low, high;
    };
    // Attack and defence run in opposite directions: of 10 subgroups, difficulty 2 sends 3 to 4 to
    // attack but 1 to 2 to defend, and difficulty 0 sends 1 and 3 to 4. The values 7 and -1 lie
    // outside the known difficulties and give 0 instead of failing.
    const Case cases[] = {
        {2, false, 10, 3, 4}, {1, false, 10, 1, 3}, {0, false, 10, 1, 1}, {2, true, 10, 1, 2},
        {0, true, 10, 3, 4},  {7, false, 10, 0, 0}, {-1, true, 10, 0, 0},
    };
    for (const Case& c : cases) {
        // The count may differ from call to call, so each case is asked 20 times and held to a
        // range instead of one number.
        for (int draw = 0; draw < 20; ++draw) {
            const size_t count = VHCPCombatManager::ResponseCount(c.n, c.difficulty, c.defend);
            EXPECT_GE(count, c.low) << c.difficulty << c.defend;
            EXPECT_LE(count, c.high) << c.difficulty << c.defend;
        }
    }
}

TEST(VHCPCombatManager, TheKindFilterKeepsTransportsAndWaterAndSpaceWhereTheyAreNotAllowed)
{
    struct Case
    {
        int64_t kind;
        bool sea, space, accepted;
    };
    // Kind 1 needs the sea flag and kind 9 the space flag. Kinds 3, 4 and 10 are refused with both
    // flags set, and kinds 0, 2, 6 and 11 pass with neither.
    const Case cases[] = {
        {0, false, false, true},  {1, false, false, false}, {1, true, false, true},
        {9, false, false, false}, {9, false, true, true},   {3, true, true, false},
        {4, true, true, false},   {10, true, true, false},  {2, false, false, true},
        {6, false, false, true},  {11, false, false, true},
    };
    for (const Case& c : cases) {
        // The subgroup has no group, so the filter must answer from the subgroup alone.
        VHCPASGLeastKind subGroup(nullptr, c.kind);
        EXPECT_EQ(VHCPCMKindFilter(c.sea, c.space).Accepts(subGroup), c.accepted) << c.kind;
    }
}

namespace {

// Fill and Clear give the manager two states that differ in every field they set, so a value found
// after Clear and a load must have come from the saved bytes.
class CombatRecord : public CombatTasks
{
protected:
    // A manager whose every saved item differs from a new one's.
    void Fill()
    {
        // Emptying the lists first lets Fill run repeatedly in one test without doubling the tasks
        // and times.
        Clear();
        mCombat->mDefenseEnabled = true;
        mCombat->mLegacyValue1 = 7;
        mCombat->mLegacyValue2 = 9;
        mCombat->mWonderResponse = true;
        mCombat->mImprovementEnabled = true;
        VHCPAGTask defend;
        defend.mKind = kVHCPTaskGoTo;
        defend.mMode = 2;
        defend.SetUnit(Own(kHall, 5, 5));
        defend.mPlayer = mPlayer;
        mCombat->mDefendTasks.push_back(defend);
        // The same task object is changed and pushed again, so what is not set anew here carries
        // over from the first.
        defend.mKind = kVHCPTaskAttackUnit;
        defend.SetUnit(Enemy(kHall, 30, 30));
        mCombat->mDefendTasks.push_back(defend);
        VHCPAGTask attack;
        attack.mKind = kVHCPTaskGoTo;
        // This task names an area and no unit, the other form a task can take.
        attack.mLocation.mAreaID = 4;
        mCombat->mAttackTasks.push_back(attack);
        mCombat->mWonderRace = true;
        mCombat->mWonderAttackTimes = {150000};
        // Two cells make the threat part of the record 4 + 2 x 12 = 28 bytes long, a size the
        // tests below count on.
        mCombat->mThreatMap[U2DPoint<long>(2, 3)] = 7;
        mCombat->mThreatMap[U2DPoint<long>(1, 5)] = 20;
    }
    Bytes SavedAt(unsigned long minor)
    {
        FSMemoryFile file(0, true, 4096);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_EQ(mCombat->Save(0, minor, file), keseOK);
        // The data belongs to the file and goes with it on return, so the bytes are copied out.
        const unsigned char* const data = file.GetData();
        return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
    }
    ESResult LoadAt(unsigned long minor, const Bytes& bytes)
    {
        // The result is handed back instead of being checked here, so that loads meant to fail can
        // use this too.
        std::unique_ptr<FSMemoryFile> file(Reading(bytes));
        return mCombat->Load(0, minor, *file);
    }
    void Clear()
    {
        mCombat->mDefenseEnabled = false;
        // The value 1 differs from the 7 and 9 of Fill, so a load that skipped these two would
        // show.
        mCombat->mLegacyValue1 = mCombat->mLegacyValue2 = 1;
        mCombat->mWonderResponse = mCombat->mImprovementEnabled = mCombat->mWonderRace = false;
        mCombat->mDefendTasks.clear();
        mCombat->mAttackTasks.clear();
        mCombat->mWonderAttackTimes.clear();
        mCombat->mThreatMap.clear();
    }
};

} // namespace

TEST_F(CombatRecord, SaveLoadRestoreSaveGivesEqualBytesAndKeepsTheTaskOrder)
{
    Fill();
    const Bytes saved = SavedAt(231);
    Clear();
    ASSERT_EQ(LoadAt(231, saved), keseOK);
    // The unit and player pointers in the tasks are looked at only after Restore, which follows
    // every successful load here.
    EXPECT_EQ(mCombat->Restore(0, 231), 0);
    EXPECT_TRUE(mCombat->mDefenseEnabled);
    EXPECT_EQ(mCombat->mLegacyValue1, 7);
    EXPECT_EQ(mCombat->mLegacyValue2, 9);
    EXPECT_TRUE(mCombat->mWonderResponse);
    ASSERT_EQ(mCombat->mDefendTasks.size(), 2u);
    EXPECT_EQ(mCombat->mDefendTasks[0].mKind, kVHCPTaskGoTo);
    EXPECT_EQ(mCombat->mDefendTasks[1].mKind, kVHCPTaskAttackUnit);
    ASSERT_NE(mCombat->mDefendTasks[0].mUnit, nullptr);
    EXPECT_EQ(mCombat->mDefendTasks[0].mUnit->mPlayer, mPlayer);
    EXPECT_EQ(mCombat->mDefendTasks[0].mPlayer, mPlayer);
    ASSERT_EQ(mCombat->mAttackTasks.size(), 1u);
    EXPECT_EQ(mCombat->mAttackTasks[0].mLocation.mAreaID, 4u);
    EXPECT_TRUE(mCombat->mWonderRace);
    EXPECT_EQ(mCombat->mWonderAttackTimes, std::vector<uint64_t>{150000});
    EXPECT_EQ(mCombat->mThreatMap.size(), 2u);
    EXPECT_EQ(mCombat->mThreatMap[U2DPoint<long>(1, 5)], 20);
    // Comparing a second save with the first also covers items that have no check of their own
    // above.
    EXPECT_EQ(SavedAt(231), saved);
}

TEST_F(CombatRecord, EachVersionFormReadsItsOwnItemsAndLeavesTheLaterOnesAsTheyWere)
{
    struct Case
    {
        unsigned long minor;
        bool wonderItems;
        bool threatItems;
    };
    // The cases stand on both sides of each change: the wonder items begin at 222 and the threat
    // items at 228.
    const Case cases[] = {{221, false, false},
                          {222, true, false},
                          {227, true, false},
                          {228, true, true},
                          {231, true, true}};
    Fill();
    const size_t full = SavedAt(231).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minor);
        // The load of the previous case changed the manager, so it is filled afresh before each
        // save.
        Fill();
        // Measured against the full record, 221 is 37 bytes shorter, 222 and 227 are 28 shorter,
        // and 228 has the same length.
        const Bytes saved = SavedAt(c.minor);
        // The race flag and its times (9 bytes), the threat cells (4 + 2 x 12 bytes).
        EXPECT_EQ(saved.size(), full - (c.wonderItems ? 0 : 9) - (c.threatItems ? 0 : 28));
        Clear();
        // These values are planted to see what the load does to them. A form without threat cells
        // leaves the planted cell, giving 1; a form with them replaces it, giving 2 and not 3.
        mCombat->mWonderRace = true;
        mCombat->mThreatMap[U2DPoint<long>(8, 8)] = 3;
        ASSERT_EQ(LoadAt(c.minor, saved), keseOK);
        EXPECT_TRUE(mCombat->mWonderResponse);
        EXPECT_EQ(mCombat->mDefendTasks.size(), 2u);
        EXPECT_EQ(mCombat->mWonderAttackTimes.size(), c.wonderItems ? 1u : 0u);
        EXPECT_EQ(mCombat->mThreatMap.size(), c.threatItems ? 2u : 1u);
        EXPECT_EQ(mCombat->Restore(0, c.minor), 0);
        // The planted cell is still in memory for the older forms, yet the bytes are equal because
        // those forms do not write it.
        EXPECT_EQ(SavedAt(c.minor), saved);
    }
}

TEST_F(CombatRecord, ACountTheBytesCannotHoldOrACutRecordFailsAndChangesNothing)
{
    Fill();
    const Bytes saved = SavedAt(231);
    // The threat count is the record's last count: two cells behind it.
    const size_t threatCount = saved.size() - 4 - 2 * 12;
    // The value is written over the four bytes at the given place, after the record has been cut
    // to the length in keep.
    struct Case
    {
        const char* name;
        size_t at;
        uint32_t value;
        size_t keep;
    };
    // Three cells need 36 bytes where 24 follow, and 0xFFFFFFFF is -1 when read as a signed count.
    // The cut cases write the 2 that is already there, so only the length is wrong. The last one
    // ends before the count, and the size check below then skips the write.
    const Case cases[] = {
        {"threat cells beyond the bytes", threatCount, 3, saved.size()},
        {"negative threat count", threatCount, 0xFFFFFFFFu, saved.size()},
        {"cut in the last cell", threatCount, 2, saved.size() - 1},
        {"cut in the wonder times", threatCount, 2, threatCount - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged(saved.begin(), saved.begin() + static_cast<long>(c.keep));
        if (c.at + 4 <= damaged.size())
            std::memcpy(damaged.data() + c.at, &c.value, 4);
        Clear();
        // The 3 is neither the saved 7 nor the 1 of Clear, so it can only survive if the load
        // leaves the field alone.
        mCombat->mLegacyValue1 = 3;
        EXPECT_EQ(LoadAt(231, damaged), keseBadData);
        // The damage sits near the end of the record and what comes before it is intact. Unchanged
        // fields therefore mean that nothing is taken over until the whole record has been read.
        EXPECT_EQ(mCombat->mLegacyValue1, 3);
        EXPECT_TRUE(mCombat->mDefendTasks.empty());
        EXPECT_TRUE(mCombat->mThreatMap.empty());
        EXPECT_FALSE(mCombat->mDefenseEnabled);
    }
}

TEST_F(CombatTasks, TheTaskListsTakeUnitsAndAreasAndDropTheLastMatchingTask)
{
    VHComplexUnit* const hall = Own(kHall, 5, 5);
    VHComplexUnit* const enemyHall = Enemy(kHall, 30, 30);
    // The unit's side picks the kind: an enemy's becomes an attack, while one of the player's own
    // becomes a go-to task with mode 2. The second argument is the area, with 0 for none.
    mCombat->AddAttackTask(enemyHall->mUnitID, 0);
    mCombat->AddAttackTask(hall->mUnitID, 0);
    // A unit not found adds no attack task; nothing names no task.
    mCombat->AddAttackTask(0x7777, 0);
    mCombat->AddAttackTask(0xFFFFFFFFu, 0);
    ASSERT_EQ(mCombat->mAttackTasks.size(), 2u);
    EXPECT_EQ(mCombat->mAttackTasks[0].mKind, kVHCPTaskAttackUnit);
    EXPECT_EQ(mCombat->mAttackTasks[0].mPlayer, enemyHall->mPlayer);
    EXPECT_EQ(mCombat->mAttackTasks[1].mKind, kVHCPTaskGoTo);
    EXPECT_EQ(mCombat->mAttackTasks[1].mMode, 2);

    // A defend task on a unit not found is kept without unit and player.
    mCombat->AddDefendTask(0x7777, 0);
    // The same unit is added twice on purpose: duplicates are kept, giving three tasks together
    // with the lost one.
    mCombat->AddDefendTask(hall->mUnitID, 0);
    mCombat->AddDefendTask(hall->mUnitID, 0);
    ASSERT_EQ(mCombat->mDefendTasks.size(), 3u);
    EXPECT_EQ(mCombat->mDefendTasks[0].mUnit, nullptr);
    EXPECT_EQ(mCombat->mDefendTasks[0].mPlayer, nullptr);

    const std::vector<VHCPAttackSubGroup*> subGroups = Subgroups(2);
    // One subgroup works on a copy of the hall's task and the other on a valid task that names no
    // hall, so dropping the task must stop the first and leave the second.
    subGroups[0]->mTask = mCombat->mDefendTasks[1];
    subGroups[0]->mTask.mIsValid = true;
    subGroups[1]->mTask.mIsValid = true;
    // One call removes one of the two equal tasks, and true selects the defend list.
    EXPECT_TRUE(mCombat->DropUnitTask(hall->mUnitID, true));
    ASSERT_EQ(mCombat->mDefendTasks.size(), 2u);
    EXPECT_EQ(mCombat->mDefendTasks[1].mUnit, hall);
    EXPECT_FALSE(subGroups[0]->mTask.mIsValid);
    EXPECT_TRUE(subGroups[1]->mTask.mIsValid);
    // The first defend task has no unit and no area, yet asking for no unit or for area 0 must not
    // match it.
    EXPECT_FALSE(mCombat->DropUnitTask(0xFFFFFFFFu, true));
    EXPECT_FALSE(mCombat->DropAreaTask(0, true));

    // The task without unit or area is lost; the hall's stays while the hall stands.
    mCombat->DropLostTasks();
    ASSERT_EQ(mCombat->mDefendTasks.size(), 1u);
    EXPECT_EQ(mCombat->mDefendTasks[0].mUnit, hall);
}

TEST_F(CombatTasks, AUnitTargetIsValidForItsSide)
{
    const uint64_t own = Own(kHall, 5, 5)->mUnitID;
    const uint64_t enemy = Enemy(kHall, 30, 30)->mUnitID;
    struct Case
    {
        uint64_t unit;
        bool hostile;
        bool valid;
    };
    // An own unit is valid only for defence and an enemy's only for attack. An id that finds no
    // unit is refused.
    const Case cases[] = {{own, false, true},         {own, true, false},
                          {enemy, true, true},        {enemy, false, false},
                          {0xFFFFFFFFu, true, false}, {0x7777, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(mCombat->IsValidTarget(0, c.unit, c.hostile), c.valid) << c.unit << c.hostile;

    VHCPAGTask task;
    task.mKind = kVHCPTaskAttackUnit;
    task.SetUnit(VHCPComplexUnitByID(enemy));
    VHCPCombatStrategy strategy;
    // A valid target is not enough: the task also needs something to carry it out, either an entry
    // in the list passed last or a requirement in the strategy. With neither it is refused.
    EXPECT_FALSE(mCombat->IsValidTask(task, strategy, {}));
    EXPECT_TRUE(mCombat->IsValidTask(task, strategy, {1}));
    strategy.mRequirements.emplace_back();
    EXPECT_TRUE(mCombat->IsValidTask(task, strategy, {}));
    // The strategy still has its requirement, so the refusal comes from the kind: a go-to task
    // does not fit an enemy's unit.
    task.mKind = kVHCPTaskGoTo;
    EXPECT_FALSE(mCombat->IsValidTask(task, strategy, {}));
}
