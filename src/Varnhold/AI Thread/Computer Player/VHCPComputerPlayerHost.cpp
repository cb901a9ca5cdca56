/*
 * Turns calls that carry a plain VHPlayer into calls on the computer player behind it. An entry
 * that takes a player first casts the pointer, and a failed cast ends in a neutral answer (false,
 * null or no action), so callers need not know which kind of player they hold. Orders then go on
 * to the combat, resource, wall or build manager, which does the work. VHInstallComputerPlayers
 * has to run before the game model can reach the single host object, and VHRemoveComputerPlayers
 * undoes it.
 */
#include "VHCPComputerPlayerHost.h"

#include "VHArtificialIntelligence.h"
#include "VHCPASGFactories.h"
#include "VHCPASGProphet.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDebugLog.h"
#include "VHCPResourceManager.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHSmallTables.h"

namespace {

// Static storage keeps the pointer handed over at installation good until the host is taken out
// again; nobody has to delete it.
VHCPComputerPlayerHost gComputerPlayers;

// Yields null both for a null pointer and for a player of another class, so one test in the caller
// covers both cases.
VHComputerPlayer* ComputerPlayerOf(VHPlayer* player)
{
    return dynamic_cast<VHComputerPlayer*>(player);
}

} // namespace

bool VHCPComputerPlayerHost::HasComputerPlayer(VHPlayer* player)
{
    return ComputerPlayerOf(player) != nullptr;
}

const VHDTRecords::VHCPBehavior* VHCPComputerPlayerHost::GetBehaviors(VHPlayer* player)
{
    const VHComputerPlayer* const computer = ComputerPlayerOf(player);
    return computer != nullptr ? computer->GetBehaviors() : nullptr;
}

const VHDTRecords::VHCPBehavior* VHCPComputerPlayerHost::GetBehaviorTable()
{
    return gCPBehaviors;
}

// On false the switches are left untouched, so the caller must not read them unless the call
// succeeded.
bool VHCPComputerPlayerHost::GetSwitches(VHPlayer* player, VHCPSwitches& switches)
{
    const VHComputerPlayer* const computer = ComputerPlayerOf(player);
    if (computer == nullptr)
        return false;
    switches.mActive = computer->mActive;
    switches.mCheat = computer->mCheat;
    switches.mAttack = computer->mCanAttack;
    switches.mDefend = computer->mCanDefend;
    switches.mBuildRepair = computer->mCanBuildRepair;
    switches.mExplore = computer->mCanExplore;
    switches.mIgnore = computer->mIgnore;
    switches.mGather = computer->mCanGather;
    switches.mCitizenPercentage = computer->mTuning.mCitizenPercentage;
    return true;
}

// Writes the whole set, not just what changed: to alter one switch, fill the structure with
// GetSwitches first, or the others are overwritten too. The active flag and the citizen percentage
// go through setters, while the rest are stored directly.
bool VHCPComputerPlayerHost::SetSwitches(VHPlayer* player, const VHCPSwitches& switches)
{
    VHComputerPlayer* const computer = ComputerPlayerOf(player);
    if (computer == nullptr)
        return false;
    computer->SetActive(switches.mActive);
    computer->mCheat = switches.mCheat;
    computer->mCanAttack = switches.mAttack;
    computer->mCanDefend = switches.mDefend;
    computer->mCanBuildRepair = switches.mBuildRepair;
    computer->mCanExplore = switches.mExplore;
    computer->mIgnore = switches.mIgnore;
    computer->mCanGather = switches.mGather;
    computer->SetCitizenPercentage(switches.mCitizenPercentage);
    return true;
}

// The object comes from plain new and this method keeps no pointer to it, so looking after it
// falls to the caller.
VHPlayer* VHCPComputerPlayerHost::CreateComputerPlayer(const UWideString& name, unsigned long slot)
{
    return new VHComputerPlayer(name, slot);
}

void VHCPComputerPlayerHost::CollectComputerPlayers()
{
    gArtificialIntelligence.CollectComputerPlayers();
}

void VHCPComputerPlayerHost::EndDebugLog()
{
    VHCPEndDebugLog();
}

void VHCPComputerPlayerHost::UpdateComputerPlayers()
{
    gArtificialIntelligence.Update();
}

void VHCPComputerPlayerHost::RefreshResourceCenters(VHPlayer* player)
{
    if (VHComputerPlayer* const computer = ComputerPlayerOf(player))
        computer->RefreshResourceCenters();
}

bool VHCPComputerPlayerHost::IsTakenBackByHuman(VHPlayer* player)
{
    const VHComputerPlayer* const computer = ComputerPlayerOf(player);
    return computer != nullptr && computer->mReplaceOnLoad;
}

// The target is passed on unchecked, because the combat manager itself turns away a null target,
// the player itself, anyone out of the game and anyone who is not an enemy.
void VHCPComputerPlayerHost::AttackPlayer(VHPlayer* player, VHPlayer* target)
{
    const VHComputerPlayer* const computer = ComputerPlayerOf(player);
    if (computer != nullptr && computer->GetCombatManager() != nullptr)
        computer->GetCombatManager()->AttackPlayer(target);
}

// The combat manager drops a null target or one out of the game, and does nothing when the target
// has no suitable unit to defend.
void VHCPComputerPlayerHost::DefendPlayer(VHPlayer* player, VHPlayer* target)
{
    const VHComputerPlayer* const computer = ComputerPlayerOf(player);
    if (computer != nullptr && computer->GetCombatManager() != nullptr)
        computer->GetCombatManager()->DefendPlayer(target);
}

// False also covers a player without a civilization manager, not just a refusal by the resource
// manager.
bool VHCPComputerPlayerHost::BuildSettlementFor(VHPlayer* player, VHComplexUnit* citizen)
{
    VHComputerPlayer* const computer = ComputerPlayerOf(player);
    if (computer == nullptr || computer->GetCivilizationManager() == nullptr)
        return false;
    return computer->GetCivilizationManager()->GetResourceManager()->BuildSettlementFor(citizen);
}

void VHCPComputerPlayerHost::AddGates(VHPlayer* player, VHComplexUnit* building)
{
    VHComputerPlayer* const computer = ComputerPlayerOf(player);
    if (computer != nullptr && computer->GetCivilizationManager() != nullptr)
        computer->GetCivilizationManager()->GetWallManager()->AddGates(building);
}

void VHCPComputerPlayerHost::CatchUpEpoch(VHPlayer* player, VHPlayer* human)
{
    if (VHComputerPlayer* const computer = ComputerPlayerOf(player))
        computer->CatchUpEpoch(human);
}

void VHCPComputerPlayerHost::BuildingAbandoned(VHPlayer* player, VHComplexUnit* building)
{
    VHComputerPlayer* const computer = ComputerPlayerOf(player);
    if (computer != nullptr && computer->GetCivilizationManager() != nullptr)
        computer->GetCivilizationManager()->GetBuildManager()->BuildingAbandoned(building);
}

VHPlayer* VHCPComputerPlayerHost::GetSubGroupOwner(VHCPAttackSubGroup* subGroup)
{
    return subGroup != nullptr ? subGroup->mPlayer : nullptr;
}

// Folds a missing subgroup (-1) and any other id below 1 into 0, so 0 means no player: id 3 comes
// back as 3, -1 as 0.
long VHCPComputerPlayerHost::GetSubGroupTaskPlayer(VHCPAttackSubGroup* subGroup)
{
    const long player = subGroup != nullptr ? subGroup->mTask.GetPlayerID() : -1;
    return player > 0 ? player : 0;
}

void VHInstallComputerPlayers()
{
    // Classes and pool size are set before the host is published, so no call can arrive through it
    // while they are still unset.
    VHRegisterAttackSubGroupClasses();
    VHCPAttackSubGroup::SetAttackTargetPoolSize(kVHCPTargetsPerChunk, kVHCPMostTargetChunks);
    VHSetComputerPlayerHost(&gComputerPlayers);
}

void VHRemoveComputerPlayers()
{
    // Reverses the installation: the host goes first, so nothing can reach the subgroups through
    // it once their pool is released.
    VHSetComputerPlayerHost(nullptr);
    VHCPAttackSubGroup::ReleaseTargetPool();
}

// The unit's own owner decides: a null unit, or one whose owner is no computer player, gives false
// without any search.
bool VHCPComputerPlayerHost::MoveAwayFromCast(VHComplexUnit* unit)
{
    const VHComputerPlayer* const computer =
        unit != nullptr ? ComputerPlayerOf(unit->mPlayer) : nullptr;
    const VHCPCombatManager* const combat =
        computer != nullptr ? computer->GetCombatManager() : nullptr;
    return combat != nullptr &&
           VHCPMoveProphetAwayFromCast(combat->GetAttackCommander(), unit);
}
