#include "MSScrollbar.h"

#include "Container.h"
#include "MSArrowButton.h"
#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

TEST(MSScrollbar, ArrowsPointAlongTheBarAndGetAtLeast15Pixels)
{
    SmartPtr<MSScrollbar> vert(new MSScrollbar(true));
    SmartPtr<MSScrollbar> horz(new MSScrollbar(false));
    const auto direction = [](Button* b) { return static_cast<MSArrowButton*>(b)->GetDirection(); };
    EXPECT_EQ(direction(vert->mUpArrow.get()), kDirectionUp);
    EXPECT_EQ(direction(vert->mDownArrow.get()), kDirectionDown);
    EXPECT_EQ(direction(horz->mUpArrow.get()), kDirectionLeft);
    EXPECT_EQ(direction(horz->mDownArrow.get()), kDirectionRight);
    EXPECT_EQ(Where(vert->mUpArrow.get()), "0,0 15x15");
    EXPECT_EQ(vert->GetWidth(), 15);
    EXPECT_EQ(vert->GetHeight(), 15);
    ASSERT_NE(vert->mThumb, nullptr);
    ASSERT_NE(vert->mScrollRect, nullptr);

    // A replaced factory restyles bars made afterwards; an arrow with a size keeps it.
    const MSScrollbar::ArrowFactory saved = MSScrollbar::ArrowButtonFactory;
    MSScrollbar::ArrowButtonFactory = [](Direction d) {
        SmartPtr<Button> b(new MSArrowButton(d));
        b->SetSize(20, 0);
        return b;
    };
    SmartPtr<MSScrollbar> wide(new MSScrollbar(true));
    MSScrollbar::ArrowButtonFactory = saved;
    EXPECT_EQ(Where(wide->mUpArrow.get()), "0,0 20x15");
    EXPECT_EQ(wide->GetWidth(), 20);
}

// Turning a bar horizontal makes its arrows and thumb again; a bar already in a container swaps
// its parts at once (no vertical part stays a child), one not yet added takes them when added.
TEST(MSScrollbar, ANewOrientationRemakesTheArrowsAndThumbAddedOrNot)
{
    for (const bool addedFirst : {true, false}) {
        SCOPED_TRACE(addedFirst ? "in a container" : "not yet added");
        const SmartPtr<Container> parent(new Container());
        const SmartPtr<MSScrollbar> bar(new MSScrollbar(true));
        if (addedFirst)
            parent->AddChild(bar.get());
        const SmartPtr<Button> oldUp = bar->mUpArrow;
        bar->SetOrientation(false);
        if (!addedFirst)
            parent->AddChild(bar.get());
        bar->SetSize(120, 15);
        EXPECT_FALSE(bar->IsVertical());
        EXPECT_EQ(static_cast<MSArrowButton*>(bar->mUpArrow.get())->GetDirection(), kDirectionLeft);
        EXPECT_EQ(static_cast<MSArrowButton*>(bar->mDownArrow.get())->GetDirection(),
                  kDirectionRight);
        EXPECT_EQ(oldUp->GetParent(), nullptr);
        EXPECT_EQ(bar->GetChildCount(), 4u);
        EXPECT_EQ(bar->mThumb->GetParent(), bar.get());
        EXPECT_EQ(Where(bar->mDownArrow.get()), "105,0 15x15") << "laid out along x";
        bar->SetOrientation(false);
        EXPECT_EQ(bar->GetChildCount(), 4u) << "the same orientation changes nothing";
    }
}

TEST(MSScrollbar, TheTrackIsFilledOnlyWhenItNeedsPaintingAndNotTransparent)
{
    SmartPtr<MSScrollbar> bar(new MSScrollbar(true));
    bar->AddControls();
    bar->SetSize(15, 100);
    bar->MarkInvalid();
    const QORRectangle track = bar->mScrollRect->GetRect();
    const std::string fill = "s fill " + std::to_string(track.x) + "," + std::to_string(track.y) +
                             "," + std::to_string(track.width) + "," + std::to_string(track.height);
    PaintRecorder g;
    bar->Paint(g);
    ASSERT_FALSE(g.mCalls.empty());
    EXPECT_EQ(g.mCalls.front(), fill);

    bar->SetTransparent(true);
    bar->MarkInvalid();
    PaintRecorder clear;
    bar->Paint(clear);
    ASSERT_FALSE(clear.mCalls.empty());
    EXPECT_NE(clear.mCalls.front(), fill);
}

} // namespace
} // namespace QORAPI
