// The staging object between the game set-up and the world: it turns game options into everything a
// new game needs (players, map, managers and world settings) and the world takes the prepared
// objects over when it starts the game; the state is then reset. Until Reset the state owns the
// players, the map and the managers (Clear deletes them); afterwards the world does. There is one,
// gGameState; the data pre-loading thread creates games with it.
#pragma once

#include <cstdint>
#include <vector>

#include "ESChecksum.h"
#include "GEGeometry.h"
#include "TSLockable.h"
#include "UWideString.h"
#include "VHGameOptions.h"
#include "VHWorldGameState.h"

class FSRestorable;
class VHStartingResources;

class VHGameState : public VHWorldGameState, public TSLockable
{
public:
    VHGameState();
    ~VHGameState() override;

    void ReadLock() override;
    void ReadUnlock() override;
    void RepairRestorables() override;

    // Every field back to its initial value; pointers are dropped, not deleted.
    void Init();
    // Deletes the map, the managers and the players, then Init.
    void Clear();
    // Drops the pointers the world took over, deleting nothing.
    void Reset();
    // Builds the game the options describe: true on success, else the reason in errorText.
    bool Create(const VHGameOptions& options, UWideString& errorText);
    // Its own body, which the member reaches through its overridable slot.
    bool CreateBase(const VHGameOptions& options, UWideString& errorText);

    // Each deletes the object held before and keeps the new one.
    void SetMap(VHMap* map);
    void SetScenarioManager(VHWorldScenarioManager* manager);
    void SetEffectManager(VHWorldEffectManager* manager);
    void SetEnvironmentManager(VHEnvironmentManager* manager);
    void SetCalamityHelper(VHWorldCalamityRecord* helper);
    // The camera starts at the map's middle.
    void SetDefaultMapCenter();
    void FinishLoad(unsigned long major, unsigned long minor);

    VHGameOptions mGameOptions;
    ESChecksum mWorldChecksum{true};
    // Players read from a saved game beyond its number of players.
    std::vector<VHPlayer*> mExtraPlayers;
    std::vector<FSRestorable*> mRestorables;
    float mZoom = 1.0f;
    uint64_t mMapSeed = 0;
    int8_t mWaterLevel = 0;
    bool mLoadedInEditor = false;
    bool mTeamsLocked = true;

private:
    void DeleteOwned();
    bool CreateFromFile(const VHGameOptions& options, UWideString& errorText);
    bool CreateNewMap(const VHGameOptions& options, UWideString& errorText);
};

extern VHGameState gGameState;
// The map seed the set-up screens chose for the next random map.
extern unsigned long gMapSeed;

// The colour of a colour table row; the table's default colour outside it.
GEColor VHGetPlayerColor(unsigned long index);
// A row of the starting resources table; the caller passes an index below its row count.
const VHStartingResources* VHGetResourceLevel(unsigned long index);
