/*
 * Exercises VHCPAttackSubGroup on a small test map: membership and ranking, target scans, tasks,
 * gathering, formations, splits, and saving with loading. A test builds a subgroup through the
 * fixture's helpers, writes the fields it needs straight into it, calls one or a few of its
 * methods, and then reads the resulting fields, the goals counted by the commander or the orders
 * queued in the group. Time passes just where a test advances the simulation clock, so deadlines
 * can be checked to the millisecond. Fields such as the split reason, the state and the task must
 * be set before the call that reads them. Several tests also change entries of the global unit
 * class table before they act.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include "VHCPASGTargets.h"
#include "VHCPAttackFormation.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPPersonnel.h"
#include "VHUGAttackUnit.h"
#include "VHUnitGoal.h"
#include "VHUnitClassTable.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"

using namespace VHCPMilitaryTest;

namespace {

// Squads stand on row 10 so that distances between members, enemies and goals reduce to a
// difference of columns. Tests needing other rows place their units themselves with Own and add
// them by hand.
class SubGroups : protected AttackActionScript, public Battlefield
{
protected:
    // A land subgroup of the units of the given columns (row 10), every one taken as a member.
    VHCPAttackSubGroup* Squad(const std::vector<long>& columns, long type = kMelee)
    {
        VHCPAttackSubGroup* const subGroup = NewLand();
        for (const long column : columns)
            subGroup->AddUnit(Own(type, column, 10));
        return subGroup;
    }
    // A land subgroup of `count` melee members side by side from column 2 of row 10.
    VHCPAttackSubGroup* Line(long count)
    {
        // A count of 3 gives columns 2, 3 and 4.
        std::vector<long> columns;
        for (long i = 0; i < count; ++i)
            columns.push_back(2 + i);
        return Squad(columns);
    }
    // Tests read this before and after a step and compare the difference, so goals counted while
    // the scene was built do not matter.
    long Goals() const { return mCommander->mGoalsThisUpdate; }
};

TEST_F(SubGroups, AFreshSubgroupTakesTheNextIdAndItsStartingValues)
{
    // The player has to be in the group's task before the subgroups are made, because a fresh
    // subgroup is expected to carry it in its own task already.
    mGroup->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    VHCPAttackSubGroup* const first = NewLand();
    VHCPAttackSubGroup* const second = NewLand();
    EXPECT_EQ(first->mID, 1u);
    EXPECT_EQ(second->mID, 2u);
    EXPECT_EQ(first->mScanMargin, 13);
    EXPECT_EQ(first->mAggression, 0.5f);
    EXPECT_EQ(first->mCanAttackFamily44, 1);
    EXPECT_EQ(first->mHasAreaEffect, 0);
    EXPECT_EQ(first->mPlayer, mPlayer);
    EXPECT_EQ(first->mTask.mPlayer, mWorld.mWorld.GetPlayer(1));
    EXPECT_NE(first->mFormation, nullptr);
}

TEST_F(SubGroups, AggressionIsAlwaysATenthBetweenOneAndTen)
{
    VHCPAttackSubGroup* const subGroup = NewLand();
    std::set<long> seen;
    // Were the ten values equally likely, the chance of one of them missing from 2000 draws would
    // be negligible, so the check that all ten were seen does not depend on luck.
    for (int i = 0; i < 2000; ++i) {
        const float a = subGroup->RollAggression();
        // Rounding first gives an exact step to compare with: 0.3 times ten may come out slightly
        // off 3 in floating point, and the difference is then tested with a small tolerance.
        const long tenths = std::lround(a * 10.0f);
        EXPECT_NEAR(a, static_cast<float>(tenths) * 0.1f, 1e-6f);
        EXPECT_GE(tenths, 1);
        EXPECT_LE(tenths, 10);
        seen.insert(tenths);
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(SubGroups, GoalsAreRefusedForUnitsThatCannotTakeThemAndCountedOtherwise)
{
    VHCPAttackSubGroup* const subGroup = NewLand();
    VHComplexUnit* const alive = Own(kMelee, 3, 3);
    VHComplexUnit* const dead = Own(kMelee, 4, 3);
    dead->mHitPoints = 0;
    VHComplexUnit* const lifted = Own(kMelee, 5, 3);
    mWorld.Lift(lifted);
    lifted->mTileX = kRTSOffMap;
    const long before = Goals();
    // Three ways a unit can be unfit: there is none, it has no hit points left, or it stands off
    // the map.
    for (VHComplexUnit* const unit : {static_cast<VHComplexUnit*>(nullptr), dead, lifted}) {
        // The goal itself is built with a living unit in every round, so the refusal can come just
        // from the unit handed to GiveGoal.
        VHUnitGoal* const goal = new VHUGAttackUnit(alive, alive, false, false);
        EXPECT_FALSE(subGroup->GiveGoal(unit, goal, false, 8000));
        // A refused goal still belongs to the caller and is deleted here. The accepted goal
        // further down is handed over and must not be deleted by the test.
        delete goal;
    }
    EXPECT_EQ(Goals(), before);
    EXPECT_TRUE(
        subGroup->GiveGoal(alive, new VHUGAttackUnit(alive, dead, false, false), false, 8000));
    EXPECT_EQ(Goals(), before + 1);
}

TEST_F(SubGroups, TheImportantQuarterIsMarkedWhenRanking)
{
    // The expected marks are a quarter of the members rounded up: 5 members give 1.25 and so 2
    // marks, 8 give 2, and 9 give 2.25 and so 3. A lone member is the exception and gets none.
    const struct
    {
        size_t mMembers;
        size_t mImportant;
    } cases[] = {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}};
    for (const auto& c : cases) {
        std::vector<long> columns;
        for (size_t i = 0; i < c.mMembers; ++i)
            columns.push_back(static_cast<long>(2 + 2 * i));
        VHCPAttackSubGroup* const subGroup = Squad(columns);
        size_t marked = 0;
        for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
            marked += member->mIsImportant ? 1 : 0;
        EXPECT_EQ(marked, c.mImportant) << c.mMembers;
        EXPECT_EQ(subGroup->mStats.mMembers, static_cast<int64_t>(c.mMembers));
        subGroup->ReleaseUnits();
    }
}

// More members than the engine's sort orders by insertion, so that its partitions run: members of
// equal value, priority or speed keep the order the subgroup listed them in.
TEST_F(SubGroups, RankingAndSplitsKeepTheMembersOrderAmongEqualKeys)
{
    VHCPAttackSubGroup* const subGroup = Line(24);
    ASSERT_EQ(subGroup->mUnits.size(), 24u);
    const std::vector<VHCPAttackSubGroupUnit*> listed = subGroup->mUnits;
    // Builds the expected order as a stable partition: the first pass collects the members for
    // which the condition holds, the second the others, both in listed order. For i % 3 == 0 that
    // is 0, 3, 6 up to 21, then 1, 2, 4, 5 and so on.
    const auto keyed = [&listed](const std::function<bool(size_t)>& first) {
        std::vector<VHCPAttackSubGroupUnit*> ordered;
        for (const bool pass : {true, false})
            for (size_t i = 0; i < listed.size(); ++i)
                if (first(i) == pass)
                    ordered.push_back(listed[i]);
        return ordered;
    };

    // Ranking: the larger value first.
    for (size_t i = 0; i < listed.size(); ++i)
        listed[i]->mValue = i % 3 == 0 ? 7 : 3;
    subGroup->RankUnits();
    EXPECT_EQ(subGroup->mUnits, keyed([](size_t i) { return i % 3 == 0; }));

    // A priority split: the higher priority first, at most half of the members.
    subGroup->mUnits = listed;
    // Ranking has reordered the members, so the listed order was put back first; the indices used
    // here refer to it. Members 2, 7, 12, 17 and 22 get the higher priority.
    for (size_t i = 0; i < listed.size(); ++i)
        listed[i]->mPersonality[VHCPAttackSubGroupUnit::kPriority] = i % 5 == 2 ? 0.9f : 0.8f;
    // PickSplitUnits chooses its rule by this reason, so it is set before the call.
    subGroup->mSplitReason = 2;
    std::vector<VHComplexUnit*> leaving;
    subGroup->PickSplitUnits(leaving);
    std::vector<VHComplexUnit*> expected;
    // Half of 24 members is 12: the five of priority 0.9 leave first, then the first seven of 0.8,
    // which are members 0, 1, 3, 4, 5, 6 and 8.
    for (const VHCPAttackSubGroupUnit* const member : keyed([](size_t i) { return i % 5 == 2; }))
        if (expected.size() < 12)
            expected.push_back(member->mUnit);
    EXPECT_EQ(leaving, expected);

    // Equal speeds: the slowest are the members from the last listed on, the fastest from the
    // first listed on.
    std::vector<VHCPAttackSubGroupUnit*> slowest;
    // A quarter of 24 members is 6, so the slowest are members 23 down to 18 and the fastest are
    // members 0 to 5.
    subGroup->PickByUpgrade(slowest, false, 0.25f);
    EXPECT_EQ(slowest, std::vector<VHCPAttackSubGroupUnit*>(listed.rbegin(), listed.rbegin() + 6));
    std::vector<VHCPAttackSubGroupUnit*> fastest;
    subGroup->PickByUpgrade(fastest, true, 0.25f);
    EXPECT_EQ(fastest, std::vector<VHCPAttackSubGroupUnit*>(listed.begin(), listed.begin() + 6));
    subGroup->ReleaseUnits();
}

// A node takes its units from the shortest range to the longest, and among equal ranges from the
// most hit points to the fewest; equals come in the reverse of the list's order.
TEST_F(SubGroups, AFormationNodeTakesUnitsOfEqualRangeAndHitPointsInTheReverseOfItsList)
{
    VHCPAttackSubGroup* const subGroup = Line(20);
    subGroup->AddUnit(Own(kRanged, 30, 10));
    subGroup->AddUnit(Own(kRanged, 31, 10));
    VHCPAFUnitList list;
    for (VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
        list.emplace(0, member);
    // Every entry has the key 0, so the order within the list is the container's business. It is
    // read back here instead of being assumed to match the order of the members.
    std::vector<VHCPAttackSubGroupUnit*> inList;
    for (const auto& entry : list)
        inList.push_back(entry.second);
    // Three melee members are hurt.
    std::vector<VHCPAttackSubGroupUnit*> hurt;
    std::vector<VHCPAttackSubGroupUnit*> whole;
    std::vector<VHCPAttackSubGroupUnit*> ranged;
    size_t melee = 0;
    for (size_t i = 0; i < inList.size(); ++i) {
        VHComplexUnit* const unit = inList[i]->mUnit;
        if (unit->mUnitClass->mUnitType == kRanged) {
            // The counter advances for melee members alone, so the two ranged ones do not shift
            // the pattern. Of the 20 melee members, those counted 3, 10 and 17 are hurt.
            ranged.push_back(inList[i]);
        } else if (melee++ % 7 == 3) {
            unit->mHitPoints = 40;
            hurt.push_back(inList[i]);
        } else {
            whole.push_back(inList[i]);
        }
    }
    ASSERT_EQ(ranged.size(), 2u);
    ASSERT_EQ(hurt.size(), 3u);
    const VHCPAttackFormationNode* const node =
        subGroup->mFormation->MakeNode(list, nullptr, 0, 0, 7, 3, 1.0f, false, false);
    ASSERT_NE(node, nullptr);
    std::vector<VHCPAttackSubGroupUnit*> expected;
    // Short range comes before long and more hit points before fewer, which orders the three
    // groups; the reverse iterators then give the order within each group.
    for (const auto* part : {&whole, &hurt, &ranged})
        expected.insert(expected.end(), part->rbegin(), part->rend());
    EXPECT_EQ(node->mUnits, expected);
    subGroup->ReleaseUnits();
}

TEST_F(SubGroups, ThePositionIsCachedFiveSeconds)
{
    VHCPAttackSubGroup* const subGroup = Squad({10});
    U2DPoint<long> point;
    // This first call fills the cached position at column 10, from which the five seconds are
    // counted.
    EXPECT_TRUE(subGroup->FindPosition(point, true, true));
    EXPECT_EQ(point, mWorld.Tile(10, 10));
    VHComplexUnit* const unit = subGroup->mUnits.front()->mUnit;
    // The unit is moved by hand without telling the subgroup, so a changed answer can come just
    // from the position being worked out again.
    mWorld.Lift(unit);
    unit->mTileX = mWorld.Tile(20, 10).mX;
    Advance(4999);
    subGroup->FindPosition(point, true, false);
    EXPECT_EQ(point, mWorld.Tile(10, 10));
    // At 4999 ms the old tile was still reported; one more millisecond makes 5000, and the cached
    // position has expired.
    Advance(1);
    subGroup->FindPosition(point, true, false);
    EXPECT_EQ(point, mWorld.Tile(20, 10));
}

TEST_F(SubGroups, ASubgroupThatNeverHadUnitsReportsItsGatherPoint)
{
    VHCPAttackSubGroup* const subGroup = NewLand();
    subGroup->mGatherPoint = VHCPILocation(mWorld.Tile(6, 7));
    U2DPoint<long> point;
    // The return value says that there was no unit to take a position from, yet the point is
    // filled in all the same. A caller that ignores the result gets the gather point.
    EXPECT_FALSE(subGroup->FindPosition(point, true, true));
    EXPECT_EQ(point, mWorld.Tile(6, 7));
}

TEST_F(SubGroups, MovingToTheTaskStartsBeyondASquaredDistanceOfOneHundred)
{
    // The member stands in column 5 and the task lies 10 or 11 columns away on the same row, for
    // squared distances of 100 and 121. Exactly 100 is still near enough to stay, so goals are
    // given for 121 alone.
    for (const long away : {10L, 11L}) {
        VHCPAttackSubGroup* const subGroup = Squad({5});
        subGroup->GetPosition();
        subGroup->mTask.mLocation = VHCPILocation(mWorld.Tile(5 + away, 10));
        const long before = Goals();
        subGroup->MoveToTask(false);
        EXPECT_EQ(Goals() > before, away == 11) << away;
        subGroup->ReleaseUnits();
    }
}

TEST_F(SubGroups, TheScanIsScheduledByStatePlayersAndRecords)
{
    VHCPAttackSubGroup* const subGroup = NewLand();
    const unsigned long players = static_cast<unsigned long>(mWorld.mWorld.mNumPlayers);
    // The delay grows with the number of players: with three of them, the two later cases would
    // wait 1500 and 4500 ms. A subgroup that is fighting may scan again at once.
    const struct
    {
        int64_t mState;
        unsigned long mDelay;
    } cases[] = {{kVHCPASGFighting, 0},
                 {kVHCPASGFight, 500 * players},
                 {kVHCPASGMoveToTask, 1500 * players}};
    for (const auto& c : cases) {
        subGroup->mState = c.mState;
        // The clock stands still between the cases, so the third scan has to run and set a new
        // time although the time set by the second has not come yet.
        subGroup->ScanTargets(true);
        EXPECT_EQ(subGroup->mNextScanTime, mWorld.mSimulation.mTime + c.mDelay) << c.mState;
    }
}

TEST_F(SubGroups, CrowdedScansComeLater)
{
    // The extra delay is added to the base for moving to the task. 29 enemies add nothing, and 30
    // is the first count that does.
    const struct
    {
        long mEnemies;
        unsigned long mExtra;
    } cases[] = {{29, 0}, {30, 5000}, {40, 8000}, {80, 19000}};
    for (const auto& c : cases) {
        VHCPAttackSubGroup* const subGroup = Squad({2});
        std::vector<VHComplexUnit*> enemies;
        // Enemies fill rows of ten from column 4. Even with 80 of them they end at column 13 and
        // row 11, within 11 columns and 6 rows of the member, so the starting margin of 13 reaches
        // them all.
        for (long i = 0; i < c.mEnemies; ++i)
            enemies.push_back(Enemy(kMelee, 4 + i % 10, 4 + i / 10));
        subGroup->mState = kVHCPASGMoveToTask;
        subGroup->ScanTargets(true);
        const unsigned long base = 1500 * static_cast<unsigned long>(mWorld.mWorld.mNumPlayers);
        EXPECT_EQ(subGroup->mNextScanTime, mWorld.mSimulation.mTime + base + c.mExtra)
            << c.mEnemies;
        // The targets are dropped before the enemies they refer to leave the map. Lifting the
        // enemies keeps the next case from counting them along with its own.
        subGroup->ClearTargets();
        subGroup->ReleaseUnits();
        for (VHComplexUnit* const enemy : enemies)
            mWorld.Lift(enemy);
    }
}

TEST_F(SubGroups, TheScanMarginIsCappedAtTwenty)
{
    VHCPAttackSubGroup* const subGroup = Squad({2});
    // The member is in column 2, so the enemy in column 22 is exactly 20 tiles away and the one in
    // column 23 is 21 away. An uncapped margin of 30 would find both.
    subGroup->mScanMargin = 30;
    Enemy(kMelee, 22, 10);
    VHComplexUnit* const far = Enemy(kMelee, 23, 10);
    subGroup->ScanTargets(true);
    ASSERT_EQ(subGroup->mTargets.size(), 1u);
    EXPECT_NE(subGroup->mTargets.front()->mUnit, far);
}

TEST_F(SubGroups, TheCellWalkFindsWhatALoopOverEveryUnitFinds)
{
    // A fixed pattern spreads the enemies over the map without random numbers. Both coordinates
    // repeat after 38 steps, so the last 22 ask for tiles already asked for; that is why the loop
    // below compares with what the world really holds and not with a count of 60.
    for (long i = 0; i < 60; ++i)
        Enemy(i % 2 == 0 ? kMelee : kRanged, (i * 7) % 38, (i * 11) % 38);
    // Columns 5 to 25 and rows 8 to 30; units standing on an edge count as inside.
    const U2DRectangle<long> r(mWorld.Tile(0, 30).mY, mWorld.Tile(5, 0).mX, mWorld.Tile(25, 0).mX,
                               mWorld.Tile(0, 8).mY);
    std::vector<VHUnit*> walked;
    VHCollectASGTargets(
        r, walked, [](const VHUnit*) { return true; }, true);
    std::set<VHUnit*> looped;
    for (const auto& placed : mWorld.mPlaced) {
        const VHUnit* const unit = placed.second;
        if (unit->mTileX >= r.mLeft && unit->mTileX <= r.mRight && unit->mTileY >= r.mBottom &&
            unit->mTileY <= r.mTop)
            looped.insert(placed.second);
    }
    EXPECT_EQ(std::set<VHUnit*>(walked.begin(), walked.end()), looped);
    // The sets being equal would hide a unit that was walked twice, so the sizes are compared as
    // well.
    EXPECT_EQ(walked.size(), looped.size());
}

// A building of three tiles a side is listed in every cell its footprint touches: the walk
// gives it once, and only when its own tile stands in the rectangle.
TEST_F(SubGroups, TheCellWalkGivesALargeUnitOnceAndOnlyWhenItsOwnTileIsInside)
{
    constexpr long kHall = 640;
    mClasses.Building(kHall, 3);
    const U2DRectangle<long> r(mWorld.Tile(0, 20).mY, mWorld.Tile(6, 0).mX, mWorld.Tile(20, 0).mX,
                               mWorld.Tile(0, 6).mY);
    // The rectangle covers columns 6 to 20 and rows 6 to 20. Column 20 is its last one and still
    // counts; a hall in column 21 or row 5 has its own tile just outside and is not found,
    // whatever its footprint touches.
    const struct
    {
        long mColumn, mRow;
        size_t mFound;
    } cases[] = {{12, 12, 1}, {20, 12, 1}, {21, 12, 0}, {12, 5, 0}, {5, 5, 0}};
    for (const auto& c : cases) {
        VHComplexUnit* const hall = Enemy(kHall, c.mColumn, c.mRow);
        ASSERT_NE(hall, nullptr);
        // A unit well inside the rectangle that must be found in each case. It shows that the walk
        // ran where the hall is expected to be absent.
        VHComplexUnit* const soldier = Enemy(kMelee, 9, 9);
        std::vector<VHUnit*> walked;
        VHCollectASGTargets(
            r, walked, [](const VHUnit*) { return true; }, true);
        EXPECT_EQ(std::count(walked.begin(), walked.end(), hall), static_cast<long>(c.mFound))
            << c.mColumn << " " << c.mRow;
        EXPECT_EQ(std::count(walked.begin(), walked.end(), soldier), 1)
            << c.mColumn << " " << c.mRow;
        EXPECT_EQ(std::set<VHUnit*>(walked.begin(), walked.end()).size(), walked.size());
        // Both units leave the map so that the next case finds no hall but its own.
        mWorld.Lift(hall);
        mWorld.Lift(soldier);
    }
}

TEST_F(SubGroups, ASubgroupGathersMarchesInFormationAndAttacksWhatItScans)
{
    // The members choose only targets in a path sub-sector they can reach, and attack with the
    // attack action.
    const VHAIAnalysisTest::Analysis analysis(mWorld);
    const EveryTargetReachable reachable;
    const ScriptedClass melee(gUnitClassTable[kMelee], &mAttackScript);
    const ScriptedClass ranged(gUnitClassTable[kRanged], &mAttackScript);
    VHCPAttackSubGroup* const subGroup = Squad({2, 3, 4});
    subGroup->AddUnit(Own(kRanged, 3, 12));
    // The enemy is 8 to 10 columns from the members, within the starting scan margin of 13, and
    // stands between them and the place to attack.
    VHComplexUnit* const enemy = Enemy(kMelee, 12, 10);
    VHCPAGTask task;
    task.mKind = kVHCPTaskAttackPlace;
    task.mLocation = VHCPILocation(mWorld.Tile(14, 10));
    task.mPlayer = mWorld.mWorld.GetPlayer(1);
    task.mAggression = 0.6f;
    // Without this, SetTask would replace the task with a return home.
    task.mIsValid = true;
    subGroup->SetTask(task);
    EXPECT_EQ(subGroup->mAggression, 0.6f);
    const long before = Goals();
    // Four updates two seconds apart lead the subgroup from its new task to the fight. The checks
    // below look at the state after the last of them, not at the steps between.
    for (int step = 0; step < 4; ++step) {
        Advance(2000);
        subGroup->Update(mWorld.mSimulation.mTime);
    }
    EXPECT_GE(Goals() - before, 4);
    EXPECT_GE(subGroup->mFormation->mNodes.size(), 2u);
    EXPECT_EQ(subGroup->mState, kVHCPASGFight);
    ASSERT_FALSE(subGroup->mTargets.empty());
    size_t attacking = 0;
    for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
        attacking += member->mTargetUnit == enemy ? 1 : 0;
    EXPECT_EQ(attacking, subGroup->mUnits.size());
}

TEST_F(SubGroups, AnInvalidTaskBecomesAReturnHome)
{
    VHCPAttackSubGroup* const subGroup = Squad({2});
    // A default task is not valid. SetTask does not store it as it is but puts a valid task in its
    // place, which leads to the gather point.
    subGroup->SetTask(VHCPAGTask());
    EXPECT_TRUE(subGroup->mTask.mIsValid);
    EXPECT_EQ(subGroup->mTask.mKind, kVHCPTaskHome);
    EXPECT_EQ(subGroup->mTask.mLocation, subGroup->mGatherPoint);
}

struct TaskCheckCase
{
    const char* mName;
    int32_t mKind;
    bool mActive;
    // The task's unit: none, a living one or a killed one.
    int mUnit;
    bool mValid;
};

// The check of a task's kind decides whether it is still worth following, and its answer stays
// with the task: a task found spent is inactive for every later test, and an inactive one is
// never checked again.
TEST_F(SubGroups, TheTaskCheckKeepsItsAnswerInTheTask)
{
    // Attack tasks that name a unit stand and fall with it, and one that names none is refused.
    // Tasks for a place need no unit, and the return home stays valid even when its unit has
    // fallen.
    const TaskCheckCase cases[] = {
        {"an inactive task", kVHCPTaskAttackUnit, false, 1, false},
        {"a unit to attack that lives", kVHCPTaskAttackUnit, true, 1, true},
        {"a unit to attack that fell", kVHCPTaskAttackUnit, true, 2, false},
        {"one chosen unit that fell", kVHCPTaskAttackOneUnit, true, 2, false},
        {"a unit to attack, none named", kVHCPTaskAttackUnit, true, 0, false},
        {"a place to go to", kVHCPTaskGoTo, true, 0, true},
        {"a place to attack", kVHCPTaskAttackPlace, true, 0, true},
        {"home", kVHCPTaskHome, true, 2, true},
        {"kind 4, refused by its check", 4, true, 0, false},
        {"kind 5, kept by its check", 5, true, 0, true},
    };
    VHCPAttackSubGroup* const subGroup = Squad({2});
    VHComplexUnit* const living = Enemy(kMelee, 12, 10);
    VHComplexUnit* const fallen = Enemy(kMelee, 13, 10);
    fallen->mHitPoints = 0;
    // mUnit is used as an index here, so the order must stay none, living, fallen.
    VHComplexUnit* const units[] = {nullptr, living, fallen};
    for (const TaskCheckCase& c : cases) {
        SCOPED_TRACE(c.mName);
        VHCPAGTask task;
        task.mKind = c.mKind;
        task.mLocation = VHCPILocation(mWorld.Tile(14, 10));
        task.mPlayer = mWorld.mWorld.GetPlayer(1);
        task.SetUnit(units[c.mUnit]);
        task.mIsValid = c.mActive;
        // The task is written into the field directly: SetTask would turn the inactive case into a
        // return home, and the check would never see an inactive task.
        subGroup->mTask = task;
        EXPECT_EQ(subGroup->CheckTask(1000), c.mValid);
        EXPECT_EQ(subGroup->mTask.mIsValid, c.mValid);
        EXPECT_EQ(subGroup->TestCondition(1002, 2000), c.mValid);
        // A spent task stays spent though its unit lives again.
        if (c.mUnit == 2 && !c.mValid) {
            // Reviving the unit removes the cause of the refusal. The check must still say no,
            // which shows that it relies on the answer kept in the task and does not look at the
            // unit again. The hit points go back to 0 for the cases that follow.
            fallen->mHitPoints = 10;
            EXPECT_FALSE(subGroup->CheckTask(3000));
            fallen->mHitPoints = 0;
        }
    }
    subGroup->mTask = VHCPAGTask();
}

TEST_F(SubGroups, GatheringEndsAtItsDeadlineAndTenSecondsAfterALoad)
{
    VHCPAttackSubGroup* const subGroup = Squad({2, 3});
    // Members busy with an action, with 20 waypoints left and far from the gather point, have not
    // gathered by themselves. What ends the gathering below is therefore the deadline.
    for (VHCPAttackSubGroupUnit* const member : subGroup->mUnits) {
        member->mUnit->StartAction(8000);
        member->mUnit->mWaypoints.resize(20);
    }
    subGroup->mGatherPoint = VHCPILocation(mWorld.Tile(30, 30));
    subGroup->mGatherDeadline = mWorld.mSimulation.mTime + 30000;
    EXPECT_FALSE(subGroup->HasGathered());
    // One millisecond past the deadline of 30000.
    Advance(30001);
    EXPECT_TRUE(subGroup->HasGathered());
    for (VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
        member->mUnit->mWaypoints.clear();
    // The state is set before saving, since the loaded subgroup is to resume gathering.
    subGroup->mState = kVHCPASGGather;
    const Bytes saved = Saved(*subGroup);
    VHCPAttackSubGroup* const loaded = NewLand();
    std::unique_ptr<FSMemoryFile> in(Reading(saved));
    ASSERT_EQ(loaded->Load(0, 231, *in), keseOK);
    // Loading takes two steps, Load and then Restore. The old deadline has passed by now, so the
    // loaded subgroup gets a new one, ten seconds from the current time.
    ASSERT_EQ(loaded->Restore(0, 231), 0);
    EXPECT_EQ(loaded->mGatherDeadline, mWorld.mSimulation.mTime + 10000);
}

TEST_F(SubGroups, TheRecordRoundTripsByteForByteAndRaisesTheIdCounter)
{
    VHCPAttackSubGroup* const subGroup = Squad({2, 4, 6});
    // The fields from here on are given values that differ from one another, so that two fields
    // swapped between saving and loading would show up in the comparison.
    subGroup->mPath.push_back({3, 4, 5});
    subGroup->mPath.push_back({6, 7, 13});
    subGroup->mState = 3000;
    subGroup->mSplitCount = 2;
    subGroup->mSplitReason = 9;
    subGroup->mMode = 2;
    subGroup->mFlags[1] = 1;
    subGroup->mOutOfFight = 1;
    subGroup->mTimer4 = 4444;
    subGroup->mID = 40;
    subGroup->mUnits[1]->mPersonality[VHCPAttackSubGroupUnit::kPriority] = 0.75f;
    const Bytes saved = Saved(*subGroup);
    VHCPAttackSubGroup* const loaded = NewLand();
    std::unique_ptr<FSMemoryFile> in(Reading(saved));
    ASSERT_EQ(loaded->Load(0, 231, *in), keseOK);
    EXPECT_EQ(loaded->mID, 40u);
    // The counter moves past the loaded ID of 40, so that the next new subgroup does not get an ID
    // already in use.
    EXPECT_EQ(mPlayer->GetCombatManager()->mNextSubGroupID, 41u);
    ASSERT_EQ(loaded->Restore(0, 231), 0);
    EXPECT_EQ(loaded->mUnits.size(), 3u);
    // Saving the loaded subgroup again compares the whole record at once, including fields that no
    // check here names.
    EXPECT_EQ(Saved(*loaded), saved);
    // Cuts the record at each length from 0 to one byte short. Load must report an error for all
    // of them, wherever the data ends.
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        VHCPAttackSubGroup* const partial = NewLand();
        std::unique_ptr<FSMemoryFile> part(Reading(Bytes(saved.begin(), saved.begin() + cut)));
        EXPECT_NE(partial->Load(0, 231, *part), keseOK) << cut;
    }
}

TEST_F(SubGroups, AnEmptySubgroupSavesTwoZeroCounts)
{
    VHCPAttackSubGroup* const subGroup = NewLand();
    const Bytes saved = Saved(*subGroup);
    ASSERT_GE(saved.size(), 8u);
    // With no members there are no member records, so the count of path points directly follows
    // the member count: two counts of four bytes each.
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 8), Bytes(8, 0));
}

TEST_F(SubGroups, AHugeMemberCountIsRefused)
{
    Bytes bytes(64, 0);
    // The first four bytes are the member count, lowest byte first, so this claims 0x7FFFFFFF
    // members, or 2147483647, with 60 bytes left to hold them.
    bytes[0] = 0xFF;
    bytes[1] = 0xFF;
    bytes[2] = 0xFF;
    bytes[3] = 0x7F;
    VHCPAttackSubGroup* const subGroup = NewLand();
    std::unique_ptr<FSMemoryFile> in(Reading(bytes));
    EXPECT_EQ(subGroup->Load(0, 231, *in), keseBadData);
    EXPECT_TRUE(subGroup->mUnits.empty());
}

// The route's count behind a member's record: more points than the bytes left hold is refused
// before any is made.
TEST_F(SubGroups, AHugePathPointCountIsRefused)
{
    Bytes saved = Saved(*Squad({2}));
    // The point count lies behind the member count and the record of the single member. The check
    // for four zero bytes below confirms the offset, as this subgroup has no path.
    const size_t at = sizeof(uint32_t) + VHCPAttackSubGroup::kMemberBytes +
                      VHCPAttackSubGroupUnit::kSavedBytes;
    ASSERT_GT(saved.size(), at + 4);
    ASSERT_EQ(Bytes(saved.begin() + at, saved.begin() + at + 4), Bytes(4, 0));
    // Setting the highest byte turns the count from 0 into 0x10000000, which is 268435456 points.
    saved[at + 3] = 0x10;
    VHCPAttackSubGroup* const loaded = NewLand();
    std::unique_ptr<FSMemoryFile> in(Reading(saved));
    EXPECT_EQ(loaded->Load(0, 231, *in), keseBadData);
    EXPECT_TRUE(loaded->mPath.empty());
}

TEST_F(SubGroups, SmallOrAreaSubgroupsNeverDecideToSplit)
{
    // The two members are 28 columns apart, but two are too few to split.
    VHCPAttackSubGroup* const pair = Squad({2, 30});
    EXPECT_FALSE(pair->DecideSplit());
    VHCPAttackSubGroup* const spread = Squad({2, 20, 35});
    // Three members with gaps of 18 and 15 columns stay together as well while this is 1. Neither
    // subgroup leaves an order in the group.
    mGroup->mContinent = 1;
    EXPECT_FALSE(spread->DecideSplit());
    EXPECT_TRUE(mGroup->mOrders.empty());
}

TEST_F(SubGroups, ASplitHandsOverTheUnitsAndTheMarks)
{
    VHCPAttackSubGroup* const subGroup = Squad({2, 4, 6, 8});
    // The mark is set before the split so that the other subgroup, and each member handed to it,
    // can take it over.
    subGroup->SetOutOfFight(true);
    subGroup->mSplitReason = 0;
    std::vector<VHComplexUnit*> leaving;
    subGroup->PickSplitUnits(leaving);
    EXPECT_EQ(leaving.size(), 2u);
    VHCPAttackSubGroup* const other = NewLand();
    // PickSplitUnits merely names the units; SplitInto moves them. Half of the four members leave,
    // and both subgroups count the split.
    EXPECT_TRUE(subGroup->SplitInto(other, leaving));
    EXPECT_EQ(subGroup->mUnits.size(), 2u);
    EXPECT_EQ(other->mUnits.size(), 2u);
    EXPECT_EQ(subGroup->mSplitCount, 1);
    EXPECT_EQ(other->mSplitCount, 1);
    EXPECT_EQ(other->mSplitReason, 0);
    EXPECT_EQ(other->mOutOfFight, 1);
    for (const VHCPAttackSubGroupUnit* const member : other->mUnits)
        EXPECT_TRUE(member->mOutOfFight);
    EXPECT_FALSE(other->DecideSplit());
}

TEST_F(SubGroups, DisbandGivesTheUnitsBackAndLeavesNoMembers)
{
    VHCPAttackSubGroup* const subGroup = Squad({2, 4});
    VHComplexUnit* const unit = subGroup->mUnits.front()->mUnit;
    const int64_t held = unit->GetReferenceCount();
    subGroup->Disband();
    EXPECT_TRUE(subGroup->mUnits.empty());
    // Disbanding may release a reference or leave the count as it was, but must not add one.
    EXPECT_LT(unit->GetReferenceCount(), held + 1);
}

TEST_F(SubGroups, TheDefaultFormationMakesCirclesOfTheProtectedTheRangedAndTheRest)
{
    VHCPAttackSubGroup* const subGroup = Squad({2, 4, 6});
    subGroup->AddUnit(Own(kRanged, 8, 10));
    subGroup->AddUnit(Own(kRanged, 9, 10));
    VHCPAttackSubGroupUnit* const important = subGroup->mUnits.front();
    important->mUnit->mHitPoints = 10;
    const long before = Goals();
    subGroup->PlaceFormation(VHCPILocation(mWorld.Tile(20, 20)));
    ASSERT_EQ(subGroup->mFormation->mNodes.size(), 3u);
    size_t units = 0;
    for (const VHCPAttackFormationNode* const node : subGroup->mFormation->mNodes) {
        EXPECT_EQ(node->mFormationKind, 7);
        EXPECT_TRUE(node->mIsPlaced);
        units += node->mUnits.size();
    }
    EXPECT_EQ(units, 5u);
    EXPECT_EQ(subGroup->mFormation->mNodes.front()->mUnits.front(), important);
    // Two goals for each of the five members.
    EXPECT_EQ(Goals() - before, 10);
    EXPECT_EQ(subGroup->mFormation->GetColumnWidth(12), 5);
    EXPECT_EQ(subGroup->mFormation->GetColumnWidth(10), 4);
    EXPECT_EQ(subGroup->mFormation->GetColumnWidth(9), 3);
}

} // namespace

namespace {

TEST_F(SubGroups, FlyersLowerTheWallWeight)
{
    // Two flyers among four members give 0.2; a subgroup of nothing but flyers comes down to 0.01.
    // With no members at all the weight is the full 1.0.
    VHCPAttackSubGroup* const half = Squad({2, 3});
    half->AddUnit(Own(kPlane, 4, 10));
    half->AddUnit(Own(kPlane, 5, 10));
    EXPECT_FLOAT_EQ(half->GetWallWeight(), 0.2f);
    VHCPAttackSubGroup* const all = Squad({7, 8, 9, 10}, kPlane);
    EXPECT_FLOAT_EQ(all->GetWallWeight(), 0.01f);
    EXPECT_FLOAT_EQ(NewLand()->GetWallWeight(), 1.0f);
}

} // namespace

namespace {

TEST_F(SubGroups, UnitsOfTwoTerrainsSplitByClusterWithTwoOrders)
{
    VHCPAttackSubGroup* const subGroup = Squad({2, 3});
    subGroup->AddUnit(Own(kPlane, 4, 10));
    bool decided = false;
    // DecideSplit may decline on a given call, so it is asked up to 40 times. The loop stops at
    // the first yes, because a further yes could queue more orders than the two expected below.
    for (int i = 0; i < 40 && !decided; ++i)
        decided = subGroup->DecideSplit();
    ASSERT_TRUE(decided);
    EXPECT_EQ(subGroup->mSplitReason, 9);
    ASSERT_EQ(mGroup->mOrders.size(), 2u);
    // The order to split comes first and carries the reason as its detail; the order that sets the
    // state follows it.
    EXPECT_EQ(mGroup->mOrders[0].mKind, kVHCPOrderSplit);
    EXPECT_EQ(mGroup->mOrders[0].mDetail, 9);
    EXPECT_EQ(mGroup->mOrders[0].mSubGroup, subGroup);
    EXPECT_EQ(mGroup->mOrders[1].mKind, kVHCPOrderSetState);
    EXPECT_EQ(mGroup->mOrders[1].mState, 0u);
    std::vector<VHComplexUnit*> leaving;
    subGroup->PickSplitUnits(leaving);
    // Either cluster may be the one that leaves: the plane alone or the two land units.
    EXPECT_TRUE(leaving.size() == 1 || leaving.size() == 2) << leaving.size();
}

// Split reason 2: the members of priority 0.7 and more, highest first, at most half of them.
TEST_F(SubGroups, APrioritySplitTakesAtMostHalfOfTheMembersOfSevenTenthsOrMore)
{
    struct Case
    {
        std::vector<float> priorities;
        std::vector<size_t> leaving; // member indices, in the order they leave
    };
    // In the first case three members reach 0.7, but half of four is two, so 0.75 stays behind.
    // 0.69 falls short while 0.7 itself qualifies. Half of five is rounded down to two, which
    // leaves 0.95 and 0.9 in that order.
    const Case cases[] = {
        {{0.9f, 0.1f, 0.8f, 0.75f}, {0, 2}},
        {{0.2f, 0.7f, 0.1f, 0.3f}, {1}},
        {{0.69f, 0.5f, 0.1f, 0.0f}, {}},
        {{0.7f, 0.95f, 0.7f, 0.9f, 0.8f}, {1, 3}},
    };
    long row = 2;
    for (const Case& c : cases) {
        VHCPAttackSubGroup* const subGroup = NewLand();
        for (size_t i = 0; i < c.priorities.size(); ++i)
            subGroup->AddUnit(Own(kMelee, 2 + static_cast<long>(i), row));
        // The units of earlier cases remain on the map, so each case starts three rows further on.
        row += 3;
        ASSERT_EQ(subGroup->mUnits.size(), c.priorities.size());
        for (size_t i = 0; i < c.priorities.size(); ++i)
            subGroup->mUnits[i]->mPersonality[VHCPAttackSubGroupUnit::kPriority] = c.priorities[i];
        subGroup->mSplitReason = 2;
        std::vector<VHComplexUnit*> leaving;
        subGroup->PickSplitUnits(leaving);
        std::vector<VHComplexUnit*> expected;
        for (const size_t i : c.leaving)
            expected.push_back(subGroup->mUnits[i]->mUnit);
        EXPECT_EQ(leaving, expected) << c.priorities[0];
    }
}

// Split reason 4: a fraction of three to seven tenths of the members, the fastest or the slowest;
// a land unit inside a transport stays put, under reason 4 as under the default half.
TEST_F(SubGroups, ASpeedSplitTakesTheFastestOrTheSlowestAndLeavesCarriedUnits)
{
    // Makes the ranged units three times as fast as the melee ones, whose speed is 1. The loop
    // below tells slow units from fast ones by that speed.
    gUnitClassTable[kRanged]->mMaxVelocity = 3.0f;
    VHCPAttackSubGroup* const subGroup = Squad({2, 3, 4});
    VHComplexUnit* const fast = Own(kRanged, 5, 10);
    VHComplexUnit* const carried = Own(kRanged, 6, 10);
    subGroup->AddUnit(fast);
    subGroup->AddUnit(carried);
    VHComplexUnit* const transport = Own(kShip, 6, 12);
    // The carried unit is as fast as the other ranged one, so speed would pick it too; being
    // inside the ship is what keeps it back.
    VHSetCounted(carried->mTransport, transport);
    subGroup->mSplitReason = 4;
    bool sawFast = false;
    bool sawSlow = false;
    // The fraction and the end to start from vary between calls, so the test draws 60 times and
    // afterwards requires that both ends have turned up.
    for (int draw = 0; draw < 60; ++draw) {
        std::vector<VHComplexUnit*> leaving;
        subGroup->PickSplitUnits(leaving);
        // Seven tenths of five members are 3.5, which is cut to three.
        EXPECT_LE(leaving.size(), 3u);
        const bool withFast = std::find(leaving.begin(), leaving.end(), fast) != leaving.end();
        EXPECT_EQ(std::find(leaving.begin(), leaving.end(), carried), leaving.end());
        size_t slow = 0;
        for (VHComplexUnit* const unit : leaving)
            slow += unit->mUnitClass->mMaxVelocity == 1.0f ? 1 : 0;
        // From the top the two fast units come first; from the bottom only slow ones leave.
        if (withFast) {
            sawFast = true;
            EXPECT_EQ(slow, leaving.size() - 1);
            // The carried unit uses up its place although it stays. Three picks from the top are
            // the two fast units and one slow one, so at most one slow unit leaves.
            EXPECT_LE(slow, 1u);
        } else if (!leaving.empty()) {
            sawSlow = true;
            EXPECT_EQ(slow, leaving.size());
        }
    }
    EXPECT_TRUE(sawFast);
    EXPECT_TRUE(sawSlow);

    subGroup->mSplitReason = 0;
    // Half of five members is two, and the default split takes the first two listed. With one of
    // them inside the transport, the other leaves alone; no third member moves up to fill the
    // place.
    for (size_t first = 0; first < 2; ++first) {
        VHComplexUnit* const held = subGroup->mUnits[first]->mUnit;
        VHSetCounted(carried->mTransport, static_cast<VHComplexUnit*>(nullptr));
        VHSetCounted(held->mTransport, transport);
        std::vector<VHComplexUnit*> leaving;
        subGroup->PickSplitUnits(leaving);
        EXPECT_EQ(leaving, std::vector<VHComplexUnit*>{subGroup->mUnits[1 - first]->mUnit});
        VHSetCounted(held->mTransport, static_cast<VHComplexUnit*>(nullptr));
    }
    VHSetCounted(carried->mTransport, static_cast<VHComplexUnit*>(nullptr));
}

TEST_F(SubGroups, APriestLeavesUnitsThatCannotBeConvertedAlone)
{
    gUnitClassTable[kRanged]->mConversionRate = 0.5f;
    // With this flag set, the melee class cannot be converted, and the priest's order must produce
    // no goal at all.
    gUnitClassTable[kMelee]->mIsGaiaPlaceable = true;
    VHCPAttackSubGroup* const subGroup = Squad({2}, kRanged);
    VHComplexUnit* const enemy = Enemy(kMelee, 5, 10);
    const long before = Goals();
    subGroup->AttackWith(subGroup->mUnits.front(), enemy, U2DPoint<long>());
    EXPECT_EQ(Goals(), before);
    gUnitClassTable[kMelee]->mIsGaiaPlaceable = false;
    // The same member and enemy again, now that the class can be converted: goals are given, and
    // the member remembers its target.
    subGroup->AttackWith(subGroup->mUnits.front(), enemy, mWorld.Tile(6, 10));
    EXPECT_EQ(Goals(), before + 2);
    EXPECT_EQ(subGroup->mUnits.front()->mTargetUnit, enemy);
}

TEST_F(SubGroups, NoUnitIsSentWhereTheMapHasNoTile)
{
    VHCPAttackSubGroup* const subGroup = Squad({2});
    // The tile at -5, -5 lies off the map, so the unit is refused a goal. The call for a real tile
    // afterwards shows that the same member can be sent.
    EXPECT_FALSE(subGroup->SendUnitTo(subGroup->mUnits.front(),
                                      VHCPILocation(U2DPoint<long>(-5, -5)), false));
    EXPECT_TRUE(
        subGroup->SendUnitTo(subGroup->mUnits.front(), VHCPILocation(mWorld.Tile(8, 8)), false));
}

} // namespace
