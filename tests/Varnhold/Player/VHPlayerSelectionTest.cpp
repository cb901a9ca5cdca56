/*
 * Checks how a player's selection changes when units are picked, toggled, removed or recalled from
 * saved groups. The tests place units in a SelectionWorld, call the methods of player 1 and read
 * the members back in order. Two selections are kept apart: mSelectedGroup, which the selection
 * calls change, and mSyncedSelection, which takes over that state on CopySelectionToLocal and can
 * run ahead of it through ExecuteSelectionMessage. Foreign units do not become members; one can
 * only be held as the viewed unit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NEMessage.h"
#include "VHPlayerSelectionTestSupport.h"

using VHSelectionTest::SelectionWorld;

namespace {

// A selection message of the tests: selects its ids for the player it runs for and records the
// world's selection-message flag.
class SelectListMessage : public NEMessage
{
public:
    explicit SelectListMessage(std::vector<long> ids) : NEMessage(78), mIDs(std::move(ids)) {}
    unsigned long ExportSize() const override { return 0; }
    unsigned long ExportInto(unsigned char*) const override { return 0; }
    ESResult ImportMessage(const unsigned char*, unsigned long) override { return keseOK; }
    bool IsResponse(const NEMessage*) const override { return false; }
    const char* GetMessageLabel() const override { return "Select List"; }
    void Execute() override
    {
        // The flag is set only while the message runs, so it has to be read here: once
        // ExecuteSelectionMessage returns, the test finds it false again.
        mFlag = gWorld->mLocalSelectionMessage;
        VHPlayer::GetLocalSelectionPlayer()->SelectUnits(mIDs);
    }
    std::vector<long> mIDs;
    bool mFlag = false;
};

class VHPlayerSelectionTest : public ::testing::Test
{
protected:
    SelectionWorld mWorld;
    VHPlayer* mOwn = mWorld.Player(1);
};

TEST_F(VHPlayerSelectionTest, AStrictForeignPickIsRefusedBesideOwnUnitsAndOnlyViewedAlone)
{
    VHComplexUnit* const mine = mWorld.Unit(1, 2);
    VHComplexUnit* const theirs = mWorld.Unit(2, 6);
    mOwn->SelectUnit(mine->mUnitID, true, true);
    ASSERT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), std::vector<VHComplexUnit*>{mine});

    // Only the last argument differs from the foreign pick after it. With false the group keeps
    // mine, and beside an own unit the foreign one is neither added nor viewed; with true the
    // group is emptied and theirs becomes the viewed unit.
    mOwn->SelectUnit(theirs->mUnitID, true, false);
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), std::vector<VHComplexUnit*>{mine});
    EXPECT_EQ(mOwn->mSelectedViewedUnit, nullptr);

    mOwn->SelectUnit(theirs->mUnitID, true, true);
    EXPECT_EQ(mOwn->mSelectedGroup->GetNumUnits(), 0);
    EXPECT_EQ(mOwn->mSelectedViewedUnit, theirs);

    // Selecting an own unit lets the viewed unit go; an unknown id only clears.
    mOwn->AddUnitToSelectedGroup(mine->mUnitID, true);
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), std::vector<VHComplexUnit*>{mine});
    EXPECT_EQ(mOwn->mSelectedViewedUnit, nullptr);
    mOwn->SelectUnit(0x01FFFFFF, true, true);
    EXPECT_EQ(mOwn->mSelectedGroup->GetNumUnits(), 0);
}

TEST_F(VHPlayerSelectionTest, ListsTakeOnlyTheOwnersCompletedSelectableUnits)
{
    VHComplexUnit* const a = mWorld.Unit(1, 1);
    VHComplexUnit* const b = mWorld.Unit(1, 2);
    VHComplexUnit* const building = mWorld.Unit(1, 3);
    building->mIsComplete = false;
    VHComplexUnit* const marker = mWorld.Unit(1, 5, VHDbDataRoot::kFixturePathMarker);
    VHComplexUnit* const theirs = mWorld.Unit(2, 6);
    // One id of each refused kind is mixed with the two units that qualify. The foreign,
    // unfinished, marker and unknown ids are skipped and the second a adds nothing, so the group
    // is {a, b}, in order of first appearance.
    const std::vector<long> all = {SelectionWorld::Id(theirs),
                                   SelectionWorld::Id(a),
                                   SelectionWorld::Id(building),
                                   SelectionWorld::Id(marker),
                                   SelectionWorld::Id(b),
                                   SelectionWorld::Id(a),
                                   0x01ABCDEF};
    mOwn->SelectUnits(all);
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), (std::vector<VHComplexUnit*>{a, b}));

    // Toggling: selected units leave, unfinished ones never join, others join.
    building->mIsComplete = true;
    mOwn->SelectUnits({SelectionWorld::Id(a)});
    // Starting from {a}: a is a member and leaves, b is not and joins, theirs belongs to player 2
    // and is passed over, which leaves {b}.
    mOwn->AddAndRemoveUnitsFromSelectedGroup(
        {SelectionWorld::Id(a), SelectionWorld::Id(b), SelectionWorld::Id(theirs)});
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), std::vector<VHComplexUnit*>{b});
    building->mIsComplete = false;
    mOwn->AddUnitsToSelectedGroup({SelectionWorld::Id(building), SelectionWorld::Id(a)});
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), (std::vector<VHComplexUnit*>{b, a}));
    // Called on the group itself to get the unfinished unit in, past the check
    // AddUnitsToSelectedGroup has just applied. Toggling must still take such a member out,
    // although it would not let it in.
    mOwn->mSelectedGroup->AddIfAbsent(building, true);
    mOwn->AddAndRemoveUnitsFromSelectedGroup({SelectionWorld::Id(building)});
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), (std::vector<VHComplexUnit*>{b, a}));
}

TEST_F(VHPlayerSelectionTest, ASelectionMessageRunAtOnceChangesOnlyTheLocalSelection)
{
    VHComplexUnit* const a = mWorld.Unit(1, 1);
    VHComplexUnit* const b = mWorld.Unit(1, 2);
    mOwn->SelectUnits({SelectionWorld::Id(a)});
    mOwn->CopySelectionToLocal();

    SelectListMessage message({SelectionWorld::Id(b)});
    mOwn->ExecuteSelectionMessage(&message);
    EXPECT_TRUE(message.mFlag);
    EXPECT_FALSE(gWorld->mLocalSelectionMessage);
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), std::vector<VHComplexUnit*>{a});
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSyncedSelection), std::vector<VHComplexUnit*>{b});
    // The answer comes from the local selection, hence true for b while mSelectedGroup still holds
    // a. The qualified name calls VHPlayer's version even if the test world's player class
    // overrides it.
    EXPECT_TRUE(mOwn->VHPlayer::SelectedGroupContains(b));
    EXPECT_FALSE(mOwn->VHPlayer::SelectedGroupContains(a));

    // The turn's copy brings the simulated selection and its viewed unit to the screen.
    mOwn->UpdateSelection(mWorld.Unit(2, 7), true);
    mOwn->CopySelectionToLocal();
    // UpdateSelection with a foreign unit and true has emptied mSelectedGroup, and the copy
    // replaces the local {b} instead of adding to it.
    EXPECT_EQ(mOwn->mSyncedSelection->GetNumUnits(), 0);
    EXPECT_EQ(mOwn->mSyncedViewedUnit, mOwn->mSelectedViewedUnit);
}

TEST_F(VHPlayerSelectionTest, DeselectingLeavesBothSelectionsOrOnlyThePanel)
{
    VHComplexUnit* const a = mWorld.Unit(1, 1);
    VHComplexUnit* const b = mWorld.Unit(1, 2);
    mOwn->SelectUnits({SelectionWorld::Id(a), SelectionWorld::Id(b)});
    mOwn->CopySelectionToLocal();
    mOwn->DeselectUnit(a);
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), std::vector<VHComplexUnit*>{b});
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSyncedSelection), std::vector<VHComplexUnit*>{b});

    VHComplexUnit* const theirs = mWorld.Unit(2, 6);
    mOwn->UpdateSelection(theirs, false);
    mOwn->RemoveUnitFromSelectedGroup(SelectionWorld::Id(theirs));
    EXPECT_EQ(mOwn->mSelectedViewedUnit, nullptr);
    EXPECT_EQ(mOwn->mSelectedGroup->GetNumUnits(), 1);
}

TEST_F(VHPlayerSelectionTest, SavedGroupsRememberUntilChangedAndDropConvertedUnits)
{
    VHComplexUnit* const a = mWorld.Unit(1, 1);
    VHComplexUnit* const b = mWorld.Unit(1, 2);
    mOwn->SelectUnits({SelectionWorld::Id(a), SelectionWorld::Id(b)});
    // The index counts from 0 and mNumber from 1, so index 2 is the group numbered 3. An index
    // past the end gives null, as the last check does with 20.
    VHSavedGroup* const third = mOwn->GetSavedGroup(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->mNumber, 3);
    third->Assign(mOwn->mSelectedGroup);
    EXPECT_EQ(mOwn->mSelectedGroup->mSavedGroup, third);
    mOwn->UnselectAllUnits();
    // Unselecting empties the selection but not third, which still has {a, b} to give back.
    // Selecting it also sets the mSavedGroup link again, which lasts until the membership really
    // changes.
    mOwn->mSelectedGroup->SelectSavedGroup(third, true);
    EXPECT_EQ(SelectionWorld::Members(mOwn->mSelectedGroup), (std::vector<VHComplexUnit*>{a, b}));
    EXPECT_EQ(mOwn->mSelectedGroup->mSavedGroup, third);
    mOwn->mSelectedGroup->AddIfAbsent(a, true);
    EXPECT_EQ(mOwn->mSelectedGroup->mSavedGroup, third) << "already a member: nothing changes";
    mOwn->AddUnitsToSelectedGroup({SelectionWorld::Id(mWorld.Unit(1, 4))});
    EXPECT_EQ(mOwn->mSelectedGroup->mSavedGroup, nullptr);

    // A unit now of another player leaves the saved group at the next update.
    a->mPlayer = mWorld.Player(2);
    mOwn->UpdateGroupsAndHerds();
    // Only the pointer was changed, so a goes back to its owner before the world is torn down.
    // This does not return it to third, which the update left with b alone.
    a->mPlayer = mOwn;
    EXPECT_EQ(third->mUnits, std::vector<VHComplexUnit*>{b});
    mOwn->ClearSavedGroup(2);
    EXPECT_EQ(third->GetNumUnits(), 0);
    mOwn->ClearSavedGroup(20);
    EXPECT_EQ(mOwn->GetSavedGroup(20), nullptr);
}

} // namespace
