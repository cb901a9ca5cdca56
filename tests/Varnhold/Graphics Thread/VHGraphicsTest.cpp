// The "Graphics" settings reaching the rasterizer's scene effects.
#include "GERecordingRasterizer.h"
#include "PlatConfig.h"
#include "PlatConfigStore.h"
#include "UConfig.h"
#include "VHGraphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// A recording rasterizer that offers the scene effects but anti-aliasing.
class EffectsRasterizer : public GERecordingRasterizer
{
public:
    bool GetCaps(const unsigned long capability, const unsigned long) override
    {
        return capability >= 257 && capability <= 266;
    }
};

class VHGraphicsEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vh-graphics-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mFolder = pattern;
        const char* const previous = std::getenv("VH_CONFIG");
        mHadConfig = previous != nullptr;
        if (mHadConfig)
            mPrevious = previous;
        ::setenv("VH_CONFIG", (mFolder + "/config.ini").c_str(), 1);
        PlatConfigInternal::Unload();
        gRasterizer = &mRasterizer;
    }
    void TearDown() override
    {
        gRasterizer = nullptr;
        PlatConfigInternal::Unload();
        if (mHadConfig)
            ::setenv("VH_CONFIG", mPrevious.c_str(), 1);
        else
            ::unsetenv("VH_CONFIG");
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    EffectsRasterizer mRasterizer;
    std::string mFolder;
    std::string mPrevious;
    bool mHadConfig = false;
};

TEST_F(VHGraphicsEffects, EachSettingSwitchesItsEffectAndAMissingOneIsWrittenBackAsOne)
{
    ASSERT_EQ(UConfig::SetValue("Graphics", "Ambient Occlusion", 0), keseOK);
    ASSERT_EQ(UConfig::SetValue("Graphics", "Fire Light", -3), keseOK);
    VHApplyGraphicsEffects(2);
    const auto calls = mRasterizer.Calls("SetEffect");
    // Anti-aliasing (256) is not offered: skipped. The rest in the table's order.
    struct Expected
    {
        double effect, value;
    };
    const Expected expected[] = {{257, 0}, {258, 1}, {260, 0}, {262, 1}};
    ASSERT_EQ(calls.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i]->mScreen, 2u);
        EXPECT_EQ(calls[i]->mValues, (std::vector<double>{expected[i].effect, expected[i].value}))
            << i;
    }
    for (const char* key : {"Anti Aliasing", "Pixel Lighting", "Texture Filtering"}) {
        long value = 0;
        EXPECT_EQ(UConfig::GetValue("Graphics", key, value), keseOK) << key;
        EXPECT_EQ(value, 1) << key;
    }
    long kept = 0;
    EXPECT_EQ(UConfig::GetValue("Graphics", "Fire Light", kept), keseOK);
    EXPECT_EQ(kept, -3) << "a stored value is not rewritten";
}

} // namespace
