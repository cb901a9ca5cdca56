// The game and editor transitions: starting to load, loading a saved game, restarting, cancelling,
// entering, test-playing and closing the scenario editor. Each stops what it changes first (the graphics thread,
// then the simulation before the communications object is replaced), changes the world under its
// write lock and switches the forms; LeaveMap is the common way out of a map.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "FSFileSpec.h"
#include "UIBlinkingButton.h"
#include "UIEditBox.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHABootClientFromCanceledGame.h"
#include "VHHeadlessForm.h"
#include "VHModOverridables.h"
#include "VHPSaveGameHeader.h"
#include "VHOnlinePassword.h"
#include "VHPreferences.h"
#include "VHSaveLoad.h"
#include "VHScenarioEditorHost.h"
#include "VHUIManager.h"
#include "VHUIECivilizationChoice.h"
#include "VHUIEQorNetRooms.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"
#include "VHUserInterfaceState.h"

namespace {

constexpr long kGameSetupForm = 26;
constexpr long kLoadingForm = 23;
constexpr long kMainScreenForm = 12;
constexpr long kPostGameForm = 25;
constexpr long kScenarioGameType = 1;
constexpr long kSavedGameType = 2;
constexpr long kInvalidSaveText = 7153;
constexpr long kHostGoneText = 10011;
constexpr long kOldScenarioText = 10047;
constexpr long kMusicForm = 7;
constexpr long kCivilizationShopForm = 35;
constexpr long kLoginForm = 30;
constexpr long kSelectServerForm = 38;
constexpr unsigned long kPasswordBox = 22;
constexpr unsigned long kRememberPasswordBox = 28;
constexpr unsigned long kLagButtonControl = 273;
constexpr long kWaitingForPlayersText = 30606;
// The game view in the 1600 x 1200 design space during a test play.
constexpr long kGameViewLeft = 0;
constexpr long kGameViewTop = 35;
constexpr long kGameViewRight = 1600;
constexpr long kGameViewBottom = 1085;

UIForm* TopForm()
{
    return gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
}

UIForm* FormByID(long id)
{
    return gUIManager != nullptr ? gUIManager->GetFormByID(id) : nullptr;
}

void ReplaceTop(UIForm* form)
{
    if (gUIManager != nullptr && form != nullptr)
        gUIManager->SwapForm(form);
}

void ShowText(const UWideString& text)
{
    if (auto* const manager = dynamic_cast<VHUIManager*>(gUIManager))
        manager->DisplayMessage(text, 1, nullptr, nullptr, true);
}

void ShowMessage(long textID)
{
    UWideString text;
    if (gUIManager != nullptr && gUIManager->GetResource() != nullptr)
        gUIManager->GetResource()->GetString(textID, text);
    ShowText(text);
}

UIForm* MainGameForm()
{
    const auto* const manager = dynamic_cast<VHUIManager*>(gUIManager);
    return manager != nullptr ? manager->GetMainGameForm() : nullptr;
}

void QueueBoot(VHUserInterface& ui, long messageID, bool flag)
{
    auto* const action = new VHABootClientFromCanceledGame(messageID, flag);
    ui.PostAction(action);
    action->Dereference();
}

// Step 4 of every local start: the new server is readied and the load starts.
void StartLocalLoad(bool first, bool second)
{
    VHUserInterfaceServices& services = VHUIServices();
    services.PrepareLocalServer();
    services.PostLoadGame(first, second);
}

void OnStartLoading(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    const VHUIGraphicsPause pause;
    ui.ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, true, true);
    {
        // The swap closes the set-up form and deletes its controls, which the test fixture's
        // thread reads under the stack's lock: the stack changes under it too.
        const VHFormStackHold hold;
        UIForm* const loading = FormByID(kLoadingForm);
        const UIForm* const top = TopForm();
        const long topID = top != nullptr ? top->GetID() : -1;
        if (loading != nullptr) {
            if (topID == kGameSetupForm || topID == 13 || topID == 19)
                gUIManager->SwapForm(loading);
            else
                gUIManager->Push(loading);
        }
    }
    {
        const VHWorldWriteHold world;
        VHUIServices().SetGameScreenActive(true);
    }
    VHUIServices().PostLoadGame(false, false);
}

void OnStartLoadingFromEditor(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    const VHUIGraphicsPause pause;
    ui.ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, true, true);
    if (UIForm* const loading = FormByID(kLoadingForm))
        gUIManager->Push(loading);
    {
        const VHWorldWriteHold world;
        VHUIServices().SetGameScreenActive(false);
    }
    VHUIServices().PostLoadGame(false, false);
}

void OnLoadSavedGame(VHUserInterface&, uintptr_t first, uintptr_t)
{
    // The posted copy of the file's name is freed here; the saved game itself stays.
    const std::unique_ptr<FSFileSpec> file(reinterpret_cast<FSFileSpec*>(first));
    if (file == nullptr)
        return;
    VHUserInterfaceServices& services = VHUIServices();
    if (!services.ReadSavedGameHeader(*file)) {
        ShowMessage(kInvalidSaveText);
        return;
    }
    const VHUIGraphicsPause pause;
    services.PauseSimulation();
    services.NewServer();
    services.ClearGameState();
    ReplaceTop(FormByID(kLoadingForm));
    services.PrepareLocalServer();
    services.SetLoadGameOptions(
        VHIsScenarioFileName(file->GetFile()) ? kScenarioGameType : kSavedGameType, *file);
    services.PostLoadGame(true, true);
}

void OnRestartGame(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    const VHUIGraphicsPause pause;
    VHUserInterfaceServices& services = VHUIServices();
    services.PauseSimulation();
    services.NewServer();
    ui.LeaveMap(FormByID(kLoadingForm), false);
    {
        const VHWorldWriteHold world;
        services.SetGameScreenActive(true);
    }
    StartLocalLoad(true, false);
}

void OnCancelGame(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    VHUserInterfaceServices& services = VHUIServices();
    const bool hostGone = services.IsClientHostGone();
    const VHUIGraphicsPause pause;
    services.PauseSimulation();
    services.UnloadGameMedia();
    if (services.HasCommunications())
        services.NewClient();
    if (hostGone) {
        long messageID = kHostGoneText;
        // The lobby reports the end of the game itself.
        if (services.IsLobbyOpen()) {
            services.SetLobbyQuitFlag();
            messageID = 0;
        }
        ui.LeaveMap(nullptr, true);
        QueueBoot(ui, messageID, true);
    } else {
        ui.LeaveMap(FormByID(kPostGameForm), true);
    }
}

void OnLoadGameFailed(VHUserInterface& ui, uintptr_t first, uintptr_t)
{
    const VHUIGraphicsPause pause;
    ui.ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, true, false);
    if (first == 0) {
        if (gUIManager != nullptr)
            gUIManager->Pop();
        return;
    }
    // A client whose load failed leaves the game it joined.
    VHUserInterfaceServices& services = VHUIServices();
    services.SetLobbyQuitFlag();
    QueueBoot(ui, kHostGoneText, false);
    services.DisconnectClient();
    services.NewClient();
}

void OnCloseScenarioEditor(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    const VHUIGraphicsPause pause;
    VHUserInterfaceServices& services = VHUIServices();
    services.UnloadGameMedia();
    services.PauseSimulation();
    if (services.HasCommunications())
        services.NewClient();
    ui.LeaveMap(nullptr, true);
    // An editor started from the menus replaced them: the main screen comes back.
    if (TopForm() == nullptr)
        ReplaceTop(FormByID(kMainScreenForm));
}

void OnEnterScenarioEditor(VHUserInterface& ui, uintptr_t first, uintptr_t)
{
    VHUserInterfaceServices& services = VHUIServices();
    const bool paused = VHUserInterface::PauseGraphics();
    ui.ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, false, true);
    bool loaded = true;
    {
        const VHWorldWriteHold world;
        services.SetGameScreenActive(false);
        if (first != 0)
            loaded = services.LoadTestScenario();
        else
            services.StopOneShotSounds();
        if (gUIManager != nullptr) {
            if (gUIManager->GetTopForm() != MainGameForm())
                gUIManager->Pop();
            auto* const manager = dynamic_cast<VHUIManager*>(gUIManager);
            ReplaceTop(manager != nullptr ? manager->CreateScenarioEditor() : nullptr);
        }
        // The editor opens on the current data when the old scenario cannot be loaded.
        if (!loaded)
            ShowMessage(kOldScenarioText);
        services.RefreshMiniMap();
    }
    if (services.IsServer())
        services.PauseServerGame();
    services.PauseGameSounds();
    services.ClearChatLog();
    if (paused)
        VHUserInterface::ResumeGraphics();
}

// 1057: the editor's tab change, with the graphics held and the world's write lock.
void OnSelectEditorTab(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    UIForm* const editor = gUIManager != nullptr ? gUIManager->GetScenarioEditor() : nullptr;
    if (editor == nullptr)
        return;
    const VHUIGraphicsPause pause;
    const VHWorldWriteHold world;
    VHScenarioEditor().SelectTab(editor, static_cast<unsigned char>(first),
                                 static_cast<long>(second));
}

// A test play of the scenario being edited; with save, the scenario is saved under the test
// name first and the game restarts from it.
void TestPlay(VHUserInterface& ui, bool save)
{
    VHUserInterfaceServices& services = VHUIServices();
    const bool paused = VHUserInterface::PauseGraphics();
    {
        const VHWorldWriteHold world;
        services.SetGameScreenActive(true);
        if (save)
            services.PrepareMapForSave();
        services.BuildContinentRegions();
        // A failed save is shown; the test play still starts.
        if (save && !services.SaveTestScenario())
            ShowText(gLoadSaveErrorMessage);
        services.RestartPlayers();
    }
    ui.ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, !save, true);
    if (save) {
        const VHWorldWriteHold world;
        ReplaceTop(MainGameForm());
        services.SetGameView(kGameViewLeft, kGameViewTop, kGameViewRight, kGameViewBottom);
        services.RefreshMiniMap();
    } else {
        ReplaceTop(MainGameForm());
        const VHWorldWriteHold world;
        services.RefreshMiniMap();
        services.SetGameView(kGameViewLeft, kGameViewTop, kGameViewRight, kGameViewBottom);
    }
    services.RestartAmbientSounds();
    if (paused)
        VHUserInterface::ResumeGraphics();
    services.StartSimulation();
    services.StartMusic();
}

VHModOverridable* const sTestScenarioSlot =
    VHModMemberSlot<&VHUserInterface::TestScenarioBase>::Add("VHUserInterface::TestScenario",
                                                             kVHOverridableSimulation);
VHModOverridable* const sSaveAndTestScenarioSlot =
    VHModMemberSlot<&VHUserInterface::SaveAndTestScenarioBase>::Add(
        "VHUserInterface::SaveAndTestScenario", kVHOverridableSimulation);

void OnTestScenario(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    ui.TestScenario();
}

void OnSaveAndTestScenario(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    ui.SaveAndTestScenario();
}

// 1055 (from the button, no civilization) and 1056 (a civilization and a flag). The builder
// opens without a change of music unless opened plainly on a civilization.
void ShowCivilizationBuilder(VHCivilization* civilization, bool flag, bool fromButton)
{
    UIForm* const musicForm = FormByID(kMusicForm);
    const UWideString music = musicForm != nullptr ? musicForm->GetMusicName() : UWideString();
    const VHUIGraphicsPause pause;
    const VHInterfaceHold hold;
    const VHWorldWriteHold world;
    if (musicForm != nullptr && (flag || fromButton))
        musicForm->SetMusicName(UWideString());
    if (VHUIServices().ShowCivilizationBuilder(civilization, flag, fromButton)) {
        if (UIForm* const shop = FormByID(kCivilizationShopForm)) {
            for (const auto& [type, event] :
                 {std::pair<unsigned long, UIEvent*>{kUIFormOpenEvent, new VHUIEPDCSFormOpen()},
                  {kUIFormCloseEvent, new VHUIEPDCSFormClose()}}) {
                shop->SetFormEvent(type, event);
                event->Dereference();
            }
            gUIManager->Push(shop);
        }
    }
    if (musicForm != nullptr)
        musicForm->SetMusicName(music);
}

void OnDisplayCivBuilder(VHUserInterface&, uintptr_t, uintptr_t)
{
    ShowCivilizationBuilder(nullptr, false, true);
}

void OnOpenCivilizationBuilder(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    ShowCivilizationBuilder(reinterpret_cast<VHCivilization*>(first), second != 0, false);
}

bool IsVisible(const UIForm* form)
{
    if (gUIManager == nullptr || form == nullptr)
        return false;
    const std::vector<UIForm*>& visible = gUIManager->GetVisibleForms();
    return std::find(visible.begin(), visible.end(), form) != visible.end();
}

// After the online login: the typed password is handed to the online link (and remembered for
// the program's run when the player ticked the box, forgotten otherwise), and the server choice
// replaces what was opened over the login form.
void OnLoginDone(VHUserInterface&, uintptr_t, uintptr_t)
{
    const VHInterfaceHold hold;
    UIForm* const login = FormByID(kLoginForm);
    UIForm* const choice = FormByID(kSelectServerForm);
    if (!IsVisible(login) || choice == nullptr)
        return;
    UIEvent* const open = new VHUIEQNSSOpenScreen();
    choice->SetFormEvent(kUIFormOpenEvent, open);
    open->Dereference();
    const auto* const passwordBox = dynamic_cast<const UIEditBox*>(login->GetControl(kPasswordBox));
    const UIControl* const rememberBox = login->GetControl(kRememberPasswordBox);
    const UWideString typed = passwordBox != nullptr ? passwordBox->GetText() : UWideString();
    VHRememberOnlinePassword(rememberBox != nullptr && rememberBox->GetChecked() ? typed
                                                                                 : UWideString());
    gGamePreferences.Save();
    gMultiplayerString = typed;
    gUIManager->PopTo(login);
    gUIManager->Push(choice);
}

// The lag display: the staging screen's blinking button while any machine lags, and in the game
// a system chat line while the game waits for players.
void OnLagStatus(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    const VHInterfaceHold hold;
    UIForm* const top = TopForm();
    if (top == nullptr)
        return;
    const uint16_t lag = static_cast<uint16_t>(first & 0xFFFF);
    if (top == MainGameForm()) {
        if (second == 0)
            return;
        UWideString text;
        if (gUIManager->GetResource() != nullptr)
            gUIManager->GetResource()->GetString(kWaitingForPlayersText, text);
        VHUIServices().AddChatLogEntry(text);
        return;
    }
    if (top->GetID() != kGameSetupForm)
        return;
    auto* const button = dynamic_cast<UIBlinkingButton*>(top->GetControl(kLagButtonControl));
    if (button == nullptr)
        return;
    button->SetDisplayMode(lag != 0 ? 1 : 0);
    button->SetIsBlinking(lag != 0);
}

} // namespace

void VHUserInterface::TestScenario()
{
    VHModMemberSlot<&VHUserInterface::TestScenarioBase>::Call(sTestScenarioSlot, this);
}

void VHUserInterface::TestScenarioBase()
{
    TestPlay(*this, false);
}

void VHUserInterface::SaveAndTestScenario()
{
    VHModMemberSlot<&VHUserInterface::SaveAndTestScenarioBase>::Call(sSaveAndTestScenarioSlot,
                                                                     this);
}

void VHUserInterface::SaveAndTestScenarioBase()
{
    TestPlay(*this, true);
}

bool VHIsScenarioFileName(const UString& name)
{
    const size_t length = std::strlen(gScenarioExtension);
    const size_t nameLength = static_cast<size_t>(name.GetLength());
    if (name.GetText() == nullptr || nameLength < length)
        return false;
    const char* const tail = name.GetText() + (nameLength - length);
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) !=
            std::tolower(static_cast<unsigned char>(gScenarioExtension[i])))
            return false;
    }
    return true;
}

void VHUserInterface::LeaveMap(UIForm* form, bool resize)
{
    VHUserInterfaceServices& services = VHUIServices();
    services.ReleaseScene();
    ClearActionQueues();
    {
        const VHWorldWriteHold world;
        services.ClearWorld();
        services.SetGameScreenActive(false);
    }
    if (resize)
        ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, true, false);
    if (gUIManager == nullptr)
        return;
    if (form == nullptr) {
        gUIManager->Pop();
        return;
    }
    UIForm* const mainForm = MainGameForm();
    while (gUIManager->GetTopForm() != nullptr && gUIManager->GetTopForm() != mainForm)
        gUIManager->Pop();
    // A summary of a game in which no player was recorded would be empty: back to the screen
    // below instead.
    if (form->GetID() == kPostGameForm && !services.HasPostGameRecords())
        gUIManager->Pop();
    else
        gUIManager->SwapForm(form);
}

void VHUIInstallTransitions(VHUserInterface& ui)
{
    ui.SetMessageHandler(kVHUIMStartLoading, &OnStartLoading);
    ui.SetMessageHandler(kVHUIMLoadSavedGame, &OnLoadSavedGame);
    ui.SetMessageHandler(kVHUIMLeaveScenarioEditor, &OnCloseScenarioEditor);
    ui.SetMessageHandler(kVHUIMCancelGame, &OnCancelGame);
    ui.SetMessageHandler(kVHUIMStartLoadingFromEditor, &OnStartLoadingFromEditor);
    ui.SetMessageHandler(kVHUIMRestartGame, &OnRestartGame);
    ui.SetMessageHandler(kVHUIMLoadGameFailed, &OnLoadGameFailed);
    ui.SetMessageHandler(kVHUIMEnterScenarioEditor, &OnEnterScenarioEditor);
    ui.SetMessageHandler(kVHUIMSelectEditorTab, &OnSelectEditorTab);
    ui.SetMessageHandler(kVHUIMTestScenario, &OnTestScenario);
    ui.SetMessageHandler(kVHUIMSaveAndTestScenario, &OnSaveAndTestScenario);
    ui.SetMessageHandler(kVHUIMDisplayCivBuilder, &OnDisplayCivBuilder);
    ui.SetMessageHandler(kVHUIMOpenCivilizationBuilder, &OnOpenCivilizationBuilder);
    ui.SetMessageHandler(kVHUIMLoginDone, &OnLoginDone);
    ui.SetMessageHandler(kVHUIMLagStatus, &OnLagStatus);
}
