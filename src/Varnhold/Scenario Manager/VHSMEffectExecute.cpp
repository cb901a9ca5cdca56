// The dispatch of a scenario effect by type and action and the trigger actions.
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSMArea.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTrigger.h"
#include "VHSMUnitAttributes.h"
#include "VHScenarioManager.h"
#include "VHWorld.h"

namespace {

// The computer-player effects' military group and building orders are overridable: the members
// forward through their slots.
VHModOverridable* const sCreateAIMilitaryGroupSlot =
    VHModMemberSlot<&VHSMEffect::CreateAIMilitaryGroupBase>::Add(
        "VHSMEffect::CreateAIMilitaryGroup", kVHOverridableSimulation);
VHModOverridable* const sBuildObjectSlot = VHModMemberSlot<&VHSMEffect::BuildObjectBase>::Add(
    "VHSMEffect::BuildObject", kVHOverridableSimulation);

// The signature that ExecuteBody is registered with and that Execute asks the slot for. The three
// must change together, since the call goes through this type. The effect is an explicit first
// argument because the slot holds a plain function, not a member.
typedef void (*ExecuteFunction)(VHSMEffect*, bool);
VHModOverridable* const sExecute = gVHModOverridables.Add(
    "VHSMEffect::Execute", kVHOverridableSimulation, &VHSMEffect::ExecuteBody);

// Paired actions share one method and differ only in the flag: freeze and unfreeze pass true and
// false to FreezeUnits, kill and remove do the same to KillUnits. An unknown action does nothing.
void ExecuteObjectAction(VHSMEffect& effect)
{
    switch (effect.mObjectAction) {
    case kVHSMObjectCreate: effect.CreateUnits(); break;
    case kVHSMObjectFreeze: effect.FreezeUnits(true); break;
    case kVHSMObjectUnfreeze: effect.FreezeUnits(false); break;
    case kVHSMObjectKill: effect.KillUnits(true); break;
    case kVHSMObjectRemove: effect.KillUnits(false); break;
    case kVHSMObjectTaskObject: effect.TaskUnitsToObject(); break;
    case kVHSMObjectTaskArea: effect.TaskUnitsToArea(); break;
    case kVHSMObjectStance: effect.SetUnitsStance(); break;
    // Both attribute actions make the same call with no argument, so any difference between them
    // has to come from the effect's own fields.
    case kVHSMObjectUnitAttribute:
    case kVHSMObjectClassAttribute: effect.ChangeAttribute(); break;
    case kVHSMObjectOwner: effect.SetUnitsOwner(); break;
    case kVHSMObjectClassName: effect.SetClassName(); break;
    case kVHSMObjectFaceObject: effect.FaceObject(); break;
    default: break;
    }
}

// An index past the end of the list or an empty entry leaves all triggers as they are.
void ExecuteTriggerAction(const VHSMEffect& effect, VHScenarioManager& manager)
{
    if (effect.mTrigger >= manager.mTriggers.size() ||
        manager.mTriggers[effect.mTrigger] == nullptr)
        return;
    VHSMTrigger* const trigger = manager.mTriggers[effect.mTrigger];
    switch (effect.mTriggerAction) {
    // The delay start is cleared even when the trigger is already on. The fired mark is left
    // alone: a trigger that has fired keeps it until the not-fired action clears it.
    case kVHSMTriggerOn:
        trigger->mDelayStart = 0;
        trigger->mIsOn = true;
        break;
    case kVHSMTriggerOff: trigger->mIsOn = false; break;
    case kVHSMTriggerFired: trigger->mHasFired = true; break;
    case kVHSMTriggerNotFired: trigger->mHasFired = false; break;
    default: break;
    }
}

void ExecuteAIAction(VHSMEffect& effect)
{
    switch (effect.mAIAction) {
    case kVHSMAIMilitaryTarget: effect.ModifyAIMilitaryTarget(); break;
    case kVHSMAIMilitaryGroup: effect.CreateAIMilitaryGroup(); break;
    case kVHSMAIBuildObject: effect.BuildObject(); break;
    case kVHSMAIToggle: effect.SetAIToggle(); break;
    case kVHSMAIVariable: effect.SetAIVariable(); break;
    case kVHSMAIFavoriteUnits: effect.SetFavoriteUnits(); break;
    default: break; // Maintain Object does nothing.
    }
}

} // namespace

// The index is a position in the manager's list: with 3 objects, 2 is the last valid one and 3
// gives null. An entry can itself be null, so callers test the result. Index 0 is looked up like
// any other; CreateUnits and the game effects take 0 as no object before they call.
VHSMObject* VHSMResolveObject(uint64_t index)
{
    const VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr || index >= manager->mObjects.size())
        return nullptr;
    return manager->mObjects[index];
}

// Bounds are checked as for objects, but an area that is unset or off the map is still returned;
// TargetLocation and MapArea test for that themselves.
VHSMArea* VHSMResolveArea(uint64_t index)
{
    const VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr || index >= manager->mAreas.size())
        return nullptr;
    return manager->mAreas[index];
}

void VHSMEffect::Execute(bool includeInCinematic)
{
    sExecute->Get<ExecuteFunction>()(this, includeInCinematic);
}

void VHSMEffect::ExecuteBody(VHSMEffect* effect, bool includeInCinematic)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (effect == nullptr || manager == nullptr)
        return;
    switch (effect->mType) {
    case kVHSMEffectObject: ExecuteObjectAction(*effect); break;
    case kVHSMEffectPlayer: {
        // An action beyond the last known one is dropped before any players are chosen.
        if (effect->mPlayerAction > kVHSMLastPlayerAction)
            break;
        std::vector<long> players;
        manager->ChoosePlayer(effect->mPlayers, &players, false);
        // The list is complete before the first action runs, and the action runs once for each
        // entry, in list order.
        for (const long player : players)
            effect->ExecutePlayerAction(player);
        break;
    }
    case kVHSMEffectTrigger: ExecuteTriggerAction(*effect, *manager); break;
    // Only media actions receive the cinematic flag; the other types run the same whatever its
    // value.
    case kVHSMEffectMedia: effect->ExecuteMediaAction(includeInCinematic); break;
    case kVHSMEffectGame: effect->ExecuteGameAction(); break;
    case kVHSMEffectAI: ExecuteAIAction(*effect); break;
    default: break;
    }
}

// The computer-player effects' overridable orders (their bodies in VHSMEffectAIMilitary.cpp).
void VHSMEffect::CreateAIMilitaryGroup()
{
    // Calling the Base method directly would bypass a replacement installed in the slot.
    VHModMemberSlot<&VHSMEffect::CreateAIMilitaryGroupBase>::Call(sCreateAIMilitaryGroupSlot, this);
}

void VHSMEffect::BuildObject()
{
    VHModMemberSlot<&VHSMEffect::BuildObjectBase>::Call(sBuildObjectSlot, this);
}

