// The game model's seam to the computer players above it. The computer player installs its
// implementation at start-up; the null implementation answers "no computer player": no player
// is played by one and no unit belongs to an attack subgroup.
#pragma once

#include "VHDTRecords.h"

class UWideString;
class VHComplexUnit;
class VHCPAttackSubGroup;
class VHPlayer;

// The switches of a computer player that the scenario editor shows and sets: what it may do, and
// the share of its population that it keeps as citizens (0 to 1).
struct VHCPSwitches
{
    bool mActive = false;
    bool mCheat = false;
    bool mAttack = false;
    bool mDefend = false;
    bool mBuildRepair = false;
    bool mExplore = false;
    bool mIgnore = false;
    bool mGather = false;
    float mCitizenPercentage = 0.0f;
};

class VHComputerPlayerHost
{
public:
    virtual ~VHComputerPlayerHost();

    // Whether a computer player plays the player.
    virtual bool HasComputerPlayer(VHPlayer* player);
    // When the unit is a prophet of an attack subgroup of its owner's attack commander, the
    // subgroup unit moves it away from its last cast and the answer is true.
    virtual bool MoveAwayFromCast(VHComplexUnit* unit);
    // The behaviour settings of the player's computer player (entry i for row i, 129 entries);
    // null when no computer player plays it, and the default table gCPBehaviors serves.
    virtual const VHDTRecords::VHCPBehavior* GetBehaviors(VHPlayer* player);
    // The behaviour table that new computer players start from (129 entries, row i at i), which
    // the scenario editor offers by its editor flags; null when there is no computer player.
    virtual const VHDTRecords::VHCPBehavior* GetBehaviorTable();
    // The switches of the player's computer player: false (nothing read or changed) when no
    // computer player plays it.
    virtual bool GetSwitches(VHPlayer* player, VHCPSwitches& switches);
    virtual bool SetSwitches(VHPlayer* player, const VHCPSwitches& switches);
    // An attack subgroup's owner (null for none) and the target player's slot of its task (0 for
    // none); the route planners read them.
    virtual VHPlayer* GetSubGroupOwner(VHCPAttackSubGroup* subGroup);
    virtual long GetSubGroupTaskPlayer(VHCPAttackSubGroup* subGroup);
    // A computer player for a slot (the null host makes a plain player); the caller owns it.
    virtual VHPlayer* CreateComputerPlayer(const UWideString& name, unsigned long slot);
    // The artificial intelligence collects the computer players of the started game.
    virtual void CollectComputerPlayers();
    // The tick's computer-player step: at most one computer player takes its turn (the null host
    // does nothing).
    virtual void UpdateComputerPlayers();
    // The player's computer player refreshes its resource centres.
    virtual void RefreshResourceCenters(VHPlayer* player);
    // The mark the game state sets on a loaded computer player whose slot a human takes back.
    virtual bool IsTakenBackByHuman(VHPlayer* player);
    // The combat manager of the player's computer player attacks, or comes to the defence of, the
    // target player.
    virtual void AttackPlayer(VHPlayer* player, VHPlayer* target);
    virtual void DefendPlayer(VHPlayer* player, VHPlayer* target);
    // The player's computer player builds a settlement where the citizen can drop its load; true
    // when it does (the citizen then waits for it instead of looking for a storage).
    virtual bool BuildSettlementFor(VHPlayer* player, VHComplexUnit* citizen);
    // The wall manager of the player's computer player takes the gates of a finished building; its
    // build manager learns that a builder left an unfinished building.
    virtual void AddGates(VHPlayer* player, VHComplexUnit* building);
    virtual void BuildingAbandoned(VHPlayer* player, VHComplexUnit* building);
    // The computer player catches up with the epoch a human player reached.
    virtual void CatchUpEpoch(VHPlayer* player, VHPlayer* human);
    // A unit of the player turned idle with its orders used up: its controller, when the
    // computer player gave it one, hears of it (the null host does nothing).
    virtual void UnitGoalsDone(VHPlayer* player, VHComplexUnit* unit);
    // The computer players' debug log takes no more lines this run (the null host has none).
    virtual void EndDebugLog();
};

// The installed computer-player host, or the null one.
VHComputerPlayerHost& VHComputerPlayers();
// Installs the computer player's host; null goes back to the null implementation. The caller
// keeps ownership.
void VHSetComputerPlayerHost(VHComputerPlayerHost* host);
