// Music objects: the rows of dbmusic, each a score file with reverb settings and the epochs in which
// it may play. The music player asks for a random score of the current epoch; every score of the
// epoch plays once, in a shuffled order, before any repeats.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "URandom.h"
#include "UReferenceCounter.h"
#include "UWideString.h"
#include "VHDTRecords.h"
#include "VHDatabaseLock.h"
#include "VHMedia.h"

class FSFile;

class VHMusicObject : public UReferenceCounter, public VHMedia
{
public:
    // Reference count 1; the epoch set is sized to the number of epochs now.
    explicit VHMusicObject(const VHDTRecords::VHMusicRecord* record);
    ~VHMusicObject() override;

    long LoadMedia() override { return static_cast<long>(LoadScore()); }
    long UnloadMedia() override { return static_cast<long>(UnloadScore()); }

    // One more user; the first loads the score: the conductor's result (0 success; a failed load is
    // not counted).
    ESResult LoadScore();
    // One user less: 0, or the conductor's result when the last user gives the score back (5: still
    // playing, the score stays loaded and counted once).
    ESResult UnloadScore();

    bool IsInEpoch(unsigned long epoch) const { return epoch < mEpochs.size() && mEpochs[epoch]; }

    // Reads dbmusic (or the single score of "New Music.txt" instead): keseOK or the failing read's
    // result.
    static ESResult LoadTable(FSFile* file);
    // Fills the record from "Data\Music\New Music.txt" under the start-up folder: keseOK, or the
    // lookup's or open's error; keseBadData when the score name is missing or longer than the record
    // holds (51 bytes). Numbers that are missing keep the record's values.
    static ESResult ReadNewMusic(VHDTRecords::VHMusicRecord* record);
    static void ClearAll();
    // A score of the epoch (in game order) from its shuffle bag, or null.
    static VHMusicObject* GetRandom(long epoch);

    static unsigned long GetSongListCount() { return static_cast<unsigned long>(sSongs.size()); }
    // The scores of an epoch; none for an epoch past the list.
    static const std::vector<VHMusicObject*>& GetSongs(unsigned long epoch);

    int64_t GetUseCount() const { return mUse.GetCount(); }

    UWideString mScoreFile; // the record's mFileName + ".sgt"
    long mScoreId;          // -1 while not loaded
    float mReverbGain;
    float mReverbHighFreqRTRatio;
    float mReverbMix;
    float mReverbTime;
    std::vector<bool> mEpochs;

    static VHDatabaseLock sDatabaseLock;

private:
    static void AddToSongLists(VHMusicObject* music);
    static void EnsureSongLists();

    VHMediaUse mUse;
    // The last score load's result, answered to the users that waited for it.
    ESResult mLoadResult = keseOK;

    static std::vector<std::vector<VHMusicObject*>> sSongs;
    static std::vector<std::vector<VHMusicObject*>> sShuffled;
};

// The generator of the music shuffle; separate from the simulation's, so music never changes the
// game's synchronised random sequence.
extern URandom gMusicRandom;
