// The computer player's side of the game model's computer-player seam: the model and the tick
// reach the computer players, their driver and their managers only through it.
#pragma once

#include "VHComputerPlayerHost.h"

class VHCPComputerPlayerHost : public VHComputerPlayerHost
{
public:
    bool HasComputerPlayer(VHPlayer* player) override;
    bool MoveAwayFromCast(VHComplexUnit* unit) override;
    const VHDTRecords::VHCPBehavior* GetBehaviors(VHPlayer* player) override;
    const VHDTRecords::VHCPBehavior* GetBehaviorTable() override;
    bool GetSwitches(VHPlayer* player, VHCPSwitches& switches) override;
    bool SetSwitches(VHPlayer* player, const VHCPSwitches& switches) override;
    VHPlayer* CreateComputerPlayer(const UWideString& name, unsigned long slot) override;
    void CollectComputerPlayers() override;
    void UpdateComputerPlayers() override;
    void EndDebugLog() override;
    void RefreshResourceCenters(VHPlayer* player) override;
    bool IsTakenBackByHuman(VHPlayer* player) override;
    // A player's call to arms (the attack-players message) reaches the combat manager.
    void AttackPlayer(VHPlayer* player, VHPlayer* target) override;
    void DefendPlayer(VHPlayer* player, VHPlayer* target) override;
    bool BuildSettlementFor(VHPlayer* player, VHComplexUnit* citizen) override;
    void AddGates(VHPlayer* player, VHComplexUnit* building) override;
    void CatchUpEpoch(VHPlayer* player, VHPlayer* human) override;
    // A computer player's build manager hears of a build goal given up on one of its sites.
    void BuildingAbandoned(VHPlayer* player, VHComplexUnit* building) override;
    VHPlayer* GetSubGroupOwner(VHCPAttackSubGroup* subGroup) override;
    long GetSubGroupTaskPlayer(VHCPAttackSubGroup* subGroup) override;
};

// Installs the computer player's host at start-up (with the attack subgroups' classes and their
// shared target pool), and takes it out again (the pool is emptied).
void VHInstallComputerPlayers();
void VHRemoveComputerPlayers();
