/*
 * Follows a textured quad from its construction to the corners, texture coordinates, colours and
 * references it ends up with. Most cases run with a two-screen recording rasterizer active,
 * because a bitmap takes its vertex array and its number of texture slots from the active
 * rasterizer; the last case runs without one. Corners are stored values: they move when the bitmap
 * is placed anew, not when mLocation is written. Textures are reference counted, so each test
 * drops its own reference at the end.
 */
#include "GEBitmap.h"

#include <gtest/gtest.h>

#include "GERecordingRasterizer.h"
#include "GETestImages.h"
#include "GETexture.h"
#include "GEVertexArray.h"

namespace {

// A one-frame texture around a new memory surface of that size; the texture holds the surface's
// only reference and the caller one reference of the texture.
GETexture* NewTexture(unsigned long width, unsigned long height, unsigned long mipSkip = 0)
{
    GEMemorySurface* const surface = GENewSurface(width, height);
    GETexture* const texture = new GETexture(surface, nullptr);
    surface->Dereference();
    texture->mMipSkip = mipSkip;
    return texture;
}

// The corners come in the order top left, top right, bottom left, bottom right, as long as the
// bitmap is not turned. The tolerance is a parameter because a rotation is less exact than plain
// placement.
void ExpectCorners(const GEBitmap& bitmap, const GE2DPoint (&expected)[4],
                   const float tolerance = 1e-4f)
{
    GE2DPoint corners[4];
    bitmap.GetLocationPerVertex(corners[0], corners[1], corners[2], corners[3]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, tolerance) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, tolerance) << "corner " << i;
    }
}

// Same vertex order as for the corners, so an upright whole texture reads (0, 0), (1, 0), (0, 1),
// (1, 1).
void ExpectCoordinates(const GEBitmap& bitmap, const GETextureCoordinate (&expected)[4])
{
    GETextureCoordinate t[4];
    bitmap.GetTextureCoordinatesPerVertex(t[0], t[1], t[2], t[3]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(t[i].u, expected[i].u) << "vertex " << i;
        EXPECT_FLOAT_EQ(t[i].v, expected[i].v) << "vertex " << i;
    }
}

class GEBitmapTest : public ::testing::Test
{
protected:
    // Must come before a test body makes its first bitmap, which would otherwise get no texture
    // slots.
    void SetUp() override { ASSERT_EQ(mRasterizer.Activate(), keseOK); }

    GERecordingRasterizer mRasterizer{2};
};

TEST_F(GEBitmapTest, NewBitmapIsAWhiteQuadOfNoSizeAtMinusHalfAPixel)
{
    GEBitmap* const bitmap = new GEBitmap();
    EXPECT_EQ(bitmap->GetWidth(), 0.0f);
    EXPECT_EQ(bitmap->GetHeight(), 0.0f);
    // With no width or height the four corners fall together at the location (0, 0) less half a
    // pixel.
    ExpectCorners(*bitmap, {{-0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, -0.5f}});
    ExpectCoordinates(*bitmap, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    GEColor c[4];
    bitmap->GetColorPerVertex(c[0], c[1], c[2], c[3]);
    float o[4];
    bitmap->GetOpacityPerVertex(o[0], o[1], o[2], o[3]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[i].red + c[i].green + c[i].blue, 3.0f);
        EXPECT_EQ(o[i], 1.0f);
        GEVector normal;
        bitmap->GetVertices()->GetNormal(normal, static_cast<unsigned long>(i));
        EXPECT_EQ(normal.z, -1.0f);
    }
    // Its geometry lives in a colored array of four vertices that the active rasterizer made,
    // and it has one texture slot per screen.
    ASSERT_EQ(mRasterizer.mVertexArrays.size(), 1u);
    EXPECT_EQ(mRasterizer.mVertexArrays[0].mArray, bitmap->GetVertices());
    EXPECT_EQ(mRasterizer.mVertexArrays[0].mType, kGEVertexColored);
    EXPECT_EQ(mRasterizer.mVertexArrays[0].mCount, 4u);
    EXPECT_EQ(bitmap->GetSlotCount(), 2u);
    // This bitmap came from new and is let go through its reference count; the bitmaps on the
    // stack end with their scope.
    bitmap->Dereference();
}

TEST_F(GEBitmapTest, TextureGivesTheSizeAndCornersFollowLocationScaleAndRotation)
{
    GETexture* const texture = NewTexture(64, 32);
    GEBitmap bitmap;
    bitmap.mLocation = GE2DPoint(10.0f, 20.0f);
    // The location is written first because setting a new texture is what places the corners: 10 -
    // 0.5 = 9.5 on the left and 9.5 + 64 = 73.5 on the right.
    bitmap.SetTexture(texture, 0);
    EXPECT_EQ(bitmap.GetWidth(), 64.0f);
    EXPECT_EQ(bitmap.GetHeight(), 32.0f);
    ExpectCorners(bitmap, {{9.5f, 19.5f}, {73.5f, 19.5f}, {9.5f, 51.5f}, {73.5f, 51.5f}});

    // A quarter turn about the centre (41.5, 35.5), through the engine's trigonometry tables.
    bitmap.SetRotation(1.5707964f);
    // The top left corner lies (-32, -16) from the centre. The turn makes that (16, -32), so it
    // lands on (57.5, 3.5). The wider tolerance leaves room for the steps of the tables.
    ExpectCorners(bitmap, {{57.5f, 3.5f}, {57.5f, 67.5f}, {25.5f, 3.5f}, {25.5f, 67.5f}}, 0.02f);

    bitmap.SetRotation(0.0f);
    bitmap.SetScale(0.5f);
    EXPECT_EQ(bitmap.GetWidth(), 32.0f);
    // Scaling keeps the top left corner and pulls in the other edges: 64 * 0.5 = 32 wide and 32 *
    // 0.5 = 16 high.
    ExpectCorners(bitmap, {{9.5f, 19.5f}, {41.5f, 19.5f}, {9.5f, 35.5f}, {41.5f, 35.5f}});
    texture->Dereference();
}

TEST_F(GEBitmapTest, SettingTheSameTextureAgainLeavesTheCornersAlone)
{
    GETexture* const texture = NewTexture(64, 32);
    GEBitmap bitmap;
    bitmap.SetTexture(texture, 1);
    bitmap.mLocation = GE2DPoint(100.0f, 100.0f);
    // The slot already holds this texture, so the call places nothing, and the corners still
    // belong to the old location (0, 0) although mLocation has changed.
    bitmap.SetTexture(texture, 1);
    ExpectCorners(bitmap, {{-0.5f, -0.5f}, {63.5f, -0.5f}, {-0.5f, 31.5f}, {63.5f, 31.5f}});
    // A null texture empties the slot, keeps the size and places the corners anew.
    bitmap.SetTexture(nullptr, 1);
    EXPECT_EQ(bitmap.GetTexture(1), nullptr);
    EXPECT_EQ(bitmap.GetWidth(), 64.0f);
    ExpectCorners(bitmap, {{99.5f, 99.5f}, {163.5f, 99.5f}, {99.5f, 131.5f}, {163.5f, 131.5f}});
    texture->Dereference();
}

TEST_F(GEBitmapTest, AtlasCellSizeComesFromTheFrameSize)
{
    GETexture* const texture = NewTexture(256, 128);
    // The frame size is a fraction of the surface on both axes: 256 * 0.25 = 64 and 128 * 0.25 =
    // 32.
    texture->mFrameSize = 0.25f;
    GEBitmap bitmap;
    bitmap.SetTexture(texture, 0);
    EXPECT_EQ(bitmap.GetWidth(), 64.0f);
    EXPECT_EQ(bitmap.GetHeight(), 32.0f);
    texture->Dereference();
}

TEST_F(GEBitmapTest, EachSlotHoldsOneReferenceUntilReplacedOrDestroyed)
{
    GETexture* const first = NewTexture(8, 8);
    GETexture* const second = NewTexture(8, 8);
    GEBitmap* const bitmap = new GEBitmap();
    bitmap->SetTexture(first, 0);
    bitmap->SetTexture(first, 1);
    // One reference is the test's own and two belong to the slots; the same texture in two slots
    // counts twice.
    EXPECT_EQ(first->GetReferenceCount(), 3);
    bitmap->SetTexture(second, 1);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(second->GetReferenceCount(), 2);
    // A screen index without a slot changes nothing.
    bitmap->SetTexture(second, 2);
    EXPECT_EQ(second->GetReferenceCount(), 2);
    // Ending the bitmap empties both slots, which leaves the test's own references to be dropped
    // below.
    bitmap->Dereference();
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(second->GetReferenceCount(), 1);
    first->Dereference();
    second->Dereference();
}

TEST_F(GEBitmapTest, StretchedCoordinatesShowTheSourceOverTheVisiblePart)
{
    // mBounds is where the whole of mSource would be drawn and mVisible the part of it that shows.
    // Both count their right and bottom pixel as inside, so 0 to 63 is 64 wide, while the right
    // and bottom edges of mSource lie one past the last texel.
    struct Case
    {
        unsigned long mWidth, mHeight, mMipSkip;
        GERectangle mBounds, mVisible, mSource;
        GETextureCoordinate mTopLeft, mBottomRight;
        float mScaleX, mScaleY;
    };
    const Case cases[] = {
        // The whole texture on its own size.
        {64,
         32,
         0,
         GERectangle::FromEdges(0, 0, 63, 31),
         GERectangle::FromEdges(0, 0, 63, 31),
         GERectangle::FromEdges(0, 0, 64, 32),
         {0.0f, 0.0f},
         {1.0f, 1.0f},
         1.0f,
         1.0f},
        // The right half of the bounds visible: the right half of the source.
        {64,
         32,
         0,
         GERectangle::FromEdges(0, 0, 63, 31),
         GERectangle::FromEdges(32, 0, 63, 31),
         GERectangle::FromEdges(0, 0, 64, 32),
         {0.5f, 0.0f},
         {1.0f, 1.0f},
         0.5f,
         1.0f},
        // A dropped level: the source counts texels of the full-size 128 x 64 image, the scale
        // the surface's own 64 x 32.
        {64,
         32,
         1,
         GERectangle::FromEdges(0, 0, 63, 31),
         GERectangle::FromEdges(0, 0, 63, 31),
         GERectangle::FromEdges(64, 32, 128, 64),
         {0.5f, 0.5f},
         {1.0f, 1.0f},
         1.0f,
         1.0f},
    };
    for (const Case& c : cases) {
        GETexture* const texture = NewTexture(c.mWidth, c.mHeight, c.mMipSkip);
        GEBitmap bitmap;
        bitmap.SetTexture(texture, 1);
        // In the second case the visible part starts 32 of 64 pixels into the bounds, so u starts
        // at 0.5, and 32 visible pixels over a 64 wide surface give the x scale 0.5. In the third
        // the source starts at texel 64 of 128, again u = 0.5, but 64 visible pixels over the
        // surface's 64 keep the scale at 1.
        bitmap.ComputeStretchedCoordsAndScale(c.mBounds, c.mVisible, c.mSource, 1);
        ExpectCoordinates(bitmap, {c.mTopLeft,
                                   {c.mBottomRight.u, c.mTopLeft.v},
                                   {c.mTopLeft.u, c.mBottomRight.v},
                                   c.mBottomRight});
        EXPECT_FLOAT_EQ(bitmap.mScaleX, c.mScaleX);
        EXPECT_FLOAT_EQ(bitmap.mScaleY, c.mScaleY);
        texture->Dereference();
    }
}

TEST_F(GEBitmapTest, FlipsReplaceStretchedCoordinatesWithTheWholeTextureMirrored)
{
    GETexture* const texture = NewTexture(64, 32);
    GEBitmap bitmap;
    bitmap.SetTexture(texture, 0);
    // The visible part runs from 16 to 47 of 64 and from 8 to 23 of 32, which gives coordinates
    // from 0.25 to 0.75 on both axes. The flip below must leave nothing of them.
    bitmap.ComputeStretchedCoordsAndScale(GERectangle::FromEdges(0, 0, 63, 31),
                                          GERectangle::FromEdges(16, 8, 47, 23),
                                          GERectangle::FromEdges(0, 0, 64, 32), 0);
    bitmap.FlipHorizontally();
    ExpectCoordinates(bitmap, {{1, 0}, {0, 0}, {1, 1}, {0, 1}});
    // A flip starts from the upright whole texture and not from the current coordinates, so the
    // horizontal mirroring is lost here and the two flips do not add up to a half turn.
    bitmap.FlipVertically();
    ExpectCoordinates(bitmap, {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    // Without a texture in the slot nothing is stretched.
    bitmap.ComputeStretchedCoordsAndScale(GERectangle::FromEdges(0, 0, 9, 9),
                                          GERectangle::FromEdges(0, 0, 4, 4),
                                          GERectangle::FromEdges(0, 0, 64, 32), 1);
    ExpectCoordinates(bitmap, {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    texture->Dereference();
}

TEST_F(GEBitmapTest, PerVertexValuesAndZGoToTheirVertices)
{
    GEBitmap bitmap;
    bitmap.SetColorPerVertex(GEColor{1, 0, 0}, GEColor{0, 1, 0}, GEColor{0, 0, 1},
                             GEColor{0, 0, 0});
    bitmap.SetOpacityPerVertex(0.1f, 0.2f, 0.3f, 0.4f);
    bitmap.SetZPerVertex(1.0f, 2.0f, 3.0f, 4.0f);
    bitmap.mLocation = GE2DPoint(5.0f, 6.0f);
    bitmap.ComputeRotation();
    GEColor c[4];
    bitmap.GetColorPerVertex(c[0], c[1], c[2], c[3]);
    float o[4];
    bitmap.GetOpacityPerVertex(o[0], o[1], o[2], o[3]);
    float z[4];
    bitmap.GetZPerVertex(z[0], z[1], z[2], z[3]);
    EXPECT_EQ(c[1].green, 1.0f);
    EXPECT_EQ(c[2].blue, 1.0f);
    EXPECT_FLOAT_EQ(o[3], 0.4f);
    // Placing the corners keeps each vertex's z.
    EXPECT_EQ(z[0], 1.0f);
    EXPECT_EQ(z[3], 4.0f);
    // The setters with one value write all four vertices; a vertex that held another value before
    // is read back to show it.
    bitmap.SetZ(7.0f);
    bitmap.SetOpacity(0.5f);
    bitmap.GetZPerVertex(z[0], z[1], z[2], z[3]);
    bitmap.GetOpacityPerVertex(o[0], o[1], o[2], o[3]);
    EXPECT_EQ(z[2], 7.0f);
    EXPECT_EQ(o[1], 0.5f);
}

TEST(GEBitmapWithoutRasterizer, KeepsItsGeometryInMemoryAndHasNoSlots)
{
    // A rasterizer left active by an earlier test would give the bitmap slots and spoil the case,
    // so this is checked before anything is made.
    ASSERT_EQ(GERasterizer::sActiveRasterizer, nullptr);
    GETexture* const texture = NewTexture(8, 8);
    GEBitmap bitmap;
    bitmap.SetTexture(texture, 0);
    EXPECT_EQ(bitmap.GetSlotCount(), 0u);
    // With no slot to go into, the texture gains no reference, and the bitmap takes no size from
    // it: all corners below are the location (1, 1) less half a pixel.
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    bitmap.mLocation = GE2DPoint(1.0f, 1.0f);
    bitmap.ComputeRotation();
    ExpectCorners(bitmap, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
    texture->Dereference();
}

} // namespace
