/*
 * Infects a target through a contagion helper and leaves the spreading to a functor built from the
 * record. Initialize must come first, since it creates the functor that Reset passes to the helper
 * and that IsValidTarget asks. Reset stores the value returned for the helper in the calamity,
 * Update hands it to UpdateTimeAlive, and Stop ends the helper; Start only draws the cast.
 */
#include "VHCCPlague.h"

#include "VHCalamity.h"
#include "VHCalamityHelperHooks.h"
#include "VHContagionCalamities.h"
#include "VHContagionFunctor.h"
#include "VHDTRecords.h"
#include "VHGraphicEffect.h"
#include "VHPresentationHost.h"
#include "VHUnit.h"

VHCCPlague::VHCCPlague()
{
    mCalamityFlag = kVHCalamityFlagPlague;
}

VHCCPlague::~VHCCPlague()
{
    delete mFunctor;
    VHContagionDropEffect(mEffect);
}

void VHCCPlague::Initialize(const VHCalamityData* record)
{
    VHUnitCalamityClass::Initialize(record);
    // Initialize can run again on the same object, so the old functor and effect are given up
    // before new ones are taken. On the first run both members are null, and deleting a null
    // pointer does nothing.
    delete mFunctor;
    VHContagionDropEffect(mEffect);
    mEffect = VHContagionTakeEffect(record->mGraphicEffectID1);
    mSound = GetSoundObject(record->mSoundID);
    mSecondarySound = GetSoundObject(record->mSecondarySoundID);
    mDamagePerUpdate = record->mIntParam1;
    mFunctor = new VHPlagueFunctor(record->mFloatParam1, record->mFloatParam2, mDamagePerUpdate,
                                   record->mIntParam2, GetUnitSet(),
                                   VHContagionHitKind(record->mIsBlockedByImmunity != 0));
}

VHContagionFunctor* VHCCPlague::GetContagionFunctor()
{
    // The class keeps ownership: the pointer holds until the next Initialize or the destructor
    // deletes the functor.
    return mFunctor;
}

void VHCCPlague::Reset(VHCalamity* calamity)
{
    VHUnit* target = nullptr;
    calamity->GetTargetUnit(target);
    calamity->mIntPlaceHolder1 = VHCreateCalamityHelper(mFunctor, calamity, target);
}

bool VHCCPlague::Start(VHCalamity* calamity)
{
    VHUnit* const caster = calamity->GetCasterUnit();
    VHUnit* const target = calamity->GetTargetUnit();
    // The cast is drawn from a living caster to the target.
    if (mEffect == nullptr || caster == nullptr || caster->mHitPoints < 1 || target == nullptr)
        return true;
    // Other effect kinds draw nothing, and the cast still counts as started.
    if (mEffect->mKind == kVHPlagueEffectBetweenUnits) {
        VHPresentation().CreateEffectBetweenUnits(caster, target, mEffect);
    } else if (mEffect->mKind == kVHPlagueEffectBetweenPoints) {
        GE3DPoint from;
        GE3DPoint to;
        caster->GetPosition(from);
        target->GetPosition(to);
        VHPresentation().CreateEffectBetweenPoints(from, to, mEffect);
    }
    return true;
}

long VHCCPlague::Update(VHCalamity* calamity, float elapsedMs)
{
    return UpdateTimeAlive(calamity, elapsedMs, calamity->mIntPlaceHolder1);
}

void VHCCPlague::Stop(VHCalamity* calamity)
{
    calamity->StopSound();
    calamity->StopSecondarySound();
    VHContagionEndHelper(calamity, "src/Varnhold/Calamities/VHCCPlague");
}

bool VHCCPlague::IsValidTarget(VHComplexUnit*, VHUnit* target)
{
    // Before Initialize there is no functor, so no target is accepted.
    return mFunctor != nullptr && mFunctor->CanInfect(target);
}

void VHCCPlague::LoadMedia(VHPlayer*, bool full)
{
    VHContagionLoadMedia(mEffect, full);
    VHContagionLoadMedia(mSound);
    VHContagionLoadMedia(mSecondarySound);
}

void VHCCPlague::UnloadMedia(VHPlayer*)
{
    VHContagionUnloadMedia(mEffect);
    VHContagionUnloadMedia(mSound);
    VHContagionUnloadMedia(mSecondarySound);
}
