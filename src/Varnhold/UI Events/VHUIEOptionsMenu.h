// The in-game options menu (form 28): the Options button of the main game switches to it, its
// open event pauses a single-player game, decides which of its eleven buttons the situation
// allows (host, multiplayer, the scenario editor's test play, whether the local player can still
// resign) and attaches their events. The buttons return to the game, resign, pause, restart,
// show the previous messages, load and save games, load a scenario, show the briefing and the
// settings, and leave the game (or return to the editor). The menu changes the game only through
// game messages, user actions, thread messages and the server's pause.
#pragma once

#include <array>

#include "UString.h"
#include "VHUIEGameSettings.h"
#include "VHUIESaveLoad.h"
#include "VHUIEventFactories.h"

class UIForm;

constexpr long kVHOptionsForm = 28;
constexpr long kVHPreviousMessagesForm = 29;
constexpr long kVHScenarioIntroForm = 19;
constexpr unsigned long kVHOptionsButtonCount = 11;
// The Options button of the main game form.
constexpr unsigned long kVHOptionsButtonControl = 3;

constexpr long kVHTextUnpauseGame = 30666;
constexpr long kVHTextReturnToEditor = 31257;
constexpr long kVHTextReturnToEditorHelp = 10046;
constexpr long kVHTextExitGameHelp = 8549;
constexpr long kVHTextAskResign = 10044;
constexpr long kVHTextAskRestart = 10045;
constexpr long kVHTextAskExit = 10043;
constexpr long kVHTextAskReturnToEditor = 10046;
constexpr long kVHTextCannotExitWhileMigrating = 32807;

// What the menu reads when it opens.
struct VHOptionsMenuSituation
{
    bool mHost = false;
    bool mGameRunning = false;
    bool mMultiplayer = false;
    bool mUserPaused = false;
    bool mEditor = false;
    bool mLocalPlayerOut = false;
    bool mScenarioGame = false;
};

enum class VHOptionsButton
{
    kReturnToGame,
    kResign,
    kPauseGame,
    kRestartGame,
    kPreviousMessages,
    kLoadSavedGame,
    kLoadScenario,
    kSaveGame,
    kGameBriefing,
    kGameSettings,
    kExitGame,
    kReturnToEditor,
};

// The buttons as the situation shows them: each control's event and whether it is shown, the
// Pause button's text (0: the table's own) and the help text of the last button.
struct VHOptionsMenuLayout
{
    std::array<VHOptionsButton, kVHOptionsButtonCount> mEvents{};
    std::array<bool, kVHOptionsButtonCount> mShown{};
    long mPauseText = 0;
    long mLastText = 0;
    long mLastHelpText = 0;
};

VHOptionsMenuLayout VHChooseOptionsMenuLayout(const VHOptionsMenuSituation& situation);
// The situation of the running program: the communications object, the world's user-pause flag,
// the form manager's editor flag, the local player and the world's scenario-game flag.
VHOptionsMenuSituation VHReadOptionsMenuSituation();
// The class name of a button's event.
const char* VHOptionsButtonClassName(VHOptionsButton button);

// The answers of the menu's questions, run when the player says yes.
void VHOptionsMenuResign(UIForm* form);
void VHOptionsMenuRestart(UIForm* form);
void VHOptionsMenuExit(UIForm* form);
void VHOptionsMenuReturnToEditor(UIForm* form);

// The file screens that the Load and Save buttons open over the menu (extension, folder): the
// save and load screens unless a hook replaces them.
using VHFileScreenHook = void (*)(UIForm* over, const UString& extension, const UString& folder);
inline VHFileScreenHook gVHShowLoadScreen = nullptr;
inline VHFileScreenHook gVHShowSaveScreen = nullptr;
// The game settings screen's open event for a running game; the settings screen's own unless a
// maker replaces it.
inline UIEvent* (*gVHMakeInGameSettingsOpen)() = nullptr;

// The main game form that the scenario list's Cancel returns to after Load Scenario.
inline UIForm* gVHSavedMainGameForm = nullptr;

// Leaves the running game: the host removes itself (the game ends for everyone and the summary
// follows), a client tells its host it leaves, or removes itself at once when the host is gone.
void VHExitGame();

class VHUIEMGDisplayOptions : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMGDisplayOptions"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The main game's scenario intro button: the briefing of the running game.
class VHUIEMGDisplayScenarioIntro : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMGDisplayScenarioIntro"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIEMGOEOpenOptionsScreen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMGOEOpenOptionsScreen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIEMGOECloseOptions : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMGOECloseOptions"; }
    ESResult ProcessEvent(UIForm*, UIEntity*) override { return keseOK; }
};

// One button's event.
class VHUIEMGOEButton : public VHUINamedEvent
{
public:
    explicit VHUIEMGOEButton(VHOptionsButton button) : mButton(button) {}
    const char* GetClassName() const override { return VHOptionsButtonClassName(mButton); }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    VHOptionsButton mButton;
    // Load Scenario acts on its second run, after re-posting itself once.
    bool mReposted = false;
};
