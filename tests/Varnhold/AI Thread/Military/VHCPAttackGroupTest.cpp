#include <gtest/gtest.h>

#include <memory>

#include "VHCPMilitaryTestSupport.h"

using namespace VHCPMilitaryTest;

namespace {

class Groups : public Battlefield
{
protected:
    // A subgroup of the kind in the fixture's group with a unit of the class at the column.
    VHCPAttackSubGroup* Holding(int64_t kind, long type, long column)
    {
        VHCPAttackSubGroup* const subGroup = VHCPCreateSubGroup(mGroup, kind);
        mGroup->AddSubGroup(subGroup);
        subGroup->AddUnit(Own(type, column, 10));
        return subGroup;
    }
    // Queues an order of the kind for the subgroup; the queued copy, to fill in further.
    VHCPAGOrder& Post(int32_t kind, VHCPAttackSubGroup* subGroup, bool active)
    {
        VHCPAGOrder order;
        order.mKind = kind;
        order.SetSubGroup(subGroup);
        order.mIsActive = active;
        mGroup->PostOrder(order);
        return mGroup->mOrders.back();
    }
    static Bytes Saved(const VHCPAttackGroup& group)
    {
        FSMemoryFile file(0, true, 4096);
        EXPECT_EQ(group.Save(0, 231, file), keseOK);
        const unsigned char* const data = file.GetData();
        return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
    }
    // The fixture's group taken out of the commander and deleted, so that only a loaded group
    // holds the saved subgroup ids.
    void DropFixtureGroup()
    {
        mCommander->mGroups.erase(mCommander->mGroups.begin());
        delete mGroup;
        mGroup = nullptr;
    }
    // A new group of the commander that reads the bytes; its load result.
    ESResult LoadGroup(const Bytes& bytes, VHCPAttackGroup*& group)
    {
        group = new VHCPAttackGroup(mCommander);
        mCommander->mGroups.push_back(group);
        std::unique_ptr<FSMemoryFile> in(Reading(bytes));
        return group->Load(0, 231, *in);
    }
};

TEST_F(Groups, SubgroupsOfThreeKindsAndTwoOrdersComeBackInOrderWithTheirLinks)
{
    mGroup->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    mGroup->mContinent = 3;
    VHCPAttackSubGroup* const land = Holding(0, kMelee, 2);
    // The kinds keep what they are given; a land unit keeps each of them alive after the load.
    VHCPAttackSubGroup* const transport = Holding(3, kRanged, 5);
    VHCPAttackSubGroup* const air = Holding(2, kMelee, 8);
    ASSERT_EQ(transport->mUnits.size(), 1u);
    ASSERT_EQ(air->mUnits.size(), 1u);
    VHCPAGOrder merge;
    merge.mKind = kVHCPOrderMerge;
    merge.SetSubGroup(land);
    merge.SetOtherSubGroup(air);
    merge.mIsActive = true;
    mGroup->PostOrder(merge);
    VHCPAGOrder split;
    split.mKind = kVHCPOrderSplit;
    split.mDetail = 4;
    split.SetSubGroup(transport);
    mGroup->PostOrder(split);
    const int64_t id = mGroup->mID;
    const Bytes saved = Saved(*mGroup);
    DropFixtureGroup();
    // A later game's counter stands below the loaded ids until the load raises it.
    mPlayer->GetCombatManager()->mNextGroupID = 1;
    mPlayer->GetCombatManager()->mNextSubGroupID = 1;

    VHCPAttackGroup* loaded = nullptr;
    ASSERT_EQ(LoadGroup(saved, loaded), keseOK);
    EXPECT_EQ(loaded->mID, id);
    EXPECT_EQ(loaded->mContinent, 3);
    EXPECT_GT(mPlayer->GetCombatManager()->mNextGroupID, static_cast<uint64_t>(id));
    EXPECT_EQ(mPlayer->GetCombatManager()->mNextSubGroupID, 4u);
    ASSERT_EQ(loaded->Restore(0, 231), 0);
    ASSERT_EQ(loaded->mSubGroups.size(), 3u);
    EXPECT_EQ(loaded->mSubGroups[0]->mKind, 0);
    EXPECT_EQ(loaded->mSubGroups[1]->mKind, 3);
    EXPECT_EQ(loaded->mSubGroups[2]->mKind, 2);
    ASSERT_EQ(loaded->mOrders.size(), 2u);
    EXPECT_EQ(loaded->mOrders[0].mSubGroup, loaded->mSubGroups[0]);
    EXPECT_EQ(loaded->mOrders[0].mOtherSubGroup, loaded->mSubGroups[2]);
    EXPECT_EQ(loaded->mOrders[1].mSubGroup, loaded->mSubGroups[1]);
    EXPECT_EQ(loaded->mOrders[1].mDetail, 4);
    EXPECT_FALSE(loaded->mIsSpent);
    EXPECT_EQ(Saved(*loaded), saved);
    // A new group after the load takes an id that no loaded group holds.
    VHCPAttackGroup later(mCommander);
    EXPECT_GT(later.mID, id);
}

TEST_F(Groups, EveryCutFailsAndAKindWithoutAFactoryStopsTheLoad)
{
    mGroup->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    Holding(0, kMelee, 2);
    VHCPAGOrder order;
    order.mKind = kVHCPOrderRally;
    mGroup->PostOrder(order);
    const Bytes saved = Saved(*mGroup);
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        VHCPAttackGroup* partial = nullptr;
        EXPECT_NE(LoadGroup(Bytes(saved.begin(), saved.begin() + static_cast<long>(cut)), partial),
                  keseOK)
            << cut;
    }
    // The first subgroup's kind sits right behind the task and the subgroup count.
    Bytes unknown = saved;
    const size_t kindAt = VHCPAGTask::kSavedBytes + sizeof(uint32_t);
    unknown[kindAt] = static_cast<unsigned char>(kVHCPASGNoKind);
    VHCPAttackGroup* refused = nullptr;
    EXPECT_EQ(LoadGroup(unknown, refused), keseBadData);
    EXPECT_TRUE(refused->mSubGroups.empty());
    // A registered kind that the subgroup's own record contradicts is refused as well.
    Bytes contradicted = saved;
    contradicted[kindAt] = 2;
    VHCPAttackGroup* mismatched = nullptr;
    EXPECT_EQ(LoadGroup(contradicted, mismatched), keseBadData);
    // A count beyond the bytes left is refused before anything is made.
    Bytes huge = saved;
    for (size_t k = 0; k < 4; ++k)
        huge[VHCPAGTask::kSavedBytes + k] = 0xFF;
    huge[VHCPAGTask::kSavedBytes + 3] = 0x7F;
    VHCPAttackGroup* counted = nullptr;
    EXPECT_EQ(LoadGroup(huge, counted), keseBadData);
    EXPECT_TRUE(counted->mSubGroups.empty());
}

TEST_F(Groups, RestoreDropsSubgroupsWithNothingToDoAndAllOfATaskWithoutAPlayer)
{
    mGroup->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    mGroup->mContinent = 2;
    Holding(0, kMelee, 2);
    // An empty subgroup with nothing queued for it, and one whose removal is queued (in play it
    // goes at the group's next tick).
    VHCPAttackSubGroup* const idle = VHCPCreateSubGroup(mGroup, 0);
    mGroup->AddSubGroup(idle);
    VHCPAttackSubGroup* const empty = VHCPCreateSubGroup(mGroup, 0);
    mGroup->AddSubGroup(empty);
    Post(kVHCPOrderRemove, idle, false);
    Post(kVHCPOrderRemove, empty, true);
    const Bytes withPlayer = Saved(*mGroup);
    mGroup->mTask.mPlayer = nullptr;
    const Bytes withoutPlayer = Saved(*mGroup);
    DropFixtureGroup();

    VHCPAttackGroup* kept = nullptr;
    ASSERT_EQ(LoadGroup(withPlayer, kept), keseOK);
    ASSERT_EQ(kept->Restore(0, 231), 0);
    ASSERT_EQ(kept->mSubGroups.size(), 2u);
    EXPECT_FALSE(kept->mSubGroups[0]->mUnits.empty());
    EXPECT_TRUE(kept->mSubGroups[1]->mUnits.empty());
    // The order of the dropped subgroup stays queued but is no longer carried out; the one
    // waiting removes its subgroup at the tick.
    ASSERT_EQ(kept->mOrders.size(), 2u);
    EXPECT_FALSE(kept->mOrders[0].mIsActive);
    EXPECT_TRUE(kept->mOrders[1].mIsActive);
    EXPECT_EQ(kept->mOrders[1].mSubGroup, kept->mSubGroups[1]);
    EXPECT_EQ(kept->mContinent, 2);
    EXPECT_FALSE(kept->mIsSpent);
    kept->mSubGroups[0]->mNextUpdateTime = mWorld.mSimulation.mTime + 100000;
    kept->Tick(mWorld.mSimulation.mTime);
    EXPECT_EQ(kept->mSubGroups.size(), 1u);
    EXPECT_FALSE(kept->mIsSpent);
    mCommander->mGroups.pop_back();
    delete kept;

    VHCPAttackGroup* dropped = nullptr;
    ASSERT_EQ(LoadGroup(withoutPlayer, dropped), keseOK);
    ASSERT_EQ(dropped->Restore(0, 231), 0);
    EXPECT_TRUE(dropped->mSubGroups.empty());
    EXPECT_TRUE(dropped->mIsSpent);
    EXPECT_EQ(dropped->mContinent, 0);
}

TEST_F(Groups, ATickCarriesOutTheQueueFrontFirstAndSkipsInactiveOrders)
{
    VHCPAttackSubGroup* const land = Holding(0, kMelee, 2);
    VHCPAttackSubGroup* const empty = VHCPCreateSubGroup(mGroup, 0);
    mGroup->AddSubGroup(empty);
    VHCPAttackSubGroup* const kept = Holding(0, kMelee, 6);
    land->mNextUpdateTime = kept->mNextUpdateTime = mWorld.mSimulation.mTime + 100000;
    Post(kVHCPOrderSetState, land, true).mState = 3000;
    Post(kVHCPOrderRemove, empty, true);
    Post(kVHCPOrderRemove, kept, false);
    // The unit leaves its subgroup, which goes at once when it is left empty.
    Post(kVHCPOrderRemoveUnit, land, true).mUnitID =
        static_cast<uint32_t>(land->mUnits.front()->mUnit->mUnitID);
    mGroup->Tick(mWorld.mSimulation.mTime);
    EXPECT_TRUE(mGroup->mOrders.empty());
    ASSERT_EQ(mGroup->mSubGroups.size(), 1u);
    EXPECT_EQ(mGroup->mSubGroups[0], kept);
    EXPECT_FALSE(mGroup->mIsSpent);
}

TEST_F(Groups, AUnitJoinsTheFarthestSubgroupOfItsKindCloserThanEighteenTiles)
{
    const auto at = [this](VHCPAttackGroup* group, int64_t kind, long column, long row) {
        VHCPAttackSubGroup* const subGroup = VHCPCreateSubGroup(group, kind);
        group->AddSubGroup(subGroup);
        subGroup->AddUnit(Own(kMelee, column, row));
        return subGroup;
    };
    VHCPAttackSubGroup* const near = at(mGroup, 0, 12, 2);    // squared distance 100
    VHCPAttackSubGroup* const farther = at(mGroup, 0, 19, 3); // 17 and 1 away: 290
    VHCPAttackSubGroup* const air = at(mGroup, 2, 9, 2);      // nearer, but of another kind
    VHComplexUnit* const unit = Own(kMelee, 2, 2);
    ASSERT_TRUE(mGroup->JoinSubGroup(nullptr, unit));
    EXPECT_TRUE(farther->HasUnit(unit));
    EXPECT_FALSE(near->HasUnit(unit));
    EXPECT_FALSE(air->HasUnit(unit));

    // A unit stands at the middle of its tile and measures to a subgroup's tile: nineteen tiles
    // along a row is too far (18.5 squared), eighteen is near enough (17.5 squared).
    VHCPAttackGroup* const other = new VHCPAttackGroup(mCommander);
    mCommander->mGroups.push_back(other);
    VHCPAttackSubGroup* const distant = at(other, 0, 21, 20);
    VHComplexUnit* const lone = Own(kMelee, 2, 20);
    EXPECT_FALSE(other->JoinSubGroup(nullptr, lone));
    EXPECT_FALSE(distant->HasUnit(lone));
    VHCPAttackSubGroup* const closer = at(other, 0, 20, 21);
    EXPECT_TRUE(other->JoinSubGroup(nullptr, lone));
    EXPECT_TRUE(closer->HasUnit(lone));
}

TEST_F(Groups, TheLastUnitLeavingQueuesTheRemovalAndTheGroupIsSpentAfterTheTick)
{
    VHCPAttackSubGroup* const land = Holding(0, kMelee, 2);
    VHComplexUnit* const unit = land->mUnits.front()->mUnit;
    EXPECT_EQ(mGroup->FindHolder(unit), land);
    EXPECT_FALSE(mGroup->KeepsUnit(unit));
    mGroup->mContinent = 1;
    EXPECT_TRUE(mGroup->KeepsUnit(unit));
    ASSERT_TRUE(mGroup->RemoveUnit(unit));
    EXPECT_FALSE(mGroup->RemoveUnit(unit));
    ASSERT_EQ(mGroup->mOrders.size(), 1u);
    EXPECT_EQ(mGroup->mOrders[0].mKind, kVHCPOrderRemove);
    EXPECT_EQ(mGroup->mSubGroups.size(), 1u);
    land->mNextUpdateTime = mWorld.mSimulation.mTime + 100000;
    mGroup->Tick(mWorld.mSimulation.mTime);
    EXPECT_TRUE(mGroup->mSubGroups.empty());
    EXPECT_TRUE(mGroup->mIsSpent);
}

TEST_F(Groups, MergesJoinSubgroupsOfOneKindAndSplitsOfALoneUnitGiveUpTheTask)
{
    VHCPAttackSubGroup* const first = Holding(0, kMelee, 2);
    VHCPAttackSubGroup* const second = Holding(0, kMelee, 4);
    VHCPAttackSubGroup* const air = Holding(2, kMelee, 6);
    EXPECT_FALSE(mGroup->MergeSubGroups(first, air));
    EXPECT_EQ(air->mUnits.size(), 1u);
    ASSERT_TRUE(mGroup->MergeSubGroups(first, second));
    EXPECT_EQ(first->mUnits.size(), 2u);
    EXPECT_TRUE(second->mUnits.empty());
    air->mTask.mIsValid = true;
    mGroup->SplitSubGroup(air);
    EXPECT_FALSE(air->mTask.mIsValid);
    EXPECT_EQ(mGroup->mSubGroups.size(), 3u);
}

TEST_F(Groups, NoticesAboutTheTargetPlayerSetSubgroupsOutOfTheFightOrDropThem)
{
    mGroup->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    VHCPAttackSubGroup* const land = Holding(0, kMelee, 2);
    Holding(0, kMelee, 4);
    mGroup->TargetPlayerNotice(mWorld.mWorld.GetPlayer(2), true);
    EXPECT_EQ(mGroup->mSubGroups.size(), 2u);
    mGroup->TargetPlayerNotice(mWorld.mWorld.GetPlayer(1), false);
    EXPECT_EQ(land->mOutOfFight, 1);
    EXPECT_EQ(mGroup->mSubGroups.size(), 2u);
    mGroup->TargetPlayerNotice(mWorld.mWorld.GetPlayer(1), true);
    EXPECT_TRUE(mGroup->mSubGroups.empty());
    EXPECT_TRUE(mGroup->mIsSpent);
}

TEST_F(Groups, CollectingSkipsSubgroupsOfModeTwoAndAReplacedUnitTakesTheOldOnesPlace)
{
    VHCPAttackSubGroup* const first = Holding(0, kMelee, 2);
    VHCPAttackSubGroup* const held = Holding(0, kMelee, 4);
    held->mMode = 2;
    std::vector<VHComplexUnit*> units;
    mGroup->CollectUnits(units);
    EXPECT_EQ(units, std::vector<VHComplexUnit*>{first->mUnits.front()->mUnit});
    VHComplexUnit* const old = held->mUnits.front()->mUnit;
    std::vector<VHCPAttackSubGroup*> holders;
    EXPECT_EQ(mGroup->ListUnit(old, holders), 1u);
    EXPECT_EQ(holders.front(), held);
    VHComplexUnit* const replacement = Own(kMelee, 4, 12);
    ASSERT_TRUE(mGroup->ReplaceUnit(old, replacement));
    EXPECT_EQ(mGroup->FindHolder(replacement), held);
    EXPECT_EQ(mGroup->FindHolder(old), nullptr);
    EXPECT_FALSE(mGroup->ReplaceUnit(old, replacement));
}

} // namespace
