// Check boxes, three-state boxes and radio buttons through the form's routing: the triggers and
// their order, the disabled box, the three-state cycle, groups as runs of neighbouring slots,
// push-like radio buttons, the box's geometry on the form's scroll-bar width, and the label's
// life across empty texts.
#include "UICheckBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UIRadioButton.h"
#include "UITestControlForm.h"
#include "UITextLabel.h"
#include "UITriStateCheckBox.h"

namespace {

// Drives check boxes, three-state boxes and radio buttons by mouse steps on a form and compares
// the logged triggers, the state and the picture afterwards. Row and On derive a control's
// rectangle and a point inside it from its slot number, so Click needs nothing but the slot; slot
// 1 spans y 40 to 70, and the next row starts 10 pixels lower. A log entry is the control's name
// and a trigger number, and TakeLog empties the log, so a later call sees just what happened
// since. Geometry and label tests read the control directly or through the recorded text draws.
GERectangle Row(unsigned long slot)
{
    const float top = 40.0f * static_cast<float>(slot);
    return GERectangle::FromEdges(10.0f, top, 200.0f, top + 30.0f);
}

// The point lies half-way down the 30-pixel row: slot 1 gives (15, 55). A slot without a control
// gives a point that hits nothing, which the tests use as neutral ground.
GE2DPoint On(unsigned long slot)
{
    return GE2DPoint(15.0f, 40.0f * static_cast<float>(slot) + 15.0f);
}

class UICheckBoxTest : public UIControlFormTest
{
protected:
    // Press and release are two separate steps, and the tests rely on what is logged in between: a
    // change of the checked state comes after 1007 and before 1008.
    void Click(unsigned long slot)
    {
        Left(true, On(slot));
        Left(false, On(slot));
    }
    // The slot sets the name, the id, the rectangle and the place in the form together, so "r5" in
    // a log is the button that Click(5) hits.
    UIRadioButton& Radio(unsigned long slot, bool checked, bool pushLike = false)
    {
        return Make<UIRadioButton>("r" + std::to_string(slot), 10 + slot, UWideString(), nullptr,
                                   Row(slot), &mForm, slot, 0, pushLike, checked, true);
    }
};

TEST_F(UICheckBoxTest, ClickingTogglesTheBoxBeforeTheClickFires)
{
    UICheckBox& box =
        Make<UICheckBox>("c", 1, UWideString("Sound"), Font(), Row(1), &mForm, 1, 2, false);
    EXPECT_EQ(box.GetType(), kUIKindCheckBox);
    Click(1);
    EXPECT_TRUE(box.GetChecked());
    Click(1);
    EXPECT_FALSE(box.GetChecked());
    // Checking a checked box fires again.
    box.SetChecked(true);
    box.SetChecked(true);
    // The two setter calls happened outside a mouse step. This pass goes over y 215, below the box
    // that ends at 70, and adds no entry of its own before the log is read.
    Pass(On(5));
    // The first three entries are the first click with 1001 for checked, the next three the second
    // click with 1002 for unchecked, and the last two come from the two SetChecked calls.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c 1007", "c 1001", "c 1008", "c 1007", "c 1002",
                                                   "c 1008", "c 1001", "c 1001"}));
    EXPECT_EQ(box.GetNormalBitmap(), mManager.GetControlImage(kUICheckBoxCheckedImage));
}

TEST_F(UICheckBoxTest, ADisabledBoxShowsItsPressedFaceAndIgnoresTheMouseAndItsSetters)
{
    UICheckBox& box = Make<UICheckBox>("c", 1, UWideString(), nullptr, Row(1), &mForm, 1, 0, false);
    box.SetDisabled(true);
    EXPECT_EQ(box.GetButtonState(), kUIButtonDown);
    // A click, the setter and the toggle are tried in turn; the empty log below shows that not
    // even the press trigger 1007 is fired while the box is disabled.
    Click(1);
    box.SetChecked(true);
    box.ToggleCheck();
    Pass(On(5));
    EXPECT_FALSE(box.GetChecked());
    EXPECT_TRUE(TakeLog().empty());
    box.SetDisabled(false);
    EXPECT_EQ(box.GetButtonState(), kUIButtonNormal);
    // The same click works once the box is enabled, so nothing of the ignored press and release
    // was left behind.
    Click(1);
    EXPECT_TRUE(box.GetChecked());
}

TEST_F(UICheckBoxTest, TheBoxTakesTheScrollBarWidthOrCentresItsFaceInATallerRectangle)
{
    // At the form's scale 1 the scroll-bar width is 20.
    struct Case
    {
        float top, bottom;
        // Passed as the constructor's last argument: true keeps the given height, false makes the
        // box at least as high as the scroll-bar width asks.
        bool scale;
        float expectedBottom;
        float offset;
    };
    // The first rectangle is 12 high and grows to 100 + 20 - 1 = 119. The second, 40 high, keeps
    // its bottom and moves its face down by (40 - 4) / 2 - 10 = 8, with 4 for the two borders and
    // 10 for half the face. The third is scaled and stays at 112.
    const Case cases[] = {{100.0f, 112.0f, false, 119.0f, 0.0f},
                          {100.0f, 140.0f, false, 140.0f, (40.0f - 2.0f * 2.0f) / 2.0f - 10.0f},
                          {100.0f, 112.0f, true, 112.0f, 0.0f}};
    for (const Case& c : cases) {
        UICheckBox box(1, UWideString("Music"), Font(),
                       GERectangle::FromEdges(10.0f, c.top, 15.0f, c.bottom), &mForm, 1, 2,
                       c.scale);
        EXPECT_EQ(box.GetRectangle().bottom, c.expectedBottom) << c.bottom;
        EXPECT_EQ(box.GetBitmapOffset().y, c.offset) << c.bottom;
        // The label sits right of the box, inside the border.
        const GERectangle label = box.GetLabel()->GetRectangle();
        const float height = box.GetRectangle().bottom - box.GetRectangle().top;
        // Unscaled, the label starts at 10 + 2 + 20 = 32, past the border and the face. Scaled,
        // the height of 12 stands in for the face's width, giving 10 + 12 + 2 = 24.
        EXPECT_EQ(label.left, c.scale ? 10.0f + height + 2.0f : 10.0f + 2.0f + 20.0f);
        EXPECT_EQ(label.top, c.top + 2.0f);
    }
}

TEST_F(UICheckBoxTest, AThreeStateBoxCyclesThroughItsStatesFiringCheckedEachTime)
{
    UITriStateCheckBox& box =
        Make<UITriStateCheckBox>("t", 1, UWideString(), nullptr, Row(1), &mForm, 1, 0);
    EXPECT_EQ(box.GetType(), kUIKindTriStateCheckBox);
    // Indexed by click, not by state: the first click leads to state 1 with the checked face, the
    // second to state 2, the third back to state 0 with the unchecked face.
    const unsigned long faces[] = {kUICheckBoxCheckedImage, kUICheckBoxThirdStateImage,
                                   kUICheckBoxUncheckedImage};
    for (unsigned long click = 0; click < 3; ++click) {
        Click(1);
        EXPECT_EQ(box.GetCheckState(), (click + 1) % 3);
        EXPECT_EQ(box.GetNormalBitmap(), mManager.GetControlImage(faces[click]));
    }
    // The third click returns the box to state 0 and still logs 1001; 1002 does not appear in the
    // cycle.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"t 1007", "t 1001", "t 1008", "t 1007", "t 1001",
                                                   "t 1008", "t 1007", "t 1001", "t 1008"}));
    // Another value is kept without a trigger; the next click makes it (value + 1) mod 3.
    box.SetCheckState(7);
    Pass(On(5));
    EXPECT_TRUE(TakeLog().empty());
    Click(1);
    EXPECT_EQ(box.GetCheckState(), 2u);
}

TEST_F(UICheckBoxTest, ChoosingARadioButtonUnchecksTheCheckedOneOfItsRunFirst)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned long> checked; // of slots 4, 5, 6 and 8 (7 is empty)
        unsigned long click;
        // Same slot order as `checked`: 4, 5, 6, 8.
        std::vector<bool> after;
    };
    const Case cases[] = {
        {"below", {5}, 6, {false, false, true, false}},
        {"above", {6}, 4, {true, false, false, false}},
        {"none checked", {}, 5, {false, true, false, false}},
        {"another run", {5, 8}, 4, {true, false, false, true}},
        {"the checked one", {5}, 5, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        Clear();
        // Slot 7 stays empty and ends the run of 4 to 6, so the button in 8 forms a run of its
        // own.
        for (const unsigned long slot : {4ul, 5ul, 6ul, 8ul}) {
            bool checked = false;
            for (const unsigned long s : c.checked)
                checked = checked || s == slot;
            Radio(slot, checked);
        }
        // Drops whatever building the buttons may have logged, so the comparison starts at the
        // click.
        TakeLog();
        Click(c.click);
        std::vector<std::string> expected;
        const std::string clicked = "r" + std::to_string(c.click);
        expected.push_back(clicked + " 1007");
        // Slot 8 is left out because a click in the run of 4 to 6 must not touch it. For "below"
        // the result is r6 1007, r5 1002, r6 1001, r6 1008.
        for (size_t slot = 4; slot <= 6; ++slot) {
            const bool was = std::find(c.checked.begin(), c.checked.end(), slot) != c.checked.end();
            if (was && slot != c.click)
                expected.push_back("r" + std::to_string(slot) + " 1002");
        }
        const bool wasChecked =
            std::find(c.checked.begin(), c.checked.end(), c.click) != c.checked.end();
        // Clicking the button that is already checked leaves just 1007 and 1008: it neither
        // unchecks itself nor fires 1001 again.
        if (!wasChecked)
            expected.push_back(clicked + " 1001");
        expected.push_back(clicked + " 1008");
        EXPECT_EQ(TakeLog(), expected) << c.name;
        const unsigned long slots[] = {4, 5, 6, 8};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(mForm.GetControl(slots[i])->GetChecked(), c.after[i])
                << c.name << " slot " << slots[i];
    }
}

TEST_F(UICheckBoxTest, APushLikeRadioButtonStaysDownWhileCheckedAndIgnoresPresses)
{
    UIRadioButton& first = Radio(4, true, true);
    UIRadioButton& second = Radio(5, false, true);
    EXPECT_FALSE(first.GetTabable());
    EXPECT_EQ(first.GetButtonState(), kUIButtonDown);
    // Unlike a plain radio button, which logs 1007 and 1008 here, a checked push-like one logs
    // nothing.
    Click(4);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(first.GetButtonState(), kUIButtonDown);
    Click(5);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"r5 1007", "r4 1002", "r5 1001", "r5 1008"}));
    EXPECT_EQ(first.GetButtonState(), kUIButtonNormal);
    EXPECT_FALSE(first.GetChecked());
    // The click's release pops the button up; the copy pushes a checked one down again.
    second.CopyData();
    EXPECT_EQ(second.GetNormalBitmap(), mManager.GetControlImage(kUIRadioCheckedImage));
    EXPECT_EQ(first.GetNormalBitmap(), mManager.GetControlImage(kUIGridR1C0Image));
}

TEST_F(UICheckBoxTest, AnEmptyTextHidesTheLabelWhichTheBoxKeepsForItsNextText)
{
    UICheckBox& box =
        Make<UICheckBox>("c", 1, UWideString("Fog"), Font(), Row(1), &mForm, 1, 0, false);
    // Kept to compare identity later: the box must reuse this very label and not make a new one.
    UITextLabel* const label = box.GetLabel();
    ASSERT_NE(label, nullptr);
    // Copies first, since drawing works from the copied state, and clears the recorded calls so
    // that the result holds the texts of this one draw.
    const auto drawnTexts = [&]() {
        mManager.CopyData();
        mRasterizer.ClearCalls();
        mManager.DrawPolygons();
        mManager.DrawTextA();
        std::vector<std::string> texts;
        for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEText, clip)"))
            texts.push_back(call->mText);
        return texts;
    };
    EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"Fog"}));
    box.SetText(UWideString(), nullptr);
    EXPECT_TRUE(drawnTexts().empty());
    // The copy on the graphics thread only reads: the label is still there, and takes the next
    // text.
    EXPECT_EQ(box.GetLabel(), label);
    box.SetText(UWideString("Rain"), nullptr);
    EXPECT_EQ(box.GetLabel(), label);
    mForm.RedrawIntersectControls(mForm.GetRectangle());
    EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"Rain"}));
}

} // namespace
