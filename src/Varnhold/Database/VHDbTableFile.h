// The common reading steps of the table loaders: open a table file for reading, read its 32-bit
// record count (refused when that many records cannot fit in what the file still holds, so that
// no table is ever sized by a damaged count), read whole records, and close again.
#pragma once

#include <cstdint>

#include "ESResult.h"

class FSFileSpec;
class UString;

class VHDbTableFile
{
public:
    explicit VHDbTableFile(FSFileSpec* file) : mFile(file) {}
    ~VHDbTableFile() { Close(); }
    VHDbTableFile(const VHDbTableFile&) = delete;
    VHDbTableFile& operator=(const VHDbTableFile&) = delete;

    // Opens for reading (mode 1); keseBadData without a file.
    ESResult Open();

    // Reads the record count. keseBadData when `count` records of at least `recordBytes` bytes each
    // are more than the rest of the file holds (`count` is then 0).
    ESResult ReadCount(uint32_t& count, uint64_t recordBytes);

    // Reads exactly `size` bytes: keseOK, the read's failure, or keseEndOfFile when the file ends
    // first.
    ESResult ReadRecord(void* record, unsigned long size);

    // Reads a length-prefixed string as UString::Load reads it.
    ESResult ReadString(UString& text);

    // Closes when open; safe to call more than once.
    void Close();

private:
    FSFileSpec* mFile;
    bool mOpen = false;
};
