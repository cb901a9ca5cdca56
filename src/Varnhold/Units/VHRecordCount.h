// The loaders' guard against damaged counts in saved records.
#pragma once

#include "FSFileSpec.h"

// Whether `count` records of at least `bytesEach` bytes fit the bytes left in the file, so that a
// damaged count cannot make a loader read (and allocate) far beyond its record. Files that cannot
// tell their length pass.
inline bool VHCountFitsFile(FSFile& file, unsigned long count, unsigned long bytesEach)
{
    FSFileSpec* const spec = dynamic_cast<FSFileSpec*>(&file);
    if (spec == nullptr || bytesEach == 0)
        return true;
    unsigned long length = 0;
    unsigned long position = 0;
    if (spec->GetLength(length) != keseOK || spec->GetPosition(position) != keseOK ||
        position > length)
        return true;
    return count <= (length - position) / bytesEach;
}
