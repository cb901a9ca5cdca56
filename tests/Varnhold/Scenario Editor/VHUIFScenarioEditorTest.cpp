// The editor form: its tabs switch pages (Leave, Enter, Load; groups disabled and enabled), the
// busy flag while a load runs, the file commands and the exit question's three answers, and the
// load thread made at the first opening and ended by an exit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIButton.h"
#include "UICheckBox.h"
#include "UIEntityGroup.h"
#include "UITestInput.h"
#include "UITextLabel.h"
#include "VHSEAFileCommands.h"
#include "VHSEAQuickSaveLoad.h"
#include "VHSELoadThread.h"
#include "VHSETestServices.h"
#include "VHSEToolbarEvents.h"
#include "VHUIFSEMainButton.h"
#include "VHUIFSEMainGroup.h"
#include "VHUIFScenarioEditor.h"
#include "VHUIThreadMessage.h"

namespace {

// A page that logs what the form tells it.
class RecordingPage : public VHUIFSEMainGroup
{
public:
    RecordingPage(std::vector<std::string>& log, std::string name) : mLog(log), mName(name) {}
    void Leave() override { mLog.push_back(mName + " leave"); }
    void Enter() override { mLog.push_back(mName + " enter"); }
    void Load() override { mLog.push_back(mName + " load"); }
    void Store() override { mLog.push_back(mName + " store"); }
    void Disable() override { mLog.push_back(mName + " disable"); }
    void Enable() override { mLog.push_back(mName + " enable"); }
    void Draw(const GERectangle& area) override
    {
        mLog.push_back(mName + " draw " + std::to_string(static_cast<int>(area.left)) + " " +
                       std::to_string(static_cast<int>(area.bottom)));
    }

private:
    std::vector<std::string>& mLog;
    const std::string mName;
};

class VHUIFScenarioEditorTest : public testing::Test
{
protected:
    VHUIFScenarioEditorTest()
    {
        mServices.mTexts = {{kVHSESaveBeforeExitText, "Save scenario before exiting?"}};
        for (unsigned long row = 0; row < kVHSETabCount; ++row)
            mEditor.SetPage(row, std::make_unique<RecordingPage>(mLog, std::to_string(row)));
    }
    bool GroupEnabled(unsigned long group) const
    {
        return !mEditor.GetEntityGroup(group)->GetDisabled();
    }
    // Fires a toolbar button's click handler as the toolkit would.
    void Click(unsigned long id)
    {
        UIControl* const button = mEditor.GetControlById(id);
        ASSERT_NE(button, nullptr) << id;
        UIEvent* const event = button->GetTriggerEvent(kUITriggerClicked);
        ASSERT_NE(event, nullptr) << id;
        event->ProcessEvent(&mEditor, button);
    }

    VHSETest::RecordingServices mServices;
    std::vector<std::string> mLog;
    VHUIFScenarioEditor mEditor{nullptr};
};

TEST_F(VHUIFScenarioEditorTest, ItHasSevenTabsAndStartsOnTheMapPage)
{
    EXPECT_EQ(mEditor.GetID(), -1);
    for (unsigned long row = 0; row < kVHSETabCount; ++row) {
        const UIControl* const tab = mEditor.GetControlById(kVHSETabButtonID + row);
        ASSERT_NE(tab, nullptr) << row;
        EXPECT_EQ(tab->GetChecked(), row == 0) << row;
    }
    for (unsigned long id = kVHSELoadID; id <= kVHSEExitID; ++id)
        EXPECT_NE(mEditor.GetControlById(id), nullptr) << id;
    EXPECT_EQ(mEditor.GetCurrentRow(), 0);
    EXPECT_TRUE(GroupEnabled(0));
    EXPECT_TRUE(GroupEnabled(kVHSETabs[0].mTabID));
}

TEST_F(VHUIFScenarioEditorTest, SelectingATabLeavesTheOldPageAndEntersTheNewOne)
{
    const struct
    {
        long mRow;
        std::vector<std::string> mLog;
    } steps[] = {
        {4, {"0 leave", "4 enter", "4 load"}},
        {6, {"4 leave", "6 enter", "6 load"}},
        // The current tab again runs its page again.
        {6, {"6 leave", "6 enter", "6 load"}},
        {0, {"6 leave", "0 enter", "0 load"}},
    };
    for (const auto& step : steps) {
        mLog.clear();
        const unsigned char previous = mEditor.GetCurrentGroupID();
        mEditor.SelectTab(kVHSETabs[step.mRow].mTabID, step.mRow);
        EXPECT_EQ(mLog, step.mLog) << step.mRow;
        EXPECT_EQ(mEditor.GetCurrentRow(), step.mRow);
        EXPECT_TRUE(GroupEnabled(kVHSETabs[step.mRow].mTabID)) << step.mRow;
        if (previous != kVHSETabs[step.mRow].mTabID) {
            EXPECT_FALSE(GroupEnabled(previous)) << step.mRow;
        }
    }
    // A row out of the table changes nothing.
    mLog.clear();
    mEditor.SelectTab(1, 7);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(VHUIFScenarioEditorTest, TheBackgroundPassDrawsTheCurrentPageOverTheArea)
{
    for (const long row : {0L, 3L, 5L}) {
        mEditor.SelectTab(kVHSETabs[row].mTabID, row);
        mLog.clear();
        mEditor.DrawBackground(GERectangle::FromEdges(10.0f, 20.0f, 300.0f, 400.0f));
        EXPECT_EQ(mLog, std::vector<std::string>{std::to_string(row) + " draw 10 400"}) << row;
    }
}

TEST_F(VHUIFScenarioEditorTest, TheLoadTextShowsTheLastTextAndHidesOnAnEmptyOne)
{
    mEditor.SetLoadText(UWideString("Loading Terrain Snow"));
    EXPECT_EQ(std::string(mEditor.GetLoadTextLabel()->GetText().GetText()), "Loading Terrain Snow");
    mEditor.SetLoadText(UWideString());
    EXPECT_TRUE(mEditor.GetLoadTextLabel()->GetText().IsEmpty());
}

TEST_F(VHUIFScenarioEditorTest, QuickSaveStoresThePageAndPostsTheSharedActionToSave)
{
    Click(kVHSEQuickSaveID);
    ASSERT_EQ(mServices.mActions.size(), 1u);
    mLog.clear();
    mServices.mActions[0]->Virtual4();
    EXPECT_EQ(mLog, (std::vector<std::string>{"0 store"}));
    ASSERT_EQ(mServices.mActions.size(), 2u);
    EXPECT_EQ(mServices.mActions[1], mEditor.GetQuickSaveLoad());
    EXPECT_FALSE(mEditor.GetQuickSaveLoad()->mLoad);
    EXPECT_TRUE(mEditor.GetQuickSaveLoad()->mWriteToDisk);
}

TEST_F(VHUIFScenarioEditorTest, QuickLoadGoesThroughTheLoadThreadAndKeepsTheFormBusy)
{
    mEditor.Open();
    ASSERT_NE(mEditor.GetLoadThread(), nullptr);
    Click(kVHSEQuickLoadID);
    EXPECT_TRUE(mEditor.IsBusy());
    mEditor.GetLoadThread()->WaitUntilIdle();
    ASSERT_EQ(mServices.mShown.size(), 1u);
    EXPECT_EQ(mServices.mShown[0], mEditor.GetQuickSaveLoad());
    EXPECT_TRUE(mEditor.GetQuickSaveLoad()->mLoad);
    mLog.clear();
    mEditor.ResumeCurrentGroup();
    EXPECT_FALSE(mEditor.IsBusy());
    EXPECT_EQ(mLog, (std::vector<std::string>{"0 load"}));
    mEditor.Close();
}

TEST_F(VHUIFScenarioEditorTest, AQuickLoadWhoseRelayCannotPauseReportsAndFreesTheForm)
{
    mEditor.Open();
    Click(kVHSEQuickLoadID);
    mEditor.GetLoadThread()->WaitUntilIdle();
    ASSERT_EQ(mServices.mShown.size(), 1u);
    auto* const action = dynamic_cast<VHAction*>(mServices.mShown[0]);
    ASSERT_NE(action, nullptr);
    // What the relay does when the graphics thread will not pause: it asks, then queues the run.
    ASSERT_TRUE(action->PauseRefused());
    EXPECT_FALSE(mEditor.GetQuickSaveLoad()->mResumeGraphics);
    mLog.clear();
    action->Virtual4();
    EXPECT_FALSE(mEditor.IsBusy());
    EXPECT_EQ(mLog, (std::vector<std::string>{"0 load"}));
    const std::vector<std::string> log = mServices.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("box:", 0), 0u);
    // A quick save never runs without its pause.
    mEditor.GetQuickSaveLoad()->mLoad = false;
    EXPECT_FALSE(action->PauseRefused());
    mEditor.Close();
}

TEST_F(VHUIFScenarioEditorTest, TheExitQuestionsAnswersSaveLeaveOrDoNothing)
{
    const struct
    {
        const char* mAnswer;
        bool mEditingScenario;
        std::vector<std::string> mLog;
        unsigned long mMessage; // 0: the editor stays
        bool mExitAfterOpen;
    } cases[] = {
        {"cancel", true, {}, 0, false},
        {"no", true, {}, kVHUIMLeaveScenarioEditor, false},
        {"yes", true, {"0 store", "action", "prepare map", "event"}, 0, true},
        {"yes outside a scenario", false, {"0 store", "action", "event"}, 0, true},
    };
    for (const auto& c : cases) {
        VHSETest::RecordingServices services;
        services.mEditingScenario = c.mEditingScenario;
        std::vector<std::string> log;
        VHUIFScenarioEditor editor(nullptr);
        editor.SetPage(0, std::make_unique<RecordingPage>(log, "0"));
        editor.Open();
        editor.GetControlById(kVHSEExitID)
            ->GetTriggerEvent(kUITriggerClicked)
            ->ProcessEvent(&editor, nullptr);
        EXPECT_EQ(services.mQuestionForm, &editor);
        const std::string answer = c.mAnswer;
        if (answer == "no")
            services.mNo(&editor);
        else if (answer != "cancel")
            services.mYes(&editor);
        log.clear();
        services.RunActions();
        if (c.mMessage != 0) {
            services.WaitFor("message:" + std::to_string(c.mMessage));
            EXPECT_TRUE(editor.IsBusy()) << c.mAnswer;
            EXPECT_EQ(editor.GetLoadThread(), nullptr) << c.mAnswer;
        } else {
            EXPECT_FALSE(editor.IsBusy()) << c.mAnswer;
            std::vector<std::string> seen = log;
            for (const std::string& line : services.Log())
                seen.push_back(line);
            EXPECT_EQ(seen, c.mLog) << c.mAnswer;
        }
        EXPECT_EQ(editor.GetExitAfterOpen(), c.mExitAfterOpen) << c.mAnswer;
        editor.Close();
    }
}

TEST_F(VHUIFScenarioEditorTest, TestAsksTheLoadThreadToSaveAndTestOrOnlyTest)
{
    for (const bool scenario : {true, false}) {
        VHSETest::RecordingServices services;
        services.mEditingScenario = scenario;
        VHUIFScenarioEditor editor(nullptr);
        editor.Open();
        editor.SelectTab(kVHSETabs[5].mTabID, 5);
        editor.GetControlById(kVHSETestID)
            ->GetTriggerEvent(kUITriggerClicked)
            ->ProcessEvent(&editor, nullptr);
        services.RunActions();
        services.WaitFor("message:" +
                         std::to_string(scenario ? kVHUIMSaveAndTestScenario : kVHUIMTestScenario));
        // The map page is current again and the form ignores input until it opens again.
        EXPECT_EQ(editor.GetCurrentRow(), 0);
        EXPECT_TRUE(editor.IsBusy());
        EXPECT_EQ(editor.GetLoadThread(), nullptr);
        editor.Close();
        // Opening again makes a new thread.
        editor.Open();
        EXPECT_NE(editor.GetLoadThread(), nullptr);
        EXPECT_FALSE(editor.IsBusy());
        editor.Close();
    }
}

// A page that logs its keys.
class KeyedPage : public VHUIFSEMainGroup
{
public:
    void UpdateKeys() override { ++mKeys; }
    int mKeys = 0;
};

TEST_F(VHUIFScenarioEditorTest, TheQuickKeysFireTheirButtonsAndKeepThePassFromThePage)
{
    constexpr unsigned long kSemicolon = 39;
    constexpr unsigned long kSlash = 53;
    UITestInput input;
    auto page = std::make_unique<KeyedPage>();
    KeyedPage* const keys = page.get();
    mEditor.SetPage(0, std::move(page));
    mEditor.Open();
    // Both in one pass: quick save's action is posted and quick load goes to the load thread.
    input.Press(kSemicolon);
    input.Press(kSlash);
    input.Refresh();
    mEditor.UpdateKeyboard();
    EXPECT_EQ(keys->mKeys, 0);
    ASSERT_EQ(mServices.mActions.size(), 1u);
    EXPECT_TRUE(mEditor.IsBusy());
    // Busy: nothing reaches the page.
    input.Release(kSemicolon);
    input.Release(kSlash);
    input.Refresh();
    mEditor.UpdateKeyboard();
    EXPECT_EQ(keys->mKeys, 0);
    mEditor.ResumeCurrentGroup();
    mEditor.UpdateKeyboard();
    EXPECT_EQ(keys->mKeys, 1);
    // The grid key (T) is the editor's too: the page misses that pass, with or without a terrain.
    constexpr unsigned long kT = 20;
    input.Press(kT);
    input.Refresh();
    mEditor.UpdateKeyboard();
    EXPECT_EQ(keys->mKeys, 1);
    input.Release(kT);
    input.Refresh();
    mEditor.UpdateKeyboard();
    EXPECT_EQ(keys->mKeys, 2);
    mEditor.Close();
}

TEST_F(VHUIFScenarioEditorTest, TheEditorIsEnteredFromOpenToCloseAndOpensOnlyOneLoadThread)
{
    EXPECT_FALSE(mEditor.IsEntered());
    mEditor.Open();
    EXPECT_TRUE(mEditor.IsEntered());
    const VHSELoadThread* const thread = mEditor.GetLoadThread();
    mEditor.Close();
    EXPECT_FALSE(mEditor.IsEntered());
    // The thread outlives the closing; the next opening keeps it.
    mEditor.Open();
    EXPECT_EQ(mEditor.GetLoadThread(), thread);
    mEditor.Close();
}

TEST_F(VHUIFScenarioEditorTest, TheMiniMapShowsWithTheWorldAndHidesWithFullScreenPages)
{
    UIControl* const miniMap = mEditor.GetMiniMap();
    ASSERT_NE(miniMap, nullptr);
    EXPECT_EQ(miniMap->GetDisplayMode(), 0) << "hidden until the editor opens";
    mEditor.Open();
    EXPECT_EQ(miniMap->GetDisplayMode(), 1) << "the map page shows the world";
    // Players (row 5) and the story (row 6) cover the window; the elevation page does not.
    mEditor.SelectTab(kVHSETabs[5].mTabID, 5);
    EXPECT_EQ(miniMap->GetDisplayMode(), 0);
    mEditor.SelectTab(kVHSETabs[6].mTabID, 6);
    EXPECT_EQ(miniMap->GetDisplayMode(), 0) << "between two full pages it stays hidden";
    mEditor.SelectTab(kVHSETabs[1].mTabID, 1);
    EXPECT_EQ(miniMap->GetDisplayMode(), 1);
    mEditor.SelectTab(kVHSETabs[5].mTabID, 5);
    mEditor.Close();
    mEditor.Open();
    EXPECT_EQ(miniMap->GetDisplayMode(), 0) << "opened again on a full page";
    mEditor.Close();
}

TEST_F(VHUIFScenarioEditorTest, HelpTextsPopUpInTheFormsHelpLabelAndTheBuilderButtonOpensTheBuilder)
{
    mServices.mTexts[8537] = "Civilization Builder Tool";
    mEditor.Open();
    UITextLabel* const help = mEditor.GetHelpTextLabel();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(mEditor.GetControlById(kVHSEHelpTextID), help);
    EXPECT_EQ(mEditor.GetHelpLabel(), help);
    EXPECT_EQ(help->GetDisplayMode(), 0) << "shown only when the pointer rests on a control";
    EXPECT_TRUE(mEditor.GetUseToolTips());
    EXPECT_EQ(mEditor.GetHelpTextDelay(), kVHSEHelpDelay);
    UIButton* const builder = mEditor.GetCivilizationBuilderButton();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(mEditor.GetControlById(kVHSECivBuilderID), builder);
    EXPECT_EQ(builder->GetHelpTextID(), 8537u);
    // Right of the last tab button (x 264, 31 wide) with a gap of 12.
    EXPECT_EQ(builder->GetRectangle().left, 307.0f);
    EXPECT_EQ(builder->GetRectangle().top, 567.0f);
    Click(kVHSECivBuilderID);
    ASSERT_EQ(mServices.mCivilizations.size(), 1u);
    EXPECT_EQ(mServices.mCivilizations[0], &mEditor.GetCivilization());
    mEditor.Close();
}

TEST_F(VHUIFScenarioEditorTest, HidingTheViewDisablesThePageAndShowingEnablesIt)
{
    // The "Hide UI" box starts checked; unchecking it hides the view, checking shows it again.
    auto* const box = dynamic_cast<UICheckBox*>(mEditor.GetControlById(kVHSEHideUIID));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetChecked());
    mLog.clear();
    box->SetChecked(false);
    box->GetTriggerEvent(kUITriggerUnchecked)->ProcessEvent(&mEditor, box);
    EXPECT_TRUE(mEditor.IsViewHidden());
    box->SetChecked(true);
    box->GetTriggerEvent(kUITriggerChecked)->ProcessEvent(&mEditor, box);
    EXPECT_FALSE(mEditor.IsViewHidden());
    EXPECT_EQ(mLog, (std::vector<std::string>{"0 disable", "0 enable"}));
    mLog.clear();
    mEditor.SetGameView(true);
    EXPECT_TRUE(mEditor.IsViewHidden());
    mEditor.SetGameView(false);
    EXPECT_EQ(mLog, (std::vector<std::string>{"0 disable", "0 enable"}));
}

TEST_F(VHUIFScenarioEditorTest, PagesTakeTheSlotsAfterTheFormsOwnAndNoneBeyondTheForm)
{
    unsigned long& counter = mEditor.GetControlCounter();
    // The form's own controls come first; the pages built with it follow.
    EXPECT_GT(counter, kVHSEFirstPageSlot);
    EXPECT_EQ(mEditor.GetControl(counter), nullptr);
    UIButton inside(5000, nullptr, nullptr, nullptr, GERectangle::FromEdges(0, 0, 9, 9), &mEditor,
                    counter++, 1);
    EXPECT_EQ(mEditor.AddPageControl(&inside, 6), keseOK);
    EXPECT_EQ(mEditor.GetControlById(5000), &inside);
    UIButton beyond(5001, nullptr, nullptr, nullptr, GERectangle::FromEdges(0, 0, 9, 9), &mEditor,
                    kVHSEControlCount, 1);
    EXPECT_EQ(mEditor.AddPageControl(&beyond, 6), keseOutOfRange);
    EXPECT_EQ(mEditor.GetControlById(5001), nullptr);
    mEditor.SetControl(static_cast<unsigned long>(inside.GetFormIndex()), nullptr);
    mEditor.GetEntityGroup(6)->RemoveEntity(&inside);
}

// A page with a control of its own on the form, which it takes off the form when it goes, as the
// unit page does.
class ControlPage : public VHUIFSEMainGroup
{
public:
    ControlPage(VHUIFScenarioEditor& editor, unsigned long& counter)
        : mEditor(editor), mControl(5002, nullptr, nullptr, nullptr,
                                    GERectangle::FromEdges(0, 0, 9, 9), &editor, counter++, 1)
    {
        mEditor.AddPageControl(&mControl, 6);
    }
    ~ControlPage() override { mEditor.RemovePageControl(&mControl, 6); }
    UIButton& GetControl() { return mControl; }

private:
    VHUIFScenarioEditor& mEditor;
    UIButton mControl;
};

// The pointer on a page's control when the program shuts down: the page takes its control off the
// form and tells it the pointer left, which hides the form's help label; the pages go before the
// form's own controls, so the label is still there.
TEST_F(VHUIFScenarioEditorTest, ThePagesGoBeforeTheFormsOwnControlsWhenTheFormIsDestroyed)
{
    auto editor = std::make_unique<VHUIFScenarioEditor>(nullptr);
    editor->Open();
    auto page = std::make_unique<ControlPage>(*editor, editor->GetControlCounter());
    UIButton& control = page->GetControl();
    editor->SetPage(0, std::move(page));
    editor->SetMouseOverControl(&control);
    ASSERT_NE(editor->GetHelpLabel(), nullptr);
    editor.reset();
    SUCCEED() << "the address sanitizer finds no use of a freed label";
}

} // namespace
