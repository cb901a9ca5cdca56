#include "VHMConstructionOrders.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "GE2DPoint.h"
#include "USort.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHMEconomyOrders.h"
#include "VHMap.h"
#include "VHMMovementOrders.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayerProductionRules.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUCGate.h"
#include "VHUUBuildSite.h"
#include "VHUUGathering.h"
#include "VHUUPlacement.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitGoal.h"
#include "VHWalls.h"
#include "VHWorld.h"

namespace {

// The producer and the arguments with which the build action asks whether a building may be
// made now: a site, one of it, with the cost, both hero tests.
constexpr long kSiteProducer = 32;
constexpr long kBothHeroTests = 3;
// Placement lets the units on the site step aside.
constexpr long kLetUnitsMove = 1;

using BuildUnitFunction = void (*)(VHMBuildUnit*);
VHModOverridable* const sBuildUnitSlot = gVHModOverridables.Add(
    "VHMBuildUnit::Execute", kVHOverridableSimulation, &VHMBuildUnit::ExecuteBody);

bool IsSendersIndex(const VHPlayer* sender, int32_t index)
{
    return sender != nullptr && sender->mPlayerNumber == static_cast<int64_t>(index);
}

// A new group of the sender filled from the whole selection and kept to its citizens; it joins
// the sender's list of active groups even when no citizen remains.
VHActiveGroup* CitizenGroup(VHPlayer* sender)
{
    VHActiveGroup* const group = new VHActiveGroup(sender);
    group->Fill(sender->mSelectedGroup, kVHFillSortSelection, kVHDomainAll);
    sender->mActiveGroups.push_back(group);
    group->KeepCitizens();
    return group;
}

// A wall end on the map: a point off the map moves to the centre of the map's tile closest to it,
// as a path order's destination does, so that a wall never runs beyond the map.
GE2DPoint WallEndOnMap(const float x, const float y)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    long column = static_cast<long>(x);
    long row = static_cast<long>(y);
    if (map == nullptr || map->GetTile(column, row) != nullptr)
        return GE2DPoint(x, y);
    const GE3DPoint centre(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f, 0.0f);
    if (map->GetClosestTile(&centre, &column, &row) == nullptr)
        return GE2DPoint(x, y);
    return GE2DPoint(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
}

} // namespace

VHTechTreeNode* VHOrderTechnology(VHPlayer* player, long technology)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    return tree != nullptr ? tree->Get(technology) : nullptr;
}

long VHOrderTechnologyUnitType(VHPlayer* player, long technology)
{
    const VHTechTreeNode* const node = VHOrderTechnology(player, technology);
    return node != nullptr && node->mData != nullptr ? static_cast<long>(node->mData->mUnitClass)
                                                     : -1;
}

bool VHIsConstructionBegun(const VHComplexUnit* unit)
{
    return unit->mIsComplete || unit->mHitPoints > 1 || unit->mBuilderCount > 0;
}

std::vector<VHComplexUnit*> VHFreeFarmsAround(VHComplexUnit* site)
{
    // A site has only so many farm places; the search stops after this many steps anyway.
    constexpr long kMostFarms = 4096;
    std::vector<VHComplexUnit*> farms;
    long slot = 1;
    for (long step = 0; step < kMostFarms; ++step) {
        VHComplexUnit* const farm = VHFindFreeFarm(site, true, &slot);
        if (farm == nullptr)
            break;
        if (std::find(farms.begin(), farms.end(), farm) == farms.end())
            farms.push_back(farm);
    }
    return farms;
}

bool VHTileDistanceLess::operator()(const VHComplexUnit* a, const VHComplexUnit* b) const
{
    if (a->mIsComplete != b->mIsComplete)
        return a->mIsComplete;
    if (!a->mIsComplete && VHIsConstructionBegun(a) != VHIsConstructionBegun(b))
        return VHIsConstructionBegun(a);
    const int64_t ax = a->mTileX - mX;
    const int64_t ay = a->mTileY - mY;
    const int64_t bx = b->mTileX - mX;
    const int64_t by = b->mTileY - mY;
    return ax * ax + ay * ay < bx * bx + by * by;
}

void VHMBuildUnit::Execute()
{
    sBuildUnitSlot->Get<BuildUnitFunction>()(this);
}

void VHMBuildUnit::ExecuteBody(VHMBuildUnit* message)
{
    VHPlayer* const sender = message->GetSender();
    if (VHOrderFirstUnit(sender) == nullptr)
        return;
    VHActiveGroup* const group = CitizenGroup(sender);
    if (group->GetNumUnits() == 0)
        return;
    const long unitType = VHOrderTechnologyUnitType(sender, message->mTechnology);
    VHUnitClass* const unitClass = VHGetUnitClass(unitType);
    if (unitClass == nullptr)
        return;
    // One-only types (those technology 1074 lists): a second one is refused wherever it could
    // stand.
    if (VHPlayerWatchesClass(sender->GetTechTree(), unitClass) && sender->mSpecialUnitCount > 0)
        return;
    if (!sender->CanProduce(message->mTechnology, kSiteProducer, 1, true, kBothHeroTests, nullptr))
        return;
    const long x = static_cast<long>(message->mX);
    const long y = static_cast<long>(message->mY);
    if (!VHCanPlaceOnTile(sender, unitType, x, y, false, kLetUnitsMove))
        return;
    VHComplexUnit* const building = VHMakeBuilding(sender, unitType, x, y);
    if (building == nullptr)
        return;

    std::vector<VHComplexUnit*> farms;
    if (VHIsFoodDropSite(building)) {
        farms = VHFreeFarmsAround(building);
        const VHComplexUnit* const first = group->GetUnit(0);
        USort(
            farms.begin(), farms.end(),
            VHTileDistanceLess{static_cast<long>(first->mTileX), static_cast<long>(first->mTileY)});
    }

    // A member that leaves the group while it is handled (its new order takes it out) is
    // remembered and given back afterwards; the next member has then moved into its place.
    std::vector<VHComplexUnit*> departed;
    long handled = 0;
    for (long j = 0; j < group->GetNumUnits();) {
        VHComplexUnit* const member = group->GetUnit(j);
        const long before = group->GetNumUnits();
        if (message->mQueue == 1) {
            member->AddBuildTarget(building);
            // A builder at work keeps its goal; any other starts over from idle to take it up.
            const VHUnitGoal* const current = member->mCurrentGoal;
            if (current == nullptr || current->GetKind() != kVHGoalBuildRepair) {
                member->StartAction(kVHActionIdle);
                if (member->mUnitClass != nullptr)
                    member->mUnitClass->ActionChanged(member);
            }
        } else {
            member->OrderRepair(building);
        }
        if (!farms.empty()) {
            const size_t count = farms.size();
            const size_t index = static_cast<size_t>(handled) < count
                                     ? static_cast<size_t>(handled)
                                     : static_cast<size_t>(VHSimulation().GetRandom(
                                           0L, static_cast<long>(count) - 1));
            member->AddBuildTarget(farms[std::min(index, count - 1)]);
        }
        ++handled;
        if (group->GetNumUnits() != before)
            departed.push_back(member);
        else
            ++j;
    }
    for (VHComplexUnit* const member : departed)
        group->AddMember(member, true);
    VHAcknowledgeOrder(sender, group);
}

void VHMBuildGate::Execute()
{
    VHPlayer* const sender = GetSender();
    if (!IsSendersIndex(sender, mPlayerIndex))
        return;
    VHBuildGate(U2DPoint<long>(static_cast<long>(mX), static_cast<long>(mY)), mPlayerIndex,
                mTechnology, mOrientation);
}

void VHMBuildWall::Execute()
{
    VHPlayer* const sender = GetSender();
    if (!IsSendersIndex(sender, mPlayerIndex) || VHOrderFirstUnit(sender) == nullptr)
        return;
    VHActiveGroup* const group = CitizenGroup(sender);
    if (group->GetNumUnits() == 0)
        return;
    VHUnitClass* const wallClass = VHGetUnitClass(VHOrderTechnologyUnitType(sender, mTechnology));
    if (wallClass == nullptr)
        return;
    std::vector<VHComplexUnit*> pieces;
    VHPlanWall(WallEndOnMap(mStartX, mStartY), WallEndOnMap(mEndX, mEndY), wallClass, sender, true,
               false, pieces);
    VHAcknowledgeOrder(sender, group);
    if (!pieces.empty())
        VHBuildWall(group, pieces);
}
