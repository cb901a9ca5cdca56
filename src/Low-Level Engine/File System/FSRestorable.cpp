/*
 * Default hooks that do nothing, for objects without checksum state or references.
 */
#include "FSRestorable.h"

void FSRestorable::GetChecksum(ESChecksum&) const {}

ESResult FSRestorable::RepairPointers(unsigned long, unsigned long)
{
    return keseOK;
}

FSRestorable::~FSRestorable() = default;
