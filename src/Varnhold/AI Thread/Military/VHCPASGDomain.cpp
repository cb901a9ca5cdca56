/*
 * Sorts unit classes into air, sea and land by category number and reads a unit's fighting and
 * movement figures. The three category lists share no number, and a category in none of them, such
 * as 1, belongs to no domain. Range, speed and attack come from the unit's upgrade record when it
 * has one, otherwise from its class, and are 0 when neither exists. Area effect has no class
 * fallback, so it is 0 without an upgrade.
 */
#include "VHCPASGDomain.h"

#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

bool VHCPASGIsAirCategory(int64_t category)
{
    return category == 3 || category == 7 || category == 17 || category == 26 || category == 28;
}

bool VHCPASGIsSeaCategory(int64_t category)
{
    switch (category) {
    case 4:
    case 8:
    case 10:
    case 14:
    case 18:
    case 21:
    case 22:
    case 27: return true;
    default: return false;
    }
}

bool VHCPASGIsLandCategory(int64_t category)
{
    return category == 5 || category == 6 || category == 13 || category == 16 || category == 23;
}

bool VHCPASGIsAir(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && VHCPASGIsAirCategory(unitClass->mCategory);
}

bool VHCPASGIsSea(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && VHCPASGIsSeaCategory(unitClass->mCategory);
}

bool VHCPASGIsLand(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && VHCPASGIsLandCategory(unitClass->mCategory);
}

namespace {

const VHUnitClassUpgrade* UpgradeOf(const VHComplexUnit* unit)
{
    return unit != nullptr ? unit->GetUpgrade() : nullptr;
}

} // namespace

float VHCPASGRangeOf(const VHComplexUnit* unit)
{
    if (const VHUnitClassUpgrade* const upgrade = UpgradeOf(unit))
        return upgrade->mRange;
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mRange : 0.0f;
}

// A class with influence 0 still counts as 1 if it has any attack; with attack 0 it stays 0. The
// class must not be null, unlike in the domain tests above.
int64_t VHCPASGInfluenceOf(const VHUnitClass* unitClass)
{
    return unitClass->mInfluence == 0 && unitClass->mAttack != 0 ? 1 : unitClass->mInfluence;
}

float VHCPASGSpeedOf(const VHComplexUnit* unit)
{
    if (const VHUnitClassUpgrade* const upgrade = UpgradeOf(unit))
        return upgrade->mMaxVelocity;
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mMaxVelocity : 0.0f;
}

float VHCPASGAttackOf(const VHComplexUnit* unit)
{
    if (const VHUnitClassUpgrade* const upgrade = UpgradeOf(unit))
        return upgrade->mAttack;
    return unit != nullptr && unit->mUnitClass != nullptr
               ? static_cast<float>(unit->mUnitClass->mAttack)
               : 0.0f;
}

float VHCPASGAreaEffectOf(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = UpgradeOf(unit);
    return upgrade != nullptr ? upgrade->mAreaEffect : 0.0f;
}

bool VHCPASGIsPlaced(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mTileX != kRTSOffMap && unit->mTile != nullptr;
}

float VHCPASGToHit(int64_t family, int64_t ammo)
{
    // An index equal to its limit is already out of range: with a limit of 5, 4 is read and 5
    // gives 0.
    if (gU4E8708 == nullptr || family < 0 || ammo < 0 ||
        static_cast<uint64_t>(family) >= gU4E8714 || static_cast<uint64_t>(ammo) >= gU4E8718)
        return 0.0f;
    return gU4E8708[family][ammo];
}
