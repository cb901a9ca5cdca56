// A prepared game as the world reads it when the game starts: the application's game state (a new
// game, a scenario, a random map or a loaded saved game) fills one and hands it to
// VHWorld::StartGame. The world takes over the players (into its slots), the map and the managers;
// the state keeps its teams and restorable objects. The read lock guards the state against the
// thread that prepares it.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "VHTeam.h"
#include "VHWorldGameOptions.h"
#include "VHWorldManagers.h"

class VHEnvironmentManager;
class VHMap;
class VHPlayer;

class VHWorldGameState
{
public:
    virtual ~VHWorldGameState() = default;

    virtual void ReadLock() {}
    virtual void ReadUnlock() {}
    // The saved objects that need the world's players to be read (their pointers repaired here),
    // and each restorable loaded with the saved-game version (then deleted by the state).
    virtual void RepairRestorables() {}
    virtual void LoadRestorables(unsigned long major, unsigned long minor)
    {
        (void)major;
        (void)minor;
    }

    bool mLoadedGame = false;
    // Empty slots up to 16 are filled with computer players.
    bool mFillWithComputerPlayers = false;
    std::vector<VHPlayer*> mPlayers;
    unsigned long mLocalPlayer = 0;
    // Handed over to the world at the start (the world deletes them).
    VHMap* mMap = nullptr;
    VHWorldEffectManager* mEffectManager = nullptr;
    VHWorldScenarioManager* mScenarioManager = nullptr;
    VHEnvironmentManager* mEnvironmentManager = nullptr;
    VHWorldCalamityRecord* mCalamityRecord = nullptr;
    // Empty: the teams are built from the stances.
    std::vector<VHTeam> mTeams;
    unsigned long mMajorVersion = 0;
    unsigned long mMinorVersion = 0;
    float mTimeOfDay = 0.35f;
    float mGameSpeed = 1.0f;
    GE3DPoint mCameraStart;
    unsigned long mChecksum = 0;
    bool mRevealMap = false;
    bool mUnitImprovements = true;
    uint64_t mMaxPlayers = 3;
    uint64_t mTownIDCounter = 0;
    uint16_t mHerdIDCounter = 0;
    // A loaded game's order of the x-sorted unit list (empty: the order of the placements).
    std::vector<uint64_t> mSortedUnitIDs;
    // A saved game's simulation generator as its file left it. Clearing the running world and
    // starting the loaded one draw from the generator (a computer player reaching its saved epoch
    // again chooses its favourite classes, then takes its saved ones back from its record): the
    // started game goes on from this state, as the game that was saved did. Not kept for a
    // scenario, which starts a new game.
    bool mKeepsSavedGenerator = false;
    uint32_t mSavedGenerator = 0;
    // The user interface's identifying value of the game.
    unsigned long mInterfaceValue = 0;
    VHWorldGameOptions mOptions;
};
