// The game settings screen: the 32-bit modes sorted by the desktop's shape and their lines, the
// scale and zoom sliders' positions, the quality presets and the custom radio, every control to
// its setting and back through OK into config.ini, OK without a 32-bit mode keeping the window's
// mode, and the decision between rebuilding the display, resizing and restarting.
#include "VHUIEGameSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PlatConfig.h"
#include "PlatConfigStore.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UILBString.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHInGameScreenTestSupport.h"
#include "VHModPageHost.h"
#include "VHPreferences.h"

namespace {

using namespace VHSettingsControl;

// Defaults to 32 bits at 60 Hz, so a mode passes the 32-bit filter unless a test gives another
// depth, as Mode(640, 480, 16) does.
GEVideoMode Mode(uint64_t width, uint64_t height, uint64_t bits = 32, uint64_t refresh = 60)
{
    GEVideoMode mode;
    mode.mWidth = width;
    mode.mHeight = height;
    mode.mBitDepth = bits;
    mode.mRefreshRate = refresh;
    return mode;
}

// Compares order and wording in one step. The refresh rate is not part of a line, so two modes
// that differ in it alone give equal text and have to be told apart by their fields.
std::vector<std::string> Lines(const std::vector<GEVideoMode>& modes)
{
    std::vector<std::string> lines;
    for (const GEVideoMode& mode : modes)
        lines.emplace_back(VHModeLine(mode).GetText());
    return lines;
}

// Two renderers: the first with a screen of several modes, the second with 16-bit modes only.
class DisplayServices : public VHRecordingServices
{
public:
    // Fills the caller's list afresh, so repeated calls don't pile up renderers. The first
    // screen's modes are deliberately unsorted: on the 1920 x 1080 desktop below they become 1920
    // x 1080, 1280 x 800, 1024 x 768, which puts 1280 x 800 at index 1.
    void ListDisplays(std::vector<VHSettingsRenderer>& renderers) override
    {
        renderers.clear();
        VHSettingsRenderer first{UWideString("WebGPU"), {}};
        first.mScreens.push_back(VHSettingsScreen{
            UWideString("Screen A"), {Mode(1024, 768), Mode(1920, 1080), Mode(1280, 800)}});
        VHSettingsRenderer second{UWideString("Headless"), {}};
        second.mScreens.push_back(VHSettingsScreen{UWideString("Screen B"), {Mode(640, 480, 16)}});
        renderers.push_back(first);
        renderers.push_back(second);
    }
    // A 16:9 desktop. This shape decides which modes come first, so changing it can move the mode
    // indices the tests expect.
    bool GetDisplaySize(long& width, long& height) override
    {
        width = 1920;
        height = 1080;
        return true;
    }
};

// Builds the settings form by hand, one control per slot, and points the configuration at a file
// in a folder of its own, so the tests neither read nor overwrite the user's config.ini.
class VHUIEGameSettingsTest : public VHInGameScreenTest
{
protected:
    void SetUp() override
    {
        VHInGameScreenTest::SetUp();
        VHSetUserInterfaceServices(&mDisplays);
        // mkdtemp writes the folder's final name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/vh-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mFolder = pattern;
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv changes the variable. The flag keeps an unset variable apart from an
        // empty one, so TearDown can restore either case.
        const char* const previous = std::getenv("VH_CONFIG");
        mHadConfig = previous != nullptr;
        if (mHadConfig)
            mPrevious = previous;
        ::setenv("VH_CONFIG", (mFolder + "/config.ini").c_str(), 1);
        // Drops whatever configuration was loaded before, after the variable has its new value, so
        // that the next access goes to the file in the temporary folder.
        PlatConfigInternal::Unload();
        mForm = MakeForm(kVHGameSettingsForm, 120);
        mForm->SetEntityGroupCount(4);
        for (const unsigned long slot :
             {kShowBlood, kTrilinear, kUnitLighting, kFullMips, kVSync, kShadows, kClouds,
              kEnvironment, kAntiAliasing, kAmbientSounds})
            Put(mForm, slot,
                std::make_unique<UICheckBox>(slot, UWideString(), nullptr, Cell(slot), mForm, slot,
                                             0, false));
        for (const unsigned long slot :
             {kReverbOn, kReverbOff, kRightHand, kLeftHand, 67ul, 68ul, 69ul, 70ul, 71ul, 72ul,
              75ul, 76ul, 77ul, 79ul, 80ul, 81ul})
            Put(mForm, slot,
                std::make_unique<UIRadioButton>(slot, UWideString(), nullptr, Cell(slot), mForm,
                                                slot, 0, false, false, false));
        // These sliders share one wide range. The largest position in the scale and zoom tables of
        // the tests below is 40, far inside it.
        for (const unsigned long slot :
             {kMusicVolume, kSoundVolume, kSoundShare, kMouseSensitivity, kSideScroll, kGrabScroll,
              kAutoSaveMinutes, kAutoSaveCount}) {
            UISlider* const slider =
                Put(mForm, slot, std::make_unique<UISlider>(slot, Cell(slot), 0, mForm, slot, 0));
            slider->SetRange(0, 400);
        }
        for (const unsigned long slot : {kAutoSaveMinutesLabel, kAutoSaveCountLabel})
            Put(mForm, slot, std::make_unique<UITextLabel>(slot, Cell(slot), mForm, slot, 0));
        for (const unsigned long slot : {kRenderer, kModes})
            Put(mForm, slot,
                std::make_unique<UILBString>(slot, std::vector<UWideString>{}, nullptr, false,
                                             Cell(slot), mForm, slot, 0));
        Put(mForm, kScreen,
            std::make_unique<UIComboBox>(kScreen, 0, std::vector<UWideString>{}, nullptr,
                                         Cell(kScreen), 60, mForm, kScreen, 32, 1));
    }
    // Unloads the configuration while the variable still names the temporary file, then restores
    // the variable and deletes the folder. The base class is torn down last, the reverse of SetUp.
    void TearDown() override
    {
        PlatConfigInternal::Unload();
        if (mHadConfig)
            ::setenv("VH_CONFIG", mPrevious.c_str(), 1);
        else
            ::unsetenv("VH_CONFIG");
        // With an error code remove_all reports a failure there instead of throwing, so a folder
        // that can't be deleted doesn't fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        VHInGameScreenTest::TearDown();
    }
    bool Checked(unsigned long slot) const { return mForm->GetControl(slot)->GetChecked(); }
    // Reads one key of the Game section. A result of 0 becomes "(missing)", so a key that was
    // never written shows up plainly in a failed comparison instead of as leftover buffer
    // contents.
    static std::string Stored(const char* key)
    {
        char buffer[256];
        if (PlatConfigGetString("Game", key, buffer, sizeof buffer) == 0)
            return "(missing)";
        return buffer;
    }
    // Reads the file directly, past the configuration store. A file that can't be opened gives an
    // empty string, so a check for non-empty text also proves that the file exists.
    std::string ConfigText() const
    {
        std::ifstream in(mFolder + "/config.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    DisplayServices mDisplays;
    UIForm* mForm = nullptr;
    std::string mFolder;
    std::string mPrevious;
    bool mHadConfig = false;
};

} // namespace

// Shape outranks size: 1280 x 720 comes before 1280 x 800 because it shares the desktop's 16:9,
// although it has fewer pixels. After that come 16:10 (1.6) and 4:3 (1.33), moving away from 1.78.
// The 16-bit 800 x 600 is dropped.
TEST(VHUIEGameSettingsModesTest, ThirtyTwoBitModesComeInTheDesktopsShapeFirst)
{
    const std::vector<VHSettingsRenderer> renderers = {
        {UWideString("R"),
         {{UWideString("S"),
           {Mode(1024, 768), Mode(1280, 720), Mode(800, 600, 16), Mode(1920, 1080), Mode(1280, 800),
            Mode(1920, 1080, 32, 75)}}}}};
    EXPECT_EQ(
        Lines(VHFillModes(renderers, 0, 0, 1920, 1080)),
        (std::vector<std::string>{"1920 x 1080 (16:9)", "1920 x 1080 (16:9)", "1280 x 720 (16:9)",
                                  "1280 x 800 (16:10)", "1024 x 768 (4:3)"}));
    // The two 1920 x 1080 lines read the same, so the rate shows which is first. The 75 Hz mode
    // stands last in the input and still has to lead the 60 Hz one.
    EXPECT_EQ(VHFillModes(renderers, 0, 0, 1920, 1080)[0].mRefreshRate, 75u);
    // A tall desktop takes the narrower shapes first.
    EXPECT_EQ(Lines(VHFillModes(renderers, 0, 0, 1080, 1920))[0], "1024 x 768 (4:3)");
    // Neither a renderer index past the end nor, on the next line, a screen index past the end is
    // an error: both give an empty list.
    EXPECT_TRUE(VHFillModes(renderers, 1, 0, 1920, 1080).empty());
    EXPECT_TRUE(VHFillModes(renderers, 0, 3, 1920, 1080).empty());
}

TEST(VHUIEGameSettingsModesTest, SlidersMapScalesAndZoomBothWays)
{
    // Scale 0 has a position of its own, 9, just below the 10 that stands for 30. Ten positions
    // lead from 30 to 100 and twenty more from 100 to 200. Anything above that stays at the end:
    // 500 shares position 40 with 200.
    const struct
    {
        long mSetting;
        long mPosition;
    } scales[] = {{0, 9}, {30, 10}, {100, 20}, {200, 40}, {500, 40}};
    for (const auto& c : scales)
        EXPECT_EQ(VHScaleSliderPosition(c.mSetting), c.mPosition) << c.mSetting;
    // The way back is checked on single values and not over the whole table, because position 40
    // belongs to two rows and can't return both settings.
    EXPECT_EQ(VHScaleOfSliderPosition(9), 0);
    EXPECT_EQ(VHScaleOfSliderPosition(20), 100);
    // The step grows with the zoom: 10 per position up to 100, 50 up to 500, then 100. So 500 is
    // 10 + 400 / 50 = 18 and 1000 is 18 + 500 / 100 = 23. Each row lies exactly on a step, which
    // lets the loop check both directions.
    const struct
    {
        long mZoom;
        long mPosition;
    } zooms[] = {{0, 0}, {50, 5}, {100, 10}, {150, 11}, {500, 18}, {600, 19}, {1000, 23}};
    for (const auto& c : zooms) {
        EXPECT_EQ(VHZoomSliderPosition(c.mZoom), c.mPosition) << c.mZoom;
        EXPECT_EQ(VHMaxZoomOfSliderPosition(c.mPosition), c.mZoom) << c.mPosition;
    }
}

// Inside a game a change leads to a rebuilt display; outside it leads to a resize or a restart.
// Each row compares the full-screen base state with a changed copy of it and checks all three
// answers, so an extra action fails as well as a missing one.
TEST(VHUIEGameSettingsModesTest, TheOutcomeOfOKFollowsWhatChanged)
{
    VHDisplayState base;
    base.mWidth = 1024;
    base.mHeight = 768;
    base.mBitDepth = 32;
    base.mFullScreen = true;
    base.mMenuScale = 100;
    base.mHUDScale = 100;
    // Works on a copy of the base state, so a row differs from it in just the fields its lambda
    // sets and rows can't affect one another.
    const auto with = [&](auto change) {
        VHDisplayState state = base;
        change(state);
        return state;
    };
    const struct
    {
        const char* mName;
        bool mInGame;
        VHDisplayState mAfter;
        unsigned long mAdapter;
        bool mRebuild;
        bool mResize;
        bool mRestart;
    } cases[] = {
        {"in a game, nothing", true, base, 0, false, false, false},
        {"in a game, another screen", true, with([](VHDisplayState& s) { s.mScreen = 1; }), 0, true,
         false, false},
        {"in a game, a full screen's mode", true, with([](VHDisplayState& s) { s.mWidth = 800; }),
         0, true, false, false},
        {"in a game, a window's mode", true, with([](VHDisplayState& s) {
             // The state after OK is a window here, and neither its new width nor leaving full
             // screen asks for a rebuild. The same width in the row above, still in full screen,
             // does.
             s.mWidth = 800;
             s.mFullScreen = false;
         }),
         0, false, false, false},
        {"in a game, a scale", true, with([](VHDisplayState& s) { s.mHUDScale = 150; }), 0, true,
         false, false},
        {"in a game, anti-aliasing", true, with([](VHDisplayState& s) { s.mAntiAliasing = true; }),
         0, true, false, false},
        {"outside, nothing", false, base, 0, false, false, false},
        {"outside, a size", false, with([](VHDisplayState& s) { s.mHeight = 600; }), 0, false, true,
         false},
        {"outside, a scale", false, with([](VHDisplayState& s) { s.mMenuScale = 0; }), 0, false,
         true, false},
        {"outside, another adapter", false, with([](VHDisplayState& s) { s.mScreen = 1; }), 0,
         false, false, true},
    };
    for (const auto& c : cases) {
        // The last argument stays false for the whole table, so the restart in the final row comes
        // from the changed screen alone.
        const VHSettingsOutcome outcome =
            VHDecideSettingsOutcome(c.mInGame, base, c.mAfter, c.mAdapter, false);
        EXPECT_EQ(outcome.mRebuildDisplay, c.mRebuild) << c.mName;
        EXPECT_EQ(outcome.mResize, c.mResize) << c.mName;
        EXPECT_EQ(outcome.mRestart, c.mRestart) << c.mName;
    }
    // With identical states before and after, the last argument is enough by itself to ask for a
    // restart outside a game.
    EXPECT_TRUE(VHDecideSettingsOutcome(false, base, base, 0, true).mRestart);
}

// The quality is a number from 0 to 4 for a preset, or 5 when the controls match none of them.
// Preset 4 turns on the detail boxes but leaves VSync off, so its boxes are not simply all ticked.
TEST_F(VHUIEGameSettingsTest, PresetFourClearsVSyncAndOneChangedBoxMakesItCustom)
{
    VHSetGraphicsQuality(*mForm, 4);
    EXPECT_FALSE(Checked(kVSync));
    for (const unsigned long slot : {kTrilinear, kUnitLighting, kFullMips, kShadows, kClouds})
        EXPECT_TRUE(Checked(slot)) << slot;
    EXPECT_TRUE(Checked(kModelDetail) && Checked(kEffectDetail));
    EXPECT_EQ(VHGetGraphicsQuality(*mForm), 4);
    // Setting a preset and reading it back must give the same number, so no two presets may look
    // alike. The loop ends on preset 4, which has the clouds ticked, and the change after it
    // starts from there.
    for (long preset = 0; preset < 5; ++preset) {
        VHSetGraphicsQuality(*mForm, preset);
        EXPECT_EQ(VHGetGraphicsQuality(*mForm), preset) << preset;
    }
    // Unticks a box that preset 4 needs, then runs the event for changed advanced settings by
    // hand. The checks that follow expect quality 5 with the custom radio checked.
    dynamic_cast<UICheckBox*>(mForm->GetControl(kClouds))->SetChecked(false);
    Run(new VHUIEGSEAdvancedGraphicsSettingsChanged(), mForm);
    EXPECT_EQ(VHGetGraphicsQuality(*mForm), 5);
    EXPECT_TRUE(Checked(kCustomPreset));
    EXPECT_EQ(mForm->GetControl(kCustomPreset)->GetDisplayMode(), 1u);
}

// Sends the settings through a full circle: preferences to controls on opening, preferences reset
// to the defaults, then controls back to preferences on OK. A value that differs from its default
// can return only by way of its control.
TEST_F(VHUIEGameSettingsTest, EveryControlShowsItsSettingAndOKStoresItInTheConfiguration)
{
    VHGameSettings chosen = gGamePreferences.mSettings;
    chosen.mRasterizerName = UWideString("WebGPU");
    chosen.mScreenID = 0;
    // This size is in the fake WebGPU screen's list, second after sorting, which is why OK reports
    // mode 1 below.
    chosen.mWindowWidth = 1280;
    chosen.mWindowHeight = 800;
    chosen.mGameBitDepth = 32;
    chosen.mShowBlood = false;
    chosen.mTrilinearFilter = false;
    chosen.mUnitLighting = true;
    chosen.mTextureMipLevelsToDrop = 1;
    chosen.mTerrainMipLevelsToDrop = 1;
    chosen.mWaitForVSync = false;
    chosen.mShadowQuality = 3;
    chosen.mDisplayClouds = false;
    chosen.mModelDetail = 1;
    chosen.mEffectDetail = 0;
    chosen.mMusicVolume = 0.4f;
    chosen.mSoundVolume = 0.7f;
    chosen.mMaxSoundsShare = 0.5f;
    chosen.mReverbEnabled = false;
    chosen.mAmbientSounds = false;
    chosen.mMouseSensitivity = 0.5f;
    chosen.mSideScrollSpeed = 1.5f;
    chosen.mGrabScrollSpeed = 0.3f;
    chosen.mRightHandMouse = false;
    // Stored in milliseconds but chosen in minutes: 5 * 60000 is 300000, and the slider has to
    // bring back exactly that.
    chosen.mAutoSaveMilliseconds = 5 * 60000;
    chosen.mAutoSaveCount = 3;
    gGamePreferences.mSettings = chosen;
    Run(new VHUIEGSEOpen(false), mForm);
    // The preferences forget everything; OK gives it back from the controls.
    gGamePreferences.mSettings = VHGamePreferences::sDefaultSettings;
    // Set by hand after the reset to WebGPU's single screen. The checks below leave this field
    // out.
    gGamePreferences.mSettings.mScreenID = 0;
    // Neither a list index nor the -1 that stands for no mode, so the check for 1 proves that the
    // call wrote its result.
    long mode = -2;
    EXPECT_EQ(VHApplySettings(*mForm, mode), keseOK);
    EXPECT_EQ(mode, 1);
    const VHGameSettings& s = gGamePreferences.mSettings;
    EXPECT_STREQ(s.mRasterizerName.GetText(), "WebGPU");
    EXPECT_EQ(s.mWindowWidth, 1280);
    EXPECT_EQ(s.mWindowHeight, 800);
    EXPECT_EQ(s.mGameBitDepth, 32);
    // Not among the values chosen above. After OK it is expected to agree with the game's own bit
    // depth.
    EXPECT_EQ(s.mTextureBitDepth, 32);
    EXPECT_FALSE(s.mShowBlood);
    EXPECT_FALSE(s.mTrilinearFilter);
    EXPECT_TRUE(s.mUnitLighting);
    EXPECT_EQ(s.mTextureMipLevelsToDrop, 1);
    EXPECT_EQ(s.mTerrainMipLevelsToDrop, 1);
    EXPECT_FALSE(s.mWaitForVSync);
    // The shadow box keeps a stored level of 1 to 3 (the defaults' 2 here) and clears to 0.
    EXPECT_EQ(s.mShadowQuality, VHGamePreferences::sDefaultSettings.mShadowQuality);
    EXPECT_FALSE(s.mDisplayClouds);
    EXPECT_EQ(s.mModelDetail, 1);
    EXPECT_EQ(s.mEffectDetail, 0);
    // The fractions have been turned into slider positions and back, so they are compared with the
    // few rounding steps that EXPECT_FLOAT_EQ allows and not bit for bit.
    EXPECT_FLOAT_EQ(s.mMusicVolume, 0.4f);
    EXPECT_FLOAT_EQ(s.mSoundVolume, 0.7f);
    EXPECT_FLOAT_EQ(s.mMaxSoundsShare, 0.5f);
    EXPECT_FALSE(s.mReverbEnabled);
    EXPECT_FALSE(s.mAmbientSounds);
    EXPECT_FLOAT_EQ(s.mMouseSensitivity, 0.5f);
    EXPECT_FLOAT_EQ(s.mSideScrollSpeed, 1.5f);
    EXPECT_FLOAT_EQ(s.mGrabScrollSpeed, 0.3f);
    EXPECT_FALSE(s.mRightHandMouse);
    EXPECT_EQ(s.mAutoSaveMilliseconds, 5 * 60000);
    EXPECT_EQ(s.mAutoSaveCount, 3);
    // Saved in the configuration: read back from the file itself.
    EXPECT_FALSE(ConfigText().empty());
    PlatConfigInternal::Unload();
    // The file holds text: numbers are written in decimal and a false switch as 0.
    EXPECT_EQ(Stored("Game Window Width"), "1280");
    EXPECT_EQ(Stored("Number Of AutoSaves"), "3");
    EXPECT_EQ(Stored("Show Blood"), "0");

    dynamic_cast<UICheckBox*>(mForm->GetControl(kShadows))->SetChecked(false);
    VHApplySettings(*mForm, mode);
    EXPECT_EQ(gGamePreferences.mSettings.mShadowQuality, 0);
    // The level goes straight into the preferences before the box is ticked again. The box can say
    // no more than on or off, so OK has to take the 3 from here and must not replace it with the
    // default.
    gGamePreferences.mSettings.mShadowQuality = 3;
    dynamic_cast<UICheckBox*>(mForm->GetControl(kShadows))->SetChecked(true);
    VHApplySettings(*mForm, mode);
    EXPECT_EQ(gGamePreferences.mSettings.mShadowQuality, 3);
}

// The Headless renderer offers a single 16-bit mode, which the filter removes, so the list is
// empty and OK has nothing to select. It still succeeds and must leave the stored size and
// renderer as they were.
TEST_F(VHUIEGameSettingsTest, OKWithoutAThirtyTwoBitModeKeepsTheWindowsMode)
{
    gGamePreferences.mSettings.mRasterizerName = UWideString("Headless");
    // 1111 x 777 matches no mode of the fake displays, so finding it again after OK can't be the
    // result of a mode picked from a list.
    gGamePreferences.mSettings.mWindowWidth = 1111;
    gGamePreferences.mSettings.mWindowHeight = 777;
    gGamePreferences.mSettings.mGameBitDepth = 16;
    Run(new VHUIEGSEOpen(false), mForm);
    EXPECT_EQ(dynamic_cast<UILBString*>(mForm->GetControl(kModes))->GetLineCount(), 0u);
    // Starts at 0, a valid index, so the -1 expected below has to come from the call.
    long mode = 0;
    EXPECT_EQ(VHApplySettings(*mForm, mode), keseOK);
    EXPECT_EQ(mode, -1);
    EXPECT_EQ(gGamePreferences.mSettings.mWindowWidth, 1111);
    EXPECT_EQ(gGamePreferences.mSettings.mWindowHeight, 777);
    EXPECT_STREQ(gGamePreferences.mSettings.mRasterizerName.GetText(), "Headless");
}

namespace {

// Records what the screen asks of its Mods page.
class RecordingModPage : public VHModPageHost
{
public:
    void Open(UIForm* screen) override { mLog.push_back(screen != nullptr ? "open" : "open none"); }
    void SetInGame(bool inGame) override { mLog.push_back(inGame ? "in game" : "outside"); }
    void Hide(UIForm*) override { mLog.push_back("hide"); }
    bool Apply() override
    {
        mLog.push_back("apply");
        return mRestart;
    }
    void Cancel() override { mLog.push_back("cancel"); }
    bool Reset(UIForm*) override
    {
        mLog.push_back("reset");
        return true;
    }
    void RestartGame() override { mLog.push_back("restart"); }

    std::vector<std::string> mLog;
    bool mRestart = false;
};

} // namespace

// Opens the screen and presses OK for each case, comparing the complete log, so an additional or
// misplaced call fails too. Only a page that asks for a restart outside a game gets one, and it
// comes after apply.
TEST_F(VHUIEGameSettingsTest, TheScreenBindsHidesAppliesAndDropsItsModsPage)
{
    RecordingModPage page;
    VHSetModPageHost(&page);
    struct Case
    {
        bool mInGame;
        bool mRestart;
        std::vector<std::string> mLog;
    };
    const Case cases[] = {
        {false, false, {"open", "hide", "outside", "apply"}},
        {false, true, {"open", "hide", "outside", "apply", "restart"}},
        // A game never starts again, whatever the page says.
        {true, true, {"open", "hide", "in game", "apply"}},
    };
    for (const Case& c : cases) {
        // The page and the form serve every case, so the log is emptied first; otherwise the calls
        // of the previous case would stand in front.
        page.mLog.clear();
        page.mRestart = c.mRestart;
        Run(new VHUIEGSEOpen(c.mInGame), mForm);
        Run(new VHUIEGSEOk(c.mInGame), mForm);
        EXPECT_EQ(page.mLog, c.mLog) << c.mInGame << c.mRestart;
    }
    // Another tab hides the page, Cancel drops its changes and restore-defaults is the page's.
    page.mLog.clear();
    Run(new VHUIEGSETab(2), mForm);
    Run(new VHUIEGSECancel(), mForm);
    Run(new VHUIEGSERestoreDefault(), mForm);
    EXPECT_EQ(page.mLog, (std::vector<std::string>{"hide", "cancel", "reset"}));
    // The page is a local object, so the host pointer has to be cleared before the test returns
    // and the page is destroyed.
    VHSetModPageHost(nullptr);
}
