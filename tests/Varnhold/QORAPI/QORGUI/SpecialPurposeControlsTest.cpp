/*
 * Checks column headers that sort a list, check buttons that swap ids and images, a splitter
 * container driven by pairs of such buttons, and a button drawn by one component per state. The
 * header, image and border button tests call the controls directly. The container tests send
 * clicks through PairScene, so a press runs from the window to a button or bar, and the container
 * then updates the split state, the checks, the ids and the visible bar together.
 */
#include "SpecialPurposeControls.h"

#include "ControlScene.h"
#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

TEST(ColHeaderButton, ActivationSortsItsColumnAndKeepsOneHeaderChecked)
{
    ControlScene s;
    const SmartPtr<Container> bar(new Container());
    s.mWindow->AddComponent(bar.get());
    const SmartPtr<MultiListArea> list(new MultiListArea(2));
    SmartPtr<ColHeaderButton> headers[3];
    for (int i = 0; i < 3; ++i) {
        headers[i] = new ColHeaderButton();
        headers[i]->mSortList = list;
        // The third header gets -1, which stands for no column: activating it must check it and
        // leave the list's sorting alone.
        headers[i]->mSortColumn = i < 2 ? i : -1;
        bar->AddChild(headers[i].get());
    }
    struct Step
    {
        int header;
        int checked;
        int column;
        ListSortType type;
    };
    // A second activation of the checked header reverses; another header sorts by its column in
    // the order it last showed; a header without a column only becomes checked.
    const Step steps[] = {{0, 0, 0, kListSortAscending},  {0, 0, 0, kListSortDescending},
                          {0, 0, 0, kListSortAscending},  {1, 1, 1, kListSortAscending},
                          {1, 1, 1, kListSortDescending}, {0, 0, 0, kListSortAscending},
                          {2, 2, 0, kListSortAscending},  {1, 1, 1, kListSortDescending}};
    // The steps build on each other, so their order matters. Header 1 is left descending in the
    // fifth step and must still be descending in the last one, after headers 0 and 2 were used, so
    // each header has to keep its own order.
    for (const Step& step : steps) {
        headers[step.header]->Activate();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(headers[i]->IsChecked(), i == step.checked) << step.header << " " << i;
        EXPECT_EQ(list->GetSortColumn(), step.column);
        EXPECT_EQ(list->GetSortType(), step.type);
    }
    // Events wait in a queue, so without this delivery the count of zero below would prove
    // nothing.
    s.Deliver();
    EXPECT_EQ(s.Count(ComponentEvent_ButtonPressed), 0U);
}

TEST(ColHeaderButton, TheSortArrowPointsUpAscendingAndDownDescending)
{
    // The white face reads as T (white is the grey scheme's brightest entry), the black arrow as
    // '.', on a 20 x 13 header without text: x = 10.
    const std::vector<std::string> up = {
        "TTTTTTTTTTTTTTTTTTTT", "TTTTTTTTTTTTTTTTTTTT", "TTTTTTTTTTTTTTTTTTTT",
        "TTTTTTTTTTTTTTTTTTTT", "TTTTTTTTTTTTTTTTTTTT", "TTTTTTTTTT..TTTTTTTT",
        "TTTTTTTTTT..TTTTTTTT", "TTTTTTTTT....TTTTTTT", "TTTTTTTTT....TTTTTTT",
        "TTTTTTTT......TTTTTT", "TTTTTTTT......TTTTTT", "TTTTTTT........TTTTT",
        "TTTTTTTTTTTTTTTTTTTT",
    };
    const std::vector<std::string> down = {
        "TTTTTTTTTTTTTTTTTTTT", "TTTTTTTTTTTTTTTTTTTT", "TTTTTTTTTTTTTTTTTTTT",
        "TTTTTTTTTTTTTTTTTTTT", "TTTTTTTTTTTTTTTTTTTT", "TTTTTTT.......TTTTTT",
        "TTTTTTT.......TTTTTT", "TTTTTTTT.....TTTTTTT", "TTTTTTTT.....TTTTTTT",
        "TTTTTTTTT...TTTTTTTT", "TTTTTTTTT...TTTTTTTT", "TTTTTTTTTT.TTTTTTTTT",
        "TTTTTTTTTTTTTTTTTTTT",
    };
    // The two arrows are not mirror images. Over rows 5 to 11 the one pointing up widens 2, 2, 4,
    // 4, 6, 6, 8 and the one pointing down narrows 7, 7, 5, 5, 3, 3, 1, so flipping one picture
    // does not give the other.
    for (const bool ascending : {true, false}) {
        const SmartPtr<ColHeaderButton> header(new ColHeaderButton());
        header->SetSize(20, 13);
        header->mAscending = ascending;
        header->SetCheck(true, false);
        ArtTarget target(20, 13);
        header->Paint(target.G());
        EXPECT_EQ(target.Art(), ascending ? up : down);
    }
}

TEST(ImageCheckButton, SwapsItsIdsAndFallsBackToTheUncheckedImage)
{
    const SmartPtr<ImageCheckButton> button(new ImageCheckButton(5, 6));
    EXPECT_EQ(button->GetControlId(), 5);
    button->AlternateControlIDs();
    EXPECT_EQ(button->GetControlId(), 6);
    EXPECT_EQ(button->mAlternateId, 5);
    // With no images set the choice is null, so a caller has to allow for a button without a
    // picture.
    EXPECT_EQ(button->ChooseImage(), nullptr);
    const SmartPtr<Image> unchecked(new Image(4, 4));
    const SmartPtr<Image> checked(new Image(4, 4));
    button->mImages[ImageCheckButton::kUnchecked] = unchecked;
    button->mImages[ImageCheckButton::kChecked] = checked;
    EXPECT_EQ(button->ChooseImage(), unchecked.get());
    button->SetCheck(true, false);
    EXPECT_EQ(button->ChooseImage(), checked.get());
    button->SetButtonFlags(kButtonMouseOver, true);
    // The button is still checked here, but no image was set for the mouse-over state. The
    // fallback is the unchecked image, not the checked one chosen a moment ago.
    EXPECT_EQ(button->ChooseImage(), unchecked.get());
}

// A 200 x 100 container at (0, 0) with its bar and alternate bar over y 40 .. 50 and minimise
// and maximise pairs along the top, ids 1 .. 4 (alternates 11 .. 14).
struct PairScene : ControlScene
{
    // The container sits at the window's origin, so window and container coordinates are the same.
    // Both bars get the same rectangle, and the tests expect one of them to be hidden at a time.
    PairScene()
    {
        mBox = new CheckButtonSplitterContainer();
        mWindow->AddComponent(mBox.get());
        mBox->SetPosSize(0, 0, 200, 100);
        mBar = new BorderComponent();
        mAlt = new BorderComponent();
        mBox->AddSplitterBars(mBar.get(), mAlt.get());
        mBar->SetPosSize(0, 40, 200, 10);
        mAlt->SetPosSize(0, 40, 200, 10);
        for (int i = 0; i < 4; ++i) {
            mButtons[i] = new ImageCheckButton(i + 1, i + 11);
            // Set on purpose before the buttons are handed over: the test expects the flag to be
            // gone from the first button afterwards.
            mButtons[i]->SetButtonFlags(kButtonRepeatFire, true);
        }
        mBox->AddMinButtons(mButtons[0].get(), mButtons[1].get());
        mBox->AddMaxButtons(mButtons[2].get(), mButtons[3].get());
        for (int i = 0; i < 4; ++i)
            mButtons[i]->SetPosSize(i * 20, 0, 10, 10);
        Deliver();
    }
    // The buttons are 10 wide and start every 20 pixels, so button 2 covers x 40 to 49 and is hit
    // at 45.
    void Press(const int i) { Click(i * 20 + 5, 5); }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const SmartPtr<ImageCheckButton>& b : mButtons)
            ids.push_back(b->GetControlId());
        return ids;
    }
    std::vector<bool> Checks() const
    {
        std::vector<bool> checks;
        for (const SmartPtr<ImageCheckButton>& b : mButtons)
            checks.push_back(b->IsChecked());
        return checks;
    }

    SmartPtr<CheckButtonSplitterContainer> mBox;
    SmartPtr<BorderComponent> mBar;
    SmartPtr<BorderComponent> mAlt;
    SmartPtr<ImageCheckButton> mButtons[4];
};

TEST(CheckButtonSplitterContainer, ThePairsMoveBetweenMinimisedNormalAndMaximised)
{
    PairScene s;
    // The split state is 0 when minimised, 1 when normal and 2 when maximised.
    EXPECT_EQ(s.mBox->mSplitState, 1);
    EXPECT_FALSE(s.mAlt->IsVisible());
    EXPECT_EQ(s.mButtons[0]->GetButtonFlags() & kButtonRepeatFire, 0U);

    s.Press(0);
    EXPECT_EQ(s.mBox->mSplitState, 0);
    // One press changes both buttons of the pair: the second is checked and takes its alternate id
    // although only the first was clicked.
    EXPECT_EQ(s.Checks(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(s.Ids(), (std::vector<int>{11, 12, 3, 4}));
    EXPECT_TRUE(s.mAlt->IsVisible());
    EXPECT_FALSE(s.mBar->IsVisible());

    // Maximising unchecks the minimise pair and gives it back its ids.
    s.Press(3);
    EXPECT_EQ(s.mBox->mSplitState, 2);
    EXPECT_EQ(s.Checks(), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(s.Ids(), (std::vector<int>{1, 2, 13, 14}));
    EXPECT_TRUE(s.mAlt->IsVisible());

    // A press on the alternate bar toggles back to normal.
    s.Click(100, 45);
    EXPECT_EQ(s.mBox->mSplitState, 1);
    EXPECT_EQ(s.Checks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(s.Ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(s.mBar->IsVisible());
    EXPECT_FALSE(s.mAlt->IsVisible());
}

TEST(BorderImageButton, ItsStateComponentsFollowItsSizeAndState)
{
    const SmartPtr<BorderImageButton> button(new BorderImageButton());
    SmartPtr<Component> parts[kImageButtonKinds];
    for (int i = 0; i < kImageButtonKinds; ++i)
        parts[i] = new Component();
    // Only two of the state slots are filled, and this happens before SetSize because the parts
    // are expected to take the button's size from that call.
    button->mComponents[kImageButtonNormal] = parts[0];
    button->mComponents[kImageButtonChecked] = parts[4];
    button->SetSize(30, 12);
    EXPECT_EQ(parts[0]->GetWidth(), 30);
    EXPECT_EQ(parts[4]->GetHeight(), 12);
    EXPECT_EQ(button->ChooseComponent(), parts[0].get());
    button->SetCheck(true, false);
    EXPECT_EQ(button->ChooseComponent(), parts[4].get());
    button->SetEnabled(false);
    // The button is still checked, but being disabled takes precedence. That state has no
    // component here, so the choice falls back to the normal one.
    EXPECT_EQ(button->ChooseComponent(), parts[0].get());
}

} // namespace
} // namespace QORAPI
