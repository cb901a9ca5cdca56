// The game layers on the display back end (the WebGPU library and lavapipe) at 640 x 480: the
// terrain layer's scene (its sky box behind everything; the bare test map has no ground
// textures) and a unit drawn by the units layer in the frame's lighting, read back; the unit's
// projected centre shows the unit, the sky covers the top of the view in its morning colour, and
// the frame matches its committed picture within a tolerance. VH_WRITE_GOLDEN=1 writes the
// picture.
#include "VHEffectGPUTestSupport.h"

#include "DX7TestModels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "FSMemoryFile.h"
#include "GEModel.h"
#include "GEModelManager.h"
#include "VHDemoModels.h"
#include "VHGraphicObject.h"
#include "VHLayerTestSupport.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHROTerrain.h"
#include "VHROUnits.h"
#include "VHRenderLists.h"
#include "VHRenderObject.h"
#include "VHTestPaths.h"
#include "VHWorld.h"

namespace {

using namespace VHEffectGPUTest;

constexpr uint32_t kClear = 0x102030;

GEModel* LoadCube()
{
    return DX7LoadModel(VHDemoRoot::FlatCubeModel(1.0f));
}

// The camera over the map's middle, from the south-west, looking down at the unit.
GEViewport UnitCamera()
{
    return LookAt(GEVector(2.0f, 2.0f, 10.0f), GEVector(8.0f, 8.0f, 0.0f));
}

class VHROUnitsGPUTest : public FrameTest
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
        *gDrawClouds = false;
        mPlayer = new VHPlayer();
        mWorld.SetPlayer(0, mPlayer);
        mWorld.mNumPlayers = 1;
        mWorld.SetMap(new VHMap(16, 16, 1, 0));
        gWorld = &mWorld;
        VHROTerrain::CreateSkyModel();
        mCube = LoadCube();
        mGraphic.mLoaded = 1;
        mGraphic.mModels[0] = mCube;
    }
    void TearDown() override
    {
        VHRenderLists::sInstance.Recycle();
        mGraphic.mModels[0] = nullptr;
        if (mCube != nullptr)
            mCube->Dereference();
        VHROTerrain::ReleaseSkyModels();
        gWorld = nullptr;
        gGamePreferences.mSettings = mSavedSettings;
        gModelManager = nullptr;
        gRasterizer = nullptr;
        FrameTest::TearDown();
    }
    // One frame of the terrain layer's scene and the units layer's models.
    std::vector<uint32_t> DrawFrame()
    {
        gU4E8F08 = UnitCamera();
        mRasterizer->SetViewport(gU4E8F08, 0);
        mRasterizer->SetProjectionMode(1, 0);
        // Morning light: the sun's lighting of the frame, and the sky's colours for it.
        Light(mWorld, 0.25f, GE3DPoint(0.0f, 0.6f, -0.8f), GE3DPoint(0.0f, -0.6f, -0.8f));
        UpdateSkyColors();
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        const GEColor clear{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f};
        mRasterizer->Clear(clear, GERectangle::FromEdges(0, 0, 640, 480), 0);
        mRasterizer->ClearZBuffer(1.0f, GERectangle::FromEdges(0, 0, 640, 480), 0);
        mTerrain.RenderScene();
        mUnits.RenderScene();
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        return SubmitAndRead();
    }

    GEModelManager mModels;
    VHLayerTest::Textures mTextures;
    VHWorld mWorld;
    VHPlayer* mPlayer = nullptr;
    VHGameSettings mSavedSettings;
    GEModel* mCube = nullptr;
    VHGraphicObject mGraphic;
    VHROTerrain mTerrain;
    VHROUnits mUnits;
};

TEST_F(VHROUnitsGPUTest, AUnitIsDrawnInFrontOfTheSkyBoxAndMatchesThePicture)
{
    VHRenderUnit* const r = VHRenderLists::sInstance.NewUnit();
    *r = VHRenderUnit();
    r->mGraphicObject = &mGraphic;
    r->mTransformation.SetPosition(GE3DPoint(8.0f, 8.0f, 1.0f));
    VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, r);
    const std::vector<uint32_t> pixels = DrawFrame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));

    GE2DPoint centre;
    GetScreenPoint(GE3DPoint(8.0f, 8.0f, 1.0f), centre);
    ASSERT_GT(centre.x, 0.0f);
    ASSERT_LT(centre.x, 640.0f);
    ASSERT_GT(centre.y, 0.0f);
    ASSERT_LT(centre.y, 480.0f);
    const auto at = [&](float x, float y) {
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] & 0xFFFFFFu;
    };
    // Around the unit's projected centre its shaded side stands out from the sky behind it
    // (the sky box's far corner colours the whole background alike).
    const uint32_t sky = at(20.0f, 20.0f);
    unsigned long unit = 0;
    for (float y = centre.y - 60.0f; y < centre.y + 60.0f; y += 1.0f)
        for (float x = centre.x - 60.0f; x < centre.x + 60.0f; x += 1.0f)
            unit += at(x, y) != sky && at(x, y) != kClear;
    EXPECT_GT(unit, 1000u) << "the unit is drawn at its projected centre";
    EXPECT_EQ(at(centre.x - 150.0f, centre.y), sky) << "and not beside it";
    // The sky box lies behind everything: the top of the frame shows the sky's colour of the
    // morning (time of day 0.25, step 4 of the colour table) of the lower rings' band, which the
    // view looks at all along the top.
    EXPECT_NE(at(320, 2), kClear) << "the sky";
    const GEColor& morning = gSkyColors[0][4];
    const auto byte = [](const float channel) {
        return static_cast<uint32_t>(std::lround(channel * 255.0f));
    };
    const uint32_t skyColour =
        byte(morning.red) << 16 | byte(morning.green) << 8 | byte(morning.blue);
    EXPECT_NE(skyColour, 0xFFFFFFu) << "the table holds the sky's own colours";
    for (const float x : {2.0f, 320.0f, 637.0f}) {
        const uint32_t p = at(x, 2.0f);
        int most = 0;
        for (const int shift : {0, 8, 16})
            most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                           static_cast<int>((skyColour >> shift) & 0xFF)));
        EXPECT_LE(most, 2) << "the sky at (" << x << ", 2): " << std::hex << p << " against "
                           << skyColour;
    }

    // Filtering may round differently along the edges.
    ExpectGolden("VHROUnitsGround.png", pixels, 3, 640 * 480 / 200 - 1);
}

} // namespace

namespace {

// Parts of two models in one frame are batched together: the data root's knight box beside the
// flat cube, each seen at its own projected point.
TEST_F(VHROUnitsGPUTest, TwoUnitsOfTwoModelsAreBothDrawn)
{
    GEModel* knight = nullptr;
    for (const auto& [name, bytes] : VHDemoRoot::DemoModels())
        if (name == "knight.cem")
            knight = DX7LoadModel(bytes);
    ASSERT_NE(knight, nullptr);
    VHGraphicObject second;
    second.mLoaded = 1;
    second.mModels[0] = knight;
    const GE3DPoint places[2] = {GE3DPoint(8.0f, 8.0f, 1.0f), GE3DPoint(6.0f, 9.0f, 0.0f)};
    VHGraphicObject* const graphics[2] = {&mGraphic, &second};
    for (int i = 0; i < 2; ++i) {
        VHRenderUnit* const r = VHRenderLists::sInstance.NewUnit();
        *r = VHRenderUnit();
        r->mGraphicObject = graphics[i];
        r->mTransformation.SetPosition(places[i]);
        VHRenderLists::sInstance.mOpaqueUnits.Add(nullptr, r);
    }
    const std::vector<uint32_t> pixels = DrawFrame();
    const auto at = [&](float x, float y) {
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] & 0xFFFFFFu;
    };
    const uint32_t sky = at(20.0f, 20.0f);
    GE2DPoint p;
    GetScreenPoint(GE3DPoint(6.0f, 9.0f, 0.9f), p);
    EXPECT_NE(at(p.x, p.y), sky) << "the knight at " << p.x << ", " << p.y;
    GetScreenPoint(GE3DPoint(8.0f, 8.0f, 1.0f), p);
    EXPECT_NE(at(p.x, p.y), sky) << "the cube at " << p.x << ", " << p.y;
    VHRenderLists::sInstance.Recycle();
    second.mModels[0] = nullptr;
    knight->Dereference();
}

} // namespace
