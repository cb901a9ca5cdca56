// The headless stand-ins of the interface's screens, installed as the program's presentation over
// the renderer's part (the camera's and the visual effects' operations). They
// open their forms on the form manager's stack (gUIManager), where the user-interface test fixture
// reads them:
// - the main screen: the interface tables' form 12 with its own controls and events, windowed
//   or headless (Exit Game, Single Player, and the open event VHUIEMSEOpen, which goes straight
//   into the command line's saved game or random map through the local server start);
// - the command line's hosting and joining: the join-or-host action on the interface thread (the
//   interface tables loaded first), which opens the game-setup form in the machine's role once
//   its player is seated; a game that cannot be hosted or joined ends the program;
// - the main game form (VHUIFMainGame), opened without drawing: opening it sets
//   gGameScreenActive;
// - the message box of a failed load: the text goes to standard error and the program ends.
// The set-up of a game of the command line (-hostgame, -joinbyip) is played by the screens as its
// player would, through the set-up form's own controls: a client's row is made ready once seated;
// the host opens the seats of the VH_TEST_START_PLAYERS humans it waits for (the host alone
// without the switch, with a computer player made beside it), makes its row ready once they are
// seated and presses Start once every person is ready. The test fixture's quit reaches the user
// interface's loop as its quit message.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "UWideString.h"
#include "VHRendererPresentation.h"

class VHHeadlessForm;
class UIForm;
class VHUIFMainGame;

// True once the main game form shows.
extern std::atomic<bool> gGameScreenActive;

class VHHeadlessScreens : public VHRendererPresentation
{
public:
    VHHeadlessScreens();
    ~VHHeadlessScreens() override;

    void PostInterfaceMessage(unsigned long message) override;
    void PushForm(long formId) override;
    void RunMainScreenMultiPlayer() override;
    void PostJoinOrHostAction(long kind, const UWideString& playerName,
                              const UWideString& gameNameOrAddress) override;
    void ShowMainScreen(bool resume) override;
    // With a window on a display the graphics thread draws the game's scene from now on.
    void StartGameScene();
    // The task runs as a message of the interface thread (at once without one).
    void PostToScreens(void (*task)()) override;
    long GetTopFormId() override;
    bool FormExists(long formId) override;
    void CloseCurrentForm() override;
    // Without a screen to go back to, a failed load ends the program with 1; the loader's text
    // goes to standard error with the saved game's name.
    void ReportGameLoadFailure(const UWideString& text) override;
    // A game that cannot be hosted (the game's port taken) ends the program with 1 as well, and
    // says why on standard error.
    void ReportHostFailure() override;
    // A join that no host answered ends the program with 1 as well; the text goes to standard
    // error with the address.
    void ReportJoinFailure(const UWideString& text) override;
    // The game-setup screen of the interface tables: opened when this machine's player is
    // seated, redrawn through the interface thread's messages, and replaced by the loading
    // screen when the game starts loading from it.
    void OpenStagingScreen() override;
    void PostLobbyUpdateForm() override;
    void PostLobbyUpdatePlayer(unsigned long lobbySlot, unsigned long what) override;
    void PostLobbyShowTransferProgress(unsigned long lobbySlot, unsigned long percent) override;
    void PostLobbyUpdateGameOptions() override;
    void PostStartLoading() override;
    // A game that ends for this machine (its host left it, or this host left its own game)
    // leaves the map for the post-game summary through the interface thread.
    void PostCancelGame() override;
    // The pause of the game shown or hidden: the main game form's information text is paused or
    // resumed through the interface thread.
    void ShowPause(bool shown) override;
    // A client taken out of its game before it ran (the host removed it, or the host is gone):
    // the command line's game ends the program with 1 and says why on standard error; a game
    // joined from the menus goes back to them through the boot action (the top form closed, the
    // text in a message box).
    void PostBootFromCanceledGame(long textId) override;
    void PostServerMigration() override;
    // The running game's mini-map of the map for the player's view, on the current screen (none
    // before the display starts).
    VHMiniMap* CreateMiniMap(VHMap* map, unsigned long player) override;
    // A map given to the mini-map: the mini-map control takes its size, its transformations and
    // its terrain and world pictures (without them it draws only its background).
    void MiniMapChanged(VHMiniMap* miniMap) override;
    // A staging chat line: a VHAAddChatMessage action for the interface loop.
    void PostStagingChat(const UWideString& text, bool own) override;
    // The game's chat lines go to the chat log (VHUIECLEFormManager), which the saved game
    // carries; a line of game news is shown only and not logged.
    void AddChatLogEntry(const GEColor& color, const UWideString& title, const UWideString& text,
                         unsigned long time) override;
    void GetChatLog(std::deque<VHChatLogEntry>& log) override;
    void SetChatLog(const std::deque<VHChatLogEntry>& log) override;
    void ClearChatLog() override;

    // One pass of the interface's loop: a game started in a window gets its game screen and
    // then loads; the bare main game form follows the stack (below); the set-up of the command
    // line's game takes its next step.
    void Pass();

    // The set-up of the command line's game is played from now on, as its host or as a client;
    // the host starts once VH_TEST_START_PLAYERS humans (1 without it) are seated and ready.
    void PlayCommandLineSetUp(bool host);
    enum class SetUpRole
    {
        kNone,
        kHost,
        kClient
    };
    SetUpRole GetSetUpRole() const { return mSetUp; }
    // The human count at which the host starts.
    unsigned long mStartPlayers = 1;

    // The main game form once a game showed (null before).
    VHUIFMainGame* GetMainGame() const { return mShownMainGame; }
    // Pushes the main screen, the interface tables' form 12 (the tables loaded the first time),
    // or a bare form 12 with the screen's open event when the tables have none; under the
    // stack's lock, on the interface thread.
    void OpenMainScreen();

private:
    // One step of the command line's set-up while the set-up form is on top with its controls
    // bound: a seat opened, this machine's row made ready, or Start pressed (each a control's
    // change, whose event runs in the interface's pass).
    void SetUpPass();
    SetUpRole mSetUp = SetUpRole::kNone;

    // The form stack's changes, under its lock: a form of the id on top, the top form closed, and
    // every form closed. The screens own the forms they opened.
    void OpenForm(long formId);
    void CloseTopForm();
    void CloseAllForms();
    std::vector<std::unique_ptr<VHHeadlessForm>> mForms;
    // The forms table's main game form, the tables loaded first when none are; null without it.
    VHUIFMainGame* TableMainGame();
    // The bare main game form of a headless run, made when the game first shows.
    std::unique_ptr<VHUIFMainGame> mMainGame;
    // The main game form shown: the bare one above or the forms table's (the manager's).
    VHUIFMainGame* mShownMainGame = nullptr;
    // The bare main game form is no form of the stack, so the manager never deactivates it under
    // a pushed form nor activates it once that form is gone, as it does the table's form in a
    // window. It follows the stack here instead: deactivated while a form covers it, activated
    // (which resumes the game the covering form paused) once the stack is empty again.
    void FollowStackWithBareMainGame();
    bool mBareMainGameCovered = false;
    // A game that no one sees has no player to leave it once it is over: the screens leave it by
    // themselves at its end, write its result line and end the program with 0, as a player's
    // Exit Game and the summary's Continue would. The UI test fixture, where it plays the
    // screens, leaves the ended game as a player does.
    void LeaveEndedGame();
    bool mLeftEndedGame = false;
    // The address being joined.
    UWideString mJoinAddress;
    // A start of loading in a window, which waits for the interface's pass to make the game's
    // screen (with a depth buffer) before the load begins.
    std::atomic<bool> mLoadAfterGameScreen{false};
};

// Installs the headless screens as the presentation (once, with the application's other hosts).
void VHInstallHeadlessScreens();
// The installed screens (null before VHInstallHeadlessScreens).
VHHeadlessScreens* VHGetHeadlessScreens();
// The program's exit code: 1 once the screens ended it because its game could not be hosted (the
// game's port taken), joined (no game at the address), loaded, or went on without this machine
// (its host removed it or went away), else 0.
int VHHeadlessExitCode();
