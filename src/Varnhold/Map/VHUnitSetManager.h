// Every unit set of the database table (db\dbunitset.dat), by table row, for the whole run.
#pragma once

#include <vector>

#include "ESResult.h"

class FSFile;
class FSFileSpec;
class VHUnitSet;

// Bytes of one row of the table.
constexpr unsigned long kVHUnitSetRecordBytes = 184;

class VHUnitSetManager
{
public:
    VHUnitSetManager() = default;
    virtual ~VHUnitSetManager();
    VHUnitSetManager(const VHUnitSetManager&) = delete;
    VHUnitSetManager& operator=(const VHUnitSetManager&) = delete;

    // Reads the table, replacing the sets held. Stops at the first failed read and returns it; a
    // count the file cannot hold is refused (keseBadData). A link that would close a cycle of
    // included and excluded sets is dropped.
    ESResult Load(FSFile* file);
    void Clear();

    // The set of a row, null out of range or for an empty row.
    VHUnitSet* GetSet(unsigned long row) const;
    bool Contains(long type, unsigned long row) const;

    std::vector<VHUnitSet*> mSets;
};

extern VHUnitSetManager gUnitSetManager;

// The unit-set reader of the database start-up: gUnitSetManager.Load.
ESResult VHLoadUnitSets(FSFileSpec* file);
