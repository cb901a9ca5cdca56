// The game model's seam to the game layer above it (application, game state, communications): the
// state of the game being played or loaded, the saved-game version, the game options' epoch
// choices and the test fixture's log. The game layer installs its implementation at start-up; the
// null implementation answers: no saved game loading, no editor, saved-game minor version 0, and
// logs nothing.
#pragma once

#include <vector>

#include "UWideString.h"

struct GEColor;
class VHGroup;
class VHPlayer;
class VHUnit;

class VHGameLayerHost
{
public:
    virtual ~VHGameLayerHost();

    // The world is reading a saved game (statistics record nothing, mods are not told).
    virtual bool IsLoadingSavedGame();
    // The scenario editor is open and no game is played in it.
    virtual bool IsEditingWithoutGame();
    // The scenario editor edits a scenario it was started for from the menus, also while it
    // tests it (a file loaded then is loaded for the editor).
    virtual bool IsEditingScenario();
    // gSaveGameMinorVersion: the minor version of the saved games this program writes.
    virtual unsigned long GetSaveGameMinorVersion();
    // VHEpochChoicesChanged: the number of epoch choices changed from `oldCount`.
    virtual void EpochChoicesChanged(long oldCount);
    // The test fixture's log: an epoch researched, a player's start state, a mod dependent told.
    virtual void LogEpochResearched(VHPlayer* player, long epoch);
    virtual void LogStartState(VHPlayer* player, long epoch);
    virtual void LogTold(VHPlayer* player, long technology, long prerequisite);

    // The program is shutting down (a world cleared then records no statistics).
    virtual bool IsShuttingDown();
    // The scenario editor is open; its selection is cleared when the world clears.
    virtual bool IsEditorOpen();
    virtual void ClearEditorSelection();
    // VHShowSinglePlayerScreen: back to the single-player screen after a campaign game.
    virtual void ShowSinglePlayerScreen();
    // gCommunications: this machine hosts the network game, has its connection and is neither
    // loading nor waiting for a reconnect.
    virtual bool CanPauseNetworkGame();
    // The network server's pause (NESynchronousServer::PauseGame, UnpauseGame).
    virtual bool IsServerPaused();
    virtual void PauseServer();
    virtual void UnpauseServer();
    // The communications object's own-slot value becomes its slot table's entry of a player slot.
    virtual void TakeOwnSlot(unsigned long playerSlot);
    // The mods' property values and civilizations are cleared between games.
    virtual void ClearModValues();

    // Starting a game. gCommunications: its game mode (2 or more for a network game), this
    // machine's own network slot (255: none), and the local player it is told.
    virtual long GetGameMode();
    virtual unsigned char GetOwnNetworkSlot();
    virtual void SetLocalPlayer(unsigned long slot);
    // gPlayerName: the local player's name.
    virtual UWideString GetLocalPlayerName();
    // VHReportLoadFailure: the load status text, with the state's checksum when asked.
    virtual void ReportLoad(const char* text, bool withChecksum, unsigned long checksum);
    // The setting that switches weather effects on, and the communications' loading state.
    virtual bool WeatherEffectsOn();
    virtual bool IsCommunicationsLoading();
    // VHGetPlayerColor: one of the 17 standard player colours; false without them.
    virtual bool GetStandardPlayerColor(unsigned long index, GEColor& color);
    // gGameOptions finishes the start of the game.
    virtual void FinishStart();
    // Civilizations. gGameOptions: purchases are limited to the available points, and civilization
    // points may be bought only once per player.
    virtual bool LimitsCivilizationPoints();
    virtual bool CanBuyCivilization();
    // Messages 126 and 127 of a network game: a civilization request goes to the host (routing
    // 254), a purchase to every machine (routing 255); the message side calls back into the model.
    virtual void SendCivUpgradesRequested(unsigned char player, const UWideString& name,
                                          const std::vector<unsigned short>& ids);
    virtual void SendCivUpgradesPurchased(unsigned char player, const UWideString& name,
                                          const std::vector<unsigned short>& ids, long nameID);
    // A chat line to every machine (a refused civilization request).
    virtual void SendChatToAll(const UWideString& text);
    // A completed farm-tending building replants the farms around it: the replant-farms message
    // for the unit goes to the communications object as local user input (routing 255).
    virtual void PostReplantFarms(unsigned long unitID);
    // The game's deathmatch setting (heroes are then not limited).
    virtual bool IsDeathmatch();
    // The ordering player's feedback markers of a group order (kinds 184 to 187): the game's
    // messages place them; the null host places none.
    virtual void SendGroupCommand(VHGroup* group, VHUnit* target, unsigned long playerIndex,
                                  long kind, long queue);
    // Whether the game being loaded is a scenario rather than a saved game (loaded units then
    // take their classes' scales); false from the null host.
    virtual bool IsLoadingScenario();
};

VHGameLayerHost& VHGameLayer();
// Installs the game layer's host; null goes back to the null implementation. The caller keeps it.
void VHSetGameLayerHost(VHGameLayerHost* host);
