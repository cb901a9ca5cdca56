/*
 * Builds one list of scores per epoch from the music table, or from a single override score, and
 * hands them out in shuffled order. LoadTable must run first, as it sizes the lists and seeds the
 * generator; GetRandom then draws from a bag that it refills from the epoch's list when empty.
 * Loading a score is separate and counted per user, with sDatabaseLock passed to the use counter
 * that the users of a score share.
 */
#include "VHMusicObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "SEConductor.h"
#include "TMTime.h"
#include "VHDbGameServices.h"
#include "VHDbTableFile.h"

URandom gMusicRandom = {1, 214013, 0x80000000u, 2531011};
VHDatabaseLock VHMusicObject::sDatabaseLock;
// Each entry holds one reference to its music object, given back in ClearAll.
std::vector<std::vector<VHMusicObject*>> VHMusicObject::sSongs;
// The bags borrow pointers from sSongs and hold no references, so they must never outlive those
// lists.
std::vector<std::vector<VHMusicObject*>> VHMusicObject::sShuffled;

namespace {

constexpr unsigned long kRecordEpochs = 14;
// Bounds the walk in GetRandom, so epoch sources that refer to each other in a circle cannot loop
// forever.
constexpr int kEpochRedirections = 16;
constexpr size_t kFileNameSize = sizeof(VHDTRecords::VHMusicRecord::mFileName);

} // namespace

VHMusicObject::VHMusicObject(const VHDTRecords::VHMusicRecord* record)
    : mScoreId(-1), mReverbGain(0.0f), mReverbHighFreqRTRatio(0.0f), mReverbMix(0.0f),
      mReverbTime(0.0f)
{
    const long epochs = VHDbServices().GetEpochCount();
    mEpochs.assign(epochs > 0 ? static_cast<size_t>(epochs) : 0, false);
    if (record == nullptr)
        return;
    // One byte longer than the record's field and zeroed, so a name that fills the whole field
    // still ends in a null.
    char name[kFileNameSize + 1] = {};
    std::memcpy(name, record->mFileName, kFileNameSize);
    mScoreFile = name;
    mScoreFile += ".sgt";
    mReverbGain = record->mReverbGain;
    mReverbHighFreqRTRatio = record->mReverbHighFreqRTRatio;
    mReverbMix = record->mReverbMix;
    mReverbTime = record->mReverbTime;
    // The record has flags for 14 epochs, while mEpochs follows the game's count. With 16 epochs,
    // 14 and 15 stay false; with 10, the last four flags are ignored.
    for (unsigned long i = 0; i < kRecordEpochs && i < mEpochs.size(); ++i)
        mEpochs[i] = record->mInEpoch[i] != 0;
}

VHMusicObject::~VHMusicObject() = default;

ESResult VHMusicObject::LoadScore()
{
    // A true answer makes this caller the one that loads, and it must then reach EndLoading. Other
    // callers depend on a load done elsewhere and report its outcome.
    if (!mUse.AddUser(sDatabaseLock))
        return mUse.KeepWaitedUser(sDatabaseLock, [this] { return mScoreId >= 0; }) ? keseOK
                                                                                    : mLoadResult;
    long id = -1;
    const ESResult result =
        gConductor != nullptr ? gConductor->LoadScore(mScoreFile, id, false) : keseNotFound;
    if (result == keseOK)
        mScoreId = id;
    // Both the id and the result are stored before EndLoading, because waiting users read them
    // once the load is over.
    mLoadResult = result;
    mUse.EndLoading(sDatabaseLock, result == keseOK);
    return result;
}

ESResult VHMusicObject::UnloadScore()
{
    // The wait comes before the lock is taken, since the loading thread still has to go through
    // EndLoading with that same lock.
    mUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    if (mUse.GetCount() != 1) {
        mUse.DropUser();
        return keseOK;
    }
    const ESResult result = gConductor != nullptr ? gConductor->UnloadScore(mScoreId) : keseOK;
    // A busy conductor leaves the user counted and the id set, so a later call finds the count at
    // 1 again and repeats the request.
    if (result != keseBusy) {
        mUse.DropUser();
        mScoreId = -1;
    }
    return result;
}

void VHMusicObject::EnsureSongLists()
{
    // The lists are sized once. ClearAll empties the inner lists but keeps the outer ones, so a
    // reload uses the same number of epochs.
    if (!sSongs.empty())
        return;
    const long epochs = VHDbServices().GetEpochCount();
    sSongs.resize(epochs > 0 ? static_cast<size_t>(epochs) : 0);
    // Both vectors need the same length because GetRandom and ClearAll index them with one epoch
    // number.
    sShuffled.resize(sSongs.size());
}

void VHMusicObject::AddToSongLists(VHMusicObject* music)
{
    for (size_t epoch = 0; epoch < sSongs.size(); ++epoch) {
        if (music->IsInEpoch(static_cast<unsigned long>(epoch))) {
            // One reference per list: a score in three epochs goes from 1 to 4, then to 3 when
            // LoadTable drops its own. A score in no epoch is left with no reference at that
            // point.
            music->Reference();
            sSongs[epoch].push_back(music);
        }
    }
}

ESResult VHMusicObject::ReadNewMusic(VHDTRecords::VHMusicRecord* record)
{
    FSFileSpec spec;
    UString directory = gStartupDirectory;
    // The empty test must come first, or the index would be -1.
    if (directory.IsEmpty() || directory[static_cast<int>(directory.GetLength() - 1)] != '\\')
        directory += "\\";
    directory += "Data\\Music\\";
    spec.SetVolume(gStartupVolume);
    spec.SetDirectory(directory);
    spec.SetFile("New Music.txt");
    const ESResult opened = spec.FOpen("r");
    if (opened != keseOK)
        return opened;

    // One more byte than the record holds, so that a longer name shows and is refused.
    char name[kFileNameSize + 1] = {};
    // The width 52 is tied to the buffer, which needs 53 bytes with the terminator, and must
    // change along with the record's field. Reading stops at white space, so a name cannot contain
    // blanks.
    const int got = std::fscanf(spec.mStream, "%52s\n", name);
    if (got != 1 || std::strlen(name) >= kFileNameSize) {
        spec.Close();
        return keseBadData;
    }
    std::memset(record->mFileName, 0, kFileNameSize);
    std::memcpy(record->mFileName, name, std::strlen(name));
    float* const numbers[4] = {&record->mReverbGain, &record->mReverbHighFreqRTRatio,
                               &record->mReverbMix, &record->mReverbTime};
    for (float* number : numbers) {
        if (std::fscanf(spec.mStream, "%f\n", number) != 1)
            break;
    }
    for (unsigned long i = 0; i < kRecordEpochs; ++i)
        record->mInEpoch[i] = 1;
    return spec.Close();
}

ESResult VHMusicObject::LoadTable(FSFile* file)
{
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    gMusicRandom.mState = TMGetTime();
    // Must precede AddToSongLists, which adds nothing while there are no lists.
    EnsureSongLists();

    VHDTRecords::VHMusicRecord override{};
    if (ReadNewMusic(&override) == keseOK) {
        VHMusicObject* const music = new VHMusicObject(&override);
        AddToSongLists(music);
        music->Dereference();
        return keseOK;
    }

    uint32_t count = 0;
    result = reader.ReadCount(count, sizeof(VHDTRecords::VHMusicRecord));
    if (result == keseOK) {
        for (uint32_t row = 0; row < count; ++row) {
            VHDTRecords::VHMusicRecord record{};
            result = reader.ReadRecord(&record, sizeof record);
            if (result != keseOK)
                continue;
            VHMusicObject* const music = new VHMusicObject(&record);
            AddToSongLists(music);
            music->Dereference();
        }
    }
    return result;
}

VHMusicObject* VHMusicObject::GetRandom(long epoch)
{
    VHDbGameServices& services = VHDbServices();
    const long lists = static_cast<long>(sSongs.size());
    long e = services.GetEpochStableID(epoch);
    // An epoch beyond the lists is replaced by its source until it falls in range. With 14 lists,
    // 15 is followed until 13 or less comes back, or the steps run out and null is returned.
    for (int i = 0; i < kEpochRedirections && e >= lists; ++i)
        e = services.GetModEpochSource(e);
    if (e < 0 || e >= lists)
        return nullptr;

    std::vector<VHMusicObject*>& bag = sShuffled[static_cast<size_t>(e)];
    const std::vector<VHMusicObject*>& songs = sSongs[static_cast<size_t>(e)];
    if (bag.empty() && !songs.empty()) {
        std::vector<VHMusicObject*> copy = songs;
        while (!copy.empty()) {
            const size_t n = copy.size();
            // Rounding can reach n itself: 0.9 times 4 is 3.6, which rounds to 4 and is cut back
            // to 3, the last valid index.
            size_t i = static_cast<size_t>(
                std::nearbyint(gMusicRandom.Generate() * static_cast<double>(n)));
            if (i >= n)
                i = n - 1;
            bag.push_back(copy[i]);
            copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (bag.empty())
        return nullptr;
    // The returned pointer carries no added reference; the epoch's list still owns it.
    VHMusicObject* const music = bag.back();
    bag.pop_back();
    return music;
}

void VHMusicObject::ClearAll()
{
    for (size_t epoch = 0; epoch < sSongs.size(); ++epoch) {
        for (VHMusicObject* music : sSongs[epoch])
            music->Dereference();
        sSongs[epoch].clear();
        sShuffled[epoch].clear();
    }
}

const std::vector<VHMusicObject*>& VHMusicObject::GetSongs(const unsigned long epoch)
{
    // Gives the out-of-range case something lasting to refer to, as the function returns a
    // reference.
    static const std::vector<VHMusicObject*> sNoSongs;
    return epoch < sSongs.size() ? sSongs[epoch] : sNoSongs;
}
