#include "VHHeadlessScreens.h"

#include <cstdio>
#include <ctime>
#include <iterator>
#include <string>

#include "NEEngineMessages.h"
#include "TSThread.h"
#include "FSPath.h"
#include "GEMemoryRasterizer.h"
#include "PlatWindow.h"
#include "VHAAddChatMessage.h"
#include "VHABootClientFromCanceledGame.h"
#include "VHAJoinOrHostAGame.h"
#include "VHAServerMigration.h"
#include "VHAction.h"
#include "VHClient.h"
#include "VHCommandLineGame.h"
#include "GEWindow.h"
#include "VHGameOptions.h"
#include "VHGameUtilities.h"
#include "VHGraphics.h"
#include "VHHeadlessForm.h"
#include "VHJoinIdentity.h"
#include "VHLockHolds.h"
#include "VHMLoadingMessages.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHRenderObjects.h"
#include "VHServer.h"
#include "VHTestFixture.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEntityGroup.h"
#include "VHUIEChatLog.h"
#include "VHUIELobby.h"
#include "VHUIELobbyControls.h"
#include "VHUIEMainScreen.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUIMiniMap.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceState.h"
#include "VHWorld.h"

std::atomic<bool> gGameScreenActive{false};
UString gCommandLineSavedGame;
int64_t gCommandLineRandomMap = -1;
int64_t gCommandLineRandomSeed = -1;
UString gCommandLineRandomMapType;
bool gCommandLineRandomMapRevealed = true;
int gCommandLineExitCode = 0;

namespace {

constexpr long kMainScreenForm = 12;
constexpr long kJoinOrHostHost = 0;
constexpr long kJoinOrHostJoinByAddress = 2;

VHHeadlessScreens* sScreens = nullptr;

// A window on a display, which the graphics thread draws into.
bool HasWindow()
{
    return gGameWindow != nullptr && gGameWindow->GetNativeHandle() != nullptr;
}
// A window drawn by the display back end (not the in-memory headless rasterizer): the game is seen
// and played with the mouse there.
bool IsDrawnOnDisplay()
{
    return HasWindow() && gRasterizer != nullptr &&
           dynamic_cast<GEMemoryRasterizer*>(gRasterizer) == nullptr;
}
std::atomic<int> sExitCode{0};

// A game that cannot be hosted, joined or loaded ends the program, which reports the failure.
void EndOnFailure()
{
    sExitCode.store(1);
    if (gUserInterface != nullptr)
        gUserInterface->PostQuit();
}

VHHeadlessScreens& Screens()
{
    static VHHeadlessScreens screens;
    return screens;
}

} // namespace

void VHHeadlessScreens::PostInterfaceMessage(unsigned long message)
{
    if (message == ktsQuitMessage && gUserInterface != nullptr)
        gUserInterface->PostQuit();
}

namespace {

// The main screen on the interface thread, windowed or headless: the interface tables' form 12
// (the tables loaded the first time), whose controls and events are the screen's own (Exit Game,
// Single Player, and the open event that starts the command line's saved game or random map).
class MainScreenAction final : public VHAction
{
public:
    explicit MainScreenAction(VHHeadlessScreens& screens) : mScreens(screens) {}
    void Virtual4() override { mScreens.OpenMainScreen(); }
    void Virtual8() override {}

private:
    VHHeadlessScreens& mScreens;
};

} // namespace

void VHHeadlessScreens::OpenMainScreen()
{
    const VHFormStackHold hold;
    if (gUIManager == nullptr)
        return;
    if (gUIManager->GetAllForms().empty())
        gUIManager->LoadTables();
    if (UIForm* const form = gUIManager->GetFormByID(kMainScreenForm)) {
        gUIManager->Push(form);
        return;
    }
    // Tables without the main screen: a bare form 12 with the screen's open event alone, so the
    // command line's game still starts.
    mForms.push_back(std::make_unique<VHHeadlessForm>(kMainScreenForm));
    auto* const open = new VHUIEMSEOpen();
    mForms.back()->SetFormEvent(kUIFormOpenEvent, open);
    open->Dereference();
    gUIManager->Push(mForms.back().get());
}

void VHHeadlessScreens::OpenForm(long formId)
{
    if (formId == kMainScreenForm) {
        // The tables are loaded on the interface thread, which draws them in a window; without
        // the thread (a test's screens) here.
        if (gUserInterface == nullptr) {
            OpenMainScreen();
            return;
        }
        auto* const action = new MainScreenAction(*this);
        gUserInterface->PostAction(action);
        action->Dereference();
        return;
    }
    const VHFormStackHold hold;
    if (gUIManager == nullptr)
        return;
    mForms.push_back(std::make_unique<VHHeadlessForm>(formId));
    gUIManager->Push(mForms.back().get());
}

void VHHeadlessScreens::CloseTopForm()
{
    const VHFormStackHold hold;
    if (gUIManager == nullptr || gUIManager->GetTopForm() == nullptr)
        return;
    const UIForm* const top = gUIManager->GetTopForm();
    gUIManager->Pop();
    for (auto form = mForms.begin(); form != mForms.end(); ++form) {
        if (form->get() == top) {
            mForms.erase(form);
            break;
        }
    }
}

void VHHeadlessScreens::CloseAllForms()
{
    const VHFormStackHold hold;
    while (gUIManager != nullptr && gUIManager->GetTopForm() != nullptr)
        CloseTopForm();
}

void VHHeadlessScreens::PushForm(long formId)
{
    OpenForm(formId);
}

VHHeadlessScreens::VHHeadlessScreens() = default;

VHHeadlessScreens::~VHHeadlessScreens() = default;

void VHHeadlessScreens::RunMainScreenMultiPlayer() {}

namespace {

// The command line's hosting or joining on the interface thread: the interface tables loaded the
// first time (the game-setup form is one of them), then the join-or-host action. A game that
// cannot be hosted or joined ends the program, which says why; otherwise the set-up of the
// command line's game is played by the screens' passes.
class CommandLineStagingAction final : public VHAction
{
public:
    CommandLineStagingAction(VHHeadlessScreens& screens, long kind, const UWideString& playerName,
                             const UWideString& gameNameOrAddress)
        : mScreens(screens), mKind(kind), mPlayerName(playerName), mGame(gameNameOrAddress)
    {}
    void Virtual4() override
    {
        {
            const VHFormStackHold hold;
            if (gUIManager != nullptr && gUIManager->GetAllForms().empty())
                gUIManager->LoadDatabase(gDataPath, UString(""));
        }
        auto* const action = new VHAJoinOrHostAGame(mKind, mPlayerName, mGame);
        action->Virtual4();
        const bool succeeded = action->mSucceeded;
        action->Dereference();
        if (!succeeded) {
            if (mKind == kJoinOrHostHost) {
                mScreens.ReportHostFailure();
            } else {
                std::fprintf(stderr, "Varnhold: no game to join at %s\n",
                             mGame.GetText() != nullptr ? mGame.GetText() : "");
                EndOnFailure();
            }
            return;
        }
        mScreens.PlayCommandLineSetUp(mKind == kJoinOrHostHost);
    }
    void Virtual8() override {}

private:
    VHHeadlessScreens& mScreens;
    long mKind;
    UWideString mPlayerName;
    UWideString mGame;
};

} // namespace

void VHHeadlessScreens::PostJoinOrHostAction(long kind, const UWideString& playerName,
                                             const UWideString& gameNameOrAddress)
{
    if (kind != kJoinOrHostHost && kind != kJoinOrHostJoinByAddress)
        return;
    if (kind == kJoinOrHostJoinByAddress)
        mJoinAddress = gameNameOrAddress;
    if (gUserInterface == nullptr)
        return;
    auto* const action = new CommandLineStagingAction(*this, kind, playerName, gameNameOrAddress);
    gUserInterface->PostAction(action);
    action->Dereference();
}

void VHHeadlessScreens::PlayCommandLineSetUp(bool host)
{
    mSetUp = host ? SetUpRole::kHost : SetUpRole::kClient;
    mStartPlayers = gTestFixture != nullptr ? gTestFixture->GetStartPlayers() : 1;
    if (mStartPlayers == 0)
        mStartPlayers = 1;
}

VHUIFMainGame* VHHeadlessScreens::TableMainGame()
{
    const VHFormStackHold hold;
    if (gUIManager == nullptr)
        return nullptr;
    if (gUIManager->GetAllForms().empty())
        gUIManager->LoadDatabase(gDataPath, UString(""));
    return dynamic_cast<VHUIFMainGame*>(
        gUIManager->GetFormByID(static_cast<long>(kVHMainGameFormID)));
}

void VHHeadlessScreens::PostToScreens(void (*task)())
{
    if (task == nullptr)
        return;
    // Not in the action pass: its actions hold the form manager's lock, which a frame of the
    // graphics thread takes, so a task that waits on the graphics thread (the main screen's) would
    // wait for ever there.
    if (gUserInterface == nullptr ||
        !gUserInterface->Post(kVHUIMRunTask, reinterpret_cast<uintptr_t>(task)))
        task();
}

void VHHeadlessScreens::ShowMainScreen(bool resume)
{
    // The main game form replaces the screens and marks the game screen active. In a window
    // drawn by the display back end it is the forms table's form, pushed on the stack: the map
    // view's clicks select and order through it and the interface's layer draws it over the
    // scene. A headless run (or a table without the form) opens a bare form without drawing (it
    // is no form of the stack).
    CloseAllForms();
    VHUIFMainGame* const drawn = IsDrawnOnDisplay() ? TableMainGame() : nullptr;
    // A game loaded for the scenario editor opens the editor instead, with the simulation held.
    if (!resume && gUserInterface != nullptr && gUIManager != nullptr &&
        gUIManager->IsInScenarioEditor() && gUIManager->CreateScenarioEditor() != nullptr) {
        if (drawn != nullptr)
            gUIManager->SetMainGameForm(drawn);
        StartGameScene();
        gUserInterface->Post(kVHUIMEnterScenarioEditor, 0);
        return;
    }
    if (drawn != nullptr) {
        mShownMainGame = drawn;
        const VHFormStackHold hold;
        gUIManager->SetMainGameForm(drawn);
        gUIManager->Push(drawn);
    } else {
        if (mMainGame == nullptr)
            mMainGame = std::make_unique<VHUIFMainGame>(static_cast<long>(kVHMainGameFormID));
        mShownMainGame = mMainGame.get();
        if (!mMainGame->GetIsOpen()) {
            mMainGame->Open();
            UIManager::TellStackWatcher("show", mMainGame->GetID());
        }
    }
    if (gWorld != nullptr)
        gWorld->mGameScreenActive = true;
    // With a window on a display the graphics thread draws the game from now on: its scene set
    // up, then the game's layers under the interface's. A headless run draws nothing. The thread
    // takes one message a pass and draws a frame after each, so the scene and the layers go in
    // while it is paused: a frame drawn with only some of the layers (the terrain without the
    // units or the water) is never shown nor taken as a picture. The messages are handled in
    // order, so the resume comes after the last layer.
    StartGameScene();
    // The main game form starts the simulation's timer; its ticks wait for the host's turns.
    if (!resume && gPhysics != nullptr)
        gPhysics->Post(kRTSPhysicsStart);
}

void VHHeadlessScreens::StartGameScene()
{
    if (gGraphics == nullptr || !HasWindow())
        return;
    const bool drawing = !gGraphics->IsPaused();
    if (drawing)
        gGraphics->PostPause();
    gGraphics->PostInitialiseScene();
    VHPostGraphicsAll();
    if (drawing)
        gGraphics->PostResume();
}

long VHHeadlessScreens::GetTopFormId()
{
    // Asked from the network threads too: the stack's lock alone, never the manager's.
    const std::lock_guard<std::recursive_mutex> hold(VHFormStackLock());
    const UIForm* const top = gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
    return top != nullptr ? top->GetID() : -1;
}

bool VHHeadlessScreens::FormExists(long formId)
{
    return formId == kMainScreenForm;
}

void VHHeadlessScreens::CloseCurrentForm()
{
    CloseTopForm();
}

void VHHeadlessScreens::ReportGameLoadFailure(const UWideString& text)
{
    // The options name the game that failed, whichever machine staged it.
    bool savedGame = false;
    UWideString name;
    if (gGameOptions != nullptr) {
        const VHReadHold hold(gGameOptions->mLock);
        savedGame = gGameOptions->mGameType == kVHGameSavedGame;
        name = gGameOptions->mMapType;
    }
    const char* const reason = text.IsEmpty() ? "no reason given" : text.GetText();
    if (savedGame)
        std::fprintf(stderr, "Varnhold: the saved game \"%s\" could not be loaded: %s\n",
                     name.GetText() != nullptr ? name.GetText() : "", reason);
    else
        std::fprintf(stderr, "Varnhold: the game could not be loaded: %s\n", reason);
    EndOnFailure();
}

void VHHeadlessScreens::ReportJoinFailure(const UWideString& text)
{
    CloseTopForm();
    const char* const reason = text.IsEmpty() ? "no host answered" : text.GetText();
    std::fprintf(stderr, "Varnhold: the game at %s could not be joined: %s\n",
                 mJoinAddress.GetText() != nullptr ? mJoinAddress.GetText() : "", reason);
    EndOnFailure();
}

namespace {

constexpr long kSetupForm = 26;

UIForm* SetupForm()
{
    return gUIManager != nullptr ? gUIManager->GetFormByID(kSetupForm) : nullptr;
}

bool IsSetupOnStack()
{
    // Asked from the network threads too: the stack's lock alone, never the manager's.
    const std::lock_guard<std::recursive_mutex> hold(VHFormStackLock());
    UIForm* const setup = SetupForm();
    if (setup == nullptr)
        return false;
    for (const UIForm* const form : gUIManager->GetForms()) {
        if (form == setup)
            return true;
    }
    return false;
}

void PostToInterface(unsigned long message, uintptr_t first = 0, uintptr_t second = 0)
{
    if (gUserInterface != nullptr)
        gUserInterface->Post(message, first, second);
}

} // namespace

namespace {

void OpenStagingNow()
{
    UIForm* const setup = SetupForm();
    if (setup != nullptr && gUserInterface != nullptr && !IsSetupOnStack())
        gUserInterface->SwitchToForm(setup);
}

} // namespace

void VHHeadlessScreens::OpenStagingScreen()
{
    // Asked by the network threads while they hold the server's turn lock and the options' lock;
    // the set-up form opening takes the interface's locks and then the server's, so the stack is
    // looked at on the interface thread, with none of the server's locks held.
    if (gUserInterface == nullptr ||
        !gUserInterface->Post(kVHUIMRunTask, reinterpret_cast<uintptr_t>(&OpenStagingNow)))
        OpenStagingNow();
}

void VHHeadlessScreens::PostLobbyUpdateForm()
{
    PostToInterface(kVHUIMLobbyUpdateForm);
}

void VHHeadlessScreens::PostStagingChat(const UWideString& text, bool own)
{
    if (gUserInterface == nullptr)
        return;
    VHAAddChatMessage* const action = new VHAAddChatMessage(text, own);
    gUserInterface->PostAction(action);
    action->Dereference();
}

void VHHeadlessScreens::AddChatLogEntry(const GEColor& color, const UWideString& title,
                                        const UWideString& text, unsigned long time)
{
    // With an interface thread the line goes through it: the main game form shows it too.
    if (gUserInterface != nullptr) {
        gUserInterface->AddChatLogEntry(color, title, text, time, 0);
        return;
    }
    VHChatLogEntry entry;
    entry.mColor = color;
    entry.mSender = title;
    entry.mText = text;
    entry.mDisplayValue = static_cast<uint32_t>(time);
    VHUIECLEFormManager::AddEntry(entry);
}

void VHHeadlessScreens::GetChatLog(std::deque<VHChatLogEntry>& log)
{
    log = VHUIECLEFormManager::GetEntries();
}

void VHHeadlessScreens::SetChatLog(const std::deque<VHChatLogEntry>& log)
{
    VHUIECLEFormManager::SetEntries(log);
}

void VHHeadlessScreens::ClearChatLog()
{
    VHUIECLEFormManager::Clear();
}

void VHHeadlessScreens::PostLobbyUpdatePlayer(unsigned long lobbySlot, unsigned long what)
{
    PostToInterface(kVHUIMLobbyUpdatePlayer, lobbySlot, what);
}

void VHHeadlessScreens::PostLobbyShowTransferProgress(unsigned long lobbySlot,
                                                      unsigned long percent)
{
    PostToInterface(kVHUIMLobbyShowTransferProgress, lobbySlot, percent);
}

void VHHeadlessScreens::PostLobbyUpdateGameOptions()
{
    PostToInterface(kVHUIMLobbyUpdateGameOptions);
}

void VHHeadlessScreens::ShowPause(const bool shown)
{
    // The status refresh shows "GAME PAUSED" from the host's pause; the scenario's information
    // text stops and goes on with it.
    if (gUserInterface != nullptr)
        gUserInterface->PostPauseInformation(shown);
}

void VHHeadlessScreens::PostCancelGame()
{
    if (gUserInterface != nullptr)
        gUserInterface->PostCancelGame();
}

namespace {

// The reason a client was taken out of its game, for standard error: the text of its id (the
// program's own English one where the tables have none).
std::string BootReason(long textId)
{
    const UWideString text = textId != 0 ? VHGetText(textId) : UWideString();
    if (!text.IsEmpty())
        return text.GetText();
    switch (textId) {
    case kVHTextRemovedByHost: return "The server has removed you from the game.";
    case kVHTextHostGone: return "The host of this game has gone away!";
    default: return "the host left the game";
    }
}

} // namespace

void VHHeadlessScreens::PostBootFromCanceledGame(long textId)
{
    if (mSetUp == SetUpRole::kClient) {
        std::fprintf(stderr, "Varnhold: this machine is out of the game at %s: %s\n",
                     mJoinAddress.GetText() != nullptr ? mJoinAddress.GetText() : "",
                     BootReason(textId).c_str());
        EndOnFailure();
        return;
    }
    if (gUserInterface == nullptr)
        return;
    auto* const action = new VHABootClientFromCanceledGame(textId, false);
    gUserInterface->PostAction(action);
    action->Dereference();
}

// A client that lost its host migrates through an action on the interface thread, which waits
// for the new host without holding the interface.
void VHHeadlessScreens::PostServerMigration()
{
    VHPostServerMigration();
}

void VHHeadlessScreens::PostStartLoading()
{
    // A game started from the set-up screen shows the loading screen, which loads the game; the
    // command line's games load without one.
    if (IsSetupOnStack() && gUserInterface != nullptr) {
        gUserInterface->Post(kVHUIMStartLoading);
        return;
    }
    // Every other start (the host's and a joining client's alike) that is drawn in a window
    // needs the game's screen with a depth buffer (the menus' screen has none, and the sky would
    // cover the ground): the interface thread makes it in its next pass, then the load begins.
    if (gUserInterface != nullptr && HasWindow()) {
        mLoadAfterGameScreen.store(true);
        return;
    }
    VHRendererPresentation::PostStartLoading();
}

void VHHeadlessScreens::ReportHostFailure()
{
    // Without its network socket the game would wait for ever: every game hosted for the network
    // takes the game's one port, so a second one cannot be published on the same machine.
    std::fprintf(stderr, "Varnhold: the game cannot be hosted: it could not be published on the "
                         "network (the game's port is taken: is another game hosted on this "
                         "machine?)\n");
    EndOnFailure();
}

void VHHeadlessScreens::Pass()
{
    if (mLoadAfterGameScreen.exchange(false)) {
        {
            // Made while the graphics thread is held, as the interface's own start of loading
            // does.
            const VHUIGraphicsPause pause;
            const VHGameSettings& settings = gGamePreferences.mSettings;
            gUserInterface->ResizeGameScreen(settings.mWindowWidth, settings.mWindowHeight, true,
                                             true);
        }
        VHRendererPresentation::PostStartLoading();
    }
    FollowStackWithBareMainGame();
    SetUpPass();
    LeaveEndedGame();
}

void VHHeadlessScreens::LeaveEndedGame()
{
    if (mLeftEndedGame || mShownMainGame == nullptr || gPhysics == nullptr ||
        !gPhysics->mGameEnded || gUserInterface == nullptr)
        return;
    if (PlatWindowSystemIsHeadless() == 0)
        return;
    if (gTestFixture != nullptr && gTestFixture->PlaysScreens())
        return;
    mLeftEndedGame = true;
    // The result line: the tick the game ended at, the local player's result, then each
    // player's, in slot order.
    std::string results;
    const char* outcome = "the end";
    if (gWorld != nullptr) {
        const long local = static_cast<long>(gWorld->mLocalPlayer);
        for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers) &&
                            slot < static_cast<long>(kRTSWorldPlayerSlots);
             ++slot) {
            const VHPlayer* const player = gWorld->GetPlayer(slot);
            if (player == nullptr)
                continue;
            const char* const result = player->mGameResult == 1   ? "won"
                                       : player->mGameResult == 2 ? "lost"
                                                                  : "left";
            if (slot == local)
                outcome = player->mGameResult == 1   ? "victory"
                          : player->mGameResult == 2 ? "defeat"
                                                     : "the end";
            results += std::string(results.empty() ? "" : ", ") + "player " + std::to_string(slot) +
                       " (" + static_cast<const char*>(player->GetName()) + ") " + result;
        }
    }
    std::fprintf(stderr, "Varnhold: the game ended in %s at tick %lu: %s\n", outcome,
                 gPhysics->mTicksExecuted, results.empty() ? "no players" : results.c_str());
    std::fflush(stderr);
    gUserInterface->PostQuit();
}

void VHHeadlessScreens::FollowStackWithBareMainGame()
{
    if (mMainGame == nullptr || mShownMainGame != mMainGame.get() || !mMainGame->GetIsOpen()) {
        mBareMainGameCovered = false;
        return;
    }
    bool covered = false;
    {
        const VHFormStackHold hold;
        covered = gUIManager != nullptr && gUIManager->GetTopForm() != nullptr;
    }
    if (covered == mBareMainGameCovered)
        return;
    mBareMainGameCovered = covered;
    if (covered)
        mMainGame->Deactivate();
    else
        mMainGame->Activate();
}

namespace {

// The line of a row's type menu that selects the type (-1 when the menu offers none).
int64_t TypeMenuLine(unsigned long slot, uint64_t type)
{
    const long menu = VHLobbyPlayerTypeMenu(slot);
    for (long line = 0; line < 4; ++line) {
        if (PlayerTypeFromMenu(line, menu) == type)
            return line;
    }
    return -1;
}

} // namespace

void VHHeadlessScreens::SetUpPass()
{
    if (mSetUp == SetUpRole::kNone || gGameOptions == nullptr)
        return;
    const VHFormStackHold hold;
    UIForm* const setup = SetupForm();
    // Until the set-up form is on top and its controls are bound (its group enabled), there is
    // nothing to press; a message box over it waits for its answer.
    if (setup == nullptr || gUIManager->GetTopForm() != setup ||
        setup->GetControl(kVHSetupStart) == nullptr)
        return;
    const UIEntityGroup* const enabled = setup->GetEntityGroup(1);
    if (enabled != nullptr && enabled->GetDisabled())
        return;
    VHGameOptionsPlayer entries[kVHGameOptionsPlayers];
    {
        const VHReadHold read(gGameOptions->mLock);
        for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s)
            entries[s] = gGameOptions->mPlayers[s];
    }
    const bool host = mSetUp == SetUpRole::kHost;
    // The host opens the seats of the humans it waits for (a game of the host alone gets a
    // computer player beside it), and makes the fixture's computer players in the seats after
    // them, each through its row's type menu as the player would.
    if (host) {
        const unsigned long asked =
            gTestFixture != nullptr ? gTestFixture->GetComputerPlayers() : 0;
        const unsigned long computers = asked != 0 ? asked : mStartPlayers > 1 ? 0 : 1;
        const unsigned long seats = mStartPlayers + computers;
        for (unsigned long s = 1; s < seats && s < kVHSetupVisibleSlots; ++s) {
            const uint64_t wanted = s < mStartPlayers ? kVHSlotEmpty : kVHSlotComputer;
            const uint64_t type = entries[s].mType;
            if (type == wanted || (s < mStartPlayers && VHLobbyIsPerson(entries[s])))
                continue;
            auto* const combo = dynamic_cast<UIComboBox*>(setup->GetControl(kVHSetupTypeCombo + s));
            const int64_t line = TypeMenuLine(s, wanted);
            if (combo == nullptr || line < 0)
                continue;
            ReplayReport("TEST set-up: slot %lu made %s through its type menu\n", s,
                         wanted == kVHSlotComputer ? "a computer" : "open");
            combo->SetCurrentSelection(line);
            return;
        }
    }
    unsigned long humans = 0;
    bool everyoneReady = true;
    const VHGameOptionsPlayer* local = nullptr;
    for (const VHGameOptionsPlayer& entry : entries) {
        if (entry.mIsLocal)
            local = &entry;
        if (!VHLobbyIsPerson(entry))
            continue;
        ++humans;
        everyoneReady = everyoneReady && entry.mIsReady;
    }
    if (local == nullptr)
        return;
    // This machine's player is ready at once on a client, and on the host once the humans it
    // waits for are seated (its options stay open to change until then).
    if (!local->mIsReady && (!host || humans >= mStartPlayers)) {
        const unsigned long slot = static_cast<unsigned long>(local->mSlot);
        auto* const box = dynamic_cast<UICheckBox*>(setup->GetControl(kVHSetupReadyBox + slot));
        // A box already checked waits for its event, which runs in the interface's pass.
        if (box == nullptr || box->GetChecked())
            return;
        ReplayReport("TEST set-up: slot %lu ready\n", slot);
        box->SetChecked(true);
        box->FireTriggerEvent(kUITriggerClicked);
        return;
    }
    if (!host || humans < mStartPlayers || !everyoneReady)
        return;
    ReplayReport("TEST set-up: Start with %lu humans seated\n", humans);
    mSetUp = SetUpRole::kNone;
    setup->GetControl(kVHSetupStart)->FireTriggerEvent(kUITriggerClicked);
}

void VHInstallHeadlessScreens()
{
    sScreens = &Screens();
    VHSetPresentationHost(sScreens);
}

VHHeadlessScreens* VHGetHeadlessScreens()
{
    return sScreens;
}

int VHHeadlessExitCode()
{
    return sExitCode.load();
}

VHMiniMap* VHHeadlessScreens::CreateMiniMap(VHMap* map, const unsigned long player)
{
    GEScreen* const screen =
        gRasterizer != nullptr ? gRasterizer->GetScreen(gRasterizer->mCurrentScreen) : nullptr;
    if (screen == nullptr || gWorld == nullptr)
        return nullptr;
    return new VHMiniMap(screen, map, gWorld->GetPlayer(static_cast<long>(player)));
}

void VHHeadlessScreens::MiniMapChanged(VHMiniMap* miniMap)
{
    const VHMap* const map = miniMap != nullptr ? miniMap->GetMap() : nullptr;
    if (map != nullptr)
        VHUIMiniMap::Update(*miniMap, static_cast<long>(map->mMapWidth),
                            static_cast<long>(map->mMapHeight));
}
