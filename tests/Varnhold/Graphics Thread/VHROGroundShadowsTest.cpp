// The ground-shadow layer on the recording rasterizer: the sun-shadow effect and whether the
// squares are drawn by shadow quality and the rasterizer's sun shadows, draw pass 2 in every
// case, the fade with a unit's height, and no shadow over a space tile.
#include <gtest/gtest.h>

#include "GEModel.h"
#include "RTSTile.h"
#include "VHLayerTestSupport.h"
#include "VHROGroundShadows.h"
#include "VHRenderLists.h"

namespace {

using namespace VHLayerTest;

// Fills the shared render lists with shadow records, renders the layer and reads the result from
// two places: the calls recorded by the rasterizer, and the shared shadow model, which keeps the
// scale and position of the last square drawn. The fixture creates that model before any render
// and empties the lists afterwards, since both outlive a single test. Tests that render repeatedly
// clear the frame guards between renders.
class VHROGroundShadowsTest : public ::testing::Test
{
protected:
    VHROGroundShadowsTest()
    {
        VHROGroundShadows::CreateShadowModel();
        *gShadowQuality = 1;
    }
    ~VHROGroundShadowsTest() override
    {
        VHRenderLists::sInstance.Recycle();
        VHROGroundShadows::ReleaseShadowModel();
    }
    // A unit's shadow record at a place over ground of a height.
    VHRenderUnit* Unit(const GE3DPoint& at, float ground, float width = 2.0f)
    {
        VHRenderUnit* const r = FreshUnit();
        r->mTransformation.SetPosition(at);
        r->mGroundHeight = ground;
        r->mShadowWidth = width;
        r->mModelScale = 1.0f;
        VHRenderLists::sInstance.mUnitShadows.Add(nullptr, r);
        return r;
    }
    void Render()
    {
        // Drops earlier calls, so Squares counts this render alone.
        mScene.mRasterizer.ClearCalls();
        mShadows.RenderScene();
    }
    unsigned long Squares() const { return mScene.mRasterizer.Count("Draw(GEModel)"); }

    Scene mScene;
    VHROGroundShadows mShadows;
};

TEST_F(VHROGroundShadowsTest,
       SunShadowsAndQualityDecideEffect259AndTheSquaresWhilePassTwoAlwaysRuns)
{
    // With capability 259 present and quality at least 2, the effect's value is quality - 1 and no
    // squares are drawn; otherwise it is 0 and squares need a nonzero quality.
    const struct
    {
        long quality;
        bool sunCapable;
        double effect259;
        bool squares;
    } cases[] = {
        {0, false, 0, false},                      // quality 0: none
        {1, false, 0, true},  {1, true, 0, true},  // sun shadows need quality 2
        {2, true, 1, false},  {3, true, 2, false}, // the rasterizer draws sun shadows
        {3, false, 0, true},
    };
    VHRenderShadow* const tree = FreshObject();
    tree->mPosition = GE3DPoint(3.0f, 4.0f, 1.0f);
    tree->mShadowWidth = 1.5f;
    tree->mOpacity = 0.5f;
    // This one record stays listed for every case, so the expected count is 0 or 1.
    VHRenderLists::sInstance.mObjectShadows.Add(nullptr, tree);
    for (const auto& c : cases) {
        *gShadowQuality = c.quality;
        mScene.mRasterizer.mCaps.clear();
        if (c.sunCapable)
            mScene.mRasterizer.mCaps.push_back(259);
        PassProbe::QueueFor(2);
        Render();
        const auto effects = mScene.mRasterizer.Calls("SetEffect");
        // Effect 259 is set first, then 266 is switched on, and the last call passes 0.
        ASSERT_EQ(effects.size(), 3u);
        EXPECT_EQ(effects[0]->mValues[0], 259.0);
        EXPECT_EQ(effects[0]->mValues[1], c.effect259) << "quality " << c.quality;
        EXPECT_EQ(effects[1]->mValues[0], 266.0);
        EXPECT_EQ(effects[1]->mValues[1], 1.0);
        EXPECT_EQ(effects[2]->mValues[1], 0.0);
        EXPECT_EQ(Squares(), c.squares ? 1u : 0u) << "quality " << c.quality;
        const auto probes = ProbesRun(mScene.mRasterizer);
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0].first, 2u);
        // Empties the queues so the next case's probe runs alone.
        VHReleaseEffectQueues();
        VHClearFrameGuards();
    }
    *gShadowQuality = 1;
    Render();
    // The square lies 0.01 above the record's z of 1, at its full width of 1.5.
    GE3DPoint at = sShadowModel->mWorldTransformation.GetPosition();
    EXPECT_FLOAT_EQ(at.z, 1.01f) << "just above the object";
    EXPECT_EQ(sShadowModel->mScale, 1.5f);
}

TEST_F(VHROGroundShadowsTest, AUnitsShadowShrinksWithItsHeightAndVanishesAtTen)
{
    // The scale is the width 2 times a fade of 1 - height / 10, held within 0..1: height 9 gives
    // 0.2, and -1 still gives 2.
    const struct
    {
        float height;
        float scale;
    } cases[] = {{0.0f, 2.0f}, {5.0f, 1.0f}, {-1.0f, 2.0f}, {9.0f, 0.2f}, {10.0f, 0.0f}};
    for (const auto& c : cases) {
        // Without this, units of earlier cases would add their own squares to the count.
        VHRenderLists::sInstance.Recycle();
        Unit(GE3DPoint(4.0f, 4.0f, 2.0f + c.height), 2.0f);
        VHClearFrameGuards();
        Render();
        // Nothing is drawn at zero, so the shared model still holds the previous case's scale and
        // is not checked.
        if (c.scale == 0.0f) {
            EXPECT_EQ(Squares(), 0u) << c.height;
            continue;
        }
        ASSERT_EQ(Squares(), 1u) << c.height;
        EXPECT_NEAR(sShadowModel->mScale, c.scale, 1e-5f) << c.height;
        // The square sits 0.01 above the ground height of 2, however high the unit is.
        EXPECT_FLOAT_EQ(sShadowModel->mWorldTransformation.GetPosition().z, 2.01f);
    }
}

TEST_F(VHROGroundShadowsTest, OnASpaceMapOnlyAUnitOverGroundCastsAShadow)
{
    VHMap& map = mScene.Map();
    map.mSpaceMap = 1;
    RTSTile* const space = map.GetTile(8, 8);
    RTSTile* const ground = map.GetTile(9, 8);
    ASSERT_NE(space, nullptr);
    ASSERT_NE(ground, nullptr);
    space->mTerrainType = kRTSTerrainSpace;
    Unit(GE3DPoint(8.5f, 8.5f, 0.0f), 0.0f);
    Render();
    EXPECT_EQ(Squares(), 0u);
    // The first unit is still listed, so a count of exactly 1 also shows that the one over the
    // space tile stays without a shadow.
    Unit(GE3DPoint(9.5f, 8.5f, 0.0f), 0.0f);
    VHClearFrameGuards();
    Render();
    EXPECT_EQ(Squares(), 1u);
}

// Both ends are clamped: unclamped, -3 would give 1.3 and 25 would give -1.5.
TEST(VHShadowHeightFadeTest, TheFadeIsOneOnTheGroundAndZeroFromTenUp)
{
    EXPECT_EQ(VHShadowHeightFade(0.0f), 1.0f);
    EXPECT_EQ(VHShadowHeightFade(-3.0f), 1.0f);
    EXPECT_FLOAT_EQ(VHShadowHeightFade(5.0f), 0.5f);
    EXPECT_EQ(VHShadowHeightFade(10.0f), 0.0f);
    EXPECT_EQ(VHShadowHeightFade(25.0f), 0.0f);
}

} // namespace
