/*
 * Moves the player's settings and last game options between memory and the configuration store,
 * driven by two tables that tie each stored key to a member of the settings.
 * VHInitializeDefaultSettings has to run before Load, because a missing key takes its value from
 * the defaults and is in most cases written back at once. Load then sets the fields that have no
 * key and copies some graphics settings into the engine's globals. Other code reads many settings
 * through global pointers into gGamePreferences, so a change there is seen without a further step.
 */
#include "VHPreferences.h"

#include <cctype>

#include "FSFileSpec.h"
#include "GERasterizer.h"
#include "GETextureManager.h"
#include "GEViewport.h"
#include "PlatWindow.h"
#include "UConfig.h"
#include "UResourceFile.h"
#include "VHGameUtilities.h"
#include "UShutdown.h"

#include "VHTechTree.h"

namespace {

constexpr const char* kGame = "Game";
constexpr const char* kGraphics = "Graphics";
constexpr const char* kGameOptions = "Game Options";
constexpr const char* kPasswordKey = "QorNet Password";
constexpr long kUnknownText = 30491;
constexpr uint16_t kKorean = 1042;

// Tells which member pointer of a Key is set and how the value is stored: text as text, the other
// three as an integer, so a percent value of 0.75 is stored as 75 and a flag as 0 or 1.
enum class Kind
{
    Text,
    Integer,
    Percent,
    Flag
};

// How a stored value reads beyond its encoding, and what is special about writing it.
enum class Rule
{
    None,
    FlagIsOne,         // true only for a stored 1
    FlagNonZero,       // true for any non-zero value
    PercentAtLeastOne, // stored values below 1 read as 1; saved as at least 1
    SavedAtLeastOne,   // saved as at least 1
    Always32,          // any stored value reads as 32
    AtMostTwo,         // stored values above 2 read as 2
    ZeroToThree,       // clamped to 0..3
    Blood,             // = 1, and false under a Korean text or system language
    CursorScale,       // also copied to gMouseScale
    PresentOnly,       // read only when present; never written back
    NoWriteBack,       // a missing key takes the default and is not written back
    WriteBackAsFlag,   // a missing key is written back as 0 or 1 (default not 0)
};

// One row of the settings table. Only the member pointer that matches mKind is set and the other
// three are null, so mKind has to be checked before one is applied.
struct Key
{
    const char* mSection;
    const char* mName;
    Kind mKind;
    Rule mRule;
    // Save passes over a key where this is false. Reading can still write such a key when it is
    // missing, since that depends on mRule alone.
    bool mSaved;
    UWideString VHGameSettings::*mText;
    long VHGameSettings::*mInteger;
    float VHGameSettings::*mPercent;
    bool VHGameSettings::*mFlag;
};

// Each of the four helpers sets the kind together with its own pointer and leaves the rest null,
// so that a row's kind and pointer always agree.
constexpr Key TextKey(const char* name, UWideString VHGameSettings::*text, bool saved = true,
                      Rule rule = Rule::None)
{
    return {kGame, name, Kind::Text, rule, saved, text, nullptr, nullptr, nullptr};
}

// The section can be chosen here because Shadow Quality is kept under Graphics, while the other
// rows are kept under Game.
constexpr Key IntegerKey(const char* name, long VHGameSettings::*integer, bool saved = true,
                         Rule rule = Rule::None, const char* section = kGame)
{
    return {section, name, Kind::Integer, rule, saved, nullptr, integer, nullptr, nullptr};
}

constexpr Key PercentKey(const char* name, float VHGameSettings::*percent, bool saved = true,
                         Rule rule = Rule::None)
{
    return {kGame, name, Kind::Percent, rule, saved, nullptr, nullptr, percent, nullptr};
}

// By default a flag is true only for a stored 1, so a stored 2 reads as false; Wait for VSync asks
// for the non-zero rule instead.
constexpr Key FlagKey(const char* name, bool VHGameSettings::*flag, bool saved = true,
                      Rule rule = Rule::FlagIsOne)
{
    return {kGame, name, Kind::Flag, rule, saved, nullptr, nullptr, nullptr, flag};
}

using S = VHGameSettings;

// The keys in the order they are read (the password is not among them: it is never stored).
const Key kKeys[] = {
    TextKey("Rasterizer Name", &S::mRasterizerName),
    PercentKey("Mouse Sensitivity", &S::mMouseSensitivity, true, Rule::PercentAtLeastOne),
    PercentKey("Side Scroll Speed", &S::mSideScrollSpeed, true, Rule::SavedAtLeastOne),
    PercentKey("Grab Scroll Speed", &S::mGrabScrollSpeed, true, Rule::SavedAtLeastOne),
    IntegerKey("Game Bit Depth", &S::mGameBitDepth, true, Rule::Always32),
    IntegerKey("Network Adapter", &S::mNetworkAdapter),
    IntegerKey("Game Window Height", &S::mWindowHeight),
    IntegerKey("Game Window Width", &S::mWindowWidth),
    IntegerKey("Menu UI Scale", &S::mMenuUIScale),
    IntegerKey("HUD UI Scale", &S::mHUDUIScale),
    IntegerKey("Cursor Scale", &S::mCursorScale, true, Rule::CursorScale),
    IntegerKey("Max Zoom", &S::mMaxZoom),
    IntegerKey("Skip Intro Movies", &S::mSkipIntroMovies),
    IntegerKey("Grab Scroll Holds Ground", &S::mGrabScrollHoldsGround),
    IntegerKey("Screen ID", &S::mScreenID),
    IntegerKey("Texture Bit Depth", &S::mTextureBitDepth),
    FlagKey("Wait for VSync", &S::mWaitForVSync, true, Rule::FlagNonZero),
    FlagKey("Full Screen", &S::mFullScreen),
    TextKey("Player Name", &S::mPlayerName),
    TextKey("Host Game Name", &S::mHostGameName),
    TextKey("Caldernet User ID", &S::mOnlineUserName),
    TextKey("Caldernet Game Name", &S::mOnlineGameName),
    TextKey("Last Quick Save", &S::mLastQuickSave),
    TextKey("Last Auto Save", &S::mLastAutoSave),
    TextKey("Load Game Name", &S::mLoadGameName, false, Rule::PresentOnly),
    PercentKey("Music Volume", &S::mMusicVolume),
    PercentKey("Sound Volume", &S::mSoundVolume),
    FlagKey("Reverb Enabled", &S::mReverbEnabled),
    IntegerKey("AutoSave In Milliseconds", &S::mAutoSaveMilliseconds),
    IntegerKey("Number Of AutoSaves", &S::mAutoSaveCount),
    IntegerKey("Max PTs per Second", &S::mMaxTurnsPerSecond),
    IntegerKey("Min PTs per Second", &S::mMinTurnsPerSecond),
    IntegerKey("PT Rate Tuning Threshold (percent)", &S::mTurnRateTuningThreshold),
    IntegerKey("Max CT Send Interval", &S::mMaxTurnSendInterval, false),
    IntegerKey("CT Send Interval Step Down", &S::mTurnSendIntervalStepDown, false),
    IntegerKey("CT Send Interval Step Up", &S::mTurnSendIntervalStepUp, false),
    FlagKey("Enable Animal Herds", &S::mAnimalHerds, false),
    FlagKey("Ambient Sounds", &S::mAmbientSounds),
    FlagKey("UseAreaEffectOverlays", &S::mAreaEffectOverlays),
    FlagKey("UseCandidateWindow", &S::mCandidateWindow, false),
    TextKey("Last Game File", &S::mLastGameFile),
    TextKey("Last Scenario File", &S::mLastScenarioFile),
    FlagKey("Show Blood", &S::mShowBlood, true, Rule::Blood),
    FlagKey("Right Hand Mouse Orientation", &S::mRightHandMouse),
    FlagKey("Music Enabled", &S::mMusicEnabled),
    PercentKey("Max Number Of Sounds (percent)", &S::mMaxSoundsShare),
    IntegerKey("ZoomStyle", &S::mZoomStyle),
    IntegerKey("Starting Keyboard Layout", &S::mStartingKeyboardLayout, false, Rule::NoWriteBack),
    PercentKey("Unit Scale Factor", &S::mUnitScaleFactor, false),
    FlagKey("Unit Lighting", &S::mUnitLighting),
    IntegerKey("Model Detail", &S::mModelDetail, true, Rule::AtMostTwo),
    IntegerKey("MIP Levels to Drop", &S::mTextureMipLevelsToDrop),
    PercentKey("Zoom Lock", &S::mZoomLock),
    IntegerKey("Effect Detail", &S::mEffectDetail, true, Rule::AtMostTwo),
    FlagKey("Trilinear Filter", &S::mTrilinearFilter),
    IntegerKey("Button MIP Levels to Drop", &S::mButtonMipLevelsToDrop, true,
               Rule::WriteBackAsFlag),
    IntegerKey("Terrain MIP Levels to Drop", &S::mTerrainMipLevelsToDrop, true,
               Rule::WriteBackAsFlag),
    FlagKey("Animation Smoothing", &S::mAnimationSmoothing),
    IntegerKey("Shadow Quality", &S::mShadowQuality, true, Rule::ZeroToThree, kGraphics),
    FlagKey("Display Clouds", &S::mDisplayClouds),
    FlagKey("Display Battlefield Ambients", &S::mBattlefieldAmbients),
    IntegerKey("Computer Player Difficulty Level", &S::mComputerDifficulty),
    FlagKey("Debug OOS Handling", &S::mDebugOOSHandling),
    FlagKey("Take JPG Screenshots", &S::mJPGScreenshots),
    FlagKey("Take End Game Screenshots", &S::mEndGameScreenshots),
    FlagKey("Show Auto Waypoints", &S::mShowAutoWaypoints, false),
    IntegerKey("Last Open Post Game Stats Page", &S::mLastPostGameStatsPage),
};

// The stored form of a percent value: value x 100, truncated.
long PercentToStored(float value)
{
    // The product is rounded to float before the cut, and that matters: 0.29f is slightly below
    // 0.29, but its product rounds to 29.0 and is stored as 29, where a double would give
    // 28.999999 and be cut to 28.
    const float scaled = value * 100.0f;
    return static_cast<long>(scaled);
}

float PercentFromStored(long stored)
{
    // Multiplies in double and rounds once to float, so a stored 29 gives the float nearest to
    // 0.29, which PercentToStored turns into 29 again.
    return static_cast<float>(static_cast<double>(stored) * 0.01);
}

// The value a key is written with.
long StoredInteger(const Key& key, const VHGameSettings& settings)
{
    switch (key.mKind) {
    // Integer rules such as AtMostTwo and ZeroToThree act on reading alone; the value is written
    // as it stands.
    case Kind::Integer: return settings.*key.mInteger;
    case Kind::Percent: {
        const long stored = PercentToStored(settings.*key.mPercent);
        // A value of 0.004 is cut to 0 and written as 1 under either rule. On reading, only
        // PercentAtLeastOne raises a stored 0 to 1.
        const bool atLeastOne =
            key.mRule == Rule::PercentAtLeastOne || key.mRule == Rule::SavedAtLeastOne;
        return atLeastOne && stored < 1 ? 1 : stored;
    }
    case Kind::Flag: return settings.*key.mFlag ? 1 : 0;
    // WriteKey, the only caller, writes text itself, so the 0 below never reaches the store for a
    // text key.
    case Kind::Text: break;
    }
    return 0;
}

void WriteKey(const Key& key, const VHGameSettings& settings)
{
    if (key.mKind == Kind::Text)
        UConfig::SetValue(key.mSection, key.mName, settings.*key.mText);
    else
        UConfig::SetValue(key.mSection, key.mName, StoredInteger(key, settings));
}

// Applies the key's rule to a number found in the store and puts the result into the settings. A
// Shadow Quality of 7 becomes 3 and one of -1 becomes 0; a Model Detail of 5 becomes 2. The store
// keeps the old number until the key is next written.
void ReadInteger(const Key& key, long stored, VHGameSettings& settings)
{
    switch (key.mKind) {
    case Kind::Integer: {
        long value = stored;
        if (key.mRule == Rule::Always32)
            value = 32;
        else if (key.mRule == Rule::AtMostTwo && value > 2)
            value = 2;
        else if (key.mRule == Rule::ZeroToThree)
            value = value < 0 ? 0 : (value > 3 ? 3 : value);
        settings.*key.mInteger = value;
        break;
    }
    case Kind::Percent:
        if (key.mRule == Rule::PercentAtLeastOne && stored < 1)
            stored = 1;
        settings.*key.mPercent = PercentFromStored(stored);
        break;
    case Kind::Flag:
        // The Blood rule takes the stored 1 test as well; ReadKey adds its language condition
        // afterwards.
        settings.*key.mFlag = key.mRule == Rule::FlagNonZero ? stored != 0 : stored == 1;
        break;
    case Kind::Text: break;
    }
}

// A missing key takes the default and (most) are written back.
void TakeDefault(const Key& key, VHGameSettings& settings)
{
    // The default is copied as it stands, without the limits that ReadInteger puts on stored
    // values, so the defaults themselves have to lie within them.
    const VHGameSettings& defaults = VHGamePreferences::sDefaultSettings;
    switch (key.mKind) {
    case Kind::Text: settings.*key.mText = defaults.*key.mText; break;
    case Kind::Integer: settings.*key.mInteger = defaults.*key.mInteger; break;
    case Kind::Percent: settings.*key.mPercent = defaults.*key.mPercent; break;
    case Kind::Flag: settings.*key.mFlag = defaults.*key.mFlag; break;
    }
    // The key stays absent, so the next start takes the default again instead of a value fixed by
    // this one.
    if (key.mRule == Rule::NoWriteBack)
        return;
    // The settings keep the default itself while the store gets only 0 or 1: a default of 2 stays
    // 2 for this run and is written as 1.
    if (key.mRule == Rule::WriteBackAsFlag)
        UConfig::SetValue(key.mSection, key.mName, settings.*key.mInteger != 0 ? 1L : 0L);
    else
        WriteKey(key, settings);
}

void ReadKey(const Key& key, VHGameSettings& settings)
{
    if (key.mKind == Kind::Text) {
        UWideString text;
        // The text is read into a local and copied on success only, so a missing PresentOnly key
        // leaves the setting as it was.
        if (UConfig::GetValue(key.mSection, key.mName, text) == keseOK)
            settings.*key.mText = text;
        else if (key.mRule != Rule::PresentOnly)
            TakeDefault(key, settings);
        return;
    }
    long stored = 0;
    if (UConfig::GetValue(key.mSection, key.mName, stored) == keseOK)
        ReadInteger(key, stored, settings);
    else
        TakeDefault(key, settings);
    // Follows both branches, so that it overrides a stored 1 and a default alike. The store is not
    // touched here, but the next Save writes the flag as 0.
    if (key.mRule == Rule::Blood && !VHGamePreferences::IsNotKorean())
        settings.*key.mFlag = false;
    // Unlike the pointers into the settings, gMouseScale is a copy: code that changes mCursorScale
    // later has to set it too.
    if (key.mRule == Rule::CursorScale)
        gMouseScale = settings.*key.mInteger;
}

UWideString UpperCased(const UString& text)
{
    // A std::string must not be built from a null pointer, so a null text is read as an empty one.
    std::string upper(text.GetText() != nullptr ? text.GetText() : "");
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char above 127 can be. The change is made byte by byte.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return UWideString(upper.c_str());
}

// The keys of the last game options; all integers, flags true only for a stored 1.
struct OptionKey
{
    const char* mName;
    // At most one of the three pointers is set. A row with none, Map Type, holds text and is
    // handled apart when loading and saving; OptionStored and OptionTake must not get it, since
    // they would apply a null mFlag.
    uint64_t VHGameOptions::*mUnsigned;
    int64_t VHGameOptions::*mSigned;
    bool VHGameOptions::*mFlag;
};

using O = VHGameOptions;

const OptionKey kOptionKeys[] = {
    {"Map Size", &O::mMapSize, nullptr, nullptr},
    {"Map Type", nullptr, nullptr, nullptr},
    {"Starting Resources", &O::mStartingResources, nullptr, nullptr},
    {"Starting Epoch", nullptr, &O::mStartingEpoch, nullptr},
    {"Ending Epoch", nullptr, &O::mEndingEpoch, nullptr},
    {"Game Unit Limit", &O::mUnitLimit, nullptr, nullptr},
    {"Wonders For Victory", &O::mWondersForVictory, nullptr, nullptr},
    {"Game Variant", &O::mGameVariant, nullptr, nullptr},
    {"Difficulty Level", &O::mDifficultyLevel, nullptr, nullptr},
    {"Game Speed", &O::mGameSpeed, nullptr, nullptr},
    {"Record Game", nullptr, nullptr, &O::mRecordGame},
    {"Reveal Map", nullptr, nullptr, &O::mRevealMap},
    {"Allow Custom Civs", nullptr, nullptr, &O::mAllowCustomCivs},
    {"Lock Teams", nullptr, nullptr, &O::mLockTeams},
    {"Lock Speed", nullptr, nullptr, &O::mLockSpeed},
    {"Cheat Codes", nullptr, nullptr, &O::mCheatCodes},
};

constexpr const char* kMapTypeKey = "Map Type";
constexpr const char* kMapTypeWrittenBack = "Continental";
constexpr const char* kVictoryAllowedKey = "Victory Allowed";

// The default of a game option whose key is missing.
long OptionDefault(const OptionKey& key)
{
    // Defaults are found by the key's name, so a key renamed in kOptionKeys but not here silently
    // falls through to 0.
    const std::string name = key.mName;
    if (name == "Map Size" || name == "Game Speed" || name == "Difficulty Level")
        return 1;
    // The last epoch's index: with 15 choices, counted from 0, this is 14.
    if (name == "Ending Epoch")
        return gEpochChoiceCount - 1;
    if (name == "Game Unit Limit")
        return 500;
    if (name == "Wonders For Victory")
        return 3;
    if (name == "Game Variant")
        return 2;
    if (name == "Allow Custom Civs" || name == "Cheat Codes")
        return 1;
    // Covers the starting resources and starting epoch and, as false, the flags for recording,
    // revealing the map and locking teams or speed.
    return 0;
}

long OptionStored(const OptionKey& key, const VHGameOptions& options)
{
    if (key.mUnsigned != nullptr)
        return static_cast<long>(options.*key.mUnsigned);
    if (key.mSigned != nullptr)
        return static_cast<long>(options.*key.mSigned);
    return options.*key.mFlag ? 1 : 0;
}

void OptionTake(const OptionKey& key, long stored, VHGameOptions& options)
{
    // Only the low 32 bits are kept and widened without a sign: a stored -1 becomes 4294967295,
    // not a number with all 64 bits set.
    if (key.mUnsigned != nullptr)
        options.*key.mUnsigned = static_cast<uint64_t>(static_cast<uint32_t>(stored));
    else if (key.mSigned != nullptr)
        options.*key.mSigned = stored;
    else
        options.*key.mFlag = stored == 1;
}

// The graphics engine's own copies of the settings it reads.
void PublishGraphicsSettings(const VHGameSettings& settings)
{
    // Negative values are raised to 0 first, since a cast alone would turn -1 into a huge count.
    // The engine gets copies, so a setting changed after Load does not reach these globals by
    // itself.
    const auto count = [](long value) { return static_cast<unsigned long>(value < 0 ? 0 : value); };
    gTexturePixelDepth = count(settings.mTextureBitDepth);
    gTextureMipLevelsToDrop = count(settings.mTextureMipLevelsToDrop);
    gTerrainMIPLevelsToDrop = count(settings.mTerrainMipLevelsToDrop);
    gScreenIndex = count(settings.mScreenID);
    gTrilinearFilter = settings.mTrilinearFilter;
    // No key is read for this setting, so the value is the one the settings object already held.
    gOrthographicView = settings.mOrthographicView;
}

} // namespace

VHGameSettings VHGamePreferences::sDefaultSettings;
VHGamePreferences gGamePreferences;
long gMouseScale = 0;

// These pointers lead into the one static gGamePreferences, so they stay valid for the whole run.
// Assigning new contents to mSettings or mGameOptions keeps the addresses, and the pointers then
// show the new values.
VHGameOptions* gLobbyGameOptions = &gGamePreferences.mSettings.mGameOptions;
// Leads to the difficulty in the last game options. gDifficultyLevel leads to the separate
// Computer Player Difficulty Level setting, which has its own key and another type.
uint64_t* gDifficultyLevel2 = &gGamePreferences.mSettings.mGameOptions.mDifficultyLevel;
UWideString* gPlayerName = &gGamePreferences.mSettings.mPlayerName;
UWideString* gQorPlayerName = &gGamePreferences.mSettings.mOnlineUserName;
UWideString* gHostedGameName = &gGamePreferences.mSettings.mOnlineGameName;
UWideString* gLoadSavedGameName = &gGamePreferences.mSettings.mLastGameFile;
UWideString* gLoadScenarioName = &gGamePreferences.mSettings.mLastScenarioFile;
float* gSideScrollSpeed = &gGamePreferences.mSettings.mSideScrollSpeed;
float* gMasterVolume = &gGamePreferences.mSettings.mSoundVolume;
float* gZoomLock = &gGamePreferences.mSettings.mZoomLock;
long* gDifficultyLevel = &gGamePreferences.mSettings.mComputerDifficulty;
long* gModelDetail = &gGamePreferences.mSettings.mModelDetail;
long* gEffectDetail = &gGamePreferences.mSettings.mEffectDetail;
long* gNetworkAdapter = &gGamePreferences.mSettings.mNetworkAdapter;
long* gAutoSaveCount = &gGamePreferences.mSettings.mAutoSaveCount;
bool* gInterpolateFrames = &gGamePreferences.mSettings.mAnimationSmoothing;
bool* gDrawClouds = &gGamePreferences.mSettings.mDisplayClouds;
long* gShadowQuality = &gGamePreferences.mSettings.mShadowQuality;
bool* gAmbientEffectsEnabled = &gGamePreferences.mSettings.mBattlefieldAmbients;
bool* gAmbientSoundEnabled = &gGamePreferences.mSettings.mAmbientSounds;
bool* gDrawBlood = &gGamePreferences.mSettings.mShowBlood;
bool* gMusicFollowsBattle = &gGamePreferences.mSettings.mMusicEnabled;
bool* gUnitLighting = &gGamePreferences.mSettings.mUnitLighting;
bool* gTakeJPGScreenshots = &gGamePreferences.mSettings.mJPGScreenshots;
long* gHiddenUnitsMode = &gGamePreferences.mSettings.mHiddenUnitsMode;
bool* gZoomEnabled = &gGamePreferences.mSettings.mZoomEnabled;
bool* gFarRearClipping = &gGamePreferences.mSettings.mFarRearClipping;
bool* gDisplayWeatherEffects = &gGamePreferences.mSettings.mDisplayWeatherEffects;
bool* gAntiAliasing = &gGamePreferences.mSettings.mAntiAliasing;

// Fills in the defaults that are known only at run time: the texts, which come from the text
// table, and the display's size. The other members keep the values they were constructed with.
void VHInitializeDefaultSettings()
{
    VHGameSettings& defaults = VHGamePreferences::sDefaultSettings;
    const UWideString unknown = VHGetText(kUnknownText);
    defaults.mHostGameName = unknown;
    defaults.mPlayerName = unknown;
    defaults.mOnlineUserName = unknown;
    defaults.mOnlineGameName = unknown;
    defaults.mOnlinePassword = UWideString();
    int32_t width = 0;
    int32_t height = 0;
    // All three tests must hold, so a failed call or an empty size leaves the default window size
    // as it was.
    if (PlatWindowGetDisplaySize(nullptr, &width, &height) != 0 && width > 0 && height > 0) {
        defaults.mWindowWidth = width;
        defaults.mWindowHeight = height;
    }
    defaults.mGameBitDepth = 32;
    defaults.mTextureBitDepth = 32;
}

// The settings keys have to be read before PublishGraphicsSettings copies their values; the game
// options come last and decide the result.
ESResult VHGamePreferences::Load()
{
    for (const Key& key : kKeys)
        ReadKey(key, mSettings);
    // The password stays out of the store: one left there by an older version is removed, and the
    // player types the password again.
    UWideString stored;
    if (UConfig::GetValue(kGame, kPasswordKey, stored) == keseOK)
        UConfig::DeleteValue(kGame, kPasswordKey);

    mSettings.mStartupVolume = UpperCased(gStartupVolume);
    mSettings.mStartupDirectory = UpperCased(gStartupDirectory);
    // No key stores the fields set from here to the publishing, so each Load gives them the same
    // values, whatever the last run changed.
    mSettings.mHiddenUnitsMode = 1;
    mSettings.mZoomEnabled = true;
    mSettings.mFarRearClipping = false;
    mSettings.mAntiAliasing = false;
    mSettings.mDisplayWeatherEffects = false;
    mSettings.mBackBufferCount = 1;
    mSettings.mInterfaceWord = 15020;
    mSettings.mInterfaceWord2 = 0;
    for (uint8_t& byte : mSettings.mInterfaceBlock)
        byte = 0;
    mSettings.mInterfaceWord3 = 0;
    for (bool& flag : mSettings.mInterfaceFlags)
        flag = true;
    PublishGraphicsSettings(mSettings);
    return LoadGameOptions();
}

ESResult VHGamePreferences::LoadGameOptions()
{
    VHGameOptions& options = mSettings.mGameOptions;
    for (const OptionKey& key : kOptionKeys) {
        // The row without a member pointer is the map type, read as text; the `continue` keeps it
        // from the integer path below.
        if (key.mUnsigned == nullptr && key.mSigned == nullptr && key.mFlag == nullptr) {
            UWideString mapType;
            if (UConfig::GetValue(kGameOptions, key.mName, mapType) == keseOK) {
                options.mMapType = mapType;
            } else {
                // This run goes on with an empty map type while the store gets Continental, which
                // the next load then reads.
                options.mMapType = UWideString();
                UConfig::SetValue(kGameOptions, key.mName, UWideString(kMapTypeWrittenBack));
            }
            continue;
        }
        long stored = 0;
        if (UConfig::GetValue(kGameOptions, key.mName, stored) != keseOK) {
            // A default takes the same way through OptionTake as a stored number, so the 1 given
            // for Cheat Codes becomes true.
            stored = OptionDefault(key);
            UConfig::SetValue(kGameOptions, key.mName, stored);
        }
        OptionTake(key, stored, options);
    }
    // The stored value is read and dropped: victory is allowed whatever the store holds.
    long ignored = 0;
    UConfig::GetValue(kGameOptions, kVictoryAllowedKey, ignored);
    options.mVictoryAllowed = true;
    // A missing key is no failure, since its default has been taken, so Load returns keseOK too.
    return keseOK;
}

ESResult VHGamePreferences::Save()
{
    // No key stores this flag, so the line changes the running settings, seen through
    // gDisplayWeatherEffects, and not the store.
    mSettings.mDisplayWeatherEffects = false;
    for (const Key& key : kKeys) {
        if (key.mSaved)
            WriteKey(key, mSettings);
    }
    return SaveGameOptions();
}

ESResult VHGamePreferences::SaveGameOptions()
{
    const VHGameOptions& options = mSettings.mGameOptions;
    ESResult result = keseOK;
    for (const OptionKey& key : kOptionKeys) {
        if (key.mUnsigned == nullptr && key.mSigned == nullptr && key.mFlag == nullptr)
            result = UConfig::SetValue(kGameOptions, kMapTypeKey, options.mMapType);
        else
            result = UConfig::SetValue(kGameOptions, key.mName, OptionStored(key, options));
    }
    return result;
}

void VHGamePreferences::SetFullScreen(bool fullScreen)
{
    mSettings.mFullScreen = fullScreen;
    // Writes this one key at once and leaves other changed settings to the next Save. The section
    // and name have to match the row in kKeys, or Load would not find the value again.
    UConfig::SetValue(kGame, "Full Screen", fullScreen ? 1L : 0L);
}

void VHGamePreferences::SetZoomStyle(long style)
{
    mSettings.mZoomStyle = style;
    UConfig::SetValue(kGame, "ZoomStyle", style);
}

void VHGamePreferences::SetLastGameOptions(const VHGameOptions& options)
{
    // Only a random map's options replace the remembered ones; after another type of game the
    // earlier options stay. Save runs in both cases and writes the other settings as well.
    if (options.mGameType == kVHGameRandomMap)
        mSettings.mGameOptions = options;
    Save();
}

// True only when neither the text language nor the system language is Korean. Without a loaded
// resource file the text language counts as 0, and the system language alone decides.
bool VHGamePreferences::IsNotKorean()
{
    const uint16_t text = gResource != nullptr ? gResource->GetLanguage() : 0;
    return text != kKorean && UGetOSLanguage() != kKorean;
}
