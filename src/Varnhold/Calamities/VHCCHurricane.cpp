/*
 * Runs a storm in two phases that Update tells apart by the calamity's target unit. While the
 * start effect lasts nothing else happens; then CreateStorm makes the storm unit and stores it as
 * the target unit, and from there on Update follows its position and gathers time until
 * DamageUnits is due. The gathered milliseconds live in mIntPlaceHolder1, which Reset sets to 0,
 * and the storm's height in mHeight, which Start fills before CreateStorm reads it. Stop ends the
 * sounds and removes the unit.
 */
#include "VHCCHurricane.h"

#include "GETransformation.h"
#include "VHCalamity.h"
#include "VHCalamityManager.h"
#include "VHCalamityMedia.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHTile.h"
#include "VHUUUnitSearch.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

// Unit types that a storm may not be cast upon.
constexpr long kStormForbiddenTypes[] = {182, 660};
// The terrain kind on which no storm is cast.
constexpr long kStormForbiddenTerrain = 12;

} // namespace

void VHCCHurricane::Initialize(const VHCalamityData* data)
{
    VHCalamityClass::Initialize(data);
    mStartEffectID = data->mGraphicEffectID1;
    mStormEffectID = data->mGraphicEffectID2;
    mHitEffectID = data->mGraphicEffectID3;
    mStartEffect = VHCalamityEffect(mStartEffectID);
    mStormEffect = VHCalamityEffect(mStormEffectID);
    mHitEffect = VHCalamityEffect(mHitEffectID);
    mSoundID = data->mSoundID;
    mDamagePerStep = data->mIntParam1;
    mDamageInterval = data->mIntParam2;
    mHalfSize = data->mIntParam6;
    mUnitClassIndex = data->mUnitClassIndex;
    mDamageRadius = data->mFloatParam1;
    mNeedsBlockedTile = data->mBoolParam1 != 0;
}

void VHCCHurricane::Reset(VHCalamity* calamity)
{
    calamity->mIntPlaceHolder1 = 0;
}

bool VHCCHurricane::Start(VHCalamity* calamity)
{
    // Kept on the calamity because CreateStorm later uses it as the storm's z; it is 0 without a
    // storm effect.
    calamity->mHeight = mStormEffect != nullptr ? mStormEffect->mHeight : 0.0f;
    if (mStartEffect != nullptr && calamity->GetCasterUnit() != nullptr) {
        const GE3DPoint& t = calamity->mTargetLocation;
        VHPresentation().CreateEffectAtPoint(
            calamity->GetCasterUnit(), GE3DPoint(t.x, t.y, t.z + calamity->mHeight), mStartEffect);
    }
    return true;
}

void VHCCHurricane::CreateStorm(VHCalamity* calamity)
{
    VHUnitClass* const stormClass = VHGetUnitClass(static_cast<long>(mUnitClassIndex));
    // With no class the target unit stays unset, so Update tries again on its next step.
    if (stormClass == nullptr)
        return;
    // Half the unit's tile size is taken off the target on both axes: with mTileSize 4 and a
    // target x of 10.5, s is 2 and the storm is placed at x 8.5.
    const float s = static_cast<float>(stormClass->mTileSize) * 0.5f;
    const GE3DPoint& t = calamity->mTargetLocation;
    GETransformation where;
    where.SetPosition(GE3DPoint(t.x - s, t.y - s, calamity->mHeight));
    VHUnit* const storm = VHCreateCalamityUnit(calamity, mUnitClassIndex, where, -1);
    if (storm != nullptr) {
        if (mStormEffect != nullptr)
            VHPresentation().CreateUnitEffect(storm, mStormEffect);
        if (VHComplexUnit* const complex = dynamic_cast<VHComplexUnit*>(storm))
            complex->SetBuilt(1, 0, 1);
        // Marks the storm as created: while this unit is set, Update refreshes the sound instead
        // of calling CreateStorm.
        calamity->SetTargetUnit(storm);
    }
    PlaySound(calamity);
}

void VHCCHurricane::DamageUnits(VHCalamity* calamity, VHUnit* storm, float e)
{
    // The number of whole intervals to pay out at once, so a long step loses no damage: with an
    // interval of 500 and e at 1000, m is 2 and each hit below deals 2 * mDamagePerStep.
    const int64_t m = VHCalamityRound(static_cast<double>(e / static_cast<float>(mDamageInterval)));
    VHUnitList units;
    VHGetUnitsNear(calamity->mTargetLocation, mDamageRadius, units);
    VHComplexUnit* const stormUnit = dynamic_cast<VHComplexUnit*>(storm);
    const long hitKind =
        mIsBlockedByImmunity != 0 ? kVHCalamityHitBlockable : kVHCalamityHitUnblockable;
    VHPlayer* const world0 = gWorld != nullptr ? gWorld->GetPlayer(0) : nullptr;
    for (size_t i = units.size(); i-- > 0;) {
        VHComplexUnit* const unit = dynamic_cast<VHComplexUnit*>(units[i]);
        // Leaves out the storm itself, units of its own player, units with stance 0, units outside
        // the class's unit set and those without hit points. A storm that is not a complex unit
        // hits nobody.
        if (unit == nullptr || stormUnit == nullptr || unit->mUnitID == storm->mUnitID ||
            unit->mPlayer == storm->mPlayer || VHCalamityStance(storm, unit) == 0 ||
            !VHCalamityInUnitSet(unit, GetUnitSet()) || unit->GetHitPoints() <= 0)
            continue;
        // The unit's own radius widens the reach, and squares are compared to spare a root: with a
        // unit radius of 1 and mDamageRadius 6 the squared distance must be below 49.
        const float reach = VHGetUnitRadius(unit, stormUnit) + mDamageRadius;
        if (!(VHGetDistanceSquared(unit, stormUnit) < reach * reach))
            continue;
        // Comes before the two checks below, so units of player 0 and immune units still show the
        // hit although they take no damage.
        if (mHitEffect != nullptr) {
            if (mHitEffect->mKind == 8)
                VHPresentation().CreateUnitEffect(unit, mHitEffect);
            else
                VHPresentation().CreateEffectBetweenUnits(storm, unit, mHitEffect);
        }
        if (unit->mPlayer == world0)
            continue;
        VHGraphicEffect* immunity = nullptr;
        // Immunity counts only when the class can be blocked by it; the unit then shows its
        // immunity effect, if it has one, instead of taking the hit.
        if (mIsBlockedByImmunity != 0 && unit->GetEffect(kVHCalamityImmunityEffect, immunity)) {
            if (immunity != nullptr)
                VHPresentation().CreateUnitEffect(unit, immunity);
            continue;
        }
        unit->TakeHit(storm, static_cast<long>(m * mDamagePerStep),
                      static_cast<unsigned long>(calamity->mPlayerNumber), hitKind);
    }
    // Carries the time not yet paid for into the next step: 1000 less 2 * 500 leaves 0.
    calamity->mIntPlaceHolder1 = VHCalamityRound(
        static_cast<double>(static_cast<float>(e - static_cast<float>(m * mDamageInterval))));
}

long VHCCHurricane::Update(VHCalamity* calamity, float elapsedMs)
{
    // The start effect's duration is the delay before the storm; without a start effect the storm
    // comes on the first update.
    if (mStartEffect == nullptr ||
        calamity->mTimeAlive >= static_cast<float>(mStartEffect->mDuration)) {
        if (calamity->GetTargetUnit() != nullptr)
            UpdateSound(calamity, VHCalamitySound(mSoundID), -1.0f, 0.0f, true);
        else
            CreateStorm(calamity);
        // Asked again because CreateStorm may just have set it, so a new storm already counts this
        // step's time.
        if (VHUnit* const storm = calamity->GetTargetUnit()) {
            if (VHComplexUnit* const complex = dynamic_cast<VHComplexUnit*>(storm))
                complex->mDeletable = false;
            // Damage is searched around the target location, so it has to follow the storm.
            storm->GetPosition(calamity->mTargetLocation);
            const float e =
                static_cast<float>(elapsedMs + static_cast<float>(calamity->mIntPlaceHolder1));
            // Holds the sum while no hit is due; when one is, DamageUnits overwrites it with the
            // remainder.
            calamity->mIntPlaceHolder1 = VHCalamityRound(static_cast<double>(e));
            // A zero interval in the data would divide by zero: such a storm deals no damage.
            if (mDamageInterval > 0 && e >= static_cast<float>(mDamageInterval))
                DamageUnits(calamity, storm, e);
        }
    }
    return UpdateTimeAlive(calamity, elapsedMs, -1);
}

void VHCCHurricane::Stop(VHCalamity* calamity)
{
    calamity->StopSound();
    calamity->StopSecondarySound();
    VHRemoveCalamityUnit(calamity);
}

void VHCCHurricane::PlaySound(VHCalamity* calamity)
{
    if (SESMInstanceNode* const node = PlaySoundObject(VHCalamitySound(mSoundID)))
        calamity->SetSound(node);
}

bool VHCCHurricane::IsValidLocation(VHComplexUnit*, uint64_t x, uint64_t y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return false;
    if (mNeedsBlockedTile &&
        !gWorld->IsTileBlocked(static_cast<unsigned long>(x), static_cast<unsigned long>(y)))
        return false;
    VHTile* const tile = map->GetTileAtLocation(static_cast<long>(x), static_cast<long>(y));
    if (tile != nullptr && tile->mTerrainType == kStormForbiddenTerrain)
        return false;
    if (!map->IsAreaOnMap(static_cast<unsigned long>(x), static_cast<unsigned long>(y),
                          static_cast<unsigned long>(mHalfSize)))
        return false;
    VHUnitClass* const stormClass = VHGetUnitClass(static_cast<long>(mUnitClassIndex));
    // One and a half times the storm's outer collision sphere, measured from the tile's centre: a
    // sphere of 2 keeps forbidden types 3 away. It is 0 when the class is unknown.
    const float radius = stormClass != nullptr ? stormClass->mOuterCollisionSphere * 1.5f : 0.0f;
    VHUnitList units;
    VHGetUnitsNear(GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f),
                   radius, units);
    for (VHUnit* const unit : units) {
        // Units without hit points do not bar the place, even if their type is forbidden.
        if (unit->GetHitPoints() < 1 || unit->GetUnitClass() == nullptr)
            continue;
        for (const long type : kStormForbiddenTypes) {
            if (unit->GetUnitClass()->mUnitType == type)
                return false;
        }
    }
    return true;
}

void VHCCHurricane::LoadMedia(VHPlayer* player, bool full)
{
    VHLoadCalamityMedia({mStormEffectID, mHitEffectID}, {mSoundID});
    VHLoadCalamityUnitMedia(player, mUnitClassIndex, full);
}

void VHCCHurricane::UnloadMedia(VHPlayer* player)
{
    VHUnloadCalamityMedia({mStormEffectID, mHitEffectID}, {mSoundID});
    VHUnloadCalamityUnitMedia(player, mUnitClassIndex);
}
