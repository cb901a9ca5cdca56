/*
 * Counts units per class id and hands them out by lowering the count; the category and kind
 * searches pick an id and leave the counting to TakeUnitClass.
 */
#include "VHAIFOPAvailablePersonnelGatherer.h"

#include "VHUnit.h"
#include "VHUnitClass.h"

void VHAIFOPAvailablePersonnelGatherer::AddUnit(const std::pair<long, VHUnit*>& unit)
{
    const auto found = mUnits.find(unit.first);
    if (found != mUnits.end()) {
        found->second.first += 1;
        return;
    }
    // The class is that of the first unit added; a null first unit leaves a null class, which both
    // searches skip.
    mUnits[unit.first] =
        std::make_pair(1L, unit.second != nullptr ? unit.second->mUnitClass : nullptr);
}

long VHAIFOPAvailablePersonnelGatherer::TakeUnitClass(long id)
{
    const auto found = mUnits.find(id);
    if (found == mUnits.end())
        return 0;
    found->second.first -= 1;
    if (found->second.first <= 0)
        mUnits.erase(found);
    return id;
}

long VHAIFOPAvailablePersonnelGatherer::TakeByCategory(long category)
{
    for (const auto& [id, entry] : mUnits) {
        // Must return at once: TakeUnitClass may erase the entry the loop stands on.
        if (entry.second != nullptr && entry.second->mCategory == category)
            return TakeUnitClass(id);
    }
    return 0;
}

long VHAIFOPAvailablePersonnelGatherer::TakeByKind(long kind)
{
    for (const auto& [id, entry] : mUnits) {
        if (entry.second != nullptr && entry.second->mAIKind == kind)
            return TakeUnitClass(id);
    }
    return 0;
}
