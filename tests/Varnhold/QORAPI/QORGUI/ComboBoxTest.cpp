/*
 * Tests a ComboBox assembled by hand from an input box, an arrow button and a list in a scroller,
 * without any look. ComboScene builds and focuses it, keys go through the scene's window, and
 * clicks on rows go to whichever window currently hosts the list box. ComboListener records events
 * from the combo itself, and for each choice whether it closed the list. The tests then compare
 * text, selection, open state and those records after each action.
 */
#include "ComboBox.h"

#include "ControlScene.h"
#include "FixedFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kDown = 40;

// A list box that gives its list all of its area, as the looks' list boxes do.
class FillScroller : public Scroller
{
public:
    // The base runs first and the area is sized afterwards, so the full size is what remains. The
    // area is null until SetScrollArea is called.
    void Virtual08() override
    {
        Scroller::Virtual08();
        if (mScrollArea)
            mScrollArea->SetPosSize(0, 0, GetWidth(), GetHeight());
    }
};

// Records the combo box's events and the closed flag of each choice.
class ComboListener : public ComponentListener
{
public:
    void HandleComponentEvent(ComponentEvent* event) override
    {
        mTypes.push_back(event->mEventType);
        mSources.push_back(event->mComponent.get());
        // Other event types give a null cast and are recorded only in mTypes and mSources, so
        // mClosed has one entry per choice.
        if (const auto* const choice = dynamic_cast<ComboSelChangedEvent*>(event))
            mClosed.push_back(choice->mListClosed);
    }
    std::vector<int> mTypes;
    std::vector<Component*> mSources;
    std::vector<bool> mClosed;
};

// A 120 x 20 combo box at (10, 10): an input box 100 wide and a 20 wide arrow button; the list
// box opens under it at (10, 30), its rows 13 high below the list's padding of 2.
struct ComboScene : ControlScene
{
    ComboScene()
    {
        mFont = new FixedFont();
        mCombo = new ComboBox();
        mCombo->mInputBox = new InputBox();
        mCombo->mInputBox->SetFont(mFont.get());
        mCombo->mButton = new Button();
        mCombo->mListArea = new ListArea();
        mCombo->mListArea->mFont = mFont;
        const SmartPtr<Scroller> box(new FillScroller());
        // The list is registered as the scroll area and also added as a child, as the scroller
        // needs both, before the combo receives the finished box.
        box->SetScrollArea(mCombo->mListArea.get());
        box->AddChild(mCombo->mListArea.get());
        mCombo->SetListBox(box.get());
        mWindow->AddComponent(mCombo.get());
        mCombo->SetPosSize(10, 10, 120, 20);
        // Positions are relative to the combo. In window coordinates the input box covers x 10 to
        // 110 and the arrow button x 110 to 130, which is why ClickArrow uses (120, 20).
        mCombo->mInputBox->SetPosSize(0, 0, 100, 20);
        mCombo->mButton->SetPosSize(100, 0, 20, 20);
        mEvents = new ComboListener();
        mCombo->AddListener(mEvents.get());
        mCombo->RequestFocus();
        Deliver();
    }
    void Fill(const std::vector<std::string>& texts)
    {
        // An index of -1 appends, so row numbers follow the order of the texts.
        for (const std::string& t : texts)
            mCombo->AddString(GUIString(t), -1);
    }
    void Press(const int key)
    {
        Key(kInputKeyDown, key);
        Deliver();
    }
    // A click on a row of the open list, in the window that shows the list box.
    void ClickRow(const int index, const int button = 0)
    {
        Scroller& box = *mCombo->mListBox;
        Window* const host = box.GetRoot();
        ASSERT_NE(host, nullptr);
        int x = 10;
        // Aims near the middle of the row: index 2 gives 2 + 26 + 6 = 34, within its span of 28 to
        // 41. LocalToRoot then converts x and y in place to the host window's coordinates.
        int y = 2 + index * 13 + 6;
        box.LocalToRoot(x, y);
        for (const int64_t type : {kInputMouseMove, kInputMouseDown, kInputMouseUp}) {
            const SmartPtr<MouseEvent> e(new MouseEvent());
            e->mType = type;
            e->mWindow = host;
            e->mX = x;
            e->mY = y;
            e->mButton = type == kInputMouseMove ? 0 : button;
            host->HandleMouseEvent(e.get());
        }
        Deliver();
    }
    void ClickArrow() { Click(120, 20); }
    std::string Text() const { return mCombo->GetText().GetString(); }
    size_t Choices() const { return mEvents->mClosed.size(); }

    SmartPtr<FixedFont> mFont;
    SmartPtr<ComboBox> mCombo;
    SmartPtr<ComboListener> mEvents;
};

TEST(ComboBox, TheListBoxIsAtLeastAsWideAsTheComboAndAtMost150High)
{
    struct Case
    {
        int mRows;
        int mHeight;
    };
    // Three rows need 3 * 13 + 4 = 43. Twenty would need 264 and are cut to 150, and an empty list
    // keeps just the padding of 4. The short texts leave the width at the combo's own 120. The
    // sizes are read without opening the list.
    for (const Case& c : {Case{3, 3 * 13 + 4}, Case{20, 150}, Case{0, 4}}) {
        SCOPED_TRACE(c.mRows);
        ComboScene scene;
        for (int i = 0; i < c.mRows; ++i)
            scene.mCombo->AddString(GUIString(std::to_string(i)), -1);
        EXPECT_EQ(scene.mCombo->mListBox->GetWidth(), 120);
        EXPECT_EQ(scene.mCombo->mListBox->GetHeight(), c.mHeight);
    }
    ComboScene scene;
    scene.Fill({"a row far wider than the combo box itself is"});
    EXPECT_EQ(scene.mCombo->mListBox->GetWidth(), 200) << "capped at the maximum width";
}

TEST(ComboBox, EscapeAfterMovingInTheOpenListRestoresTheTextAndCloses)
{
    ComboScene scene;
    scene.Fill({"a", "b", "c"});
    scene.mCombo->SetText(GUIString("typed"), false);
    // The first Down only opens the list and sends no choice. The next two choose "a" and then
    // "b", each reported as leaving the list open, which accounts for the two false entries.
    scene.Press(kDown);
    ASSERT_TRUE(scene.mCombo->IsListShown());
    scene.Press(kDown);
    scene.Press(kDown);
    EXPECT_EQ(scene.Text(), "b");
    EXPECT_EQ(scene.mEvents->mClosed, (std::vector<bool>{false, false}));
    scene.Press(kEscape);
    // Escape brings back the text from before the list was opened, not the row chosen before the
    // last one.
    EXPECT_EQ(scene.Text(), "typed");
    EXPECT_FALSE(scene.mCombo->IsListShown());
    EXPECT_EQ(scene.Choices(), 2u) << "Escape chooses nothing";
}

TEST(ComboBox, EnterChoosesAndCloses)
{
    ComboScene scene;
    scene.Fill({"a", "b", "c"});
    scene.Press(kDown);
    scene.Press(kDown);
    scene.Press(kEnter);
    EXPECT_EQ(scene.Text(), "a");
    EXPECT_FALSE(scene.mCombo->IsListShown());
    // The false entry comes from moving to "a", the true one from Enter confirming the same row
    // and closing the list.
    EXPECT_EQ(scene.mEvents->mClosed, (std::vector<bool>{false, true}));
    EXPECT_EQ(scene.mCombo->GetSelItem(), 0);
}

TEST(ComboBox, ALeftClickInTheListChoosesARightClickDoesNot)
{
    ComboScene scene;
    scene.Fill({"a", "b", "c"});
    scene.ClickArrow();
    ASSERT_TRUE(scene.mCombo->IsListShown());
    // Button 2 on the same row must neither choose nor close; the left click that follows shows
    // that the position itself was right.
    scene.ClickRow(2, 2);
    EXPECT_TRUE(scene.mCombo->IsListShown());
    EXPECT_EQ(scene.Choices(), 0u);
    scene.ClickRow(2);
    EXPECT_EQ(scene.Text(), "c");
    EXPECT_FALSE(scene.mCombo->IsListShown());
    EXPECT_EQ(scene.mEvents->mClosed, (std::vector<bool>{true}));
}

TEST(ComboBox, OpeningFollowsTheTypedText)
{
    ComboScene scene;
    scene.Fill({"a", "b", "c"});
    // Selection and text are made to disagree on purpose: row 0 is selected while the text names
    // row 2. Each ClickArrow toggles the list, so every second one just closes it again.
    scene.mCombo->SetSelItem(0, false);
    scene.mCombo->SetText(GUIString("c"), false);
    scene.ClickArrow();
    EXPECT_EQ(scene.mCombo->GetSelItem(), 2) << "the typed text's row";
    scene.ClickArrow();
    scene.mCombo->SetText(GUIString("none"), false);
    scene.ClickArrow();
    EXPECT_EQ(scene.mCombo->GetSelItem(), -1) << "no row has the typed text";
    scene.ClickArrow();
    scene.mCombo->SetSelItem(1, false);
    scene.mCombo->SetText(GUIString("x"), false);
    // Unlike the arrow button, Down does not look for the typed "x": it keeps row 1 and replaces
    // the text with that row's "b".
    scene.Press(kDown);
    EXPECT_EQ(scene.Text(), "b") << "Down first shows the selected row";
}

TEST(ComboBox, TheInputBoxEventsArriveFromTheComboBoxAtOnce)
{
    ComboScene scene;
    scene.Key(kInputKeyChar, 'x');
    // With the list closed Enter is a return in the input box and not a choice, so no selection
    // event joins the two expected below.
    scene.Key(kInputKeyDown, kEnter);
    scene.Deliver();
    EXPECT_EQ(scene.mEvents->mTypes,
              (std::vector<int>{ComponentEvent_InputTextChanged, ComponentEvent_InputReturn}));
    EXPECT_EQ(scene.mEvents->mSources,
              (std::vector<Component*>{scene.mCombo.get(), scene.mCombo.get()}));
}

TEST(ComboBox, TextAndSelectionStayInStep)
{
    ComboScene scene;
    EXPECT_EQ(scene.mCombo->GetSelItem(), -1);
    scene.Fill({"a", "b"});
    scene.mCombo->SetTextAndSel(GUIString("b"), false);
    EXPECT_EQ(scene.mCombo->GetSelItem(), 1);
    // Matching is case-sensitive, so "B" finds no row: the text changes while row 1 stays
    // selected. Selecting -1 below works the other way and clears the text too.
    scene.mCombo->SetTextAndSel(GUIString("B"), false);
    EXPECT_EQ(scene.mCombo->GetSelItem(), 1) << "no exact match keeps the selection";
    EXPECT_EQ(scene.Text(), "B");
    scene.mCombo->SetSelItem(-1, false);
    EXPECT_EQ(scene.Text(), "");
}

TEST(ComboBox, DisablingClosesTheListAndCanHideTheButton)
{
    ComboScene scene;
    scene.Fill({"a"});
    scene.mCombo->SetShowButtonWhenDisabled(false);
    scene.ClickArrow();
    ASSERT_TRUE(scene.mCombo->IsListShown());
    // The list is open at this point, so disabling has to take down the popup as well as hide the
    // button and disable the input box. Enabling shows the button again.
    scene.mCombo->SetEnabled(false);
    EXPECT_FALSE(scene.mCombo->IsListShown());
    EXPECT_FALSE(scene.mCombo->mListBox->GetParent() != nullptr) << "the popup closed";
    EXPECT_FALSE(scene.mCombo->mButton->IsVisible());
    EXPECT_FALSE(scene.mCombo->mInputBox->IsEnabled());
    scene.mCombo->SetEnabled(true);
    EXPECT_TRUE(scene.mCombo->mButton->IsVisible());
}

TEST(ComboBox, ANoTypingComboOpensOnAClickOnItsText)
{
    ComboScene scene;
    scene.Fill({"a"});
    scene.mCombo->SetNoType(true);
    EXPECT_FALSE(scene.mCombo->mInputBox->HasComponentFlags(kComponentWantFocus));
    // (30, 20) falls on the input box, not on the arrow button, so the list opens through the text
    // area.
    scene.Click(30, 20);
    EXPECT_TRUE(scene.mCombo->IsListShown());
}

} // namespace
} // namespace QORAPI
