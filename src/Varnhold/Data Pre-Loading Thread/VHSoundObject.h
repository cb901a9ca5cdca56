// Sound objects: the rows of dbsounds (sample file name, category, instance limit, looping flag,
// volume). Played through the sound manager either as held media (loaded while users need them) or
// as one-shot sounds.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UString.h"
#include "VHDTRecords.h"
#include "VHDatabaseLock.h"
#include "VHMedia.h"

class FSFile;
class FSFileSpec;

class VHSoundObject : public VHMedia
{
public:
    VHSoundObject();
    // A sound still in use is released whatever its number of users (after a running load ends).
    ~VHSoundObject() override;

    // One more user; the first loads the sample. 0, or 9 when the name is empty or the sample could
    // not be loaded (the user stays counted; no sample is held then).
    long LoadMedia() override;
    // One user less; the last gives the sample back. 0.
    long UnloadMedia() override;

    void SetVolume(float volume) { mVolume = volume; }
    // Plays the sound once without touching the use count: 0 or 9.
    long Play(float volume, float pan, float pitch);
    long Play() { return Play(1.0f, 0.0f, 1.0f); }

    void SetFromRecord(const VHDTRecords::VHSoundRecord& record);

    // Reads dbsounds: keseOK or the failing read's result (a row count larger than the file can hold
    // is keseBadData).
    static ESResult LoadTable(FSFile* file);
    static void UnloadTable();
    static void Dump(FSFileSpec& file);
    static VHSoundObject* Get(unsigned long index);
    static unsigned long GetCount();

    int64_t GetUseCount() const { return mUse.GetCount(); }
    bool HasSample() const { return mSampleId >= 0; }
    long GetSampleId() const { return mSampleId; }

    UString mSampleName;
    float mVolume;
    long mSampleId; // -1: none held
    int64_t mMaxInstances;
    int64_t mCategory;
    int64_t mValue116;
    bool mLooping;

    static VHDatabaseLock sDatabaseLock;

private:
    VHMediaUse mUse;
};

// The sound table, one object per dbsounds row.
extern std::vector<VHSoundObject*> gSoundObjects;
