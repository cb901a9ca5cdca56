// The saved records' typed writer and reader: every value goes through one of them and the first
// failing write or read ends the record, so a record is read field by field without a test after
// each one. Counts that size something are checked against the bytes the file has left.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "FSFile.h"
#include "VHDbTableFile.h"

// A file of that version or newer; any major version other than 0 is newer than every minor one.
inline bool VHRecordAtLeast(unsigned long major, unsigned long minor, unsigned long wanted)
{
    return major != 0 || minor >= wanted;
}

class VHRecordWriter
{
public:
    explicit VHRecordWriter(FSFile& file) : mFile(file) {}
    bool Ok() const { return mResult == keseOK; }
    ESResult Result() const { return mResult; }
    FSFile& File() { return mFile; }
    void U32(uint64_t value) { Put(static_cast<unsigned int>(value)); }
    void I32(int64_t value) { Put(static_cast<int>(value)); }
    void U16(uint64_t value) { Put(static_cast<unsigned short>(value)); }
    void Bool(bool value) { Put(value); }
    void Float(float value) { Put(value); }
    // An embedded record's result.
    void Take(ESResult result)
    {
        if (mResult == keseOK)
            mResult = result;
    }

private:
    template <class T>
    void Put(const T& value)
    {
        if (mResult == keseOK)
            mResult = mFile.Write(value);
    }
    FSFile& mFile;
    ESResult mResult = keseOK;
};

class VHRecordReader
{
public:
    explicit VHRecordReader(FSFile& file) : mFile(file) {}
    bool Ok() const { return mResult == keseOK; }
    ESResult Result() const { return mResult; }
    FSFile& File() { return mFile; }
    uint32_t U32() { return Get<unsigned int>(); }
    int32_t I32() { return Get<int>(); }
    uint16_t U16() { return Get<unsigned short>(); }
    bool Bool() { return Get<bool>(); }
    float Float() { return Get<float>(); }
    // A count of items of at least `itemBytes` bytes each that must fit in the rest of the file.
    uint32_t Count(uint64_t itemBytes)
    {
        unsigned int count = 0;
        if (mResult == keseOK)
            mResult = VHDbReadItemCount(mFile, itemBytes, count);
        return mResult == keseOK ? count : 0;
    }
    // A signed count: negative counts are malformed as well.
    uint32_t SignedCount(uint64_t itemBytes)
    {
        const uint32_t count = Count(itemBytes);
        if (Ok() && count > 0x7FFFFFFFu)
            Fail();
        return Ok() ? count : 0;
    }
    void Take(ESResult result)
    {
        if (mResult == keseOK)
            mResult = result;
    }
    void Fail() { Take(keseBadData); }

private:
    template <class T>
    T Get()
    {
        T value{};
        if (mResult == keseOK)
            mResult = mFile.Read(value);
        return mResult == keseOK ? value : T{};
    }
    FSFile& mFile;
    ESResult mResult = keseOK;
};
