// The flying subgroups' scan: the units in the rectangle that the filter accepts all become
// primary target records, from the last unit found to the first; no secondary targets.
#pragma once

#include <vector>

#include "VHCPASGTargets.h"
#include "VHCPAttackSubGroup.h"
#include "VHComplexUnit.h"

template <class Filter>
void VHCPASGCollectPrimaryTargets(VHCPAttackSubGroup& subGroup, const U2DRectangle<long>& rectangle,
                                  const Filter& filter)
{
    std::vector<VHUnit*> units;
    VHCollectASGTargets(rectangle, units, filter, true);
    if (units.empty())
        return;
    subGroup.mTargets.reserve(subGroup.mTargets.size() + units.size());
    for (size_t i = units.size(); i-- > 0;) {
        if (auto* const complex = dynamic_cast<VHComplexUnit*>(units[i]))
            subGroup.mTargets.push_back(VHCPAttackSubGroup::NewTarget(complex));
    }
}
