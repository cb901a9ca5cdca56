/*
 * Paints ImageComponent and the two rectangle components, and checks either the calls noted by a
 * PaintRecorder or the pixels left in an ArtTarget. An image component takes its picture's size at
 * first; a later SetSize makes the two differ, and Paint then decides whether to tile, draw
 * plainly, resize the picture or draw a scaled copy. That copy is made during Paint and kept, so
 * several tests paint more than once and the order of SetSize, Paint and SetImage matters.
 */
#include "ImageComponent.h"

#include "PaintRecorder.h"
#include "PlatNativeImage.h"
#include "Surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

TEST(ImageComponent, PlainTiledAndStretchedImagesDrawWhereTheyShould)
{
    PaintRecorder g;
    SmartPtr<ImageComponent> none(new ImageComponent());
    int w = 0, h = 0;
    // With no picture there is still a desired size of 10 by 10, but painting makes no call at
    // all.
    none->GetDesiredSize(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    none->Paint(g);
    EXPECT_TRUE(g.mCalls.empty());

    SmartPtr<NotedImage> tile(new NotedImage(32, 32, g));
    SmartPtr<ImageComponent> tiled(new ImageComponent(tile.get(), true));
    EXPECT_EQ(tiled->GetWidth(), 32);
    tiled->SetSize(100, 50);
    tiled->Paint(g);
    // Tiles go down each column before moving right, starting at every multiple of 32 inside the
    // area: x at 0, 32, 64 and 96, y at 0 and 32. The last column would reach 128, so the clip of
    // 100x50 cuts it off.
    EXPECT_EQ(tile->mDraws, (std::vector<std::string>{"0,0 clip 100x50", "0,32 clip 100x50",
                                                      "32,0 clip 100x50", "32,32 clip 100x50",
                                                      "64,0 clip 100x50", "64,32 clip 100x50",
                                                      "96,0 clip 100x50", "96,32 clip 100x50"}));
    // The clip set for tiling must be taken off again, or it would also cut what is painted next.
    EXPECT_EQ(g.GetClipDepth(), 0u);

    SmartPtr<NotedImage> small(new NotedImage(20, 10, g));
    SmartPtr<ImageComponent> plain(new ImageComponent(small.get(), false));
    plain->SetSize(60, 60);
    plain->Paint(g);
    EXPECT_EQ(small->mDraws, std::vector<std::string>{"0,0"});
    EXPECT_EQ(small->GetWidth(), 20);

    // Stretching resizes the picture itself, so whoever shares it sees the new size. The second
    // paint finds the size already right, which is why only one resize is counted.
    plain->SetStretch(true);
    plain->Paint(g);
    plain->Paint(g);
    EXPECT_EQ(small->GetWidth(), 60);
    EXPECT_EQ(small->GetHeight(), 60);
    EXPECT_EQ(small->mResizes, 1);

    // A tile of width 0 would never advance towards the right edge, so an empty picture has to be
    // turned away before the loop.
    SmartPtr<NotedImage> empty(new NotedImage(0, 5, g));
    SmartPtr<ImageComponent> emptyTile(new ImageComponent(empty.get(), true));
    emptyTile->SetSize(40, 40);
    emptyTile->Paint(g);
    EXPECT_TRUE(empty->mDraws.empty());
}

TEST(ImageComponent, LargePicturesGetOneCachedStretchedCopy)
{
    ArtTarget target(8, 8);
    SmartPtr<PlatNativeImage> picture(new PlatNativeImage(nullptr, 640, 480, 1.0f));
    SmartPtr<ImageComponent> c(new ImageComponent(picture.get(), false));
    EXPECT_EQ(c->GetWidth(), 640);
    // At its own size the picture is drawn directly and no copy is made.
    c->Paint(target.G());
    EXPECT_EQ(c->GetScaledImage(), nullptr);

    c->SetSize(800, 600);
    c->Paint(target.G());
    // The copy appears only once Paint has run; SetSize alone does not make it.
    Image* const copy = c->GetScaledImage();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetWidth(), 800);
    EXPECT_EQ(copy->GetHeight(), 600);
    c->Paint(target.G());
    // The same pointer shows that a repaint at an unchanged size reuses the copy and does not
    // scale again.
    EXPECT_EQ(c->GetScaledImage(), copy);
    // A new size makes a new copy; a new image drops it.
    c->SetSize(700, 500);
    c->Paint(target.G());
    EXPECT_EQ(c->GetScaledImage()->GetWidth(), 700);
    // Even setting the same picture again drops the copy, and the next Paint would have to make a
    // new one.
    c->SetImage(picture.get());
    EXPECT_EQ(c->GetScaledImage(), nullptr);

    // Below 640 x 480 a picture is never scaled.
    SmartPtr<PlatNativeImage> smaller(new PlatNativeImage(nullptr, 639, 480, 1.0f));
    SmartPtr<ImageComponent> s(new ImageComponent(smaller.get(), false));
    s->SetSize(800, 600);
    s->Paint(target.G());
    EXPECT_EQ(s->GetScaledImage(), nullptr);
}

TEST(ImageComponent, FixturePicturesAreScaledOnlyFrom640By480Up)
{
    const struct
    {
        const char* fixture;
        bool scaled;
    } cases[] = {{"skin-back-640x480.png", true}, {"skin-back-320x240.png", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const SmartPtr<NativeImage> picture = FixtureNative(c.fixture);
        ASSERT_NE(picture, nullptr);
        SmartPtr<ImageComponent> image(new ImageComponent(picture.get(), false));
        image->SetSize(800, 600);
        ArtTarget target(800, 600);
        image->Paint(target.G());
        // The target is larger than either picture, so its last pixel stays 0 unless the picture
        // was stretched to 800x600. The first pixel is covered either way, which shows that the
        // small picture was drawn too.
        EXPECT_EQ(image->GetScaledImage() != nullptr, c.scaled);
        // The picture covers the component only when it was scaled.
        EXPECT_EQ(target.mImage->GetSurface()->GetPixel(799, 599) != 0, c.scaled);
        EXPECT_NE(target.mImage->GetSurface()->GetPixel(0, 0), 0u);
    }
}

TEST(RectangleComponent, FillsAndOutlinesOnlyTheColoursGiven)
{
    const struct
    {
        // -1 leaves that part out, so a rectangle with neither colour paints nothing.
        int32_t solid, outline;
        std::vector<std::string> expected;
    } cases[] = {
        {-1, -1, {}},
        {static_cast<int32_t>(kSystemColorBase + kColorBack), -1, {"k fill 0,0,30,20"}},
        {-1, static_cast<int32_t>(kSystemColorBase + kColorText), {"T rect 0,0,30,20"}},
        {static_cast<int32_t>(kSystemColorBase + kColor3DFace),
         static_cast<int32_t>(kSystemColorBase + kColor3DShadow),
         {"F fill 0,0,30,20", "S rect 0,0,30,20"}},
    };
    // The lists are compared in order, so the fill has to come before the outline, which it would
    // otherwise paint over.
    for (const auto& c : cases) {
        PaintRecorder g;
        SmartPtr<RectangleComponent> r(new RectangleComponent());
        r->SetSize(30, 20);
        r->SetSolidColor(c.solid);
        r->SetOutlineColor(c.outline);
        r->Paint(g);
        EXPECT_EQ(g.mCalls, c.expected);
    }
}

TEST(RectangleComponent3D, RingsReachTheBottomRightCorner)
{
    ArtTarget raised(10, 10);
    SmartPtr<RectangleComponent3D> up(new RectangleComponent3D(true, 2));
    up->SetSize(10, 10);
    up->Paint(raised.G());
    // Each of the two rings is drawn one pixel further in, light on the top and left, shadow on
    // the bottom and right. The shadow also takes the top right and bottom left corners. The
    // middle stays untouched because no solid colour is set.
    const std::vector<std::string> upArt = {
        "HHHHHHHHHS", "HHHHHHHHSS", "HH......SS", "HH......SS", "HH......SS",
        "HH......SS", "HH......SS", "HH......SS", "HSSSSSSSSS", "SSSSSSSSSS",
    };
    EXPECT_EQ(raised.Art(), upArt);

    // Sunken swaps the two colours, and the fill covers only the 4x4 pixels inside the ring of
    // one.
    ArtTarget sunken(6, 6);
    SmartPtr<RectangleComponent3D> down(new RectangleComponent3D(false, 1));
    down->SetSize(6, 6);
    down->SetSolidColor(static_cast<int32_t>(kSystemColorBase + kColorBack));
    down->Paint(sunken.G());
    const std::vector<std::string> downArt = {
        "SSSSSH", "SkkkkH", "SkkkkH", "SkkkkH", "SkkkkH", "HHHHHH",
    };
    EXPECT_EQ(sunken.Art(), downArt);

    // With a thickness of 0 no ring is drawn and the fill takes the whole area. The colour is not
    // a system colour, so the recorder notes it as "?".
    PaintRecorder g;
    SmartPtr<RectangleComponent3D> flat(new RectangleComponent3D(true, 0));
    flat->SetSize(10, 10);
    flat->SetSolidColor(0x123456);
    flat->Paint(g);
    EXPECT_EQ(g.mCalls, std::vector<std::string>{"? fill 0,0,10,10"});
}

} // namespace
} // namespace QORAPI
