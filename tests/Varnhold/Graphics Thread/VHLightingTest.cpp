// The game's lighting on the recording rasterizer: the time-of-day keys by sixteenths and across
// midnight, the moon's window and the shadow strength handed to the rasterizer, the prelit colour,
// the light fade, the eight set-ups, the scene fog and the frames that relight nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "GERecordingRasterizer.h"
#include "GEViewport.h"
#include "VHLighting.h"
#include "VHPreferences.h"
#include "VHRenderObject.h"
#include "VHWorld.h"

namespace {

// Each test gets a fresh rasterizer and world, but the lighting itself works through globals, so
// the constructor points these at the members and the destructor takes them back. Tests set a time
// through Frame and then read either gRenderEnvironment or the calls the rasterizer recorded.
class VHLightingTest : public ::testing::Test
{
protected:
    VHLightingTest()
    {
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
        gWorld = &mWorld;
        // Both directions have length 1 (0.36 + 0.64) and differ only in the sign of y, so a
        // recorded y of 0.6 or -0.6 tells which of the two was handed over.
        mWorld.mDaylightDirection = GE3DPoint(0.0f, 0.6f, -0.8f);
        mWorld.mDaylightOpposite = GE3DPoint(0.0f, -0.6f, -0.8f);
        mSavedSettings = gGamePreferences.mSettings;
        gOrthographicView = false;
        // The light fade is global state, so without this reset a fade left by one test would
        // darken the next.
        VHResetLighting();
        // With this flag false VHUpdateLighting adds no lights, so tests that read AddLight depend
        // on it.
        gCameraFollowing.store(true);
    }
    // The body runs before the members are destroyed, so the globals are cleared while the
    // rasterizer and world they point to still exist.
    ~VHLightingTest() override
    {
        gCameraFollowing.store(false);
        gGamePreferences.mSettings = mSavedSettings;
        gWorld = nullptr;
        gRasterizer = nullptr;
    }
    // One frame of the lighting at a time of day, after ms of the light fade's clock.
    void Frame(float t, float ms = 16.0f)
    {
        // The order matters: the time and the fade must both be in place before VHUpdateLighting,
        // which relights only when one of them has changed.
        mWorld.mTimeOfDay = t;
        VHAdvanceLightClocks(ms);
        VHUpdateLighting();
    }
    const GERecordedCall& Sun() const { return mRasterizer.Last("SetSunLight"); }
    // The light given to the last AddLight.
    const GELight& AddedLight() const
    {
        // This sees only the newest AddLight, so read it before another set-up adds its own light.
        return *static_cast<const GELight*>(mRasterizer.Last("AddLight").mObject);
    }

    GERecordingRasterizer mRasterizer;
    VHWorld mWorld;
    VHGameSettings mSavedSettings;
};

// Values between two keys are linear. At 1/32, halfway through the first sixteenth, green is 0.7,
// midway between 0.4 and 1.0, and the unit ambient is 0.65, midway between 0.7 and 0.6. At 9.5/16
// the light is 0.45, halfway from 0 to 0.9. The last case, 0.99999, lies 0.00016 of a step before
// midnight and so must already match the first within the tolerance.
TEST_F(VHLightingTest, KeysAreInterpolatedBySixteenthsAndContinuousAcrossMidnight)
{
    struct Case
    {
        float t;
        float red, green, blue, light, ambient, unitAmbient;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.4f, 0.0f, 1.0f, 0.5f, 0.7f},
        {1.0f / 32.0f, 1.0f, 0.7f, 0.5f, 1.0f, 0.5f, 0.65f},
        {0.25f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.6f},
        {0.5f, 1.0f, 0.4f, 0.0f, 1.0f, 0.5f, 0.6f},
        {9.0f / 16.0f, 0.775f, 0.475f, 0.5f, 0.0f, 0.7f, 0.7f},
        {9.5f / 16.0f, 0.662f, 0.512f, 0.75f, 0.45f, 0.5f, 0.7f},
        {0.75f, 0.549f, 0.549f, 1.0f, 0.9f, 0.3f, 0.6f},
        {15.0f / 16.0f, 0.775f, 0.475f, 0.5f, 0.0f, 0.7f, 0.7f},
        {0.99999f, 1.0f, 0.4f, 0.0f, 1.0f, 0.5f, 0.7f},
    };
    for (const Case& c : cases) {
        Frame(c.t);
        const VHRenderEnvironment& e = gRenderEnvironment;
        EXPECT_NEAR(e.mSunColor.red, c.red, 1e-3f) << c.t;
        EXPECT_NEAR(e.mSunColor.green, c.green, 1e-3f) << c.t;
        EXPECT_NEAR(e.mSunColor.blue, c.blue, 1e-3f) << c.t;
        EXPECT_NEAR(e.mLightIntensity, c.light, 1e-3f) << c.t;
        EXPECT_EQ(e.mUnitLightIntensity, e.mLightIntensity) << c.t;
        EXPECT_NEAR(e.mAmbientIntensity, c.ambient, 1e-3f) << c.t;
        EXPECT_NEAR(e.mUnitAmbientIntensity, c.unitAmbient, 1e-3f) << c.t;
        // Compared exactly, because the time is kept as it was given and not computed.
        EXPECT_EQ(e.mLitTimeOfDay, c.t);
    }
}

// The window includes both its ends: 9/16 and 15/16 are exact in a float and already count as
// moon, while 0.0001 outside them the sun is back. There the light is 0.0001 * 16 = 0.0016 of
// full, which the tolerance of 2e-3 covers.
TEST_F(VHLightingTest, TheMoonLightsItsWindowAndTwilightCastsNoShadow)
{
    struct Case
    {
        float t;
        bool moon;
        float brightness;
    };
    const Case cases[] = {
        {0.5624f, false, 0.0015f}, {0.5625f, true, 0.0f},     {0.75f, true, 0.9f},
        {0.9375f, true, 0.0f},     {0.9376f, false, 0.0015f}, {0.25f, false, 1.0f},
    };
    for (const Case& c : cases) {
        Frame(c.t);
        const GERecordedCall& sun = Sun();
        // Stops the test before the indexing below could run past the end of a shorter list.
        ASSERT_EQ(sun.mValues.size(), 6u);
        EXPECT_EQ(sun.mValues[5], c.moon ? 1.0 : 0.0) << c.t;
        // The moon shines along mDaylightOpposite, whose y is -0.6.
        EXPECT_FLOAT_EQ(static_cast<float>(sun.mValues[1]), c.moon ? -0.6f : 0.6f) << c.t;
        EXPECT_NEAR(sun.mValues[3], c.brightness, 2e-3) << "shadow strength at " << c.t;
        EXPECT_NEAR(sun.mValues[4], gRenderEnvironment.mAmbientIntensity, 1e-6) << c.t;
    }
    Frame(9.0f / 16.0f);
    EXPECT_EQ(AddedLight().mIntensity, 0.0f) << "the terrain gets no directional light";
}

TEST_F(VHLightingTest, PrelitColourAddsTheSunOnTheFacingShadingDirections)
{
    Frame(0.25f);
    const VHRenderEnvironment& e = gRenderEnvironment;
    // Light direction (0, 0.6, -0.8): (0, 0, -1) meets it at 0.8, (1, 1, -1)/sqrt 3 at 1.4/sqrt 3
    // and (-1, -1, -1)/sqrt 3 at 0.2/sqrt 3.
    const float u = 0.6f;
    // At noon the sun is white, so one share serves all three channels: 0.6 * (0.8 + 0.924) / 3 is
    // about 0.345. Red becomes 0.398 + 0.345 = 0.743 and blue 0.945, so the cap at 1 is not
    // reached here.
    const float share = u * (0.8f + 1.6f / std::sqrt(3.0f)) * 0.33333299f;
    EXPECT_NEAR(e.mPrelitColor.red, std::min(1.0f, 0.663f * u + share), 1e-5f);
    EXPECT_NEAR(e.mPrelitColor.green, std::min(1.0f, 0.784f * u + share), 1e-5f);
    EXPECT_NEAR(e.mPrelitColor.blue, std::min(1.0f, 1.0f * u + share), 1e-5f);
    EXPECT_FLOAT_EQ(e.mDimPrelitColor.red, e.mPrelitColor.red * 0.5f);
    EXPECT_FLOAT_EQ(e.mCloudColor.blue, e.mPrelitColor.blue);
}

// A fade out of 1000 ms stands at 1 - 250 / 1000 = 0.75 after 250 ms, and after 2000 ms it stays
// at 0 instead of going negative.
TEST_F(VHLightingTest, FadesRunByTheirDurationAndZeroCompletesAtTheNextFrame)
{
    struct Case
    {
        bool out;
        unsigned long duration;
        float ms;
        float value;
    };
    const Case cases[] = {
        {true, 0, 16.0f, 0.0f},      {false, 0, 16.0f, 1.0f},     {true, 1000, 250.0f, 0.75f},
        {true, 1000, 2000.0f, 0.0f}, {false, 1000, 500.0f, 0.5f},
    };
    for (const Case& c : cases) {
        VHResetLighting();
        // A fade in has to start from darkness, and the fade out of duration 0 takes effect only
        // when a frame advances the clock.
        if (!c.out) {
            VHStartLightFadeOut(0);
            Frame(0.25f);
        }
        if (c.out)
            VHStartLightFadeOut(c.duration);
        else
            VHStartLightFadeIn(c.duration);
        Frame(0.25f, c.ms);
        EXPECT_NEAR(sLightFade, c.value, 1e-5f) << c.out << " " << c.duration << " " << c.ms;
    }
}

TEST_F(VHLightingTest, TheEightSetUpsTakeTheirColoursAndTheFade)
{
    Frame(0.25f);
    const VHRenderEnvironment& e = gRenderEnvironment;
    struct Case
    {
        const char* name;
        void (*setUp)();
        bool unitLighting;
        GEColor ambient;
        float intensity;
        bool light;
    };
    // The table copies its colours from the environment, so it must be built after the noon frame.
    // Lit map objects get 0.6 * 0.6 = 0.36 of ambient. The unlit rows add no light, as the prelit
    // colour already contains the sun's share.
    const Case cases[] = {
        {"terrain", SetTerrainLighting, true, e.mAmbientColor, 0.5f, true},
        {"units", SetUnitLighting, true, e.mObjectAmbientColor, 0.6f, true},
        {"units unlit", SetUnitLighting, false, e.mPrelitColor, 1.0f, false},
        {"map objects", SetMapObjectLighting, true, e.mObjectAmbientColor, 0.36f, true},
        {"map objects unlit", SetMapObjectLighting, false, e.mPrelitColor, 0.6f, false},
        {"prelit", SetPrelitLighting, true, e.mPrelitColor, 1.0f, false},
        {"clouds", SetCloudLighting, true, e.mCloudColor, 1.0f, false},
        {"white", SetWhiteLighting, true, GEColor{1.0f, 1.0f, 1.0f}, 1.0f, false},
    };
    for (const Case& c : cases) {
        gGamePreferences.mSettings.mUnitLighting = c.unitLighting;
        // Clearing first makes the counts below belong to this one set-up.
        mRasterizer.ClearCalls();
        c.setUp();
        EXPECT_EQ(mRasterizer.Count("RemoveAllLights"), 1u) << c.name;
        EXPECT_EQ(mRasterizer.Last("SetLighting").mValues[0], 1.0) << c.name;
        const GEColor& ambient = mRasterizer.Last("SetAmbientColor").mColor;
        EXPECT_FLOAT_EQ(ambient.red, c.ambient.red) << c.name;
        EXPECT_FLOAT_EQ(ambient.blue, c.ambient.blue) << c.name;
        EXPECT_NEAR(mRasterizer.Last("SetAmbientIntensity").mValues[0], c.intensity, 1e-6)
            << c.name;
        EXPECT_EQ(mRasterizer.Count("AddLight"), c.light ? 1u : 0u) << c.name;
    }
    mRasterizer.ClearCalls();
    SetLightingOff();
    EXPECT_EQ(mRasterizer.Last("SetLighting").mValues[0], 0.0);
    EXPECT_EQ(mRasterizer.Last("SetAmbientIntensity").mValues[0], 0.0);

    // Faded out: every faded set-up is black, while unlit map objects keep their 0.6.
    VHStartLightFadeOut(0);
    // The time is still 0.25, so it is the changed fade that makes this frame relight.
    Frame(0.25f);
    gGamePreferences.mSettings.mUnitLighting = true;
    SetTerrainLighting();
    EXPECT_EQ(mRasterizer.Last("SetAmbientIntensity").mValues[0], 0.0);
    EXPECT_EQ(AddedLight().mIntensity, 0.0f);
    SetUnitLighting();
    EXPECT_EQ(AddedLight().mLitColor.red, 0.0f);
    gGamePreferences.mSettings.mUnitLighting = false;
    SetMapObjectLighting();
    EXPECT_NEAR(mRasterizer.Last("SetAmbientIntensity").mValues[0], 0.6, 1e-6);
    DimUnitLighting();
    EXPECT_EQ(mRasterizer.Last("SetAmbientIntensity").mValues[0], 0.0);
}

// Dimming and restoring change the light that SetUnitLighting added, so that call must come first.
// Dimming halves both parts, the ambient from 0.6 to 0.3 and the light from 1 to 0.5, and
// restoring brings back the full values.
TEST_F(VHLightingTest, RestoredAndDimmedUnitsUpdateTheLightInItsSlot)
{
    Frame(0.25f);
    gGamePreferences.mSettings.mUnitLighting = true;
    SetUnitLighting();
    const double slot = mRasterizer.Last("AddLight").mValues[0];
    DimUnitLighting();
    EXPECT_EQ(mRasterizer.Last("UpdateLight").mValues[0], slot);
    EXPECT_NEAR(mRasterizer.Last("SetAmbientIntensity").mValues[0], 0.3, 1e-6);
    EXPECT_FLOAT_EQ(gU4E9198.mIntensity, 0.5f);
    RestoreUnitLighting();
    EXPECT_FLOAT_EQ(gU4E9198.mIntensity, 1.0f);
    EXPECT_NEAR(mRasterizer.Last("SetAmbientIntensity").mValues[0], 0.6, 1e-6);
}

// With the far plane at 50 and a zoom lock of 1 the fog starts at 42, 8 units before the plane.
TEST_F(VHLightingTest, SceneFogIsOffInTheOrthographicViewAndElseEndsAtTheFarPlane)
{
    gU4E8F08.SetRearClippingDistance(50.0f);
    gGamePreferences.mSettings.mZoomLock = 1.0f;
    SetSceneFog();
    EXPECT_EQ(mRasterizer.Last("SetFog").mValues[0], 1.0);
    const GERecordedCall& range = mRasterizer.Last("SetFogRange");
    EXPECT_FLOAT_EQ(static_cast<float>(range.mValues[0]), 42.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(range.mValues[1]), 50.0f);
    EXPECT_EQ(mRasterizer.Last("SetFogType").mValues[0], 1.0);
    gOrthographicView = true;
    // Without this the SetFogRange call of the perspective half would still be counted.
    mRasterizer.ClearCalls();
    SetSceneFog();
    EXPECT_EQ(mRasterizer.Last("SetFog").mValues[0], 0.0);
    EXPECT_EQ(mRasterizer.Count("SetFogRange"), 0u);
    // The destructor does not reset this flag, so the test does.
    gOrthographicView = false;
}

TEST_F(VHLightingTest, UnchangedTimeAndFadeRelightNothingButHandTheSunOver)
{
    Frame(0.25f);
    EXPECT_EQ(mRasterizer.Count("AddLight"), 1u) << "a new time relights the terrain";
    mRasterizer.ClearCalls();
    Frame(0.25f);
    EXPECT_EQ(mRasterizer.Count("AddLight"), 0u);
    EXPECT_EQ(mRasterizer.Count("RemoveAllLights"), 0u);
    EXPECT_EQ(mRasterizer.Count("SetSunLight"), 1u);
    // One frame of 16 ms moves the fade from 1 to 0.984, which is enough to count as a change.
    VHStartLightFadeOut(1000);
    Frame(0.25f);
    EXPECT_EQ(mRasterizer.Count("AddLight"), 1u) << "a changed fade relights";
    gCameraFollowing.store(false);
    mRasterizer.ClearCalls();
    // The time is new and the fade still running, so either would relight if the flag were set;
    // only the sun is handed over.
    Frame(0.5f);
    EXPECT_EQ(mRasterizer.Count("AddLight"), 0u) << "nothing before the view was prepared";
    EXPECT_EQ(mRasterizer.Count("SetSunLight"), 1u);
}

} // namespace
