// Water ripples: made at a point or a transformation on the water's level, lasting their
// duration only over water (a tile of height 0 or above ends them at once), growing and fading
// in the ground pass, and the saved record.
#include "VHE2DWaterRipple.h"

#include <gtest/gtest.h>

#include "RTSTile.h"
#include "VHMap.h"
#include "VHParticleTestSupport.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kWaterRipple;
using VHParticleTest::QueuedPass;

class VHE2DWaterRippleTest : public ::testing::Test
{
protected:
    // The tile's height.
    void SetHeight(long x, long y, float height)
    {
        RTSTile* const tile = mScene.mWorld.mWorld.mWorld.GetMap()->GetTile(x, y);
        ASSERT_NE(tile, nullptr);
        tile->mElevation = height;
    }
    VHE2DWaterRipple* Ripple(const GE3DPoint& at)
    {
        return mScene.AtPoint<VHE2DWaterRipple>(kWaterRipple, at);
    }

    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHE2DWaterRippleTest, LastsItsDurationOnlyOverWater)
{
    struct Case
    {
        float height;
        int steps; // steps that continue
    };
    // 500 ms at 100 ms a tick over water; none on a dry tile or one at height 0.
    const Case cases[] = {{-1.0f, 4}, {0.0f, 0}, {2.0f, 0}};
    for (const Case& c : cases) {
        SetHeight(16, 16, c.height);
        VHE2DWaterRipple* const ripple = Ripple(GE3DPoint(16.5f, 16.5f, 3.0f));
        ASSERT_NE(ripple, nullptr);
        EXPECT_EQ(ripple->mPosition, GE3DPoint(16.5f, 16.5f, 0.0f)) << "on the water's level";
        int steps = 0;
        while (ripple->Step() == keseOK && steps < 20)
            ++steps;
        EXPECT_GE(steps, c.steps) << c.height;
        EXPECT_LE(steps, c.steps == 0 ? 0 : c.steps + 1) << c.height;
        mScene.mManager->ClearEffects();
    }
    // From a transformation it keeps the turn but lies at z 0.
    GETransformation t;
    t.SetOrientationYPR(0.5f, 0.0f, 0.0f);
    t.SetPosition(GE3DPoint(16.5f, 16.5f, 4.0f));
    VHEffectID id = 0;
    ASSERT_EQ(mScene.mManager->CreateTransformationEffect(
                  t, VHGraphicEffect::Get(static_cast<unsigned long>(kWaterRipple)), &id),
              keseOK);
    auto* const turned = dynamic_cast<VHE2DWaterRipple*>(mScene.mManager->GetEffect(id));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->mRippleTransformation.GetPosition(), GE3DPoint(16.5f, 16.5f, 0.0f));
    EXPECT_EQ(turned->mRippleTransformation.m[0][1], t.m[0][1]);
}

TEST_F(VHE2DWaterRippleTest, GrowsAndFadesInTheGroundPass)
{
    SetHeight(16, 16, -1.0f);
    VHE2DWaterRipple* const ripple = Ripple(GE3DPoint(16.5f, 16.5f, 0.0f));
    ASSERT_NE(ripple, nullptr);
    struct Case
    {
        float progress;
        float size;
        float opacity;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f}, {0.25f, 1.5f, 1.0f}, {0.75f, 2.5f, 0.5f}, {1.0f, 3.0f, 0.0f}};
    for (const Case& c : cases) {
        ripple->mProgress = c.progress;
        EXPECT_EQ(QueuedPass(*ripple), 5u);
        ripple->mProgress = 0.5f; // a later step does not reach the draw
        EXPECT_FLOAT_EQ(ripple->DrawnSize(), c.size) << c.progress;
        EXPECT_FLOAT_EQ(ripple->DrawnOpacity(), c.opacity) << c.progress;
    }
    EXPECT_EQ(ripple->Step(), keseOK);
    VHUnitEffectTest::ExpectRoundTrip(
        *ripple, [] { return static_cast<VHEffect*>(new VHE2DWaterRipple()); });
}

} // namespace
