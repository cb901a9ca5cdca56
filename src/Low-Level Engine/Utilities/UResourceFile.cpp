/*
 * Turns a text number into its text: the override hook answers first, then a binary search of the
 * sorted built-in table. The language is settled once in the constructor, and GetString does not
 * consult it.
 */
#include "UResourceFile.h"

#include <cstring>

#include "ESVerify.h"
#include "UResourceStrings.h"
#include "UShutdown.h"

namespace {

// Windows' number for "the specified resource name cannot be found".
constexpr std::uint32_t kResourceNameNotFound = 1814;
// A longer text is cut to its first kLongestText + 1 bytes.
constexpr std::size_t kLongestText = 4498;

} // namespace

std::uint16_t UResourceFile::sLanguage = 0;
UResourceFile::StringOverride UResourceFile::sStringOverride = nullptr;
UResourceFile* gResource = nullptr;

UResourceFile::UResourceFile(void* instance) : mInstance(instance), mLanguage(0)
{
    if (sLanguage != 0) {
        mLanguage = sLanguage;
    } else if (gResourceStringCount > 0) {
        mLanguage = gResourceStringsLanguage;
    } else {
        mLanguage = UGetOSLanguage();
    }
}

UResourceFile::~UResourceFile() = default;

ESResult UResourceFile::GetString(long id, UWideString& text) const
{
    if (sStringOverride != nullptr && sStringOverride(id, text)) {
        return keseOK;
    }
    // Negative numbers wrap as well: -1 looks up 65535.
    const std::uint16_t wanted =
        static_cast<std::uint16_t>(static_cast<unsigned long>(id) & 0xFFFF);
    // Halves the range until low is the first entry whose id is not below wanted, or the entry
    // count when there is none.
    unsigned long low = 0;
    unsigned long high = gResourceStringCount;
    while (low < high) {
        const unsigned long middle = low + (high - low) / 2;
        if (gResourceStrings[middle].mID < wanted) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low >= gResourceStringCount || gResourceStrings[low].mID != wanted) {
        ESRecordNativeError(kResourceNameNotFound);
        return keseFailed;
    }
    const char* const found = gResourceStrings[low].mText;
    const std::size_t length = std::strlen(found);
    if (length <= kLongestText) {
        text = found;
    } else {
        // Room for 4499 text bytes and the terminator: a text of 4499 bytes is still copied whole,
        // one of 4500 loses its last byte.
        char cut[kLongestText + 2];
        std::memcpy(cut, found, kLongestText + 1);
        cut[kLongestText + 1] = '\0';
        text = cut;
    }
    return keseOK;
}
