// The game settings screen (form 5): three tabs (video, audio, interface) that show a copy of the
// preferences' current settings on their controls, OK that writes every control back into the
// preferences and saves them to the configuration, and the decision whether the display must be
// rebuilt, the game screen resized or the program restarted. Cancel leaves the preferences as
// they were. The display choices (renderers, their screens and video modes) come from the
// interface services.
#pragma once

#include <cstdint>
#include <vector>

#include "GEVideoMode.h"
#include "UWideString.h"
#include "VHUIEventFactories.h"

class VHGameSettings;

constexpr long kVHGameSettingsForm = 5;
// The question asked before the defaults are restored.
constexpr long kVHTextRestoreDefaults = 8534;

// The controls by their index in the form's control table.
namespace VHSettingsControl {
constexpr unsigned long kScreen = 6;
constexpr unsigned long kRenderer = 8;
constexpr unsigned long kModes = 10;
constexpr unsigned long kShowBlood = 13;
constexpr unsigned long kOK = 18;
constexpr unsigned long kMusicVolume = 25;
constexpr unsigned long kReverbOn = 27;
constexpr unsigned long kReverbOff = 28;
constexpr unsigned long kMusicOff = 29;
constexpr unsigned long kSoundVolume = 35;
constexpr unsigned long kSoundShare = 39;
constexpr unsigned long kSideScroll = 49;
constexpr unsigned long kRightHand = 53;
constexpr unsigned long kLeftHand = 54;
constexpr unsigned long kMouseSensitivity = 56;
constexpr unsigned long kGrabScroll = 62;
constexpr unsigned long kAmbientSounds = 66;
constexpr unsigned long kFirstPreset = 67; // 67 to 71: presets 0 to 4
constexpr unsigned long kCustomPreset = 72;
constexpr unsigned long kModelDetail = 75;  // 75, 76, 77: detail 2, 1, 0
constexpr unsigned long kEffectDetail = 79; // 79, 80, 81: detail 2, 1, 0
constexpr unsigned long kTrilinear = 82;
constexpr unsigned long kUnitLighting = 83;
constexpr unsigned long kFullMips = 84;
constexpr unsigned long kVSync = 85;
constexpr unsigned long kShadows = 86;
constexpr unsigned long kClouds = 87;
constexpr unsigned long kEnvironment = 88;
constexpr unsigned long kAutoSaveMinutes = 91;
constexpr unsigned long kAutoSaveMinutesLabel = 92;
constexpr unsigned long kAutoSaveCount = 94;
constexpr unsigned long kAutoSaveCountLabel = 95;
constexpr unsigned long kAntiAliasing = 105;
constexpr unsigned long kInGameNote = 106;
constexpr unsigned long kNetworkAdapter = 109;
} // namespace VHSettingsControl

// One renderer of the display list: its name and its screens, each with its name and modes.
struct VHSettingsScreen
{
    UWideString mName;
    std::vector<GEVideoMode> mModes;
};
struct VHSettingsRenderer
{
    UWideString mName;
    std::vector<VHSettingsScreen> mScreens;
};

// The 32-bit modes of a renderer's screen, those of the desktop's shape first; modes of one shape
// by width, height, bit depth and refresh rate, larger first; the others by aspect ratio, wider
// first on a desktop at least as wide as high. Empty for a renderer or screen not listed.
std::vector<GEVideoMode> VHFillModes(const std::vector<VHSettingsRenderer>& renderers,
                                     unsigned long renderer, unsigned long screen,
                                     unsigned long desktopWidth, unsigned long desktopHeight);
// A mode's line: "1280 x 800 (16:10)", the ratio reduced (8:5 is shown as 16:10).
UWideString VHModeLine(const GEVideoMode& mode);

// The quality presets 0 to 4 and custom (5) of the graphics boxes and detail radios.
long VHGetGraphicsQuality(const UIForm& form);
// Its own body, which the function reaches through its overridable slot.
long VHGetGraphicsQualityBody(const UIForm& form);
void VHSetGraphicsQuality(UIForm& form, long preset);
// Its own body, which the function reaches through its overridable slot.
void VHSetGraphicsQualityBody(UIForm& form, long preset);

// Each tab's controls from the settings.
void VHShowVideo(UIForm& form, const VHGameSettings& settings);
void VHShowGraphics(UIForm& form, const VHGameSettings& settings);
// Its own body, which the function reaches through its overridable slot.
void VHShowGraphicsBody(UIForm& form, const VHGameSettings& settings);
void VHShowAudio(UIForm& form, const VHGameSettings& settings);
void VHShowInterface(UIForm& form, const VHGameSettings& settings);

// The scale rows' sliders: a Menu UI, HUD UI or cursor scale (percent, 0 = fit) as a slider
// position 9 to 40 and back; "Max Zoom" (0 = classic) as a position 0 to 23 and back.
long VHScaleSliderPosition(long setting);
long VHScaleOfSliderPosition(long position);
long VHZoomSliderPosition(long maxZoom);
long VHMaxZoomOfSliderPosition(long position);

// Every control into the preferences' settings, then the preferences saved: the save's result.
// The chosen mode's index comes back in `modeIndex` (-1 when the renderer and screen offer no
// 32-bit mode, and the window size and depth stay as they were).
ESResult VHApplySettings(UIForm& form, long& modeIndex);
// Its own body, which the function reaches through its overridable slot.
ESResult VHApplySettingsBody(UIForm& form, long& modeIndex);

// What OK leads to, from the display before and after the settings were applied.
struct VHDisplayState
{
    unsigned long mRenderer = 0;
    unsigned long mScreen = 0;
    unsigned long mWidth = 0;
    unsigned long mHeight = 0;
    unsigned long mBitDepth = 0;
    bool mFullScreen = false;
    bool mAntiAliasing = false;
    long mMenuScale = 0; // percent
    long mHUDScale = 0;
};
struct VHSettingsOutcome
{
    bool mRebuildDisplay = false; // in a game: the display-changed message
    bool mResize = false;         // outside a game: the game screen resized (message 1248)
    bool mRestart = false;        // outside a game: the program starts again
};
// In a game the display is rebuilt when the renderer or screen changed, a full screen's mode
// changed, anti-aliasing changed or an interface scale changed. Outside a game a new window size
// or interface scale resizes the game screen, and another screen than the active adapter (or a
// mod that asks for it) restarts the program.
VHSettingsOutcome VHDecideSettingsOutcome(bool inGame, const VHDisplayState& before,
                                          const VHDisplayState& after, unsigned long activeAdapter,
                                          bool modRestart);
// The outcome of the last OK (for the program's tests).
VHSettingsOutcome VHLastSettingsOutcome();

// The open events: the controls shown from the current settings, the video tab first and the OK
// event attached; in a game the renderer, screen and mode controls hidden.
class VHUIEGSEOpen : public VHUINamedEvent
{
public:
    explicit VHUIEGSEOpen(bool inGame) : mInGame(inGame) {}
    const char* GetClassName() const override
    {
        return mInGame ? "VHUIEGSEInGameOpen" : "VHUIEGSEOutOfGameOpen";
    }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    bool mInGame;
};

// OK: the settings applied and saved, the outcome decided, the form popped.
class VHUIEGSEOk : public VHUINamedEvent
{
public:
    explicit VHUIEGSEOk(bool inGame) : mInGame(inGame) {}
    const char* GetClassName() const override
    {
        return mInGame ? "VHUIEGSEInGameOk" : "VHUIEGSEOutOfGameOk";
    }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    bool mInGame;
};

// Cancel: nothing stored, the form popped.
class VHUIEGSECancel : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEGSECancel"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// A tab: its group enabled, the other two disabled (group 1 video, 2 audio, 3 interface).
class VHUIEGSETab : public VHUINamedEvent
{
public:
    explicit VHUIEGSETab(unsigned long group) : mGroup(group) {}
    const char* GetClassName() const override;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    unsigned long mGroup;
};

// A preset radio (67 to 71) chosen: its boxes and radios set.
class VHUIEGSEGraphicsQuality : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEGSEGraphicsQuality"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// One graphics control changed: the preset radio that matches, else the custom one.
class VHUIEGSEAdvancedGraphicsSettingsChanged : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEGSEAdvancedGraphicsSettingsChanged"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Restore defaults: asks, then shows the default settings (stored only by OK).
class VHUIEGSERestoreDefault : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEGSERestoreDefault"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The game settings screen's events by id, null for an id it has none for.
UIEvent* VHCreateGameSettingsScreenEvent(unsigned long id);
// Opens form 5 from the main screen or from a game (the in-game options menu's entry).
void VHShowGameSettings(bool inGame);

// The main screen's Game Settings button (event 32): form 5 opened outside a game.
class VHUIEMSEGameSettings : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMSEGameSettings"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
