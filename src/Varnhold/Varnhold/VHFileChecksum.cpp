#include "VHFileChecksum.h"

#include <cstring>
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

// The bytes of a block, eight at a time: each 64-bit word adds its bytes pairwise into four
// 16-bit lanes, which 128 words cannot overflow (128 x 2 x 255 < 65536), and the lanes are folded
// into the sum every 128 words. The order of the additions does not change the sum.
uint64_t SumBytes(const unsigned char* const bytes, const unsigned long count)
{
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    constexpr unsigned long kWordsPerFold = 128;
    uint64_t sum = 0;
    unsigned long i = 0;
    while (count - i >= 8) {
        uint64_t lanes = 0;
        for (unsigned long words = 0; words < kWordsPerFold && count - i >= 8; ++words, i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + i, sizeof word);
            lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
        }
        sum +=
            (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
    }
    for (; i < count; ++i)
        sum += bytes[i];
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
        sum += SumBytes(buffer, got);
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
