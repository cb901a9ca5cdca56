// The game model's seam to the game layer above it (application, game state, communications): the
// state of the game being played or loaded, the saved-game version, the game options' epoch
// choices and the test fixture's log. The game layer installs its implementation at start-up; the
// null implementation answers: no saved game loading, no editor, saved-game minor version 0, and
// logs nothing.
#pragma once

class VHPlayer;

class VHGameLayerHost
{
public:
    virtual ~VHGameLayerHost();

    // The world is reading a saved game (statistics record nothing, mods are not told).
    virtual bool IsLoadingSavedGame();
    // The scenario editor is open and no game is played in it.
    virtual bool IsEditingWithoutGame();
    // gSaveGameMinorVersion: the minor version of the saved games this program writes.
    virtual unsigned long GetSaveGameMinorVersion();
    // VHEpochChoicesChanged: the number of epoch choices changed from `oldCount`.
    virtual void EpochChoicesChanged(long oldCount);
    // The test fixture's log: an epoch researched, a player's start state, a mod dependent told.
    virtual void LogEpochResearched(VHPlayer* player, long epoch);
    virtual void LogStartState(VHPlayer* player, long epoch);
    virtual void LogTold(VHPlayer* player, long technology, long prerequisite);
};

VHGameLayerHost& VHGameLayer();
// Installs the game layer's host; null goes back to the null implementation. The caller keeps it.
void VHSetGameLayerHost(VHGameLayerHost* host);
