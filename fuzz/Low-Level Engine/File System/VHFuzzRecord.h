// The test prototype of the saved-data targets and their seeds: a list of numbers, a name and a
// title, and from minor version 2 on a flag. Its reading trusts no count: a list longer than the
// data is refused before anything is sized by it.
#pragma once

#include <cstdint>
#include <vector>

#include "FSFileSpec.h"
#include "FSPersistent.h"
#include "UString.h"
#include "UWideString.h"

namespace VHFuzz {

class Record : public FSPersistent
{
public:
    explicit Record(int64_t tag) : FSPersistent(tag) {}

    FSPersistent* CreateDefault() const override { return new Record(mTagID); }

    ESResult Save(unsigned long, unsigned long minor, FSFile& file) override
    {
        ESResult result = file.Write(static_cast<unsigned int>(mNumbers.size()));
        for (const int number : mNumbers) {
            if (result == keseOK)
                result = file.Write(number);
        }
        if (result == keseOK)
            result = mName.Save(file);
        if (result == keseOK)
            result = mTitle.Save(file);
        if (result == keseOK && minor >= 2)
            result = file.Write(mFlag);
        return result;
    }

    ESResult Load(unsigned long, unsigned long minor, FSFile& file) override
    {
        unsigned int count = 0;
        ESResult result = file.Read(count);
        if (result != keseOK)
            return result;
        // The data of an unpacked chunk is a closed memory file, which tells its length but no
        // position: the list is bounded by the whole length.
        FSFileSpec* const spec = dynamic_cast<FSFileSpec*>(&file);
        unsigned long length = 0;
        if (spec == nullptr || spec->GetLength(length) != keseOK || count > length / 4)
            return keseBadData;
        mNumbers.assign(count, 0);
        for (int& number : mNumbers) {
            if (result == keseOK)
                result = file.Read(number);
        }
        if (result == keseOK)
            result = mName.Load(file);
        if (result == keseOK)
            result = mTitle.Load(file);
        if (result == keseOK && minor >= 2)
            result = file.Read(mFlag);
        return result;
    }

    bool operator==(const Record& other) const
    {
        return mNumbers == other.mNumbers && mName == other.mName && mTitle == other.mTitle &&
               mFlag == other.mFlag;
    }

    std::vector<int> mNumbers;
    UString mName;
    UWideString mTitle;
    bool mFlag = false;
};

} // namespace VHFuzz
