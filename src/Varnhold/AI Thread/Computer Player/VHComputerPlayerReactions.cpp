// How the computer player keeps its managers and resource centres current as the game tells it
// about its units, its epochs and the other players. These calls come from the simulation tick
// and the game messages it executes.
#include "VHComputerPlayer.h"

#include "GETransformation.h"
#include "USort.h"

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPExplorationManager.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHUGLocation.h"
#include "VHUUShips.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

constexpr int64_t kHelicopterTransport = 17;
constexpr int64_t kNavalTransport = 18;
constexpr int64_t kBaseTransport = 33;
// These three values are unit classes handed to VHGetPlayerUnitsOfType, while the three above are
// compared with a unit class's mCategory; the two number ranges must not be mixed.
constexpr long kAirportClass = 66;
constexpr long kDockClass = 36;
constexpr long kTransportBaseClass = 728;

// The result is a squared distance, so it may only be compared with other squared distances: 3
// tiles across and 4 down give 25, not 5. Skipping the root keeps the order exact and in whole
// numbers.
int64_t TileDistanceSquared(const VHUnit* a, const VHUnit* b)
{
    const int64_t dx = a->mTileX - b->mTileX;
    const int64_t dy = a->mTileY - b->mTileY;
    return dx * dx + dy * dy;
}

// A null unit, or one without a class, answers false, so callers such as DamageTaken may pass
// their pointer unchecked.
bool IsLandBuilding(VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr && unit->mUnitClass->IsLandBuilding();
}

} // namespace

void VHComputerPlayer::UnitPlaced(VHComplexUnit* unit)
{
    VHPlayer::UnitPlaced(unit);
    // The civilization manager counts the unit when it joins the player's list (AddUnit).
    if (mActive && unit != nullptr && mCombatManager != nullptr)
        mCombatManager->UnitAdded(unit);
}

void VHComputerPlayer::UnitCompleted(VHComplexUnit* unit)
{
    VHPlayer::UnitCompleted(unit);
    // Only a finished land building can change the drop sites or the balance of production, so
    // other units stop here.
    if (!IsLandBuilding(unit))
        return;
    // The building is offered to every centre in turn; the loop doesn't stop at the first one.
    for (VHCPResourceCenter* const center : mResourceCenters)
        center->AdoptDropSite(unit);
    if (mCivilizationManager != nullptr)
        mCivilizationManager->GetUnitManager()->BalanceProduction(unit);
}

void VHComputerPlayer::UnitTaken(RTSUnit* taken, bool flag)
{
    VHPlayer::UnitTaken(taken, flag);
    VHUnit* const unit = dynamic_cast<VHUnit*>(taken);
    // An object that is no VHUnit has been dealt with by the base class alone; no manager hears of
    // it.
    if (unit == nullptr)
        return;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (mCombatManager != nullptr && complex != nullptr)
        mCombatManager->UnitRemoved(complex);
    if (mExplorationManager != nullptr && complex != nullptr)
        mExplorationManager->UnitRemoved(complex, flag);
    // This mirrors UnitCompleted: land buildings are the units offered to the centres there, so
    // they are the ones the centres are asked to let go of here.
    if (IsLandBuilding(unit) && complex != nullptr) {
        for (VHCPResourceCenter* const center : mResourceCenters)
            center->ReleaseUnit(complex);
    }
}

void VHComputerPlayer::UnitsSwapped(const std::vector<VHPUnitSwap>& swaps)
{
    if (mCombatManager != nullptr)
        mCombatManager->UnitsSwapped(swaps);
    if (mCivilizationManager != nullptr)
        mCivilizationManager->UnitsSwapped(swaps);
    // Only the new unit of each pair matters to the centres. It is offered after the combat and
    // civilization managers have taken the swaps in, and the base class gets them last.
    for (const VHPUnitSwap& swap : swaps) {
        VHComplexUnit* const newUnit = swap.mNewUnit;
        if (newUnit == nullptr || newUnit->mUnitClass == nullptr ||
            !newUnit->mUnitClass->IsDropSite())
            continue;
        for (VHCPResourceCenter* const center : mResourceCenters)
            center->AdoptDropSite(newUnit);
    }
    if (mExplorationManager != nullptr)
        mExplorationManager->UnitsSwapped(swaps);
    VHPlayer::UnitsSwapped(swaps);
}

void VHComputerPlayer::UnitStranded(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // Killed at the end of the next turn, not at once.
    AddUnitToKill(unit);
    // A stranded citizen is also reported to the combat manager as a threat; other stranded units
    // are just put on the list to kill.
    if (VHCPIsCitizenClass(unit->mUnitClass) && mCombatManager != nullptr)
        mCombatManager->NoteThreat(unit, true);
}

void VHComputerPlayer::UnitGoalDone(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // The count is a lambda so that it is read afresh at each use: the transport steps below can
    // add goals or clear the queue before the last test reads it again. A unit with no queues
    // counts as 0.
    auto goalCount = [unit]() {
        return unit->GetNumGoalQueues() > 0 ? unit->GetQueueGoals(0).size() : 0;
    };
    VHCPResourceManager* const resources =
        mCivilizationManager != nullptr ? mCivilizationManager->GetResourceManager() : nullptr;
    if (unit->mUnitClass != nullptr && unit->mUnitClass->IsTransport()) {
        if (resources != nullptr)
            resources->TransportIdle(unit);
        const bool empty = unit->mCargo.empty();
        // An empty transport on its last goal is sent to its base. When that succeeds it is also
        // marked detached, which is why the detached test has to come after this block.
        if (goalCount() == 1 && unit->IsRepairable() && empty)
            SendToNearestBase(unit);
        // A load goal with nobody aboard has nothing to carry, so queue 0 is dropped. The count
        // then falls, and a detached transport can go back to the combat manager below in the same
        // call.
        if (empty && unit->mCurrentGoal != nullptr &&
            unit->mCurrentGoal->GetKind() == kVHGoalLoadTransport)
            unit->ClearGoalQueue(0);
    }
    // A unit the computer player let go comes back once it has at most one goal left.
    if (unit->mAIDetached && goalCount() <= 1) {
        // The flag is cleared before the combat manager gets the unit, which undoes both halves of
        // DetachUnitFromAI.
        unit->mAIDetached = false;
        if (mCombatManager != nullptr)
            mCombatManager->UnitAdded(unit);
    }
    if (VHCPIsCitizenClass(unit->mUnitClass) && resources != nullptr)
        resources->AddIdleGatherer(unit);
}

void VHComputerPlayer::DamageTaken(long attackerPlayer, long damage, VHUnit* unit)
{
    VHPlayer::DamageTaken(attackerPlayer, damage, unit);
    // The time is stamped for each report of damage, even when no unit is given; the two flags
    // below need a unit and are only ever raised here, not cleared.
    mLastDamageTime = static_cast<int64_t>(VHSimulation().GetGameTime());
    if (IsLandBuilding(unit))
        mBuildingAttacked = true;
    if (unit != nullptr && VHCPIsCitizenClass(unit->mUnitClass))
        mCitizenAttacked = true;
}

void VHComputerPlayer::FlareReceived(VHPlayer* sender, const U2DPoint<long>& tile)
{
    if (!mObserverMode && mCombatManager != nullptr)
        mCombatManager->AnswerFlare(sender, tile);
}

void VHComputerPlayer::WonderStarted(VHComplexUnit* unit)
{
    if (mCombatManager != nullptr)
        mCombatManager->RespondToUnit(unit);
}

void VHComputerPlayer::EpochReached(long epoch)
{
    if (mCivilizationManager != nullptr)
        mCivilizationManager->GetResearchManager()->EpochReached(epoch);
    // The range test guards EnterEpoch alone; the research manager and the base class are told of
    // any epoch number.
    if (epoch >= 0 && epoch < gEpochCount)
        EnterEpoch(epoch);
    VHPlayer::EpochReached(epoch);
}

void VHComputerPlayer::DetachUnitFromAI(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // The flag is what lets UnitGoalDone find the unit later and return it, so it is set even when
    // there is no combat manager.
    unit->mAIDetached = true;
    if (mCombatManager != nullptr)
        mCombatManager->UnitRemoved(unit);
}

// True means that a goal was queued and the unit detached. On each false return neither has
// happened, and the unit stays with its manager.
bool VHComputerPlayer::SendToNearestBase(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr || unit->GetNumGoalQueues() == 0)
        return false;
    const int64_t category = unit->mUnitClass->mCategory;
    // The category picks the class of base to look for: 17 searches for class 66, 18 for class 36
    // and 33 for class 728. Any other category gives 0, which means no base and ends the call.
    const long base = category == kHelicopterTransport ? kAirportClass
                      : category == kNavalTransport    ? kDockClass
                      : category == kBaseTransport     ? kTransportBaseClass
                                                       : 0;
    if (base == 0)
        return false;
    VHUnitList bases;
    VHGetPlayerUnitsOfType(base, static_cast<long>(mPlayerNumber), bases);
    std::vector<VHComplexUnit*> complexBases;
    for (VHUnit* const candidate : bases) {
        if (candidate->mComplexUnit != nullptr)
            complexBases.push_back(candidate->mComplexUnit);
    }
    if (complexBases.empty())
        return false;
    // Nearest by tiles; equal distances keep the player's order.
    USort(complexBases.begin(), complexBases.end(),
          [unit](const VHComplexUnit* a, const VHComplexUnit* b) {
              return TileDistanceSquared(a, unit) < TileDistanceSquared(b, unit);
          });
    GE3DPoint from;
    unit->GetPosition(from);
    GETransformation berth;
    // Only the nearest base is asked for a berth. If it has none, the call fails without trying
    // the next one.
    if (!VHGetDockShipFacing(from, unit->mUnitClass, complexBases.front(), false, berth))
        return false;
    const GE3DPoint to = berth.GetPosition();
    unit->QueueGoal(new VHUGLocation(&to, false, false, false, 0.0f, false, 0), 0);
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
    // Detaching comes last, once the goal is in the queue, so that a failed search never takes the
    // unit from the combat manager.
    DetachUnitFromAI(unit);
    return true;
}

long VHComputerPlayer::GetHeroCount(bool living, bool inProduction) const
{
    VHCPUnitManager* const units =
        mCivilizationManager != nullptr ? mCivilizationManager->GetUnitManager() : nullptr;
    if (units == nullptr)
        return VHPlayer::GetHeroCount(living, inProduction);
    // The unit manager fills the counter through GatherUnits, and requested heroes are added to
    // existing ones: 2 existing and 1 requested give 3. Without a unit manager the base class does
    // the counting.
    VHCPUGatherHeroesCount heroes(living, inProduction, false);
    units->GatherUnits(heroes);
    return static_cast<long>(heroes.mExisting + heroes.mRequested);
}
