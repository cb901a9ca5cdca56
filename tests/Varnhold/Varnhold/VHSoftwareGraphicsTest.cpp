// The graphics options of a software adapter: each option config.ini does not set takes its
// cheapest value (in the store and in the preferences), one it sets keeps its value, and on an
// adapter with its own hardware nothing changes.
#include "VHSoftwareGraphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "PlatConfigStore.h"
#include "UConfig.h"
#include "VHPreferences.h"

namespace {

// Each test reads and writes its own config.ini, named by VH_CONFIG, from an unloaded store.
class VHSoftwareGraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vh-software-graphics-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mFolder = pattern;
        const char* const previous = std::getenv("VH_CONFIG");
        mHadConfig = previous != nullptr;
        if (mHadConfig)
            mPrevious = previous;
        ::setenv("VH_CONFIG", (mFolder + "/config.ini").c_str(), 1);
        PlatConfigInternal::Unload();
        mKept = gGamePreferences.mSettings;
        mDefaults = VHGamePreferences::sDefaultSettings;
        VHInitializeDefaultSettings();
    }
    void TearDown() override
    {
        gGamePreferences.mSettings = mKept;
        VHGamePreferences::sDefaultSettings = mDefaults;
        PlatConfigInternal::Unload();
        if (mHadConfig)
            ::setenv("VH_CONFIG", mPrevious.c_str(), 1);
        else
            ::unsetenv("VH_CONFIG");
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    static long Stored(const char* section, const char* key)
    {
        long value = -1;
        UConfig::GetValue(section, key, value);
        return value;
    }

    std::string mFolder;
    std::string mPrevious;
    bool mHadConfig = false;
    VHGameSettings mKept;
    VHGameSettings mDefaults;
};

TEST_F(VHSoftwareGraphicsTest, UnsetOptionsTakeTheirCheapestValuesAndSetOnesStay)
{
    // config.ini sets the ambient occlusion on and the clouds.
    UConfig::SetValue("Graphics", "Ambient Occlusion", 1L);
    UConfig::SetValue("Game", "Display Clouds", 1L);
    VHNoteSetGraphicsOptions();
    // The preferences' load writes the defaults of the missing keys back.
    gGamePreferences.Load();
    ASSERT_EQ(Stored("Graphics", "Shadow Quality"), 2);
    gGamePreferences.mSettings.mDisplayClouds = true;

    const std::vector<std::string> changed = VHApplySoftwareGraphicsDefaults(true);
    EXPECT_EQ(changed,
              (std::vector<std::string>{"Shadow Quality", "Anti Aliasing", "Pixel Lighting",
                                        "Fire Light", "Trilinear Filter"}));
    EXPECT_EQ(Stored("Graphics", "Shadow Quality"), 0);
    EXPECT_EQ(gGamePreferences.mSettings.mShadowQuality, 0);
    EXPECT_FALSE(gGamePreferences.mSettings.mTrilinearFilter);
    EXPECT_EQ(Stored("Graphics", "Pixel Lighting"), 0);
    // What config.ini set is kept.
    EXPECT_EQ(Stored("Graphics", "Ambient Occlusion"), 1);
    EXPECT_EQ(Stored("Game", "Display Clouds"), 1);
    EXPECT_TRUE(gGamePreferences.mSettings.mDisplayClouds);
}

TEST_F(VHSoftwareGraphicsTest, AnAdapterWithItsOwnHardwareKeepsEveryOption)
{
    VHNoteSetGraphicsOptions();
    gGamePreferences.Load();
    EXPECT_TRUE(VHApplySoftwareGraphicsDefaults(false).empty());
    EXPECT_EQ(Stored("Graphics", "Shadow Quality"), 2);
    EXPECT_EQ(gGamePreferences.mSettings.mShadowQuality, 2);
}

} // namespace
