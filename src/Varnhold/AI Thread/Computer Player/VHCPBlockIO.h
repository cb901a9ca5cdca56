// Sequential reads and writes of a computer player's saved sections: bools as one byte, numbers
// and unit ids as 32 bits, through the file's typed reads and writes. The first failure is kept
// and every later step does nothing, so a section reads or writes its fields in order and looks
// at the result once.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "FSFile.h"
#include "RTSUnit.h"

class VHCPBlockWriter
{
public:
    explicit VHCPBlockWriter(FSFile& file) : mFile(file) {}
    void Flag(bool value) { Put(static_cast<uint8_t>(value ? 1 : 0)); }
    // The low 32 bits of the value.
    void Value(int64_t value) { Put(static_cast<int32_t>(value)); }
    // The unit's id, or `otherwise` without a unit.
    void Id(const RTSUnit* unit, uint32_t otherwise = kNoUnit)
    {
        Put(unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : otherwise);
    }
    // A sub-section written by its owner, in turn.
    template <class Step>
    void Section(Step step)
    {
        if (mResult == keseOK)
            mResult = step();
    }
    template <class T>
    void Put(T value)
    {
        if (mResult == keseOK)
            mResult = mFile.Write(value);
    }
    static constexpr uint32_t kNoUnit = 0xFFFFFFFFu;
    ESResult mResult = keseOK;

private:
    FSFile& mFile;
};

class VHCPBlockReader
{
public:
    explicit VHCPBlockReader(FSFile& file) : mFile(file) {}
    bool Flag() { return Take<uint8_t>() != 0; }
    // A signed 32-bit value, widened with its sign.
    int64_t Value() { return Take<int32_t>(); }
    uint32_t U32() { return Take<uint32_t>(); }
    uint32_t Id()
    {
        uint32_t value = VHCPBlockWriter::kNoUnit;
        if (mResult == keseOK)
            mResult = mFile.Read(value);
        return value;
    }
    // A count of list entries; one above `most` is a damaged section.
    uint32_t Count(uint32_t most)
    {
        const uint32_t value = Take<uint32_t>();
        if (mResult == keseOK && value > most)
            mResult = keseBadData;
        return mResult == keseOK ? value : 0;
    }
    template <class Step>
    void Section(Step step)
    {
        if (mResult == keseOK)
            mResult = step();
    }
    template <class T>
    T Take()
    {
        T value{};
        if (mResult == keseOK)
            mResult = mFile.Read(value);
        return value;
    }
    ESResult mResult = keseOK;

private:
    FSFile& mFile;
};
