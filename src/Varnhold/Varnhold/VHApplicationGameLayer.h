// The application's answers to the game model's questions about the game layer: the saved-game
// version this program writes, the epoch choices of the current options and the preferences the
// world reads when a game starts. Installed at start-up; the model's null answers hold until then.
#pragma once

#include "VHGameLayerHost.h"

// The minor version of the saved games this program writes (a mod's save layout may raise it).
extern unsigned long gSaveGameMinorVersion;

class VHApplicationGameLayer : public VHGameLayerHost
{
public:
    unsigned long GetSaveGameMinorVersion() override;
    // The scenario editor's answers (VHEditor).
    bool IsEditorOpen() override;
    bool IsEditingWithoutGame() override;
    bool IsEditingScenario() override;
    void ClearEditorSelection() override;
    void EpochChoicesChanged(long oldCount) override;
    UWideString GetLocalPlayerName() override;
    bool WeatherEffectsOn() override;
    void PostReplantFarms(unsigned long unitID) override;
    void SendGroupCommand(VHGroup* group, VHUnit* target, unsigned long playerIndex, long kind,
                          long queue) override;
    bool IsLoadingScenario() override;
    // The state of the running program: a saved game being read, the shut-down under way, the
    // standard player colours of the colour table, and whether the running game's options allow
    // buying a civilization.
    bool IsLoadingSavedGame() override;
    bool IsShuttingDown() override;
    bool GetStandardPlayerColor(unsigned long index, GEColor& color) override;
    bool CanBuyCivilization() override;
    // A deathmatch game: the starting-resources level 4 outside a scenario (the running game's
    // options; before a game starts, the options being staged).
    bool IsDeathmatch() override;
    // The communications object: 2 for a game of more than one machine, 1 for a game of this
    // machine alone, 0 without one; this machine's network slot (254 on the host, 255 without
    // communications).
    long GetGameMode() override;
    unsigned char GetOwnNetworkSlot() override;
    // The host's pause of a game of more than one machine.
    bool CanPauseNetworkGame() override;
    bool IsServerPaused() override;
    void PauseServer() override;
    void UnpauseServer() override;
    // The civilization builder's messages of a network game: the request to the host, the
    // purchase to every machine, and a refusal as a chat line to every machine.
    void SendCivUpgradesRequested(unsigned char player, const UWideString& name,
                                  const std::vector<unsigned short>& ids) override;
    void SendCivUpgradesPurchased(unsigned char player, const UWideString& name,
                                  const std::vector<unsigned short>& ids, long nameID) override;
    void SendChatToAll(const UWideString& text) override;
    // The test fixture's tech-tree log and prerequisites log.
    void LogEpochResearched(VHPlayer* player, long epoch) override;
    void LogStartState(VHPlayer* player, long epoch) override;
    void LogTold(VHPlayer* player, long technology, long prerequisite) override;
    // The mods forget their property values as a new game starts.
    void ClearModValues() override;
};

// Installs the application's game layer as the model's seam (the program does it with its other
// hosts, VHApplicationHosts.h).
void VHInstallApplicationGameLayer();
