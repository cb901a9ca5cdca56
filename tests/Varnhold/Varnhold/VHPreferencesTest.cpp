/*
 * Checks game preferences from two sides: the values a VHGamePreferences object holds after Load,
 * and the text that Load and Save leave in the configuration store. The two often differ, since
 * fractions are stored as whole percentages, some values are limited on the way in or out, and
 * some keys are never written. The store is shared and stays in memory until it is unloaded, so
 * the fixture unloads it around each test, and a test that wants to see the file itself must drop
 * the store first. The default settings are shared as well, and are saved and put back so that a
 * test may change them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "PlatConfig.h"
#include "PlatConfigStore.h"
#include "GETextureManager.h"
#include "UResourceFile.h"
#include "VHGameTestSupport.h"
#include "VHPreferences.h"
#include "VHTechTree.h"

namespace {

// Each test reads and writes its own config.ini, named by VH_CONFIG, from an unloaded store.
class VHPreferencesTest : public ::testing::Test
{
protected:
    // The order matters: the variable must name the new file before the store is unloaded, so that
    // the next use opens that file, and the shared defaults must be copied before they are
    // initialized again.
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X's in place with the name it made.
        char pattern[] = "/tmp/vh-preferences-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mFolder = pattern;
        mPath = mFolder + "/config.ini";
        const char* const previous = std::getenv("VH_CONFIG");
        // Kept apart from the text so that a variable that was unset is removed again in TearDown
        // instead of being set to an empty string.
        mHadConfig = previous != nullptr;
        // Copied now, since the pointer from getenv may no longer be valid after the setenv below.
        if (mHadConfig)
            mPrevious = previous;
        ::setenv("VH_CONFIG", mPath.c_str(), 1);
        PlatConfigInternal::Unload();
        mDefaults = VHGamePreferences::sDefaultSettings;
        VHInitializeDefaultSettings();
    }
    void TearDown() override
    {
        VHGamePreferences::sDefaultSettings = mDefaults;
        // Unloaded while the variable still names the test's file, so that no later user of the
        // store is served this test's values.
        PlatConfigInternal::Unload();
        if (mHadConfig)
            ::setenv("VH_CONFIG", mPrevious.c_str(), 1);
        else
            ::unsetenv("VH_CONFIG");
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // can't be deleted doesn't fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // The stored text of a key; "(missing)" when there is none.
    static std::string Stored(const char* section, const char* key)
    {
        char buffer[1024];
        // Zero means that the key is absent. A key stored with empty text gives "", as the rows
        // for the last save files expect, so the two cases stay distinct.
        if (PlatConfigGetString(section, key, buffer, sizeof buffer) == 0)
            return "(missing)";
        return buffer;
    }
    // Reads the file on disk and not the store in memory, so it shows what was really written. A
    // file that can't be opened gives empty text.
    std::string FileText() const
    {
        std::ifstream file(mPath, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Forgets the store so that the next use reads the file again.
    static void Reopen() { PlatConfigInternal::Unload(); }

    std::string mFolder;
    std::string mPath;
    std::string mPrevious;
    bool mHadConfig = false;
    VHGameSettings mDefaults;
};

// One expected entry. The members are bare pointers, so text that isn't a literal, such as the
// blood flag below, must outlive the table.
struct StoredKey
{
    const char* section;
    const char* key;
    const char* value;
};

TEST_F(VHPreferencesTest, AnEmptyStoreFillsWithEveryKeyAndItsDefault)
{
    // This default depends on the text language the test runs under, so it is worked out here
    // instead of being fixed in the table.
    const std::string blood = VHGamePreferences::IsNotKorean() ? "1" : "0";
    // Fractions are stored as whole percentages with the rest cut off: a mouse sensitivity of
    // 0.3125 becomes 31.25 and is stored as 31.
    const StoredKey expected[] = {
        {"Game", "Rasterizer Name", "Direct3D"},
        {"Game", "Mouse Sensitivity", "31"},
        {"Game", "Side Scroll Speed", "200"},
        {"Game", "Grab Scroll Speed", "20"},
        {"Game", "Game Bit Depth", "32"},
        {"Game", "Network Adapter", "0"},
        {"Game", "Game Window Height", "600"},
        {"Game", "Game Window Width", "800"},
        {"Game", "Menu UI Scale", "0"},
        {"Game", "HUD UI Scale", "0"},
        {"Game", "Cursor Scale", "0"},
        {"Game", "Max Zoom", "50"},
        {"Game", "Skip Intro Movies", "0"},
        {"Game", "Grab Scroll Holds Ground", "0"},
        {"Game", "Screen ID", "0"},
        {"Game", "Texture Bit Depth", "32"},
        {"Game", "Wait for VSync", "1"},
        {"Game", "Full Screen", "1"},
        {"Game", "Player Name", "Unknown"},
        {"Game", "Host Game Name", "Unknown"},
        {"Game", "Caldernet User ID", "Unknown"},
        {"Game", "Caldernet Game Name", "Unknown"},
        {"Game", "Last Quick Save", ""},
        {"Game", "Last Auto Save", ""},
        {"Game", "Music Volume", "65"},
        {"Game", "Sound Volume", "100"},
        {"Game", "Reverb Enabled", "1"},
        {"Game", "AutoSave In Milliseconds", "600000"},
        {"Game", "Number Of AutoSaves", "10"},
        {"Game", "Max PTs per Second", "125"},
        {"Game", "Min PTs per Second", "15"},
        {"Game", "PT Rate Tuning Threshold (percent)", "30"},
        {"Game", "Max CT Send Interval", "2250"},
        {"Game", "CT Send Interval Step Down", "10"},
        {"Game", "CT Send Interval Step Up", "125"},
        {"Game", "Enable Animal Herds", "1"},
        {"Game", "Ambient Sounds", "1"},
        {"Game", "UseAreaEffectOverlays", "1"},
        {"Game", "UseCandidateWindow", "0"},
        {"Game", "Last Game File", ""},
        {"Game", "Last Scenario File", ""},
        {"Game", "Show Blood", blood.c_str()},
        {"Game", "Right Hand Mouse Orientation", "1"},
        {"Game", "Music Enabled", "1"},
        {"Game", "Max Number Of Sounds (percent)", "100"},
        {"Game", "ZoomStyle", "0"},
        {"Game", "Unit Scale Factor", "100"},
        {"Game", "Unit Lighting", "1"},
        {"Game", "Model Detail", "2"},
        {"Game", "MIP Levels to Drop", "0"},
        {"Game", "Zoom Lock", "100"},
        {"Game", "Effect Detail", "2"},
        {"Game", "Trilinear Filter", "1"},
        {"Game", "Button MIP Levels to Drop", "0"},
        {"Game", "Terrain MIP Levels to Drop", "0"},
        {"Game", "Animation Smoothing", "1"},
        {"Graphics", "Shadow Quality", "2"},
        {"Game", "Display Clouds", "1"},
        {"Game", "Display Battlefield Ambients", "1"},
        {"Game", "Computer Player Difficulty Level", "1"},
        {"Game", "Debug OOS Handling", "1"},
        {"Game", "Take JPG Screenshots", "0"},
        {"Game", "Take End Game Screenshots", "0"},
        {"Game", "Show Auto Waypoints", "0"},
        {"Game", "Last Open Post Game Stats Page", "1"},
        {"Game Options", "Map Size", "1"},
        {"Game Options", "Map Type", "Continental"},
        {"Game Options", "Starting Resources", "0"},
        {"Game Options", "Starting Epoch", "0"},
        {"Game Options", "Ending Epoch", "13"},
        {"Game Options", "Game Unit Limit", "500"},
        {"Game Options", "Wonders For Victory", "3"},
        {"Game Options", "Game Variant", "2"},
        {"Game Options", "Difficulty Level", "1"},
        {"Game Options", "Game Speed", "1"},
        {"Game Options", "Record Game", "0"},
        {"Game Options", "Reveal Map", "0"},
        {"Game Options", "Allow Custom Civs", "1"},
        {"Game Options", "Lock Teams", "0"},
        {"Game Options", "Lock Speed", "0"},
        {"Game Options", "Cheat Codes", "1"},
        // Never written back, and the password never stored.
        {"Game", "Load Game Name", "(missing)"},
        {"Game", "Starting Keyboard Layout", "(missing)"},
        {"Game Options", "Victory Allowed", "(missing)"},
        {"Game", "QorNet Password", "(missing)"},
    };
    VHGamePreferences preferences;
    EXPECT_EQ(preferences.Load(), keseOK);
    for (const StoredKey& key : expected)
        EXPECT_EQ(Stored(key.section, key.key), key.value) << key.section << " / " << key.key;
    // The store holds the keys above and no others.
    size_t keys = 0;
    // Parsed from the file into a separate store, so the count also shows that Load alone brings
    // the keys to disk, without a Save.
    PlatConfigStore store;
    store.Parse(FileText());
    for (const PlatConfigStore::Section& section : store.Sections())
        keys += section.mValues.size();
    // The four rows marked "(missing)" are expected to have no key. A new key written by Load
    // breaks this count until it gets a row in the table.
    EXPECT_EQ(keys, std::size(expected) - 4);

    const VHGameSettings& settings = preferences.mSettings;
    EXPECT_EQ(settings.mPlayerName, "Unknown");
    // Load keeps the default itself and doesn't read back the rounded text, which would give 0.31.
    EXPECT_FLOAT_EQ(settings.mMouseSensitivity, 0.3125f);
    // The store holds "Continental" for a missing map type, while the setting in memory stays
    // empty.
    EXPECT_TRUE(settings.mGameOptions.mMapType.IsEmpty());
    EXPECT_TRUE(settings.mGameOptions.mVictoryAllowed);
    EXPECT_EQ(settings.mGameOptions.mUnitLimit, 500u);
    // The last epoch choice, stored as 13 in the table above; a change in the number of choices
    // must change that row too.
    EXPECT_EQ(settings.mGameOptions.mEndingEpoch, gEpochChoiceCount - 1);
    EXPECT_EQ(settings.mInterfaceWord, 15020);
}

TEST_F(VHPreferencesTest, StoredValuesReadByTheirRules)
{
    // One stored number and the check of what Load makes of it. The check gets the loaded settings
    // and may also look at globals that Load sets.
    struct Case
    {
        const char* section;
        const char* key;
        int32_t stored;
        std::function<void(const VHGameSettings&)> check;
    };
    // The rules differ from key to key. A mouse sensitivity of 0 is raised to 0.01, but a side
    // scroll speed of 0 stays 0. Shadow quality is held to the range 0 to 3, so -4 gives 0 and 9
    // gives 3. Flags differ too: 5 counts as on for vsync but as off for full screen, and 2 counts
    // as off for the team lock. A stored 0 for the allowed victory is overruled and the option
    // stays on.
    const Case cases[] = {
        {"Game", "Mouse Sensitivity", 0,
         [](const VHGameSettings& s) { EXPECT_FLOAT_EQ(s.mMouseSensitivity, 0.01f); }},
        {"Game", "Mouse Sensitivity", 250,
         [](const VHGameSettings& s) { EXPECT_FLOAT_EQ(s.mMouseSensitivity, 2.5f); }},
        {"Game", "Side Scroll Speed", 0,
         [](const VHGameSettings& s) { EXPECT_FLOAT_EQ(s.mSideScrollSpeed, 0.0f); }},
        {"Game", "Sound Volume", 40,
         [](const VHGameSettings& s) {
             EXPECT_FLOAT_EQ(s.mSoundVolume, 0.4f);
             // The master volume points into the global preferences, even though a local object
             // was loaded here.
             EXPECT_EQ(gMasterVolume, &gGamePreferences.mSettings.mSoundVolume);
         }},
        {"Game", "Game Bit Depth", 16,
         [](const VHGameSettings& s) { EXPECT_EQ(s.mGameBitDepth, 32); }},
        {"Game", "Texture Bit Depth", 16,
         [](const VHGameSettings& s) {
             EXPECT_EQ(s.mTextureBitDepth, 16);
             // Load also hands the depth to the texture code through this global. Unlike the game
             // bit depth in the row above, a stored 16 is kept.
             EXPECT_EQ(gTexturePixelDepth, 16u);
         }},
        {"Game", "Trilinear Filter", 0,
         [](const VHGameSettings& s) {
             EXPECT_FALSE(s.mTrilinearFilter);
             // The setting and the global the renderer side reads must agree after Load.
             EXPECT_FALSE(gTrilinearFilter);
         }},
        {"Game", "Model Detail", 7, [](const VHGameSettings& s) { EXPECT_EQ(s.mModelDetail, 2); }},
        {"Game", "Effect Detail", 1,
         [](const VHGameSettings& s) { EXPECT_EQ(s.mEffectDetail, 1); }},
        {"Graphics", "Shadow Quality", -4,
         [](const VHGameSettings& s) { EXPECT_EQ(s.mShadowQuality, 0); }},
        {"Graphics", "Shadow Quality", 9,
         [](const VHGameSettings& s) { EXPECT_EQ(s.mShadowQuality, 3); }},
        {"Game", "Wait for VSync", 5,
         [](const VHGameSettings& s) { EXPECT_TRUE(s.mWaitForVSync); }},
        {"Game", "Wait for VSync", 0,
         [](const VHGameSettings& s) { EXPECT_FALSE(s.mWaitForVSync); }},
        {"Game", "Full Screen", 5, [](const VHGameSettings& s) { EXPECT_FALSE(s.mFullScreen); }},
        {"Game", "Full Screen", 1, [](const VHGameSettings& s) { EXPECT_TRUE(s.mFullScreen); }},
        {"Game", "Cursor Scale", 3,
         [](const VHGameSettings& s) {
             EXPECT_EQ(s.mCursorScale, 3);
             EXPECT_EQ(gMouseScale, 3);
         }},
        {"Game", "Starting Keyboard Layout", 4,
         [](const VHGameSettings& s) { EXPECT_EQ(s.mStartingKeyboardLayout, 4); }},
        {"Game Options", "Lock Teams", 2,
         [](const VHGameSettings& s) { EXPECT_FALSE(s.mGameOptions.mLockTeams); }},
        {"Game Options", "Lock Teams", 1,
         [](const VHGameSettings& s) { EXPECT_TRUE(s.mGameOptions.mLockTeams); }},
        {"Game Options", "Victory Allowed", 0,
         [](const VHGameSettings& s) { EXPECT_TRUE(s.mGameOptions.mVictoryAllowed); }},
        // Taken as stored: the ranges apply when the options are copied into a game.
        {"Game Options", "Map Size", 9,
         [](const VHGameSettings& s) { EXPECT_EQ(s.mGameOptions.mMapSize, 9u); }},
        {"Game Options", "Starting Epoch", 14,
         [](const VHGameSettings& s) { EXPECT_EQ(s.mGameOptions.mStartingEpoch, 14); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // The store is dropped before the file is deleted, so neither memory nor disk carries the
        // previous row's key into this one. Rows that share a key, such as the two shadow
        // qualities, rely on it.
        Reopen();
        std::filesystem::remove(mPath);
        // Written before Load, because Load fills in missing keys with their defaults and would
        // otherwise settle the value first.
        ASSERT_NE(PlatConfigSetInt(c.section, c.key, c.stored), 0);
        VHGamePreferences preferences;
        preferences.Load();
        // The stored text is compared after this as well: a model detail of 7 is used as 2, yet
        // the store still says 7.
        c.check(preferences.mSettings);
        // A key that was there is left as it was.
        EXPECT_EQ(Stored(c.section, c.key), std::to_string(c.stored));
    }
}

TEST_F(VHPreferencesTest, MissingKeysWithSpecialDefaultsAreWrittenBackByTheirRules)
{
    // Changed after SetUp has initialized the defaults and before Load uses them; TearDown puts
    // the shared copy back.
    VHGamePreferences::sDefaultSettings.mButtonMipLevelsToDrop = 3;
    VHGamePreferences::sDefaultSettings.mStartingKeyboardLayout = 2;
    VHGamePreferences preferences;
    preferences.Load();
    EXPECT_EQ(preferences.mSettings.mButtonMipLevelsToDrop, 3);
    // A default of 3 is written as 1, while the default of 0 in the empty store test is written as
    // 0. The setting in memory keeps the 3.
    EXPECT_EQ(Stored("Game", "Button MIP Levels to Drop"), "1");
    EXPECT_EQ(preferences.mSettings.mStartingKeyboardLayout, 2);
    // The default layout is used for this run but not written, so the key only exists when
    // something else has stored it.
    EXPECT_EQ(Stored("Game", "Starting Keyboard Layout"), "(missing)");
}

TEST_F(VHPreferencesTest, ShowBloodIsOffUnderAKoreanTextLanguage)
{
    // The flag is stored as on, so the language alone can be what turns it off.
    ASSERT_NE(PlatConfigSetInt("Game", "Show Blood", 1), 0);
    UResourceFile* const previous = gResource;
    const uint16_t language = UResourceFile::sLanguage;
    // The language id this test uses for Korean. It is a static shared by all resource files, so
    // the old value is kept for the end of the test.
    UResourceFile::sLanguage = 1042;
    UResourceFile korean;
    gResource = &korean;
    VHGamePreferences preferences;
    preferences.Load();
    // These are EXPECT and not ASSERT checks: a fatal one would return at once and leave the
    // globals below changed for later tests.
    EXPECT_FALSE(VHGamePreferences::IsNotKorean());
    EXPECT_FALSE(preferences.mSettings.mShowBlood);
    // Must happen before the function ends, because gResource points at the local resource file
    // until then.
    gResource = previous;
    UResourceFile::sLanguage = language;
}

TEST_F(VHPreferencesTest, SavedSettingsReadBackAndUnsavedKeysKeepTheirStoredValues)
{
    VHGamePreferences preferences;
    // Fills the store with the defaults first, so that the keys Save leaves alone have a value
    // that can be seen to survive.
    preferences.Load();
    VHGameSettings& settings = preferences.mSettings;
    // 0.005 is half a percent, below the smallest stored step. It is saved as 1 and so comes back
    // as 0.01, not as 0.005.
    settings.mMouseSensitivity = 0.005f;
    // Saving raises 0 to 1 percent, although Load accepts a stored 0 as it is. A speed of 0
    // therefore doesn't survive a save.
    settings.mSideScrollSpeed = 0.0f;
    settings.mMusicVolume = 0.3f;
    settings.mPlayerName = "Ansgar";
    settings.mLastGameFile = "Siege.vhs";
    settings.mShadowQuality = 1;
    settings.mFullScreen = false;
    settings.mMaxTurnSendInterval = 999; // never saved
    settings.mAnimalHerds = false;       // never saved
    settings.mDisplayWeatherEffects = true;
    settings.mGameOptions.mMapType = "Islands";
    settings.mGameOptions.mUnitLimit = 300;
    settings.mGameOptions.mLockSpeed = true;
    EXPECT_EQ(preferences.Save(), keseOK);
    // Save changes the live settings here and doesn't only write them: the flag set above is off
    // afterwards.
    EXPECT_FALSE(settings.mDisplayWeatherEffects);
    EXPECT_EQ(Stored("Game", "Mouse Sensitivity"), "1");
    EXPECT_EQ(Stored("Game", "Side Scroll Speed"), "1");
    EXPECT_EQ(Stored("Game", "Music Volume"), "30");
    EXPECT_EQ(Stored("Graphics", "Shadow Quality"), "1");
    // Still the default that Load wrote, not the 999 held in memory.
    EXPECT_EQ(Stored("Game", "Max CT Send Interval"), "2250");
    EXPECT_EQ(Stored("Game", "Enable Animal Herds"), "1");
    EXPECT_EQ(Stored("Game Options", "Victory Allowed"), "(missing)");

    // Without this the second Load would be answered from the store in memory and would prove
    // nothing about the file.
    Reopen();
    VHGamePreferences again;
    again.Load();
    const VHGameSettings& read = again.mSettings;
    EXPECT_FLOAT_EQ(read.mMouseSensitivity, 0.01f);
    EXPECT_FLOAT_EQ(read.mSideScrollSpeed, 0.01f);
    EXPECT_FLOAT_EQ(read.mMusicVolume, 0.3f);
    EXPECT_EQ(read.mPlayerName, "Ansgar");
    EXPECT_EQ(read.mLastGameFile, "Siege.vhs");
    EXPECT_EQ(read.mShadowQuality, 1);
    EXPECT_FALSE(read.mFullScreen);
    // The changes to the two unsaved settings are lost with the first object; both come back from
    // the text that the first Load stored.
    EXPECT_EQ(read.mMaxTurnSendInterval, 2250);
    EXPECT_TRUE(read.mAnimalHerds);
    EXPECT_EQ(read.mGameOptions.mMapType, "Islands");
    EXPECT_EQ(read.mGameOptions.mUnitLimit, 300u);
    EXPECT_TRUE(read.mGameOptions.mLockSpeed);
}

TEST_F(VHPreferencesTest, TheOnlinePasswordIsNeverKeptInTheStore)
{
    // A password left by an older version is removed when the preferences are read.
    ASSERT_NE(PlatConfigSetString("Game", "QorNet Password", "7F3A9C22"), 0);
    VHGamePreferences preferences;
    preferences.Load();
    EXPECT_EQ(Stored("Game", "QorNet Password"), "(missing)");
    EXPECT_TRUE(preferences.mSettings.mOnlinePassword.IsEmpty());

    // Covers the other way in: a password held in memory when the settings are saved.
    preferences.mSettings.mOnlinePassword = "hunter2-secret";
    preferences.Save();
    EXPECT_EQ(Stored("Game", "QorNet Password"), "(missing)");
    // Searches the whole file for both the value and the key's name, because Stored asks for one
    // key in one section and wouldn't notice the text elsewhere.
    EXPECT_EQ(FileText().find("hunter2"), std::string::npos);
    EXPECT_EQ(FileText().find("QorNet"), std::string::npos);
}

TEST_F(VHPreferencesTest, OnlyRandomMapOptionsBecomeTheLastOptionsButTheSettingsAreSaved)
{
    VHGameTest::GameTables tables;
    VHGamePreferences preferences;
    preferences.Load();
    preferences.mSettings.mPlayerName = "Brunhild";
    VHGameOptions scenario;
    scenario.mGameType = kVHGameScenario;
    scenario.mUnitLimit = 123;
    // The options of a scenario are not taken over, so the unit limit stays at the default 500 in
    // memory and in the store. The changed player name still reaches the store, which shows that
    // the settings were saved by this call.
    preferences.SetLastGameOptions(scenario);
    EXPECT_EQ(preferences.mSettings.mGameOptions.mUnitLimit, 500u);
    EXPECT_EQ(Stored("Game", "Player Name"), "Brunhild");
    EXPECT_EQ(Stored("Game Options", "Game Unit Limit"), "500");

    // No game type is set: options as constructed already count as a random map, so these replace
    // the last options and are saved at once.
    VHGameOptions randomMap;
    randomMap.mUnitLimit = 123;
    randomMap.mMapType = "Islands";
    preferences.SetLastGameOptions(randomMap);
    EXPECT_EQ(preferences.mSettings.mGameOptions.mUnitLimit, 123u);
    EXPECT_EQ(Stored("Game Options", "Game Unit Limit"), "123");
    EXPECT_EQ(Stored("Game Options", "Map Type"), "Islands");

    // These setters write their key themselves; no Save is called before the store is checked.
    preferences.SetFullScreen(false);
    EXPECT_EQ(Stored("Game", "Full Screen"), "0");
    preferences.SetZoomStyle(2);
    EXPECT_EQ(Stored("Game", "ZoomStyle"), "2");
}

} // namespace
