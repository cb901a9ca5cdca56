/*
 * Tests a scrolling area alone, with scrollbars and with arrow buttons. The area owns the offset
 * and clamps it to its content; a scroller around it reads that state to set its bars or arrows
 * and turns their events back into new offsets. The scene structs build each arrangement with
 * fixed sizes, so the expected numbers can be worked out from content size minus view size.
 * Changes made through the wheel, a bar or an arrow mark the area as scrolled by the user, while
 * setting the area's offset directly does not.
 */
#include "ScrollArea.h"

#include "Button.h"
#include "ControlScene.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

// An area that counts its re-flows.
class CountingArea : public ScrollArea
{
public:
    // Replaces the base handler with a count, so a test can tell whether a setter caused a
    // re-flow.
    void ScrollSizeChanged() override { ++mReflows; }
    int mReflows = 0;
};

// A bar needs its two arrows and thumb supplied from outside. Callers that pass the result's raw
// pointer on rely on the receiver taking its own reference before the statement ends.
SmartPtr<Scrollbar> MakeBar(const bool vertical)
{
    SmartPtr<Scrollbar> bar(new Scrollbar(vertical));
    bar->mUpArrow = new Button();
    bar->mDownArrow = new Button();
    bar->mThumb = new Component();
    return bar;
}

// A scroller that gives each shown bar a 16-pixel strip at the right or bottom edge and the area
// the rest, as the looks' scroll containers do; it counts the notifications.
class StripScroller : public ScrollbarScroller
{
public:
    void Virtual08() override
    {
        // The base runs first, since it may change which bars are visible and the strips below
        // depend on that.
        ScrollbarScroller::Virtual08();
        // The area and the bars are attached one at a time, so there is no layout until all three
        // are there.
        if (!mScrollArea || !mVertScrollbar || !mHorzScrollbar)
            return;
        // In a 100 x 100 scroller with just the vertical bar shown, right is 16 and bottom 0: the
        // bar is 16 x 100 at x = 84 and the area is 84 x 100.
        const int right = mVertScrollbar->IsVisible() ? 16 : 0;
        const int bottom = mHorzScrollbar->IsVisible() ? 16 : 0;
        mVertScrollbar->SetPosSize(GetWidth() - 16, 0, 16, GetHeight() - bottom);
        mHorzScrollbar->SetPosSize(0, GetHeight() - 16, GetWidth() - right, 16);
        mScrollArea->SetPosSize(0, 0, GetWidth() - right, GetHeight() - bottom);
    }
    // Counts each notification and passes it on, so the bars still follow.
    void NotifyScrollChange(const bool userScrolled) override
    {
        ++mNotifications;
        ScrollbarScroller::NotifyScrollChange(userScrolled);
    }
    int mNotifications = 0;
};

// An area 40 high (and 200 wide) at (10, 10) in a window, without a scroller.
struct AreaScene : ControlScene
{
    AreaScene()
    {
        mArea = new CountingArea();
        mWindow->AddComponent(mArea.get());
        mArea->SetPosSize(10, 10, 200, 40);
        Deliver();
    }
    SmartPtr<CountingArea> mArea;
};

// The largest offset is content plus extra height minus the 40 of the view, and never below 0: 100
// - 40 = 60, with 20 extra 80, and for content of 30 it is 0.
TEST(ScrollArea, OffsetsAreClampedToTheContentAndTheExtraHeight)
{
    struct Case
    {
        const char* mName;
        int mContentHeight;
        int mExtra;
        int mAsked;
        int mOffset;
        bool mOnBottom;
    };
    // Content that fits does not count as being on the bottom, as the last case shows.
    const Case cases[] = {
        {"past the end", 100, 0, 500, 60, true},
        {"before the start", 100, 0, -5, 0, false},
        {"inside", 100, 0, 30, 30, false},
        {"past the end with extra height", 100, 20, 500, 80, true},
        {"content smaller than the window", 30, 0, 25, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        AreaScene scene;
        // The extra height and the content size come before the offset, because the offset is
        // clamped against them when it is set.
        scene.mArea->SetExtraScrollHeight(c.mExtra);
        scene.mArea->SetScrollDimension(150, c.mContentHeight);
        scene.mArea->SetVertOffset(c.mAsked);
        EXPECT_EQ(scene.mArea->mVertOffset, c.mOffset);
        EXPECT_EQ(scene.mArea->OnBottom(), c.mOnBottom);
        EXPECT_EQ(scene.mArea->mHorzOffset, 0) << "content narrower than the window";
        // The content moves up by the offset while the view stays. The extra height adds scroll
        // range but does not make the viewport taller.
        EXPECT_EQ(scene.mArea->mViewport->GetRect(),
                  QORRectangle(0, -c.mOffset, 150, c.mContentHeight));
        EXPECT_FALSE(scene.mArea->mUserScrolled);
    }
}

TEST(ScrollArea, AResizedAreaOnTheBottomKeepsShowingTheEnd)
{
    AreaScene scene;
    scene.mArea->SetScrollDimension(150, 100);
    // Clamped to 60, the bottom of a view 40 high. Shrinking the view to 30 moves the bottom to
    // 70, and the offset goes with it.
    scene.mArea->SetVertOffset(100);
    scene.mArea->SetSize(200, 30);
    EXPECT_EQ(scene.mArea->mVertOffset, 70);
    scene.mArea->SetVertOffset(10);
    // At 50 high the limit is 50, so 10 still fits; at 95 high the limit is 5 and the offset has
    // to give way.
    scene.mArea->SetSize(200, 50);
    EXPECT_EQ(scene.mArea->mVertOffset, 10) << "not on the bottom: the offset stays";
    scene.mArea->SetSize(200, 95);
    EXPECT_EQ(scene.mArea->mVertOffset, 5) << "clamped";
}

TEST(ScrollArea, TheWheelOverTheAreaScrollsAndMarksTheUserScrolled)
{
    struct Case
    {
        int mFrom;
        int mAmount;
        int mTo;
    };
    // A positive amount scrolls towards the start: 500 - 120 = 380, and 50 - 120 stops at 0. Going
    // down, 900 + 240 stops at 1000 - 40 = 960.
    for (const Case& c : {Case{500, 120, 380}, Case{50, 120, 0}, Case{900, -240, 960}}) {
        SCOPED_TRACE(c.mFrom);
        AreaScene scene;
        scene.mArea->SetScrollDimension(150, 1000);
        scene.mArea->SetVertOffset(c.mFrom);
        // Moves the pointer over the area before the wheel is turned.
        scene.Mouse(kInputMouseMove, 20, 20);
        scene.Mouse(kInputMouseWheel, 20, 20, c.mAmount);
        EXPECT_EQ(scene.mArea->mVertOffset, c.mTo);
        EXPECT_TRUE(scene.mArea->mUserScrolled);
    }
}

TEST(ScrollArea, UnchangedBorderPaddingDoesNotReflow)
{
    AreaScene scene;
    const int before = scene.mArea->mReflows;
    scene.mArea->SetBorderPadding(0, 0, 0, 0);
    EXPECT_EQ(scene.mArea->mReflows, before);
    scene.mArea->SetBorderPadding(2, 3, 4, 5);
    EXPECT_EQ(scene.mArea->mReflows, before + 1);
    // The paddings are left, top, right and bottom: 200 - 2 - 4 = 194 wide and 40 - 3 - 5 = 32
    // high.
    EXPECT_EQ(scene.mArea->mViewRect, QORRectangle(2, 3, 194, 32));
    int x = 10;
    int y = 10;
    scene.mArea->SetScrollDimension(400, 400);
    scene.mArea->SetOffsets(20, 30);
    scene.mArea->ScrollTranslate(x, y);
    // Translating adds the offset and takes off the padding: 10 + 20 - 2 = 28 and 10 + 30 - 3 =
    // 37. Untranslating reverses both.
    EXPECT_EQ(x, 28);
    EXPECT_EQ(y, 37);
    scene.mArea->ScrollUntranslate(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    // The view shows content from (20, 30) to (214, 62). The first rectangle is only partly
    // inside, which is enough; the second ends above and left of it.
    EXPECT_TRUE(scene.mArea->IsRectVisible(QORRectangle(200, 50, 20, 20)));
    EXPECT_FALSE(scene.mArea->IsRectVisible(QORRectangle(0, 0, 20, 20)));
}

// Each side is capped by itself: 500 becomes 300 and 120 stays. The area's present size of 200 x
// 40 plays no part.
TEST(ScrollArea, TheDesiredSizeIsTheContentCappedAt300)
{
    AreaScene scene;
    scene.mArea->SetScrollDimension(500, 120);
    int w = 0;
    int h = 0;
    scene.mArea->GetDesiredSize(w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 120);
}

// A 100 x 100 strip scroller at (0, 0) with both bars, its area holding content.
struct ScrollerScene : ControlScene
{
    // The parts and conditions are set before the size, so the first real layout already knows
    // which bars it may show.
    ScrollerScene(const ScrollbarCondition horz, const ScrollbarCondition vert)
    {
        mScroller = new StripScroller();
        mArea = new CountingArea();
        mScroller->SetScrollArea(mArea.get());
        mScroller->SetScrollbar(MakeBar(true).get());
        mScroller->SetScrollbar(MakeBar(false).get());
        mScroller->mHorzCondition = horz;
        mScroller->mVertCondition = vert;
        mWindow->AddComponent(mScroller.get());
        mScroller->SetPosSize(0, 0, 100, 100);
        Deliver();
    }
    bool VertShown() const { return mScroller->mVertScrollbar->IsVisible(); }
    bool HorzShown() const { return mScroller->mHorzScrollbar->IsVisible(); }

    SmartPtr<StripScroller> mScroller;
    SmartPtr<CountingArea> mArea;
};

TEST(ScrollbarScroller, ConditionsShowTheBarsTheContentNeedsWithoutFlipping)
{
    struct Case
    {
        const char* mName;
        ScrollbarCondition mHorz;
        ScrollbarCondition mVert;
        int mWidth;
        int mHeight;
        bool mHorzShown;
        bool mVertShown;
    };
    // One bar can force the other. Content of 90 x 200 needs the vertical bar, which leaves 84 of
    // width, less than 90, so the horizontal one appears as well. Enable and disable ignore the
    // content.
    const Case cases[] = {
        {"both fit", kScrollbarConditional, kScrollbarConditional, 90, 90, false, false},
        {"only taller", kScrollbarConditional, kScrollbarConditional, 50, 200, false, true},
        {"taller, and then too wide beside the bar", kScrollbarConditional, kScrollbarConditional,
         90, 200, true, true},
        {"wider, and then too tall above the bar", kScrollbarConditional, kScrollbarConditional,
         200, 90, true, true},
        {"always and never", kScrollbarEnable, kScrollbarDisable, 10, 500, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ScrollerScene scene(c.mHorz, c.mVert);
        scene.mArea->SetScrollDimension(c.mWidth, c.mHeight);
        EXPECT_EQ(scene.HorzShown(), c.mHorzShown);
        EXPECT_EQ(scene.VertShown(), c.mVertShown);
        // Adjusts the bars again with the area already narrowed by them; deciding from that
        // smaller size must not switch a bar on or off.
        scene.mArea->SetVertOffset(5);
        EXPECT_EQ(scene.HorzShown(), c.mHorzShown) << "a later adjustment keeps them";
        EXPECT_EQ(scene.VertShown(), c.mVertShown);
        // A shown bar takes 16 of the 100, which leaves 84.
        EXPECT_EQ(scene.mArea->GetWidth(), c.mVertShown ? 84 : 100);
        EXPECT_EQ(scene.mArea->GetHeight(), c.mHorzShown ? 84 : 100);
    }
}

TEST(ScrollbarScroller, TheBarsFollowTheAreaAndMoveIt)
{
    ScrollerScene scene(kScrollbarEnable, kScrollbarEnable);
    scene.mArea->SetScrollDimension(50, 30);
    // The enable condition keeps the bar visible, so content of 30 in a view of 84 can only
    // disable it.
    EXPECT_FALSE(scene.mScroller->mVertScrollbar->IsEnabled()) << "nothing to scroll";
    scene.mArea->SetScrollDimension(50, 1000);
    Scrollbar& bar = *scene.mScroller->mVertScrollbar;
    EXPECT_TRUE(bar.IsEnabled());
    EXPECT_EQ(bar.mTotalSize, 1000);
    // One page is the height of the view, 100 less the horizontal bar's 16.
    EXPECT_EQ(bar.mPageSize, 84);
    scene.mArea->SetVertOffset(200);
    EXPECT_EQ(bar.mPosition, 200);
    // The down arrow sits at the bar's bottom, just above the horizontal bar.
    scene.Click(92, 76);
    scene.Deliver();
    // One press of the arrow adds 10 to the offset of 200.
    EXPECT_EQ(scene.mArea->mVertOffset, 210);
    EXPECT_TRUE(scene.mArea->mUserScrolled);
    // The scroller handles the bar's events itself, so none of them reaches the window's listener.
    EXPECT_TRUE(scene.mListener->mTypes.empty());
}

TEST(ScrollbarScroller, SettingTheCurrentOffsetDoesNothing)
{
    ScrollerScene scene(kScrollbarEnable, kScrollbarEnable);
    scene.mArea->SetScrollDimension(50, 1000);
    scene.mArea->SetVertOffset(100);
    const int before = scene.mScroller->mNotifications;
    // The area is already at 100, so this neither notifies nor marks the user as having scrolled.
    scene.mScroller->SetVertOffset(100);
    EXPECT_EQ(scene.mScroller->mNotifications, before);
    EXPECT_FALSE(scene.mArea->mUserScrolled);
    // Unlike a set on the area, a real change made through the scroller counts as the user's.
    scene.mScroller->SetVertOffset(120);
    EXPECT_EQ(scene.mScroller->mNotifications, before + 1);
    EXPECT_TRUE(scene.mArea->mUserScrolled);
}

TEST(ScrollbarScroller, ConditionWordsOfLayoutFiles)
{
    ScrollbarCondition c = kScrollbarEnable;
    EXPECT_TRUE(ScrollbarConditionFromName("CONDITIONAL", c));
    EXPECT_EQ(c, kScrollbarConditional);
    EXPECT_TRUE(ScrollbarConditionFromName("DISABLE", c));
    EXPECT_EQ(c, kScrollbarDisable);
    // Words are matched with their case, and one that isn't known leaves the value as it was.
    EXPECT_FALSE(ScrollbarConditionFromName("conditional", c));
    EXPECT_EQ(c, kScrollbarDisable);
}

// An area 100 x 80 over two arrow buttons, up at (0, 80) and down at (50, 80), each 50 x 20, in
// a 100 x 100 button scroller that the area made itself; the down button repeats while held.
struct ButtonScrollerScene : ControlScene
{
    ButtonScrollerScene()
    {
        mArea = new CountingArea();
        mUp = new Button();
        mDown = new Button();
        mDown->SetButtonFlags(kButtonRepeatFire, true);
        // The first arrow given to an area without a scroller makes the area create one; the
        // second joins the same scroller.
        mArea->SetScrollButton(mUp.get(), kDirectionUp);
        mArea->SetScrollButton(mDown.get(), kDirectionDown);
        // Has to come after the arrows are set, because before that there is no scroller to fetch.
        // The cast gives null for any other kind, which the first test checks.
        mScroller = dynamic_cast<ButtonScroller*>(mArea->mScroller);
        mWindow->AddComponent(mScroller.get());
        mScroller->SetPosSize(0, 0, 100, 100);
        mArea->SetPosSize(0, 0, 100, 80);
        mUp->SetPosSize(0, 80, 50, 20);
        mDown->SetPosSize(50, 80, 50, 20);
        // Content of 200 over a view of 80 leaves 120 to scroll, at 10 for each press.
        mArea->SetScrollDimension(100, 200);
        Deliver();
    }

    SmartPtr<CountingArea> mArea;
    SmartPtr<Button> mUp;
    SmartPtr<Button> mDown;
    SmartPtr<ButtonScroller> mScroller;
};

TEST(ButtonScroller, TheAreaMakesOneScrollerThatHoldsItAndItsButtons)
{
    ButtonScrollerScene scene;
    ASSERT_TRUE(scene.mScroller);
    EXPECT_EQ(scene.mScroller->GetScrollArea(), scene.mArea.get());
    EXPECT_EQ(scene.mScroller->GetButton(kDirectionUp), scene.mUp.get());
    EXPECT_EQ(scene.mScroller->GetButton(kDirectionDown), scene.mDown.get());
    // A direction that was never given an arrow answers null.
    EXPECT_EQ(scene.mScroller->GetButton(kDirectionLeft), nullptr);
    EXPECT_EQ(scene.mArea->GetParent(), scene.mScroller.get());
    EXPECT_EQ(scene.mUp->GetParent(), scene.mScroller.get());
    EXPECT_EQ(scene.mDown->GetParent(), scene.mScroller.get());
}

// From the top, three presses of down reach 30 and one of up goes back to 20. The up arrow becomes
// enabled as soon as there is something above.
TEST(ButtonScroller, ArrowsStepTheAreaAndAreEnabledOnlyWhileItCanMove)
{
    ButtonScrollerScene scene;
    EXPECT_FALSE(scene.mUp->IsEnabled()) << "at the top";
    EXPECT_TRUE(scene.mDown->IsEnabled());
    scene.Click(10, 90);
    EXPECT_EQ(scene.mArea->mVertOffset, 0) << "a disabled arrow does nothing";
    for (int i = 0; i < 3; ++i)
        scene.Click(60, 90);
    EXPECT_EQ(scene.mArea->mVertOffset, 30);
    EXPECT_TRUE(scene.mArea->mUserScrolled);
    EXPECT_TRUE(scene.mUp->IsEnabled());
    scene.Click(10, 90);
    EXPECT_EQ(scene.mArea->mVertOffset, 20);
    EXPECT_TRUE(scene.mListener->mTypes.empty()) << "the scroller takes the arrows' events";
}

TEST(ButtonScroller, AHeldRepeatingArrowScrollsToTheEndAndStops)
{
    ButtonScrollerScene scene;
    scene.Mouse(kInputMouseMove, 60, 90);
    scene.Mouse(kInputMouseDown, 60, 90, 0);
    // Lets time pass with the button held, long enough for the twelve steps of 10 that reach the
    // end.
    scene.Run(5000);
    EXPECT_EQ(scene.mArea->mVertOffset, 120) << "clamped at the content's end";
    EXPECT_FALSE(scene.mDown->IsEnabled());
    scene.Mouse(kInputMouseUp, 60, 90, 0);
    scene.Deliver();
    // The release must not add a step after the last repeat.
    EXPECT_EQ(scene.mArea->mVertOffset, 120);
}

// A 100 x 80 area in a 120 x 100 button scroller with all four arrows, over content of the given
// size; the arrows' visibility as letters L, R, U, D ('.' for a hidden one).
struct FourArrowScene : ControlScene
{
    FourArrowScene(const int contentWidth, const int contentHeight)
    {
        mArea = new CountingArea();
        // Relies on the directions being numbered 0 to 3 in the order left, right, up, down: the
        // same number indexes the arrow array here and the letters "LRUD" below.
        for (int d = kDirectionLeft; d <= kDirectionDown; ++d) {
            mArrows[d] = new Button();
            mArea->SetScrollButton(mArrows[d].get(), static_cast<Direction>(d));
        }
        mScroller = dynamic_cast<ButtonScroller*>(mArea->mScroller);
        mWindow->AddComponent(mScroller.get());
        mScroller->SetPosSize(0, 0, 120, 100);
        mArea->SetPosSize(0, 0, 100, 80);
        mArea->SetScrollDimension(contentWidth, contentHeight);
        Deliver();
    }
    // For example "..UD" means that the two vertical arrows are visible and the horizontal ones
    // hidden.
    std::string Shown() const
    {
        std::string s;
        for (int d = kDirectionLeft; d <= kDirectionDown; ++d)
            s += mArrows[d]->IsVisible() ? "LRUD"[d] : '.';
        return s;
    }
    // The same letters for enabled arrows; a hidden arrow can be enabled and a shown one disabled,
    // so the two are checked apart.
    std::string Enabled() const
    {
        std::string s;
        for (int d = kDirectionLeft; d <= kDirectionDown; ++d)
            s += mArrows[d]->IsEnabled() ? "LRUD"[d] : '.';
        return s;
    }

    SmartPtr<CountingArea> mArea;
    SmartPtr<Button> mArrows[4];
    SmartPtr<ButtonScroller> mScroller;
};

TEST(ButtonScroller, EachAxisShowsItsArrowsByItsCondition)
{
    struct Case
    {
        const char* mName;
        int mContentWidth;
        int mContentHeight;
        ScrollButtonCondition mHorizontal;
        ScrollButtonCondition mVertical;
        const char* mEnabled;
        const char* mShown;
    };
    // Conditional shows both arrows of an axis once its content overflows, partial just the ones
    // that can still move, and enable and disable ignore the content. At the top left of 100 x 200
    // content only down can move, so partial gives "...D" and conditional "..UD".
    const Case cases[] = {
        {"fits, conditional", 100, 80, kScrollButtonConditional, kScrollButtonConditional, "....",
         "...."},
        {"fits, enabled", 100, 80, kScrollButtonEnable, kScrollButtonEnable, "....", "LRUD"},
        {"fits, partial", 100, 80, kScrollButtonPartialConditional, kScrollButtonPartialConditional,
         "....", "...."},
        {"taller, conditional", 100, 200, kScrollButtonConditional, kScrollButtonConditional,
         "...D", "..UD"},
        {"taller, partial", 100, 200, kScrollButtonDisable, kScrollButtonPartialConditional, "...D",
         "...D"},
        {"wider, partial and disabled", 300, 80, kScrollButtonPartialConditional,
         kScrollButtonDisable, ".R..", ".R.."},
        {"an unknown condition leaves them", 300, 200, static_cast<ScrollButtonCondition>(7),
         static_cast<ScrollButtonCondition>(-1), ".R.D", "LRUD"},
    };
    for (const Case& k : cases) {
        FourArrowScene scene(k.mContentWidth, k.mContentHeight);
        scene.mScroller->SetScrollButtonConditions(k.mHorizontal, k.mVertical);
        // Whether an arrow is enabled depends on the room left to scroll, not on the condition.
        EXPECT_EQ(scene.Enabled(), k.mEnabled) << k.mName;
        EXPECT_EQ(scene.Shown(), k.mShown) << k.mName;
    }
}

TEST(ButtonScroller, PartialArrowsFollowTheScrollPosition)
{
    FourArrowScene scene(100, 200);
    scene.mScroller->SetScrollButtonConditions(kScrollButtonDisable,
                                               kScrollButtonPartialConditional);
    ASSERT_EQ(scene.Shown(), "...D");
    // Three presses of down with the default step of 10.
    for (int i = 0; i < 3; ++i) {
        // The press is handed straight to the scroller, so this test needs no mouse input or hit
        // testing.
        const SmartPtr<ComponentEvent> press(
            new ComponentEvent(scene.mArrows[kDirectionDown].get(), ComponentEvent_ButtonPressed));
        scene.mScroller->HandleComponentEvent(press.get());
    }
    EXPECT_EQ(scene.mArea->mVertOffset, 30);
    // At 30 of 120 there is room both ways, so the up arrow has joined the down arrow.
    EXPECT_EQ(scene.Shown(), "..UD");
    // Moving the area directly must update the arrows too. At the limit of 120 nothing is left
    // below, so down disappears.
    scene.mArea->SetVertOffset(1000);
    EXPECT_EQ(scene.mArea->mVertOffset, 120);
    EXPECT_EQ(scene.Shown(), "..U.");
    // A direction outside the four changes no slot.
    const SmartPtr<Button> stray(new Button());
    // 4 is one past the last slot, so it must be ignored rather than stored; the loop checks that
    // the four arrows are untouched.
    scene.mScroller->SetButton(stray.get(), static_cast<Direction>(4));
    for (int d = kDirectionLeft; d <= kDirectionDown; ++d)
        EXPECT_EQ(scene.mScroller->GetButton(static_cast<Direction>(d)), scene.mArrows[d].get());
}

TEST(ButtonScroller, ConditionWordsOfLayoutFiles)
{
    ScrollButtonCondition c = kScrollButtonEnable;
    EXPECT_TRUE(ScrollButtonConditionFromName("PARTIALCONDITIONAL", c));
    EXPECT_EQ(c, kScrollButtonPartialConditional);
    EXPECT_TRUE(ScrollButtonConditionFromName("DISABLE", c));
    EXPECT_EQ(c, kScrollButtonDisable);
    // Part of a word isn't accepted, and the value from the last good call stays.
    EXPECT_FALSE(ScrollButtonConditionFromName("partial", c));
    EXPECT_EQ(c, kScrollButtonDisable);
}

TEST(ButtonScroller, DirectionWordsOfLayoutFiles)
{
    // Starts at a value that neither of the accepted words gives, so each success has to show as a
    // change.
    Direction d = kDirectionLeft;
    EXPECT_TRUE(DirectionFromName("Down", d));
    EXPECT_EQ(d, kDirectionDown);
    EXPECT_TRUE(DirectionFromName("Right", d));
    EXPECT_EQ(d, kDirectionRight);
    EXPECT_FALSE(DirectionFromName("Sideways", d));
}

} // namespace
} // namespace QORAPI
