// The table of all unit classes, indexed by unit type (not by dbobjects row): null where a type
// has no class. It starts on a static store of 768 entries, grows onto the heap and never shrinks;
// it holds one counted reference on each class. Built once at start-up on the main thread and read
// by every thread during play without a lock, since it does not change then.
#pragma once

#include <cstdint>

#include "VHDTRecords.h"

class VHPhysicsModel;
class VHUnitClass;

constexpr unsigned long kVHUnitClassStoreSize = 768;

extern VHUnitClass** gUnitClassTable;
extern unsigned long gUnitClassTableSize;
extern VHUnitClass* gUnitClassStore[kVHUnitClassStoreSize];

// Grows the table to exactly count entries (new ones null) when it has fewer.
void VHGrowUnitClassTable(unsigned long count);

// The class of a unit type; null outside the table or for an empty entry.
VHUnitClass* VHGetUnitClass(long unitType);

// The class of the kind that a record's category selects, with its movement model; null for a
// category without a kind. Holds the creation reference for the caller.
VHUnitClass* VHMakeUnitClassOfCategory(const VHDTRecords::VHUnitClassRecord* record);

// Orders two unit types by the display texts of their classes' mNameStringID.
struct VHUnitClassNameLess
{
    bool operator()(int64_t a, int64_t b) const;
};
