/*
 * Draws the cast first and infects later, with a contagion helper that starts out empty. Start
 * creates the helper, keeps its id in mIntPlaceHolder1 and draws the effect onto the affected
 * tiles; once mTimeAlive reaches mDelay, Update calls Land, which adds the units to that helper.
 * The flag mBoolPlaceHolder1, cleared by Reset, makes Land run once per cast. Stop ends the sounds
 * and the helper.
 */
#include "VHCCLeprosy.h"

#include <cmath>

#include "RTSTile.h"
#include "VHCalamity.h"
#include "VHCalamityHelperHooks.h"
#include "VHComplexUnit.h"
#include "VHContagionCalamities.h"
#include "VHContagionFunctor.h"
#include "VHDTRecords.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUnit.h"
#include "VHWorld.h"

VHCCLeprosy::VHCCLeprosy()
{
    mCalamityFlag = kVHCalamityFlagLeprosy;
}

VHCCLeprosy::~VHCCLeprosy()
{
    delete mFunctor;
    VHContagionDropEffect(mEffect);
}

void VHCCLeprosy::Initialize(const VHCalamityData* record)
{
    VHLocationCalamityClass::Initialize(record);
    // The old functor and effect are released first, so that Initialize can run again on the same
    // class.
    delete mFunctor;
    VHContagionDropEffect(mEffect);
    mEffect = VHContagionTakeEffect(record->mGraphicEffectID1);
    // The landing waits for the effect's duration; with no effect the delay is 0 and the sickness
    // lands on the first update.
    mDelay = mEffect != nullptr ? mEffect->mDuration : 0;
    mSound = GetSoundObject(record->mSoundID);
    mRadius = record->mIntParam1;
    mDamagePerUpdate = record->mIntParam2;
    mFunctor = new VHLeprosyFunctor(mDamagePerUpdate, record->mIntParam3, GetUnitSet(),
                                    VHContagionHitKind(record->mIsBlockedByImmunity != 0));
}

VHContagionFunctor* VHCCLeprosy::GetContagionFunctor()
{
    return mFunctor;
}

void VHCCLeprosy::Reset(VHCalamity* calamity)
{
    // Not landed yet.
    calamity->mBoolPlaceHolder1 = false;
}

bool VHCCLeprosy::Start(VHCalamity* calamity)
{
    // Created without a target, since nobody is ill until Land. If there is no helper the cast
    // fails here, before anything is drawn or any random number is used.
    const int64_t id = VHCreateCalamityHelper(mFunctor, calamity, nullptr);
    if (!VHHasCalamityHelper(id))
        return false;
    calamity->mIntPlaceHolder1 = id;
    ShowCast(calamity);
    calamity->SetSound(PlaySoundObject(mSound));
    return true;
}

long VHCCLeprosy::Update(VHCalamity* calamity, float elapsedMs)
{
    const long result = UpdateTimeAlive(calamity, elapsedMs, calamity->mIntPlaceHolder1);
    // Tested after UpdateTimeAlive but before its result is returned, so a landing that falls due
    // in this step still happens whatever that result is.
    if (calamity->mTimeAlive >= static_cast<float>(mDelay) && !calamity->mBoolPlaceHolder1) {
        Land(calamity);
        calamity->mBoolPlaceHolder1 = true;
    }
    if (mSound != nullptr)
        UpdateSound(calamity, mSound, -1.0f, 0.0f, true);
    return result;
}

void VHCCLeprosy::Stop(VHCalamity* calamity)
{
    calamity->StopSound();
    calamity->StopSecondarySound();
    VHContagionEndHelper(calamity, "src/Varnhold/Calamities/VHCCLeprosy");
}

bool VHCCLeprosy::IsValidLocation(VHComplexUnit*, uint64_t x, uint64_t y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The margin is half the radius, rounded up: a radius of 5 asks for an area of 3, a radius of
    // 4 for 2.
    return map != nullptr &&
           map->IsAreaOnMap(static_cast<unsigned long>(x), static_cast<unsigned long>(y),
                            static_cast<unsigned long>((mRadius + 1) / 2));
}

// Does nothing, because Start plays the sound itself and hands it to the calamity.
void VHCCLeprosy::PlaySound(VHCalamity*) {}

void VHCCLeprosy::GetSourceLocation(VHCalamity* calamity, GE3DPoint& out) const
{
    VHUnit* const caster = calamity->GetCasterUnit();
    if (caster != nullptr)
        caster->GetPosition(out);
    else
        out = calamity->mTargetLocation;
}

void VHCCLeprosy::GetAffectedTiles(VHCalamity* calamity, std::vector<U2DPoint<long>>& out) const
{
    out.clear();
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return;
    VHTileList tiles;
    // Rounds down to the tile that holds the target: 7.9 gives tile 7, and -0.5 gives -1, where a
    // plain cast would give 0.
    VHGetTilesInRadius(static_cast<long>(std::floor(calamity->mTargetLocation.x)),
                       static_cast<long>(std::floor(calamity->mTargetLocation.y)),
                       static_cast<unsigned long>(mRadius), true, tiles);
    for (const U2DPoint<long>& tile : tiles) {
        if (map->GetTile(tile.mX, tile.mY) != nullptr)
            out.push_back(tile);
    }
}

void VHCCLeprosy::ShowCast(VHCalamity* calamity)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    GE3DPoint source;
    GetSourceLocation(calamity, source);
    // Refills mTiles, a buffer that all casts of this class share. Without a map it comes back
    // empty, so the loop below never uses the null map.
    GetAffectedTiles(calamity, mTiles);
    VHSimulationHost& simulation = VHSimulation();
    VHPresentationHost& presentation = VHPresentation();
    for (const U2DPoint<long>& tile : mTiles) {
        // Both draws happen for every tile on every machine, whatever is shown there.
        const double drawX = simulation.GetRandom();
        // Kept as a statement of its own so that x is always drawn before y; as arguments of one
        // call their order would not be fixed.
        const double drawY = simulation.GetRandom();
        GE3DPoint point;
        // The two halves cancel out, which leaves the tile's coordinate plus the draw: tile 12
        // with a draw of 0.25 gives 12.25.
        point.x = static_cast<float>(drawX - 0.5 + static_cast<double>(tile.mX) + 0.5);
        point.y = static_cast<float>(drawY - 0.5 + static_cast<double>(tile.mY) + 0.5);
        const RTSTile* const mapTile = map->GetTile(tile.mX, tile.mY);
        point.z = mapTile != nullptr ? mapTile->mElevation : 0.0f;
        if (mEffect != nullptr)
            presentation.CreateEffectBetweenPoints(source, point, mEffect);
    }
}

void VHCCLeprosy::Land(VHCalamity* calamity)
{
    VHUnitList units;
    VHGetUnitsInRadius(GE2DPoint(calamity->mTargetLocation.x, calamity->mTargetLocation.y),
                       static_cast<float>(mRadius), units);
    const bool blocked = mIsBlockedByImmunity != 0;
    for (std::size_t i = units.size(); i-- > 0;) {
        VHUnit* const unit = units[i];
        // CanInfect is the functor's own test; units that fail it are passed over without any
        // effect.
        if (unit == nullptr || mFunctor == nullptr || !mFunctor->CanInfect(unit))
            continue;
        VHGraphicEffect* effect = nullptr;
        // Checked only when the class can be blocked by immunity. An immune unit shows its
        // immunity effect, if there is one, and is not added to the helper.
        if (blocked && unit->mComplexUnit != nullptr &&
            unit->mComplexUnit->GetEffect(kVHCalamityImmunityEffect, effect)) {
            if (effect != nullptr)
                VHPresentation().CreateUnitEffect(unit, effect);
            continue;
        }
        // Uses the id that Start stored, so Land must not run before Start has succeeded.
        VHAddUnitToCalamityHelper(calamity->mIntPlaceHolder1, unit, true);
    }
}

void VHCCLeprosy::LoadMedia(VHPlayer*, bool full)
{
    VHContagionLoadMedia(mEffect, full);
    VHContagionLoadMedia(mSound);
}

void VHCCLeprosy::UnloadMedia(VHPlayer*)
{
    VHContagionUnloadMedia(mEffect);
    VHContagionUnloadMedia(mSound);
}
