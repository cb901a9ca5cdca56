// The Object effects that give a scenario object's units orders the way a player would: Task-Object
// sends them to the units of another object, Task-Area to a tile of an area, or takes them off the
// map and puts them back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "RTSUnit.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHPPatrolGroup.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSMArea.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHUCTransport.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTown.h"
#include "VHUGAttackUnit.h"
#include "VHUGExplore.h"
#include "VHUGGather.h"
#include "VHUGHealUnit.h"
#include "VHUGLoadGarrison.h"
#include "VHUGLoadTransport.h"
#include "VHUGLocation.h"
#include "VHUGPatrol.h"
#include "VHUGUnloadTransport.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// The order modes of the tasking effects.
constexpr uint64_t kModeNormal = 0;
constexpr uint64_t kModePatrol = 1;
constexpr uint64_t kModeAttackMove = 2;
constexpr uint64_t kModeLoad = 3;
constexpr uint64_t kModeUnload = 4;
constexpr uint64_t kModeGarrison = 5;
constexpr uint64_t kModeCalamity = 6;

// Units in these actions (being built, dying, converted) take no orders.
constexpr int64_t kFirstBusyAction = 6001;
constexpr int64_t kLastBusyAction = 6004;
// The unit type of a container whose passengers Task-Object still orders.
constexpr int64_t kOrderedContainerType = 66;
// The class category that never attacks on a right-click.
constexpr int64_t kPeacefulCategory = 22;
// Unit types that take deliveries, and the patrol marker.
constexpr int64_t kDepotType = 36;
constexpr int64_t kDockDepotType = 65;
constexpr int64_t kPatrolMarkerType = 223;
// Unit flags of gatherers.
constexpr uint64_t kGathererFlags = 1 | 64;

constexpr long kMoveAction = 1000;
constexpr long kGoalAction = 8000;
constexpr long kDeliverAction = 4011;
constexpr long kHealAction = 16002;
constexpr long kAirborneIdle = 1008;

// The off-map state of a unit that a scenario took off the map.
constexpr int32_t kTakenOffByScenario = 2;

constexpr size_t kPlayerCount = 16;
typedef std::array<std::vector<VHComplexUnit*>, kPlayerCount> UnitsByPlayer;

VHSMObject* ObjectAt(uint64_t index)
{
    // Object 0 is the fixed "none".
    return index != 0 ? VHSMResolveObject(index) : nullptr;
}

bool IsAirborne(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->HasRole(kVHRoleAirplane);
}

bool IsOnMap(const VHUnit* unit)
{
    return unit->mTileX != kRTSOffMap && unit->mTileY != kRTSOffMap;
}

// A unit that can take an order; with needOnMap, only on the map or riding in a container of
// type 66.
VHComplexUnit* MovableUnit(uint64_t id, bool needOnMap)
{
    VHUnit* const found = VHSMFindUnit(id);
    VHComplexUnit* const unit =
        found != nullptr && found->mHitPoints > 0 ? found->mComplexUnit : nullptr;
    if (unit == nullptr)
        return nullptr;
    const int64_t action = unit->GetActionID();
    if (action >= kFirstBusyAction && action <= kLastBusyAction)
        return nullptr;
    if (needOnMap && !IsOnMap(unit) &&
        (unit->mTransport == nullptr || unit->mTransport->mUnitClass == nullptr ||
         unit->mTransport->mUnitClass->mUnitType != kOrderedContainerType))
        return nullptr;
    return unit->mDisabled || unit->mIsCommandable ? unit : nullptr;
}

// The unit leaves its computer player's hands and takes orders again.
void Release(VHComplexUnit* unit)
{
    if (VHComputerPlayer* const computer = dynamic_cast<VHComputerPlayer*>(unit->mPlayer))
        computer->DetachUnitFromAI(unit);
    unit->SetDisabled(false, 0);
    unit->mIsCommandable = true;
    unit->mDeletable = unit->mUnitClass != nullptr && unit->mUnitClass->mIsDeletable;
}

size_t PlayerIndexOf(const VHUnit* unit)
{
    const long slot =
        gWorld != nullptr && unit->mPlayer != nullptr ? gWorld->GetPlayerIndex(unit->mPlayer) : -1;
    return slot >= 0 && static_cast<size_t>(slot) < kPlayerCount ? static_cast<size_t>(slot)
                                                                 : kPlayerCount;
}

void AddToOwner(UnitsByPlayer& byPlayer, VHComplexUnit* unit)
{
    const size_t player = PlayerIndexOf(unit);
    if (player < kPlayerCount)
        byPlayer[player].push_back(unit);
}

VHActiveGroup* NewGroup(VHPlayer* player, const std::vector<VHComplexUnit*>& units,
                        bool mobileOnly);

// For each player in index order that has units, a new group of that player's takes them and is
// ordered.
template <class Order>
void ForEachOwnerGroup(const UnitsByPlayer& byPlayer, bool mobileOnly, Order order)
{
    for (size_t p = 0; p < kPlayerCount; ++p) {
        VHPlayer* const player = byPlayer[p].empty() ? nullptr : gWorld->GetPlayer(p);
        if (VHActiveGroup* const group =
                player != nullptr ? NewGroup(player, byPlayer[p], mobileOnly) : nullptr)
            order(group, player);
    }
}

void TellClass(VHComplexUnit* unit)
{
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

// A new group of the player's that takes the units; null when it keeps none.
VHActiveGroup* NewGroup(VHPlayer* player, const std::vector<VHComplexUnit*>& units, bool mobileOnly)
{
    VHActiveGroup* const group = new VHActiveGroup(player);
    for (VHComplexUnit* const unit : units)
        group->AddMember(unit, true);
    if (mobileOnly)
        group->KeepMobileUnits();
    if (group->GetNumUnits() == 0) {
        group->Dereference();
        return nullptr;
    }
    player->mActiveGroups.push_back(group);
    return group;
}

void Order(VHActiveGroup* group, VHUnitGoal* goal, int64_t action)
{
    group->SetGoal(goal, false);
    group->mAction = action;
    group->Plan();
}

// An aircraft waiting on its base flies with a full tank and full racks.
void Refuel(VHActiveGroup* group)
{
    for (VHComplexUnit* const unit : group->mUnits) {
        if (!IsAirborne(unit) || unit->GetActionID() != kVHActionIdle)
            continue;
        if (unit->mPlayer != nullptr && unit->mUnitClass != nullptr) {
            const VHUnitClassUpgrade* const upgrade =
                unit->mPlayer->GetUnitClassUpgrade(static_cast<long>(unit->mUnitClass->mUnitType));
            if (upgrade != nullptr)
                unit->mFlightTime = upgrade->mFlightTime;
            unit->mAmmunition = unit->mUnitClass->mAmmunition;
        }
    }
}

// A patrol between the group's first unit (when it is on the map) and the tile.
void OrderPatrol(VHActiveGroup* group, VHPlayer* player, long x, long y)
{
    VHUGPatrol* const goal = new VHUGPatrol(true);
    const unsigned long owner =
        player->mPlayerNumber < 0 ? 0ul : static_cast<unsigned long>(player->mPlayerNumber);
    if (goal->mRoute != nullptr) {
        const VHComplexUnit* const first = group->GetFirstUnit();
        if (first != nullptr && IsOnMap(first))
            goal->mRoute->AddPoint(
                GE2DPoint(static_cast<float>(first->mTileX), static_cast<float>(first->mTileY)),
                owner);
        goal->mRoute->AddPoint(GE2DPoint(static_cast<float>(x), static_cast<float>(y)), owner);
        player->AddPatrolGroup(goal->mRoute);
    }
    Order(group, goal, kVHActionPatrol);
}

// A move to the tile: an airborne group's units each fly alone, others move as one group.
void OrderMove(VHActiveGroup* group, uint64_t mode, long x, long y, bool queueInContainers)
{
    const GE2DPoint destination(static_cast<float>(x), static_cast<float>(y));
    VHComplexUnit* const first = group->GetFirstUnit();
    if (first == nullptr)
        return;
    const bool forced = mode == kModeNormal;
    if (!IsAirborne(first) || first->GetActionID() == kVHActionIdle) {
        Order(group, new VHUGLocation(destination, true, forced, false, 0.0f, false, 0),
              kGoalAction);
        return;
    }
    const std::vector<VHComplexUnit*> units = group->mUnits;
    for (VHComplexUnit* const unit : units) {
        if (unit->mTransport != nullptr) {
            if (!queueInContainers) {
                unit->ClearGoals(0);
                unit->SetGoal(new VHUGLocation(destination, true, forced, false, 0.0f, false, 0),
                              false, 0);
                continue;
            }
            // A passenger flies off when its carrier lets it go.
            unit->ClearGoalQueue(0);
            unit->ClearGoalQueue(1);
            unit->QueueGoal(new VHUGLocation(destination, true, forced, false, 0.0f, false, 0), 0);
            unit->QueueGoal(new VHUGLocation(destination, true, forced, false, 0.0f, false, 0), 1);
            if (unit->mGoalQueues.size() > 1)
                unit->mGoalQueues[1].AddTime(1);
            continue;
        }
        unit->ClearGoals(0);
        unit->SetGoal(new VHUGLocation(destination, true, forced, false, 0.0f, false, 0), false, 0);
        unit->StartAction(kMoveAction);
        TellClass(unit);
    }
}

// The order toward a target unit that gives no special order: go to its tile.
void OrderToDestination(VHActiveGroup* group, VHPlayer* player, uint64_t mode, const VHUnit* target)
{
    if (!IsOnMap(target))
        return;
    group->KeepMobileUnits();
    if (group->GetNumUnits() == 0)
        return;
    const long x = static_cast<long>(target->mTileX);
    const long y = static_cast<long>(target->mTileY);
    if (mode == kModePatrol)
        OrderPatrol(group, player, x, y);
    else if (mode != kModeCalamity)
        OrderMove(group, mode, x, y, true);
}

bool CanHealTarget(VHComplexUnit* healer, VHUnit* target)
{
    return target->mComplexUnit != nullptr && VHCanHeal(healer, target->mComplexUnit);
}

// Every unit of the list leaves its goals for its own copy of the loading goal and sets off.
void GiveLoadingGoal(VHUnitGoal* goal, const std::vector<VHComplexUnit*>& units)
{
    for (VHComplexUnit* const unit : units) {
        unit->ClearGoals(0);
        unit->SetGoal(goal->Clone(), false, 0);
        unit->StartAction(kGoalAction);
        TellClass(unit);
    }
}

void GiveContainerGoal(VHComplexUnit* container, VHUnitGoal* goal)
{
    container->ClearGoals(0);
    container->SetGoal(goal, false, 0);
    container->StartAction(kGoalAction);
    TellClass(container);
}

// A new garrison-loading goal, null when the building cannot take a garrison now.
VHUGLoadContainer* NewGarrisonGoal(VHComplexUnit* building, std::vector<VHComplexUnit*>& units)
{
    VHUGLoadGarrison* const goal = new VHUGLoadGarrison(building, units, false);
    if (goal->mUpgradeValid)
        return goal;
    delete goal;
    return nullptr;
}

VHUGLoadContainer* NewBoardingGoal(VHComplexUnit* transport, std::vector<VHComplexUnit*>& units)
{
    return new VHUGLoadTransport(transport, units, true);
}

// The units load into the container: the loading goal it carries takes them, or a new one that
// the container starts. Every unit then sets off with its own copy. The goal, null when none.
VHUGLoadContainer* LoadInto(VHComplexUnit* container, VHUnitGoal* carried, uint8_t kind,
                            const std::vector<VHComplexUnit*>& units,
                            VHUGLoadContainer* (*newGoal)(VHComplexUnit*,
                                                          std::vector<VHComplexUnit*>&))
{
    VHUGLoadContainer* goal = carried != nullptr && carried->GetKind() == kind
                                  ? static_cast<VHUGLoadContainer*>(carried)
                                  : nullptr;
    if (goal != nullptr) {
        goal->AddUnits(units);
    } else {
        // The goal sorts the list it is given.
        std::vector<VHComplexUnit*> listed = units;
        goal = newGoal(container, listed);
        if (goal == nullptr)
            return nullptr;
        GiveContainerGoal(container, goal);
    }
    GiveLoadingGoal(goal, units);
    return goal;
}

// The group garrisons in the player's own building.
void OrderGarrison(VHActiveGroup* group, VHComplexUnit* building)
{
    group->SpreadAroundTile(static_cast<long>(building->mTileX),
                            static_cast<long>(building->mTileY));
    // A unit's new goal may take it out of the group: the list is copied.
    const std::vector<VHComplexUnit*> units = group->mUnits;
    if (!units.empty())
        LoadInto(building, building->mCurrentGoal, kVHGoalLoadGarrison, units, &NewGarrisonGoal);
}

// The group boards the player's own transport; those that cannot board go to the meeting point.
// False when no unit boards.
bool OrderBoarding(VHActiveGroup* group, VHComplexUnit* transport)
{
    VHUCTransport* const transportClass = dynamic_cast<VHUCTransport*>(transport->mUnitClass);
    if (transportClass == nullptr)
        return false;
    std::vector<VHComplexUnit*> boarders;
    for (VHComplexUnit* const unit : group->mUnits)
        if (unit != transport)
            boarders.push_back(unit);
    std::vector<VHComplexUnit*> rejected;
    transportClass->FilterLoadable(boarders, transport, rejected);
    U2DPoint<long> meeting(static_cast<long>(transport->mTileX),
                           static_cast<long>(transport->mTileY));
    if (!boarders.empty())
        if (const VHUGLoadContainer* const goal =
                LoadInto(transport, transport->mActiveGoal, kVHGoalLoadTransport, boarders,
                         &NewBoardingGoal))
            meeting = goal->mLoadableUnitRendezvous;
    // The units left behind go to the meeting point in a group of their own: the group they
    // were in would order the boarders too, over their boarding goals. When nobody boards, the
    // whole group takes the destination rule instead.
    if (!rejected.empty() && !boarders.empty()) {
        group->Finish();
        if (VHActiveGroup* const rest = NewGroup(transport->mPlayer, rejected, true))
            Order(rest,
                  new VHUGLocation(
                      GE2DPoint(static_cast<float>(meeting.mX), static_cast<float>(meeting.mY)),
                      true, false, false, 0.0f, false, 0),
                  kGoalAction);
    }
    return !boarders.empty();
}

// The right-click order of a group on a target unit: gather, attack, heal, repair, deliver,
// patrol, or else go there.
void OrderOnTarget(VHActiveGroup* group, VHPlayer* player, uint64_t mode, VHUnit* target)
{
    VHComplexUnit* const first = group->GetFirstUnit();
    if (first == nullptr)
        return;
    const long x = static_cast<long>(target->mTileX);
    const long y = static_cast<long>(target->mTileY);
    VHComplexUnit* gatherer = nullptr;
    for (VHComplexUnit* const unit : group->mUnits)
        if (gatherer == nullptr && (unit->mUnitFlags & kGathererFlags) != 0)
            gatherer = unit;
    if (gatherer != nullptr && gatherer->CanGather(target, x, y, true, false)) {
        group->SpreadAroundTile(x, y);
        Order(group, new VHUGGather(target, nullptr, true), kVHActionGatherResource);
        return;
    }
    const bool ownTarget = target->mPlayer == player;
    if (!ownTarget && target->mPlayer != nullptr && player->IsEnemyOf(target->mPlayer) &&
        (first->mUnitClass == nullptr || first->mUnitClass->mCategory != kPeacefulCategory)) {
        if (mode != kModeNormal) {
            OrderToDestination(group, player, mode, target);
            return;
        }
        group->SpreadAroundUnit(target, x, y);
        Order(group, new VHUGAttackUnit(first, target, true, false), kVHActionAttackEnemyUnit);
        return;
    }
    if (CanHealTarget(first, target)) {
        // A unit's new goal may take it out of the group: the list is copied.
        const std::vector<VHComplexUnit*> units = group->mUnits;
        for (VHComplexUnit* const unit : units) {
            if (!CanHealTarget(unit, target))
                continue;
            unit->ClearGoalQueue(0);
            unit->SetGoal(new VHUGHealUnit(target->mComplexUnit, true), false, 0);
            unit->StartAction(kHealAction);
            TellClass(unit);
        }
        return;
    }
    VHUnitClass* const targetClass = target->mUnitClass;
    if (!ownTarget || targetClass == nullptr) {
        OrderToDestination(group, player, mode, target);
        return;
    }
    if (mode == kModeGarrison && targetClass->mGarrisonCapacity > 0 &&
        target->mComplexUnit != nullptr) {
        OrderGarrison(group, target->mComplexUnit);
        return;
    }
    if (mode == kModeLoad && targetClass->IsTransport() && target->mComplexUnit != nullptr) {
        if (!OrderBoarding(group, target->mComplexUnit))
            OrderToDestination(group, player, mode, target);
        return;
    }
    const VHUnitClassUpgrade* const upgrade =
        player->GetUnitClassUpgrade(static_cast<long>(targetClass->mUnitType));
    if (targetClass->IsLandBuilding() && upgrade != nullptr &&
        target->mHitPoints < upgrade->mHitPoints) {
        group->SpreadAroundTile(x, y);
        const std::vector<VHComplexUnit*> units = group->mUnits;
        for (VHComplexUnit* const unit : units) {
            unit->OrderRepair(target);
            unit->StartAction(kVHActionIdle);
            TellClass(unit);
        }
    } else if ((targetClass->IsDropSite() || targetClass->mUnitType == kDepotType ||
                targetClass->mUnitType == kDockDepotType)) {
        group->SpreadAroundTile(x, y);
        Order(group, new VHUGGather(nullptr, target, true), kDeliverAction);
    } else if (targetClass->mUnitType == kPatrolMarkerType && target->mComplexUnit != nullptr) {
        group->KeepMobileUnits();
        if (group->GetNumUnits() == 0)
            return;
        Order(group, new VHUGPatrol(target->mComplexUnit->mPatrolGroup, target->mComplexUnit, true),
              kVHActionPatrol);
    } else {
        OrderToDestination(group, player, mode, target);
        return;
    }
    if (gWorld != nullptr &&
        gWorld->mLocalPlayer == static_cast<uint64_t>(gWorld->GetPlayerIndex(player)))
        player->PlayAcknowledgement(group->GetFirstUnit());
}

void LeaveAirTraffic(VHComplexUnit* unit)
{
    if (unit->mUnitClass != nullptr && unit->mUnitClass->IsAirBase())
        VHSimulation().RemoveAirport(unit, static_cast<long>(unit->mUnitClass->mAirTrafficType));
}

// The unit leaves the map (a land building stays where it is, only leaving air traffic) and is
// recorded as taken off by the scenario.
void TakeUnitOffMap(VHComplexUnit* unit)
{
    LeaveAirTraffic(unit);
    const bool selected = unit->mPlayer != nullptr && unit->mPlayer->SelectedGroupContains(unit);
    const bool local =
        gWorld != nullptr && unit->mPlayer != nullptr &&
        static_cast<uint64_t>(gWorld->GetPlayerIndex(unit->mPlayer)) == gWorld->mLocalPlayer;
    if (unit->mUnitClass != nullptr && unit->mUnitClass->IsLandBuilding()) {
        unit->GetPosition(unit->mLastMapPosition);
    } else {
        unit->TakeOffMap();
        if (unit->mPlayer != nullptr)
            if (VHPlayer::OffMapRecord* const record = unit->mPlayer->GetOffMapInfo(unit))
                record->mState = kTakenOffByScenario;
    }
    if (selected && local)
        VHPresentation().RefreshSelection();
}


// An off-map unit comes back: at a place that the source object finds in the area around the
// drawn tile, or at its remembered map position for an off-map area. False when no place is found.
bool PutUnitInArea(VHSMObject& source, VHComplexUnit* unit, uint64_t areaIndex,
                   const U2DPoint<long>& destination, bool offMapArea)
{
    VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr)
        return false;
    GE3DPoint position = unit->mLastMapPosition;
    if (!offMapArea) {
        // The object's own area filter gives way to the area for the search.
        const uint64_t areaMode = source.mAreaMode;
        const uint64_t area = source.mArea;
        const uint64_t nearMode = source.mNearMode;
        source.mAreaMode = kVHSMModeIn;
        source.mArea = areaIndex;
        source.mNearMode = kVHSMModeOff;
        GE2DPoint place(static_cast<float>(destination.mX), static_cast<float>(destination.mY));
        const bool found =
            source.FindPlacement(static_cast<unsigned long>(unitClass->mUnitType), place, true);
        source.mAreaMode = areaMode;
        source.mArea = area;
        source.mNearMode = nearMode;
        if (!found)
            return false;
        const long x = static_cast<long>(place.x);
        const long y = static_cast<long>(place.y);
        position =
            GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, VHSMTileHeight(x, y));
        if (IsAirborne(unit)) {
            GE3DPoint current;
            unit->GetPosition(current);
            position.z = current.z < position.z ? unitClass->mCruiseAltitude : current.z;
        }
    }
    if (unitClass->mTileSize > 1) {
        const float half = static_cast<float>(unitClass->mTileSize) * 0.5f;
        position.x += half;
        position.y += half;
    }
    GETransformation placement = unit->mPhysicalModel.mTransformation;
    placement.SetPosition(position);
    if (unit->mTransport == nullptr)
        unit->SetTransformation(placement, true);
    else
        unit->mTransport->UnloadCargoByID(static_cast<unsigned long>(unit->mUnitID), placement);
    if (!IsAirborne(unit))
        unit->PlaceOnGround(position);
    if (unitClass->IsAirBase())
        VHSimulation().AddAirport(unit, static_cast<long>(unitClass->mAirTrafficType));
    unit->StartAction(IsAirborne(unit) && unit->mFlightTime > 0 ? kAirborneIdle
                                                                : static_cast<long>(kVHActionIdle));
    TellClass(unit);
    return true;
}

// Every transport of the group unloads at the tile; a unit that has nothing to unload there goes
// to the tile instead.
void OrderUnload(VHActiveGroup* group, long x, long y)
{
    const std::vector<VHComplexUnit*> units = group->mUnits;
    for (VHComplexUnit* const unit : units) {
        VHUnitGoal* goal = nullptr;
        if (unit->mUnitClass != nullptr && unit->mUnitClass->IsTransport() &&
            !unit->mCargo.empty()) {
            VHUGUnloadTransport* const unload = new VHUGUnloadTransport(unit, x, y, true);
            if (unload->CanUnloadAtDestination())
                goal = unload;
            else
                delete unload;
        }
        if (goal == nullptr)
            goal = new VHUGLocation(GE2DPoint(static_cast<float>(x), static_cast<float>(y)), true,
                                    false, false, 0.0f, false, 0);
        unit->ClearGoals(0);
        unit->SetGoal(goal, false, 0);
        unit->StartAction(kGoalAction);
        TellClass(unit);
    }
}

// The calamity kind of a calamity mode, 0 for the other modes.
long CalamityKind(uint64_t mode)
{
    return mode > kModeCalamity ? static_cast<long>(mode - kModeCalamity) : 0;
}

// The ids of the player's available technologies that cast the calamity kind, in tree order.
std::vector<long> CalamityNodes(VHPlayer* player, long kind)
{
    std::vector<long> nodes;
    VHTechTree* const tree = player->GetTechTree();
    if (tree == nullptr)
        return nodes;
    std::vector<long> ids;
    tree->GetNodeIDs(ids);
    for (const long id : ids) {
        const VHTechTreeNode* const node = tree->Get(id);
        if (node != nullptr && node->mData != nullptr && node->mData->mCalamity == kind &&
            node->GetIsAvailable())
            nodes.push_back(id);
    }
    return nodes;
}

// Every unit of the group that may cast the calamity at the target unit (or, without one, at the
// tile) and has a technology for it among the nodes gets a cast goal. The calamity class must
// target units (3) or places (2) as asked.
void OrderCast(VHActiveGroup* group, VHPlayer* player, long kind, VHUnit* target, long x, long y)
{
    VHCalamityClassInfo info;
    const long targetKind = target != nullptr ? 3 : 2;
    if (!VHSimulation().GetCalamityClass(kind, info) || info.mTargetKind != targetKind)
        return;
    const std::vector<long> nodes = CalamityNodes(player, kind);
    if (nodes.empty())
        return;
    VHTechTree* const tree = player->GetTechTree();
    for (VHComplexUnit* const unit : group->mUnits) {
        GE3DPoint zero(0.0f, 0.0f, 0.0f);
        if (unit->mUnitClass == nullptr || x < 0 || y < 0 ||
            VHSimulation().CanCastCalamityAt(kind, unit, zero, static_cast<unsigned long>(x),
                                             static_cast<unsigned long>(y), true, target) != 0)
            continue;
        const auto node = std::find_if(nodes.begin(), nodes.end(), [&](long id) {
            return tree->Get(id)->Contains(static_cast<long>(unit->mUnitClass->mUnitType));
        });
        if (node == nodes.end())
            continue;
        VHUnitGoal* const goal = VHSimulation().CreateCastCalamityGoal(
            unit, target, target != nullptr ? kRTSOffMap : x, target != nullptr ? kRTSOffMap : y,
            *node, true);
        if (goal == nullptr)
            continue;
        unit->ClearGoals(0);
        unit->SetGoal(goal, false, 0);
        unit->StartAction(kGoalAction);
        TellClass(unit);
    }
}

} // namespace

void VHSMEffect::TaskUnitsToObject()
{
    VHSMObject* const source = ObjectAt(mObject);
    VHSMObject* const targetObject = ObjectAt(mTaskTarget);
    if (source == nullptr || targetObject == nullptr || gWorld == nullptr)
        return;
    source->Evaluate(false);
    targetObject->Evaluate(false);
    std::vector<VHComplexUnit*> sources;
    for (const uint64_t id : source->mUnits)
        if (VHComplexUnit* const unit = MovableUnit(id, true)) {
            Release(unit);
            sources.push_back(unit);
        }
    std::vector<VHUnit*> targets;
    for (const uint64_t id : targetObject->mUnits)
        if (VHUnit* const unit = VHSMFindUnit(id))
            targets.push_back(unit);
    if (sources.empty() || targets.empty())
        return;
    const size_t buckets = std::min(sources.size(), targets.size());
    for (size_t i = 0; i < buckets; ++i) {
        VHUnit* const target = targets[i];
        if (!IsOnMap(target))
            continue;
        UnitsByPlayer byPlayer;
        for (size_t j = i; j < sources.size(); j += buckets)
            AddToOwner(byPlayer, sources[j]);
        ForEachOwnerGroup(byPlayer, false, [&](VHActiveGroup* group, VHPlayer* player) {
            Refuel(group);
            if (mTaskMode == kModePatrol || mTaskMode == kModeAttackMove)
                OrderToDestination(group, player, mTaskMode, target);
            else if (mTaskMode <= kModeCalamity)
                OrderOnTarget(group, player, mTaskMode, target);
            else
                OrderCast(group, player, CalamityKind(mTaskMode), target,
                          static_cast<long>(target->mTileX), static_cast<long>(target->mTileY));
        });
    }
}

void VHSMEffect::TaskUnitsToArea()
{
    VHSMObject* const source = ObjectAt(mObject);
    VHSMArea* const area = VHSMResolveArea(mTaskArea);
    if (source == nullptr || area == nullptr || gWorld == nullptr)
        return;
    // The unset area takes units off the map; the other fixed area puts them back where they
    // left it.
    const bool areaSet = !area->IsUnset();
    const bool offMapArea = area->IsOffMap();
    U2DPoint<long> destination(kRTSOffMap, kRTSOffMap);
    if (areaSet && !offMapArea) {
        std::vector<U2DPoint<long>> tiles;
        area->GetTiles(tiles);
        const long drawn = VHSimulation().GetRandom(0L, static_cast<long>(tiles.size()) - 1);
        // An area without tiles draws -1: there is nowhere to go.
        if (drawn < 0 || static_cast<size_t>(drawn) >= tiles.size())
            return;
        destination = tiles[static_cast<size_t>(drawn)];
    }
    source->Evaluate(false);
    UnitsByPlayer byPlayer;
    const std::vector<uint64_t> ids = source->mUnits;
    for (const uint64_t id : ids) {
        VHComplexUnit* const unit = MovableUnit(id, false);
        if (unit == nullptr)
            continue;
        Release(unit);
        if (!areaSet) {
            TakeUnitOffMap(unit);
            continue;
        }
        if (!IsOnMap(unit) && (!IsAirborne(unit) || unit->mTransport == nullptr) &&
            !PutUnitInArea(*source, unit, mTaskArea, destination, offMapArea))
            continue;
        if (IsOnMap(unit) || (IsAirborne(unit) && unit->mTransport != nullptr))
            AddToOwner(byPlayer, unit);
    }
    if (areaSet && !offMapArea)
        ForEachOwnerGroup(byPlayer, true, [&](VHActiveGroup* group, VHPlayer* player) {
            if (mTaskMode == kModeNormal || mTaskMode == kModeAttackMove)
                OrderMove(group, mTaskMode, destination.mX, destination.mY, false);
            else if (mTaskMode == kModePatrol)
                OrderPatrol(group, player, destination.mX, destination.mY);
            else if (mTaskMode == kModeUnload)
                OrderUnload(group, destination.mX, destination.mY);
            else if (mTaskMode > kModeCalamity)
                OrderCast(group, player, CalamityKind(mTaskMode), nullptr, destination.mX,
                          destination.mY);
        });
    gWorld->UpdateActiveUnits();
}

float VHSMTileHeight(long x, long y)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr || map->GetTile(x, y) == nullptr)
        return 0.0f;
    float corners[4] = {};
    map->GetCornerHeights(x, y, corners);
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

bool VHSMGroupStance(VHComplexUnit* unit, uint64_t stance)
{
    VHPlayer* const owner = unit != nullptr ? unit->mPlayer : nullptr;
    if (owner == nullptr)
        return false;
    if (stance == kVHSMStanceExplore) {
        if (VHActiveGroup* const group = NewGroup(owner, {unit}, true)) {
            Order(group, new VHUGExplore(true), kVHGroupActionExplore);
            return true;
        }
        return false;
    }
    if (stance != kVHSMStanceTownPatrol)
        return false;
    U2DPoint<long> closest;
    const U2DPoint<long> tile{static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)};
    const VHTown* const town = owner->GetNearestTown(tile, closest);
    VHPPatrolGroup* const patrol = town != nullptr ? town->mPatrolGroup : nullptr;
    VHComplexUnit* const nearest = patrol != nullptr ? patrol->GetNearest(tile.mX, tile.mY) : nullptr;
    if (nearest == nullptr)
        return false;
    VHActiveGroup* const group = NewGroup(owner, {unit}, true);
    if (group == nullptr)
        return false;
    Order(group, new VHUGPatrol(patrol, nearest, true), kVHActionPatrol);
    return true;
}
