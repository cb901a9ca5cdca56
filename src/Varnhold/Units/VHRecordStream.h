// The saved records' typed writer and reader: every value goes through one of them and the first
// failing write or read ends the record, so a record is read field by field without a test after
// each one. Counts that size something are checked against the bytes the file has left. Over a
// memory file (saved games are read and written through them) the values go to and from its bytes
// in place; other files, and files derived from the memory file, take the file interface.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "ESResult.h"
#include "FSFile.h"
#include "FSMemoryFile.h"
#include "VHDbTableFile.h"

// The memory file itself behind a file, or null for any other kind (also for classes derived from
// it, which may change how it reads or writes).
inline FSMemoryFile* VHRecordMemoryFile(FSFile& file)
{
    return typeid(file) == typeid(FSMemoryFile) ? static_cast<FSMemoryFile*>(&file) : nullptr;
}

// A file of that version or newer; any major version other than 0 is newer than every minor one.
inline bool VHRecordAtLeast(unsigned long major, unsigned long minor, unsigned long wanted)
{
    return major != 0 || minor >= wanted;
}

class VHRecordWriter
{
public:
    explicit VHRecordWriter(FSFile& file) : mFile(file), mMemory(VHRecordMemoryFile(file)) {}
    bool Ok() const { return mResult == keseOK; }
    ESResult Result() const { return mResult; }
    FSFile& File() { return mFile; }
    void U32(uint64_t value) { Put(static_cast<unsigned int>(value)); }
    void I32(int64_t value) { Put(static_cast<int>(value)); }
    void U16(uint64_t value) { Put(static_cast<unsigned short>(value)); }
    void Bool(bool value)
    {
        if (mMemory == nullptr) {
            Put(value);
        } else if (mResult == keseOK) {
            const unsigned char byte = value ? 1 : 0;
            mResult = mMemory->WriteInPlace(&byte, 1);
        }
    }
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
        if (mResult != keseOK)
            return;
        mResult =
            mMemory != nullptr ? mMemory->WriteInPlace(&value, sizeof value) : mFile.Write(value);
    }
    FSFile& mFile;
    FSMemoryFile* const mMemory;
    ESResult mResult = keseOK;
};

class VHRecordReader
{
public:
    explicit VHRecordReader(FSFile& file) : mFile(file), mMemory(VHRecordMemoryFile(file)) {}
    bool Ok() const { return mResult == keseOK; }
    ESResult Result() const { return mResult; }
    FSFile& File() { return mFile; }
    uint32_t U32() { return Get<unsigned int>(); }
    int32_t I32() { return Get<int>(); }
    uint16_t U16() { return Get<unsigned short>(); }
    bool Bool()
    {
        if (mMemory == nullptr)
            return Get<bool>();
        return Get<unsigned char>() != 0;
    }
    float Float() { return Get<float>(); }
    // A count of items of at least `itemBytes` bytes each that must fit in the rest of the file.
    uint32_t Count(uint64_t itemBytes)
    {
        unsigned int count = 0;
        if (mResult != keseOK)
            return 0;
        if (mMemory == nullptr) {
            mResult = VHDbReadItemCount(mFile, itemBytes, count);
        } else if ((mResult = mMemory->ReadInPlace(&count, sizeof count)) == keseOK &&
                   static_cast<uint64_t>(count) * itemBytes > mMemory->GetBytesLeft()) {
            mResult = keseBadData;
        }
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
            mResult =
                mMemory != nullptr ? mMemory->ReadInPlace(&value, sizeof value) : mFile.Read(value);
        return mResult == keseOK ? value : T{};
    }
    FSFile& mFile;
    FSMemoryFile* const mMemory;
    ESResult mResult = keseOK;
};
