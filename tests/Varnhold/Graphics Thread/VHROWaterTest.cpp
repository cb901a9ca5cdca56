// The water layer on the recording rasterizer: the water between its scene effect's switches,
// the stage effect left at 2, draw pass 6 after the water, and the alpha reference restored.
#include <gtest/gtest.h>

#include "VHLayerTestSupport.h"
#include "VHROWater.h"

namespace {

using namespace VHLayerTest;

// The recorder keeps arguments as doubles, hence the comparisons with 264.0 and 263.0.
struct EffectCall
{
    double effect;
    double value;
};

std::vector<EffectCall> Effects(const GERecordingRasterizer& r)
{
    std::vector<EffectCall> effects;
    for (const GERecordedCall* const call : r.Calls("SetEffect"))
        effects.push_back({call->mValues[0], call->mValues[1]});
    return effects;
}

TEST(VHROWaterTest, TheWaterIsDrawnInsideEffect264AndThenPassSixRunsWithTheStageAtTwo)
{
    // Without a queued effect the same three switches must still be made; pass 6 then simply has
    // nothing to run.
    for (const bool withEffect : {false, true}) {
        Scene scene;
        VHROWater water;
        if (withEffect)
            PassProbe::QueueFor(6);
        // Set before ClearCalls, so the first recorded SetAlphaTestingRefValue is the layer's own
        // change to 0, while the screen state still starts from 0.4.
        scene.mRasterizer.SetAlphaTestingRefValue(0.4f, 0);
        scene.mRasterizer.ClearCalls();
        water.FrameStarting();
        water.RenderScene();

        const std::vector<EffectCall> effects = Effects(scene.mRasterizer);
        ASSERT_EQ(effects.size(), 3u);
        EXPECT_EQ(effects[0].effect, 264.0);
        EXPECT_EQ(effects[0].value, 1.0);
        EXPECT_EQ(effects[1].effect, 264.0);
        EXPECT_EQ(effects[1].value, 0.0);
        EXPECT_EQ(effects[2].effect, 263.0);
        EXPECT_EQ(effects[2].value, 2.0) << "and it stays there";
        const size_t drawn = scene.Find("DrawWater");
        // Stops the test when the water was not drawn, as the position is used below.
        ASSERT_LT(drawn, scene.mRasterizer.Names().size());
        EXPECT_EQ(scene.mRasterizer.Last("DrawWater").mObject, &scene.Map().mTerrainMesh);
        const auto probes = ProbesRun(scene.mRasterizer);
        ASSERT_EQ(probes.size(), withEffect ? 1u : 0u);
        if (withEffect) {
            EXPECT_EQ(probes[0].first, 6u);
            // The probe's second value is its place among the recorded calls, so a larger one
            // means it ran after the water.
            EXPECT_GT(probes[0].second, drawn);
        }
        EXPECT_EQ(scene.mRasterizer.GetScreenState(0)->mAlphaRefValue, 0.4f);
        EXPECT_EQ(scene.mRasterizer.Calls("SetAlphaTestingRefValue")[0]->mValues[0], 0.0)
            << "the water is drawn with alpha reference 0";
    }
}

} // namespace
