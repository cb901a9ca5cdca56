// A cheap fingerprint of a set of files (a campaign archive, or the scenarios a campaign names):
// the sum of every byte of every matching file, or of their write times and sizes. The files are
// visited in name order so that every machine gets the same number, and one file name, kept
// enciphered in the program, is left out of every sum.
#pragma once

#include <cstdint>

#include "UString.h"

class FSFileSpec;

// Ascending by file name, byte by byte (upper-case letters before lower-case ones).
struct VHFileNameSorter
{
    bool operator()(const FSFileSpec& a, const FSFileSpec& b) const;
};

// The folder's files matching the pattern, summed in name order: with the low byte of
// timesAndSizes set, the upper 32 bits of each file's write time plus its size (a file that does
// not open adds nothing); otherwise every byte of each file. 0 when nothing matches.
uint64_t VHGetFileChecksum(const FSFileSpec& folder, const UString& pattern,
                           unsigned long timesAndSizes);
// Every byte of an open file, read from its current position in blocks of at most 2048 bytes
// into the one buffer given; stops at the file's length, at a read of nothing, or at a read of
// more than was asked for.
uint64_t VHSumFileBytes(FSFileSpec& file, unsigned char* buffer);
constexpr unsigned long kVHChecksumBlockSize = 2048;
// The name that every sum leaves out, deciphered.
UString VHChecksumExcludedName();
