/*
 * Runs calamities that strike an area some time after they start. The class object holds the
 * values read from the data and the contagion rules built from them, while the state of one
 * running calamity lives in its own placeholders: the helper's id in mIntPlaceHolder1 and the
 * steps already done in the flags. Update watches the time alive and, once the delay has passed,
 * calls ApplyEffect a single time to put the units into the helper. StopArea clears up for both
 * kinds.
 */
#include "VHCCAreaEffect.h"

#include <cmath>

#include "ESVerify.h"
#include "GE2DPoint.h"
#include "VHCalamity.h"
#include "VHCalamityHelperHooks.h"
#include "VHCalamityMedia.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "SESoundManager.h"
#include "VHPresentationHost.h"
#include "VHSoundObject.h"
#include "VHUnitSoundParameters.h"
#include "VHTile.h"
#include "VHUUUnitSearch.h"
#include "VHWorld.h"

namespace {

// Terrain kinds on which an area's source effect stands at height 0.
constexpr long kFlatTerrainKinds[] = {1, 10};

// Plays a sound with volume and pan worked out for a map point. Returns null if there is no sound,
// sample or sound manager, so callers test the node before giving it to the calamity.
SESMInstanceNode* PlayAt(VHSoundObject* sound, const GE3DPoint& point)
{
    if (sound == nullptr || gSoundManager == nullptr || !sound->HasSample())
        return nullptr;
    float volume = 0.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    VHComputeSoundParameters(sound->mVolume, point, volume, pan, pitch, 0.0f);
    return gSoundManager->PlayAndReturnReferencedNode(
        static_cast<unsigned long>(sound->GetSampleId()), volume, pan, pitch, sound->mLooping,
        nullptr);
}

} // namespace

// The rules belong to this object; GetContagionFunctor only lends them out.
VHCCAreaEffect::~VHCCAreaEffect()
{
    VHDeleteCalamityRules(mRules);
}

void VHCCAreaEffect::Initialize(const VHCalamityData* data)
{
    VHCalamityClass::Initialize(data);
    mSourceEffectID = data->mGraphicEffectID1;
    mInfectEffectID = data->mGraphicEffectID2;
    mHitEffectID = data->mGraphicEffectID3;
    mSourceEffect = VHCalamityEffect(mSourceEffectID);
    mInfectEffect = VHCalamityEffect(mInfectEffectID);
    mHitEffect = VHCalamityEffect(mHitEffectID);
    // An id of 0 in the data means no sound and is kept as -1.
    mSoundID = data->mSoundID != 0 ? data->mSoundID : -1;
    mDamage = data->mIntParam2;
    // Frees the rules of an earlier Initialize before they are replaced. The effects must be
    // looked up first, since the new rules are built from them.
    VHDeleteCalamityRules(mRules);
    mRules = VHCreateAreaEffectRules(mInfectEffect, mHitEffect, data->mIntParam2, data->mIntParam3,
                                     GetUnitSet(), HitKind());
    // The landing comes when the source effect has played out, in milliseconds: a duration of 900
    // puts it at 900.
    mDelay = mSourceEffect != nullptr ? static_cast<float>(mSourceEffect->mDuration) : 600.0f;
    mRadius = data->mIntParam1;
}

void VHCCAreaEffect::Reset(VHCalamity*) {}

// Fails without a source effect or a caster, before any effect or sound has been made. Damage is
// not begun here; that waits for Update.
bool VHCCAreaEffect::Start(VHCalamity* calamity)
{
    VHUnit* const caster = calamity->GetCasterUnit();
    if (mSourceEffect == nullptr || caster == nullptr)
        return false;
    GE3DPoint point = calamity->mTargetLocation;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    GE3DPoint at;
    caster->GetPosition(at);
    // The tile under the caster, not the one at the target, decides whether the effect stands at
    // height 0. With no map or tile the ground height at the target is used.
    VHTile* const under = map != nullptr
                              ? map->GetTileAtLocation(static_cast<long>(std::floor(at.x)),
                                                       static_cast<long>(std::floor(at.y)))
                              : nullptr;
    bool flat = false;
    for (const long kind : kFlatTerrainKinds)
        flat = flat || (under != nullptr && under->mTerrainType == kind);
    point.z = flat ? 0.0f : VHCalamityGroundHeight(point.x, point.y);
    calamity->mEffectHandle =
        VHCalamityHandle(VHPresentation().CreateEffectAtPoint(caster, point, mSourceEffect));
    if (SESMInstanceNode* const node = PlaySoundObject(VHCalamitySound(mSoundID)))
        calamity->SetSound(node);
    return true;
}

long VHCCAreaEffect::Update(VHCalamity* calamity, float elapsedMs)
{
    // The helper's id is passed on only once the landing is done; until then, and during the
    // landing update itself, -1 is passed because no helper exists yet.
    const long result = UpdateTimeAlive(
        calamity, elapsedMs, calamity->mBoolPlaceHolder1 ? calamity->mIntPlaceHolder1 : -1);
    if (VHSoundObject* const sound = VHCalamitySound(mSoundID))
        UpdateSound(calamity, sound, -1.0f, 0.0f, true);
    // The helper must exist before ApplyEffect, which adds units to the id stored in
    // mIntPlaceHolder1. The flag is then set so that later updates neither make a second helper
    // nor gather units again.
    if (calamity->mTimeAlive >= mDelay && !calamity->mBoolPlaceHolder1) {
        calamity->mIntPlaceHolder1 = VHCreateCalamityHelper(mRules, calamity, nullptr);
        ApplyEffect(calamity);
        calamity->mBoolPlaceHolder1 = true;
    }
    return result;
}

// Ends the effect, both sounds and the helper of one calamity. A calamity stopped before its
// landing may have no helper, and one may already be gone, so its existence is checked before the
// verified destroy.
void VHCCAreaEffect::StopArea(VHCalamity* calamity)
{
    VHDestroyCalamityEffect(calamity->mEffectHandle);
    calamity->StopSound();
    calamity->StopSecondarySound();
    if (calamity->mIntPlaceHolder1 != -1 && VHHasCalamityHelper(calamity->mIntPlaceHolder1))
        ES_VERIFY(VHDestroyCalamityHelper(calamity->mIntPlaceHolder1));
}

void VHCCAreaEffect::Stop(VHCalamity* calamity)
{
    StopArea(calamity);
}

bool VHCCAreaEffect::IsValidLocation(VHComplexUnit*, uint64_t x, uint64_t y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr &&
           map->IsAreaOnMap(static_cast<unsigned long>(x), static_cast<unsigned long>(y),
                            static_cast<unsigned long>((mRadius + 1) / 2));
}

void VHCCAreaEffect::LoadMedia(VHPlayer*, bool)
{
    VHLoadCalamityMedia({mSourceEffectID, mInfectEffectID, mHitEffectID}, {mSoundID});
}

void VHCCAreaEffect::UnloadMedia(VHPlayer*)
{
    VHUnloadCalamityMedia({mSourceEffectID, mInfectEffectID, mHitEffectID}, {mSoundID});
}

// Adds the units that stand in the radius at this moment to the calamity's helper; those that walk
// in later are not picked up. The helper must have been created already.
void VHCCAreaEffect::ApplyEffect(VHCalamity* calamity)
{
    VHUnitList units;
    VHGetUnitsInRadius(GE2DPoint(calamity->mTargetLocation.x, calamity->mTargetLocation.y),
                       static_cast<float>(mRadius), units);
    VHUnit* const caster = calamity->GetCasterUnit();
    VHPlayer* const world0 = gWorld != nullptr ? gWorld->GetPlayer(0) : nullptr;
    for (size_t i = units.size(); i-- > 0;) {
        VHUnit* const unit = units[i];
        if (!VHCalamityInUnitSet(unit, GetUnitSet()))
            continue;
        // With a caster, a unit joins if it belongs to another player and the stance between them
        // is not 0. AffectsOwnUnits, where it returns true, lets in every unit of the set, whoever
        // owns it.
        bool joins = false;
        if (caster != nullptr) {
            const bool foreign = unit->mPlayer != caster->mPlayer;
            const bool enemy = foreign && VHCalamityStance(caster, unit) != 0;
            joins = enemy || AffectsOwnUnits();
        } else if (unit->mPlayer != world0 && world0 != nullptr && gWorld != nullptr) {
            // Without a caster, player 0's stance towards the unit's owner decides, and player 0's
            // own units stay out. The index is checked before it is used on the stance array.
            const long index = gWorld->GetPlayerIndex(unit->mPlayer);
            joins = index >= 0 && index < kVHPlayerNumbers && world0->mDiplomaticStance[index] != 0;
        }
        if (joins)
            VHAddUnitToCalamityHelper(calamity->mIntPlaceHolder1, unit, true);
    }
}

void VHCCAEExtraDamage::Initialize(const VHCalamityData* data)
{
    VHCalamityClass::Initialize(data);
    mSourceEffectID = data->mGraphicEffectID1 > 0 ? data->mGraphicEffectID1 : 0;
    mSourceEffect = VHCalamityEffect(mSourceEffectID);
    // Both delays count from the start. A source effect of 800 ms and a second one of 500 ms show
    // the second at 800 and mark the units at 1300. Without a second effect the marking delay is
    // 0, however long the source effect lasts.
    mDelay = mSourceEffect != nullptr ? static_cast<float>(mSourceEffect->mDuration) : 0.0f;
    mInfectEffectID = data->mGraphicEffectID2 > 0 ? data->mGraphicEffectID2 : 0;
    mInfectEffect = VHCalamityEffect(mInfectEffectID);
    mSecondDelay =
        mInfectEffect != nullptr ? static_cast<float>(mInfectEffect->mDuration) + mDelay : 0.0f;
    mSoundID = data->mSoundID;
    mRadius = data->mIntParam1;
    VHDeleteCalamityRules(mRules);
    mRules = VHCreateExtraDamageRules(GetUnitSet(), HitKind(), data->mBoolParam1 != 0);
}

// Both flags must be false before a run, or Update would skip the placed effect or the marking.
void VHCCAEExtraDamage::Reset(VHCalamity* calamity)
{
    calamity->mBoolPlaceHolder1 = false;
    calamity->mBoolPlaceHolder2 = false;
}

// Unlike the base kind, the helper is made at the start and stays empty until the marking. If it
// cannot be made, the calamity fails before anything is shown or heard.
bool VHCCAEExtraDamage::Start(VHCalamity* calamity)
{
    const int64_t helper = VHCreateCalamityHelper(mRules, calamity, nullptr);
    if (!VHHasCalamityHelper(helper))
        return false;
    calamity->mIntPlaceHolder1 = helper;
    GE3DPoint placed(0.0f, 0.0f, 0.0f);
    if (mSourceEffect != nullptr && calamity->GetCasterUnit() != nullptr) {
        placed = calamity->mTargetLocation;
        VHPresentation().CreateEffectAtPoint(calamity->GetCasterUnit(), placed, mSourceEffect);
    }
    if (SESMInstanceNode* const node = PlayAt(VHCalamitySound(mSoundID), placed))
        calamity->SetSound(node);
    return true;
}

long VHCCAEExtraDamage::Update(VHCalamity* calamity, float elapsedMs)
{
    const long result = UpdateTimeAlive(calamity, elapsedMs, calamity->mIntPlaceHolder1);
    UpdateSound(calamity, VHCalamitySound(mSoundID), -1.0f, 0.0f, true);
    // The two steps are tested separately, so one long update can pass both delays and still do
    // them in order. Each flag lets its step happen once.
    if (calamity->mTimeAlive >= mDelay && !calamity->mBoolPlaceHolder1) {
        calamity->mBoolPlaceHolder1 = true;
        if (mInfectEffect != nullptr) {
            const GE3DPoint& t = calamity->mTargetLocation;
            // The handle is kept so that StopArea can remove this effect; the source effect's
            // handle is not stored.
            calamity->mEffectHandle = VHCalamityHandle(VHPresentation().CreatePlacedEffect(
                GE3DPoint(t.x, t.y, VHCalamityGroundHeight(t.x, t.y) + 0.05f), mInfectEffect));
        }
    }
    if (calamity->mTimeAlive >= mSecondDelay && !calamity->mBoolPlaceHolder2) {
        calamity->mBoolPlaceHolder2 = true;
        ApplyEffect(calamity);
    }
    return result;
}

void VHCCAEExtraDamage::Stop(VHCalamity* calamity)
{
    StopArea(calamity);
}
