// The order of a selection's members (VHSelectedGroup::SortUnits): within one class, units above a
// tenth of their hit points first, then by unit id; across classes by the owner's class values:
// shorter range first, then (melee classes) stronger attack or (others) smaller scale first, then
// the smaller unit type.
#pragma once

class VHComplexUnit;

class VHSGUnitSorter
{
public:
    virtual ~VHSGUnitSorter() = default;

    // Whether a goes before b.
    bool Compare(VHComplexUnit* const& a, VHComplexUnit* const& b) const;
    bool operator()(VHComplexUnit* const& a, VHComplexUnit* const& b) const
    {
        return Compare(a, b);
    }
};
