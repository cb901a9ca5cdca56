/*
 * Checks how a splitter places its quadrants and bars, limits a dragged split, rescales it on a
 * resize and maximizes a side or a corner. The scene puts the control into a window, adds
 * quadrants and bars, and sets the size last. The tests then drag, click or call the splitter and
 * read back its split fields and its children's positions. Mouse input is in window coordinates,
 * which are the splitter's own plus 10.
 */
#include "Splitter.h"

#include "ControlScene.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

using Q = Splitter::QuadrantPosition;

std::string Span(const Component* c)
{
    return std::to_string(c->GetX()) + "," + std::to_string(c->GetY()) + " " +
           std::to_string(c->GetWidth()) + "x" + std::to_string(c->GetHeight());
}

// A splitter at (10, 10) in the scene's window with a vertical bar 6 wide ("LeftRight") and,
// with four, a horizontal bar 4 high ("UpDown"); the top-left quadrant holds a maximize button
// at its (0, 0), 10 by 10.
struct SplitterScene : ControlScene
{
    explicit SplitterScene(const bool four, const int width = 400, const int height = 300)
    {
        mSplitter = new Splitter();
        mWindow->AddComponent(mSplitter.get());
        if (four) {
            // This one has to be a Container, because the maximize button becomes its child below
            // through an unchecked cast.
            mQuads[0] = new Container();
            mQuads[1] = new Component();
            mQuads[2] = new Component();
            mQuads[3] = new Component();
            const Q at[] = {Splitter::kTopLeft, Splitter::kTopRight, Splitter::kBottomLeft,
                            Splitter::kBottomRight};
            for (int i = 0; i < 4; ++i)
                mSplitter->AddQuadrant(mQuads[i].get(), at[i]);
            mMax = new Button();
            static_cast<Container*>(mQuads[0].get())->AddChild(mMax.get());
            mMax->SetPosSize(0, 0, 10, 10);
            mSplitter->RegisterMaxButton(mMax.get(), Splitter::kTopLeft);
        } else {
            mQuads[0] = new Component();
            mQuads[1] = new Component();
            mSplitter->AddQuadrant(mQuads[0].get(), Splitter::kLeft);
            mSplitter->AddQuadrant(mQuads[1].get(), Splitter::kRight);
        }
        mVBar = new Component();
        mVBar->SetSize(6, 6);
        mSplitter->AddSplitter(mVBar.get(), Splitter::kLeftRight);
        if (four) {
            mHBar = new Component();
            mHBar->SetSize(4, 4);
            mSplitter->AddSplitter(mHBar.get(), Splitter::kUpDown);
        }
        // Sizing comes after the quadrants and bars are added, so this one call has all of them to
        // place.
        mSplitter->SetPosSize(10, 10, width, height);
        Deliver();
    }
    // Drags the vertical bar by its middle to split x (splitter coordinates).
    void DragTo(const int x)
    {
        const int y = 10 + mSplitter->GetHeight() / 2;
        // Grabbing the bar at its middle makes the drop point equal the split. With the bar at 197
        // the press lands on 10 + 197 + 3 = 210, and a drag to 300 releases at 310.
        const int from = 10 + mVBar->GetX() + mVBar->GetWidth() / 2;
        Mouse(kInputMouseMove, from, y);
        Mouse(kInputMouseDown, from, y, 0);
        Mouse(kInputMouseMove, (from + 10 + x) / 2, y);
        Mouse(kInputMouseMove, 10 + x, y);
        Mouse(kInputMouseUp, 10 + x, y, 0);
        Deliver();
    }
    // The button covers 10 to 20 in the window, so 15 is its middle. Its quadrant keeps its
    // top-left corner when maximized, so the same click also restores.
    void PressMax() { Click(15, 15); }

    SmartPtr<Splitter> mSplitter;
    // In the two-quadrant scene the last two entries, the horizontal bar and the button stay
    // empty.
    SmartPtr<Component> mQuads[4];
    SmartPtr<Component> mVBar;
    SmartPtr<Component> mHBar;
    SmartPtr<Button> mMax;
};

TEST(Splitter, TheFirstSizeSplitsInTheMiddle)
{
    SplitterScene s(false);
    EXPECT_EQ(s.mSplitter->mSplitX, 200);
    EXPECT_EQ(s.mSplitter->mBarWidth, 6);
    // The bar is centred on the split: 200 - 3 = 197. The right quadrant starts at 197 + 6 = 203
    // and gets the remaining 197 pixels.
    EXPECT_EQ(Span(s.mVBar.get()), "197,0 6x300");
    EXPECT_EQ(Span(s.mQuads[0].get()), "0,0 197x300");
    EXPECT_EQ(Span(s.mQuads[1].get()), "203,0 197x300");
}

TEST(Splitter, TheSplitIsKeptAsAPercentageAndWithinItsLimits)
{
    // The first row drags to 300 of 400, which is 75%, so a width of 800 gives 600. In the second
    // the left limit raises 20 to 100, or 25%. At width 150 the left limit asks for at least 100
    // and the right one for at most 150 - 100 = 50, and the result is 50.
    struct Case
    {
        int minLeft;
        int minRight;
        int dragTo;
        int split;
        int resizedTo;
        int splitAfter;
    };
    // The limits cross on the 150-wide splitter: the right one wins.
    for (const Case c : {Case{0, 0, 300, 300, 800, 600}, Case{100, 100, 20, 100, 150, 50},
                         Case{100, 100, 390, 300, 800, 600}, Case{0, 50, 100, 100, 200, 50}}) {
        SplitterScene s(false);
        // The limits must be in place before the drag, since the drag is what they cut.
        s.mSplitter->SetMinLeftRight(c.minLeft, c.minRight);
        s.DragTo(c.dragTo);
        EXPECT_EQ(s.mSplitter->mSplitX, c.split) << c.dragTo;
        EXPECT_EQ(s.mVBar->GetX(), c.split - 3);
        s.mSplitter->SetSize(c.resizedTo, 300);
        EXPECT_EQ(s.mSplitter->mSplitX, c.splitAfter) << c.dragTo;
        EXPECT_EQ(s.mQuads[1]->GetX(), c.splitAfter + 3);
    }
}

TEST(Splitter, MaximizeButtonsHideDisableAndRestoreTheEarlierSplit)
{
    SplitterScene s(true);
    EXPECT_EQ(s.mMax->GetControlId(), 100008);
    // 120 of 400 is 30%. The restore below happens at width 500 and so gives 150, while the
    // unchanged height brings back 90.
    s.mSplitter->SetSplitterPos(120, 90, true);
    s.PressMax();
    EXPECT_TRUE(s.mSplitter->mMaximized);
    EXPECT_TRUE(s.mMax->IsChecked());
    // The split goes to the bottom-right corner; the bottom-right quadrant hides and both bars,
    // sharing a side with the top-left, are disabled.
    EXPECT_EQ(s.mSplitter->mSplitX, 400 - 3);
    EXPECT_EQ(s.mSplitter->mSplitY, 300 - 2);
    const bool shown[] = {true, true, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.mQuads[i]->IsVisible(), shown[i]) << i;
    EXPECT_FALSE(s.mVBar->IsEnabled());
    EXPECT_FALSE(s.mHBar->IsEnabled());
    // The corner split leaves room for the bars: 397 - 3 = 394 across and 298 - 2 = 296 down.
    EXPECT_EQ(Span(s.mQuads[0].get()), "0,0 394x296");
    // Resizing while maximized keeps the corner.
    s.mSplitter->SetSize(500, 300);
    EXPECT_EQ(s.mSplitter->mSplitX, 500 - 3);

    s.PressMax();
    EXPECT_FALSE(s.mSplitter->mMaximized);
    EXPECT_EQ(s.mSplitter->mSplitX, 150);
    EXPECT_EQ(s.mSplitter->mSplitY, 90);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(s.mQuads[i]->IsVisible()) << i;
    EXPECT_TRUE(s.mVBar->IsEnabled());
}

TEST(Splitter, MaximizingOneSideFreesOnlyItsAxis)
{
    SplitterScene s(true);
    s.mSplitter->SetMinTopBottom(50, 50);
    s.mSplitter->MaxQuadrant(Splitter::kLeft);
    EXPECT_EQ(s.mSplitter->mSplitX, 397);
    // The vertical split stays in the middle, as just the left-right axis is taken by the
    // maximized side.
    EXPECT_EQ(s.mSplitter->mSplitY, 150);
    EXPECT_FALSE(s.mVBar->IsEnabled());
    EXPECT_TRUE(s.mHBar->IsEnabled());
    EXPECT_FALSE(s.mQuads[1]->IsVisible());
    EXPECT_FALSE(s.mQuads[3]->IsVisible());
    // The button is registered for the top-left quadrant, so maximizing the whole left side does
    // not check it.
    EXPECT_FALSE(s.mMax->IsChecked());
    s.mSplitter->UnMaxQuadrant();
    EXPECT_EQ(s.mSplitter->mSplitX, 200);
}

TEST(Splitter, InvisibleBarsAndLayoutNames)
{
    // No window or bar component is needed here: an invisible splitter sets the bar's thickness by
    // itself, and just for its own direction.
    const SmartPtr<Splitter> splitter(new Splitter());
    splitter->AddInvisibleSplitter(Splitter::kUpDown);
    EXPECT_EQ(splitter->mBarHeight, 10);
    EXPECT_EQ(splitter->mBarWidth, 0);
    // The start value differs from the expected one, so the check shows that the lookup wrote its
    // result.
    Splitter::SplitterType t = Splitter::kLeftRight;
    EXPECT_TRUE(Splitter::SplitterTypeFromName("UpDown_Right", t));
    EXPECT_EQ(t, Splitter::kUpDownRight);
    EXPECT_FALSE(Splitter::SplitterTypeFromName("Sideways", t));
    Q q = Splitter::kLeft;
    EXPECT_TRUE(Splitter::QuadrantPositionFromName("BottomLeft", q));
    EXPECT_EQ(q, Splitter::kBottomLeft);
}

} // namespace
} // namespace QORAPI
