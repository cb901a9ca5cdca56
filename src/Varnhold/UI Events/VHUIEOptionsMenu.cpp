/*
 * Decides what the in-game options menu offers and carries out the button the player clicks.
 * Opening the menu may pause the game, then reads the situation from the global objects, turns it
 * into a layout and gives each control a fresh event. A click comes back through one switch, which
 * acts at once or puts a question whose yes answer runs one of the VHOptionsMenu functions. Host
 * and client often take different roads: the host posts actions to its own interface, a client
 * sends messages. Since the globals may be null, they are tested before use.
 */
#include "VHUIEOptionsMenu.h"

#include "NEEngineMessages.h"
#include "NESynchronousServer.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UResourceFile.h"
#include "VHALocalInput.h"
#include "NEServerTuning.h"
#include "RTSPhysics.h"
#include "VHARemovePlayer.h"
#include "VHAUserPauseGame.h"
#include "VHPSaveGameHeader.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHMPlayerStateMessages.h"
#include "VHServer.h"
#include "VHSmallTables.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUISCIFormManager.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"

namespace {

constexpr uint8_t kEveryMachine = 255;
// The host's own slot in removals, and the server's phases in which it may leave.
constexpr uint8_t kHostSlot = 254;

struct ButtonName
{
    VHOptionsButton mButton;
    const char* mName;
};

// One row for each VHOptionsButton value. A value added to the enum without a row here would get
// the empty class name from the lookup.
const ButtonName kButtonNames[] = {
    {VHOptionsButton::kReturnToGame, "VHUIEMGOEReturnToGame"},
    {VHOptionsButton::kResign, "VHUIEMGOEResign"},
    {VHOptionsButton::kPauseGame, "VHUIEMGOEPauseGame"},
    {VHOptionsButton::kRestartGame, "VHUIEMGOERestartGame"},
    {VHOptionsButton::kPreviousMessages, "VHUIEMGOEPreviousMessages"},
    {VHOptionsButton::kLoadSavedGame, "VHUIEMGOELoadSavedGame"},
    {VHOptionsButton::kLoadScenario, "VHUIEMGOELoadScenario"},
    {VHOptionsButton::kSaveGame, "VHUIEMGOESaveGame"},
    {VHOptionsButton::kGameBriefing, "VHUIEMGOEGameBriefing"},
    {VHOptionsButton::kGameSettings, "VHUIEMGOEGameSettings"},
    {VHOptionsButton::kExitGame, "VHUIEMGOEExitGame"},
    {VHOptionsButton::kReturnToEditor, "VHUIEMGOEReturnToEditor"},
};

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

// Tick 0 counts as not running, so in a game that has been set up but has not ticked yet a pause
// is not sent and a scenario is not loaded.
bool GameRunning()
{
    return gCommunications != nullptr && gCommunications->GetCurrentCommunicationsTick() != 0;
}

bool IsHost()
{
    return gCommunications != nullptr && gCommunications->IsServer();
}

bool IsMultiplayer()
{
    return gCommunications != nullptr && gCommunications->mMultiplayer != 0;
}

void CloseTopForm()
{
    if (gUserInterface != nullptr)
        gUserInterface->CloseForm(nullptr);
}

// The callback is a plain function pointer and carries no state: whatever the answer depends on is
// read when it runs, not when the question is put.
void Ask(long text, UIForm* form, VHUIFErrorCallback yes)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayQuestion(Text(text), 1, form, yes, nullptr);
}

// Posts a stand-in of a file screen's event with its folder and extension.
void ShowFileScreen(bool save, UIForm* over)
{
    const bool editor = gUIManager != nullptr && gUIManager->IsInScenarioEditor();
    // Saved games are the default, and only saving from the editor switches to scenarios. Loading
    // from the editor still gets the saved-game extension and folder.
    UString extension(gSavedGameExtension);
    UString folder = UString(kVHDataFolder) + kVHSavedGamesFolder;
    if (save && editor) {
        extension = UString(gScenarioExtension);
        folder = UString(kVHDataFolder) + kVHScenariosFolder;
    }
    const VHFileScreenHook hook = save ? gVHShowSaveScreen : gVHShowLoadScreen;
    if (hook != nullptr)
        hook(over, extension, folder);
    else if (save)
        VHShowSaveScreen();
    else
        VHShowLoadScreen();
}

// The host queues a user action of its own, while a client can only ask for the pause by message.
// The menu closes in either case, even when no game is running and nothing was sent.
void Pause()
{
    if (GameRunning()) {
        if (IsHost()) {
            if (gUserInterface != nullptr) {
                // The queue holds its own reference.
                VHAUserPauseGame* const pause = new VHAUserPauseGame();
                gUserInterface->PostAction(pause);
                pause->Dereference();
            }
        } else {
            VHSendLocalInput(VHLocalInput(new NEMClientRequestPause()));
        }
    }
    CloseTopForm();
}

void OpenOver(long id)
{
    UIForm* const form = gUIManager != nullptr ? gUIManager->GetFormByID(id) : nullptr;
    if (form != nullptr && gUserInterface != nullptr)
        gUserInterface->OpenForm(form);
}

void GameSettings()
{
    UIForm* const form =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHGameSettingsForm) : nullptr;
    if (form == nullptr)
        return;
    // A replacing maker must return a real event and give up its reference, because the result is
    // dereferenced below just like the one created here. The event has to be on the form before
    // OpenOver shows it.
    UIEvent* const open =
        gVHMakeInGameSettingsOpen != nullptr ? gVHMakeInGameSettingsOpen() : new VHUIEGSEOpen(true);
    form->SetFormEvent(kUIFormOpenEvent, open);
    open->Dereference();
    OpenOver(kVHGameSettingsForm);
}

void LoadScenario(VHUIEMGOEButton& event, UIForm* form)
{
    // The first run only sets the flag and queues the same event again. The second run clears the
    // flag, so the next click starts over with a new repost.
    if (!event.mReposted) {
        // Again after the click's own processing has ended.
        event.mReposted = true;
        if (gUserInterface != nullptr)
            gUserInterface->PostEvent(&event, form);
        return;
    }
    event.mReposted = false;
    // Tested on the second run, because the game may have changed between the click and the
    // reposted event. Only the host of a running single-player game gets past this.
    if (!IsHost() || !GameRunning() || IsMultiplayer() || gUIManager == nullptr ||
        gUIManager->GetFormByID(kVHScenarioIntroForm) == nullptr)
        return;
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    if (UIForm* const list = gUIManager->GetFormByID(kVHScenarioListForm)) {
        gUIManager->Pop();
        gUIManager->SwapForm(list);
    }
    if (auto* const server = dynamic_cast<NESynchronousServer*>(gCommunications))
        server->PauseGame();
    if (gUserInterface != nullptr)
        gUserInterface->Post(kVHUIMPauseInformation, 1);
    intro.mInGame = false;
    intro.mSavedGame = true;
    gVHSavedMainGameForm = gUIManager->GetMainGameForm();
}

// The host reads the flag from its server object, a client from its own. With no communications
// object, or one of another kind, no migration is assumed.
bool HostMigrating()
{
    if (auto* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
        server != nullptr && server->IsServer())
        return server->IsMigrating();
    if (const auto* const client = dynamic_cast<const VHClient*>(gCommunications))
        return client->mMigrating;
    return false;
}

} // namespace

const char* VHOptionsButtonClassName(VHOptionsButton button)
{
    for (const ButtonName& entry : kButtonNames)
        if (entry.mButton == button)
            return entry.mName;
    return "";
}

// Works from the situation alone and touches no globals, so the same input gives the same layout.
// The position in mEvents and mShown is the control's number on the form, so the order of this
// list must match the form.
VHOptionsMenuLayout VHChooseOptionsMenuLayout(const VHOptionsMenuSituation& situation)
{
    VHOptionsMenuLayout layout;
    layout.mEvents = {VHOptionsButton::kReturnToGame,     VHOptionsButton::kResign,
                      VHOptionsButton::kPauseGame,        VHOptionsButton::kRestartGame,
                      VHOptionsButton::kPreviousMessages, VHOptionsButton::kLoadSavedGame,
                      VHOptionsButton::kLoadScenario,     VHOptionsButton::kSaveGame,
                      VHOptionsButton::kGameBriefing,     VHOptionsButton::kGameSettings,
                      VHOptionsButton::kExitGame};
    layout.mShown.fill(true);
    // The numbers are positions in the list above: 1 resign, 3 restart, 5 load saved game, 6 load
    // scenario, 7 save. For a client in a network game that is no scenario game and has not put
    // the player out, 3, 5, 6 and 7 are hidden, leaving 0, 1, 2, 4, 8, 9 and 10.
    layout.mShown[1] = !situation.mLocalPlayerOut && !situation.mScenarioGame;
    layout.mShown[3] = !situation.mMultiplayer;
    layout.mShown[5] = !situation.mMultiplayer;
    layout.mShown[6] = !situation.mMultiplayer;
    layout.mShown[7] = situation.mHost;
    layout.mPauseText = situation.mUserPaused ? kVHTextUnpauseGame : 0;
    // In the editor's test play the last button, position 10, changes its event, text and help
    // together. Outside it mLastText stays 0 and only the help text is set.
    if (situation.mEditor) {
        layout.mEvents[10] = VHOptionsButton::kReturnToEditor;
        layout.mLastText = kVHTextReturnToEditor;
        layout.mLastHelpText = kVHTextReturnToEditorHelp;
    } else {
        layout.mLastHelpText = kVHTextExitGameHelp;
    }
    return layout;
}

// Each flag falls back to false when the object it is read from is missing, so this can be called
// with no game or world present.
VHOptionsMenuSituation VHReadOptionsMenuSituation()
{
    VHOptionsMenuSituation situation;
    situation.mHost = IsHost();
    situation.mGameRunning = GameRunning();
    situation.mMultiplayer = IsMultiplayer();
    situation.mUserPaused = gWorld != nullptr && gWorld->mUserPaused;
    situation.mEditor = gUIManager != nullptr && gUIManager->IsInScenarioEditor();
    const VHPlayer* const local = VHLocalPlayer();
    situation.mLocalPlayerOut = local != nullptr && local->mOutOfGame;
    situation.mScenarioGame = gWorld != nullptr && gWorld->mGameOptions.mScenarioGame;
    return situation;
}

// Only sends the resignation and closes the menu. The player's state is not changed here.
void VHOptionsMenuResign(UIForm*)
{
    VHSendLocalInput(VHLocalInput(new VHMResign()));
    CloseTopForm();
}

void VHOptionsMenuRestart(UIForm*)
{
    if (gUserInterface != nullptr)
        gUserInterface->PostRestartGame();
}

void VHOptionsMenuExit(UIForm* form)
{
    // Checked when the player says yes, since a migration can begin while the question is still on
    // the screen.
    if (HostMigrating()) {
        if (gUIManager != nullptr)
            gUIManager->DisplayMessage(Text(kVHTextCannotExitWhileMigrating), 1, form, nullptr,
                                       false);
        return;
    }
    VHExitGame();
}

void VHOptionsMenuReturnToEditor(UIForm*)
{
    // The situation is checked again here, as the question may have stood open while the game
    // changed.
    if (!IsHost() || !GameRunning() || IsMultiplayer() || gUserInterface == nullptr)
        return;
    if (gPhysics != nullptr)
        gPhysics->Post(kRTSPhysicsPause);
    // Posted in this order: entering the editor first, then the pause information.
    gUserInterface->Post(kVHUIMEnterScenarioEditor, 1);
    gUserInterface->Post(kVHUIMPauseInformation, 1);
}

void VHExitGame()
{
    if (gCommunications == nullptr)
        return;
    if (!gCommunications->IsClient()) {
        const auto* const server = dynamic_cast<const NESynchronousServer*>(gCommunications);
        // A communications object that is not a synchronous server counts as running, so the
        // removal is still posted. In a state other than idle, running or paused the host's
        // request does nothing.
        const uint8_t state = server != nullptr ? server->mGameState.load() : kneGameRunning;
        if ((state == kneGameIdle || state == kneGameRunning || state == kneGamePaused) &&
            gUserInterface != nullptr) {
            VHARemovePlayer* const remove = new VHARemovePlayer(kHostSlot, false, true);
            gUserInterface->PostAction(remove);
            remove->Dereference();
        }
        return;
    }
    auto* const client = dynamic_cast<VHClient*>(gCommunications);
    if (client == nullptr || !client->IsConnected())
        return;
    // With the host lost there is nobody to answer a notice, so the client carries out the removal
    // itself, using player 0 if there is no world.
    if (client->mHostLostAfterLoad) {
        client->ExecuteRemovePlayer(
            static_cast<uint8_t>(gWorld != nullptr ? gWorld->mLocalPlayer : 0), false, false, true);
        return;
    }
    auto* const notice = new NEMClientDisconnectionNotification();
    notice->mInGame = 1;
    client->ProcessLocalUserInput(notice, kEveryMachine);
}

ESResult VHUIEMGDisplayOptions::ProcessEvent(UIForm*, UIEntity*)
{
    UIForm* const menu = gUIManager != nullptr ? gUIManager->GetFormByID(kVHOptionsForm) : nullptr;
    if (menu == nullptr)
        return keseOK;
    // A new open event is set on every use and before the switch, so the menu is laid out afresh
    // for the present situation.
    VHUIEMGOEOpenOptionsScreen* const open = new VHUIEMGOEOpenOptionsScreen();
    menu->SetFormEvent(kUIFormOpenEvent, open);
    open->Dereference();
    if (gUserInterface != nullptr)
        gUserInterface->SwitchToForm(menu);
    return keseOK;
}

ESResult VHUIEMGDisplayScenarioIntro::ProcessEvent(UIForm*, UIEntity*)
{
    VHDisplayScenarioIntro();
    return keseOK;
}

ESResult VHUIEMGOEOpenOptionsScreen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    auto* const game = gUIManager != nullptr
                           ? dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm())
                           : nullptr;
    // Only a single-player game stops under the menu: the other players of a network game play on.
    if (gWorld != nullptr && gCommunications != nullptr && gCommunications->mMultiplayer == 0 &&
        !gWorld->mUserPaused && gCommunications->IsServer()) {
        // The form's flag is set only when this opening did the pausing. A game the user had
        // already paused is left alone and not marked.
        gWorld->PauseGame();
        if (game != nullptr)
            game->mPausedUnderMenu = true;
    }
    if (game != nullptr)
        game->mSCIBlinking = false;
    const VHOptionsMenuLayout layout = VHChooseOptionsMenuLayout(VHReadOptionsMenuSituation());
    VHUIEMGOECloseOptions* const close = new VHUIEMGOECloseOptions();
    form->SetFormEvent(kUIFormCloseEvent, close);
    close->Dereference();
    for (unsigned long i = 0; i < kVHOptionsButtonCount; ++i) {
        UIControl* const control = form->GetControl(i);
        if (control == nullptr)
            continue;
        // Made anew at each opening, because the last control's event depends on the editor flag.
        // A new event also starts with mReposted false.
        VHUIEMGOEButton* const event = new VHUIEMGOEButton(layout.mEvents[i]);
        control->SetTriggerEvent(kUITriggerClicked, event);
        event->Dereference();
        control->SetDisplayMode(layout.mShown[i] ? 1 : 0);
        auto* const button = dynamic_cast<UIButton*>(control);
        // Position 2 is the pause button. A text of 0 means that none is set here, and a control
        // that is not a UIButton keeps its text but still gets its event and display mode.
        if (i == 2 && layout.mPauseText != 0 && button != nullptr)
            button->SetText(Text(layout.mPauseText), nullptr);
        if (i == kVHOptionsButtonCount - 1) {
            if (layout.mLastText != 0 && button != nullptr)
                button->SetText(Text(layout.mLastText), nullptr);
            control->SetHelpTextID(static_cast<uint64_t>(layout.mLastHelpText));
        }
    }
    return keseOK;
}

ESResult VHUIEMGOEButton::ProcessEvent(UIForm* form, UIEntity*)
{
    // Resigning, restarting, exiting and returning to the editor ask first, and the rest act at
    // once. Load Scenario is handed the event itself because it has to post that same object
    // again.
    switch (mButton) {
    case VHOptionsButton::kReturnToGame: CloseTopForm(); break;
    case VHOptionsButton::kResign: Ask(kVHTextAskResign, form, &VHOptionsMenuResign); break;
    case VHOptionsButton::kPauseGame: Pause(); break;
    case VHOptionsButton::kRestartGame: Ask(kVHTextAskRestart, form, &VHOptionsMenuRestart); break;
    case VHOptionsButton::kPreviousMessages: OpenOver(kVHPreviousMessagesForm); break;
    case VHOptionsButton::kLoadSavedGame: ShowFileScreen(false, form); break;
    case VHOptionsButton::kSaveGame: ShowFileScreen(true, form); break;
    case VHOptionsButton::kLoadScenario: LoadScenario(*this, form); break;
    case VHOptionsButton::kGameBriefing: VHDisplayScenarioIntro(); break;
    case VHOptionsButton::kGameSettings: GameSettings(); break;
    case VHOptionsButton::kExitGame: Ask(kVHTextAskExit, form, &VHOptionsMenuExit); break;
    case VHOptionsButton::kReturnToEditor:
        Ask(kVHTextAskReturnToEditor, form, &VHOptionsMenuReturnToEditor);
        break;
    }
    return keseOK;
}
