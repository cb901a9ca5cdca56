/*
 * Checks the sizes, states and painting of the push button, checkbox, label, header, tab and radio
 * buttons. Most tests set a caption and a state, paint into a PaintRecorder and compare the
 * recorded strings. NotingFont writes its text calls into the same recorder, which keeps captions
 * in order with frames and fills. ButtonScene serves the controls that need a window for clicks,
 * keys or focus, and TextCalls cuts a recording down to its caption and focus parts.
 */
#include "MSButton.h"

#include "ControlScene.h"
#include "MultiListHeader.h"
#include "NotingFont.h"
#include "PaintRecorder.h"
#include "ToolkitKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Calls = std::vector<std::string>;

// Only the caption and focus calls of a recording.
Calls TextCalls(const Calls& calls)
{
    Calls out;
    // Matching is by substring, so the colour letter in front of a call stays in the result, and
    // the calls keep their order.
    for (const std::string& c : calls)
        if (c.find(" text ") != std::string::npos || c.find(" dotted") != std::string::npos ||
            c.find("dotrect") != std::string::npos)
            out.push_back(c);
    return out;
}

TEST(MSButton, OKWithA15By13CaptionIs31By21AndTakesFocusAndDefault)
{
    const SmartPtr<NotingFont> font(new NotingFont());
    const SmartPtr<MSButton> b(new MSButton());
    b->SetFont(font.get());
    b->SetText("OK", false);
    int w = 0, h = 0;
    b->GetDesiredSize(w, h);
    // The caption's 15 by 13 grows by 16 across and 8 down.
    EXPECT_EQ(w, 31);
    EXPECT_EQ(h, 21);
    EXPECT_TRUE(b->HasComponentFlags(kComponentWantFocus));
    EXPECT_TRUE(b->HasButtonFlags(kButtonWantDefault));
    EXPECT_EQ(b->GetText(), GUIString("OK"));
}

TEST(MSButton, PaintsItsFramePerStateWithTheCaptionMovedWhenPressed)
{
    // At 31 by 21 the caption sits at ((31 - 15) / 2, (21 - 13) / 2) = (8, 4). The disabled
    // caption is two texts: the highlight copy at 9,5 must come first, or it would cover part of
    // the grey one at 8,4.
    const struct
    {
        const char* name;
        bool pressed;
        bool disabled;
        bool isDefault;
        Calls expected;
    } cases[] = {
        {"up",
         false,
         false,
         false,
         {"F fill 0,0,31,21", "H rect 0,0,31,21", "D line 30,0,30,20", "D line 0,20,30,20",
          "S line 1,19,29,19", "S line 29,19,29,1", "B text OK 8,4"}},
        {"pressed: sunken, caption one down and right",
         true,
         false,
         false,
         {"F fill 0,0,31,21", "D rect 0,0,31,21", "S rect 1,1,29,19", "B text OK 9,5"}},
        {"disabled: engraved caption",
         false,
         true,
         false,
         {"F fill 0,0,31,21", "H rect 0,0,31,21", "D line 30,0,30,20", "D line 0,20,30,20",
          "S line 1,19,29,19", "S line 29,19,29,1", "H text OK 9,5", "G text OK 8,4"}},
        {"default: dark rectangle and an inset frame",
         false,
         false,
         true,
         {"F fill 0,0,31,21", "D rect 0,0,31,21", "H rect 1,1,29,19", "D line 29,1,29,19",
          "D line 1,19,29,19", "S line 2,18,28,18", "S line 28,18,28,2", "B text OK 8,4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<NotingFont> font(new NotingFont());
        const SmartPtr<MSButton> b(new MSButton());
        b->SetFont(font.get());
        b->SetText("OK", false);
        b->SetSize(31, 21);
        if (c.pressed)
            b->ButtonDown();
        b->SetEnabled(!c.disabled);
        // The default button is set through static functions and not on this button alone, so it
        // is unset again after the paint, before the next case builds its own.
        if (c.isDefault)
            Button::SetDefaultButton(b.get());
        PaintRecorder g;
        // Without this link the caption would be missing from the recording, as the font is what
        // notes the text.
        font->mRecorder = &g;
        b->Paint(g);
        if (c.isDefault)
            Button::UnSetDefaultButton(b.get());
        EXPECT_EQ(g.mCalls, c.expected);
    }
}

// A control joined to a window on the noting font, at (0, 0) of the given size.
template <class T>
struct ButtonScene : ControlScene
{
    ButtonScene(T* control, const int width, const int height) : mControl(control)
    {
        mFont = new NotingFont();
        // The control joins the window before it gets its font and size; Deliver comes last, so a
        // test starts from a control that is already set up.
        mWindow->AddComponent(mControl.get());
        mControl->SetFont(mFont.get());
        mControl->SetPosSize(0, 0, width, height);
        Deliver();
    }
    Calls Paint()
    {
        PaintRecorder g;
        mFont->mRecorder = &g;
        mControl->Paint(g);
        // The recorder lives only for this call while the font lives on, so the font must not keep
        // pointing at it.
        mFont->mRecorder = nullptr;
        return g.mCalls;
    }
    SmartPtr<NotingFont> mFont;
    SmartPtr<T> mControl;
};

TEST(MSCheckbox, ShowsTheFocusRectangleAroundItsCaptionOnlyAfterKeyboardNavigation)
{
    ButtonScene<MSCheckbox> scene(new MSCheckbox(), 80, 17);
    scene.mControl->SetText("Go", false);
    // The click checks the box and gives it the focus, yet draws no rectangle: having the focus is
    // not enough to show it.
    scene.Click(5, 5);
    EXPECT_TRUE(scene.mControl->IsChecked());
    ASSERT_TRUE(scene.mControl->HasComponentFlags(kComponentHasFocus));
    // Caption at x = 13 + 4 = 17, y = 2; TEXT colour; no rectangle after a click alone.
    EXPECT_EQ(TextCalls(scene.Paint()), (Calls{"T text Go 17,2"}));
    // Space pressed and released unchecks the box again and counts as keyboard use, so the next
    // paint has the rectangle. It starts one pixel left of and above the caption at 17,2, and its
    // height of 15 is the 13 of the text and one pixel at each end.
    scene.Key(kInputKeyDown, kKeySpace);
    scene.Key(kInputKeyUp, kKeySpace);
    scene.Deliver();
    EXPECT_FALSE(scene.mControl->IsChecked());
    EXPECT_EQ(TextCalls(scene.Paint()), (Calls{"T text Go 17,2", "T dotted 16,1,16,15"}));
}

TEST(MSCheckbox, CentresItsSquareBetweenThePads)
{
    const SmartPtr<MSCheckbox> box(new MSCheckbox());
    box->SetSize(60, 30);
    int seenTop = -1;
    // The painter below captures nothing, so it reaches the local seenTop through a static
    // pointer.
    static int* sTop = nullptr;
    sTop = &seenTop;
    const MSCheckbox::Painter old = MSCheckbox::CheckboxPainter;
    MSCheckbox::CheckboxPainter = [](Graphics& g, MSCheckbox*) {
        int x = 0, y = 0;
        // Called with zeros, it moves nothing, and y afterwards holds the offset at which the
        // square is to be painted.
        g.DoTranslate(x, y);
        *sTop = y;
    };
    PaintRecorder g;
    box->Paint(g);
    // The painter is shared by the whole class; put back before the check, so that later
    // checkboxes paint as before even if the check fails.
    MSCheckbox::CheckboxPainter = old;
    // 2 is the pad at the top, 6 the centring in the height left between the pads.
    EXPECT_EQ(seenTop, 2 + 6);
}

TEST(MSLabel, TheEmptyLabelIsLeftAlignedAndTheCaptionedOneCentred)
{
    {
        ButtonScene<MSLabel> scene(new MSLabel(), 60, 13);
        scene.mControl->SetText("ab", false);
        EXPECT_TRUE(scene.mControl->HasButtonFlags(kButtonNoActivate));
        EXPECT_EQ(TextCalls(scene.Paint()), (Calls{"T text ab 0,0"}));
    }
    {
        ButtonScene<MSLabel> scene(new MSLabel("ab"), 60, 13);
        // "ab" is 14 wide, so centring gives (60 - 14) / 2 = 23.
        EXPECT_EQ(TextCalls(scene.Paint()), (Calls{"T text ab 23,0"}));
        scene.mControl->SetTransparent(true);
        EXPECT_TRUE(scene.mControl->HasComponentFlags(kComponentGrabBG));
        // The text is now the first call recorded, so a transparent label fills no background
        // before it.
        EXPECT_EQ(scene.Paint().front(), "T text ab 23,0");
    }
}

TEST(MSButtonBase, AlignmentsPadsAndTheHeightRule)
{
    // Pads of 2 leave 56 by 25 inside 60 by 29. Value 1 centres: 2 + (56 - 14) / 2 = 23 and 2 +
    // (25 - 13) / 2 = 8. Value 2 aligns to the far edge: 60 - 2 - 14 = 44 and 29 - 2 - 13 = 14.
    const struct
    {
        uint8_t horz;
        uint8_t vert;
        const char* expected;
    } cases[] = {
        {0, 0, "T text ab 2,2"},
        {1, 1, "T text ab 23,8"},
        {2, 2, "T text ab 44,14"},
    };
    for (const auto& c : cases) {
        ButtonScene<MSLabel> scene(new MSLabel(), 60, 29);
        scene.mControl->SetPads(2, 2, 2, 2);
        scene.mControl->SetText("ab", false);
        scene.mControl->SetHorzAlign(c.horz);
        scene.mControl->SetVertAlign(c.vert);
        EXPECT_EQ(TextCalls(scene.Paint()), (Calls{c.expected}));
    }
    ButtonScene<MSLabel> scene(new MSLabel(), 60, 40);
    scene.mControl->IncrementVertTextPad(3);
    scene.mControl->SetAdjustHeightToFitText(true);
    // The vertical pad of 3 counts at the top and at the bottom, which makes 19 and replaces the
    // 40 given at the start.
    EXPECT_EQ(scene.mControl->GetHeight(), 13 + 6);
    scene.mControl->SetSize(60, 50);
    // While the height follows the text, a height passed to SetSize is overruled; the width is
    // still taken.
    EXPECT_EQ(scene.mControl->GetHeight(), 19);
    EXPECT_EQ(scene.mControl->GetWidth(), 60);
}

TEST(MSHeaderButton, DrawsTheSortTriangleBesideItsCaption)
{
    // Four rows centred on x = 60: ascending widens from 1 to 7 pixels going down, descending
    // narrows from 7 to 1. Rows 8 to 11 are the middle of a height of 20.
    const struct
    {
        ListSortType sort;
        Calls expected;
    } cases[] = {
        {kListSortAscending,
         {"B line 60,8,60,8", "B line 59,9,61,9", "B line 58,10,62,10", "B line 57,11,63,11"}},
        {kListSortDescending,
         {"B line 57,8,63,8", "B line 58,9,62,9", "B line 59,10,61,10", "B line 60,11,60,11"}},
        {kListSortNone, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort);
        const SmartPtr<NotingFont> font(new NotingFont());
        const SmartPtr<MultiListHeader> header(new MultiListHeader(nullptr));
        const SmartPtr<MSHeaderButton> b(new MSHeaderButton());
        b->SetFont(font.get());
        // A caption 40 wide: five 'O's of 8.
        b->SetText("OOOOO", false);
        // The sort order is set on the header's column, not on the button, so the button has to be
        // that column's item before it paints.
        header->SetColumnItem(0, b.get());
        header->SetSortColumn(0, c.sort);
        b->SetSize(100, 20);
        EXPECT_FALSE(b->HasComponentFlags(kComponentWantFocus));
        PaintRecorder g;
        b->Paint(g);
        Calls marks;
        // Calls that begin with "B line" are the triangle's; a column without sorting must leave
        // none.
        for (const auto& call : g.mCalls)
            if (call.rfind("B line", 0) == 0)
                marks.push_back(call);
        EXPECT_EQ(marks, c.expected);
    }
}

TEST(MSTabButton, IsARadioThatActivatesOnPressAndSizesWithItsLowering)
{
    const SmartPtr<NotingFont> font(new NotingFont());
    const SmartPtr<MSTabButton> tab(new MSTabButton(GUIString(), true, 3));
    tab->SetFont(font.get());
    tab->SetText("OK", false);
    EXPECT_TRUE(tab->HasButtonFlags(kButtonRadio));
    EXPECT_TRUE(tab->HasButtonFlags(kButtonActivateDown));
    EXPECT_FALSE(tab->mTransparent);
    int w = 0, h = 0;
    tab->GetDesiredSize(w, h);
    EXPECT_EQ(w, 15 + 4 + 16);
    // The 3 is the last constructor argument, so a tab's wanted height grows with its lowering.
    EXPECT_EQ(h, 13 + 4 + 3 + 5);
    // A radio only sets its check: pressing the current tab again keeps it current.
    tab->SetCheck(true, false);
    tab->Fn2F3440();
    EXPECT_TRUE(tab->IsChecked());
}

TEST(MSRadioButton, PaintsItsMarkInTheLeftPadAndKeepsButtonTextColour)
{
    ButtonScene<MSRadioButton> scene(new MSRadioButton(), 80, 17);
    scene.mControl->SetText("ab", false);
    scene.Click(5, 5);
    EXPECT_TRUE(scene.mControl->IsChecked());
    EXPECT_TRUE(scene.mControl->HasComponentFlags(kComponentWantFocus));
    const Calls calls = scene.Paint();
    EXPECT_EQ(TextCalls(calls), (Calls{"B text ab 17,2"}));
    EXPECT_EQ(calls.front(), "F fill 0,0,80,17");
    // The mark is drawn between the fill and the caption, translated to its top at y = 2.
    EXPECT_GT(calls.size(), 3u);
}

} // namespace
} // namespace QORAPI
