// The water splash: its growth, flattening and fade over its progress, the smallest scale, its
// end after its duration, its queue pass and its saved record.
#include "VHE3DWaterSplash.h"

#include <gtest/gtest.h>

#include "VHWeatherTestSupport.h"

namespace {

using VHDbDataRoot::kWeatherSplash;
using VHParticleTest::LoadInto;
using VHParticleTest::Saved;
using VHWeatherTest::WeatherScene;

class VHE3DWaterSplashTest : public ::testing::Test
{
protected:
    VHE3DWaterSplash* Place(const GE3DPoint& at)
    {
        GE3DPoint point = at;
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreatePlacedEffect(point, mScene.Row(kWeatherSplash), &id),
                  keseOK);
        return dynamic_cast<VHE3DWaterSplash*>(mScene.mManager->GetEffect(id));
    }

    WeatherScene mScene;
};

TEST_F(VHE3DWaterSplashTest, GrowsFastThenSlowlyAndFadesOverTheLastTenth)
{
    // The row grows from 0.5 to 1 over 500 ms.
    VHE3DWaterSplash* const splash = Place(GE3DPoint(15.5f, 15.5f, 0.0f));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->mTransformation.GetPosition(), GE3DPoint(15.5f, 15.5f, 0.0f));
    struct Case
    {
        float progress;
        float scale;
        float opacity;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 1.0f},
        {0.5f, 0.875f, 1.0f},      // q = 0.75
        {0.75f, 0.96875f, 0.625f}, // q = 0.9375
        {1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(splash->ScaleAt(c.progress), c.scale) << c.progress;
        EXPECT_NEAR(VHE3DWaterSplash::OpacityAt(c.progress), c.opacity, 1e-5f) << c.progress;
    }
    // A splash whose scale would be 0 is drawn at the smallest scale.
    VHGraphicEffect& row = *mScene.Row(kWeatherSplash);
    row.mStartSize = 0.0f;
    row.mHeight = 0.0f;
    EXPECT_EQ(splash->ScaleAt(0.3f), VHE3DWaterSplash::kSmallestScale);
    row.mStartSize = 2.0f;
    row.mHeight = 2.0f;
    EXPECT_EQ(splash->ScaleAt(0.3f), 2.0f) << "one size, only flattening and fading";
}

TEST_F(VHE3DWaterSplashTest, EndsAfterItsDurationAndRoundTripsItsRecord)
{
    VHE3DWaterSplash* const splash = Place(GE3DPoint(15.5f, 15.5f, 0.0f));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(VHParticleTest::QueuedPass(*splash), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(splash->Step(), keseOK) << i;
    EXPECT_FLOAT_EQ(splash->mProgress, 1.0f);
    const std::vector<uint8_t> bytes = Saved(*splash);
    VHE3DWaterSplash loaded;
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(Saved(loaded), bytes);
    EXPECT_EQ(splash->Step(), kVHEffectFinished);
    // Without a duration it is done at once.
    mScene.Row(kWeatherSplash)->mDuration = 0;
    VHE3DWaterSplash* const instant = Place(GE3DPoint(15.5f, 15.5f, 0.0f));
    EXPECT_EQ(instant->Step(), kVHEffectFinished);
}

} // namespace
