/*
 * Turns the main game's hot keys into events and carries them out. VHCreateMainGameHotKeyEvent
 * maps a class name and a value to an event; the names in kBindings share one class,
 * VHUIEMainGameEvent, which looks its name up again when it fires and switches on the kind. Some
 * kinds act at once on the form, camera or preferences, others send a message as local input, and
 * pausing, saving and loading go to the user interface or the simulation. The small VHNext
 * functions and VHQuickSaveName only compute values, and their callers apply them.
 */
#include "VHUIEMainGameEvents.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "FSFileSpec.h"
#include "NESynchronousCommunications.h"
#include "UIControl.h"
#include "UIEntityGroup.h"
#include "UResourceFile.h"
#include "VHALocalInput.h"
#include "VHAUserPauseGame.h"
#include "VHCameraControl.h"
#include "VHDTRecords.h"
#include "VHGameOptions.h"
#include "VHMGameControlMessages.h"
#include "VHMUnitControlOrders.h"
#include "VHMapView.h"
#include "VHPSaveGameHeader.h"
#include "VHPreferences.h"
#include "VHSaveLoad.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHUIEChatEntry.h"
#include "VHUIEChatLog.h"
#include "VHUIEDiplomacy.h"
#include "VHUIEHotKeySelection.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIEScroll.h"
#include "VHUIFMainGame.h"
#include "VHUIFMainGameModes.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"

namespace {

constexpr unsigned long kSpeedStepRow = 44;
constexpr unsigned long kSpeedRangeRow = 43;
constexpr long kFlareState = 18;

void ChatText(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    VHUIServices().AddChatLogEntry(text);
}

void ShowCancelButton(VHUIFMainGame& form, bool shown)
{
    // A form without this button is accepted and nothing happens.
    if (UIControl* const button = form.GetControl(kVHCancelModeControl))
        button->SetDisplayMode(shown ? 1 : 0);
}

// False for both questions while there are no communications or their tick is still 0. "Not a
// client" therefore does not imply "server", and callers have to ask for the role they need.
bool RunningOn(bool server)
{
    if (gCommunications == nullptr || gCommunications->GetCurrentCommunicationsTick() == 0)
        return false;
    return server ? gCommunications->IsServer() : gCommunications->IsClient();
}

// Orders that concern the game go out as local input; this code does not change the units or the
// speed itself.
void Send(VHMessage* message)
{
    VHSendLocalInput(VHLocalInput(message));
}

uint32_t GameTime()
{
    return static_cast<uint32_t>(VHSimulation().GetGameTime());
}

enum class Kind
{
    CancelUpdateState,
    CancelUIMode,
    FlareMode,
    EnterShiftMode,
    ExitShiftMode,
    KillUnits,
    ChangeGameSpeed,
    TogglePerspective,
    ToggleShowHiddenUnits,
    PauseGame,
    InGameLoadAndSave,
    UnitBehavior,
    DisplayChat,
    DisplayDiplomacy,
    ShowPreviousMessages,
    ToggleGameClock,
};

// One row ties an event's class name to its kind. A new event needs a Kind, a row in kBindings and
// a case in VHUIEMainGameEvent::ProcessEvent.
struct Binding
{
    const char* mName;
    Kind mKind;
};

const Binding kBindings[] = {
    {"VHUIEMGCancelUpdateState", Kind::CancelUpdateState},
    {"VHUIEMGCancelUIMode", Kind::CancelUIMode},
    {"VHUIEMGFlareMode", Kind::FlareMode},
    {"VHUIEMGEnterShiftMode", Kind::EnterShiftMode},
    {"VHUIEMGExitShiftMode", Kind::ExitShiftMode},
    {"VHUIEMGKillUnits", Kind::KillUnits},
    {"VHUIEMGChangeGameSpeed", Kind::ChangeGameSpeed},
    {"VHUIEMGTogglePerspective", Kind::TogglePerspective},
    {"VHUIEMGToggleShowHiddenUnits", Kind::ToggleShowHiddenUnits},
    {"VHUIEMGPauseGame", Kind::PauseGame},
    {"VHUIEMGInGameLoadAndSave", Kind::InGameLoadAndSave},
    {"VHUIEMGUnitBehavior", Kind::UnitBehavior},
    {"VHUIEMGDisplayChat", Kind::DisplayChat},
    {"VHUIEMGDisplayDiplomacy", Kind::DisplayDiplomacy},
    {"VHUIEMGShowPreviousMessages", Kind::ShowPreviousMessages},
    {"VHUIEMGToggleGameClock", Kind::ToggleGameClock},
};

const Binding* Find(const char* name)
{
    // The comparison is exact, including case, and the name must not be null.
    for (const Binding& binding : kBindings)
        if (std::strcmp(binding.mName, name) == 0)
            return &binding;
    return nullptr;
}

// Switches to the side screen of the form id (nothing when the tables lack it); the chat entry
// and the diplomacy screen only while there is a local player to speak or pay for.
void SwitchToSideScreen(long id, bool needsLocalPlayer)
{
    if (needsLocalPlayer && VHLocalPlayer() == nullptr)
        return;
    UIForm* const screen = gUIManager != nullptr ? gUIManager->GetFormByID(id) : nullptr;
    if (screen != nullptr && gUserInterface != nullptr)
        gUserInterface->SwitchToForm(screen);
}

void LoadAndSave(long value)
{
    // A client is told that only the host may do this. The second test then returns silently when
    // the game is not running, and also guarantees that gCommunications is not null further down.
    if (RunningOn(false)) {
        ChatText(kVHTextQuickSaveHostOnly);
        return;
    }
    if (!RunningOn(true))
        return;
    // Value 0 saves, 1 loads the last quick save, and any other value loads the last autosave.
    if (value == 0) {
        TMTime now{};
        TMGetTimeOfDay(now);
        const UWideString name(VHQuickSaveName(now));
        // The name is kept in the preferences before the save is requested, so a later load with
        // value 1 knows which file to open. It already includes the extension, which is why
        // loading adds none.
        gGamePreferences.mSettings.mLastQuickSave = name;
        gGamePreferences.Save();
        VHSimulation().RequestSaveGame(name);
        return;
    }
    if (gCommunications->mMultiplayer != 0) {
        ChatText(kVHTextQuickLoadSinglePlayer);
        return;
    }
    // The last quick save, or with 2 the last autosave, from the saved games' folder.
    const UWideString& name = value == 1 ? gGamePreferences.mSettings.mLastQuickSave
                                         : gGamePreferences.mSettings.mLastAutoSave;
    FSFileSpec* opened = nullptr;
    // An empty name means that nothing has been recorded yet; it is tested first so that no file
    // is opened for it.
    if (name.IsEmpty() ||
        VHOpenSaveGameFile(UString(name), UString(gSavedGamesFolder), opened) != keseOK ||
        opened == nullptr) {
        // The call may have failed and still have set a file; deleting a null pointer does
        // nothing.
        delete opened;
        UWideString text;
        UResourceFile().GetString(kVHTextFileNotFound, text);
        // With its OK shown: the box is the top form and takes the game's input until the
        // player answers it, which a box without a button would never let happen.
        if (gUIManager != nullptr)
            gUIManager->DisplayMessage(text, 1, gUIManager->GetTopForm(), nullptr, true);
        return;
    }
    // The file is released when this function returns, so PostLoadSavedGame must be done with the
    // reference by then.
    const std::unique_ptr<FSFileSpec> file(opened);
    if (gUserInterface != nullptr)
        gUserInterface->PostLoadSavedGame(*file);
}

} // namespace

UIEvent* VHCreateMainGameHotKeyEvent(const char* className, long value)
{
    // Names with a class of their own are tried first, then the selection keys, then the table. A
    // name that none of them knows gives null, which the caller has to expect.
    if (std::strcmp(className, "VHUIEKeyboardScroll") == 0)
        return new VHUIEKeyboardScroll(value);
    if (std::strcmp(className, "VHUIEHotKeyZoom") == 0)
        return new VHUIEHotKeyZoom(value);
    // F10: the in-game options menu, as its button opens it.
    if (std::strcmp(className, "VHUIEMGDisplayOptions") == 0)
        return new VHUIEMGDisplayOptions();
    if (UIEvent* const selection = VHCreateSelectionHotKeyEvent(className, value))
        return selection;
    const Binding* const binding = Find(className);
    // The event gets the table's string, which lives as long as the program, instead of the
    // caller's className.
    return binding != nullptr ? new VHUIEMainGameEvent(binding->mName, value) : nullptr;
}

void VHCancelPointerMode(VHUIFMainGame& form)
{
    // Changing the state clears the placement ghosts.
    form.SetUIState(0);
    VHMapViewServices().SetPointerKind(kVHPointerNormal);
    form.SetCursorKindHeld(false);
}

float VHNextGameSpeed(const float speed, const bool faster)
{
    const VHDTRecords::VHWorldTableEntry* const step = gWorldTable.GetEntry(kSpeedStepRow);
    const VHDTRecords::VHWorldTableEntry* const range = gWorldTable.GetEntry(kSpeedRangeRow);
    if (step == nullptr || range == nullptr)
        return speed;
    // A step that would leave the range is dropped, not cut to the limit. With a step of 0.25 and
    // an upper bound of 2.0, for example, 1.75 becomes 2.0 but 1.9 stays 1.9. A missing table row
    // also leaves the speed unchanged.
    const float delta = step->mFloatValue;
    if (faster)
        return speed + delta <= range->mFloatValue2 ? speed + delta : speed;
    return speed - delta >= range->mFloatValue ? speed - delta : speed;
}

long VHNextZoomStyle(const long style, long& text)
{
    // The text names the style being switched to, not the current one: style 0 gives 1 and the
    // epic zoom text. Style 2 and any unexpected value go back to 0, so the cycle recovers from a
    // bad setting.
    switch (style) {
    case 0: text = kVHTextEpicZoom; return 1;
    case 1: text = kVHTextIsometricZoom; return 2;
    default: text = kVHTextNormalZoom; return 0;
    }
}

long VHNextHiddenUnitsMode(const long mode, long& text)
{
    // Same scheme as the zoom styles: 0, 1, 2 and back to 0, with the text of the new mode.
    switch (mode) {
    case 0: text = kVHTextNormalHiddenUnits; return 1;
    case 1: text = kVHTextBuildingsTransparent; return 2;
    default: text = kVHTextBuildingsOpaque; return 0;
    }
}

UString VHQuickSaveName(const TMTime& time)
{
    char name[128];
    // mMonth counts from 0, hence the added 1. Year 2001, month 0, day 5 at 14:03:09 gives
    // "QuickSave 2001.01.05 - 14h.03m.09s" and the extension. Two saves within the same second get
    // the same name. The casts make the arguments match %ld whatever the fields' types.
    std::snprintf(name, sizeof(name), "%s %4ld.%02ld.%02ld - %02ldh.%02ldm.%02lds%s", "QuickSave",
                  static_cast<long>(time.mYear), static_cast<long>(time.mMonth + 1),
                  static_cast<long>(time.mDay), static_cast<long>(time.mHour),
                  static_cast<long>(time.mMinute), static_cast<long>(time.mSecond),
                  gSavedGameExtension);
    return UString(name);
}

ESResult VHUIELoadUnit::ProcessEvent(UIForm* form, UIEntity*)
{
    // The cast gives null for any other form, and the event then does nothing.
    auto* const game = dynamic_cast<VHUIFMainGame*>(form);
    if (game != nullptr && game->GetUnitHack() != nullptr)
        game->GetUnitHack()->LoadUnitData();
    return keseOK;
}

ESResult VHUIEMGDisplayStatistics::ProcessEvent(UIForm* form, UIEntity*)
{
    auto* const game = dynamic_cast<VHUIFMainGame*>(form);
    if (game == nullptr)
        return keseOK;
    constexpr unsigned long kMainPanelEntities = 1;
    constexpr unsigned long kStatisticsEntities = 2;
    constexpr long kStatisticsPanel = 1;
    // The main group is switched off before the statistics group comes on. A missing group is
    // skipped, and the panel is selected all the same.
    if (UIEntityGroup* const main = game->GetEntityGroup(kMainPanelEntities))
        main->Disable();
    if (UIEntityGroup* const statistics = game->GetEntityGroup(kStatisticsEntities))
        statistics->Enable();
    game->SelectPanelGroup(kStatisticsPanel);
    return keseOK;
}

ESResult VHUIEMainGameEvent::ProcessEvent(UIForm* form, UIEntity*)
{
    const Binding* const binding = Find(mClassName);
    if (binding == nullptr)
        return keseOK;
    // This may be null, since the event can fire on another form. The cases that use the form test
    // it; the others work without it.
    VHUIFMainGame* const game = dynamic_cast<VHUIFMainGame*>(form);
    switch (binding->mKind) {
    case Kind::CancelUpdateState:
        // Does nothing in state 0 and leaves the Cancel button alone, unlike the next case, which
        // resets in any state and hides the button.
        if (game != nullptr && game->GetUIState() != 0)
            VHCancelPointerMode(*game);
        break;
    case Kind::CancelUIMode:
        if (game != nullptr) {
            // The gate tool's ghosts are cleared before the reset, because VHCancelPointerMode
            // sets the state to 0 and this test would no longer match.
            if (game->GetUIState() == 11)
                game->GetGateTool().ClearGhostUnits();
            VHCancelPointerMode(*game);
            ShowCancelButton(*game, false);
        }
        break;
    case Kind::FlareMode:
        if (game != nullptr) {
            game->SetUIState(kFlareState);
            // CancelUIMode is the counterpart that hides the button again.
            ShowCancelButton(*game, true);
        }
        break;
    case Kind::EnterShiftMode: Send(new VHMEnterShiftMode(GameTime())); break;
    case Kind::ExitShiftMode: Send(new VHMExitShiftMode(GameTime())); break;
    case Kind::KillUnits: Send(new VHMKillUnit(mValue != 0 ? 1 : 0)); break;
    case Kind::ChangeGameSpeed:
        // Without game options the speed counts as unlocked. At the end of the range the message
        // is still sent, with the unchanged speed.
        if ((gGameOptions == nullptr || !gGameOptions->mLockSpeed) && gWorld != nullptr)
            Send(new VHMGameSpeed(VHNextGameSpeed(gWorld->mGameSpeed, mValue != 0)));
        break;
    case Kind::TogglePerspective: {
        long text = 0;
        // The next style is derived from the camera's current mode, then written to both camera
        // and preferences so that the two agree.
        const long style = VHNextZoomStyle(VHCamera().GetMode(), text);
        VHCamera().SetMode(style);
        gGamePreferences.SetZoomStyle(style);
        ChatText(text);
        break;
    }
    case Kind::ToggleShowHiddenUnits:
        // The mode is a shared value reached through a pointer, which may be null.
        if (gHiddenUnitsMode != nullptr) {
            long text = 0;
            *gHiddenUnitsMode = VHNextHiddenUnitsMode(*gHiddenUnitsMode, text);
            ChatText(text);
        }
        break;
    case Kind::PauseGame:
        // Only the server pauses this way, and only once its tick has left 0.
        if (RunningOn(true) && gUserInterface != nullptr) {
            // The queue holds its own reference.
            VHAUserPauseGame* const pause = new VHAUserPauseGame();
            gUserInterface->PostAction(pause);
            // Gives up the reference from the creation; it must follow PostAction, or the action
            // could be gone before it is queued.
            pause->Dereference();
        }
        break;
    case Kind::InGameLoadAndSave: LoadAndSave(mValue); break;
    case Kind::UnitBehavior: Send(new VHMSetUnitBehavior(static_cast<uint32_t>(mValue))); break;
    case Kind::DisplayChat: SwitchToSideScreen(kVHChatEntryForm, true); break;
    case Kind::DisplayDiplomacy: SwitchToSideScreen(kVHDiplomacyForm, true); break;
    // The log is only read, so it opens without a local player too.
    case Kind::ShowPreviousMessages: SwitchToSideScreen(kVHChatLogForm, false); break;
    // The steps are 0, 1, 2 and back to 0; a value outside 0 to 2 also returns to 0.
    case Kind::ToggleGameClock:
        // Nothing, the game's time, the frame rate, and round again.
        if (game != nullptr)
            game->mClockMode =
                game->mClockMode >= 0 && game->mClockMode < 2 ? game->mClockMode + 1 : 0;
        break;
    }
    return keseOK;
}
