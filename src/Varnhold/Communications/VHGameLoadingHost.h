// The game's side of the data pre-loading thread: the model's answers about players, unit classes
// and tech trees (VHTechTreePreLoadingHost), and the game load: the game state is created from a
// copy of the staged game options, the world is cleared and started from it, the progress goes
// to the loading screen and (in a session of several humans) to every machine, and the loaded
// machine answers the host's start of loading.
#pragma once

#include <cstdint>

#include "VHTechTreePreLoading.h"

class VHGameLoadingHost : public VHTechTreePreLoadingHost
{
public:
    void SetLoadProgress(float progress) override;
    long GetGameKind() override;
    // While a game read from a file (a scenario, a saved game, a campaign's scenario) is created,
    // the world knows it is loading one: the epochs its players start in are replayed, not reached.
    void SetLoadingSavedGame(bool loading) override;
    bool CreateGameState(UWideString& error) override;
    void ClearWorld() override;
    void ClearServerMessages() override;
    void StartGame() override;
    // After a saved game's start the mods drop the values of units it no longer has.
    bool ModHasProperties() override;
    bool IsRestoredFromSavedGame() override;
    void ModKeepLoadedUnits() override;
    void ResetGameState() override;
    bool HasMoreThanOnePlayer() override;
    void SendStartLoadingResponse() override;
    bool IsClient() override;
    void SetClientFinishedLoading() override;
    void ExitGame() override;
    void DisplayLoadFailure(const UWideString& text, void (*closed)(UIForm*)) override;

    // The last percentage reported in this load.
    uint32_t mLastLoadPercent = 0;
};

// Installs the game's pre-loading host (once, at start-up).
void VHInstallGameLoadingHost();
