/*
 * Reads table data whose counts and lengths may be damaged. Sizes found in the file are compared
 * with the bytes left in it before they are used, and a file that cannot give its length or
 * position skips that check, which leaves the exact read to catch missing data.
 */
#include "VHDbTableReading.h"

#include <vector>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "UString.h"

bool VHDbRemainingBytes(FSFile* file, uint64_t& remaining)
{
    FSFileSpec* const spec = dynamic_cast<FSFileSpec*>(file);
    if (spec == nullptr)
        return false;
    unsigned long length = 0;
    unsigned long position = 0;
    if (spec->GetLength(length) != keseOK || spec->GetPosition(position) != keseOK)
        return false;
    // Tested apart, because -1 as an unsigned number would pass for a position past the end and
    // make the remainder 0.
    if (position == static_cast<unsigned long>(-1))
        return false;
    remaining = position >= length ? 0 : length - position;
    return true;
}

ESResult VHDbCheckRowCount(FSFile* file, uint32_t count, uint64_t rowBytes)
{
    uint64_t remaining = 0;
    if (!VHDbRemainingBytes(file, remaining))
        return keseOK;
    return static_cast<uint64_t>(count) * rowBytes > remaining ? keseBadData : keseOK;
}

ESResult VHDbReadExact(FSFile* file, void* destination, unsigned long size)
{
    unsigned char* const bytes = static_cast<unsigned char*>(destination);
    unsigned long done = 0;
    while (done < size) {
        unsigned long count = 0;
        const ESResult result = file->Read(bytes + done, size - done, count);
        if (result != keseOK)
            return result == keseEndOfFile ? keseBadData : result;
        // A successful read of nothing would otherwise repeat this loop for ever.
        if (count == 0)
            return keseBadData;
        done += count;
    }
    return keseOK;
}

ESResult VHDbReadLead(FSFile* file, UString& text)
{
    unsigned int length = 0;
    ESResult result = file->Read(length);
    if (result != keseOK)
        return result;
    uint64_t remaining = 0;
    if (VHDbRemainingBytes(file, remaining) && length > remaining)
        return keseBadData;
    // The extra zero byte ends the string; a zero inside the data ends it earlier.
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    result = VHDbReadExact(file, bytes.data(), length);
    if (result != keseOK)
        return result;
    text = bytes.data();
    return keseOK;
}
