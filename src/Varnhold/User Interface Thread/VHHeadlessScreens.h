// The headless stand-ins of the interface's screens, installed as the program's presentation:
// - the main screen (form 12): its opening event loads the command line's saved game
//   (gCommandLineSavedGame) or starts its random map (gCommandLineRandomMap) as a game hosted on
//   this machine, with a computer player beside the humans;
// - the join-or-host action: hosting makes this machine the server of a staged game, joining
//   connects the command line's client to the address;
// - the main game form: showing it sets gGameScreenActive;
// - the message box of a failed load: the text goes to standard error and the program ends.
// The host starts loading once VH_TEST_START_PLAYERS humans are seated (the host alone without
// the switch). The test fixture's quit goes to the user interface's loop as its quit message.
#pragma once

#include <atomic>
#include <cstdint>

#include "UWideString.h"
#include "VHPresentationHost.h"

class VHServer;

// True once the main game form shows.
extern std::atomic<bool> gGameScreenActive;

class VHHeadlessScreens : public VHPresentationHost
{
public:
    void PostInterfaceMessage(unsigned long message) override;
    void PushForm(long formId) override;
    void RunMainScreenMultiPlayer() override;
    void PostJoinOrHostAction(long kind, const UWideString& playerName,
                              const UWideString& gameNameOrAddress) override;
    void ShowMainScreen(bool resume) override;
    long GetTopFormId() override;
    bool FormExists(long formId) override;
    void CloseCurrentForm() override;
    // Without a screen to go back to, a failed load ends the program with 1; the loader's text
    // goes to standard error with the saved game's name.
    void ReportGameLoadFailure(const UWideString& text) override;

    // One pass of the interface's loop: the staged game starts loading once its humans are
    // seated.
    void Pass();

    // The game waiting for its humans: the kind (random map or saved game), its map size or
    // file name and its seed.
    bool mWaitingToStart = false;
    uint64_t mGameType = 0;
    uint64_t mMapSize = 0;
    UWideString mSavedGame;
    uint32_t mSeed = 0;
    // The human count at which loading starts.
    unsigned long mStartPlayers = 1;

private:
    // Makes this machine the host of a staged game with its own player seated.
    VHServer* HostGame(const UWideString& playerName, const UWideString& gameName);
    void StageGame(uint64_t gameType, uint64_t mapSize, const UWideString& savedGame,
                   uint32_t seed);
    void StartLoading();

    long mTopForm = -1;
};

// Installs the headless screens as the presentation (once, before the command line runs) and
// routes the test fixture's quit to the user interface.
void VHInstallHeadlessScreens();
// The installed screens (null before VHInstallHeadlessScreens).
VHHeadlessScreens* VHGetHeadlessScreens();
// The program's exit code: 1 once the screens ended it because its game could not be hosted (the
// game's port taken), joined (no game at the address) or loaded, else 0.
int VHHeadlessExitCode();
