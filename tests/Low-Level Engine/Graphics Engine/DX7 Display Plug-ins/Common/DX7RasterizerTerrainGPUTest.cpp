// The ground of a small map drawn by the rasterizer on the WebGPU library and lavapipe, read back
// and compared with its committed picture. VH_WRITE_GOLDENS=1 writes the picture instead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "DX7Ground.h"
#include "DX7RasterizerTestSupport.h"
#include "GELight.h"
#include "GETerrainMesh.h"
#include "GEViewport.h"
#include "VHDemoTextures.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

const std::string kGolden =
    std::string(VH_TEST_SOURCE_DIR) +
    "/Low-Level Engine/Graphics Engine/DX7 Display Plug-ins/Common/DX7TerrainGround.png";

// The bytes of a texture of the demo root.
std::string DemoTexture(const std::string& name)
{
    for (const auto& [path, bytes] : VHDemoRoot::DemoTextures()) {
        if (path == name)
            return bytes;
    }
    ADD_FAILURE() << name;
    return std::string();
}

class DX7RasterizerTerrainTest : public DX7RasterizerTest
{
protected:
    // A texture of the screen from an uncompressed Targa image of the demo root, modulated by the
    // vertex colour and opacity as terrain textures are.
    GETexture* TargaTexture(const std::string& name)
    {
        GETexture* const texture = DecodeTarga(name);
        if (texture != nullptr) {
            texture->SetStageColorMode(2, 0);
            texture->SetStageAlphaMode(2, 0);
        }
        return texture;
    }

    GETexture* DecodeTarga(const std::string& name)
    {
        const std::string bytes = DemoTexture(name);
        const unsigned long width = static_cast<uint8_t>(bytes[12]);
        const unsigned long height = static_cast<uint8_t>(bytes[14]);
        const unsigned long depth = static_cast<uint8_t>(bytes[16]) / 8;
        return MakeTexture(width, height, [&](unsigned long x, unsigned long y) {
            const size_t at = 18 + ((height - 1 - y) * width + x) * depth;
            const auto byte = [&](size_t i) {
                return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i]));
            };
            return 0xFF000000u | byte(2) << 16 | byte(1) << 8 | byte(0);
        });
    }

    // A 16 x 16 map: meadow with a rock ridge, a lake in the middle and a corner never explored.
    void MakeMap()
    {
        mMesh = std::make_unique<GETerrainMesh>();
        mMesh->CreateFlatMesh(16, 16);
        GETextureSet* const meadow = new GETextureSet(1, 2, 4);
        meadow->SetTexture(0, 0, TargaTexture("meadow_1.tga"));
        meadow->SetTexture(0, 1, TargaTexture("meadow_2.tga"));
        GETextureSet* const rock = new GETextureSet(1, 1, 1);
        rock->SetTexture(0, 0, TargaTexture("rock_1.tga"));
        GETextureSet* const sea = new GETextureSet(2, 1, 2);
        sea->SetTexture(0, 0, TargaTexture("sea_1.tga"));
        sea->SetTexture(1, 0, TargaTexture("sea_2.tga"));
        unsigned long index = 0;
        mMesh->RegisterTextureSet(meadow, index);
        mMesh->RegisterTextureSet(rock, index);
        mMesh->RegisterTextureSet(sea, index);
        unsigned long colors = 0;
        mMesh->RegisterColorSet({1}, colors);
        mMesh->SetColorTable({GEColor{1, 1, 1}, GEColor{0.6f, 0.7f, 1.0f}});
        for (unsigned long r = 0; r < mMesh->mPointRowCount; ++r) {
            GETMPointRow& row = mMesh->mPointRows[r];
            for (unsigned long i = 0; i < row.mCount; ++i) {
                const long c = static_cast<long>(row.mFirst + i);
                const long dc = c - 16;
                const long dr = static_cast<long>(r) - 16;
                float z = (c + static_cast<long>(r)) % 3 == 0 ? 0.3f : 0.15f;
                if (dc * dc + dr * dr < 12)
                    z = -1.0f; // the lake
                row.mPoints[i].mZ = z;
            }
        }
        for (unsigned long r = 0; r < mMesh->mPointRowCount; ++r) {
            for (unsigned long i = 0; i < mMesh->mPointRows[r].mCount; ++i)
                mMesh->ComputeVertexNormal(mMesh->mPointRows[r].mFirst + i, r);
        }
        for (unsigned long r = 0; r < mMesh->mTileRowCount; ++r) {
            GETMTileRow& row = mMesh->mTileRows[r];
            for (unsigned long i = 0; i < row.mCount; ++i) {
                const long c = static_cast<long>(row.mFirst + i);
                GETMTile& tile = row.mTiles[i];
                tile.mTextureSet = c - static_cast<long>(r) > 6 ? 1 : 0;
                tile.mFog = c < 12 && r < 16 ? 0 : 2;
                bool wet = true;
                for (int k = 0; k < 4; ++k) {
                    const GETMPoint* const p = mMesh->GetPoint(
                        c + kGETMCornerX[k], static_cast<long>(r) + kGETMCornerY[k]);
                    wet = wet && p != nullptr && p->mZ < 0.0f;
                }
                tile.mWaterInfo = wet ? kGETMWaterBit : 0;
            }
        }
        mMesh->SetGlobalWaterState(index, colors, 80, -1.4f);
        mMesh->mWaterColor = GEColor{0.5f, 0.7f, 1.0f};
        for (unsigned long r = 0; r < mMesh->mTileRowCount; ++r) {
            for (unsigned long i = 0; i < mMesh->mTileRows[r].mCount; ++i)
                mMesh->ComputeShorelines(mMesh->mTileRows[r].mFirst + i, r);
        }
        mMesh->mSightVersion.fetch_add(1);
    }

    void TearDown() override
    {
        mMesh.reset();
        DX7RasterizerTest::TearDown();
    }

    // The fixed camera over the map: from the near corner, looking down at the lake. The rotation's
    // columns are the camera's right, forward and up directions.
    GEViewport Camera() const
    {
        const GEVector eye(30.0f, 2.0f, 16.0f);
        GEVector forward(16.0f - eye.x, 16.0f - eye.y, -eye.z);
        forward.Normalize();
        GEVector right(forward.y, -forward.x, 0.0f);
        right.Normalize();
        const GEVector up(right.y * forward.z - right.z * forward.y,
                          right.z * forward.x - right.x * forward.z,
                          right.x * forward.y - right.y * forward.x);
        const float m[4][4] = {{right.x, forward.x, up.x, eye.x},
                               {right.y, forward.y, up.y, eye.y},
                               {right.z, forward.z, up.z, eye.z},
                               {0.0f, 0.0f, 0.0f, 1.0f}};
        GEViewport viewport(GERectangle::FromEdges(0, 0, kWidth, kHeight),
                            GERectangle::FromEdges(0, 0, 40, 30), GETransformation(m), 1.0f, 80.0f,
                            1.2f);
        viewport.SetCameraTransformation(GETransformation(m)); // and its inverse
        return viewport;
    }

    // Draws one frame of the ground and water and reads it back.
    std::vector<uint32_t> DrawFrame()
    {
        GEViewport viewport = Camera();
        mRasterizer->SetViewport(viewport, 0);
        mMesh->UpdateVisibleTerrain(GETransformation(), viewport, 2, 1, 3, false);
        EXPECT_FALSE(mMesh->mVisibleRows.empty());
        GELight sun;
        sun.mDirectional = 1;
        sun.mLitColor = GEColor{0.6f, 0.6f, 0.6f};
        sun.mDirection = GEVector(-0.3f, 0.4f, -0.8f);
        unsigned long slot = 0;
        EXPECT_EQ(mRasterizer->AddLight(sun, 0, slot), keseOK);
        mRasterizer->SetAmbientColor(GEColor{0.5f, 0.5f, 0.5f}, 0);
        mRasterizer->SetAmbientIntensity(1.0f, 0);
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        mRasterizer->Clear(GEColor{0.2f, 0.0f, 0.2f}, GERectangle::FromEdges(0, 0, kWidth, kHeight),
                           0);
        // The renderer's states for the ground: blending by the passes' opacities, and the
        // device's own lighting off (the ground shading lights the terrain itself).
        mRasterizer->SetBlending(4, 5, 0);
        mRasterizer->SetLighting(0, 0);
        EXPECT_EQ(mRasterizer->Light(*mMesh, 0), keseOK);
        EXPECT_EQ(mRasterizer->Draw(*mMesh, 0, false), keseOK);
        EXPECT_EQ(mRasterizer->DrawWater(*mMesh, 0, false), keseOK);
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        mRasterizer->RemoveLight(slot, 0);
        {
            GXLockGuard guard;
            GXGetCore().Submit();
            GXGetCore().Wait();
        }
        return ReadPixels(*Render());
    }

    // Draws an overlay over the last frame of the ground, from the camera-space positions of the
    // visible window, and reads the result back.
    template <typename Overlay>
    std::vector<uint32_t> OverGround(Overlay overlay)
    {
        GEViewport viewport = Camera();
        EXPECT_EQ(mRasterizer->TransformToCamera(*mMesh, viewport, 0.0f, false, true), keseOK);
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        // As the renderer draws its overlays: untextured, in front of the ground.
        mRasterizer->SetTexture(nullptr, 0);
        mRasterizer->SetZBuffer(0, 0);
        overlay();
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        {
            GXLockGuard guard;
            GXGetCore().Submit();
            GXGetCore().Wait();
        }
        return ReadPixels(*Render());
    }

    std::unique_ptr<GETerrainMesh> mMesh;
};

// Pixels of a tile in sight and of a tile never explored.
constexpr unsigned long kSeenX = 400;
constexpr unsigned long kSeenY = 350;
constexpr unsigned long kFoggedX = 180;
constexpr unsigned long kFoggedY = 200;

unsigned Brightness(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
}

TEST_F(DX7RasterizerTerrainTest, TheGroundMatchesItsPictureAndFogDarkensTheUnexplored)
{
    MakeMap();
    const std::vector<uint32_t> pixels = DrawFrame();
    if (std::getenv("VH_WRITE_GOLDENS") != nullptr) {
        std::vector<uint8_t> rgb;
        for (const uint32_t p : pixels) {
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
        ASSERT_NE(stbi_write_png(kGolden.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3), 0);
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> golden(
        stbi_load(kGolden.c_str(), &width, &height, &channels, 3), stbi_image_free);
    ASSERT_NE(golden, nullptr) << kGolden;
    ASSERT_EQ(width, static_cast<int>(kWidth));
    ASSERT_EQ(height, static_cast<int>(kHeight));
    // Filtering may round differently: a few levels per channel, a few stray pixels.
    unsigned long off = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int d[3] = {static_cast<int>((pixels[i] >> 16) & 0xFF) - golden.get()[3 * i],
                          static_cast<int>((pixels[i] >> 8) & 0xFF) - golden.get()[3 * i + 1],
                          static_cast<int>(pixels[i] & 0xFF) - golden.get()[3 * i + 2]};
        if (std::abs(d[0]) > 6 || std::abs(d[1]) > 6 || std::abs(d[2]) > 6)
            ++off;
    }
    EXPECT_LE(off, pixels.size() / 200);
    // The same frame with every tile shown lit: the tile never explored was darkened, the tile
    // in sight was not.
    mMesh->UpdateFogOfWar(true);
    const std::vector<uint32_t> lit = DrawFrame();
    const size_t seen = kSeenY * kWidth + kSeenX;
    const size_t fogged = kFoggedY * kWidth + kFoggedX;
    EXPECT_GT(Brightness(lit[fogged]), 60u);
    EXPECT_LT(Brightness(pixels[fogged]), Brightness(lit[fogged]) / 4);
    EXPECT_GT(Brightness(pixels[seen]), 60u);
    EXPECT_EQ(pixels[seen], lit[seen]);
}

TEST_F(DX7RasterizerTerrainTest, WithoutVisibleTerrainOnlyTheBlackGroundIsDrawn)
{
    MakeMap();
    GEViewport viewport = Camera();
    mRasterizer->SetViewport(viewport, 0);
    mMesh->mVisibleRows.clear();
    const uint64_t polygons = mRasterizer->GetScreenState(0)->mPolygonsDrawn;
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    mRasterizer->Clear(GEColor{0.2f, 0.0f, 0.2f}, GERectangle::FromEdges(0, 0, kWidth, kHeight), 0);
    EXPECT_EQ(mRasterizer->Draw(*mMesh, 0, false), keseOK);
    EXPECT_EQ(mRasterizer->DrawWater(*mMesh, 0, false), keseOK);
    EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
    EXPECT_EQ(mRasterizer->GetDX7ScreenState(0)->mGround, nullptr);
    {
        GXLockGuard guard;
        GXGetCore().Submit();
        GXGetCore().Wait();
    }
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    // The camera looks down at the ground: the black plane covers the clear colour everywhere.
    EXPECT_EQ(pixels[(kHeight - 10) * kWidth + kWidth / 2], 0u);
    EXPECT_EQ(pixels[5 * kWidth + 5], 0u);
    EXPECT_EQ(mRasterizer->GetScreenState(0)->mPolygonsDrawn, polygons + 4);
}

TEST_F(DX7RasterizerTerrainTest, AnEditRewritesOnlyTheChunkItTouches)
{
    MakeMap();
    DrawFrame();
    DX7Ground* const ground = mRasterizer->GetDX7ScreenState(0)->mGround;
    ASSERT_NE(ground, nullptr);
    const uint64_t built = ground->mChunksBuilt;
    const uint64_t rewritten = ground->mSlotsRewritten;
    mMesh->GetPoint(5, 14)->mZ = 0.2f;
    mMesh->NoteChanged(5, 14);
    DrawFrame();
    EXPECT_EQ(ground->mChunksBuilt, built + 1);
    EXPECT_GT(ground->mSlotsRewritten, rewritten);
}

} // namespace

namespace {

TEST_F(DX7RasterizerTerrainTest, AHighlightCoversItsTilesInItsColour)
{
    MakeMap();
    const std::vector<uint32_t> ground = DrawFrame();
    GEViewport viewport = Camera();
    // The overlays take the camera-space positions of the visible window.
    EXPECT_EQ(mRasterizer->TransformToCamera(*mMesh, viewport, 0.0f, false, true), keseOK);
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    const U2DRectangle<long> rows16to31(31, 0, 31, 16); // top, left, right, bottom
    EXPECT_EQ(mRasterizer->DrawTerrainHighlight(*mMesh, rows16to31, 0, false,
                                                GEColor{1.0f, 0.0f, 0.0f}, 1.0f),
              keseOK);
    EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
    {
        GXLockGuard guard;
        GXGetCore().Submit();
        GXGetCore().Wait();
    }
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    EXPECT_EQ(pixels[kSeenY * kWidth + kSeenX], ground[kSeenY * kWidth + kSeenX]); // row < 16
    // A pixel over a tile of rows 16 to 31 (the far half of the map) turned red.
    EXPECT_EQ(pixels[200 * kWidth + 400], 0xFF0000u);
}

size_t RedPixelsAdded(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                      size_t& otherChanges)
{
    size_t red = 0;
    otherChanges = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (after[i] == before[i])
            continue;
        if (after[i] == 0xFF0000u)
            ++red;
        else
            ++otherChanges;
    }
    return red;
}

TEST_F(DX7RasterizerTerrainTest, TheTileGridDrawsRedLinesOnlyOverTheGround)
{
    MakeMap();
    const std::vector<uint32_t> ground = DrawFrame();
    const uint64_t before = mRasterizer->GetDX7ScreenState(0)->mWriteOffset;
    const std::vector<uint32_t> grid =
        OverGround([&] { EXPECT_EQ(mRasterizer->DrawTerrainGrid(*mMesh, 0, false), keseOK); });
    size_t other = 0;
    EXPECT_GT(RedPixelsAdded(ground, grid, other), 2000u);
    EXPECT_EQ(other, 0u);
    // Four vertices a point: the buffer's write position moved by a multiple of four.
    EXPECT_EQ((mRasterizer->GetDX7ScreenState(0)->mWriteOffset - before) % 4, 0u);
    // The clear colour above the horizon stays.
    EXPECT_EQ(grid[5 * kWidth + 5], ground[5 * kWidth + 5]);
}

struct GridLinesCase
{
    const char* mName;
    std::vector<std::pair<U2DPoint<long>, U2DPoint<long>>> mLines;
    unsigned long mVertices; // written to the dynamic vertex buffer
};

class DX7RasterizerGridLines : public DX7RasterizerTerrainTest,
                               public ::testing::WithParamInterface<GridLinesCase>
{};

TEST_P(DX7RasterizerGridLines, OnlyLinesInsideTheWindowAreDrawn)
{
    MakeMap();
    const std::vector<uint32_t> ground = DrawFrame();
    DX7RScreenState* const state = mRasterizer->GetDX7ScreenState(0);
    uint64_t before = 0;
    const std::vector<uint32_t> lines = OverGround([&] {
        before = state->mWriteOffset;
        EXPECT_EQ(mRasterizer->DrawGridLines(*mMesh, GetParam().mLines, nullptr, 0.25f, 0, false),
                  keseOK);
    });
    const unsigned long n = GetParam().mVertices;
    const uint64_t expected = before + n <= kDX7VertexBufferSize ? before + n : n;
    EXPECT_EQ(state->mWriteOffset, expected);
    size_t other = 0;
    const size_t red = RedPixelsAdded(ground, lines, other);
    EXPECT_EQ(other, 0u);
    if (n == 0) {
        EXPECT_EQ(red, 0u);
    } else {
        EXPECT_GT(red, 10u);
    }
}

const std::pair<U2DPoint<long>, U2DPoint<long>> kAcrossTheLake{{10, 16}, {22, 16}};

INSTANTIATE_TEST_SUITE_P(
    Lines, DX7RasterizerGridLines,
    ::testing::Values(
        GridLinesCase{"OneLine", {kAcrossTheLake}, 2},
        GridLinesCase{"AnEndOffTheMap", {{{10, 16}, {90, 16}}}, 0},
        GridLinesCase{"AnEndBeforeTheWindow", {{{-3, 16}, {10, 16}}}, 0},
        GridLinesCase{"AtMost1200Lines",
                      std::vector<std::pair<U2DPoint<long>, U2DPoint<long>>>(1300, kAcrossTheLake),
                      2400}),
    [](const ::testing::TestParamInfo<GridLinesCase>& info) { return info.param.mName; });

// The terrain's top and bottom planes go through the camera at
// t = atan(tan(fov / 2) x half height / (half width - 1)); a viewport of 8 x 6 pixels and a field
// of view of 0.5 make them clearly wider than the viewport's own (0.25 against 0.17 radians), so
// the points of the wide view's window between the two are not flagged.
TEST_F(DX7RasterizerTerrainTest, TheTerrainsTopAndBottomPlanesFollowTheirOwnAngle)
{
    MakeMap();
    GEViewport wide = Camera();
    mMesh->UpdateVisibleTerrain(GETransformation(), wide, 2, 1, 3, false);
    ASSERT_FALSE(mMesh->mVisibleRows.empty());
    GEViewport viewport = Camera();
    viewport.SetViewRectangle(GERectangle::FromEdges(0, 0, 8, 6));
    viewport.SetFieldOfView(0.5f);
    viewport.ComputePlanes();
    ASSERT_EQ(mRasterizer->TransformToCamera(*mMesh, viewport, 0.0f, false, true), keseOK);
    const double t = std::atan(std::tan(viewport.mFieldOfView / 2.0) * viewport.mHalfHeight /
                               (viewport.mHalfWidth - 1.0));
    int between = 0;
    int belowBetween = 0;
    int checked = 0;
    for (long dc = 0; dc < mMesh->mVisibleWidth + 2; ++dc) {
        for (long dr = 0; dr < mMesh->mVisibleHeight + 2; ++dr) {
            const unsigned long slot = static_cast<unsigned long>(dc) * GETerrainMesh::kWindowSize +
                                       static_cast<unsigned long>(dr);
            if (mMesh->mVisiblePoints[slot] == 0)
                continue;
            const GETMRenderVertex& v = mMesh->mRenderVertices[slot];
            const GE3DPoint local(v.mPosition[0], v.mPosition[1], v.mPosition[2]);
            const double above = std::sin(t) * local.y - std::cos(t) * local.z;
            const double below = std::sin(t) * local.y + std::cos(t) * local.z;
            // Points clearly on one side of each plane.
            if (std::fabs(above) > 1e-3) {
                EXPECT_EQ((v.mClipFlags & 16) != 0, above < 0) << dc << ", " << dr;
                ++checked;
                if (above > 0 && viewport.mLocalPlanes[4].IsPointOnOrBelowPlane(local))
                    ++between;
            }
            if (std::fabs(below) > 1e-3) {
                EXPECT_EQ((v.mClipFlags & 32) != 0, below < 0) << dc << ", " << dr;
                if (below > 0 && viewport.mLocalPlanes[5].IsPointOnOrBelowPlane(local))
                    ++belowBetween;
            }
        }
    }
    EXPECT_GT(checked, 20);
    EXPECT_GT(between, 0) << "no point lies between the two top planes";
    EXPECT_GT(belowBetween, 0) << "no point lies between the two bottom planes";
}

// Records the lists it is given instead of drawing them.
std::vector<size_t> sDrawnLists;
ESResult RecordMaterial(DX7Rasterizer&, GEViewport*, const std::vector<GETMPolygon*>& polygons,
                        unsigned long)
{
    sDrawnLists.push_back(polygons.size());
    return keseOK;
}

TEST_F(DX7RasterizerTerrainTest, TheMaterialDrawGoesThroughItsSlot)
{
    std::vector<GETMPolygon*> list(5, nullptr);
    gDX7RasterizerSlots.mDrawTerrainMaterial = RecordMaterial;
    EXPECT_EQ(mRasterizer->DrawTerrainMaterial(nullptr, list, 0), keseOK);
    gDX7RasterizerSlots = kDX7RasterizerBuiltInSlots;
    EXPECT_EQ(sDrawnLists, std::vector<size_t>{5});
}

} // namespace
