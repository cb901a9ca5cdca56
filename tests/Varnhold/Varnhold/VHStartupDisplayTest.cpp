// The display set-up on a fake screen: colour depths and window sizes checked against the modes
// the screen lists, the refresh rate chosen in full screen and in a window, and the modes the
// settings screen lists (repeats merged, too little video memory left out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GEMemoryRasterizer.h"
#include "VHPreferences.h"
#include "VHStartup.h"
#include "VHStartupDisplay.h"

namespace {

// A screen with the modes a test gives and its own 32-bit support.
class FakeScreen : public GEMemoryScreen
{
public:
    // Both support flags default to true, so a case turns off only the one it is about.
    FakeScreen(const std::vector<GEVideoMode>& modes, bool device32 = true, bool texture32 = true)
        : mDevice32(device32), mTexture32(texture32)
    {
        // mModes belongs to the base class, so it can only be assigned here and not set in the
        // initializer list.
        mModes = modes;
    }
    bool Get32BitDeviceSupport() override { return mDevice32; }
    bool Get32BitTextureSupport() override { return mTexture32; }

private:
    bool mDevice32;
    bool mTexture32;
};

GEVideoMode Mode(uint64_t width, uint64_t height, uint64_t depth, uint64_t rate = 60)
{
    // The rate comes before the depth in GEVideoMode but after it in this helper's parameters, so
    // the two are swapped here. With the wrong order a 16-bit mode at 60 Hz would become a 60-bit
    // mode at 16 Hz.
    return GEVideoMode{width, height, rate, depth, 0};
}

// The tests write to global settings, so the six values they change are kept before each test and
// put back after it, even when an assertion stops the test early.
class VHStartupDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const VHGameSettings& settings = gGamePreferences.mSettings;
        // The order counts: TearDown reads these values back by index, 0 to 5.
        mSaved = {settings.mGameBitDepth,
                  settings.mTextureBitDepth,
                  settings.mWindowWidth,
                  settings.mWindowHeight,
                  sGameWidth,
                  sGameHeight};
    }
    void TearDown() override
    {
        VHGameSettings& settings = gGamePreferences.mSettings;
        settings.mGameBitDepth = mSaved[0];
        settings.mTextureBitDepth = mSaved[1];
        settings.mWindowWidth = mSaved[2];
        settings.mWindowHeight = mSaved[3];
        sGameWidth = mSaved[4];
        sGameHeight = mSaved[5];
    }

    std::vector<long> mSaved;
};

TEST_F(VHStartupDisplayTest, DepthsAndWindowSizesFallBackToWhatTheScreenLists)
{
    struct Case
    {
        const char* mName;
        bool mDevice32;
        bool mTexture32;
        long mGameDepth;
        long mTextureDepth;
        long mWidth;
        long mHeight;
        // expected
        long mGameDepthAfter;
        long mTextureDepthAfter;
        long mWidthAfter;
        long mHeightAfter;
    };
    // The two depths are judged apart: without device support only the game depth drops to 16,
    // without texture support only the texture depth. The size is looked up together with the game
    // depth, so 1152 x 864 at 32 bits finds no match although the size is listed at 16, and size
    // and depth fall back together to 800 x 600 x 16.
    const Case cases[] = {
        {"24 bits become 16", true, true, 24, 24, 800, 600, 16, 16, 800, 600},
        {"32 bits stay with support", true, true, 32, 32, 1024, 768, 32, 32, 1024, 768},
        {"32 bits without device support", false, true, 32, 32, 800, 600, 16, 32, 800, 600},
        {"32 bits without texture support", true, false, 32, 32, 1024, 768, 32, 16, 1024, 768},
        {"unlisted size", true, true, 16, 16, 1280, 1024, 16, 16, 800, 600},
        {"size listed only at 16 bits", true, true, 32, 16, 1152, 864, 16, 16, 800, 600},
    };
    // 800 x 600 is listed at both depths, so a case that only loses its 32 bits keeps its size.
    // 1152 x 864 is listed at 16 bits alone, which the last case depends on.
    const std::vector<GEVideoMode> modes = {Mode(640, 480, 16),  Mode(800, 600, 16),
                                            Mode(800, 600, 32),  Mode(1024, 768, 16),
                                            Mode(1024, 768, 32), Mode(1152, 864, 16)};
    for (const Case& c : cases) {
        FakeScreen screen(modes, c.mDevice32, c.mTexture32);
        VHGameSettings& settings = gGamePreferences.mSettings;
        settings.mGameBitDepth = c.mGameDepth;
        settings.mTextureBitDepth = c.mTextureDepth;
        // The size is held twice, in the preferences and in sGameWidth and sGameHeight. Both start
        // equal, and both are checked below, because a fallback must change them together.
        settings.mWindowWidth = sGameWidth = c.mWidth;
        settings.mWindowHeight = sGameHeight = c.mHeight;
        VHCheckDisplaySettings(screen);
        EXPECT_EQ(settings.mGameBitDepth, c.mGameDepthAfter) << c.mName;
        EXPECT_EQ(settings.mTextureBitDepth, c.mTextureDepthAfter) << c.mName;
        EXPECT_EQ(sGameWidth, c.mWidthAfter) << c.mName;
        EXPECT_EQ(sGameHeight, c.mHeightAfter) << c.mName;
        EXPECT_EQ(settings.mWindowWidth, c.mWidthAfter) << c.mName;
        EXPECT_EQ(settings.mWindowHeight, c.mHeightAfter) << c.mName;
    }
}

// In full screen a rate above 60 Hz replaces a choice of exactly 60 Hz or a higher one; a window
// takes the first match.
TEST_F(VHStartupDisplayTest, RefreshRateChoiceInFullScreenAndInAWindow)
{
    struct Case
    {
        std::vector<uint64_t> mRates;
        bool mFullScreen;
        long mChosen; // index among the modes below the 640 x 480 one at index 0
    };
    // With 60, 75, 72 and 85 Hz at indices 1 to 4, full screen starts at 60, moves to 75 because
    // it is above 60, then to 72 because it is lower but still above 60, and passes over 85: index
    // 3. With 56 and 60 the first stays, since 60 is not above 60.
    const Case cases[] = {
        {{60, 75, 72, 85}, true, 3}, {{60, 75, 72, 85}, false, 1}, {{60}, true, 1},
        {{85, 60, 75}, true, 3},     {{56, 60}, true, 1},
    };
    for (const Case& c : cases) {
        std::vector<GEVideoMode> modes = {Mode(640, 480, 16)};
        for (const uint64_t rate : c.mRates)
            modes.push_back(Mode(1024, 768, 32, rate));
        // Modes of other sizes stand before and after the matching ones, so the result must be an
        // index into the whole list and not a count of matches.
        modes.push_back(Mode(1280, 1024, 32));
        FakeScreen screen(modes);
        GEVideoMode last;
        EXPECT_EQ(VHFindVideoMode(screen, 1024, 768, 32, c.mFullScreen, last), c.mChosen)
            << c.mRates.size() << " rates, full screen " << c.mFullScreen;
    }
    // Without a match the result is -1, and the out parameter holds the last mode of the list,
    // here the one with 75 Hz.
    FakeScreen screen({Mode(640, 480, 16, 70), Mode(800, 600, 16, 75)});
    GEVideoMode last;
    EXPECT_EQ(VHFindVideoMode(screen, 1024, 768, 16, true, last), -1);
    EXPECT_EQ(last.mRefreshRate, 75u);
}

TEST_F(VHStartupDisplayTest, ModeListMergesRepeatsAndKeepsToTheVideoMemory)
{
    struct Case
    {
        const char* mName;
        std::vector<GEVideoMode> mModes;
        bool mDevice32;
        // When this is false, mMemory is not used as a limit: a memory of 0 still lists every mode
        // that passes the other checks.
        bool mMemoryKnown;
        unsigned long mMemory;
        std::vector<std::string> mLabels;
    };
    // A mode is merged only with the entry just before it, whatever the refresh rates, so a repeat
    // further on is listed again. In the 2 MB case 800 x 600 at 32 bits takes 1920000 bytes a
    // surface. Even two of them, 3840000, fit in 4096000, so the mode drops out only because more
    // than two surfaces are counted.
    const Case cases[] = {
        {"repeat in succession",
         {Mode(640, 480, 16, 60), Mode(640, 480, 16, 75)},
         true,
         false,
         0,
         {"640 x 480 x 16 Bit"}},
        {"repeat apart",
         {Mode(640, 480, 16, 60), Mode(800, 600, 16), Mode(640, 480, 16, 75)},
         true,
         false,
         0,
         {"640 x 480 x 16 Bit", "800 x 600 x 16 Bit", "640 x 480 x 16 Bit"}},
        {"2 MB is taken as 4096000 bytes",
         {Mode(640, 480, 32), Mode(800, 600, 32)},
         true,
         true,
         2 * 1024 * 1024,
         {"640 x 480 x 32 Bit"}},
        {"unknown memory keeps every mode",
         {Mode(640, 480, 32), Mode(800, 600, 32)},
         true,
         false,
         0,
         {"640 x 480 x 32 Bit", "800 x 600 x 32 Bit"}},
        {"small, 24-bit and unsupported 32-bit modes",
         {Mode(512, 384, 16), Mode(640, 400, 16), Mode(640, 480, 24), Mode(640, 480, 32),
          Mode(640, 480, 16)},
         false,
         false,
         0,
         {"640 x 480 x 16 Bit"}},
    };
    for (const Case& c : cases) {
        FakeScreen screen(c.mModes, c.mDevice32);
        std::vector<std::string> labels;
        for (const VHDisplayMode& mode : VHListScreenModes(screen, c.mMemoryKnown, c.mMemory))
            labels.push_back(mode.mLabel.GetText());
        EXPECT_EQ(labels, c.mLabels) << c.mName;
    }
}

// A rasterizer of one fake screen that counts the mode switches.
class FakeRasterizer : public GERasterizer
{
public:
    explicit FakeRasterizer(const std::vector<GEVideoMode>& modes) : mScreen(modes) {}
    // The screen is a member and is handed over by address, so the rasterizer must be deactivated
    // before it goes out of scope.
    ESResult ActivateRasterizer() override { return AddValidScreen(&mScreen); }

    // Counts each call before passing it on. A needless switch to the active mode would leave the
    // mode index as it was, so only the count can show it.
    class CountingScreen : public FakeScreen
    {
    public:
        using FakeScreen::FakeScreen;
        ESResult SetMode(unsigned long index) override
        {
            ++mSwitches;
            return FakeScreen::SetMode(index);
        }
        int mSwitches = 0;
    };
    CountingScreen mScreen;
};

// A listed mode is switched to once; the active one is not switched again; an unlisted one stops
// the program in full screen and leaves the mode alone in a window.
TEST_F(VHStartupDisplayTest, VideoModeSwitchesOnlyToAListedModeThatIsNotActive)
{
    FakeRasterizer rasterizer({Mode(640, 480, 16), Mode(800, 600, 16), Mode(800, 600, 32)});
    GERasterizer* const saved = gRasterizer;
    const bool fullScreen = gGamePreferences.mSettings.GetFullScreen();
    gRasterizer = &rasterizer;
    ASSERT_EQ(rasterizer.Activate(), keseOK);
    VHSetVideoMode(800, 600, 32, true);
    EXPECT_EQ(rasterizer.mScreen.GetCurrentModeIndex(), 2u);
    EXPECT_EQ(rasterizer.mScreen.mSwitches, 1);
    VHSetVideoMode(800, 600, 32, true);
    EXPECT_EQ(rasterizer.mScreen.mSwitches, 1);

    gGamePreferences.mSettings.mFullScreen = false;
    VHSetVideoMode(1280, 1024, 32, false);
    EXPECT_EQ(rasterizer.mScreen.GetCurrentModeIndex(), 2u);
    EXPECT_EQ(rasterizer.mScreen.mSwitches, 1);
    // The check that fails reads the preference and not the call's last argument, so the
    // preference has to be set first. The death test runs the call in a child process, and this
    // process goes on with its state unchanged.
    gGamePreferences.mSettings.mFullScreen = true;
    EXPECT_DEATH(VHSetVideoMode(1280, 1024, 32, true),
                 "Verification failure \\(theIsListed \\|\\| "
                 "!gGamePreferences.mSettings.GetFullScreen\\(\\)\\)");
    gGamePreferences.mSettings.mFullScreen = fullScreen;
    rasterizer.Deactivate();
    gRasterizer = saved;
}

// A rasterizer that cannot be activated.
class DeadRasterizer : public FakeRasterizer
{
public:
    // The mode given here never reaches a list, because the failing activation does not add the
    // screen.
    DeadRasterizer() : FakeRasterizer({Mode(640, 480, 16)}) {}
    ESResult ActivateRasterizer() override { return keseFailed; }
};

// The settings screen's list skips a rasterizer that does not activate, leaves every rasterizer
// inactive, and is not rebuilt while a rasterizer is active.
TEST_F(VHStartupDisplayTest, DeviceListSkipsDeadRasterizersAndWaitsWhileOneIsActive)
{
    DeadRasterizer dead;
    FakeRasterizer live({Mode(640, 480, 16), Mode(640, 480, 16, 75), Mode(800, 600, 16)});
    const std::vector<GERasterizer*> saved = GERasterizer::sRasterizers;
    // The dead rasterizer comes first, so the live one is entry 0 of the result while its mIndex
    // stays 1, its place in sRasterizers. Its three modes become two, since 640 x 480 x 16 at 60
    // and at 75 Hz are merged.
    GERasterizer::sRasterizers = {&dead, &live};
    VHEnumerateDisplayDevices();
    ASSERT_EQ(gDisplayRasterizers.size(), 1u);
    EXPECT_EQ(gDisplayRasterizers[0].mIndex, 1u);
    ASSERT_EQ(gDisplayRasterizers[0].mScreens.size(), 1u);
    EXPECT_EQ(gDisplayRasterizers[0].mScreens[0].mModes.size(), 2u);
    EXPECT_EQ(GERasterizer::sActiveRasterizer, nullptr);

    ASSERT_EQ(live.Activate(), keseOK);
    // The list is emptied by hand, so that any rebuilding during the next call would show as a new
    // entry.
    gDisplayRasterizers.clear();
    VHEnumerateDisplayDevices();
    EXPECT_TRUE(gDisplayRasterizers.empty());
    live.Deactivate();
    // sRasterizers points at two locals of this test, so the old list must be back before they are
    // destroyed.
    GERasterizer::sRasterizers = saved;
}

} // namespace
