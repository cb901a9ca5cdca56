/*
 * Checks a selection's membership rules, its sort order, the work-area outlines it puts on the
 * map, its saved record and the continent it reports. Most tests build a separate selection with
 * NewSelection, while the outline test uses the player's own mSelectedGroup and mSyncedSelection,
 * because which one is shown matters there. Add is the guarded way in and AddUnit the raw one, so
 * tests use AddUnit to set up lists that Add would not produce. Sorting waits for mNeedsSort, and
 * a loaded record names its saved group only after RepairPointers.
 */
#include "VHSelectedGroup.h"

#include <gtest/gtest.h>

#include "VHAEManager.h"
#include "VHAreaEffect.h"
#include "VHGroupTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHSGUnitSorter.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"

namespace {

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureGalley;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureSwordsman;
using VHGroupSupport::Bytes;

// mKept is declared last and so destroyed first, which lets it deal with the kept selections while
// the world and the presentation still exist.
class VHSelectedGroupTest : public ::testing::Test
{
protected:
    // Makes a selection beside the ones the player already has. The keeper takes it over, so tests
    // do not dereference it themselves.
    VHSelectedGroup* NewSelection(long player = 1)
    {
        return mKept.Keep(new VHSelectedGroup(mWorld.Player(player)));
    }
    VHPlayer* Player(long index) const { return mWorld.Player(index); }

    VHOrderTest::OrderWorld mWorld;
    VHGroupSupport::GroupPresentation mPresentation;
    VHGroupSupport::GroupKeeper mKept;
};

} // namespace

// Follows one selection through both ways of adding. Add ignores a unit already listed and breaks
// the link to the saved group when it takes a new one; AddUnit checks for no duplicate, so the
// list grows to a, b, b.
TEST_F(VHSelectedGroupTest, AddTakesAUnitOnceAndForgetsTheSavedGroupButAddUnitListsItAgain)
{
    VHComplexUnit* const a = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const b = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    VHSavedGroup* const saved = Player(1)->GetSavedGroup(2);
    saved->Add(a);
    VHSelectedGroup* const selection = NewSelection();
    selection->SelectSavedGroup(saved, true);
    EXPECT_EQ(selection->mSavedGroup, saved);
    EXPECT_EQ(selection->mUnits, std::vector<VHComplexUnit*>{a});

    // Taken as a baseline because selecting the saved group may already have refreshed the
    // display.
    const long refreshes = mPresentation.mSelectionRefreshes;
    selection->Add(a); // already selected: nothing at all
    EXPECT_EQ(selection->GetNumUnits(), 1);
    EXPECT_EQ(selection->mSavedGroup, saved);
    EXPECT_EQ(mPresentation.mSelectionRefreshes, refreshes);
    selection->Add(b);
    EXPECT_EQ(selection->mSavedGroup, nullptr);
    EXPECT_TRUE(selection->mNeedsSort);
    EXPECT_GT(mPresentation.mSelectionRefreshes, refreshes); // player 1 is this machine's
    selection->AddUnit(b, false);
    EXPECT_EQ(selection->GetNumUnits(), 3);

    // Taken again with the remember flag clear, the selection names no saved group.
    selection->SelectSavedGroup(saved, false);
    // Selecting a group replaces the old content: three entries shrink to the one saved unit.
    EXPECT_EQ(selection->mUnits, std::vector<VHComplexUnit*>{a});
    EXPECT_EQ(selection->mSavedGroup, nullptr);
}

// Validate: which members stay after they left their tiles one way or another.
TEST_F(VHSelectedGroupTest, MembersOffTheMapLeaveUnlessALandCarrierHoldsThem)
{
    VHComplexUnit* const truck = mWorld.Unit(kFixtureSwordsman, 1, 5, 5);
    VHComplexUnit* const boat = mWorld.Unit(kFixtureGalley, 1, 8, 8);
    // The last two cases differ only in whether the carrier's class has the land path flag, so the
    // fixture data is checked before the table relies on it.
    ASSERT_NE(truck->mUnitClass->mPathFlags & kVHPathLand, 0);
    ASSERT_EQ(boat->mUnitClass->mPathFlags & kVHPathLand, 0);
    struct Case
    {
        const char* mName;
        bool mOffMap;
        VHComplexUnit* mCarrier;
        bool mStays;
    };
    const std::vector<Case> cases = {
        {"on the map", false, nullptr, true},
        {"off the map", true, nullptr, false},
        {"garrisoned in a land carrier", true, truck, true},
        {"carried by a ship", true, boat, false},
    };
    // Gives each case its own tile, so that units left from earlier cases are not in the way.
    long column = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mName);
        VHComplexUnit* const unit = mWorld.Unit(kFixtureSoldier, 1, column++, 0);
        if (test.mOffMap)
            unit->TakeOffMap();
        // Sets only the unit's counted pointer to its carrier, without a real boarding, so
        // Validate has to decide from that pointer and the missing tile.
        VHSetCounted(unit->mTransport, test.mCarrier);
        VHSelectedGroup* const selection = NewSelection();
        selection->AddUnit(unit, false);
        selection->Validate();
        EXPECT_EQ(selection->Contains(unit), test.mStays);
        // Returns the reference on the carrier, which the next cases and the teardown should not
        // find still held.
        VHSetCounted(unit->mTransport, static_cast<VHComplexUnit*>(nullptr));
    }
    // A unit removed from the game is no longer valid.
    VHComplexUnit* const dead = mWorld.Unit(kFixtureSoldier, 1, 10, 0);
    VHSelectedGroup* const selection = NewSelection();
    selection->AddUnit(dead, false);
    Player(1)->KillUnit(dead, true);
    // The killed unit becomes invalid once the tick has ended, so Validate is called after that.
    mWorld.mWorld.EndTick();
    selection->Validate();
    EXPECT_EQ(selection->GetNumUnits(), 0);
}

// Health splits a class into two bands at a tenth of the maximum, and the id orders units inside a
// band. fresh and hurt are both in the upper band, so the missing hit points of hurt do not matter
// and the older fresh leads.
TEST_F(VHSelectedGroupTest, WithinAClassHealthyUnitsComeFirstInIdOrder)
{
    VHComplexUnit* const weak = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const fresh = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    VHComplexUnit* const hurt = mWorld.Unit(kFixtureSoldier, 1, 2, 0);
    const int64_t maximum = weak->mPlayerUnitClass->mHitPoints;
    // With a maximum of 100, weak would have 10 and fall into the lower band, while hurt with 11
    // stays in the upper one.
    weak->mHitPoints = maximum / 10; // exactly a tenth is not above it
    hurt->mHitPoints = maximum / 10 + 1;
    VHSelectedGroup* const selection = NewSelection();
    for (VHComplexUnit* const unit : {weak, hurt, fresh})
        selection->AddUnit(unit, false);
    selection->SortUnits(); // not asked for: the order stays
    EXPECT_EQ(selection->mUnits, (std::vector<VHComplexUnit*>{weak, hurt, fresh}));
    // SortUnits works only while this flag is set and clears it when done, so repeated calls on an
    // unchanged selection cost nothing.
    selection->mNeedsSort = true;
    selection->SortUnits();
    EXPECT_EQ(selection->mUnits, (std::vector<VHComplexUnit*>{fresh, hurt, weak}));
    EXPECT_FALSE(selection->mNeedsSort);
}

// Range decides first. At equal range a pair with a melee unit in it is ordered by the stronger
// attack and other pairs by the smaller scale; the unit type settles what is still equal.
TEST_F(VHSelectedGroupTest, AcrossClassesShortRangeThenStrongMeleeOrSmallScaleThenUnitType)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 0, 0); // melee
    VHComplexUnit* const archer = mWorld.Unit(kFixtureArcher, 1, 1, 0);
    VHComplexUnit* const swordsman = mWorld.Unit(kFixtureSwordsman, 1, 2, 0);
    ASSERT_TRUE(soldier->mUnitClass->mIsMelee);
    ASSERT_FALSE(archer->mUnitClass->mIsMelee);
    ASSERT_FALSE(swordsman->mUnitClass->mIsMelee);
    struct Values
    {
        float mRange, mAttack, mScale;
    };
    struct Case
    {
        const char* mName;
        VHComplexUnit* mA;
        Values mValuesA;
        VHComplexUnit* mB;
        Values mValuesB;
        bool mAFirst;
    };
    // Losing criteria are set against the expected answer. In the first case the archer wins with
    // range 2 against 3, although its attack of 1 against 9 and its scale of 9 against 1 would
    // both put it last.
    const std::vector<Case> cases = {
        {"shorter range", archer, {2, 1, 9}, swordsman, {3, 9, 1}, true},
        {"longer range", archer, {4, 9, 1}, swordsman, {3, 1, 9}, false},
        {"melee: stronger attack", soldier, {2, 5, 9}, archer, {2, 4, 1}, true},
        {"melee: weaker attack", archer, {2, 5, 1}, soldier, {2, 6, 9}, false},
        {"others: smaller scale", swordsman, {2, 1, 1}, archer, {2, 9, 2}, true},
        {"others: larger scale", archer, {2, 9, 3}, swordsman, {2, 1, 2}, false},
        {"all equal: smaller unit type",
         swordsman,
         {2, 1, 1},
         archer,
         {2, 1, 1},
         kFixtureSwordsman < kFixtureArcher},
        {"melee, equal attack: smaller unit type",
         archer,
         {2, 1, 5},
         soldier,
         {2, 1, 1},
         kFixtureArcher < kFixtureSoldier},
    };
    const VHSGUnitSorter sorter;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mName);
        // The sorter's values live in the upgrade, which units of one class share. Each pair
        // therefore uses two different classes, or the second set would overwrite the first.
        VHUnitClassUpgrade* const a = test.mA->mPlayerUnitClass;
        VHUnitClassUpgrade* const b = test.mB->mPlayerUnitClass;
        a->mRange = test.mValuesA.mRange;
        a->mAttack = test.mValuesA.mAttack;
        a->mScale = test.mValuesA.mScale;
        b->mRange = test.mValuesB.mRange;
        b->mAttack = test.mValuesB.mAttack;
        b->mScale = test.mValuesB.mScale;
        EXPECT_EQ(sorter(test.mA, test.mB), test.mAFirst);
        // The swapped call must give the opposite answer, as a sort needs a strict order that does
        // not depend on argument order.
        EXPECT_EQ(sorter(test.mB, test.mA), !test.mAFirst);
    }
}

// Outlines follow the shown selection alone and depend on the kind of building, not on which
// building of that kind is selected.
TEST_F(VHSelectedGroupTest, TheShownSelectionOutlinesTheWorkAreasOfItsBuildingKind)
{
    VHAreaEffectTemplate* const effect = new VHAreaEffectTemplate();
    effect->mRadius = 2.0f;
    std::vector<VHAreaEffectTemplate*> held;
    // Puts the global templates aside for the length of the test. The new effect sits at index 1,
    // the number the house's upgrade is given below.
    held.swap(gAEManager.mTemplates);
    gAEManager.mTemplates = {nullptr, effect};
    VHComplexUnit* const house = mWorld.Unit(kFixtureHouse, 1, 4, 4);
    VHComplexUnit* const other = mWorld.Unit(kFixtureHouse, 1, 12, 4);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    // Both houses are marked complete by hand, since no construction runs here.
    house->mIsComplete = other->mIsComplete = true;
    VHUnitClassUpgrade* const values = house->mPlayerUnitClass;
    values->mAreaEffectTemplate[1] = 1;
    values->mAreaEffect = 1.5f;
    VHMap* const map = mWorld.mWorld.mWorld.GetMap();

    // The first selection is not the one shown; another player's is not this machine's.
    Player(1)->mSelectedGroup->AddUnit(house, false);
    NewSelection(2)->AddUnit(house, false);
    EXPECT_TRUE(map->mAreaOutlines.empty());

    VHSelectedGroup* const shown = Player(1)->mSyncedSelection;
    shown->AddUnit(soldier, false);
    shown->AddUnit(house, false);
    EXPECT_TRUE(VHSelectionAreasShown());
    EXPECT_FALSE(map->mAreaOutlines.empty());
    // Both houses of the player are outlined: the outline spans from the first to the second.
    const std::vector<RTSMapTileRun> outlines = map->mAreaOutlines;
    shown->RemoveUnit(house);
    EXPECT_FALSE(VHSelectionAreasShown());
    EXPECT_TRUE(map->mAreaOutlines.empty());
    shown->AddUnit(other, false);
    // Selecting the second house brings back as many runs as selecting the first did.
    EXPECT_EQ(map->mAreaOutlines.size(), outlines.size());
    shown->Clear();
    EXPECT_TRUE(map->mAreaOutlines.empty());

    Player(1)->mSelectedGroup->Clear();
    values->mAreaEffectTemplate[1] = 0;
    // The old list goes back before the effect is released, so the global manager never holds a
    // pointer to a freed template.
    gAEManager.mTemplates.swap(held);
    effect->Dereference();
}

// The index is the last four bytes of the record, low byte first. It counts from 0, so the group
// with mNumber 3 is stored as 2.
TEST_F(VHSelectedGroupTest, ASelectionRecordNamesItsSavedGroupByIndex)
{
    VHComplexUnit* const a = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const b = mWorld.Unit(kFixtureArcher, 1, 1, 0);
    VHSavedGroup* const third = Player(1)->GetSavedGroup(2);
    EXPECT_EQ(third->mNumber, 3);
    third->Add(b);
    // Added in the order b, a, which must come back unchanged, so loading must not sort.
    third->Add(a);
    VHSelectedGroup* const selection = NewSelection();
    selection->SelectSavedGroup(third, true);
    const Bytes taken = VHGroupSupport::Record(*selection);
    ASSERT_EQ(taken.size(), 4u * 5);
    EXPECT_EQ(Bytes(taken.end() - 4, taken.end()), (Bytes{2, 0, 0, 0}));

    VHSelectedGroup* const loaded = NewSelection();
    ASSERT_EQ(VHGroupSupport::Read(*loaded, taken), keseOK);
    // Load only remembers the index; the pointer appears with RepairPointers.
    EXPECT_EQ(loaded->mSavedGroup, nullptr);
    EXPECT_EQ(loaded->RepairPointers(0, 0), keseOK);
    EXPECT_EQ(loaded->mSavedGroup, third);
    EXPECT_EQ(loaded->mUnits, (std::vector<VHComplexUnit*>{b, a}));
    EXPECT_EQ(VHGroupSupport::Record(*loaded), taken);

    // By hand: no saved group.
    VHSelectedGroup* const manual = NewSelection();
    manual->Add(a);
    const Bytes made = VHGroupSupport::Record(*manual);
    // Four 0xFF bytes are -1 as a signed number, which no real index can equal.
    EXPECT_EQ(Bytes(made.end() - 4, made.end()), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    // A record cut short in the saved-group index fails and names nothing.
    VHSelectedGroup* const cut = NewSelection();
    // Leaves 19 of the 20 bytes, so the units are complete and only the index is short. The
    // members must be dropped all the same.
    EXPECT_NE(VHGroupSupport::Read(*cut, Bytes(taken.begin(), taken.end() - 1)), keseOK);
    cut->RepairPointers(0, 0);
    EXPECT_EQ(cut->mSavedGroup, nullptr);
    EXPECT_EQ(cut->GetNumUnits(), 0);
}

// An empty selection answers 0. Adding the island unit moves the answer from the mainland's id to
// the island's, although the mainland unit was there first.
TEST(VHSelectedGroupContinent, ASelectionStandsOnTheLargestContinentIdOfItsMembers)
{
    // Builds its own larger world, as the coast needs more room, and so does without the fixture
    // and its keeper.
    VHOrderTest::OrderWorld world(96);
    VHUnitTest::CoastAnalysis coast(*world.mWorld.mWorld.GetMap());
    VHComplexUnit* const mainland = world.mWorld.Make(kFixtureSoldier, 1, 30.5f, 48.5f);
    VHComplexUnit* const island = world.mWorld.Make(
        kFixtureSoldier, 1, static_cast<float>(VHUnitTest::kCoastIslandFirstX) + 3.5f, 48.5f);
    VHSelectedGroup* const selection = new VHSelectedGroup(world.Player(1));
    EXPECT_EQ(selection->GetContinent(), 0);
    selection->Add(mainland);
    EXPECT_EQ(selection->GetContinent(), VHUnitTest::kCoastMainland);
    selection->Add(island);
    EXPECT_EQ(selection->GetContinent(), VHUnitTest::kCoastIsland);
    // Released by hand while the world is still in scope.
    selection->Dereference();
}
