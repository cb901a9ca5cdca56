// The game's lighting on the display back end (the WebGPU library and lavapipe) at 640 x 480: the
// data root's flat-shaded cube lit for units at noon and at night, each frame compared with its
// committed golden PNG (VH_WRITE_GOLDEN=1 writes them anew), and noon brighter than night.
#include "DX7RasterizerTestSupport.h"

#include "DX7GoldenPicture.h"
#include "DX7TestModels.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "GEModel.h"
#include "GEViewport.h"
#include "VHDemoModels.h"
#include "VHLighting.h"
#include "VHPreferences.h"
#include "VHRenderObject.h"
#include "VHWorld.h"

namespace {

const GEColor kBlack{0.0f, 0.0f, 0.0f};

struct TimeCase
{
    const char* mName;
    float mTimeOfDay; // 0.25 noon, 0.75 the middle of the night
    const char* mGolden;
};

class VHLightingGPUTest : public DX7RasterizerTest, public ::testing::WithParamInterface<TimeCase>
{
protected:
    void SetUp() override
    {
        DX7RasterizerTest::SetUp();
        if (HasFatalFailure())
            return;
        gRasterizer = mRasterizer;
        gWorld = &mWorld;
        // The sun travels mostly across the view, so the front face takes little of it.
        mWorld.mDaylightDirection = GE3DPoint(0.6f, 0.3f, -0.74f);
        mWorld.mDaylightOpposite = GE3DPoint(-0.6f, -0.3f, -0.74f);
        mSavedSettings = gGamePreferences.mSettings;
        gGamePreferences.mSettings.mUnitLighting = true;
        gOrthographicView = false;
        VHResetLighting();
        gCameraFollowing.store(true);
    }
    void TearDown() override
    {
        gCameraFollowing.store(false);
        gGamePreferences.mSettings = mSavedSettings;
        gWorld = nullptr;
        gRasterizer = nullptr;
        DX7RasterizerTest::TearDown();
    }

    // The cube seen from the -y side, 5 units away and 35 degrees above, lit for units at the
    // time of day.
    std::vector<uint32_t> LitCube(const float timeOfDay)
    {
        const float pitch = 0.6108652f;
        GETransformation camera;
        camera.m[1][1] = std::cos(pitch);
        camera.m[2][1] = -std::sin(pitch);
        camera.m[1][2] = std::sin(pitch);
        camera.m[2][2] = std::cos(pitch);
        camera.SetPosition(GE3DPoint(0.0f, -5.0f * std::cos(pitch), 5.0f * std::sin(pitch)));
        GEViewport viewport(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f),
                            GERectangle::FromEdges(-4.0f, -3.0f, 4.0f, 3.0f), camera, 0.5f, 100.0f,
                            1.0471976f);
        viewport.SetCameraTransformation(camera);
        mRasterizer->SetViewport(viewport, 0);
        mRasterizer->SetProjectionMode(1, 0);
        mRasterizer->SetCulling(1);

        GEModel* const cube = DX7LoadModel(VHDemoRoot::FlatCubeModel(1.0f));
        cube->PrepareTransforms();

        mWorld.mTimeOfDay = timeOfDay;
        VHAdvanceLightClocks(16.0f);
        VHUpdateLighting();
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        EXPECT_EQ(mRasterizer->Clear(kBlack, GERectangle::FromEdges(0, 0, 640, 480), 0), keseOK);
        SetUnitLighting();
        EXPECT_EQ(mRasterizer->Draw(cube, 0, 1.0f, false), keseOK);
        RestoreUnitLighting();
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        EXPECT_EQ(mRasterizer->ShowScene(0), keseOK);
        cube->Dereference();
        return ReadPixels(*Render());
    }

    VHWorld mWorld;
    VHGameSettings mSavedSettings;
};

// The brightness of a pixel: the sum of its channels.
int Level(const uint32_t pixel)
{
    return static_cast<int>((pixel >> 16) & 0xFF) + static_cast<int>((pixel >> 8) & 0xFF) +
           static_cast<int>(pixel & 0xFF);
}

// A point on the cube's top face and one on its front face, and one beside the cube.
constexpr long kTopX = 320;
constexpr long kTopY = 200;
constexpr long kFrontX = 320;
constexpr long kFrontY = 300;
constexpr long kBesideX = 60;
constexpr long kBesideY = 240;

TEST_P(VHLightingGPUTest, TheLitCubeMatchesItsPictureOfThatTimeOfDay)
{
    const std::vector<uint32_t> pixels = LitCube(GetParam().mTimeOfDay);
    const auto at = [&](long x, long y) { return pixels[y * kWidth + x]; };
    EXPECT_GT(Level(at(kTopX, kTopY)), 0) << "the top face is lit";
    EXPECT_GT(Level(at(kFrontX, kFrontY)), 0) << "the front face is lit";
    EXPECT_EQ(at(kBesideX, kBesideY) & 0xFFFFFFu, 0u) << "nothing beside the cube";

    const std::string path = std::string(VH_RENDERER_GOLDEN_DIR) + "/" + GetParam().mGolden;
    if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
        DX7Golden::Write(path, pixels, static_cast<int>(kWidth), static_cast<int>(kHeight));
        GTEST_SKIP() << "wrote " << path;
    }
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> golden = DX7Golden::Read(path, width, height);
    ASSERT_EQ(width, static_cast<int>(kWidth)) << path;
    ASSERT_EQ(height, static_cast<int>(kHeight));
    // Flat shading: every pixel within 2 of the picture, but for a few along the cube's edges.
    long off = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        off += DX7Golden::Difference(pixels[i], golden[i]) > 2 ? 1 : 0;
    EXPECT_LE(off, 40) << "pixels differing from " << path;
}

INSTANTIATE_TEST_SUITE_P(TimesOfDay, VHLightingGPUTest,
                         ::testing::Values(TimeCase{"Noon", 0.25f, "VHLightingNoonCube.png"},
                                           TimeCase{"Night", 0.75f, "VHLightingNightCube.png"}),
                         [](const ::testing::TestParamInfo<TimeCase>& info) {
                             return info.param.mName;
                         });

class VHLightingDayAndNightGPUTest : public VHLightingGPUTest
{};

TEST_F(VHLightingDayAndNightGPUTest, TheCubeIsBrighterAtNoonThanAtNight)
{
    const std::vector<uint32_t> noon = LitCube(0.25f);
    const std::vector<uint32_t> night = LitCube(0.75f);
    for (const auto& [x, y] : {std::pair<long, long>{kTopX, kTopY}, {kFrontX, kFrontY}})
        EXPECT_GT(Level(noon[y * kWidth + x]), Level(night[y * kWidth + x]) + 20)
            << "at (" << x << ", " << y << ")";
}

// The lighting takes a vertex normal as the direction its face looks: every box of the data root,
// wound as the culling keeps it, has normals that point out of the box, so the light falling on a
// face from outside brightens it (normals pointing in leave a unit lit by ambient light only).
TEST(VHLightingModels, TheDataRootsBoxesHaveNormalsPointingOutOfTheBox)
{
    unsigned long boxes = 0;
    for (const auto& [name, bytes] : VHDemoRoot::DemoModels()) {
        GEModel* const model = DX7LoadModel(bytes);
        const GEModelVertexList* const vertices = model->GetVertexList(0);
        ASSERT_NE(vertices, nullptr) << name;
        GE3DPoint centre;
        for (unsigned long v = 0; v < vertices->GetSize(); ++v) {
            const GE3DPoint& p = (*vertices)[v].mPoint;
            centre = GE3DPoint(centre.x + p.x / vertices->GetSize(),
                               centre.y + p.y / vertices->GetSize(),
                               centre.z + p.z / vertices->GetSize());
        }
        for (unsigned long v = 0; v < vertices->GetSize(); ++v) {
            const GEModelVertex& vertex = (*vertices)[v];
            const float outward = (vertex.mPoint.x - centre.x) * vertex.mNormal.x +
                                  (vertex.mPoint.y - centre.y) * vertex.mNormal.y +
                                  (vertex.mPoint.z - centre.z) * vertex.mNormal.z;
            EXPECT_GT(outward, 0.0f) << name << " vertex " << v;
            EXPECT_NEAR(vertex.mNormal.GetMagnitude(), 1.0, 1e-4) << name << " vertex " << v;
        }
        model->Dereference();
        ++boxes;
    }
    EXPECT_GE(boxes, 7u);
}

} // namespace
