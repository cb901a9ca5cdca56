// The terrain layer's cloud layer on the display back end (the WebGPU library and lavapipe) at
// 640 x 480, read back, with the data root's cloud texture: the camera looks straight up through
// the clouds at the sky box's top. The wind's offset moves the texture's pattern over the sky: a
// frame at an offset is the frame without it seen from the camera moved by the offset's world
// distance along the texture's axes. A space map draws no clouds and its frame start leaves them.
#include "VHEffectGPUTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "FSPath.h"
#include "GEModel.h"
#include "GEModelArrays.h"
#include "GEModelManager.h"
#include "GETextureManager.h"
#include "VHDbDataRoot.h"
#include "VHDemoTextures.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHROTerrain.h"
#include "VHRenderObject.h"
#include "VHWorld.h"

namespace {

using namespace VHEffectGPUTest;

// The camera at eye, looking straight up (the screen's top toward -y).
GEViewport UpCamera(const GEVector& eye)
{
    const float m[4][4] = {{1.0f, 0.0f, 0.0f, eye.x},
                           {0.0f, 0.0f, -1.0f, eye.y},
                           {0.0f, 1.0f, 0.0f, eye.z},
                           {0.0f, 0.0f, 0.0f, 1.0f}};
    return CameraViewport(m);
}

int LargestDifference(const uint32_t a, const uint32_t b)
{
    return DX7Golden::Difference(a, b);
}

class VHROTerrainCloudsGPUTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        gRasterizer = mRasterizer;
        gModelManager = &mModels;
        mSavedSettings = gGamePreferences.mSettings;
        *gDrawClouds = true;
        for (const auto& [name, bytes] : VHDemoRoot::DemoTextures())
            if (name == "textures/fx_cloudtexture.tga")
                mFolder.Write(name, bytes);
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mFolder.GameFolder()), true);
        mTextures = std::make_unique<GETextureManager>(mPath);
        // The manager makes the loaded textures for the back end's screen.
        mTextures->SetScreen(mRasterizer->GetScreen(0));
        gTextureManager = mTextures.get();
        mWorld.SetPlayer(0, new VHPlayer());
        mWorld.mNumPlayers = 1;
        mWorld.SetMap(new VHMap(16, 16, 1, 0));
        gWorld = &mWorld;
        // Morning light (a quarter of the day), for the sky's and the clouds' colours.
        Light(mWorld, 0.25f, GE3DPoint(0.0f, 0.6f, -0.8f), GE3DPoint(0.0f, -0.6f, -0.8f));
        VHROTerrain::CreateSkyModel();
        UpdateSkyColors();
    }
    void TearDown() override
    {
        VHROTerrain::ReleaseSkyModels();
        gWorld = nullptr;
        gTextureManager = nullptr;
        mTextures.reset();
        if (mPath != nullptr)
            mPath->Dereference();
        gGamePreferences.mSettings = mSavedSettings;
        gRenderEnvironment.mWindPhase = 0.0f;
        gModelManager = nullptr;
        gRasterizer = nullptr;
        FrameTest::TearDown();
    }
    // The layer's frame start at the wind's phase, then its scene from the camera at eye.
    std::vector<uint32_t> DrawFrame(const float phase, const GEVector& eye)
    {
        gRenderEnvironment.mWindPhase = phase;
        mTerrain.FrameStarting();
        gU4E8F08 = UpCamera(eye);
        mRasterizer->SetViewport(gU4E8F08, 0);
        mRasterizer->SetProjectionMode(1, 0);
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        mRasterizer->Clear(GEColor{0.0f, 0.0f, 0.0f}, GERectangle::FromEdges(0, 0, 640, 480), 0);
        mRasterizer->ClearZBuffer(1.0f, GERectangle::FromEdges(0, 0, 640, 480), 0);
        mTerrain.RenderScene();
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        return SubmitAndRead();
    }
    // The world step that moves the texture's coordinates by (offset, offset) on the layer's
    // inner square, which the whole view looks through (vertices 4, 5 and 6 span it).
    static GEVector WorldStep(const float offset)
    {
        GEModelVertexList* const vertices = sCloudModel->GetVertexList(0);
        GE3DPoint p[3];
        GETextureCoordinate t[3];
        for (unsigned long i = 0; i < 3; ++i) {
            vertices->GetPoint(p[i], 4 + i);
            vertices->GetTextureCoordinate(t[i], 4 + i);
        }
        const float along1 = offset / (t[1].u - t[0].u);
        const float along2 = offset / (t[2].v - t[0].v);
        return GEVector((p[1].x - p[0].x) * along1 + (p[2].x - p[0].x) * along2,
                        (p[1].y - p[0].y) * along1 + (p[2].y - p[0].y) * along2, 0.0f);
    }

    GEModelManager mModels;
    VHDbDataRoot::Folder mFolder;
    FSPath* mPath = nullptr;
    std::unique_ptr<GETextureManager> mTextures;
    VHWorld mWorld;
    VHGameSettings mSavedSettings;
    VHROTerrain mTerrain;
};

// The points of the view checked, about its middle, where every ray meets the sky box's top
// (toward the frame's corners the box's walls show).
constexpr float kPoints[][2] = {{320, 240}, {240, 180}, {400, 180}, {240, 300},
                                {400, 300}, {320, 160}, {320, 320}};

TEST_F(VHROTerrainCloudsGPUTest, TheWindsOffsetMovesTheCloudPatternOverTheSky)
{
    const GEVector eye(8.0f, 8.0f, 10.0f);
    constexpr float kOffset = 0.05f;
    const std::vector<uint32_t> still = DrawFrame(0.0f, eye);
    ASSERT_NE(sCloudModel, nullptr);
    const std::vector<uint32_t> drifted = DrawFrame(kOffset, eye);
    const GEVector step = WorldStep(kOffset);
    ASSERT_GT(std::hypot(step.x, step.y), 50.0f) << "the offset moves the pattern in the world";
    const GEVector movedEye(eye.x + step.x, eye.y + step.y, eye.z);
    const std::vector<uint32_t> moved = DrawFrame(0.0f, movedEye);
    // The clouds off: the bare sky behind them.
    *gDrawClouds = false;
    const std::vector<uint32_t> sky = DrawFrame(0.0f, eye);
    ASSERT_EQ(still.size(), static_cast<size_t>(kWidth * kHeight));

    const auto at = [](const std::vector<uint32_t>& pixels, const float x, const float y) {
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] & 0xFFFFFFu;
    };
    int drift = 0;
    for (const auto& point : kPoints) {
        const float x = point[0];
        const float y = point[1];
        EXPECT_EQ(at(sky, x, y), at(sky, 320, 240)) << "the sky's top is one colour";
        EXPECT_GE(LargestDifference(at(still, x, y), at(sky, x, y)), 8)
            << "clouds over the sky at " << x << ", " << y;
        // Filtering rounds the texture's samples.
        EXPECT_LE(LargestDifference(at(drifted, x, y), at(moved, x, y)), 2)
            << "the drifted pattern at " << x << ", " << y << ": " << std::hex << at(drifted, x, y)
            << " against " << at(moved, x, y);
        drift = std::max(drift, LargestDifference(at(drifted, x, y), at(still, x, y)));
    }
    EXPECT_GE(drift, 4) << "the pattern moved";
}

TEST_F(VHROTerrainCloudsGPUTest, ASpaceMapDrawsNoCloudsAndLeavesThemWhereTheyWere)
{
    const GEVector eye(8.0f, 8.0f, 10.0f);
    const std::vector<uint32_t> planet = DrawFrame(0.0f, eye);
    mWorld.GetMap()->mSpaceMap = 1;
    const std::vector<uint32_t> space = DrawFrame(0.5f, eye);
    GETextureCoordinate t;
    sCloudModel->GetVertexList(0)->GetTextureCoordinate(t, 0);
    EXPECT_EQ(t.u, 0.0f) << "no cloud update on a space map";
    EXPECT_EQ(gRenderEnvironment.mWindPhase, 0.5f);
    EXPECT_EQ(gU4E9220.red + gU4E9220.green + gU4E9220.blue, 0.0f) << "black fog";
    *gDrawClouds = false;
    mWorld.GetMap()->mSpaceMap = 0;
    const std::vector<uint32_t> sky = DrawFrame(0.0f, eye);
    ASSERT_EQ(space.size(), sky.size());
    unsigned long clouded = 0;
    for (size_t i = 0; i < space.size(); ++i) {
        EXPECT_EQ(space[i] & 0xFFFFFFu, sky[i] & 0xFFFFFFu)
            << "pixel " << i % kWidth << ", " << i / kWidth;
        clouded += LargestDifference(planet[i], sky[i]) >= 8;
        if (HasFailure())
            break;
    }
    EXPECT_GT(clouded, kWidth * kHeight / 2) << "a planet's frame shows the clouds";
}

} // namespace
