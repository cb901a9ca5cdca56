// The status bar's fill (clamped values, a pixel at least once above the minimum, a new range
// starting again at its minimum, the border's inset copy, the centred caption), the scrolling
// label's start delay, speed cap and 1012 at the end on a driven clock, and a right-aligned label
// fitted to its text.
#include "UIStatusBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GEText.h"
#include "UITLScrolling.h"
#include "UITestControlForm.h"
#include "UITextLabel.h"

namespace {

using UIStatusBarTest = UIControlFormTest;

TEST_F(UIStatusBarTest, TheFillFollowsTheValueAndIsAtLeastOnePixel)
{
    UIStatusBar& bar = Make<UIStatusBar>(
        "s", 1, GERectangle::FromEdges(100.0f, 50.0f, 299.0f, 69.0f), &mForm, 1, 0);
    EXPECT_EQ(bar.GetType(), kUIKindStatusBar);
    EXPECT_FALSE(bar.GetTabable());
    struct Case
    {
        unsigned long minimum, maximum;
        long value;
        int64_t stored;
        float width;
    };
    const Case cases[] = {{0, 1000, 1, 1, 1.0f},      {0, 1000, 500, 500, 100.0f},
                          {0, 100, 150, 100, 200.0f}, {0, 100, -5, 0, 0.0f},
                          {10, 10, 10, 10, 0.0f},     {0, 3, 1, 1, 200.0f / 3.0f}};
    for (const Case& c : cases) {
        bar.SetRange(c.minimum, c.maximum);
        EXPECT_EQ(bar.GetCurrentValue(), static_cast<int64_t>(c.minimum));
        bar.SetCurrentRangeValue(c.value);
        EXPECT_EQ(bar.GetCurrentValue(), c.stored) << c.value;
        const GERectangle& fill = bar.GetFill().mBounds;
        EXPECT_FLOAT_EQ(fill.right - fill.left, c.width) << c.value;
    }
    // A new range starts again at its minimum.
    bar.SetRange(0, 100);
    bar.SetCurrentRangeValue(50);
    bar.SetRange(0, 100);
    EXPECT_EQ(bar.GetCurrentValue(), 0);
}

TEST_F(UIStatusBarTest, TheCopyInsetsTheFillByTheBorderAndCentresTheCaption)
{
    UIStatusBar& bar = Make<UIStatusBar>(
        "s", 1, GERectangle::FromEdges(100.0f, 50.0f, 299.0f, 89.0f), &mForm, 1, 2);
    bar.SetRange(0, 10);
    bar.SetCurrentRangeValue(10);
    bar.SetText(UWideString("Loading"), Font());
    mManager.CopyData();
    EXPECT_EQ(bar.GetCopyFill().mBounds, GERectangle::FromEdges(101.5f, 51.5f, 297.5f, 87.5f));
    ASSERT_TRUE(bar.GetShowText());
    const float w = static_cast<float>(Width(7));
    const float h = static_cast<float>(Font()->mHeight);
    EXPECT_EQ(bar.GetCopyText()->mLocation,
              GE2DPoint(102.0f + (195.0f - w) / 2.0f, 52.0f + (35.0f - h) / 2.0f));
    mRasterizer.ClearCalls();
    mManager.DrawPolygons();
    mManager.DrawTextA();
    EXPECT_EQ(mRasterizer.Last("Draw(GEText, clip)").mText, "Loading");
    bar.SetText(UWideString(), nullptr);
    mManager.CopyData();
    EXPECT_FALSE(bar.GetShowText());
}

TEST_F(UIStatusBarTest, AScrollingLabelWaitsScrollsAndFiresWhenDone)
{
    const long l = Font()->mHeight;
    ASSERT_GT(l, 0);
    // Ten lines show. Twenty lines of 10 s wait 10 x 0.5 x 500 = 2500 ms, then scroll ten lines'
    // distance in the remaining 7500 ms; twelve lines of 60 s wait 25 s and scroll their two
    // lines' distance in 4 s (two seconds a line at most); four lines never scroll.
    struct Point
    {
        unsigned long lines, duration, hold, time;
        int64_t pixels;
    };
    const float distance10 = static_cast<float>(10 * l);
    const Point points[] = {
        {4, 4000, 1000, 3000, 0},
        {20, 10000, 500, 2500, 0},
        {20, 10000, 500, 2500 + 3750, static_cast<int64_t>(std::floor(distance10 * 0.5f))},
        {20, 10000, 500, 10000, 10 * l},
        {12, 60000, 0, 25000 + 2000, static_cast<int64_t>(std::floor(2.0f * l * 0.5f))},
        {12, 60000, 0, 25000 + 4000, 2 * l},
    };
    for (const Point& p : points) {
        Clear();
        std::string text;
        for (unsigned long line = 0; line < p.lines; ++line)
            text += "x\n";
        text.pop_back();
        UITLScrolling& label = Make<UITLScrolling>(
            "t", UWideString(text.c_str()), Font(), 1,
            GERectangle::FromEdges(100.0f, 100.0f, 400.0f, 100.0f + 10.0f * l + 4.0f), &mForm, 1,
            1);
        label.ScrollText(p.duration, p.hold);
        mInput.mClock.AdvanceMilliseconds(p.time);
        label.AdvanceClock();
        EXPECT_EQ(label.GetScrolledPixels(static_cast<unsigned long>(l)), p.pixels)
            << p.lines << " lines at " << p.time;
    }
    // The end: 1012 once after duration and hold, the text left where it stopped.
    Clear();
    UITLScrolling& label = Make<UITLScrolling>(
        "t", UWideString("a\nb\nc\nd"), Font(), 1,
        GERectangle::FromEdges(100.0f, 100.0f, 400.0f, 100.0f + 10.0f * l + 4.0f), &mForm, 1, 1);
    label.ScrollText(4000, 1000);
    TakeLog();
    mInput.mClock.AdvanceMilliseconds(4999);
    mManager.CopyData();
    Pass(GE2DPoint(600.0f, 460.0f));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(label.GetScrolling());
    mInput.mClock.AdvanceMilliseconds(1);
    mManager.CopyData();
    mManager.CopyData();
    Pass(GE2DPoint(600.0f, 460.0f));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"t 1012"}));
    EXPECT_FALSE(label.GetScrolling());
    EXPECT_EQ(label.GetDrawnLineCount(), 4u);
}

TEST_F(UIStatusBarTest, ARightAlignedLabelFitsItsRectangleToItsText)
{
    UITextLabel& label =
        Make<UITextLabel>("l", UWideString("abcde"), Font(), 1,
                          GERectangle::FromEdges(100.0f, 100.0f, 300.0f, 140.0f), &mForm, 0, 1, 0);
    label.SetTextAlignment(kUITextRight);
    label.SetFitRectToText(true);
    const float w = static_cast<float>(Width(5));
    EXPECT_EQ(label.GetRectangle().left, 300.0f - w);
    EXPECT_EQ(label.GetRectangle().right, 306.0f);
    EXPECT_EQ(label.GetDesignRectangle(), GERectangle::FromEdges(100.0f, 100.0f, 300.0f, 140.0f));
    // A new text goes back to the design rectangle first.
    label.SetText(UWideString("ab"), true);
    EXPECT_EQ(label.GetRectangle().left, 300.0f - static_cast<float>(Width(2)));
}

} // namespace
