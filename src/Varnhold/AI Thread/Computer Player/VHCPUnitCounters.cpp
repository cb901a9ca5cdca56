/*
 * Tallies a computer player's units and requests for whoever hands them in class by class, as
 * GatherUnits does. The three count methods share one path: they ask Accepts about the class and,
 * if it agrees, add Weight per unit to the existing or the requested total. Most screens therefore
 * differ just in Accepts, while the military one also has its own weight and sends its counts
 * through overridable slots. The totals only grow, so a new count needs a fresh screen.
 */
#include "VHCPUnitCounters.h"

#include "VHCPCombatManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHUnitClass.h"

namespace {

// The military count's three counts are overridable (computer player).
VHModOverridable* const sCountUnitsSlot =
    VHModMemberSlot<&VHCPUGatherMilitaryUnitsCount::CountUnitsBase>::Add(
        "VHCPUGatherMilitaryUnitsCount::CountUnits", kVHOverridableComputerPlayer);
VHModOverridable* const sCountUnitSlot =
    VHModMemberSlot<&VHCPUGatherMilitaryUnitsCount::CountUnitBase>::Add(
        "VHCPUGatherMilitaryUnitsCount::CountUnit", kVHOverridableComputerPlayer);
VHModOverridable* const sCountRequestSlot =
    VHModMemberSlot<&VHCPUGatherMilitaryUnitsCount::CountRequestBase>::Add(
        "VHCPUGatherMilitaryUnitsCount::CountRequest", kVHOverridableComputerPlayer);

constexpr int64_t kNavalBuildingCategory = 21;
constexpr int64_t kHeroKind = 27;

} // namespace

// The flags are stored for the code that feeds the screen; the count methods below add whatever
// they are handed without testing them.
VHCPUMGatherUnitsScreenBase::VHCPUMGatherUnitsScreenBase(bool countExisting, bool countRequested,
                                                         bool oneByOne)
    : mCountExisting(countExisting), mCountRequested(countRequested), mOneByOne(oneByOne)
{}

VHCPUMGatherUnitsScreenBase::~VHCPUMGatherUnitsScreenBase() = default;

bool VHCPUMGatherUnitsScreenBase::Accepts(VHUnitClass* unitClass) const
{
    return unitClass != nullptr;
}

int64_t VHCPUMGatherUnitsScreenBase::Weight(VHUnitClass*) const
{
    return 1;
}

// Counts a whole list in one step: five units of weight 2 add 10. Without a list an accepted class
// still answers true but adds nothing.
bool VHCPUMGatherUnitsScreenBase::CountUnits(VHUnitClass* unitClass,
                                             std::deque<VHComplexUnit*>* units)
{
    if (!Accepts(unitClass))
        return false;
    if (units != nullptr)
        mExisting += Weight(unitClass) * static_cast<int64_t>(units->size());
    return true;
}

// The unit is tested before its class is read; a unit without a class is refused by the base's
// Accepts.
bool VHCPUMGatherUnitsScreenBase::CountUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || !Accepts(unit->mUnitClass))
        return false;
    mExisting += Weight(unit->mUnitClass);
    return true;
}

// A request stands for several units, so its count is multiplied by the weight and goes to the
// requested total, apart from the existing one.
bool VHCPUMGatherUnitsScreenBase::CountRequest(VHUnitClass* unitClass, VHCPUMRequest* request)
{
    if (request == nullptr || !Accepts(unitClass))
        return false;
    mRequested += Weight(unitClass) * request->mCount;
    return true;
}

bool VHCPUGatherCitizenUnitsCount::Accepts(VHUnitClass* unitClass) const
{
    return VHCPIsCitizenClass(unitClass);
}

bool VHCPUGatheAircraftCarriersCount::Accepts(VHUnitClass* unitClass) const
{
    return unitClass != nullptr && unitClass->mCategory == kNavalBuildingCategory &&
           unitClass->mAirTrafficType != 0;
}

VHCPUGatherMilitaryUnitsCount::VHCPUGatherMilitaryUnitsCount(VHComputerPlayer* player,
                                                             bool countExisting,
                                                             bool countRequested,
                                                             bool weighByPopulation)
    : VHCPUMGatherUnitsScreenBase(countExisting, countRequested, false), mPlayer(player),
      mWeighByPopulation(weighByPopulation)
{}

bool VHCPUGatherMilitaryUnitsCount::CountUnits(VHUnitClass* unitClass,
                                               std::deque<VHComplexUnit*>* units)
{
    return VHModMemberSlot<&VHCPUGatherMilitaryUnitsCount::CountUnitsBase>::Call(
        sCountUnitsSlot, this, unitClass, units);
}

// The qualified call bypasses virtual dispatch. A plain CountUnits call would return to the
// override above, through the slot and back here without end. Accepts and Weight are still
// dispatched to this class.
bool VHCPUGatherMilitaryUnitsCount::CountUnitsBase(VHUnitClass* unitClass,
                                                   std::deque<VHComplexUnit*>* units)
{
    return VHCPUMGatherUnitsScreenBase::CountUnits(unitClass, units);
}

bool VHCPUGatherMilitaryUnitsCount::CountUnit(VHComplexUnit* unit)
{
    return VHModMemberSlot<&VHCPUGatherMilitaryUnitsCount::CountUnitBase>::Call(sCountUnitSlot,
                                                                                this, unit);
}

bool VHCPUGatherMilitaryUnitsCount::CountUnitBase(VHComplexUnit* unit)
{
    return VHCPUMGatherUnitsScreenBase::CountUnit(unit);
}

bool VHCPUGatherMilitaryUnitsCount::CountRequest(VHUnitClass* unitClass, VHCPUMRequest* request)
{
    return VHModMemberSlot<&VHCPUGatherMilitaryUnitsCount::CountRequestBase>::Call(
        sCountRequestSlot, this, unitClass, request);
}

bool VHCPUGatherMilitaryUnitsCount::CountRequestBase(VHUnitClass* unitClass, VHCPUMRequest* request)
{
    return VHCPUMGatherUnitsScreenBase::CountRequest(unitClass, request);
}

bool VHCPUGatherMilitaryUnitsCount::Accepts(VHUnitClass* unitClass) const
{
    return VHCPCombatManager::IsMilitaryClass(unitClass);
}

// Reads the class without a null test, so it's to be called after Accepts, as the count methods
// do. Four units of population cost 2 count 8 with weighing and 4 without.
int64_t VHCPUGatherMilitaryUnitsCount::Weight(VHUnitClass* unitClass) const
{
    return mWeighByPopulation ? unitClass->GetPopulationCost() : 1;
}

VHCPUGatherTransportUnitsCount::VHCPUGatherTransportUnitsCount(VHComputerPlayer* player,
                                                               bool countExisting,
                                                               bool countRequested)
    : VHCPUMGatherUnitsScreenBase(countExisting, countRequested, false), mPlayer(player)
{}

bool VHCPUGatherTransportUnitsCount::Accepts(VHUnitClass* unitClass) const
{
    return unitClass != nullptr && unitClass->IsTransport();
}

VHCPUGatherSpecialUnitsCount::VHCPUGatherSpecialUnitsCount(long unitType, long aiKind,
                                                           bool countExisting, bool countRequested)
    : VHCPUMGatherUnitsScreenBase(countExisting, countRequested, false), mUnitType(unitType),
      mAIKind(aiKind)
{}

// The unit type wins when both are set, and the kind is then ignored. With both 0 nothing is
// accepted, so an empty screen counts no units instead of all of them.
bool VHCPUGatherSpecialUnitsCount::Accepts(VHUnitClass* unitClass) const
{
    if (unitClass == nullptr)
        return false;
    if (mUnitType != 0)
        return unitClass->mUnitType == mUnitType;
    return mAIKind != 0 && unitClass->mAIKind == mAIKind;
}

bool VHCPUGatherHeroesCount::Accepts(VHUnitClass* unitClass) const
{
    return unitClass != nullptr && unitClass->mAIKind == kHeroKind;
}
