// The common reading steps of the table loaders: open a table file for reading, read its 32-bit
// record count (refused when that many records cannot fit in what the file still holds, so that
// no table is ever sized by a damaged count), read whole records, and close again.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "FSFileSpec.h" // the loaders hand in file specs, read as FSFile

class UString;

// The bytes between a file's position and its end; false when the file cannot tell (a file that is
// not a file spec), and then nothing can be checked.
bool VHDbRemainingBytes(FSFile* file, uint64_t& remaining);
// Reads a 32-bit count of items of `itemBytes` bytes each: the read's failure, or keseBadData when
// that many items cannot fit in what the file still holds.
ESResult VHDbReadItemCount(FSFile& file, uint64_t itemBytes, unsigned int& count);

class VHDbTableFile
{
public:
    explicit VHDbTableFile(FSFile* file) : mFile(file) {}
    ~VHDbTableFile() { Close(); }
    VHDbTableFile(const VHDbTableFile&) = delete;
    VHDbTableFile& operator=(const VHDbTableFile&) = delete;

    // Opens for reading (mode 1); keseBadData without a file.
    ESResult Open();

    // Reads the record count. keseBadData when `count` records of at least `recordBytes` bytes each
    // are more than the rest of the file holds (`count` is then 0).
    ESResult ReadCount(uint32_t& count, uint64_t recordBytes);

    // Reads exactly `size` bytes: keseOK, the read's failure, or keseBadData when the file ends
    // first.
    ESResult ReadRecord(void* record, unsigned long size);

    // Reads a length-prefixed string (u32 length, then the bytes); a length beyond the rest of the
    // file is keseBadData.
    ESResult ReadString(UString& text);

    // Closes when open; safe to call more than once.
    void Close();

private:
    FSFile* mFile;
    bool mOpen = false;
};

// A common-form table read whole: open, the checked count, `take.Begin(count)` (a result other
// than keseOK ends the reading with it), then every record in order, each handed to
// `take.Record(index, record)` even after a failed read. The result is that of the last record read
// (keseOK for no records).
template <typename Record, typename Take>
ESResult VHDbReadRecords(FSFile* file, Take& take)
{
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    uint32_t count = 0;
    result = reader.ReadCount(count, sizeof(Record));
    if (result != keseOK)
        return result;
    result = take.Begin(count);
    if (result != keseOK)
        return result;
    for (uint32_t i = 0; i < count; ++i) {
        Record record = {};
        result = reader.ReadRecord(&record, sizeof record);
        take.Record(i, record);
    }
    return result;
}

// A common-form table of one slot per record: `table` made exactly the record count long, slot i
// holding what `make(i, record)` builds (null for an empty slot), read as VHDbReadRecords reads.
template <typename R, typename T, typename Make>
ESResult VHDbReadSlots(FSFile* file, std::vector<T*>& table, Make make)
{
    struct Take
    {
        ESResult Begin(uint32_t count)
        {
            mTable.assign(count, nullptr);
            return keseOK;
        }
        void Record(uint32_t i, const R& record) { mTable[i] = mMake(i, record); }
        std::vector<T*>& mTable;
        Make& mMake;
    } take{table, make};
    return VHDbReadRecords<R>(file, take);
}
