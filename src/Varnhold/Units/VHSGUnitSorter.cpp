/*
 * Decides which of two selected units goes first. Compare takes one of two paths: units of the
 * same class are told apart by health and id, units of different classes by values read through
 * ValuesOf. Neither path changes a unit.
 */
#include "VHSGUnitSorter.h"

#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

namespace {

// Above a tenth of the owner's maximum hit points of the class (the tenth in single precision,
// widened, as the ratio is compared in double precision).
bool IsHealthy(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const values = unit->mPlayerUnitClass;
    // The owner's upgraded maximum is preferred, and the unit's own stands in when there are no
    // owner values.
    const int64_t maximum = values != nullptr ? values->mHitPoints : unit->GetMaxHitPoints();
    if (maximum <= 0)
        return unit->mHitPoints > 0;
    // With a maximum of 100, 10 hit points give 0.1, just below the widened 0.1f, so 11 is the
    // first healthy value.
    const double ratio = static_cast<double>(unit->mHitPoints) / static_cast<double>(maximum);
    return ratio > static_cast<double>(0.1f);
}

struct ClassValues
{
    float mRange = 0.0f;
    float mAttack = 0.0f;
    float mScale = 0.0f;
    bool mIsMelee = false;
    int64_t mUnitType = 0;
};

ClassValues ValuesOf(const VHComplexUnit* unit)
{
    // A missing upgrade or class leaves zeros, so such a unit can still be compared.
    ClassValues values;
    if (const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass) {
        values.mRange = upgrade->mRange;
        values.mAttack = upgrade->mAttack;
        values.mScale = upgrade->mScale;
    }
    if (const VHUnitClass* const unitClass = unit->mUnitClass) {
        values.mIsMelee = unitClass->mIsMelee;
        values.mUnitType = unitClass->mUnitType;
    }
    return values;
}

} // namespace

bool VHSGUnitSorter::Compare(VHComplexUnit* const& a, VHComplexUnit* const& b) const
{
    if (a->mUnitClass == b->mUnitClass) {
        const bool healthyA = IsHealthy(a);
        if (healthyA != IsHealthy(b))
            return healthyA;
        return a->mUnitID < b->mUnitID;
    }
    const ClassValues va = ValuesOf(a);
    const ClassValues vb = ValuesOf(b);
    if (va.mRange != vb.mRange)
        return va.mRange < vb.mRange;
    // One melee class of the two is enough for attack to decide.
    if (va.mIsMelee || vb.mIsMelee) {
        if (va.mAttack != vb.mAttack)
            return va.mAttack > vb.mAttack;
    } else if (va.mScale != vb.mScale) {
        return va.mScale < vb.mScale;
    }
    return va.mUnitType < vb.mUnitType;
}
