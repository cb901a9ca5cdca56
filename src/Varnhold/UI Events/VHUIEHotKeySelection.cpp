/*
 * Turns key presses into selection messages: VHCreateSelectionHotKeyEvent makes an event object
 * from a class name and a value, and that object's ProcessEvent does the work when it is run. The
 * events read the local player's units and synced selection without changing them directly; the
 * chosen unit id or group number goes into a message that Send hands to the local input. Unit
 * cycling and the aircraft test pass through overridable slots set up during static
 * initialisation, so callers should use the public entry and not the body, or an override is
 * bypassed. With no local player the unit events do nothing and still return keseOK.
 */
#include "VHUIEHotKeySelection.h"

#include <cstring>

#include "VHALocalInput.h"
#include "VHCameraControl.h"
#include "VHInterfaceHelpers.h"
#include "VHComplexUnit.h"
#include "VHMGroupMessages.h"
#include "VHMSelectionMessages.h"
#include "VHMap.h"
#include "VHMapView.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHRenderObject.h"
#include "VHSelectedGroup.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// The hot key's selection of units is overridable: the event forwards through its slot.
VHModOverridable* const sUnitSelectionSlot =
    VHModMemberSlot<&VHUIEHKUnitSelection::ProcessEventBase>::Add(
        "VHUIEHKUnitSelection::ProcessEvent", kVHOverridableSimulation);

using IsSelectableAircraftFunction = bool (*)(VHUnit*, long);
// The slot is read back in IsSelectableAircraft through IsSelectableAircraftFunction, so that
// alias and the signature of the body must change together.
VHModOverridable* const sSelectableAircraftSlot = gVHModOverridables.Add(
    "IsSelectableAircraft", kVHOverridablePresentation, &VHIsSelectableAircraftBody);

// A bit of the modifier mask. It is tested with &, so other modifiers held at the same time make
// no difference.
constexpr unsigned long kShift = 1;
// The sound object played when no aircraft of the kind is there.
constexpr unsigned long kNoAircraftSound = 962;
constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kNavalCitizenCategory = 22;
// The "Idle" and "WaitForOpenPosition" unit actions.
constexpr int64_t kIdleAction = 5000;
constexpr int64_t kWaitAction = 4026;
// The key that cycles through the mines.
constexpr long kMineKeyType = 35;
constexpr long kIdleCitizenKeyType = 32;
// The mine key matches either of these types. A key with the value 41 would instead go through the
// plain type comparison and match type 41 alone.
constexpr int64_t kMineTypes[] = {41, 35};

bool IsCitizen(int64_t category)
{
    return category == kLandCitizenCategory || category == kNavalCitizenCategory;
}

// Every message of these events leaves through here. Callers pass a newly allocated message and do
// not touch it afterwards.
void Send(VHMessage* message)
{
    VHSendLocalInput(VHLocalInput(message));
}

} // namespace

// The order of the candidates does not matter, since only ids are compared. With ids 3, 5 and 9, a
// selected 5 leads to 9, a selected 9 leads back to 3, and with all three selected the answer is
// 3. When the result is false, id is left as it was.
bool VHChooseNextUnit(const std::vector<VHSelectionCandidate>& candidates, uint32_t& id)
{
    // A separate flag marks whether a selected candidate was found, so that id 0 needs no special
    // meaning.
    bool anySelected = false;
    uint32_t highestSelected = 0;
    for (const VHSelectionCandidate& c : candidates)
        if (c.mSelected && (!anySelected || c.mID > highestSelected)) {
            anySelected = true;
            highestSelected = c.mID;
        }
    // The smallest id of the candidates that pass the test.
    const auto smallest = [&candidates](auto test, uint32_t& found) {
        // Until the first match, found is not read, so the caller's starting value cannot
        // influence the result.
        bool any = false;
        for (const VHSelectionCandidate& c : candidates)
            if (test(c) && (!any || c.mID < found)) {
                any = true;
                found = c.mID;
            }
        return any;
    };
    // When no unselected id lies above the highest selected one, the search wraps: the next test
    // drops the lower bound.
    if (anySelected &&
        smallest(
            [&](const VHSelectionCandidate& c) { return !c.mSelected && c.mID > highestSelected; },
            id))
        return true;
    if (smallest([](const VHSelectionCandidate& c) { return !c.mSelected; }, id))
        return true;
    // Reached when every candidate is selected or there is none. A lone unit that is already
    // selected is therefore chosen again, which brings the camera back to it.
    return smallest([](const VHSelectionCandidate& c) { return c.mSelected; }, id);
}

ESResult VHUIEHKUnitSelection::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return VHModMemberSlot<&VHUIEHKUnitSelection::ProcessEventBase>::Call(sUnitSelectionSlot, this,
                                                                          form, entity);
}

// Gathers the matching units in one pass over the player's list, lets VHChooseNextUnit pick one
// and sends the message. The selection itself is the only memory of the cycle: the next press
// continues from whatever is selected by then.
ESResult VHUIEHKUnitSelection::ProcessEventBase(UIForm*, UIEntity*)
{
    VHPlayer* const local = VHLocalPlayer();
    if (local == nullptr)
        return keseOK;
    VHSelectedGroup* const selection = local->mSyncedSelection;
    std::vector<VHSelectionCandidate> candidates;
    for (RTSUnit* entry = local->GetFirstUnit(); entry != nullptr; entry = entry->mNextInPlayer) {
        VHUnit* const unit = static_cast<VHUnit*>(entry);
        VHComplexUnit* const acting = unit->GetComplexUnit();
        const VHUnitClass* const unitClass = unit->GetUnitClass();
        // The action and the selection test below need the complex unit, and the type tests need
        // the class. Units below 1 hit point can still be in the list and are passed over.
        if (acting == nullptr || unitClass == nullptr || unit->GetHitPoints() < 1)
            continue;
        const int64_t action = acting->GetActionID();
        const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
        // A unit without an upgrade record counts as having speed 0, which keeps it out of the
        // idle military, where a speed above 0 is required.
        const float speed = upgrade != nullptr ? upgrade->mMaxVelocity : 0.0f;
        bool candidate = false;
        if (mIdleCitizens && IsCitizen(unitClass->mCategory) &&
            (action == kIdleAction || action == kWaitAction))
            candidate = true;
        if (mIdleMilitary && !IsCitizen(unitClass->mCategory) && action == kIdleAction &&
            speed > 0.0f)
            candidate = true;
        if (mUnitType == kMineKeyType &&
            (unitClass->mUnitType == kMineTypes[0] || unitClass->mUnitType == kMineTypes[1]))
            candidate = true;
        // The plain type comparison applies when neither idle flag is set and the key is not the
        // mine key. For the value 32 the factory sets mIdleCitizens, so 32 is not compared with
        // unit types.
        if (!mIdleCitizens && !mIdleMilitary && mUnitType != kMineKeyType &&
            unitClass->mUnitType == mUnitType)
            candidate = true;
        if (candidate)
            candidates.push_back({static_cast<uint32_t>(unit->mUnitID),
                                  selection != nullptr && selection->Contains(acting)});
    }
    uint32_t id = 0;
    if (!VHChooseNextUnit(candidates, id))
        return keseOK;
    // With Shift the camera stays where it is, because the method returns before the camera step.
    if ((VHMapViewServices().GetModifiers() & kShift) != 0) {
        Send(new VHMAlwaysAddUnitToSelectedGroup(id));
        return keseOK;
    }
    Send(new VHMSelectUnit(id));
    // The camera goes to the unit and stops following another.
    if (VHUnit* const unit = static_cast<VHUnit*>(local->GetUnit(id))) {
        GE3DPoint position;
        unit->GetPosition(position);
        VHCameraControl& camera = VHCamera();
        camera.SetChanged();
        camera.SetLocation(position, false, true);
        gCameraFollowing.store(false);
    }
    return keseOK;
}

bool IsSelectableAircraft(VHUnit* unit, const long kind)
{
    return sSelectableAircraftSlot->Get<IsSelectableAircraftFunction>()(unit, kind);
}

bool VHIsSelectableAircraftBody(VHUnit* unit, const long kind)
{
    // A null unit is accepted: both pointers become null and the next test answers false.
    VHComplexUnit* const acting = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (acting == nullptr || unitClass == nullptr || !unitClass->mCanFly ||
        unit->GetHitPoints() < 1 || !acting->mIsComplete || acting->mDisabled ||
        acting->mLinkedPart != nullptr)
        return false;
    // A unit inside another one at 80 of 100 hit points is refused, while the same unit outside
    // passes this test.
    if (acting->mTransport != nullptr && unit->GetHitPoints() != acting->GetMaxHitPoints())
        return false;
    const int64_t family = unitClass->mFamily;
    const int64_t ammo = unitClass->mAmmoType;
    // Family 5 is split by ammunition: 12 belongs to kind 2, and 30, 40 or 41 to kind 3. An
    // unknown kind matches nothing, so its key ends with the sound.
    switch (kind) {
    case 0: return family == 20 && ammo == 31;
    case 1: return family == 42 && ammo == 31;
    case 2: return family == 5 && ammo == 12;
    case 3: return family == 5 && (ammo == 30 || ammo == 40 || ammo == 41);
    default: return false;
    }
}

ESResult VHUIESelectClosestAircraft::ProcessEvent(UIForm*, UIEntity*)
{
    VHPlayer* const local = VHLocalPlayer();
    if (local == nullptr)
        return keseOK;
    const bool shift = (VHMapViewServices().GetModifiers() & kShift) != 0;
    // The ground under the view's centre, else the middle of the tile under it.
    GE3DPoint centre(0.0f, 0.0f, 0.0f);
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map != nullptr) {
        const GE2DPoint middle(gViewport.mCenterX, gViewport.mCenterY);
        GE3DPoint hit;
        long column = 0;
        long row = 0;
        // Tile column 12, row 7 gives the point (12.5, 7.5). If neither lookup succeeds, or there
        // is no map, the search still runs and measures from (0, 0).
        if (map->GetLocationAt(middle, hit, true) != nullptr)
            centre = GE3DPoint(hit.x, hit.y, 0.0f);
        else if (map->GetTileAt(middle, column, row) != nullptr)
            centre =
                GE3DPoint(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f, 0.0f);
    }
    VHSelectedGroup* const selection = local->mSyncedSelection;
    VHUnit* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (RTSUnit* entry = local->GetFirstUnit(); entry != nullptr; entry = entry->mNextInPlayer) {
        VHUnit* const unit = static_cast<VHUnit*>(entry);
        if (!IsSelectableAircraft(unit, mKind))
            continue;
        VHComplexUnit* const acting = unit->GetComplexUnit();
        // Without Shift a selected aircraft stays in the search, so pressing the key again may
        // select the same one.
        if (shift && selection != nullptr && selection->Contains(acting))
            continue;
        // A parked aircraft stands where the unit holding it stands.
        GE3DPoint position;
        if (acting->mTransport != nullptr)
            acting->mTransport->GetPosition(position);
        else
            unit->GetPosition(position);
        const float dx = position.x - centre.x;
        const float dy = position.y - centre.y;
        // The squared distance is enough for a comparison and saves the root: offsets of 3 and 4
        // give 25. Height is left out.
        const float distance = dx * dx + dy * dy;
        // The comparison is strict, so of two aircraft equally far away the one earlier in the
        // player's list is kept.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = unit;
            nearestDistance = distance;
        }
    }
    // With Shift this is also reached when every matching aircraft is already selected.
    if (nearest == nullptr) {
        VHPlayInterfaceSound(kNoAircraftSound);
        return keseOK;
    }
    const uint32_t id = static_cast<uint32_t>(nearest->mUnitID);
    if (shift)
        Send(new VHMAlwaysAddUnitToSelectedGroup(id));
    else
        Send(new VHMSelectUnit(id));
    return keseOK;
}

// These names must stay equal to those in the table of VHCreateSelectionHotKeyEvent, which turns
// them back into a Kind.
const char* VHUIEHKGroup::GetClassName() const
{
    switch (mKind) {
    case Kind::Select: return "VHUIEHKSelectGroup";
    case Kind::SelectCentred: return "VHUIEHKSelectGroupCentred";
    case Kind::AddSelection: return "VHUIEHKAddSelectionToGroup";
    case Kind::Create: return "VHUIEHKCreateGroup";
    }
    return "";
}

ESResult VHUIEHKGroup::ProcessEvent(UIForm*, UIEntity*)
{
    // The range is checked before the number is narrowed to 8 bits: -1 would otherwise become 255,
    // and 256 would become group 0.
    if (mGroup < 0 || mGroup >= VHPlayer::kSavedGroups)
        return keseOK;
    const uint8_t group = static_cast<uint8_t>(mGroup);
    switch (mKind) {
    case Kind::Select: Send(new VHMSavedGroupSelect(group, 0)); break;
    case Kind::SelectCentred: Send(new VHMSavedGroupSelect(group, 1)); break;
    case Kind::AddSelection: Send(new VHMSavedGroupAddSelection(group)); break;
    case Kind::Create: Send(new VHMSavedGroupCreate(group)); break;
    }
    return keseOK;
}

// The meaning of value depends on the class: a group number, an aircraft kind or a unit type.
// className goes straight to strcmp and must not be null.
UIEvent* VHCreateSelectionHotKeyEvent(const char* className, long value)
{
    using Kind = VHUIEHKGroup::Kind;
    const struct
    {
        const char* mName;
        Kind mKind;
    } groups[] = {
        {"VHUIEHKSelectGroup", Kind::Select},
        {"VHUIEHKSelectGroupCentred", Kind::SelectCentred},
        {"VHUIEHKAddSelectionToGroup", Kind::AddSelection},
        {"VHUIEHKCreateGroup", Kind::Create},
    };
    for (const auto& group : groups)
        if (std::strcmp(className, group.mName) == 0)
            return new VHUIEHKGroup(group.mKind, value);
    // Type 32 stands for the builders: its key (Tab) cycles through the idle citizens.
    if (std::strcmp(className, "VHUIESelectClosestAircraft") == 0)
        return new VHUIESelectClosestAircraft(value);
    // The idle-military flag is left off here, so that branch of the cycling needs an event
    // constructed elsewhere or changed afterwards.
    if (std::strcmp(className, "VHUIEHKUnitSelection") == 0)
        return new VHUIEHKUnitSelection(value, value == kIdleCitizenKeyType, false);
    return nullptr;
}
