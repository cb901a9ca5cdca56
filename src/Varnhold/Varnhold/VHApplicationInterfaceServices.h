// The application's part of the interface loop's services: the game screen, which the start-up
// of the display made and which only the application can make again, and the game below the
// interface that the transitions stop, replace and clear (the simulation thread, the
// communications object, the game options and state, the world and the graphics thread's scene).
#pragma once

#include "VHUserInterfaceServices.h"

class VHClient;
class VHServer;

class VHApplicationInterfaceServices : public VHUserInterfaceServices
{
public:
    void ChangeGameScreen(long width, long height, bool depthBuffer) override;
    void ResizeGameScreen(long width, long height, bool depthBuffer) override;

    void PauseSimulation() override;
    void StartSimulation() override;
    void NewServer() override;
    void NewClient() override;
    bool HasCommunications() override;
    bool IsClientHostGone() override;
    void DisconnectClient() override;
    void PrepareLocalServer() override;
    void StartConnectionChecks() override;
    void SetLoadGameOptions(long gameType, const FSFileSpec& file) override;
    void ClearGameState() override;
    void SetGameScreenActive(bool active) override;
    void UnloadGameMedia() override;
    void ReleaseScene() override;
    void ClearWorld() override;
    bool HasPostGameRecords() override;
    bool IsServer() override;
    void PauseServerGame() override;
    // The editor and test-play steps: the sounds and the view, and the test file "ScenDefault.scn"
    // of the scenario folder written before a test play and loaded back on the return (restarting
    // the running world from it). Before the test play the map analysis builds its regions for
    // the edited map and the players start again: towns and herds registered, town groups and
    // computer players' resource centres refreshed, sight updates on and every unit's sight laid.
    bool LoadTestScenario() override;
    void PrepareMapForSave() override;
    bool SaveTestScenario() override;
    void BuildContinentRegions() override;
    void RestartPlayers() override;
    void PauseGameSounds() override;
    void SetGameView(long left, long top, long right, long bottom) override;
    void RestartAmbientSounds() override;
    void StartMusic() override;
    // The civilization builder: on a civilization it builds that one; from the builder's button
    // it edits the local player's civilization, unless the game sells one civilization and the
    // local player has not bought it yet: then the button stops blinking, the player counts as
    // having chosen and the answer is true (the caller opens the civilization choice screen).
    bool ShowCivilizationBuilder(VHCivilization* civilization, bool flag, bool fromButton) override;
    // The start-up's Tahoma fonts.
    UIFont* GetStandardFont(unsigned long points) override;
};

void VHInstallApplicationInterfaceServices();
void VHRemoveApplicationInterfaceServices();

// The communications object replaced: the old one deleted, then a new local server named
// "VHName" on the preferred network adapter (its threads started), or a new idle client.
VHServer* VHStartLocalServer();
VHClient* VHStartClient();
