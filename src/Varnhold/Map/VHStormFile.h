// The typed reads and writes of the environment's saved records, chained: each one is made only
// while every earlier one succeeded, and the first failing result is kept for the caller.
#pragma once

#include "ESResult.h"
#include "FSFile.h"

class VHStormFile
{
public:
    explicit VHStormFile(FSFile& file) : mFile(file) {}

    template <typename T>
    VHStormFile& Read(T& value)
    {
        if (mResult == keseOK)
            mResult = mFile.Read(value);
        return *this;
    }
    template <typename T>
    VHStormFile& Write(const T& value)
    {
        if (mResult == keseOK)
            mResult = mFile.Write(value);
        return *this;
    }
    // A part with reads or writes of its own (a colour, a storm).
    template <typename Part>
    VHStormFile& Then(Part part)
    {
        if (mResult == keseOK)
            mResult = part(mFile);
        return *this;
    }
    // Refuses what was read (keseBadData) when the test fails.
    VHStormFile& Check(bool good)
    {
        if (mResult == keseOK && !good)
            mResult = keseBadData;
        return *this;
    }

    ESResult Result() const { return mResult; }
    FSFile& File() { return mFile; }

private:
    FSFile& mFile;
    ESResult mResult = keseOK;
};
