/*
 * Carries out orders that act on a player's selection, saved groups, patrol groups and formation.
 * Each handler first resolves the player and the group it needs and returns without effect when
 * one is missing. Halting and stopping walk a copy of the selection and pass over units the sender
 * does not own, while the formation and collision-sphere handlers also look at the selection's
 * first unit. Selecting a saved group additionally updates the interface, on the sender's machine
 * alone.
 */
#include "VHMGroupMessages.h"

#include <vector>

#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHMSelectionMessages.h"
#include "VHPPatrolGroup.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

long gCollisionSphereMode = 0;

namespace {

constexpr long kTakeoffAction = 1000;
constexpr long kFlyingAction = 1006;
constexpr long kLastFlightAction = 1022;
constexpr float kCollisionStep = 0.05f;

// Turns a message's index into a group: 19 is the last one accepted and 20 gives null. A null
// player gives null too, so a caller that gets a group back may use the player without testing it
// again.
VHSavedGroup* SavedGroupOf(VHPlayer* player, uint8_t index)
{
    return player != nullptr && index < VHPlayer::kSavedGroups ? player->GetSavedGroup(index)
                                                               : nullptr;
}

// The selection's members as they stand before the message changes anything.
std::vector<VHComplexUnit*> Members(const VHSelectedGroup* selection)
{
    return selection != nullptr ? selection->mUnits : std::vector<VHComplexUnit*>();
}

// Whether the unit is in one of the flight actions that a stop leaves alone: taking off and
// every flight action but plain flying.
bool InFlightAction(const VHComplexUnit* unit)
{
    const int64_t action = unit->GetActionID();
    // Actions 1000, 1002 to 1005 and 1007 to 1022 count as flight actions here; 1001 and plain
    // flying, 1006, do not, so a stop replaces those two.
    return action == kTakeoffAction ||
           (action > kTakeoffAction + 1 && action <= kLastFlightAction && action != kFlyingAction);
}

} // namespace

void VHMSavedGroupAddSelection::Execute()
{
    VHPlayer* const player = VHSelectionMessagePlayer(*this);
    VHSavedGroup* const saved = SavedGroupOf(player, mIndex);
    if (saved == nullptr || player->mSelectedGroup == nullptr)
        return;
    // The loop runs over a copy of the saved list, so it stays valid even if adding units to the
    // selection alters that list.
    for (VHComplexUnit* const unit : std::vector<VHComplexUnit*>(saved->mUnits)) {
        if (!player->mSelectedGroup->Contains(unit))
            player->mSelectedGroup->AddIfAbsent(unit, true);
    }
}

void VHMSavedGroupCreate::Execute()
{
    VHPlayer* const player = GetSender();
    VHSavedGroup* const saved = SavedGroupOf(player, mIndex);
    if (saved != nullptr && player->mSelectedGroup != nullptr &&
        player->mSelectedGroup->GetNumUnits() > 0)
        saved->Assign(player->mSelectedGroup);
}

void VHMSavedGroupClear::Execute()
{
    VHPlayer* const player = GetSender();
    VHSavedGroup* const saved = SavedGroupOf(player, mIndex);
    if (saved != nullptr && saved->GetNumUnits() > 0)
        player->ClearSavedGroup(mIndex);
}

void VHMSavedGroupSelect::Execute()
{
    VHPlayer* const player = VHSelectionMessagePlayer(*this);
    VHSavedGroup* const saved = SavedGroupOf(player, mIndex);
    if (saved == nullptr || player->mSelectedGroup == nullptr)
        return;
    player->mSelectedGroup->SelectSavedGroup(saved, true);
    // The interface follows only on the sender's own machine, while its selection feedback runs.
    const bool local = gWorld != nullptr && player->mPlayerNumber >= 0 &&
                       static_cast<uint64_t>(player->mPlayerNumber) == gWorld->mLocalPlayer;
    if (!local || !gWorld->mLocalSelectionMessage)
        return;
    VHPresentation().ResetPicker();
    VHPresentation().RefreshSelection();
    // The picker and the selection display are refreshed even for an empty group; only the camera
    // step needs a unit to aim at.
    VHComplexUnit* const first = player->mSelectedGroup->GetFirstUnit();
    if (first == nullptr)
        return;
    if (mCentre == 1) {
        GE3DPoint position;
        first->GetPosition(position);
        VHPresentation().ResetCamera(position, false);
        VHPresentation().StopCameraFollowing();
    }
}

void VHMSelectPatrolGroup::Execute()
{
    VHPlayer* const player = GetSender();
    RTSUnit* const found = gWorld != nullptr ? gWorld->GetUnit(mUnitID) : nullptr;
    VHUnit* const unit = dynamic_cast<VHUnit*>(found);
    VHComplexUnit* const acting = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    // The unit found must be its own complex unit: an ID whose GetComplexUnit leads to a different
    // object is refused, as is a unit without a patrol group.
    if (player == nullptr || acting == nullptr || acting != unit || acting->mPatrolGroup == nullptr)
        return;
    acting->mPatrolGroup->Select(player, true);
}

void VHMHaltSelectedGroup::Execute()
{
    VHPlayer* const player = GetSender();
    if (player == nullptr)
        return;
    for (VHComplexUnit* const unit : Members(player->mSelectedGroup)) {
        // A selection may still hold a unit that changed hands (a conversion, a swap): the sender
        // commands only its own units.
        if (unit->mPlayer != player)
            continue;
        // The old goals go first, then idling starts, and the unit class is told last, when the
        // new action is already in place.
        unit->ClearGoals(0);
        unit->StartAction(kVHActionIdle);
        if (unit->mUnitClass != nullptr)
            unit->mUnitClass->ActionChanged(unit);
    }
}

void VHMStopActiveGroup::Execute()
{
    VHPlayer* const player = GetSender();
    if (player == nullptr || player->mSelectedGroup == nullptr ||
        player->mSelectedGroup->GetFirstUnit() == nullptr)
        return;
    for (VHComplexUnit* const unit : Members(player->mSelectedGroup)) {
        // Dead units are passed over here, and so are units that now belong to another player.
        if (unit->mHitPoints <= 0 || unit->mPlayer != player)
            continue;
        // Units outside the air domain are finished with Halt alone; the steps below are for
        // aircraft.
        if (VHUnitDomain(unit) != kVHDomainAir) {
            unit->Halt();
            continue;
        }
        unit->ClearBuildTargets();
        unit->ClearGoalQueue(0);
        unit->ClearGoals(0);
        // An aircraft taking off or in another special flight action loses its targets and goals
        // but keeps that action. One that is plainly flying gets its present position as a new
        // goal and starts to move there, which holds it in place.
        if (!InFlightAction(unit)) {
            GE3DPoint position;
            unit->GetPosition(position);
            unit->SetGoal(
                new VHUGLocation(position.x, position.y, 0.0f, false, false, false, 0.0f, false, 0),
                false, 0);
            unit->StartAction(kVHActionPrepareToMove);
        }
        if (unit->mUnitClass != nullptr)
            unit->mUnitClass->ActionChanged(unit);
    }
}

void VHMChangeFormation::Execute()
{
    VHPlayer* const player = GetSender();
    if (player == nullptr || player->mSelectedGroup == nullptr)
        return;
    VHFormation* const formation = VHSimulation().CreateFormation(static_cast<long>(mKind));
    if (formation == nullptr)
        return;
    // The flag is set before the formation is handed out, so both groups receive it complete.
    formation->mFlag = mFlag != 0;
    player->mSelectedGroup->SetFormation(formation);
    // The active group is reached through the first unit only. An empty selection, or a first unit
    // without an active group, leaves just the selection with the new formation.
    VHComplexUnit* const first = player->mSelectedGroup->GetFirstUnit();
    VHActiveGroup* const active = first != nullptr ? first->mActiveGroup : nullptr;
    if (active != nullptr)
        active->SetFormation(formation);
    // This handler's own reference is released last, after both groups have been given the
    // formation.
    formation->Dereference();
}

void VHMChangeSelectedUnitCollisionSphere::Execute()
{
    VHPlayer* const player = GetSender();
    VHComplexUnit* const first = player != nullptr && player->mSelectedGroup != nullptr
                                     ? player->mSelectedGroup->GetFirstUnit()
                                     : nullptr;
    if (first == nullptr || first->mUnitClass == nullptr)
        return;
    VHUnitClass* const unitClass = first->mUnitClass;
    // Only direction 1 grows the value; 0, 2 or any other number shrinks it by 0.05.
    const float step = mDirection == 1 ? kCollisionStep : -kCollisionStep;
    // Mode 9 changes the outer sphere and mode 10 the inner one. In any other mode the handler
    // returns before the unit's radius is touched.
    if (gCollisionSphereMode == kVHCollisionSphereRadiusMode)
        unitClass->mOuterCollisionSphere += step;
    else if (gCollisionSphereMode == kVHCollisionSphereSecondMode)
        unitClass->mInnerCollisionSphere += step;
    else
        return;
    // The unit's own radius is taken from the class's outer sphere in both modes, so a step of the
    // inner sphere does not feed into it.
    first->mCollisionRadius = unitClass->mOuterCollisionSphere;
}
