// The generic table: raw records kept exactly as they stand in the table file. It holds the unit
// class table (dbobjects), from whose records the unit class set-up builds the unit classes.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UString.h"
#include "VHDTRecords.h"

class FSFileSpec;

constexpr unsigned long kVHDbObjectRecordSize = sizeof(VHDTRecords::VHUnitClassRecord);

// One raw record.
class VHDbObject
{
public:
    VHDbObject();
    virtual ~VHDbObject();

    // Reads the next record's bytes: keseOK, the read's failure, or keseBadData without a file.
    ESResult Load(FSFileSpec* file);

    const uint8_t* GetRecord() const { return mRecord; }

    UString mName; // not filled by loading
    uint8_t mRecord[kVHDbObjectRecordSize];
};

class VHDatabase
{
public:
    VHDatabase();
    virtual ~VHDatabase();
    VHDatabase(const VHDatabase&) = delete;
    VHDatabase& operator=(const VHDatabase&) = delete;

    // Replaces the whole content by the records of the file. A failed count read leaves an empty
    // table; a record that cannot be read ends the loading and leaves the later slots empty (the
    // slot count stays the file's record count). A count larger than the file can hold is
    // refused with keseBadData and an empty table.
    ESResult Load(FSFileSpec* file);
    // Deletes every record; the table is then as before the first load.
    void Clear();

    // The record in a slot; null when nothing is loaded, past the end, or for an empty slot.
    VHDbObject* GetEntry(unsigned long index) const;
    unsigned long GetCount() const;

private:
    std::vector<VHDbObject*>* mObjects;
};

// The records of dbobjects.
extern VHDatabase gDatabaseObjects;
