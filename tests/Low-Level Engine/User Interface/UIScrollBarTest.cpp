// Sliders and scroll bars: the track and thumb arithmetic, dragging through the form (trigger 1000
// on every move), paging on release, the scroll bar's width from the form's scale and the layout
// of its buttons and track, and its arrow buttons stepping the value.
#include "UIScrollBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIAnchor.h"
#include "UIScrollButton.h"
#include "UISlider.h"
#include "UITestControlForm.h"

namespace {

// A vertical track from y 100 to 220 (track end 221) with a 20-pixel thumb.
const GERectangle kTrack = GERectangle::FromEdges(50.0f, 100.0f, 70.0f, 220.0f);

class UIScrollBarTest : public UIControlFormTest
{
protected:
    UISlider& Slider(unsigned long minimum, unsigned long maximum)
    {
        UISlider& slider = Make<UISlider>("s", 1, kTrack, 1, &mForm, 1, 0);
        slider.SetRange(minimum, maximum);
        TakeLog();
        Pass(GE2DPoint(600.0f, 400.0f));
        return slider;
    }
};

TEST_F(UIScrollBarTest, TheThumbFollowsTheValueAlongTheTrack)
{
    UISlider& slider = Slider(0, 10);
    EXPECT_EQ(slider.GetTrackStart(), 100);
    EXPECT_EQ(slider.GetTrackEnd(), 221);
    EXPECT_EQ(slider.GetThumbLimit(), 201);
    EXPECT_FLOAT_EQ(slider.GetPixelsPerUnit(), 10.1f);
    struct Case
    {
        long value;
        uint64_t stored;
        float top;
    };
    const Case cases[] = {{5, 5, 150.0f},  {10, 10, 201.0f}, {0, 0, 100.0f},
                          {-4, 0, 100.0f}, {99, 10, 201.0f}, {3, 3, 130.0f}};
    for (const Case& c : cases) {
        slider.SetCurrentRangeValue(c.value);
        EXPECT_EQ(slider.GetCurrentValue(), c.stored) << c.value;
        EXPECT_EQ(slider.GetThumbRectangle(),
                  GERectangle::FromEdges(50.0f, c.top, 70.0f, c.top + 20.0f))
            << c.value;
    }
    EXPECT_EQ(slider.GetRangeFromLoc(GE2DPoint(0.0f, 201.0f)), 10);
    EXPECT_EQ(slider.GetRangeFromLoc(GE2DPoint(0.0f, 100.0f)), 0);
    EXPECT_EQ(slider.GetRangeFromLoc(GE2DPoint(0.0f, 150.5f)), 4);
    GE2DPoint point;
    slider.GetLocFromRange(5, point);
    EXPECT_EQ(point, GE2DPoint(50.0f, 150.0f));
}

TEST_F(UIScrollBarTest, ValueChangesFireOnlyWhenTheValueMovesAndTheRangeClampsIt)
{
    UISlider& slider = Make<UISlider>("s", 1, kTrack, 1, &mForm, 1, 0);
    slider.SetRange(0, 10);
    slider.SetRange(0, 10);
    slider.SetCurrentRangeValue(2);
    slider.SetCurrentRangeValue(2);
    // A range above the value moves the value to its minimum.
    slider.SetRange(5, 10);
    EXPECT_EQ(slider.GetCurrentValue(), 5u);
    // An empty range pins the value and makes pixels worth nothing.
    slider.SetRange(7, 7);
    EXPECT_EQ(slider.GetCurrentValue(), 7u);
    EXPECT_EQ(slider.GetPixelsPerUnit(), 0.0f);
    Pass(GE2DPoint(600.0f, 400.0f));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"s 1000", "s 1000", "s 1000"}));
}

TEST_F(UIScrollBarTest, DraggingTheThumbFiresOnEveryMoveAndReachesBothEndsExactly)
{
    UISlider& slider = Slider(0, 10);
    slider.SetCurrentRangeValue(5);
    TakeLog();
    // Take the thumb 5 pixels below its top.
    Left(true, GE2DPoint(60.0f, 155.0f));
    EXPECT_TRUE(slider.GetDragging());
    struct Move
    {
        float y;
        uint64_t value;
    };
    // A pixel is worth 10 / 101 of a unit, rounded down: the thumb's own place maps to 4.
    const Move moves[] = {{155.0f, 4}, {175.0f, 6}, {500.0f, 10}, {206.0f, 10},
                          {0.0f, 0},   {105.0f, 0}, {300.0f, 10}};
    for (const Move& m : moves) {
        Pass(GE2DPoint(300.0f, m.y));
        EXPECT_EQ(slider.GetCurrentValue(), m.value) << m.y;
    }
    Left(false, GE2DPoint(300.0f, 300.0f));
    EXPECT_FALSE(slider.GetDragging());
    // A move with the press fires too; every pass of the drag fires, changed or not; the
    // release ends the drag without paging.
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(log.size(), 1u + 7u + 1u);
    for (const std::string& entry : log)
        EXPECT_EQ(entry, "s 1000");
    EXPECT_EQ(slider.GetCurrentValue(), 10u);
}

TEST_F(UIScrollBarTest, AClickOnTheTrackPagesTowardsThePointerOnRelease)
{
    struct Case
    {
        float y;
        uint64_t value;
    };
    // Range 0 to 5, value 3 (thumb top at 100 + floor(3 x 20.2) = 160), page size 4.
    for (const Case& c : {Case{210.0f, 5}, Case{110.0f, 0}, Case{400.0f, 3}}) {
        Clear();
        UISlider& slider = Slider(0, 5);
        slider.SetPageSize(4);
        slider.SetCurrentRangeValue(3);
        Left(true, GE2DPoint(60.0f, c.y));
        EXPECT_EQ(slider.GetCurrentValue(), 3u) << c.y;
        Left(false, GE2DPoint(60.0f, c.y));
        EXPECT_EQ(slider.GetCurrentValue(), c.value) << c.y;
    }
}

TEST_F(UIScrollBarTest, TheWidthFollowsTheFormsScale)
{
    struct Case
    {
        unsigned long height;
        unsigned long width;
    };
    // The scale is the form's drawn height over its designed height of 768.
    for (const Case& c : {Case{768, 20}, Case{1152, 30}, Case{614, 16}}) {
        UIForm form(2);
        form.SetDesignedHeight(768);
        form.SetScreenSize(1024, c.height);
        EXPECT_FLOAT_EQ(UIAnchor::GetScale(&form) * 768.0f, static_cast<float>(c.height));
        EXPECT_EQ(UIScrollBar::GetWidth(&form), c.width) << c.height;
    }
}

TEST_F(UIScrollBarTest, TheBarLaysOutItsButtonsAndTrackAndItsArrowsStepTheValue)
{
    struct Case
    {
        unsigned long vertical;
        GERectangle bar, decrease, increase, track;
    };
    const Case cases[] = {{1, GERectangle::FromEdges(300.0f, 50.0f, 318.0f, 248.0f),
                           GERectangle::FromEdges(300.0f, 50.0f, 319.0f, 69.0f),
                           GERectangle::FromEdges(300.0f, 230.0f, 319.0f, 249.0f),
                           GERectangle::FromEdges(300.0f, 70.0f, 320.0f, 230.0f)},
                          {0, GERectangle::FromEdges(300.0f, 50.0f, 498.0f, 68.0f),
                           GERectangle::FromEdges(300.0f, 50.0f, 319.0f, 69.0f),
                           GERectangle::FromEdges(480.0f, 50.0f, 499.0f, 69.0f),
                           GERectangle::FromEdges(320.0f, 50.0f, 480.0f, 70.0f)}};
    for (const Case& c : cases) {
        Clear();
        UIScrollBar& bar =
            Make<UIScrollBar>("b", 1, GE2DPoint(300.0f, 50.0f), 200.0f, c.vertical, &mForm, 1, 0);
        EXPECT_EQ(bar.GetRectangle(), c.bar);
        EXPECT_EQ(bar.GetDecreaseButton()->GetRectangle(), c.decrease);
        EXPECT_EQ(bar.GetIncreaseButton()->GetRectangle(), c.increase);
        EXPECT_EQ(bar.GetSlider()->GetRectangle(), c.track);
        EXPECT_FALSE(bar.GetTabable());
        bar.GetSlider()->SetRange(0, 10);
        // A click on each arrow steps once; the bar holds the mouse while pressed.
        const GE2DPoint decrease(c.decrease.left + 5.0f, c.decrease.top + 5.0f);
        const GE2DPoint increase(c.increase.left + 5.0f, c.increase.top + 5.0f);
        Left(true, increase);
        EXPECT_EQ(mForm.GetMouseCaptured(), &bar);
        Left(false, increase);
        Left(true, increase);
        Left(false, increase);
        Left(true, decrease);
        Left(false, decrease);
        EXPECT_EQ(bar.GetSlider()->GetCurrentValue(), 1u);
        EXPECT_EQ(mForm.GetMouseCaptured(), nullptr);
        bar.IncrementBy(-3);
        EXPECT_EQ(bar.GetSlider()->GetCurrentValue(), 0u);
        bar.IncrementBy(4);
        EXPECT_EQ(bar.GetSlider()->GetCurrentValue(), 4u);
    }
}

TEST_F(UIScrollBarTest, ABorderOrTrackBeyondAnyScreenGivesABoundedTrack)
{
    // A border of -858993408 read as unsigned, and a track four billion pixels long.
    const unsigned long border = static_cast<unsigned long>(static_cast<long>(-858993408));
    for (const bool vertical : {false, true}) {
        UIScrollBar& wide = Make<UIScrollBar>("b", 1, GE2DPoint(300.0f, 50.0f), 200.0f,
                                              vertical ? 1ul : 0ul, &mForm, 1, border);
        UIScrollBar& long_ = Make<UIScrollBar>("b", 2, GE2DPoint(300.0f, 50.0f), 4.0e9f,
                                               vertical ? 1ul : 0ul, &mForm, 2, 0);
        for (UIScrollBar* const bar : {&wide, &long_}) {
            const UISlider* const slider = bar->GetSlider();
            EXPECT_GE(slider->GetTrackStart(), INT32_MIN);
            EXPECT_LE(slider->GetTrackEnd(), static_cast<int64_t>(INT32_MAX) + 1);
            EXPECT_GE(slider->GetThumbLimit(), INT32_MIN);
        }
    }
}

} // namespace
