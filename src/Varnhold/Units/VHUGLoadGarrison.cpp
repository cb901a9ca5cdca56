/*
 * Sends units into a building one at a time until its garrison count equals the goal's cost, and
 * can then swap the building for an upgraded class. Initialize derives the meeting point, the
 * loading distance and the upgrade from the current container, so it has to run again when the
 * container changes. Step and EvaluateCondition answer the garrison-specific actions and
 * conditions and pass the rest to the base class. LoadUnit does the actual garrisoning, which can
 * end the goal itself.
 */
#include "VHUGLoadGarrison.h"

#include <algorithm>

#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHScenarioHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUUConversion.h"
#include "VHUUGathering.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitHelpers.h"

const char* const VHUGLoadGarrison::sData = "VHUGLoadGarrison-Data";

namespace {

// The sound of a unit going into a garrison.
constexpr unsigned long kGarrisonSound = 134;
// Building types whose garrison is due without an upgrade technology.
constexpr int64_t kGarrisonShelterType = 41;
constexpr int64_t kGarrisonFarmType = 698;

// EvaluateCondition gives these three a fixed answer: the first is false, the two facing ones are
// true.
constexpr unsigned long kConditionNoMoreWaypoints = 9006;
constexpr unsigned long kConditionUnitFacingNotRequired = 9014;
constexpr unsigned long kConditionCompletedUnitFacing = 9015;

} // namespace

VHUGLoadGarrison::VHUGLoadGarrison(VHComplexUnit* container,
                                   const std::vector<VHComplexUnit*>& units,
                                   const U2DPoint<long>& containerRendezvous,
                                   const U2DPoint<long>& unitRendezvous,
                                   float minLoadingDistanceSquared, long cost, long upgrade,
                                   bool valid, bool playerInitiated)
    : VHUGLoadContainer(kVHGoalLoadGarrison, container, units, containerRendezvous, unitRendezvous,
                        minLoadingDistanceSquared, playerInitiated),
      mGarrisonUpgrade(upgrade), mGarrisonCost(cost), mUpgradeValid(valid)
{
    // This constructor takes finished values and does not run Initialize, so the destination is
    // filled in here. A rendezvous tile of (12, 30) gives (12.0, 30.0, 0.0).
    mActualDestination = GE3DPoint(static_cast<float>(containerRendezvous.mX),
                                   static_cast<float>(containerRendezvous.mY), 0.0f);
}

VHUGLoadGarrison::VHUGLoadGarrison(VHComplexUnit* container, std::vector<VHComplexUnit*>& units,
                                   bool playerInitiated)
    : VHUGLoadContainer(kVHGoalLoadGarrison, container, units, playerInitiated)
{
    // Needs the container that the base constructor has just received. Virtual calls made during
    // construction resolve to this class's overrides, not to those of a class derived from it.
    Initialize();
}

VHUGLoadGarrison::VHUGLoadGarrison(bool playerInitiated)
    : VHUGLoadContainer(kVHGoalLoadGarrison, playerInitiated)
{}

void VHUGLoadGarrison::Initialize()
{
    ComputeRendezvous();
    ComputeLoadDistance();
    ComputeUpgrade();
}

VHUnitGoal* VHUGLoadGarrison::Clone()
{
    // The derived values are handed over as they stand rather than computed again, so the copy
    // keeps the cost and upgrade even if the building has changed since. The caller receives a
    // newly allocated goal.
    return new VHUGLoadGarrison(
        mContainer, mLoadableUnits, mContainerRendezvous, mLoadableUnitRendezvous,
        mMinLoadingDistanceSquared, static_cast<long>(mGarrisonCost),
        static_cast<long>(mGarrisonUpgrade), mUpgradeValid, mPlayerInitiated);
}

void VHUGLoadGarrison::DumpOutOfSynch(std::FILE* file)
{
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLoadGarrison - Garrison upgrade is %ld\n",
                 static_cast<long>(mGarrisonUpgrade));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLoadGarrison - Garrison Cost is %ld\n",
                 static_cast<long>(mGarrisonCost));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLoadGarrison - Is Valid is %d\n",
                 static_cast<int>(mUpgradeValid));
    VHUGLoadContainer::DumpOutOfSynch(file);
}

int64_t VHUGLoadGarrison::GetOutOfSynchChecksum()
{
    // The sum is kept unsigned so that overflow wraps instead of being undefined.
    uint64_t sum = static_cast<uint64_t>(VHUGLoadContainer::GetOutOfSynchChecksum());
    sum += static_cast<uint8_t>(mUpgradeValid);
    sum += static_cast<uint64_t>(mGarrisonUpgrade) + static_cast<uint64_t>(mGarrisonCost);
    return static_cast<int64_t>(sum);
}

void VHUGLoadGarrison::GetDebugLine(UWideString& text)
{
    text += "Load Garrison";
}

void VHUGLoadGarrison::GetDebugText(UWideString& text)
{
    text += "Load Garrison - Part of:";
    AppendContainerText(text);
}

ESResult VHUGLoadGarrison::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // The base part comes first in the record. The cost, the upgrade and the flag follow in the
    // order Save writes them, and a change to one method needs the same change in the other.
    ESResult result = LoadContainer(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordReader in(file);
    mGarrisonCost = in.I32();
    mGarrisonUpgrade = in.I32();
    mUpgradeValid = in.Bool();
    return in.Result();
}

ESResult VHUGLoadGarrison::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = SaveContainer(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    out.I32(mGarrisonCost);
    out.I32(mGarrisonUpgrade);
    out.Bool(mUpgradeValid);
    return out.Result();
}

void VHUGLoadGarrison::Start(VHComplexUnit* unit)
{
    // A unit with less than 1 hit point counts as dead here and never starts the goal.
    if (unit != nullptr && unit->mHitPoints >= 1)
        VHUGLoadContainer::Start(unit);
}

void VHUGLoadGarrison::Step(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // Waiting needs no work per step, since EvaluateCondition answers whether the cost is met. The
    // upgrade acts on the container, whichever unit is being stepped.
    switch (unit->GetActionID()) {
    case kVHActionWaitForGarrisonCost: break;
    case kVHActionGarrisonUpgrade: UpgradeContainer(); break;
    default: VHUGLoadContainer::Step(unit); break;
    }
}

void VHUGLoadGarrison::UpgradeContainer()
{
    // An upgrade of 0 means there is none, which is what ComputeUpgrade leaves when the technology
    // has no usable event or effect.
    if (mGarrisonUpgrade == 0 || mContainer == nullptr || mContainer->mPlayer == nullptr)
        return;
    VHUnitClass* const upgraded = VHGetUnitClass(static_cast<long>(mGarrisonUpgrade));
    if (upgraded == nullptr)
        return;
    VHReplaceUnit(mContainer, static_cast<unsigned long>(mContainer->mPlayer->mPlayerNumber),
                  upgraded);
}

bool VHUGLoadGarrison::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    VHComplexUnit* const building = mContainer;
    switch (condition) {
    case kVHConditionGoalIsLoadContainer:
    case kVHConditionGoalIsLoadGarrison: return true;
    case kVHConditionContainerInRange:
        // Beyond IsLoadable, the unit's class must allow garrisoning. A building that is busy with
        // its upgrade takes nobody in, because it is about to be replaced.
        return unit != building && building != nullptr && building->mHitPoints > 0 &&
               IsLoadable(unit) && unit->mUnitClass != nullptr && unit->mUnitClass->mCanGarrison &&
               building->GetActionID() != kVHActionGarrisonUpgrade;
    case kConditionNoMoreWaypoints: return false;
    case kVHConditionLoadableUnitLoaded:
        // Garrisoning kills the unit, so a unit below 1 hit point counts as loaded as long as the
        // building still stands.
        return building != nullptr && building->mHitPoints >= 1 && unit != nullptr &&
               unit->mHitPoints < 1;
    // Units enter from whatever direction they face, so no turn has to finish first.
    case kConditionUnitFacingNotRequired:
    case kConditionCompletedUnitFacing: return true;
    case kVHConditionGarrisonCostMet:
        // The match is exact: with a cost of 5, a count of 4 is not met and a count of 5 is.
        return building != nullptr && mGarrisonCost == building->mGarrisonCount;
    default: return VHUGLoadContainer::EvaluateCondition(unit, condition);
    }
}

void VHUGLoadGarrison::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit,
                                   VHComplexUnit* extra)
{
    if (oldUnit == nullptr)
        return;
    // False also when there is no new unit, so a unit that simply disappears is treated like one
    // that changed owner.
    const bool sameOwner = newUnit != nullptr && oldUnit->mPlayer == newUnit->mPlayer;
    if (oldUnit == mContainer) {
        VHUnitGoal* const front = extra != nullptr ? extra->GetQueuedGoal(1) : nullptr;
        if (newUnit != extra && front != nullptr && front->GetKind() == kVHGoalLoadGarrison) {
            // The unit's garrison order ends with the old building; this goal may be the one
            // dropped, so nothing more is done.
            extra->ClearGoals(1);
            return;
        }
        // The new building may differ in size, capacity and technology, so everything derived from
        // the container is computed again.
        if (newUnit != extra && sameOwner) {
            SetContainer(newUnit);
            Initialize();
        }
    }
    // The old unit leaves the list in either case. Its successor joins only under the same owner,
    // so a unit that changes sides drops out of the order.
    if (HasUnit(oldUnit)) {
        if (sameOwner)
            AddUnit(newUnit);
        RemoveUnit(oldUnit);
    }
}

int64_t VHUGLoadGarrison::GetCapacity()
{
    return mContainer != nullptr && mContainer->mUnitClass != nullptr
               ? mContainer->mUnitClass->mGarrisonCapacity
               : 0;
}

int64_t VHUGLoadGarrison::GetFreeCapacity()
{
    return mContainer != nullptr ? GetCapacity() - mContainer->mGarrisonCount : 0;
}

int64_t VHUGLoadGarrison::GetUsedCapacity()
{
    return mContainer != nullptr ? mContainer->mGarrisonCount : 0;
}

int64_t VHUGLoadGarrison::GetRemainingLoad()
{
    // Counts units still missing from the cost, not from the capacity: a cost of 5 with 2 inside
    // leaves 3.
    return mGarrisonCost - GetUsedCapacity();
}

bool VHUGLoadGarrison::CanContain(VHComplexUnit*)
{
    return true;
}

bool VHUGLoadGarrison::LoadUnit(VHComplexUnit* unit)
{
    // Only units on this goal's list may enter.
    if (unit == nullptr || mContainer == nullptr || !HasUnit(unit))
        return false;
    // The building can hold a loading goal of its own with its own list, and the unit is struck
    // from it too. The comparison of kinds is what makes the downcast valid.
    VHUnitGoal* const current = mContainer->mCurrentGoal;
    if (current != nullptr && current->GetKind() == GetKind())
        static_cast<VHUGLoadContainer*>(current)->RemoveUnit(unit);
    // Carried resources are handed over before the unit goes in, since they could not be delivered
    // once it has died.
    if (unit->mResourceAmount > 0 &&
        mContainer->CanTake(unit, static_cast<unsigned long>(unit->mResourceType)))
        VHDepositLoad(unit, mContainer);
    // A garrisoned unit dies, and its goals (this one among them) go with it: nothing of the goal
    // is read after.
    VHComplexUnit* const building = mContainer;
    const bool costMet = mGarrisonCost == building->mGarrisonCount;
    // The reference keeps the building alive until the sound has been played, even if garrisoning
    // sets off its removal. Each path below reaches the matching Release.
    building->Reference();
    const bool garrisoned = !costMet && building->GarrisonUnit(unit);
    // A unit that was refused but still lives goes idle. One already below 1 hit point is left
    // alone.
    if (garrisoned)
        PlayContainerSound(building, kGarrisonSound);
    else if (unit->mHitPoints >= 1)
        SendIdle(unit);
    building->Release();
    return garrisoned;
}

void VHUGLoadGarrison::ComputeRendezvous()
{
    if (mContainer == nullptr)
        return;
    // Both sides meet on the building's own tile. The exact destination starts there too, then
    // goes through AddCenterOffset, so it may differ from the tile.
    const U2DPoint<long> tile(static_cast<long>(mContainer->mTileX),
                              static_cast<long>(mContainer->mTileY));
    mContainerRendezvous = tile;
    mLoadableUnitRendezvous = tile;
    float x = static_cast<float>(tile.mX);
    float y = static_cast<float>(tile.mY);
    mContainer->AddCenterOffset(x, y);
    mActualDestination = GE3DPoint(x, y, 0.0f);
}

void VHUGLoadGarrison::ComputeLoadDistance()
{
    const double size = mContainer != nullptr && mContainer->mUnitClass != nullptr
                            ? static_cast<double>(mContainer->mUnitClass->mTileSize)
                            : 0.0;
    // The reach is 1.2 times the building's tile size but at least 2: size 4 gives 4.8, stored
    // squared as about 23.04, while size 1 gives 2, stored as 4. Without a container the minimum
    // applies.
    const double distance = std::max(1.2 * size, 2.0);
    mMinLoadingDistanceSquared = static_cast<float>(distance * distance);
}

void VHUGLoadGarrison::ComputeUpgrade()
{
    // Stays false unless one of the two successful paths below is reached, and only those paths
    // write the cost.
    mUpgradeValid = false;
    if (mContainer == nullptr || mContainer->mUnitClass == nullptr)
        return;
    const VHUnitClass* const buildingClass = mContainer->mUnitClass;
    VHTechTree* const tree =
        mContainer->mPlayer != nullptr ? mContainer->mPlayer->GetTechTree() : nullptr;
    VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(buildingClass->mGarrisonTechnology))
                        : nullptr;
    // Without a technology node, only the two listed building types can be garrisoned. They have
    // no upgrade, and their cost is the full capacity.
    if (node == nullptr) {
        const int64_t type = buildingClass->mUnitType;
        if (type == kGarrisonShelterType || type == kGarrisonFarmType) {
            mGarrisonUpgrade = 0;
            mUpgradeValid = true;
            mGarrisonCost = buildingClass->mGarrisonCapacity;
        }
        return;
    }
    // A technology without a usable event or effect names no upgrade.
    mGarrisonUpgrade = 0;
    // A node without data gives -1, which the test below rejects together with the two event
    // numbers that mean none.
    const long event =
        node->mData != nullptr ? static_cast<long>(node->mData->mResearchedEvent) : -1;
    if (event < 0 || event == kVHEventNone1 || event == kVHEventNone2 ||
        !VHScenario().HasEvent(event))
        return;
    std::vector<VHScenarioEffect> effects;
    VHScenario().GetEventEffects(event, effects);
    if (effects.empty())
        return;
    // Only the first effect of the event is looked at, and its class becomes the upgrade.
    // UpgradeContainer looks the class up again, so a number without a class changes nothing
    // there.
    mGarrisonUpgrade = effects.front().mNewUnitClass;
    const VHUnitClass* const upgraded = VHGetUnitClass(static_cast<long>(mGarrisonUpgrade));
    if (upgraded == nullptr)
        return;
    const VHTechTreeNode* const technology = tree->Get(static_cast<long>(upgraded->mTechnology));
    // The upgraded class has a technology of its own, which must be available in the owner's tree.
    // The cost is then the present building's capacity: with room for 10, the tenth unit meets it.
    if (technology != nullptr && technology->GetIsAvailable()) {
        mGarrisonCost = buildingClass->mGarrisonCapacity;
        mUpgradeValid = true;
    }
}
