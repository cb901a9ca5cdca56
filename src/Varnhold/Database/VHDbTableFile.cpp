/*
 * Reads counts, records and strings from a table file, checking stored sizes against the bytes
 * left before anything is allocated from them. Open must succeed before the reads; the destructor
 * closes whatever is still open.
 */
#include "VHDbTableFile.h"

#include <vector>

#include "FSFile.h"
#include "FSRemainingBytes.h"
#include "UString.h"

bool VHDbRemainingBytes(FSFile* file, uint64_t& remaining)
{
    return FSRemainingBytes(file, remaining);
}

ESResult VHDbReadItemCount(FSFile& file, uint64_t itemBytes, unsigned int& count)
{
    const ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    uint64_t remaining = 0;
    // The product is formed in 64 bits: 0x40000000 items of 8 bytes would wrap to 0 in 32 bits and
    // pass the test. When the remaining size is unknown, the count is accepted unchecked.
    if (VHDbRemainingBytes(&file, remaining) &&
        static_cast<uint64_t>(count) * itemBytes > remaining)
        return keseBadData;
    return keseOK;
}

ESResult VHDbTableFile::Open()
{
    if (mFile == nullptr)
        return keseBadData;
    const ESResult result = mFile->Open(kfsaRead);
    mOpen = result == keseOK;
    return result;
}

ESResult VHDbTableFile::ReadCount(uint32_t& count, uint64_t recordBytes)
{
    count = 0;
    unsigned int stored = 0;
    const ESResult result = mFile->Read(stored);
    if (result != keseOK)
        return result;
    uint64_t remaining = 0;
    if (VHDbRemainingBytes(mFile, remaining) &&
        static_cast<uint64_t>(stored) * recordBytes > remaining)
        return keseBadData;
    count = stored;
    return keseOK;
}

ESResult VHDbTableFile::ReadRecord(void* record, unsigned long size)
{
    unsigned char* const bytes = static_cast<unsigned char*>(record);
    unsigned long done = 0;
    // Read may deliver fewer bytes than asked, so the loop continues until the record is full. A
    // read of zero bytes ends it, since it would otherwise spin forever.
    while (done < size) {
        unsigned long count = 0;
        const ESResult result = mFile->Read(bytes + done, size - done, count);
        if (result != keseOK)
            return result == keseEndOfFile ? keseBadData : result;
        if (count == 0)
            return keseBadData;
        done += count;
    }
    return keseOK;
}

ESResult VHDbTableFile::ReadString(UString& text)
{
    unsigned int length = 0;
    ESResult result = mFile->Read(length);
    if (result != keseOK)
        return result;
    uint64_t remaining = 0;
    if (VHDbRemainingBytes(mFile, remaining) && length > remaining)
        return keseBadData;
    // The extra zero byte terminates the text, so a length of 0 gives an empty string. Text after
    // an embedded zero byte is dropped by the assignment below.
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    result = ReadRecord(bytes.data(), length);
    if (result != keseOK)
        return result;
    text = bytes.data();
    return keseOK;
}

void VHDbTableFile::Close()
{
    if (mOpen && mFile != nullptr)
        mFile->Close();
    mOpen = false;
}
