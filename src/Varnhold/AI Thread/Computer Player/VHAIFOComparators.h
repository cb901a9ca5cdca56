// The computer player's orderings of unit classes and targets.
#pragma once

#include <utility>

#include "VHUnit.h"
#include "VHUnitClass.h"

// On two unit class ids: the first class's epoch is later (newest classes first). An id without a
// class counts as epoch -1.
struct VHAIFOUnitClassGreater
{
    bool operator()(long a, long b) const { return EpochOf(a) > EpochOf(b); }
    static long EpochOf(long id)
    {
        const VHUnitClass* const unitClass =
            id >= 0 && static_cast<unsigned long>(id) < gUnitClassTableSize ? gUnitClassTable[id]
                                                                            : nullptr;
        return unitClass != nullptr ? static_cast<long>(unitClass->mEpoch) : -1;
    }
};

// On two (unit, score) pairs: buildings of category 19 before all others, then the higher score.
struct VHCPITargetScoreGreater
{
    static constexpr long kBuildingCategory = 19;

    bool operator()(const std::pair<VHUnit*, long>& a, const std::pair<VHUnit*, long>& b) const
    {
        const bool aBuilding = IsBuilding(a.first);
        const bool bBuilding = IsBuilding(b.first);
        if (aBuilding != bBuilding)
            return aBuilding;
        return a.second > b.second;
    }
    static bool IsBuilding(const VHUnit* unit)
    {
        return unit != nullptr && unit->mUnitClass != nullptr &&
               unit->mUnitClass->mCategory == kBuildingCategory;
    }
};
