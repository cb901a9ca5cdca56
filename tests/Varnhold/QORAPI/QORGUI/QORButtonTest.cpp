/*
 * Paints skinned buttons into recorders that keep each drawing call as a string, then compares
 * those strings, or the pixels of a small target, with values worked out by hand. A button's look
 * is a table of ten entries, five states each with a plain and a checked variant, and gaps in it
 * are filled from other entries. Geometry tests share a scene that puts one button in a window and
 * hooks a recorder to its font during a paint. Which button is the default is set through static
 * calls, so a test that sets it must take it back.
 */
#include "QORButton.h"

#include "ControlScene.h"
#include "MultiListHeader.h"
#include "NotingFont.h"
#include "PaintRecorder.h"
#include "Surface.h"
#include "ToolkitKeys.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Calls = std::vector<std::string>;

// Keeps the order of the remaining calls, so that a test can leave out background fills and still
// compare the drawing sequence.
Calls Without(const Calls& calls, const char* prefix)
{
    Calls out;
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a starts-with test: "F " drops "F fill 0,0,60,20" but keeps "T text ab 23,3".
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) != 0)
            out.push_back(c);
    return out;
}

// Image and colour fall back separately: the disabled state has colour 4 but no image, so it shows
// image 0 in colour 4. A checked button falls back within the checked entries first: checked and
// pressed gives image 1, not the plain pressed image 2.
TEST(QORButton, ChoosesTheStatesLookWithItsFallbacks)
{
    // Images 0..9 by entry; the table leaves some out to exercise the fallbacks.
    const PaintRecorder g;
    // An image's index is state * 2, plus 1 for the checked variant: plain pressed is 2, checked
    // disabled is 5, plain default is 8.
    std::vector<SmartPtr<NotedImage>> images;
    for (int i = 0; i < 10; ++i)
        images.emplace_back(new NotedImage(10, 10, g));
    const struct
    {
        const char* name;
        bool pressed, disabled, over, overFlag, isDefault, checked;
        int image;
        // Unsigned because 0x80000005 does not fit a 32-bit int; the button's int result is cast
        // before the comparison. This value is expected wherever the chain of fallbacks ends
        // without a colour.
        uint32_t color;
    } cases[] = {
        {"normal", false, false, false, true, false, false, 0, 0x80000005},
        {"pressed", true, false, false, true, false, false, 2, 2},
        {"disabled beats pressed", true, true, false, true, false, false, 0, 4},
        {"over", false, false, true, true, false, false, 0, 0x80000005},
        {"over needs InvalidateOnMouseOver", false, false, true, false, false, false, 0,
         0x80000005},
        {"default", false, false, false, true, true, false, 8, 8},
        {"checked normal", false, false, false, true, false, true, 1, 0x80000005},
        {"checked pressed falls to checked normal", true, false, false, true, false, true, 1,
         0x80000005},
        {"checked disabled", false, true, false, true, false, true, 5, 0x80000005},
        {"checked default falls through to plain normal for its colour", false, false, false, true,
         true, true, 1, 0x80000005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new button for each row, so that no flag or press carries over from the row before.
        const SmartPtr<QORButton> b(new QORButton());
        // Normal (image 0, no colour), pressed (2, colour 2), disabled (colour 4 only), default
        // (8, 8); checked normal (1), checked disabled (5).
        b->SetButtonState(QORButton::kNormal, images[0].get(), -1, nullptr, false);
        b->SetButtonState(QORButton::kPressed, images[2].get(), 2, nullptr, false);
        b->SetButtonState(QORButton::kDisabled, nullptr, 4, nullptr, false);
        b->SetButtonState(QORButton::kDefault, images[8].get(), 8, nullptr, false);
        b->SetButtonState(QORButton::kNormal, images[1].get(), -1, nullptr, true);
        b->SetButtonState(QORButton::kDisabled, images[5].get(), -1, nullptr, true);
        b->SetButtonFlags(kButtonInvalidateOnMouseOver, c.overFlag);
        if (c.pressed)
            b->ButtonDown();
        if (c.over)
            b->SetButtonFlags(kButtonMouseOver, true);
        b->SetEnabled(!c.disabled);
        b->SetCheck(c.checked, false);
        if (c.isDefault)
            Button::SetDefaultButton(b.get());
        int color = 0;
        Image* image = nullptr;
        PaintRecorder pg;
        b->GetButtonState(pg, &color, nullptr, &image);
        // The default button is set through the class, not through this row's button, so it is
        // taken back before the next row begins.
        if (c.isDefault)
            Button::UnSetDefaultButton(b.get());
        EXPECT_EQ(image, images[c.image].get());
        EXPECT_EQ(static_cast<uint32_t>(color), c.color);
    }
}

// A leading "Checked" selects the variant and the rest of the name the state, so "CheckedPressed"
// gives state 1 with checked true.
TEST(QORButton, StateNamesOfLayoutFiles)
{
    const struct
    {
        const char* name;
        bool ok;
        int state;
        bool checked;
    } cases[] = {
        {"Normal", true, 0, false},  {"CheckedPressed", true, 1, true},
        {"Default", true, 4, false}, {"CheckedDefault", true, 4, true},
        {"Over", true, 3, false},    {"Hot", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int state = 0;
        bool checked = false;
        EXPECT_EQ(QORButtonStateFromName(c.name, state, checked), c.ok);
        // For an unknown name just the false result is tested; what the two outputs then hold is
        // left open.
        if (c.ok) {
            EXPECT_EQ(state, c.state);
            EXPECT_EQ(checked, c.checked);
        }
    }
}

// A skinned button in a window on the noting font, 60 x 20 at (0, 0), with a stretched normal
// image and the caption "ab" (14 x 13).
struct QORButtonScene : ControlScene
{
    QORButtonScene()
    {
        mFont = new NotingFont();
        mImage = new NotedImage(12, 12, mProbe);
        mButton = new QORButton();
        // The normal entry is the one state filled in, so pressed and disabled paints in these
        // tests take their image and font from it.
        mButton->SetButtonState(QORButton::kNormal, mImage.get(), kSystemColorBase + kColorText,
                                mFont.get(), false);
        mWindow->AddComponent(mButton.get());
        mButton->SetPosSize(0, 0, 60, 20);
        mButton->SetText("ab", false);
        Deliver();
    }
    // The font writes its text calls to the same recorder as the button, which puts fills, text
    // and focus lines in one sequence. The recorder lives on the stack, so the font's pointer to
    // it is cleared before returning.
    Calls Paint()
    {
        PaintRecorder g;
        mFont->mRecorder = &g;
        mButton->Paint(g);
        mFont->mRecorder = nullptr;
        return g.mCalls;
    }
    // Declared ahead of mImage, which is built from it, so it is constructed first and destroyed
    // last.
    PaintRecorder mProbe;
    SmartPtr<NotingFont> mFont;
    SmartPtr<NotedImage> mImage;
    SmartPtr<QORButton> mButton;
};

TEST(QORButton, PlacesItsTextByAlignmentAndPressAndEmbossesItWhenDisabled)
{
    QORButtonScene scene;
    // Centre: 8 + (60 - 8 - 14 - 8) / 2 = 23; y = (20 - 13) / 2 = 3.
    EXPECT_EQ(scene.Paint(), (Calls{"F fill 0,0,60,20", "T text ab 23,3"}));
    // One resize takes the image from 12 x 12 to the button's 60 x 20.
    EXPECT_EQ(scene.mImage->mResizes, 1);
    EXPECT_EQ(scene.mImage->GetWidth(), 60);
    EXPECT_EQ(scene.mImage->mDraws, (std::vector<std::string>{"0,0"}));
    // Right: 60 - 8 - 14 = 38. Left is simply the padding, 8.
    scene.mButton->SetHorzAlign(kAlignRight);
    EXPECT_EQ(scene.Paint().back(), "T text ab 38,3");
    scene.mButton->SetHorzAlign(kAlignLeft);
    EXPECT_EQ(scene.Paint().back(), "T text ab 8,3");
    scene.mButton->SetHorzAlign(kAlignRight);
    EXPECT_EQ(scene.Paint().back(), "T text ab 38,3");
    // A press moves the caption one pixel right and down, from 38,3 to 39,4.
    scene.mButton->ButtonDown();
    EXPECT_EQ(scene.Paint().back(), "T text ab 39,4");
    // The press ends before the button is disabled, so the 39,4 seen next comes from the
    // embossing: one copy offset by a pixel, then the caption itself at 38,3 over it.
    scene.mButton->ButtonUp(false);
    scene.mButton->SetEnabled(false);
    EXPECT_EQ(Without(scene.Paint(), "F "), (Calls{"H text ab 39,4", "G text ab 38,3"}));
    scene.mButton->SetDrawGrayText(false);
    EXPECT_EQ(Without(scene.Paint(), "F "), (Calls{"T text ab 38,3"}));
    // The unfiltered list is compared here, to show that a transparent button paints no background
    // fill.
    scene.mButton->SetTransparent(true);
    EXPECT_TRUE(scene.mButton->HasComponentFlags(kComponentGrabBG));
    EXPECT_EQ(scene.Paint(), (Calls{"T text ab 38,3"}));
}

// A mouse click gives the focus but leaves two calls, the fill and the text; the rectangle joins
// them after a key has been used. With scaled images it is the button less the focus padding: 60 -
// 4 - 4 = 52 wide and 20 - 3 - 4 = 13 high.
TEST(QORButton, DrawsItsFocusRectangleOnlyAfterKeyboardNavigation)
{
    QORButtonScene scene;
    scene.Click(5, 5);
    ASSERT_TRUE(scene.mButton->HasComponentFlags(kComponentHasFocus));
    EXPECT_EQ(scene.Paint().size(), 2u);
    scene.Key(kInputKeyDown, kKeySpace);
    scene.Deliver();
    scene.Key(kInputKeyUp, kKeySpace);
    scene.Deliver();
    // Scaled images: the focus padding 4, 3, 4, 4.
    EXPECT_EQ(scene.Paint().back(), "T dotted 4,3,52,13");
    // Without scaling the caption starts at the left padding, 8, instead of being centred. The
    // rectangle lies one pixel outside it on each side: 14 + 2 = 16 wide, 13 + 2 = 15 high.
    scene.mButton->SetScaleImage(false);
    // Unscaled: around the text at the left padding, y = 3.
    EXPECT_EQ(scene.Paint().back(), "T dotted 7,2,16,15");
    scene.mButton->SetDrawFocusRect(false);
    EXPECT_EQ(scene.Paint().back(), "T text ab 8,3");
}

// The desired size is content plus padding, 16 across and 8 down. Once the image is unscaled and
// larger than the caption, its 40 x 30 decides the content size.
TEST(QORButton, UnscaledImagesSitByVerticalAlignmentAndWidenTheDesiredSize)
{
    QORButtonScene scene;
    int w = 0, h = 0;
    scene.mButton->GetDesiredSize(w, h);
    EXPECT_EQ(w, 14 + 16);
    EXPECT_EQ(h, 13 + 8);
    const SmartPtr<NotedImage> big(new NotedImage(40, 30, scene.mProbe));
    scene.mButton->SetScaleImage(false);
    scene.mButton->SetButtonState(QORButton::kNormal, big.get(), -1, nullptr, false);
    scene.mButton->GetDesiredSize(w, h);
    EXPECT_EQ(w, 40 + 16);
    EXPECT_EQ(h, 30 + 8);
    // The image is 10 taller than the button, so y can be negative: 0 puts it at the top padding,
    // 4; 1 centres it, (20 - 30) / 2 = -5; 2 sets it above the bottom padding, 20 - 30 - 4 = -14.
    const struct
    {
        uint8_t align;
        const char* at;
    } cases[] = {{0, "0,4"}, {1, "0,-5"}, {2, "0,-14"}};
    for (const auto& c : cases) {
        big->mDraws.clear();
        scene.mButton->SetVertAlign(c.align);
        scene.Paint();
        // The cast makes a failure print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(big->mDraws, (std::vector<std::string>{c.at})) << int(c.align);
    }
    EXPECT_EQ(big->mResizes, 0);
}

// The fitted height replaces the 20 passed to SetSize. At width 100 the text fits on one line, 13
// + 8 = 21. At width 30 the padding leaves 14, just enough for one two-letter word, so there are
// three lines: 39 + 8 = 47.
TEST(QORButton, WrappingWithAFittedHeightGrowsWhenNarrowed)
{
    QORButtonScene scene;
    scene.mButton->SetText("ab cd ef", false);
    scene.mButton->SetWrapText(true);
    scene.mButton->SetAdjustHeightToFitText(true);
    scene.mButton->SetSize(100, 20);
    EXPECT_EQ(scene.mButton->GetHeight(), 13 + 8);
    scene.mButton->SetSize(16 + 14, 20);
    EXPECT_EQ(scene.mButton->GetHeight(), 3 * 13 + 8);
}

TEST(QORButton, CopiesAreIndependentOfTheirPrototype)
{
    QORButtonScene scene;
    scene.mButton->SetTextPadding(3, 2, 5, 1);
    scene.mButton->SetButtonState(QORButton::kPressed, nullptr, 7, nullptr, true);
    const SmartPtr<QORButton> copy(scene.mButton->Duplicate());
    EXPECT_EQ(copy->mTextPadLeft, 3);
    EXPECT_EQ(copy->mTextPadBottom, 1);
    EXPECT_TRUE(copy->HasButtonFlags(kButtonInvalidateOnMouseOver));
    // The stretched image is the copy's own: painting it at another size leaves the source's.
    const QORButton::ButtonState* state = copy->GetState(QORButton::kNormal, false);
    ASSERT_NE(state->mImage.get(), nullptr);
    EXPECT_NE(state->mImage.get(), scene.mImage.get());
    // Noted before the copy paints, so that a resize reaching the source's image would show as a
    // difference.
    const int resizes = scene.mImage->mResizes;
    const int width = scene.mImage->GetWidth();
    copy->SetSize(90, 30);
    PaintRecorder g;
    copy->Paint(g);
    EXPECT_EQ(scene.mImage->mResizes, resizes);
    EXPECT_EQ(scene.mImage->GetWidth(), width);
    EXPECT_EQ(state->mImage->GetWidth(), 90);
    // Its text layout is its own, in the same font, with no text until SetText.
    ASSERT_NE(state->mText.get(), nullptr);
    EXPECT_NE(state->mText.get(), scene.mButton->GetState(QORButton::kNormal, false)->mText.get());
    EXPECT_EQ(state->mText->mFont.get(), scene.mFont.get());
    EXPECT_EQ(copy->GetText(), GUIString());
    copy->SetText("xyz", false);
    EXPECT_EQ(scene.mButton->GetText(), GUIString("ab"));
    EXPECT_EQ(copy->GetState(QORButton::kPressed, true)->mColor, 7);
    // Unscaled images are shared.
    scene.mButton->SetScaleImage(false);
    // Scaling must be off before duplicating, because the source's setting at that moment decides
    // whether images are copied or shared.
    const SmartPtr<QORButton> unscaled(scene.mButton->Duplicate());
    EXPECT_EQ(unscaled->GetState(QORButton::kNormal, false)->mImage.get(), scene.mImage.get());
}

TEST(QORButton, SetTextColourReachesOnlyTheNormalAndDefaultStatesOfAStretchedButton)
{
    const SmartPtr<QORButton> b(new QORButton());
    b->SetTextColor(3);
    for (int state = 0; state < QORButton::kStates; ++state) {
        // A new button stretches its images, and in that mode the other states keep -1, no colour
        // of their own.
        const bool takes = state == QORButton::kNormal || state == QORButton::kDefault;
        EXPECT_EQ(b->GetState(state, false)->mColor, takes ? 3 : -1) << state;
        EXPECT_EQ(b->GetState(state, true)->mColor, takes ? 3 : -1) << state;
    }
    b->SetScaleImage(false);
    b->SetTextColor(9);
    for (int state = 0; state < QORButton::kStates; ++state)
        EXPECT_EQ(b->GetState(state, true)->mColor, 9) << state;
}

TEST(QORHeaderButton, DrawsTheSortArrowTenPixelsRightOfItsTextMovedWhenPressed)
{
    const SmartPtr<NotingFont> font(new NotingFont());
    const SmartPtr<MultiListHeader> header(new MultiListHeader(nullptr));
    const SmartPtr<QORHeaderButton> b(new QORHeaderButton());
    EXPECT_FALSE(b->HasComponentFlags(kComponentWantFocus));
    b->SetButtonState(QORButton::kNormal, nullptr, kSystemColorBase + kColorButtonText, font.get(),
                      false);
    b->SetText("ab", false);
    // The button is given no sort direction itself: the arrow follows from its being the header's
    // column 0 item and from the header's sort column.
    header->SetColumnItem(0, b.get());
    header->SetSortColumn(0, kListSortAscending);
    b->SetSize(80, 20);
    // No recorder is hooked to the font in this test, so the caption is missing from the calls and
    // the arrow's lines are all that remains after the fills.
    PaintRecorder g;
    b->Paint(g);
    // x = 14 + 4 + 10 = 28, y = 10.
    EXPECT_EQ(Without(g.mCalls, "F "), (Calls{"B line 28,8,28,8", "B line 27,9,29,9",
                                              "B line 26,10,30,10", "B line 25,11,31,11"}));
    header->SetSortColumn(0, kListSortDescending);
    // Pressed, the centre moves from 28,10 to 29,11. Descending turns the arrow over, so its rows
    // shrink from 7 pixels to 1 over y = 9 .. 12.
    b->ButtonDown();
    PaintRecorder pressed;
    b->Paint(pressed);
    EXPECT_EQ(Without(pressed.mCalls, "F "), (Calls{"B line 26,9,32,9", "B line 27,10,31,10",
                                                    "B line 28,11,30,11", "B line 29,12,29,12"}));
    const SmartPtr<QORHeaderButton> copy(b->Duplicate());
    EXPECT_EQ(copy->GetHorzAlign(), kAlignLeft);
    EXPECT_EQ(copy->mTextPadLeft, 4);
}

TEST(QORButton, EachOfTheTenStatesPaintsItsCellOfAButtonSheet)
{
    const SmartPtr<NativeImage> sheet = FixtureNative("skin-button-states.png");
    ASSERT_NE(sheet, nullptr);
    const int cw = VHGUIFixtures::kButtonCellWidth;
    const int ch = VHGUIFixtures::kButtonCellHeight;
    // The cell index serves both as position on the sheet and as state * 2 + checked, so the two
    // counts must agree; cell 3, for instance, is checked pressed.
    ASSERT_EQ(VHGUIFixtures::kButtonStates, QORButton::kStates * 2);
    SmartPtr<Image> cells[QORButton::kStates * 2];
    for (int i = 0; i < QORButton::kStates * 2; ++i)
        cells[i] = new ImagePiece(sheet.get(), i * cw, 0, cw, ch);
    // Builds a button with all ten cells, brings it into one state by the calls a user's actions
    // would lead to, and returns the centre pixel of what it paints.
    const auto paintedColour = [&](const int state, const bool checked) {
        const SmartPtr<QORButton> b(new QORButton());
        // No scaling, top alignment and zero padding put the cell at 0,0 in its own size, so the
        // centre pixel of the target is the centre of the cell.
        b->SetScaleImage(false);
        b->SetVertAlign(0);
        b->SetTextPadding(0, 0, 0, 0);
        for (int i = 0; i < QORButton::kStates * 2; ++i)
            b->SetButtonState(i / 2, cells[i].get(), -1, nullptr, (i % 2) != 0);
        b->SetSize(cw, ch);
        b->SetCheck(checked, false);
        if (state == QORButton::kPressed)
            b->ButtonDown();
        if (state == QORButton::kDisabled)
            b->SetEnabled(false);
        if (state == QORButton::kOver)
            b->MouseEnter(1, 1);
        if (state == QORButton::kDefault)
            Button::SetDefaultButton(b.get());
        ArtTarget target(cw, ch);
        b->Paint(target.G());
        if (state == QORButton::kDefault)
            Button::UnSetDefaultButton(b.get());
        return target.mImage->GetSurface()->GetPixel(cw / 2, ch / 2);
    };
    std::vector<unsigned int> seen;
    for (int i = 0; i < QORButton::kStates * 2; ++i) {
        SCOPED_TRACE(i);
        // The expected colour is read from a cell drawn straight onto the same kind of target, so
        // any colour conversion there affects both sides alike.
        ArtTarget direct(cw, ch);
        direct.G().DrawImage(cells[i].get(), 0, 0);
        const unsigned int expected = direct.mImage->GetSurface()->GetPixel(cw / 2, ch / 2);
        EXPECT_EQ(paintedColour(i / 2, (i % 2) != 0), expected);
        // All cells must differ in colour; with two alike, a button that picked the wrong one
        // could still pass.
        for (const unsigned int other : seen)
            EXPECT_NE(other, expected);
        seen.push_back(expected);
    }
}

} // namespace
} // namespace QORAPI
