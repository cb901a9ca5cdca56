/*
 * Checks how a scroll container places its area, bars and header band inside its frame, what it
 * paints, and what a copy takes over. The Framed fixture supplies a complete container, and the
 * tests vary visibility, header height or corner before setting the size and reading the resulting
 * positions. Frame images are duplicated because painting resizes them, while corner images are
 * shared. The last test covers how a scroll bar swaps its track when it is made transparent.
 */
#include "QORScrollContainer.h"

#include "PaintRecorder.h"
#include "QORSimpleButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A container with a plain area and two 15-thick bars, framed 3, 4, 5, 6.
struct Framed
{
    // The borders differ on each side, so a mixed-up side shows in the expected positions. The
    // bars' thickness of 15 is what the layout takes from them; their length of 40 is replaced
    // once they are placed.
    explicit Framed(const Graphics& g)
        : mContainer(new QORScrollContainer()), mArea(new ScrollArea()),
          mVert(new QORScrollbar(true)), mHorz(new QORScrollbar(false)),
          mFrameImage(new NotedImage(1, 1, g)), mCorner(new NotedImage(15, 15, g))
    {
        mVert->SetSize(15, 40);
        mHorz->SetSize(40, 15);
        mContainer->SetScrollArea(mArea.get());
        mContainer->SetScrollbar(mVert.get());
        mContainer->SetScrollbar(mHorz.get());
        mContainer->SetFrame(QORFrame(mFrameImage.get(), 3, 4, 5, 6));
        mContainer->SetCornerImage(mCorner.get());
    }
    SmartPtr<QORScrollContainer> mContainer;
    SmartPtr<ScrollArea> mArea;
    SmartPtr<QORScrollbar> mVert;
    SmartPtr<QORScrollbar> mHorz;
    SmartPtr<NotedImage> mFrameImage;
    SmartPtr<NotedImage> mCorner;
};

TEST(QORScrollContainer, StartsEmptyAndCopiesItsFrameAndCornerOnly)
{
    SmartPtr<QORScrollContainer> plain(new QORScrollContainer());
    EXPECT_EQ(plain->GetFrame().GetImage(), nullptr);
    EXPECT_EQ(plain->GetFrame().mLeft + plain->GetFrame().mBottom, 0);
    EXPECT_EQ(plain->GetHeaderHeight(), 0);
    EXPECT_EQ(plain->GetCornerImage(), nullptr);

    PaintRecorder g;
    Framed f(g);
    f.mContainer->SetHeaderHeight(12);
    SmartPtr<QORScrollContainer> copy(f.mContainer->Duplicate());
    ASSERT_NE(copy->GetFrame().GetImage(), nullptr);
    // The frame's image is the copy's own (painting resizes it), the corner is shared.
    EXPECT_NE(copy->GetFrame().GetImage(), f.mFrameImage.get());
    EXPECT_EQ(copy->GetFrame().mTop, 4);
    EXPECT_EQ(copy->GetCornerImage(), f.mCorner.get());
    // The header height of 12 and the scroll area stay behind, so a copy needs its own before it
    // can be laid out.
    EXPECT_EQ(copy->GetHeaderHeight(), 0);
    EXPECT_EQ(copy->GetScrollArea(), nullptr);

    // Copying from itself or from a container with the same corner changes nothing.
    Image* const ownFrame = copy->GetFrame().GetImage();
    // Copying onto itself must not replace the frame image; the pointer saved above shows it is
    // still the same one.
    copy->CopyAttributes(copy.get());
    EXPECT_EQ(copy->GetFrame().GetImage(), ownFrame);
    plain->CopyAttributes(copy.get());
    EXPECT_EQ(plain->GetCornerImage(), f.mCorner.get());

    // Turning the frame off empties it, widths included, so the top border falls from 4 to 0.
    copy->SetDrawFrame(false);
    EXPECT_EQ(copy->GetFrame().GetImage(), nullptr);
    EXPECT_EQ(copy->GetFrame().mTop, 0);
}

TEST(QORScrollContainer, PlacesAreaAndBarsInsideTheFrame)
{
    const struct
    {
        const char* name;
        bool horzShown;
        int header;
        const char* vert;
        const char* horz;
        const char* area;
    } cases[] = {
        {"both bars", true, 0, "180,4 15x75", "3,79 177x15", "3,4 177x75"},
        {"a header band", true, 10, "180,4 15x75", "3,79 177x15", "3,14 177x65"},
        {"no horizontal bar", false, 0, "180,4 15x90", "0,0 40x15", "3,4 177x90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintRecorder g;
        Framed f(g);
        f.mHorz->SetVisible(c.horzShown);
        f.mContainer->SetHeaderHeight(c.header);
        // Inside the borders there are 200 - 3 - 5 = 192 by 100 - 4 - 6 = 90 pixels. Two bars of
        // 15 leave 177 x 75 for the area. A header of 10 moves only the area, to y = 14 with
        // height 65; the bars stay put. A hidden horizontal bar is not placed at all and keeps 0,0
        // 40x15, and its 15 rows go to the area and the vertical bar.
        f.mContainer->SetSize(200, 100);
        EXPECT_EQ(Where(f.mVert.get()), c.vert);
        EXPECT_EQ(Where(f.mHorz.get()), c.horz);
        EXPECT_EQ(Where(f.mArea.get()), c.area);
    }
}

TEST(QORScrollContainer, PaintsTheCornerBetweenShownBarsThenTheFrame)
{
    const struct
    {
        const char* name;
        bool horzShown;
        bool transparent;
        bool cornerDrawn;
    } cases[] = {
        {"both bars", true, false, true},
        {"transparent corner", true, true, false},
        {"one bar", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintRecorder g;
        Framed f(g);
        f.mHorz->SetVisible(c.horzShown);
        f.mContainer->SetTransparentCorner(c.transparent);
        f.mContainer->SetSize(200, 100);
        f.mContainer->Paint(g);
        // The corner goes where the bars would meet, at the vertical bar's x of 180 and the
        // horizontal bar's y of 79. It is left out when it is transparent or when one bar is
        // hidden.
        EXPECT_EQ(f.mCorner->mDraws,
                  c.cornerDrawn ? std::vector<std::string>{"180,79"} : std::vector<std::string>{});
        // The container's frame holds its own copy of the image, resized over all of it.
        const NotedImage* const frame =
            static_cast<const NotedImage*>(f.mContainer->GetFrame().GetImage());
        EXPECT_EQ(frame->mDraws, std::vector<std::string>{"0,0"});
        EXPECT_EQ(frame->GetWidth(), 200);
        EXPECT_EQ(frame->GetHeight(), 100);
        // The image handed to SetFrame keeps its width of 1, because the container paints and
        // resizes its own copy.
        EXPECT_EQ(f.mFrameImage->GetWidth(), 1);
    }
}

TEST(QORScrollContainer, WithoutAScrollAreaNothingIsPlaced)
{
    PaintRecorder g;
    Framed f(g);
    f.mContainer->SetScrollArea(nullptr);
    f.mContainer->SetSize(200, 100);
    // The bar still has the size from the fixture and sits at the origin, so the layout did not
    // touch it.
    EXPECT_EQ(Where(f.mVert.get()), "0,0 15x40");
}

TEST(QORScrollbar, ATransparentBarGetsAPlainTrack)
{
    PaintRecorder g;
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added ? "after its parts were added" : "before");
        SmartPtr<QORScrollbar> bar(new QORScrollbar(true));
        SmartPtr<NotedImage> image(new NotedImage(4, 4, g));
        SmartPtr<QORSimpleButton> track(new QORSimpleButton());
        track->SetImage(QORSimpleButton::kNormal, image.get());
        // The bar's parts are assigned by hand here; AddControls then makes them children of the
        // bar, which is the state the second pass covers.
        bar->mScrollRect = track;
        bar->mUpArrow = new Button();
        bar->mDownArrow = new Button();
        bar->mThumb = new Component();
        if (added)
            bar->AddControls();
        bar->SetTransparent(false);
        EXPECT_EQ(bar->mScrollRect.get(), track.get());
        bar->SetTransparent(true);
        // The skinned track is replaced by some other component, and the old one must not keep the
        // bar as its parent.
        EXPECT_EQ(dynamic_cast<QORSimpleButton*>(bar->mScrollRect.get()), nullptr);
        EXPECT_EQ(track->GetParent(), nullptr);
        if (added) {
            EXPECT_EQ(bar->mScrollRect->GetParent(), bar.get());
            // The new track has to be the first child, the place of the old one, ahead of the
            // arrows and the thumb.
            EXPECT_EQ(bar->GetChildren().front().get(), bar->mScrollRect.get());
        }
    }
}

} // namespace
} // namespace QORAPI
