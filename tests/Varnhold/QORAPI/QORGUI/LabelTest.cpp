/*
 * Checks where a label puts its text, how it wraps, and how its height follows the wrapped lines.
 * Labels sit in a window on a fixed font that records each run it draws, so a position is tested
 * by painting once and reading the run. Wrapping and height react directly to setters, without a
 * paint.
 */
#include "Label.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "Graphics.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// A label in a window on the fixed font, at (0, 0) of the given size.
struct LabelScene : ControlScene
{
    LabelScene(const int width, const int height)
    {
        mFont = new FixedFont();
        mLabel = new Label();
        mWindow->AddComponent(mLabel.get());
        mLabel->SetFont(mFont.get());
        mLabel->SetPosSize(0, 0, width, height);
    }
    SmartPtr<FixedFont> mFont;
    SmartPtr<Label> mLabel;
};

TEST(Label, AJoinedLabelTakesTheNamedFontAndPaintsNoBackground)
{
    // Uses the plain scene, since LabelScene would set a font itself and hide the one that joining
    // the window brings.
    ControlScene scene;
    const SmartPtr<Label> label(new Label());
    scene.mWindow->AddComponent(label.get());
    EXPECT_NE(label->mWrappedText->mFont.get(), nullptr);
    EXPECT_EQ(label->mBackground.mColor, -1);
    EXPECT_TRUE(label->HasComponentFlags(kComponentClip));
}

TEST(Label, AlignsItsTextInsideTheMargins)
{
    struct Case
    {
        const char* mName;
        HorzAlign mHorz;
        VertAlign mVert;
        const char* mText;
        int mX;
        int mY;
    };
    // A 100 x 50 label with margins 5, 6, 7, 8 (left, top, right, bottom); "abc" is 21 x 13.
    const Case cases[] = {
        {"left top", kAlignLeft, kVertAlignTop, "abc", 5, 6},
        {"right bottom", kAlignRight, kVertAlignBottom, "abc", 5 + 67, 6 + 23},
        {"centre", kAlignCenter, kVertAlignCenter, "abc", 5 + 33, 6 + 11},
        {"right, wider than the label: starts left of the margin", kAlignRight, kVertAlignTop,
         "aaaaaaaaaaaaaaaa", 5 - 24, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        LabelScene scene(100, 50);
        Label& label = *scene.mLabel;
        label.SetMargins(5, 6, 7, 8);
        label.SetHorzAlign(c.mHorz);
        label.SetVertAlign(c.mVert);
        label.SetText(GUIString(c.mText), true);
        Graphics g;
        label.Paint(g);
        // Stops before mRuns[0] is read if nothing was drawn.
        ASSERT_EQ(scene.mFont->mRuns.size(), 1u);
        EXPECT_EQ(scene.mFont->mRuns[0].mX, c.mX);
        EXPECT_EQ(scene.mFont->mRuns[0].mY, c.mY);
    }
}

TEST(Label, AdjustingTheHeightFollowsTheWrappedLines)
{
    LabelScene scene(40, 10);
    Label& label = *scene.mLabel;
    // These margins are the 5 in the expected heights below.
    label.mTopMargin = 2;
    label.mBottomMargin = 3;
    label.SetWrap(true);
    label.SetText(GUIString("ab cd ef"), false);
    EXPECT_EQ(label.GetHeight(), 10) << "not adjusting yet";
    // Turning this on resizes the label at once. "ab cd" fits into 40 pixels but "ef" does not fit
    // behind it, hence two lines.
    label.SetAdjustHeightToFitText(true);
    EXPECT_EQ(label.GetHeight(), 5 + 2 * 13);
    label.SetText(GUIString("ab cd ef gh ij"), false);
    EXPECT_EQ(label.GetHeight(), 5 + 3 * 13);
    label.SetText(GUIString(""), false);
    EXPECT_EQ(label.GetHeight(), 5 + 13) << "an empty text keeps one line";
    int w = 0;
    int h = 0;
    label.SetText(GUIString("ab cd"), false);
    label.GetDesiredSize(w, h);
    // The desired width follows the text, not the label's current 40.
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 5 + 13);
}

TEST(Label, ALabelNarrowerThanItsMarginsWrapsAtFivePixels)
{
    LabelScene scene(20, 13);
    Label& label = *scene.mLabel;
    label.SetWrap(true);
    // 20 - 10 - 15 is negative, so the wrap width is held at its lower bound of 5.
    label.SetMargins(10, 0, 15, 0);
    EXPECT_EQ(label.mWrappedText->mMaxWidth, 5);
    label.SetSize(60, 13);
    // 60 - 25 = 35.
    EXPECT_EQ(label.mWrappedText->mMaxWidth, 35) << "a size change re-wraps";
}

TEST(Label, VertAlignWordsOfLayoutFiles)
{
    // Starts at another value than the expected one, so that a call which returned true without
    // writing would be noticed.
    VertAlign align = kVertAlignTop;
    EXPECT_TRUE(VertAlignFromName("Bottom", align));
    EXPECT_EQ(align, kVertAlignBottom);
    // An unknown word is reported by the return value.
    EXPECT_FALSE(VertAlignFromName("Middle", align));
}

} // namespace
} // namespace QORAPI
