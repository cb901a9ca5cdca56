// The terrain layer on the recording rasterizer: the sky box's shape and its colours through the
// day, the clouds' drift with the wind, the space map's black fog without clouds, the fading
// highlights, the editor's grid mode, the range rings and the order of the ground's passes.
#include <gtest/gtest.h>

#include <cmath>

#include "GEModel.h"
#include "GEModelArrays.h"
#include "VHLayerTestSupport.h"
#include "VHROTerrain.h"
#include "VHRenderLists.h"
#include "VHRendererHost.h"

namespace {

using namespace VHLayerTest;

// The sky model, the ring list and the grid runs are globals that outlive a test, so the
// constructor and destructor set them up and empty them around each one. The scene is declared
// before the terrain layer, so it is built first and destroyed last.
class VHROTerrainTest : public ::testing::Test
{
protected:
    VHROTerrainTest()
    {
        *gDrawClouds = true;
        // Members are built before the constructor body runs, so the scene already exists here.
        VHROTerrain::CreateSkyModel();
        // Whatever the set-up recorded is dropped, so the tests' call counts start from zero.
        mScene.mRasterizer.ClearCalls();
    }
    ~VHROTerrainTest() override
    {
        gU529050.clear();
        VHROTerrain::ReleaseSkyModels();
        gGridRuns.clear();
    }
    // The layer's frame start and scene after ms.
    void Frame(uint64_t ms = 16)
    {
        // The scene's frame comes first, then the layer's frame start, then its drawing; tests
        // that count calls clear the recorder before calling this again.
        mScene.Frame(ms);
        mTerrain.FrameStarting();
        mTerrain.RenderScene();
    }
    // Vertices are numbered four to a ring, so v is 4 * ring + corner, from 0 to 19; the index is
    // not checked.
    static GEColor SkyVertexColor(unsigned long v)
    {
        return sSkyModel->GetVertexList(0)->mColors[v];
    }

    Scene mScene;
    VHROTerrain mTerrain;
};

// The interpolation is done in floats, hence a tolerance per channel instead of equality.
void ExpectColor(const GEColor& actual, const GEColor& expected, const char* what)
{
    EXPECT_NEAR(actual.red, expected.red, 1e-5f) << what;
    EXPECT_NEAR(actual.green, expected.green, 1e-5f) << what;
    EXPECT_NEAR(actual.blue, expected.blue, 1e-5f) << what;
}

// Linear mix: f = 0 gives a and f = 1 gives b; channels of 0.2 and 0.6 at f = 0.5 give 0.4.
GEColor Mix(const GEColor& a, const GEColor& b, float f)
{
    return GEColor{(1 - f) * a.red + f * b.red, (1 - f) * a.green + f * b.green,
                   (1 - f) * a.blue + f * b.blue};
}

TEST_F(VHROTerrainTest, TheSkyBoxHasTwentyVerticesOnFourRingsAroundTheMapAndThirtySixTriangles)
{
    ASSERT_NE(sSkyModel, nullptr);
    EXPECT_EQ(sSkyModel->GetVertexCount(), 20u);
    const GEModelPolygonList* const polygons = sSkyModel->GetPolygonList(0);
    // Four sides of four bands with two triangles each make 32, then two for the top and two for
    // the bottom. Within the sides the index is 8 * side + 2 * band, plus 1 for the second
    // triangle: side 0, band 3 gives 7.
    ASSERT_EQ(polygons->GetSize(), 36u);
    // Side 0, band 0; side 0, band 3's second; the top; the bottom's last.
    const unsigned long expected[][4] = {
        {0, 0, 1, 5}, {7, 12, 17, 16}, {32, 16, 17, 18}, {35, 0, 2, 1}};
    for (const auto& t : expected) {
        EXPECT_EQ(polygons->GetVertexIndex1(t[0]), t[1]) << "triangle " << t[0];
        EXPECT_EQ(polygons->GetVertexIndex2(t[0]), t[2]) << "triangle " << t[0];
        EXPECT_EQ(polygons->GetVertexIndex3(t[0]), t[3]) << "triangle " << t[0];
    }
    Frame();
    // A 16 x 16 map: width 16, side 32.
    GE3DPoint p;
    // Corner v % 4 lies on an axis through the map's centre (16, 16), 10000 units beyond the map's
    // edge: -10000 on one side and 32 + 10000 = 10032 on the other. Each row takes its height from
    // a different ring.
    const struct
    {
        unsigned long vertex;
        GE3DPoint at;
    } vertices[] = {{0, {-10000, 16, -4500}},
                    {5, {16, 10032, 0}},
                    {10, {10032, 16, 150}},
                    {15, {16, -10000, 1000}},
                    {19, {16, -10000, 10000}}};
    for (const auto& v : vertices) {
        sSkyModel->GetVertexList(0)->GetPoint(p, v.vertex);
        EXPECT_EQ(p.x, v.at.x) << v.vertex;
        EXPECT_EQ(p.y, v.at.y) << v.vertex;
        EXPECT_EQ(p.z, v.at.z) << v.vertex;
    }
}

TEST_F(VHROTerrainTest, SkyColoursFollowTheTimeOfDayBySixteenthsAndBandZeroIsTheFogColour)
{
    // Time * 16 splits into a step and a fraction: 0.6 gives 9.6, so steps 9 and 10 are mixed at
    // 0.6. At 1.0 the step is 16 and the next one stays at 16 instead of running on to 17.
    const struct
    {
        float time;
        int step;
        int next;
        float fraction;
    } cases[] = {
        {0.5f, 8, 9, 0.0f},         // noon's key exactly
        {1.0f / 32.0f, 0, 1, 0.5f}, // halfway from dawn to day
        {0.6f, 9, 10, 0.6f * 16 - 9},
        {1.0f, 16, 16, 0.0f}, // the last step on both ends
    };
    for (const auto& c : cases) {
        gRenderEnvironment.mLitTimeOfDay = c.time;
        UpdateSkyColors();
        for (int ring = 0; ring < 5; ++ring) {
            // Five rings share four bands: rings 0 and 1 both take band 0, and rings 2 to 4 take
            // bands 1 to 3.
            const int band = ring == 0 ? 0 : ring - 1;
            const GEColor expected =
                Mix(gSkyColors[band][c.step], gSkyColors[band][c.next], c.fraction);
            for (unsigned long k = 0; k < 4; ++k)
                ExpectColor(SkyVertexColor(4 * ring + k), expected, "vertex colour");
        }
        // The fog takes the same mix as vertices 0 to 7.
        ExpectColor(gU4E9220, Mix(gSkyColors[0][c.step], gSkyColors[0][c.next], c.fraction), "fog");
    }
    // The loop above takes its expected values from the table itself, so it would pass with any
    // contents; these two entries pin the table down.
    ExpectColor(gSkyColors[0][8], GEColor{0.773f, 0.255f, 0.051f}, "band 0 at step 8");
    ExpectColor(gSkyColors[3][12], GEColor{0.0f, 0.0f, 0.0f}, "band 3 at night");
}

TEST_F(VHROTerrainTest, TheCloudOffsetWrapsTheWindPhaseAndIsStoredBack)
{
    // Only the fractional part of the phase is kept: 2.3 becomes 0.3, 0.75 is unchanged and
    // exactly 1.0 becomes 0.
    const struct
    {
        float phase;
        float offset;
    } cases[] = {{2.3f, 2.3f - 2.0f}, {0.75f, 0.75f}, {1.0f, 0.0f}};
    for (const auto& c : cases) {
        gRenderEnvironment.mWindPhase = c.phase;
        UpdateCloudLayer();
        EXPECT_FLOAT_EQ(gRenderEnvironment.mWindPhase, c.offset) << c.phase;
        ASSERT_NE(sCloudModel, nullptr);
        GETextureCoordinate t;
        sCloudModel->GetVertexList(0)->GetTextureCoordinate(t, 0);
        EXPECT_FLOAT_EQ(t.u, c.offset);
        EXPECT_FLOAT_EQ(t.v, c.offset);
        // The outer edge from vertex 0 to 1 is 4532 units along x and y: the texture repeats
        // every 4000.
        sCloudModel->GetVertexList(0)->GetTextureCoordinate(t, 1);
        // Subtracting the offset removes the drift, so all three phases expect the same span of
        // about 1.597 repeats.
        EXPECT_NEAR(t.u - c.offset, std::sqrt(2.0f) * 4516.0f * 0.00025f, 1e-3f);
    }
    EXPECT_EQ(sCloudModel->GetVertexList(0)->mOpacities[0], 0.0f);
    EXPECT_EQ(sCloudModel->GetVertexList(0)->mOpacities[7], 1.0f);
}

TEST_F(VHROTerrainTest, ASpaceMapHasBlackFogAndNoCloudsEvenWithCloudsOn)
{
    // The planet frame is the control: it shows that clouds are drawn before the map is switched
    // to space.
    Frame();
    EXPECT_EQ(mScene.mRasterizer.Count("DrawSky"), 2u) << "sky and clouds on a planet";
    mScene.Map().mSpaceMap = 1;
    // UpdateCloudLayer copies a phase below 1 straight into vertex 0's u, so a u other than 0.5
    // afterwards is read as a skipped update.
    gRenderEnvironment.mWindPhase = 0.5f;
    // Without this the planet frame's two sky draws would be added to the count expected to be 1.
    mScene.mRasterizer.ClearCalls();
    Frame();
    ExpectColor(gU4E9220, GEColor{0.0f, 0.0f, 0.0f}, "space fog");
    EXPECT_EQ(mScene.mRasterizer.Count("DrawSky"), 1u);
    EXPECT_EQ(mScene.mRasterizer.Last("DrawSky").mObject, sSkyModel);
    GETextureCoordinate t;
    sCloudModel->GetVertexList(0)->GetTextureCoordinate(t, 0);
    EXPECT_NE(t.u, 0.5f) << "the clouds were not updated";
}

TEST_F(VHROTerrainTest, AHighlightAtIntensityZeroIsRemovedAndNotDrawn)
{
    // A reference to the map's own list, so the removal made during the frame can be seen here.
    std::vector<VHMapHighlight>& list = mScene.Map().mHighlights;
    list.push_back({U2DRectangle<long>(1, 2, 3, 4), GEColor{1, 0, 0}, 0.5f, {0, 0}});
    list.push_back({U2DRectangle<long>(5, 6, 7, 8), GEColor{0, 1, 0}, 0.0f, {0, 0}});
    list.push_back({U2DRectangle<long>(9, 10, 11, 12), GEColor{0, 0, 1}, 0.25f, {0, 0}});
    Frame();
    const auto draws = mScene.mRasterizer.Calls("DrawTerrainHighlight");
    ASSERT_EQ(draws.size(), 2u);
    // From the last entry to the first.
    EXPECT_EQ(draws[0]->mValues[2], 9.0);
    EXPECT_FLOAT_EQ(static_cast<float>(draws[0]->mValues[1]), 0.25f);
    EXPECT_EQ(draws[1]->mValues[2], 1.0);
    // Walking from the end lets an entry be removed without shifting those still to be visited;
    // the two survivors keep their order, tops 1 and 9.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].mTiles.mTop, 1);
    EXPECT_EQ(list[1].mTiles.mTop, 9);
}

// An editor whose brush shows its highlight.
class BrushHost : public VHRendererHost
{
public:
    bool GetBrushHighlight(float (&rectangle)[4]) override
    {
        // The negative edge tells rounding down from truncation: -0.5 must become -1, where a
        // plain cast would give 0.
        const float brush[4] = {2.7f, 3.2f, 6.9f, -0.5f};
        std::copy(brush, brush + 4, rectangle);
        return true;
    }
};

TEST_F(VHROTerrainTest, TheEditorsBrushIsHighlightedOverWholeTilesAtHalfStrength)
{
    Frame();
    EXPECT_EQ(mScene.mRasterizer.Count("DrawTerrainHighlight"), 0u) << "no editor";
    BrushHost host;
    VHSetRendererHost(&host);
    mScene.mRasterizer.ClearCalls();
    Frame();
    // The host lives on this test's stack, so the global pointer is reset before it goes out of
    // scope.
    VHSetRendererHost(nullptr);
    const GERecordedCall& brush = mScene.mRasterizer.Last("DrawTerrainHighlight");
    EXPECT_FLOAT_EQ(static_cast<float>(brush.mValues[1]), 0.5f);
    // Each edge rounded down, in the brush's order.
    EXPECT_EQ(std::vector<double>(brush.mValues.begin() + 2, brush.mValues.end()),
              (std::vector<double>{2, 3, 6, -1}));
    ExpectColor(brush.mColor, GEColor{1.0f, 1.0f, 1.0f}, "the brush's white");
}

TEST_F(VHROTerrainTest, TheGridModeStepsAroundSixteenModesAndOnlyNonZeroDrawsTheGrid)
{
    // The rows build on one another, starting from mode 0: down wraps to 15, then 14, and up goes
    // to 15, wraps to 0 and reaches 1.
    const struct
    {
        bool down;
        uint64_t after;
    } steps[] = {{true, 15}, {true, 14}, {false, 15}, {false, 0}, {false, 1}};
    for (const auto& s : steps) {
        mTerrain.StepGridMode(s.down);
        EXPECT_EQ(mTerrain.GetGridMode(), s.after);
    }
    Frame();
    EXPECT_EQ(mScene.mRasterizer.Count("DrawTerrainGrid"), 1u);
    // From mode 1 back to 0, which must stop the grid from being drawn.
    mTerrain.StepGridMode(true);
    mScene.mRasterizer.ClearCalls();
    Frame();
    EXPECT_EQ(mScene.mRasterizer.Count("DrawTerrainGrid"), 0u);
}

TEST_F(VHROTerrainTest, OutlinesRingsAndPassFourComeAfterTheTerrainAndTheSkyInTheirOrder)
{
    mScene.Map().mAreaOutlines = {RTSMapTileRun(U2DPoint<long>(2, 3), U2DPoint<long>(2, 4))};
    VHRenderLine ring;
    ring.mPoints = {{GE3DPoint(1, 1, 0), 0.0f}, {GE3DPoint(2, 1, 0), 1.0f}};
    ring.mTexture = gAreaEffectTexture;
    ring.mScroll = 0.25f;
    gU529050.push_back(ring);
    // The grid is drawn only in a non-zero mode, so one step up is needed for it to take a place
    // in the order.
    mTerrain.StepGridMode(false);
    PassProbe::QueueFor(4);
    Frame();

    const Scene& s = mScene;
    const size_t mesh = s.Find("Draw(GETerrainMesh)");
    const size_t sky = s.Find("DrawSky");
    const size_t grid = s.Find("DrawTerrainGrid");
    const size_t outlines = s.Find("DrawGridLines");
    const size_t rings = s.Find("Draw3DLine");
    const auto probes = ProbesRun(s.mRasterizer);
    // A fatal check, because the lines below index the first probe.
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].first, 4u);
    EXPECT_LT(mesh, sky);
    EXPECT_LT(sky, grid);
    EXPECT_LT(grid, outlines);
    EXPECT_LT(outlines, rings);
    EXPECT_LT(rings, probes[0].second);

    const GERecordedCall& lines = s.mRasterizer.Last("DrawGridLines");
    EXPECT_EQ(lines.mTextures[0], gAreaEffectTexture);
    EXPECT_EQ(lines.mValues.size(), 6u);
    EXPECT_EQ(lines.mValues[5], 4.0);
    EXPECT_FLOAT_EQ(static_cast<float>(lines.mValues[0]), gU4E9330) << "the scrolling phase";
    const GERecordedCall& line = s.mRasterizer.Last("Draw3DLine");
    // The ring's own scroll value reaches the draw call unchanged.
    EXPECT_FLOAT_EQ(static_cast<float>(line.mValues[0]), 0.25f);
    EXPECT_EQ(line.mValues[1], 0.0) << "never orthographic";
    EXPECT_EQ(line.mTextures[0], gAreaEffectTexture);
}

TEST_F(VHROTerrainTest, TheAlphaTestAndTheDepthRangeAreAsBeforeTheLayer)
{
    // Both values are set before the frame, so the layer has to hand back the caller's state and
    // not constants of its own.
    mScene.mRasterizer.SetAlphaTesting(1, 0);
    mScene.mRasterizer.SetAlphaTestingRefValue(0.3f, 0);
    Frame();
    const GERScreenState* const state = mScene.mRasterizer.GetScreenState(0);
    EXPECT_EQ(state->mAlphaTesting, 1u);
    EXPECT_FLOAT_EQ(state->mAlphaRefValue, 0.3f);
    // The full depth range must be back after the layer, or whatever is drawn next would be
    // squeezed into part of the depth buffer.
    EXPECT_EQ(state->mViewport.mMinimumDepth, 0.0f);
    EXPECT_EQ(state->mViewport.mMaximumDepth, 1.0f);
    EXPECT_EQ(gU4E8F08.mFar, mScene.mRasterizer.GetScreenState(0)->mViewport.mFar);
}

} // namespace
