/*
 * Ties one burning target to a contagion helper that belongs to the cast. Initialize reads the
 * class record and builds the functor; Reset creates the helper from that functor and keeps its id
 * in the calamity's mIntPlaceHolder1, which Update hands to UpdateTimeAlive. Start only adds the
 * opening effect and the sound, and Stop ends sound and helper. Initialize must therefore run
 * before Reset, and Reset before Update.
 */
#include "VHCCFire.h"

#include "VHCalamity.h"
#include "VHCalamityHelperHooks.h"
#include "VHDTRecords.h"
#include "VHContagionCalamities.h"
#include "VHFireFunctor.h"
#include "VHPresentationHost.h"

VHCCFire::VHCCFire()
{
    mCalamityFlag = kVHCalamityFlagFire;
}

VHCCFire::~VHCCFire()
{
    // The functor was built with mBurnEffect, so it goes before that effect is dropped.
    delete mFunctor;
    VHContagionDropEffect(mStartEffect);
    VHContagionDropEffect(mBurnEffect);
}

void VHCCFire::Initialize(const VHCalamityData* record)
{
    VHUnitCalamityClass::Initialize(record);
    // Releases what an earlier Initialize left behind; without this a second call would leak the
    // old functor.
    delete mFunctor;
    VHContagionDropEffect(mStartEffect);
    VHContagionDropEffect(mBurnEffect);
    // An id of 0 or less takes no start effect; the burn effect is taken without such a test.
    if (record->mGraphicEffectID1 > 0)
        mStartEffect = VHContagionTakeEffect(record->mGraphicEffectID1);
    mBurnEffect = VHContagionTakeEffect(record->mGraphicEffectID2);
    mSound = GetSoundObject(record->mSoundID);
    mInitialPercent = record->mIntParam2;
    mDamagePerUpdate = record->mIntParam3;
    mRadius = record->mFloatParam1;
    mChance = record->mFloatParam2;
    // Built last, because it is handed the effect and the values read above.
    mFunctor = new VHFireFunctor(mBurnEffect, mInitialPercent, mRadius, mChance, mDamagePerUpdate,
                                 record->mIntParam4, GetUnitSet(),
                                 VHContagionHitKind(record->mIsBlockedByImmunity != 0));
}

VHContagionFunctor* VHCCFire::GetContagionFunctor()
{
    return mFunctor;
}

void VHCCFire::Reset(VHCalamity* calamity)
{
    VHUnit* target = nullptr;
    calamity->GetTargetUnit(target);
    calamity->mIntPlaceHolder1 = VHCreateCalamityHelper(mFunctor, calamity, target);
}

bool VHCCFire::Start(VHCalamity* calamity)
{
    VHUnit* target = nullptr;
    if (!calamity->GetTargetUnit(target)) {
        // A calamity that does not start is deleted without a stop: its helper goes now.
        VHContagionEndHelper(calamity, "src/Varnhold/Calamities/VHCCFire");
        return false;
    }
    if (mStartEffect != nullptr)
        VHPresentation().CreateUnitEffect(target, mStartEffect);
    calamity->SetSound(PlaySoundObject(mSound));
    return true;
}

long VHCCFire::Update(VHCalamity* calamity, float elapsedMs)
{
    if (mSound != nullptr)
        UpdateSound(calamity, mSound, -1.0f, 0.0f, true);
    return UpdateTimeAlive(calamity, elapsedMs, calamity->mIntPlaceHolder1);
}

void VHCCFire::Stop(VHCalamity* calamity)
{
    calamity->StopSound();
    calamity->StopSecondarySound();
    VHContagionEndHelper(calamity, "src/Varnhold/Calamities/VHCCFire");
}

bool VHCCFire::IsValidTarget(VHComplexUnit*, VHUnit* target)
{
    // No target is valid until Initialize has built the functor; after that CanInfect decides.
    return mFunctor != nullptr && mFunctor->CanInfect(target);
}

void VHCCFire::LoadMedia(VHPlayer*, bool full)
{
    VHContagionLoadMedia(mStartEffect, full);
    VHContagionLoadMedia(mBurnEffect, full);
    VHContagionLoadMedia(mSound);
}

void VHCCFire::UnloadMedia(VHPlayer*)
{
    VHContagionUnloadMedia(mStartEffect);
    VHContagionUnloadMedia(mBurnEffect);
    VHContagionUnloadMedia(mSound);
}
