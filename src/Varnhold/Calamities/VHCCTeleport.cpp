/*
 * Moves a caster across the map in timed steps, and offers two helpers, also used by the time
 * warp, that take a unit off the map and find room for it. Start disables the caster, Update takes
 * it off the map once and later calls Teleport once, and Stop enables it again. Two flags in the
 * calamity, cleared by Reset, mark the steps done: mBoolPlaceHolder1 the removal,
 * mBoolPlaceHolder2 the move. A caster that is missing or dead ends the calamity at the next
 * Update.
 */
#include "VHCCTeleport.h"

#include <cmath>

#include "GETransformation.h"
#include "VHActiveGroup.h"
#include "VHCalamity.h"
#include "VHCalamityMedia.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHPlacementSearch.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

// The record is looked up after the unit has left the map. A unit without an owner or a record
// leaves all the same, with no reason noted.
void VHTakeOffMapFor(VHComplexUnit* unit, int32_t reason)
{
    unit->TakeOffMap();
    if (unit->mPlayer != nullptr) {
        if (VHPlayer::OffMapRecord* const record = unit->mPlayer->GetOffMapInfo(unit))
            record->mState = reason;
    }
}

bool VHFindCalamityPlacement(VHComplexUnit* unit, long x, long y, int64_t range,
                             GETransformation& placement)
{
    VHUnitClass* const unitClass = unit->GetUnitClass();
    const long size = unitClass != nullptr ? static_cast<long>(unitClass->mTileSize) : 1;
    // The point handed on is the centre of the tile: tile (12, 7) gives (12.5, 7.5). A unit
    // without a class is searched for as one tile wide.
    const GE3DPoint face(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
    return VHFindPlacement(face, unit, unitClass, x, y, size, static_cast<long>(range), true, true,
                           false, false, placement, nullptr);
}

void VHCCTeleport::Initialize(const VHCalamityData* data)
{
    VHCalamityClass::Initialize(data);
    mDepartEffectID = data->mGraphicEffectID1 > 0 ? data->mGraphicEffectID1 : 0;
    mArriveEffectID = data->mGraphicEffectID2 > 0 ? data->mGraphicEffectID2 : 0;
    mDepartEffect = VHCalamityEffect(mDepartEffectID);
    mArriveEffect = VHCalamityEffect(mArriveEffectID);
    mSoundID = data->mSoundID;
    mSecondSoundID = data->mSecondarySoundID;
    mHitPointFactor = data->mFloatParam1;
    mSearchRange = data->mIntParam1;
    // The length of the depart effect sets the delay; without one it is 2000.
    mDelay = mDepartEffect != nullptr ? static_cast<float>(mDepartEffect->mDuration) : 2000.0f;
}

void VHCCTeleport::Reset(VHCalamity* calamity)
{
    calamity->mBoolPlaceHolder1 = false;
    calamity->mBoolPlaceHolder2 = false;
}

bool VHCCTeleport::Start(VHCalamity* calamity)
{
    VHComplexUnit* const caster = dynamic_cast<VHComplexUnit*>(calamity->GetCasterUnit());
    if (caster == nullptr || caster->GetHitPoints() < 1)
        return false;
    caster->SetDisabled(true, kVHDisabledByTeleport);
    if (mDepartEffect != nullptr)
        VHPresentation().CreateUnitEffect(caster, mDepartEffect);
    if (SESMInstanceNode* const node = PlaySoundObject(VHCalamitySound(mSoundID)))
        calamity->SetSound(node);
    return true;
}

long VHCCTeleport::Update(VHCalamity* calamity, float elapsedMs)
{
    const long result = UpdateTimeAlive(calamity, elapsedMs, -1);
    if (VHSoundObject* const sound = VHCalamitySound(mSoundID))
        UpdateSound(calamity, sound, -1.0f, 0.0f, true);
    if (VHSoundObject* const second = VHCalamitySound(mSecondSoundID))
        UpdateSound(calamity, second, -1.0f, 0.0f, false);
    VHComplexUnit* const caster = dynamic_cast<VHComplexUnit*>(calamity->GetCasterUnit());
    if (caster == nullptr || caster->GetHitPoints() <= 0)
        return kVHCalamityFinished;
    // With a life time of 6000 and a delay of 2000 the caster leaves the map at 2000 and is set
    // down at 4000.
    if (calamity->mTimeAlive >= mDelay && !calamity->mBoolPlaceHolder1) {
        caster->SetDisabled(true, 0);
        VHTakeOffMapFor(caster, kVHOffMapTeleport);
        calamity->mBoolPlaceHolder1 = true;
    }
    // The move waits for the hold: with a life time shorter than twice the delay both come in
    // the tick the delay passes, instead of moving a caster that is then held for good.
    if (calamity->mBoolPlaceHolder1 && mLifeTime - mDelay <= calamity->mTimeAlive &&
        !calamity->mBoolPlaceHolder2) {
        Teleport(calamity, caster);
        calamity->mBoolPlaceHolder2 = true;
    }
    return result;
}

void VHCCTeleport::Teleport(VHCalamity* calamity, VHComplexUnit* caster)
{
    if (caster->GetHitPoints() <= 0)
        return;
    if (SESMInstanceNode* const node = PlaySoundObject(VHCalamitySound(mSecondSoundID)))
        calamity->SetSecondarySound(node);
    GETransformation placement;
    const long x = static_cast<long>(std::floor(calamity->mTargetLocation.x));
    const long y = static_cast<long>(std::floor(calamity->mTargetLocation.y));
    const long oldX = static_cast<long>(std::floor(caster->mLastMapPosition.x));
    const long oldY = static_cast<long>(std::floor(caster->mLastMapPosition.y));
    // The old position is searched only when the target has no room. If both fail, the early
    // return skips the scaling and enabling; Update still sets its flag, so the move is not tried
    // again.
    if (!VHFindCalamityPlacement(caster, x, y, mSearchRange, placement) &&
        !VHFindCalamityPlacement(caster, oldX, oldY, mSearchRange, placement)) {
        caster->Kill(true, false, false);
        return;
    }
    caster->SetTransformation(placement, true);
    if (caster->mActiveGroup != nullptr)
        caster->mActiveGroup->TellGroup(caster, placement.GetPosition());
    if (mArriveEffect != nullptr)
        VHPresentation().CreateUnitEffect(caster, mArriveEffect);
    // The hit points are scaled to a whole number and kept at 1 or more, so the scaling cannot
    // kill: 80 at a factor of 0.25 become 20, and a result of 0 becomes 1.
    const int64_t scaled = VHCalamityRound(static_cast<double>(
        static_cast<float>(static_cast<double>(caster->GetHitPoints()) * mHitPointFactor)));
    caster->SetHitPoints(static_cast<long>(scaled < 1 ? 1 : scaled));
    caster->SetDisabled(false, 0);
}

void VHCCTeleport::Stop(VHCalamity* calamity)
{
    // Needed for a stop before the move too, when the disabling from Start still holds.
    if (VHComplexUnit* const caster = dynamic_cast<VHComplexUnit*>(calamity->GetCasterUnit()))
        caster->SetDisabled(false, 0);
    calamity->StopSound();
    calamity->StopSecondarySound();
}

bool VHCCTeleport::IsValidLocation(VHComplexUnit*, uint64_t x, uint64_t y)
{
    if (gWorld == nullptr || gWorld->GetMap() == nullptr)
        return false;
    // The caster's size plays no part here; whether it fits is settled by the placement search at
    // the move.
    if (gWorld->IsTileBlocked(static_cast<unsigned long>(x), static_cast<unsigned long>(y)))
        return false;
    return gWorld->GetMap()->IsAreaOnMap(static_cast<unsigned long>(x),
                                         static_cast<unsigned long>(y), 2);
}

void VHCCTeleport::LoadMedia(VHPlayer*, bool)
{
    VHLoadCalamityMedia({mDepartEffectID, mArriveEffectID}, {mSoundID, mSecondSoundID});
}

void VHCCTeleport::UnloadMedia(VHPlayer*)
{
    VHUnloadCalamityMedia({mDepartEffectID, mArriveEffectID}, {mSoundID, mSecondSoundID});
}
