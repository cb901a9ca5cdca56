#include "VHUIEHotKeySelection.h"

#include <cstring>

#include "VHALocalInput.h"
#include "VHCameraControl.h"
#include "VHComplexUnit.h"
#include "VHMGroupMessages.h"
#include "VHMSelectionMessages.h"
#include "VHMapView.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHRenderObject.h"
#include "VHSelectedGroup.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

namespace {

// The hot key's selection of units is overridable: the event forwards through its slot.
VHModOverridable* const sUnitSelectionSlot =
    VHModMemberSlot<&VHUIEHKUnitSelection::ProcessEventBase>::Add(
        "VHUIEHKUnitSelection::ProcessEvent", kVHOverridableSimulation);

constexpr unsigned long kShift = 1;
constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kNavalCitizenCategory = 22;
// The "Idle" and "WaitForOpenPosition" unit actions.
constexpr int64_t kIdleAction = 5000;
constexpr int64_t kWaitAction = 4026;
// The key that cycles through the mines.
constexpr long kMineKeyType = 35;
constexpr long kIdleCitizenKeyType = 32;
constexpr int64_t kMineTypes[] = {41, 35};

bool IsCitizen(int64_t category)
{
    return category == kLandCitizenCategory || category == kNavalCitizenCategory;
}

void Send(VHMessage* message)
{
    VHSendLocalInput(VHLocalInput(message));
}

} // namespace

bool VHChooseNextUnit(const std::vector<VHSelectionCandidate>& candidates, uint32_t& id)
{
    bool anySelected = false;
    uint32_t highestSelected = 0;
    for (const VHSelectionCandidate& c : candidates)
        if (c.mSelected && (!anySelected || c.mID > highestSelected)) {
            anySelected = true;
            highestSelected = c.mID;
        }
    // The smallest id of the candidates that pass the test.
    const auto smallest = [&candidates](auto test, uint32_t& found) {
        bool any = false;
        for (const VHSelectionCandidate& c : candidates)
            if (test(c) && (!any || c.mID < found)) {
                any = true;
                found = c.mID;
            }
        return any;
    };
    if (anySelected &&
        smallest(
            [&](const VHSelectionCandidate& c) { return !c.mSelected && c.mID > highestSelected; },
            id))
        return true;
    if (smallest([](const VHSelectionCandidate& c) { return !c.mSelected; }, id))
        return true;
    return smallest([](const VHSelectionCandidate& c) { return c.mSelected; }, id);
}

ESResult VHUIEHKUnitSelection::ProcessEvent(UIForm* form, UIEntity* entity)
{
    return VHModMemberSlot<&VHUIEHKUnitSelection::ProcessEventBase>::Call(sUnitSelectionSlot, this,
                                                                          form, entity);
}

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
        if (acting == nullptr || unitClass == nullptr || unit->GetHitPoints() < 1)
            continue;
        const int64_t action = acting->GetActionID();
        const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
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
    if (std::strcmp(className, "VHUIEHKUnitSelection") == 0)
        return new VHUIEHKUnitSelection(value, value == kIdleCitizenKeyType, false);
    return nullptr;
}
