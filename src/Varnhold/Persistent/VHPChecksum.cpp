/*
 * Writes a checksum's mode and entries as a chunk and reads them back. Load gathers everything in
 * a local checksum and copies it over only at the end, so a failed load leaves the held entries as
 * they were.
 */
#include "VHPChecksum.h"

#include <cstddef>

#include "FSFile.h"
#include "VHPersistentReading.h"

VHPChecksum::VHPChecksum(bool verbose) : ESChecksum(verbose), FSPersistent(kVHPChecksumTag) {}

VHPChecksum::VHPChecksum(const ESChecksum& checksum)
    : ESChecksum(checksum), FSPersistent(kVHPChecksumTag)
{}

void VHPChecksum::GetChecksum(ESChecksum& checksum) const
{
    checksum.AddChecksum(UString("VHPChecksum"), GetTotalChecksum());
}

ESResult VHPChecksum::Load(unsigned long, unsigned long, FSFile& file)
{
    bool verbose = false;
    int count = 0;
    ESResult result = file.Read(verbose);
    // Ten entries, for example, need at least 90 bytes after the count.
    if (result == keseOK)
        result = file.Read(count);
    // Each entry takes at least a string count, its terminating zero and the value.
    if (result == keseOK && count > 0 && !VHPCountFits(file, static_cast<unsigned long>(count), 9))
        result = keseBadData;
    // Entries are collected in verbose mode; the mode from the file is applied only after the last
    // one is in.
    ESChecksum loaded(true);
    for (int i = 0; result == keseOK && i < count; ++i) {
        UString tag;
        unsigned int value = 0;
        result = tag.Load(file);
        if (result == keseOK)
            result = file.Read(value);
        if (result == keseOK)
            loaded.AddChecksum(tag, value);
    }
    if (result != keseOK)
        return result;
    loaded.SetVerboseMode(verbose);
    // Assigns the checksum base alone, so the chunk keeps its own tag.
    static_cast<ESChecksum&>(*this) = loaded;
    return keseOK;
}

ESResult VHPChecksum::Save(unsigned long, unsigned long, FSFile& file)
{
    const std::vector<ESChecksumEntry>& entries = GetEntries();
    ESResult result = file.Write(GetIsVerboseMode());
    if (result == keseOK)
        result = file.Write(static_cast<int>(entries.size()));
    for (std::size_t i = 0; result == keseOK && i < entries.size(); ++i) {
        result = entries[i].mTag.Save(file);
        if (result == keseOK)
            result = file.Write(static_cast<unsigned int>(entries[i].mChecksum));
    }
    return result;
}
