/*
 * Checks how image segments of a text line measure, paint and react to the mouse: spacing and
 * border rings around a picture, a picture repeated over a larger size, and links carried by the
 * image or by an image map. The paint tests draw on a small Canvas and compare it as rows of
 * letters through Art, or pixel by pixel. The link tests feed mouse calls to a segment, let the
 * scene deliver, and then compare the recorded events in order.
 */
#include "ImageLineSegment.h"

#include "LinkScene.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

// These have a zero top byte because that is how they are compared with the canvas pixels; Picture
// adds the alpha itself.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// A picture of one colour, opaque.
SmartPtr<Image> Picture(const int w, const int h, const uint32_t color = kGreen)
{
    const SmartPtr<RawImage32> raw(new RawImage32(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            raw->SetPixel(x, y, 0xFF000000 | color);
    // A second SmartPtr is made from the bare pointer of the first, so the picture lives on when
    // raw goes out of scope.
    return SmartPtr<Image>(raw.get());
}

// Rows of the canvas: '.' white, 'r' red, 'g' green, 'b' blue, '?' anything else.
std::vector<std::string> Art(const Canvas& canvas)
{
    // Text rows make a failed comparison readable as a picture in the test output.
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.Surface().GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Surface().GetWidth(); ++x) {
            const uint32_t p = canvas.Pixel(x, y);
            row += p == 0xFFFFFF ? '.'
                   : p == kRed   ? 'r'
                   : p == kGreen ? 'g'
                   : p == kBlue  ? 'b'
                                 : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ImageLineSegment, SpacingAndBorderRingsSurroundThePicture)
{
    SegmentScene scene;
    const SmartPtr<ImageLineSegment> image(new ImageLineSegment(Picture(4, 3).get()));
    image->mHSpace = 3;
    image->mVSpace = 1;
    image->mBorder = 2;
    image->mBorderColor = kRed;
    // The width is 4 + 2 * 3 for the spacing + 2 * 2 for the border = 14, and the height 3 + 2 * 1
    // + 2 * 2 = 9. Painted at (1, 0), the outer ring starts at (1 + 3, 0 + 1) = (4, 1).
    EXPECT_EQ(image->GetWidth(), 14);
    EXPECT_EQ(image->GetHeight(), 9);
    Canvas canvas(16, 10);
    ElementPaintInfo info;
    image->Paint(canvas.G(), 1, 0, info);
    // Rings of 8 x 7 and 6 x 5 pixels, the picture inside.
    const std::vector<std::string> expected = {
        "................", //
        "....rrrrrrrr....", //
        "....rrrrrrrr....", //
        "....rrggggrr....", //
        "....rrggggrr....", //
        "....rrggggrr....", //
        "....rrrrrrrr....", //
        "....rrrrrrrr....", //
        "................", //
        "................", //
    };
    EXPECT_EQ(Art(canvas), expected);

    // A picture that draws nothing (not decoded) keeps its place: the ring frames an empty box.
    const SmartPtr<Image> blank(new Image(3, 2));
    const SmartPtr<ImageLineSegment> empty(new ImageLineSegment(blank.get()));
    empty->mHSpace = 1;
    empty->mBorder = 1;
    empty->mBorderColor = kRed;
    Canvas placeholder(8, 5);
    empty->Paint(placeholder.G(), 0, 0, info);
    EXPECT_EQ(Art(placeholder), (std::vector<std::string>{".rrrrr..", ".r...r..", ".r...r..",
                                                          ".rrrrr..", "........"}));

    const SmartPtr<ImageLineSegment> framed(new ImageLineSegment(Picture(10, 10).get()));
    framed->mVSpace = 5;
    framed->mBorder = 2;
    // No horizontal spacing is set here, so its default of 5 on each side counts: 10 + 2 * 2 + 2 *
    // 5 = 24. The height reaches 24 through the vertical spacing set above.
    EXPECT_EQ(framed->GetWidth(), 24);
    EXPECT_EQ(framed->GetHeight(), 24);
}

// The outline of every ring, one after the other, inside the clip.
void PaintRingByRing(Graphics& g, const ImageLineSegment& image, const int x, const int y,
                     const ElementPaintInfo& info)
{
    // This plain loop is the reference for PaintBorder: it draws every ring and leaves it to the
    // clip to drop what is hidden.
    g.PushClipRect(info.mClipX, info.mClipY, info.mClipWidth, info.mClipHeight);
    const int w = image.mImage->GetWidth();
    const int h = image.mImage->GetHeight();
    // Ring i lies i pixels further in on each side, so it is 2 * i smaller both ways. The
    // innermost one is the picture's size plus 2 and touches the picture.
    for (int i = 0; i < image.mBorder; ++i)
        g.DrawRect(x + image.mHSpace + i, y + image.mVSpace + i, w + 2 * image.mBorder - 2 * i,
                   h + 2 * image.mBorder - 2 * i);
    g.PopClipRect();
}

TEST(ImageLineSegment, OnlyTheRingsMeetingTheClipAreDrawnWithTheSamePixels)
{
    struct Case
    {
        const char* name;
        int border;
        int x;
        int y;
        QORRectangle clip;
    };
    const Case cases[] = {
        {"all of it", 6, 2, 3, {0, 0, 60, 60}},
        {"a clip across the left rings", 12, 2, 3, {0, 10, 7, 20}},
        {"a clip inside the picture", 12, 2, 3, {16, 16, 4, 4}},
        {"a clip over the corner rings", 20, -5, -8, {3, 2, 9, 9}},
        {"a clip straddling rings and picture", 9, 4, 1, {10, 5, 20, 30}},
    };
    SegmentScene scene;
    for (const Case& c : cases) {
        const SmartPtr<ImageLineSegment> image(new ImageLineSegment(Picture(7, 5).get()));
        image->mBorder = c.border;
        image->mVSpace = 2;
        image->mBorderColor = kRed;
        ElementPaintInfo info;
        info.mClipX = c.clip.x;
        info.mClipY = c.clip.y;
        info.mClipWidth = c.clip.width;
        info.mClipHeight = c.clip.height;
        // Both canvases get the same colour, clip and position, so a difference can only come from
        // which rings were drawn and where.
        Canvas bounded(60, 60);
        bounded.G().SetColor(kRed);
        image->PaintBorder(bounded.G(), c.x, c.y, info);
        Canvas literal(60, 60);
        literal.G().SetColor(kRed);
        PaintRingByRing(literal.G(), *image, c.x, c.y, info);
        EXPECT_EQ(Art(bounded), Art(literal)) << c.name;
        // The clip pushed for the border has to be popped again, or later drawing would stay cut
        // off.
        EXPECT_EQ(bounded.G().GetClipDepth(), 0u) << c.name;
    }
}

TEST(ImageLineSegment, AHugeBorderPaintsOnlyWhatTheClipShowsAndMeasuresSaturated)
{
    SegmentScene scene;
    const SmartPtr<ImageLineSegment> image(new ImageLineSegment(Picture(10, 10).get()));
    // Twice this border is 4000000000, more than a 32-bit int can hold, so the measured size stops
    // at the largest value instead of wrapping to a negative one. Drawing ring after ring would
    // take two billion steps.
    const int border = 2000000000;
    image->mBorder = border;
    image->mBorderColor = kRed;
    EXPECT_EQ(image->GetWidth(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(image->GetHeight(), std::numeric_limits<int32_t>::max());
    // Placed so that the picture lands at (20, 20): every other pixel of the canvas lies in some
    // ring.
    const int x = 20 - 5 - border;
    const int y = 20 - border;
    Canvas canvas(64, 64);
    ElementPaintInfo info;
    info.mClipX = 0;
    info.mClipY = 0;
    info.mClipWidth = 64;
    info.mClipHeight = 64;
    image->Paint(canvas.G(), x, y, info);
    for (int py = 0; py < 64; ++py)
        for (int px = 0; px < 64; ++px) {
            const bool picture = px >= 20 && px < 30 && py >= 20 && py < 30;
            ASSERT_EQ(canvas.Pixel(px, py), picture ? kGreen : kRed) << px << "," << py;
        }
    // Without a clip of its own the surface bounds the work.
    Canvas unclipped(32, 32);
    // The paint info keeps its defaults here, so the limit has to come from the 32 x 32 surface
    // itself.
    ElementPaintInfo open;
    image->Paint(unclipped.G(), x, y, open);
    EXPECT_EQ(unclipped.Pixel(0, 0), kRed);
    EXPECT_EQ(unclipped.Pixel(25, 25), kGreen);
}

TEST(ImageLineSegment, AScaledImageRepeatsItsPictureOverTheSize)
{
    SegmentScene scene;
    const SmartPtr<RawImage32> raw(new RawImage32(4, 3));
    for (int py = 0; py < 3; ++py)
        for (int px = 0; px < 4; ++px)
            raw->SetPixel(px, py, 0xFF000000 | (px == 0 && py == 0 ? kBlue : kGreen));
    // Ten columns take two whole copies of four and two columns of a third; seven rows take two
    // copies of three and one row more. The blue corner therefore shows at columns 0, 4 and 8 and
    // rows 0, 3 and 6.
    const SmartPtr<ScaledImageLineSegment> scaled(new ScaledImageLineSegment(raw.get(), 10, 7));
    scaled->mVSpace = 1;
    EXPECT_EQ(scaled->GetWidth(), 10);
    // Only the vertical spacing is added: 7 + 2 * 1 = 9. The width stays 10, so a scaled image has
    // no horizontal spacing by default.
    EXPECT_EQ(scaled->GetHeight(), 9);
    Canvas canvas(14, 11);
    ElementPaintInfo info;
    scaled->Paint(canvas.G(), 2, 1, info);
    const std::vector<std::string> expected = {
        "..............", //
        "..............", //
        "..bgggbgggbg..", //
        "..gggggggggg..", //
        "..gggggggggg..", //
        "..bgggbgggbg..", //
        "..gggggggggg..", //
        "..gggggggggg..", //
        "..bgggbgggbg..", //
        "..............", //
        "..............", //
    };
    EXPECT_EQ(Art(canvas), expected);
    // The clip that cuts the last copies short must be gone after painting.
    EXPECT_EQ(canvas.G().GetClipDepth(), 0u);
}

TEST(ImageLinkLineSegment, AMapSendsOneHoverPerChangeOfArea)
{
    LinkScene scene;
    const SmartPtr<TextLinkParam> a(new TextLinkParam(GUIString("a.html"), false));
    const SmartPtr<TextLinkParam> b(new TextLinkParam(GUIString("b.html"), false));
    const SmartPtr<ImageMap> map(new ImageMap());
    // The third shape covers the first two, and the first match in the order of adding wins: (5,
    // 5) gives a, although the large shape leads to b. Right edges are exclusive, so x = 19 is
    // still a and x = 20 is b.
    map->AddShape(QORRectangle(0, 0, 20, 20), a.get());
    map->AddShape(QORRectangle(20, 0, 20, 20), b.get());
    map->AddShape(QORRectangle(0, 0, 40, 40), b.get());
    const SmartPtr<ImageLinkLineSegment> image(
        new ImageLinkLineSegment(nullptr, kBlue, kRed, Picture(50, 50).get()));
    image->mImageMap = map;
    image->MouseEnter(5, 5);
    image->MouseMove(6, 6);
    image->MouseMove(19, 19);
    image->MouseMove(20, 5);
    // This point lies in another shape but has the same link b as the one before, so no event
    // follows. Changes are judged by link, not by shape.
    image->MouseMove(5, 30);
    image->MouseMove(45, 5);
    image->MouseMove(46, 6);
    // The pointer had already left the last area at (45, 5), so this exit adds nothing, whereas
    // the one after the click reports null.
    image->MouseExit();
    image->MouseEnter(5, 5);
    image->MouseDown(5, 5, 0);
    image->MouseUp(5, 5, 0);
    image->MouseExit();
    scene.Deliver();
    // The 19 entries tell the link now under the pointer, null for none; the 18 entry comes from
    // the press and release on a.
    const std::vector<std::pair<int, TextLinkParam*>> expected = {
        {19, a.get()}, {19, b.get()}, {19, nullptr}, {19, a.get()}, {18, a.get()}, {19, nullptr},
    };
    EXPECT_EQ(scene.mLinks->mEvents, expected);
}

TEST(ImageLinkLineSegment, ALinkedImageShowsThePressInItsBorder)
{
    LinkScene scene;
    const SmartPtr<TextLinkParam> link(new TextLinkParam(GUIString("a.html"), false));
    const SmartPtr<ImageLinkLineSegment> image(
        new ImageLinkLineSegment(link.get(), kBlue, kRed, Picture(10, 10).get()));
    // The text shares the link object with the image, so a press on the image must recolour both.
    const SmartPtr<TextLinkLineSegment> text(
        new TextLinkLineSegment(link.get(), GUIString("go"), kBlue, kRed, scene.mBox.get()));
    image->mBorder = 1;
    image->mBorderColor = kBlue;
    EXPECT_FALSE(image->CanStartSelection());
    image->MouseEnter(1, 1);
    image->MouseDown(1, 1, 0);
    // The press shows as soon as MouseDown returns, before the scene delivers anything, and the
    // release takes it back.
    EXPECT_EQ(image->mBorderColor, kRed);
    EXPECT_EQ(text->mColor, kRed);
    image->MouseUp(1, 1, 0);
    EXPECT_EQ(image->mBorderColor, kBlue);
    EXPECT_EQ(text->mColor, kBlue);
    scene.Deliver();
    // The pointer does not leave the image in this test, so no closing event with null follows the
    // click.
    const std::vector<std::pair<int, TextLinkParam*>> expected = {{19, link.get()},
                                                                  {18, link.get()}};
    EXPECT_EQ(scene.mLinks->mEvents, expected);
}

} // namespace
} // namespace QORAPI
