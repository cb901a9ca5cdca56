// The interface of every object that writes its state into a file and reads it back. Each object
// writes its fields in a fixed order with the typed FSFile writes (no field names in the data) and,
// when loading, reads newer fields only when the stored minor version is high enough.
#pragma once

#include "ESResult.h"

class ESChecksum;
class FSFile;

class FSRestorable
{
public:
    // Adds the object's state to an out-of-sync checksum; nothing by default.
    virtual void GetChecksum(ESChecksum& checksum) const;
    // Reads the state written by Save under the given version pair.
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file) = 0;
    // Called after every object has been loaded, to turn saved ids back into references; 0 by default.
    virtual ESResult RepairPointers(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) = 0;
    virtual ~FSRestorable();
};
