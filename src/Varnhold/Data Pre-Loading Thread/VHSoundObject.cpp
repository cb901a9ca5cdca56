/*
 * Keeps the sound table and plays its entries through the sound manager. LoadTable replaces the
 * whole table, making one object per row, and Get finds them by row number. A sound is used in two
 * ways: LoadMedia and UnloadMedia hold a sample while there are users, whereas Play takes a
 * manager reference for one instance and leaves mSampleId and the use count alone.
 */
#include "VHSoundObject.h"

#include <cstdio>
#include <cstring>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "SESoundManager.h"
#include "VHDbTableFile.h"

std::vector<VHSoundObject*> gSoundObjects;
VHDatabaseLock VHSoundObject::sDatabaseLock;

namespace {

// A row holds at least its name's length and its record.
constexpr uint64_t kSoundRowBytes = 4 + sizeof(VHDTRecords::VHSoundRecord);

} // namespace

VHSoundObject::VHSoundObject()
    : mVolume(0.0f), mSampleId(-1), mMaxInstances(0), mCategory(0), mValue116(0), mLooping(false)
{}

VHSoundObject::~VHSoundObject()
{
    if (mUse.GetCount() != 0) {
        // A running load must finish before the count is forced to one; the single UnloadMedia
        // below is then the last user's and gives the sample back. The inner block releases the
        // lock before UnloadMedia takes it itself.
        mUse.WaitWhileLoading();
        {
            VHDatabaseLockHold hold(sDatabaseLock);
            mUse.ForceSingleUser();
        }
        UnloadMedia();
    }
}

void VHSoundObject::SetFromRecord(const VHDTRecords::VHSoundRecord& record)
{
    int32_t value116 = 0;
    // Copied bytewise because the source is a raw byte field with no promise of alignment for an
    // int32_t.
    std::memcpy(&value116, record.mReserved116, sizeof value116);
    mMaxInstances = record.mMaxInstances;
    mCategory = record.mCategory;
    mValue116 = value116;
    mLooping = record.mLooping != 0;
    // The record holds a percentage: 75 becomes 0.75.
    mVolume = static_cast<float>(record.mVolume) * 0.01f;
}

long VHSoundObject::LoadMedia()
{
    if (!mUse.AddUser(sDatabaseLock))
        return 0;
    long result = 9;
    if (!mSampleName.IsEmpty() && gSoundManager != nullptr) {
        const long id = gSoundManager->Load(mSampleName, static_cast<unsigned long>(mCategory),
                                            static_cast<unsigned long>(mMaxInstances));
        if (id != -1) {
            mSampleId = id;
            result = 0;
        }
    }
    // Passes true even after a failed load, so the user stays counted and still owes an
    // UnloadMedia call.
    mUse.EndLoading(sDatabaseLock, true);
    return result;
}

long VHSoundObject::UnloadMedia()
{
    mUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    // After a failed load the id is still -1, so the last user leaves without asking the manager
    // to unload anything.
    if (mUse.DropUser() && mSampleId >= 0) {
        if (gSoundManager != nullptr)
            gSoundManager->Unload(static_cast<unsigned long>(mSampleId));
        mSampleId = -1;
    }
    return 0;
}

long VHSoundObject::Play(float volume, float pan, float pitch)
{
    if (mSampleName.IsEmpty() || gSoundManager == nullptr)
        return 9;
    // The manager shares one sample per name: a held sample answers its own id with one more
    // reference, which the manager gives back when the one-shot instance ends.
    const long id = gSoundManager->Load(mSampleName, static_cast<unsigned long>(mCategory),
                                        static_cast<unsigned long>(mMaxInstances));
    if (id == -1)
        return 9;
    const long instance =
        gSoundManager->Play(static_cast<unsigned long>(id), volume, pan, pitch, false, nullptr);
    // No instance will end and return the reference taken by Load, so it is given back here.
    if (instance == -1) {
        gSoundManager->Unload(static_cast<unsigned long>(id));
        return 9;
    }
    gSoundManager->RegisterOneShotSound(static_cast<unsigned long>(id),
                                        static_cast<unsigned long>(instance));
    return 0;
}

ESResult VHSoundObject::LoadTable(FSFile* file)
{
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    uint32_t count = 0;
    result = reader.ReadCount(count, kSoundRowBytes);
    if (result != keseOK)
        return result;
    // The old table goes only once the new count has been read, so a failed open or count leaves
    // the current sounds in place.
    UnloadTable();
    gSoundObjects.assign(count, nullptr);
    for (uint32_t row = 0; row < count; ++row) {
        VHSoundObject* const sound = new VHSoundObject;
        // The name comes before the fixed-size record in each row, so the two reads must keep this
        // order.
        reader.ReadString(sound->mSampleName);
        VHDTRecords::VHSoundRecord record{};
        result = reader.ReadRecord(&record, sizeof record);
        if (result == keseOK)
            sound->SetFromRecord(record);
        // Stored even if the record could not be read, with the constructor's defaults, so that
        // indexes still match row numbers.
        gSoundObjects[row] = sound;
    }
    return result;
}

void VHSoundObject::UnloadTable()
{
    // Deletes the objects even while they have users, so pointers obtained from Get must not be
    // kept across a reload.
    for (VHSoundObject* sound : gSoundObjects)
        delete sound;
    gSoundObjects.clear();
}

void VHSoundObject::Dump(FSFileSpec& file)
{
    if (file.mStream == nullptr)
        return;
    std::fputs("\n\n**********Sound Object Table*********\n\n", file.mStream);
    // Lists only sounds that still have users, so an idle table prints just the heading.
    for (const VHSoundObject* sound : gSoundObjects) {
        if (sound != nullptr && sound->GetUseCount() != 0)
            std::fprintf(file.mStream, "\t%s has a media count of %ld\n",
                         sound->mSampleName.GetText(), static_cast<long>(sound->GetUseCount()));
    }
}

VHSoundObject* VHSoundObject::Get(unsigned long index)
{
    // An index past the table gives null, so callers must check before use.
    return index < gSoundObjects.size() ? gSoundObjects[index] : nullptr;
}

unsigned long VHSoundObject::GetCount()
{
    return static_cast<unsigned long>(gSoundObjects.size());
}
