// The condition editor: each kind's controls to its record's fields and back, the kinds'
// automatic names, the game condition's time window, the player-attribute view's two options,
// the 67 player attributes and the scenario combo boxes' jumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSConditionTypes.h"
#include "VHSETSUICBPlayer.h"
#include "VHSETriggerScreenTestSupport.h"
#include "VHSMCondition.h"
#include "VHSMTrigger.h"

namespace {

using VHSETest::Str;

// Opens the trigger screen on its condition tab and drives it as a designer would: a control is
// changed, Drain runs the events this queued, and StoreEntry or a change of row writes the shown
// controls back to the record. Tests that alter a record by hand do so while it is not loaded,
// then load it with Back.
class ConditionEditorTest : public VHSETest::TriggerScreenTest
{
protected:
    ConditionEditorTest()
    {
        mManager->NewTrigger()->mName = UWideString("Ambush");
        mManager->NewTrigger()->mName = UWideString("Retreat");
        Open(kVHSETSConditionTab);
        // The cast gives null if the tab holds another kind of editor. The first test asserts on
        // it, and the helpers below use the pointer unchecked.
        mEditorOf = dynamic_cast<VHSETSCondition*>(mScreen->GetSubEditor(kVHSETSConditionTab));
    }
    // A new condition of a kind, loaded.
    VHSMCondition& Make(uint64_t kind)
    {
        // The new record has to be loaded before the type box is touched, so its events are run
        // first.
        mScreen->NewEntry();
        Drain();
        // A new condition already has this kind, so there is nothing to choose.
        if (kind != kVHSMConditionPlayerValue) {
            mEditorOf->GetTypeBox()->SetCurrentSelection(static_cast<int64_t>(kind - 2));
            Drain();
        }
        // Conditions that belong to objects stand at the end of the list, and a designer's new one
        // goes in just before them. The list holds pointers, so the returned reference still names
        // the same record after further calls of Make.
        return *mManager->mConditions[mManager->GetFirstObjectCondition() - 1];
    }
    VHSETSConditionControls& C() { return mEditorOf->GetControls(); }
    std::string NameBox() const { return Str(mScreen->GetNameBox()->GetText()); }
    // Another tab and back to a row: the loaded record is stored on leaving, and the row's
    // record loaded again on coming back.
    void Leave()
    {
        mScreen->GetTabButton(0)->Check();
        Drain();
    }
    // Rows count only the designer's conditions: row 0 is mConditions[1], since the fixed record
    // at index 0 is not shown.
    void Back(uint64_t row)
    {
        mScreen->GetTabButton(kVHSETSConditionTab)->Check();
        Drain();
        Select(row);
    }

    VHSETSCondition* mEditorOf = nullptr;
};

TEST_F(ConditionEditorTest, ANewConditionIsAPlayerAttributeNamedAfterItsPlayer)
{
    ASSERT_NE(mEditorOf, nullptr);
    VHSMCondition& condition = Make(kVHSMConditionPlayerValue);
    EXPECT_EQ(Str(condition.mName), "<Player-Attribute Player 1>");
    EXPECT_EQ(NameBox(), "<Player-Attribute Player 1>");
    // The player box's choice renames it at once.
    struct Case
    {
        long mCode;
        const char* mName;
    };
    // The codes are the player box's own, not line numbers. Single players follow from 7, so 10 is
    // Player 4.
    for (const Case& c :
         {Case{3, "<Player-Attribute All Human>"}, Case{10, "<Player-Attribute Player 4>"},
          Case{6, "<Player-Attribute Any Exclude World>"}}) {
        // The choice only queues the box's event. The record gets its new name when Drain runs it.
        C().mPlayers[0]->SetSelectedPlayer(c.mCode);
        Drain();
        EXPECT_EQ(Str(condition.mName), c.mName);
    }
    // A name typed without "<" stays, whatever the operands.
    Name("Rich enough");
    // Code 8 is Player 2, so an automatic name would have changed here to one ending in "Player
    // 2>".
    C().mPlayers[0]->SetSelectedPlayer(8);
    Drain();
    EXPECT_EQ(Str(condition.mName), "Rich enough");
    EXPECT_EQ(Lines().back(), "Rich enough");
}

TEST_F(ConditionEditorTest, EveryKindNamesItselfAfterItsSettings)
{
    EXPECT_EQ(Str(Make(kVHSMConditionResearch).mName), "<Player-Technology Player 1>");
    EXPECT_EQ(Str(Make(kVHSMConditionDiplomacy).mName), "<Player-Diplomacy Player 1>");
    EXPECT_EQ(Str(Make(kVHSMConditionGame).mName), "<Game-Attribute>");
    // This reference is read again after later choices, each of which renames the same record
    // through the loaded controls.
    VHSMCondition& trigger = Make(kVHSMConditionTrigger);
    C().mScenarioCombos[0]->SetCurrentSelection(0);
    Drain();
    EXPECT_EQ(Str(trigger.mName), "<Trigger-Ambush>");
    C().mScenarioCombos[0]->SetCurrentSelection(1);
    Drain();
    EXPECT_EQ(Str(trigger.mName), "<Trigger-Retreat>");
    VHSMCondition& chat = Make(kVHSMConditionChat);
    C().mText->SetText(UWideString("attack now"));
    // The text was set straight into the box, so the refresh that rebuilds the name is called by
    // hand.
    mEditorOf->RefreshControls();
    EXPECT_EQ(Str(chat.mName), "<Chat=\"attack now\">");
    // The kinds stay in the records.
    mScreen->StoreEntry();
    std::vector<uint64_t> kinds;
    // Index 0 is the fixed record and the objects' conditions begin at the bound, so just the five
    // made above are gathered.
    for (size_t i = 1; i < mManager->GetFirstObjectCondition(); ++i)
        kinds.push_back(mManager->mConditions[i]->mKind);
    // The order is that of creation, which is why trigger, kind 4, comes after game, kind 6.
    EXPECT_EQ(kinds, std::vector<uint64_t>({3, 5, 6, 4, 7}));
}

TEST_F(ConditionEditorTest, ThePlayerAttributeViewStoresAndLoadsItsOperands)
{
    VHSMCondition& condition = Make(kVHSMConditionPlayerValue);
    // "Use Amount" shows the amount box only; the other option the second player's boxes.
    EXPECT_NE(C().mNumbers[0]->GetDisplayMode(), 0u);
    EXPECT_EQ(C().mPlayers[1]->GetDisplayMode(), 0u);
    // The second radio button is the comparison with another player. It swaps the amount box for
    // the second player and attribute boxes.
    C().mRadios[1]->Check();
    Drain();
    EXPECT_EQ(C().mNumbers[0]->GetDisplayMode(), 0u);
    EXPECT_NE(C().mPlayers[1]->GetDisplayMode(), 0u);
    EXPECT_NE(C().mCombos[2]->GetDisplayMode(), 0u);
    C().mPlayers[0]->SetSelectedPlayer(9);
    C().mCombos[0]->SetCurrentSelection(21);
    C().mCombos[1]->SetCurrentSelection(4);
    // The amount box is hidden by now, yet its text is still stored: mAmount becomes 250 although
    // mCompareWithPlayers is set.
    C().mNumbers[0]->SetText(UWideString("250"));
    C().mPlayers[1]->SetSelectedPlayer(2);
    C().mCombos[2]->SetCurrentSelection(7);
    Drain();
    mScreen->StoreEntry();
    EXPECT_EQ(condition.mPlayer, 9);
    EXPECT_EQ(condition.mAttribute, 21u);
    EXPECT_EQ(condition.mComparison, 4u);
    EXPECT_EQ(condition.mAmount, 250u);
    EXPECT_EQ(condition.mOtherPlayer, 2);
    EXPECT_EQ(condition.mOtherAttribute, 7u);
    EXPECT_TRUE(condition.mCompareWithPlayers);
    Leave();
    Back(0);
    EXPECT_EQ(C().mPlayers[0]->GetSelectedPlayer(), 9);
    EXPECT_EQ(C().mCombos[0]->GetCurrentSelection(), 21);
    EXPECT_EQ(Str(C().mNumbers[0]->GetText()), "250");
    EXPECT_TRUE(C().mRadios[1]->GetChecked());
    // The load has to apply the stored option to the view too, so the amount box is hidden again
    // without a click.
    EXPECT_EQ(C().mNumbers[0]->GetDisplayMode(), 0u);
}

TEST_F(ConditionEditorTest, TheGameViewsGroupsFollowTheirBoxesAndTheWindowIsMended)
{
    VHSMCondition& condition = Make(kVHSMConditionGame);
    EXPECT_EQ(C().mNumbers[0]->GetDisplayMode(), 0u);
    // Box 1 governs the time window, box 2 the hour and box 0 the difficulty. Each sets its own
    // flag in the record.
    C().mChecks[1]->SetChecked(true);
    Drain();
    EXPECT_NE(C().mNumbers[0]->GetDisplayMode(), 0u);
    EXPECT_NE(C().mLabels[1]->GetDisplayMode(), 0u);
    // The window is entered the wrong way round on purpose, with a minimum of 300 above the
    // maximum of 120.
    C().mNumbers[0]->SetText(UWideString("300"));
    C().mNumbers[1]->SetText(UWideString("120"));
    C().mChecks[2]->SetChecked(true);
    C().mSlider->SetCurrentRangeValue(17);
    C().mChecks[0]->SetChecked(true);
    C().mCombos[0]->SetCurrentSelection(2);
    Drain();
    EXPECT_EQ(Str(C().mLabels[3]->GetText()), "17");
    mScreen->StoreEntry();
    // The store lowers a minimum that exceeds the maximum: 300 and 120 become 120 and 120.
    EXPECT_EQ(condition.mMinSeconds, 120u);
    EXPECT_EQ(condition.mMaxSeconds, 120u);
    EXPECT_TRUE(condition.mUseTimeWindow);
    EXPECT_TRUE(condition.mUseHour);
    EXPECT_EQ(condition.mHour, 17u);
    EXPECT_TRUE(condition.mUseDifficulty);
    EXPECT_EQ(condition.mDifficulty, 2u);
    // Unchecked, the time boxes go at once; a record with the flag shows them on load.
    C().mChecks[1]->SetChecked(false);
    Drain();
    EXPECT_EQ(C().mNumbers[0]->GetDisplayMode(), 0u);
    EXPECT_EQ(C().mLabels[2]->GetDisplayMode(), 0u);
    Leave();
    // Set only after Leave, because leaving stores the unchecked box and would overwrite the flag
    // with false.
    condition.mUseTimeWindow = true;
    Back(0);
    EXPECT_NE(C().mNumbers[0]->GetDisplayMode(), 0u);
    EXPECT_EQ(Str(C().mNumbers[1]->GetText()), "120");
}

TEST_F(ConditionEditorTest, TheOtherKindsStoreAndLoadTheirOperands)
{
    VHSMCondition& trigger = Make(kVHSMConditionTrigger);
    C().mScenarioCombos[0]->SetCurrentSelection(1);
    C().mChecks[0]->SetChecked(true);
    C().mChecks[1]->SetChecked(true);
    Drain();
    // Making the next condition stores the one that was loaded. The trigger and diplomacy records
    // are checked below without a StoreEntry of their own.
    VHSMCondition& diplomacy = Make(kVHSMConditionDiplomacy);
    C().mPlayers[0]->SetSelectedPlayer(8);
    C().mPlayers[1]->SetSelectedPlayer(9);
    C().mCombos[0]->SetCurrentSelection(1);
    Drain();
    VHSMCondition& chat = Make(kVHSMConditionChat);
    C().mText->SetText(UWideString("hello"));
    mScreen->StoreEntry();
    EXPECT_EQ(trigger.mTrigger, 1u);
    EXPECT_TRUE(trigger.mTestTriggerOn);
    EXPECT_TRUE(trigger.mTestTriggerFired);
    EXPECT_EQ(diplomacy.mPlayer, 8);
    EXPECT_EQ(diplomacy.mOtherPlayer, 9);
    EXPECT_EQ(diplomacy.mStance, 1u);
    EXPECT_EQ(Str(chat.mText), "hello");
    // Loading each again shows its values; a stance past "Enemy" reads as "Enemy".
    Leave();
    diplomacy.mStance = 5;
    Back(0);
    EXPECT_EQ(C().mScenarioCombos[0]->GetCurrentSelection(), 1);
    EXPECT_TRUE(C().mChecks[1]->GetChecked());
    Select(1);
    EXPECT_EQ(C().mPlayers[1]->GetSelectedPlayer(), 9);
    EXPECT_EQ(C().mCombos[0]->GetCurrentSelection(), 1);
    Select(2);
    EXPECT_EQ(Str(C().mText->GetText()), "hello");
}

// A stored index that no line holds leaves the field as it was.
TEST_F(ConditionEditorTest, AStoredIndexPastTheListsIsKept)
{
    VHSMCondition& condition = Make(kVHSMConditionTrigger);
    // The record must be out of the controls before it is changed by hand, or the next store would
    // put the box's choice over the 40.
    Leave();
    condition.mTrigger = 40;
    Back(0);
    // Only two triggers exist, so 40 matches no line and the box shows no choice. The store takes
    // -1 as "leave the field alone".
    EXPECT_EQ(C().mScenarioCombos[0]->GetCurrentSelection(), -1);
    mScreen->StoreEntry();
    EXPECT_EQ(condition.mTrigger, 40u);
    VHSMCondition& player = Make(kVHSMConditionPlayerValue);
    Leave();
    player.mPlayer = 40;
    player.mAttribute = 90;
    // The second condition is row 1. Neither player code 40 nor attribute 90, past the 67 names,
    // has a line in its box.
    Back(1);
    mScreen->StoreEntry();
    EXPECT_EQ(player.mPlayer, 40);
    EXPECT_EQ(player.mAttribute, 90u);
}

// Some names are put together from several texts: "Variable" with a digit fills 11 to 20, and a
// resource with "Sent" or "Received" starts at 21.
TEST(VHSETSConditionTypesTest, ThePlayerAttributesAreSixtySevenInTheirOrder)
{
    VHSETest::BuiltInTextServices services;
    services.mTexts = {{31200, "Variable"},
                       {30116, "Food"},
                       {31702, "Sent"},
                       {31704, "Received"},
                       {31230, "Stat - for future use6"},
                       {31221, "Twenty-one"}};
    const std::vector<UWideString> names = VHSETSPlayerAttributeNames();
    ASSERT_EQ(names.size(), 67u);
    EXPECT_EQ(Str(names[11]), "Variable0");
    EXPECT_EQ(Str(names[20]), "Variable9");
    EXPECT_EQ(Str(names[21]), "Food Sent");
    EXPECT_EQ(Str(names[22]), "Food Received");
    EXPECT_EQ(Str(names[51]), "Twenty-one");
    // Slots 52 and 53 share one text here. The effect editor's list has separate texts for the
    // two.
    EXPECT_EQ(Str(names[52]), "Stat - for future use6");
    EXPECT_EQ(Str(names[53]), "Stat - for future use6");
    // The six slots without texts of their own are never empty.
    for (size_t k = 61; k < 67; ++k)
        EXPECT_FALSE(Str(names[k]).empty()) << k;
}

// Line n of a scenario combo box of each list kind jumps to its tab and row; the fixed records
// and lines past the list go nowhere.
TEST_F(ConditionEditorTest, AScenarioComboBoxJumpsToTheRecordOfItsLine)
{
    mManager->NewObject();
    mManager->NewArea();
    mManager->NewEffect();
    // Read after NewObject, so it is the line of the new object's own condition, which leads to
    // the object tab instead of the condition tab.
    const int64_t objectCondition = static_cast<int64_t>(mManager->GetFirstObjectCondition());
    struct Case
    {
        unsigned long mKind;
        int64_t mLine;
        bool mJumps;
        unsigned long mTab;
        uint64_t mRow;
    };
    const Case cases[] = {
        {0, 1, true, kVHSETSTriggerTab, 1},
        {0, 2, false, 0, 0},
        {1, 0, false, 0, 0},
        {1, objectCondition, true, kVHSETSObjectTab, 0},
        {2, 0, false, 0, 0},
        {2, 1, true, kVHSETSEffectTab, 0},
        {3, 0, false, 0, 0},
        {3, 1, true, kVHSETSObjectTab, 0},
        {4, 1, false, 0, 0},
        {4, 2, true, kVHSETSAreaTab, 0},
        {4, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mKind) + " line " + std::to_string(c.mLine));
        // 99 is no expected tab or row, so a jump that fails to fill in its results is noticed.
        unsigned long tab = 99;
        uint64_t row = 99;
        EXPECT_EQ(VHSETSJumpTarget(c.mKind, c.mLine, tab, row), c.mJumps);
        if (c.mJumps) {
            EXPECT_EQ(tab, c.mTab);
            EXPECT_EQ(row, c.mRow);
        }
    }
}

} // namespace
