/*
 * Loads raw records through VHDbTableFile: open, read the count, then read one record per slot
 * from the same file. The table owns its records through pointers, and Clear, also run by Load and
 * the destructor, frees them.
 */
#include "VHDatabase.h"

#include <cstring>

#include "VHDbTableFile.h"

VHDatabase gDatabaseObjects;

VHDbObject::VHDbObject()
{
    std::memset(mRecord, 0, sizeof mRecord);
}

VHDbObject::~VHDbObject() = default;

ESResult VHDbObject::Load(FSFileSpec* file)
{
    if (file == nullptr)
        return keseBadData;
    VHDbTableFile reader(file); // the caller has the file open; this only reads
    return reader.ReadRecord(mRecord, sizeof mRecord);
}

VHDatabase::VHDatabase() : mObjects(nullptr) {}

VHDatabase::~VHDatabase()
{
    Clear();
}

ESResult VHDatabase::Load(FSFileSpec* file)
{
    Clear();
    mObjects = new std::vector<VHDbObject*>();
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    uint32_t count = 0;
    result = reader.ReadCount(count, kVHDbObjectRecordSize);
    if (result != keseOK)
        return result;
    // Every slot starts as null, so a loading that breaks off leaves slots that GetEntry can
    // return and Clear can delete without harm.
    mObjects->resize(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        VHDbObject* const object = new VHDbObject();
        result = object->Load(file);
        if (result != keseOK) {
            // The failed object is not in a slot yet, so Clear would not reach it.
            delete object;
            break;
        }
        (*mObjects)[i] = object;
    }
    return result;
}

void VHDatabase::Clear()
{
    if (mObjects == nullptr)
        return;
    for (VHDbObject* const object : *mObjects)
        delete object;
    delete mObjects;
    // Null marks the unloaded state that the other methods test for.
    mObjects = nullptr;
}

VHDbObject* VHDatabase::GetEntry(unsigned long index) const
{
    if (mObjects == nullptr || index >= mObjects->size())
        return nullptr;
    return (*mObjects)[index];
}

unsigned long VHDatabase::GetCount() const
{
    return mObjects != nullptr ? static_cast<unsigned long>(mObjects->size()) : 0;
}
