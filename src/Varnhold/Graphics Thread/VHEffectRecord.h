// An effect's saved record: the record of its base class, then the effect's own fields. Every
// effect class writes and reads its part through these two, so that a failing base stops the
// record before any field and a failing field read is the load's result.
#pragma once

#include "ESResult.h"
#include "VHRecordStream.h"

class FSFile;

// `base` is the base class's Save result; the fields are written only after it succeeded.
template <class Write>
ESResult VHSaveEffectRecord(const ESResult base, FSFile& file, Write write)
{
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    write(out);
    return out.Result();
}

// `base` is the base class's Load result; the fields are read only after it succeeded.
template <class Read>
ESResult VHLoadEffectRecord(const ESResult base, FSFile& file, Read read)
{
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    read(in);
    return in.Result();
}
