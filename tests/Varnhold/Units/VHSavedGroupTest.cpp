/*
 * Checks how a player's numbered saved groups and the selection exchange units, and how both
 * survive saving and loading. Units come from the order world, and the button numbers a group
 * reports are read back from the presentation's mButtons, where group index n appears as n + 1.
 * Assign copies a selection into a group and SelectSavedGroup goes the other way. Records are read
 * in the order they were written, and RepairPointers follows Load before members are compared.
 */
#include "VHSavedGroup.h"

#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHGroupTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHSelectedGroup.h"

namespace {

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureSoldier;
using VHGroupSupport::Bytes;

// The presentation is declared after the world, so it is built second and torn down first, while
// the units still exist.
class VHSavedGroupTest : public ::testing::Test
{
protected:
    VHPlayer* Player(long index) const { return mWorld.Player(index); }

    VHOrderTest::OrderWorld mWorld;
    VHGroupSupport::GroupPresentation mPresentation;
};

} // namespace

// Button 5 belongs to index 4. Adding a as the first member reports it once, adding and removing b
// behind a reports nothing, and removing a reports it again.
TEST_F(VHSavedGroupTest, OnlyLivingUnitsJoinAndTheButtonFollowsTheFirstUnit)
{
    VHComplexUnit* const a = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const b = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    VHComplexUnit* const dead = mWorld.Unit(kFixtureSoldier, 1, 2, 0);
    // Written straight into the field instead of going through KillUnit, so zero hit points alone
    // must make Add refuse the unit.
    dead->mHitPoints = 0;
    VHSavedGroup* const group = Player(1)->GetSavedGroup(4);
    group->Add(dead);
    EXPECT_EQ(group->GetNumUnits(), 0);
    EXPECT_TRUE(mPresentation.mButtons.empty());
    group->Add(a);
    group->Add(b);
    group->RemoveUnit(b);
    EXPECT_EQ(mPresentation.mButtons, std::vector<long>{5});
    group->RemoveUnit(a);
    EXPECT_EQ(mPresentation.mButtons, (std::vector<long>{5, 5}));
}

// Assign first reorders the selection itself and then copies it, leaving out the unit without a
// tile. The selection keeps that unit, so the two lists differ by exactly one member afterwards.
TEST_F(VHSavedGroupTest, AssigningSortsTheSelectionCopiesItsUnitsOnTheMapAndNamesTheGroup)
{
    VHComplexUnit* const weak = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const strong = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    VHComplexUnit* const away = mWorld.Unit(kFixtureSoldier, 1, 2, 0);
    // weak was made and selected first, so it can only end up last if the sort really ran.
    weak->mHitPoints = 1;
    VHSelectedGroup* const selection = Player(1)->mSelectedGroup;
    selection->Add(weak);
    selection->Add(strong);
    selection->Add(away);
    away->TakeOffMap(); // leaves the player's selection as well
    // Listed again so that the selection holds a member without a tile when Assign copies it.
    selection->AddUnit(away, false);
    VHFormation* const wedge = VHFormation::Create(kVHFormationShallowWedge);
    selection->SetFormation(wedge);
    // Gives up the reference from Create. The pointer comparison below relies on the groups still
    // holding the formation.
    wedge->Dereference();

    VHSavedGroup* const group = Player(1)->GetSavedGroup(0);
    group->Assign(selection);
    EXPECT_EQ(selection->mUnits, (std::vector<VHComplexUnit*>{strong, away, weak}));
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{strong, weak}));
    EXPECT_EQ(group->GetFormation(), wedge);
    EXPECT_EQ(selection->mSavedGroup, group);
    EXPECT_EQ(mPresentation.mButtons.back(), 1);

    // Selected again, with the formation; adding by hand then forgets the group.
    selection->Clear();
    selection->SelectSavedGroup(group, true);
    EXPECT_EQ(selection->mUnits, group->mUnits);
    EXPECT_EQ(selection->mSavedGroup, group);
    VHComplexUnit* const extra = mWorld.Unit(kFixtureCitizen, 1, 3, 0);
    selection->Add(extra);
    EXPECT_EQ(selection->mSavedGroup, nullptr);
}

// Validate has three separate reasons to drop a member: another owner, no hit points, and no
// longer being valid. Only a change of the first member may report the button.
TEST_F(VHSavedGroupTest, MembersThatAreGoneDeadOrAnotherPlayersLeaveAtTheNextCheck)
{
    VHComplexUnit* const stays = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const foreign = mWorld.Unit(kFixtureSoldier, 2, 1, 0);
    VHComplexUnit* const dying = mWorld.Unit(kFixtureSoldier, 1, 2, 0);
    VHComplexUnit* const gone = mWorld.Unit(kFixtureArcher, 1, 3, 0);
    VHSavedGroup* const group = Player(1)->GetSavedGroup(6);
    // The order matters: gone leads, so losing it changes the first unit, while foreign comes
    // last, so losing it must not.
    for (VHComplexUnit* const unit : {gone, stays, dying, foreign})
        group->Add(unit);
    // Filling the group has already reported its button; emptying the list leaves only what
    // Validate adds.
    mPresentation.mButtons.clear();
    group->Validate(); // the other player's unit goes; it was not the first
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{gone, stays, dying}));
    EXPECT_TRUE(mPresentation.mButtons.empty());

    dying->mHitPoints = 0;
    Player(1)->KillUnit(gone, true);
    // Ends the tick so that the removal asked of KillUnit is carried out. The assertion below
    // stops the test if the unit is still valid, since Validate would then have nothing to find.
    mWorld.mWorld.EndTick();
    ASSERT_FALSE(gone->mIsValid);
    group->Validate();
    EXPECT_EQ(group->mUnits, std::vector<VHComplexUnit*>{stays});
    // The first unit went: the button shows the new one, once.
    EXPECT_EQ(mPresentation.mButtons, std::vector<long>{7});
    group->Validate();
    EXPECT_EQ(mPresentation.mButtons.size(), 1u);
}

TEST_F(VHSavedGroupTest, TwentySavedGroupsAndTheSelectionSaveLoadRepairAndSaveAgainAlike)
{
    std::vector<VHComplexUnit*> units;
    for (long i = 0; i < 8; ++i)
        units.push_back(mWorld.Unit(i % 2 == 0 ? kFixtureSoldier : kFixtureArcher, 1, i, 0));
    VHPlayer* const player = Player(1);
    for (long n = 0; n < VHPlayer::kSavedGroups; ++n) {
        // Group n gets n % 5 units, so indices 0, 5, 10 and 15 stay empty. Steps of 3 modulo 8
        // never repeat within one group: group 4 takes units 4, 7, 2 and 5.
        VHSavedGroup* const group = player->GetSavedGroup(n);
        for (long k = 0; k < n % 5; ++k)
            group->Add(units[static_cast<size_t>((n + 3 * k) % 8)]);
        // Every third keeps the short line it was made with.
        if (n % 3 != 0) {
            VHFormation* const formation = VHFormation::Create(n % 8);
            group->SetFormation(formation);
            formation->Dereference();
        }
    }
    // Index 13 has three members, units 5, 0 and 3, and a formation of its own, so the selection's
    // record is not a trivial one.
    player->mSelectedGroup->SelectSavedGroup(player->GetSavedGroup(13), true);

    FSMemoryFile file(1024, true, 1);
    for (long n = 0; n < VHPlayer::kSavedGroups; ++n)
        ASSERT_EQ(player->GetSavedGroup(n)->Save(0, 0, file), keseOK);
    ASSERT_EQ(player->mSelectedGroup->Save(0, 0, file), keseOK);
    // Copied out as the reference for both the second save and the shortened files below.
    const Bytes saved(file.GetData(), file.GetData() + file.GetDataLength());

    // Read back into fresh groups of the player, as a loaded game makes them.
    file.SetPosition(0, 0, false);
    std::vector<VHSavedGroup*> loaded;
    for (long n = 0; n < VHPlayer::kSavedGroups; ++n) {
        loaded.push_back(new VHSavedGroup(player, n + 1));
        ASSERT_EQ(loaded.back()->Load(0, 0, file), keseOK);
    }
    VHSelectedGroup* const selection = new VHSelectedGroup(player);
    ASSERT_EQ(selection->Load(0, 0, file), keseOK);
    FSMemoryFile again(1024, true, 1);
    for (VHSavedGroup* const group : loaded) {
        EXPECT_EQ(group->RepairPointers(0, 0), keseOK);
        EXPECT_EQ(group->Save(0, 0, again), keseOK);
    }
    EXPECT_EQ(selection->RepairPointers(0, 0), keseOK);
    // The saved index is resolved through the player, so the selection names the group the player
    // returns for 13.
    EXPECT_EQ(selection->mSavedGroup, player->GetSavedGroup(13));
    EXPECT_EQ(selection->Save(0, 0, again), keseOK);
    EXPECT_EQ(Bytes(again.GetData(), again.GetData() + again.GetDataLength()), saved);
    for (long n = 0; n < VHPlayer::kSavedGroups; ++n)
        EXPECT_EQ(loaded[static_cast<size_t>(n)]->mUnits, player->GetSavedGroup(n)->mUnits);

    // Every cut of the whole record fails somewhere and leaves no member behind.
    for (size_t length = 0; length < saved.size(); length += 3) {
        FSMemoryFile cut(1024, true, 1);
        unsigned long written = 0;
        if (length > 0)
            cut.Write(saved.data(), static_cast<unsigned long>(length), written);
        cut.SetPosition(0, 0, false);
        ESResult result = keseOK;
        // Follows the object whose Load ran last. The loop body runs at least once, so it is set
        // before RepairPointers is called on it.
        VHGroup* failed = nullptr;
        std::vector<VHSavedGroup*> partial;
        for (long n = 0; n < VHPlayer::kSavedGroups && result == keseOK; ++n) {
            partial.push_back(new VHSavedGroup(player, n + 1));
            result = partial.back()->Load(0, 0, cut);
            failed = partial.back();
        }
        VHSelectedGroup* const last = new VHSelectedGroup(player);
        // The selection is read only if the twenty groups loaded, which happens when the cut falls
        // inside its own part at the end.
        if (result == keseOK) {
            result = last->Load(0, 0, cut);
            failed = last;
        }
        EXPECT_NE(result, keseOK) << length;
        // Repairing after a failed Load must be harmless and must not bring back members from the
        // half-read record.
        failed->RepairPointers(0, 0);
        EXPECT_EQ(failed->GetNumUnits(), 0) << length;
        for (VHSavedGroup* const group : partial)
            group->Dereference();
        last->Dereference();
    }
    for (VHSavedGroup* const group : loaded)
        group->Dereference();
    selection->Dereference();
}
