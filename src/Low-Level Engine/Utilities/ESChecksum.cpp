/*
 * Gathers checksum contributions into a list of entries and compares two such lists position by
 * position. The mode decides the path of a tagged value: it becomes an entry of its own, or it
 * loses its tag and joins the running sum. In verbose mode both sides must therefore add their
 * parts in the same order to match.
 */
#include "ESChecksum.h"

bool ESChecksumEntry::Compare(const ESChecksumEntry& incoming, UString& error) const
{
    // A tag mismatch is reported alone, since the sums of different parts say nothing about each
    // other.
    if (incoming.mTag != mTag) {
        sprintf(error, "ESChecksumEntry::Compare failed, tags don't match: %s != %s\n",
                incoming.mTag.GetText(), mTag.GetText());
        return false;
    }
    if (incoming.mChecksum != mChecksum) {
        sprintf(error, "ESChecksumEntry::Compare failed, checksums don't match: %u != %u (%s)\n",
                static_cast<unsigned>(incoming.mChecksum), static_cast<unsigned>(mChecksum),
                incoming.mTag.GetText());
        return false;
    }
    return true;
}

void ESChecksum::AddChecksum(const UString& tag, unsigned long value)
{
    if (!mVerbose) {
        AddChecksum(value);
        return;
    }
    // A repeated tag gets a second entry and is not summed into the first.
    mEntries.emplace_back(tag, static_cast<std::uint32_t>(value));
}

void ESChecksum::AddChecksum(unsigned long value)
{
    if (mEntries.empty()) {
        mEntries.emplace_back(UString(""), 0);
    }
    // In verbose mode an untagged value joins the latest tagged entry.
    mEntries.back().mChecksum += static_cast<std::uint32_t>(value);
}

std::uint32_t ESChecksum::GetTotalChecksum() const
{
    std::uint32_t total = 0;
    for (const ESChecksumEntry& entry : mEntries) {
        total += entry.mChecksum;
    }
    return total;
}

bool ESChecksum::Compare(const ESChecksum& incoming, std::vector<UString>& errors) const
{
    if (incoming.mVerbose != mVerbose) {
        errors.emplace_back("ESChecksum::Compare(): One checksum is in verbose mode, the other "
                            "isn't.  Compare failed.\n");
        return false;
    }
    if (incoming.mEntries.size() != mEntries.size()) {
        UString error;
        sprintf(error,
                "ESChecksum::Compare(): Checksum sizes don't match!  Source size is %zu and "
                "incoming size is %zu.\n",
                mEntries.size(), incoming.mEntries.size());
        errors.push_back(error);
        return false;
    }
    // Goes on after a mismatch so that errors lists each differing entry.
    bool same = true;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        UString error;
        if (!mEntries[i].Compare(incoming.mEntries[i], error)) {
            errors.push_back(error);
            same = false;
        }
    }
    return same;
}
