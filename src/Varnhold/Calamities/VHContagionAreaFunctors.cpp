// The rules of the area calamities: the area effect's damage and the extra-damage mark.
#include "VHContagionFunctor.h"

#include <cmath>

#include "RTSTile.h"
#include "VHCalamity.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

// The ground height under a point for an effect: 0 over water, else the tile's height.
float EffectHeightAt(const GE3DPoint& point)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return 0.0f;
    // Floor, unlike a plain cast, keeps points just below zero off tile 0: -0.5 gives -1, where a
    // cast would give 0.
    const RTSTile* const tile = map->GetTile(static_cast<long>(std::floor(point.x)),
                                             static_cast<long>(std::floor(point.y)));
    if (tile == nullptr || tile->mTerrainType == kRTSTerrainDeepWater ||
        tile->mTerrainType == kRTSTerrainShallowWater)
        return 0.0f;
    return tile->mElevation;
}

} // namespace

VHAreaEffectFunctor::VHAreaEffectFunctor(VHGraphicEffect* infectEffect, VHGraphicEffect* hitEffect,
                                         int64_t damage, int64_t interval, uint64_t unitSet,
                                         int64_t hitKind)
    : mInfectEffect(infectEffect), mHitEffect(hitEffect), mDamagePerUpdate(damage),
      mUpdateInterval(interval), mUnitSet(unitSet), mHitKind(hitKind)
{}

void VHAreaEffectFunctor::Update(float elapsedMs, VHCalamity* calamity)
{
    // The count is taken once per tick and kept, so that Apply charges the same number of
    // intervals to each unit it is called for in that tick.
    mUpdates = CountUpdates(mUpdateInterval, elapsedMs, calamity);
}

void VHAreaEffectFunctor::Infect(VHUnit* unit, VHCalamity* calamity)
{
    if (mInfectEffect == nullptr)
        return;
    // The effect appears at the calamity's target location, not at the unit that joins. Working on
    // a copy leaves the calamity's own point with its old height.
    GE3DPoint point = calamity->mTargetLocation;
    point.z = EffectHeightAt(point);
    VHPresentation().CreateEffectAtPoint(unit, point, mInfectEffect);
}

void VHAreaEffectFunctor::Apply(VHUnit* unit, float, VHCalamity* calamity)
{
    if (mUpdates <= 0)
        return;
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    // The upgrade's second factor is the class's calamity damage factor.
    const float factor = upgrade != nullptr ? upgrade->mUpgradeFactor2 : 1.0f;
    // Two intervals of 15 damage make 30, and a factor of 0.5 brings that to 15. The product must
    // not be negative, since the unsigned cast would turn it into a huge number. The result is
    // narrowed to float before rounding, so a change of precision here can move an amount across a
    // rounding edge.
    const float base = static_cast<float>(static_cast<uint64_t>(mUpdates * mDamagePerUpdate));
    const int64_t amount = VHRoundToInt32(static_cast<double>(
        static_cast<float>(static_cast<double>(base) * static_cast<double>(factor))));
    // Amounts below 2 are dropped along with their hit effect. They are not saved up, because the
    // next Update overwrites the count.
    if (amount < 2)
        return;
    ShowOn(unit, mHitEffect);
    Hit(unit, amount, calamity, mHitKind);
}

// The base gets no effects, damage or interval because this rule overrides Infect and Apply. It
// still inherits SkipsSpread, so the mark does not spread.
VHAEExtraDamageFunctor::VHAEExtraDamageFunctor(uint64_t unitSet, int64_t hitKind, bool firstEffect)
    : VHAreaEffectFunctor(nullptr, nullptr, 0, 0, unitSet, hitKind), mFirstEffect(firstEffect)
{}

void VHAEExtraDamageFunctor::Infect(VHUnit* unit, VHCalamity* calamity)
{
    VHUnit* const caster = calamity->GetCasterUnit();
    // Without a caster there is no side to spare, and the owner tests are left out altogether.
    if (caster != nullptr) {
        const VHPlayer* const casterPlayer = caster->mPlayer;
        const VHPlayer* const owner = unit->mPlayer;
        if (owner == casterPlayer)
            return;
        // The stance read is the caster's player toward the unit's owner, not the reverse. The
        // number is checked first because it indexes the stance array.
        if (casterPlayer != nullptr && owner != nullptr && owner->mPlayerNumber >= 0 &&
            owner->mPlayerNumber < kVHPlayerNumbers &&
            casterPlayer->mDiplomaticStance[owner->mPlayerNumber] == kVHStanceAllied)
            return;
    }
    VHComplexUnit* const complex = unit->mComplexUnit;
    if (complex == nullptr)
        return;
    // The class's two marks are the effects of its record offsets 652 and 656.
    if (unit->mUnitClass != nullptr)
        ShowOn(unit, mFirstEffect ? unit->mUnitClass->mEffect652 : unit->mUnitClass->mEffect656);
    // This is a count and not a flag, so marks from several calamities can overlap: two marks make
    // 2, and curing one leaves 1.
    ++complex->mMoralePenalty;
}

void VHAEExtraDamageFunctor::Cure(VHUnit* unit, VHCalamity*)
{
    if (unit->mComplexUnit != nullptr)
        --unit->mComplexUnit->mMoralePenalty;
}

// The mark deals no damage of its own; it works through the count raised in Infect.
void VHAEExtraDamageFunctor::Apply(VHUnit*, float, VHCalamity*) {}
