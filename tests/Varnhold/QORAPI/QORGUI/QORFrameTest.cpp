/*
 * Checks that a frame stretches its image over a component, less optional insets, and that copied
 * frames do not disturb each other. Painting resizes the image a frame holds, so copying or
 * assigning a frame must duplicate that image, while the constructor and SetImage keep the
 * caller's pointer. Most tests read sizes and draw positions from a noted image; the nine-part
 * test paints a real picture and compares pixels. The last test covers the component that wraps
 * such a frame.
 */
#include "QORFrame.h"

#include "PaintRecorder.h"
#include "StretchImage.h"
#include "Surface.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Draws = std::vector<std::string>;

std::string Size(const Image* i)
{
    return std::to_string(i->GetWidth()) + "x" + std::to_string(i->GetHeight());
}

SmartPtr<Component> Sized(const int w, const int h)
{
    SmartPtr<Component> c(new Component());
    c->SetSize(w, h);
    return c;
}

TEST(QORFrame, PaintsItsImageResizedToTheComponentOrItsInsets)
{
    PaintRecorder g;
    const SmartPtr<Component> c = Sized(100, 30);
    QORFrame empty(nullptr, 0, 0, 0, 0);
    // A border width alone draws nothing: without an image, Paint makes no call on the graphics.
    empty.mLeft = 7;
    empty.Paint(g, c.get());
    EXPECT_TRUE(g.mCalls.empty());

    SmartPtr<NotedImage> image(new NotedImage(10, 10, g));
    QORFrame frame(image.get(), 3);
    EXPECT_EQ(frame.GetImage(), image.get());
    EXPECT_EQ(frame.mLeft + frame.mTop + frame.mRight + frame.mBottom, 12);
    frame.Paint(g, c.get());
    EXPECT_EQ(Size(image.get()), "100x30");
    frame.Paint(g, c.get());
    // The image already measured 100 x 30 at the second paint, so it was drawn again without
    // another resize.
    EXPECT_EQ(image->mResizes, 1);
    frame.Paint(g, c.get(), 0, 0, 20, 0);
    EXPECT_EQ(Size(image.get()), "80x30");
    // The insets run left, top, right, bottom: 100 - 5 - 0 = 95 wide and 30 - 4 - 6 = 20 high,
    // drawn at the left and top inset.
    frame.Paint(g, c.get(), 5, 4, 0, 6);
    EXPECT_EQ(Size(image.get()), "95x20");
    EXPECT_EQ(image->mDraws, (Draws{"0,0", "0,0", "0,0", "5,4"}));
}

TEST(QORFrame, CopiesDuplicateTheImageSoTheSourceKeepsItsSize)
{
    PaintRecorder g;
    SmartPtr<NotedImage> image(new NotedImage(10, 10, g));
    const QORFrame source(image.get(), 1, 2, 3, 4);

    QORFrame copy(source);
    ASSERT_NE(copy.GetImage(), nullptr);
    EXPECT_NE(copy.GetImage(), image.get());
    EXPECT_EQ(copy.mLeft, 1);
    EXPECT_EQ(copy.mBottom, 4);
    const SmartPtr<Component> other = Sized(60, 40);
    copy.Paint(g, other.get());
    EXPECT_EQ(Size(copy.GetImage()), "60x40");
    // If the copy shared its image, painting it at 60 x 40 would have resized the source's image
    // too.
    EXPECT_EQ(Size(image.get()), "10x10");
    EXPECT_TRUE(image->mDraws.empty());

    QORFrame assigned(nullptr, 0);
    assigned = source;
    EXPECT_NE(assigned.GetImage(), image.get());
    EXPECT_NE(assigned.GetImage(), copy.GetImage());

    // An empty frame assigned over one with an image leaves no image.
    assigned = QORFrame(nullptr, 9);
    EXPECT_EQ(assigned.GetImage(), nullptr);
    EXPECT_EQ(assigned.mTop, 9);

    // SetImage shares.
    assigned.SetImage(image.get());
    EXPECT_EQ(assigned.GetImage(), image.get());
    assigned.SetImage(nullptr, 1, 1, 1, 1);
    EXPECT_EQ(assigned.GetImage(), nullptr);
}

TEST(QORFrame, AStretchImageGivesItsOwnBorderWidths)
{
    SmartPtr<RawImage32> raw(new RawImage32(12, 12));
    SmartPtr<StretchImage> nine(new StretchImage(raw.get(), 4, 3, 4, 5));
    // No widths are passed here, so the frame takes the 4, 3, 4, 5 that the stretch image was
    // built with.
    const QORFrame frame(nine.get());
    EXPECT_EQ(frame.GetImage(), nine.get());
    EXPECT_EQ(frame.mLeft, 4);
    EXPECT_EQ(frame.mTop, 3);
    EXPECT_EQ(frame.mRight, 4);
    EXPECT_EQ(frame.mBottom, 5);
}

TEST(QORFrame, ANinePartPictureKeepsItsCornersAndEdgesOverAnyComponent)
{
    const SmartPtr<RawImage> raw = FixturePicture("skin-nine-part.png");
    ASSERT_NE(raw, nullptr);
    const int b = VHGUIFixtures::kNinePartBorder;
    SmartPtr<StretchImage> nine(new StretchImage(raw.get(), b, b, b, b));
    nine->SetSize(VHGUIFixtures::kNinePartSide, VHGUIFixtures::kNinePartSide);
    const QORFrame source(nine.get());
    EXPECT_EQ(source.mLeft, b);
    // Painting a copy at 30 x 20 leaves the source at its own size.
    QORFrame copy(source);
    ArtTarget target(30, 20);
    const SmartPtr<Component> c = Sized(30, 20);
    copy.Paint(target.G(), c.get());
    EXPECT_EQ(Size(nine.get()), "12x12");
    EXPECT_EQ(Size(copy.GetImage()), "30x20");
    const SurfaceBase& s = *target.mImage->GetSurface();
    // The mask drops the top byte, so a difference there cannot decide a comparison.
    const auto colour = [&](int x, int y) { return s.GetPixel(x, y) & 0xFFFFFF; };
    // The surface may store its words in another byte order: compare by equality classes.
    EXPECT_EQ(colour(0, 0), colour(29, 19));
    // Two corners are sampled at their innermost pixels: with a border of 4 on 30 x 20, the right
    // one starts at 26 and the bottom one at 16. The later samples cover the top edge, the left
    // edge and the middle in the same way.
    EXPECT_EQ(colour(3, 3), colour(26, 16));
    EXPECT_EQ(colour(4, 0), colour(25, 3));
    EXPECT_EQ(colour(0, 10), colour(3, 10));
    EXPECT_EQ(colour(4, 4), colour(25, 15));
    EXPECT_NE(colour(0, 0), colour(4, 0));
    EXPECT_NE(colour(4, 0), colour(4, 4));
    EXPECT_NE(colour(0, 0), colour(4, 4));
}

TEST(QORFrameComponent, PaintsItsFrameOverItselfAndKeepsItsWidths)
{
    PaintRecorder g;
    SmartPtr<NotedImage> image(new NotedImage(5, 5, g));
    SmartPtr<QORFrameComponent> c(new QORFrameComponent(image.get(), 1, 2, 3, 4));
    c->SetSize(40, 20);
    EXPECT_EQ(c->GetFrameLeft(), 1);
    EXPECT_EQ(c->GetFrameBottom(), 4);
    c->SetFrameBorders(5, 6, 7, 8);
    c->SetFrameTop(9);
    // Left 5 and right 7 make 12. The top was set to 9 after the borders, which replaces the 6
    // given there.
    EXPECT_EQ(c->GetFrameLeft() + c->GetFrameRight(), 12);
    EXPECT_EQ(c->GetFrameTop(), 9);
    c->Paint(g);
    EXPECT_EQ(image->mDraws, Draws{"0,0"});
    EXPECT_EQ(Size(image.get()), "40x20");

    // A component made from a frame gets its own image.
    SmartPtr<QORFrameComponent> copy(new QORFrameComponent(c->GetFrame()));
    EXPECT_NE(copy->GetFrame().GetImage(), image.get());
    EXPECT_EQ(copy->GetFrameTop(), 9);
    copy->SetSize(10, 10);
    copy->Paint(g);
    EXPECT_EQ(Size(image.get()), "40x20");
}

} // namespace
} // namespace QORAPI
