/*
 * Decides whether a unit type belongs to a set: its own families and types first, then the
 * included set, and last the excluded set, which overrules both. Contains goes through the mod
 * slot, and ContainsBase asks linked sets through Contains, so a replacement is heard at every
 * level. The links must not form a cycle, since nothing here ends the recursion.
 */
#include "VHUnitSet.h"

#include "VHCombatTables.h"
#include "VHUnitClass.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHUnitSet: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

VHModOverridable* const sContainsSlot =
    ModSlot<&VHUnitSet::ContainsBase>::Add("VHUnitSet::Contains", kVHOverridableSimulation);

} // namespace

VHUnitSet::VHUnitSet()
    : mIncludedSet(nullptr), mExcludedSet(nullptr), mHasFamilies(false), mShowInEditor(false)
{}

void VHUnitSet::Init()
{
    mFamilies.clear();
    mUnitTypes.clear();
    mName = "";
    mIncludedSet = nullptr;
    mExcludedSet = nullptr;
    mHasFamilies = false;
    mShowInEditor = false;
}

void VHUnitSet::AddFamily(unsigned long family)
{
    if (family == 0 || family >= gU4E8714)
        return;
    mFamilies.insert(family);
    mHasFamilies = true;
}

void VHUnitSet::AddUnitType(unsigned long type)
{
    if (type != 0)
        mUnitTypes.insert(type);
}

bool VHUnitSet::BaseContains(unsigned long type) const
{
    // A set with no families or types of its own holds every type, so one with only an excluded
    // set means all but that set's members.
    if (mFamilies.empty() && mUnitTypes.empty())
        return true;
    const VHUnitClass* const unitClass =
        gUnitClassTable != nullptr && type < gUnitClassTableSize ? gUnitClassTable[type] : nullptr;
    if (unitClass == nullptr)
        return false;
    // With families, the listed types are exceptions: given family 3 and type 12, type 12 is out
    // even if its family is 3. A negative family is turned away before the cast makes it huge.
    if (mHasFamilies)
        return unitClass->mFamily >= 0 &&
               mFamilies.count(static_cast<uint64_t>(unitClass->mFamily)) != 0 &&
               mUnitTypes.count(type) == 0;
    return mUnitTypes.count(type) != 0;
}

bool VHUnitSet::ContainsBase(unsigned long type) const
{
    bool member = BaseContains(type);
    if (!member)
        member = mIncludedSet != nullptr && mIncludedSet->Contains(type);
    if (member && mExcludedSet != nullptr && mExcludedSet->Contains(type))
        member = false;
    return member;
}

void VHUnitSet::ForEach(VHUnitSetFunctor* functor) const
{
    if (functor == nullptr)
        return;
    for (unsigned long type = 1; type < gUnitClassTableSize; ++type) {
        if (Contains(type) && !functor->Execute(static_cast<long>(type)))
            return;
    }
}

bool VHUnitSet::Contains(unsigned long type) const
{
    return ModSlot<&VHUnitSet::ContainsBase>::Call(sContainsSlot, this, type);
}
