#include "VHModOverridables.h"

#include <cstring>

#include "ESVerify.h"

constinit VHModOverridableTable gVHModOverridables;

VHModOverridable* VHModOverridableTable::AddFunction(const char* name, long kind,
                                                     VHModFunction body)
{
    if (VHModOverridable* const known = Find(name))
        return known;
    ES_VERIFY(mCount < kVHModOverridableCapacity);
    if (mCount >= kVHModOverridableCapacity)
        return nullptr;
    VHModOverridable& slot = mEntries[mCount++];
    slot.mName = name;
    slot.mKind = kind;
    slot.mFunction = body;
    slot.mDefault = body;
    return &slot;
}

VHModOverridable* VHModOverridableTable::Find(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (unsigned long i = 0; i < mCount; ++i) {
        if (std::strcmp(mEntries[i].mName, name) == 0)
            return &mEntries[i];
    }
    return nullptr;
}

bool VHModOverridableTable::Replace(const char* name, VHModFunction body)
{
    VHModOverridable* const slot = Find(name);
    if (slot == nullptr || body == nullptr)
        return false;
    slot->mFunction = body;
    return true;
}

void VHModOverridableTable::RestoreDefaults()
{
    for (unsigned long i = 0; i < mCount; ++i)
        mEntries[i].mFunction = mEntries[i].mDefault;
}
