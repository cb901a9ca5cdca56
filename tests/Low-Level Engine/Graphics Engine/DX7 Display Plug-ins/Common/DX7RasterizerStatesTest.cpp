// The render-state translation onto the device, read from the device's state: the values sent,
// the caches that keep unchanged values from being sent again, the light slots, the dynamic
// vertex buffer's ring, clears rounded to whole pixels and lines and points in pieces.
#include "DX7RasterizerTestSupport.h"

#include "GELight.h"
#include "GXDirectDraw.h"
#include "GELine.h"
#include "GEPoint.h"

namespace {

// The value comes from the device's own data on screen 0, so a setter that only updated the
// rasterizer's copy of a state would fail the comparison.
uint64_t RenderState(DX7Rasterizer& rasterizer, const unsigned number)
{
    return rasterizer.GetDX7ScreenState(0)->mDevice->Data()->renderStates[number];
}

} // namespace

TEST_F(DX7RasterizerTest, SettersSendTheDevicesValues)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // fixture's rasterizer as their argument.
        void (*set)(DX7Rasterizer&);
        unsigned state;
        uint64_t expected;
    };
    // Numbers that differ between the two sides show the translation: 0.5 as alpha reference is
    // 127.5 of 255 and arrives as 127, compare state 6 arrives as 5, and compare 9, which has no
    // entry, arrives as 0.
    const Case cases[] = {
        {"alpha reference 0.5", [](DX7Rasterizer& r) { r.SetAlphaTestingRefValue(0.5f, 0); },
         kGXRSAlphaRef, 127},
        {"alpha compare greater", [](DX7Rasterizer& r) { r.SetAlphaTestingCompareState(6, 0); },
         kGXRSAlphaFunc, 5},
        {"z compare out of the table", [](DX7Rasterizer& r) { r.SetZCompare(9, 0); }, kGXRSZFunc,
         0},
        {"wireframe", [](DX7Rasterizer& r) { r.SetDrawStyle(1, 0); }, kGXRSFillMode, 2},
        {"Gouraud", [](DX7Rasterizer& r) { r.SetShading(1, 0); }, kGXRSShadeMode, 2},
        {"flat", [](DX7Rasterizer& r) { r.SetShading(0, 0); }, kGXRSShadeMode, 1},
        {"fog colour truncated",
         [](DX7Rasterizer& r) {
             // The half green is 127.5 of 255 and is cut to 7F, under a top byte of FF.
             r.SetFogColor(GEColor{1.0f, 0.5f, 0.0f}, 0);
         },
         kGXRSFogColor, 0xFFFF7F00},
        {"ambient rounded",
         [](DX7Rasterizer& r) {
             r.SetAmbientIntensity(1.0f, 0);
             // The same half green becomes 80 here, because the ambient colour is rounded to the
             // nearest byte where the fog colour is cut.
             r.SetAmbientColor(GEColor{1.0f, 0.5f, 0.0f}, 0);
         },
         kGXRSAmbient, 0xFFFF8000},
        {"depth test without writes", [](DX7Rasterizer& r) { r.SetZBuffer(2, 0); }, kGXRSZEnable,
         1},
        {"no depth writes", [](DX7Rasterizer& r) { r.SetZBuffer(2, 0); }, kGXRSZWriteEnable, 0},
        {"culling clockwise", [](DX7Rasterizer& r) { r.SetCulling(1); }, kGXRSCullMode, 2},
    };
    // All cases run on one rasterizer in table order, so states set by earlier rows stay in force.
    // The second SetZBuffer(2) row repeats the first one's call and reads the other state that
    // call governs.
    for (const Case& c : cases) {
        c.set(*mRasterizer);
        EXPECT_EQ(RenderState(*mRasterizer, c.state), c.expected) << c.name;
    }
}

TEST_F(DX7RasterizerTest, BlendingOffAfterAPairSendsAllThreeStates)
{
    // The pair 4, 5 reaches the device as 5, 6 and the pair 1, 0 below as 2, 1: the device's
    // factors are one above the rasterizer's.
    mRasterizer->SetBlending(4, 5, 0);
    EXPECT_EQ(RenderState(*mRasterizer, kGXRSAlphaBlendEnable), 1u);
    EXPECT_EQ(RenderState(*mRasterizer, kGXRSSrcBlend), 5u);
    EXPECT_EQ(RenderState(*mRasterizer, kGXRSDestBlend), 6u);
    // Turning blending off has to reset both factors as well as the enable flag; otherwise the
    // device would keep 5 and 6 from the pair before.
    mRasterizer->SetBlending(1, 0, 0);
    EXPECT_EQ(RenderState(*mRasterizer, kGXRSAlphaBlendEnable), 0u);
    EXPECT_EQ(RenderState(*mRasterizer, kGXRSSrcBlend), 2u);
    EXPECT_EQ(RenderState(*mRasterizer, kGXRSDestBlend), 1u);
    // The screen state keeps the rasterizer's numbering, 1, while the device holds 2 for the same
    // factor.
    EXPECT_EQ(mRasterizer->GetScreenState(0)->mBlendSource, 1u);
}

TEST_F(DX7RasterizerTest, TheSameTextureTwiceIsOneChangeUntilItChanges)
{
    GETexture* const texture =
        MakeTexture(4, 4, [](unsigned long, unsigned long) { return 0xFFFFFFFFu; });
    ASSERT_NE(texture, nullptr);
    // A reference, so the counts read later are live. They are compared with the count taken
    // before, not with zero.
    GERScreenState& state = *mRasterizer->GetScreenState(0);
    const uint64_t before = state.mTextureChanges;
    mRasterizer->SetTexture(texture, 0);
    mRasterizer->SetTexture(texture, 0);
    EXPECT_EQ(state.mTextureChanges - before, 1u);
    // The pointer stays the same, so only this flag tells the rasterizer that the texture must be
    // set again.
    texture->mChanged = 1;
    mRasterizer->SetTexture(texture, 0);
    EXPECT_EQ(state.mTextureChanges - before, 2u);
    const GXDeviceData& device = *mRasterizer->GetDX7ScreenState(0)->mDevice->Data();
    EXPECT_EQ(device.stageStates[0][kGXTSSColorOp], 2u) << "colour mode 1 selects the texture";
    // Setting null must both unbind the texture and move the stage's colour operation from 2 to 1.
    mRasterizer->SetTexture(nullptr, 0);
    EXPECT_EQ(device.stageStates[0][kGXTSSColorOp], 1u);
    EXPECT_EQ(device.textures[0], nullptr);
}

TEST_F(DX7RasterizerTest, EightLightSlotsThenNone)
{
    GELight light;
    for (unsigned long expected = 0; expected < 8; ++expected) {
        // 99 is no valid slot, so a call that left the output unwritten would fail the comparison.
        unsigned long slot = 99;
        ASSERT_EQ(mRasterizer->AddLight(light, 0, slot), keseOK);
        EXPECT_EQ(slot, expected);
    }
    unsigned long slot = 99;
    // With slots 0 to 7 taken, the ninth light gets the answer 7. That is the return value, not a
    // slot, which would come back through the reference.
    EXPECT_EQ(mRasterizer->AddLight(light, 0, slot), 7u);
    EXPECT_EQ(mRasterizer->RemoveLight(3, 0), keseOK);
    EXPECT_EQ(mRasterizer->RemoveLight(3, 0), keseBadData) << "a free slot";
    EXPECT_EQ(mRasterizer->UpdateLight(8, light, 0), keseBadData);
    // Slot 3 is the only free one at this point, so the new light must land there.
    ASSERT_EQ(mRasterizer->AddLight(light, 0, slot), keseOK);
    EXPECT_EQ(slot, 3u);
    EXPECT_EQ(mRasterizer->RemoveAllLights(0), keseOK);
    EXPECT_EQ(gLightsInUse[3], 0u);
}

TEST_F(DX7RasterizerTest, TheVertexBufferWrapsOnlyWhenTheLockDoesNotFit)
{
    DX7RScreenState& state = *mRasterizer->GetDX7ScreenState(0);
    GXVERTEX_STD_COLOR* vertices = nullptr;
    // From offset 0 a lock of the whole buffer fits exactly, so it must succeed without moving the
    // offset.
    state.mWriteOffset = 0;
    ASSERT_EQ(mRasterizer->LockVB(kDX7VertexBufferSize, 0, vertices), keseOK);
    EXPECT_NE(vertices, nullptr);
    EXPECT_EQ(state.mWriteOffset, 0u);
    ASSERT_EQ(mRasterizer->UnlockVB(0), keseOK);
    // At the end of the buffer there is no room even for one vertex, so the next lock starts again
    // at 0.
    state.mWriteOffset = kDX7VertexBufferSize;
    ASSERT_EQ(mRasterizer->LockVB(1, 0, vertices), keseOK);
    EXPECT_EQ(state.mWriteOffset, 0u);
    ASSERT_EQ(mRasterizer->UnlockVB(0), keseOK);
}

TEST_F(DX7RasterizerTest, AClearRoundsItsRectangleToWholePixels)
{
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(mRasterizer->Clear(GEColor{}, GERectangle::FromEdges(0, 0, 640, 480), 0), keseOK);
    // The edges 0.4, 0.6, 10.5 and 20.49 round to 0, 1, 11 and 20. The right and bottom edges are
    // exclusive, so columns 0 to 10 and rows 1 to 19 turn red, and the points below lie on both
    // sides of those borders.
    ASSERT_EQ(mRasterizer->Clear(GEColor{1.0f, 0.0f, 0.0f},
                                 GERectangle::FromEdges(0.4f, 0.6f, 10.5f, 20.49f), 0),
              keseOK);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    const auto at = [&](const long x, const long y) { return pixels[y * kWidth + x]; };
    EXPECT_EQ(at(0, 1), 0xFF0000u);
    EXPECT_EQ(at(10, 19), 0xFF0000u);
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(11, 19), 0u);
    EXPECT_EQ(at(10, 20), 0u);
}

// More lines or points than the dynamic vertex buffer holds are drawn in pieces that fit it.
TEST_F(DX7RasterizerTest, LinesAndPointsBeyondTheBufferDrawInPieces)
{
    // 1500 lines need 3000 vertices, as many as the 3000 points, so both kinds are expected to
    // take two draws.
    std::vector<GELine> lines(1500);
    for (size_t index = 0; index < lines.size(); ++index) {
        const float y = static_cast<float>(index % 480);
        lines[index].GetVertices()->SetPoint(GE3DPoint(0.0f, y, 0.0f), 0);
        lines[index].GetVertices()->SetPoint(GE3DPoint(20.0f, y, 0.0f), 1);
    }
    std::vector<GEPoint> points(3000);
    // The points fill columns 100 to 599 of rows 0 to 5, one pixel each, clear of the lines, which
    // end at column 20.
    for (size_t index = 0; index < points.size(); ++index) {
        GEVertexArray& vertex = *points[index].GetVertices();
        vertex.SetPoint(
            GE3DPoint(static_cast<float>(100 + index % 500), static_cast<float>(index / 500), 0.0f),
            0);
        vertex.SetColor(GEColor{1.0f, 1.0f, 1.0f}, 0);
    }
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(mRasterizer->Clear(GEColor{}, GERectangle::FromEdges(0, 0, 640, 480), 0), keseOK);
    // The statistics run on from earlier drawing, so a copy is kept and only differences are
    // checked. Index 1 counts the lines and index 0 the points.
    const GXStats before = GXGetStats();
    EXPECT_EQ(mRasterizer->Draw(lines.data(), static_cast<unsigned long>(lines.size()), 0), keseOK);
    EXPECT_EQ(mRasterizer->Draw(points.data(), static_cast<unsigned long>(points.size()), 0),
              keseOK);
    EXPECT_EQ(GXGetStats().draws[1] - before.draws[1], 2u);
    EXPECT_EQ(GXGetStats().primitives[1] - before.primitives[1], 1500u);
    EXPECT_EQ(GXGetStats().draws[0] - before.draws[0], 2u);
    EXPECT_EQ(GXGetStats().primitives[0] - before.primitives[0], 3000u);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    // The last line and the last point, both in the second piece.
    EXPECT_EQ(pixels[(1499 % 480) * kWidth + 10], 0xFFFFFFu);
    // Point 2999 lies at column 100 + 499 = 599 in row 2999 / 500 = 5, and no other point shares
    // that pixel.
    EXPECT_EQ(pixels[5 * kWidth + 100 + 2999 % 500], 0xFFFFFFu);
}

TEST_F(DX7RasterizerTest, DepthRequestsFallBackThroughTheDepthFormats)
{
    struct Case
    {
        unsigned long asked, format, depth;
    };
    // Format 13 falls back to 9 with 32 bits and 12 to 11 with 16, while 10 is granted as asked
    // and reports a depth of 0.
    const Case cases[] = {{13, 9, 32}, {12, 11, 16}, {10, 10, 0}};
    for (const Case& c : cases) {
        // CreateSurface writes the granted format and depth back into the description, so each
        // case needs a fresh one.
        GESurfaceDescription description;
        description.mType = kgeSurfaceDepthBuffer;
        description.mPixelFormat = c.asked;
        description.mWidth = 16;
        description.mHeight = 16;
        GESurface* surface = nullptr;
        ASSERT_EQ(Screen().CreateSurface(description, &surface), keseOK) << c.asked;
        EXPECT_EQ(description.mPixelFormat, c.format) << c.asked;
        EXPECT_EQ(description.mBitDepth, c.depth) << c.asked;
        surface->Dereference();
    }
}

TEST_F(DX7RasterizerTest, AMipMappedTextureHalvesEachLevel)
{
    GESurfaceDescription description;
    description.mType = kgeSurfaceMipMappedTexture;
    description.mPixelFormat = 0;
    description.mBitDepth = 32;
    description.mWidth = 64;
    description.mHeight = 32;
    description.mMipLevels = 4;
    GESurface* surface = nullptr;
    ASSERT_EQ(Screen().CreateSurface(description, &surface), keseOK);
    // Four levels are the 64 x 32 top and these three, each half the one before in both
    // directions.
    const unsigned long sizes[3][2] = {{32, 16}, {16, 8}, {8, 4}};
    // The levels form a chain: each holds the next smaller one as its single attached surface, and
    // the last holds none although 8 x 4 could be halved further.
    GESurface* level = surface;
    for (const auto& size : sizes) {
        ASSERT_EQ(level->GetAttachedSurfaceCount(), 1u);
        level = level->GetAttachedSurface(0);
        EXPECT_EQ(level->GetWidth(), size[0]);
        EXPECT_EQ(level->GetHeight(), size[1]);
    }
    EXPECT_EQ(level->GetAttachedSurfaceCount(), 0u);
    // Only the top surface is released; the attached levels were merely looked up through it.
    surface->Dereference();
}

TEST_F(DX7RasterizerTest, TheTextLockIsTakenOnce)
{
    GESurface& surface = *Render();
    // The lock does not nest: a second lock is answered with keseAlready and adds nothing, so one
    // unlock frees it and the next unlock finds it free.
    EXPECT_EQ(surface.TextLock(), keseOK);
    EXPECT_EQ(surface.TextLock(), keseAlready);
    EXPECT_EQ(surface.TextUnlock(), keseOK);
    EXPECT_EQ(surface.TextUnlock(), keseAlready);
}

TEST_F(DX7RasterizerTest, CapturesSetTheirCooperativeLevels)
{
    DX7Screen& screen = Screen();
    GXDirectDraw& directDraw = *screen.GetDirectDraw();
    // The count is static and may not start at zero, so the checks are relative to this value.
    const unsigned long captured = DX7Screen::sScreensCaptured;
    struct Case
    {
        bool fullscreen;
        uint64_t level;
    };
    // The enumerated screen is attached to the desktop: a second capture is allowed.
    const Case cases[] = {{false, 0x408}, {true, 0x691}};
    ASSERT_EQ(screen.Capture(mWindow, false), keseOK);
    EXPECT_EQ(directDraw.mCooperativeFlags, cases[0].level);
    EXPECT_FALSE(screen.GetIsFullScreen());
    // The second capture comes without a release in between. It replaces the cooperative level and
    // still counts as a capture of its own.
    ASSERT_EQ(screen.Capture(mWindow, cases[1].fullscreen), keseOK);
    EXPECT_EQ(directDraw.mCooperativeFlags, cases[1].level);
    EXPECT_TRUE(screen.GetIsFullScreen());
    EXPECT_EQ(DX7Screen::sScreensCaptured, captured + 2);
    // Two captures need two releases; after the second the count is back where it began and the
    // screen is no longer full screen.
    ASSERT_EQ(screen.Release(mWindow), keseOK);
    ASSERT_EQ(screen.Release(mWindow), keseOK);
    EXPECT_EQ(directDraw.mCooperativeFlags, 0x8u);
    EXPECT_FALSE(screen.GetIsFullScreen());
    EXPECT_EQ(DX7Screen::sScreensCaptured, captured);
}

TEST_F(DX7RasterizerTest, EffectIdsOutsideTheSceneEffectsAskAboutNone)
{
    // 255 and 267 lie on either side of the scene effects' ids, and the answer for both is false.
    EXPECT_FALSE(mRasterizer->GetCaps(255, 0));
    EXPECT_FALSE(mRasterizer->GetCaps(267, 0));
    EXPECT_TRUE(mRasterizer->GetCaps(262, 0)) << "texture filtering";
    // Effect 265 switches drawing without the visibility test, so its value can be read back
    // through the getter.
    EXPECT_EQ(mRasterizer->SetEffect(265, 1, 0), keseOK);
    EXPECT_TRUE(mRasterizer->GetDrawWithoutVisibilityTest());
    EXPECT_EQ(mRasterizer->SetEffect(265, 0, 0), keseOK);
    EXPECT_FALSE(mRasterizer->GetDrawWithoutVisibilityTest());
}
