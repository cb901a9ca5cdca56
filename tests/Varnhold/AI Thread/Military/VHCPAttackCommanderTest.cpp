#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHCPBlockIO.h"
#include "VHCPPersonnel.h"
#include "VHCPCombatStrategy.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPSelectorTestSupport.h"
#include "VHPathManager.h"
#include "VHTown.h"
#include "VHUGLocation.h"

using namespace VHCPMilitaryTest;

namespace {

// A group whose tick records its order of turn and gives the goals it is told.
class CountingGroup : public VHCPAttackGroup
{
public:
    CountingGroup(VHCPAttackCommander* commander, std::vector<int>& ticks, int name, int goals)
        : VHCPAttackGroup(commander), mTicks(ticks), mName(name), mGoals(goals)
    {
        // A group without subgroups is dropped as spent; one placeholder keeps it.
        AddSubGroup(VHCPCreateSubGroup(this, 0));
    }
    void Tick(unsigned long) override
    {
        mTicks.push_back(mName);
        mCommander->mGoalsThisUpdate += mGoals;
    }
    std::vector<int>& mTicks;
    int mName;
    int mGoals;
};

// A commander whose selector records the strategy's roles and hands out the given units.
class RecordingCommander : public VHCPAttackCommander
{
public:
    using VHCPAttackCommander::VHCPAttackCommander;
    void Select(VHCPUnitSelectionGroup& selection) const override
    {
        mRoles.clear();
        for (const VHCPUnitRequirement& requirement : selection.mStrategy->mRequirements)
            mRoles.push_back(requirement.mRole);
        mStrategyKind = selection.mStrategy->mPurpose;
        selection.mUnits.insert(selection.mUnits.end(), mUnits.begin(), mUnits.end());
        selection.mClasses.insert(selection.mClasses.end(), mClasses.begin(), mClasses.end());
    }
    mutable std::vector<int64_t> mRoles;
    mutable int64_t mStrategyKind = -1;
    std::vector<uint64_t> mUnits;
    std::vector<int64_t> mClasses;
};

class Commanders : public Battlefield
{
protected:
    Commanders()
    {
        // The fixture's group is not one of these tests'.
        mCommander->mGroups.clear();
        delete mGroup;
        mGroup = nullptr;
    }
    // A task group against player 1 with one land subgroup holding a melee unit (and a ranged
    // one when asked).
    VHCPAttackSubGroup* AddLandGroup(bool ranged)
    {
        VHCPAttackGroup* const group = new VHCPAttackGroup(mCommander);
        mCommander->mGroups.push_back(group);
        group->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
        VHCPAttackSubGroup* const land = VHCPCreateSubGroup(group, 0);
        group->AddSubGroup(land);
        land->AddUnit(Own(kMelee, 2, 2));
        if (ranged)
            land->AddUnit(Own(kRanged, 3, 2));
        return land;
    }
    void AddCounting(int name, int goals)
    {
        mCommander->mGroups.push_back(new CountingGroup(mCommander, mTicks, name, goals));
    }
    std::vector<int> mTicks;
};

TEST_F(Commanders, EachUpdateTicksTheShareOfGroupsThenGoesOnWhileTheBudgetLasts)
{
    // Eight groups and four players: a share of two. Each group gives 20 goals, so the budget of
    // 35 is spent after two; the rotation goes on where it stopped.
    for (int i = 0; i < 8; ++i)
        AddCounting(i, 20);
    mCommander->Update(mWorld.mSimulation.mTime);
    EXPECT_EQ(mTicks, (std::vector<int>{0, 1}));
    mTicks.clear();
    mCommander->Update(mWorld.mSimulation.mTime);
    EXPECT_EQ(mTicks, (std::vector<int>{2, 3}));

    // Groups that give no goals are all ticked; a share of 0 still ticks while goals are left.
    mCommander->DeleteGroups();
    mTicks.clear();
    for (int i = 0; i < 3; ++i)
        AddCounting(i, 0);
    mCommander->Update(mWorld.mSimulation.mTime);
    EXPECT_EQ(mTicks, (std::vector<int>{0, 1, 2}));
    mCommander->DeleteGroups();
    mTicks.clear();
    for (int i = 0; i < 3; ++i)
        AddCounting(i, 40);
    mCommander->Update(mWorld.mSimulation.mTime);
    EXPECT_EQ(mTicks, (std::vector<int>{0}));
}

TEST_F(Commanders, SpentGroupsAreDroppedWhenTheDropIsDueAndTheNextDropIs45SecondsOn)
{
    VHComplexUnit* const unit = Own(kMelee, 2, 2);
    ASSERT_NE(unit, nullptr);
    AddCounting(0, 0);
    AddCounting(1, 0);
    mCommander->mGroups.front()->mIsSpent = true;
    const unsigned long now = mWorld.mSimulation.mTime;
    mCommander->mNextDropTime = now + 40000;
    mCommander->Update(now);
    EXPECT_EQ(mCommander->mGroups.size(), 2u);
    mCommander->Update(now + 40001);
    ASSERT_EQ(mCommander->mGroups.size(), 1u);
    EXPECT_EQ(static_cast<CountingGroup*>(mCommander->mGroups.front())->mName, 1);
    EXPECT_EQ(mCommander->mNextDropTime, now + 40001 + 45000);

    // A player out of the game drops at once.
    mCommander->mGroups.front()->mIsSpent = true;
    mPlayer->mOutOfGame = true;
    mCommander->Update(now + 40002);
    EXPECT_TRUE(mCommander->mGroups.empty());
    mPlayer->mOutOfGame = false;
}

TEST_F(Commanders, TheStrategyOfAGroupAsksForItsRolesByKindAndAPlanWithoutUnitsMakesNoGroup)
{
    RecordingCommander commander(mPlayer->GetCombatManager());
    VHCPAGTask task;
    task.mKind = kVHCPTaskAttackAtPoint;
    task.mPlayer = mWorld.mWorld.GetPlayer(1);
    struct Case
    {
        int64_t kind;
        std::vector<int64_t> roles;
    };
    for (const Case& c : {Case{3, {3}}, Case{0, {2, 0}}, Case{1, {2, 0}}, Case{4, {2, 0}}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(commander.CreateGroup(task, c.kind), nullptr);
        EXPECT_EQ(commander.mRoles, c.roles);
        EXPECT_EQ(commander.mStrategyKind, c.kind);
        EXPECT_TRUE(commander.mGroups.empty());
    }
}

TEST_F(Commanders, APlanMakesOneSubgroupPerKindWhoseModeFollowsTheStrategy)
{
    RecordingCommander commander(mPlayer->GetCombatManager());
    VHComplexUnit* const melee = Own(kMelee, 2, 2);
    VHComplexUnit* const ranged = Own(kRanged, 3, 2);
    VHComplexUnit* const plane = Own(kPlane, 4, 2);
    commander.mUnits = {melee->mUnitID, ranged->mUnitID, plane->mUnitID, 999999};
    VHCPAGTask task;
    task.mKind = kVHCPTaskAttackAtPoint;
    task.mPlayer = mWorld.mWorld.GetPlayer(1);
    task.mLocation.mPoint = U2DPoint<long>(30, 30);
    task.mIsValid = true;
    struct Case
    {
        int64_t strategy;
        int64_t mode;
    };
    for (const Case& c : {Case{0, 2}, Case{4, 2}, Case{1, 1}, Case{5, 1}, Case{2, 0}}) {
        SCOPED_TRACE(c.strategy);
        VHCPCombatStrategy strategy;
        strategy.mPurpose = c.strategy;
        VHCPAttackGroup* const group = commander.CreateGroupFromStrategy(task, strategy, {});
        ASSERT_NE(group, nullptr);
        // Land (kind 0) before air (kind 2); the unit id that names no unit is left out.
        ASSERT_EQ(group->mSubGroups.size(), 2u);
        EXPECT_EQ(group->mSubGroups[0]->mKind, 0);
        EXPECT_EQ(group->mSubGroups[1]->mKind, group->GetSubGroupKind(plane->mUnitClass));
        EXPECT_EQ(group->mSubGroups[0]->mMode, c.mode);
        ASSERT_NE(group->mSubGroups[0]->mRequest, nullptr);
        EXPECT_EQ(group->mSubGroups[0]->mTask.mKind, kVHCPTaskAttackAtPoint);
        commander.DeleteGroups();
    }

    // A general task needs the target player's known places: without towns no group is made.
    task.mKind = kVHCPTaskGeneral;
    VHCPCombatStrategy strategy;
    EXPECT_EQ(commander.CreateGroupFromStrategy(task, strategy, {}), nullptr);
    // With a town it is planned: a place on the map becomes an attack on that place; one off the
    // map is cleared and the subgroups keep the general task.
    VHPlayer* const enemy = mWorld.mWorld.GetPlayer(1);
    enemy->mTowns.push_back(new VHTown(enemy, 1));
    task.mLocation.mPoint = mWorld.Tile(30, 30);
    VHCPAttackGroup* const placed = commander.CreateGroupFromStrategy(task, strategy, {});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->mSubGroups[0]->mTask.mKind, kVHCPTaskAttackPlace);
    EXPECT_TRUE(placed->mSubGroups[0]->mTask.mIsValid);
    task.mLocation.mPoint = U2DPoint<long>(5000, 5000);
    VHCPAttackGroup* const cleared = commander.CreateGroupFromStrategy(task, strategy, {});
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->mTask.mLocation.mPoint, U2DPoint<long>(0, 0));
    EXPECT_EQ(cleared->mSubGroups[0]->mTask.mKind, kVHCPTaskGeneral);
    commander.DeleteGroups();
}

TEST_F(Commanders, AnAreaGroupTakesTenUnitsOfAKindIntoOneSubgroupAndOpensAnotherForTheEleventh)
{
    VHAIAnalysisTest::Analysis analysis(mWorld);
    ASSERT_NE(gContinentManager, nullptr);
    mCommander->mRaisesGroups = true;
    for (long i = 0; i < 10; ++i)
        ASSERT_TRUE(mCommander->TakeUnit(Own(kMelee, 2 + i, 5)));
    ASSERT_EQ(mCommander->mGroups.size(), 1u);
    VHCPAttackGroup* const group = mCommander->mGroups.front();
    EXPECT_NE(group->mContinent, 0);
    ASSERT_EQ(group->mSubGroups.size(), 1u);
    EXPECT_EQ(group->mSubGroups[0]->mUnits.size(), 10u);
    // Without towns or choke points the land subgroup is sent into its continent.
    EXPECT_EQ(group->mSubGroups[0]->mTask.mKind, kVHCPTaskGoTo);
    EXPECT_EQ(group->mSubGroups[0]->mTask.mLocation.mKind, kVHAIAreaContinent);
    EXPECT_EQ(group->mSubGroups[0]->mTask.mLocation.mAreaID,
              gContinentManager->GetContinentByID(group->mContinent)->mAreaID);
    // The eleventh opens a second subgroup of the kind in the same group.
    VHComplexUnit* const eleventh = Own(kMelee, 2, 7);
    ASSERT_TRUE(mCommander->TakeUnit(eleventh));
    ASSERT_EQ(group->mSubGroups.size(), 2u);
    EXPECT_TRUE(group->mSubGroups[1]->HasUnit(eleventh));
    EXPECT_TRUE(mCommander->KeepsUnit(eleventh));
    EXPECT_EQ(mCommander->FindHolder(eleventh), group->mSubGroups[1]);
    // Its target player is drawn among the computer player's enemies.
    ASSERT_NE(group->mTask.mPlayer, nullptr);
    EXPECT_TRUE(mPlayer->IsEnemyOf(group->mTask.mPlayer));
    EXPECT_TRUE(mCommander->ReleaseFromAreaGroups(eleventh));
    EXPECT_FALSE(mCommander->KeepsUnit(eleventh));

    // A ship opens a sea subgroup, which is given no first destination.
    VHComplexUnit* const ship = Own(kShip, 20, 20);
    ASSERT_TRUE(group->PlaceInSubGroup(ship));
    ASSERT_EQ(group->mSubGroups.size(), 3u);
    EXPECT_EQ(group->mSubGroups[2]->mKind, 1);
    EXPECT_FALSE(group->mSubGroups[2]->mTask.mIsValid);
    // The groups go while the analysis they read still stands.
    mCommander->DeleteGroups();
}

// An area group lets a unit go without the orders it queued for it (a hold in formation that
// never ends would keep the unit busy for whoever takes it next); a unit that only a task group
// holds is no area group's to release, and keeps its orders.
TEST_F(Commanders, AnAreaGroupLetsAUnitGoWithoutItsQueuedOrders)
{
    VHAIAnalysisTest::Analysis analysis(mWorld);
    ASSERT_NE(gContinentManager, nullptr);
    mCommander->mRaisesGroups = true;
    const auto order = [](float x) {
        return new VHUGLocation(x, 5.5f, 0.0f, false, false, true, 0.0f, false, 0);
    };
    struct Case
    {
        bool mAreaGroup;
        size_t mOrdersLeft;
    };
    for (const Case c : {Case{true, 0}, Case{false, 2}}) {
        SCOPED_TRACE(c.mAreaGroup);
        VHComplexUnit* unit = nullptr;
        if (c.mAreaGroup) {
            unit = Own(kMelee, 4, 5);
            ASSERT_TRUE(mCommander->TakeUnit(unit));
        } else {
            unit = AddLandGroup(false)->mUnits.back()->mUnit;
        }
        unit->SetGoal(order(6.5f), false, 0);
        unit->QueueGoal(order(9.5f), 0);
        ASSERT_EQ(unit->GetQueueGoals(0).size(), 2u);
        EXPECT_EQ(mCommander->ReleaseFromAreaGroups(unit), c.mAreaGroup);
        EXPECT_EQ(unit->GetQueueGoals(0).size(), c.mOrdersLeft);
        EXPECT_EQ(unit->mCurrentGoal == nullptr, c.mOrdersLeft == 0);
    }
    mCommander->DeleteGroups();
}

TEST_F(Commanders, GroupsComeBackFromTheCommandersRecordAndACutRecordFails)
{
    VHCPAttackSubGroup* const land = AddLandGroup(false);
    mCommander->mReserved = 7;
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(mCommander->Save(0, 231, file), keseOK);
    const Bytes saved(file.GetData(), file.GetData() + file.GetDataLength());
    const uint64_t landID = land->mID;
    mCommander->DeleteGroups();

    std::unique_ptr<FSMemoryFile> in(Battlefield::Reading(saved));
    ASSERT_EQ(mCommander->Load(0, 231, *in), keseOK);
    ASSERT_EQ(mCommander->Restore(0, 231), 0);
    ASSERT_EQ(mCommander->mGroups.size(), 1u);
    EXPECT_EQ(mCommander->mReserved, 7);
    ASSERT_NE(mCommander->GetSubGroup(landID), nullptr);
    EXPECT_EQ(mCommander->GetSubGroup(landID)->mUnits.size(), 1u);
    mCommander->DeleteGroups();

    for (size_t cut = 1; cut < saved.size(); cut += 7) {
        SCOPED_TRACE(cut);
        const Bytes shorter(saved.begin(), saved.begin() + static_cast<long>(cut));
        std::unique_ptr<FSMemoryFile> part(Battlefield::Reading(shorter));
        EXPECT_NE(mCommander->Load(0, 231, *part), keseOK);
        EXPECT_EQ(mCommander->Restore(0, 231), 0);
        mCommander->DeleteGroups();
    }
}

} // namespace

// The combat manager's block holds the commander's groups behind the personnel office: saved,
// loaded, restored and saved again it gives the same bytes. A block whose subgroup names a kind
// without a factory, or one cut short, fails with 9 in the check and leaves the groups as they
// were.
TEST_F(Commanders, TheCombatManagersBlockCarriesTheGroupsAndABadBlockChangesNothing)
{
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    VHCPAttackSubGroup* const land = AddLandGroup(true);
    land->mAttackGroup->mTask.mKind = kVHCPTaskAttackAtPoint;
    land->mAttackGroup->mTask.mLocation.mPoint = U2DPoint<long>(30, 30);
    const uint64_t landID = land->mID;
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(combat->Save(0, 231, file), keseOK);
    const Bytes saved(file.GetData(), file.GetData() + file.GetDataLength());

    mCommander->DeleteGroups();
    std::unique_ptr<FSMemoryFile> in(Battlefield::Reading(saved));
    ASSERT_EQ(combat->Load(0, 231, *in), keseOK);
    ASSERT_EQ(combat->Restore(0, 231), 0);
    ASSERT_EQ(mCommander->mGroups.size(), 1u);
    VHCPAttackSubGroup* const loaded = mCommander->GetSubGroup(landID);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mUnits.size(), 2u);
    EXPECT_GT(combat->mNextSubGroupID, landID);
    FSMemoryFile again(0, true, 4096);
    ASSERT_EQ(combat->Save(0, 231, again), keseOK);
    EXPECT_EQ(Bytes(again.GetData(), again.GetData() + again.GetDataLength()), saved);

    // The subgroup's kind follows the office's record, the group count, the task and the
    // subgroup count.
    VHCPBlockWriter office;
    combat->GetPersonnel()->Save(0, 231, office);
    const size_t kindAt = office.Size() + 4 + VHCPAGTask::kSavedBytes + 4;
    ASSERT_LT(kindAt + 4, saved.size());
    ASSERT_EQ(saved[kindAt], 0);
    Bytes unknown = saved;
    unknown[kindAt] = 77;
    const VHCPAttackGroup* const kept = mCommander->mGroups.front();
    std::unique_ptr<FSMemoryFile> bad(Battlefield::Reading(unknown));
    EXPECT_EQ(combat->Load(0, 231, *bad), keseBadData);
    ASSERT_EQ(mCommander->mGroups.size(), 1u);
    EXPECT_EQ(mCommander->mGroups.front(), kept);
    for (size_t cut = office.Size(); cut < saved.size(); ++cut) {
        std::unique_ptr<FSMemoryFile> part(
            Battlefield::Reading(Bytes(saved.begin(), saved.begin() + static_cast<long>(cut))));
        ASSERT_EQ(combat->Load(0, 231, *part), keseBadData) << cut;
    }
    EXPECT_EQ(mCommander->mGroups.front(), kept);
    mCommander->DeleteGroups();
}

// What the records leave out goes into the running state: the target records, the member that
// attacks one of them, the cached position and the gather deadline come back onto groups of the
// shape saved; a commander of another shape refuses the bytes and keeps its own state.
TEST_F(Commanders, TheRunningStateBringsBackTargetsAndClocksOnlyOntoGroupsOfTheSavedShape)
{
    VHCPAttackSubGroup* const land = AddLandGroup(true);
    VHComplexUnit* const first = Enemy(kMelee, 20, 20);
    VHComplexUnit* const second = Enemy(kRanged, 21, 20);
    land->mTargets.push_back(VHCPAttackSubGroup::NewTarget(first));
    land->mSecondaryTargets.push_back(VHCPAttackSubGroup::NewTarget(second));
    land->mTargets[0]->mNeighbors = 3;
    land->mUnits[1]->mTarget = land->mSecondaryTargets[0];
    land->mLastPosition = U2DPoint<long>(4, 5);
    land->mNextPositionTime = 12345;
    land->mGatherDeadline = 67890;
    land->mMoveMask.mWord = 0x123456789ull;
    land->mMoveMask.mKinds[16] = 1;
    // The second member's last target choice failed: its next choice is a flight.
    land->mUnits[1]->mTargetChoice = -1;
    land->mUnits[0]->mNextUpdateTime = 4321;
    FSMemoryFile file(0, true, 1024);
    ASSERT_EQ(mCommander->SaveRunning(file), keseOK);
    const Bytes saved(file.GetData(), file.GetData() + file.GetDataLength());
    const size_t members = land->mUnits.size();

    land->ClearTargets();
    land->mLastPosition = U2DPoint<long>(0, 0);
    land->mNextPositionTime = 0;
    land->mGatherDeadline = 0;
    land->mMoveMask = VHCPASGFlags();
    land->mUnits[1]->mTargetChoice = 0;
    land->mUnits[0]->mNextUpdateTime = 0;
    std::unique_ptr<FSMemoryFile> in(Battlefield::Reading(saved));
    ASSERT_EQ(mCommander->LoadRunning(*in), keseOK);
    ASSERT_EQ(land->mTargets.size(), 1u);
    ASSERT_EQ(land->mSecondaryTargets.size(), 1u);
    EXPECT_EQ(land->mTargets[0]->mUnit, first);
    EXPECT_EQ(land->mTargets[0]->mNeighbors, 3);
    EXPECT_EQ(land->mSecondaryTargets[0]->mUnit, second);
    EXPECT_EQ(land->mUnits[0]->mTarget, nullptr);
    EXPECT_EQ(land->mUnits[1]->mTarget, land->mSecondaryTargets[0]);
    EXPECT_EQ(land->mLastPosition, U2DPoint<long>(4, 5));
    EXPECT_EQ(land->mNextPositionTime, 12345u);
    EXPECT_EQ(land->mGatherDeadline, 67890u);
    EXPECT_EQ(land->mMoveMask.mWord, 0x123456789ull);
    EXPECT_EQ(land->mMoveMask.mKinds[16], 1);
    EXPECT_EQ(land->mUnits[0]->mTargetChoice, 0);
    EXPECT_EQ(land->mUnits[1]->mTargetChoice, -1);
    EXPECT_EQ(land->mUnits[0]->mNextUpdateTime, 4321u);
    FSMemoryFile again(0, true, 1024);
    ASSERT_EQ(mCommander->SaveRunning(again), keseOK);
    EXPECT_EQ(Bytes(again.GetData(), again.GetData() + again.GetDataLength()), saved);

    // The state of a program that kept the next update times in the members' records ends
    // before their mark: it loads and leaves the members' times alone.
    // Behind the next update times come the routes' mark and one entry (none held) for every
    // subgroup.
    size_t subGroups = 0;
    for (const VHCPAttackGroup* const group : mCommander->mGroups)
        subGroups += group->mSubGroups.size();
    const size_t withoutRoutes = saved.size() - sizeof(uint32_t) - subGroups * sizeof(uint32_t);
    const size_t nexts = withoutRoutes - sizeof(uint32_t) - members * sizeof(uint32_t);
    land->mUnits[0]->mNextUpdateTime = 99;
    std::unique_ptr<FSMemoryFile> withoutTimes(
        Battlefield::Reading(Bytes(saved.begin(), saved.begin() + static_cast<long>(nexts))));
    ASSERT_EQ(mCommander->LoadRunning(*withoutTimes), keseOK);
    EXPECT_EQ(land->mUnits[0]->mNextUpdateTime, 99u);
    EXPECT_EQ(land->mUnits[1]->mTargetChoice, -1);
    // The state of a program that kept no choices ends before the mark: it loads and leaves the
    // members' choices alone. A choice that no choice ends with is refused and changes nothing.
    const size_t choices = nexts - sizeof(uint32_t) - members * sizeof(int32_t);
    land->mUnits[1]->mTargetChoice = 0;
    std::unique_ptr<FSMemoryFile> older(
        Battlefield::Reading(Bytes(saved.begin(), saved.begin() + static_cast<long>(choices))));
    ASSERT_EQ(mCommander->LoadRunning(*older), keseOK);
    EXPECT_EQ(land->mUnits[1]->mTargetChoice, 0);
    Bytes strange = saved;
    strange[nexts - sizeof(int32_t)] = 2;
    std::unique_ptr<FSMemoryFile> wrong(Battlefield::Reading(strange));
    EXPECT_EQ(mCommander->LoadRunning(*wrong), keseBadData);
    EXPECT_EQ(land->mUnits[1]->mTargetChoice, 0);

    // One member fewer: another shape, refused; every other cut of the bytes fails.
    land->RemoveUnit(land->mUnits[0]->mUnit);
    std::unique_ptr<FSMemoryFile> other(Battlefield::Reading(saved));
    EXPECT_EQ(mCommander->LoadRunning(*other), keseBadData);
    EXPECT_EQ(land->mTargets.size(), 1u);
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        if (cut == choices || cut == nexts || cut == withoutRoutes)
            continue;
        std::unique_ptr<FSMemoryFile> part(
            Battlefield::Reading(Bytes(saved.begin(), saved.begin() + static_cast<long>(cut))));
        EXPECT_NE(mCommander->LoadRunning(*part), keseOK) << cut;
    }
    mCommander->DeleteGroups();
}

// Route searches end with the tick that started them, so a subgroup that waits for its route holds
// it finished where a game is saved, and reads it at its next step. The running state keeps that
// route, so the loaded subgroup reads it at the same step; a request still searching is not kept.
TEST_F(Commanders, AFinishedRouteTheSubgroupHasNotReadYetComesBackWithTheRunningState)
{
    VHCPAttackSubGroup* const land = AddLandGroup(false);
    uint8_t flags[kVHAutoPathFlagCount] = {};
    flags[2] = 1;
    flags[16] = 1;
    auto* const request = new VHAutoPathRequest(41, 2, U2DPoint<long>(3, 4),
                                                U2DPoint<long>(30, 40), flags);
    const std::vector<U2DPoint<long>> route = {U2DPoint<long>(5, 6), U2DPoint<long>(7, 8),
                                               U2DPoint<long>(9, 10)};
    request->mRoute = route;
    request->mDone = true;
    land->mPathRequest = request;
    FSMemoryFile file(0, true, 1024);
    ASSERT_EQ(mCommander->SaveRunning(file), keseOK);
    const Bytes saved(file.GetData(), file.GetData() + file.GetDataLength());

    land->CancelPath();
    std::unique_ptr<FSMemoryFile> in(Battlefield::Reading(saved));
    ASSERT_EQ(mCommander->LoadRunning(*in), keseOK);
    const VHAutoPathRequest* const loaded = land->mPathRequest;
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->mDone);
    EXPECT_EQ(loaded->mID, 41);
    EXPECT_EQ(loaded->mPlayer, 2u);
    EXPECT_EQ(loaded->mStartTile, U2DPoint<long>(3, 4));
    EXPECT_EQ(loaded->mGoalTile, U2DPoint<long>(30, 40));
    EXPECT_TRUE(std::equal(flags, flags + kVHAutoPathFlagCount, loaded->mFlags));
    EXPECT_EQ(loaded->mRoute, route);
    FSMemoryFile again(0, true, 1024);
    ASSERT_EQ(mCommander->SaveRunning(again), keseOK);
    EXPECT_EQ(Bytes(again.GetData(), again.GetData() + again.GetDataLength()), saved);
    // The loaded subgroup reads its route at its next step, as the saving one does.
    EXPECT_TRUE(land->TestCondition(1004, 0));
    EXPECT_EQ(land->mPathRequest, nullptr);
    EXPECT_FALSE(land->mPath.empty());

    // The entry: held, id, player, both ends, the flags one a 16-bit value, the route. Another
    // held value and a flag above a byte are refused; the subgroup keeps what it held.
    const size_t entry = saved.size() - (4 + 8 + 8 + 16 + 2 * kVHAutoPathFlagCount + 4 + 3 * 8);
    for (const size_t at : {entry, entry + 4 + 8 + 8 + 16 + 1}) {
        Bytes strange = saved;
        strange[at] = 2;
        std::unique_ptr<FSMemoryFile> wrong(Battlefield::Reading(strange));
        EXPECT_EQ(mCommander->LoadRunning(*wrong), keseBadData) << at;
        EXPECT_EQ(land->mPathRequest, nullptr) << at;
    }
    for (size_t cut = entry; cut < saved.size(); ++cut) {
        std::unique_ptr<FSMemoryFile> part(
            Battlefield::Reading(Bytes(saved.begin(), saved.begin() + static_cast<long>(cut))));
        EXPECT_NE(mCommander->LoadRunning(*part), keseOK) << cut;
    }

    // A request still searching is left out: the loaded subgroup asks for its route again.
    auto* const searching = new VHAutoPathRequest(42, 2, U2DPoint<long>(3, 4),
                                                  U2DPoint<long>(30, 40), flags);
    land->mPathRequest = searching;
    FSMemoryFile open(0, true, 1024);
    ASSERT_EQ(mCommander->SaveRunning(open), keseOK);
    land->mPathRequest = nullptr;
    searching->Dereference();
    std::unique_ptr<FSMemoryFile> openIn(
        Battlefield::Reading(Bytes(open.GetData(), open.GetData() + open.GetDataLength())));
    ASSERT_EQ(mCommander->LoadRunning(*openIn), keseOK);
    EXPECT_EQ(land->mPathRequest, nullptr);
    mCommander->DeleteGroups();
}

// A subgroup whose last unit another group took stays, empty, until its group's tick carries out
// the removal it queued. A game saved in between and loaded goes on alike: the restore keeps the
// subgroup for its order, so the running state still finds the saved shape, and after the tick
// the loaded group saves what the saving game's group saves after its tick.
TEST_F(Commanders, ASubgroupLeftEmptyInPlayWaitsForItsGroupsTickInTheLoadedGameToo)
{
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    VHCPAttackSubGroup* const land = AddLandGroup(false);
    VHCPAttackGroup* const group = land->mAttackGroup;
    VHCPAttackSubGroup* const emptied = VHCPCreateSubGroup(group, 0);
    group->AddSubGroup(emptied);
    VHComplexUnit* const taken = Own(kMelee, 4, 2);
    emptied->AddUnit(taken);
    ASSERT_TRUE(group->RemoveUnit(taken));
    ASSERT_EQ(group->mSubGroups.size(), 2u);
    const unsigned long now = mWorld.mSimulation.mTime;
    land->mNextUpdateTime = emptied->mNextUpdateTime = now + 100000;
    FSMemoryFile block(0, true, 4096);
    ASSERT_EQ(combat->Save(0, 231, block), keseOK);
    const Bytes saved(block.GetData(), block.GetData() + block.GetDataLength());
    FSMemoryFile running(0, true, 1024);
    ASSERT_EQ(mCommander->SaveRunning(running), keseOK);
    const Bytes runningSaved(running.GetData(), running.GetData() + running.GetDataLength());
    group->Tick(now);
    ASSERT_EQ(group->mSubGroups.size(), 1u);
    FSMemoryFile after(0, true, 4096);
    ASSERT_EQ(combat->Save(0, 231, after), keseOK);
    const Bytes played(after.GetData(), after.GetData() + after.GetDataLength());

    mCommander->DeleteGroups();
    std::unique_ptr<FSMemoryFile> in(Battlefield::Reading(saved));
    ASSERT_EQ(combat->Load(0, 231, *in), keseOK);
    ASSERT_EQ(combat->Restore(0, 231), 0);
    ASSERT_EQ(mCommander->mGroups.size(), 1u);
    VHCPAttackGroup* const loaded = mCommander->mGroups.front();
    ASSERT_EQ(loaded->mSubGroups.size(), 2u);
    EXPECT_FALSE(loaded->mIsSpent);
    std::unique_ptr<FSMemoryFile> runningIn(Battlefield::Reading(runningSaved));
    EXPECT_EQ(mCommander->LoadRunning(*runningIn), keseOK);
    loaded->Tick(now);
    EXPECT_EQ(loaded->mSubGroups.size(), 1u);
    FSMemoryFile again(0, true, 4096);
    ASSERT_EQ(combat->Save(0, 231, again), keseOK);
    EXPECT_EQ(Bytes(again.GetData(), again.GetData() + again.GetDataLength()), played);
    mCommander->DeleteGroups();
}

// The combat manager's attack raises a task group on the target's place; the unit selector
// sizes it by the enemy's army (two units per enemy unit here) and fills it with the favourite
// class, which the idle units of that class answer first: loose ones and those of area groups,
// never those of another task group, even before its subgroups took them from their requests.
// With no idle unit left the group asks for new ones.
TEST_F(Commanders, TheCombatManagersAttackRaisesATaskGroupOfTheUnitsNoTaskGroupHolds)
{
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    const VHCPSelectorTest::Armed armed(mPlayer, {kMelee}, 2.0f);
    mCommander->mRaisesGroups = false;
    VHComplexUnit* const melee = Own(kMelee, 2, 2);
    VHComplexUnit* const second = Own(kMelee, 3, 2);
    VHComplexUnit* const target = Enemy(kMelee, 30, 30);
    ASSERT_NE(target, nullptr);
    const auto named = [](const VHCPAttackGroup* group) {
        std::vector<uint64_t> ids;
        for (const VHCPAttackSubGroup* const subGroup : group->mSubGroups) {
            for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
                ids.push_back(member->mUnit->mUnitID);
            if (subGroup->mRequest != nullptr) {
                for (const VHCPPersonnelRequest::Unit& slot : subGroup->mRequest->mUnits) {
                    if (slot.mUnit != nullptr)
                        ids.push_back(slot.mUnit->mUnitID);
                    else if (slot.WantsParticular())
                        ids.push_back(slot.mUnitID);
                }
            }
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(combat->Attack(target), 2);
    ASSERT_EQ(mCommander->mGroups.size(), 1u);
    const VHCPAttackGroup* const first = mCommander->mGroups.back();
    EXPECT_EQ(first->mContinent, 0);
    EXPECT_EQ(first->mTask.mKind, kVHCPTaskAttackAtPoint);
    EXPECT_EQ(first->mTask.mMode, 2);
    EXPECT_EQ(first->mTask.mPlayer, target->mPlayer);
    EXPECT_EQ(first->mTask.mLocation.mPoint,
              U2DPoint<long>(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY)));
    EXPECT_EQ(named(first), (std::vector<uint64_t>{melee->mUnitID, second->mUnitID}));

    // A unit of an area group is taken; the first group's stay with it.
    VHAIAnalysisTest::Analysis analysis(mWorld);
    mCommander->mRaisesGroups = true;
    VHComplexUnit* const drafted = Own(kMelee, 5, 5);
    if (mCommander->FindHolder(drafted) == nullptr) {
        ASSERT_TRUE(mCommander->TakeUnit(drafted));
    }
    ASSERT_NE(mCommander->FindHolder(drafted), nullptr);
    ASSERT_NE(mCommander->FindHolder(drafted)->mAttackGroup->mContinent, 0);
    EXPECT_EQ(combat->Attack(target), 1);
    EXPECT_EQ(named(mCommander->mGroups.back()), (std::vector<uint64_t>{drafted->mUnitID}));
    const size_t groups = mCommander->mGroups.size();
    EXPECT_EQ(combat->Attack(target), 0);
    ASSERT_EQ(mCommander->mGroups.size(), groups + 1);
    EXPECT_TRUE(named(mCommander->mGroups.back()).empty());
    mCommander->DeleteGroups();
}
