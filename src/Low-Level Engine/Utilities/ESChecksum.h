#pragma once

#include <cstdint>
#include <vector>

#include "UString.h"

// One tagged part of a checksum; sums wrap modulo 2^32.
class ESChecksumEntry
{
public:
    ESChecksumEntry() = default;
    ESChecksumEntry(const UString& tag, std::uint32_t checksum) : mTag(tag), mChecksum(checksum) {}

    // True when tag and checksum match; otherwise error says how they differ (incoming first).
    bool Compare(const ESChecksumEntry& incoming, UString& error) const;

    UString mTag;
    std::uint32_t mChecksum = 0;
};

// A running checksum of the game state. Non-verbose it holds at most one untagged entry that every
// contribution adds to; verbose it keeps one entry per tagged contribution so that two machines'
// checksums can be compared part by part.
class ESChecksum
{
public:
    explicit ESChecksum(bool verbose) : mVerbose(verbose) {}
    virtual ~ESChecksum() = default;

    void AddChecksum(const UString& tag, unsigned long value);
    void AddChecksum(unsigned long value);

    bool GetIsVerboseMode() const { return mVerbose; }
    // The mode of a checksum read back from a saved game; the entries stay.
    void SetVerboseMode(bool verbose) { mVerbose = verbose; }
    std::uint32_t GetTotalChecksum() const;
    const std::vector<ESChecksumEntry>& GetEntries() const { return mEntries; }
    void PrintReport() const {}

    // True when both match; appends one message per difference ("this" is the source).
    bool Compare(const ESChecksum& incoming, std::vector<UString>& errors) const;

private:
    std::vector<ESChecksumEntry> mEntries;
    bool mVerbose;
};
