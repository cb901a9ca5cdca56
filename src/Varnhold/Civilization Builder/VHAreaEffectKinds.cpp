// The kinds of area effect: healing, morale (fixed, from buildings, from heroes), economy and
// cloaking; the immunities only answer IsImmunity.
#include <cmath>
#include <vector>

#include "U2DPoint.h"
#include "VHAreaEffect.h"
#include "VHComplexUnit.h"
#include "VHMiniMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHSmallTables.h"
#include "VHUUUnitSearch.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

// The bodies are static, so these types carry the effect as an explicit first argument. They must
// match the bodies registered below, because the virtuals call the slots through them.
typedef void (*CloakUnitFunction)(VHAECloaking*, VHComplexUnit*);
typedef bool (*CloakCoversFunction)(VHAECloaking*, unsigned long, VHComplexUnit*, const GE2DPoint&);
VHModOverridable* const sCloakAppliedTo = gVHModOverridables.Add(
    "VHAECloaking::AppliedTo", kVHOverridableSimulation, &VHAECloaking::AppliedToBody);
VHModOverridable* const sCloakCovers = gVHModOverridables.Add(
    "VHAECloaking::Covers", kVHOverridableSimulation, &VHAECloaking::CoversBody);
VHModOverridable* const sCloakRemovedFrom = gVHModOverridables.Add(
    "VHAECloaking::RemovedFrom", kVHOverridableSimulation, &VHAECloaking::RemovedFromBody);

constexpr int64_t kVHMostLevels = 10;
constexpr float kVHMostRate = 10.0f;

// -3 becomes 0 and 12 becomes 10. Above 10, VHAEMorale::Modify would take off more than the whole
// hit and leave negative damage; below 0 it would add damage.
int64_t ClampLevel(int64_t level)
{
    return level < 0 ? 0 : (level > kVHMostLevels ? kVHMostLevels : level);
}

// The test is written as a negation because comparisons with NaN are false: `rate <= 0` would let
// NaN through. A rate of 12 becomes 10.
float ClampRate(float rate)
{
    // A rate that is no number acts as none.
    if (!(rate > 0.0f))
        return 0.0f;
    return rate > kVHMostRate ? kVHMostRate : rate;
}

} // namespace

// Healing.

bool VHAEHealing::Covers(unsigned long player, VHComplexUnit* unit, const GE2DPoint& centre)
{
    // The null test has to stand before IsRepairable; the base Covers makes its own only
    // afterwards.
    return unit != nullptr && unit->IsRepairable() && VHAreaEffect::Covers(player, unit, centre);
}

int64_t VHAEHealing::GetStrength() const
{
    return mTemplate != nullptr ? mTemplate->mLevel : 0;
}

void VHAEHealing::Tick(VHComplexUnit* unit, float milliseconds)
{
    // A unit without hit points is not brought back, and healing pauses during a cinematic.
    if (unit == nullptr || unit->mHitPoints < 1 || (gWorld != nullptr && gWorld->mInCinematic))
        return;
    const double level = mTemplate != nullptr ? static_cast<double>(mTemplate->mLevel) : 0.0;
    // Level 8 over 250 ms gives 0.25 * 8 = 2 points. Level 5 over 50 ms gives 0.25, which rounds
    // to 0 and is raised to 1, so short ticks heal faster than the level alone suggests. The
    // minimum of 1 also applies at level 0 or without a template.
    int64_t heal = VHRoundToInt32(static_cast<double>(milliseconds) * 0.001 * level);
    if (heal < 1)
        heal = 1;
    const int64_t most = unit->GetMaxHitPoints();
    // Stops at the maximum: 98 + 5 with a maximum of 100 gives 100.
    const int64_t healed = unit->mHitPoints + heal < most ? unit->mHitPoints + heal : most;
    unit->SetHitPoints(static_cast<long>(healed));
}

// Morale.

bool VHAEMorale::Modify(long attribute, long value, long& out)
{
    if (attribute != kVHAreaEffectDamageTaken)
        return false;
    // GetLevel is virtual, so the kinds derived from this one supply their own level and share
    // this clamp. Level 3 on a hit of 50 takes off 15 and leaves 35; level 10 leaves 0.
    const double level = static_cast<double>(ClampLevel(GetLevel()));
    out = static_cast<long>(value - VHRoundToInt32(level * 0.1 * static_cast<double>(value)));
    return true;
}

int64_t VHAEMorale::GetStrength() const
{
    // Not clamped, unlike the level in Modify: a level of 12 reports 12 here though it reduces
    // damage no more than 10 does.
    return GetLevel();
}

int64_t VHAEMorale::GetLevel() const
{
    return mTemplate != nullptr ? mTemplate->mLevel : 0;
}

int64_t VHAEMorale::Virtual50() const
{
    return GetLevel();
}

// Starts dirty with a count of 0, so no building adds morale until the first Recount. The limit is
// fixed here: a template maximum of 4 and a variant bonus of 2 allow 6.
VHAEMoraleFromBuildings::VHAEMoraleFromBuildings(VHAreaEffectTemplate* areaTemplate)
    : VHAEMorale(areaTemplate), mDirty(true), mMaxCount(0), mCount(0)
{
    const VHGameVariant* const variant = VHPlayerWorldGameVariant();
    mMaxCount = (mTemplate != nullptr ? mTemplate->mMaxLevel : 0) +
                (variant != nullptr ? variant->mMoraleBonus : 0);
}

int64_t VHAEMoraleFromBuildings::GetLevel() const
{
    return mCount < mMaxCount ? mCount : mMaxCount;
}

void VHAEMoraleFromBuildings::MarkDirty()
{
    mDirty = true;
}

// Searches a square of tiles around the position, filters the units found and stores the clamped
// count. While the flag is clear it returns at once, so a change among the buildings shows only
// after MarkDirty.
void VHAEMoraleFromBuildings::Recount(long milliseconds)
{
    (void)milliseconds;
    if (!mDirty)
        return;
    const double radius = GetRadius();
    const int64_t r = VHRoundToInt32(radius);
    const int64_t tx = VHRoundToInt32(std::trunc(static_cast<double>(mPosition.x)));
    const int64_t ty = VHRoundToInt32(std::trunc(static_cast<double>(mPosition.y)));
    const float fx = mPosition.x - static_cast<float>(tx);
    const float fy = mPosition.y - static_cast<float>(ty);
    // A position near a tile's centre spans the tiles on both sides alike; elsewhere the square
    // ends one tile short on the high side.
    const bool centred = fx > 0.25f && fx < 0.75f && fy > 0.25f && fy < 0.75f;
    // With radius 4, position (20.5, 30.5) is centred and gives x 16 to 24 and y 26 to 34.
    // Position (20.0, 30.0) gives x 16 to 23 and y 26 to 33.
    const int64_t high = centred ? r : r - 1;
    const U2DRectangle<long> area(static_cast<long>(ty + high), static_cast<long>(tx - r),
                                  static_cast<long>(tx + high), static_cast<long>(ty - r));
    std::vector<VHUnit*> units;
    VHGetUnitsInRectangle(area, units, VHAnyUnit(), true);
    int64_t count = 0;
    for (VHUnit* const unit : units) {
        // The search accepts any unit, so the whole selection happens here: the effect's player,
        // the morale building type, alive and completed. The generating unit is not excluded.
        if (unit->mPlayer == nullptr || unit->mPlayer->mPlayerNumber != mPlayer ||
            unit->mUnitClass == nullptr || unit->mUnitClass->mUnitType != kVHMoraleBuildingType ||
            unit->mHitPoints < 1 || unit->mComplexUnit == nullptr ||
            !unit->mComplexUnit->mIsComplete)
            continue;
        // Other shapes cut the square down to a circle, measured between whole tiles with the
        // unrounded radius. At radius 4 an offset of (4, 0) counts (16 <= 16), while (3, 3) does
        // not (18 > 16).
        if (mTemplate == nullptr || mTemplate->mShape != kVHAreaEffectSquare) {
            const double dx = static_cast<double>(unit->mTileX - tx);
            const double dy = static_cast<double>(unit->mTileY - ty);
            if (dx * dx + dy * dy > radius * radius)
                continue;
        }
        ++count;
    }
    mCount = count < 0 ? 0 : (count > mMaxCount ? mMaxCount : count);
    mDirty = false;
}

void VHAEMoraleFromBuildings::RestoreCount(int64_t count, bool dirty)
{
    // The limit comes from this effect's construction, not from the save: a saved 9 under a limit
    // of 6 becomes 6. A restored dirty flag makes the next Recount replace the value.
    mCount = count < 0 ? 0 : (count > mMaxCount ? mMaxCount : count);
    mDirty = dirty;
}

int64_t VHAEMoraleFromMilitaryHeroes::GetLevel() const
{
    // The template's level plays no part here. A hero that is dead or has no class upgrade gives
    // level 0, which leaves damage unchanged.
    if (mUnit == nullptr || mUnit->mHitPoints < 1 || mUnit->mPlayerUnitClass == nullptr)
        return 0;
    return VHRoundToInt32(static_cast<double>(mUnit->mPlayerUnitClass->mLeadership));
}

// Economy.

bool VHAEEconomy::Modify(long attribute, long value, long& out)
{
    if (attribute != kVHAreaEffectEconomyRate)
        return false;
    // The factor replaces the value rather than adding to it: 1.25 on 80 gives 100, and a factor
    // of 0 gives 0.
    const float factor = ClampRate(GetRate());
    out =
        static_cast<long>(VHRoundToInt32(static_cast<double>(factor) * static_cast<double>(value)));
    return true;
}

float VHAEEconomyFromUnits::GetRate() const
{
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr)
        return 0.0f;
    return ClampRate(mUnit->mUnitClass->mGarrisonBonus);
}

int64_t VHAEEconomyFromUnits::GetStrength() const
{
    // The cast drops the fraction, so a rate of 1.25 gives 12. As GetRate is already clamped, the
    // result stays within 0 to 100.
    return static_cast<int64_t>(10.0f * GetRate());
}

int64_t VHAEEconomyFromUnits::Virtual50() const
{
    return GetStrength();
}

// Cloaking.

void VHAECloaking::AppliedTo(VHComplexUnit* unit)
{
    sCloakAppliedTo->Get<CloakUnitFunction>()(this, unit);
}

bool VHAECloaking::Covers(unsigned long player, VHComplexUnit* unit, const GE2DPoint& centre)
{
    return sCloakCovers->Get<CloakCoversFunction>()(this, player, unit, centre);
}

void VHAECloaking::RemovedFrom(VHComplexUnit* unit)
{
    sCloakRemovedFrom->Get<CloakUnitFunction>()(this, unit);
}

int64_t VHAECloaking::GetStrength() const
{
    // Taken from the template's maximum level, not from mLevel as in healing. Modify hands out the
    // same number as the detection radius, whatever value it is given.
    return mTemplate != nullptr ? mTemplate->mMaxLevel : 0;
}

bool VHAECloaking::Modify(long attribute, long value, long& out)
{
    (void)value;
    if (attribute != kVHAreaEffectCloakDetection)
        return false;
    out = static_cast<long>(GetStrength());
    return true;
}

void VHAECloaking::AppliedToBody(VHAECloaking* effect, VHComplexUnit* unit)
{
    (void)effect;
    if (unit != nullptr)
        unit->mIsCloakable = true;
}

bool VHAECloaking::CoversBody(VHAECloaking* effect, unsigned long player, VHComplexUnit* unit,
                              const GE2DPoint& centre)
{
    // The qualified name is essential: a plain effect->Covers would dispatch to
    // VHAECloaking::Covers, which calls the slot and would come back here without end.
    return effect->VHAreaEffect::Covers(player, unit, centre);
}

void VHAECloaking::RemovedFromBody(VHAECloaking* effect, VHComplexUnit* unit)
{
    (void)effect;
    if (unit == nullptr)
        return;
    // Asked before the flags below change, so the answer describes the unit as it was under the
    // effect.
    const bool hidden = VHIsCloakedEnemyOf(unit, VHPlayerWorldLocalPlayer());
    // Falls back to what the unit's class allows. A class that can cloak by itself keeps its
    // current cloaked state; otherwise the unit is uncovered.
    unit->mIsCloakable = unit->mUnitClass != nullptr && unit->mUnitClass->mIsCloakable;
    if (!unit->mIsCloakable)
        unit->mIsCloaked = false;
    // A cloaked enemy was kept off the minimap; it shows again at its tile.
    if (hidden && gMiniMap != nullptr)
        gMiniMap->MoveUnit(unit, kRTSOffMap, kRTSOffMap, static_cast<long>(unit->mTileX),
                           static_cast<long>(unit->mTileY));
}
