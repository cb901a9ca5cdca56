/*
 * Turns executed movement and combat orders into active groups with goals for the sender's
 * selected units. Five of the orders call a static body through an overridable slot, while the
 * unit attack executes directly and has its wire form in slots instead. A unit order checks its
 * sender, and where needed its selection and target, then walks the domains with VHOrderPassGroup,
 * narrows the group if the order calls for it, sets goal and action, and calls Plan. Acknowledging
 * members come from the simulation's random generator, so the number and order of draws belong to
 * the simulated result.
 */
#include "VHMMovementOrders.h"

#include "VHActiveGroup.h"
#include "VHClient.h"
#include "VHComplexUnit.h"
#include "VHGameUtilities.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPPatrolGroup.h"
#include "RTSTile.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGExplore.h"
#include "VHUGLocation.h"
#include "VHUGPatrol.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr long kAttackUnitAction = 2001;
constexpr long kAttackGroundAction = 2002;

using AttackGroundFunction = void (*)(VHMAttackGround*);
using PathToFunction = void (*)(VHMPathTo*);
using PatrolFunction = void (*)(VHMPatrol*);
using AddPatrolPointFunction = void (*)(VHMAddPatrolPoint*);
using ExploreFunction = void (*)(VHMExplore*);

// The three wire form slots register member functions, so a call passes the message as the object.
// Export, size and import describe the same bytes: a replacement for one has to agree with the
// other two.
VHModOverridable* const sAttackUnitExportSlot =
    VHModMemberSlot<&VHMAttackUnit::ExportMessageBase>::Add("VHMAttackUnit::ExportMessage",
                                                            kVHOverridableSimulation);
VHModOverridable* const sAttackUnitSizeSlot = VHModMemberSlot<&VHMAttackUnit::ExportSizeBase>::Add(
    "VHMAttackUnit::ExportSize", kVHOverridableSimulation);
VHModOverridable* const sAttackUnitImportSlot =
    VHModMemberSlot<&VHMAttackUnit::ImportMessageBase>::Add("VHMAttackUnit::ImportMessage",
                                                            kVHOverridableSimulation);
// The Execute slots hold static bodies that take the message as a plain argument. The function
// types above must keep matching the ExecuteBody signatures, because Get is told the type at the
// call and the slot is registered separately.
VHModOverridable* const sAttackGroundSlot = gVHModOverridables.Add(
    "VHMAttackGround::Execute", kVHOverridableSimulation, &VHMAttackGround::ExecuteBody);
VHModOverridable* const sPathToSlot =
    gVHModOverridables.Add("VHMPathTo::Execute", kVHOverridableSimulation, &VHMPathTo::ExecuteBody);
VHModOverridable* const sPatrolSlot =
    gVHModOverridables.Add("VHMPatrol::Execute", kVHOverridableSimulation, &VHMPatrol::ExecuteBody);
VHModOverridable* const sAddPatrolPointSlot = gVHModOverridables.Add(
    "VHMAddPatrolPoint::Execute", kVHOverridableSimulation, &VHMAddPatrolPoint::ExecuteBody);
VHModOverridable* const sExploreSlot = gVHModOverridables.Add(
    "VHMExplore::Execute", kVHOverridableSimulation, &VHMExplore::ExecuteBody);

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

bool IsPatrolMarker(const VHComplexUnit* unit)
{
    // A unit without a class counts as no marker, so the patrol orders treat it like an ordinary
    // unit.
    return unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == kVHUnitTypePathMarker;
}

} // namespace

VHComplexUnit* VHOrderFirstUnit(VHPlayer* sender)
{
    return sender != nullptr && sender->mSelectedGroup != nullptr
               ? sender->mSelectedGroup->GetFirstUnit()
               : nullptr;
}

unsigned long VHOrderSenderIndex(const VHPlayer* sender)
{
    // A negative player number becomes index 0 instead of wrapping to a huge unsigned value. The
    // sender itself is not tested for null, so callers do that first, directly or through
    // VHOrderFirstUnit.
    return sender->mPlayerNumber < 0 ? 0ul : static_cast<unsigned long>(sender->mPlayerNumber);
}

void VHAcknowledgeOrder(VHPlayer* sender, VHActiveGroup* group)
{
    if (VHComplexUnit* const member = VHDrawAcknowledgement(group))
        sender->PlayAcknowledgement(member);
}

VHActiveGroup* VHOrderPassGroup(VHPlayer* sender, long sortFlag, long domain)
{
    if (sender == nullptr)
        return nullptr;
    VHActiveGroup* const group = new VHActiveGroup(sender);
    // The group is filled before it is counted or listed, so a domain without selected units
    // leaves nothing behind in the sender's list.
    group->Fill(sender->mSelectedGroup, sortFlag, domain);
    if (group->GetNumUnits() == 0) {
        group->Dereference();
        return nullptr;
    }
    // After this the list owns the creation reference and the caller only borrows the pointer.
    // That is why the callers' early continues do not dereference the group.
    sender->mActiveGroups.push_back(group);
    return group;
}

VHComplexUnit* VHDrawAcknowledgement(VHActiveGroup* group)
{
    if (group == nullptr || group->GetNumUnits() == 0)
        return nullptr;
    // The bounds are the first and last member index, 0 and 4 for a group of five. Each call with
    // members uses up one number of the simulation's generator, so an extra or a dropped call
    // shifts the results of later draws.
    const long drawn = VHSimulation().GetRandom(0L, group->GetNumUnits() - 1);
    return drawn >= 0 && drawn < group->GetNumUnits() ? group->GetUnit(drawn) : nullptr;
}

VHUnit* VHOrderUnit(uint32_t id)
{
    // The world's unit may be of another type than VHUnit; the dynamic cast then answers null,
    // just as a missing world does.
    return gWorld != nullptr ? dynamic_cast<VHUnit*>(gWorld->GetUnit(id)) : nullptr;
}

VHComplexUnit* VHOrderActingUnit(uint32_t id)
{
    VHUnit* const unit = VHOrderUnit(id);
    VHComplexUnit* const acting = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    // GetComplexUnit may answer an object other than the unit that was named. Only a unit that is
    // its own complex unit passes, and an unknown id ends as null here too.
    return acting == unit ? acting : nullptr;
}

void VHMAttackUnit::ExportMessage(unsigned char** outBytes, unsigned long& outSize) const
{
    VHModMemberSlot<&VHMAttackUnit::ExportMessageBase>::Call(sAttackUnitExportSlot, this, outBytes,
                                                             outSize);
}

unsigned long VHMAttackUnit::ExportSize() const
{
    return VHModMemberSlot<&VHMAttackUnit::ExportSizeBase>::Call(sAttackUnitSizeSlot, this);
}

ESResult VHMAttackUnit::ImportMessage(const unsigned char* inBytes, unsigned long inLength)
{
    return VHModMemberSlot<&VHMAttackUnit::ImportMessageBase>::Call(sAttackUnitImportSlot, this,
                                                                    inBytes, inLength);
}

void VHMAttackUnit::Execute()
{
    VHPlayer* const sender = GetSender();
    VHComplexUnit* const first = VHOrderFirstUnit(sender);
    VHUnit* const target = VHOrderUnit(mTargetID);
    // These tests come before the first group is made, so an order without a selection, or on a
    // target with no hit points left, changes no group and draws no random number.
    if (first == nullptr || target == nullptr || target->mHitPoints <= 0)
        return;
    // This pass runs up to kVHDomainSpecial, while the other orders here stop at
    // kVHDomainSubmerged. An empty domain is skipped with continue, since a later one may still
    // hold selected units.
    for (long domain = kVHDomainAir; domain <= kVHDomainSpecial; ++domain) {
        VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortBySpeed, domain);
        if (group == nullptr)
            continue;
        group->mQueueOrders = mQueue != 0;
        group->SpreadAroundUnit(target, static_cast<long>(target->mTileX),
                                static_cast<long>(target->mTileY));
        VHComplexUnit* const acknowledging = VHDrawAcknowledgement(group);
        if (acknowledging == nullptr)
            continue;
        // The goal is given the first unit of the whole selection, which need not be a member of
        // this domain's group. The queue flag goes both to the group, before the units are spread,
        // and to SetGoal.
        group->SetGoal(new VHUGAttackUnit(first, target, true, false), mQueue != 0);
        group->mAction = kAttackUnitAction;
        group->Plan();
        VHSendGroupCommand(group, target, VHOrderSenderIndex(sender), kVHFeedbackAttack, 0);
        sender->PlayAcknowledgement(acknowledging);
    }
}

void VHMAttackGround::Execute()
{
    sAttackGroundSlot->Get<AttackGroundFunction>()(this);
}

void VHMAttackGround::ExecuteBody(VHMAttackGround* message)
{
    VHPlayer* const sender = message->GetSender();
    if (VHOrderFirstUnit(sender) == nullptr)
        return;
    VHMap* const map = WorldMap();
    // The aim point lies on the terrain mesh but never below height 0: a mesh height of -1.5 gives
    // 0, one of 2.0 stays 2.0. Without a map it is 0 as well.
    float z = map != nullptr ? map->mTerrainMesh.GetMeshZ(message->mX, message->mY) : 0.0f;
    if (z < 0.0f)
        z = 0.0f;
    for (long domain = kVHDomainAir; domain <= kVHDomainSubmerged; ++domain) {
        VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortSelection, domain);
        if (group == nullptr)
            continue;
        // The filter can empty a group that had units, so the draw comes after it. A null draw
        // then skips the goal, the feedback and the answer for this domain.
        group->KeepGroundAttackers();
        VHComplexUnit* const acknowledging = VHDrawAcknowledgement(group);
        if (acknowledging == nullptr)
            continue;
        group->SetGoal(new VHUGAttackGround(GE3DPoint(message->mX, message->mY, z), true), false);
        group->mAction = kAttackGroundAction;
        group->Plan();
        VHSendGroupCommand(group, nullptr, VHOrderSenderIndex(sender), kVHFeedbackAttack, 0);
        sender->PlayAcknowledgement(acknowledging);
    }
}

void VHMAttackPlayers::Execute()
{
    VHPlayer* const sender = GetSender();
    // The sign is tested before the cast, because a negative number would turn into a very large
    // unsigned one. The comparison is made in 64 bits, so neither side is cut down to fit.
    if (sender == nullptr || sender->mPlayerNumber < 0 ||
        static_cast<uint64_t>(sender->mPlayerNumber) != mPlayerIndex)
        return;
    VHAttackPlayers(static_cast<long>(mPlayerIndex), mDefend != 0);
}

void VHMPathTo::Execute()
{
    sPathToSlot->Get<PathToFunction>()(this);
}

// Settles the destination in three steps before any group is made: pull a point off the map onto
// the closest tile, move it off an impassable building, then take the ground height. All domains
// therefore head for the same point.
void VHMPathTo::ExecuteBody(VHMPathTo* message)
{
    VHPlayer* const sender = message->GetSender();
    VHComplexUnit* const first = VHOrderFirstUnit(sender);
    if (first == nullptr)
        return;
    VHMap* const map = WorldMap();
    // The cast drops the fraction to find the tile, so 12.7 looks up column 12. If that tile
    // exists, the message keeps its exact 12.7.
    long column = static_cast<long>(message->mX);
    long row = static_cast<long>(message->mY);
    RTSTile* tile = map != nullptr ? map->GetTile(column, row) : nullptr;
    if (tile == nullptr && map != nullptr) {
        const GE3DPoint centre(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f,
                               0.0f);
        // GetClosestTile overwrites column and row. The half added afterwards aims at the tile's
        // centre: column 40 becomes 40.5. If no tile is found, the ordered point stays as it was.
        tile = map->GetClosestTile(&centre, &column, &row);
        if (tile != nullptr) {
            message->mX = static_cast<float>(column) + 0.5f;
            message->mY = static_cast<float>(row) + 0.5f;
        }
    }
    // Onto a building the first unit cannot pass: the footprint tile nearest to the first unit.
    for (RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr; node != nullptr;
         node = node->mNext) {
        VHUnit* const standing = node->mUnit;
        // Units smaller than two tiles and units the first unit can pass do not divert the move.
        // Only the first unit is asked, and its answer holds for the whole selection.
        if (standing == nullptr || standing->mUnitClass == nullptr ||
            standing->mUnitClass->mTileSize < 2 || standing->IsPassableBy(first))
            continue;
        long x = 0;
        long y = 0;
        // A negative result means no footprint tile was found, and the search goes on with the
        // next unit on the tile. The first building that yields one ends it.
        if (first->GetNearestFootprintTile(standing, &x, &y) >= 0) {
            message->mX = static_cast<float>(x) + 0.5f;
            message->mY = static_cast<float>(y) + 0.5f;
            break;
        }
    }
    GE3DPoint destination(message->mX, message->mY, 0.0f);
    if (map != nullptr) {
        GE3DPoint ground;
        map->GetGroundPoint(destination, ground);
        // The height is read only now because the steps above may have changed x and y. Ground
        // below 0 is raised to 0, so -2.5 becomes 0.
        destination.z = ground.z < 0.0f ? 0.0f : ground.z;
    }
    for (long domain = kVHDomainAir; domain <= kVHDomainSubmerged; ++domain) {
        VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortSelection, domain);
        if (group == nullptr)
            continue;
        group->KeepMobileUnits();
        VHUGLocation* const goal =
            new VHUGLocation(&destination, true, message->mForcedMove != 0,
                             message->mShouldFace != 0, message->mFacingYaw, false, 0);
        goal->mUseGroupMovement = message->mUseGroupMovement != 0;
        // Paths are reset before the new goal is set and planned; doing it after Plan would touch
        // the paths of the new order.
        group->ResetUnitsPaths();
        group->SetGoal(goal, message->mQueue != 0);
        group->mAction = kVHActionPrepareToMove;
        group->Plan();
        VHAcknowledgeOrder(sender, group);
        VHSendGroupCommand(group, nullptr, VHOrderSenderIndex(sender), kVHFeedbackMove, 0);
    }
}

void VHMPatrol::Execute()
{
    sPatrolSlot->Get<PatrolFunction>()(this);
}

void VHMPatrol::ExecuteBody(VHMPatrol* message)
{
    VHPlayer* const sender = message->GetSender();
    VHComplexUnit* const first = VHOrderFirstUnit(sender);
    VHComplexUnit* target = VHOrderActingUnit(message->mTargetID);
    // With no unit named, the target becomes the member of the nearest town's patrol group closest
    // to the first unit. Without such a town or group the target stays as looked up, and a null
    // one ends the order below.
    if (first != nullptr && message->mTargetID == kVHMAllBits && first->mPlayer != nullptr) {
        const U2DPoint<long> tile(static_cast<long>(first->mTileX),
                                  static_cast<long>(first->mTileY));
        U2DPoint<long> closest;
        VHTown* const town = first->mPlayer->GetNearestTown(tile, closest);
        if (town != nullptr && town->mPatrolGroup != nullptr)
            target = town->mPatrolGroup->GetNearest(tile.mX, tile.mY);
    }
    if (first == nullptr || target == nullptr)
        return;
    // A selected marker extends its own route with the target's tile, and no unit is sent
    // anywhere. The return applies even when the marker has no route.
    if (IsPatrolMarker(first)) {
        if (first->mPatrolGroup != nullptr)
            first->mPatrolGroup->AddPoint(
                GE2DPoint(static_cast<float>(target->mTileX), static_cast<float>(target->mTileY)),
                VHOrderSenderIndex(sender));
        return;
    }
    for (long domain = kVHDomainAir; domain <= kVHDomainSubmerged; ++domain) {
        VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortSelection, domain);
        if (group == nullptr)
            continue;
        group->KeepMobileUnits();
        group->SetGoal(new VHUGPatrol(target->mPatrolGroup, target, true), false);
        group->mAction = kVHActionPatrol;
        group->Plan();
        VHSendGroupCommand(group, nullptr, VHOrderSenderIndex(sender), kVHFeedbackWork, 0);
        VHAcknowledgeOrder(sender, group);
    }
}

void VHMAddPatrolPoint::Execute()
{
    sAddPatrolPointSlot->Get<AddPatrolPointFunction>()(this);
}

// Handles four cases in order: no selection starts a free route, a selected marker inserts a point
// into its route, a unit already patrolling extends its route, and other selections start new
// patrols. Only the first selected unit decides which case applies.
void VHMAddPatrolPoint::ExecuteBody(VHMAddPatrolPoint* message)
{
    VHPlayer* const sender = message->GetSender();
    if (sender == nullptr)
        return;
    const GE2DPoint point(message->mX, message->mY);
    VHComplexUnit* const first = VHOrderFirstUnit(sender);
    if (first == nullptr) {
        VHPPatrolGroup* const route = new VHPPatrolGroup();
        route->AddPoint(point, VHOrderSenderIndex(sender));
        sender->AddPatrolGroup(route);
        // AddPatrolGroup has to come first: this gives up the creation reference, and the route
        // must by then be held by the sender.
        route->Dereference();
        return;
    }
    if (IsPatrolMarker(first)) {
        if (first->mPatrolGroup != nullptr)
            first->mPatrolGroup->InsertPatrolPointAt(point, VHOrderSenderIndex(sender), first);
        return;
    }
    // The active goal may be of another kind, for which VHAsPatrolGoal answers null and the order
    // falls through to new patrols.
    if (VHUGPatrol* const patrol = VHAsPatrolGoal(first->mActiveGoal)) {
        if (patrol->mRoute != nullptr)
            patrol->mRoute->AddPoint(point, VHOrderSenderIndex(sender));
        return;
    }
    for (long domain = kVHDomainAir; domain <= kVHDomainSubmerged; ++domain) {
        VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortSelection, domain);
        if (group == nullptr)
            continue;
        group->KeepMobileUnits();
        group->KeepNonCitizens();
        VHUGPatrol* const goal = new VHUGPatrol(true);
        // Each domain's goal has a route of its own, so a selection of two domains yields two
        // routes with the same point. The goal goes on using its route, so no reference is given
        // up here.
        if (goal->mRoute != nullptr) {
            goal->mRoute->AddPoint(point, VHOrderSenderIndex(sender));
            sender->AddPatrolGroup(goal->mRoute);
        }
        group->SetGoal(goal, false);
        group->mAction = kVHActionPatrol;
        group->Plan();
        VHAcknowledgeOrder(sender, group);
    }
}

void VHMExplore::Execute()
{
    sExploreSlot->Get<ExploreFunction>()(this);
}

void VHMExplore::ExecuteBody(VHMExplore* message)
{
    VHPlayer* const sender = message->GetSender();
    if (sender == nullptr)
        return;
    // No first unit is needed here: a selection without units gives an empty group in each domain,
    // and the loop ends without effect.
    for (long domain = kVHDomainAir; domain <= kVHDomainSubmerged; ++domain) {
        VHActiveGroup* const group = VHOrderPassGroup(sender, kVHFillSortBySpeed, domain);
        if (group == nullptr)
            continue;
        group->KeepMobileUnits();
        group->SetGoal(new VHUGExplore(false), false);
        group->mAction = kVHActionExplore;
        group->Plan();
        VHAcknowledgeOrder(sender, group);
    }
}
