#include "VHDbTableFile.h"

#include "FSFile.h"
#include "FSFileSpec.h"
#include "UString.h"
#include "VHDbTableReading.h"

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
    if (VHDbCheckRowCount(mFile, stored, recordBytes) != keseOK)
        return keseBadData;
    count = stored;
    return keseOK;
}

ESResult VHDbTableFile::ReadRecord(void* record, unsigned long size)
{
    unsigned char* const bytes = static_cast<unsigned char*>(record);
    unsigned long done = 0;
    while (done < size) {
        unsigned long count = 0;
        const ESResult result = mFile->Read(bytes + done, size - done, count);
        if (result != keseOK)
            return result;
        if (count == 0)
            return keseEndOfFile;
        done += count;
    }
    return keseOK;
}

ESResult VHDbTableFile::ReadString(UString& text)
{
    return text.Load(*mFile);
}

void VHDbTableFile::Close()
{
    if (mOpen && mFile != nullptr)
        mFile->Close();
    mOpen = false;
}
