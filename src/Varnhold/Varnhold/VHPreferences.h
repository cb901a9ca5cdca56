// The player's preferences: display, sound, scrolling and interface settings, the network turn
// rate's tuning values, the online account's names, the last files used and the options of the
// last random-map game. They are read from and written to the user's configuration store (the
// sections "Game", "Graphics" and "Game Options"); a key missing when they are read takes its
// default and is written back. Other code reads single settings through the global pointers below.
// The online password is never kept in the store: the player types it again for every session.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "UWideString.h"
#include "VHGameOptions.h"

class VHGameSettings
{
public:
    VHGameSettings() = default;
    VHGameSettings(const VHGameSettings& other) = default;
    VHGameSettings& operator=(const VHGameSettings& other) = default;

    bool GetFullScreen() const { return mFullScreen; }

    // The options of the last random-map game.
    VHGameOptions mGameOptions;

    UWideString mRasterizerName = "Direct3D";
    float mMouseSensitivity = 0.3125f;
    float mSideScrollSpeed = 2.0f;
    float mGrabScrollSpeed = 0.2f;
    long mGameBitDepth = 16;
    long mNetworkAdapter = 0;
    long mWindowHeight = 600;
    long mWindowWidth = 800;
    long mMenuUIScale = 0;
    long mHUDUIScale = 0;
    long mCursorScale = 0;
    long mMaxZoom = 50;
    long mSkipIntroMovies = 0;
    long mGrabScrollHoldsGround = 0;
    long mScreenID = 0;
    long mTextureBitDepth = 16;
    bool mWaitForVSync = true;
    bool mFullScreen = true;
    UWideString mPlayerName;
    // Held for the session only; never read from or written to the store.
    UWideString mOnlinePassword;
    UWideString mHostGameName;
    UWideString mOnlineUserName;
    UWideString mOnlineGameName;
    UWideString mLastQuickSave;
    UWideString mLastAutoSave;
    UWideString mLoadGameName;
    float mMusicVolume = 0.65f;
    float mSoundVolume = 1.0f;
    bool mReverbEnabled = true;
    long mAutoSaveMilliseconds = 600000;
    long mAutoSaveCount = 10;
    long mMaxTurnsPerSecond = 125;
    long mMinTurnsPerSecond = 15;
    long mTurnRateTuningThreshold = 30;
    long mMaxTurnSendInterval = 2250;
    long mTurnSendIntervalStepDown = 10;
    long mTurnSendIntervalStepUp = 125;
    bool mAnimalHerds = true;
    bool mAmbientSounds = true;
    bool mAreaEffectOverlays = true;
    bool mCandidateWindow = false;
    UWideString mLastGameFile;
    UWideString mLastScenarioFile;
    bool mShowBlood = true;
    bool mRightHandMouse = true;
    bool mMusicEnabled = true;
    float mMaxSoundsShare = 1.0f;
    long mZoomStyle = 0;
    long mStartingKeyboardLayout = 0;
    float mUnitScaleFactor = 1.0f;
    bool mUnitLighting = true;
    long mModelDetail = 2;
    long mTextureMipLevelsToDrop = 0;
    float mZoomLock = 1.0f;
    long mEffectDetail = 2;
    bool mTrilinearFilter = true;
    long mButtonMipLevelsToDrop = 0;
    long mTerrainMipLevelsToDrop = 0;
    bool mAnimationSmoothing = true;
    long mShadowQuality = 2;
    bool mDisplayClouds = true;
    bool mBattlefieldAmbients = true;
    long mComputerDifficulty = 1;
    bool mDebugOOSHandling = true;
    bool mJPGScreenshots = false;
    bool mEndGameScreenshots = false;
    bool mShowAutoWaypoints = false;
    long mLastPostGameStatsPage = 1;

    // Settings without a key.
    UWideString mStartupVolume;
    UWideString mStartupDirectory;
    long mBackBufferCount = 1;
    long mHiddenUnitsMode = 1;
    bool mZoomEnabled = true;
    bool mFarRearClipping = false;
    bool mOrthographicView = false;
    bool mDisplayWeatherEffects = false;
    bool mAntiAliasing = false;
    long mInterfaceWord = 15020;
    long mInterfaceWord2 = 0;
    uint8_t mInterfaceBlock[48] = {};
    long mInterfaceWord3 = 0;
    bool mInterfaceFlags[6] = {true, true, true, true, true, true};
};

class VHGamePreferences
{
public:
    VHGamePreferences() = default;

    // Reads every key (a missing one takes its default and is written back), then the game
    // options. Always 0.
    ESResult Load();
    ESResult LoadGameOptions();
    // Writes the saved keys, then the game options: the game options' last write's result.
    ESResult Save();
    ESResult SaveGameOptions();

    // Set the setting and write its key at once.
    void SetFullScreen(bool fullScreen);
    void SetZoomStyle(long style);
    // A random-map game's options become the last ones; the preferences are saved in any case.
    void SetLastGameOptions(const VHGameOptions& options);
    // False when the text language or the system's language is Korean.
    static bool IsNotKorean();

    VHGameSettings mSettings;

    static VHGameSettings sDefaultSettings;
};

// The defaults that depend on the machine and the language: the four names, the window size of the
// display and both bit depths.
void VHInitializeDefaultSettings();

extern VHGamePreferences gGamePreferences;

// Pointers into gGamePreferences's settings. The graphics engine keeps its own values of the
// texture detail, screen, filter and view settings (gTexturePixelDepth, gTextureMipLevelsToDrop,
// gTerrainMIPLevelsToDrop, gScreenIndex, gTrilinearFilter, gOrthographicView): reading the
// preferences sets them.
extern VHGameOptions* gLobbyGameOptions;
extern uint64_t* gDifficultyLevel2;
extern UWideString* gPlayerName;
extern UWideString* gQorPlayerName;
extern UWideString* gHostedGameName;
extern UWideString* gLoadSavedGameName;
extern UWideString* gLoadScenarioName;
extern float* gSideScrollSpeed;
extern float* gMasterVolume;
extern float* gZoomLock;
extern long* gDifficultyLevel;
extern long* gModelDetail;
extern long* gEffectDetail;
extern long* gNetworkAdapter;
extern long* gAutoSaveCount;
extern bool* gInterpolateFrames;
extern bool* gDrawClouds;
extern long* gShadowQuality;
extern bool* gAmbientEffectsEnabled;
extern bool* gAmbientSoundEnabled;
extern bool* gDrawBlood;
extern bool* gMusicFollowsBattle;
extern bool* gUnitLighting;
extern bool* gTakeJPGScreenshots;
extern long* gHiddenUnitsMode;
extern bool* gZoomEnabled;
extern bool* gFarRearClipping;
extern bool* gDisplayWeatherEffects;
extern bool* gAntiAliasing;
// The cursor scale, copied when the preferences are read.
extern long gMouseScale;
