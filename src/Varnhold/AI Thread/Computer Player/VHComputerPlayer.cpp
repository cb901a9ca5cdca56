/*
 * Builds and tears down a computer player and passes the events that reach it on to its managers.
 * Both constructors run Init, which calls the function held in an override slot; the destructor
 * gives back the queued units, the managers and the resource centres. Unit and resource changes go
 * through VHPlayer and, where the civilization manager exists, to that manager as well. The
 * remaining setters store switches and tuning values.
 */
#include "VHComputerPlayer.h"

#include <algorithm>

#include "VHArtificialIntelligence.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDiplomacyManager.h"
#include "VHCPExplorationManager.h"
#include "VHCPPlayerInteractionManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"

namespace {

using InitFunction = void (*)(VHComputerPlayer*);
// Registered during static initialization with InitBody as the function to run; Init reads the
// slot at each call instead of naming InitBody.
VHModOverridable* const sInitSlot = gVHModOverridables.Add(
    "VHComputerPlayer::Init", kVHOverridableComputerPlayer, &VHComputerPlayer::InitBody);

} // namespace

VHComputerPlayer::VHComputerPlayer(const UWideString& name, unsigned long number)
    : VHPlayer(name, number)
{
    Init();
}

VHComputerPlayer::VHComputerPlayer()
{
    Init();
}

VHComputerPlayer::~VHComputerPlayer()
{
    // A player that goes leaves the driver's list, which would otherwise point at it until the
    // next game start.
    std::vector<VHComputerPlayer*>& list = gArtificialIntelligence.mComputerPlayers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Gives back one reference per entry, matching the one AddUnitToKill took.
    for (size_t i = mUnitsToKill.size(); i > 0; --i)
        mUnitsToKill[i - 1]->Release();
    mUnitsToKill.clear();
    DeleteManagers();
    for (VHCPResourceCenter* const centre : mResourceCenters)
        delete centre;
    mResourceCenters.clear();
}

void VHComputerPlayer::Init()
{
    sInitSlot->Get<InitFunction>()(this);
}

void VHComputerPlayer::MakeManagers()
{
    // The pointers are overwritten without a delete, so no managers may exist when this runs.
    mExplorationManager = new VHCPExplorationManager(this);
    mCivilizationManager = new VHCPCivilizationManager(this);
    mCombatManager = new VHCPCombatManager(this);
    mPlayerInteractionManager = new VHCPPlayerInteractionManager(this);
    mDiplomacyManager = new VHCPDiplomacyManager(this);
}

void VHComputerPlayer::DeleteManagers()
{
    // Each pointer is nulled after its delete because AddUnit, UnitRemoved, SetActive and others
    // take a null civilization manager to mean there is none to tell.
    delete mExplorationManager;
    mExplorationManager = nullptr;
    delete mDiplomacyManager;
    mDiplomacyManager = nullptr;
    delete mCombatManager;
    mCombatManager = nullptr;
    delete mCivilizationManager;
    mCivilizationManager = nullptr;
    delete mPlayerInteractionManager;
    mPlayerInteractionManager = nullptr;
}

void VHComputerPlayer::AddUnit(RTSUnit* unit, bool loading)
{
    VHPlayer::AddUnit(unit, loading);
    VHUnit* const added = dynamic_cast<VHUnit*>(unit);
    // Units that arrive during a load are not announced here, since RepairPointers lets the
    // managers take theirs back from the saved ids.
    if (!loading && added != nullptr && mCivilizationManager != nullptr)
        mCivilizationManager->UnitAdded(added);
}

void VHComputerPlayer::UnitRemoved(RTSUnit* unit)
{
    VHUnit* const lost = dynamic_cast<VHUnit*>(unit);
    // The manager hears of the loss before the base class handles the removal, the reverse of the
    // order in AddUnit.
    if (lost != nullptr && mCivilizationManager != nullptr)
        mCivilizationManager->UnitLost(lost, false);
    VHPlayer::UnitRemoved(unit);
}

const VHDTRecords::VHCPBehavior* VHComputerPlayer::GetBehaviors() const
{
    return gCPBehaviors;
}

unsigned long VHComputerPlayer::GetNow()
{
    return VHSimulation().GetGameTime();
}

void VHComputerPlayer::Clear()
{
    VHPlayer::Clear();
    for (VHCPResourceCenter* const centre : mResourceCenters)
        delete centre;
    mResourceCenters.clear();
    mInitialized = false;
    if (mCivilizationManager != nullptr)
        mCivilizationManager->Reset();
    // These two are replaced by new objects while the civilization manager is reset in place, so a
    // pointer from GetExplorationManager or GetCombatManager must not be kept across Clear.
    delete mExplorationManager;
    mExplorationManager = new VHCPExplorationManager(this);
    delete mCombatManager;
    mCombatManager = new VHCPCombatManager(this);
}

void VHComputerPlayer::SetCombatState(unsigned long state)
{
    // Compared before the base call receives the new state. Only a real change zeroes the due
    // time, so repeating the same state leaves the managers' timer alone.
    if (static_cast<int64_t>(state) != mCombatState)
        mNextManagerUpdateTime = 0;
    VHPlayer::SetCombatState(state);
}

void VHComputerPlayer::SetActive(bool active)
{
    VHCPUnitManager* const units =
        mCivilizationManager != nullptr ? mCivilizationManager->GetUnitManager() : nullptr;
    // Units are handed over or released only when the switch flips. As mActive starts out true, a
    // first SetActive(true) adds nothing.
    if (active && !mActive && units != nullptr)
        units->AddAllUnits();
    else if (!active && mActive && units != nullptr)
        units->ReleaseUnits();
    mActive = active;
}

void VHComputerPlayer::SetCitizenPercentage(float fraction)
{
    mTuning.mCitizenPercentage = fraction;
    mCitizenPercentageSet = true;
}

void VHComputerPlayer::SetDMAttackFrequencyModifier(float value)
{
    // Only the field of the current difficulty changes: with mDifficulty 1 the medium value is set
    // and the other two stay. A difficulty outside 0 to 2 drops the value.
    if (mDifficulty == 0)
        mDMAttackFrequencyModifierEasy = value;
    else if (mDifficulty == 1)
        mDMAttackFrequencyModifierMedium = value;
    else if (mDifficulty == 2)
        mDMAttackFrequencyModifierHard = value;
}

void VHComputerPlayer::SetDMInitialAttackModifier(float value)
{
    if (mDifficulty == 0)
        mDMInitialAttackModifierEasy = value;
    else if (mDifficulty == 1)
        mDMInitialAttackModifierMedium = value;
    else if (mDifficulty == 2)
        mDMInitialAttackModifierHard = value;
}

void VHComputerPlayer::AddResource(long index, long amount)
{
    VHPlayer::AddResource(index, amount);
    if (mCivilizationManager != nullptr)
        mCivilizationManager->GetResourceManager()->Spend(index, amount);
}

void VHComputerPlayer::TakeResource(long index, long amount)
{
    // Zero and negative amounts are ignored, so a take of -5 cannot turn into a gain.
    if (amount >= 1)
        VHPlayer::TakeResource(index, amount);
}

void VHComputerPlayer::AddUnitToKill(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // The list needs its own reference to keep the unit valid until the queue is worked off.
    // Duplicates are not filtered: a unit queued twice holds two references, one for each entry.
    unit->Reference();
    mUnitsToKill.push_back(unit);
}
