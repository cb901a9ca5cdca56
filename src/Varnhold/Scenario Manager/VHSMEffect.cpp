#include "VHSMEffect.h"

#include "VHPlayer.h"
#include "VHSMUnitAttributes.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHWorld.h"

void VHSMEffect::Reset()
{
    *this = VHSMEffect();
}

void VHSMEffect::Copy(const VHSMEffect& other)
{
    *this = other;
}

void VHSMEffect::Execute(bool includeInCinematic)
{
    (void)includeInCinematic;
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr)
        return;
    if (mType == kVHSMEffectTrigger) {
        if (mTrigger >= manager->mTriggers.size())
            return;
        VHSMTrigger* const trigger = manager->mTriggers[mTrigger];
        switch (mTriggerAction) {
        case 0:
            trigger->mDelayStart = 0;
            trigger->mIsOn = true;
            break;
        case 1: trigger->mIsOn = false; break;
        case 2: trigger->mHasFired = true; break;
        case 3: trigger->mHasFired = false; break;
        default: break;
        }
        return;
    }
    // A class attribute of a player's unit class, as recorded for the replay: no object.
    if (mType == kVHSMEffectObject && mObjectAction == kVHSMObjectUnitAttribute && mObject == 0 &&
        mUnitAttribute >= kVHSMFirstClassAttribute && gWorld != nullptr && mAttributePlayer >= 0 &&
        static_cast<uint64_t>(mAttributePlayer) < gWorld->mNumPlayers) {
        VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(mAttributePlayer));
        if (player == nullptr)
            return;
        VHModifyUnitAttribute(mUnitAttribute, mUsePercent, player,
                              player->GetUnitClassUpgrade(static_cast<long>(mAttributeClass)),
                              static_cast<long>(static_cast<int32_t>(mAttributeValue)),
                              static_cast<long>(mChangeMode));
    }
}

void VHSMEffect::RenumberAreas(uint64_t from, uint64_t to)
{
    VHSMRenumber(mTaskArea, from, to);
    VHSMRenumber(mAIArea, from, to);
    VHSMRenumber(mGameArea, from, to);
    VHSMRenumber(mSpotArea, from, to);
}

void VHSMEffect::RemapAreas(const VHSMIndexMap& map)
{
    mTaskArea = VHRemapID(mTaskArea, map);
    mAIArea = VHRemapID(mAIArea, map);
    mGameArea = VHRemapID(mGameArea, map);
    mSpotArea = VHRemapID(mSpotArea, map);
}

void VHSMEffect::RenumberObjects(uint64_t from, uint64_t to)
{
    VHSMRenumber(mObject, from, to);
    VHSMRenumber(mSpotObject, from, to);
    VHSMRenumber(mTaskTarget, from, to);
    VHSMRenumber(mGameObject, from, to);
    VHSMRenumber(mAIObject, from, to);
    for (uint64_t& object : mGroupObjects)
        VHSMRenumber(object, from, to);
}

void VHSMEffect::RemapObjects(const VHSMIndexMap& map)
{
    mObject = VHRemapID(mObject, map);
    mSpotObject = VHRemapID(mSpotObject, map);
    mTaskTarget = VHRemapID(mTaskTarget, map);
    mGameObject = VHRemapID(mGameObject, map);
    mAIObject = VHRemapID(mAIObject, map);
    for (uint64_t& object : mGroupObjects)
        object = VHRemapID(object, map);
}

void VHSMEffect::RenumberTriggers(uint64_t from, uint64_t to)
{
    VHSMRenumber(mTrigger, from, to);
}

void VHSMEffect::RemapTriggers(const VHSMIndexMap& map)
{
    mTrigger = VHRemapID(mTrigger, map);
}
