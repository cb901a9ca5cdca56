#include "VHFileChecksum.h"

#include <vector>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "PlatFile.h"
#include "PlatText.h"
#include "UEEncrypt.h"
#include "USort.h"

namespace {

// The scrambled form of the name left out of every sum: the folder record that the desktop of
// the program's platform writes beside the files, whose bytes change without the files changing.
const UString sExcludedName("5C3AD9E75C3AF1E77EA06895FF41037C5D3B92CE5C27A1E7");

uint64_t TimeAndSize(const FSFileSpec& file)
{
    PlatFile* const handle = PlatFileOpen(file.GetFullPath().GetText(), kPlatFileAccessRead);
    if (handle == nullptr)
        return 0;
    uint64_t sum = 0;
    uint64_t writeTime = 0;
    if (PlatFileGetWriteTime(handle, &writeTime) != 0)
        sum += writeTime >> 32;
    sum += PlatFileGetSize(handle);
    PlatFileClose(handle);
    return sum;
}

} // namespace

bool VHFileNameSorter::operator()(const FSFileSpec& a, const FSFileSpec& b) const
{
    return a.GetFile() < b.GetFile();
}

UString VHChecksumExcludedName()
{
    UString name;
    if (!UEDecryptUString(sExcludedName, name))
        return UString("");
    return name;
}

uint64_t VHSumFileBytes(FSFileSpec& file, unsigned char* const buffer)
{
    unsigned long remaining = 0;
    if (file.GetLength(remaining) != keseOK)
        return 0;
    uint64_t sum = 0;
    while (remaining > 0) {
        const unsigned long ask =
            remaining < kVHChecksumBlockSize ? remaining : kVHChecksumBlockSize;
        unsigned long got = 0;
        file.Read(buffer, ask, got);
        if (got == 0 || got > ask)
            break;
        uint32_t block = 0;
        for (unsigned long i = 0; i < got; ++i)
            block += buffer[i];
        sum += block;
        remaining -= got;
    }
    return sum;
}

uint64_t VHGetFileChecksum(const FSFileSpec& folder, const UString& pattern,
                           const unsigned long timesAndSizes)
{
    FSFileSpec listing(folder);
    FSFileSpec found;
    ESResult next = listing.GetFirstFile(pattern, found);
    if (next != keseOK)
        return 0;
    const UString excluded = VHChecksumExcludedName();
    std::vector<FSFileSpec> files;
    for (; next == keseOK; next = listing.GetNextFile(found)) {
        if (PlatStrICmp(found.GetFile().GetText(), excluded.GetText()) != 0)
            files.push_back(found);
    }
    USort(files.begin(), files.end(), VHFileNameSorter());

    const bool byTimesAndSizes = (timesAndSizes & 0xFF) != 0;
    unsigned char buffer[kVHChecksumBlockSize];
    uint64_t sum = 0;
    for (FSFileSpec& file : files) {
        if (byTimesAndSizes) {
            sum += TimeAndSize(file);
            continue;
        }
        if (file.Open(kfsaRead) != keseOK)
            continue;
        sum += VHSumFileBytes(file, buffer);
        file.Close();
    }
    return sum;
}
