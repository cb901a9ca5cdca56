// The saved form of the scenario records: fields in a fixed order, numbers as 32-bit values,
// flags as bytes, texts in their saved form. The reader and the writer keep the first failing
// result and do nothing after it, so that a record stops at its first failing read or write and
// the fields after it keep their values.
#pragma once

#include <cstdint>

#include "ESResult.h"

class FSFile;
class UWideString;

class VHSMRecordReader
{
public:
    explicit VHSMRecordReader(FSFile& file) : mFile(file) {}

    void Text(UWideString& text);
    // An unsigned 32-bit value widened without sign.
    void U32(uint64_t& value);
    void U32(int64_t& value);
    // A signed 32-bit value.
    void I32(int64_t& value);
    void Float(float& value);
    void Flag(bool& value);
    // A count of records of at least `bytesEach` bytes; more than the file holds is damage
    // (keseBadData), refused before anything is sized by it.
    void Count(uint64_t& count, unsigned long bytesEach);

    ESResult GetResult() const { return mResult; }

private:
    FSFile& mFile;
    ESResult mResult = keseOK;
};

class VHSMRecordWriter
{
public:
    explicit VHSMRecordWriter(FSFile& file) : mFile(file) {}

    void Text(const UWideString& text);
    // The low 32 bits.
    void U32(uint64_t value);
    void I32(int64_t value);
    void Float(float value);
    void Flag(bool value);

    ESResult GetResult() const { return mResult; }

private:
    FSFile& mFile;
    ESResult mResult = keseOK;
};
