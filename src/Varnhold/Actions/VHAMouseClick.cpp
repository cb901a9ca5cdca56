/*
 * Execute reaches ExecuteBody through the mod slot, and the body splits three ways: a dragged
 * facing, a selection of buildings only, and everything else. In the last case ChooseOrder walks
 * an ordered list of rules in which the first match wins, so moving a rule changes what a click
 * means. Picked units arrive holding a reference, which ResolveTarget keeps, swaps or releases and
 * ExecuteBody gives back after the marker is shown. The chosen message waits in mMessage until
 * Virtual4 sends it; rally points skip that slot and go out at once.
 */
#include "VHAMouseClick.h"

#include "VHALocalInput.h"
#include <cmath>
#include <vector>

#include "NESynchronousCommunications.h"
#include "VHAnimal.h"
#include "VHComplexUnit.h"
#include "VHDoppelganger.h"
#include "VHGroup.h"
#include "VHHerd.h"
#include "VHMAirportOrders.h"
#include "VHMEconomyOrders.h"
#include "VHMMovementOrders.h"
#include "VHMSelectionMessages.h"
#include "VHMTransportOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMap.h"
#include "VHMapView.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHTile.h"
#include "VHUCTransport.h"
#include "VHUUGathering.h"
#include "VHUUTargetSearch.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

// Must match the parameters of ExecuteBody, because Execute calls whatever the slot holds through
// this type.
typedef void (*ExecuteFunction)(VHAMouseClick*, float, float, bool, unsigned long, bool, float,
                                bool);
VHModOverridable* const sExecute = gVHModOverridables.Add(
    "VHAMouseClick::Execute", kVHOverridableSimulation, &VHAMouseClick::ExecuteBody);

// Bits of the modifiers word, so 3 means both keys are held.
constexpr unsigned long kShift = 1;
constexpr unsigned long kCtrl = 2;
constexpr long kNaturePlayer = 0;
// The statistics series of the orders a player gave.
constexpr long kOrdersGivenSeries = 21;
// The unit set of the classes that heal.
constexpr long kHealerUnitSet = 129;
constexpr int64_t kBuildingCategory = 2;
constexpr int64_t kTreeResource = 3;

// Unit types the rules name.
constexpr int64_t kMineShelterTypes[] = {35, 41, 43};
constexpr int64_t kDockType = 36;
constexpr int64_t kFarmType = 42;
constexpr int64_t kMineDropType = 65;
constexpr int64_t kAirportType = 66;
constexpr int64_t kFoodDropType = 52;
constexpr int64_t kDropFarmType = 698;
constexpr int64_t kDropSiteType = 194;
constexpr int64_t kPathMarkerType = 223;
constexpr int64_t kBirdFamily = 18;

VHSelectedGroup* DisplayedSelection(VHPlayer* player)
{
    return player != nullptr ? player->mSyncedSelection : nullptr;
}

VHUnitClass* ClassOf(const VHUnit* unit)
{
    return unit != nullptr ? unit->GetUnitClass() : nullptr;
}

// Gives -1 for a null unit or one without a class, which matches none of the type constants above.
int64_t TypeOf(const VHUnit* unit)
{
    const VHUnitClass* const unitClass = ClassOf(unit);
    return unitClass != nullptr ? unitClass->mUnitType : -1;
}

uint64_t FlagsOf(const VHUnit* unit)
{
    const VHUnitClass* const unitClass = ClassOf(unit);
    return unitClass != nullptr ? unitClass->mGroupFlags : 0;
}

bool IsCitizenCategory(int64_t category)
{
    return category == 6 || category == 22;
}

// True for an empty group; ExecuteBody has already turned empty selections away before it asks.
bool EveryMember(VHGroup* group, bool (*test)(const VHComplexUnit*))
{
    for (long i = 0; i < group->GetNumUnits(); ++i) {
        if (!test(group->GetUnit(i)))
            return false;
    }
    return true;
}

VHComplexUnit* FirstWithFlag(VHGroup* group, uint64_t flag)
{
    // The group's flags are the union of its members': without the flag no member has it.
    if ((group->mKindFlags & flag) == 0)
        return nullptr;
    // Walks in group order, so the earliest member with the flag stands for the whole group.
    for (long i = 0; i < group->GetNumUnits(); ++i) {
        VHComplexUnit* const unit = group->GetUnit(i);
        if ((FlagsOf(unit) & flag) != 0)
            return unit;
    }
    return nullptr;
}

bool IsDamaged(const VHUnit* unit)
{
    return unit->GetHitPoints() < unit->GetMaxHitPoints();
}

bool IsLandBuilding(VHUnit* unit)
{
    VHUnitClass* const unitClass = ClassOf(unit);
    return unitClass != nullptr && unitClass->IsLandBuilding();
}

bool IsAirBaseBuilding(VHUnit* unit)
{
    VHUnitClass* const unitClass = ClassOf(unit);
    return unitClass != nullptr && unitClass->mAirTrafficType != 0 && unitClass->IsBuilding();
}

// An acting unit's current position, else its tile centre.
void TargetPosition(VHUnit* target, float& x, float& y)
{
    if (target->GetComplexUnit() != nullptr) {
        GE3DPoint position;
        target->GetPosition(position);
        x = position.x;
        y = position.y;
        return;
    }
    x = static_cast<float>(target->mTileX) + 0.5f;
    y = static_cast<float>(target->mTileY) + 0.5f;
}

bool InValidArea(const VHMap* map, float x, float y)
{
    if (map == nullptr)
        return false;
    // Floor, not a plain cast: y = -0.3 would truncate to row 0 and pass, while floor gives -1 and
    // is rejected.
    const long row = static_cast<long>(std::floor(y));
    const long column = static_cast<long>(std::floor(x));
    if (row < 0 || static_cast<unsigned long>(row) >= map->mGridSize)
        return false;
    // Each row has its own first and last column, both inclusive, so the column can only be judged
    // once the row is known to be in range.
    return column >= map->GetRowFirst(row) && column <= map->GetRowLast(row);
}

// What the local player may target of the picked unit: the unit itself, a remembered unit in its
// place, or nothing. The picked reference moves to the result or is released.
VHUnit* ResolveTarget(VHUnit* picked, VHPlayer* local)
{
    if (picked == nullptr)
        return nullptr;
    // A picked unit without a player gets owner -1 and so cannot pass for the nature player, whose
    // number is 0.
    const long owner =
        picked->mPlayer != nullptr ? static_cast<long>(picked->mPlayer->mPlayerNumber) : -1;
    // Nature's acting units that the herd code reports as on the map skip the visibility tests
    // below.
    if (owner == kNaturePlayer && picked->GetComplexUnit() != nullptr &&
        VHHerd::IsAnimalOnMap(picked))
        return picked;
    if (VHIsSeenBy(picked, local, true))
        return picked;
    VHTile* const tile = picked->mTile;
    // The unit itself is not seen but its footprint is, so the local player's memories on that
    // tile decide. A memory of the picked unit returns it at once; otherwise the last memory
    // belonging to this player replaces it.
    if (VHIsFootprintVisibleTo(picked, local) && tile != nullptr && !tile->mDoppelgangers.empty()) {
        VHUnit* remembered = nullptr;
        for (VHDoppelganger* const memory : tile->mDoppelgangers) {
            if (memory == nullptr || memory->mPlayer != local)
                continue;
            if (memory->mUnit == picked)
                return picked;
            remembered = memory->mUnit;
        }
        // The caller releases whatever it gets back, so the replacement needs its own reference
        // before the picked unit's is dropped.
        if (remembered != nullptr)
            remembered->Reference();
        picked->Release();
        return remembered;
    }
    picked->Release();
    return nullptr;
}

// Fills the fields that every order of a click carries.
VHMPathTo* MoveTo(float x, float y, unsigned long modifiers, bool useFacing, float facing,
                  bool groupMovement)
{
    // Shift queues the move and Ctrl clears mForcedMove: modifiers 0 gives queue 0 and forced 1,
    // modifiers 3 gives queue 1 and forced 0.
    VHMPathTo* const message = VHLocalInput(new VHMPathTo(x, y, (modifiers & kShift) != 0 ? 1 : 0));
    message->mFacingYaw = facing;
    message->mForcedMove = (modifiers & kCtrl) == 0 ? 1 : 0;
    message->mShouldFace = useFacing ? 1 : 0;
    message->mUseGroupMovement = groupMovement ? 1 : 0;
    return message;
}

uint32_t IdOf(const VHUnit* unit)
{
    return static_cast<uint32_t>(unit->mUnitID);
}

// The rules of the normal path for a resolved target.
VHMessage* ChooseOrder(VHGroup* group, VHPlayer* local, VHUnit* target, float x, float y,
                       bool valid, unsigned long modifiers, bool useFacing, float facing)
{
    const uint8_t queue = (modifiers & kShift) != 0 ? 1 : 0;
    // Without a valid ground point the move becomes null, which the caller takes as no order at
    // all.
    const auto moveToPoint = [&]() -> VHMessage* {
        return valid ? MoveTo(x, y, modifiers, useFacing, facing, false) : nullptr;
    };
    if (target == nullptr)
        return moveToPoint();
    VHComplexUnit* const acting = target->GetComplexUnit();
    // A disabled unit counts as bare ground, so the group walks to the clicked point instead of
    // acting on it.
    if (acting != nullptr && acting->mDisabled)
        return moveToPoint();
    VHUnitClass* const targetClass = ClassOf(target);
    // Unlike the cases above, a class that cannot be targeted ends the choice with no order, not
    // with a move.
    if (targetClass == nullptr || !VHUUGetIsUnitClassTargetable(targetClass))
        return nullptr;

    const bool hasCitizens = (group->mKindFlags & kVHCommandCitizen) != 0;
    const bool ownTarget = target->mPlayer == local;
    const uint32_t targetID = IdOf(target);

    // Gathering, repairs and farms.
    VHComplexUnit* gatherer = FirstWithFlag(group, kVHCommandCitizen);
    // Naval citizens are tried only when no land citizen is present. They can gather, but the
    // repair rules ask for hasCitizens, which covers the land flag alone.
    if (gatherer == nullptr)
        gatherer = FirstWithFlag(group, kVHCommandNavalCitizen);
    // One member answers for the group: if this one can gather from the target, the order goes out
    // for everyone. The test stands before the enemy rules so that a gatherable target is
    // gathered, not attacked.
    if (gatherer != nullptr &&
        gatherer->CanGather(target, static_cast<long>(target->mTileX),
                            static_cast<long>(target->mTileY), false, false)) {
        if (!ownTarget)
            return VHLocalInput(new VHMGatherResource(targetID, queue));
        // An own target that can be gathered from is either a land building or gets no order.
        // Damage comes first, so citizens repair a damaged farm before they work it.
        const bool landBuilding = IsLandBuilding(target);
        if (hasCitizens && landBuilding && IsDamaged(target))
            return VHLocalInput(new VHMRepairUnit(targetID, queue));
        if (!landBuilding)
            return nullptr;
        // Two or more units on an own farm are sent to its drop site when exactly one exists. With
        // none or several, or with a single unit selected, the plain gather order on the farm
        // itself follows.
        if (group->GetNumUnits() >= 2 && TypeOf(target) == kFarmType && acting != nullptr) {
            std::vector<VHUnit*> sites;
            VHGetFarmDropSites(acting, sites);
            if (sites.size() == 1 && sites.front() != nullptr)
                return VHLocalInput(new VHMSmartFarmers(IdOf(sites.front()), queue));
        }
        return VHLocalInput(new VHMGatherResource(targetID, queue));
    }

    // Enemies.
    if (local != nullptr && target->mPlayer != nullptr && local->IsEnemyOf(target->mPlayer)) {
        const long owner = static_cast<long>(target->mPlayer->mPlayerNumber);
        // Nature's resources reach this point when the gatherer test failed or the group has no
        // citizens. At least 1 unit of the resource must be left; an exhausted one falls through
        // to the hit-point test.
        if (target->mResourceType != 0 && owner == kNaturePlayer && target->mResourceAmount >= 1) {
            // Animals get a gather order from a group without citizens too.
            if (hasCitizens || VHAnimal::Find(static_cast<long>(targetClass->mUnitType)) != nullptr)
                return VHLocalInput(new VHMGatherResource(targetID, queue));
            VHComplexUnit* const first = group->GetFirstUnit();
            if (first == nullptr)
                return nullptr;
            VHUnitClass* const firstClass = ClassOf(first);
            // Air bases that are not land buildings may set a rally point on the resource, except
            // on targets of family 18. A first unit of type 66 may do so whatever the family.
            const bool airBase = firstClass != nullptr && firstClass->mAirTrafficType != 0 &&
                                 firstClass->IsBuilding() && !firstClass->IsLandBuilding() &&
                                 targetClass->mFamily != kBirdFamily;
            if (TypeOf(first) == kAirportType || airBase)
                return VHLocalInput(new VHMSetRallyGoal(x, y, static_cast<int32_t>(targetID),
                                                        static_cast<int32_t>(IdOf(first)), queue));
            return moveToPoint();
        }
        // Only a target with at least 1 hit point can be attacked; a click on a dead one moves the
        // group to the point.
        if (target->GetHitPoints() >= 1)
            return VHLocalInput(new VHMAttackUnit(targetID, queue));
        return moveToPoint();
    }

    // Own, allied or at peace.
    VHComplexUnit* const first = group->GetFirstUnit();
    // Only the first unit is checked for healing, and the target must be an acting unit with hit
    // points left. The order carries no queue flag, so Shift has no effect on it.
    if (first != nullptr &&
        VHUnitSetContains(kHealerUnitSet, static_cast<unsigned long>(TypeOf(first))) &&
        target->GetHitPoints() >= 1 && acting != nullptr && VHCanHeal(first, acting))
        return VHLocalInput(new VHMHealUnit(targetID));
    // Someone else's unit that is no enemy is walked to. The goal is the unit's own position, so
    // this works even when the pointer missed the ground.
    if (!ownTarget) {
        float tx = 0.0f;
        float ty = 0.0f;
        TargetPosition(target, tx, ty);
        return MoveTo(tx, ty, modifiers, useFacing, facing, false);
    }
    const bool landBuilding = IsLandBuilding(target);
    if (hasCitizens && landBuilding && IsDamaged(target))
        return VHLocalInput(new VHMRepairUnit(targetID, queue));
    const int64_t type = targetClass->mUnitType;
    // Three types qualify outright; any other needs to be a land building, not a farm, with a
    // resource type from 1 to 6. This follows the repair rule, so citizens mend a damaged drop
    // site before anything is delivered there.
    const bool dropSite = type == kDropSiteType || type == kMineDropType || type == kDockType ||
                          (landBuilding && type != kFarmType && targetClass->mResourceType >= 1 &&
                           targetClass->mResourceType <= 6);
    if (dropSite) {
        // Types 52 and 698 are not among the three named above, so they arrive here only through
        // the resource range.
        if (type == kFoodDropType || type == kDropFarmType)
            return VHLocalInput(new VHMSmartFarmers(targetID, queue));
        return VHLocalInput(new VHMDropoffResource(targetID));
    }
    for (const uint64_t flag : {kVHCommandHelicopterTransport, kVHCommandLandTransport,
                                kVHCommandNavalTransport, kVHCommandFortress}) {
        // The first flag present settles the matter. A null from CreateLoadTransportMessage means
        // no order, and neither the later flags nor the move rules are tried.
        if ((group->mKindFlags & flag) != 0)
            return VHAMouseClick::CreateLoadTransportMessage(group, flag, target);
    }
    // Reached only when the selection holds none of the four transport kinds, so the selected
    // units board the clicked transport. It must be complete; an unfinished one falls through to
    // the rules below.
    if (dynamic_cast<VHUCTransport*>(targetClass) != nullptr && acting != nullptr &&
        acting->mIsComplete)
        return VHLocalInput(new VHMLoadTransport(targetID, 0xFFFFFFFFu, 0));
    if (type == kPathMarkerType)
        return moveToPoint();
    if (IsAirBaseBuilding(target))
        return VHLocalInput(new VHMReturnToBase(targetID, queue));
    // A click on a member of the selection uses the clicked point, since walking to that unit's
    // own position would leave it where it stands.
    if (valid && acting != nullptr && group->Contains(acting))
        return moveToPoint();
    float tx = 0.0f;
    float ty = 0.0f;
    TargetPosition(target, tx, ty);
    // A position outside the map's valid area is replaced by the tile centre, for example tile 12,
    // 7 gives 12.5, 7.5.
    if (!InValidArea(gWorld->GetMap(), tx, ty)) {
        tx = static_cast<float>(target->mTileX) + 0.5f;
        ty = static_cast<float>(target->mTileY) + 0.5f;
    }
    return MoveTo(tx, ty, modifiers, useFacing, facing, false);
}

bool IsBuildingMember(const VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = ClassOf(unit);
    return unitClass != nullptr && unitClass->mCategory == kBuildingCategory;
}

bool IsShelterMember(const VHComplexUnit* unit)
{
    // A null unit has type -1, so it matches no shelter and makes the whole test fail for the
    // group.
    const int64_t type = TypeOf(unit);
    for (const int64_t shelter : kMineShelterTypes) {
        if (type == shelter)
            return true;
    }
    return false;
}

bool CrossesForest(const VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = ClassOf(unit);
    return unitClass != nullptr && unitClass->mCanCrossForest;
}

// The click marker at the ground point for the target (if any), seen by the local player only.
void ShowMarker(VHUnit* target, float x, float y, VHPlayer* local)
{
    bool onTarget = false;
    if (target != nullptr) {
        const VHUnitClass* const targetClass = ClassOf(target);
        const bool citizen = targetClass != nullptr && IsCitizenCategory(targetClass->mCategory);
        // A target with no hit points still counts while it holds a resource, unless its category
        // is 6 or 22: a felled animal with 40 left gets the target marker, a dead citizen the
        // ground marker.
        onTarget = target->GetHitPoints() > 0 || (target->mResourceAmount != 0 && !citizen);
    }
    float z = 0.0f;
    VHMap* const map = gWorld->GetMap();
    // The height is read only inside the valid area; elsewhere z stays 0, and negative heights are
    // raised to 0 as well, so the marker never lies below that level.
    if (InValidArea(map, x, y))
        z = map->mTerrainMesh.GetMeshZ(x, y);
    if (z < 0.0f)
        z = 0.0f;
    const unsigned long owner =
        local != nullptr ? static_cast<unsigned long>(local->mPlayerNumber) : 0;
    VHMapViewServices().CreateClickMarker(onTarget ? kVHMarkerOnTarget : kVHMarkerOnGround,
                                          GE3DPoint(x, y, z), target, owner);
}

} // namespace

VHAMouseClick::~VHAMouseClick()
{
    // An order that was never sent still holds its reference, which is dropped here.
    if (mMessage != nullptr)
        mMessage->Dereference();
}

void VHAMouseClick::Virtual4()
{
    if (mMessage == nullptr)
        return;
    // The slot is emptied before the send, so a second pass finds nothing to send and the
    // destructor does not dereference a message that has been passed on.
    NEMessage* const message = mMessage;
    mMessage = nullptr;
    if (VHPlayer* const local = VHLocalPlayer())
        local->mStatistics.Reset(kOrdersGivenSeries, 1);
    VHSendLocalInput(message);
}

void VHAMouseClick::Execute(float x, float y, bool valid, unsigned long modifiers, bool useFacing,
                            float facing, bool dragged)
{
    sExecute->Get<ExecuteFunction>()(this, x, y, valid, modifiers, useFacing, facing, dragged);
}

void VHAMouseClick::ExecuteBody(VHAMouseClick* click, float x, float y, bool valid,
                                unsigned long modifiers, bool useFacing, float facing, bool dragged)
{
    VHPlayer* const local = VHLocalPlayer();
    VHSelectedGroup* const group = DisplayedSelection(local);
    if (group == nullptr || group->GetNumUnits() == 0)
        return;
    const uint8_t queue = (modifiers & kShift) != 0 ? 1 : 0;
    VHMapView& view = VHMapViewServices();
    // Read once, so that the unit pick and the tile lookup below work from the same point.
    const GE2DPoint pointer = view.GetPointer();
    VHUnit* target = nullptr;
    VHMessage* order = nullptr;

    if (dragged) {
        // A dragged facing ignores whatever lies under the pointer. It is the only order here that
        // asks for group movement, and target stays null, so the marker goes to the ground.
        if (valid)
            order = MoveTo(x, y, modifiers, useFacing, facing, true);
    } else if (EveryMember(group, IsBuildingMember) && group->mKindFlags == kVHCommandBuilding) {
        // Buildings set their rally point, whatever lies under the pointer.
        const bool preferResources = EveryMember(group, IsShelterMember);
        // Resources are preferred only when every selected building is of type 35, 41 or 43.
        target = ResolveTarget(view.PickUnit(pointer, preferResources), local);
        VHTile* tile = nullptr;
        long tileX = 0;
        long tileY = 0;
        // One building of type 36 in the selection is enough to let water tiles be picked. The
        // count is asked first because at() throws for a key that has no entry.
        const bool water = group->mUnitTypeCounts.count(kDockType) != 0 &&
                           group->mUnitTypeCounts.at(kDockType) > 0;
        VHPointUnitOrTileXY(pointer, tile, tileX, tileY, water);
        VHComplexUnit* const building = group->GetFirstUnit();
        const VHUnitClass* const buildingClass = ClassOf(building);
        if (tile != nullptr && buildingClass != nullptr && buildingClass->mCanSetRallyPoint &&
            gCommunications != nullptr) {
            // Only the first building is named in the message, and -1 stands for no target unit.
            // It is sent directly and order stays null, so any message waiting in the click is
            // left alone.
            VHMSetRallyGoal* const rally = VHLocalInput(new VHMSetRallyGoal(
                x, y, target != nullptr ? static_cast<int32_t>(IdOf(target)) : -1,
                static_cast<int32_t>(IdOf(building)), queue));
            VHSendLocalInput(rally);
        }
    } else {
        const bool hasCitizens = (group->mKindFlags & kVHCommandCitizen) != 0;
        target = ResolveTarget(view.PickUnit(pointer, hasCitizens), local);
        // Citizens get a second chance at a tree: when the pick found nothing usable, the visible
        // tile under the pointer is searched for the first unit with resource type 3.
        if (target == nullptr && valid && hasCitizens) {
            VHTile* tile = nullptr;
            long tileX = 0;
            long tileY = 0;
            VHPointUnitOrTileXY(pointer, tile, tileX, tileY, false);
            if (tile != nullptr && tile->IsVisibleTo(local)) {
                for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
                    const VHUnitClass* const nodeClass = ClassOf(node->mUnit);
                    if (nodeClass != nullptr && nodeClass->mResourceType == kTreeResource) {
                        target = node->mUnit;
                        // This unit did not come from a pick, so it takes a reference here to
                        // balance the release at the end.
                        target->Reference();
                        break;
                    }
                }
            }
        }
        // A group without citizens whose members can all cross forest treats a tree as ground.
        // With the target cleared, ChooseOrder yields a move to the point and the marker follows
        // suit.
        if (target != nullptr && ClassOf(target) != nullptr &&
            ClassOf(target)->mResourceType == kTreeResource && !hasCitizens &&
            EveryMember(group, CrossesForest)) {
            target->Release();
            target = nullptr;
        }
        order = ChooseOrder(group, local, target, x, y, valid, modifiers, useFacing, facing);
    }

    // Must come before the release, since the marker still uses the target. It is shown even when
    // the rules gave no order.
    ShowMarker(target, x, y, local);
    if (target != nullptr)
        target->Release();
    if (order != nullptr)
        click->Send(order);
}

void VHAMouseClick::SelectAtMouse(unsigned long modifiers)
{
    VHMapView& view = VHMapViewServices();
    VHUnit* const unit = view.PickUnit(view.GetPointer(), false);
    if (unit == nullptr) {
        // Empty ground clears the selection only when no modifier is held, so a missed Shift or
        // Ctrl click keeps it.
        if (modifiers == 0)
            Send(VHLocalInput(new VHMUnselectAllUnits()));
        return;
    }
    // The id is copied first because the unit may not be touched after its release.
    const uint32_t id = IdOf(unit);
    unit->Release();
    VHMessage* message = nullptr;
    // Shift is tested before Ctrl, so holding both adds the unit just as Shift alone does.
    if ((modifiers & kShift) != 0)
        message = new VHMAlwaysAddUnitToSelectedGroup(id);
    else if ((modifiers & kCtrl) != 0)
        message = new VHMAddUnitToSelectedGroup(id);
    else
        message = new VHMSelectUnit(id);
    Send(VHLocalInput(message));
}

VHMessage* VHAMouseClick::CreateLoadTransportMessage(VHGroup* group, uint64_t transportFlag,
                                                     VHUnit* clicked)
{
    // Each command flag maps to the unit category to look for in the group; an unlisted flag
    // searches for category 35.
    long category = 35;
    switch (transportFlag) {
    case kVHCommandHelicopterTransport: category = 17; break;
    case kVHCommandLandTransport: category = 16; break;
    case kVHCommandNavalTransport: category = 18; break;
    case kVHCommandFortress: category = 29; break;
    case 0x10000: category = 33; break;
    default: break;
    }
    if (group == nullptr)
        return nullptr;
    VHComplexUnit* const transport = group->FindUnitOfCategory(category);
    if (transport == nullptr)
        return nullptr;
    // The count includes the transport itself, so at least 2 are needed for there to be a
    // passenger.
    const long selected = group->GetNumUnits();
    if (clicked == static_cast<VHUnit*>(transport) && transport->mIsComplete) {
        // 0xFFFFFFFF fills the place where the last case puts one passenger's id: here the
        // selection boards as a whole.
        if (selected >= 2)
            return VHLocalInput(new VHMLoadTransport(IdOf(transport), 0xFFFFFFFFu, 0));
        return nullptr;
    }
    VHComplexUnit* const clickedActing = clicked != nullptr ? clicked->GetComplexUnit() : nullptr;
    // Clicking another complete transport of the same class makes the selection board that one,
    // not the transport found in the group.
    if (clicked != nullptr && ClassOf(clicked) == ClassOf(transport) && selected >= 2 &&
        clickedActing != nullptr && clickedActing->mIsComplete)
        return VHLocalInput(new VHMLoadTransport(IdOf(clicked), 0xFFFFFFFFu, 0));
    // Any other clicked unit is taken aboard alone by the selected transport, once that is
    // complete.
    if (transport->mIsComplete && clicked != nullptr)
        return VHLocalInput(new VHMLoadTransport(IdOf(transport), IdOf(clicked), 0));
    return nullptr;
}

NEMessage* VHAMouseClick::TakeMessage()
{
    NEMessage* const message = mMessage;
    mMessage = nullptr;
    return message;
}

void VHAMouseClick::Send(NEMessage* message)
{
    // Two clicks before the next action pass therefore leave one order, the later one.
    if (mMessage != nullptr)
        mMessage->Dereference();
    mMessage = message;
    // Without a user interface the message just stays in the slot until it is replaced, taken or
    // dropped by the destructor.
    if (gUserInterface != nullptr)
        gUserInterface->PostAction(this);
}
