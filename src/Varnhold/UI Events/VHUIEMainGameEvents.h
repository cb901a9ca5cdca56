// The main game form's hot-key events: leaving a pointer mode, the flare mode, shift mode, deleting
// units, game speed, pause, the camera's zoom style, the hidden-units display, unit behaviour and
// the quick save and load, and the switches to the chat entry, the diplomacy screen and the
// previous messages. Whatever changes the game leaves as a game message through the
// communications object or as a posted user action.
#pragma once

#include <cstdint>

#include "TMTime.h"
#include "UString.h"
#include "VHUIEventFactories.h"

class VHUIFMainGame;

// Texts of the zoom styles and the hidden-units modes, and of the quick save and load refusals.
constexpr long kVHTextNormalZoom = 8615;
constexpr long kVHTextEpicZoom = 8616;
constexpr long kVHTextIsometricZoom = 8617;
constexpr long kVHTextNormalHiddenUnits = 8618;
constexpr long kVHTextBuildingsTransparent = 8619;
constexpr long kVHTextBuildingsOpaque = 8620;
constexpr long kVHTextQuickLoadSinglePlayer = 30664;
constexpr long kVHTextQuickSaveHostOnly = 30665;
constexpr long kVHTextFileNotFound = 10019;
// The main game form's cancel-mode button.
constexpr unsigned long kVHCancelModeControl = 244;

// A main-game event of one class and one value, as the hot-key table binds it.
class VHUIEMainGameEvent : public VHUINamedEvent
{
public:
    VHUIEMainGameEvent(const char* className, long value) : mClassName(className), mValue(value) {}
    const char* GetClassName() const override { return mClassName; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    const char* mClassName;
    long mValue;
};

// The load button of the main game form: its unit-class tool loads the chosen class's data.
class VHUIELoadUnit : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELoadUnit"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The main game form's statistics tab: the statistics panel becomes the shown one, with its
// entity group in place of the main panel's.
class VHUIEMGDisplayStatistics : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMGDisplayStatistics"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The event of a hot-key table row, or null for a class these events do not cover.
UIEvent* VHCreateMainGameHotKeyEvent(const char* className, long value);

// Back to normal play: the ghosts go, state 0, the plain pointer, the form chooses it again.
void VHCancelPointerMode(VHUIFMainGame& form);
// The game speed after one step (faster or slower) within the world table's range: the step is
// row 44's first value, the range row 43's two values; a step past the range keeps the speed.
float VHNextGameSpeed(float speed, bool faster);
// The next zoom style and its text: 0 to 1, 1 to 2, any other to 0.
long VHNextZoomStyle(long style, long& text);
// The next hidden-units mode and its text: 0 to 1, 1 to 2, any other to 0.
long VHNextHiddenUnitsMode(long mode, long& text);
// "QuickSave yyyy.mm.dd - hhh.mmm.sss" with the saved-game extension, from the local time.
UString VHQuickSaveName(const TMTime& time);
