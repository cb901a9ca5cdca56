/*
 * Keeps a table of named functions that mods can replace and later put back. Rows come from
 * kVHModOverridableRows or are appended by AddFunction, and a row counts as registered once its
 * mDefault is set. Several rows may share one name, so changes go to each registered row of that
 * name, while lookups return the first match.
 */
#include "VHModOverridables.h"

#include <cstring>

#include "ESVerify.h"
#include "VHModOverridableRows.h"

// Initialised at compile time, so static initialisers elsewhere can already register functions in
// it.
constinit VHModOverridableTable gVHModOverridables(kVHModOverridableRows);

VHModOverridable* VHModOverridableTable::AddFunction(const char* name, long kind,
                                                     VHModFunction body)
{
    // A name registered before keeps its kind and body; the new ones are ignored.
    if (VHModOverridable* const known = Find(name))
        return known;
    VHModOverridable* first = nullptr;
    // Goes on after the first match, so that rows sharing the name are all filled and none stays
    // invisible to Find.
    for (unsigned long i = 0; i < mCount; ++i) {
        VHModOverridable& row = mEntries[i];
        if (row.mDefault != nullptr || std::strcmp(row.mName, name) != 0)
            continue;
        row.mKind = kind;
        row.mFunction = body;
        row.mDefault = body;
        if (first == nullptr)
            first = &row;
    }
    if (first != nullptr)
        return first;
    ES_VERIFY(mCount < kVHModOverridableCapacity);
    if (mCount >= kVHModOverridableCapacity)
        return nullptr;
    VHModOverridable& slot = mEntries[mCount++];
    // Only the pointer is stored, so the name must live as long as the table.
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
        if (mEntries[i].mDefault != nullptr && std::strcmp(mEntries[i].mName, name) == 0)
            return &mEntries[i];
    }
    return nullptr;
}

VHModOverridable* VHModOverridableTable::FindMangled(const char* mangled)
{
    if (mangled == nullptr)
        return nullptr;
    for (unsigned long i = 0; i < mCount; ++i) {
        const VHModOverridable& row = mEntries[i];
        if (row.mDefault != nullptr && row.mMangled != nullptr &&
            std::strcmp(row.mMangled, mangled) == 0)
            return &mEntries[i];
    }
    return nullptr;
}

// Only stores the callback; it first runs at the next Install or RestoreDefaults.
void VHModOverridableTable::SetMirror(VHModOverridable& slot, void (*mirror)(VHModFunction))
{
    for (unsigned long i = 0; i < mCount; ++i) {
        if (mEntries[i].mDefault != nullptr && std::strcmp(mEntries[i].mName, slot.mName) == 0)
            mEntries[i].mMirror = mirror;
    }
}

void VHModOverridableTable::Install(VHModOverridable& slot, VHModFunction body)
{
    for (unsigned long i = 0; i < mCount; ++i) {
        VHModOverridable& row = mEntries[i];
        if (row.mDefault == nullptr || std::strcmp(row.mName, slot.mName) != 0)
            continue;
        // mDefault stays as it was, which is what lets RestoreDefaults undo the change.
        row.mFunction = body;
        // Runs once per row: two rows of one name with a mirror mean two calls with the same body.
        if (row.mMirror != nullptr)
            row.mMirror(body);
    }
}

bool VHModOverridableTable::Replace(const char* name, VHModFunction body)
{
    VHModOverridable* const slot = Find(name);
    // A null body is refused here because Install does not test for it.
    if (slot == nullptr || body == nullptr)
        return false;
    Install(*slot, body);
    return true;
}

// Covers unregistered rows too, whose function becomes null like their default.
void VHModOverridableTable::RestoreDefaults()
{
    for (unsigned long i = 0; i < mCount; ++i) {
        VHModOverridable& row = mEntries[i];
        row.mFunction = row.mDefault;
        if (row.mMirror != nullptr)
            row.mMirror(row.mDefault);
    }
}
