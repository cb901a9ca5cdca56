// The loaders' guard against damaged counts in saved records.
#pragma once

#include <cstdint>

#include "FSFile.h"
#include "VHDbTableFile.h"

// Whether `count` records of at least `bytesEach` bytes fit the bytes left in the file, so that a
// damaged count cannot make a loader read (and allocate) far beyond its record. A closed memory
// file (a saved game's packed chunk after unpacking) is bounded by its whole length; files that
// cannot tell their length pass.
inline bool VHCountFitsFile(FSFile& file, unsigned long count, unsigned long bytesEach)
{
    uint64_t remaining = 0;
    if (bytesEach == 0 || !VHDbRemainingBytes(&file, remaining))
        return true;
    return count <= remaining / bytesEach;
}
