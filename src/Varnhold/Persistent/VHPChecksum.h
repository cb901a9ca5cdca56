// Chunk 1 of a saved game: the world's checksum when it was saved, so that a loaded game can report
// (and machines compare) the checksum it started from.
#pragma once

#include "ESChecksum.h"
#include "FSPersistent.h"

constexpr std::int64_t kVHPChecksumTag = 1;

class VHPChecksum : public ESChecksum, public FSPersistent
{
public:
    explicit VHPChecksum(bool verbose);
    // A copy of the entries and the mode of checksum.
    VHPChecksum(const ESChecksum& checksum);

    // Adds one entry "VHPChecksum" with the total of the entries held.
    void GetChecksum(ESChecksum& checksum) const override;
    // Verbose flag, entry count, entries. A count of 0 or less reads no entries; a count the bytes
    // left cannot hold is refused (keseBadData) before anything is read.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    FSPersistent* CreateDefault() const override { return new VHPChecksum(true); }
};
