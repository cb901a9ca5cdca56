/*
 * Carries out the economic orders on the sender's selection. Execute first resolves the sender or
 * the target id, or both, and returns with nothing changed when one it needs is missing. Gather,
 * drop-off and heal then give one goal to a whole active group and plan it, while repair and the
 * smart farmers order their members one by one. Replanting uses no group: it goes through the unit
 * class of the drop site and then flushes the queued placements. Healing runs through an
 * overridable slot, so its body can be replaced.
 */
#include "VHMEconomyOrders.h"

#include <algorithm>
#include <vector>

#include "USort.h"
#include "VHActiveGroup.h"
#include "VHClient.h"
#include "VHComplexUnit.h"
#include "VHMConstructionOrders.h"
#include "VHMMovementOrders.h"
#include "VHModOverridables.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHUGGather.h"
#include "VHUGHealUnit.h"
#include "VHUGLocation.h"
#include "VHUUGathering.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr long kGatherAction = 4004;
constexpr long kDeliverAction = 4011;
constexpr long kDeliverFoodAction = 8009;
// Unit types, compared with mUnitType, unlike the action numbers above.
constexpr long kFoodDropSite = 698;
constexpr long kFarmDropSite = 52;

using HealUnitFunction = void (*)(VHMHealUnit*);
// Registered during static initialisation with ExecuteBody as the function given. A replacement
// must keep the signature in HealUnitFunction, because Execute calls through that type.
VHModOverridable* const sHealUnitSlot = gVHModOverridables.Add(
    "VHMHealUnit::Execute", kVHOverridableSimulation, &VHMHealUnit::ExecuteBody);

void TellActionChanged(VHComplexUnit* unit)
{
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

// The units queued for placement are placed at once.
void FlushWorld()
{
    if (gPhysics != nullptr)
        gPhysics->FlushWorld();
    else if (gWorld != nullptr)
        gWorld->FlushQueuedPlacements();
}

// The farm the member's active goal works, when it is a gather goal on a farm.
VHComplexUnit* WorkedFarm(const VHComplexUnit* member)
{
    VHUnitGoal* const goal = member->mActiveGoal;
    // The goal kind is tested before the static_cast below, which makes no check of its own.
    if (goal == nullptr || goal->GetKind() != kVHGoalGather)
        return nullptr;
    VHUnit* const resource = static_cast<VHUGGather*>(goal)->GetResource();
    VHComplexUnit* const farm = resource != nullptr ? resource->GetComplexUnit() : nullptr;
    return farm != nullptr && farm->mUnitClass != nullptr &&
                   farm->mUnitClass->mUnitType == kVHUnitTypeFarm
               ? farm
               : nullptr;
}

// Asks about the resource type the member has at this moment, so the answer can change once its
// load does.
bool SiteTakes(VHComplexUnit* site, VHComplexUnit* member)
{
    return site->CanTake(member, static_cast<unsigned long>(member->mResourceType));
}

} // namespace

// A null unit or one without a unit class counts as type -1, which matches neither site. A true
// result therefore also tells the replant order that mUnitClass can be dereferenced.
bool VHIsFoodDropSite(const VHComplexUnit* unit)
{
    const int64_t type =
        unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mUnitType : -1;
    return type == kFoodDropSite || type == kFarmDropSite;
}

// The best farm sorts last so that the caller can take it with pop_back. From reference tile (10,
// 10), a farm at (13, 14) has 9 + 16 = 25 and one at (10, 12) has 4; 25 > 4 puts the first farm in
// front and leaves the nearer one at the back. Equal farms compare false both ways, as a sort
// requires.
bool VHFarmDistanceGreater::operator()(const VHComplexUnit* a, const VHComplexUnit* b) const
{
    if (a->mIsComplete != b->mIsComplete)
        return !a->mIsComplete;
    if (!a->mIsComplete && VHIsConstructionBegun(a) != VHIsConstructionBegun(b))
        return !VHIsConstructionBegun(a);
    // The offsets are held in 64 bits so that their squares have more room than a 32-bit long
    // gives.
    const int64_t ax = a->mTileX - mX;
    const int64_t ay = a->mTileY - mY;
    const int64_t bx = b->mTileX - mX;
    const int64_t by = b->mTileY - mY;
    return ax * ax + ay * ay > bx * bx + by * by;
}

// An exhausted resource (amount 0 or less) drops the order before any group is made. Any nonzero
// queue byte puts the goal behind the present work.
void VHMGatherResource::Execute()
{
    VHPlayer* const sender = GetSender();
    VHUnit* const resource = VHOrderUnit(mTargetID);
    if (VHOrderFirstUnit(sender) == nullptr || resource == nullptr ||
        resource->mResourceAmount <= 0)
        return;
    VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortSelection, kVHDomainAll);
    if (group == nullptr)
        return;
    group->mQueueOrders = mQueue != 0;
    group->SpreadAroundResource(resource);
    // Counted again after the spread: goal, plan and acknowledgement are only for a group that
    // still has units.
    if (group->GetNumUnits() == 0)
        return;
    group->SetGoal(new VHUGGather(resource, nullptr, true), mQueue != 0);
    group->mAction = kGatherAction;
    group->Plan();
    VHSendGroupCommand(group, resource, VHOrderSenderIndex(sender), kVHFeedbackWork, 0);
    VHAcknowledgeOrder(sender, group);
}

void VHMDropoffResource::Execute()
{
    VHPlayer* const sender = GetSender();
    VHComplexUnit* const site = VHOrderActingUnit(mTargetID);
    if (VHOrderFirstUnit(sender) == nullptr || site == nullptr)
        return;
    VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortSelection, kVHDomainAll);
    if (group == nullptr)
        return;
    group->SpreadAroundTile(static_cast<long>(site->mTileX), static_cast<long>(site->mTileY));
    if (group->GetNumUnits() == 0)
        return;
    // The mirror of the gather order: no resource but a fixed site. It is never queued.
    group->SetGoal(new VHUGGather(nullptr, site, true), false);
    group->mAction = kDeliverAction;
    group->Plan();
    VHAcknowledgeOrder(sender, group);
}

// Each citizen ends in one of four ways: it delivers here and farms on, works its own or a free
// farm, delivers its load without a farm, or just walks to the site.
void VHMSmartFarmers::Execute()
{
    VHPlayer* const sender = GetSender();
    VHComplexUnit* const site = VHOrderActingUnit(mTargetID);
    if (VHOrderFirstUnit(sender) == nullptr || site == nullptr)
        return;
    VHActiveGroup* const group = new VHActiveGroup(sender);
    group->Fill(sender->mSelectedGroup, kVHFillSortSelection, kVHDomainAll);
    group->KeepCitizens();
    // Counted after the non-citizens are gone, so a selection without citizens skips the farm
    // search.
    const long count = group->GetNumUnits();
    std::vector<VHComplexUnit*> farms;
    // The search moves on by farm places; a farm seen from two places is taken once.
    if (count >= 1)
        farms = VHFreeFarmsAround(site);
    // A copy, so the loop does not depend on group->mUnits staying unchanged while members get new
    // orders.
    const std::vector<VHComplexUnit*> members = group->mUnits;
    for (VHComplexUnit* const member : members) {
        VHComplexUnit* farm = WorkedFarm(member);
        if (farm != nullptr) {
            std::vector<VHUnit*> sites;
            if (!VHGetFarmDropSites(farm, sites)) {
                farm = nullptr;
            } else if (std::find(sites.begin(), sites.end(), site) != sites.end() &&
                       SiteTakes(site, member)) {
                // Already farming for this site: the load goes in and the farming goes on.
                member->SetGatheredResource(nullptr);
                member->StartAction(kDeliverFoodAction);
                TellActionChanged(member);
                continue;
            }
        }
        // A member whose farm belongs to another site still has it set here: it stays with that
        // farm and uses up no free one.
        if (farm == nullptr && !farms.empty()) {
            // Sorted anew for each member, since distance counts from that member's own tile.
            // Popping the farm keeps it from being handed out twice: with three idle citizens and
            // two farms, the third finds the list empty and goes on to the site.
            USort(farms.begin(), farms.end(),
                  VHFarmDistanceGreater{static_cast<long>(member->mTileX),
                                        static_cast<long>(member->mTileY)});
            farm = farms.back();
            farms.pop_back();
        }
        if (farm == nullptr) {
            if (member->mResourceAmount > 0 && SiteTakes(site, member)) {
                member->SetGoal(new VHUGGather(nullptr, site, true), false, 0);
                member->StartAction(kDeliverFoodAction);
            } else {
                member->SetGoal(new VHUGLocation(static_cast<float>(site->mTileX),
                                                 static_cast<float>(site->mTileY), 0.0f, true, true,
                                                 false, 0.0f, false, 0),
                                false, 0);
                member->StartAction(kVHActionPrepareToMove);
            }
            TellActionChanged(member);
            continue;
        }
        VHWorkFarm(farm, member);
    }
    // The members already have their own orders, so the group gets no goal and no Plan.
    VHAcknowledgeOrder(sender, group);
    sender->mActiveGroups.push_back(group);
    group->Finish();
}

VHMReplantFarms::VHMReplantFarms(uint32_t inUnitID)
    : VHMTargetOrder(kVHMReplantFarms, inUnitID, false, 0)
{
    mRouting = 255;
    mSenderSlot = 255;
}

void VHMReplantFarms::Execute()
{
    VHPlayer* const sender = GetSender();
    if (mTargetID == kVHMAllBits) {
        VHComplexUnit* const first = VHOrderFirstUnit(sender);
        // The first selected unit decides: if it is no food drop site, nothing is replanted, even
        // when later units are. The loop then skips the other kinds.
        if (first == nullptr || !VHIsFoodDropSite(first))
            return;
        for (VHComplexUnit* const unit :
             std::vector<VHComplexUnit*>(sender->mSelectedGroup->mUnits)) {
            if (VHIsFoodDropSite(unit))
                unit->mUnitClass->ReplantFarm(unit, sender);
        }
        // One flush after the loop serves all the sites.
        FlushWorld();
        return;
    }
    VHComplexUnit* const site = VHOrderActingUnit(mTargetID);
    if (site == nullptr || !VHIsFoodDropSite(site))
        return;
    // The site's owner is passed, not the sender, so this branch also works for a message that
    // names no sender.
    site->mUnitClass->ReplantFarm(site, site->mPlayer);
    FlushWorld();
}

void VHMRepairUnit::Execute()
{
    VHPlayer* const sender = GetSender();
    VHUnit* const target = VHOrderUnit(mTargetID);
    if (VHOrderFirstUnit(sender) == nullptr || target == nullptr)
        return;
    VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortSelection, kVHDomainAll);
    if (group == nullptr)
        return;
    group->SpreadAroundTile(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY));
    if (group->GetNumUnits() == 0)
        return;
    std::vector<VHComplexUnit*> noted;
    for (VHComplexUnit* const member : std::vector<VHComplexUnit*>(group->mUnits)) {
        // Only the value 1 queues here; any other value orders the repair now.
        if (mQueue == 1) {
            member->AddBuildTarget(target);
            continue;
        }
        member->OrderRepair(target);
        member->StartAction(kVHActionIdle);
        TellActionChanged(member);
        noted.push_back(member);
    }
    // Added back after the loop, and only those ordered now; with queued targets the list is
    // empty.
    for (VHComplexUnit* const member : noted)
        group->AddMember(member, true);
    VHAcknowledgeOrder(sender, group);
}

void VHMHealUnit::Execute()
{
    sHealUnitSlot->Get<HealUnitFunction>()(this);
}

void VHMHealUnit::ExecuteBody(VHMHealUnit* message)
{
    VHPlayer* const sender = message->GetSender();
    // A target that is no acting unit would leave the heal goal without a patient: nothing.
    VHComplexUnit* const patient = VHOrderActingUnit(message->mTargetID);
    if (sender == nullptr || patient == nullptr)
        return;
    // One group for each movement domain, each with a goal object of its own. A domain that yields
    // no group is skipped, so the remaining ones still get the order.
    for (long domain = kVHDomainAir; domain <= kVHDomainSubmerged; ++domain) {
        VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortBySpeed, domain);
        if (group == nullptr)
            continue;
        group->SetGoal(new VHUGHealUnit(patient, true), false);
        group->mAction = kVHActionHeal;
        group->Plan();
        VHAcknowledgeOrder(sender, group);
    }
}
