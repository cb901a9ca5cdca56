/*
 * Takes a target unit out of the world for a while and puts it back near its home tile, driven by
 * the calamity's time alive. Reset notes the home tile, Start disables the unit, Update calls
 * Depart and later Return once each, and Stop frees the unit. The calamity's placeholders carry
 * the state: the two flags mark departure and return as done, and -1 in mIntPlaceHolder2 makes
 * Update finish. mFloatPlaceHolder1 has two uses, as the flicker countdown and, between Depart and
 * Return, as the unit's height over the ground.
 */
#include "VHCCTimeWarp.h"

#include <cmath>

#include "GEOrientation.h"
#include "GETransformation.h"
#include "VHCCTeleport.h"
#include "VHCalamity.h"
#include "VHCalamityMedia.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHPresentationHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The idle action, and the action of classes whose group flags have bit 1.
constexpr long kIdleAction = 5000;
constexpr long kStandAction = 1008;

// Works on a copy of the position, so the unit itself stays where it is.
GE3DPoint Raised(VHComplexUnit* unit, float by)
{
    GE3DPoint point;
    unit->GetPosition(point);
    point.z += by;
    return point;
}

// Only y is tested, with the upper bound left out: a map height of 100 accepts 99.9 and refuses
// 100. Without a map the answer is false, and callers then take 0 as the ground or skip the
// grounding.
bool InMapRows(float y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr && y >= 0.0f && y < static_cast<float>(map->mMapHeight);
}

} // namespace

void VHCCTimeWarp::Initialize(const VHCalamityData* data)
{
    VHCalamityClass::Initialize(data);
    mCasterEffectID = data->mGraphicEffectID1;
    mLeaveEffectID = data->mGraphicEffectID2;
    mReturnEffectID = data->mGraphicEffectID3;
    mWarpEffectID = data->mGraphicEffectID4;
    mCasterEffect = VHCalamityEffect(mCasterEffectID);
    mLeaveEffect = VHCalamityEffect(mLeaveEffectID);
    mReturnEffect = VHCalamityEffect(mReturnEffectID);
    mWarpEffect = VHCalamityEffect(mWarpEffectID);
    mCasterEffectDelay =
        mCasterEffect != nullptr ? static_cast<float>(mCasterEffect->mDuration) : 0.0f;
    // Both delays are compared with the time alive, so they count from the start of the calamity
    // and not from one another. Without a leave effect the unit departs at 3000.
    mDepartureDelay =
        mLeaveEffect != nullptr ? static_cast<float>(mLeaveEffect->mDuration) : 3000.0f;
    mSoundID = data->mSoundID;
    mSecondSoundID = data->mSecondarySoundID;
    mSearchRange = data->mIntParam1;
}

void VHCCTimeWarp::Reset(VHCalamity* calamity)
{
    VHUnit* const target = calamity->GetTargetUnit();
    if (target != nullptr && target->mTileX != kRTSOffMap && target->GetHitPoints() > 0) {
        // The home tile is taken here, not at the departure, and is where Return looks for room.
        calamity->mTilePlaceHolderX = target->mTileX;
        calamity->mTilePlaceHolderY = target->mTileY;
        calamity->mBoolPlaceHolder1 = calamity->mBoolPlaceHolder2 = false;
    } else {
        // Without a living target on the map, the -1 makes Update finish and the set flags keep
        // Depart and Return from running.
        calamity->mIntPlaceHolder2 = -1;
        calamity->mBoolPlaceHolder1 = calamity->mBoolPlaceHolder2 = true;
    }
    // A countdown of 0 makes the first flicker come as soon as the unit is highlighted.
    calamity->mFloatPlaceHolder1 = 0.0f;
}

bool VHCCTimeWarp::Start(VHCalamity* calamity)
{
    VHComplexUnit* const target = dynamic_cast<VHComplexUnit*>(calamity->GetTargetUnit());
    if (target == nullptr)
        return false;
    if (target->GetHitPoints() <= 0) {
        calamity->mIntPlaceHolder2 = -1;
        return false;
    }
    target->SetDisabled(true, kVHDisabledByTimeWarp);
    target->Halt();
    if (mCasterEffect != nullptr && calamity->GetCasterUnit() != nullptr)
        calamity->mEffectHandle = VHCalamityHandle(VHPresentation().CreateEffectAtPoint(
            calamity->GetCasterUnit(), Raised(target, target->GetEffectHeight(true) + 0.2f),
            mCasterEffect));
    return true;
}

long VHCCTimeWarp::Update(VHCalamity* calamity, float elapsedMs)
{
    const long result = UpdateTimeAlive(calamity, elapsedMs, -1);
    if (VHSoundObject* const second = VHCalamitySound(mSecondSoundID)) {
        UpdateSound(calamity, second, -1.0f, 0.0f, true);
        UpdateSound(calamity, second, -1.0f, 0.0f, false);
    }
    VHComplexUnit* const target = dynamic_cast<VHComplexUnit*>(calamity->GetTargetUnit());
    if (target == nullptr || target->GetHitPoints() < 1) {
        calamity->mIntPlaceHolder2 = -1;
    } else {
        const float alive = calamity->mTimeAlive;
        // True in the tick that crosses the delay, with no flag needed: for a delay of 500, a tick
        // from 300 to 500 passes and the next, from 500 to 700, does not.
        if (alive - elapsedMs < mCasterEffectDelay && mCasterEffectDelay <= alive) {
            target->mHighlighted = true;
            if (mLeaveEffect != nullptr)
                calamity->mEffectHandle = VHCalamityHandle(VHPresentation().CreatePlacedEffect(
                    Raised(target, target->GetEffectHeight(true) + 0.2f), mLeaveEffect));
            VHSoundObject* sound = VHCalamitySound(mSoundID);
            if (sound == nullptr)
                sound = VHCalamitySound(mSecondSoundID);
            if (SESMInstanceNode* const node = PlaySoundObject(sound))
                calamity->SetSound(node);
        }
        if (alive >= mDepartureDelay && !calamity->mBoolPlaceHolder1) {
            if (mWarpEffect != nullptr)
                VHPresentation().CreatePlacedEffect(
                    Raised(target, target->GetEffectHeight(true) * 0.5f), mWarpEffect);
            // The effect ends before the unit goes, which leaves the handle free for the return
            // effect.
            VHDestroyCalamityEffect(calamity->mEffectHandle);
            Depart(calamity);
            calamity->mBoolPlaceHolder1 = true;
        }
        // With a life time of 10000 and a departure delay of 3000 the unit leaves at 3000 and
        // returns at 7000. When both fall due in one tick, the departure above runs first.
        if (mLifeTime - mDepartureDelay <= alive && !calamity->mBoolPlaceHolder2) {
            Return(calamity);
            calamity->mBoolPlaceHolder2 = true;
        }
        if (target->mHighlighted) {
            calamity->mFloatPlaceHolder1 -= elapsedMs;
            if (calamity->mFloatPlaceHolder1 <= 0.0f) {
                GEColor& tint = target->mColor;
                // Comparing floats exactly works here because a lit tint was copied from these
                // same constants.
                const bool lit = tint.red == kVHTimeWarpTint[0] &&
                                 tint.green == kVHTimeWarpTint[1] &&
                                 tint.blue == kVHTimeWarpTint[2];
                tint.red = lit ? 0.0f : kVHTimeWarpTint[0];
                tint.green = lit ? 0.0f : kVHTimeWarpTint[1];
                tint.blue = lit ? 0.0f : kVHTimeWarpTint[2];
                // The flicker quickens halfway to the departure: with a delay of 3000 the
                // countdown is set to 300 up to a time alive of 1500, and to 75 after it.
                const double share = static_cast<double>(mDepartureDelay) * 0.5 < alive
                                         ? static_cast<double>(0.025f)
                                         : static_cast<double>(0.1f);
                calamity->mFloatPlaceHolder1 =
                    static_cast<float>(static_cast<double>(mDepartureDelay) * share);
            }
        }
    }
    return calamity->mIntPlaceHolder2 == -1 ? kVHCalamityFinished : result;
}

void VHCCTimeWarp::Depart(VHCalamity* calamity)
{
    VHComplexUnit* const target = dynamic_cast<VHComplexUnit*>(calamity->GetTargetUnit());
    if (target == nullptr)
        return;
    if (target->mTileX == kRTSOffMap || target->GetHitPoints() < 1) {
        // The second flag matters at once: Update tests it right after this call, in the same
        // tick, and so does not call Return.
        calamity->mIntPlaceHolder2 = -1;
        calamity->mBoolPlaceHolder1 = calamity->mBoolPlaceHolder2 = true;
        return;
    }
    // The countdown field is about to hold the height instead. With the highlight off, Update
    // leaves it alone until Return has read it.
    target->mHighlighted = false;
    GE3DPoint position;
    target->GetPosition(position);
    const float ground =
        InMapRows(position.y) ? VHCalamityGroundHeight(position.x, position.y) : 0.0f;
    calamity->mFloatPlaceHolder1 = position.z - ground;
    GEOrientation orientation;
    target->mPhysicalModel.mTransformation.ConvertToOrientation(orientation);
    calamity->mFloatPlaceHolder2 = orientation.mYaw;
    calamity->mTargetLocation = position;
    // Comes last, so that position and facing are read while the unit is still on the map.
    VHTakeOffMapFor(target, kVHOffMapTimeWarp);
}

void VHCCTimeWarp::Return(VHCalamity* calamity)
{
    VHComplexUnit* const target = dynamic_cast<VHComplexUnit*>(calamity->GetTargetUnit());
    if (target == nullptr)
        return;
    target->mHighlighted = true;
    GETransformation placement;
    if (!VHFindCalamityPlacement(target, static_cast<long>(calamity->mTilePlaceHolderX),
                                 static_cast<long>(calamity->mTilePlaceHolderY), mSearchRange,
                                 placement)) {
        target->Kill(true, false, false);
        return;
    }
    GE3DPoint place = placement.GetPosition();
    VHUnitClass* const unitClass = target->GetUnitClass();
    const uint8_t movement = unitClass != nullptr ? unitClass->mPathFlags : 0;
    // Units with flag 1 get back their height over the ground, not their old z: one that left at
    // 12 over ground 4 stored 8, and returns at 14 over ground 6. With flag 4 the class adjusts
    // the point; other units keep the height from the search.
    if ((movement & 1) != 0) {
        place.z = (InMapRows(place.y) ? VHCalamityGroundHeight(place.x, place.y) : 0.0f) +
                  calamity->mFloatPlaceHolder1;
    } else if (InMapRows(place.y) && (movement & 4) != 0 && unitClass != nullptr) {
        unitClass->GroundLocation(place);
    }
    const float height = target->GetEffectHeight(true);
    if (mWarpEffect != nullptr)
        VHPresentation().CreatePlacedEffect(GE3DPoint(place.x, place.y, place.z + height * 0.5f),
                                            mWarpEffect);
    if (mReturnEffect != nullptr)
        calamity->mEffectHandle = VHCalamityHandle(VHPresentation().CreatePlacedEffect(
            GE3DPoint(place.x, place.y, place.z + height + 0.2f), mReturnEffect));
    if (SESMInstanceNode* const node = PlaySoundObject(VHCalamitySound(mSecondSoundID)))
        calamity->SetSecondarySound(node);
    // Only the yaw was stored, so the unit comes back with no pitch or roll.
    placement.SetOrientationYPR(calamity->mFloatPlaceHolder2, 0.0f, 0.0f);
    placement.SetPosition(place);
    target->SetTransformation(placement, true);
}

void VHCCTimeWarp::Stop(VHCalamity* calamity)
{
    VHComplexUnit* const target = dynamic_cast<VHComplexUnit*>(calamity->GetTargetUnit());
    if (target != nullptr && target->GetHitPoints() > 0) {
        target->mHighlighted = false;
        // Build targets and goals are cleared before the unit is enabled, so that it does not take
        // them up again.
        target->ClearBuildTargets();
        for (unsigned long queue = 0; queue < target->GetNumGoalQueues(); ++queue)
            target->ClearGoalQueue(queue);
        target->SetDisabled(false, 0);
        VHUnitClass* const unitClass = target->GetUnitClass();
        const bool stands = unitClass != nullptr && (unitClass->mGroupFlags & 2) != 0;
        target->StartAction(stands ? kStandAction : kIdleAction);
        // Called after StartAction, so that the class finds the new action in place.
        if (unitClass != nullptr)
            unitClass->ActionChanged(target);
        VHDestroyCalamityEffect(calamity->mEffectHandle);
    } else {
        calamity->mIntPlaceHolder2 = -1;
    }
    calamity->StopSound();
    calamity->StopSecondarySound();
}

bool VHCCTimeWarp::IsValidTarget(VHComplexUnit* caster, VHUnit* target)
{
    // The caster is refused as its own target.
    if (target == nullptr || target == caster || target->mTileX == kRTSOffMap)
        return false;
    return VHCalamityInUnitSet(target, GetUnitSet());
}

void VHCCTimeWarp::LoadMedia(VHPlayer*, bool)
{
    VHLoadCalamityMedia({mCasterEffectID, mLeaveEffectID, mReturnEffectID, mWarpEffectID},
                        {mSoundID, mSecondSoundID});
}

void VHCCTimeWarp::UnloadMedia(VHPlayer*)
{
    VHUnloadCalamityMedia({mCasterEffectID, mLeaveEffectID, mReturnEffectID, mWarpEffectID},
                          {mSoundID, mSecondSoundID});
}
