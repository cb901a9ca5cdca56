/*
 * Checks where a scrollbar places its parts and how clicks, holds and drags become a position.
 * BarScene puts a bar in a window; a test sets a position or sends mouse input in window
 * coordinates, delivers the queued events, then reads the bar and the recorded scrolls. The
 * recurring numbers come from a total of 1000 and a page of 100 on a 180 pixel track: the thumb is
 * 180 * 100 / 1000 = 18 long, which leaves 162 pixels of travel for 900 positions.
 */
#include "Scrollbar.h"

#include "ControlScene.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// A vertical bar 16 wide at (100, 100) with square arrows made from 0 x 0 and a track of the given
// length between them; its events are recorded.
struct BarScene : ControlScene
{
    // The scene supplies the arrows and the thumb but no track, as the bar makes mScrollRect
    // itself. The 32 added to the length below is the room for two arrows of 16.
    explicit BarScene(const int total, const int page, const int track = 180)
    {
        mBar = new Scrollbar(true);
        mBar->mUpArrow = new Button();
        mBar->mDownArrow = new Button();
        mBar->mThumb = new Component();
        mBar->mTotalSize = total;
        mBar->mPageSize = page;
        mBar->AddListener(mListener.get());
        mWindow->AddComponent(mBar.get());
        mBar->SetPosSize(100, 100, 16, track + 32);
        Deliver();
    }
    // Writes the field directly, so a value past the range, such as 5000, reaches the layout as it
    // is. The write alone moves nothing, hence the layout call; neither counts as a scroll.
    void SetPosition(const int position)
    {
        mBar->mPosition = position;
        mBar->LayoutThumb(true);
    }
    int ThumbStart() const { return mBar->mThumb->GetY(); }
    int ThumbLength() const { return mBar->mThumb->GetHeight(); }
    size_t Scrolls() const { return Count(ComponentEvent_ScrollbarScrolled); }

    SmartPtr<Scrollbar> mBar;
};

TEST(Scrollbar, ArrowsMadeEmptyBecomeSquaresAndTheTrackFillsTheRest)
{
    BarScene scene(1000, 100);
    const Scrollbar& bar = *scene.mBar;
    EXPECT_EQ(bar.mUpArrow->GetRect(), QORRectangle(0, 0, 16, 16));
    EXPECT_EQ(bar.mDownArrow->GetRect(), QORRectangle(0, 196, 16, 16));
    EXPECT_EQ(bar.mScrollRect->GetRect(), QORRectangle(0, 16, 16, 180));
    EXPECT_TRUE(bar.mUpArrow->HasButtonFlags(kButtonRepeatFire));
    EXPECT_TRUE(bar.mScrollRect->HasButtonFlags(kButtonRepeatFire));
    // Painting order: scroll rect, thumb, up arrow, down arrow.
    const ComponentList& children = bar.GetChildren();
    ASSERT_EQ(children.size(), 4u);
    auto it = children.begin();
    EXPECT_EQ(it->get(), bar.mScrollRect.get());
    EXPECT_EQ((++it)->get(), bar.mThumb.get());
    EXPECT_EQ((++it)->get(), bar.mUpArrow.get());
    EXPECT_EQ((++it)->get(), bar.mDownArrow.get());
}

TEST(Scrollbar, TheThumbLengthAndStartFollowPageTotalAndPosition)
{
    struct Case
    {
        const char* mName;
        int mTotal;
        int mPage;
        int mTrack;
        int mPosition;
        int mStart;
        int mLength;
    };
    // On the 180 track the start is 16 + 162 * position / 900, so 450 gives 16 + 81 = 97. In the
    // long list 100 * 10 / 100000 rounds down to 0, so the minimum of 10 applies and the travel is
    // 100 - 10 = 90.
    const Case cases[] = {
        {"at the top", 1000, 100, 180, 0, 16, 18},
        {"half way", 1000, 100, 180, 450, 16 + 81, 18},
        {"at the end", 1000, 100, 180, 900, 196 - 18, 18},
        {"a long list gets the minimum thumb", 100000, 10, 100, 0, 16, 10},
        {"the minimum thumb at the end", 100000, 10, 100, 99990, 116 - 10, 10},
        {"a position past the range is pinned to the end", 1000, 100, 180, 5000, 178, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        BarScene scene(c.mTotal, c.mPage, c.mTrack);
        scene.SetPosition(c.mPosition);
        EXPECT_TRUE(scene.mBar->mThumb->IsVisible());
        EXPECT_EQ(scene.ThumbStart(), c.mStart);
        EXPECT_EQ(scene.ThumbLength(), c.mLength);
        EXPECT_EQ(scene.mBar->mThumb->GetWidth(), 16);
    }
}

TEST(Scrollbar, NothingToScrollHidesTheThumb)
{
    {
        BarScene scene(100, 100);
        EXPECT_FALSE(scene.mBar->mThumb->IsVisible());
        scene.mBar->SetEnabled(false);
        scene.mBar->SetEnabled(true);
        EXPECT_FALSE(scene.mBar->mThumb->IsVisible()) << "enabling shows only a thumb with a range";
    }
    BarScene scroll(1000, 100);
    scroll.mBar->SetEnabled(false);
    EXPECT_FALSE(scroll.mBar->mThumb->IsVisible());
    EXPECT_FALSE(scroll.mBar->mUpArrow->IsEnabled());
    EXPECT_TRUE(scroll.mBar->mScrollRect->IsEnabled()) << "the track is not disabled";
    scroll.mBar->SetEnabled(true);
    EXPECT_TRUE(scroll.mBar->mThumb->IsVisible());
}

TEST(Scrollbar, ArrowClicksStepAndClampAndAnUnchangedPositionFiresNothing)
{
    struct Case
    {
        const char* mName;
        int mStart;
        int mClickY; // in the window; the bar starts at 100
        int mPosition;
        size_t mScrolls;
    };
    // An arrow moves by 10 and the track by 50. At position 450 the thumb covers 97 to 114 in the
    // bar, so window y 120 (20 in the bar) is above it, 290 below it and 200 on it. From 895 a
    // step would reach 905 and is cut to 900.
    const Case cases[] = {
        {"up from 5", 5, 108, 0, 1},
        {"up at 0", 0, 108, 0, 0},
        {"down from 0", 0, 300, 10, 1},
        {"down near the end", 895, 300, 900, 1},
        {"down at the end", 900, 300, 900, 0},
        {"track above the thumb", 450, 120, 400, 1},
        {"track below the thumb", 450, 290, 500, 1},
        {"track on the thumb", 450, 200, 450, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        BarScene scene(1000, 100);
        scene.SetPosition(c.mStart);
        scene.Click(108, c.mClickY);
        scene.Deliver();
        EXPECT_EQ(scene.mBar->mPosition, c.mPosition);
        EXPECT_EQ(scene.Scrolls(), c.mScrolls);
        EXPECT_EQ(scene.mListener->mTypes.size(), c.mScrolls) << "arrow presses do not escape";
    }
}

TEST(Scrollbar, HoldingTheTrackPagesUntilTheThumbReachesThePointer)
{
    BarScene scene(1000, 100);
    scene.Mouse(kInputMouseMove, 108, 280);
    scene.Mouse(kInputMouseDown, 108, 280, 0);
    scene.Run(3000);
    scene.Mouse(kInputMouseUp, 108, 280, 0);
    scene.Deliver();
    EXPECT_GT(scene.mBar->mPosition, 0);
    // The pointer sits at 180 in the bar; the thumb stops once it covers that point.
    EXPECT_LE(scene.ThumbStart(), 180);
    EXPECT_GT(scene.ThumbStart() + scene.ThumbLength(), 180);
    // In steps of 50, position 800 puts the thumb at 160 to 177, still short of 180. Position 850
    // puts it at 169 to 186, so paging stops there after 850 / 50 = 17 scrolls.
    EXPECT_EQ(static_cast<int>(scene.Scrolls()), scene.mBar->mPosition / 50);
}

TEST(Scrollbar, DraggingTheThumbPinsItToTheTrackAndDerivesThePosition)
{
    struct Case
    {
        const char* mName;
        int mToY; // in the window
        int mStart;
        int mPosition;
    };
    // The thumb's top is the pointer less the grab offset: 202 in the window is 102 in the bar,
    // less 5 is 97, and (97 - 16) * 900 / 162 = 450. Pointers beyond the track leave the thumb at
    // 16 or 178.
    const Case cases[] = {
        {"past the top", 0, 16, 0},
        {"past the bottom", 599, 178, 900},
        {"81 pixels down", 100 + 16 + 81 + 5, 97, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        BarScene scene(1000, 100);
        // Grab the thumb 5 pixels below its top.
        scene.Mouse(kInputMouseMove, 108, 121);
        scene.Mouse(kInputMouseDown, 108, 121, 0);
        scene.Mouse(kInputMouseMove, 108, c.mToY);
        scene.Mouse(kInputMouseUp, 108, c.mToY, 0);
        scene.Deliver();
        EXPECT_EQ(scene.ThumbStart(), c.mStart);
        EXPECT_EQ(scene.mBar->mPosition, c.mPosition);
        // Each case moves the pointer once while holding, and past the top the position stays 0,
        // so nothing fires.
        EXPECT_EQ(scene.Scrolls(), c.mPosition != 0 ? 1u : 0u);
    }
}

TEST(Scrollbar, ATrackNoLongerThanTheThumbDragsToPositionZero)
{
    // Track and thumb are both 10 long, so there is no travel to divide by when the drag is turned
    // into a position. The result is 0, which coming from 500 is one change.
    BarScene scene(1000, 100, 10);
    scene.SetPosition(500);
    EXPECT_EQ(scene.ThumbLength(), 10);
    scene.Mouse(kInputMouseMove, 108, 120);
    scene.Mouse(kInputMouseDown, 108, 120, 0);
    scene.Mouse(kInputMouseMove, 108, 125);
    scene.Mouse(kInputMouseUp, 108, 125, 0);
    scene.Deliver();
    EXPECT_EQ(scene.mBar->mPosition, 0);
    EXPECT_EQ(scene.Scrolls(), 1u);
}

TEST(Scrollbar, AHorizontalBarSwapsTheAxes)
{
    ControlScene scene;
    const SmartPtr<Scrollbar> bar(new Scrollbar(false));
    bar->mUpArrow = new Button();
    bar->mDownArrow = new Button();
    bar->mThumb = new Component();
    bar->mTotalSize = 1000;
    bar->mPageSize = 100;
    scene.mWindow->AddComponent(bar.get());
    // Less two arrows of 16, the width of 212 leaves a track of 180, so position 450 gives 97 as
    // in the vertical bar.
    bar->SetPosSize(0, 0, 212, 16);
    bar->mPosition = 450;
    bar->LayoutThumb(true);
    EXPECT_EQ(bar->mDownArrow->GetRect(), QORRectangle(196, 0, 16, 16));
    EXPECT_EQ(bar->mThumb->GetRect(), QORRectangle(97, 0, 18, 16));
}

} // namespace
} // namespace QORAPI
