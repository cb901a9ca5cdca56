// The trigger screen: its five lists with the fixed records left out, the entry commands and
// their selection rules, the show-identifiers box, names typed and kept, and the store before
// every command; the trigger editor's chains, flags and timer and its right-click jumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEntityGroup.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSTrigger.h"
#include "VHSETriggerScreenTestSupport.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTrigger.h"

namespace {

using VHSETest::Str;
using VHSETest::TriggerScreenTest;

using Strings = std::vector<std::string>;

TEST_F(TriggerScreenTest, TheScreenIsTheTriggersPageAndOpensOnTheEmptyTriggerList)
{
    ASSERT_NE(mScreen, nullptr);
    Open();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(mScreen->GetCurrentTab(), 0u);
    // Nothing to edit: the name, Delete and Duplicate are hidden and the group is off.
    EXPECT_EQ(mScreen->GetNameBox()->GetDisplayMode(), 0u);
    EXPECT_EQ(mScreen->GetControl(kVHSETSDeleteID)->GetDisplayMode(), 0u);
    EXPECT_TRUE(mEditor->GetEntityGroup(kVHSETSTriggerGroup)->GetDisabled());
    EXPECT_FALSE(mScreen->GetCurrentEditor()->mLoaded);
}

// New on each tab lists the new record's automatic name as the last line and loads it; with the
// ids shown each line carries "[id]" in front.
TEST_F(TriggerScreenTest, NewOnEveryTabListsTheAutomaticNameAndTheIdsWhenShown)
{
    struct Case
    {
        unsigned long mTab;
        const char* mFirst;
    };
    const Case cases[] = {
        {0, "<Trigger0>"}, {1, "<Condition"}, {2, "<Effect"}, {3, "<NONE>"}, {4, "<Area"}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mTab);
        mScreen->GetTabButton(c.mTab)->Check();
        Drain();
        ASSERT_EQ(mScreen->GetCurrentTab(), c.mTab);
        EXPECT_TRUE(Lines().empty());
        mScreen->NewEntry();
        Drain();
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_EQ(Lines()[0].rfind(c.mFirst, 0), 0u) << Lines()[0];
        EXPECT_EQ(Selected(), 0);
        EXPECT_TRUE(mScreen->GetCurrentEditor()->mLoaded);
        EXPECT_FALSE(mEditor->GetEntityGroup(VHSETSTabGroup(c.mTab))->GetDisabled());
    }
    // The ids: the box toggles the manager's flag and lists "[id]name".
    mScreen->GetTabButton(0)->Check();
    Drain();
    auto* const ids = dynamic_cast<UICheckBox*>(mScreen->GetControl(kVHSETSShowIDsID));
    ASSERT_NE(ids, nullptr);
    ids->GetTriggerEvent(kUITriggerClicked)->ProcessEvent(mEditor.get(), ids);
    Drain();
    EXPECT_TRUE(mManager->mShowIDs);
    EXPECT_EQ(Lines(),
              Strings({"[" + std::to_string(mManager->mTriggers[0]->mID) + "]<Trigger0>"}));
    EXPECT_EQ(Selected(), 0);
    // The record's own name carries no id.
    EXPECT_EQ(Str(mManager->mTriggers[0]->mName), "<Trigger0>");
}

TEST_F(TriggerScreenTest, AFixedRecordIsNeverListedAndTheRowsMapPastThem)
{
    mManager->NewCondition();
    mManager->NewEffect();
    mManager->NewObject();
    mManager->NewArea();
    Open();
    const struct
    {
        unsigned long mTab;
        size_t mRecords;
    } cases[] = {{1, mManager->mConditions.size() - 2}, // less condition 0 and the object's
                 {2, mManager->mEffects.size() - 1},
                 {3, mManager->mObjects.size() - 1},
                 {4, mManager->mAreas.size() - 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mTab);
        mScreen->GetTabButton(c.mTab)->Check();
        Drain();
        EXPECT_EQ(Lines().size(), c.mRecords);
        EXPECT_EQ(Lines().size(), 1u);
        // Moving the only row up or down touches no fixed record.
        const std::vector<uint8_t> before = SavedManager();
        mScreen->IncPriority();
        mScreen->DecPriority();
        Drain();
        EXPECT_EQ(SavedManager(), before);
    }
}

// The commands' selection rules on a list of three triggers named A, B and C.
TEST_F(TriggerScreenTest, TheEntryCommandsSelectAsTheyShould)
{
    Open();
    for (const char* name : {"C", "A", "B"}) {
        mScreen->NewEntry();
        Drain();
        Name(name);
    }
    ASSERT_EQ(Lines(), Strings({"C", "A", "B"}));
    enum Command
    {
        kUp,
        kDown,
        kSort,
        kDuplicate,
        kDelete,
        kNew
    };
    struct Case
    {
        const char* mWhat;
        uint64_t mFrom;
        Command mCommand;
        Strings mLines;
        int64_t mSelected;
    };
    const std::vector<Case> cases = {
        {"up on the first line", 0, kUp, {"C", "A", "B"}, 0},
        {"down on the last line", 2, kDown, {"C", "A", "B"}, 2},
        {"up", 2, kUp, {"C", "B", "A"}, 1},
        {"down", 0, kDown, {"B", "C", "A"}, 1},
        {"sort selects the first line", 2, kSort, {"A", "B", "C"}, 0},
        {"duplicate selects the copy", 0, kDuplicate, {"A", "B", "C", "<A_Copy>"}, 3},
        {"delete the last selects the new last", 3, kDelete, {"A", "B", "C"}, 2},
        {"delete in the middle keeps the line", 1, kDelete, {"A", "C"}, 1},
        {"new selects the last line", 0, kNew, {"A", "C", "<Trigger4>"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        Select(c.mFrom);
        switch (c.mCommand) {
        case kUp: mScreen->IncPriority(); break;
        case kDown: mScreen->DecPriority(); break;
        case kSort: mScreen->AlphaSort(); break;
        case kDuplicate: mScreen->DuplicateEntry(); break;
        case kDelete: mScreen->DeleteEntry(); break;
        case kNew: mScreen->NewEntry(); break;
        }
        Drain();
        EXPECT_EQ(Lines(), c.mLines);
        EXPECT_EQ(Selected(), c.mSelected);
        EXPECT_EQ(mScreen->GetCurrentEditor()->mSelectedIndex, static_cast<uint64_t>(c.mSelected));
        if (Selected() >= 0 && static_cast<size_t>(Selected()) < c.mLines.size()) {
            EXPECT_EQ(Str(mScreen->GetNameBox()->GetText()),
                      c.mLines[static_cast<size_t>(Selected())]);
        }
    }
    // Deleting down to nothing leaves nothing loaded; the commands that need a line do nothing.
    while (!Lines().empty()) {
        Select(0);
        mScreen->DeleteEntry();
        Drain();
    }
    EXPECT_FALSE(mScreen->GetCurrentEditor()->mLoaded);
    EXPECT_EQ(mScreen->GetNameBox()->GetDisplayMode(), 0u);
    mScreen->DuplicateEntry();
    mScreen->DeleteEntry();
    mScreen->IncPriority();
    mScreen->DecPriority();
    mScreen->AlphaSort();
    Drain();
    EXPECT_TRUE(mManager->mTriggers.empty());
}

// A tab comes back to its row; a row gone meanwhile gives the last one.
TEST_F(TriggerScreenTest, SwitchingTabsReturnsToTheSameEntryOrTheLastOne)
{
    for (int k = 0; k < 3; ++k)
        mManager->NewArea();
    Open(kVHSETSAreaTab);
    Select(1);
    mScreen->GetTabButton(0)->Check();
    Drain();
    mScreen->GetTabButton(kVHSETSAreaTab)->Check();
    Drain();
    EXPECT_EQ(Selected(), 1);
    mScreen->GetTabButton(0)->Check();
    Drain();
    mManager->DeleteArea(4);
    mManager->DeleteArea(3);
    mScreen->GetTabButton(kVHSETSAreaTab)->Check();
    Drain();
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Lines().size(), 1u);
}

// A name typed without "<" is kept by every later change; the list shows it at the same line.
TEST_F(TriggerScreenTest, ATypedNameIsStoredShownAndNeverRenamed)
{
    mManager->NewObject();
    Open(kVHSETSObjectTab);
    Name("Scouts");
    EXPECT_EQ(Lines(), Strings({"Scouts"}));
    EXPECT_EQ(Str(mManager->mObjects[1]->mName), "Scouts");
    // The object's existence condition follows the name.
    EXPECT_EQ(Str(mManager->mConditions.back()->mName), "Scouts Exists");
    mScreen->GetTabButton(0)->Check();
    Drain();
    mScreen->GetTabButton(kVHSETSObjectTab)->Check();
    Drain();
    EXPECT_EQ(Str(mManager->mObjects[1]->mName), "Scouts");
}

// The trigger editor of the selected trigger.
class TriggerEditorTest : public TriggerScreenTest
{
protected:
    TriggerEditorTest()
    {
        mManager->NewCondition();
        mManager->NewEffect();
        mManager->NewEffect();
        mManager->NewTrigger();
        Open();
        mEditorOf = dynamic_cast<VHSETSTrigger*>(mScreen->GetSubEditor(0));
    }
    VHSMTrigger& Trigger() const { return *mManager->mTriggers[0]; }
    UIComboBox* Box(unsigned long id) const
    {
        return dynamic_cast<UIComboBox*>(mEditorOf->GetControl(id));
    }
    bool Shown(unsigned long id) const { return mEditorOf->GetControl(id)->GetDisplayMode() != 0; }
    std::string Label(unsigned long id) const
    {
        return Str(dynamic_cast<UITextLabel*>(mEditorOf->GetControl(id))->GetText());
    }
    // A choice in an operator box, as the designer makes it.
    void ChooseOperator(unsigned long id, int64_t line)
    {
        UIComboBox* const box = Box(id);
        box->SetCurrentSelection(line);
        Drain();
    }
    std::vector<int64_t> ConditionOperators() const
    {
        std::vector<int64_t> ops;
        for (const VHSMTConditionWrapper& entry : Trigger().mConditions)
            ops.push_back(entry.mOperator);
        return ops;
    }

    VHSETSTrigger* mEditorOf = nullptr;
};

TEST_F(TriggerEditorTest, ANewTriggerShowsOneEntryOfEachChainAndNoRemoveOrScroll)
{
    ASSERT_NE(mEditorOf, nullptr);
    EXPECT_EQ(Label(2532), "Condition 0");
    EXPECT_EQ(Label(2534), "Effect 0");
    for (const unsigned long id :
         {2511ul, 2517ul, 2520ul, 2521ul, 2522ul, 2523ul, 2524ul, 2525ul, 2526ul, 2527ul})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Shown(2510));
    // The operator of the only entry reads End with no line chosen.
    EXPECT_EQ(Box(2512)->GetCurrentSelection(), -1);
    EXPECT_EQ(Str(Box(2512)->GetShownText()), "End");
    // The choice boxes list every condition and effect from the fixed ones.
    EXPECT_EQ(VHSEComboCount(Box(2510)), mManager->mConditions.size());
    EXPECT_EQ(VHSEComboCount(Box(2516)), mManager->mEffects.size());
}

TEST_F(TriggerEditorTest, AndOrOnTheLastEntryAppendsAndRow2ScrollsTheNewEntryIn)
{
    // Condition 1 chosen in row 1, then "And": entry 1 (condition 0) appears in row 2.
    Box(2510)->SetCurrentSelection(1);
    ChooseOperator(2512, 0);
    EXPECT_EQ(ConditionOperators(), std::vector<int64_t>({1, 0}));
    EXPECT_EQ(Trigger().mConditions[0].mCondition, 1u);
    EXPECT_TRUE(Shown(2511));
    EXPECT_TRUE(Shown(2520));
    EXPECT_TRUE(Shown(2521));
    EXPECT_EQ(Label(2533), "Condition 1");
    // "Or" in row 2 on the last entry appends and scrolls one row on.
    ChooseOperator(2513, 1);
    EXPECT_EQ(ConditionOperators(), std::vector<int64_t>({1, 2, 0}));
    EXPECT_EQ(mEditorOf->mFirstCondition, 1u);
    EXPECT_EQ(Label(2532), "Condition 1");
    EXPECT_EQ(Label(2533), "Condition 2");
    EXPECT_TRUE(Shown(2524));
    EXPECT_FALSE(Shown(2525));
    // Removing the last entry (row 2) ends the chain at entry 1 and scrolls back.
    mEditorOf->RemoveEntry(2521);
    Drain();
    EXPECT_EQ(ConditionOperators(), std::vector<int64_t>({1, 0}));
    EXPECT_EQ(mEditorOf->mFirstCondition, 0u);
    EXPECT_EQ(Trigger().mConditions[0].mCondition, 1u);
    // The scroll buttons move the pair and keep the entries' values.
    ChooseOperator(2513, 0);
    EXPECT_EQ(mEditorOf->mFirstCondition, 1u);
    mEditorOf->ChangeIndex(2524);
    EXPECT_EQ(mEditorOf->mFirstCondition, 0u);
    EXPECT_TRUE(Shown(2525));
    mEditorOf->ChangeIndex(2525);
    EXPECT_EQ(mEditorOf->mFirstCondition, 1u);
    mEditorOf->ChangeIndex(2524);
    EXPECT_EQ(Trigger().mConditions[0].mCondition, 1u);
    // The last entry left is never removed.
    mEditorOf->RemoveEntry(2520);
    mEditorOf->RemoveEntry(2520);
    mEditorOf->RemoveEntry(2520);
    EXPECT_EQ(Trigger().mConditions.size(), 1u);
    EXPECT_EQ(ConditionOperators(), std::vector<int64_t>({0}));
}

TEST_F(TriggerEditorTest, EffectEntriesTakeTheirDelaysAndChoices)
{
    Box(2516)->SetCurrentSelection(2);
    dynamic_cast<UIEditBox*>(mEditorOf->GetControl(2514))->SetText(UWideString("15"));
    ChooseOperator(2518, 0);
    ASSERT_EQ(Trigger().mEffects.size(), 2u);
    EXPECT_EQ(Trigger().mEffects[0].mEffect, 2u);
    EXPECT_EQ(Trigger().mEffects[0].mDelay, 15u);
    EXPECT_EQ(Trigger().mEffects[0].mOperator, 1);
    EXPECT_TRUE(Shown(2517));
    EXPECT_EQ(Str(Box(2516)->GetShownText()), Str(mManager->mEffects[2]->mName));
}

TEST_F(TriggerEditorTest, FlagsAndTheTimerAreStoredAndLoaded)
{
    auto check = [this](unsigned long id) {
        return dynamic_cast<UICheckBox*>(mEditorOf->GetControl(id));
    };
    auto* const time = dynamic_cast<UIEditBox*>(mEditorOf->GetControl(kVHSETSTimeID));
    check(kVHSETSOnID)->SetChecked(false);
    check(kVHSETSLoopingID)->SetChecked(true);
    check(kVHSETSCinematicID)->SetChecked(true);
    check(kVHSETSTimerID)->SetChecked(true);
    Drain();
    EXPECT_TRUE(Shown(kVHSETSTimeID));
    time->SetText(UWideString("42"));
    mScreen->StoreEntry();
    EXPECT_FALSE(Trigger().mIsOn);
    EXPECT_TRUE(Trigger().mIsLooping);
    EXPECT_TRUE(Trigger().mIncludeInCinematic);
    EXPECT_EQ(Trigger().mDelay, 42u);
    // Unchecked, the time is 0 whatever the box holds; an empty box gives 0 as well.
    check(kVHSETSTimerID)->SetChecked(false);
    Drain();
    EXPECT_FALSE(Shown(kVHSETSTimeID));
    mScreen->StoreEntry();
    EXPECT_EQ(Trigger().mDelay, 0u);
    check(kVHSETSTimerID)->SetChecked(true);
    time->SetText(UWideString(""));
    mScreen->StoreEntry();
    EXPECT_EQ(Trigger().mDelay, 0u);
    // Loading another trigger and back shows the record's values.
    mScreen->NewEntry();
    Drain();
    Trigger().mDelay = 7;
    EXPECT_TRUE(check(kVHSETSOnID)->GetChecked());
    Select(0);
    EXPECT_FALSE(check(kVHSETSOnID)->GetChecked());
    EXPECT_TRUE(check(kVHSETSTimerID)->GetChecked());
    EXPECT_EQ(Str(time->GetText()), "7");
}

// A right click on a choice box opens the chosen record's tab at its row; condition 0 and
// effect 0 go nowhere.
TEST_F(TriggerEditorTest, ARightClickOnAChoiceJumpsToTheRecord)
{
    mManager->NewObject();
    mScreen->GetTabButton(1)->Check();
    Drain();
    mScreen->GetTabButton(0)->Check();
    Drain();
    auto* const conditions = dynamic_cast<VHSETSTriggerUIComboBox*>(Box(2510));
    auto* const effects = dynamic_cast<VHSETSTriggerUIComboBox*>(Box(2516));
    struct Case
    {
        VHSETSTriggerUIComboBox* mBox;
        int64_t mLine;
        unsigned long mTab;
        uint64_t mRow;
    };
    const int64_t objectCondition = static_cast<int64_t>(mManager->GetFirstObjectCondition());
    const Case cases[] = {{conditions, 0, 0, 0},
                          {effects, 0, 0, 0},
                          {conditions, 1, kVHSETSConditionTab, 0},
                          {conditions, objectCondition, kVHSETSObjectTab, 0},
                          {effects, 2, kVHSETSEffectTab, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mLine);
        mScreen->GetTabButton(0)->Check();
        Drain();
        c.mBox->SetCurrentSelection(c.mLine);
        c.mBox->MouseRButtonUp();
        Drain();
        EXPECT_EQ(mScreen->GetCurrentTab(), c.mTab);
        EXPECT_TRUE(mScreen->GetTabButton(c.mTab)->GetChecked());
        EXPECT_EQ(Selected(), static_cast<int64_t>(c.mRow));
    }
}

// Loading a record and storing it back changes none of the manager's saved bytes.
TEST_F(TriggerScreenTest, EverySubEditorStoresALoadedRecordUnchanged)
{
    mManager->NewTrigger();
    mManager->NewTrigger()->SetConditionOperator(0, 2);
    mManager->mTriggers[1]->mDelay = 30;
    for (const uint64_t kind :
         {kVHSMConditionPlayerValue, kVHSMConditionResearch, kVHSMConditionTrigger,
          kVHSMConditionDiplomacy, kVHSMConditionGame, kVHSMConditionChat}) {
        VHSMCondition* const condition = mManager->NewCondition();
        condition->mKind = kind;
        condition->mName = UWideString(("Condition of kind " + std::to_string(kind)).c_str());
    }
    mManager->mConditions[2]->mCompareWithPlayers = true;
    mManager->mConditions[2]->mOtherPlayer = 9;
    mManager->mConditions[5]->mUseTimeWindow = true;
    mManager->mConditions[5]->mMinSeconds = 30;
    mManager->mConditions[5]->mMaxSeconds = 90;
    mManager->mConditions[5]->mHour = 5;
    mManager->mConditions[6]->mText = UWideString("attack");
    mManager->NewEffect();
    VHSMObject* const spec = mManager->NewObject();
    spec->SetName(UWideString("Guards"));
    spec->mIsFixed = false;
    spec->mOwner = 8;
    spec->mMinCount = 2;
    spec->mMaxCount = 4;
    spec->mAttributeMode = 2;
    VHSMObject* const map = mManager->NewObject();
    map->SetName(UWideString("Picked"));
    VHSMArea* const area = mManager->NewArea();
    area->mRectangle = GERectangle::FromEdges(2, 3, 5, 7);
    area->mRectangleSet = true;
    area->mKind = kVHSMAreaTown;
    area->mAnchor = U2DPoint<long>(4, 4);
    area->mAnchorSet = true;
    Open();
    const std::vector<uint8_t> before = SavedManager();
    for (unsigned long tab = 0; tab < kVHSETSTabs; ++tab) {
        mScreen->GetTabButton(tab)->Check();
        Drain();
        for (uint64_t row = 0; row < Lines().size(); ++row) {
            SCOPED_TRACE(std::to_string(tab) + " row " + std::to_string(row));
            Select(row);
            mScreen->StoreEntry();
            Drain();
            mScreen->StoreEntry();
            EXPECT_EQ(SavedManager(), before);
        }
    }
}

// The lists changed under a loaded sub-editor: nothing of the old controls is stored.
TEST_F(TriggerScreenTest, ListsReplacedUnderTheScreenStoreNoOldValues)
{
    mManager->NewTrigger();
    Open();
    Name("Old");
    mScreen->GetNameBox()->SetText(UWideString("typed but not stored"));
    // A triggers-only load replaces every record.
    mManager->Reset();
    mManager->NewTrigger()->mName = UWideString("Loaded");
    mScreen->ListsReplaced();
    Drain();
    mScreen->StoreEntry();
    EXPECT_EQ(Str(mManager->mTriggers[0]->mName), "Loaded");
    EXPECT_EQ(Lines(), Strings({"Loaded"}));
}

} // namespace
