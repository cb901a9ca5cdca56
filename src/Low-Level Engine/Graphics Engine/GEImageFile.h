// File helpers of the graphics engine's image and texture files: the open-or-check rule the image
// functions share, whole reads and writes, and little-endian 32-bit fields.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"

class FSFileSpec;

// A closed file is opened in the mode (opened = true); an open one must allow the mode (a memory
// file allows both), else keseBadData.
ESResult GEBeginFileUse(FSFileSpec& file, unsigned long mode, bool& opened);
// Closes a file GEBeginFileUse opened; the operation's failure comes first, then the close's.
ESResult GEEndFileUse(FSFileSpec& file, bool opened, ESResult result);

// All n bytes, or keseBadData when the file ends before them (another failure as it came).
ESResult GEReadExactly(FSFileSpec& file, uint8_t* destination, unsigned long n);
// Everything from the position to the end; start is the position it began at.
ESResult GEReadRest(FSFileSpec& file, unsigned long& start, std::vector<uint8_t>& bytes);
// Moves the position back by n bytes.
ESResult GESkipBack(FSFileSpec& file, unsigned long n);
ESResult GEWriteAll(FSFileSpec& file, const uint8_t* source, unsigned long n);

inline uint32_t GEReadU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline void GEWriteU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}
