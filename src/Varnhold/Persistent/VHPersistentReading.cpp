/*
 * Compares the least size of a counted run of elements with the bytes left in the file.
 */
#include "VHPersistentReading.h"

#include "VHDbTableFile.h"

bool VHPCountFits(FSFile& file, unsigned long count, unsigned long elementBytes)
{
    uint64_t remaining = 0;
    if (!VHDbRemainingBytes(&file, remaining))
        return true;
    // Widened before multiplying, so 32-bit factors cannot wrap to a small, passing product.
    return static_cast<uint64_t>(count) * static_cast<uint64_t>(elementBytes) <= remaining;
}
