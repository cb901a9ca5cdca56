// A named group of unit types: unit families, single unit types (exceptions to the families when
// both are given), and other sets whose members are added or taken away.
#pragma once

#include <cstdint>
#include <set>

#include "UWideString.h"

// A callback over the members of a set: true to go on, false to stop.
class VHUnitSetFunctor
{
public:
    virtual ~VHUnitSetFunctor() = default;
    virtual bool Execute(long unitType) = 0;
};

class VHUnitSet
{
public:
    VHUnitSet();
    virtual ~VHUnitSet() = default;

    void Init();
    // Ignores 0 and families the database does not know.
    void AddFamily(unsigned long family);
    // Ignores 0.
    void AddUnitType(unsigned long type);
    // Membership through the included and excluded sets.
    bool Contains(unsigned long type) const;
    // Calls the functor for each member from type 1 to the unit class table's end, in order, until
    // it answers false.
    void ForEach(VHUnitSetFunctor* functor) const;

    std::set<uint64_t> mFamilies;
    std::set<uint64_t> mUnitTypes;
    UWideString mName;
    VHUnitSet* mIncludedSet;
    VHUnitSet* mExcludedSet;
    bool mHasFamilies;
    bool mShowInEditor;

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    bool ContainsBase(unsigned long type) const;

private:
    bool BaseContains(unsigned long type) const;
};
