// The rasterizer on the WebGPU library and lavapipe: a screen activated at 640 x 480, frames of
// 2D draws read back at named pixels, the batching of quads and the bilinear surface copy.
#include "DX7RasterizerTestSupport.h"

#include "GEBitmap.h"
#include "GELine.h"
#include "GERhombus.h"
#include "GEVertexArray.h"
#include "GEViewport.h"
#include "GXDevice.h"
#include "UIAnchor.h"

namespace {

// Draws small scenes whose pixels can be worked out by hand, reads the render surface back and
// compares exact values, mostly on both sides of an edge. A typical test runs BeginScene, Clear,
// Draw and EndScene on the fixture's rasterizer before ReadPixels. The batching test also compares
// draw counts, and the copy test uses two surfaces of its own. The draw mapping and the viewport
// are state outside the shapes, so the tests that change them set them back. Pixels read back
// carry no alpha, so this clear colour has none either.
constexpr uint32_t kClear = 0x203040;

// Every texel a colour of its own.
uint32_t Texel(const unsigned long x, const unsigned long y)
{
    // Red grows by 4 a column and green by 8 a row, so a 64 x 32 texture stays within a byte:
    // Texel(63, 31) has red 252 and green 248 and is 0xFFFCF811. A larger texture would carry into
    // the neighbouring channel.
    return 0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 8) << 8 |
           0x11;
}

GERectangle Whole()
{
    return GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f);
}

// The same colour as kClear, as fractions of 255 so that it comes back as the same bytes; the two
// have to be changed together.
const GEColor kClearColour{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f};

} // namespace

TEST_F(DX7RasterizerTest, ActivationMakesTheRenderSurfaceOfTheWindowAndNamesTheRenderer)
{
    ASSERT_NE(Render(), nullptr);
    EXPECT_EQ(Render()->GetWidth(), kWidth);
    EXPECT_EQ(Render()->GetHeight(), kHeight);
    // Drawing goes to a render surface that is separate from the primary one.
    EXPECT_NE(mRasterizer->GetPrimarySurface(0), Render());
    EXPECT_STREQ(mRasterizer->GetName().GetText(), GXGetRendererName());
    EXPECT_TRUE(mRasterizer->GetCanModulateTextureAlpha(0));
    EXPECT_FALSE(mRasterizer->GetDirtyRectangleSupport(0));
}

TEST_F(DX7RasterizerTest, ABitmapFrameLandsOnItsPixelsAndNoFurther)
{
    GETexture* const texture = MakeTexture(64, 32, Texel);
    ASSERT_NE(texture, nullptr);
    GEBitmap* const bitmap = new GEBitmap();
    bitmap->SetTexture(texture, 0);
    bitmap->mLocation = GE2DPoint(10.0f, 20.0f);
    bitmap->ComputeRotation();

    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(mRasterizer->Clear(kClearColour, Whole(), 0), keseOK);
    ASSERT_EQ(mRasterizer->Draw(bitmap, 0), keseOK);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    ASSERT_EQ(mRasterizer->ShowScene(0), keseOK);
    bitmap->Dereference();

    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    const auto at = [&](const long x, const long y) { return pixels[y * kWidth + x]; };
    struct Case
    {
        long x, y;
        uint32_t expected;
    };
    // A 64 x 32 bitmap at (10, 20) covers columns 10 to 73 and rows 20 to 51. The first four cases
    // are its corners, which would show a shifted, flipped or stretched texture, and the rest lie
    // one pixel outside. The mask drops the alpha that the read-back lacks.
    const Case cases[] = {
        {10, 20, Texel(0, 0) & 0xFFFFFF},
        {73, 20, Texel(63, 0) & 0xFFFFFF},
        {10, 51, Texel(0, 31) & 0xFFFFFF},
        {73, 51, Texel(63, 31) & 0xFFFFFF},
        {9, 20, kClear},
        {74, 20, kClear},
        {10, 19, kClear},
        {10, 52, kClear},
        {73, 52, kClear},
        {74, 51, kClear},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.expected) << "pixel (" << c.x << ", " << c.y << ")";
}

TEST_F(DX7RasterizerTest, OneHundredTwentyNineQuadsOfOneTextureAreTwoIndexedDraws)
{
    GETexture* const texture = MakeTexture(8, 8, Texel);
    ASSERT_NE(texture, nullptr);
    std::vector<GEBitmap*> bitmaps;
    for (int index = 0; index < 129; ++index) {
        GEBitmap* const bitmap = new GEBitmap();
        bitmap->SetTexture(texture, 0);
        // Sixty-four quads to a row at a pitch of 9 leave a one-pixel gap between the 8-pixel
        // quads. Quad 63 starts at x 567 and quad 64 begins the next row at (0, 9), so no quad
        // leaves the 640-pixel surface.
        bitmap->mLocation =
            GE2DPoint(static_cast<float>(index % 64 * 9), static_cast<float>(index / 64 * 9));
        bitmap->ComputeRotation();
        bitmaps.push_back(bitmap);
    }
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    // The counter is read before the batch and only differences from it are tested, so draws made
    // earlier do not matter.
    const unsigned long before = GXGetStats().draws[2];
    ASSERT_EQ(mRasterizer->Begin2DBatch(0), keseOK);
    for (GEBitmap* const bitmap : bitmaps)
        EXPECT_EQ(mRasterizer->Draw(bitmap, 0), keseOK);
    EXPECT_EQ(GXGetStats().draws[2] - before, 1u) << "the 129th quad flushes the first 128";
    ASSERT_EQ(mRasterizer->End2DBatch(0), keseOK);
    // The 129th quad was still waiting in the batch after its own Draw; End2DBatch sends it as the
    // second draw.
    EXPECT_EQ(GXGetStats().draws[2] - before, 2u);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    for (GEBitmap* const bitmap : bitmaps)
        bitmap->Dereference();

    // The last quad, alone in the second draw, is drawn too.
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    EXPECT_EQ(pixels[9 * kWidth + 0], Texel(0, 0) & 0xFFFFFF);
}

TEST_F(DX7RasterizerTest, ABatchForAnotherScreenDoesNotTakeTheQuad)
{
    // The vertices can stay zero because the test looks only at what Add2DBatch returns, not at
    // pixels.
    GXVERTEX_STD_COLOR quad[4] = {};
    ASSERT_EQ(mRasterizer->Begin2DBatch(1), keseOK);
    // The open batch belongs to screen 1, so a quad for screen 0 is turned away with 0 while the
    // same quad for screen 1 is taken and gives 1.
    EXPECT_EQ(mRasterizer->Add2DBatch(0, nullptr, nullptr, quad), 0u);
    EXPECT_EQ(mRasterizer->Add2DBatch(1, nullptr, nullptr, quad), 1u);
    // Ending the batch drops the quad of the screen that has no device.
    mRasterizer->End2DBatch(1);
}

TEST_F(DX7RasterizerTest, ARhombusFillsItsBoundsWithItsColour)
{
    // This shape lives on the stack, so it is not released with Dereference as the bitmaps made
    // with new are.
    GERhombus rhombus;
    rhombus.mBounds = GERectangle::FromEdges(100.0f, 100.0f, 140.0f, 120.0f);
    rhombus.ComputeRotation();
    // The colour is held per vertex; four equal corners give a flat fill with nothing to blend
    // between them.
    for (unsigned long index = 0; index < 4; ++index)
        rhombus.GetVertices()->SetColor(GEColor{1.0f, 0.0f, 0.0f}, index);
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(mRasterizer->Clear(kClearColour, Whole(), 0), keseOK);
    ASSERT_EQ(mRasterizer->Draw(&rhombus, 0), keseOK);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    // Pixel (120, 110) is the middle of the bounds, and (150, 110) lies ten columns beyond the
    // right edge at 140.
    EXPECT_EQ(pixels[110 * kWidth + 120], 0xFF0000u);
    EXPECT_EQ(pixels[110 * kWidth + 150], kClear);
}

TEST_F(DX7RasterizerTest, TheInterfacesDrawMappingScalesAndSnapsQuads)
{
    GERhombus rhombus;
    rhombus.mBounds = GERectangle::FromEdges(10.0f, 10.0f, 20.0f, 20.0f);
    rhombus.ComputeRotation();
    for (unsigned long index = 0; index < 4; ++index)
        rhombus.GetVertices()->SetColor(GEColor{1.0f, 0.0f, 0.0f}, index);
    // The arguments are the scale, the offset across and the offset down. An edge at 10 goes to 10
    // * 2 + 10 = 30 across and 10 * 2 + 0 = 20 down, and the snapping adds the half pixel.
    UIAnchor::SetDrawMapping(2.0f, 10.0f, 0.0f);
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(mRasterizer->Clear(kClearColour, Whole(), 0), keseOK);
    // The result is kept and tested only after the mapping is back at scale 1. The mapping is
    // static, and a failing ASSERT here would leave the test at once with later draws still
    // scaled.
    const ESResult drawn = mRasterizer->Draw(&rhombus, 0);
    UIAnchor::SetDrawMapping(1.0f, 0.0f, 0.0f);
    ASSERT_EQ(drawn, keseOK);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    // Edges at 10 and 20 become 30.5 and 50.5 across, 20.5 and 40.5 down.
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    const auto at = [&](const long x, const long y) { return pixels[y * kWidth + x]; };
    // A pixel is filled when its number lies between the edges: 31 to 50 across and 21 to 40 down,
    // which is 20 pixels each way for a 10-pixel quad at scale 2. The four clear pixels each lie
    // one step outside one edge.
    EXPECT_EQ(at(31, 21), 0xFF0000u);
    EXPECT_EQ(at(50, 40), 0xFF0000u);
    EXPECT_EQ(at(30, 21), kClear);
    EXPECT_EQ(at(31, 20), kClear);
    EXPECT_EQ(at(51, 40), kClear);
    EXPECT_EQ(at(50, 41), kClear);
}

// 2D drawing under a viewport counts its pixels from the viewport's corner (the renderer projects
// its screen points so) and is cut at the viewport's edges: quads and lines drawn under a
// viewport at (100, 80) show, inside it, exactly what the same shapes moved by (100, 80) show
// under the whole surface's viewport, and nothing outside it.
TEST_F(DX7RasterizerTest, TwoDDrawingUnderAViewportIsPlacedFromItsCornerAndCutAtItsEdges)
{
    const GEColor red{1.0f, 0.0f, 0.0f};
    const GEColor green{0.0f, 1.0f, 0.0f};
    const GEColor white{1.0f, 1.0f, 1.0f};
    // Draws the same two quads and two lines under the given viewport, moved by (dx, dy), and
    // returns the whole surface's pixels.
    const auto frame = [&](const GERectangle& view, const float dx, const float dy) {
        GEViewport viewport;
        viewport.SetViewRectangle(view);
        viewport.mMinimumDepth = 0.0f;
        viewport.mMaximumDepth = 1.0f;
        // The checks in this lambda are EXPECT because an ASSERT returns without a value, which
        // does not compile in a function that returns the pixels.
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        // The clear covers the whole surface and comes before the viewport is set, so pixels
        // outside the viewport are known to hold kClear.
        EXPECT_EQ(mRasterizer->Clear(kClearColour, Whole(), 0), keseOK);
        mRasterizer->SetViewport(viewport, 0);
        GERhombus quads[2];
        // One quad inside the viewport, one across its right edge.
        quads[0].mBounds = GERectangle::FromEdges(dx + 20.0f, dy + 30.0f, dx + 60.0f, dy + 50.0f);
        // The viewport under test is 300 wide, so this quad from 280 to 340 loses its last 40
        // columns there.
        quads[1].mBounds =
            GERectangle::FromEdges(dx + 280.0f, dy + 100.0f, dx + 340.0f, dy + 120.0f);
        for (int index = 0; index < 2; ++index) {
            quads[index].ComputeRotation();
            for (unsigned long corner = 0; corner < 4; ++corner)
                quads[index].GetVertices()->SetColor(index == 0 ? red : green, corner);
            EXPECT_EQ(mRasterizer->Draw(&quads[index], 0), keseOK);
        }
        // A line across inside the viewport and one down across its bottom edge.
        GELine lines[2];
        lines[0].GetVertices()->SetPoint(GE3DPoint(dx + 10.0f, dy + 150.0f, 0.0f), 0);
        lines[0].GetVertices()->SetPoint(GE3DPoint(dx + 200.0f, dy + 150.0f, 0.0f), 1);
        // This line runs down to 260, past the bottom of a viewport 200 high.
        lines[1].GetVertices()->SetPoint(GE3DPoint(dx + 250.0f, dy + 10.0f, 0.0f), 0);
        lines[1].GetVertices()->SetPoint(GE3DPoint(dx + 250.0f, dy + 260.0f, 0.0f), 1);
        for (GELine& line : lines) {
            line.GetVertices()->SetColor(white, 0);
            line.GetVertices()->SetColor(white, 1);
        }
        EXPECT_EQ(mRasterizer->Draw(lines, 2, 0), keseOK);
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        GEViewport whole;
        whole.SetViewRectangle(Whole());
        whole.mMinimumDepth = 0.0f;
        whole.mMaximumDepth = 1.0f;
        // The whole surface's viewport is put back so that the next frame starts, and clears,
        // under it.
        mRasterizer->SetViewport(whole, 0);
        return ReadPixels(*Render());
    };
    // The reference picture: the shapes are moved by hand and nothing is cut by a smaller
    // viewport.
    const std::vector<uint32_t> moved = frame(Whole(), 100.0f, 80.0f);
    const std::vector<uint32_t> clipped =
        frame(GERectangle::FromEdges(100.0f, 80.0f, 400.0f, 280.0f), 0.0f, 0.0f);
    ASSERT_EQ(moved.size(), clipped.size());
    size_t differing = 0;
    for (unsigned long y = 0; y < kHeight; ++y)
        for (unsigned long x = 0; x < kWidth; ++x) {
            // The right and bottom edges are exclusive: column 399 and row 279 are the last ones
            // inside.
            const bool inside = x >= 100 && x < 400 && y >= 80 && y < 280;
            const uint32_t expected = inside ? moved[y * kWidth + x] : kClear;
            // The count goes up for every wrong pixel, but only the first five are reported one by
            // one, so a broken frame does not flood the log.
            if (clipped[y * kWidth + x] != expected && ++differing <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << std::hex
                              << clipped[y * kWidth + x] << " not " << expected;
        }
    EXPECT_EQ(differing, 0u);
    // Named pixels of the viewport's frame: the quads and lines from the corner, and their cuts.
    struct Case
    {
        const char* name;
        long x, y;
        uint32_t expected;
    };
    // These positions are the shapes' own plus (100, 80): the inner quad from (20, 30) to (60, 50)
    // fills columns 120 to 159 and rows 110 to 129, the line across at 150 lands on row 230, and
    // the line down at 250 lands on column 350. They also catch a fault that both frames share,
    // which the comparison above cannot see.
    const Case cases[] = {
        {"the inner quad's first pixel", 120, 110, 0xFF0000u},
        {"the inner quad's last pixel", 159, 129, 0xFF0000u},
        {"left of the inner quad", 119, 110, kClear},
        {"the cut quad at the viewport's last column", 399, 190, 0x00FF00u},
        {"the cut quad beyond the viewport", 400, 190, kClear},
        {"the line across", 150, 230, 0xFFFFFFu},
        {"above the line across", 150, 229, kClear},
        {"the line down at the viewport's last row", 350, 279, 0xFFFFFFu},
        {"the line down beyond the viewport", 350, 280, kClear},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clipped[c.y * kWidth + c.x], c.expected) << c.name << std::hex << " 0x"
                                                           << clipped[c.y * kWidth + c.x];
    // Under the whole surface the same line goes on below where the viewport cut it.
    EXPECT_EQ(moved[280 * kWidth + 350], 0xFFFFFFu);
}

TEST_F(DX7RasterizerTest, TheBilinearCopyRepeatsTheEdgesAndBlendsBetween)
{
    GESurfaceDescription description;
    description.mType = kgeSurfaceOffscreen;
    description.mPixelFormat = 1;
    description.mBitDepth = 32;
    description.mWidth = 2;
    description.mHeight = 2;
    GESurface* source = nullptr;
    ASSERT_EQ(Screen().CreateSurface(description, &source), keseOK);
    // The description is reused, so the destination differs from the source in size alone.
    description.mWidth = 4;
    description.mHeight = 4;
    GESurface* destination = nullptr;
    ASSERT_EQ(Screen().CreateSurface(description, &destination), keseOK);
    // Red 0 and 200 across; blue 0 and 100 down.
    WritePixels(*source, [](const unsigned long x, const unsigned long y) {
        // Red depends on the column alone and blue on the row alone, so swapped axes would show in
        // the result.
        return static_cast<uint32_t>(x * 200) << 16 | static_cast<uint32_t>(y * 100);
    });
    ASSERT_EQ(source->CopyWithFilter(destination, GERectangle::FromEdges(0, 0, 2, 2),
                                     GERectangle::FromEdges(0, 0, 4, 4)),
              keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*destination);
    // Destination pixel i samples the source at (i + 0.5) / 2 - 0.5, which gives -0.25, 0.25, 0.75
    // and 1.25. The outer two are held at the edge texels, 0 and 200, and the inner two blend to
    // 200 * 0.25 = 50 and 200 * 0.75 = 150. Blue follows the same weights with 100.
    const uint32_t red[4] = {0, 50, 150, 200};
    const uint32_t blue[4] = {0, 25, 75, 100};
    for (unsigned long y = 0; y < 4; ++y)
        for (unsigned long x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[y * 4 + x], red[x] << 16 | blue[y]) << "(" << x << ", " << y << ")";
    source->Dereference();
    destination->Dereference();
}
