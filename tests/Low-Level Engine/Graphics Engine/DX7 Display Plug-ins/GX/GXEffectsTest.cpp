// GXSetEffect's ranges, flushes and log lines, the sun light, and the shading's view limit.
#include "GXEffects.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// GXSetEffect keeps its values in one record for the whole process, reached through
// GXGetEffects(). Resetting it on both sides of a test matters because a value left behind changes
// the log: setting effect 4 to what it already holds writes no line.
class GXEffects : public testing::Test
{
protected:
    void SetUp() override { GXGetEffects() = GXEffectRecord{}; }
    void TearDown() override { GXGetEffects() = GXEffectRecord{}; }

    // The log lines a call writes.
    static std::string Logged(const unsigned effect, const unsigned long value,
                              unsigned long* const result = nullptr)
    {
        testing::internal::CaptureStderr();
        const unsigned long answer = GXSetEffect(effect, value);
        if (result != nullptr)
            *result = answer;
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(GXEffects, ValuesAreLimitedToEachEffectsRangeAndChangesOfTheSceneEffectsAreLogged)
{
    struct Case
    {
        unsigned effect;
        unsigned long value;
        uint64_t stored;
        const char* log;
    };
    // The rows run in order on one record, so a row can depend on the one before. Effect 4 asked
    // for 5 stores 2 but logs the 5; the next row asks for 2, finds it there and logs nothing.
    // Effect 7 logs both times, though its second row changes nothing, and effects 9 to 11 store
    // their limited value without a line.
    const Case cases[] = {
        {1, 1, 1, "GX: effect 1 is 1\n"},
        {1, 7, 2, "GX: effect 1 is 7\n"},
        {2, 9, 1, "GX: effect 2 is 9\n"},
        {3, 1, 1, "GX: effect 3 is 1\n"},
        {4, 5, 2, "GX: effect 4 is 5\n"},
        {4, 2, 2, ""},
        {5, 3, 1, "GX: effect 5 is 3\n"},
        {6, 0, 0, ""},
        {7, 0, 0, "GX: effect 7 is 0\n"},
        {7, 0, 0, "GX: effect 7 is 0\n"},
        {9, 4, 1, ""},
        {10, 1, 1, ""},
        {11, 2, 1, ""},
    };
    for (const Case& c : cases) {
        unsigned long result = 1;
        EXPECT_EQ(Logged(c.effect, c.value, &result), c.log) << c.effect << " " << c.value;
        EXPECT_EQ(result, 0u);
        const GXEffectRecord& e = GXGetEffects();
        // The array is indexed by effect number. Effects 0 and 8 have no field in the record, so
        // zeros hold their places and keep the later numbers aligned.
        const uint64_t fields[12] = {0,         e.antiAliasing, e.occlusion,   e.perPixelLighting,
                                     e.shadows, e.fireLight,    e.glowLights,  e.textureFiltering,
                                     0,         e.receiver,     e.castersOnly, e.decal};
        EXPECT_EQ(fields[c.effect], c.stored) << c.effect << " " << c.value;
    }
}

TEST_F(GXEffects, SettingAnEffectToTheValueItHasNeitherEndsTheSceneNorLogs)
{
    EXPECT_EQ(Logged(4, 1), "GX: effect 4 is 1\n");
    EXPECT_EQ(Logged(4, 1), "");
    EXPECT_EQ(Logged(2, 0), "");
}

TEST_F(GXEffects, NumbersOutsideOneToElevenAreRefusedAndZeroStandsForNone)
{
    for (const unsigned effect : {12u, 255u, 1000u}) {
        EXPECT_EQ(GXSetEffect(effect, 1), 0x80070057u) << effect;
        EXPECT_FALSE(GXEffectSupported(effect)) << effect;
    }
    EXPECT_EQ(GXSetEffect(0, 1), 0u);
    EXPECT_FALSE(GXEffectSupported(0));
    for (unsigned effect = 1; effect <= 11; ++effect)
        EXPECT_TRUE(GXEffectSupported(effect)) << effect;
    // Shading now without a scene changes nothing.
    EXPECT_EQ(GXSetEffect(8, 1), 0u);
}

TEST_F(GXEffects, TheSunLightIsNormalisedAndClampedAndADirectionOfNoLengthIsRefused)
{
    // The direction (0, 3, -4) has length 5, which gives 0.6 and -0.8. Brightness 1.5 and ambient
    // -0.5 are cut to the ends of 0 to 1.
    ASSERT_EQ(GXSetSunLight(0, 3, -4, 1.5f, -0.5f, true), 0u);
    const GXSunLight& sun = GXGetSunLight();
    EXPECT_FLOAT_EQ(sun.direction[1], 0.6f);
    EXPECT_FLOAT_EQ(sun.direction[2], -0.8f);
    EXPECT_FLOAT_EQ(sun.brightness, 1.0f);
    EXPECT_FLOAT_EQ(sun.ambient, 0.0f);
    EXPECT_TRUE(sun.moon);
    EXPECT_TRUE(sun.given);
    // The other arguments are in range, so the refusal comes from the direction alone, and the
    // moon flag must stay true although false was passed.
    EXPECT_EQ(GXSetSunLight(0, 0, 0, 0.5f, 0.5f, false), 0x80070057u);
    EXPECT_FLOAT_EQ(GXGetSunLight().direction[2], -0.8f) << "nothing changes";
    EXPECT_TRUE(GXGetSunLight().moon);
}

TEST_F(GXEffects, AViewOfAQuarterOfTheTargetsWidthAndHeightIsNotShaded)
{
    struct Case
    {
        uint64_t width, height;
        bool shades;
    };
    // The last two cases lie on either side of the limit: 256 x 240 is 61440 pixels, exactly a
    // fifth of the target's 307200, and shades; one column fewer does not.
    for (const Case c : {Case{160, 120, false}, Case{640, 480, true}, Case{320, 240, true},
                         Case{256, 240, true}, Case{255, 240, false}})
        EXPECT_EQ(GXSceneViewShades(c.width, c.height, 640, 480), c.shades)
            << c.width << "x" << c.height;
}

} // namespace
