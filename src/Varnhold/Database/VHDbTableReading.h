// Helpers of the table loaders: exact record reads, the length-prefixed lead strings, and the check
// of a row count against what the file can still hold, so that a damaged count is refused before
// anything is sized by it.
#pragma once

#include <cstdint>

#include "ESResult.h"

class FSFile;
class UString;

// The bytes between the file's position and its end; false when the file cannot tell (then nothing
// can be checked).
bool VHDbRemainingBytes(FSFile* file, uint64_t& remaining);

// keseBadData when `count` rows of at least `rowBytes` bytes each cannot fit in the rest of the file.
ESResult VHDbCheckRowCount(FSFile* file, uint32_t count, uint64_t rowBytes);

// Reads exactly `size` bytes: keseOK, the read's failure, or keseBadData for a short read.
ESResult VHDbReadExact(FSFile* file, void* destination, unsigned long size);

// Reads a lead string: u32 length, then that many bytes without a terminator. A length beyond the
// rest of the file is keseBadData.
ESResult VHDbReadLead(FSFile* file, UString& text);
