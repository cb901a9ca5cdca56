/*
 * Raises one of two counters on a target unit once the cast effect has played out, and lowers the
 * same counter when the calamity ends. The state of a cast lives in the calamity:
 * mBoolPlaceHolder1 tells whether this cast has raised the counter, and mEffectHandle holds the
 * effect now shown. Reset must run before the first Update, since Update and Stop both depend on
 * that flag.
 */
#include "VHCCMorale.h"

#include "SESoundManager.h"
#include "VHCalamity.h"
#include "VHCalamityMedia.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHGraphicEffect.h"
#include "VHPresentationHost.h"
#include "VHSoundObject.h"
#include "VHUnitClass.h"

namespace {

// Returned by reference so that Update and Stop change the same field. A count lets several casts
// overlap on one unit, each taking back only its own step.
int64_t& MoraleCount(VHComplexUnit* unit, bool protective)
{
    return protective ? unit->mMoraleBonus : unit->mMoralePenalty;
}

} // namespace

void VHCCMorale::Initialize(const VHCalamityData* data)
{
    VHCalamityClass::Initialize(data);
    mCastEffectID = data->mGraphicEffectID1 > 0 ? data->mGraphicEffectID1 : 0;
    mCastEffect = VHCalamityEffect(mCastEffectID);
    // The counter waits for the length of the cast effect; without one the delay is 0 and the
    // first Update applies it. With a delay of 1500, a time alive of 1400 still waits and 1500
    // applies.
    mDelay = mCastEffect != nullptr ? static_cast<float>(mCastEffect->mDuration) : 0.0f;
    mSoundID = data->mSoundID;
    mSecondSoundID = data->mSecondarySoundID;
    mProtective = data->mBoolParam1 != 0;
}

void VHCCMorale::Reset(VHCalamity* calamity)
{
    calamity->mBoolPlaceHolder1 = false;
}

bool VHCCMorale::Start(VHCalamity* calamity)
{
    VHUnit* const target = calamity->GetTargetUnit();
    if (target == nullptr)
        return false;
    if (mCastEffect != nullptr && calamity->GetCasterUnit() != nullptr)
        calamity->mEffectHandle = VHCalamityHandle(VHPresentation().CreateEffectBetweenUnits(
            calamity->GetCasterUnit(), target, mCastEffect));
    if (SESMInstanceNode* const node = PlaySoundObject(VHCalamitySound(mSoundID)))
        calamity->SetSound(node);
    return true;
}

long VHCCMorale::Update(VHCalamity* calamity, float elapsedMs)
{
    const long result = UpdateTimeAlive(calamity, elapsedMs, -1);
    if (calamity->mTimeAlive < mDelay) {
        UpdateSound(calamity, VHCalamitySound(mSoundID), -1.0f, 0.0f, true);
        return result;
    }
    VHSoundObject* const second = VHCalamitySound(mSecondSoundID);
    if (second != nullptr)
        UpdateSound(calamity, second, -1.0f, 0.0f, true);
    VHComplexUnit* const target = dynamic_cast<VHComplexUnit*>(calamity->GetTargetUnit());
    if (!calamity->mBoolPlaceHolder1 && target != nullptr) {
        // Set once a target is found, so that later ticks skip this block and the counter goes up
        // once per cast.
        calamity->mBoolPlaceHolder1 = true;
        VHGraphicEffect* const shown =
            target->GetUnitClass() != nullptr ? target->GetUnitClass()->mMoraleEffect : nullptr;
        // The one handle is used twice: the cast effect has to go before the unit's own effect
        // takes its place, or Stop could no longer reach it.
        VHDestroyCalamityEffect(calamity->mEffectHandle);
        if (shown != nullptr)
            calamity->mEffectHandle =
                VHCalamityHandle(VHPresentation().CreateUnitEffect(target, shown));
        ++MoraleCount(target, mProtective);
        if (second != nullptr && second->HasSample() && gSoundManager != nullptr)
            gSoundManager->Play(static_cast<unsigned long>(second->GetSampleId()), second->mVolume,
                                0.0f, 1.0f, false, nullptr);
    }
    return result;
}

void VHCCMorale::Stop(VHCalamity* calamity)
{
    VHComplexUnit* const target = dynamic_cast<VHComplexUnit*>(calamity->GetTargetUnit());
    // A cast stopped during its delay has raised nothing, so only a set flag lowers the counter.
    if (target != nullptr && calamity->mBoolPlaceHolder1)
        --MoraleCount(target, mProtective);
    if (target != nullptr)
        VHDestroyCalamityEffect(calamity->mEffectHandle);
    calamity->StopSound();
    calamity->StopSecondarySound();
}

bool VHCCMorale::IsValidTarget(VHComplexUnit*, VHUnit* target)
{
    if (target == nullptr || target->mTileX == kRTSOffMap)
        return false;
    return VHCalamityInUnitSet(target, GetUnitSet());
}

void VHCCMorale::LoadMedia(VHPlayer*, bool)
{
    VHLoadCalamityMedia({mCastEffectID}, {mSoundID, mSecondSoundID});
}

void VHCCMorale::UnloadMedia(VHPlayer*)
{
    VHUnloadCalamityMedia({mCastEffectID}, {mSoundID, mSecondSoundID});
}
