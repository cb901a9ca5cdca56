// The volcano: its patch of 19 x 19 vertices around its point with the cone read from the data
// root's image, its rise, stand and sink by the driven clock, the shaking while it rises, the
// reshaping while queued and the pass-4 draw on the recording rasterizer, the image missing, and
// its saved record with cut and damaged records refused.
#include "VHE3DVolcano.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "FSPath.h"
#include "GEModel.h"
#include "GEModelManager.h"
#include "GERecordingRasterizer.h"
#include "GETargaFile.h"
#include "VHDemoTextures.h"
#include "VHWeatherTestSupport.h"

namespace {

using VHDbDataRoot::kVolcano;
using VHParticleTest::LoadInto;
using VHParticleTest::QueuedPass;
using VHParticleTest::Saved;
using VHWeatherTest::WeatherScene;

class VHE3DVolcanoTest : public ::testing::Test
{
protected:
    VHE3DVolcanoTest() : mPath(new FSPath())
    {
        gModelManager = &mModels;
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
        mFolder.Write("textures/Volcano.tga", VHDemoRoot::VolcanoTarga());
        mPath->AddDirectory(FSFileSpec(mFolder.GameFolder()), true);
        gTextureSearchPath = mPath;
    }
    ~VHE3DVolcanoTest() override
    {
        mScene.mManager->ClearEffects();
        gTextureSearchPath = nullptr;
        mPath->Dereference();
        gRasterizer = nullptr;
        gModelManager = nullptr;
    }

    VHE3DVolcano* Volcano(const GE3DPoint& at)
    {
        GE3DPoint point = at;
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreatePlacedEffect(point, mScene.Row(kVolcano), &id), keseOK);
        return dynamic_cast<VHE3DVolcano*>(mScene.mManager->GetEffect(id));
    }
    static GE3DPoint Vertex(const VHE3DVolcano& volcano, unsigned long r, unsigned long c)
    {
        GE3DPoint point;
        volcano.mModel->GetVertexList(0)->GetPoint(point, r * VHE3DVolcano::kSide + c);
        return point;
    }
    // The height the volcano's map stores at a terrain-mesh point.
    void SetHeight(long x, long y, float height)
    {
        float* const stored = mScene.mWorld.GetMap()->GetVertexHeight(x, y);
        ASSERT_NE(stored, nullptr) << x << ", " << y;
        *stored = height;
    }
    // Steps until the volcano ends; the game times (ms) at which it first stood at full height,
    // first sank below it and ended.
    struct Timeline
    {
        long full = -1;
        long sinking = -1;
        long end = -1;
    };
    Timeline Run(VHE3DVolcano& volcano)
    {
        Timeline line;
        for (long t = 100; t < 30000; t += 100) {
            const ESResult result = volcano.Step();
            if (line.full < 0 && volcano.mProgress == 1.0f)
                line.full = t;
            if (line.full >= 0 && line.sinking < 0 && volcano.mProgress < 1.0f)
                line.sinking = t;
            if (result == kVHEffectFinished) {
                line.end = t;
                break;
            }
        }
        return line;
    }

    WeatherScene mScene;
    GEModelManager mModels;
    GERecordingRasterizer mRasterizer;
    VHDbDataRoot::Folder mFolder;
    FSPath* mPath;
};

TEST_F(VHE3DVolcanoTest, CoversSixTilesAroundItsPointCentredOneTileAbove)
{
    struct Case
    {
        GE3DPoint at;
        float left, right, bottom, top;
        GE3DPoint center;
    };
    const Case cases[] = {
        {GE3DPoint(10.0f, 10.0f, 0.0f), 7.0f, 13.0f, 7.0f, 13.0f, GE3DPoint(10.0f, 11.0f, 0.0f)},
        {GE3DPoint(16.5f, 15.25f, 3.0f), 13.5f, 19.5f, 12.25f, 18.25f,
         GE3DPoint(16.5f, 16.25f, 0.0f)},
    };
    for (const Case& c : cases) {
        VHE3DVolcano* const volcano = Volcano(c.at);
        ASSERT_NE(volcano, nullptr);
        EXPECT_EQ(volcano->mArea.left, c.left);
        EXPECT_EQ(volcano->mArea.right, c.right);
        EXPECT_EQ(volcano->mArea.bottom, c.bottom);
        EXPECT_EQ(volcano->mArea.top, c.top);
        EXPECT_EQ(volcano->mConeCenter, c.center);
    }
    // At (10, 10) the vertices run from (7, 14) in the first row to (13, 8) in the last, the
    // middle vertex at the centre (10, 11), a third of a tile apart.
    VHE3DVolcano* const volcano = Volcano(GE3DPoint(10.0f, 10.0f, 0.0f));
    ASSERT_NE(volcano->mModel, nullptr);
    EXPECT_EQ(volcano->mModel->GetVertexList(0)->GetSize(), 361u);
    EXPECT_EQ(volcano->mModel->GetPolygonList(0)->GetSize(), 648u);
    const struct
    {
        unsigned long r, c;
        float x, y;
    } vertices[] = {{0, 0, 7.0f, 14.0f},
                    {18, 18, 13.0f, 8.0f},
                    {9, 9, 10.0f, 11.0f},
                    {1, 2, 7.0f + 2.0f / 3.0f, 14.0f - 1.0f / 3.0f}};
    for (const auto& v : vertices) {
        const GE3DPoint point = Vertex(*volcano, v.r, v.c);
        EXPECT_NEAR(point.x, v.x, 1e-5f) << v.r << ", " << v.c;
        EXPECT_NEAR(point.y, v.y, 1e-5f) << v.r << ", " << v.c;
    }
}

TEST_F(VHE3DVolcanoTest, TheConeRisesFromTheHighestPointByTheImageAndFadesToTheTerrain)
{
    // The map's middle (16, 16) raised to 0.5: the volcano at (16, 15) is centred on it.
    SetHeight(16, 16, 0.5f);
    SetHeight(14, 17, 0.25f);
    VHE3DVolcano* const volcano = Volcano(GE3DPoint(16.0f, 15.0f, 0.0f));
    ASSERT_NE(volcano, nullptr);
    ASSERT_NE(volcano->mModel, nullptr);
    GEModelVertexList& vertices = *volcano->mModel->GetVertexList(0);
    const unsigned long middle = 9 * VHE3DVolcano::kSide + 9;
    // The middle: the highest point plus the image's full alpha (255) of the height 2.
    EXPECT_FLOAT_EQ(volcano->mPeakHeights[middle], 0.5f + 2.0f);
    EXPECT_FLOAT_EQ(volcano->mBasePoints[middle].z, 0.5f);
    struct Case
    {
        unsigned long r, c;
        float opacity;
        bool imageColor; // the image's colour alone
        bool onTerrain;  // the peak stays at the terrain's height
    };
    const Case cases[] = {
        {9, 9, 1.0f, true, false},          // the middle
        {9, 13, 1.0f, true, false},         // 4/3 units away
        {9, 15, 1.0f, false, false},        // 2 units: opaque, mixed colour
        {0, 0, 0.0f, false, true},          // a corner, beyond 3 units
        {9, 18, 0.0f, false, true},         // 3 units, 9 grid steps: transparent, on the terrain
        {3, 6, 1.0f, false, false},         // sqrt(5) units: just within 2.25, mixed colour
        {9, 17, 4.0f / 9.0f, false, false}, // 8/3 units: fading
    };
    for (const Case& c : cases) {
        const unsigned long v = c.r * VHE3DVolcano::kSide + c.c;
        EXPECT_NEAR(vertices.mOpacities[v], c.opacity, 1e-5f) << c.r << ", " << c.c;
        const GEColor image{static_cast<float>(VHDemoRoot::VolcanoRed(c.c)) / 255.0f,
                            static_cast<float>(VHDemoRoot::VolcanoGreen(c.r)) / 255.0f,
                            static_cast<float>(VHDemoRoot::kVolcanoBlue) / 255.0f};
        const GEColor& color = vertices.mColors[v];
        EXPECT_EQ(std::fabs(color.red - image.red) < 1e-5f &&
                      std::fabs(color.green - image.green) < 1e-5f &&
                      std::fabs(color.blue - image.blue) < 1e-5f,
                  c.imageColor)
            << c.r << ", " << c.c;
        EXPECT_EQ(volcano->mPeakHeights[v] == volcano->mBasePoints[v].z, c.onTerrain)
            << c.r << ", " << c.c;
    }
    // The point (14, 17) of the mesh is vertex (6, 3) of the grid.
    EXPECT_FLOAT_EQ(volcano->mBasePoints[6 * VHE3DVolcano::kSide + 3].z, 0.25f);
    // Half way between (16, 16) and (17, 16) the terrain lies at half the raised height.
    EXPECT_NEAR(volcano->mBasePoints[middle + 1].z, 0.5f * 2.0f / 3.0f, 1e-6f);
    // The effect sits at the model's centre; its radius reaches the cone's top.
    EXPECT_EQ(volcano->mTransformation.GetPosition(), volcano->mModel->mCenter);
    EXPECT_GE(volcano->mRadius, volcano->mModel->GetRadius(0));
    EXPECT_GE(volcano->mRadius, 2.5f - volcano->mModel->mCenter.z);
}

TEST_F(VHE3DVolcanoTest, RisesStandsAndSinksByItsTimes)
{
    // Rising 2000 ms, standing 10000 ms, sinking 2000 ms, by steps of 100 ms.
    VHE3DVolcano* const volcano = Volcano(GE3DPoint(16.0f, 15.0f, 0.0f));
    ASSERT_NE(volcano, nullptr);
    const Timeline line = Run(*volcano);
    EXPECT_GE(line.full, 2000);
    EXPECT_LE(line.full, 2100);
    EXPECT_EQ(line.sinking - line.full, 10100);
    EXPECT_EQ(line.end - line.full, 12100);
    // Without a rising time it stands at its first step and drops at the end of its stand.
    mScene.Row(kVolcano)->mTime1 = 0;
    mScene.Row(kVolcano)->mDuration = 300;
    VHE3DVolcano* const sudden = Volcano(GE3DPoint(16.0f, 15.0f, 0.0f));
    const Timeline quick = Run(*sudden);
    EXPECT_EQ(quick.full, 100);
    EXPECT_EQ(quick.end, 500);
}

TEST_F(VHE3DVolcanoTest, QueuingShapesTheConeShakingWhileItRisesAndLeavesItSettled)
{
    VHE3DVolcano* const volcano = Volcano(GE3DPoint(16.0f, 15.0f, 0.0f));
    ASSERT_NE(volcano, nullptr);
    const unsigned long middle = 9 * VHE3DVolcano::kSide + 9;
    const unsigned long near = 9 * VHE3DVolcano::kSide + 11;    // 2/3 of a unit away
    const unsigned long outside = 9 * VHE3DVolcano::kSide + 15; // 2 units away: never shakes
    // Five steps (500 ms) do not yet pass the shake time; the sixth does.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(volcano->Step(), keseOK);
    EXPECT_FALSE(volcano->mShakePending);
    EXPECT_EQ(QueuedPass(*volcano), 4u);
    EXPECT_EQ(Vertex(*volcano, 9, 9).x, volcano->mBasePoints[middle].x);
    EXPECT_NEAR(Vertex(*volcano, 9, 9).z, 0.25f * volcano->mPeakHeights[middle], 1e-5f);
    ASSERT_EQ(volcano->Step(), keseOK);
    EXPECT_TRUE(volcano->mShakePending);
    EXPECT_EQ(volcano->mShakeTimer, 0);
    EXPECT_EQ(QueuedPass(*volcano), 4u);
    EXPECT_FALSE(volcano->mShakePending);
    // Shaken by at most (1 - 0.3) x 0.1 at the middle; beyond 1.8 units nothing moves.
    const float reach = 0.7f * 0.1f + 1e-5f;
    GE3DPoint shaken = Vertex(*volcano, 9, 9);
    EXPECT_LE(std::fabs(shaken.x - volcano->mBasePoints[middle].x), reach);
    EXPECT_LE(std::fabs(shaken.y - volcano->mBasePoints[middle].y), reach);
    EXPECT_TRUE(shaken.x != volcano->mBasePoints[middle].x ||
                Vertex(*volcano, 9, 11).x != volcano->mBasePoints[near].x);
    EXPECT_EQ(Vertex(*volcano, 9, 15).x, volcano->mBasePoints[outside].x);
    EXPECT_EQ(Vertex(*volcano, 9, 15).y, volcano->mBasePoints[outside].y);
    // A queuing without a shake keeps the shaken x and y and follows the height.
    ASSERT_EQ(volcano->Step(), keseOK);
    EXPECT_EQ(QueuedPass(*volcano), 4u);
    EXPECT_EQ(Vertex(*volcano, 9, 9).x, shaken.x);
    EXPECT_NEAR(Vertex(*volcano, 9, 9).z, 0.35f * volcano->mPeakHeights[middle], 1e-5f);
    // At full height the model is shaped once more, then settled and no longer touched.
    while (volcano->mProgress < 1.0f)
        ASSERT_EQ(volcano->Step(), keseOK);
    EXPECT_EQ(QueuedPass(*volcano), 4u);
    EXPECT_TRUE(volcano->mSettled);
    EXPECT_FLOAT_EQ(Vertex(*volcano, 9, 9).z, volcano->mPeakHeights[middle]);
    volcano->mModel->GetVertexList(0)->SetPoint(GE3DPoint(1.0f, 2.0f, 3.0f), middle);
    EXPECT_EQ(QueuedPass(*volcano), 4u);
    EXPECT_EQ(Vertex(*volcano, 9, 9), GE3DPoint(1.0f, 2.0f, 3.0f));
    // Sinking unsettles it again.
    for (int i = 0; i < 110; ++i)
        ASSERT_EQ(volcano->Step(), keseOK);
    EXPECT_FALSE(volcano->mSettled);
    EXPECT_EQ(QueuedPass(*volcano), 4u);
    EXPECT_LT(Vertex(*volcano, 9, 9).z, volcano->mPeakHeights[middle]);
}

TEST_F(VHE3DVolcanoTest, DrawsInPassFourWithTheTerrainsStates)
{
    VHE3DVolcano* const volcano = Volcano(GE3DPoint(16.0f, 15.0f, 0.0f));
    ASSERT_NE(volcano, nullptr);
    EXPECT_EQ(QueuedPass(*volcano), 4u);
    mRasterizer.ClearCalls();
    EXPECT_EQ(volcano->DrawPass4(), keseOK);
    EXPECT_EQ(mRasterizer.Count("Draw(GEModel)"), 1u);
    EXPECT_EQ(mRasterizer.Last("Draw(GEModel)").mObject, volcano->mModel);
    EXPECT_EQ(mRasterizer.Last("SetZBuffer").mValues[0], 3.0);
    EXPECT_EQ(mRasterizer.Last("SetBlending").mValues[0], 4.0);
    EXPECT_EQ(mRasterizer.Last("SetBlending").mValues[1], 5.0);
    EXPECT_EQ(mRasterizer.Last("SetShadingColorSource").mValues[0], 1.0);
    EXPECT_EQ(mRasterizer.Count("SetViewport"), 2u);
    EXPECT_EQ(volcano->DrawPass2(), keseOK);
    EXPECT_EQ(volcano->DrawPass6(), keseOK);
    EXPECT_EQ(mRasterizer.Count("Draw(GEModel)"), 1u);
}

TEST_F(VHE3DVolcanoTest, WithoutItsImageTheVolcanoHasNoModelAndStillEnds)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // An image wider than the surface does not load; nor does one cut short.
    std::string wide = VHDemoRoot::VolcanoTarga();
    wide[12] = 20;
    wide.append(19 * 4, '\0');
    const std::string cut = VHDemoRoot::VolcanoTarga().substr(0, 200);
    const Case cases[] = {{"missing", ""}, {"20 x 19", wide}, {"cut", cut}};
    for (const Case& c : cases) {
        if (c.bytes.empty())
            mFolder.Remove("textures/Volcano.tga");
        else
            mFolder.Write("textures/Volcano.tga", c.bytes);
        VHE3DVolcano* const volcano = Volcano(GE3DPoint(16.0f, 15.0f, 0.0f));
        ASSERT_NE(volcano, nullptr) << c.name;
        EXPECT_EQ(volcano->mModel, nullptr) << c.name;
        ESResult queued = keseOK;
        EXPECT_EQ(QueuedPass(*volcano, &queued), 0u) << c.name;
        EXPECT_EQ(queued, kVHEffectNotQueued) << c.name;
        EXPECT_EQ(volcano->DrawPass4(), keseOK) << c.name;
        const Timeline line = Run(*volcano);
        EXPECT_GT(line.end, 0) << c.name;
    }
    // Without a surface to read into, likewise.
    mFolder.Write("textures/Volcano.tga", VHDemoRoot::VolcanoTarga());
    mRasterizer.mScreens[0]->mCreateResult = keseFailed;
    VHE3DVolcano* const volcano = Volcano(GE3DPoint(16.0f, 15.0f, 0.0f));
    ASSERT_NE(volcano, nullptr);
    EXPECT_EQ(volcano->mModel, nullptr);
}

TEST_F(VHE3DVolcanoTest, SavedRecordRoundTripsAndDamagedRecordsAreRefused)
{
    SetHeight(16, 16, 0.5f);
    VHE3DVolcano* const volcano = Volcano(GE3DPoint(16.0f, 15.0f, 0.0f));
    ASSERT_NE(volcano, nullptr);
    for (int i = 0; i < 13; ++i)
        ASSERT_EQ(volcano->Step(), keseOK);
    EXPECT_EQ(QueuedPass(*volcano), 4u);
    const std::vector<uint8_t> bytes = Saved(*volcano);
    {
        VHE3DVolcano loaded;
        ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
        EXPECT_EQ(loaded.RepairPointers(), keseOK);
        EXPECT_EQ(Saved(loaded), bytes);
        EXPECT_EQ(loaded.mArea, volcano->mArea);
        EXPECT_EQ(loaded.mShakeTimer, volcano->mShakeTimer);
        EXPECT_FALSE(loaded.mSettled);
        ASSERT_NE(loaded.mModel, nullptr);
        // Rebuilt from the terrain and the image, and reshaped at the next queuing.
        EXPECT_EQ(loaded.mPeakHeights, volcano->mPeakHeights);
        EXPECT_EQ(QueuedPass(loaded), 4u);
        EXPECT_FLOAT_EQ(Vertex(loaded, 9, 9).z, Vertex(*volcano, 9, 9).z);
    }
    // From the end: erupted (1), shake timer (4), remaining (4), progress (4), the centre (12),
    // the area (16).
    const size_t areaAt = bytes.size() - 1 - 4 - 4 - 4 - 12 - 16;
    const size_t progressAt = bytes.size() - 1 - 4 - 4 - 4;
    auto with = [&](size_t at, float value) {
        std::vector<uint8_t> out = bytes;
        std::memcpy(out.data() + at, &value, 4);
        return out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        std::vector<uint8_t> record;
        ESResult result;
    };
    const Case cases[] = {
        {with(areaAt, nan), keseBadData},
        {with(areaAt + 4, 1.0e9f), keseBadData},
        {with(areaAt + 20, -infinity), keseBadData},
        {with(progressAt, nan), keseBadData},
        {std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), keseEndOfFile},
        {std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(areaAt) + 2),
         keseEndOfFile},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        VHE3DVolcano loaded;
        EXPECT_EQ(LoadInto(loaded, cases[i].record), cases[i].result) << i;
    }
}

} // namespace
